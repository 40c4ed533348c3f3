#include "geometry/GeoPlane.h"

#include <algorithm>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/Tolerance.h"

CGeoPlane::CGeoPlane() {
    CGeoPlane::Init();
}

CGeoPlane::~CGeoPlane() = default;

void CGeoPlane::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_PLANE;
    flags = GEO_FLAG_SURFACE;
    kind = GEO_PLANE_Y;
    limited = 1;
    boundary.reset();
    limits.MakeEmpty();
}

int CGeoPlane::Copy(const CGeoEntity* src) {
    return CopyFrom(src);
}

// The stored form keeps only the base block, but a copy in memory must be
// the same plane: a copied section plane without its limits would cut
// nothing.
int CGeoPlane::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const CGeoPlane* plane = dynamic_cast<const CGeoPlane*>(src);
    if (plane == nullptr || plane == this)
        return 1;
    kind = plane->kind;
    limited = plane->limited;
    normal = plane->normal;
    offset = plane->offset;
    limits = plane->limits;
    boundary.reset();
    if (plane->boundary) {
        std::unique_ptr<CGeoEntity> copy(CreateGeoEntity(plane->boundary->GetType()));
        if (!copy || !copy->CopyFrom(plane->boundary.get()))
            return 0;
        boundary = std::move(copy);
    }
    return 1;
}

void CGeoPlane::UpdateBox() {
    box.MakeEmpty();
    if (limited != 1 || !limits.valid)
        return;
    if ((limits.max - limits.min).IsZero())
        return;
    box.Extend(limits.min);
    box.Extend(limits.max);
}

int CGeoPlane::Tessellate(const CGeoEntity* surface, int mode) {
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoPlane::SetAxisValue(double v) {
    switch (kind) {
        case GEO_PLANE_X:
            normal = CVector(1, 0, 0);
            break;
        case GEO_PLANE_Y:
            normal = CVector(0, 1, 0);
            break;
        case GEO_PLANE_Z:
            normal = CVector(0, 0, 1);
            break;
        default:
            normal = CVector();
            break;
    }
    offset = -v;
    return kind;
}

double CGeoPlane::AxisOf(const CVector& p) const {
    return kind == GEO_PLANE_X ? p.x : kind == GEO_PLANE_Y ? p.y : p.z;
}

CVector& CGeoPlane::ToPlane(CVector& out, const CVector& p) const {
    switch (kind) {
        case GEO_PLANE_X:
            out = CVector(p.y, p.z, 0.0);
            break;
        case GEO_PLANE_Y:
            out = CVector(p.x, p.z, 0.0);
            break;
        case GEO_PLANE_Z:
            out = CVector(p.x, p.y, 0.0);
            break;
        default:
            out = CVector();
            break;
    }
    return out;
}

CVector& CGeoPlane::FromPlane(CVector& out, const CVector& q) const {
    switch (kind) {
        case GEO_PLANE_X:
            out = CVector(-offset, q.x, q.y);
            break;
        case GEO_PLANE_Y:
            out = CVector(q.x, -offset, q.y);
            break;
        case GEO_PLANE_Z:
            out = CVector(q.x, q.y, -offset);
            break;
        default:
            out = CVector();
            break;
    }
    return out;
}

int CGeoPlane::MissesBox(const TBox<double>& b) const {
    if (!b.valid)
        return 0;
    if ((b.max - b.min).IsZero())
        return 0;
    // The general kind, and any kind that is not a plane at all, cannot
    // reject anything: the section then finds no crossing either.
    if (kind != GEO_PLANE_X && kind != GEO_PLANE_Y && kind != GEO_PLANE_Z)
        return 0;

    const double v = -offset;
    if (IsGreaterTol(AxisOf(b.min), v))
        return 1;
    if (IsGreaterTol(v, AxisOf(b.max)))
        return 1;

    if (limits.valid) {
        const bool flat = IsEqualTol(limits.min.x, limits.max.x) && IsEqualTol(limits.min.y, limits.max.y) &&
                          IsEqualTol(limits.min.z, limits.max.z);
        if (!flat) {
            // Touching the limits' far x side counts as a miss, touching any
            // other side does not. Sections feed the tool paths, so which
            // side counts as touching is kept exactly as it is.
            if (IsGreaterTol(b.min.x, limits.max.x) || IsEqualTol(b.min.x, limits.max.x))
                return 1;
            if (IsGreaterTol(limits.min.x, b.max.x))
                return 1;
            if (IsGreaterTol(b.min.y, limits.max.y))
                return 1;
            if (IsGreaterTol(limits.min.y, b.max.y))
                return 1;
            if (IsGreaterTol(b.min.z, limits.max.z))
                return 1;
            if (IsGreaterTol(limits.min.z, b.max.z))
                return 1;
        }
    }
    return 0;
}

int CGeoPlane::IntersectLine(const CGeoLine& line, CVector& out) const {
    return IntersectSegment(line.start, line.end, out);
}

int CGeoPlane::IntersectSegment(const CVector& s, const CVector& e, CVector& out) const {
    if (kind != GEO_PLANE_X && kind != GEO_PLANE_Y && kind != GEO_PLANE_Z)
        return 0;
    const double a = AxisOf(s);
    const double b = AxisOf(e);
    const double v = -offset;
    // A segment parallel to the plane, also one lying in it, has no single
    // crossing point; its ends come from the neighbouring edges.
    if (IsEqualTol(a, b))
        return 0;
    if (IsGreaterTol(std::min(a, b), v) || IsGreaterTol(v, std::max(a, b)))
        return 0;
    // Not clamped: a plane just beyond an end (inside the margin above)
    // gives a point just beyond it.
    const double t = (v - a) / (b - a);
    out = CVector(s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), s.z + t * (e.z - s.z));
    switch (kind) {
        case GEO_PLANE_X:
            out.x = v;
            break;
        case GEO_PLANE_Y:
            out.y = v;
            break;
        default:
            out.z = v;
            break;
    }
    return 1;
}
