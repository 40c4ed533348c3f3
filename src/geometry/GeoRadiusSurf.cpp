#include "geometry/GeoRadiusSurf.h"

#include <cfloat>
#include <cmath>

#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/SurfaceSteps.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kDefaultRadius = 10.0;
constexpr double kDefaultCornerRadius = 5.0;

}  // namespace

void CGeoRadiusSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_RADIUSSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_FREEFORM;
    centre = CVector(0, 0, 0);
    radius = kDefaultRadius;
    cornerRadius = kDefaultCornerRadius;
    bottomOpen = 0;
}

int CGeoRadiusSurf::CopyFrom(const CGeoEntity* src) {
    const auto* surf = dynamic_cast<const CGeoRadiusSurf*>(src);
    if (surf == nullptr || !CGeoEntity::Copy(src))
        return 0;
    centre = surf->centre;
    radius = surf->radius;
    cornerRadius = surf->cornerRadius;
    bottomOpen = surf->bottomOpen;
    return 1;
}

double CGeoRadiusSurf::AngleStep() const {
    return RevolveAngleStep(resolution, radius);
}

double CGeoRadiusSurf::CornerStep() const {
    return CornerAngleStep(resolution, cornerRadius);
}

int CGeoRadiusSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(radius, 0.0) || !IsGreaterTol(cornerRadius, 0.0) || IsGreaterTol(cornerRadius, radius))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    const double a = radius - cornerRadius;
    const double s = CornerStep();
    TVArray profile;
    if (bottomOpen == 0 && !profile.Add(CVector(0, 0, 0)))
        return 0;
    for (int i = 0;; ++i) {
        const double phi = i * s;
        if (ReachesTol(phi, GEO_HALF_PI))
            break;
        if (!profile.Add(CVector(a + cornerRadius * std::cos(phi), 0, cornerRadius * std::sin(phi))))
            return 0;
    }
    if (!profile.Add(CVector(a, 0, cornerRadius)) || !profile.Add(CVector(0, 0, cornerRadius)))
        return 0;
    if (!BuildRevolveMesh(profile, centre, AngleStep()))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoRadiusSurf::MakeSweepProfile(CGeoPolyline& out, double slope, double step, double fineStep) const {
    out.points.RemoveAll();
    // A step that is not positive would never reach the end of an arc.
    if (!(step > 0.0))
        return 0;
    const double R = radius;
    const double rc = cornerRadius;
    const double a = R - rc;

    if (!IsGreaterTol(slope, 0.0)) {
        // Side view: the left corner arc upwards, then the right one down.
        for (int i = 0;; ++i) {
            double theta = i * step;
            const bool last = ReachesTol(theta, GEO_HALF_PI);
            if (last)
                theta = GEO_HALF_PI;
            if (!out.AddPoint(CVector(0, -a - rc * std::cos(theta), rc * std::sin(theta))))
                return 0;
            if (last)
                break;
        }
        for (int i = 0;; ++i) {
            double theta = GEO_HALF_PI - i * step;
            const bool last = IsZeroTol(theta) || theta < 0.0;
            if (last)
                theta = 0.0;
            if (!out.AddPoint(CVector(0, a + rc * std::cos(theta), rc * std::sin(theta))))
                return 0;
            if (last)
                break;
        }
        return 1;
    }

    if (!(fineStep > 0.0))
        return 0;
    const double beta = GEO_HALF_PI - slope;
    const CVector axis(0, 0, 1);
    if (!out.AddPoint(CVector(0, -R, 0)))
        return 0;
    for (int j = 1;; ++j) {
        const double psi = j * step - GEO_HALF_PI;
        if (ReachesTol(psi, GEO_HALF_PI))
            break;
        const double s = R * std::sin(psi);
        const double as = std::fabs(s);
        if (IsEqualTol(as, R)) {
            if (!out.AddPoint(CVector(0, s, 0)))
                return 0;
            continue;
        }
        if (IsZeroTol(s)) {
            if (!out.AddPoint(CVector(a + rc * std::cos(beta), 0, rc * std::sin(beta))))
                return 0;
            continue;
        }
        if (IsGreaterTol(as, R))
            continue;
        // The torus cut at the lateral offset s: walk it from the outer rim
        // inwards and keep the point where the chord from the previous
        // sample leans closest to the viewing inclination.
        const double outer = std::sqrt(R * R - s * s);
        const double inner = IsGreaterTol(a, as) ? std::sqrt(a * a - s * s) : 0.0;
        const double span = outer - inner;
        CVector P(outer, s, 0);
        CVector B = P;
        double best = DBL_MAX;
        for (int k = 0;; ++k) {
            double phi = k * fineStep;
            const bool last = ReachesTol(phi, GEO_HALF_PI);
            if (last)
                phi = GEO_HALF_PI;
            const double qx = inner + span * std::cos(phi);
            const double rho = IsGreaterTol(qx, 0.0) ? std::sqrt(s * s + qx * qx) : as;
            // Rounding can carry the ratio a hair past 1 at the rim, where
            // acos has no value (and a corner radius of 0 gives no ratio).
            double c = (rho - a) / rc;
            if (!(c <= 1.0))
                c = 1.0;
            if (c < -1.0)
                c = -1.0;
            const CVector Q(qx, s, rc * std::sin(std::acos(c)));
            const double e = std::fabs((Q - P).Angle(axis) * GEO_DEG_TO_RAD - beta);
            if (e <= best) {
                best = e;
                B = Q;
            }
            if (last) {
                if (!out.AddPoint(B))
                    return 0;
                break;
            }
            P = Q;
        }
    }
    return out.AddPoint(CVector(0, R, 0));
}
