/*
 * Evaluates points on a sphere and meshes it, or its upper half, by revolving a half-circle
 * profile. The profile is built about the origin and the centre is handed over separately; one
 * angle step serves both the profile and the revolution. The base class's Tessellate runs last,
 * once the mesh is built.
 */
#include "geometry/GeoSphereSurf.h"

#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/SurfaceSteps.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kDefaultRadius = 10.0;

}  // namespace

void CGeoSphereSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_SPHERESURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC | GEO_FLAG_FREEFORM;
    centre = CVector(0, 0, 0);
    radius = kDefaultRadius;
    kind = 0;
    bottomOpen = 0;
}

int CGeoSphereSurf::CopyFrom(const CGeoEntity* src) {
    const auto* sphere = dynamic_cast<const CGeoSphereSurf*>(src);
    // The type is checked before the base copy, so a null source or another kind of entity leaves
    // this sphere unchanged.
    if (sphere == nullptr || !CGeoEntity::Copy(src))
        return 0;
    centre = sphere->centre;
    radius = sphere->radius;
    kind = sphere->kind;
    bottomOpen = sphere->bottomOpen;
    return 1;
}

CVector CGeoSphereSurf::EvalSurface(double u, double v) const {
    if (!IsGreaterTol(radius, 0.0))
        return CVector();
    CVector p = centre + CVector(radius * std::cos(v) * std::cos(u), radius * std::cos(v) * std::sin(u),
                                 -radius * std::sin(v));
    return TransformPoint(p, p);
}

double CGeoSphereSurf::AngleStep() const {
    return SphereAngleStep(resolution, radius);
}

int CGeoSphereSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(radius, 0.0))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    const double step = AngleStep();
    const double start = kind == 1 ? 0.0 : -GEO_HALF_PI;
    TVArray profile;
    if (kind == 1 && bottomOpen == 0 && !profile.Add(CVector(0, 0, 0)))
        return 0;
    // Multiplying i by step keeps rounding from building up; the loop ends only for a positive
    // step. With kind 0 and a step of 45 degrees it adds -90, -45, 0 and 45, then stops at 90,
    // where the exact pole is added instead.
    for (int i = 0;; ++i) {
        const double theta = start + i * step;
        if (ReachesTol(theta, GEO_HALF_PI))
            break;
        if (!profile.Add(CVector(radius * std::cos(theta), 0, radius * std::sin(theta))))
            return 0;
    }
    if (!profile.Add(CVector(0, 0, radius)))
        return 0;
    if (!BuildRevolveMesh(profile, centre, step))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
