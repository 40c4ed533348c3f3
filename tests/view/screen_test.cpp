// Screens and their controllers: layout of the four panes, the splitter,
// the cameras, fitting and the decorations, headless through a recording
// 2-D engine and a fake view window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FakeDrawEngine.h"
#include "platform/StringTable.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

using V3 = tagTVECTOR<float>;

// Right and bottom are the last pixels inside, so this is 800 x 600 although right - left is 799.
// The split follows from it: the default ratio 0.5 gives 399.5 and 299.5, which round to the
// splitter point 400,300.
const RECT kClient{0, 0, 799, 599};
// A box with edges of 1000 around the origin. The expected camera distances, the near and far
// planes and the ortho windows below derive from it.
const V3 kEmptyMin(-500, -500, -500), kEmptyMax(500, 500, 500);

// Borrows the recording engine's own format, "left,top-right,bottom", so rectangles compare as
// text and a failing check prints readable numbers.
std::string Str(const RECT& r) {
    return CRecordingDrawEngine::Rect(r);
}

// A four-pane controller laid out in the 800 x 600 client around the
// empty-scene box.
struct Panes {
    // The engine and the host are declared before the controller that receives their addresses.
    // Members are destroyed in reverse order, so both still exist while the controller is torn
    // down.
    CNullDrawEngine engine;
    CFakeViewHost host;
    CGLViewMultiScreenCtrl ctrl;

    Panes() {
        ctrl.Init(&host, GLVIEW_ENGINE_SOFT, &engine);
        // Layout sets the cameras up around the box, and SetRect then hands the same client
        // rectangle on to the panes. Both come after Init, which supplies the host and the engine.
        ctrl.Layout(&kClient, kEmptyMin, kEmptyMax);
        ctrl.SetRect(&kClient);
    }
    // Pane numbers are the GLVIEW_VIEW_* values: 0 perspective at the upper right, 1 top at the
    // upper left, 2 front at the lower left, 3 side at the lower right.
    IGLViewScreen* Pane(int type) { return ctrl.GetScreen(type); }
};

// The eight corners of the unit cube as one point buffer.
void AddUnitCube(IGLViewVertexBufferCtrl& scene) {
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POINTS, 8, 0);
    // The three low bits of i are x, y and z: i = 5 is binary 101 and gives the corner (1, 0, 1).
    for (int i = 0; i < 8; ++i)
        b->SetVertex(i, float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1), 0);
    scene.AddBuffer(b, nullptr);
}

// Projects through the pane's transform as it is at the moment of the call, not through the NDC
// values stored in a buffer's vertices. The result therefore follows the latest pan, fit or
// rectangle.
POINT Pixel(IGLViewScreen* s, const V3& p) {
    V3 n;
    s->GetTransform()->WorldToNdc(p, n, nullptr);
    POINT out;
    s->GetTransform()->NdcToScreen(n, out);
    return out;
}

}  // namespace

TEST(ScreenLayout, FourPanesAroundTheSplitter) {
    Panes p;
    // Neighbouring panes share no pixel: the left ones end at 399 and the right ones start at 400,
    // the splitter's own x. The same holds for 299 and 300 downwards.
    const char* expected[4] = {"400,0-799,299", "0,0-399,299", "0,300-399,599", "400,300-799,599"};
    for (int i = 0; i < 4; ++i) {
        IGLViewScreen* s = p.Pane(i);
        EXPECT_EQ(Str(*s->GetRect()), expected[i]) << i;
        EXPECT_EQ(s->GetType(), i);
        tagGLVIEW_SCREEN_DECOR d;
        s->GetDecoration(&d);
        EXPECT_EQ(d.name, LoadString(GLVIEW_PANE_NAME_IDS[i]));
        EXPECT_EQ(d.triadMode, 1);
        EXPECT_EQ(s->GetDrawStyle(), GLVIEW_STYLE_WIRE);
    }
    const POINT sp = p.ctrl.GetSplitterPoint();
    EXPECT_EQ(sp.x, 400);
    EXPECT_EQ(sp.y, 300);
    EXPECT_EQ(p.ctrl.GetActiveScreen(), p.Pane(0));
    EXPECT_TRUE(p.Pane(0)->IsActive());
    EXPECT_EQ(LoadString(GLVIEW_PANE_NAME_IDS[0]), "Perspective");
}

TEST(ScreenLayout, DefaultCamerasLookDownMinusZFromFiveDiagonals) {
    Panes p;
    // Five times the box's space diagonal: 1000 * sqrt(3) is about 1732, so the eye stands about
    // 8660 from the target.
    const float e = 5.0f * 1000.0f * std::sqrt(3.0f);
    struct Row {
        int projection;
        float rx, ry, rz;
    };
    // Each row holds the projection (1 perspective, 0 parallel) and the turns about x, y and z in
    // degrees, in pane order.
    const Row rows[4] = {{1, 60, 0, -30}, {0, 0, 0, 0}, {0, 90, 0, 0}, {0, 90, 0, 90}};
    for (int i = 0; i < 4; ++i) {
        IGLViewScreen* s = p.Pane(i);
        EXPECT_EQ(s->GetProjection(), rows[i].projection) << i;
        float r[3];
        s->GetRotation(r);
        EXPECT_FLOAT_EQ(r[0], rows[i].rx);
        EXPECT_FLOAT_EQ(r[1], rows[i].ry);
        EXPECT_FLOAT_EQ(r[2], rows[i].rz);
        tagGLVIEW_VIEW_STATE st;
        s->GetViewState(&st);
        // Before the turns every pane stands at the same place.
        EXPECT_NEAR(st.baseEye.z, e, 0.5f);
        EXPECT_FLOAT_EQ(st.baseEye.x, 0.0f);
        EXPECT_FLOAT_EQ(st.camera.zFar, 2.0f * st.baseEye.z);
        EXPECT_FLOAT_EQ(st.camera.zNear, 0.2f * st.baseEye.z);
        // The view angle just spans half an edge, 500, at the eye's distance: 2 * atan(500 / 8660)
        // is about 0.115 radians.
        EXPECT_NEAR(st.camera.fov, 2.0f * std::atan2(500.0f, e), 1e-6f);
        // The pane's own rectangle set the aspect afterwards.
        EXPECT_NEAR(st.camera.aspect, 399.0f / 299.0f, 1e-6f);
    }
    // Top is not turned: it looks down -Z with Y up; its square window of
    // the box is widened to the pane's 400 x 300 pixels.
    const tagGLVIEW_CAMERA& top = p.Pane(GLVIEW_VIEW_TOP)->GetTransform()->GetCamera();
    EXPECT_NEAR(top.eye.z - top.target.z, e, 0.5f);
    EXPECT_FLOAT_EQ(top.eye.x, top.target.x);
    EXPECT_FLOAT_EQ(top.up.y, 1.0f);
    // The window uses the pixel counts, 500 * 400 / 300 = 666.67, while the aspect checked above
    // uses the coordinate differences, 399 / 299. That quotient would give 667.22 here, well
    // outside the tolerance.
    EXPECT_NEAR(top.left, -2000.0f / 3.0f, 0.01f);
    EXPECT_NEAR(top.right, 2000.0f / 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(top.top, 500.0f);
}

TEST(ScreenLayout, WaitsForAClientOfTwoByTwo) {
    CNullDrawEngine engine;
    CFakeViewHost host;
    CGLViewMultiScreenCtrl ctrl;
    ASSERT_EQ(ctrl.Init(&host, GLVIEW_ENGINE_SOFT, &engine), 1);
    // Right - left is 1 in both directions, which Layout turns down. It then leaves the transforms
    // without a camera and does not store the rectangle, hence the client of zeros below. A later
    // Layout with a usable size makes up for it.
    const RECT tiny{0, 0, 1, 1};
    ctrl.Layout(&tiny, kEmptyMin, kEmptyMax);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ctrl.GetScreen(i)->GetTransform()->IsSetUp());
    EXPECT_EQ(Str(ctrl.GetClientRect()), "0,0-0,0");
    ctrl.Layout(&kClient, kEmptyMin, kEmptyMax);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(ctrl.GetScreen(i)->GetTransform()->IsSetUp());
}

TEST(ScreenLayout, SingleScreenFillsTheClient) {
    CNullDrawEngine engine;
    CFakeViewHost host;
    CGLViewScreenCtrl ctrl;
    ASSERT_EQ(ctrl.Init(&host, GLVIEW_ENGINE_SOFT, &engine), 1);
    // Layout alone places the pane here; no SetRect follows before the rectangle is checked.
    ctrl.Layout(&kClient, kEmptyMin, kEmptyMax);
    ASSERT_EQ(ctrl.GetScreenCount(), 1);
    IGLViewScreen* s = ctrl.GetScreen(0);
    EXPECT_EQ(Str(*s->GetRect()), "0,0-799,599");
    EXPECT_EQ(s->GetProjection(), 1);
    EXPECT_EQ(ctrl.GetActiveScreen(), s);
    tagGLVIEW_SCREEN_DECOR d;
    s->GetDecoration(&d);
    EXPECT_STREQ(d.name, "");
    // The single controller leaves the mouse to the view.
    EXPECT_EQ(ctrl.MouseMove(10, 10, &host), 1);
    // The two results have opposite senses. MouseMove returns 1 when the view should handle the
    // move, whereas MouseUp returns 1 when a splitter drag has just ended.
    EXPECT_EQ(ctrl.MouseUp(10, 10, &host), 0);
    const POINT mid{400, 300};
    EXPECT_EQ(ctrl.SetCursor(&host, &mid), 0);
}

TEST(ScreenLayout, ScreenFromPointLeavesOutRightAndBottomEdges) {
    Panes p;
    struct Case {
        POINT at;
        int pane;  // -1 none
    } cases[] = {
        {{0, 0}, 1},    {{398, 298}, 1}, {{399, 0}, -1},  {{400, 0}, 0},   {{799, 10}, -1},
        {{0, 299}, -1}, {{0, 300}, 2},   {{400, 300}, 3}, {{798, 598}, 3}, {{799, 599}, -1},
    };
    for (const Case& c : cases) {
        // The test is half-open. Pane 1 reaches to x = 399 in its rectangle, yet 398 is the last x
        // that finds it; 399 finds no pane and 400 finds pane 0. The result is null where no pane
        // is hit.
        IGLViewScreen* s = p.ctrl.ScreenFromPoint(&c.at);
        EXPECT_EQ(s, c.pane < 0 ? nullptr : p.Pane(c.pane)) << c.at.x << "," << c.at.y;
    }
    // A click in a pane makes it the active one.
    p.ctrl.MouseDown(600, 500, &p.host);
    EXPECT_EQ(p.ctrl.GetActiveScreen(), p.Pane(GLVIEW_VIEW_SIDE));
    // The point 600,500 is 200 pixels from both bars, so the click selects the pane without
    // starting a drag or capturing the mouse.
    EXPECT_EQ(p.ctrl.GetDragMode(), GLVIEW_SPLIT_NONE);
    EXPECT_EQ(p.host.captures, 0);
}

TEST(Splitter, HitTestAndCursor) {
    Panes p;
    struct Case {
        POINT at;
        int hit;
        int cursor;
    } cases[] = {
        {{400, 300}, GLVIEW_SPLIT_BOTH, GLVIEW_CURSOR_SIZEALL},
        {{405, 295}, GLVIEW_SPLIT_BOTH, GLVIEW_CURSOR_SIZEALL},
        {{406, 300}, GLVIEW_SPLIT_HORIZONTAL, GLVIEW_CURSOR_SIZENS},
        {{100, 305}, GLVIEW_SPLIT_HORIZONTAL, GLVIEW_CURSOR_SIZENS},
        {{395, 306}, GLVIEW_SPLIT_VERTICAL, GLVIEW_CURSOR_SIZEWE},
        {{400, 10}, GLVIEW_SPLIT_VERTICAL, GLVIEW_CURSOR_SIZEWE},
        {{394, 100}, GLVIEW_SPLIT_NONE, 0},
    };
    // A bar is hit up to 5 pixels from the splitter point 400,300. At 405,295 both distances are
    // 5, so both bars are caught; at 406,300 the vertical bar is 6 away and the horizontal one
    // remains; at 394,100 neither is near enough.
    for (const Case& c : cases) {
        EXPECT_EQ(p.ctrl.SplitterHitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
        // Cleared for each case so that a cursor left by the previous one cannot satisfy the
        // check. The last case also shows that a miss leaves the host's cursor alone.
        p.host.cursor = 0;
        EXPECT_EQ(p.ctrl.SetCursor(&p.host, &c.at), c.cursor ? 1 : 0);
        EXPECT_EQ(p.host.cursor, c.cursor);
    }
}

TEST(Splitter, ScriptedDragsSetTheRatios) {
    struct Case {
        POINT down, up;
        float rx, ry;
    } cases[] = {
        // The vertical bar alone: y keeps its rounded point but is
        // recomputed from it.
        {{400, 100}, {500, 120}, 500.0f / 799.0f, 300.0f / 599.0f},
        {{100, 303}, {90, 450}, 400.0f / 799.0f, 447.0f / 599.0f},
        {{402, 298}, {200, 100}, 198.0f / 799.0f, 102.0f / 599.0f},
        // Beyond the window the splitter stops at the client's edges.
        {{400, 300}, {5000, -50}, 1.0f, 0.0f},
        {{400, 300}, {-900, 4000}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A new controller for each case, because the ratios outlast a drag and the cases count on
        // the splitter starting at 400,300.
        Panes p;
        // The distance between the grabbed point and the splitter is kept during the drag.
        // Grabbing at 402,298 and releasing at 200,100 moves the splitter by -202,-198, from
        // 400,300 to 198,102, and the ratios are those numbers over 799 and 599.
        p.ctrl.MouseDown(c.down.x, c.down.y, &p.host);
        EXPECT_EQ(p.host.captures, 1);
        // The moved flag stays 0 while the drag runs; it is set by the time the mouse-up has been
        // handled.
        EXPECT_EQ(p.ctrl.IsSplitterMoved(), 0);
        // A result of 0 means that the splitter has used the move and the view must not act on it
        // as well.
        EXPECT_EQ(p.ctrl.MouseMove((c.down.x + c.up.x) / 2, (c.down.y + c.up.y) / 2, &p.host), 0);
        EXPECT_EQ(p.ctrl.MouseMove(c.up.x, c.up.y, &p.host), 0);
        // One repaint for each of the two moves; the mouse-down asked for none.
        EXPECT_EQ(p.host.repaints, 2);
        EXPECT_EQ(p.ctrl.MouseUp(c.up.x, c.up.y, &p.host), 1);
        EXPECT_EQ(p.host.releases, 1);
        float rx, ry;
        p.ctrl.GetSplitterRatio(&rx, &ry);
        EXPECT_FLOAT_EQ(rx, c.rx) << c.up.x;
        EXPECT_FLOAT_EQ(ry, c.ry) << c.up.y;
        EXPECT_EQ(p.ctrl.IsSplitterMoved(), 1);
        EXPECT_EQ(p.ctrl.GetDragMode(), GLVIEW_SPLIT_NONE);
        EXPECT_FALSE(p.ctrl.GetDragOverlay().active);
        // The next mouse-down clears the moved flag; away from the bars the
        // view keeps the mouse.
        p.ctrl.MouseDown(600, 500, &p.host);
        EXPECT_EQ(p.ctrl.IsSplitterMoved(), 0);
        EXPECT_EQ(p.ctrl.MouseMove(610, 505, &p.host), 1);
        EXPECT_EQ(p.ctrl.MouseUp(610, 505, &p.host), 0);
    }
}

TEST(Splitter, DragKeepsTheLinesAsOverlay) {
    Panes p;
    // Grabbed one pixel right of and one above the splitter point. The later positions keep that
    // distance: the mouse at 411,289 puts the splitter at 410,290, and 431,279 puts it at 430,280.
    p.ctrl.MouseDown(401, 299, &p.host);
    p.ctrl.MouseMove(411, 289, &p.host);
    p.ctrl.MouseMove(431, 279, &p.host);
    // A reference to the controller's overlay, which holds two sets of lines: those of the latest
    // move and those of the move before it.
    const tagGLVIEW_SPLITTER_OVERLAY& o = p.ctrl.GetDragOverlay();
    ASSERT_TRUE(o.active);
    // Joins the segments in stored order: left and right part of the horizontal bar, then upper
    // and lower part of the vertical one.
    const auto lines = [](const tagGLVIEW_SPLITTER_LINES& l) {
        std::string s;
        for (int i = 0; i < l.count; ++i)
            s += CRecordingDrawEngine::Point(l.from[i].x, l.from[i].y) + "-" +
                 CRecordingDrawEngine::Point(l.to[i].x, l.to[i].y) + " ";
        return s;
    };
    // The crossing pixel is left out of both lines.
    EXPECT_EQ(lines(o.previous), "0,290-410,290 411,290-800,290 410,0-410,290 410,291-410,600 ");
    // The end point of a segment is not part of it: 0 to 430 stops at 429 and the next part starts
    // at 431. For the same reason the outer ends are 800 and 600, one past the client.
    EXPECT_EQ(lines(o.current), "0,280-430,280 431,280-800,280 430,0-430,280 430,281-430,600 ");
    // Nothing of it reaches the window itself: the view repaints.
    EXPECT_EQ(p.host.repaints, 2);
}

TEST(Splitter, MaximisedPaneHasNoSplitter) {
    Panes p;
    p.ctrl.SetMaximizedPane(GLVIEW_VIEW_FRONT);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.Pane(i)->IsVisible(), i == GLVIEW_VIEW_FRONT ? 1 : 0);
    EXPECT_EQ(Str(*p.Pane(GLVIEW_VIEW_FRONT)->GetRect()), "0,0-799,599");
    // Maximising a pane also makes it the active one.
    EXPECT_EQ(p.ctrl.GetActiveScreen(), p.Pane(GLVIEW_VIEW_FRONT));
    const POINT at{400, 300};
    // This point is the crossing of the bars in the four-pane layout, so the miss comes from the
    // maximised state and not from the position.
    EXPECT_EQ(p.ctrl.SplitterHitTest(at), GLVIEW_SPLIT_NONE);
    EXPECT_EQ(p.ctrl.SetCursor(&p.host, &at), 0);
    p.ctrl.MouseDown(400, 300, &p.host);
    EXPECT_EQ(p.host.captures, 0);
    EXPECT_EQ(p.ctrl.MouseMove(420, 320, &p.host), 1);
    EXPECT_EQ(p.ctrl.MouseUp(420, 320, &p.host), 0);
    CRecordingDrawEngine rec;
    p.ctrl.DrawDecorations(&rec, &p.host);
    // The bars are drawn inverted, in raster mode 5, so a record without "rop 5" shows that no bar
    // was drawn.
    for (const std::string& c : rec.calls)
        EXPECT_EQ(c.find("rop 5"), std::string::npos) << c;

    // A pane number out of range is kept and changes nothing else; the
    // whole client then goes to the first visible pane.
    p.ctrl.SetMaximizedPane(7);
    EXPECT_EQ(p.ctrl.GetMaximizedPane(), 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.Pane(i)->IsVisible(), i == GLVIEW_VIEW_FRONT ? 1 : 0);
    const RECT smaller{0, 0, 639, 479};
    p.ctrl.SetRect(&smaller);
    EXPECT_EQ(Str(*p.Pane(GLVIEW_VIEW_FRONT)->GetRect()), "0,0-639,479");

    p.ctrl.SetMaximizedPane(-1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p.Pane(i)->IsVisible());
    // The panes return to the layout of the latest client, 640 x 480, without another SetRect. The
    // kept ratio 0.5 gives 319.5 and 239.5, rounded to 320 and 240.
    EXPECT_EQ(Str(*p.Pane(GLVIEW_VIEW_SIDE)->GetRect()), "320,240-639,479");
}

TEST(Screen, NewRectangleKeepsTheScale) {
    Panes p;
    IGLViewScreen* top = p.Pane(GLVIEW_VIEW_TOP);
    // A reference, so c shows the camera after each SetRect below. The values to compare with,
    // such as h0, w1 and aspect, are copied out before the next change.
    const tagGLVIEW_CAMERA& c = top->GetTransform()->GetCamera();
    const float h0 = c.top - c.bottom;
    // Wider: the height (the scale) stays, the width follows the aspect.
    const RECT wider{0, 0, 599, 299};
    top->SetRect(&wider);
    EXPECT_FLOAT_EQ(c.top - c.bottom, h0);
    // With a height of 1000 the width becomes 1000 * 599 / 299, about 2003.3.
    EXPECT_NEAR(c.right - c.left, h0 * 599.0f / 299.0f, 0.01f);
    EXPECT_NEAR(c.aspect, 599.0f / 299.0f, 1e-6f);
    const float w1 = c.right - c.left;
    // Taller alone: the width stays.
    const RECT taller{0, 0, 599, 499};
    top->SetRect(&taller);
    EXPECT_FLOAT_EQ(c.right - c.left, w1);
    EXPECT_NEAR(c.top - c.bottom, w1 * 499.0f / 599.0f, 0.01f);
    EXPECT_TRUE(top->GetTransform()->IsViewportChanged());
    // A pane squeezed to nothing keeps aspect and window.
    const float aspect = c.aspect, left = c.left;
    // Top equals bottom, so the height is 0 and an aspect computed from it would divide by zero.
    // The rectangle is stored all the same, and IsScreenDrawable reports the pane as not drawable.
    const RECT flat{0, 10, 599, 10};
    top->SetRect(&flat);
    EXPECT_EQ(c.aspect, aspect);
    EXPECT_EQ(c.left, left);
    EXPECT_EQ(Str(*top->GetRect()), "0,10-599,10");
    EXPECT_FALSE(IsScreenDrawable(top));
}

TEST(Screen, FitViewFramesTheCubeInsideTheMargin) {
    Panes p;
    CGLViewMultiVertexBufferCtrl scene;
    AddUnitCube(scene);
    // As the view does it: the cameras are set around the scene's bounds.
    p.ctrl.Layout(&kClient, V3(0, 0, 0), V3(1, 1, 1));
    const int margin[2] = {10, 10};
    // Projection comes before the fit, so that the vertices carry their positions for each pane
    // under the cameras just laid out.
    p.ctrl.ProjectBuffers(&scene, 1);
    p.ctrl.FitView(&scene, margin);
    for (int i = 0; i < 4; ++i) {
        IGLViewScreen* s = p.Pane(i);
        const RECT r = *s->GetRect();
        // Start values beyond any expected pixel, so the first corner replaces all four. 1 << 30
        // and its negative both fit an int.
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -x0, y1 = -x0;
        for (int k = 0; k < 8; ++k) {
            const POINT q = Pixel(s, V3(float(k & 1), float((k >> 1) & 1), float((k >> 2) & 1)));
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(x0) + "," + std::to_string(y0) + "-" +
                     std::to_string(x1) + "," + std::to_string(y1));
        // Two pixels of slack on each side for rounding. In pane 1, 0,0-399,299, the corners must
        // lie within 8 to 391 across and 8 to 291 down.
        EXPECT_GE(x0, r.left + 10 - 2);
        EXPECT_GE(y0, r.top + 10 - 2);
        EXPECT_LE(x1, r.right - 10 + 2);
        EXPECT_LE(y1, r.bottom - 10 + 2);
        // It fills the area along one direction at least.
        const bool touchesX = x0 <= r.left + 10 + 2 && x1 >= r.right - 10 - 2;
        const bool touchesY = y0 <= r.top + 10 + 2 && y1 >= r.bottom - 10 - 2;
        // Width and height scale together, so the tighter direction decides the fit and the other
        // may keep spare room. Asking for both would fail wherever the cube's outline and the pane
        // differ in shape.
        EXPECT_TRUE(touchesX || touchesY);
    }
}

TEST(Screen, FitViewOfAnEmptySceneOnlyResetsTheOffsets) {
    Panes p;
    CGLViewMultiVertexBufferCtrl scene;
    IGLViewScreen* s = p.Pane(GLVIEW_VIEW_FRONT);
    // Both points lie inside the front pane, 0,300-399,599. Pan and MoveTarget use them in
    // opposite directions, and each leaves an offset for FitView to clear.
    const POINT a{100, 400}, b{130, 420};
    s->Pan(&a, &b);
    s->MoveTarget(&b, &a);
    // Copied by value; a reference would show the camera after the fit and make the comparisons
    // below meaningless.
    const tagGLVIEW_CAMERA before = s->GetTransform()->GetCamera();
    ASSERT_FALSE(s->GetTransform()->GetPanOffset().IsZero());
    s->FitView(&scene, nullptr);
    EXPECT_TRUE(s->GetPanOffset()->IsZero());
    EXPECT_TRUE(s->GetTransform()->GetTargetOffset().IsZero());
    const tagGLVIEW_CAMERA& after = s->GetTransform()->GetCamera();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.fov, before.fov);
}

TEST(Screen, NewTransformKeepsThePicture) {
    Panes p;
    IGLViewScreen* s = p.Pane(GLVIEW_VIEW_PERSPECTIVE);
    const POINT a{500, 100}, b{520, 140};
    s->Pan(&a, &b);
    // The pan and the turn move the pane away from its default camera, so a new transform that
    // merely started from defaults would fail the comparison.
    s->RotateZ(15.0f);
    float view[16], proj[16];
    s->GetViewMatrix(view);
    s->GetProjectionMatrix(proj);
    const POINT before = Pixel(s, V3(100, 200, 300));
    // Switching the engine type replaces the transform object inside the same pane. The pane
    // pointer s stays usable, and the transform is fetched through it again.
    p.ctrl.AttachEngine(&p.host, GLVIEW_ENGINE_OPENGL, &p.engine);
    EXPECT_NE(dynamic_cast<C3DOpenGLTransform*>(s->GetTransform()), nullptr);
    float view2[16], proj2[16];
    s->GetViewMatrix(view2);
    s->GetProjectionMatrix(proj2);
    // Compared byte for byte, without a tolerance: the state has to be carried over exactly, not
    // recomputed with rounding.
    EXPECT_EQ(std::memcmp(view, view2, sizeof view), 0);
    EXPECT_EQ(std::memcmp(proj, proj2, sizeof proj), 0);
    // The matrices say nothing about the pane's place in the window; the pixel shows that the
    // viewport was carried over too.
    const POINT after = Pixel(s, V3(100, 200, 300));
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    // Any other engine type makes the software camera.
    s->CreateTransform(5);
    EXPECT_NE(dynamic_cast<C3DSoftTransform*>(s->GetTransform()), nullptr);
}

TEST(Decorations, LabelsTriadsAndSplitterLines) {
    Panes p;
    tagGLVIEW_SCREEN_FONTS f;
    // Reading the settings first fills the whole structure, so fields left untouched below go back
    // with their defaults. inactiveBack is one: it returns as C0C0C0 in Top's label.
    p.ctrl.GetTextSettings(&f);
    EXPECT_EQ(f.xColor, 0x0000FFu);
    EXPECT_EQ(f.activeBack, 0x00FFFFu);
    EXPECT_EQ(f.inactiveBack, 0xC0C0C0u);
    EXPECT_EQ(f.textStyle1.align, 14);
    EXPECT_STREQ(f.nameFontDesc.face, "System");
    // The main view's settings, filled field by field.
    std::strcpy(f.nameFontDesc.face, "Tahoma");
    f.nameFontDesc.bold = 1;
    std::strcpy(f.labelFontDesc.face, "Tahoma");
    f.activeText = 0x00FFFF;
    f.activeBack = 0xFF00FF;
    f.activeTransparent = 0;
    f.inactiveText = 0x404040;
    f.inactiveTransparent = 1;
    p.ctrl.SetTextSettings(&p.host, &f);
    tagGLVIEW_SCREEN_FONTS back;
    p.ctrl.GetTextSettings(&back);
    // Only the descriptions were filled in above; the handle shows that SetTextSettings made a
    // font from them, with its own copy of the description.
    EXPECT_NE(back.nameFont.handle, nullptr);
    EXPECT_EQ(back.nameFont.desc.bold, 1);

    CRecordingDrawEngine rec;
    p.ctrl.DrawDecorations(&rec, &p.host);
    // The active pane 0 comes first: clipping to its rectangle, then the font, then the label.
    // activeTransparent = 0 appears in the record as "opaque", and inactiveTransparent = 1 as
    // "clear".
    const std::vector<std::string> first(rec.calls.begin(), rec.calls.begin() + 4);
    const std::vector<std::string> label = {"clip 400,0-799,299", "font Tahoma",
                                            "text 400,0 \" Perspective \" 00FFFF on FF00FF opaque",
                                            "font Tahoma"};
    EXPECT_EQ(first, label);
    // Looks for a whole recorded call, not a part of one. It holds rec by reference and so also
    // serves after the record is cleared and refilled.
    const auto has = [&rec](const std::string& s) {
        return std::find(rec.calls.begin(), rec.calls.end(), s) != rec.calls.end();
    };
    EXPECT_TRUE(has("text 0,0 \" Top \" 404040 on C0C0C0 clear"));
    // Top looks along -Z: X and Y 19 pixels (5 mm) from the origin 30
    // pixels (8 mm) inside the lower-left corner; Z points at the viewer
    // and is left out.
    EXPECT_TRUE(has("line 30,269 49,269 rop 2"));
    // Top's rectangle ends at 299, so the origin's y is 299 - 30 = 269. The arm runs upwards,
    // towards smaller y, to 269 - 19 = 250.
    EXPECT_TRUE(has("line 30,269 30,250 rop 2"));
    EXPECT_TRUE(has("text 49,269 \"X\" 0000FF on A0A0A0 clear"));
    const int zLabels = int(std::count_if(rec.calls.begin(), rec.calls.end(), [](const std::string& s) {
        return s.find("\"Z\"") != std::string::npos;
    }));
    EXPECT_EQ(zLabels, 3);  // every pane but Top
    // The splitter last, inverted.
    const std::vector<std::string> tail(rec.calls.end() - 9, rec.calls.end());
    // Inverting a pixel twice restores it. The vertical bar therefore covers the crossing alone,
    // and the horizontal one stops at 400 and resumes at 401. The closing "rop 2" puts the normal
    // raster mode back for whatever is drawn next.
    const std::vector<std::string> splitter = {"rop 5",
                                               "pen 1 000000",
                                               "select pen",
                                               "line 400,0 400,600 rop 5",
                                               "line 0,300 400,300 rop 5",
                                               "line 401,300 799,300 rop 5",
                                               "deselect pen",
                                               "delete pen",
                                               "rop 2"};
    EXPECT_EQ(tail, splitter);

    // Twice the pixel density, twice the pixels.
    p.host.ppi = 192;
    // Without this the lines recorded at the first density would still be in the list and could
    // satisfy the search.
    rec.calls.clear();
    p.ctrl.DrawDecorations(&rec, &p.host);
    // At 192 pixels per inch 8 mm is 60.5 and 5 mm is 37.8, giving 60 and 38: the origin is 60,
    // 299 - 60 = 239, and the arms end at 98 and 201.
    EXPECT_TRUE(has("line 60,239 98,239 rop 2"));
    EXPECT_TRUE(has("line 60,239 60,201 rop 2"));
}

TEST(Decorations, FontsFollowTheEngine) {
    CNullDrawEngine engine;
    CFakeViewHost host;
    CGLViewMultiScreenCtrl ctrl;
    ctrl.Init(&host, GLVIEW_ENGINE_SOFT, &engine);
    tagGLVIEW_SCREEN_FONTS f;
    ctrl.GetTextSettings(&f);
    EXPECT_NE(f.nameFont.handle, nullptr);
    EXPECT_NE(f.labelFont.handle, nullptr);
    // The fonts belong to the attached engine, so attaching none has to clear both handles; a
    // handle kept here would outlive its engine's use.
    ctrl.AttachEngine(&host, GLVIEW_ENGINE_SOFT, nullptr);
    ctrl.GetTextSettings(&f);
    EXPECT_EQ(f.nameFont.handle, nullptr);
    EXPECT_EQ(f.labelFont.handle, nullptr);
}

TEST(ScreenLayout, SplitterAtTheEdgeLeavesNoNonFinitePixel) {
    Panes p;
    CGLViewMultiVertexBufferCtrl scene;
    AddUnitCube(scene);
    const float rx = 1.0f, ry = 0.5f;
    // The splitter goes to x = 799, the last pixel column, so the two right-hand panes run from
    // 799 to 799 and have no width. Setting the ratio from code raises the moved flag just as a
    // drag does.
    p.ctrl.SetSplitterRatio(&rx, &ry);
    EXPECT_EQ(p.ctrl.IsSplitterMoved(), 1);
    EXPECT_EQ(
        p.Pane(GLVIEW_VIEW_PERSPECTIVE)->GetRect()->right - p.Pane(GLVIEW_VIEW_PERSPECTIVE)->GetRect()->left,
        0);
    p.ctrl.Layout(&kClient, kEmptyMin, kEmptyMax);
    p.ctrl.ProjectBuffers(&scene, 1);
    const int margin[2] = {10, 10};
    p.ctrl.FitView(&scene, margin);
    // Projected again because the fit changes the cameras; the NDC values checked below must
    // belong to the final ones.
    p.ctrl.ProjectBuffers(&scene, 1);
    CRecordingDrawEngine rec;
    p.ctrl.DrawDecorations(&rec, &p.host);
    IGLViewVertexArray* va = (*scene.Begin())->GetVertexArray();
    for (int i = 0; i < 4; ++i) {
        const tagGLVIEW_CAMERA& c = p.Pane(i)->GetTransform()->GetCamera();
        EXPECT_TRUE(std::isfinite(c.aspect) && std::isfinite(c.fov) && std::isfinite(c.left)) << i;
        for (int k = 0; k < va->GetCount(); ++k) {
            // Each vertex stores one NDC position per pane, indexed by the pane number, including
            // the panes without width.
            const V3* n = va->GetAt(k)->GetNdc(i);
            EXPECT_TRUE(std::isfinite(n->x) && std::isfinite(n->y) && std::isfinite(n->z)) << i << " " << k;
        }
    }
    // The squeezed panes are neither clipped to nor decorated.
    for (const std::string& c : rec.calls)
        EXPECT_EQ(c.find("clip 799"), std::string::npos) << c;
}

TEST(ScreenLayout, AlignedOrthoPanesShareTheirScale) {
    Panes p;
    IGLViewScreen* top = p.Pane(GLVIEW_VIEW_TOP);
    IGLViewScreen* front = p.Pane(GLVIEW_VIEW_FRONT);
    IGLViewScreen* side = p.Pane(GLVIEW_VIEW_SIDE);
    const POINT a{200, 150}, b{220, 150};
    top->Zoom(&a, &b);
    top->Pan(&a, &b);
    // Top leads: Front takes over its width and horizontal pan, and Side then matches Front's
    // height.
    p.ctrl.AlignOrthoViews(top);
    const auto width = [](IGLViewScreen* s) {
        const tagGLVIEW_CAMERA& c = s->GetTransform()->GetCamera();
        return c.right - c.left;
    };
    const auto height = [](IGLViewScreen* s) {
        const tagGLVIEW_CAMERA& c = s->GetTransform()->GetCamera();
        return c.top - c.bottom;
    };
    EXPECT_NEAR(width(front), width(top), 1e-3f);
    EXPECT_NEAR(height(side), height(front), 1e-3f);
    EXPECT_FLOAT_EQ(front->GetPanOffset()->x, top->GetPanOffset()->x);
    // Top shows Y upwards while Side shows it across, so Top's vertical pan becomes Side's
    // horizontal one.
    EXPECT_FLOAT_EQ(side->GetPanOffset()->x, top->GetPanOffset()->y);
    // Without a changed pane the windows only grow.
    const POINT c{200, 450}, d{200, 300};
    front->Zoom(&c, &d);
    // Taken before aligning, since the call changes both widths. With no leading pane the wider of
    // the two windows wins.
    const float grown = std::max(width(front), width(top));
    p.ctrl.AlignOrthoViews(nullptr);
    EXPECT_NEAR(width(top), grown, 1e-3f);
    EXPECT_NEAR(width(front), grown, 1e-3f);
}

TEST(Splitter, DragInAnEmptyClientKeepsFiniteRatios) {
    CNullDrawEngine engine;
    CFakeViewHost host;
    CGLViewMultiScreenCtrl ctrl;
    ctrl.Init(&host, GLVIEW_ENGINE_SOFT, &engine);
    const RECT none{0, 0, 0, 0};
    // With a client of no size the splitter point is 0,0, so the click there catches both bars and
    // starts a real drag.
    ctrl.SetRect(&none);
    // The splitter point is the corner; the ratios would divide by 0.
    ctrl.MouseDown(0, 0, &host);
    ASSERT_EQ(ctrl.GetDragMode(), GLVIEW_SPLIT_BOTH);
    EXPECT_EQ(ctrl.MouseUp(3, 3, &host), 1);
    float rx, ry;
    ctrl.GetSplitterRatio(&rx, &ry);
    // The default ratios survive the drag. Dividing by the client's extent of 0 would give
    // infinity or NaN, which would then spread into later layouts.
    EXPECT_FLOAT_EQ(rx, 0.5f);
    EXPECT_FLOAT_EQ(ry, 0.5f);
}
