// Analytic and spline curves: evaluation against closed forms, the
// tessellation counts of the step rules, clamped and rational B-splines,
// the basis itself and the range fitting of rational curves.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/BSplineBasis.h"
#include "geometry/GeoBSplineCurve.h"
#include "geometry/GeoBezierCurve.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoEllipse.h"
#include "geometry/GeoNurbsCurve.h"
#include "geometry/GeoPSplineCurve.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyline.h"

namespace spline_curves_test {

namespace {

// Ten decimals, about 9e-11 below pi. An end angle of -kPi / 2 on radius 10 therefore misses the
// axis by less than 1e-9, well inside the 1e-6 that the end-point check allows.
constexpr double kPi = 3.1415926535;

// Compares component by component, so eps bounds the error along an axis and not the distance. A
// NaN in either vector makes its comparison false and the check fails.
bool Near(const CVector& a, const CVector& b, double eps = 1e-9) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Null when the entity has no approximation or one of another class. The pointer is borrowed from
// the entity, so the tests ask for it again after another Tessellate call.
const CGeoPolyline* Poly(const CGeoEntity& e) {
    return dynamic_cast<const CGeoPolyline*>(e.GetApproximation());
}

TArray<double, double> Doubles(std::initializer_list<double> values) {
    TArray<double, double> a;
    for (double v : values)
        a.Add(v);
    return a;
}

// Clears the list first, so the points given are the whole control net even if the list was filled
// before.
void SetPoints(TVArray& list, std::initializer_list<CVector> points) {
    list.RemoveAll();
    for (const CVector& p : points)
        list.Add(p);
}

// Segments of a full turn worked out in degrees: 4 degrees of arc per unit
// of resolution at unit radius, finer by the square root of the radius.
int TurnSegments(double res, double r) {
    // Resolution 10 at radius 10 gives a step of 40 / 3.162 = 12.65 degrees; 360 / 12.65 = 28.5 is
    // rounded up to 29 segments, hence 30 points with both ends counted. A resolution of 0 would
    // divide by zero here, which is why that case states its count as a literal.
    return static_cast<int>(std::ceil(360.0 / (res * 4.0 / std::sqrt(r))));
}

// The patch S(u, v) = (10 u, 10 v, 1) over [0, 1] x [0, 1].
void MakePlanePatch(CGeoPSplineSurf& s) {
    s.degreeU = 1;
    s.degreeV = 1;
    s.coefficients.SetDimension(2, 2);
    // The first index is the power of u and the second the power of v, so (1, 0) holds the factor
    // of u. The uv term at (1, 1) stays zero, which keeps the patch flat.
    s.coefficients.SetAt(0, 0, CVector(0, 0, 1));
    s.coefficients.SetAt(1, 0, CVector(10, 0, 0));
    s.coefficients.SetAt(0, 1, CVector(0, 10, 0));
    s.coefficients.SetAt(1, 1, CVector(0, 0, 0));
    s.uMin = 0;
    s.uMax = 1;
    s.vMin = 0;
    s.vMax = 1;
}

}  // namespace

// Equal start and end angles stand for a full turn, and an end below the start is carried on by a
// turn: 0 to -90 degrees runs through 270 degrees, 270 / 12.65 = 21.3, so 22 segments and 23
// points. At resolution 0 the count is 360 / 30 + 1 = 13.
TEST(GeoCircle, TessellationCountsAndEnds) {
    struct Case {
        const char* what;
        double radius, res, start, end;
        int points;
        CVector last;
    };
    // 28 / 3.162 is a step of 8.85 degrees, and 360 / 8.85 = 40.7 gives 41 segments and 42 points.
    // The value is a whole number held in a double, so the cast in the table loses nothing.
    const double r10at7 = TurnSegments(7.0, 10.0) + 1;
    const Case cases[] = {
        {"full turn at the default resolution", 10, 10, 0, 0, 30, {10, 0, 0}},
        {"resolution 0: 30-degree steps", 10, 0, 0, 0, 13, {10, 0, 0}},
        {"end below start: three quarters", 10, 10, 0, -kPi / 2, 23, {0, -10, 0}},
        {"finer resolution", 10, 7, 0, 0, static_cast<int>(r10at7), {10, 0, 0}},
        {"zero radius: one point at the origin", 0, 10, 0, 0, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CGeoCircle circle;
        circle.centre = CVector(0, 0, 0);
        circle.radius = c.radius;
        circle.resolution = c.res;
        circle.startAngle = c.start;
        circle.endAngle = c.end;
        // The second argument selects the kind of points: 1 for model space, 0 for parameter
        // space. The result is 1 on success and 0 on refusal.
        ASSERT_EQ(circle.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyline* poly = Poly(circle);
        ASSERT_NE(poly, nullptr);
        EXPECT_EQ(poly->GetCount(), c.points) << c.what;
        // The end point is checked apart from the count, since a step that does not divide the arc
        // evenly could give the right number of points and still stop short of the end angle.
        EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], c.last, 1e-6)) << c.what;
        for (int i = 0; i < poly->GetCount(); ++i)
            EXPECT_NEAR(poly->points[i].Length(), c.radius, 1e-9) << c.what;
    }
}

TEST(GeoCircle, ParameterPointsAndSurfaceMapping) {
    CGeoCircle circle;
    circle.centre = CVector(0.5, 0.5, 0);
    circle.radius = 0.25;
    circle.startAngle = 0.0;
    circle.endAngle = kPi / 2;
    // Without a surface, parameter mode puts the angle itself in x and leaves y and z at zero, so
    // the points run from (0, 0, 0) to (pi / 2, 0, 0) whatever the centre and radius.
    ASSERT_EQ(circle.Tessellate(nullptr, 0), 1);
    const CGeoPolyline* poly = Poly(circle);
    EXPECT_TRUE(Near(poly->points[0], CVector(0, 0, 0)));
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(kPi / 2, 0, 0)));

    // On a surface, model points are the surface at the curve's (u, v) and
    // parameter points the curve's own.
    CGeoPSplineSurf patch;
    MakePlanePatch(patch);
    ASSERT_EQ(circle.Tessellate(&patch, 1), 1);
    const int n = Poly(circle)->GetCount();
    // The model points are copied out because the next Tessellate call gives the same circle an
    // approximation in parameter space. Both runs must yield the same number of points for the
    // pairing by index below to mean anything.
    std::vector<CVector> model(Poly(circle)->points.GetData(), Poly(circle)->points.GetData() + n);
    ASSERT_EQ(circle.Tessellate(&patch, 0), 1);
    ASSERT_EQ(Poly(circle)->GetCount(), n);
    for (int i = 0; i < n; ++i) {
        const CVector uv = Poly(circle)->points[i];
        // The circle about (0.5, 0.5) with radius 0.25 stays within 0.25 to 0.75 in u and v,
        // inside the patch's unit square, so no clamping at the border can disturb the mapping.
        EXPECT_NEAR(((uv - circle.centre).Length()), 0.25, 1e-12);
        EXPECT_TRUE(Near(model[i], CVector(10 * uv.x, 10 * uv.y, 1)));
    }

    // A surface that is not parametric is refused.
    CGeoCircle other;
    EXPECT_EQ(circle.Tessellate(&other, 1), 0);
}

TEST(GeoEllipse, PointsLieOnTheEllipse) {
    CGeoEllipse e;
    e.centre = CVector(1, 2, 3);
    e.semiAxisA = 20;
    e.semiAxisB = 10;
    // The count expected below follows from radius 20 at resolution 10: a step of 40 / 4.472 =
    // 8.94 degrees and 360 / 8.94 = 40.2, so 41 segments and 42 points. The smaller axis of 10
    // would give 30 points.
    ASSERT_EQ(e.Tessellate(nullptr, 1), 1);
    const CGeoPolyline* poly = Poly(e);
    // The larger semi-axis sets the step.
    EXPECT_EQ(poly->GetCount(), TurnSegments(10.0, 20.0) + 1);
    for (int i = 0; i < poly->GetCount(); ++i) {
        const CVector d = poly->points[i] - e.centre;
        // The implicit equation with 20 squared = 400 and 10 squared = 100. It holds for a point
        // at whatever angle, so the check does not depend on how the steps are spaced.
        EXPECT_NEAR(d.x * d.x / 400 + d.y * d.y / 100, 1.0, 1e-12);
        EXPECT_EQ(d.z, 0.0);
    }
    // A semi-axis of zero makes the evaluation return the zero vector, not the centre (1, 2, 3).
    e.semiAxisB = 0;
    EXPECT_TRUE(Near(e.EvalCurve(1.0), CVector()));
}

TEST(GeoBezierCurve, ClosedFormsAndStepRule) {
    // Quadratic (0,0), (1,2), (2,0): C(t) = (2t, 4t(1-t)), so y = x (2 - x).
    CGeoBezierCurve arch;
    arch.degree = 2;
    SetPoints(arch.controlPoints, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    ASSERT_EQ(arch.Tessellate(nullptr, 1), 1);
    const CGeoPolyline* poly = Poly(arch);
    // The count is only bounded here: more than a chord because the arch is curved, and no more
    // than 200 segments. The shape is checked point by point instead.
    EXPECT_GT(poly->GetCount(), 2);
    EXPECT_LE(poly->GetCount(), 201);
    for (int i = 0; i < poly->GetCount(); ++i) {
        const CVector& p = poly->points[i];
        EXPECT_NEAR(p.y, p.x * (2 - p.x), 1e-12);
    }
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(2, 0, 0)));

    struct Case {
        const char* what;
        int degree;
        std::vector<CVector> points;
        int expected;
    };
    // A straight control polygon needs just its two ends whatever the degree. The second curve
    // does bend, but its polygon is about 0.028 long and also gets two points. Degree 3 needs four
    // control points; with three the evaluation yields the origin, and Tessellate still succeeds
    // with that single point.
    const Case cases[] = {
        {"straight", 3, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 2},
        {"shorter than 0.05", 2, {{0, 0, 0}, {0.01, 0.01, 0}, {0.02, 0, 0}}, 2},
        {"wrong control count: the origin only", 3, {{5, 5, 5}, {6, 7, 5}, {8, 5, 5}}, 1},
    };
    for (const Case& c : cases) {
        CGeoBezierCurve curve;
        curve.degree = c.degree;
        for (const CVector& p : c.points)
            curve.controlPoints.Add(p);
        ASSERT_EQ(curve.Tessellate(nullptr, 1), 1) << c.what;
        EXPECT_EQ(Poly(curve)->GetCount(), c.expected) << c.what;
    }

    // Above degree 12 the binomials no longer fit the integer arithmetic;
    // evenly spaced collinear points still give a linear parameterisation.
    CGeoBezierCurve high;
    // With x = i at control point i, the curve is x = 20 t, so t = 0.3 must give 6. A wrong or
    // overflowing binomial would shift the weighted mean away from it.
    high.degree = 20;
    for (int i = 0; i <= 20; ++i)
        high.controlPoints.Add(CVector(i, 0, 0));
    EXPECT_TRUE(Near(high.EvalCurve(0.3), CVector(6, 0, 0), 1e-9));
}

TEST(BSplineBasis, MatchesBernsteinAndSumsToOne) {
    // Degree 2 with clamped knots and no interior knot is the Bernstein basis.
    const TArray<double, double> bezierKnots = Doubles({0, 0, 0, 1, 1, 1});
    for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        TArray<double, double> n;
        // The arguments after the knots are the order, which is degree + 1, and the number of
        // functions; six knots are 3 + 3. The result array has one element more than there are
        // functions. At u = 0.25 the three values are 0.5625, 0.375 and 0.0625.
        ASSERT_EQ(EvalBasisFunctions(bezierKnots, 3, 3, u, n), 1);
        ASSERT_EQ(n.GetSize(), 4);
        EXPECT_NEAR(n[0], (1 - u) * (1 - u), 1e-15) << u;
        EXPECT_NEAR(n[1], 2 * u * (1 - u), 1e-15) << u;
        EXPECT_NEAR(n[2], u * u, 1e-15) << u;
    }
    // Cubic with interior knots: a partition of unity everywhere, the end
    // of the range included.
    const TArray<double, double> knots = Doubles({0, 0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1, 1});
    for (int i = 0; i <= 100; ++i) {
        // The hundredths hit the knots 0.3 (a double one) and 0.7 exactly, where a span of zero
        // length must not lead to 0 / 0. At u = 1 the half-open spans alone would leave every
        // function at zero.
        const double u = i / 100.0;
        TArray<double, double> n;
        ASSERT_EQ(EvalBasisFunctions(knots, 4, 7, u, n), 1);
        double sum = 0;
        // Sums the seven functions and leaves out further elements of the array, which belong to
        // no control point.
        for (int j = 0; j < 7; ++j) {
            EXPECT_GE(n[j], 0.0);
            sum += n[j];
        }
        EXPECT_NEAR(sum, 1.0, 1e-12) << u;
    }
}

TEST(GeoBSplineCurve, ClampedEndsAndContinuity) {
    CGeoBSplineCurve c;
    c.degree = 3;
    SetPoints(c.controlPoints, {{0, 0, 0}, {1, 3, 0}, {3, 4, 1}, {5, 1, 0}, {7, 0, 2}});
    // Nine knots for five control points of degree 3: count + degree + 1. The fourfold end knots
    // make the curve start and finish on its outer control points.
    c.knots = Doubles({0, 0, 0, 0, 0.5, 1, 1, 1, 1});
    EXPECT_TRUE(Near(c.EvalCurve(0.0), CVector(0, 0, 0)));
    EXPECT_TRUE(Near(c.EvalCurve(1.0), CVector(7, 0, 2)));
    // The two parameters lie in different knot spans, on either side of the interior knot 0.5. The
    // tolerance of 1e-6 leaves room for the short distance the curve really travels in 1e-9.
    EXPECT_TRUE(Near(c.EvalCurve(0.5 - 1e-9), c.EvalCurve(0.5), 1e-6));
    ASSERT_EQ(c.Tessellate(nullptr, 1), 1);
    const CGeoPolyline* poly = Poly(c);
    EXPECT_TRUE(Near(poly->points[0], CVector(0, 0, 0)));
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(7, 0, 2)));

    // Parameter mode: (t, 0, 0) from t0 to t1.
    c.t0 = 0.2;
    c.t1 = 0.8;
    ASSERT_EQ(c.Tessellate(nullptr, 0), 1);
    poly = Poly(c);
    EXPECT_TRUE(Near(poly->points[0], CVector(0.2, 0, 0)));
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(0.8, 0, 0)));
    // Strictly increasing, so the end parameter must not be appended a second time when the last
    // step already reaches it.
    for (int i = 1; i < poly->GetCount(); ++i)
        EXPECT_GT(poly->points[i].x, poly->points[i - 1].x);

    // An empty or reversed range fails before any point.
    c.t1 = 0.2;
    // t0 is still 0.2, so this range is empty. Unlike the circle, where equal angles mean a full
    // turn, a spline with equal ends is refused.
    EXPECT_EQ(c.Tessellate(nullptr, 1), 0);
}

TEST(GeoNurbsCurve, RationalCurvesAgainstClosedForms) {
    // Unit weights: the B-spline with the same data.
    CGeoBSplineCurve b;
    CGeoNurbsCurve n;
    b.degree = n.degree = 3;
    SetPoints(b.controlPoints, {{0, 0, 0}, {1, 3, 0}, {3, 4, 1}, {5, 1, 0}, {7, 0, 2}});
    n.controlPoints.Copy(b.controlPoints);
    b.knots = Doubles({0, 0, 0, 0, 0.4, 1, 1, 1, 1});
    n.knots.Copy(b.knots);
    n.weights = Doubles({1, 1, 1, 1, 1});
    // With unit weights the denominator is the sum of the basis functions, which is 1, so both
    // classes must agree. Step 8 lands on the interior knot 0.4 and step 20 on the end of the
    // range.
    for (int i = 0; i <= 20; ++i)
        EXPECT_TRUE(Near(n.EvalCurve(i / 20.0), b.EvalCurve(i / 20.0), 1e-12)) << i;

    // A quarter of the unit circle: weights 1, sqrt(2)/2, 1.
    CGeoNurbsCurve arc;
    arc.degree = 2;
    SetPoints(arc.controlPoints, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // At t = 0.5 the weighted x and y are both 0.25 + 0.5 * 0.7071 = 0.6036 and the weight sum is
    // 0.8536; dividing gives 0.7071, a point at distance 1. Left undivided, the point would lie
    // 0.8536 from the centre.
    arc.weights = Doubles({1, std::sqrt(2.0) / 2, 1});
    arc.knots = Doubles({0, 0, 0, 1, 1, 1});
    ASSERT_EQ(arc.Tessellate(nullptr, 1), 1);
    const CGeoPolyline* poly = Poly(arc);
    EXPECT_GT(poly->GetCount(), 2);
    for (int i = 0; i < poly->GetCount(); ++i)
        EXPECT_NEAR(poly->points[i].Length(), 1.0, 1e-12);
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(0, 1, 0)));

    // Missing weights: nothing can be evaluated.
    arc.weights.RemoveAll();
    // The zero vector alone could be a real point of a curve, so IsDefinedAt is what tells an
    // undefined parameter from the origin.
    EXPECT_TRUE(Near(arc.EvalCurve(0.5), CVector()));
    EXPECT_EQ(arc.IsDefinedAt(0.5), 0);
}

TEST(GeoNurbsCurve, PeriodicKnotsHoldUpToTheEndOfTheRange) {
    // A whole circle of radius 15 about (50, 30) as a closed file writer
    // gives it: degree 2 on an equilateral triangle of control points, the
    // knot vector running one span past both ends of the range 0 to 2 pi.
    const double third = 2 * M_PI / 3;
    // The triangle's corners lie at distance 2 r = 30 from the centre and carry weight 0.5, while
    // its edge midpoints lie on the circle with weight 1. The closing midpoint (65, 30) stands at
    // both ends of the list.
    const double r = 15, h = r * std::sqrt(3.0);
    CGeoNurbsCurve c;
    c.degree = 2;
    SetPoints(c.controlPoints, {{65, 30, 0},
                                {65, 30 - h, 0},
                                {50 - r / 2, 30 - h / 2, 0},
                                {20, 30, 0},
                                {50 - r / 2, 30 + h / 2, 0},
                                {65, 30 + h, 0},
                                {65, 30, 0}});
    c.weights = Doubles({1, 0.5, 1, 0.5, 1, 0.5, 1});
    // Ten knots for seven points of degree 2. The range ends at 3 * third, which is not the last
    // knot, so a rule that treats just the last knot as a closed end does not cover it. There the
    // last basis function alone is 1 and gives the last control point.
    c.knots = Doubles({-third, 0, 0, third, third, 2 * third, 2 * third, 3 * third, 3 * third, 4 * third});
    c.t0 = 0;
    c.t1 = 2 * M_PI;
    for (int i = 0; i <= 60; ++i) {
        const CVector p = c.EvalCurve(c.t1 * i / 60);
        EXPECT_NEAR((p - CVector(50, 30, 0)).Length(), r, 1e-9) << i;
    }
    EXPECT_TRUE(Near(c.EvalCurve(0), CVector(65, 30, 0), 1e-9));
    EXPECT_TRUE(Near(c.EvalCurve(2 * M_PI), CVector(65, 30, 0), 1e-9));
    EXPECT_EQ(c.IsDefinedAt(2 * M_PI), 1);
    EXPECT_EQ(c.FitRange(), 1);
    EXPECT_DOUBLE_EQ(c.t1, 2 * M_PI);  // nothing to move: the end is defined
}

TEST(GeoNurbsCurve, FitRangeMovesIntoTheDefinedPart) {
    struct Case {
        const char* what;
        double t0, t1;
        int result;
        double fittedT0, fittedT1;
    };
    // Before the first knot the basis vanishes. d = 0.1 % of the range.
    const double d = (1.0 + 0.003) * 0.001;
    // The start moves in steps of d, fixed from the original range. From -0.003 two steps of
    // 0.001003 reach -0.000994 and the third 0.000009, the first defined value. From -0.5 ten
    // steps of 0.0015 cover 0.015 and stay below zero, so the call returns 0 with the start back
    // at its old value. A reversed range has its end pulled to its start.
    const Case cases[] = {
        {"defined range unchanged", 0.0, 1.0, 1, 0.0, 1.0},
        {"start moved forward", -0.003, 1.0, 1, -0.003 + 3 * d, 1.0},
        {"undefined after ten tries", -0.5, 1.0, 0, -0.5, 1.0},
        {"collapsed range", 0.5, 0.5, 1, 0.5, 0.5},
        {"reversed range collapses", 0.7, 0.2, 1, 0.7, 0.7},
    };
    for (const Case& c : cases) {
        CGeoNurbsCurve n;
        n.degree = 1;
        SetPoints(n.controlPoints, {{0, 0, 0}, {1, 1, 0}});
        n.weights = Doubles({1, 1});
        n.knots = Doubles({0, 0, 1, 1});
        n.t0 = c.t0;
        n.t1 = c.t1;
        EXPECT_EQ(n.FitRange(), c.result) << c.what;
        // The first letter of the label picks the row whose start moves, so a relabelled row can
        // change which check it gets. That row needs a tolerance because three additions of d may
        // round differently from 3 * d.
        if (c.what[0] == 's') {
            EXPECT_NEAR(n.t0, c.fittedT0, 1e-12) << c.what;
            EXPECT_EQ(n.IsDefinedAt(n.t0), 1);
        } else {
            EXPECT_DOUBLE_EQ(n.t0, c.fittedT0) << c.what;
        }
        EXPECT_DOUBLE_EQ(n.t1, c.fittedT1) << c.what;
    }
}

TEST(GeoPSplineCurve, PowerFormAndLocalParameter) {
    // A + B s + C s^2 over the segment's own span.
    CGeoPSplineCurve seg;
    seg.degree = 2;
    SetPoints(seg.coefficients, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
    seg.t0 = 0;
    seg.t1 = 2;
    // Coefficient k belongs to the power k of s. At s = 2, the end of the span, the sum is (1, 2 *
    // 2, 3 * 4) = (1, 4, 12), which is also the last point of the tessellation below.
    for (double s : {0.0, 0.5, 2.0})
        EXPECT_TRUE(Near(seg.EvalCurve(s), CVector(1, 2 * s, 3 * s * s)));
    ASSERT_EQ(seg.Tessellate(nullptr, 1), 1);
    const CGeoPolyline* poly = Poly(seg);
    EXPECT_TRUE(Near(poly->points[poly->GetCount() - 1], CVector(1, 4, 12)));
    for (int i = 0; i < poly->GetCount(); ++i) {
        const CVector& p = poly->points[i];
        // Eliminates s: y = 2 s gives s = y / 2, so z = 3 (y / 2)^2 holds at each point without
        // knowing the parameters chosen.
        EXPECT_NEAR(p.z, 3 * (p.y / 2) * (p.y / 2), 1e-12);
    }
    // Two coefficients are left for degree 2, which needs three; the evaluation then gives the
    // zero vector and does not fall back to the lower degree.
    seg.coefficients.RemoveAt(2);
    EXPECT_TRUE(Near(seg.EvalCurve(1.0), CVector()));
}

TEST(GeoCurves, DamagedNumbersEndTheTessellationInsteadOfHanging) {
    struct Case {
        const char* what;
        double radius, start, end, t1;
        int result;
    };
    const double inf = HUGE_VAL;
    // The first three rows damage the circle and the fourth the spline. The last keeps a valid
    // full turn, but by the step rule radius 1e300 would ask for about 9e150 segments, far beyond
    // an int, so the count must be limited before it is converted.
    const Case cases[] = {
        {"end angle not a number", 10, 0, std::nan(""), 1, 0},
        {"end angle a billion turns on", 10, 0, 1e10, 1, 0},
        {"start angle infinite", 10, -inf, 0, 1, 0},
        {"spline range infinite", 10, 0, 0, inf, 0},
        {"huge radius: capped segment count", 1e300, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CGeoCircle circle;
        circle.radius = c.radius;
        circle.startAngle = c.start;
        circle.endAngle = c.end;
        CGeoBSplineCurve spline;
        spline.degree = 1;
        SetPoints(spline.controlPoints, {{0, 0, 0}, {1, 1, 0}});
        spline.knots = Doubles({0, 0, 1, 1});
        spline.t1 = c.t1;
        // Gives 1 when both curves succeed. The && skips the spline once the circle has failed, so
        // the spline's own refusal is reached only in a row whose circle is valid.
        EXPECT_EQ(circle.Tessellate(nullptr, 1) && spline.Tessellate(nullptr, 1) ? 1 : 0, c.result) << c.what;
    }
}

}  // namespace spline_curves_test
