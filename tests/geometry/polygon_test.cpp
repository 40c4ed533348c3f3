// Planar polygons: turning angles, convexity, orientation, spikes, point in
// polygon, convex decomposition, triangulation and clipping. Areas and
// insideness are checked against oracles written from the shoelace formula
// and the winding number, not from the code under test.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"

namespace {

using Pts = std::vector<CVector>;

std::unique_ptr<CGeoPolyline> Poly(const Pts& pts) {
    auto p = std::make_unique<CGeoPolyline>();
    for (const CVector& v : pts)
        p->points.Add(v);
    p->UpdateBox();
    return p;
}

Pts PointsOf(const CGeoPolyline& p) {
    Pts out;
    for (int i = 0; i < p.GetCount(); ++i)
        out.push_back(p.points[i]);
    return out;
}

testing::AssertionResult SamePoints(const CGeoPolyline& p, const Pts& expected) {
    const Pts actual = PointsOf(p);
    auto text = [](const Pts& v) {
        std::string s;
        for (const CVector& q : v)
            s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
        return s;
    };
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << text(actual) << " expected " << text(expected);
    for (size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].IsEqual(expected[i]))
            return testing::AssertionFailure() << text(actual) << " expected " << text(expected);
    return testing::AssertionSuccess();
}

// Shoelace: positive for counter-clockwise outlines.
double SignedArea(const Pts& p) {
    double a = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CVector& u = p[i];
        const CVector& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Winding number of the closed outline around q (q not on the outline).
int Winding(const Pts& p, const CVector& q) {
    int w = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const CVector& a = p[i];
        const CVector& b = p[(i + 1) % p.size()];
        const double side = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (a.y <= q.y && b.y > q.y && side > 0)
            ++w;
        else if (a.y > q.y && b.y <= q.y && side < 0)
            --w;
    }
    return w;
}

bool OnOutline(const Pts& p, const CVector& q) {
    for (size_t i = 0; i < p.size(); ++i) {
        const CVector& a = p[i];
        const CVector& b = p[(i + 1) % p.size()];
        const double cross = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        const double dot = (q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y);
        const double len2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        if (std::fabs(cross) < 1e-9 && dot >= 0 && dot <= len2)
            return true;
    }
    return false;
}

CVector Centroid(const Pts& p) {
    CVector c;
    for (const CVector& v : p)
        c += v;
    return c * (1.0 / p.size());
}

// Twelve shallow teeth: every tooth turns by less than a right angle and
// every notch is reflex, so no convex cut applies anywhere.
Pts Gear() {
    Pts g;
    for (int i = 0; i < 24; ++i) {
        const double r = i % 2 ? 9.0 : 10.0;
        const double a = i * M_PI / 12;
        g.push_back(CVector(r * std::cos(a), r * std::sin(a), 0));
    }
    return g;
}

const Pts kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const Pts kLHexagon = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};

}  // namespace

TEST(Polygon, TurnAngles) {
    struct Case {
        const char* what;
        Pts pts;
        int vertex;
        double angle;
    };
    const Case cases[] = {
        {"left turn", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 1, 90.0},
        {"right turn", {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}}, 1, -90.0},
        {"straight run", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 5, 0}}, 1, 0.0},
        {"reversal counts as a left turn", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 5, 0}}, 1, 180.0},
        {"vertex 0 turns from the last point", {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}}, 0, -135.0},
        {"zero-length closing edge", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 0, 0.0},
        {"fewer than three points", {{0, 0, 0}, {1, 0, 0}}, 1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Poly(c.pts)->TurnAngle(c.vertex), c.angle, 1e-6)
            << c.what;  // the system's pi has ten decimals
}

TEST(Polygon, ConvexityAndOrientation) {
    const Pts clockwise = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    Pts closed = kSquare;
    closed.push_back(kSquare[0]);
    // Turns too small for the angle's cosine to leave 1 by the tolerance
    // are straight; a right turn of one degree is reflex.
    const double tiny = std::tan(0.1 * M_PI / 180), small = std::tan(1.0 * M_PI / 180);
    const Pts almostStraight = {{0, 0, 0}, {10, 0, 0}, {20, -10 * tiny, 0}, {10, 10, 0}};
    const Pts slightlyReflex = {{0, 0, 0}, {10, 0, 0}, {20, -10 * small, 0}, {10, 10, 0}};
    struct Case {
        const char* what;
        Pts pts;
        int convex;
        int ccw;
    };
    const Case cases[] = {
        {"counter-clockwise square", kSquare, 1, 1},
        {"clockwise square", clockwise, 0, 0},
        {"square with repeated closing point", closed, 1, 1},
        {"L-shaped hexagon", kLHexagon, 0, 1},
        {"tiny right turn", almostStraight, 1, 1},
        {"small right turn", slightlyReflex, 0, 1},
        {"two points", {{0, 0, 0}, {1, 1, 0}}, 1, 1},
        {"empty", {}, 1, 1},
    };
    for (const Case& c : cases) {
        auto p = Poly(c.pts);
        EXPECT_EQ(p->IsConvex(), c.convex) << c.what;
        EXPECT_EQ(p->IsCounterClockwise(), c.ccw) << c.what;
    }
    EXPECT_EQ(Poly(almostStraight)->IsConvexVertex(1), 1);
    EXPECT_EQ(Poly(slightlyReflex)->IsConvexVertex(1), 0);

    // A closed outline starting at its leftmost vertex: the repeated point
    // decides nothing, the window widens to the next neighbours.
    const Pts ccwClosed = {{0, 10, 0}, {10, 0, 0}, {20, 5, 0}, {10, 20, 0}, {0, 10, 0}};
    const Pts cwClosed = {{0, 10, 0}, {10, 20, 0}, {20, 5, 0}, {10, 0, 0}, {0, 10, 0}};
    EXPECT_EQ(Poly(ccwClosed)->IsCounterClockwise(), 1);
    EXPECT_EQ(Poly(cwClosed)->IsCounterClockwise(), 0);
}

TEST(Polygon, StartAtLowestAndRemoveSpikes) {
    auto p = Poly({{5, 5, 0}, {0, 3, 0}, {0.000005, 1, 0}, {3, 0, 0}});
    p->StartAtLowest();  // smallest x, the tie within the tolerance broken by y
    EXPECT_TRUE(SamePoints(*p, {{0.000005, 1, 0}, {3, 0, 0}, {5, 5, 0}, {0, 3, 0}}));
    auto first = Poly(kSquare);
    first->StartAtLowest();
    EXPECT_TRUE(SamePoints(*first, kSquare));

    auto spiky = Poly({{0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 5, 0}});
    spiky->RemoveSpikes();
    EXPECT_TRUE(SamePoints(*spiky, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}));
}

TEST(Polygon, PointInPolygon) {
    // A U shape, counter-clockwise, with the notch from above.
    const Pts u = {{0, 0, 0},   {30, 0, 0},  {30, 20, 0}, {20, 20, 0},
                   {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
    struct Case {
        const char* what;
        CVector p;
        int inside;
    };
    const Case cases[] = {
        {"in the left arm", {5, 15, 0}, 1},
        {"in the notch", {15, 15, 0}, 0},
        {"in the base", {15, 5, 0}, 1},
        {"on an edge", {15, 10, 0}, 1},
        {"on a vertex", {20, 20, 0}, 1},
        {"a hundred-thousandth beyond the box, on the edge line", {-0.00001, 5, 0}, 1},
        {"a ten-thousandth beyond the box", {-0.0001, 5, 0}, 0},
        {"off the polygon's plane", {5, 5, 0.001}, 0},
        // Level with the notch's floor: the ray runs along the floor's edge
        // (a run of two on-line vertices) and through the right arm.
        {"level with the notch floor, left of it", {5, 10, 0}, 1},
        // Level with the arms' tops, in the notch's opening: the run of the
        // right arm's top corners is touched from below.
        {"level with the tops, in the opening", {15, 20, 0}, 0},
    };
    auto poly = Poly(u);
    for (const Case& c : cases)
        EXPECT_EQ(poly->PointInPolygon(c.p), c.inside) << c.what;

    // Against the winding number on a grid that runs through the vertices'
    // levels and columns (points on the outline count as inside).
    for (double x = -2.5; x < 33; x += 2.5)
        for (double y = -2.5; y < 23; y += 2.5) {
            const CVector q(x, y, 0);
            const int expected = OnOutline(u, q) || Winding(u, q) != 0 ? 1 : 0;
            EXPECT_EQ(poly->PointInPolygon(q), expected) << x << "," << y;
        }
}

TEST(Polygon, PointInPolygonVertexRuns) {
    // A vertex on the ray where the boundary only touches the line counts
    // no crossing: the ray from (5, 5) meets the tip (10, 5) and then only
    // the right edge.
    auto spike = Poly({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 5, 0}, {0, 10, 0}});  // neighbours above
    EXPECT_EQ(spike->PointInPolygon(CVector(5, 5, 0)), 1);
    EXPECT_EQ(spike->PointInPolygon(CVector(15, 9, 0)), 0);
    auto valley = Poly({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}});  // neighbours below
    EXPECT_EQ(valley->PointInPolygon(CVector(5, 5, 0)), 1);

    // A closed outline whose first (and repeated last) point lies on the
    // ray: the run over the end of the list is one crossing, not two.
    auto closed = Poly({{40, 20, 0}, {40, 40, 0}, {0, 40, 0}, {0, 0, 0}, {40, 0, 0}, {40, 20, 0}});
    EXPECT_EQ(closed->PointInPolygon(CVector(20, 20, 0)), 1);
    EXPECT_EQ(closed->PointInPolygon(CVector(50, 20, 0)), 0);
    // The same run starting mid-list answers the same.
    auto open = Poly({{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {40, 40, 0}, {0, 40, 0}});
    EXPECT_EQ(open->PointInPolygon(CVector(20, 20, 0)), 1);

    // The flags short-cut the test.
    auto rect = Poly({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}});  // any points: only the box counts
    rect->rectangle = 1;
    EXPECT_EQ(rect->PointInPolygon(CVector(1, 9, 0)), 1);
    auto convex = Poly(kSquare);
    convex->convex = 1;
    EXPECT_EQ(convex->PointInPolygon(CVector(5, 5, 0)), 1);
    EXPECT_EQ(convex->PointInPolygon(CVector(10, 5, 0)), 1);
    convex->points[2] = CVector(10, 5, 0);  // box unchanged: the edges decide
    EXPECT_EQ(convex->PointInPolygon(CVector(9, 9, 0)), 0);
}

TEST(Polygon, DecomposeLHexagon) {
    auto p = Poly(kLHexagon);
    CGeoPolyPolyline pieces;
    ASSERT_EQ(p->ConvexDecompose(pieces), 1);
    ASSERT_EQ(pieces.GetCount(), 3);
    EXPECT_TRUE(SamePoints(*pieces.GetMember(0), {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}}));
    EXPECT_TRUE(SamePoints(*pieces.GetMember(1), {{1, 1, 0}, {0, 2, 0}, {0, 0, 0}}));
    EXPECT_TRUE(SamePoints(*pieces.GetMember(2), {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}));
}

TEST(Polygon, TriangulateAndFanSplit) {
    struct Case {
        const char* what;
        Pts pts;
        int mode;
        std::vector<size_t> pieceSizes;
    };
    Pts closedSquare = kSquare;
    closedSquare.push_back(kSquare[0]);
    const Pts triangle = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    const Case cases[] = {
        {"convex quadrilateral into triangles", kSquare, 0, {3, 3}},
        {"convex quadrilateral kept whole", kSquare, 1, {4}},
        {"triangle", triangle, 0, {3}},
        {"closed polyline as the open polygon", closedSquare, 0, {3, 3}},
        {"L-shaped hexagon", kLHexagon, 0, {3, 3, 3, 3}},
        {"L-shaped hexagon with quadrilaterals", kLHexagon, 1, {3, 3, 4}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0, {}},
        {"empty", {}, 0, {}},
    };
    for (const Case& c : cases) {
        auto p = Poly(c.pts);
        const Pts before = PointsOf(*p);
        CGeoPolyPolyline out;
        ASSERT_EQ(p->Triangulate(out, c.mode), 1) << c.what;
        EXPECT_TRUE(SamePoints(*p, before)) << c.what << ": the polygon is left as it was";
        ASSERT_EQ(static_cast<size_t>(out.GetCount()), c.pieceSizes.size()) << c.what;
        double area = 0.0;
        for (int i = 0; i < out.GetCount(); ++i) {
            EXPECT_EQ(static_cast<size_t>(out.GetMember(i)->GetCount()), c.pieceSizes[i]) << c.what;
            area += SignedArea(PointsOf(*out.GetMember(i)));
        }
        if (c.pts.size() >= 3) {
            EXPECT_NEAR(area, SignedArea(c.pts), 1e-9) << c.what;
        }
    }

    // The vertex whose two edges are longest together, (0, 0), is the
    // fan's apex, shared by all four triangles.
    const Pts hexagon = {{0, 0, 0}, {6, 0, 0}, {7, 2, 0}, {6, 4, 0}, {2, 5, 0}, {-1, 5, 0}};
    auto fan = Poly(hexagon);
    CGeoPolyPolyline out;
    ASSERT_EQ(fan->FanSplit(out, 0), 1);
    EXPECT_EQ(fan->GetCount(), 0);  // consumed
    ASSERT_EQ(out.GetCount(), 4);
    double area = 0.0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.GetMember(i)->GetCount(), 3);
        EXPECT_EQ(out.GetMember(i)->HasVertex(CVector(0, 0, 0)), 1) << i;
        area += SignedArea(PointsOf(*out.GetMember(i)));
    }
    EXPECT_NEAR(area, SignedArea(hexagon), 1e-9);
}

TEST(Polygon, DecompositionCoversEveryPolygon) {
    // Outlines where the convex cuts stall part-way (a clockwise outline, a
    // comb, a star) as well as ones they finish. Whatever the pieces, they
    // must tile the polygon: their areas add up to its area and each lies
    // inside it.
    const Pts clockwiseL = {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}};
    // Five teeth standing on a base.
    Pts comb = {{0, 0, 0}, {9, 0, 0}};
    for (int x = 9; x > 1; x -= 2) {
        comb.push_back(CVector(x, 6, 0));
        comb.push_back(CVector(x - 1, 6, 0));
        comb.push_back(CVector(x - 1, 1, 0));
        comb.push_back(CVector(x - 2, 1, 0));
    }
    comb.push_back(CVector(1, 6, 0));
    comb.push_back(CVector(0, 6, 0));
    Pts star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 2.0 : 10.0;
        const double a = i * M_PI / 5;
        star.push_back(CVector(r * std::cos(a), r * std::sin(a), 0));
    }
    const Pts spiral = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {2, 10, 0}, {2, 4, 0}, {6, 4, 0},
                        {6, 6, 0}, {4, 6, 0},  {4, 8, 0},   {8, 8, 0},  {8, 2, 0}, {0, 2, 0}};
    const Pts outlines[] = {kLHexagon, clockwiseL, comb, star, spiral, Gear()};
    for (const Pts& outline : outlines) {
        for (int mode = 0; mode <= 1; ++mode) {
            auto p = Poly(outline);
            CGeoPolyPolyline out;
            ASSERT_EQ(p->Triangulate(out, mode), 1);
            double area = 0.0;
            for (int i = 0; i < out.GetCount(); ++i) {
                const Pts piece = PointsOf(*out.GetMember(i));
                EXPECT_LE(piece.size(), mode == 1 ? 4u : 3u);
                const double a = SignedArea(piece);
                EXPECT_GT(a * SignedArea(outline), 0.0) << "piece " << i << " has the outline's winding";
                EXPECT_NE(Winding(outline, Centroid(piece)), 0) << "piece " << i << " lies inside";
                area += a;
            }
            EXPECT_NEAR(area, SignedArea(outline), 1e-9 * std::fabs(SignedArea(outline)))
                << outline.size() << " points, mode " << mode;
        }
    }
}

TEST(Polygon, DecomposeWithoutAnyCut) {
    // The whole outline is what remains; it is still covered, by triangles
    // of its own winding.
    const Pts gear = Gear();
    auto p = Poly(gear);
    CGeoPolyPolyline pieces;
    ASSERT_EQ(p->ConvexDecompose(pieces), 1);
    ASSERT_GT(pieces.GetCount(), 0);
    double area = 0.0;
    for (int i = 0; i < pieces.GetCount(); ++i) {
        const double a = SignedArea(PointsOf(*pieces.GetMember(i)));
        EXPECT_GT(a, 0.0) << i;
        area += a;
    }
    EXPECT_NEAR(area, SignedArea(gear), 1e-9);
}

TEST(Polygon, ClipToPolygon) {
    auto region = Poly(kSquare);
    struct Case {
        const char* what;
        Pts pts;
        std::vector<Pts> pieces;
    };
    const Case cases[] = {
        {"wholly inside: one closed piece",
         {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}},
         {{{2, 2, 0}, {4, 2, 0}, {4, 4, 0}, {2, 4, 0}, {2, 2, 0}}}},
        {"wholly outside", {{20, 2, 0}, {24, 2, 0}, {24, 4, 0}, {20, 4, 0}}, {}},
        {"right edge on the region's left edge", {{-4, 2, 0}, {0, 2, 0}, {0, 4, 0}, {-4, 4, 0}}, {}},
        {"in across the left edge and out again",
         {{-5, 5, 0}, {5, 5, 0}, {5, 8, 0}, {-5, 8, 0}},
         {{{0, 5, 0}, {5, 5, 0}, {5, 8, 0}, {0, 8, 0}}}},
        {"through the region from side to side",
         {{-5, 5, 0}, {15, 5, 0}, {15, 6, 0}, {-5, 6, 0}},
         {{{0, 5, 0}, {10, 5, 0}}, {{10, 6, 0}, {0, 6, 0}}}},
    };
    for (const Case& c : cases) {
        auto p = Poly(c.pts);
        CGeoPolyPolyline out;
        ASSERT_EQ(p->ClipToPolygon(*region, out, 0), 1) << c.what;
        ASSERT_EQ(static_cast<size_t>(out.GetCount()), c.pieces.size()) << c.what;
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_TRUE(SamePoints(*out.GetMember(static_cast<int>(i)), c.pieces[i])) << c.what;
    }

    // Mode 1 reverses the pieces.
    auto p = Poly(cases[3].pts);
    CGeoPolyPolyline reversed;
    ASSERT_EQ(p->ClipToPolygon(*region, reversed, 1), 1);
    ASSERT_EQ(reversed.GetCount(), 1);
    EXPECT_TRUE(SamePoints(*reversed.GetMember(0), {{0, 8, 0}, {5, 8, 0}, {5, 5, 0}, {0, 5, 0}}));

    // An empty region takes the polyline as it is.
    CGeoPolyline empty;
    CGeoPolyPolyline all;
    ASSERT_EQ(p->ClipToPolygon(empty, all, 0), 1);
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_TRUE(SamePoints(*all.GetMember(0), cases[3].pts));
}

TEST(Polygon, RemoveOnBoundary) {
    auto region = Poly(kSquare);
    CGeoPolyPolyline set;
    // Two segments along the bottom edge, then into the region and back out
    // along the left edge.
    set.AddCopy(*Poly({{10, 0, 0}, {5, 0, 0}, {0, 0, 0}, {3, 3, 0}, {3, 6, 0}, {0, 6, 0}, {0, 8, 0}}));
    set.AddCopy(*Poly({{1, 1, 0}}));  // too short to contribute
    set.AddCopy(*Poly({{0, 0, 0}, {10, 0, 0}}));
    CGeoPolyPolyline out;
    ASSERT_EQ(set.RemoveOnBoundary(*region, out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_TRUE(SamePoints(*out.GetMember(0), {{0, 0, 0}, {3, 3, 0}, {3, 6, 0}, {0, 6, 0}}));
}
