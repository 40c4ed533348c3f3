// The arithmetic of the model size page, without a window.

#include <gtest/gtest.h>

#include "dialogs/setup/ModelSizeMath.h"
#include "dialogs/setup/ModelSheetFixture.h"

namespace {

::testing::AssertionResult Near(const CVector& actual, const CVector& expected, double tolerance = 1e-6) {
    // A result object instead of a bool lets EXPECT_TRUE print both vectors at the caller's line.
    // A NaN fails, since no comparison with it holds.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

TEST(ModelSizeMath, ExtentsAndAxesFollowTheFaceTurnedUpAndTheZTurn) {
    // A 100 x 50 x 20 box: a turn about X stands its y upright, one about Y
    // its x, and a quarter turn about Z exchanges the two lying axes.
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    struct Case {
        int top;
        double turn;
        CVector extents;
        double previewAngles[3];
    };
    const Case cases[] = {
        {1, 0, {100, 50, 20}, {0, 0, 0}},       {1, 90, {50, 100, 20}, {0, 0, 90}},
        {2, 180, {100, 50, 20}, {180, 0, 180}}, {2, 270, {50, 100, 20}, {180, 0, 270}},
        {3, 0, {100, 20, 50}, {270, 0, 0}},     {4, 90, {20, 100, 50}, {90, 0, 90}},
        {5, 0, {20, 50, 100}, {0, 90, 0}},      {6, 90, {50, 20, 100}, {0, 270, 90}},
    };
    // The three edges differ, so a length identifies its axis: axes[i] is the model axis that lies
    // along sheet axis i. Top 5 without a turn gives 20, 50, 100 and so the order 2, 1, 0.
    const double box[3] = {100, 50, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top << " turn " << c.turn);
        EXPECT_TRUE(Near(GetBaseExtents(model.get(), c.top, c.turn), c.extents));
        int axes[3];
        ASSERT_EQ(1, ModelAxisOrder(c.top, c.turn, axes));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Axis(c.extents, i), box[axes[i]]);
        double angles[3];
        ModelPreviewAngles(c.top, c.turn, angles);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.previewAngles[i], angles[i]);
    }
    int axes[3];
    // Only quarter turns have an axis order; 45 degrees is refused with 0. Without a geometry the
    // extents are zero.
    EXPECT_EQ(0, ModelAxisOrder(1, 45.0, axes));
    EXPECT_TRUE(GetBaseExtents(nullptr, 1, 0.0).IsZero());
}

TEST(ModelSizeMath, FieldRangeKeepsEveryExtentBetweenATenthAndTheMaximum) {
    struct Case {
        int lengthMode;
        CVector base;
        double minimum, maximum;
    };
    // In length mode the limits are fixed. In scale mode they are percentages: 0.1 / 10 gives 1 %
    // once the flat axis drops out, and 9999.9 / 2000 gives 499.995 %. With no extent at all the
    // length limits stand in, so nothing is divided by zero.
    const Case cases[] = {
        {1, {0.5, 10, 2000}, 0.1, 9999.9},
        {0, {0.5, 10, 2000}, 20.0, 499.995},
        {0, {0, 10, 2000}, 1.0, 499.995},  // a flat axis does not count
        {0, {0, 0, 0}, 0.1, 9999.9},
    };
    for (const Case& c : cases) {
        double minimum = 0, maximum = 0;
        SizeFieldRange(c.lengthMode, c.base, &minimum, &maximum);
        EXPECT_NEAR(c.minimum, minimum, 1e-9);
        EXPECT_NEAR(c.maximum, maximum, 1e-9);
    }
}

TEST(ModelSizeMath, OneEditedFieldSetsSizeAndScale) {
    struct Case {
        const char* name;
        int field;
        double value;
        int lengthMode, keepRatio;
        CVector base, size, scale;  // before
        CVector sizeAfter, scaleAfter;
    };
    const CVector base(100, 50, 20);
    // Field 0 to 2 is the edited axis, -1 none. The value is a length in length mode and a
    // percentage otherwise. 50 % for Z with the ratio kept puts 50 % on all axes; with a free
    // ratio only the edited axis changes. An axis without extent keeps its 100 %, even while the
    // others go to 300 %.
    const Case cases[] = {
        {"ratio kept, length", 0, 200, 1, 1, base, base, {100, 100, 100}, {200, 100, 40}, {200, 200, 200}},
        {"ratio kept, scale", 2, 50, 0, 1, base, base, {100, 100, 100}, {50, 25, 10}, {50, 50, 50}},
        {"ratio free, scale", 1, 50, 0, 0, base, base, {100, 100, 100}, {100, 25, 20}, {100, 50, 100}},
        {"ratio free, length", 0, 150, 1, 0, base, base, {100, 100, 100}, {150, 50, 20}, {150, 100, 100}},
        {"no field: the scale follows the sizes",
         -1,
         0,
         1,
         1,
         base,
         {200, 50, 20},
         {100, 100, 100},
         {200, 50, 20},
         {200, 100, 100}},
        {"no field, ratio free: nothing",
         -1,
         0,
         1,
         0,
         base,
         {200, 50, 20},
         {100, 100, 100},
         {200, 50, 20},
         {100, 100, 100}},
        {"flat Z keeps 100 %",
         0,
         200,
         1,
         1,
         {100, 50, 0},
         {100, 50, 0},
         {100, 100, 100},
         {200, 100, 0},
         {200, 200, 100}},
        {"flat Z in scale mode",
         1,
         300,
         0,
         1,
         {100, 50, 0},
         {100, 50, 0},
         {100, 100, 100},
         {300, 150, 0},
         {300, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ApplySizeField changes both vectors in place, so each row hands over copies of its
        // starting values.
        CVector size = c.size, scale = c.scale;
        ApplySizeField(c.field, c.value, c.lengthMode, c.keepRatio, c.base, size, scale);
        EXPECT_TRUE(Near(size, c.sizeAfter));
        EXPECT_TRUE(Near(scale, c.scaleAfter));
    }
}

TEST(ModelSizeMath, AScaleOfOneAxisStaysWithTheModelAxisWhenTurned) {
    const CVector box(100, 50, 20);
    double axisScale[3] = {100, 100, 100};
    CVector size(200, 50, 20), scale(200, 100, 100);
    // The first argument gives the direction: 0 stores the sheet's percentages under the model's
    // axes, 1 works out size and scale from them. axisScale is what survives a turn, so it must be
    // filled before the turn is applied.
    SyncAxisScale(0, box, 1, 0.0, axisScale, size, scale);
    EXPECT_EQ(200.0, axisScale[0]);
    // The left face up: the model's x stands vertical.
    SyncAxisScale(1, box, 5, 0.0, axisScale, size, scale);
    // The 200 % of the model's x is now on Z, and 100 * 200 % gives the size 200.
    EXPECT_TRUE(Near(scale, CVector(100, 100, 200)));
    EXPECT_TRUE(Near(size, CVector(20, 50, 200)));
    // A turn that is no quarter turn changes nothing.
    SyncAxisScale(1, box, 1, 45.0, axisScale, size, scale);
    EXPECT_TRUE(Near(size, CVector(20, 50, 200)));
}

}  // namespace
