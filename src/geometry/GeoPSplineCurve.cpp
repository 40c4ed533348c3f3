/*
 * Stores, copies, evaluates and tessellates a single polynomial segment given by its power
 * coefficients. Tessellate needs a parametric surface and prepares the polyline first; the two
 * Build methods then fill it over [t0, t1], using EvalCurve through the sampling helpers. The
 * degree and the coefficient count must match, or evaluation yields the zero vector.
 */
#include "geometry/GeoPSplineCurve.h"

#include <cstdint>

#include "geometry/GeoFactory.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

namespace {

constexpr uint64_t kStoredVectorBytes = 3 * sizeof(double);

}  // namespace

void CGeoPSplineCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_PSPLINECURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degree = 3;
    t0 = 0.0;
    t1 = 1.0;
}

int CGeoPSplineCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        const int n = coefficients.GetSize();
        ar << static_cast<int32_t>(degree) << static_cast<int32_t>(n);
        for (int i = 0; i < n; ++i)
            ar << coefficients[i].x << coefficients[i].y << coefficients[i].z;
        ar << t0 << t1;
        return 1;
    }
    int32_t d = 0, n = 0;
    ar >> d >> n;
    // An empty segment passes with any non-negative degree; otherwise degree 3 needs exactly 4
    // coefficients. The sum is 64-bit so that the largest int32 degree cannot wrap. Past this test
    // n is never negative.
    if (d < 0 || (n != 0 && static_cast<int64_t>(n) != static_cast<int64_t>(d) + 1))
        ar.ThrowBadFormat();
    // Has to come before SetSize: n is read from the archive, and a damaged count would otherwise
    // drive the allocation.
    ar.CheckCount(n, kStoredVectorBytes);
    if (!coefficients.SetSize(n))
        return 0;
    degree = d;
    for (int i = 0; i < n; ++i)
        ar >> coefficients[i].x >> coefficients[i].y >> coefficients[i].z;
    ar >> t0 >> t1;
    return 1;
}

// The copy takes the segment with it, or it would tessellate as nothing.
int CGeoPSplineCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoPSplineCurve*>(src);
    if (c != nullptr && c != this) {
        degree = c->degree;
        t0 = c->t0;
        t1 = c->t1;
        if (!coefficients.Copy(c->coefficients))
            return 0;
    }
    return 1;
}

CVector CGeoPSplineCurve::EvalCurve(double t) const {
    if (degree < 1 || coefficients.GetSize() - 1 != degree)
        return CVector();
    // Coefficient i goes with t^i, lowest power first. With degree 2 and coefficients (1,0,0),
    // (2,0,0), (0,3,0), t = 2 gives (1 + 4, 12, 0) = (5, 12, 0) before the matrix. t is not
    // clamped to [t0, t1].
    CVector p;
    for (int i = 0; i <= degree; ++i)
        p += coefficients[i] * Power(t, i);
    return TransformPoint(p, p);
}

double CGeoPSplineCurve::ParamStep(const CGeoEntity* surface) const {
    return SplineParamStep(*this, surface, t0, t1);
}

int CGeoPSplineCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoPSplineCurve::BuildModelPolyline(const CGeoEntity* surface) {
    if (!IsGreaterTol(t1, t0))
        return 0;
    // The 1 asks for model points, the 0 in BuildParamPolyline for parameter points; range and
    // step are the same in both.
    return BuildCurvePoints(*this, surface, 1, t0, t1, ParamStep(surface));
}

int CGeoPSplineCurve::BuildParamPolyline(const CGeoEntity* surface) {
    if (!IsGreaterTol(t1, t0))
        return 0;
    return BuildCurvePoints(*this, surface, 0, t0, t1, ParamStep(surface));
}
