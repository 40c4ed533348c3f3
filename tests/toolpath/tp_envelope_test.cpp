// The envelope of one pattern segment: how section lines raise the profile
// (ignored lines, replacement, crossings, snapping), the clean-ups and the
// points it appends to a path.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/GeoLine.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "toolpath/TpEnvelope.h"

namespace {

// A segment along X at y = 0 from u = 0 to 10, floor 0, ceiling 100.
void InitAlongX(CTpEnvelope& env, double tolerance = 2.0) {
    env.SetDirection(1);
    env.plane.SetAxisValue(0.0);
    env.plane.limits.min = CVector(0.0, 0.0, 0.0);
    env.plane.limits.max = CVector(10.0, 0.0, 100.0);
    env.plane.limits.valid = 1;
    env.tolerance = tolerance;
    ASSERT_EQ(1, env.Init());
}

int Add(CTpEnvelope& env, double u0, double z0, double u1, double z1) {
    CGeoLine line(CVector(u0, 0.0, z0), CVector(u1, 0.0, z1));
    line.UpdateBox();
    return env.AddLine(line);
}

struct Piece {
    double u0, z0, u1, z1;
};

std::vector<Piece> Pieces(const CTpEnvelope& env) {
    std::vector<Piece> pieces;
    for (int i = 0; i < env.profile.GetCount(); ++i) {
        const CGeoLine* l = env.profile.GetLine(i);
        pieces.push_back({l->start.x, l->start.z, l->end.x, l->end.z});
    }
    return pieces;
}

void ExpectPieces(const std::vector<Piece>& expected, const CTpEnvelope& env) {
    const std::vector<Piece> got = Pieces(env);
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        EXPECT_NEAR(expected[i].u0, got[i].u0, 1e-12);
        EXPECT_NEAR(expected[i].z0, got[i].z0, 1e-12);
        EXPECT_NEAR(expected[i].u1, got[i].u1, 1e-12);
        EXPECT_NEAR(expected[i].z1, got[i].z1, 1e-12);
    }
}

TEST(TpEnvelope, FloorOnlySegmentGivesItsTwoEnds) {
    for (int reverse : {0, 1}) {
        CTpEnvelope env;
        InitAlongX(env);
        env.reverse = reverse;
        CGeoPolyline out;
        ASSERT_EQ(1, env.MakePolyline(&out));
        ASSERT_EQ(2, out.points.GetSize());
        EXPECT_TRUE(out.points[0].IsEqual(CVector(reverse ? 10.0 : 0.0, 0.0, 0.0)));
        EXPECT_TRUE(out.points[1].IsEqual(CVector(reverse ? 0.0 : 10.0, 0.0, 0.0)));
    }
}

// A raised block from u = 2 to 8 at height 1, then one more line: which
// lines leave the profile alone and what the others make of it.
TEST(TpEnvelope, LinesRaiseTheProfileOrLeaveIt) {
    const std::vector<Piece> block = {{0, 0, 2, 0}, {2, 1, 8, 1}, {8, 0, 10, 0}};
    struct Case {
        const char* name;
        Piece line;
        std::vector<Piece> expected;
    };
    const std::vector<Case> cases = {
        {"at the floor", {1, 0, 9, 0}, block},
        {"within the tolerance of the floor", {0.5, 0.00001, 1.5, 0.00001}, block},
        {"below the block", {3, 0.5, 7, 0.5}, block},
        {"equal to the block", {3, 1.0, 7, 1.0}, block},
        {"equal within the tolerance", {3, 1.000015, 7, 1.000015}, block},
        {"narrower than 0.0001", {0.5, 5, 0.50005, 5}, block},
        {"beyond the segment", {10.0, 5, 12.0, 5}, block},
        {"shorter than 0.001 after snapping", {2.0004, 5, 2.0009, 5}, block},
        // Crossing inside the block: the block's own line up to the crossing,
        // the new line after it, the untouched rest of the block.
        {"crossing",
         {3, 0.5, 7, 1.5},
         {{0, 0, 2, 0}, {2, 1, 5, 1}, {5, 1, 7, 1.5}, {7, 1, 8, 1}, {8, 0, 10, 0}}},
        {"crossing reversed",
         {7, 1.5, 3, 0.5},
         {{0, 0, 2, 0}, {2, 1, 5, 1}, {5, 1, 7, 1.5}, {7, 1, 8, 1}, {8, 0, 10, 0}}},
        {"crossing the other way",
         {3, 1.5, 7, 0.5},
         {{0, 0, 2, 0}, {2, 1, 3, 1}, {3, 1.5, 5, 1}, {5, 1, 8, 1}, {8, 0, 10, 0}}},
        // Higher everywhere: the line replaces the part it covers, with
        // vertical steps at both ends.
        {"above inside",
         {4, 3, 6, 3},
         {{0, 0, 2, 0}, {2, 1, 4, 1}, {4, 3, 6, 3}, {6, 1, 8, 1}, {8, 0, 10, 0}}},
        // Ends 0.0005 from the block's ends: moved onto them.
        {"snapped onto piece ends", {2.0005, 2, 7.9995, 2}, {{0, 0, 2, 0}, {2, 2, 8, 2}, {8, 0, 10, 0}}},
        // Over the whole segment: one piece again (the join).
        {"covering everything", {-1, 4, 11, 4}, {{0, 4, 10, 4}}},
        {"crossing two pieces",
         {1, 0.5, 9, 0.5},
         {{0, 0, 1, 0}, {1, 0.5, 2, 0.5}, {2, 1, 8, 1}, {8, 0.5, 9, 0.5}, {9, 0, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int fast : {0, 1}) {
            CTpEnvelope env;
            InitAlongX(env);
            env.fastSearch = fast;
            ASSERT_EQ(1, Add(env, 2, 1, 8, 1));
            ExpectPieces(block, env);
            ASSERT_EQ(1, Add(env, c.line.u0, c.line.z0, c.line.u1, c.line.z1));
            ExpectPieces(c.expected, env);
        }
    }
}

TEST(TpEnvelope, CrossingReplacesOnePieceByAtMostThree) {
    CTpEnvelope env;
    InitAlongX(env);
    // A sloped floor piece over the whole segment, then a falling line.
    ASSERT_EQ(1, Add(env, 0, 0, 10, 10));
    ASSERT_EQ(1, Add(env, 2, 8, 6, 0));
    // The crossing at u = 4: the line first, then the old piece.
    const double ux = 4.0;
    const std::vector<Piece> got = Pieces(env);
    ASSERT_EQ(3u, got.size());
    EXPECT_NEAR(2.0, got[0].u1, 1e-12);
    EXPECT_NEAR(2.0, got[0].z1, 1e-12);
    EXPECT_NEAR(8.0, got[1].z0, 1e-12);  // a step up onto the line
    EXPECT_NEAR(ux, got[1].u1, 1e-9);
    EXPECT_NEAR(ux, got[1].z1, 1e-9);
    EXPECT_NEAR(ux, got[2].u0, 1e-9);
    EXPECT_NEAR(10.0, got[2].u1, 1e-12);
}

TEST(TpEnvelope, ReverseFlagWritesFromHighToLow) {
    CTpEnvelope env;
    InitAlongX(env);
    env.reverse = 1;
    ASSERT_EQ(1, Add(env, 4, 3, 6, 3));
    CGeoPolyline out;
    ASSERT_EQ(1, env.MakePolyline(&out));
    const std::vector<CVector> expected = {{10, 0, 0}, {6, 0, 0}, {6, 0, 3}, {4, 0, 3}, {4, 0, 0}, {0, 0, 0}};
    ASSERT_EQ(static_cast<int>(expected.size()), out.points.GetSize());
    for (int i = 0; i < out.points.GetSize(); ++i)
        EXPECT_TRUE(out.points[i].IsEqual(expected[static_cast<size_t>(i)])) << i;
}

// A pit 0.05 wide and 0.2 deep between two level pieces: a feature of the
// tolerance's size or smaller is cut off, a wider one stays.
TEST(TpEnvelope, SmallPitIsRemovedUpToTheTolerance) {
    struct Case {
        double tolerance;
        int points;
    };
    for (const Case& c : {Case{2.0, 2}, Case{0.1, 2}, Case{0.04, 6}}) {
        SCOPED_TRACE(c.tolerance);
        CTpEnvelope env;
        InitAlongX(env, c.tolerance);
        ASSERT_EQ(1, Add(env, 0, 0.2, 5, 0.2));
        ASSERT_EQ(1, Add(env, 5.05, 0.2, 10, 0.2));
        ASSERT_EQ(3, env.profile.GetCount());
        CGeoPolyline out;
        ASSERT_EQ(1, env.MakePolyline(&out));
        ASSERT_EQ(c.points, out.points.GetSize());
        for (int i = 0; c.points == 2 && i < 2; ++i)
            EXPECT_NEAR(0.2, out.points[i].z, 1e-12);
    }
}

// Two pieces meeting at an angle, their joint 0.001 off the line that would
// replace them: joined at 0.5 degrees, kept at 2 degrees.
TEST(TpEnvelope, NearlyCollinearPiecesAreJoined) {
    struct Case {
        double degrees;
        int pieces;
    };
    for (const Case& c : {Case{0.5, 1}, Case{2.0, 2}}) {
        SCOPED_TRACE(c.degrees);
        const double t = std::tan(c.degrees * GEO_DEG_TO_RAD);
        // Equal lengths L: the joint lies about L tan(a) / 2 off the chord.
        const double L = 2.0 * 0.001 / t;
        CTpEnvelope env;
        InitAlongX(env);
        env.profile.segments.RemoveAll();
        const CGeoLine a(CVector(0, 0, 1), CVector(L, 0, 1));
        const CGeoLine b(CVector(L, 0, 1), CVector(2 * L, 0, 1 + L * t));
        ASSERT_EQ(1, env.profile.AddLine(&a, 0));
        ASSERT_EQ(1, env.profile.AddLine(&b, 0));
        const CGeoLine joined(a.start, b.end);
        ASSERT_NEAR(0.001, joined.DistanceToPoint(a.end, 0), 0.0001);
        env.MergeCollinear();
        EXPECT_EQ(c.pieces, env.profile.GetCount());
    }
}

// Many short pieces along a gentle curve pass the joint test one by one;
// merged, every point they shared must still lie within 0.0025 of the
// piece that replaced it, or the error adds up along the profile. Long
// runs of one line still become one piece.
TEST(TpEnvelope, MergedPiecesStayNearEveryPointTheyReplace) {
    struct Case {
        const char* name;
        double radius;  // of the arc the points lie on; 0: a straight line
        double slope;   // of the straight line
        double length;  // of a piece in u
        int most;       // pieces left at most: a chord 0.0025 off its arc is sqrt(8 r 0.0025) long
    };
    const Case cases[] = {
        {"arc of radius 50, pieces 0.3", 50.0, 0.0, 0.3, 12},
        {"arc of radius 400, pieces 0.5", 400.0, 0.0, 0.5, 5},
        {"arc of radius 5000, pieces 0.25", 5000.0, 0.0, 0.25, 3},
        {"level line, pieces 0.25", 0.0, 0.0, 0.25, 1},
        {"steep line, pieces 0.004", 0.0, 3.0, 0.004, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CVector> points;
        for (double u = 0.0; u <= 10.0 + 1e-9; u += c.length) {
            const double z = c.radius > 0.0
                                 ? std::sqrt(c.radius * c.radius - (u - 5.0) * (u - 5.0)) - c.radius
                                 : c.slope * u;
            points.push_back(CVector(u, 0.0, 10.0 + z));
        }
        CTpEnvelope env;
        InitAlongX(env);
        env.profile.segments.RemoveAll();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const CGeoLine piece(points[i], points[i + 1]);
            ASSERT_EQ(1, env.profile.AddLine(&piece, 0));
        }
        env.MergeCollinear();
        const int n = env.profile.GetCount();
        EXPECT_LE(n, c.most);
        for (const CVector& p : points) {
            double nearest = 1e9;
            for (int k = 0; k < n; ++k)
                nearest = std::min(nearest, env.profile.GetLine(k)->DistanceToPoint(p, 0));
            EXPECT_LT(nearest, 0.0025) << "u " << p.x;
        }
    }
}

TEST(TpEnvelope, NarrowStepIntoAPieceIsMerged) {
    CTpEnvelope env;
    InitAlongX(env);
    env.profile.segments.RemoveAll();
    // A 0.002 wide piece that drops 0.1 from its left neighbour, followed by
    // a 0.002 wide level piece at its own height: the two become one.
    const CGeoLine prev(CVector(0, 0, 1.1), CVector(5, 0, 1.1));
    const CGeoLine s(CVector(5, 0, 1.0), CVector(5.002, 0, 1.0));
    const CGeoLine next(CVector(5.002, 0, 1.0), CVector(5.004, 0, 1.0));
    const CGeoLine tail(CVector(5.004, 0, 1.5), CVector(10, 0, 1.5));
    for (const CGeoLine* l : {&prev, &s, &next, &tail})
        ASSERT_EQ(1, env.profile.AddLine(l, 0));
    env.RemoveSteps();
    ASSERT_EQ(3, env.profile.GetCount());
    EXPECT_DOUBLE_EQ(5.0, env.profile.GetLine(1)->start.x);
    EXPECT_DOUBLE_EQ(5.004, env.profile.GetLine(1)->end.x);
}

TEST(TpEnvelope, AppendingDoesNotRepeatTheJoint) {
    CTpEnvelope env;
    InitAlongX(env);
    CGeoPolyline out;
    ASSERT_EQ(1, out.AddPoint(CVector(-5, 0, 3)));
    ASSERT_EQ(1, out.AddPoint(CVector(0, 0, 0.000005)));
    ASSERT_EQ(1, env.MakePolyline(&out));
    ASSERT_EQ(3, out.points.GetSize());
    EXPECT_TRUE(out.points[2].IsEqual(CVector(10, 0, 0)));
}

// The walk and the binary search find the same pieces, so random lines give
// the same profile bit for bit, whatever the order of their ends.
TEST(TpEnvelope, BinarySearchGivesTheSameProfileAsTheWalk) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.5, 10.5);
    std::uniform_real_distribution<double> z(-0.2, 3.0);
    // Coarse values make ends that meet piece ends exactly or within the
    // snapping distances.
    std::uniform_int_distribution<int> grid(0, 200);
    CTpEnvelope walk;
    CTpEnvelope search;
    InitAlongX(walk, 0.5);
    InitAlongX(search, 0.5);
    search.fastSearch = 1;
    for (int i = 0; i < 3000; ++i) {
        double u0 = u(rng), u1 = u(rng);
        if (i % 3 == 0) {
            u0 = grid(rng) * 0.05;
            u1 = u0 + (grid(rng) % 7 + 1) * 0.0004;
        }
        const double z0 = z(rng), z1 = z(rng);
        ASSERT_EQ(Add(walk, u0, z0, u1, z1), Add(search, u0, z0, u1, z1));
    }
    ASSERT_EQ(walk.profile.GetCount(), search.profile.GetCount());
    ASSERT_GT(walk.profile.GetCount(), 100);
    for (int i = 0; i < walk.profile.GetCount(); ++i) {
        const CGeoLine* a = walk.profile.GetLine(i);
        const CGeoLine* b = search.profile.GetLine(i);
        ASSERT_TRUE(a->start.x == b->start.x && a->start.z == b->start.z && a->end.x == b->end.x &&
                    a->end.z == b->end.z)
            << i;
        // The pieces keep rising in u without gaps.
        EXPECT_LT(a->start.x, a->end.x);
        if (i > 0) {
            EXPECT_EQ(walk.profile.GetLine(i - 1)->end.x, a->start.x);
        }
    }
}

}  // namespace
