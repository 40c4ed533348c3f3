#pragma once
// Clearing segments of the contour-line path: on every pattern line (every
// subCount-th X raster line, and the last one) the gaps between the runs of
// a level, which the roughing and bottom-clearing passes clear in chains.

#include "geometry/TArray.h"

class CCpRun;

class CCpSeg {
public:
    CCpSeg() = default;
    CCpSeg(const CCpSeg&) = default;
    CCpSeg& operator=(const CCpSeg&) = default;
    virtual ~CCpSeg() = default;

    double x1 = 0.0;
    double x2 = 0.0;
    // The pattern line's Y and its index among the X raster lines.
    double y = 0.0;
    int line = 0;
    // 1 once a chain has taken it.
    int used = 0;
    // The run ending at x1 (null at the area's left edge) and the run
    // beginning at x2 (null at the right edge).
    CCpRun* leftRun = nullptr;
    CCpRun* rightRun = nullptr;
};

// The segments of one pattern line, from left to right.
class CCpSegArray : public TPArray<CCpSeg> {
public:
    // A new copy appended; null when it cannot be made or appended (reported).
    CCpSeg* AddCopy(const CCpSeg& seg);
};

// One segment array per pattern line, from the first line up.
class CCpPolySegArray : public TPArray<CCpSegArray> {};
