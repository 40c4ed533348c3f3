#pragma once
// CFinishProc: finishing along the model surface over the whole form or a
// partial area. Tail: partial flag; from version 110 outline-only flag and a
// reserved value; from 210 the optimized-pitch flag.

#include "project/CutProc.h"

class CFinishProc : public CCutProc {
public:
    // The reserved value's default; kept in files and copied, read by nothing.
    static constexpr double kDefaultReserved = 15.0;

    explicit CFinishProc(const char* name = nullptr);

    int Serialize(CArchive& ar, const char* folder, IProgress* progress) override;
    int EditArea(int surfaceCount, CGeometry* sideGeometry, CModelFrame* frame) override;
    int EditPathType() override;
    void CopyFrom(const CCutProc& src) override;

    int32_t m_partial = 0;  // 0 all, 1 partial area
    int32_t m_outlineOnly = 0;
    double m_reserved = kDefaultReserved;
    int32_t m_optimizedPitch = 0;

protected:
    // The finishing tail of the record (roughing writes it too).
    void SerializeFinishTail(CArchive& ar, int32_t version);
};
