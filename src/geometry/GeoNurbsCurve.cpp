/*
 * Evaluates a rational B-spline and turns it into a polyline. WeightedSums does the shared work:
 * EvalCurve divides its sums, and IsDefinedAt asks only whether that division is possible.
 * Tessellation first lets FitRange trim the parameter range to where the curve is defined, then
 * samples it with a step taken from the trimmed range.
 */
#include "geometry/GeoNurbsCurve.h"

#include <cstdint>

#include "geometry/BSplineBasis.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

namespace {

constexpr uint64_t kStoredVectorBytes = 3 * sizeof(double);
// FitRange's probe: ten tries, each 0.1 % of the range further in.
constexpr double kFitStepFraction = 0.001;
constexpr int kFitTries = 10;

}  // namespace

void CGeoNurbsCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_NURBSCURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degree = 3;
    t0 = 0.0;
    t1 = 1.0;
}

int CGeoNurbsCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        const int n = controlPoints.GetSize();
        ar << static_cast<int32_t>(degree) << static_cast<int32_t>(n);
        for (int i = 0; i < n; ++i)
            ar << controlPoints[i].x << controlPoints[i].y << controlPoints[i].z;
        WriteDoubleArray(ar, weights);
        WriteDoubleArray(ar, knots);
        ar << t0 << t1;
        return 1;
    }
    int32_t d = 0, n = 0;
    ar >> d >> n;
    // Degree 0 is accepted only for a curve without control points.
    if (d < 0 || (n > 0 && d < 1))
        ar.ThrowBadFormat();
    ar.CheckCount(n, kStoredVectorBytes);
    if (!controlPoints.SetSize(n))
        return 0;
    for (int i = 0; i < n; ++i)
        ar >> controlPoints[i].x >> controlPoints[i].y >> controlPoints[i].z;
    ReadDoubleArray(ar, weights);
    if (weights.GetSize() != n)
        ar.ThrowBadFormat();
    ReadDoubleArray(ar, knots);
    // A curve needs points + degree + 1 knots: 4 points of degree 3 need 8. The sum is made in 64
    // bits so that a large count cannot overflow.
    if (n > 0 && static_cast<int64_t>(knots.GetSize()) != static_cast<int64_t>(n) + d + 1)
        ar.ThrowBadFormat();
    degree = d;
    ar >> t0 >> t1;
    return 1;
}

int CGeoNurbsCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoNurbsCurve*>(src);
    if (c != nullptr && c != this) {
        degree = c->degree;
        t0 = c->t0;
        t1 = c->t1;
        if (!controlPoints.Copy(c->controlPoints) || !weights.Copy(c->weights) || !knots.Copy(c->knots))
            return 0;
    }
    return 1;
}

int CGeoNurbsCurve::WeightedSums(double t, CVector& s, double& w) const {
    const int c = controlPoints.GetSize();
    // Arrays of unequal length are refused here, as the fields can be set without going through
    // Serialize.
    if (degree < 1 || c < 2 || weights.GetSize() != c || knots.GetSize() < 1)
        return 0;
    TArray<double, double> basis;
    if (!EvalBasisFunctions(knots, degree + 1, c, t, basis) || basis.GetSize() < c)
        return 0;
    s = CVector();
    w = 0.0;
    for (int j = 0; j < c; ++j) {
        // With basis values 0.5 and 0.5, weights 1 and 3 and points at x 0 and 4, w becomes 2 and
        // s.x 6, so EvalCurve gives x = 3 before the matrix.
        const double wn = weights[j] * basis[j];
        w += wn;
        s += controlPoints[j] * wn;
    }
    return 1;
}

CVector CGeoNurbsCurve::EvalCurve(double t) const {
    CVector s;
    double w = 0.0;
    // An undefined point comes back as the zero vector without the matrix applied, so callers that
    // must tell it from a real point need IsDefinedAt.
    if (!WeightedSums(t, s, w) || IsZeroTol(w))
        return CVector();
    CVector p(s.x / w, s.y / w, s.z / w);
    return TransformPoint(p, p);
}

int CGeoNurbsCurve::IsDefinedAt(double u) const {
    CVector s;
    double w = 0.0;
    return WeightedSums(u, s, w) && !IsZeroTol(w) ? 1 : 0;
}

int CGeoNurbsCurve::FitRange() {
    if (IsLessTol(t1, t0) || IsEqualTol(t1, t0)) {
        t1 = t0;
        return 1;
    }
    // The step is fixed before either end moves. For the range 0 to 1 it is 0.001: if 0 and 0.001
    // fail and 0.002 works, t0 becomes 0.002. The last try is 0.009 in.
    const double d = (t1 - t0) * kFitStepFraction;
    int i = 0;
    while (i < kFitTries && !IsDefinedAt(t0 + i * d))
        ++i;
    if (i == kFitTries)
        return 0;
    const double start = t0 + i * d;
    int j = 0;
    while (j < kFitTries && !IsDefinedAt(t1 - j * d))
        ++j;
    // t0 is moved before the result for the far end is checked, so a return of 0 can still leave
    // it trimmed.
    if (i > 0)
        t0 = start;
    if (j == kFitTries)
        return 0;
    if (j > 0)
        t1 = t1 - j * d;
    return 1;
}

double CGeoNurbsCurve::ParamStep(const CGeoEntity* surface) const {
    return SplineParamStep(*this, surface, t0, t1);
}

int CGeoNurbsCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoNurbsCurve::BuildModelPolyline(const CGeoEntity* surface) {
    FitRange();  // the result does not matter: the range check below decides
    if (!IsGreaterTol(t1, t0))
        return 0;
    return BuildCurvePoints(*this, surface, 1, t0, t1, ParamStep(surface));
}

int CGeoNurbsCurve::BuildParamPolyline(const CGeoEntity* surface) {
    // This changes t0 and t1 of the curve itself, so tessellating can narrow the range that is
    // stored later. A reversed range is collapsed to t0 and fails the next check.
    FitRange();
    if (!IsGreaterTol(t1, t0))
        return 0;
    return BuildCurvePoints(*this, surface, 0, t0, t1, ParamStep(surface));
}
