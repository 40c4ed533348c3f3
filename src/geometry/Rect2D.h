#pragma once
// tagRECT2D: a plan rectangle (minimum x, minimum y, maximum x, maximum y):
// the limit rectangle of tool paths, the plan rectangle of a stock frame and
// the area walk of the output.

#include "geometry/Tolerance.h"

struct tagRECT2D {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;

    tagRECT2D() = default;
    tagRECT2D(double ax0, double ay0, double ax1, double ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}

    // Valid unless a minimum exceeds its maximum beyond the tolerance; a
    // rectangle of zero width or height is valid.
    int IsValid() const { return IsGreaterTol(x0, x1) || IsGreaterTol(y0, y1) ? 0 : 1; }
};
