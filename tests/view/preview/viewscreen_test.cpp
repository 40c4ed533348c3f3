// The preview's camera, wire frames, fitting, arrows and mouse.

#include <gtest/gtest.h>

#include <cmath>

#include "core/AppContext.h"
#include "ui/Dialog.h"
#include "ui/HeadlessHost.h"
#include "view/preview/PreviewFixture.h"

namespace viewscreen_test {

namespace {

// Checks the preview base class from camera set-up to painted pixels and mouse handling. A test
// gives the screen a rectangle, adds meshes, picks a view direction and then reads the camera, or
// paints into a RasterSurface and looks for ink. Mouse points are in dialog coordinates while
// image pixels count from the preview's corner, so the rectangle starts at (10, 20) to keep the
// two apart. The PreviewMouse tests also need an application context, whose settings say which
// modifier keys rotate, move or zoom. The last test runs a preview inside a dialog on a headless
// host.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
const RECT kRect{10, 20, 310, 220};  // 300 x 200 in the dialog

// The world height of the view window; the absolute value makes it independent of which of top and
// bottom is larger.
float WindowHeight(const CViewScreen& s) {
    const tagGLVIEW_CAMERA& c = s.GetCamera()->GetCamera();
    return std::fabs(c.top - c.bottom);
}

TEST(ViewScreen, EmptyPreviewFramesTheThousandBox) {
    CViewScreen s;
    ASSERT_EQ(s.InitScreen(kRect), 1);
    s.SetViewDirection(1);
    const tagGLVIEW_CAMERA& c = s.GetCamera()->GetCamera();
    // The diagonal of a cube of side 1000, about 1732. The eye stands 5 diagonals away with the
    // clip planes at 1 and 10, so the target lies well between them.
    const float d = std::sqrt(3.0f) * 1000.0f;
    EXPECT_NEAR(c.target.x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.target.z, 0.0f, 1e-3f);
    EXPECT_NEAR(c.eye.z, 5.0f * d, 0.5f);
    EXPECT_NEAR(c.zFar, 10.0f * d, 1.0f);
    EXPECT_NEAR(c.zNear, d, 0.1f);
    // Nothing to fit: the window is the box widened to 300 : 200.
    EXPECT_NEAR(c.right - c.left, 1500.0f, 0.5f);
    EXPECT_NEAR(c.top - c.bottom, 1000.0f, 0.5f);
    RasterSurface image;
    EXPECT_EQ(s.PaintScreen(image), 1);
    EXPECT_EQ(image.GetWidth(), 300);
    EXPECT_EQ(image.GetHeight(), 200);
}

TEST(ViewScreen, ResetCameraOrientations) {
    // Direction from the target to the eye and the projection of each view.
    struct Case {
        int orientation;
        int projection;
        double ex, ey, ez;
    };
    // The sine of 60 degrees. Tilting +Z by 60 about X gives (0, -0.866, 0.5); turning that by 30
    // about Z gives (0.433, -0.75, 0.5), the eye direction of the perspective view.
    const double s60 = std::sqrt(3.0) / 2.0;
    const Case cases[] = {
        {1, 0, 0, 0, 1},                     // top: from +Z
        {2, 0, 0, -1, 0},                    // front: from -Y
        {3, 0, 1, 0, 0},                     // side: from +X
        {0, 1, s60 * 0.5, -s60 * s60, 0.5},  // X 60, then Z 30
        {7, 1, s60 * 0.5, -s60 * s60, 0.5},  // anything else is the perspective
    };
    // Off-centre on purpose: the middle is (10, 10, 5), so a camera aimed at the origin would
    // fail.
    auto g = MakeQuad(-10, -20, 30, 40, 5);
    for (const Case& k : cases) {
        CViewScreen s;
        ASSERT_EQ(s.InitScreen(kRect), 1);
        s.AddDrawObject(g.get(), kBlack, 0x00FF00);
        // Sets the field and calls ResetCamera directly, which tests the orientation without
        // SetViewDirection.
        s.m_viewDirection = k.orientation;
        s.ResetCamera();
        const tagGLVIEW_CAMERA& c = s.GetCamera()->GetCamera();
        EXPECT_EQ(c.projection, k.projection) << k.orientation;
        const double dx = c.eye.x - c.target.x, dy = c.eye.y - c.target.y, dz = c.eye.z - c.target.z;
        // The eye's distance depends on the size of the model, so only the unit direction is
        // compared.
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        EXPECT_NEAR(dx / len, k.ex, 1e-4) << k.orientation;
        EXPECT_NEAR(dy / len, k.ey, 1e-4) << k.orientation;
        EXPECT_NEAR(dz / len, k.ez, 1e-4) << k.orientation;
        // The target is the middle of the model's box.
        EXPECT_NEAR(c.target.x, 10.0f, 1e-3f);
        EXPECT_NEAR(c.target.y, 10.0f, 1e-3f);
        EXPECT_NEAR(c.target.z, 5.0f, 1e-3f);
    }
}

TEST(ViewScreen, FitViewLeavesThirtyPixels) {
    // A 100 x 100 square seen from above in 300 x 200: the height binds, so
    // the square spans 140 pixels between 30-pixel margins, centred.
    auto g = MakeQuad(0, 0, 100, 100);
    CViewScreen s;
    ASSERT_EQ(s.InitScreen(kRect), 1);
    // InkBox takes in every pixel that is not white, and arrows would widen the box.
    s.m_showArrows = 0;
    s.AddDrawObject(g.get(), kBlack, 0x00FF00);
    s.SetViewDirection(1);
    RasterSurface image;
    ASSERT_EQ(s.PaintScreen(image), 1);
    const RECT ink = InkBox(image);
    EXPECT_NEAR(ink.top, 30, 1);
    EXPECT_NEAR(ink.bottom, 169, 1);
    // 140 pixels centred in 300 leave (300 - 140) / 2 = 80 on the left and end at 219.
    EXPECT_NEAR(ink.left, 80, 1);
    EXPECT_NEAR(ink.right, 219, 1);

    // A wide strip: the width binds.
    auto wide = MakeQuad(0, 0, 300, 10);
    CViewScreen w;
    ASSERT_EQ(w.InitScreen(kRect), 1);
    w.m_showArrows = 0;
    w.AddDrawObject(wide.get(), kBlack, 0x00FF00);
    w.SetViewDirection(1);
    ASSERT_EQ(w.PaintScreen(image), 1);
    const RECT wink = InkBox(image);
    // 300 units over 300 - 60 = 240 pixels is 0.8 pixel per unit, so the strip is only 8 pixels
    // high and the height does not bind.
    EXPECT_NEAR(wink.left, 30, 1);
    EXPECT_NEAR(wink.right, 269, 1);

    // In perspective the model lands inside the margins and touches one.
    CViewScreen p;
    ASSERT_EQ(p.InitScreen(kRect), 1);
    p.m_showArrows = 0;
    // No view direction is set: a new preview starts in the perspective view.
    p.AddDrawObject(g.get(), kBlack, 0x00FF00);
    ASSERT_EQ(p.PaintScreen(image), 1);
    const RECT pink = InkBox(image);
    EXPECT_GE(pink.left, 27);
    EXPECT_GE(pink.top, 27);
    EXPECT_LE(pink.right, 272);
    EXPECT_LE(pink.bottom, 172);
    // The smallest of the four margins. It must come near 30, or the model would be fitted too
    // small; the checks above catch one that is too large.
    const int least = std::min(std::min(pink.left, pink.top), std::min(299 - pink.right, 199 - pink.bottom));
    EXPECT_LE(least, 34);
}

TEST(ViewScreen, FaceModeTwoDrawsOnlyFacesTurnedToTheViewer) {
    // Seen from +Z the first quad is counter-clockwise and the second clockwise. The gap of 20
    // between them keeps their edges apart.
    auto front = MakeQuad(0, 0, 40, 40, 0, false);
    auto back = MakeQuad(60, 0, 100, 40, 0, true);
    for (int mode : {1, 2}) {
        CViewScreen s;
        ASSERT_EQ(s.InitScreen(kRect), 1);
        s.m_showArrows = 0;
        s.AddDrawObject(front.get(), kBlack, 0x00FF00);
        s.AddDrawObject(back.get(), kBlack, 0x00FF00);
        s.SetViewDirection(1);
        for (int i = 0; i < 2; ++i)
            s.GetDrawObjects()->GetAt(i)->faceMode = mode;
        RasterSurface image;
        ASSERT_EQ(s.PaintScreen(image), 1);
        const POINT a = s.WorldToScreen(CVector(20, 0, 0));  // bottom edge of the front face
        const POINT b = s.WorldToScreen(CVector(80, 0, 0));  // bottom edge of the back face
        EXPECT_GT(CountColour(image, a.x, a.y, 1, kBlack), 0) << mode;
        // The back face is drawn in mode 1 and skipped in mode 2; the front face is drawn in both.
        EXPECT_EQ(CountColour(image, b.x, b.y, 1, kBlack) > 0, mode == 1) << mode;
    }
}

TEST(ViewScreen, FaceWithEveryVertexOutsideIsNotDrawn) {
    auto g = MakeQuad(0, 0, 100, 100);
    CViewScreen s;
    ASSERT_EQ(s.InitScreen(kRect), 1);
    s.AddDrawObject(g.get(), kBlack, 0x00FF00);
    s.SetViewDirection(1);
    CDrawObject* o = s.GetDrawObjects()->GetAt(0);
    // c0 is the lower-left corner and c1 the upper-right one. Pixel rows grow downwards, so c1.y
    // is the smaller and serves as the top of the clip rectangle.
    const POINT c0 = s.WorldToScreen(CVector(0, 0, 0)), c1 = s.WorldToScreen(CVector(100, 100, 0));
    RasterSurface image;
    const RECT all{0, 0, 299, 199};
    struct Case {
        RECT clip;
        bool drawn;
    };
    // Clip rectangles inside the square hold no corner; one around a corner does.
    const Case cases[] = {
        {RECT{c0.x + 10, c1.y + 10, c1.x - 10, c0.y - 10}, false},
        {RECT{c0.x - 2, c0.y - 2, c0.x + 3, c0.y + 3}, true},
        {RECT{0, 0, 300, 200}, true},
    };
    for (const Case& k : cases) {
        image.Create(nullptr, &all);
        // Wipes the lines of the round before.
        image.Fill(kWhite);
        Raster2D dc(&image);
        o->clip = k.clip;
        o->Draw(dc, *s.GetCamera());
        // The probe is the middle of the bottom edge, far outside the small clip rectangle round
        // the corner. It is still drawn there: the clip picks whole faces by their vertices and
        // does not cut lines.
        EXPECT_EQ(CountColour(image, (c0.x + c1.x) / 2, c0.y, 1, kBlack) > 0, k.drawn);
    }
}

TEST(ViewScreen, ArrowsKeepTheirSizeInMillimetres) {
    CViewScreen s;
    // 5 mm at 96 pixels per inch is 5 / 25.4 * 96 = 18.9, rounded to 19; at 192 it is 37.8,
    // rounded to 38.
    EXPECT_EQ(s.GetArrowPixels(5), 19);
    s.SetPixelsPerInch(192);
    EXPECT_EQ(s.GetArrowPixels(5), 38);

    // Seen from above, x runs right from the lower-left corner moved in.
    for (int ppi : {96, 192}) {
        CViewScreen t;
        t.SetPixelsPerInch(ppi);
        ASSERT_EQ(t.InitScreen(kRect), 1);
        t.SetViewDirection(1);
        RasterSurface image;
        ASSERT_EQ(t.PaintScreen(image), 1);
        const int inset = t.GetArrowPixels(5), length = t.GetArrowPixels(5);
        // The arrows start one inset from the left and bottom edges: at 96 pixels per inch that is
        // (19, 181).
        const int y = 200 - inset;
        EXPECT_EQ(image.GetPixel(inset + length / 2, y), 0x0000FFu) << ppi;
        // Three pixels past the tip the row is background again, so the arrow is no longer than
        // asked.
        EXPECT_EQ(image.GetPixel(inset + length + 3, y), kWhite) << ppi;
        // y runs up, in green.
        EXPECT_EQ(image.GetPixel(inset, y - length / 2), 0x00FF00u) << ppi;
    }
}

TEST(ViewScreen, TooSmallPreviewKeepsTheCameraAndPaintsNothing) {
    auto g = MakeQuad(0, 0, 100, 100);
    // Sizes of 1 x 1, 0 x 45 and 295 x 1: one side of a pixel or less is enough to make the
    // preview too small.
    for (const RECT r : {RECT{5, 5, 6, 6}, RECT{5, 5, 5, 50}, RECT{5, 5, 300, 6}}) {
        CViewScreen s;
        // Such a rectangle is still accepted; the refusal shows in AddDrawObject, the camera and
        // PaintScreen.
        ASSERT_EQ(s.InitScreen(r), 1);
        EXPECT_EQ(s.AddDrawObject(g.get(), kBlack, 0x00FF00), 0);
        s.SetViewDirection(2);
        EXPECT_EQ(s.GetCamera()->IsSetUp(), 0);
        RasterSurface image;
        EXPECT_EQ(s.PaintScreen(image), 0);
        // The surface is left uncreated, so a caller must look at the result before reading
        // pixels.
        EXPECT_EQ(image.IsCreated(), 0);
    }
}

class PreviewMouse : public ::testing::Test {
protected:
    void SetUp() override {
        m_context.Settings().Rotate = 0;  // Shift
        m_context.Settings().Move = 1;    // Ctrl
        m_context.Settings().Zoom = 2;    // Shift and Ctrl
        // Makes m_context the current one for the length of a test. The scope is declared after
        // the context and so is destroyed first.
        m_scope = std::make_unique<CAppContextScope>(m_context);
    }
    CAppContext m_context;
    std::unique_ptr<CAppContextScope> m_scope;
};

// A modifier that matches a setting overrides the preview's own mode: 1 rotates, 2 moves, 4 zooms.
// Mode 0 is never overridden.
TEST_F(PreviewMouse, ModifiersAgainstTheSettings) {
    struct Case {
        int mode;
        int rotationAllowed;
        unsigned flags;
        int expected;
    };
    const Case cases[] = {
        {0, 1, MK_SHIFT, 0},                 // a preview without mouse ignores it
        {2, 1, 0, 2},                        // no modifier: the preview's own mode
        {2, 1, MK_SHIFT, 1},                 // Shift is "Rotate"
        {2, 0, MK_SHIFT, 2},                 // ... unless rotation is not allowed
        {1, 1, MK_CONTROL, 2},               // Ctrl is "Move"
        {1, 1, MK_SHIFT | MK_CONTROL, 4},    // both are "Zoom"
        {3, 1, MK_LBUTTON | MK_CONTROL, 2},  // buttons do not count
    };
    for (const Case& k : cases) {
        CViewScreen s;
        s.m_mouseMode = k.mode;
        s.m_enableRotate = k.rotationAllowed;
        EXPECT_EQ(s.GetMouseMode(k.flags), k.expected) << k.mode << " " << k.flags;
    }
    // A code no setting holds leaves the preview's mode.
    m_context.Settings().Zoom = 5;
    CViewScreen s;
    s.m_mouseMode = 3;
    EXPECT_EQ(s.GetMouseMode(MK_SHIFT | MK_CONTROL), 3);
}

TEST_F(PreviewMouse, ShiftDragRotatesByHalfTheMove) {
    auto g = MakeQuad(0, 0, 100, 100);
    CViewScreen s;
    ASSERT_EQ(s.InitScreen(kRect), 1);
    s.AddDrawObject(g.get(), kBlack, 0x00FF00);
    s.m_mouseMode = 2;  // pan, but Shift rotates
    auto rotation = [&] {
        tagGLVIEW_VIEW_STATE st;
        s.GetCamera()->GetViewState(st);
        return st.rotation.z;
    };
    // x = 400 is beyond the right edge at 310, so no drag begins and the next move leaves the
    // starting angle of 30.
    EXPECT_EQ(s.LButtonDown(POINT{400, 100}, MK_SHIFT), 0);  // outside: nothing
    EXPECT_EQ(s.MouseMove(POINT{405, 100}, MK_SHIFT), 1);
    EXPECT_FLOAT_EQ(rotation(), 30.0f);
    EXPECT_EQ(s.LButtonDown(POINT{100, 100}, MK_SHIFT), 1);
    // Half the move, cut towards zero: 5 / 2 is 2, so 30 becomes 28.
    s.MouseMove(POINT{105, 100}, MK_SHIFT | MK_LBUTTON);  // dx 5 turns by -2
    EXPECT_FLOAT_EQ(rotation(), 28.0f);
    // Each move counts from the last point, not from the press: 98 - 105 = -7 gives +3.
    s.MouseMove(POINT{98, 100}, MK_SHIFT | MK_LBUTTON);  // dx -7 turns by +3
    EXPECT_FLOAT_EQ(rotation(), 31.0f);
    RasterSurface before, after;
    ASSERT_EQ(s.PaintScreen(before), 1);
    // dx 42 turns by -21, from 31 to the 10 that is checked at the end.
    s.MouseMove(POINT{140, 100}, MK_SHIFT | MK_LBUTTON);
    ASSERT_EQ(s.PaintScreen(after), 1);
    // The turn must show in the picture and not only in the camera's state.
    EXPECT_FALSE(std::equal(before.GetBits(), before.GetBits() + 300 * 200, after.GetBits()));
    s.LButtonUp(POINT{140, 100}, MK_SHIFT);
    s.MouseMove(POINT{200, 100}, MK_SHIFT);  // no button: nothing
    EXPECT_FLOAT_EQ(rotation(), 10.0f);
}

TEST_F(PreviewMouse, ZoomWindowClicksAndRectangles) {
    auto g = MakeQuad(0, 0, 100, 100);
    struct Case {
        bool right;
        POINT from, to;
        // The preview measures 300 x 200. The smaller of the two ratios is used, so the whole
        // chosen window stays visible.
        float factor;  // new window height = old / factor
    };
    const Case cases[] = {
        {false, {160, 120}, {160, 120}, 1.5f},        // a click: 200 x 100 -> min(300/200, 200/100)
        {false, {160, 120}, {170, 160}, 1.5f},        // 10 wide: still a click
        {false, {100, 50}, {160, 90}, 5.0f},          // 60 x 40 -> min(300/60, 200/40)
        {true, {160, 120}, {160, 120}, 2.0f / 3.0f},  // right click: 400 x 300
        {true, {100, 50}, {160, 90}, 1.0f},           // a right rectangle does nothing
    };
    for (const Case& k : cases) {
        CViewScreen s;
        ASSERT_EQ(s.InitScreen(kRect), 1);
        s.AddDrawObject(g.get(), kBlack, 0x00FF00);
        s.SetViewDirection(1);
        s.m_mouseMode = 3;
        const float before = WindowHeight(s);
        if (k.right) {
            EXPECT_EQ(s.RButtonDown(k.from, MK_RBUTTON), 1);
            // Moves carry the flag of the held button, while the release below passes 0.
            s.MouseMove(k.to, MK_RBUTTON);
            s.RButtonUp(k.to, 0);
        } else {
            EXPECT_EQ(s.LButtonDown(k.from, MK_LBUTTON), 1);
            // A left press alone starts the zoom rectangle, and the release ends it even when it
            // counts as a click.
            EXPECT_EQ(s.IsZoomRectActive(), 1);
            s.MouseMove(k.to, MK_LBUTTON);
            s.LButtonUp(k.to, 0);
        }
        EXPECT_EQ(s.IsZoomRectActive(), 0);
        EXPECT_NEAR(before / WindowHeight(s), k.factor, 1e-3f) << k.from.x << "," << k.to.x;
    }
}

TEST(ViewScreen, ZoomRectangleIsDrawnInXor) {
    CViewScreen s;
    ASSERT_EQ(s.InitScreen(kRect), 1);
    s.m_showArrows = 0;
    s.m_mouseMode = 3;
    s.SetViewDirection(1);
    // Less the corner (10, 20), the drag runs from preview pixel (50, 50) to (150, 100). The
    // button is not released, so the rectangle is still there when the preview is painted.
    s.LButtonDown(POINT{60, 70}, MK_LBUTTON);
    s.MouseMove(POINT{160, 120}, MK_LBUTTON);
    RasterSurface image;
    ASSERT_EQ(s.PaintScreen(image), 1);
    // White XOR white is black, in preview pixels.
    EXPECT_EQ(image.GetPixel(100, 50), kBlack);
    EXPECT_EQ(image.GetPixel(50, 80), kBlack);
    // Inside the rectangle nothing is inverted; only its outline is drawn.
    EXPECT_EQ(image.GetPixel(100, 80), kWhite);
}

class PreviewDialog : public CDialog {
public:
    PreviewDialog() : CDialog(0) {}
};

TEST(ViewScreen, HeadlessHostGivesTheRectangleAndKeepsTheImage) {
    CDialogTemplate t;
    // Sizes here are in dialog units.
    t.cx = 300;
    t.cy = 200;
    CDialogControl c;
    c.id = 1000;
    c.kind = ControlKind::Frame;
    c.x = 8;
    c.y = 8;
    c.cx = 200;
    c.cy = 120;
    t.controls.push_back(c);
    PreviewDialog dialog;
    CHeadlessHost host(t, &dialog);
    // Attached before the screen is set up, since InitScreen finds the control's rectangle through
    // the dialog.
    dialog.AttachHost(&host);
    CViewScreen s(&dialog);
    // No control has this id, so the call fails; the valid id works afterwards on the same screen.
    EXPECT_EQ(s.InitScreen(999), 0);
    ASSERT_EQ(s.InitScreen(1000), 1);
    // 4 x 8 dialog units are 6 x 13 pixels.
    EXPECT_EQ(s.GetScreenRect().left, 12);
    EXPECT_EQ(s.GetScreenRect().top, 13);
    EXPECT_EQ(s.GetWidth(), 300);
    EXPECT_EQ(s.GetHeight(), 195);
    // Without a surface argument the picture goes to the host, which keeps it under the control's
    // id.
    ASSERT_EQ(s.PaintScreen(), 1);
    int w = 0, h = 0;
    const std::vector<uint32_t>& image = host.GetControlImage(1000, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 195);
    ASSERT_EQ(image.size(), 300u * 195u);
    EXPECT_EQ(image[0], 0u);                     // the black border
    // Rows follow one another at 300 pixels each, so this is column 150 of row 5, inside the
    // border.
    EXPECT_EQ(image[300 * 5 + 150], 0xFFFFFFu);  // the background

    s.m_mouseMode = 3;
    EXPECT_EQ(s.SetModeCursor(POINT{100, 100}, 0), 1);
    EXPECT_EQ(host.GetControlCursor(1000), 205u);
    // x = 400 is past the right edge at 12 + 300 = 312, so the preview leaves the cursor alone.
    EXPECT_EQ(s.SetModeCursor(POINT{400, 100}, 0), 0);
    // The host is declared after the dialog and destroyed before it, so the dialog has to let go
    // of it first.
    dialog.DetachHost();
}

}  // namespace

}  // namespace viewscreen_test
