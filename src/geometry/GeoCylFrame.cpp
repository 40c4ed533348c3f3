/*
 * Meshes the rotary stock as a round core with mirrored cones at its ends. Tessellate makes the
 * parts as local objects, appends their meshes to the frame's own mesh and runs the base
 * Tessellate on the result; if the mesh is still empty, the box is filled from the fields instead.
 * The parts are laid around the X axis itself: origin.y and origin.z enter nothing but that
 * fallback box.
 */
#include "geometry/GeoCylFrame.h"

#include <cmath>

#include "geometry/GeoBar.h"
#include "geometry/GeoConicSurf.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/SurfaceSteps.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"

namespace {

// Thinner parts than this are not meshed: they would show as a needle.
constexpr double kSmallestRadius = 0.1;
constexpr int kCircular = 1;
// These two are values of CGeoConicSurf::kind and must stay in step with it.
constexpr int kPointedCone = 1;
constexpr int kTruncatedCone = 2;

}  // namespace

void CGeoCylFrame::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CYLFRAME;
    flags = GEO_FLAG_SURFACE;
    radius = 0.0;
    inset = 0.0;
    endAngle = 0.0;
    margin = 0.0;
}

int CGeoCylFrame::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring())
        ar << origin.x << origin.y << origin.z << length << radius << inset << endAngle << margin;
    else
        ar >> origin.x >> origin.y >> origin.z >> length >> radius >> inset >> endAngle >> margin;
    return 1;
}

int CGeoCylFrame::CopyFrom(const CGeoEntity* src) {
    const auto* frame = dynamic_cast<const CGeoCylFrame*>(src);
    if (frame == nullptr || !CGeoEntity::Copy(src))
        return 0;
    origin = frame->origin;
    length = frame->length;
    radius = frame->radius;
    inset = frame->inset;
    endAngle = frame->endAngle;
    margin = frame->margin;
    return 1;
}

int CGeoCylFrame::Tessellate(const CGeoEntity* surface, int mode) {
    // A radius of zero is let through: with a zero inset neither part is built and the box at the
    // end can take over.
    if (!IsGreaterTol(length, 0.0) || IsLessTol(radius, 0.0) || IsGreaterTol(endAngle, GEO_QUARTER_PI))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(approximation.get());
    if (mesh == nullptr)
        return 0;
    const double ox = origin.x;
    const double L = length;
    const double R = radius;
    const double c = R - inset;

    if (ReachesTol(c, kSmallestRadius)) {
        // The core keeps the bar's default resolution, not the frame's.
        CGeoBar core;
        core.start = CVector(ox, 0, 0);
        core.end = CVector(ox + L, 0, 0);
        core.size3 = c;
        core.shape = kCircular;
        if (!core.Tessellate(nullptr, 1))
            return 0;
        auto* part = dynamic_cast<CGeoPolyMesh*>(core.GetApproximation());
        if (part == nullptr)
            return 0;
        // Centres the core's box on the X axis in y and z; its place along x is already right.
        part->Translate(
            CVector(0, -(part->box.min.y + part->box.max.y) / 2, -(part->box.min.z + part->box.max.z) / 2));
        if (!mesh->Append(*part))
            return 0;
    } else {
        // The field changes but c does not, so the cone below still gets its kind and top radius
        // from the old difference in this call.
        inset = R;
    }

    if (ReachesTol(R, kSmallestRadius)) {
        CGeoConicSurf cone;
        cone.kind = IsGreaterTol(c, 0.0) ? kTruncatedCone : kPointedCone;
        cone.base = CVector(0, 0, 0);
        cone.radius = R;
        cone.topRadius = c;
        const double A = GEO_HALF_PI - endAngle;
        if (IsLessTol(A, GEO_DEG_TO_RAD))
            return 0;
        // Radius 50, inset 10 and an end angle of 30 degrees give c = 40, A = 60 degrees and H =
        // 10 / 1.732, about 5.77. The truncated cone derives the same height from its angle, and
        // the two must agree because H places the cone below. An end angle of 0 gives H = 0, a
        // flat disc.
        double H = IsLessTol(A, GEO_HALF_PI) ? (R - c) / std::tan(A) : 0.0;
        if (!IsGreaterTol(H, 0.0))
            H = 0.0;
        cone.angle = A;
        cone.height = H;
        cone.bottomOpen = 1;
        if (!cone.Tessellate(nullptr, 1))
            return 0;
        auto* part = dynamic_cast<CGeoPolyMesh*>(cone.GetApproximation());
        if (part == nullptr)
            return 0;
        // Left cone: axis laid along +X, narrow end at ox, open wide end at
        // ox - H. Right cone: the same mirrored to the far end.
        part->RotateY(GEO_HALF_PI);
        part->Translate(CVector(ox - H, 0, 0));
        if (!mesh->Append(*part))
            return 0;
        // The same part is moved on, so the left cone must have been appended by now. Taking ox
        // off puts the narrow end at x = 0 and the wide end at -H; the half turn swaps that to +H,
        // and the last shift puts the narrow end at ox + L.
        part->Translate(CVector(-ox, 0, 0));
        part->RotateY(GEO_HALF_PI + GEO_HALF_PI);
        part->Translate(CVector(ox + L, 0, 0));
        if (!mesh->Append(*part) || !mesh->BuildRidges())
            return 0;
    }

    if (!CGeoEntity::Tessellate(surface, mode))
        return 0;
    if (mesh->vertices.GetSize() >= 1 && mesh->faces.GetSize() >= 1)
        return 1;
    // Nothing was big enough to mesh: the frame still takes its place.
    const double oy = origin.y, oz = origin.z, r = R + margin;
    // The two axis points give the length, and the two opposite corners at ox give the width of r
    // either side in y and z.
    box.Extend(CVector(ox, oy, oz));
    box.Extend(CVector(ox + L, oy, oz));
    box.Extend(CVector(ox, oy - r, oz - r));
    box.Extend(CVector(ox, oy + r, oz + r));
    DeleteApproximation();
    return 1;
}
