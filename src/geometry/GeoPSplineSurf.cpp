/*
 * Stores, copies, evaluates and meshes one polynomial patch that can sit anywhere in a larger
 * parameter plane. The rectangle and EvalSurface work in the patch's local parameters, while
 * ContainsUV and EvalShifted take parameters of the shared plane and use the offsets to convert.
 * Tessellate samples EvalSurface for its steps, claims the faces, walks the local rectangle in
 * rows of constant v and builds the mesh from them.
 */
#include "geometry/GeoPSplineSurf.h"

#include <cstdint>
#include <memory>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

CGeoPSplineSurf::~CGeoPSplineSurf() = default;

void CGeoPSplineSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_PSPLINESURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degreeU = 3;
    degreeV = 3;
    uMin = 0.0;
    // The u range starts empty, so Tessellate returns 0 until a real range has been loaded, copied
    // or set.
    uMax = 0.0;
    vMin = 0.0;
    vMax = 1.0;
    uOffset = 0.0;
    vOffset = 0.0;
}

int CGeoPSplineSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(degreeU) << static_cast<int32_t>(degreeV);
        WriteMatrix(ar, coefficients);
        ar << uMin << uMax << vMin << vMax << uOffset << vOffset;
        return 1;
    }
    int32_t du = 0, dv = 0;
    ar >> du >> dv;
    if (du < 0 || dv < 0)
        ar.ThrowBadFormat();
    TMatrix<CVector> net;
    if (!ReadMatrix(ar, net))
        return 0;
    const bool empty = net.rows == 0 || net.cols == 0;
    // Rows belong to u and columns to v: degrees 3 and 2 need a 4 x 3 net. The additions are
    // 64-bit so that a huge stored degree cannot wrap into a match.
    if (!empty && (static_cast<int64_t>(net.rows) != static_cast<int64_t>(du) + 1 ||
                   static_cast<int64_t>(net.cols) != static_cast<int64_t>(dv) + 1))
        ar.ThrowBadFormat();
    degreeU = du;
    degreeV = dv;
    // The members change only after the net has passed its check. The dimensions are not part of
    // the element list and must follow it.
    coefficients.elements.Swap(net.elements);
    coefficients.rows = net.rows;
    coefficients.cols = net.cols;
    ar >> uMin >> uMax >> vMin >> vMax >> uOffset >> vOffset;
    return 1;
}

// The copy takes the patch with it, or it would tessellate as nothing.
int CGeoPSplineSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* s = dynamic_cast<const CGeoPSplineSurf*>(src);
    if (s != nullptr && s != this) {
        degreeU = s->degreeU;
        degreeV = s->degreeV;
        uMin = s->uMin;
        uMax = s->uMax;
        vMin = s->vMin;
        vMax = s->vMax;
        uOffset = s->uOffset;
        vOffset = s->vOffset;
        if (!coefficients.Copy(s->coefficients))
            return 0;
    }
    return 1;
}

CVector CGeoPSplineSurf::EvalSurface(double u, double v) const {
    if (degreeU < 1 || degreeV < 1 || coefficients.rows - 1 != degreeU || coefficients.cols - 1 != degreeV ||
        coefficients.elements.GetSize() != coefficients.rows * coefficients.cols)
        return CVector();
    // Clamping is done in local parameters, so a point beyond an edge evaluates to the point on
    // that edge instead of following the polynomial outwards.
    if (u < uMin)
        u = uMin;
    if (u > uMax)
        u = uMax;
    if (v < vMin)
        v = vMin;
    if (v > vMax)
        v = vMax;
    CVector p;
    // Row j carries u^j and column i carries v^i. At u = 2, v = 3 inside the rectangle, C(1, 0) is
    // multiplied by 2, C(0, 1) by 3 and C(1, 1) by 6.
    for (int j = 0; j < coefficients.rows; ++j)
        for (int i = 0; i < coefficients.cols; ++i)
            p += coefficients.GetAt(j, i) * (Power(u, j) * Power(v, i));
    return TransformPoint(p, p);
}

double CGeoPSplineSurf::UStep() const {
    return SurfaceParamStep(resolution, uMin, uMax, vMin, vMax,
                            [this](double u, double v) { return EvalSurface(u, v); });
}

double CGeoPSplineSurf::VStep() const {
    return SurfaceParamStep(resolution, vMin, vMax, uMin, uMax,
                            [this](double v, double u) { return EvalSurface(u, v); });
}

int CGeoPSplineSurf::ContainsUV(double u, double v) const {
    // Greater or equal within the tolerance, so the edges belong to the patch. With uOffset 2 and
    // a u range of [0, 1] it covers 2 to 3, and u = 3 also lies on a neighbour that starts there:
    // a search over patches can find more than one.
    auto reaches = [](double a, double b) { return IsGreaterTol(a, b) || IsEqualTol(a, b); };
    return reaches(u, uOffset + uMin) && reaches(uOffset + uMax, u) && reaches(v, vOffset + vMin) &&
                   reaches(vOffset + vMax, v)
               ? 1
               : 0;
}

CVector CGeoPSplineSurf::EvalShifted(double u, double v) const {
    // With uOffset 2, u = 2.25 is evaluated at local 0.25. Parameters off the patch are not
    // refused but end up on its edge, so ask ContainsUV first where that matters.
    return EvalSurface(u - uOffset, v - vOffset);
}

int CGeoPSplineSurf::Tessellate(const CGeoEntity* surface, int mode) {
    // Tested first, so an empty or reversed rectangle returns before the approximation is prepared
    // or any budget is taken.
    if (!IsGreaterTol(uMax, uMin) || !IsGreaterTol(vMax, vMin))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    double du = UStep(), dv = VStep();
    // The turning of the iso-lines misses a surface that bends without
    // turning them (a twisted patch): the facets' distance bounds the steps.
    BoundSurfaceSteps(resolution, uMin, uMax, vMin, vMax, du, dv,
                      [this](double u, double v) { return EvalSurface(u, v); });
    if (!CFaceBudget::Take(GridFaces((uMax - uMin) / du, (vMax - vMin) / dv)))
        return 0;
    TPArray<TVArray> rows;
    // One row per v, filled along u. A 0 from either callback reports a failed allocation, and no
    // mesh is built from the partial rows.
    const int built = WalkParameters(vMin, vMax, dv, [&](double v) {
        TVArray* row = rows.AddNew();
        if (row == nullptr)
            return 0;
        return WalkParameters(uMin, uMax, du, [&](double u) {
            // EvalSurface wants local parameters, so the offsets are left out for model points.
            // They are added for the parameter mesh, which puts the patch at its own place in the
            // composite's plane.
            const CVector p = mode == 1 ? EvalSurface(u, v) : CVector(u + uOffset, v + vOffset, 0.0);
            return row->Add(p);
        });
    });
    if (!built || !BuildRowsMesh(rows))
        return 0;
    // Comes last because the base class works on the approximation that has just been built.
    return CGeoEntity::Tessellate(surface, mode);
}
