#pragma once
// Sampling rules shared by the curve and surface tessellations: the
// parameter walk with its exact end, the arc step of circles, ellipses and
// surfaces of revolution, and the adaptive step of the spline curves and
// surfaces measured on ten trial chords.

#include <cmath>

#include "geometry/Tolerance.h"
#include "geometry/Vector.h"

class CGeoEntity;

// Walks t = a + k s for k = 0, 1, ...; the first value that passes b beyond
// the tolerance, or meets it within the tolerance, is replaced by b and is
// the last. visit(t) returns 1 to go on; 0 ends the walk with 0. Each value
// is computed from k, not accumulated, so long walks do not drift. A step
// that is not positive visits a and then b. Ends that are not finite, or a
// walk of more than GEO_MAX_WALK_STEPS steps (damaged data: no real curve
// or surface comes near), visit nothing and give 0.
constexpr double GEO_MAX_WALK_STEPS = 1e7;

// The number of values WalkParameters(a, b, s) visits, known before the
// walk (at most one more than the walk's own ending gives: the tolerance at
// b can end it a step early); 0 when the walk would be refused. Callers size
// their point lists with it, so that a long walk appends into one block
// instead of growing it again and again.
inline double WalkStepCount(double a, double b, double s) {
    if (!std::isfinite(a) || !std::isfinite(b))
        return 0.0;
    if (!(s > 0.0))
        return 2.0;
    const double steps = (b - a) / s;
    if (steps > GEO_MAX_WALK_STEPS)
        return 0.0;
    return steps > 0.0 ? std::ceil(steps) + 1.0 : 1.0;
}

template <class Visit>
int WalkParameters(double a, double b, double s, Visit&& visit) {
    if (WalkStepCount(a, b, s) == 0.0)
        return 0;
    for (long long k = 0;; ++k) {
        double t = a + static_cast<double>(k) * s;
        const bool last = IsGreaterTol(t, b) || IsEqualTol(t, b) || (k > 0 && !(s > 0.0));
        if (last)
            t = b;
        if (!visit(t))
            return 0;
        if (last)
            return 1;
    }
}

// Chord length and turning angle (degrees) of a point sequence, added up as
// the points arrive: the first chord from the second point, the first angle
// from the third.
class CTurnMeter {
public:
    void Add(const CVector& p);
    double length = 0.0;
    double angle = 0.0;
    int count = 0;

private:
    CVector m_prev;
    CVector m_chord;
};

// An end angle raised by whole turns until it exceeds the start (plain
// comparison: equal angles give a full turn). 0 for angles that are not
// finite or so far apart that no whole number of turns reaches.
int RaiseEndAngle(double start, double& end);

// The step of a full turn for the largest radius r: n = ceil(2 pi /
// ((res x 4 degrees) / sqrt r)) segments, at least minSegments, the step
// 2 pi / n. 30 degrees when res or r is not positive. The count is capped far
// beyond any real part (a radius of about 10 km at the default resolution)
// so that a damaged radius cannot make the walk endless.
double ArcAngleStep(double res, double r, double minSegments);

// The adaptive parameter step of a spline curve over [a, b]: ten trial
// chords of curve.EvalCurve (mapped through surface when given), one
// segment for a straight or very short curve, else between 2 and 200.
double SplineParamStep(const CGeoEntity& curve, const CGeoEntity* surface, double a, double b);

// The curve's point loop over [a, b] by s into its polyline approximation:
// mode 1 model-space points (through surface when given); other modes the
// parameter points (t, 0, 0), or the curve's own (u, v) points when a
// surface is given. 0 when there is no polyline or an append fails.
int BuildCurvePoints(CGeoEntity& curve, const CGeoEntity* surface, int model, double a, double b, double s);

// The parameter step of a spline surface along one direction. The trial
// lines run across the other direction: line k at q = q0 + k (q1 - q0) / 10,
// sampled at p = p0 + i (p1 - p0) / 10, eval(p, q) giving the point. The line
// with the largest mean turning angle (the first of equal ones) sets the
// step: one segment when it is straight, else between 1 and 200 segments.
template <class Eval>
double SurfaceParamStep(double res, double p0, double p1, double q0, double q1, Eval&& eval) {
    const double range = p1 - p0;
    const double sp = range * 0.1;
    const double sq = (q1 - q0) * 0.1;
    if (!IsGreaterTol(res, 0.0))
        return sp;
    double maxA = 0.0, maxL = 0.0;
    WalkParameters(q0, q1, sq, [&](double q) {
        CTurnMeter meter;
        WalkParameters(p0, p1, sp, [&](double p) {
            meter.Add(eval(p, q));
            return 1;
        });
        const int m = meter.count - 1;
        if (m > 0 && meter.angle / m > maxA) {
            maxA = meter.angle / m;
            maxL = meter.length / m;
        }
        return 1;
    });
    double d = range;
    if (!IsZeroTol(maxA) && !IsZeroTol(maxL)) {
        const double e = res / std::sqrt(maxA * maxL);
        d = e < 0.1 ? sp * 0.5 * 0.1 : sp * 0.5 * (e < 10.0 ? e : 10.0);
    }
    if (!(d > 0.0))
        return range;
    double k = std::ceil(range / d);
    if (k < 1.0)
        k = 1.0;
    return range / k;
}
