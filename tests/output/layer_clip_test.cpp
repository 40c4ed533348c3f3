// Clipping of tool paths to the slab of a roughing layer and to the top of
// the cutting box, and the corner test that decides where a flattened path
// still visits its turns.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OutputJobTestSupport.h"
#include "geometry/GeoLine.h"

namespace {

using Calls = std::vector<std::string>;

// Points are added in list order, so index i in a test's list is index i of the polyline. The
// caller owns the result, so a temporary made inside an expression lives only until that full
// expression ends.
std::unique_ptr<CGeoPolyline> MakePolyline(const PointList& pts) {
    auto poly = std::make_unique<CGeoPolyline>();
    for (const CVector& p : pts)
        poly->points.Add(p);
    return poly;
}

}  // namespace

// CCutData::IsCorner compares directions in X and Y only. Points 2 and 3 share the place (10, 0),
// yet both count as corners, because the neighbour at the same place is passed over and the square
// turn is seen from either of them.
TEST(LayerClip, CornersAreSharpTurnsInPlan) {
    // A row along X, a plunge on the spot at (10, 0), a square turn, two
    // 45-degree bends and the end.
    const auto path =
        MakePolyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, -3}, {10, 5, -3}, {12, 7, -3}, {20, 7, -3}});
    // The first and last points count as corners although nothing turns there, so a flattened path
    // keeps both of its ends. The two 45-degree bends, points 4 and 5, do not count.
    const int expected[] = {1, 0, 1, 1, 0, 0, 1};
    for (int i = 0; i < path->GetCount(); ++i)
        EXPECT_EQ(CCutData::IsCorner(*path, i), expected[i]) << "point " << i;
    // An index past the end answers 1 as well, so a caller that asks about a point beyond the last
    // one gets the same answer as for an end.
    EXPECT_EQ(CCutData::IsCorner(*path, 99), 1);

    struct Case {
        const char* what;
        PointList pts;
        int corner;  // of point 1
    } const cases[] = {
        {"reversal", {{0, 0, 0}, {5, 0, 0}, {0, 0, -1}}, 1},
        {"95 degrees", {{0, 0, 0}, {10, 0, 0}, {10 - 0.8715574274765817, 9.961946980917455, 0}}, 1},
        {"85 degrees", {{0, 0, 0}, {10, 0, 0}, {10 + 0.8715574274765817, 9.961946980917455, 0}}, 0},
        {"rising on a straight row", {{0, 0, 0}, {5, 0, 3}, {10, 0, 0}}, 0},
        {"plunge on the spot only", {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}}, 0},
        {"a neighbour at the same place in plan is passed over",
         {{0, 0, 0}, {5, 0, 0}, {5.000005, 0.000005, -1}, {5, 5, -1}},
         1},
    };
    // The cases at 85 and 95 degrees bracket the limit, and the square turn above already counts
    // as a corner. Height plays no part: the row that rises to 3 and falls again is straight in
    // plan.
    for (const Case& c : cases)
        EXPECT_EQ(CCutData::IsCorner(*MakePolyline(c.pts), 1), c.corner) << c.what;
}

// Above the upper plane the path is broken off and resumed with a move at the crossing; below the
// lower plane it goes on, flattened onto that plane, through its corners and end point only. From
// (0,0,1) to (10,0,-1) the height reaches 0 halfway, which gives the cut to (5,0,0).
TEST(LayerClip, SlabOfOneLayer) {
    // Slab between 2 (upper) and 0 (lower) unless a case says otherwise.
    struct Case {
        const char* what;
        std::vector<PointList> lines;
        Calls expected;
    } const cases[] = {
        {"wholly above writes nothing", {{{0, 0, 5}, {10, 0, 6}, {10, 10, 2.5}}}, {}},
        {"wholly below: first point and the corners on the lower plane",
         {{{0, 0, -5}, {5, 0, -5}, {10, 0, -5}, {10, 10, -6}, {0, 10, -5}}},
         {"M(0,0,0)", "C(10,0,0)", "C(10,10,0)", "C(0,10,0)"}},
        {"inside to below ends at the crossing, then the corner on the plane",
         {{{0, 0, 1}, {10, 0, -1}, {10, 10, -1}}},
         {"M(0,0,1)", "C(5,0,0)", "C(10,0,0)", "C(10,10,0)"}},
        {"inside to below at a straight point: no visit",
         {{{0, 0, 1}, {10, 0, -1}, {20, 0, -1}}},
         {"M(0,0,1)", "C(5,0,0)", "C(20,0,0)"}},
        {"leaving upward and coming back",
         {{{0, 0, 1}, {4, 0, 3}, {8, 0, 1}}},
         {"M(0,0,1)", "C(2,0,2)", "M(6,0,2)", "C(8,0,1)"}},
        {"from above to below a corner",
         {{{0, 0, 4}, {8, 0, -4}, {8, 8, -4}}},
         {"M(2,0,2)", "C(4,0,0)", "C(8,0,0)", "C(8,8,0)"}},
        {"from below through the whole slab",
         {{{0, 0, -2}, {8, 0, 6}}},
         {"M(0,0,0)", "C(2,0,0)", "C(4,0,2)"}},
        {"from below into the slab",
         {{{0, 0, -2}, {4, 0, 2}, {8, 0, 1}}},
         {"M(0,0,0)", "C(2,0,0)", "C(4,0,2)", "C(8,0,1)"}},
        {"points on the planes count as inside",
         {{{0, 0, 2}, {4, 0, 0}, {8, 0, 2.00001}}},
         {"M(0,0,2)", "C(4,0,0)", "C(8,0,2.00001)"}},
        {"every polyline starts afresh; empty ones are skipped",
         {{{0, 0, 1}, {4, 0, 1}}, {}, {{0, 2, 3}, {4, 2, 1}}},
         {"M(0,0,1)", "C(4,0,1)", "M(2,2,2)", "C(4,2,1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = MakePath(c.lines);
        RecordingWriter w;
        w.SetGeometry(path.get(), nullptr);
        // The result is 1 even when no part of the path reaches the slab, so an empty layer is not
        // a failure.
        EXPECT_EQ(w.OutputLayerPath(2.0, 0.0), 1);
        EXPECT_EQ(w.calls, c.expected);
    }
}

// The crossing of the upper plane 2 lies at x = 1 and that of the lower plane 0 at x = 3. With the
// origin at (10, 20, 5) and a shift of 1 they become (11,20,8) and (13,20,6).
TEST(LayerClip, SlabPointsAreMovedByTheOriginAndShift) {
    auto path = MakePath({{{0, 0, 3}, {4, 0, -1}, {4, 4, -1}}});
    RecordingWriter w;
    w.Settings().originOffset = CVector(10, 20, 5);
    w.Settings().zShift = 1.0;
    w.SetGeometry(path.get(), nullptr);
    ASSERT_EQ(w.OutputLayerPath(2.0, 0.0), 1);
    // The planes cut the path where it is; the placing comes after.
    EXPECT_EQ(w.calls, (Calls{"M(11,20,8)", "C(13,20,6)", "C(14,20,6)", "C(14,24,6)"}));
}

// Only the part above the plane is removed here; points below keep their own heights, unlike in
// the slab. From (5,0,2) to (10,0,-2) the path comes back through 0 at x = 7.5, where a new move
// starts.
TEST(LayerClip, ClippedAtTheTop) {
    struct Case {
        const char* what;
        std::vector<PointList> lines;
        Calls expected;
    } const cases[] = {
        {"first point on the plane starts with a move; over the top and back",
         {{{0, 0, 0}, {5, 0, 2}, {10, 0, -2}, {15, 0, -2}}},
         {"M(0,0,0)", "C(0,0,0)", "M(7.5,0,0)", "C(10,0,-2)", "C(15,0,-2)"}},
        {"wholly above writes nothing", {{{0, 0, 1}, {5, 0, 1}}}, {}},
        {"starting above", {{{0, 0, 4}, {4, 0, -4}, {8, 0, -4}}}, {"M(2,0,0)", "C(4,0,-4)", "C(8,0,-4)"}},
        {"below throughout", {{{0, 0, -1}, {4, 0, -3}}, {}}, {"M(0,0,-1)", "C(4,0,-3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = MakePath(c.lines);
        RecordingWriter w;
        w.SetGeometry(path.get(), nullptr);
        EXPECT_EQ(w.OutputClippedAtTop(0.0), 1);
        EXPECT_EQ(w.calls, c.expected);
    }
}

// The line stands between a polyline with points and an empty one, so the writer has work behind
// it when it meets the entity it cannot clip.
TEST(LayerClip, AnEntityThatIsNotAPolylineStopsTheClipping) {
    auto path = MakePath({{{0, 0, 1}, {4, 0, 1}}});
    ASSERT_EQ(AddEntity(*path, std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0))), 1);
    ASSERT_EQ(AddEntity(*path, std::make_unique<CGeoPolyline>()), 1);
    RecordingWriter slab;
    slab.SetGeometry(path.get(), nullptr);
    EXPECT_EQ(slab.OutputLayerPath(2.0, 0.0), 0);
    // The polyline before the line has already been written and stays written; only the result
    // tells the caller that the path is incomplete.
    EXPECT_EQ(slab.calls, (Calls{"M(0,0,1)", "C(4,0,1)"}));

    RecordingWriter top;
    top.SetGeometry(path.get(), nullptr);
    EXPECT_EQ(top.OutputClippedAtTop(0.0), 0);
    // Both points of the first polyline lie at 1, above the top of 0, so nothing was due before
    // the line was met.
    EXPECT_TRUE(top.calls.empty());
}
