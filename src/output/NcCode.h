#pragma once
// The NC-code writer: G-code in absolute coordinates, lengths as integers
// in 0.001 mm, feeds in mm/min. The rotary axis is only indexed once in the
// program head; there is no rotary-cutting form.

#include <climits>

#include "output/CutData.h"

class CNcCode : public CCutData {
public:
    static constexpr double kSecondsPerMinute = 60.0;

    // The start of every NC program: absolute coordinates, the work offset
    // G54..G59 of the work coordinate number, linear moves. 0 when a write
    // fails.
    static int WriteProgramStart(CCutData& writer);
    // 1 for work coordinate numbers 1..6; others would select G53 (machine
    // coordinates) or no work offset at all.
    static int IsWorkCoordinate(int number) { return number >= 1 && number <= 6 ? 1 : 0; }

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
