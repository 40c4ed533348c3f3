#pragma once
// Runs of the contour-line path's raster at one level: the intervals of a
// raster line where the cutter-location height lies above the level.
// CCpRun lies on an X line (a line of constant Y) and knows the runs of the
// neighbouring X lines that overlap it; CCpRunY lies on a Y line and gives
// the points where a traced boundary crosses the Y lines.

#include <vector>

#include "geometry/TArray.h"
#include "geometry/Vector.h"

class CCpRun;
class CCpSeg;
class CGeoPolyline;

// Borrowed runs of a neighbouring line, ordered by X; never owned.
using CCpRunRefList = std::vector<CCpRun*>;

// CCpRun::flags bits.
enum : int {
    CP_RUN_LINKED = 1,
    CP_RUN_START_TRACED = 2,
    CP_RUN_END_TRACED = 4,
};

class CCpRun {
public:
    CCpRun(double start, double end, double lineY) : x1(start), x2(end), y(lineY) {}
    CCpRun(const CCpRun&) = delete;
    CCpRun& operator=(const CCpRun&) = delete;
    virtual ~CCpRun() = default;

    // run put into the upper (lower) list before the first run that starts
    // at or right of run's end; nothing when run is held already. 0 when
    // memory fails (reported).
    int AddUpper(CCpRun* run);
    int AddLower(CCpRun* run);
    // The neighbour before / after run in the list; null when run is the
    // first / last or not held.
    CCpRun* UpperBefore(const CCpRun* run) const;
    CCpRun* UpperAfter(const CCpRun* run) const;
    CCpRun* LowerBefore(const CCpRun* run) const;
    CCpRun* LowerAfter(const CCpRun* run) const;
    // 1 when the two intervals overlap or touch.
    int Overlaps(const CCpRun& other) const;

    double x1;
    double x2;
    // The X line's Y.
    double y;
    int flags = 0;
    // Overlapping runs of the next X line (Y + fine step) and of the previous one.
    CCpRunRefList upper;
    CCpRunRefList lower;
    // The clearing segments ending at x1 and beginning at x2 (pocket clearing).
    CCpSeg* leftSeg = nullptr;
    CCpSeg* rightSeg = nullptr;
};

class CCpRunY {
public:
    CCpRunY(double start, double end, double lineX) : y1(start), y2(end), x(lineX) {}
    virtual ~CCpRunY() = default;

    double y1;
    double y2;
    // The Y line's X.
    double x;
    int reserved = 0;
};

// The runs of one X line, in increasing X.
class CCpRunArray : public TPArray<CCpRun> {
public:
    // 0 when the run cannot be made or appended (reported).
    int AddRun(double x1, double x2, double y);
};

// The runs of one Y line, in increasing Y.
class CCpRunYArray : public TPArray<CCpRunY> {
public:
    int AddRun(double y1, double y2, double x);
    // The first run whose start (atStart 1) or end (atStart 0) lies within
    // [min(a, b) - 0.01, max(a, b) + 0.01]; null when none.
    const CCpRunY* FindEnd(double a, double b, int atStart) const;
};

// One run array per X line, in line order.
class CCpPolyRunArray : public TPArray<CCpRunArray> {};

// One run array per Y line, in line order (increasing X).
class CCpPolyRunYArray : public TPArray<CCpRunYArray> {
public:
    // Appends to polyline, in the order of travel from ax to bx, the points
    // where the boundary of a step from (ax, ay) to (bx, by) crosses the Y
    // lines between the two X values: the start (atStart 1) or end of the
    // run of each such line that FindEnd gives for ay, by, at height z.
    // 0 when a point cannot be added.
    int AddCrossings(CGeoPolyline& polyline, double ax, double ay, double bx, double by, double z,
                     int atStart);
    // Rebuilds the index of the lines that hold runs, by X, that
    // AddCrossings searches; it is rebuilt on its own when the number of
    // lines changed. Lines not in increasing X are walked one by one instead.
    void IndexLines();

private:
    // X and index of every line with runs, in line order.
    std::vector<double> indexX;
    std::vector<int> indexLine;
    int indexedCount = -1;
    bool increasing = true;
};

// Appends p to polyline, or moves the last point to p when the last point
// lies within 0.002 of the chord from the point before it to p and the
// direction turns there by less than a degree (exactly 90 degrees or a
// reversal never merges). 0 when the point cannot be added.
int AddPointSmoothed(CGeoPolyline& polyline, const CVector& p);
