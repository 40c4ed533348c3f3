// Cutters in general: the factory, Setup's acceptance of dimensions, the arc
// step, the primitive box test, outlines and independent copies.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/ConicCutter.h"
#include "toolpath/Drill.h"
#include "toolpath/OvalEndMill.h"
#include "toolpath/RadEndMill.h"
#include "toolpath/StrEndMill.h"
#include "toolpath/ToolShapeTestUtil.h"

namespace tool_shape_test {

using tooltest::MakeCutter;

// Each call makes a temporary cutter that lives only until its check ends, so the cast pointer
// must not be kept. The dynamic cast yields null for a wrong class, which makes a mixed-up tool
// code fail here.
TEST(ToolShape, FactoryMakesTheClassOfTheToolType) {
    EXPECT_NE(nullptr, dynamic_cast<CStrEndMill*>(CreateToolShape(1).get()));
    EXPECT_NE(nullptr, dynamic_cast<CBallEndMill*>(CreateToolShape(2).get()));
    EXPECT_NE(nullptr, dynamic_cast<CRadEndMill*>(CreateToolShape(3).get()));
    EXPECT_NE(nullptr, dynamic_cast<CConicCutter*>(CreateToolShape(21).get()));
    EXPECT_NE(nullptr, dynamic_cast<COvalEndMill*>(CreateToolShape(4).get()));
    EXPECT_NE(nullptr, dynamic_cast<CDrill*>(CreateToolShape(31).get()));
    // Codes next to valid ones, such as 22 after 21 and 30 before 31, give null instead of falling
    // back to a nearby cutter, so callers have to test the result.
    for (int code : {0, 5, 22, 30, -1, 1000})
        EXPECT_EQ(nullptr, CreateToolShape(code)) << code;
}

// The values are read straight after the factory, before Setup or a block copy. The box starts
// with both corners at zero and its flag at 0.
TEST(ToolShape, NewCutterHasTheDefaultBlock) {
    std::unique_ptr<CToolShape> t = CreateToolShape(1);
    EXPECT_EQ(4, t->toolBlock.toolId);
    EXPECT_EQ(1, t->toolBlock.toolType);
    EXPECT_EQ(6.0, t->toolBlock.diameter);
    EXPECT_EQ(1.0, t->toolBlock.tipRadius);
    EXPECT_EQ(0.32, t->toolBlock.tipDiameter);
    EXPECT_EQ(24.2, t->toolBlock.tipAngle);
    EXPECT_EQ(0.0, t->allowance);
    EXPECT_EQ(0.0, t->runoutOffset);
    EXPECT_EQ(0.0, t->ballRunoutOffset);
    EXPECT_EQ(6.0, t->angleStep);
    EXPECT_EQ(0, t->primitiveBox.valid);
    EXPECT_TRUE(t->primitiveBox.min.IsZero() && t->primitiveBox.max.IsZero());
}

TEST(ToolShape, CopyToolBlockTakesTheRecordsLeadingFields) {
    CToolLib rec;
    rec.m_toolId = 17;
    // Clearing the whole buffer first gives the bytes behind the text known values, because strcpy
    // writes only the six characters and the terminator.
    std::memset(rec.m_name, 0, sizeof rec.m_name);
    std::strcpy(rec.m_name, "R1 6mm");
    rec.m_type = TOOL_RADIUS;
    rec.m_material = TOOLMAT_HSS;
    rec.m_diameter = 6.5;
    rec.m_cornerRadius = 1.25;
    rec.m_bladeWidth = 0.4;
    rec.m_bladeAngle = 30.0;
    // The class is fixed by the factory code, while the copy overwrites the type in the block with
    // the record's. Copying a block therefore never turns one kind of cutter into another.
    std::unique_ptr<CToolShape> t = CreateToolShape(2);
    t->CopyToolBlock(rec);
    EXPECT_EQ(17, t->toolBlock.toolId);
    EXPECT_STREQ("R1 6mm", t->toolBlock.name);
    EXPECT_EQ(TOOL_RADIUS, t->toolBlock.toolType);
    EXPECT_EQ(TOOLMAT_HSS, t->toolBlock.toolMaterial);
    EXPECT_EQ(6.5, t->toolBlock.diameter);
    // The record's corner radius, blade width and blade angle land in the tip fields. All three
    // values differ from each other and from the defaults, so a swapped or skipped field shows up.
    EXPECT_EQ(1.25, t->toolBlock.tipRadius);
    EXPECT_EQ(0.4, t->toolBlock.tipDiameter);
    EXPECT_EQ(30.0, t->toolBlock.tipAngle);
}

// For type 1 the margin applies to half the diameter plus allowance plus runout: 3 + 0 - 3 = 0 is
// refused, 0 + 0.00003 is accepted. GetRadius still reports the nominal half diameter. The
// reference height differs by type: the allowance alone for type 1, 3 + 0.2 + 0.1 = 3.3 for type
// 2, and tip radius plus allowance, 1 + 0.2 = 1.2, for type 4.
TEST(ToolShape, SetupAcceptsDimensionsBeyondTheTolerance) {
    struct Case {
        int type;
        double diameter, tipRadius, allowance, runout;
        int ok;
        double radius, centerHeight;  // checked when ok
    };
    const Case cases[] = {
        {1, 0.0, 1.0, 0.0, 0.0, 0, 0, 0},
        {1, 0.0, 1.0, 0.2, 0.0, 1, 0.0, 0.2},  // effective radius 0.2, nominal 0
        {1, 0.0, 1.0, 0.00002, 0.0, 0, 0, 0},  // 0.00002 is inside the margin
        {1, 0.0, 1.0, 0.00003, 0.0, 1, 0.0, 0.00003},
        {1, 6.0, 1.0, 0.0, -3.0, 0, 0, 0},  // runout eating the whole radius
        {1, 6.0, 1.0, 0.2, 0.05, 1, 3.0, 0.2},
        {2, 0.0, 1.0, 0.00002, 0.0, 0, 0, 0},
        {2, 0.0, 1.0, 0.0, 0.00003, 1, 0.0, 0.00003},
        {2, 6.0, 1.0, 0.2, 0.1, 1, 3.0, 3.3},
        {4, 6.0, 0.0, 0.0, 0.0, 0, 0, 0},  // no vertical semi-axis
        {4, 6.0, 0.0, 0.00003, 0.0, 1, 3.0, 0.00003},
        {4, 6.0, 1.0, 0.2, 0.5, 1, 3.0, 1.2},  // runout does not lift the reference
        {4, 0.0, 1.0, 0.0, 0.0, 0, 0, 0},
        {31, 0.0, 0.0, 0.0, 0.0, 1, 0.0, 0.0},
        {31, -2.0, 0.0, 0.0, 0.0, 1, -1.0, 0.0},  // a drill is never refused
        {31, 3.175, 0.0, 0.2, 0.0, 1, 1.5875, 0.0},
    };
    for (const Case& c : cases) {
        // Starting at -1, which matches neither expected result, exposes a helper that never
        // stores what Setup returned.
        int ok = -1;
        auto t = MakeCutter(c.type, c.diameter, c.allowance, c.runout, c.tipRadius, &ok);
        ASSERT_TRUE(t);
        EXPECT_EQ(c.ok, ok) << "type " << c.type << " d " << c.diameter << " a " << c.allowance;
        // Rows with a refused Setup carry zeros only as fillers, so their radius and height are
        // not compared.
        if (c.ok == 1) {
            EXPECT_DOUBLE_EQ(c.radius, t->GetRadius()) << "type " << c.type;
            EXPECT_DOUBLE_EQ(c.centerHeight, t->GetCenterHeight()) << "type " << c.type;
        }
    }
}

// The step is 90 degrees over a whole number of parts, so equal steps end exactly at 90. With an
// angle step of 6, radius 3 gives 15 parts of 6 degrees, 3.2 gives 18 parts of 5, and 3.75 and
// above stay at 30 parts of 3. A zero or negative angle step yields 0, which callers must not use
// to advance a loop.
TEST(ToolShape, ArcStepDividesNinetyDegrees) {
    struct Case {
        double angleStep, radius, step;
    };
    const Case cases[] = {
        {6.0, 0.5, 15.0},      {6.0, 1.0, 90.0 / 7}, {6.0, 3.0, 6.0},  {6.0, 3.2, 5.0},
        {6.0, 3.75, 3.0},      {6.0, 4.0, 3.0},      {6.0, 10.0, 3.0}, {6.0, 0.0, 90.0 / 5},
        {6.0, -1.0, 90.0 / 5},  // f only grows for small radii; no lower cap but 90 / n
        {10.0, 3.0, 10.0},     {5.0, 3.0, 5.0},      {5.0, 10.0, 2.5}, {0.0, 3.0, 0.0},  // no usable step
        {-6.0, 3.0, 0.0},
    };
    std::unique_ptr<CToolShape> t = CreateToolShape(1);
    for (const Case& c : cases) {
        // One cutter serves all rows without another Setup between them, so GetArcStep has to
        // follow the angle step as it stands at the call.
        t->angleStep = c.angleStep;
        EXPECT_DOUBLE_EQ(c.step, t->GetArcStep(c.radius)) << c.angleStep << " " << c.radius;
    }
}

// The default diameter of 6 is acceptable for both types, so the zero angle step alone causes the
// refusal.
TEST(ToolShape, SetupFailsWithoutAUsableAngleStep) {
    for (int type : {1, 2}) {
        std::unique_ptr<CToolShape> t = CreateToolShape(type);
        t->angleStep = 0.0;
        EXPECT_EQ(0, t->Setup()) << type;
    }
}

// A primitive is rejected when it lies beside the area in x or y, or below it, but not when it
// lies above. Gaps count only beyond a tolerance: 0.00001 still touches, 0.001 is apart. The test
// has to compare opposite sides, because a primitive from x = -3 to 12 has both corners outside 0
// to 10 and still crosses the area.
TEST(ToolShape, IsOutsideBoxRejectsPrimitivesBesideOrBelow) {
    TBox<double> area;
    area.min = CVector(0, 0, 0);
    area.max = CVector(10, 10, 5);
    area.valid = 1;
    struct Case {
        const char* what;
        CVector min, max;
        int outside;
    };
    const Case cases[] = {
        {"inside", {2, 2, 1}, {3, 3, 2}, 0},
        {"wholly above", {2, 2, 6}, {3, 3, 7}, 0},
        {"top 0.00001 below the bottom", {2, 2, -1}, {3, 3, -0.00001}, 0},
        {"top 0.001 below the bottom", {2, 2, -1}, {3, 3, -0.001}, 1},
        {"left", {-3, 2, 1}, {-1, 3, 2}, 1},
        {"right", {11, 2, 1}, {12, 3, 2}, 1},
        {"front", {2, -3, 1}, {3, -1, 2}, 1},
        {"back", {2, 11, 1}, {3, 12, 2}, 1},
        {"touching the left side", {-3, 2, 1}, {0, 3, 2}, 0},
        {"left of the box only by 0.00001", {-3, 2, 1}, {-0.00001, 3, 2}, 0},
        {"across the whole box", {-5, -5, -5}, {15, 15, 15}, 0},
        {"left and right corners apart", {-3, 2, 1}, {12, 3, 2}, 0},
        {"diagonal, no shared side", {-3, 11, 1}, {-1, 12, 2}, 1},
        {"empty form", {DBL_MAX, DBL_MAX, DBL_MAX}, {-DBL_MAX, -DBL_MAX, -DBL_MAX}, 1},
    };
    std::unique_ptr<CToolShape> t = CreateToolShape(1);
    for (const Case& c : cases) {
        t->primitiveBox.min = c.min;
        t->primitiveBox.max = c.max;
        // The flag is 1 for the empty form too, so its rejection comes from the corners alone: a
        // minimum of DBL_MAX lies beyond the area's maximum of 10.
        t->primitiveBox.valid = 1;
        EXPECT_EQ(c.outside, t->IsOutsideBox(area)) << c.what;
    }
}

// For types 1, 2, 3 and 21, Setup leaves a box that even this wide area rejects, so a primitive
// has to be prepared before the box test can let anything through.
TEST(ToolShape, AfterSetupNothingIsInsideUntilAPrimitiveIsPrepared) {
    TBox<double> area;
    area.min = CVector(-100, -100, -100);
    area.max = CVector(100, 100, 100);
    area.valid = 1;
    for (int type : {1, 2, 3, 21}) {
        auto t = MakeCutter(type, 6.0, 0.0);
        EXPECT_EQ(1, t->IsOutsideBox(area)) << type;
        t->PrepareVertex(CVector(0, 0, 0));
        EXPECT_EQ(0, t->IsOutsideBox(area)) << type;
    }
    // The oval cutter and the drill keep the zero box at the origin.
    TBox<double> away = area;
    // Only the lower corner moves, so the area now starts at 5 in x and y and the zero box at the
    // origin lies beside it.
    away.min = CVector(5, 5, 0);
    for (int type : {4, 31}) {
        auto t = MakeCutter(type, 6.0, 0.0);
        EXPECT_EQ(0, t->IsOutsideBox(area)) << type;
        EXPECT_EQ(1, t->IsOutsideBox(away)) << type;
    }
}

// A return of 1 means the call succeeded, not that contact was found. The facet crosses the plane
// y = 0 and the edge and vertex lie in it, so the empty result comes from the cutter and not from
// geometry that misses the plane.
TEST(ToolShape, CuttersWithoutPrimitivesFindNoContact) {
    auto plane = tooltest::Plane(GEO_PLANE_Y, 0.0);
    auto facet = tooltest::Facet({{-5, -5, 1}, {5, -5, 1}, {5, 5, 1}});
    const CGeoLine edge(CVector(-5, 0, 1), CVector(5, 0, 1));
    for (int type : {4, 31}) {
        auto t = MakeCutter(type, 6.0, 0.2);
        // All three sections append to the same output, so the single count at the end covers them
        // together.
        CGeoPolySeg out;
        EXPECT_EQ(1, t->PrepareFacet(*facet));
        EXPECT_EQ(1, t->SectionFacet(plane.get(), &out));
        EXPECT_EQ(1, t->PrepareEdge(edge));
        EXPECT_EQ(1, t->SectionEdge(plane.get(), &out));
        EXPECT_EQ(1, t->PrepareVertex(CVector(0, 0, 1)));
        EXPECT_EQ(1, t->SectionVertex(plane.get(), &out));
        EXPECT_EQ(0, out.GetCount()) << type;
    }
}

// The ball's 46 points are 90 / 2 + 1, both ends included. Type 3 has the centre plus 90 / 5 + 1 =
// 19 arc points, 20 in all. For type 21 the height is (3 - 0.16) / tan(24.2 degrees), about 6.32.
TEST(ToolShape, OutlinesOfEachCutter) {
    struct Case {
        int type;
        double diameter, tipRadius, allowance;
        int points;
        CVector first, last;
    };
    const Case cases[] = {
        {1, 6.0, 1.0, 0.2, 2, {0, 0, 0}, {3.2, 0, 0}},
        {1, 0.0, 1.0, 0.0, 1, {0, 0, 0}, {0, 0, 0}},  // zero radius: the point is dropped
        {2, 6.0, 1.0, 0.0, 46, {0, 0, 0}, {3, 0, 3}},
        {2, 4.0, 1.0, 0.5, 46, {0, 0, 0}, {2.5, 0, 2.5}},
        {4, 6.0, 1.0, 0.0, 46, {0, 0, 0}, {3, 0, 1}},
        {4, 6.0, 1.0, 0.2, 46, {0, 0, 0}, {3.2, 0, 1.2}},
        {31, 3.0, 0.0, 0.2, 2, {0, 0, 0}, {1.5, 0, 0}},  // the nominal radius
        // The corner arc from (R - r, 0, 0) in 5-degree steps after the centre.
        {3, 6.0, 1.0, 0.0, 20, {0, 0, 0}, {3, 0, 1}},
        // Tip diameter 0.32 at 24.2 degrees: (0, 0, 0), (r, 0, 0), (R, 0, H).
        {21, 6.0, 1.0, 0.0, 3, {0, 0, 0}, {3, 0, 2.84 / std::tan(24.2 * GEO_DEG_TO_RAD)}},
    };
    for (const Case& c : cases) {
        auto t = MakeCutter(c.type, c.diameter, c.allowance, 0.0, c.tipRadius);
        CGeometry geo;
        ASSERT_EQ(1, t->MakeOutline(&geo)) << c.type;
        ASSERT_EQ(1, geo.GetCount());
        const auto* line = dynamic_cast<const CGeoPolyline*>(geo.GetAt(0));
        ASSERT_NE(nullptr, line);
        // This must stop the test on a mismatch, because the last point is read by index below.
        ASSERT_EQ(c.points, line->GetCount()) << c.type << " " << c.diameter;
        tooltest::ExpectNear(c.first, line->points[0], 1e-9);
        tooltest::ExpectNear(c.last, line->points[c.points - 1], 1e-12);
        EXPECT_EQ(0.0, line->points[c.points - 1].y);
    }
}

TEST(ToolShape, QuarterOutlineWalksTwoDegreeSteps) {
    auto t = MakeCutter(2, 6.0, 0.0);
    CGeometry geo;
    ASSERT_EQ(1, t->MakeOutline(&geo));
    const auto* line = dynamic_cast<const CGeoPolyline*>(geo.GetAt(0));
    ASSERT_NE(nullptr, line);
    for (int k = 0; k < line->GetCount(); ++k) {
        // The angle runs from -90 at the tip to 0 at the full radius. At k = 15 it is -60 degrees,
        // giving x = 1.5 and z = 3 * (1 - 0.866), about 0.402.
        const double b = (-90.0 + 2.0 * k) * GEO_DEG_TO_RAD;
        const CVector& p = line->points[k];
        EXPECT_NEAR(3.0 * std::cos(b), p.x, 1e-12) << k;
        EXPECT_NEAR(3.0 * (1.0 + std::sin(b)), p.z, 1e-12) << k;
        // On the ball: distance R from the centre (0, 0, R).
        EXPECT_NEAR(3.0, (p - CVector(0, 0, 3)).Length(), 1e-12);
    }
}

TEST(ToolShape, BaseOperationsSucceedWithoutOutput) {
    CDrill drill;  // keeps every preparation and section of the base
    CGeometry geo;
    // Naming the base class bypasses virtual dispatch, so the base version runs even where the
    // drill overrides it.
    EXPECT_EQ(0.0, drill.CToolShape::GetRadius());
    EXPECT_EQ(0.0, drill.GetCenterHeight());
    EXPECT_EQ(1, drill.CToolShape::Setup());
    EXPECT_EQ(1, drill.CToolShape::MakeOutline(&geo));
    EXPECT_EQ(0, geo.GetCount());
    // This unqualified call reaches the drill's own outline, which reports failure for a null
    // target.
    EXPECT_EQ(0, drill.MakeOutline(nullptr));
}

// A copy made after a preparation keeps that primitive while the original
// goes on to the next one: each worker can own its cutter.
TEST(ToolShape, CloneIsIndependentOfTheOriginal) {
    // The two edges cross the plane x = 4 far apart, at (4, 0, 6) and (4, 50, 3), so state shared
    // between copy and original would show in the section.
    const CGeoLine first(CVector(0, 0, 10), CVector(10, 0, 0));
    const CGeoLine second(CVector(0, 50, 3), CVector(10, 50, 3));
    auto plane = tooltest::Plane(GEO_PLANE_X, 4.0);
    for (int type : {1, 2, 3, 21}) {
        auto original = MakeCutter(type, 6.0, 0.2);
        // The reference gets the same first edge but never the second, which makes it the expected
        // result for the copy.
        auto reference = MakeCutter(type, 6.0, 0.2);
        // The value 5 differs from the default of 6, so the later check proves that the copy
        // carries the setting over.
        original->angleStep = 5.0;
        reference->angleStep = 5.0;
        ASSERT_EQ(1, original->PrepareEdge(first));
        ASSERT_EQ(1, reference->PrepareEdge(first));
        std::unique_ptr<CToolShape> copy = original->Clone();
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(5.0, copy->angleStep);
        EXPECT_EQ(original->GetRadius(), copy->GetRadius());
        EXPECT_EQ(original->GetCenterHeight(), copy->GetCenterHeight());
        // This has to come after the clone and before the copy is sectioned; otherwise the test
        // could not reveal a shared primitive.
        ASSERT_EQ(1, original->PrepareEdge(second));

        CGeoPolySeg fromCopy, fromReference;
        ASSERT_EQ(1, copy->SectionEdge(plane.get(), &fromCopy));
        ASSERT_EQ(1, reference->SectionEdge(plane.get(), &fromReference));
        // Without this, two empty sections would compare as equal and prove nothing.
        ASSERT_GT(fromReference.GetCount(), 0);
        ASSERT_EQ(fromReference.GetCount(), fromCopy.GetCount()) << type;
        for (int i = 0; i < fromCopy.GetCount(); ++i) {
            EXPECT_TRUE(fromCopy.GetLine(i)->IsEqual(*fromReference.GetLine(i))) << type << " " << i;
        }
        EXPECT_TRUE(copy->primitiveBox.min.IsEqual(reference->primitiveBox.min));
        EXPECT_TRUE(copy->primitiveBox.max.IsEqual(reference->primitiveBox.max));

        // The copy prepares on its own, as a fresh cutter would.
        CGeoPolySeg a, b;
        // The vertex lies on the section plane x = 4. Only the number of lines is compared here,
        // not their positions.
        ASSERT_EQ(1, copy->PrepareVertex(CVector(4, 1, 2)));
        ASSERT_EQ(1, reference->PrepareVertex(CVector(4, 1, 2)));
        ASSERT_EQ(1, copy->SectionVertex(plane.get(), &a));
        ASSERT_EQ(1, reference->SectionVertex(plane.get(), &b));
        EXPECT_EQ(b.GetCount(), a.GetCount());
    }
    // These two types produce no section lines, so only their dimensions can be compared.
    for (int type : {4, 31}) {
        auto original = MakeCutter(type, 5.0, 0.1);
        std::unique_ptr<CToolShape> copy = original->Clone();
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(original->GetRadius(), copy->GetRadius());
        EXPECT_EQ(original->GetCenterHeight(), copy->GetCenterHeight());
    }
}

}  // namespace tool_shape_test
