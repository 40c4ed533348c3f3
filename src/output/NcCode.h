#pragma once
// The NC-code writer: G-code in absolute coordinates, lengths as integers
// in 0.001 mm, feeds in mm/min. The rotary axis is only indexed once in the
// program head; there is no rotary-cutting form.

#include <climits>

#include "output/CutData.h"

class CNcCode : public CCutData {
public:
    CNcCode() = default;

    // 0, with nothing written, for a work coordinate number outside 1..6:
    // G53 or G60 would select machine coordinates or no work offset at all.
    int Begin() override;
    int MoveTo(const CVector& p) override;
    int CutTo(const CVector& p) override;
    int Dwell(int atBottom) override;
    int End() override;

private:
    static int ToMicrons(double mm, int& out) { return RoundToInt(mm * 1000.0, out); }

    double m_lastFeed = -1.0;  // mm/min; -1: none written yet
    int m_lastX = INT_MAX;     // INT_MAX: no position written yet
    int m_lastY = INT_MAX;
    int m_lastZ = INT_MAX;
};
