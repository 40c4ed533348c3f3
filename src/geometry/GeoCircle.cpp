/*
 * Samples a circular arc into a polyline against a given surface. Tessellate tests the surface and
 * prepares the polyline, BuildPolyline settles the angle range and takes the step from AngleStep,
 * and BuildCurvePoints receives both together with the curve; the base Tessellate comes last. The
 * model and parameter builders differ in nothing but the flag they pass down.
 */
#include "geometry/GeoCircle.h"

#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/GeoSampling.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultRadius = 10.0;
// A full turn has at least this many segments.
constexpr double kMinArcSegments = 2.0;

}  // namespace

void CGeoCircle::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CIRCLE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
    radius = kDefaultRadius;
    startAngle = 0.0;
    endAngle = 0.0;
}

int CGeoCircle::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << centre.x << centre.y << centre.z << radius << startAngle << endAngle;
    } else {
        ar >> centre.x >> centre.y >> centre.z >> radius >> startAngle >> endAngle;
    }
    return 1;
}

// A copy that kept only the base block would tessellate as the default
// circle; the definition goes with it.
int CGeoCircle::CopyFrom(const CGeoEntity* src) {
    // The cast comes before the base copy, so a null source or one of another type leaves this
    // circle untouched.
    const auto* circle = dynamic_cast<const CGeoCircle*>(src);
    if (circle == nullptr || !CGeoEntity::Copy(src))
        return 0;
    centre = circle->centre;
    radius = circle->radius;
    startAngle = circle->startAngle;
    endAngle = circle->endAngle;
    return 1;
}

CVector CGeoCircle::EvalCurve(double t) const {
    if (!IsGreaterTol(radius, 0.0))
        return CVector();
    CVector p(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t), centre.z);
    return TransformPoint(p, p);
}

double CGeoCircle::AngleStep(const CGeoEntity* surface) const {
    double r = radius;
    if (surface != nullptr)
        r = (EvalCurve(0.0) - centre).Length();
    return ArcAngleStep(resolution, r, kMinArcSegments);
}

int CGeoCircle::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    if (!(mode == 1 ? BuildModelPolyline(surface) : BuildParamPolyline(surface)))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoCircle::BuildModelPolyline(const CGeoEntity* surface) {
    return BuildPolyline(surface, 1);
}

int CGeoCircle::BuildParamPolyline(const CGeoEntity* surface) {
    return BuildPolyline(surface, 0);
}

int CGeoCircle::BuildPolyline(const CGeoEntity* surface, int model) {
    double b = endAngle;
    // The range is raised in the local b, so the stored endAngle keeps its value. A start of 3/2
    // pi with an end of 1/2 pi runs to 5/2 pi; a start and end of 0 run to 2 pi.
    if (!RaiseEndAngle(startAngle, b))
        return 0;
    return BuildCurvePoints(*this, surface, model, startAngle, b, AngleStep(surface));
}
