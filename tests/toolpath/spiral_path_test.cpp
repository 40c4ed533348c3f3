// The spiral pattern, seen through a surfacing run (the bare pattern at the
// area's bottom). The corner-1 spirals are written out by hand from the
// bound rule (each move brings its bound one pitch in, the spiral ends when
// a bound meets the opposite one); the other corners come from them by
// mirroring the rectangle, which turns a counterclockwise spiral into a
// clockwise one and moves the start corner with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"
#include "toolpath/path_test_cutter.h"

namespace spiral_path_test {

namespace {

using Points = std::vector<CVector>;

constexpr double kBottom = -3.0;

struct Area {
    double x0, y0, x1, y1;
};

int Surface(int pathType, int corner, const Area& a, double pitch, CGeometry& out) {
    tagPATHPARAM param;
    param.pathType = pathType;
    param.passKind = PASS_SURFACE;
    param.startCorner = corner;
    param.offsetMode = AREA_AS_GIVEN;
    param.pitch = pitch;
    param.area.min = CVector(a.x0, a.y0, kBottom);
    param.area.max = CVector(a.x1, a.y1, 0.0);
    TestCutter cutter(1.0);
    return param.CreatePath(nullptr, &out, &cutter, nullptr, nullptr);
}

Points Pts(std::initializer_list<std::pair<double, double>> xy) {
    Points p;
    for (const auto& v : xy)
        p.push_back(CVector(v.first, v.second, kBottom));
    return p;
}

Points Mirror(const Points& src, const Area& a, bool inX, bool inY) {
    Points p;
    for (const CVector& v : src)
        p.push_back(CVector(inX ? a.x0 + a.x1 - v.x : v.x, inY ? a.y0 + a.y1 - v.y : v.y, v.z));
    return p;
}

void ExpectSpiral(const Points& expected, const CGeometry& out) {
    ASSERT_EQ(1, out.GetCount());
    const auto* line = dynamic_cast<const CGeoPolyline*>(out.GetAt(0));
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(expected.size(), static_cast<size_t>(line->GetCount()));
    for (size_t k = 0; k < expected.size(); ++k) {
        const CVector& v = line->points[static_cast<int>(k)];
        EXPECT_EQ(expected[k].x, v.x) << "point " << k;
        EXPECT_EQ(expected[k].y, v.y) << "point " << k;
        EXPECT_EQ(expected[k].z, v.z) << "point " << k;
    }
}

struct SpiralCase {
    const char* name;
    Area area;
    double pitch;
    Points upCut;    // type 21 from the lower left corner
    Points downCut;  // type 22 from the lower left corner
};

const std::vector<SpiralCase>& Cases() {
    static const std::vector<SpiralCase> cases = {
        {"square, pitch divides",
         {0, 0, 10, 10},
         2,
         Pts({{0, 0},
              {10, 0},
              {10, 10},
              {0, 10},
              {0, 2},
              {8, 2},
              {8, 8},
              {2, 8},
              {2, 4},
              {6, 4},
              {6, 6},
              {4, 6}}),
         Pts({{0, 0},
              {0, 10},
              {10, 10},
              {10, 0},
              {2, 0},
              {2, 8},
              {8, 8},
              {8, 2},
              {4, 2},
              {4, 6},
              {6, 6},
              {6, 4}})},
        {"wide rectangle",
         {0, 0, 10, 6},
         2,
         Pts({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 2}, {8, 2}, {8, 4}, {2, 4}}),
         Pts({{0, 0}, {0, 6}, {10, 6}, {10, 0}, {2, 0}, {2, 4}, {8, 4}, {8, 2}, {4, 2}})},
        {"pitch does not divide",
         {0, 0, 10, 10},
         3,
         Pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 6}, {4, 6}}),
         Pts({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 3}, {6, 3}, {6, 4}})},
        {"area off the origin",
         {-20, 5, -12, 11},
         2,
         Pts({{-20, 5}, {-12, 5}, {-12, 11}, {-20, 11}, {-20, 7}, {-14, 7}, {-14, 9}, {-18, 9}}),
         Pts({{-20, 5}, {-20, 11}, {-12, 11}, {-12, 5}, {-18, 5}, {-18, 9}, {-14, 9}, {-14, 7}, {-16, 7}})},
        // A pitch beyond the area's size: the first turn only.
        {"1 x 1 area",
         {0, 0, 1, 1},
         2,
         Pts({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
         Pts({{0, 0}, {0, 1}, {1, 1}, {1, 0}})},
        // Zero width: the turn collapses onto one edge, repeated points dropped.
        {"zero width", {3, 0, 3, 4}, 2, Pts({{3, 0}, {3, 4}}), Pts({{3, 0}, {3, 4}})},
    };
    return cases;
}

TEST(SpiralPath, WindsInwardsFromEveryStartCorner) {
    for (const SpiralCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Area& a = c.area;
        // Per corner: the corner-1 spiral of the same type or of the other,
        // mirrored in x, y or both.
        const struct {
            int type;
            int corner;
            const Points& base;
            bool inX, inY;
        } rows[] = {
            {21, 1, c.upCut, false, false}, {22, 1, c.downCut, false, false}, {21, 2, c.downCut, true, false},
            {22, 2, c.upCut, true, false},  {21, 3, c.downCut, false, true},  {22, 3, c.upCut, false, true},
            {21, 4, c.upCut, true, true},   {22, 4, c.downCut, true, true},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << "type " << row.type << " corner " << row.corner);
            CGeometry out;
            ASSERT_EQ(1, Surface(row.type, row.corner, a, c.pitch, out));
            ExpectSpiral(Mirror(row.base, a, row.inX, row.inY), out);
        }
    }
}

TEST(SpiralPath, UnusablePitchOrAreaIsRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        double pitch;
        double x1;
        int result;
    } rows[] = {
        {"pitch 0", 0.0, 10, 0},
        {"negative pitch", -2.0, 10, 0},
        {"pitch zero within the tolerance", 0.000015, 10, 0},
        {"unbounded area", 2.0, inf, 0},
        {"usable", 2.0, 10, 1},
    };
    for (int type : {21, 22}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << "type " << type << ": " << row.name);
            CGeometry out;
            EXPECT_EQ(row.result, Surface(type, 1, {0, 0, row.x1, 10}, row.pitch, out));
            EXPECT_EQ(row.result == 0, out.IsEmpty() == 1);
        }
    }
}

// The spiral's first turn follows the clipped area: a tool of radius 1 in
// the shrinking mode moves every edge in by 1.
TEST(SpiralPath, StartsOnTheClippedAreaEdge) {
    tagPATHPARAM param;
    param.pathType = PATH_SPIRAL_UP;
    param.passKind = PASS_SURFACE;
    param.offsetMode = AREA_SHRINK_BY_RADIUS;
    param.pitch = 2.0;
    param.area.min = CVector(0, 0, kBottom);
    param.area.max = CVector(10, 8, 0);
    TestCutter cutter(1.0);
    CGeometry out;
    ASSERT_EQ(1, param.CreatePath(nullptr, &out, &cutter, nullptr, nullptr));
    ExpectSpiral(Pts({{1, 1}, {9, 1}, {9, 7}, {1, 7}, {1, 3}, {7, 3}, {7, 5}, {3, 5}}), out);
}

// --- Roughing and finishing: the drop-cutter pass over the spiral ---------

std::unique_ptr<CToolShape> RealCutter(int type, double diameter, double allowance, double ballRunout) {
    std::unique_ptr<CToolShape> t = CreateToolShape(type);
    EXPECT_TRUE(t != nullptr);
    if (!t)
        return t;
    t->toolBlock.toolType = type;
    t->toolBlock.diameter = diameter;
    t->allowance = allowance;
    t->ballRunoutOffset = ballRunout;
    EXPECT_EQ(1, t->Setup());
    return t;
}

tagPATHPARAM SpiralParam(int pathType, int passKind, const Area& a, double bottom, double pitch) {
    tagPATHPARAM p;
    p.pathType = pathType;
    p.passKind = passKind;
    p.startCorner = CORNER_LOWER_LEFT;
    p.offsetMode = AREA_AS_GIVEN;
    p.pitch = pitch;
    p.stepDown = 1.0;
    p.area.min = CVector(a.x0, a.y0, bottom);
    p.area.max = CVector(a.x1, a.y1, 0.0);
    return p;
}

// Without a model every segment's envelope stays at its floor: the whole
// spiral comes out as one polyline through the pattern's corners, at the
// bottom plus the allowance minus the ball runout.
TEST(SpiralPath, EmptyModelGivesTheSpiralAtTheBottom) {
    const Area a{0, 0, 10, 10};
    const double bottom = -4.0, allowance = 0.2, ballRunout = 0.05;
    const struct {
        int type;
        int pass;
        Points corners;
    } rows[] = {
        {21, PASS_FINISH, Cases()[0].upCut},
        {21, PASS_ROUGH, Cases()[0].upCut},
        {22, PASS_FINISH, Cases()[0].downCut},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " pass " << row.pass);
        CGeometry model;
        auto cutter = RealCutter(TOOL_BALL, 4.0, allowance, ballRunout);
        tagPATHPARAM p = SpiralParam(row.type, row.pass, a, bottom, 2.0);
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        ASSERT_EQ(1, out.GetCount());
        const auto* line = dynamic_cast<const CGeoPolyline*>(out.GetAt(0));
        ASSERT_NE(nullptr, line);
        ASSERT_EQ(row.corners.size(), static_cast<size_t>(line->GetCount()));
        for (int k = 0; k < line->GetCount(); ++k) {
            EXPECT_DOUBLE_EQ(row.corners[k].x, line->points[k].x) << k;
            EXPECT_DOUBLE_EQ(row.corners[k].y, line->points[k].y) << k;
            EXPECT_NEAR(bottom + allowance - ballRunout, line->points[k].z, 1e-9) << k;
        }
    }
}

// A flat mill spiralling over a block climbs onto its top wherever the
// cutter's disk (radius plus allowance) reaches over the block's plan: the
// expected height comes from the plan distance alone.
TEST(SpiralPath, FlatMillClimbsOntoABlock) {
    CGeometry model;
    auto mesh = std::make_unique<CGeoPolyMesh>();
    const double bx0 = 10, by0 = 12, bx1 = 20, by1 = 18, top = 5;
    for (int k = 0; k < 8; ++k)
        ASSERT_EQ(1, mesh->vertices.Add(CVector(k & 1 ? bx1 : bx0, k & 2 ? by1 : by0, k & 4 ? top : 0.0)));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        ASSERT_EQ(1, mesh->faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3])));
    ASSERT_EQ(1, mesh->BuildRidges());
    mesh->UpdateBox();
    ASSERT_EQ(1, model.Add(mesh.get()));
    mesh.release();
    model.UpdateBox();

    const double R = 2.0;
    for (double allowance : {0.0, 0.5}) {
        SCOPED_TRACE(allowance);
        auto cutter = RealCutter(TOOL_SQUARE, 2 * R, allowance, 0.0);
        tagPATHPARAM p = SpiralParam(PATH_SPIRAL_UP, PASS_FINISH, {0, 0, 30, 30}, 0.0, 2.0);
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        ASSERT_EQ(1, out.GetCount());
        const auto* line = dynamic_cast<const CGeoPolyline*>(out.GetAt(0));
        ASSERT_NE(nullptr, line);
        const double reach = R + allowance;
        int onTop = 0;
        for (int k = 0; k < line->GetCount(); ++k) {
            const CVector& v = line->points[k];
            const double dx = std::max({bx0 - v.x, 0.0, v.x - bx1});
            const double dy = std::max({by0 - v.y, 0.0, v.y - by1});
            const double distance = std::sqrt(dx * dx + dy * dy);
            // Points where the path steps up or down lie on the reach itself.
            if (std::fabs(distance - reach) < 0.3)
                continue;
            const double expected = (distance < reach ? top : 0.0) + allowance;
            EXPECT_NEAR(expected, v.z, 0.01) << "point " << k << " at (" << v.x << ", " << v.y << ")";
            onTop += distance < reach ? 1 : 0;
        }
        EXPECT_LT(0, onTop);
        EXPECT_DOUBLE_EQ(0.0, line->points[0].x);
        EXPECT_DOUBLE_EQ(0.0, line->points[0].y);
    }
}

}  // namespace

}  // namespace spiral_path_test
