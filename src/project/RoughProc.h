#pragma once
// CRoughProc: roughing layer by layer. Tail: the finishing tail, then the
// margin-only and cut-from-top flags.

#include "project/FinishProc.h"

class CRoughProc : public CFinishProc {
public:
    explicit CRoughProc(const char* name = nullptr);

    int Serialize(CArchive& ar, const char* folder, IProgress* progress) override;
    int EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) override;
    void CopyFrom(const CCutProc& src) override;

    int32_t m_marginOnly = 0;
    int32_t m_cutFromTop = 0;
};
