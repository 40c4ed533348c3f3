#pragma once
// CSurfProc: surfacing, levelling the top of the stock inside the modeling
// form or over a specified area. Tail: area kind, set-Z0 flag, and from
// version 200 a second copy of the corners and the area-set flag, which is
// the one that counts.

#include "project/CutProc.h"

class CSurfProc : public CCutProc {
public:
    explicit CSurfProc(const char* name = nullptr);

    int Serialize(CArchive& ar, const char* folder, IProgress* progress) override;
    int EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) override;
    int EditPathType() override;
    void CopyFrom(const CCutProc& src) override;

    int32_t m_areaKind = 0;  // 0 inside the modeling form, 1 specified area
    int32_t m_setZ0 = 1;     // set Z0 after surface levelling
};
