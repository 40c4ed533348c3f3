/*
 * Sweeps a directrix curve along a fixed direction and keeps the result twice, as a polygon mesh
 * and as a list of four-cornered facets. Tessellate prepares the mesh, then hands over to the
 * model or the parameter builder, both of which need a curve and a positive resolution. The facet
 * count links the calls: it tells the model builder whether the strip can be reused, and Section
 * whether to cut the facets or leave the work to the base class.
 */
#include "geometry/GeoRidgeSurf.h"

#include "geometry/GeoCylSurf.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultHeight = 10.0;

}  // namespace

CGeoRidgeSurf::~CGeoRidgeSurf() = default;

int CGeoRidgeSurf::IsFreeForm() const {
    return curve ? curve->IsFreeForm() : 0;
}

void CGeoRidgeSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CYLSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    curve.reset();
    direction = CVector(0.0, 0.0, kDefaultHeight);
    unused = 0;
    RemoveFacets();
}

int CGeoRidgeSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    return SerializeSweep(ar, curve, direction);
}

int CGeoRidgeSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    if (src == this)
        return 1;
    if (const auto* r = dynamic_cast<const CGeoRidgeSurf*>(src)) {
        direction = r->direction;
        return CopyMember(curve, r->curve.get());
    }
    if (const auto* s = dynamic_cast<const CGeoCylSurf*>(src)) {
        direction = s->direction;
        return CopyMember(curve, s->curve.get());
    }
    // Any other kind of source still succeeds: only the base part is taken, and this surface's
    // curve and direction stay.
    return 1;
}

int CGeoRidgeSurf::Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) {
    // A miss counts as success and leaves out untouched.
    if (MissesPlane(plane))
        return 1;
    if (facets.GetSize() == 0)
        return CGeoEntity::Section(plane, out, mode);
    for (int i = 0; i < facets.GetSize(); ++i) {
        CGeoFacet* f = facets.GetAt(i);
        f->UpdateBox();
        if (!f->Section(plane, out, mode))
            return 0;
    }
    return 1;
}

CVector CGeoRidgeSurf::EvalSurface(double u, double v) const {
    return EvalSweep(*this, curve.get(), direction, u, v);
}

int CGeoRidgeSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    if (mode == 1) {
        // The box is the facets' one: the base Tessellate would take it from
        // the mesh, which a reused strip leaves empty.
        if (!BuildModelMesh())
            return 0;
        SyncApproximation();
        return 1;
    }
    if (!BuildParamMesh())
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoRidgeSurf::BuildModelMesh() {
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || !curve || !IsGreaterTol(resolution, 0.0))
        return 0;
    const CGeoPolyline* poly = TessellateDirectrix(*curve, resolution, 1);
    if (poly == nullptr)
        return 0;
    const int n = poly->GetCount();
    // n points make n - 1 facets, so 5 points against 4 facets reuse the strip and skip the mesh.
    // Either way the count is n - 1 afterwards, which keeps points[j + 1] in range below.
    if (n != facets.GetSize() + 1) {
        RemoveFacets();
        for (int j = 0; j + 1 < n; ++j) {
            CGeoFacet* f = facets.AddNew();
            if (f == nullptr)
                return 0;
            f->count = 4;
        }
        if (!BuildSweepModelMesh(*mesh, *poly, direction))
            return 0;
    }
    box.MakeEmpty();
    for (int j = 0; j < facets.GetSize(); ++j) {
        CGeoFacet* f = facets.GetAt(j);
        const CVector& p = poly->points[j];
        const CVector& q = poly->points[j + 1];
        // The corners run round the outline: p (0,0,0), q (1,0,0) and direction (0,0,10) give
        // (0,0,0), (1,0,0), (1,0,10), (0,0,10).
        f->vertex[0] = p;
        f->vertex[1] = q;
        f->vertex[2] = q + direction;
        f->vertex[3] = p + direction;
        f->UpdateBox();
        CVector size;
        f->box.GetSize(size);
        // A facet shrunk to a point adds nothing to the box. A repeated directrix point alone is
        // not enough: with direction (0,0,10) its facet still has height 10 and counts.
        if (f->box.valid && (!IsZeroTol(size.x) || !IsZeroTol(size.y) || !IsZeroTol(size.z))) {
            box.valid = 1;
            box.Extend(f->box.min);
            box.Extend(f->box.max);
        }
    }
    return 1;
}

int CGeoRidgeSurf::BuildParamMesh() {
    // Dropping the facets makes the next model build of two or more points refill the mesh, which
    // holds parameter points after this.
    RemoveFacets();
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || !curve || !IsGreaterTol(resolution, 0.0))
        return 0;
    const CGeoPolyline* poly = TessellateDirectrix(*curve, resolution, 0);
    return poly != nullptr && BuildSweepParamMesh(*mesh, *poly) ? 1 : 0;
}

void CGeoRidgeSurf::RemoveFacets() {
    facets.RemoveAll();
}
