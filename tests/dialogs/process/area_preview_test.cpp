// The shared mechanics of the area windows: drag clamps, hit tests, tool
// modes with the orientation, and cursors.

#include <gtest/gtest.h>

#include <limits>

#include "ui/UiDefs.h"
#include "dialogs/process/AreaPreview.h"

namespace {

// Exercises CAreaPreview without a dialog, first the drag arithmetic in world coordinates, then
// the pixel side on a real view screen. Corner 1 carries the lower left and, in z, the end height;
// corner 2 carries the upper right and the start height. BeginDrag chooses what moves and Drag
// then applies a vector to both corners within the limits. For hit tests, Layout places the
// handles or height bands, and it is called again after the corners or the editable flag change.
tagAREALIMITS Limits() {
    tagAREALIMITS l;
    l.minX = 0.0;
    l.minY = 0.0;
    l.maxX = 100.0;
    l.maxY = 50.0;
    l.minHeight = -20.0;
    l.maxHeight = 10.0;
    return l;
}

// The z default lets plan drags give x and y alone.
tagTVECTOR<float> Vec(float x, float y, float z = 0.0f) {
    tagTVECTOR<float> v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

// The area starts as 50 x 20. Moving its lower left by (80, 40) would reach (90, 50), so it stops
// on the other corner at (60, 30) and the area shrinks to nothing. Moving the whole area by 60 in
// x would span 70 to 120, so it is pushed back to 50 to 100 with its width kept. A vector with a
// NaN is dropped entirely, including its valid y of 1.
TEST(AreaPreview, DragsStopOnTheOtherCornerOrTheLimit) {
    struct Case {
        const char* what;
        int kind;
        tagTVECTOR<float> d;
        CVector c1, c2;  // expected
    } cases[] = {
        {"lower left past upper right", AREA_DRAG_LOWER_LEFT, Vec(80, 40), {60, 30, -5}, {60, 30, 0}},
        {"lower left beyond the limit", AREA_DRAG_LOWER_LEFT, Vec(-30, -30), {0, 0, -5}, {60, 30, 0}},
        {"lower left inside", AREA_DRAG_LOWER_LEFT, Vec(5, -5), {15, 5, -5}, {60, 30, 0}},
        {"upper right past lower left", AREA_DRAG_UPPER_RIGHT, Vec(-70, -40), {10, 10, -5}, {10, 10, 0}},
        {"upper right beyond the limit", AREA_DRAG_UPPER_RIGHT, Vec(70, 70), {10, 10, -5}, {100, 50, 0}},
        {"whole area against max x keeps its size", AREA_DRAG_WHOLE, Vec(60, 0), {50, 10, -5}, {100, 30, 0}},
        {"whole area against min y keeps its size", AREA_DRAG_WHOLE, Vec(0, -15), {10, 0, -5}, {60, 20, 0}},
        {"end height past start", AREA_DRAG_END_HEIGHT, Vec(0, 0, 9), {10, 10, 0}, {60, 30, 0}},
        {"end height below the limit", AREA_DRAG_END_HEIGHT, Vec(0, 0, -40), {10, 10, -20}, {60, 30, 0}},
        {"start height past end", AREA_DRAG_START_HEIGHT, Vec(0, 0, -9), {10, 10, -5}, {60, 30, -5}},
        {"start height above the limit", AREA_DRAG_START_HEIGHT, Vec(0, 0, 40), {10, 10, -5}, {60, 30, 10}},
        {"nothing dragged", AREA_DRAG_NONE, Vec(5, 5, 5), {10, 10, -5}, {60, 30, 0}},
        {"no usable vector",
         AREA_DRAG_WHOLE,
         Vec(std::numeric_limits<float>::quiet_NaN(), 1),
         {10, 10, -5},
         {60, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAreaPreview area(tagAREAPOLICY{});
        // Fresh corners for each case, so that drags do not add up.
        CVector c1(10, 10, -5), c2(60, 30, 0);
        area.BeginDrag(c.kind);
        area.Drag(c.d, Limits(), c1, c2);
        // Whole vectors are compared, which also catches a coordinate that should not have moved.
        EXPECT_TRUE(c1.IsEqual(c.c1)) << c1.x << " " << c1.y << " " << c1.z;
        EXPECT_TRUE(c2.IsEqual(c.c2)) << c2.x << " " << c2.y << " " << c2.z;
    }
}

TEST(AreaPreview, LockedStartHeightStays) {
    CAreaPreview area(tagAREAPOLICY{});
    CVector c1(0, 0, -5), c2(10, 10, 0);
    area.BeginDrag(AREA_DRAG_START_HEIGHT);
    // The last argument locks the start height. Without it the drag would give 3, well inside the
    // maximum of 10.
    area.Drag(Vec(0, 0, 3), Limits(), c1, c2, 1);
    EXPECT_EQ(c2.z, 0.0);
}

// A preview at (20, 30) in the dialog, 200 x 200 pixels, in plan view.
struct Fixture {
    // The order counts: the screen needs its rectangle and direction before it is fitted, and the
    // orientation must be set before Layout, which places corner handles in plan view and height
    // bands in front view. The corner pixels come last because they depend on the view.
    explicit Fixture(int front = 0) : area(tagAREAPOLICY{1, 1, 0, AREA_TOOL_EDIT}) {
        screen.InitScreen(RECT{20, 30, 220, 230});
        area.m_screen = &screen;
        screen.SetViewDirection(1);
        screen.FitView();
        if (front)
            area.SetOrientation(AREA_VIEW_FRONT);
        area.Layout(c1, c2, 1);
        // The corners' pixels in the dialog.
        const RECT& r = screen.GetScreenRect();
        // WorldToScreen counts from the preview's own corner while hit tests take dialog points,
        // hence the added 20 and 30.
        p1 = screen.WorldToScreen(c1);
        p2 = screen.WorldToScreen(c2);
        p1.x += r.left;
        p1.y += r.top;
        p2.x += r.left;
        p2.y += r.top;
    }
    // Declared before the preview that points to it, so it is destroyed after it.
    CCutAreaViewScreen screen;
    CAreaPreview area;
    CVector c1{-100, -100, -20};
    CVector c2{100, 100, 20};
    POINT p1{}, p2{};
};

POINT At(const POINT& p, int dx, int dy) {
    return POINT{p.x + dx, p.y + dy};
}

TEST(AreaPreview, HitTestsTakeHandlesBeforeTheAreaAndTheEndBandFirst) {
    Fixture plan;
    // Guards the cases below: on a tiny area the two handles would overlap and the middle would
    // hit one of them.
    ASSERT_LT(plan.p1.x + 20, plan.p2.x);  // the area is larger than its handles
    ASSERT_GT(plan.p1.y - 20, plan.p2.y);  // screen y grows downward
    const POINT mid{(plan.p1.x + plan.p2.x) / 2, (plan.p1.y + plan.p2.y) / 2};
    struct Case {
        const char* what;
        POINT p;
        int kind;
        // A cursor of 0 means the preview offers none at that point.
        unsigned cursor;
    } planCases[] = {
        {"lower-left handle corner", At(plan.p1, 5, -5), AREA_DRAG_LOWER_LEFT, IDC_SIZENESW},
        {"lower-left handle outside the area", At(plan.p1, -5, 5), AREA_DRAG_LOWER_LEFT, IDC_SIZENESW},
        {"upper-right handle", At(plan.p2, -4, 4), AREA_DRAG_UPPER_RIGHT, IDC_SIZENESW},
        {"inside", mid, AREA_DRAG_WHOLE, IDC_AREA_MOVE_CURSOR},
        {"just outside the handle", At(plan.p1, -6, 0), AREA_DRAG_NONE, 0u},
        {"outside", At(plan.p2, 10, 10), AREA_DRAG_NONE, 0u},
    };
    for (const Case& c : planCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.kind, plan.area.HitTest(c.p));
        EXPECT_EQ(c.cursor, plan.area.CursorAt(c.p));
    }
    EXPECT_EQ(1, plan.screen.m_cornerMarkers);
    // The last argument 0 makes the area fixed, which also takes the corner markers off the
    // screen.
    plan.area.Layout(plan.c1, plan.c2, 0);
    EXPECT_EQ(AREA_DRAG_NONE, plan.area.HitTest(plan.p1)) << "a fixed area has no handles";
    EXPECT_EQ(AREA_DRAG_NONE, plan.area.HitTest(mid));
    EXPECT_EQ(0, plan.screen.m_cornerMarkers);

    Fixture front(1);
    EXPECT_EQ(1, front.screen.m_heightsMode);
    // In the front view only the height decides within the band's width, so any x well inside 20
    // to 220 would do.
    EXPECT_EQ(AREA_DRAG_END_HEIGHT, front.area.HitTest(POINT{100, front.p1.y + 5}));
    EXPECT_EQ(AREA_DRAG_START_HEIGHT, front.area.HitTest(POINT{100, front.p2.y - 5}));
    EXPECT_EQ(AREA_DRAG_NONE, front.area.HitTest(POINT{22, front.p2.y}));  // beside the band's inset
    EXPECT_EQ(0u, front.area.CursorAt(POINT{100, front.p2.y}, 1));         // locked start height
    // Equal heights: both bands overlap, the end height wins.
    front.c2.z = front.c1.z;
    front.area.Layout(front.c1, front.c2, 1);
    EXPECT_EQ(AREA_DRAG_END_HEIGHT, front.area.HitTest(POINT{100, front.p1.y}));
}

TEST(AreaPreview, PlanViewEndsTheRotateTool) {
    Fixture f;
    // The result tells whether the view changed; the fixture is already in plan view, so this
    // returns 0.
    EXPECT_EQ(0, f.area.SetOrientation(AREA_VIEW_PLAN));
    EXPECT_EQ(1, f.area.SetOrientation(AREA_VIEW_FRONT));
    EXPECT_EQ(2, f.screen.m_viewDirection);
    f.area.SetToolMode(AREA_TOOL_ROTATE);
    EXPECT_EQ(1, f.screen.m_mouseMode);
    // Rotating is not available in plan view, so the tool falls back to pan and the screen's mouse
    // mode follows, from 1 to 2. Edit mode is 0.
    EXPECT_EQ(1, f.area.SetOrientation(AREA_VIEW_PLAN));
    EXPECT_EQ(AREA_TOOL_PAN, f.area.GetToolMode());
    EXPECT_EQ(2, f.screen.m_mouseMode);
    f.area.SetToolMode(AREA_TOOL_EDIT);
    EXPECT_EQ(0, f.screen.m_mouseMode);

    // The default policy does not allow the front view, so the request is refused with the same 0
    // as an unchanged view.
    CAreaPreview planOnly(tagAREAPOLICY{});
    EXPECT_EQ(0, planOnly.SetOrientation(AREA_VIEW_FRONT));
}

}  // namespace
