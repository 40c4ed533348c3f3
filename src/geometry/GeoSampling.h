#pragma once
// Sampling rules shared by the curve and surface tessellations: the
// parameter walk with its exact end, the arc step of circles, ellipses and
// surfaces of revolution, and the adaptive step of the spline curves and
// surfaces measured on ten trial chords, and the bound that keeps a
// surface's facets near the surface where the turning of its iso-lines
// does not show its bending (a twisted patch).

#include <algorithm>
#include <cmath>
#include <vector>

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

// The largest distance a surface's facets may keep from the surface, in
// model units: 0.1 at the default resolution of 10 (a model in
// millimetres). It grows with the square of the resolution, as the chord
// height that the turning step aims at does, so a model in other units,
// tessellated at the resolution scaled by the root of its unit, keeps the
// same bound in millimetres. None (0) when the resolution is not positive.
inline double SurfaceChordBound(double res) {
    return IsGreaterTol(res, 0.0) ? res * res * 0.001 : 0.0;
}

// The facet of four corners: the plane through their centre across their
// (Newell) normal, and the distance of a point from it. A cell too small
// to have a normal is flat enough.
class CFacetPlane {
public:
    CFacetPlane(const CVector& a, const CVector& b, const CVector& c, const CVector& d) {
        const CVector p[4] = {a, b, c, d};
        double nx = 0.0, ny = 0.0, nz = 0.0;
        for (int i = 0; i < 4; ++i) {
            const CVector& s = p[i];
            const CVector& t = p[(i + 1) % 4];
            nx += (s.y - t.y) * (s.z + t.z);
            ny += (s.z - t.z) * (s.x + t.x);
            nz += (s.x - t.x) * (s.y + t.y);
        }
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0.0 && std::isfinite(len))
            m_normal = CVector(nx / len, ny / len, nz / len);
        m_centre = CVector((a.x + b.x + c.x + d.x) * 0.25, (a.y + b.y + c.y + d.y) * 0.25,
                           (a.z + b.z + c.z + d.z) * 0.25);
        m_corners = std::max(std::max(Distance(a), Distance(b)), std::max(Distance(c), Distance(d)));
    }
    double Distance(const CVector& p) const {
        const CVector q = p - m_centre;
        return std::fabs(q.x * m_normal.x + q.y * m_normal.y + q.z * m_normal.z);
    }
    // How far the corners themselves leave the plane: half the height a
    // twisted cell's facets are apart.
    double CornerDistance() const { return m_corners; }

private:
    CVector m_normal;  // zero when there is none: every distance is 0
    CVector m_centre;
    double m_corners = 0.0;
};

// Most segments the chord bound gives one direction of a surface (the
// turning step's own limit), and the most it refines a step at one measure
// of the grid.
constexpr double GEO_MAX_BOUND_SEGMENTS = 200.0;
constexpr double GEO_MAX_BOUND_FACTOR = 8.0;

// Refines the steps du, dv of a surface's grid over [p0, p1] x [q0, q1]
// (eval(p, q) the point) where the turning of the trial iso-lines cannot
// see the surface: a cell whose corners leave their common plane by more
// than SurfaceChordBound(res) is twisted (straight iso-lines over a surface
// that is not flat), and its facets would miss the surface by that much.
// Bending along the iso-lines is what the turning step measures; it is left
// to that step and its limit, so a curved surface keeps its grid. The steps
// only shrink, each to its range over a whole number of segments, at most
// GEO_MAX_BOUND_SEGMENTS.
template <class Eval>
void BoundSurfaceSteps(double res, double p0, double p1, double q0, double q1, double& dp, double& dq,
                       Eval&& eval) {
    const double bound = SurfaceChordBound(res);
    if (!(bound > 0.0) || !(p1 > p0) || !(q1 > q0) || !(dp > 0.0) || !(dq > 0.0))
        return;
    // A twist falls with the product of the two steps, so one measure of
    // the grid predicts the steps; the grid is measured again only after a
    // refinement that had to stop short of the prediction.
    for (int round = 0; round < 6; ++round) {
        std::vector<double> ps, qs;
        if (!WalkParameters(p0, p1, dp,
                            [&](double p) {
                                ps.push_back(p);
                                return 1;
                            }) ||
            !WalkParameters(q0, q1, dq, [&](double q) {
                qs.push_back(q);
                return 1;
            }))
            return;
        const size_t np = ps.size(), nq = qs.size();
        if (np < 2 || nq < 2)
            return;
        std::vector<CVector> grid(np * nq);
        for (size_t j = 0; j < nq; ++j)
            for (size_t i = 0; i < np; ++i)
                grid[j * np + i] = eval(ps[i], qs[j]);
        // Needed shrink of the grid, as a ratio of lengths squared: the
        // twist of a cell falls with the product of its two steps, so both
        // directions share it.
        double need = 0.0;
        for (size_t j = 0; j + 1 < nq; ++j) {
            const double qm = 0.5 * (qs[j] + qs[j + 1]);
            for (size_t i = 0; i + 1 < np; ++i) {
                const double pm = 0.5 * (ps[i] + ps[i + 1]);
                const CFacetPlane plane(grid[j * np + i], grid[j * np + i + 1], grid[(j + 1) * np + i + 1],
                                        grid[(j + 1) * np + i]);
                const double twist = plane.CornerDistance();
                if (twist <= bound)
                    continue;
                // What the iso-lines bend away from the facet at the middle
                // of the edges and the cell is what the turning step has
                // already weighed and accepted; a twist no larger than that
                // is of the same size.
                const double bends = std::max(
                    std::max(std::max(plane.Distance(eval(pm, qs[j])), plane.Distance(eval(pm, qs[j + 1]))),
                             std::max(plane.Distance(eval(ps[i], qm)), plane.Distance(eval(ps[i + 1], qm)))),
                    plane.Distance(eval(pm, qm)));
                if (twist > bends)
                    need = std::max(need, twist / bound);
            }
        }
        const double needP = need, needQ = need;
        const bool refineP = needP > 1.0 && static_cast<double>(np - 1) < GEO_MAX_BOUND_SEGMENTS;
        const bool refineQ = needQ > 1.0 && static_cast<double>(nq - 1) < GEO_MAX_BOUND_SEGMENTS;
        if (!refineP && !refineQ)
            return;
        // A little more than the square root, for the facets' lean.
        auto refined = [](double step, double range, double need) {
            const double factor = std::min(GEO_MAX_BOUND_FACTOR, std::ceil(std::sqrt(need) * 1.05));
            const double n = std::min(GEO_MAX_BOUND_SEGMENTS, std::ceil(range / step - 1e-9) * factor);
            return range / n;
        };
        if (refineP)
            dp = refined(dp, p1 - p0, needP);
        if (refineQ)
            dq = refined(dq, q1 - q0, needQ);
        if (std::max(needP, needQ) <= GEO_MAX_BOUND_FACTOR * GEO_MAX_BOUND_FACTOR)
            return;
    }
}
