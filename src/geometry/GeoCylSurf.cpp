/*
 * Sweeps a directrix curve along a vector into a strip of quadrilaterals. Tessellate prepares the
 * mesh, then BuildModelMesh or BuildParamMesh has TessellateDirectrix turn the curve into a
 * polyline and passes it to a sweep builder, which adds two rows of vertices and has SetSweepFaces
 * join them. The polyline is the curve's own approximation, so it must be used before the curve is
 * tessellated again or replaced.
 */
#include "geometry/GeoCylSurf.h"

#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRidgeSurf.h"
#include "geometry/PointIndex.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultHeight = 10.0;

// Face j joins a_j, a_j+1, b_j+1, b_j (indices as they are: a face never
// loses a repeated index here, the ridge's facets rely on four corners).
int SetSweepFaces(CGeoPolyMesh& mesh, const TArray<int, int>& a, const TArray<int, int>& b) {
    const int n = a.GetSize();
    // n points make n - 1 faces. The budget is asked before the face array is reset, so a refusal
    // leaves the faces as they were.
    if (!CFaceBudget::Take(n - 1))
        return 0;
    if (!mesh.faces.ResetEmpty(n > 1 ? n - 1 : 0))
        return 0;
    // Three points give the faces (a0, a1, b1, b0) and (a1, a2, b2, b1); neighbours share the edge
    // a1 b1.
    for (int j = 0; j + 1 < n; ++j)
        if (!mesh.faces.SetFace(j, CGeoIndexFace(4, a[j], a[j + 1], b[j + 1], b[j])))
            return 0;
    return 1;
}

}  // namespace

CGeoCylSurf::~CGeoCylSurf() = default;

int CGeoCylSurf::IsFreeForm() const {
    return curve ? curve->IsFreeForm() : 0;
}

void CGeoCylSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CYLSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    curve.reset();
    direction = CVector(0.0, 0.0, kDefaultHeight);
}

int CGeoCylSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    return SerializeSweep(ar, curve, direction);
}

int CGeoCylSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    // Stops a self-copy before curve would be both source and target of CopyMember.
    if (src == this)
        return 1;
    if (const auto* s = dynamic_cast<const CGeoCylSurf*>(src)) {
        direction = s->direction;
        return CopyMember(curve, s->curve.get());
    }
    if (const auto* r = dynamic_cast<const CGeoRidgeSurf*>(src)) {
        direction = r->direction;
        return CopyMember(curve, r->curve.get());
    }
    return 1;
}

CVector CGeoCylSurf::EvalSurface(double u, double v) const {
    return EvalSweep(*this, curve.get(), direction, u, v);
}

int CGeoCylSurf::Tessellate(const CGeoEntity* surface, int mode) {
    // The approximation is prepared before the builders check the curve and the resolution, so a
    // failure there does not bring the earlier mesh back.
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    if (!(mode == 1 ? BuildModelMesh() : BuildParamMesh()))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoCylSurf::BuildModelMesh() {
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || !curve || !IsGreaterTol(resolution, 0.0))
        return 0;
    const CGeoPolyline* poly = TessellateDirectrix(*curve, resolution, 1);
    if (poly == nullptr || !BuildSweepModelMesh(*mesh, *poly, direction))
        return 0;
    // The directrix placed its points through its own matrix; this one
    // places the swept surface.
    return GetMatrix() == nullptr || mesh->Transform(GetMatrix()) ? 1 : 0;
}

int CGeoCylSurf::BuildParamMesh() {
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || !curve || !IsGreaterTol(resolution, 0.0))
        return 0;
    const CGeoPolyline* poly = TessellateDirectrix(*curve, resolution, 0);
    // No matrix is applied here, unlike in the model mesh: these vertices are parameters, not
    // places in space.
    return poly != nullptr && BuildSweepParamMesh(*mesh, *poly) ? 1 : 0;
}

int SerializeSweep(CArchive& ar, std::unique_ptr<CGeoEntity>& curve, CVector& direction) {
    // The curve goes before the direction in both storing and loading; the order is part of the
    // stored block.
    if (!SerializeMember(ar, curve))
        return 0;
    if (ar.IsStoring())
        ar << direction.x << direction.y << direction.z;
    else
        ar >> direction.x >> direction.y >> direction.z;
    return 1;
}

CVector EvalSweep(const CGeoEntity& surf, const CGeoEntity* curve, const CVector& direction, double u,
                  double v) {
    if (curve == nullptr || !IsGreaterTol(direction.Length(), 0.0))
        return CVector();
    const CVector p = curve->EvalCurve(u);
    const CGeoLine generator(p, p + direction);
    // With C(u) = (1, 0, 0), direction (0, 0, 10) and v = 0.5 this is (1, 0, 5), before the
    // surface's matrix.
    CVector q = generator.EvalCurve(v);
    return surf.TransformPoint(q, q);
}

const CGeoPolyline* TessellateDirectrix(CGeoEntity& curve, double resolution, int mode) {
    // The new resolution stays on the curve after the call.
    curve.resolution = resolution;
    if (!curve.Tessellate(nullptr, mode))
        return nullptr;
    return dynamic_cast<const CGeoPolyline*>(curve.GetApproximation());
}

int BuildSweepModelMesh(CGeoPolyMesh& mesh, const CGeoPolyline& poly, const CVector& direction) {
    const int n = poly.GetCount();
    try {
        TArray<int, int> a, b;
        if (!a.SetSize(n) || !b.SetSize(n))
            return 0;
        // Merging lets a closed directrix close the strip: its last point gets the index of its
        // first, so the last face shares that edge with the first one.
        CPointIndex index(mesh.vertices);
        for (int k = 0; k < n; ++k) {
            const CVector& p = poly.points[k];
            a[k] = index.AddPoint(p);
            b[k] = index.AddPoint(p + direction);
            if (a[k] < 0 || b[k] < 0)
                return 0;
        }
        return SetSweepFaces(mesh, a, b);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

int BuildSweepParamMesh(CGeoPolyMesh& mesh, const CGeoPolyline& poly) {
    const int n = poly.GetCount();
    TArray<int, int> a, b;
    if (!a.SetSize(n) || !b.SetSize(n))
        return 0;
    for (int k = 0; k < n; ++k) {
        // A polyline built in parameter mode carries the curve parameter in x; y and z are not
        // read. The rows lie at v = 0 and v = 1, whatever the length of the direction.
        const double t = poly.points[k].x;
        a[k] = mesh.vertices.AddPoint(CVector(t, 0.0, 0.0), 0);
        b[k] = mesh.vertices.AddPoint(CVector(t, 1.0, 0.0), 0);
        if (a[k] < 0 || b[k] < 0)
            return 0;
    }
    return SetSweepFaces(mesh, a, b);
}
