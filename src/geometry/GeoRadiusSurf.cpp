#include "geometry/GeoRadiusSurf.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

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

    tagSWEEPSILHOUETTES table;
    if (!MakeSweepSilhouettes(table, step, fineStep))
        return 0;
    return PickSweepProfile(table, out, slope);
}

int CGeoRadiusSurf::MakeSweepSilhouettes(tagSWEEPSILHOUETTES& out, double step, double fineStep) const {
    out.rows.clear();
    if (!(step > 0.0) || !(fineStep > 0.0))
        return 0;
    const double R = radius;
    const double rc = cornerRadius;
    const double a = R - rc;
    out.radius = R;
    out.cornerRadius = rc;
    out.fineStep = fineStep;
    const CVector axis(0, 0, 1);
    try {
        for (int j = 1;; ++j) {
            const double psi = j * step - GEO_HALF_PI;
            if (ReachesTol(psi, GEO_HALF_PI))
                break;
            tagSWEEPSILHOUETTES::Row row;
            const double s = R * std::sin(psi);
            const double as = std::fabs(s);
            row.lateral = s;
            if (IsEqualTol(as, R)) {
                row.kind = tagSWEEPSILHOUETTES::kRim;
            } else if (IsZeroTol(s)) {
                row.kind = tagSWEEPSILHOUETTES::kMiddle;
            } else if (IsGreaterTol(as, R)) {
                row.kind = tagSWEEPSILHOUETTES::kNone;
            } else {
                // The torus cut at the lateral offset s, walked from the
                // outer rim inwards, with the inclination of the chord from
                // the previous sample to each point.
                row.kind = tagSWEEPSILHOUETTES::kSearch;
                const double outer = std::sqrt(R * R - s * s);
                const double inner = IsGreaterTol(a, as) ? std::sqrt(a * a - s * s) : 0.0;
                const double span = outer - inner;
                CVector P(outer, s, 0);
                row.points.push_back(P);  // kept when no sample is found
                for (int k = 0;; ++k) {
                    double phi = k * fineStep;
                    const bool last = ReachesTol(phi, GEO_HALF_PI);
                    if (last)
                        phi = GEO_HALF_PI;
                    const double qx = inner + span * std::cos(phi);
                    const double rho = IsGreaterTol(qx, 0.0) ? std::sqrt(s * s + qx * qx) : as;
                    // Rounding can carry the ratio a hair past 1 at the rim,
                    // where acos has no value (and a corner radius of 0
                    // gives no ratio).
                    double c = (rho - a) / rc;
                    if (!(c <= 1.0))
                        c = 1.0;
                    if (c < -1.0)
                        c = -1.0;
                    const CVector Q(qx, s, rc * std::sin(std::acos(c)));
                    row.points.push_back(Q);
                    row.inclinations.push_back((Q - P).Angle(axis) * GEO_DEG_TO_RAD);
                    if (last)
                        break;
                    P = Q;
                }
                row.rising = std::is_sorted(row.inclinations.begin(), row.inclinations.end()) &&
                             std::none_of(row.inclinations.begin(), row.inclinations.end(),
                                          [](double v) { return std::isnan(v); });
            }
            out.rows.push_back(std::move(row));
        }
    } catch (const std::bad_alloc&) {
        out.rows.clear();
        return 0;
    }
    return 1;
}

namespace {

// The point (index into row.points) where the chord from the previous sample
// leans closest to the viewing inclination beta; the last of equals, the
// start when no sample compares.
size_t NearestSample(const tagSWEEPSILHOUETTES::Row& row, double beta) {
    const std::vector<double>& v = row.inclinations;
    const size_t n = v.size();
    auto error = [&](size_t k) { return std::fabs(v[k] - beta); };
    if (!row.rising) {
        size_t best = 0;
        double least = DBL_MAX;
        for (size_t k = 0; k < n; ++k) {
            const double e = error(k);
            if (e <= least) {
                least = e;
                best = k + 1;
            }
        }
        return best;
    }
    if (n == 0)
        return 0;
    // Rising inclinations: the errors fall up to the first one above beta
    // and rise from there (rounding keeps both orders, with ties), so the
    // least error lies at that one or the one before, and its last
    // occurrence is found by walking on through the ties.
    const size_t above = static_cast<size_t>(std::upper_bound(v.begin(), v.end(), beta) - v.begin());
    size_t best = above < n ? above : n - 1;
    double least = error(best);
    if (above > 0 && above < n && error(above - 1) < least) {
        best = above - 1;
        least = error(best);
    }
    while (best + 1 < n && error(best + 1) == least)
        ++best;
    return best + 1;
}

}  // namespace

int CGeoRadiusSurf::PickSweepProfile(const tagSWEEPSILHOUETTES& table, CGeoPolyline& out, double slope) {
    out.points.RemoveAll();
    const double R = table.radius;
    const double rc = table.cornerRadius;
    const double a = R - rc;
    const double beta = GEO_HALF_PI - slope;
    if (!out.AddPoint(CVector(0, -R, 0)))
        return 0;
    for (const tagSWEEPSILHOUETTES::Row& row : table.rows) {
        switch (row.kind) {
            case tagSWEEPSILHOUETTES::kRim:
                if (!out.AddPoint(CVector(0, row.lateral, 0)))
                    return 0;
                break;
            case tagSWEEPSILHOUETTES::kMiddle:
                if (!out.AddPoint(CVector(a + rc * std::cos(beta), 0, rc * std::sin(beta))))
                    return 0;
                break;
            case tagSWEEPSILHOUETTES::kSearch:
                if (!out.AddPoint(row.points[NearestSample(row, beta)]))
                    return 0;
                break;
            default:
                break;
        }
    }
    return out.AddPoint(CVector(0, R, 0));
}
