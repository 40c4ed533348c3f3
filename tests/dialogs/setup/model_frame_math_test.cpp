// The arithmetic of the modeling-form sheet: automatic margins, slopes the
// margins allow, the stock size and the depth ranges.

#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/setup/ModelFrameMath.h"

namespace {

// Checks the arithmetic behind the sheet from tables of cases, without opening a window. Each test
// feeds rules or plain numbers to the functions and compares their outputs with values worked out
// by hand. The tables are positional: margins run upper, lower, front, rear, left, right and
// surfaces top, bottom, front, back, so a change of either order breaks them silently. Rules()
// supplies the input for the margin and slope tests; its largest tool of 6.0 is what makes an
// automatic margin 6.5. The tests share no state and can run in any order.
tagFRAMERULES Rules(int surfaces, int rotary = 0, int hasRotaryAxis = 0, double mandrel = 0.0, int cwm = 0) {
    tagFRAMERULES r;
    r.surfaces = surfaces;
    r.rotary = rotary;
    r.hasRotaryAxis = hasRotaryAxis;
    r.mandrel = mandrel;
    r.centeringNoMandrel = cwm;
    r.maxTool = 6.0;
    return r;
}

TEST(ModelFrameMath, AutomaticMarginsBySurfacesRotaryAxisAndMandrel) {
    struct Case {
        const char* name;
        tagFRAMERULES rules;
        double upper, lower, front, rear, left, right;
    };
    const Case cases[] = {
        {"no rotary axis, S = 1", Rules(1), 0, 0, 6.5, 6.5, 6.5, 6.5},
        {"no rotary axis, S = 2", Rules(2), 0, 0, 6.5, 6.5, 6.5, 6.5},
        {"no rotary axis, S = 4", Rules(4), 6.5, 6.5, 6.5, 6.5, 6.5, 6.5},
        {"rotary axis, S = 2", Rules(2, 0, 1), 0, 0, 0, 0, 0, 0},
        {"rotary axis, flat part", Rules(1, 0, 1), 0, 0, 6.5, 6.5, 6.5, 6.5},
        {"rotary work without mandrel", Rules(1, 1, 1), 0, 0, 0, 0, 0, 0},
        {"rotary work, 10 mm mandrel", Rules(1, 1, 1, 10.0), 0, 0, 0, 0, 6.5, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 1, a value no case expects, so a slot that ComputeAutoMargins leaves unwritten
        // fails instead of passing as 0.
        double m[FRAME_MARGIN_COUNT] = {1, 1, 1, 1, 1, 1};
        ComputeAutoMargins(c.rules, m);
        const double expected[] = {c.upper, c.lower, c.front, c.rear, c.left, c.right};
        for (int i = 0; i < FRAME_MARGIN_COUNT; ++i)
            EXPECT_EQ(expected[i], m[i]) << "slot " << i;
    }
    // Rounded to two decimals as printed: 3.675 is stored just below the half.
    struct Rounding {
        double tool, margin;
    };
    // The margin is the tool plus 0.5: 3.176 + 0.5 = 3.676 gives 3.68, and without a tool the 0.5
    // alone remains.
    for (const Rounding& c : {Rounding{3.175, 3.67}, Rounding{3.176, 3.68}, Rounding{0.0, 0.5}}) {
        tagFRAMERULES r = Rules(1);
        r.maxTool = c.tool;
        double m[FRAME_MARGIN_COUNT];
        ComputeAutoMargins(r, m);
        // Compared exactly, so the rounding has to end on the very double that the literal
        // denotes.
        EXPECT_EQ(c.margin, m[FRAME_MARGIN_LEFT]) << c.tool;
    }
}

// A slope keeps its value while some margin around its surface stands. Top and bottom look at
// front, rear, left and right; front and back look at upper, lower, left and right. Rotary work on
// a mandrel counts left and right alone. When the last slope goes, make sloped goes with it.
TEST(ModelFrameMath, SlopesFollowTheMarginsTheyStandOn) {
    struct Case {
        const char* name;
        tagFRAMERULES rules;
        double margins[FRAME_MARGIN_COUNT];  // upper, lower, front, rear, left, right
        int slopes[FRAME_SURFACES];          // before the reset
        int after[FRAME_SURFACES];
        int makeSloped;  // after the reset (1 before)
        // The proposal depends on the margins and not on the stored slopes: with S = 4 everywhere,
        // 1 to 4 survive the reset while the defaults are still 10 each.
        int defaults[FRAME_SURFACES];
        int enabled[FRAME_SURFACES];  // with make sloped on
    };
    const Case cases[] = {
        {"all side margins 0 clear the top slope",
         Rules(1),
         {3, 3, 0, 0, 0, 0},
         {10, 0, 0, 0},
         {0, 0, 0, 0},
         0,
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"S = 2 with side margins",
         Rules(2),
         {0, 0, 5, 5, 5, 5},
         {10, 10, 0, 0},
         {10, 10, 0, 0},
         1,
         {10, 10, 0, 0},
         {1, 1, 0, 0}},
        {"S = 4 without upper and lower and sides: front and back go",
         Rules(4),
         {0, 0, 5, 5, 0, 0},
         {10, 10, 10, 10},
         {10, 10, 0, 0},
         1,
         {10, 10, 0, 0},
         {1, 1, 0, 0}},
        {"S = 4 everywhere",
         Rules(4),
         {5, 5, 5, 5, 5, 5},
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         1,
         {10, 10, 10, 10},
         {1, 1, 1, 1}},
        {"rotary: only the end walls count",
         Rules(1, 1, 1, 10.0),
         {0, 0, 5, 5, 0, 0},
         {10, 0, 0, 0},
         {0, 0, 0, 0},
         0,
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"rotary with end margins",
         Rules(1, 1, 1, 10.0),
         {0, 0, 0, 0, 6.5, 0},
         {10, 0, 0, 0},
         {10, 0, 0, 0},
         1,
         {10, 0, 0, 0},
         {1, 0, 0, 0}},
        {"rotary centred without mandrel: the walls of a face",
         Rules(1, 1, 1, 0.0, 1),
         {0, 0, 5, 0, 0, 0},
         {10, 0, 0, 0},
         {10, 0, 0, 0},
         1,
         {10, 0, 0, 0},
         {1, 0, 0, 0}},
        {"0.00002 is no margin",
         Rules(1),
         {0, 0, 0.00002, 0, 0, 0},
         {10, 0, 0, 0},
         {0, 0, 0, 0},
         0,
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int slopes[FRAME_SURFACES];
        // ResetSlopes edits in place, so it works on a copy and the table stays const.
        std::copy(c.slopes, c.slopes + FRAME_SURFACES, slopes);
        int makeSloped = 1;
        ResetSlopes(c.rules, c.margins, slopes, makeSloped);
        int defaults[FRAME_SURFACES], enabled[FRAME_SURFACES];
        DefaultSlopes(c.rules, c.margins, defaults);
        SlopeEnabling(c.rules, c.margins, 1, enabled);
        for (int i = 0; i < FRAME_SURFACES; ++i) {
            EXPECT_EQ(c.after[i], slopes[i]) << "slope " << i;
            EXPECT_EQ(c.defaults[i], defaults[i]) << "default " << i;
            EXPECT_EQ(c.enabled[i], enabled[i]) << "enabled " << i;
        }
        EXPECT_EQ(c.makeSloped, makeSloped);
        // Reuses the array, so this call has to follow the loop that checks the enabled state with
        // make sloped on.
        SlopeEnabling(c.rules, c.margins, 0, enabled);
        for (int e : enabled)
            EXPECT_EQ(0, e) << "nothing enabled while make sloped is off";
    }
}

// A sloped wall adds its depth times the tangent of its angle on both sides: 100 + 5 + 5 + 2 * 30
// * tan 10 = 120.58. With one surface the height is the top depth itself; with more it is the part
// height plus the upper and lower margins, as in 30 + 2 + 3 = 35.
TEST(ModelFrameMath, CuttingAreaWidensByTheSlopedWalls) {
    const double tan10 = std::tan(10.0 * M_PI / 180.0);
    const double tan60 = std::sqrt(3.0);
    struct Case {
        const char* name;
        int surfaces;
        double margins[FRAME_MARGIN_COUNT];
        double depths[FRAME_SURFACES];
        int slopes[FRAME_SURFACES];
        double width, depth, height;
    };
    const Case cases[] = {
        {"top depth 30 at 10 degrees",
         1,
         {0, 0, 5, 5, 5, 5},
         {30, 0, 0, 0},
         {10, 0, 0, 0},
         110 + 60 * tan10,
         70 + 60 * tan10,
         30},
        {"the wider of top and bottom counts",
         2,
         {2, 3, 5, 5, 5, 5},
         {10, 30, 0, 0},
         {10, 10, 0, 0},
         110 + 60 * tan10,
         70 + 60 * tan10,
         35},
        {"an angle above 60 counts as 60",
         1,
         {0, 0, 0, 0, 0, 0},
         {10, 0, 0, 0},
         {80, 0, 0, 0},
         100 + 20 * tan60,
         60 + 20 * tan60,
         10},
        {"no depth, no widening", 1, {0, 0, 0, 0, 0, 0}, {0.00002, 0, 0, 0}, {20, 0, 0, 0}, 100, 60, 0.00002},
        {"S = 4: front and back walls raise the height",
         4,
         {1, 2, 0, 0, 0, 0},
         {0, 0, 20, 10},
         {0, 0, 10, 5},
         100,
         60,
         33 + 40 * tan10},
    };
    // One part serves all cases. For S = 4 the front wall wins over the back one, 2 * 20 * tan 10
    // on top of 30 + 1 + 2, while the width stays 100 because top and bottom have no depth.
    const CVector extents(100, 60, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tagFRAMEAREA a = ComputeFrameArea(c.surfaces, extents, c.margins, c.depths, c.slopes);
        // The system's 60 degrees lies 4e-11 rad off pi / 3.
        EXPECT_NEAR(c.width, a.width, 1e-8);
        // The tangent has slope 4 at 60 degrees, so an angle off by 4e-11 moves the result by
        // about 20 * 4 * 4e-11 = 3.2e-9, which 1e-8 still admits. A depth of 0.00002 wrongly
        // widened at 20 degrees would add about 1.5e-5 and fail.
        EXPECT_NEAR(c.depth, a.depth, 1e-8);
        EXPECT_NEAR(c.height, a.height, 1e-8);
    }
    // The case as a user reads it.
    const Case& first = cases[0];
    const tagFRAMEAREA a = ComputeFrameArea(1, extents, first.margins, first.depths, first.slopes);
    EXPECT_NEAR(120.58, a.width, 0.005);
    EXPECT_NEAR(80.58, a.depth, 0.005);
}

// For a pair each minimum is what the other cut leaves over, but not below 0.01: with H 40 and
// 25/20 they are 40 - 20 = 20 and 40 - 25 = 15, and the overlap is 25 + 20 - 40 = 5. A part lower
// than 0.01 pulls the minimum down to its own height.
TEST(ModelFrameMath, DepthRangesOfAPairAndAroundTheAxis) {
    struct Case {
        const char* name;
        double h;
        int surfaces, rotary;
        double radius, mandrel, d1, d2;
        double min1, max1, min2, max2, overlap, d1After;
    };
    const Case cases[] = {
        {"H 40, S 2, 25/20", 40, 2, 0, 0, 0, 25, 20, 20, 40, 15, 40, 5, 25},
        {"cuts that just meet", 40, 2, 0, 0, 0, 40, 0.001, 39.999, 40, 0.01, 40, 0.001, 40},
        {"one surface", 40, 1, 0, 0, 0, 25, 20, 0.01, 40, 0, 1, 0, 25},
        {"a part lower than 0.01, one surface", 0.005, 1, 0, 0, 0, 0.005, 0, 0.005, 0.005, 0, 1, 0, 0.005},
        {"a part lower than 0.01, two surfaces", 0.005, 2, 0, 0, 0, 0.005, 0.005, 0.005, 0.005, 0.005, 0.005,
         0.005, 0.005},
        {"rotary, R 30, 20 mm mandrel", 0, 1, 1, 30, 20, 25, 0, 0.01, 19, 0, 1, 0, 19},
        {"rotary, R 30, 58 mm mandrel", 0, 1, 1, 30, 58, 25, 0, 0.01, 0.01, 0, 1, 0, 0.01},
        {"rotary without mandrel", 0, 1, 1, 30, 0, 25, 0, 0.01, 30, 0, 1, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FlatDepthRanges may lower the first depth, so it gets a copy: on a 20 mm mandrel 25
        // becomes 19.
        double d1 = c.d1;
        const tagDEPTHRANGES r = FlatDepthRanges(c.h, c.surfaces, c.rotary, c.radius, c.mandrel, d1, c.d2);
        EXPECT_NEAR(c.min1, r.min1, 1e-9);
        EXPECT_NEAR(c.max1, r.max1, 1e-9);
        EXPECT_NEAR(c.min2, r.min2, 1e-9);
        EXPECT_NEAR(c.max2, r.max2, 1e-9);
        EXPECT_NEAR(c.overlap, r.overlap, 1e-9);
        EXPECT_NEAR(c.d1After, d1, 1e-9);
        EXPECT_LE(r.min1, r.max1) << "a range that refuses every value";
    }
    // Radius less half the mandrel less 1: 30 - 10 - 1 = 19. A 58 mm mandrel leaves 0, which is
    // raised to 0.01.
    EXPECT_EQ(19.0, CylDepthMaximum(30, 20));
    EXPECT_EQ(0.01, CylDepthMaximum(30, 58));
    EXPECT_EQ(0.01, CylDepthMaximum(30, 57.98));  // 0.01 within the tolerance
    // A mandrel this thin counts as none, so neither its half nor the gap of 1 is taken off the
    // radius.
    EXPECT_EQ(30.0, CylDepthMaximum(30, 0.00002));
}

// Half the height is rounded up, never to nearest: 40.005 / 2 = 20.0025 becomes 20.01, while an
// even 20 stays 20. With one surface the second depth comes back as 0.01.
TEST(ModelFrameMath, CenterCoversThePartWithTwoDecimals) {
    struct Case {
        double h;
        int surfaces;
        double d1, d2;
    };
    const Case cases[] = {
        {40.005, 2, 20.01, 20.01}, {40, 2, 20, 20}, {40.005, 1, 20.01, 0.01}, {0.03, 1, 0.02, 0.01}};
    for (const Case& c : cases) {
        // Negative start values expose an output that CenterDepths fails to write.
        double d1 = -1, d2 = -1;
        CenterDepths(c.h, c.surfaces, d1, d2);
        EXPECT_NEAR(c.d1, d1, 1e-12) << c.h;
        EXPECT_NEAR(c.d2, d2, 1e-12) << c.h;
    }
}

}  // namespace
