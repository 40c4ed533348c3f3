/*
 * Samples an ellipse or elliptical arc into a polyline, or keeps the one it was loaded with.
 * Serialize handles the base block alone and, on loading, notes in keepStoredApproximation whether
 * an approximation came with it. Tessellate looks at that flag first; without it, the path runs
 * through BuildPolyline and AngleStep to BuildCurvePoints.
 */
#include "geometry/GeoEllipse.h"

#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultSemiAxis = 10.0;
constexpr double kMinArcSegments = 2.0;

}  // namespace

void CGeoEllipse::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_ELLIPSE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
    semiAxisA = kDefaultSemiAxis;
    semiAxisB = kDefaultSemiAxis;
    startAngle = 0.0;
    endAngle = 0.0;
    keepStoredApproximation = 0;
}

int CGeoEllipse::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    // The centre, axes and angles are not in the block, so sampling a loaded ellipse again would
    // draw whatever its fields hold, not the stored shape.
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoEllipse::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* e = dynamic_cast<const CGeoEllipse*>(src);
    if (e != nullptr && e != this) {
        centre = e->centre;
        semiAxisA = e->semiAxisA;
        semiAxisB = e->semiAxisB;
        startAngle = e->startAngle;
        endAngle = e->endAngle;
        // Without the flag the copy would be sampled afresh from its fields.
        keepStoredApproximation = e->keepStoredApproximation;
    }
    return 1;
}

CVector CGeoEllipse::EvalCurve(double t) const {
    if (!IsGreaterTol(semiAxisA, 0.0) || !IsGreaterTol(semiAxisB, 0.0))
        return CVector();
    // t is the ellipse parameter, not the polar angle: semi-axes 20 and 10 with t = pi/4 give the
    // offset (14.14, 7.07), which lies at about 26.6 degrees.
    CVector p(centre.x + semiAxisA * std::cos(t), centre.y + semiAxisB * std::sin(t), centre.z);
    return TransformPoint(p, p);
}

double CGeoEllipse::AngleStep(const CGeoEntity* surface) const {
    // The longer semi-axis sets the step for the whole curve.
    double r = semiAxisA > semiAxisB ? semiAxisA : semiAxisB;
    if (surface != nullptr) {
        const double r0 = (EvalCurve(0.0) - centre).Length();
        const double r1 = (EvalCurve(GEO_HALF_PI) - centre).Length();
        r = r0 > r1 ? r0 : r1;
    }
    return ArcAngleStep(resolution, r, kMinArcSegments);
}

int CGeoEllipse::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // Must stay ahead of PrepareApproximation, which would give up the stored points. On this path
    // neither the resolution nor the mode leads to new sampling here.
    if (keepStoredApproximation && GetApproximation() != nullptr)
        return CGeoEntity::Tessellate(surface, mode);
    if (!PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoEllipse::BuildModelPolyline(const CGeoEntity* surface) {
    return BuildPolyline(surface, 1);
}

int CGeoEllipse::BuildParamPolyline(const CGeoEntity* surface) {
    return BuildPolyline(surface, 0);
}

int CGeoEllipse::BuildPolyline(const CGeoEntity* surface, int model) {
    double b = endAngle;
    if (!RaiseEndAngle(startAngle, b))
        return 0;
    return BuildCurvePoints(*this, surface, model, startAngle, b, AngleStep(surface));
}
