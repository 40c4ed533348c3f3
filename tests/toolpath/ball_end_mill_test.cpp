// The ball end mill's offset primitives and their sections, checked against
// the exact offset surface: the points at distance R from the element.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/ToolShapeTestUtil.h"

using tooltest::ExpectNear;
using tooltest::Facet;
using tooltest::Piece;
using tooltest::Pieces;
using tooltest::Plane;

namespace {

std::unique_ptr<CBallEndMill> Ball(double diameter, double allowance = 0.0, double angleStep = 6.0) {
    auto t = std::make_unique<CBallEndMill>();
    t->toolBlock.diameter = diameter;
    t->allowance = allowance;
    t->angleStep = 6.0;  // Setup always runs before the pass sets its step
    EXPECT_EQ(1, t->Setup());
    t->angleStep = angleStep;
    return t;
}

// Upward unit normal of a planar polygon from its first three points.
CVector UpNormal(const CGeoFacet& f) {
    CVector n = (f.vertex[1] - f.vertex[0]).Cross(f.vertex[2] - f.vertex[0]);
    n.Normalize();
    return n.z < 0 ? n * -1.0 : n;
}

// Distance from p to the segment a-b, and the parameter of the nearest point
// on the infinite line.
double DistanceToSegment(const CVector& p, const CVector& a, const CVector& b, double* t = nullptr) {
    const CVector d = b - a;
    double s = (p - a).Dot(d) / d.Dot(d);
    if (t)
        *t = s;
    s = std::clamp(s, 0.0, 1.0);
    return (p - (a + d * s)).Length();
}

// 1 when p lies in the triangle abc (barycentric, within eps).
bool InTriangle(const CVector& p, const CVector& a, const CVector& b, const CVector& c, double eps) {
    const CVector v0 = b - a, v1 = c - a, v2 = p - a;
    const double d00 = v0.Dot(v0), d01 = v0.Dot(v1), d11 = v1.Dot(v1);
    const double d20 = v2.Dot(v0), d21 = v2.Dot(v1);
    const double den = d00 * d11 - d01 * d01;
    const double v = (d11 * d20 - d01 * d21) / den;
    const double w = (d00 * d21 - d01 * d20) / den;
    return v >= -eps && w >= -eps && v + w <= 1 + eps;
}

// Highest point, in the plane {axis = value}, of the upper half of the exact
// cylinder of radius R around the segment a-b (not vertical): the circles
// of radius R about each point F of the segment, across it, each crossing
// the plane in at most two points. Where the circle lies in the plane its
// top counts.
double CylinderCrest(const CVector& a, const CVector& b, double R, int kind, double value) {
    const CVector D = b - a;
    CVector d = D;
    d.Normalize();
    CVector e1 = d.Cross(CVector(0, 0, 1));  // level, across the edge
    e1.Normalize();
    CVector e2 = e1.Cross(d);  // across the edge, upward
    if (e2.z < 0)
        e2 = e2 * -1.0;
    auto axis = [kind](const CVector& v) { return kind == GEO_PLANE_X ? v.x : v.y; };
    const double e1a = axis(e1), e2a = axis(e2);
    const double rho = std::hypot(e1a, e2a);
    double best = -1e300;
    if (rho < 1e-12) {
        const double s = (value - axis(a)) / axis(D);
        if (s >= 0 && s <= 1)
            best = a.z + D.z * s + R * e2.z;
        return best;
    }
    const int n = 200000;
    for (int i = 0; i <= n; ++i) {
        const double s = static_cast<double>(i) / n;
        const CVector F = a + D * s;
        const double k = (value - axis(F)) / R;
        if (std::fabs(k) > rho)
            continue;
        const double phi0 = std::atan2(e2a, e1a);
        const double w = std::acos(k / rho);
        for (double phi : {phi0 + w, phi0 - w}) {
            if (std::sin(phi) < -1e-12)
                continue;  // lower half
            best = std::max(best, F.z + R * std::sin(phi) * e2.z);
        }
    }
    return best;
}

// Samples along a piece.
template <class F>
void ForSamples(const Piece& p, F f) {
    for (int i = 0; i <= 8; ++i)
        f(p.start + (p.end - p.start) * (i / 8.0));
}

// The bound of a vertex section holds every line the walk makes: ends within
// its u range, points within its circle and below its top, no line steeper
// than its slope, and the steepest line as steep as the bound within a
// little (the bound is of use only when it is tight). Planes across the
// ball at many distances give walks whose last step is any fraction of the
// step; a plane that misses the ball gives no bound.
TEST(BallEndMill, VertexSectionBoundHoldsEveryLine) {
    const CVector vertex(1.5, -2.25, 4.0);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> offset(-2.999, 2.999);
    for (double angleStep : {6.0, 5.0, 10.0}) {
        auto t = Ball(6.0, 0.0, angleStep);
        ASSERT_EQ(1, t->PrepareVertex(vertex));
        for (int k = 0; k < 400; ++k) {
            const int kind = k % 2 == 0 ? GEO_PLANE_Y : GEO_PLANE_X;
            const bool yPlane = kind == GEO_PLANE_Y;
            const double d = k < 2 ? 0.0 : offset(rng);
            auto plane = Plane(kind, (yPlane ? vertex.y : vertex.x) + d);
            TSectionBound b;
            ASSERT_EQ(1, t->GetVertexSectionBound(*plane, b));
            CGeoPolySeg out;
            ASSERT_EQ(1, t->SectionVertex(plane.get(), &out));
            ASSERT_GT(out.GetCount(), 0);
            const double r = std::sqrt(9.0 - d * d);
            EXPECT_NEAR(r, b.radius, 1e-12);
            EXPECT_TRUE(b.round);
            double steepest = 0.0;
            for (const Piece& p : Pieces(out)) {
                for (const CVector& q : {p.start, p.end}) {
                    const double u = yPlane ? q.x : q.y;
                    EXPECT_GE(u, b.uLo - 1e-12);
                    EXPECT_LE(u, b.uHi + 1e-12);
                    EXPECT_LE(q.z, b.top + 1e-12);
                    EXPECT_LE(std::hypot(u - b.centreU, q.z - b.centreZ), b.radius + 1e-12);
                }
                const double du = std::fabs((yPlane ? p.end.x - p.start.x : p.end.y - p.start.y));
                const double slope = std::fabs(p.end.z - p.start.z) / du;
                EXPECT_LE(slope, b.slope * (1.0 + 1e-6)) << "step " << angleStep << ", d " << d;
                steepest = std::max(steepest, slope);
            }
            EXPECT_GT(steepest, b.slope * (1.0 - 1e-6)) << "step " << angleStep << ", d " << d;
        }
        TSectionBound missed;
        EXPECT_EQ(0, t->GetVertexSectionBound(*Plane(GEO_PLANE_Y, vertex.y + 3.0), missed));
        EXPECT_EQ(0, t->GetVertexSectionBound(*Plane(GEO_PLANE_X, vertex.x - 3.5), missed));
    }
}

}  // namespace

TEST(BallEndMill, SetupBuildsTheHalfCircleProfile) {
    struct Case {
        double diameter, allowance;
        int points;
    };
    // Arc steps 6, 5, 90/7 and 15 degrees.
    for (const Case& c : {Case{6.0, 0.0, 31}, Case{6.0, 0.2, 37}, Case{2.0, 0.0, 15}, Case{1.0, 0.0, 13}}) {
        auto t = Ball(c.diameter, c.allowance);
        const double R = c.diameter / 2 + c.allowance;
        EXPECT_DOUBLE_EQ(R, t->GetCenterHeight());
        const CGeoPolyline& half = t->semicircleProfile;
        ASSERT_EQ(c.points, half.GetCount()) << c.diameter << " " << c.allowance;
        ExpectNear({0, R, 0}, half.points[0]);
        ExpectNear({0, 0, R}, half.points[(c.points - 1) / 2]);
        ExpectNear({0, -R, 0}, half.points[c.points - 1]);
        for (int k = 0; k < half.GetCount(); ++k) {
            EXPECT_NEAR(R, half.points[k].Length(), 1e-12);
            EXPECT_GE(half.points[k].z, -1e-9);
        }
        EXPECT_DOUBLE_EQ(R, t->sphere.radius);
        EXPECT_EQ(1, t->sphere.kind);
        EXPECT_EQ(1, t->sphere.bottomOpen);
    }
}

TEST(BallEndMill, FacetMovesAlongItsUpwardNormal) {
    struct Case {
        const char* what;
        std::vector<CVector> facet;
        CVector offset;
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {"level at 4", {{0, 0, 4}, {10, 0, 4}, {10, 10, 4}}, {0, 0, 3}},
        {"level, facing down", {{0, 0, 4}, {10, 10, 4}, {10, 0, 4}}, {0, 0, 3}},
        {"45 degrees rising toward +X",
         {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}},
         {-3 * s, 0, 3 * s}},
        {"wall facing -Y", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, {0, -3, 0}},
    };
    for (const Case& c : cases) {
        auto t = Ball(6.0);
        auto f = Facet(c.facet);
        ASSERT_EQ(1, t->PrepareFacet(*f)) << c.what;
        for (int i = 0; i < f->count; ++i)
            ExpectNear(f->vertex[i] + c.offset, t->facetPrimitive.vertex[i], 1e-12);
        ASSERT_EQ(1, t->primitiveBox.valid);
        ExpectNear(f->box.min + c.offset, t->primitiveBox.min, 1e-12);
    }
}

TEST(BallEndMill, EdgeProfileStandsAcrossTheEdge) {
    // Level edge: upright across the edge, no Y turn.
    {
        auto t = Ball(6.0);
        ASSERT_EQ(1, t->PrepareEdge(CGeoLine(CVector(0, 0, 4), CVector(10, 0, 4))));
        const auto* d = dynamic_cast<const CGeoPolyline*>(t->edgeCylinder.curve.get());
        ASSERT_NE(nullptr, d);
        ExpectNear({0, 3, 4}, d->points[0]);
        ExpectNear({0, 0, 7}, d->points[15]);
        ExpectNear({0, -3, 4}, d->points[30]);
        ExpectNear({0, -3, 4}, t->primitiveBox.min);
        ExpectNear({10, 3, 7}, t->primitiveBox.max);
    }
    // Vertical edge: the half circle lies level on the +X side and is swept
    // straight down from the higher end.
    {
        auto t = Ball(6.0);
        ASSERT_EQ(1, t->PrepareEdge(CGeoLine(CVector(1, 2, 0), CVector(1, 2, 5))));
        const auto* d = dynamic_cast<const CGeoPolyline*>(t->edgeCylinder.curve.get());
        ASSERT_NE(nullptr, d);
        ExpectNear({1, 5, 5}, d->points[0]);
        ExpectNear({4, 2, 5}, d->points[15]);
        ExpectNear({1, -1, 5}, d->points[30]);
        ExpectNear({0, 0, -5}, t->edgeCylinder.direction);
    }
}

// Independent check: every section piece of each primitive lies on the
// exact offset surface (distance R from the element, upper side) within
// the polygonal approximation error R (1 - cos(step / 2)).
TEST(BallEndMill, FacetSectionLiesOnTheExactOffsetSurface) {
    const std::vector<CVector> facets[] = {
        {{0, 0, 0}, {10, 1, 3}, {2, 9, 7}},
        {{0, 0, 5}, {8, 8, 1}, {-2, 7, 2}},  // facing down as given
        {{-4, -4, 2}, {6, -4, 2}, {1, 6, 2}},
    };
    const double R = 3.2;
    for (const std::vector<CVector>& points : facets) {
        auto facet = Facet(points);
        const CGeoFacet& f = *facet;
        for (int kind : {GEO_PLANE_X, GEO_PLANE_Y}) {
            for (double value : {-1.0, 1.5, 4.0}) {
                auto t = Ball(6.0, 0.2, 5.0);
                ASSERT_EQ(1, t->PrepareFacet(f));
                CGeoPolySeg out;
                auto plane = Plane(kind, value);
                ASSERT_EQ(1, t->SectionFacet(plane.get(), &out));
                const CVector n = UpNormal(f);
                for (const Piece& p : Pieces(out)) {
                    ForSamples(p, [&](const CVector& q) {
                        EXPECT_NEAR(R, (q - f.vertex[0]).Dot(n), 1e-9);
                        EXPECT_TRUE(InTriangle(q - n * R, f.vertex[0], f.vertex[1], f.vertex[2], 1e-9));
                        EXPECT_NEAR(value, kind == GEO_PLANE_X ? q.x : q.y, 1e-9);
                    });
                }
            }
        }
    }
}

TEST(BallEndMill, EdgeSectionLiesOnTheExactOffsetSurface) {
    struct Case {
        const char* what;
        CVector a, b;
        int kind;
        double value;
    };
    const Case cases[] = {
        {"level along X, across", {0, 0, 4}, {10, 0, 4}, GEO_PLANE_X, 5.0},
        {"level along X, lengthwise", {0, 0, 4}, {10, 0, 4}, GEO_PLANE_Y, 1.7},
        {"sloped 45 degrees", {0, 0, 10}, {10, 0, 0}, GEO_PLANE_X, 3.0},
        {"sloped 45 degrees, lengthwise", {0, 0, 10}, {10, 0, 0}, GEO_PLANE_Y, -2.0},
        {"skew", {1, 2, 8}, {7, -3, 1}, GEO_PLANE_Y, 0.0},
        {"skew, given upward", {7, -3, 1}, {1, 2, 8}, GEO_PLANE_X, 4.0},
        {"steep", {0, 0, 0}, {0.5, 0.3, 9}, GEO_PLANE_X, 1.0},
    };
    for (double angleStep : {6.0, 10.0}) {
        for (const Case& c : cases) {
            // Setup tessellates the profile with the step of its time.
            auto t = Ball(6.0, 0.2, 5.0);
            t->angleStep = angleStep;
            ASSERT_EQ(1, t->Setup());
            const double R = t->effectiveRadius;
            const double step = t->GetArcStep(R) * GEO_DEG_TO_RAD;
            const double inner = R * std::cos(step / 2);
            ASSERT_EQ(1, t->PrepareEdge(CGeoLine(c.a, c.b))) << c.what;
            CGeoPolySeg out;
            auto plane = Plane(c.kind, c.value);
            ASSERT_EQ(1, t->SectionEdge(plane.get(), &out)) << c.what;
            ASSERT_GT(out.GetCount(), 0) << c.what;
            double top = -1e300;
            for (const Piece& p : Pieces(out)) {
                ForSamples(p, [&](const CVector& q) {
                    double s = 0;
                    const double d = DistanceToSegment(q, c.a, c.b, &s);
                    EXPECT_LE(d, R + 1e-9) << c.what;
                    EXPECT_GE(d, inner - 1e-9) << c.what;
                    EXPECT_GE(s, -1e-9) << c.what;
                    EXPECT_LE(s, 1 + 1e-9) << c.what;
                    // Upper half: the point is not below the edge point nearest to it.
                    const CVector foot = c.a + (c.b - c.a) * std::clamp(s, 0.0, 1.0);
                    EXPECT_GE(q.z, foot.z - 1e-9) << c.what;
                    top = std::max(top, q.z);
                });
            }
            // The crest of the exact surface in the plane is reached within
            // the approximation error, and not passed (the crest is sampled
            // along the edge, good to about 1e-4 where a circle's top just
            // touches the plane).
            const double exactTop = CylinderCrest(c.a, c.b, R, c.kind, c.value);
            ASSERT_GT(exactTop, -1e299) << c.what;
            EXPECT_LE(top, exactTop + 1e-4) << c.what;
            EXPECT_GE(top, exactTop - (R - inner) * 4) << c.what;
        }
    }
}

TEST(BallEndMill, VertexSectionIsTheUpperHalfCircle) {
    struct Case {
        double angleStep;
        int kind;
        double value;
        int pieces;  // -1: between the counts of 3 x and 1 x the angle step
    };
    const Case cases[] = {
        {5.0, GEO_PLANE_Y, 0.0, 36},    {10.0, GEO_PLANE_Y, 0.0, 18}, {5.0, GEO_PLANE_X, 0.0, 36},
        {5.0, GEO_PLANE_Z, 0.0, 36},    {5.0, GEO_PLANE_Y, 3.0, 0},   {5.0, GEO_PLANE_Y, 2.99999, 0},
        {5.0, GEO_PLANE_Y, -3.0, 0},    {5.0, GEO_PLANE_Y, 2.99, -1}, {5.0, GEO_PLANE_X, -1.5, -1},
        {10.0, GEO_PLANE_Y, 2.9999, 6},  // r about 0.0245: three times the step
    };
    const double R = 3.0;
    for (const Case& c : cases) {
        auto t = Ball(6.0, 0.0, c.angleStep);
        ASSERT_EQ(1, t->PrepareVertex(CVector(0, 0, 0)));
        ExpectNear({-3, -3, 0}, t->primitiveBox.min);
        ExpectNear({3, 3, 3}, t->primitiveBox.max);
        CGeoPolySeg out;
        auto plane = Plane(c.kind, c.value);
        ASSERT_EQ(1, t->SectionVertex(plane.get(), &out));
        const std::vector<Piece> pieces = Pieces(out);
        const double r = std::sqrt(std::max(0.0, R * R - c.value * c.value));
        const double step = t->GetSectionStep(r);
        if (c.pieces >= 0) {
            ASSERT_EQ(c.pieces, static_cast<int>(pieces.size())) << c.value;
        } else {
            EXPECT_GT(step, c.angleStep * GEO_DEG_TO_RAD);
            EXPECT_LT(step, 3 * c.angleStep * GEO_DEG_TO_RAD);
            EXPECT_EQ(static_cast<int>(std::ceil(GEO_PI / step - 1e-6)), static_cast<int>(pieces.size()));
        }
        if (pieces.empty())
            continue;
        // A chain from the low side over the top to the high side.
        const bool yPlane = c.kind == GEO_PLANE_Y;
        auto across = [&](const CVector& q) { return yPlane ? q.x : q.y; };
        EXPECT_NEAR(-r, across(pieces.front().start), 1e-9);
        EXPECT_NEAR(r, across(pieces.back().end), 1e-12);
        for (size_t i = 1; i < pieces.size(); ++i)
            EXPECT_TRUE(pieces[i].start.IsEqual(pieces[i - 1].end));
        // On the sphere within the approximation error, never above it.
        const double error = R * (1 - std::cos(step / 2));
        for (const Piece& p : pieces) {
            EXPECT_NEAR(R, p.start.Length(), 1e-9);
            EXPECT_NEAR(R, p.end.Length(), 1e-9);
            ForSamples(p, [&](const CVector& q) {
                EXPECT_LE(q.Length(), R + 1e-9);
                EXPECT_GE(q.Length(), R - error - 1e-9);
                EXPECT_GE(q.z, -1e-9);
                EXPECT_NEAR(c.value, yPlane ? q.y : q.x, 1e-12);
            });
        }
        if (c.pieces == 36) {
            ExpectNear({0, 0, 3}, yPlane ? pieces[17].end : CVector(pieces[17].end.y, 0, pieces[17].end.z));
        }
    }
}

// The vertex walk takes sine and cosine from one call: it must give the very
// bits of std::sin and std::cos (called through pointers, so that the
// compiler cannot fuse them into that same call), over the walk's own angles
// and any other.
TEST(BallEndMill, SineCosineGivesTheBitsOfSinAndCos) {
    double (*volatile sine)(double) = static_cast<double (*)(double)>(std::sin);
    double (*volatile cosine)(double) = static_cast<double (*)(double)>(std::cos);
    std::vector<double> angles = {0.0, -0.0, GEO_PI, 0.5 * GEO_PI, -GEO_PI, 1e-300, 1e-8, 1e22, -1e22, 1e300};
    auto ball = Ball(6.0);
    for (double angleStep : {0.1, 1.0, 5.0, 6.0}) {
        ball->angleStep = angleStep;
        for (double r = 0.0; r <= 3.2; r += 0.0137) {
            const double step = ball->GetSectionStep(r);
            for (int i = 0; GEO_PI - i * step > 0.0; ++i)
                angles.push_back(GEO_PI - i * step);
        }
    }
    std::mt19937_64 random(26);
    std::uniform_real_distribution<double> near(-10.0, 10.0);
    std::uniform_real_distribution<double> far(-1e6, 1e6);
    for (int i = 0; i < 1000000; ++i)
        angles.push_back(i % 10 == 0 ? far(random) : near(random));
    int differ = 0;
    for (double a : angles) {
        double s = 1.0;
        double c = 1.0;
        SineCosine(a, s, c);
        const double s0 = sine(a);
        const double c0 = cosine(a);
        if (std::memcmp(&s, &s0, sizeof s) != 0 || std::memcmp(&c, &c0, sizeof c) != 0) {
            if (++differ <= 5)
                ADD_FAILURE() << "angle " << a;
        }
    }
    EXPECT_EQ(0, differ) << "of " << angles.size() << " angles";
}

// A walk inside the plane's limits is not clipped: limits that touch its
// box exactly give the very pieces of wide limits; limits across it cut it
// (also on a plane of another kind, which is never taken as inside).
TEST(BallEndMill, VertexSectionKeepsToThePlaneLimits) {
    auto ball = Ball(6.0);
    const CVector V(10.0, 20.0, 5.0);
    ASSERT_EQ(1, ball->PrepareVertex(V));
    for (int kind : {GEO_PLANE_Y, GEO_PLANE_X}) {
        const bool yPlane = kind == GEO_PLANE_Y;
        const double value = (yPlane ? V.y : V.x) + 1.3;
        const double u0 = yPlane ? V.x : V.y;
        const double r = std::sqrt(9.0 - 1.3 * 1.3);
        auto wide = Plane(kind, value);
        CGeoPolySeg free;
        ASSERT_EQ(1, ball->SectionVertex(wide.get(), &free));
        const std::vector<Piece> expected = Pieces(free);
        ASSERT_FALSE(expected.empty());

        auto limited = [&](double ulo, double uhi, double zlo, double zhi) {
            auto plane = Plane(kind, value);
            plane->limits.min = yPlane ? CVector(ulo, value, zlo) : CVector(value, ulo, zlo);
            plane->limits.max = yPlane ? CVector(uhi, value, zhi) : CVector(value, uhi, zhi);
            CGeoPolySeg out;
            EXPECT_EQ(1, ball->SectionVertex(plane.get(), &out));
            return Pieces(out);
        };
        const std::vector<Piece> touching = limited(u0 - r, u0 + r, V.z, V.z + r);
        ASSERT_EQ(expected.size(), touching.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(0, std::memcmp(&expected[i].start, &touching[i].start, sizeof(CVector)));
            EXPECT_EQ(0, std::memcmp(&expected[i].end, &touching[i].end, sizeof(CVector)));
        }

        // Cut at u0 on the low side and below the top: the pieces start at
        // u0 and none rises above the cut.
        const double top = V.z + 0.5 * r;
        const std::vector<Piece> cut = limited(u0, u0 + 10.0, V.z - 1.0, top);
        ASSERT_FALSE(cut.empty());
        auto along = [&](const CVector& q) { return yPlane ? q.x : q.y; };
        EXPECT_NEAR(u0 + r * std::cos(std::asin(0.5)), along(cut.front().start), 1e-2);
        for (const Piece& p : cut) {
            EXPECT_GE(along(p.start), u0 - 1e-9);
            EXPECT_LE(p.start.z, top + 1e-9);
            EXPECT_LE(p.end.z, top + 1e-9);
        }
    }
    // A plane of kind z at the vertex height: its limits bound x and y, and
    // the walk (taken as x = const) is clipped by them.
    auto plane = Plane(GEO_PLANE_Z, V.x);
    plane->limits.min = CVector(-100.0, V.y, -100.0);
    plane->limits.max = CVector(100.0, V.y + 1.0, 100.0);
    CGeoPolySeg out;
    ASSERT_EQ(1, ball->SectionVertex(plane.get(), &out));
    ASSERT_FALSE(Pieces(out).empty());
    for (const Piece& p : Pieces(out)) {
        EXPECT_GE(p.start.y, V.y - 1e-9);
        EXPECT_LE(p.end.y, V.y + 1.0 + 1e-9);
    }
}

TEST(BallEndMill, SectionStepFollowsTheAngleStepOfItsTime) {
    auto t = Ball(6.0);
    struct Case {
        double angleStep, r, degrees;
    };
    const Case cases[] = {
        {5.0, 0.05, 15.0}, {5.0, 0.1, 15.0},  {5.0, 3.0, 5.0},   {5.0, 7.0, 5.0},
        {5.0, 1.55, 10.0}, {10.0, 0.1, 30.0}, {10.0, 3.0, 10.0}, {10.0, 1.55, 20.0},
    };
    for (const Case& c : cases) {
        t->angleStep = c.angleStep;
        EXPECT_NEAR(c.degrees * GEO_DEG_TO_RAD, t->GetSectionStep(c.r), 1e-12) << c.angleStep << " " << c.r;
    }
    // Without a usable step the section fails rather than never ending.
    t->angleStep = 0.0;
    ASSERT_EQ(1, t->PrepareVertex(CVector(0, 0, 0)));
    CGeoPolySeg out;
    auto plane = Plane(GEO_PLANE_Y, 0.0);
    EXPECT_EQ(0, t->SectionVertex(plane.get(), &out));
}
