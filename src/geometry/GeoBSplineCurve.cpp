/*
 * Evaluates the curve as a sum of control points weighted by basis functions and samples it into a
 * polyline. Tessellate prepares an empty polyline, lets one of two builders fill it according to
 * mode, and leaves the finishing to the base class. Loading sets a flag when a polyline came with
 * the base block, and from then on Tessellate skips the builders, because control points and knots
 * are not in the stream to rebuild from.
 */
#include "geometry/GeoBSplineCurve.h"

#include "geometry/BSplineBasis.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

void CGeoBSplineCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BSPLINECURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    degree = 3;
    t0 = 0.0;
    t1 = 1.0;
    keepStoredApproximation = 0;
}

int CGeoBSplineCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoBSplineCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    // A source of another class still counts as success, with just the base part copied. The self
    // test keeps the lists from being copied onto themselves.
    const auto* c = dynamic_cast<const CGeoBSplineCurve*>(src);
    if (c != nullptr && c != this) {
        degree = c->degree;
        t0 = c->t0;
        t1 = c->t1;
        keepStoredApproximation = c->keepStoredApproximation;
        if (!controlPoints.Copy(c->controlPoints) || !knots.Copy(c->knots))
            return 0;
    }
    return 1;
}

CVector CGeoBSplineCurve::EvalCurve(double t) const {
    const int c = controlPoints.GetSize();
    if (degree < 1 || c < 2)
        return CVector();
    TArray<double, double> basis;
    // The basis takes the order, degree + 1, so a cubic passes 4. The size check protects basis[j]
    // in the loop below. A refused evaluation returns the zero vector, which a caller cannot tell
    // from a real point at the origin.
    if (!EvalBasisFunctions(knots, degree + 1, c, t, basis) || basis.GetSize() < c)
        return CVector();
    CVector p;
    for (int j = 0; j < c; ++j)
        p += controlPoints[j] * basis[j];
    return TransformPoint(p, p);
}

double CGeoBSplineCurve::ParamStep(const CGeoEntity* surface) const {
    return SplineParamStep(*this, surface, t0, t1);
}

int CGeoBSplineCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // While the flag is set, edits to the control points or knots do not reach the polyline.
    if (keepStoredApproximation && GetApproximation() != nullptr)
        return CGeoEntity::Tessellate(surface, mode);
    if (!PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoBSplineCurve::BuildModelPolyline(const CGeoEntity* surface) {
    if (!IsGreaterTol(t1, t0))
        return 0;
    return BuildCurvePoints(*this, surface, 1, t0, t1, ParamStep(surface));
}

int CGeoBSplineCurve::BuildParamPolyline(const CGeoEntity* surface) {
    if (!IsGreaterTol(t1, t0))
        return 0;
    return BuildCurvePoints(*this, surface, 0, t0, t1, ParamStep(surface));
}
