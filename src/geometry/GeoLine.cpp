/*
 * Carries a straight segment through storage, copying, evaluation, tessellation and the geometric
 * tests. Side and crossing tests rest on signed areas from Orient2D, while Intersect2D and
 * IntersectInPlane share one solver, SegmentParameters, and one point builder, GeneralPoint.
 * ContainsPoint and Crosses reject on the stored box first, and Intersect2D calls ContainsPoint
 * for end points, so a stale box changes all three answers. Clipping and IsOutsideBox work from
 * region codes of the end points and never read that box.
 */
#include "geometry/GeoLine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/GeoFactory.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyline.h"
#include "platform/Archive.h"
#include "platform/Trace.h"

void CGeoLine::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_LINE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
}

int CGeoLine::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << start.x << start.y << start.z << end.x << end.y << end.z;
        ar << 0.0 << 0.0 << 0.0;  // reserved
    } else {
        ar >> start.x >> start.y >> start.z >> end.x >> end.y >> end.z;
        // The three reserved values are read over one another just to move the stream on; without
        // this the next block would be read 24 bytes too early.
        double reservedValue = 0.0;
        ar >> reservedValue >> reservedValue >> reservedValue;
    }
    return 1;
}

int CGeoLine::CopyFrom(const CGeoEntity* src) {
    const auto* line = dynamic_cast<const CGeoLine*>(src);
    return line ? CopyLine(*line) : 0;
}

int CGeoLine::CopyLine(const CGeoLine& src) {
    // The base part goes first, so a failed base copy leaves both end points as they were.
    if (!CGeoEntity::Copy(&src))
        return 0;
    start = src.start;
    end = src.end;
    return 1;
}

void CGeoLine::UpdateBox() {
    // With an approximation the base class works out the box. Otherwise the raw end points give
    // it, without the matrix that EvalCurve applies.
    if (GetApproximation() != nullptr) {
        CGeoEntity::UpdateBox();
        return;
    }
    box.MakeEmpty();
    box.Extend(start);
    box.Extend(end);
}

CVector CGeoLine::EvalCurve(double t) const {
    if (t < 0.0)
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    CVector p;
    // Near the ends the stored points are taken as they are, because start + (end - start) * t can
    // miss end by a rounding error.
    if (IsZeroTol(t))
        p = start;
    else if (IsEqualTol(t, 1.0))
        p = end;
    else
        p = start + (end - start) * t;
    CVector out;
    return TransformPoint(out, p);
}

int CGeoLine::Tessellate(const CGeoEntity* surface, int mode) {
    // surface may still be null after this check, so the branches below test it. The cast that
    // follows relies on PrepareApproximation having made a polyline.
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    auto* poly = static_cast<CGeoPolyline*>(approximation.get());
    CVector p0, p1;
    // Mode 1 gives model points: the ends, mapped through the surface if there is one. Other modes
    // give parameter points: the ends unmapped on a surface, or the line's own t range 0 to 1 laid
    // along x.
    if (mode == 1) {
        p0 = EvalCurve(0.0);
        p1 = EvalCurve(1.0);
        if (surface) {
            p0 = surface->EvalUV(p0);
            p1 = surface->EvalUV(p1);
        }
    } else if (surface) {
        p0 = EvalCurve(0.0);
        p1 = EvalCurve(1.0);
    } else {
        p0 = CVector(0, 0, 0);
        p1 = CVector(1, 0, 0);
    }
    if (!poly->points.SetSize(2))
        return 0;
    poly->points[0] = p0;
    poly->points[1] = p1;
    return CGeoEntity::Tessellate(surface, mode);
}

void CGeoLine::Dump(int indent) const {
    const std::string tabs(static_cast<size_t>(std::max(indent, 0)), '\t');
    TraceDebugF("%s(%.4f,%.4f,%.4f)-(%.4f,%.4f,%.4f)\n", tabs.c_str(), start.x, start.y, start.z, end.x,
                end.y, end.z);
}

int CGeoLine::IsVertical() const {
    return IsEqualTol(start.x, end.x) && IsEqualTol(start.y, end.y) ? 1 : 0;
}

int CGeoLine::SideOfPoint(const CVector& p) const {
    // The value is twice a triangle's area, not a distance, so the same offset from a longer
    // segment gives a larger value. For (0,0) to (1,0) and p (0,1) it is 1, hence left.
    const double c = Orient2D(start, end, p);
    if (IsZeroTol(c))
        return 0;
    return c >= 0.0 ? 1 : -1;
}

double CGeoLine::DistanceToPoint(const CVector& p, int mode) const {
    return PointToSegmentDistance(start, end, p, mode);
}

double PointToSegmentDistance(const CVector& start, const CVector& end, const CVector& p, int mode) {
    // Coinciding ends must leave here, as d.Dot(d) below would be zero or nearly so.
    if (start.IsEqual(end))
        return (p - start).Length();
    if (p.IsEqual(start) || p.IsEqual(end))
        return 0.0;
    const CVector d = end - start;
    // t is the foot of the perpendicular as a fraction of the segment. For (0,0,0) to (10,0,0) and
    // p (15,5,0), t is 1.5: mode 1 measures 5 to the infinite line, other modes about 7.07 to the
    // end point.
    const double t = (p - start).Dot(d) / d.Dot(d);
    if (mode != 1) {
        if (t <= 0.0)
            return (p - start).Length();
        if (t >= 1.0)
            return (p - end).Length();
    }
    return (start + d * t - p).Length();
}

int CGeoLine::ContainsPoint(const CVector& p) const {
    if (IsLessTol(p.x, box.min.x) || IsGreaterTol(p.x, box.max.x) || IsLessTol(p.y, box.min.y) ||
        IsGreaterTol(p.y, box.max.y) || IsLessTol(p.z, box.min.z) || IsGreaterTol(p.z, box.max.z))
        return 0;
    return IsZeroTol(DistanceToPoint(p, 0)) ? 1 : 0;
}

int CGeoLine::Crosses(const CGeoLine& other) const {
    const TBox<double>& t = box;
    const TBox<double>& o = other.box;
    // Touching on the one side where the other segment lies to the right
    // counts as apart; touching on the other five sides does not.
    if (IsGreaterTol(o.min.x, t.max.x) || IsEqualTol(o.min.x, t.max.x))
        return 0;
    // Boxes apart in z also count as not crossing, although the orientation tests below use x and
    // y only.
    if (IsGreaterTol(t.min.x, o.max.x) || IsGreaterTol(o.min.y, t.max.y) || IsGreaterTol(t.min.y, o.max.y) ||
        IsGreaterTol(o.min.z, t.max.z) || IsGreaterTol(t.min.z, o.max.z))
        return 0;
    const CVector& a = start;
    const CVector& b = end;
    const CVector& c = other.start;
    const CVector& d = other.end;
    // Each product is negative when the two ends of one segment lie on opposite sides of the
    // other, and zero when an end touches its line. For (0,0)-(2,2) and (0,2)-(2,0) both are 4 *
    // -4 = -16, so they cross. Collinear segments give zeros, which leaves the decision to the
    // boxes.
    const double p1 = Orient2D(c, d, b) * Orient2D(c, d, a);
    const double p2 = Orient2D(a, b, d) * Orient2D(a, b, c);
    const bool first = IsLessTol(p1, 0.0) || IsZeroTol(p1);
    const bool second = IsLessTol(p2, 0.0) || IsZeroTol(p2);
    return first && second ? 1 : 0;
}

namespace {

// Parameters u (on s..e) and v (on s2..e2) of the meeting point of the two
// lines in XY; false for parallel or degenerate lines or a meeting point
// outside either segment beyond the tolerance.
bool SegmentParameters(const CVector& s, const CVector& e, const CVector& s2, const CVector& e2, double& u,
                       double& v) {
    const double d1x = e.x - s.x, d1y = e.y - s.y;
    const double d2x = e2.x - s2.x, d2y = e2.y - s2.y;
    // The cross product of the directions grows with both lengths, so very short segments can
    // count as parallel too.
    const double den = d1x * d2y - d1y * d2x;
    if (IsZeroTol(den))
        return false;
    const double wx = s2.x - s.x, wy = s2.y - s.y;
    // Solves s + u * d1 = s2 + v * d2. For (0,0)-(4,0) and (1,-1)-(1,1), den is 8, u is 2 / 8 =
    // 0.25 and v is 4 / 8 = 0.5, which meet at (1,0).
    u = (d2y * wx - d2x * wy) / den;
    v = (d1y * wx - d1x * wy) / den;
    if (IsLessTol(u, 0.0) || IsGreaterTol(u, 1.0))
        return false;
    if (IsLessTol(v, 0.0) || IsGreaterTol(v, 1.0))
        return false;
    return true;
}

// The general meeting point, taken on the segment whose parameter is nearer
// its middle (the other segment on a tie); z is 0.
CVector GeneralPoint(const CVector& s, const CVector& e, const CVector& s2, const CVector& e2, double u,
                     double v) {
    if (std::fabs(0.5 - v) > std::fabs(0.5 - u))
        return CVector(s.x + u * (e.x - s.x), s.y + u * (e.y - s.y), 0.0);
    return CVector(s2.x + v * (e2.x - s2.x), s2.y + v * (e2.y - s2.y), 0.0);
}

}  // namespace

int CGeoLine::Intersect2D(const CGeoLine& other, CVector& out) const {
    double u = 0.0, v = 0.0;
    if (!SegmentParameters(start, end, other.start, other.end, u, v))
        return 0;
    // End points are returned as they are (with their own z) when the other
    // segment really contains them; only the first case that applies is tried.
    if (IsZeroTol(u)) {
        if (other.ContainsPoint(start)) {
            out = start;
            return 1;
        }
    } else if (IsEqualTol(u, 1.0)) {
        if (other.ContainsPoint(end)) {
            out = end;
            return 1;
        }
    } else if (IsZeroTol(v)) {
        if (ContainsPoint(other.start)) {
            out = other.start;
            return 1;
        }
    } else if (IsEqualTol(v, 1.0)) {
        if (ContainsPoint(other.end)) {
            out = other.end;
            return 1;
        }
    }
    // Also reached when an end meets the other segment in plan but not in height, since
    // ContainsPoint measures in 3-D; the result then has z 0.
    out = GeneralPoint(start, end, other.start, other.end, u, v);
    return 1;
}

int CGeoLine::IntersectInPlane(const CGeoPlane& plane, const CGeoLine& other, CVector& out) const {
    CVector s, e, s2, e2;
    plane.ToPlane(s, start);
    plane.ToPlane(e, end);
    plane.ToPlane(s2, other.start);
    plane.ToPlane(e2, other.end);
    double u = 0.0, v = 0.0;
    if (!SegmentParameters(s, e, s2, e2, u, v))
        return 0;
    // End points get no special treatment here, unlike in Intersect2D: the third plane coordinate
    // is 0 even when the segments meet at an end.
    const CVector q = GeneralPoint(s, e, s2, e2, u, v);
    plane.FromPlane(out, q);
    return 1;
}

int CGeoLine::IntersectPlane(const CGeoPlane& plane, CVector& out) const {
    return plane.IntersectLine(*this, out);
}

namespace {

// Moves p along p..q onto the rectangle's edges, testing the region bits in
// this order and recomputing the code after each move; true when p ends
// inside.
bool ClipEnd(CVector& p, const CVector& q, const CVector& lo, const CVector& hi) {
    int code = GetRectOutcode(p, lo, hi);
    if (code & 0x01) {
        // y moves by the same fraction of the way to q as x does, which keeps p on the line. That
        // may carry p over another edge, hence the new code after each move.
        p.y += (lo.x - p.x) / (q.x - p.x) * (q.y - p.y);
        p.x = lo.x;
        code = GetRectOutcode(p, lo, hi);
    }
    if (code & 0x02) {
        p.y += (hi.x - p.x) / (q.x - p.x) * (q.y - p.y);
        p.x = hi.x;
        code = GetRectOutcode(p, lo, hi);
    }
    if (code & 0x20) {
        p.x += (lo.y - p.y) / (q.y - p.y) * (q.x - p.x);
        p.y = lo.y;
        code = GetRectOutcode(p, lo, hi);
    }
    if (code & 0x10) {
        p.x += (hi.y - p.y) / (q.y - p.y) * (q.x - p.x);
        p.y = hi.y;
        code = GetRectOutcode(p, lo, hi);
    }
    // A segment that passes a corner ends up outside. In the rectangle 0 to 10, p (-5,5) with q
    // (5,25) moves to (0,15), then to (-2.5,10), which is still left of the edge.
    return code == 0;
}

}  // namespace

int CGeoLine::ClipToPlaneLimits(const CGeoPlane& plane) {
    CVector a, b, lo, hi;
    plane.ToPlane(a, start);
    plane.ToPlane(b, end);
    plane.ToPlane(lo, plane.limits.min);
    plane.ToPlane(hi, plane.limits.max);
    const int ca = GetRectOutcode(a, lo, hi);
    const int cb = GetRectOutcode(b, lo, hi);
    if (ca == 0 && cb == 0)
        return 1;
    // A shared bit means both ends lie beyond the same edge, so no part can be inside.
    if (ca & cb)
        return 0;
    if (ca != 0 && !ClipEnd(a, b, lo, hi))
        return 0;
    if (cb != 0 && !ClipEnd(b, a, lo, hi))
        return 0;
    // The ends are written only once both clips have succeeded, so a result of 0 leaves the line
    // unchanged. The box is not refreshed and still describes the unclipped segment.
    plane.FromPlane(start, a);
    plane.FromPlane(end, b);
    return 1;
}

int CGeoLine::IsOutsideBox(const TBox<double>& b) const {
    const CVector lo(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z));
    const CVector hi(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
    const int k = GetBoxOutcode(lo, b);
    const int m = GetBoxOutcode(hi, b);
    // hi is the segment's highest corner, so if it is below the box, the whole segment is.
    if (m & 0x20)
        return 1;
    // Both corners must be beyond the same side. A slanting segment that merely passes a corner of
    // the box can therefore give 0 without touching it.
    return (k & m & 0x0F) ? 1 : 0;
}
