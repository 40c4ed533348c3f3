#pragma once
// CCpContourLevel: the two-dimensional work of one contour level. It reads
// the two rasters of the contour-line path (cutter-location polylines along
// X, one per line of constant Y, and along Y, one per line of constant X,
// fineStep apart, each in increasing order) and, for a level z, finds the
// runs where the heights lie above z, links the runs of neighbouring X
// lines, and traces the boundary of every region of runs into polylines,
// keeping the region on the left (outer boundaries counter-clockwise,
// holes clockwise). Boundaries that run into the area's left or right
// border stop there; those that run into the first or last X line stop at
// their last point on it. For roughing, CloseAtBorder adds pieces along the
// border so that open boundaries can close around the pockets.
//
// The rasters are borrowed; they must outlive the level work. Runs, links
// and traced pieces live until the next level.

#include <vector>

#include "geometry/GeoPolyPolyline.h"
#include "toolpath/CpRun.h"

class CGeometry;

class CCpContourLevel {
public:
    CCpContourLevel() = default;
    CCpContourLevel(const CCpContourLevel&) = delete;
    CCpContourLevel& operator=(const CCpContourLevel&) = delete;

    // The rasters, the plan area they cover and their line spacing.
    void SetRaster(const CGeometry* xLines, const CGeometry* yLines, double areaMinX, double areaMinY,
                   double areaMaxX, double areaMaxY, double step);

    // The level as the contour-line path uses it: ExtractRuns, LinkRuns,
    // TraceContours and, with closeAtBorder (roughing), CloseAtBorder.
    // The traced pieces are then in levelContours; xRuns holds the linked
    // runs. 0 when a step fails.
    int TraceLevel(double z, int closeAtBorder);

    // The runs of every raster line above z (heights within 0.001 of z
    // count as z). 0 when an entity of a raster is not a polyline or memory
    // fails.
    int ExtractRuns(double z);
    // Every run learns the overlapping runs of the X lines above and below.
    int LinkRuns();
    // Every region's boundary into levelContours.
    int TraceContours(double z);
    // The walk from one end of run (side 1: its start x1, 0: its end x2)
    // around its region back to that end. 0 when memory fails or the walk
    // does not come back within one step per run end of the level (links
    // that do not describe regions).
    int TraceFromEnd(CCpRun* run, int side, double z);
    // Two-point pieces along the area's border, clockwise, for the stretches
    // between places where the region reaches it; then the pieces are
    // joined. Nothing when every traced piece is closed.
    int CloseAtBorder(double z);
    // levelContours joined; every member that reaches 0.1 in X or Y copied
    // into out, reversed for down cut (path type 32).
    int OutputContours(double z, CGeometry* out);

    // Path type 31 (up cut) or 32 (down cut).
    int pathType = 31;

    CCpPolyRunArray xRuns;
    CCpPolyRunYArray yRuns;
    CGeoPolyPolyline levelContours;

private:
    int LinkRun(CCpRun* run, int line);
    // The number of run ends on the X lines: the bound of one walk.
    long long CountRunEnds() const;

    // Per X line: 1 when its runs are in increasing order (both ends), so
    // that the overlapping runs can be found by binary search.
    std::vector<char> ordered;
    const CGeometry* xRaster = nullptr;
    const CGeometry* yRaster = nullptr;
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double fineStep = 0.1;
    long long stepBound = 0;
};
