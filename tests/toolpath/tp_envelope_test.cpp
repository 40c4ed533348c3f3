// The envelope of one pattern segment: how section lines raise the profile
// (ignored lines, replacement, crossings, snapping), the clean-ups and the
// points it appends to a path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/ToolShape.h"
#include "toolpath/TpEnvelope.h"

namespace tp_envelope_test {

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

// The profile is the envelope's public state: pieces changed from outside
// after a line are the ones the next line raises, and so are pieces added
// through InsertPiece.
TEST(TpEnvelope, ProfileChangedFromOutsideIsRaisedAsItStands) {
    for (int fast : {0, 1}) {
        SCOPED_TRACE(fast);
        CTpEnvelope env;
        InitAlongX(env);
        env.fastSearch = fast;
        ASSERT_EQ(1, Add(env, 2, 1, 8, 1));
        // The block lowered to 0.5 from outside: a line at 0.75 now rises above it.
        env.profile.GetLine(1)->start.z = 0.5;
        env.profile.GetLine(1)->end.z = 0.5;
        ASSERT_EQ(1, Add(env, 3, 0.75, 7, 0.75));
        ExpectPieces({{0, 0, 2, 0}, {2, 0.5, 3, 0.5}, {3, 0.75, 7, 0.75}, {7, 0.5, 8, 0.5}, {8, 0, 10, 0}}, env);
        // One piece split in two by InsertPiece, then raised across the cut.
        const CGeoLine left(CVector(0, 0, 0), CVector(1, 0, 0));
        CGeoLine* first = env.profile.GetLine(0);
        first->start.x = 1.0;
        ASSERT_EQ(1, env.InsertPiece(&left, first));
        ASSERT_EQ(1, Add(env, 0.5, 0.25, 1.5, 0.25));
        ExpectPieces({{0, 0, 0.5, 0},
                      {0.5, 0.25, 1.5, 0.25},
                      {1.5, 0, 2, 0},
                      {2, 0.5, 3, 0.5},
                      {3, 0.75, 7, 0.75},
                      {7, 0.5, 8, 0.5},
                      {8, 0, 10, 0}},
                     env);
    }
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

// The envelope as it was when every piece was a line entity of the
// profile, kept as the oracle of the working storage: the walk search, the
// merge into at most three parts and the join of neighbours, in the same
// order and with the same expressions.
struct Ends {
    CVector start;
    CVector end;
};

class ReferenceEnvelope {
public:
    explicit ReferenceEnvelope(const CGeoPlane& plane) : m_plane(plane) {
        const TBox<double>& b = plane.limits;
        pieces.push_back({CVector(b.min.x, b.min.y, b.min.z), CVector(b.max.x, b.max.y, b.min.z)});
    }

    void AddLine(const Ends& line) {
        const double lo = GetU(m_plane.limits.min);
        const double hi = GetU(m_plane.limits.max);
        const double floor = m_plane.limits.min.z;
        const double nlo = std::min(GetU(line.start), GetU(line.end));
        const double nhi = std::max(GetU(line.start), GetU(line.end));
        const double ntop = std::max(line.start.z, line.end.z);
        if (!(IsGreaterTol(nhi, lo) && IsLessTol(nlo, hi) && IsGreaterTol(ntop, floor) && nhi - nlo >= kMinWidth))
            return;
        CVector a = line.start;
        CVector e = line.end;
        if (GetU(a) > GetU(e))
            std::swap(a, e);
        double g = GetU(a);
        double m = GetU(e);
        const int n = static_cast<int>(pieces.size());
        int p = n - 1;
        for (int i = 0; i < n; ++i)
            if (IsGreaterTol(GetU(pieces[static_cast<size_t>(i)].end), g)) {
                p = i;
                break;
            }
        int r = 0;
        for (int i = 0; i < n; ++i)
            if (IsLessTol(GetU(pieces[static_cast<size_t>(i)].start), m))
                r = i;
        const double pStart = GetU(pieces[static_cast<size_t>(p)].start);
        const double rEnd = GetU(pieces[static_cast<size_t>(r)].end);
        if (std::fabs(g - pStart) < kSnap) {
            g = pStart;
            SetU(a, g);
        }
        if (std::fabs(m - rEnd) < kSnap) {
            m = rEnd;
            SetU(e, m);
        }
        if (std::fabs(m - g) < kSnap)
            return;
        const Ends trimmed{a, e};
        for (int i = p;;) {
            const double s0 = GetU(pieces[static_cast<size_t>(i)].start);
            const double e0 = GetU(pieces[static_cast<size_t>(i)].end);
            const int inserted = Merge(i, trimmed);
            if (IsLessTol(s0, m) && AtLeast(e0, m))
                break;
            i += inserted + 1;
            if (i >= static_cast<int>(pieces.size()))
                break;
        }
        for (size_t j = static_cast<size_t>(p); j + 1 < pieces.size();) {
            Ends& piece = pieces[j];
            if (AtLeast(GetU(piece.end), m))
                break;
            const Ends& next = pieces[j + 1];
            if (PointToSegmentDistance(piece.start, next.end, piece.end, 0) < GEO_TOLERANCE &&
                PointToSegmentDistance(piece.start, next.end, next.start, 0) < GEO_TOLERANCE) {
                piece.end = next.end;
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j + 1));
            } else {
                ++j;
            }
        }
    }

    std::vector<Ends> pieces;

private:
    static constexpr double kMinWidth = 0.0001;
    static constexpr double kSnap = 0.001;

    struct Part {
        double u0, z0, u1, z1;
        bool ofPiece;
    };

    static bool AtLeast(double a, double b) { return IsGreaterTol(a, b) || IsEqualTol(a, b); }
    double GetU(const CVector& p) const { return m_plane.kind == GEO_PLANE_X ? p.y : p.x; }
    void SetU(CVector& p, double u) const { (m_plane.kind == GEO_PLANE_X ? p.y : p.x) = u; }
    double GetZAt(double u, const Ends& l) const {
        const double u0 = GetU(l.start);
        const double u1 = GetU(l.end);
        return l.start.z + (l.end.z - l.start.z) * (u - u0) / (u1 - u0);
    }

    // The pieces inserted after index.
    int Merge(int index, const Ends& line) {
        const Ends piece = pieces[static_cast<size_t>(index)];
        const double pS = GetU(piece.start);
        const double zPs = piece.start.z;
        const double pE = GetU(piece.end);
        const double zPe = piece.end.z;
        double u0 = std::max(GetU(line.start), pS);
        double u1 = std::min(GetU(line.end), pE);
        bool before = true;
        bool after = true;
        if (!(u0 - pS > kMinWidth)) {
            u0 = pS;
            before = false;
        }
        if (!(pE - u1 > kMinWidth)) {
            u1 = pE;
            after = false;
        }
        if (!(u1 > u0))
            return 0;
        const double zP0 = GetZAt(u0, piece);
        const double zP1 = GetZAt(u1, piece);
        const double zN0 = GetZAt(u0, line);
        const double zN1 = GetZAt(u1, line);
        if (AtLeast(zP0, zN0) && AtLeast(zP1, zN1))
            return 0;
        Part middle[2];
        int middleCount = 0;
        if (IsGreaterTol(zP0, zN0) || IsGreaterTol(zP1, zN1)) {
            CVector x;
            if (!CGeoLine(piece.start, piece.end).IntersectInPlane(m_plane, CGeoLine(line.start, line.end), x))
                return 0;
            const double ux = GetU(x);
            const bool pieceHigherAt0 = IsGreaterTol(zP0, zN0);
            const double zHigh0 = pieceHigherAt0 ? zP0 : zN0;
            const double zHigh1 = pieceHigherAt0 ? zN1 : zP1;
            const bool atU0 = ux <= u0 + kMinWidth;
            const bool atU1 = ux >= u1 - kMinWidth;
            if (!atU0 && !atU1) {
                middle[0] = {u0, zHigh0, ux, x.z, pieceHigherAt0};
                middle[1] = {ux, x.z, u1, zHigh1, !pieceHigherAt0};
                middleCount = 2;
            } else {
                if (!pieceHigherAt0 && atU0 && (before || after))
                    return 0;
                middle[0] = {u0, zHigh0, u1, zHigh1, false};
                middleCount = 1;
            }
        } else {
            middle[0] = {u0, zN0, u1, zN1, false};
            middleCount = 1;
        }
        std::vector<Part> parts;
        int first = 0;
        int last = middleCount - 1;
        if (before) {
            if (middle[0].ofPiece) {
                parts.push_back({pS, zPs, middle[0].u1, middle[0].z1, true});
                first = 1;
            } else {
                parts.push_back({pS, zPs, u0, zP0, true});
            }
        }
        Part tail{};
        bool hasTail = false;
        if (after) {
            if (last >= first && middle[last].ofPiece) {
                tail = {middle[last].u0, middle[last].z0, pE, zPe, true};
                --last;
            } else {
                tail = {u1, zP1, pE, zPe, true};
            }
            hasTail = true;
        }
        for (int k = first; k <= last; ++k)
            parts.push_back(middle[k]);
        if (hasTail)
            parts.push_back(tail);
        for (size_t k = 0; k < parts.size(); ++k) {
            Ends made;
            m_plane.FromPlane(made.start, CVector(parts[k].u0, parts[k].z0, 0.0));
            m_plane.FromPlane(made.end, CVector(parts[k].u1, parts[k].z1, 0.0));
            if (k == 0)
                pieces[static_cast<size_t>(index)] = made;
            else
                pieces.insert(pieces.begin() + index + static_cast<std::ptrdiff_t>(k), made);
        }
        return static_cast<int>(parts.size()) - 1;
    }

    const CGeoPlane& m_plane;
};

// The lines out of their ends, added to out in order; 0 when one fails.
int AddEnds(const std::vector<Ends>& lines, CGeoPolySeg* out) {
        for (const Ends& ends : lines) {
            const CGeoLine line(ends.start, ends.end);
            if (!out->AddLine(&line, 0))
                return 0;
        }
        return 1;
}

// A segment from u = 0 to 20 at the plane value, floor -1, ceiling 60,
// small features up to 0.5; not yet initialised.
void SetUpWideSegment(CTpEnvelope& e, int alongX, double value) {
    auto at = [&](double u, double z) { return alongX ? CVector(u, value, z) : CVector(value, u, z); };
    e.SetDirection(alongX);
    e.plane.SetAxisValue(value);
    e.plane.limits.min = at(0.0, -1.0);
    e.plane.limits.max = at(20.0, 60.0);
    e.plane.limits.valid = 1;
    e.tolerance = 0.5;
}

// A cutter whose every section is the lines it was handed.
class ListedSections : public CToolShape {
public:
    std::unique_ptr<CToolShape> Clone() const override { return nullptr; }
    int SectionFacet(const CGeoPlane*, CGeoPolySeg* out) override { return AddEnds(lines, out); }
    std::vector<Ends> lines;
};

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const CVector& a, const CVector& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

::testing::AssertionResult SameProfile(const std::vector<Ends>& expected, const CGeoPolySeg& got) {
    if (static_cast<int>(expected.size()) != got.GetCount())
        return ::testing::AssertionFailure() << expected.size() << " pieces expected, " << got.GetCount() << " made";
    for (int i = 0; i < got.GetCount(); ++i) {
        const Ends& e = expected[static_cast<size_t>(i)];
        const CGeoLine* g = got.GetLine(i);
        if (!SameBits(e.start, g->start) || !SameBits(e.end, g->end))
            return ::testing::AssertionFailure() << "piece " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Section lines as a pass makes them: per primitive a short chain of lines
// near the one before (a row of primitives moving along u, now and then a
// new row from the start), steep lines, level lines, lines that repeat a
// piece of the profile exactly or about the height tolerance above it,
// lines at the floor. Fed one primitive at a
// time, in the plain and the fast search form, along X and along Y, the
// profile must be the oracle's bit for bit, and so must the appended path,
// which also shows that the profile is brought in step when it is read.
TEST(TpEnvelope, SectionLinesGiveTheProfileOfEntityPieces) {
    for (int alongX : {1, 0}) {
        for (int fast : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "along X " << alongX << ", fast " << fast);
            const double value = 3.25;
            auto at = [&](double u, double z) { return alongX ? CVector(u, value, z) : CVector(value, u, z); };
            auto setUp = [&](CTpEnvelope& e) { SetUpWideSegment(e, alongX, value); };
            CTpEnvelope env;
            setUp(env);
            env.fastSearch = fast;
            ASSERT_EQ(1, env.Init());
            ReferenceEnvelope reference(env.plane);

            std::mt19937 rng(11);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            ListedSections tool;
            double u = -0.5;
            for (int primitive = 0; primitive < 6000; ++primitive) {
                u += 0.02 + 0.05 * unit(rng);
                if (u > 20.5 || unit(rng) < 0.002)
                    u = -0.5 + unit(rng);  // a new row
                tool.lines.clear();
                const int kind = static_cast<int>(unit(rng) * 10.0);
                const int count = 1 + static_cast<int>(unit(rng) * 6.0);
                double u0 = u;
                // Level chains lie higher, so that level pieces stay.
                double z0 = (kind == 4 || kind == 5 ? 13.5 : 10.0 + 3.0 * std::sin(u0)) + 0.5 * unit(rng);
                for (int k = 0; k < count; ++k) {
                    double width = 0.0005 + 0.3 * unit(rng);
                    double rise = 0.2 * (unit(rng) - 0.5);
                    if (kind == 0)
                        rise *= 200.0;  // steep
                    if (kind == 1)
                        width = 0.0001 + 0.001 * unit(rng);  // about the snapping distances
                    if (kind == 4 || kind == 5)
                        rise = 0.0;  // level
                    const double z1 = kind == 2 ? -1.0 : z0 + rise;
                    tool.lines.push_back({at(u0, kind == 2 ? -1.0 : z0), at(u0 + width, z1)});
                    u0 += width;
                    z0 = z1;
                }
                if ((kind == 3 || kind == 6) && !reference.pieces.empty()) {
                    // A piece of the profile again, or raised by about the
                    // height tolerance.
                    const size_t i = static_cast<size_t>(unit(rng) * static_cast<double>(reference.pieces.size()));
                    Ends again = reference.pieces[std::min(i, reference.pieces.size() - 1)];
                    const double lift = unit(rng) < 0.5 ? 0.0 : 0.00006 * unit(rng);
                    again.start.z += lift;
                    again.end.z += lift;
                    tool.lines.push_back(again);
                }
                for (const Ends& line : tool.lines)
                    reference.AddLine(line);
                ASSERT_EQ(1, env.AddFacet(&tool));
                if (primitive % 1000 == 999) {
                    ASSERT_EQ(1, env.SyncProfile());
                    ASSERT_TRUE(SameProfile(reference.pieces, env.profile)) << "primitive " << primitive;
                }
            }
            ASSERT_GT(reference.pieces.size(), 200u);

            // The path of the oracle's pieces against the envelope's own.
            CTpEnvelope expected;
            setUp(expected);
            for (const Ends& ends : reference.pieces) {
                const CGeoLine piece(ends.start, ends.end);
                ASSERT_EQ(1, expected.profile.AddLine(&piece, 0));
            }
            CGeoPolyline want;
            CGeoPolyline got;
            ASSERT_EQ(1, expected.MakePolyline(&want));
            ASSERT_EQ(1, env.MakePolyline(&got));
            ASSERT_EQ(want.points.GetSize(), got.points.GetSize());
            for (int i = 0; i < got.points.GetSize(); ++i)
                ASSERT_TRUE(SameBits(want.points[i], got.points[i])) << i;
        }
    }
}

// A ball whose facet sections are the lines it was handed and which counts
// its vertex sections; without a bound it never lets a section be skipped.
class CountingBall : public CBallEndMill {
public:
    explicit CountingBall(bool bounded) : m_bounded(bounded) {
        toolBlock.diameter = 6.0;
        EXPECT_EQ(1, Setup());
    }
    int SectionFacet(const CGeoPlane*, CGeoPolySeg* out) override { return AddEnds(lines, out); }
    int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) override {
        ++vertexSections;
        return CBallEndMill::SectionVertex(plane, out);
    }
    int GetVertexSectionBound(const CGeoPlane& plane, TSectionBound& bound) const override {
        return m_bounded ? CBallEndMill::GetVertexSectionBound(plane, bound) : 0;
    }
    std::vector<Ends> lines;
    int vertexSections = 0;

private:
    bool m_bounded;
};

// A pass's stream of facet lines over a wavy surface and balls round its
// vertices, some below the surface's offset, some poking through it, some
// just at it within the height tolerance. The fast form that skips the
// balls that cannot raise the profile must give the plain form's profile
// and path bit for bit, and so must the fast form that sections them all.
TEST(TpEnvelope, SkippedBallsLeaveTheProfileAsSectionedOnes) {
    for (int alongX : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "along X " << alongX);
        const double value = 3.25;
        auto at = [&](double u, double z) { return alongX ? CVector(u, value, z) : CVector(value, u, z); };
        CTpEnvelope envs[3];
        CountingBall balls[3] = {CountingBall(false), CountingBall(false), CountingBall(true)};
        for (int k = 0; k < 3; ++k) {
            CTpEnvelope& e = envs[k];
            SetUpWideSegment(e, alongX, value);
            e.fastSearch = k > 0 ? 1 : 0;
            ASSERT_EQ(1, e.Init());
        }
        // Wavy with level tops, where level pieces meet unjoined.
        auto surface = [](double u) { return std::min(11.5, 10.0 + 2.0 * std::sin(0.7 * u)); };
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        double u = -0.5;
        for (int primitive = 0; primitive < 4000; ++primitive) {
            u += 0.01 + 0.05 * unit(rng);
            if (u > 20.5)
                u = -0.5 + unit(rng);  // a new row
            const int kind = static_cast<int>(unit(rng) * 8.0);
            if (kind < 3) {
                // A chain of facet lines about R above the surface.
                std::vector<Ends> lines;
                double u0 = u;
                for (int k = 0; k < 1 + kind; ++k) {
                    const double u1 = u0 + 0.05 + 0.3 * unit(rng);
                    lines.push_back({at(u0, surface(u0) + 3.0), at(u1, surface(u1) + 3.0)});
                    u0 = u1;
                }
                for (int k = 0; k < 3; ++k) {
                    balls[k].lines = lines;
                    ASSERT_EQ(1, envs[k].AddFacet(&balls[k]));
                }
            } else {
                // A ball round a vertex near or off the plane: mostly below
                // the facets' offset, now and then through it, or its top
                // just within or beyond the height tolerance of a piece.
                double drop = 0.3 * unit(rng);
                if (kind == 3)
                    drop = -0.2 * unit(rng);
                if (kind == 4)
                    drop = (unit(rng) - 0.5) * 4e-5;
                const double across = kind == 4 ? 0.0 : (unit(rng) - 0.5) * 5.0;
                const CVector vertex = alongX ? CVector(u, value + across, surface(u) - drop)
                                              : CVector(value + across, u, surface(u) - drop);
                for (int k = 0; k < 3; ++k) {
                    ASSERT_EQ(1, balls[k].PrepareVertex(vertex));
                    ASSERT_EQ(1, envs[k].AddVertex(&balls[k]));
                }
            }
            if (primitive % 500 == 499) {
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(1, envs[k].SyncProfile());
                for (int k = 1; k < 3; ++k) {
                    ASSERT_EQ(envs[0].profile.GetCount(), envs[k].profile.GetCount()) << primitive;
                    for (int i = 0; i < envs[0].profile.GetCount(); ++i) {
                        const CGeoLine* a = envs[0].profile.GetLine(i);
                        const CGeoLine* b = envs[k].profile.GetLine(i);
                        ASSERT_TRUE(SameBits(a->start, b->start) && SameBits(a->end, b->end))
                            << "form " << k << ", primitive " << primitive << ", piece " << i;
                    }
                }
            }
        }
        // Balls were skipped, and not all of them.
        EXPECT_EQ(balls[0].vertexSections, balls[1].vertexSections);
        EXPECT_LT(balls[2].vertexSections, balls[1].vertexSections * 9 / 10);
        EXPECT_GT(balls[2].vertexSections, balls[1].vertexSections / 20);
        CGeoPolyline paths[3];
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(1, envs[k].MakePolyline(&paths[k]));
        for (int k = 1; k < 3; ++k) {
            ASSERT_EQ(paths[0].points.GetSize(), paths[k].points.GetSize());
            for (int i = 0; i < paths[0].points.GetSize(); ++i)
                ASSERT_TRUE(SameBits(paths[0].points[i], paths[k].points[i])) << i;
        }
    }
}

// Which bounds may be skipped: two level pieces on one line that no line
// has joined yet (the first line ended where the second begins), and
// circles below them, at them within the height tolerance, or above.
TEST(TpEnvelope, CanRaiseOnlyWhereNoLineCouldChangeThePieces) {
    auto envelope = [](CTpEnvelope& env, int fast) {
        env.fastSearch = fast;
        InitAlongX(env);
        ListedSections tool;
        tool.lines = {{CVector(0.0, 0.0, 10.0), CVector(5.0, 0.0, 10.0)}};
        ASSERT_EQ(1, env.AddFacet(&tool));
        tool.lines = {{CVector(5.0, 0.0, 10.0), CVector(8.0, 0.0, 10.0)}};
        ASSERT_EQ(1, env.AddFacet(&tool));
    };
    auto circle = [](double u, double z, double r) {
        TSectionBound b;
        b.uLo = u - r;
        b.uHi = u + r;
        b.top = z + r;
        b.round = true;
        b.centreU = u;
        b.centreZ = z;
        b.radius = r;
        b.slope = 0.0;
        return b;
    };
    struct Case {
        const char* what;
        TSectionBound bound;
        bool canRaise;
    };
    const Case cases[] = {
        {"below the first piece only", circle(2.0, 8.0, 1.0), false},
        {"below, over the unjoined pair", circle(5.0, 8.0, 1.0), true},
        {"top within half the tolerance", circle(2.0, 9.0, 1.0 + 0.5 * GEO_TOLERANCE), false},
        {"top within the tolerance, beyond half", circle(2.0, 9.0, 1.0 + 1.5 * GEO_TOLERANCE), true},
        {"top above the piece", circle(2.0, 9.0, 1.2), true},
        {"low but steep lines reach up", [&] {
             TSectionBound b = circle(2.0, 9.0, 1.0 - 2.0 * GEO_TOLERANCE);
             b.slope = 1000.0;
             return b;
         }(),
         true},
        {"below the second piece only", circle(6.5, 8.0, 1.0), false},
        {"down to the floor piece", circle(7.5, 8.0, 1.0), true},
        {"box below both pieces", [&] {
             TSectionBound b;
             b.uLo = 1.0;
             b.uHi = 3.0;
             b.top = 9.0;
             return b;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTpEnvelope plain;
        CTpEnvelope fast;
        envelope(plain, 0);
        envelope(fast, 1);
        EXPECT_TRUE(plain.CanRaise(c.bound));
        EXPECT_EQ(c.canRaise, fast.CanRaise(c.bound));
    }

    // What a line just under the tolerance does: nothing, as CanRaise said.
    CTpEnvelope fast;
    envelope(fast, 1);
    ASSERT_EQ(1, fast.SyncProfile());
    const int before = fast.profile.GetCount();
    ASSERT_EQ(1, Add(fast, 1.0, 10.0 + 1.9 * GEO_TOLERANCE, 3.0, 10.0 + 1.9 * GEO_TOLERANCE));
    EXPECT_EQ(before, fast.profile.GetCount());
    ASSERT_EQ(1, Add(fast, 1.0, 10.0 + 2.5 * GEO_TOLERANCE, 3.0, 10.0 + 2.5 * GEO_TOLERANCE));
    EXPECT_LT(before, fast.profile.GetCount());
}

}  // namespace

}  // namespace tp_envelope_test
