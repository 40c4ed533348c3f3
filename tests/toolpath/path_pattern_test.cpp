// Patterns of the scan-line and one-way generators, seen through a surfacing
// run: its output is the bare pattern at the area's bottom height, so every
// expected point below is written out by hand from the line rule (first
// line on the start side, one pitch apart, the last exactly on the far edge).

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/PathParam.h"
#include "toolpath/path_test_cutter.h"

namespace path_pattern_test {

namespace {

using Points = std::vector<CVector>;

// One run and its hand-written result. The rows number the corners 1 lower left, 2 lower right, 3
// upper left and 4 upper right; the pattern starts there and steps towards the opposite side.
struct PatternCase {
    const char* name;
    int pathType;
    int corner;
    double x0, y0, x1, y1;
    double pitch;
    std::vector<Points> expected;  // one list per output polyline, z = area bottom
};

// Differs from the area's top of 0, so a pattern laid at the wrong end of the height range would
// fail the comparison.
constexpr double kBottom = -5.0;

// Gives expected points the bottom height, so the tables below need only X and Y.
CVector P(double x, double y) {
    return CVector(x, y, kBottom);
}

// Runs a surfacing pass with the area used as given.
int Surface(const PatternCase& c, CGeometry& out) {
    // Fields not set here keep the defaults of tagPATHPARAM, so a case depends on those defaults
    // wherever the pass reads them.
    tagPATHPARAM param;
    param.pathType = c.pathType;
    param.passKind = PASS_SURFACE;
    param.startCorner = c.corner;
    // Without this mode the cutter radius of 3 could move the edges: shrinking would turn X 0 to
    // 20 into 3 to 17, and none of the tables would match.
    param.offsetMode = AREA_AS_GIVEN;
    param.pitch = c.pitch;
    param.area.min = CVector(c.x0, c.y0, kBottom);
    param.area.max = CVector(c.x1, c.y1, 0.0);
    TestCutter cutter(3.0);
    // A surfacing pass needs no model, so the geometry, the progress object and the stock are all
    // null. The result is 1 for a finished run and 0 for a refused one.
    return param.CreatePath(nullptr, &out, &cutter, nullptr, nullptr);
}

// Keeps the order of the entities, since the order of the lines is part of what the cases check.
std::vector<Points> Polylines(const CGeometry& g) {
    std::vector<Points> result;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(g.GetAt(i));
        if (line == nullptr) {
            // A fatal assertion returns without a value and cannot be used in a function that
            // returns a vector, so the failure is recorded and the entity skipped. The case then
            // fails here even if the remaining polylines match.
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

// Compares order, count and coordinates. The fatal size checks protect the indexing that follows;
// they leave only this helper, so the calling loop still goes on to its next case.
void ExpectSame(const std::vector<Points>& expected, const std::vector<Points>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(expected[i].size(), actual[i].size()) << "polyline " << i;
        for (size_t k = 0; k < expected[i].size(); ++k) {
            // Positions are exact multiples of the pitch or the edges.
            EXPECT_EQ(expected[i][k].x, actual[i][k].x) << "polyline " << i << " point " << k;
            EXPECT_EQ(expected[i][k].y, actual[i][k].y) << "polyline " << i << " point " << k;
            EXPECT_EQ(expected[i][k].z, actual[i][k].z) << "polyline " << i << " point " << k;
        }
    }
}

// Types 1 and 2 draw lines along X and along Y as one chain of alternating direction, and type 3
// draws both, the second chain starting again at the corner. Types 11 to 14 give each line its own
// polyline, all running the same way. In x_lines_upper_right the lines start at Y 9 and step down
// by 2 to 7, 5, 3 and 1; the next would be -1, so the last lies on the edge at 0. An area without
// width or height still gives one line.
const std::vector<PatternCase>& Cases() {
    static const std::vector<PatternCase> cases = {
        {"x_lines_even_fit",
         1,
         1,
         0,
         0,
         20,
         10,
         2,
         {{P(0, 0), P(20, 0), P(20, 2), P(0, 2), P(0, 4), P(20, 4), P(20, 6), P(0, 6), P(0, 8), P(20, 8),
           P(20, 10), P(0, 10)}}},
        {"x_lines_short_last_step",
         1,
         1,
         0,
         0,
         20,
         9,
         2,
         {{P(0, 0), P(20, 0), P(20, 2), P(0, 2), P(0, 4), P(20, 4), P(20, 6), P(0, 6), P(0, 8), P(20, 8),
           P(20, 9), P(0, 9)}}},
        {"x_lines_upper_right",
         1,
         4,
         0,
         0,
         20,
         9,
         2,
         {{P(20, 9), P(0, 9), P(0, 7), P(20, 7), P(20, 5), P(0, 5), P(0, 3), P(20, 3), P(20, 1), P(0, 1),
           P(0, 0), P(20, 0)}}},
        {"x_lines_lower_right",
         1,
         2,
         0,
         0,
         20,
         4,
         2,
         {{P(20, 0), P(0, 0), P(0, 2), P(20, 2), P(20, 4), P(0, 4)}}},
        {"x_lines_upper_left",
         1,
         3,
         0,
         0,
         20,
         4,
         2,
         {{P(0, 4), P(20, 4), P(20, 2), P(0, 2), P(0, 0), P(20, 0)}}},
        {"pitch_beyond_height", 1, 1, 0, 0, 20, 3, 5, {{P(0, 0), P(20, 0), P(20, 3), P(0, 3)}}},
        {"zero_height", 1, 1, 0, 7, 20, 7, 2, {{P(0, 7), P(20, 7)}}},
        {"y_lines_lower_right",
         2,
         2,
         0,
         0,
         5,
         10,
         2,
         {{P(5, 0), P(5, 10), P(3, 10), P(3, 0), P(1, 0), P(1, 10), P(0, 10), P(0, 0)}}},
        {"x_then_y_upper_right",
         3,
         4,
         0,
         0,
         4,
         4,
         2,
         {{P(4, 4), P(0, 4), P(0, 2), P(4, 2), P(4, 0), P(0, 0)},
          {P(4, 4), P(4, 0), P(2, 0), P(2, 4), P(0, 4), P(0, 0)}}},
        {"one_way_x_from_left",
         11,
         1,
         0,
         0,
         20,
         5,
         2,
         {{P(0, 0), P(20, 0)}, {P(0, 2), P(20, 2)}, {P(0, 4), P(20, 4)}, {P(0, 5), P(20, 5)}}},
        // The type number does not set the direction; the start corner does.
        {"one_way_type_12_lower_left",
         12,
         1,
         0,
         0,
         20,
         5,
         2,
         {{P(0, 0), P(20, 0)}, {P(0, 2), P(20, 2)}, {P(0, 4), P(20, 4)}, {P(0, 5), P(20, 5)}}},
        {"one_way_x_from_upper_right",
         12,
         4,
         0,
         0,
         20,
         5,
         2,
         {{P(20, 5), P(0, 5)}, {P(20, 3), P(0, 3)}, {P(20, 1), P(0, 1)}, {P(20, 0), P(0, 0)}}},
        {"one_way_y_from_lower_right",
         13,
         2,
         0,
         0,
         5,
         10,
         2,
         {{P(5, 0), P(5, 10)}, {P(3, 0), P(3, 10)}, {P(1, 0), P(1, 10)}, {P(0, 0), P(0, 10)}}},
        {"one_way_y_from_upper_left",
         14,
         3,
         0,
         0,
         4,
         10,
         2,
         {{P(0, 10), P(0, 0)}, {P(2, 10), P(2, 0)}, {P(4, 10), P(4, 0)}}},
        {"one_way_zero_width", 13, 1, 3, 0, 3, 6, 2, {{P(3, 0), P(3, 6)}}},
    };
    return cases;
}

// The trace names the failing row, because all cases share this one test body.
TEST(PathPattern, SurfacingLaysThePatternAtTheAreaBottom) {
    for (const PatternCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CGeometry out;
        // A refused run ends the whole test here, unlike a mismatch in ExpectSame, after which the
        // later cases still run.
        ASSERT_EQ(1, Surface(c, out));
        ExpectSame(c.expected, Polylines(out));
    }
}

// A refusal must both return 0 and leave the output empty. The row with pitch 0.5 proves that the
// same setup succeeds with usable values, so the refusals come from the pitch or the area alone.
TEST(PathPattern, UnusablePitchOrAreaIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double pitch;
        double x1;
        int result;
    } rows[] = {
        {"pitch 0", 0.0, 2, 0},
        {"negative pitch", -1.0, 2, 0},
        {"pitch zero within the tolerance", 0.000015, 2, 0},
        {"small pitch", 0.5, 2, 1},
        // A series towards an unbounded edge would never end.
        {"unbounded area", 0.5, inf, 0},
    };
    // Covers lines along X and along Y for both the two-way and the one-way generator. With an
    // infinite x1 the Y lines would step towards the unbounded edge, while the X lines would step
    // over a finite height but end at infinity; both are refused.
    for (int type : {1, 2, 11, 13}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << row.name);
            // The area runs from (0, 0) to (x1, 2) and the start is the lower left corner. The
            // expected list stays empty because only the result and the emptiness are checked.
            PatternCase c{"pitch", type, 1, 0, 0, row.x1, 2, row.pitch, {}};
            CGeometry out;
            EXPECT_EQ(row.result, Surface(c, out));
            // IsEmpty is compared with 1 to get a bool, so that both sides state the same
            // condition: the output is empty exactly when the run is refused.
            EXPECT_EQ(row.result == 0, out.IsEmpty() == 1);
        }
    }
}

}  // namespace

}  // namespace path_pattern_test
