/*
 * Evaluates a Bezier curve from its Bernstein terms and samples it over the fixed range 0 to 1.
 * Tessellate chooses between the two builders by mode; they differ just in the flag they pass to
 * the shared sampler. A curve loaded together with a polyline is not sampled again, because its
 * control points were not stored and evaluation would have nothing to work on.
 */
#include "geometry/GeoBezierCurve.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

namespace {

// Integer binomials are exact up to this degree; above it they would
// overflow, so higher degrees take the product form in doubles.
constexpr int kMaxIntegerBinomialDegree = 12;

double BinomialCoefficient(int n, int k) {
    if (n <= kMaxIntegerBinomialDegree)
        return Binomial(n, k);
    double r = 1.0;
    // Multiplying before dividing keeps each intermediate result a whole binomial, apart from
    // rounding in very large values. For n = 14 and k = 2, r goes 1, 13, then 13 * 14 / 2 = 91.
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

}  // namespace

void CGeoBezierCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BEZIERCURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degree = 3;
    keepStoredApproximation = 0;
}

int CGeoBezierCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoBezierCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    // Another class of source is accepted, but gives this curve the base part alone; degree and
    // control points stay as they were.
    const auto* c = dynamic_cast<const CGeoBezierCurve*>(src);
    if (c != nullptr && c != this) {
        degree = c->degree;
        keepStoredApproximation = c->keepStoredApproximation;
        if (!controlPoints.Copy(c->controlPoints))
            return 0;
    }
    return 1;
}

CVector CGeoBezierCurve::EvalCurve(double t) const {
    const int n = degree;
    if (n < 0 || controlPoints.GetSize() - 1 != n)
        return CVector();
    CVector p;
    // The weights add up to 1: degree 2 at t = 0.5 gives 0.25, 0.5 and 0.25. At t = 0 the first
    // term needs Power(0, 0) to be 1, or the curve would miss its first control point; the last
    // term needs the same at t = 1.
    for (int i = 0; i <= n; ++i)
        p += controlPoints[i] * (BinomialCoefficient(n, i) * Power(1.0 - t, n - i) * Power(t, i));
    return TransformPoint(p, p);
}

double CGeoBezierCurve::ParamStep(const CGeoEntity* surface) const {
    return SplineParamStep(*this, surface, 0.0, 1.0);
}

int CGeoBezierCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // The flag alone is not enough: if the loaded polyline has since been dropped, the curve is
    // built from its control points.
    if (keepStoredApproximation && GetApproximation() != nullptr)
        return CGeoEntity::Tessellate(surface, mode);
    if (!PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoBezierCurve::BuildModelPolyline(const CGeoEntity* surface) {
    return BuildCurvePoints(*this, surface, 1, 0.0, 1.0, ParamStep(surface));
}

int CGeoBezierCurve::BuildParamPolyline(const CGeoEntity* surface) {
    return BuildCurvePoints(*this, surface, 0, 0.0, 1.0, ParamStep(surface));
}
