// Peck drilling: every hole goes down one peck step deeper per peck and back
// to the retract point after each, the last peck exactly on the bottom.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "support/ScriptedProgress.h"
#include "toolpath/PathParam.h"

namespace {

using Points = std::vector<CVector>;

// The depth is measured downward from the top's own z, so a top at z 5 with depth 1.5 has its
// bottom at 3.5. Zero touches the top only, and a negative depth makes the pass skip that hole.
struct Hole {
    CVector top;
    double depth;
};

// Returns -1 when the record is refused before any path is tried, so a caller expecting 0 or 1
// from CreateDrillPath can't mistake one refusal for the other. The clearance is the retract
// height above each hole's top: a top at z 5 with the default 1.0 retracts to 6.
int Drill(const std::vector<Hole>& holes, double peck, CGeometry& out, int extraDepths = 0,
          double clearance = 1.0) {
    tagDRILLHOLES record;
    for (const Hole& h : holes) {
        record.positions.Add(h.top);
        record.depths.Add(h.depth);
    }
    for (int i = 0; i < extraDepths; ++i)
        record.depths.Add(1.0);
    // A negative count drops depths from the end, so three holes with -1 leave three positions and
    // two depths. It must not remove more depths than there are holes.
    for (int i = 0; i > extraDepths; --i)
        record.depths.RemoveAt(record.depths.GetUpperBound());
    record.peckStep = peck;
    record.clearance = clearance;
    tagPATHPARAM param;
    if (!param.SetDrillHoles(record))
        return -1;
    return param.CreateDrillPath(&out, nullptr);
}

// ADD_FAILURE serves here because gtest's ASSERT macros need a function returning void. A foreign
// entity fails the test and is left out, so the later ones move up one index in the result.
std::vector<Points> Polylines(const CGeometry& g) {
    std::vector<Points> result;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(g.GetAt(i));
        if (line == nullptr) {
            ADD_FAILURE() << "entity " << i << " is not a polyline";
            continue;
        }
        Points points;
        for (int k = 0; k < line->GetCount(); ++k)
            points.push_back(line->points[k]);
        result.push_back(points);
    }
    return result;
}

// The pecks of one hole: each height, then the retract point.
Points Pecks(double x, double y, std::initializer_list<double> heights, double retract) {
    // Heights {0, -1} with retract 1 give z values 0, 1, -1, 1: two points per peck, ending on the
    // retract point.
    Points p;
    for (double h : heights) {
        p.push_back(CVector(x, y, h));
        p.push_back(CVector(x, y, retract));
    }
    return p;
}

TEST(DrillPath, PecksDownToTheBottom) {
    const struct {
        const char* name;
        std::vector<Hole> holes;
        double peck;
        // One entry per drilled hole, in the order of the holes; a skipped hole has no entry, not
        // an empty one.
        std::vector<Points> expected;
    } rows[] = {
        {"depth 3", {{CVector(10, 20, 0), 3.0}}, 1.0, {Pecks(10, 20, {0, -1, -2, -3}, 1)}},
        {"depth 2.5: the last peck shorter",
         {{CVector(10, 20, 0), 2.5}},
         1.0,
         {Pecks(10, 20, {0, -1, -2, -2.5}, 1)}},
        {"depth 0: touch the top only", {{CVector(4, 5, 2), 0.0}}, 1.0, {Pecks(4, 5, {2}, 3)}},
        {"hole top above zero", {{CVector(1, 1, 5), 1.5}}, 0.5, {Pecks(1, 1, {5, 4.5, 4, 3.5}, 6)}},
        {"peck deeper than the hole", {{CVector(0, 0, 0), 1.0}}, 4.0, {Pecks(0, 0, {0, -1}, 1)}},
        // The bottom is reached within the tolerance, not stepped past.
        {"bottom within the tolerance",
         {{CVector(0, 0, 0), 2.00001}},
         1.0,
         {Pecks(0, 0, {0, -1, -2.00001}, 1)}},
        {"negative depth skipped, others drilled",
         {{CVector(0, 0, 0), 1.0}, {CVector(5, 0, 0), -1.0}, {CVector(9, 0, 0), 1.0}},
         1.0,
         {Pecks(0, 0, {0, -1}, 1), Pecks(9, 0, {0, -1}, 1)}},
        {"no holes", {}, 1.0, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CGeometry out;
        // A failed ASSERT leaves the whole test, so the rows after it don't run. The size checks
        // below also keep the indexing within both vectors.
        ASSERT_EQ(1, Drill(row.holes, row.peck, out));
        const std::vector<Points> actual = Polylines(out);
        ASSERT_EQ(row.expected.size(), actual.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            ASSERT_EQ(row.expected[i].size(), actual[i].size()) << "hole " << i;
            for (size_t k = 0; k < actual[i].size(); ++k) {
                // The tool goes straight down, so x and y must come through bit for bit; z is
                // computed from the steps and may differ by a few units in the last place.
                EXPECT_EQ(row.expected[i][k].x, actual[i][k].x) << "hole " << i << " point " << k;
                EXPECT_EQ(row.expected[i][k].y, actual[i][k].y) << "hole " << i << " point " << k;
                EXPECT_DOUBLE_EQ(row.expected[i][k].z, actual[i][k].z) << "hole " << i << " point " << k;
            }
        }
    }
}

// Every row expects 0, not -1: SetDrillHoles takes the record and CreateDrillPath refuses it. One
// bad hole refuses them all, as in the row whose first hole is good and whose second depth is NaN.
TEST(DrillPath, RefusedRecordsLeaveNoPath) {
    // Every ordered comparison with NaN is false, so a range check such as "peck <= 0" alone would
    // let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Good holes shared by the rows that spoil only the step, the clearance or the number of
    // depths. With a step of 1e-9, each depth of 1.0 would take a billion pecks.
    const std::vector<Hole> three = {
        {CVector(0, 0, 0), 1.0}, {CVector(5, 0, 0), 1.0}, {CVector(9, 0, 0), 1.0}};
    const struct {
        const char* name;
        std::vector<Hole> holes;
        double peck;
        int extraDepths;
        double clearance;
    } rows[] = {
        {"three positions, two depths", three, 1.0, -1, 1.0},
        {"more depths than positions", three, 1.0, 1, 1.0},
        {"peck step 0", three, 0.0, 0, 1.0},
        {"negative peck step", three, -1.0, 0, 1.0},
        {"peck step zero within the tolerance", three, 0.000015, 0, 1.0},
        // A stray value from a file must not hang the run or fill memory.
        {"billions of pecks", three, 1e-9, 0, 1.0},
        {"depth not a number", {{CVector(0, 0, 0), 1.0}, {CVector(5, 0, 0), nan}}, 1.0, 0, 1.0},
        {"infinite depth", {{CVector(0, 0, 0), inf}}, 1.0, 0, 1.0},
        {"position not a number", {{CVector(0, nan, 0), 1.0}}, 1.0, 0, 1.0},
        {"clearance not a number", three, 1.0, 0, nan},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CGeometry out;
        EXPECT_EQ(0, Drill(row.holes, row.peck, out, row.extraDepths, row.clearance));
        // The output must stay empty too, so a refusal can't leave the holes before the bad one
        // behind as a partial path.
        EXPECT_EQ(0, out.GetCount());
    }
}

// The pass does not poll for cancellation: a progress object that would
// cancel at once still gets the whole path, set to 0 of 100.
TEST(DrillPath, ProgressIsSetButNotPolled) {
    // Built by hand because Drill passes a null progress.
    tagPATHPARAM param;
    tagDRILLHOLES record;
    record.positions.Add(CVector(0, 0, 0));
    record.depths.Add(2.0);
    ASSERT_EQ(1, param.SetDrillHoles(record));
    ScriptedProgress progress(1);
    CGeometry out;
    EXPECT_EQ(1, param.CreateDrillPath(&out, &progress));
    // One hole gives one polyline, however many pecks it takes.
    EXPECT_EQ(1, out.GetCount());
    EXPECT_EQ(0, progress.Queries());
    EXPECT_EQ(0, progress.Pos());
    EXPECT_EQ(100, progress.Upper());
}

}  // namespace
