#pragma once
// The QPL-1 writer: machine commands in machine steps (millimetres divided
// by the resolution), speeds in mm/s, one command group per line. The rotary
// axis has commands of its own; for rotary cutting a point's y is the axis
// angle in degrees and is written as it is.

#include <climits>

#include "output/CutData.h"

class CQpl1 : public CCutData {
public:
    CQpl1() = default;

    int Begin() override;
    int MoveTo(const CVector& p) override;
    int CutTo(const CVector& p) override;
    int Dwell(int atBottom) override;
    int End() override;

private:
    int ToSteps(double mm, int& out) const { return RoundToInt(mm * m_stepsPerMm, out); }
    int HasPosition() const { return m_lastX != INT_MAX; }

    double m_stepsPerMm = 100.0;
    double m_lastSpeed = -1.0;  // mm/s; -1: none written yet
    int m_lastX = INT_MAX;      // INT_MAX: no position written yet
    int m_lastY = INT_MAX;
    int m_lastZ = INT_MAX;
    CVector m_lastPoint;
};
