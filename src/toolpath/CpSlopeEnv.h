#pragma once
// The slope envelope of slope-adaptive contour finishing: the height of the
// cutting area cut into Z bands (CCpSlopeZone), each carrying the slope
// value of the flattest facet present in it (90 for a level facet, 0 for a
// vertical wall). The finishing levels are spaced per band by that value.
//
// CCpSlopeEnv keeps the bands from the top down, each band's bottom equal to
// the next band's top; the first top and the last bottom are those of the
// band given to Reset. Insert merges one facet's band so that every height
// carries the largest slope value of the facets present there.

#include <vector>

#include "geometry/Box.h"
#include "geometry/TArray.h"

class CGeoPolyMesh;

class CCpSlopeZone {
public:
    CCpSlopeZone() = default;
    CCpSlopeZone(double s, double t, double b) : slope(s), top(t), bottom(b) {}
    CCpSlopeZone(const CCpSlopeZone&) = default;
    CCpSlopeZone& operator=(const CCpSlopeZone&) = default;
    virtual ~CCpSlopeZone() = default;

    // Degrees: 90 minus the facet's inclination rounded down to 5 degrees.
    double slope = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

class CCpSlopeEnv : public TPArray<CCpSlopeZone> {
public:
    // The zone at index + 1; null past the end.
    CCpSlopeZone* GetNext(int index) const;
    // A new copy appended; 0 when it cannot be made or appended (reported).
    int AddCopy(const CCpSlopeZone& zone);
    // A new copy inserted at before's position (appended when before is
    // null); 0 when it cannot be made, or when before is not held.
    int InsertCopyBefore(const CCpSlopeZone& zone, CCpSlopeZone* before);
    // Every zone deleted, then a copy of zone the only one.
    int Reset(const CCpSlopeZone& zone);
    // Cuts cur where zone's ends fall inside it when zone is flatter; the
    // pieces beyond the first are inserted after cur. 0 when an insertion fails.
    int ApplyZone(CCpSlopeZone* cur, const CCpSlopeZone& zone);
    // Merges zone into the envelope (see the header comment); neighbours
    // left with equal slopes are merged. 0 when an insertion fails.
    int Insert(const CCpSlopeZone& zone);

    // The finishing levels, from the top down: per zone a step of about
    // stepDown x cos(slope) that divides the zone evenly, never below a
    // tenth of stepDown or 0.01; a zone's last level is its bottom, and a
    // level shared with the zone above is taken only once, except for a
    // zero-height zone, whose height is cut again. maxZ is the envelope's
    // top. 0 when the list cannot grow.
    int MakeLevels(double stepDown, double maxZ, std::vector<double>& levels) const;
};

// The envelope of the facets of meshes that reach into area (grown by
// radius in X and Y): Reset with (0, area top, area bottom), then one zone
// per facet. dropFactor lowers a facet's band by (1 - cos a) x dropFactor
// for an inclination a (the ball radius or the corner-radius cutter's centre
// height; 0 for other cutters). Null meshes and empty face slots are
// skipped. 1, or 0 when the envelope cannot be built.
int AnalyseSlopes(CCpSlopeEnv& env, const std::vector<const CGeoPolyMesh*>& meshes, const TBox<double>& area,
                  double radius, double dropFactor);
