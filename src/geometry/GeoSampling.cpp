#include "geometry/GeoSampling.h"

#include <cmath>

#include "geometry/GeoEntity.h"
#include "geometry/GeoPolyline.h"

namespace {

// The tessellation's turn: 4 degrees of arc per unit of resolution at unit
// radius, shrinking with the square root of the radius.
constexpr double kArcDegreesPerResolution = 0.06981317007777778;
// 30 degrees: the step when no radius or resolution can be had.
constexpr double kFallbackAngleStep = 0.5235987755833333;
// Trial chords of the adaptive step: a tenth of the range each.
constexpr double kTrialFraction = 0.1;
// A spline shorter than this is drawn as one segment.
constexpr double kShortCurveLength = 0.05;
// Clamp of the step factor e: 2 to 200 segments per curve.
constexpr double kMinStepFactor = 0.1;
constexpr double kMaxStepFactor = 10.0;
// Segments of a full turn at most.
constexpr double kMaxArcSegments = 1000000.0;
// Whole turns added to an end angle before the angles count as unusable.
constexpr int kMaxEndAngleTurns = 1000000;

}  // namespace

void CTurnMeter::Add(const CVector& p) {
    if (count > 0) {
        const CVector chord = p - m_prev;
        length += chord.Length();
        if (count > 1)
            angle += m_chord.Angle(chord);
        m_chord = chord;
    }
    m_prev = p;
    ++count;
}

int RaiseEndAngle(double start, double& end) {
    if (!std::isfinite(start) || !std::isfinite(end))
        return 0;
    for (int i = 0; end <= start; ++i) {
        if (i == kMaxEndAngleTurns)
            return 0;
        end += GEO_TWO_PI;
    }
    return 1;
}

double ArcAngleStep(double res, double r, double minSegments) {
    if (!IsGreaterTol(res, 0.0) || !IsGreaterTol(r, 0.0))
        return kFallbackAngleStep;
    double n = std::ceil(GEO_TWO_PI / ((res * kArcDegreesPerResolution) / std::sqrt(r)));
    if (!(n >= minSegments))
        n = minSegments;
    if (n > kMaxArcSegments)
        n = kMaxArcSegments;
    return GEO_TWO_PI / n;
}

double SplineParamStep(const CGeoEntity& curve, const CGeoEntity* surface, double a, double b) {
    const double range = b - a;
    const double s0 = range * kTrialFraction;
    if (!IsGreaterTol(curve.resolution, 0.0))
        return s0;
    CTurnMeter meter;
    WalkParameters(a, b, s0, [&](double t) {
        CVector p = curve.EvalCurve(t);
        if (surface != nullptr)
            p = surface->EvalUV(p);
        meter.Add(p);
        return 1;
    });
    const int m = meter.count - 1;
    if (IsZeroTol(meter.angle) || IsGreaterTol(kShortCurveLength - meter.length, 0.0) || m <= 0)
        return range;
    double e = curve.resolution / std::sqrt((meter.length / m) * (meter.angle / m));
    if (e < kMinStepFactor)
        e = kMinStepFactor;
    if (e > kMaxStepFactor)
        e = kMaxStepFactor;
    double k = std::ceil(range / (e * 0.5 * s0));
    if (!(k >= 2.0))
        k = 2.0;
    return range / k;
}

int BuildCurvePoints(CGeoEntity& curve, const CGeoEntity* surface, int model, double a, double b, double s) {
    auto* poly = dynamic_cast<CGeoPolyline*>(curve.GetApproximation());
    if (poly == nullptr)
        return 0;
    const double count = WalkStepCount(a, b, s);
    if (count == 0.0)
        return 0;
    // One block for the whole walk: growing a list of a million points by
    // the array's capped step would copy it a thousand times over.
    TVArray& points = poly->points;
    const int growBy = points.GetGrowBy();
    if (count > 1.0 && !points.SetSize(points.GetSize(), static_cast<int>(count)))
        return 0;
    const int built = WalkParameters(a, b, s, [&](double t) {
        CVector p;
        if (model) {
            p = curve.EvalCurve(t);
            if (surface != nullptr)
                p = surface->EvalUV(p);
        } else {
            p = surface != nullptr ? curve.EvalCurve(t) : CVector(t, 0.0, 0.0);
        }
        return poly->AddPoint(p);
    });
    points.SetSize(points.GetSize(), growBy);
    return built;
}
