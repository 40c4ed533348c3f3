#pragma once
// CGeoLine: a straight segment from start to end. Besides being an entity it
// is the working record of all segment geometry: polygon and mesh edges are
// handed around as temporary lines, and the side, containment, crossing,
// intersection, clipping and distance tests are its members. 2-D operations
// use x and y only. Operations that test against the line's box need a
// current box (UpdateBox after setting the points).
//
// Stored block: the base block, then start (3 doubles), end (3 doubles) and
// 24 reserved bytes (three doubles 0.0, skipped on reading).

#include "geometry/GeoEntity.h"

class CGeoPlane;

class CGeoLine : public CGeoEntity {
public:
    CGeoLine() { CGeoLine::Init(); }
    CGeoLine(const CVector& s, const CVector& e) : start(s), end(e) { CGeoLine::Init(); }

    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 when src is not a line.
    int CopyFrom(const CGeoEntity* src) override;
    int CopyLine(const CGeoLine& src);
    void UpdateBox() override;
    // t clamped to [0, 1], snapped to the ends within the tolerance, then
    // mapped through the matrix.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;
    void Dump(int indent) const override;

    // Same start and same end within the tolerance (a reversed segment is not equal).
    int IsEqual(const CGeoLine& other) const {
        return start.IsEqual(other.start) && end.IsEqual(other.end) ? 1 : 0;
    }
    // Equal x and y at both ends (parallel to Z, or a point).
    int IsVertical() const;
    // 1 left of the direction start -> end, -1 right, 0 on the line (within the tolerance).
    int SideOfPoint(const CVector& p) const;
    // 3-D distance; mode 1 to the infinite line, any other mode to the segment.
    double DistanceToPoint(const CVector& p, int mode) const;
    // Inside the (current) box within the tolerance and on the segment.
    int ContainsPoint(const CVector& p) const;
    // The segments meet or touch in the XY plane (both boxes current).
    int Crosses(const CGeoLine& other) const;
    // The meeting point in the XY plane (both boxes current); 0 for parallel
    // segments or no meeting point.
    int Intersect2D(const CGeoLine& other, CVector& out) const;
    // The same in the 2-D coordinates of an axis plane.
    int IntersectInPlane(const CGeoPlane& plane, const CGeoLine& other, CVector& out) const;
    // Where the segment crosses the plane.
    int IntersectPlane(const CGeoPlane& plane, CVector& out) const;
    // Clips to the plane's limit rectangle; 0 when wholly outside.
    int ClipToPlaneLimits(const CGeoPlane& plane);
    // 1 when the segment lies wholly beside or below the box (never for a
    // segment wholly above it: an edge above a region still lifts the tool).
    int IsOutsideBox(const TBox<double>& box) const;

    CVector start;
    CVector end;
};

// CGeoLine(start, end).DistanceToPoint(p, mode) without making the line
// (the tool-path envelope measures this for every pair of pieces it joins).
double PointToSegmentDistance(const CVector& start, const CVector& end, const CVector& p, int mode);
