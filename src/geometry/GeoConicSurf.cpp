/*
 * Makes a cone mesh by revolving a profile about an axis through base. Tessellate checks the
 * dimensions, settles the height and lists the profile from the bottom centre outwards and back up
 * to the axis; BuildRevolveMesh turns it with the step from AngleStep. EvalSurface reads neither
 * kind nor topRadius.
 */
#include "geometry/GeoConicSurf.h"

#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/SurfaceSteps.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kDefaultRadius = 10.0;
constexpr double kDefaultTopRadius = 2.0;
constexpr double kDefaultHeight = 10.0;

}  // namespace

void CGeoConicSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_CONICSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    kind = 1;
    base = CVector(0, 0, 0);
    radius = kDefaultRadius;
    topRadius = kDefaultTopRadius;
    height = kDefaultHeight;
    angle = GEO_THIRTY_DEGREES;
    bottomOpen = 0;
}

int CGeoConicSurf::CopyFrom(const CGeoEntity* src) {
    const auto* cone = dynamic_cast<const CGeoConicSurf*>(src);
    if (cone == nullptr || !CGeoEntity::Copy(src))
        return 0;
    kind = cone->kind;
    base = cone->base;
    radius = cone->radius;
    topRadius = cone->topRadius;
    height = cone->height;
    angle = cone->angle;
    bottomOpen = cone->bottomOpen;
    return 1;
}

CVector CGeoConicSurf::EvalSurface(double u, double v) const {
    if (!IsGreaterTol(radius, 0.0) || !IsGreaterTol(height, 0.0))
        return CVector();
    if (v < 0.0)
        v = 0.0;
    if (v > 1.0)
        v = 1.0;
    const double rho = (1.0 - v) * radius;
    CVector p = base + CVector(rho * std::cos(u), rho * std::sin(u), v * height);
    return TransformPoint(p, p);
}

double CGeoConicSurf::AngleStep() const {
    return RevolveAngleStep(resolution, radius);
}

int CGeoConicSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(radius, 0.0))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    double h = height;
    if (kind == 2) {
        // The lower limit on the angle keeps the tangent away from zero, and the limit on
        // topRadius keeps the height from going negative.
        if (IsLessTol(topRadius, 0.0) || IsGreaterTol(topRadius, radius) ||
            IsGreaterTol(GEO_DEG_TO_RAD, angle) || IsGreaterTol(angle, GEO_HALF_PI))
            return 0;
        // Radius 10, topRadius 2 and 30 degrees give 8 / 0.577, about 13.86; the height field is
        // not used for this kind. At 90 degrees the cone is a flat disc.
        h = IsEqualTol(angle, GEO_HALF_PI) ? 0.0 : (radius - topRadius) / std::tan(angle);
    }
    const bool tall = IsGreaterTol(h, 0.0);

    TVArray profile;
    // The starting point on the axis is what closes the bottom. A flat cone keeps it even when
    // bottomOpen is set, since the disc is then the whole shape.
    if (!(tall && bottomOpen != 0) && !profile.Add(CVector(0, 0, 0)))
        return 0;
    if (!profile.Add(CVector(radius, 0, 0)))
        return 0;
    if (tall) {
        // A topRadius of zero adds no point here, so the side runs straight to the axis point
        // below and ends in an apex.
        if (kind == 2 && IsGreaterTol(topRadius, 0.0) && !profile.Add(CVector(topRadius, 0, h)))
            return 0;
        if (!profile.Add(CVector(0, 0, h)))
            return 0;
    }
    if (!BuildRevolveMesh(profile, base, AngleStep()))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
