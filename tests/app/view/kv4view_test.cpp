// The main view without a window: the mouse-mode table, the click zoom and
// its small-pane guard, the status text, the scene it adds to the
// project's (origin marker and axes against the fixture box's sizes), the
// view commands' rules, View Options, and printing one page through the
// fake printer system.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AppContext.h"
#include "app/doc/DocTestSupport.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "app/view/KV4View.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/ScopedNumericLocale.h"
#include "support/view/FakeViewWindow.h"
#include "view/3DTransform.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/IGLViewVertexBuffer.h"

namespace {

// The fixture box of the document world: 40 x 30 x 10 mm.
constexpr double kBox[3] = {40.0, 30.0, 10.0};

TEST(KV4ViewMouseMode, KeysPickTheOperationTheirSettingNames) {
    struct Case {
        int keys, rotate, move, zoom, tool, expected;
    };
    const int shift = GLVIEW_MK_SHIFT, ctrl = GLVIEW_MK_CONTROL, both = shift | ctrl;
    const Case cases[] = {
        // The defaults: Rotate 2 (Shift+Ctrl), Move 1 (Ctrl), Zoom 0 (Shift).
        {0, 2, 1, 0, 3, 3},
        {shift, 2, 1, 0, 3, KV4VIEW_MODE_ZOOM},
        {ctrl, 2, 1, 0, 3, KV4VIEW_MODE_MOVE},
        {both, 2, 1, 0, 2, KV4VIEW_MODE_ROTATE},
        // Buttons do not count; the first matching operation wins.
        {shift | GLVIEW_MK_LBUTTON, 0, 0, 1, 2, KV4VIEW_MODE_ROTATE},
        {ctrl, 0, 0, 1, 2, KV4VIEW_MODE_ZOOM},
        // No operation on these keys: the tool bar's mode.
        {both, 0, 1, 0, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, KV4ViewMouseMode(c.keys, c.rotate, c.move, c.zoom, c.tool))
            << c.keys << " " << c.rotate << c.move << c.zoom;
}

TEST(KV4ViewZoom, AClickZoomsByAHundredPixelsPerSideAndSmallPanesStay) {
    RECT r{};
    // A 400 x 300 pane, clicked at (100, 100): the pane's rectangle centred
    // there, 100 pixels smaller or larger on every side.
    ASSERT_EQ(1, KV4ViewZoomRect(RECT{0, 0, 400, 300}, POINT{100, 100}, 1, &r));
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(50, r.top);
    EXPECT_EQ(200, r.right);
    EXPECT_EQ(150, r.bottom);
    ASSERT_EQ(1, KV4ViewZoomRect(RECT{0, 0, 400, 300}, POINT{100, 100}, 0, &r));
    EXPECT_EQ(-200, r.left);
    EXPECT_EQ(-150, r.top);
    EXPECT_EQ(400, r.right);
    EXPECT_EQ(350, r.bottom);
    // Zooming in keeps at least 16 pixels, or does nothing; zooming out always works.
    EXPECT_EQ(1, KV4ViewZoomRect(RECT{0, 0, 216, 216}, POINT{50, 50}, 1, &r));
    EXPECT_EQ(16, r.right - r.left);
    EXPECT_EQ(0, KV4ViewZoomRect(RECT{0, 0, 215, 400}, POINT{50, 50}, 1, &r));
    EXPECT_EQ(0, KV4ViewZoomRect(RECT{0, 0, 400, 200}, POINT{50, 50}, 1, &r));
    EXPECT_EQ(1, KV4ViewZoomRect(RECT{0, 0, 10, 10}, POINT{5, 5}, 0, &r));
}

TEST(KV4ViewStatus, ModelSizeInMillimetresOrInchInTheCLocale) {
    EXPECT_EQ(" 10.00 x 20.00 x 5.00 [mm]", KV4ViewModelSizeText(10.0, 20.0, 5.0, 0));
    EXPECT_EQ(" 1.0000 x 2.0000 x 0.5000 [inch]", KV4ViewModelSizeText(25.4, 50.8, 12.7, 1));
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    EXPECT_EQ(" 0.50 x 1234.57 x 0.00 [mm]", KV4ViewModelSizeText(0.5, 1234.567, 0.0, 0));
}

// The main view on a fake window over the document world.
class ViewWorld {
public:
    explicit ViewWorld(int withProject = 1) : view(world.w.context.Settings(), world.doc) {
        if (withProject)
            world.OpenBoxWithProcess("box.stl");
        window.client = RECT{0, 0, 800, 600};
        view.SetWindow(&window, window.Poster());
        view.SetKeyState([this] { return keys; });
    }
    ~ViewWorld() {
        view.OnDestroy();
        window.RunPosted();
    }
    IGLViewVertexBufferCtrl* Scene() { return view.GetDevice()->GetVertexBufferCtrl(); }
    IGLViewScreenCtrl* Screens() { return view.GetDevice()->GetScreenCtrl(); }
    IGLViewScreen* Active() { return Screens()->GetActiveScreen(); }
    void Mouse(int action, int x, int y, int flags = 0, int wheel = 0) {
        tagGLVIEW_MOUSE m;
        m.action = action;
        m.flags = flags | keys;
        m.x = x;
        m.y = y;
        m.wheel = wheel;
        view.OnMouse(m);
    }

    DocWorld world;
    CFakeWindow window;
    CKV4View view;
    int keys = 0;
};

POINT Project(IGLViewScreen* pane, const tagTVECTOR<float>& world) {
    tagTVECTOR<float> ndc;
    float w = 1.0f;
    pane->GetTransform()->WorldToNdc(world, ndc, &w);
    POINT p{};
    pane->GetTransform()->NdcToScreen(ndc, p);
    return p;
}

TEST(KV4ViewScene, OriginMarkerAndAxesAfterTheProjectScaledByTheSmallestSize) {
    ViewWorld v;
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(nullptr, v.view.GetDevice());
    IGLViewVertexBufferCtrl* scene = v.Scene();
    const int count = scene->GetCount();
    ASSERT_GE(count, 5);
    IGLViewVertexBuffer** b = scene->GetBuffers();

    // The sphere: radius 10 / 70 about the origin, red diffuse, alphas 1.
    IGLViewVertexBuffer* sphere = b[count - 4];
    EXPECT_EQ(GLVIEW_TYPE_SHAPE, sphere->GetType());  // made of type 4 by the revolved arc
    tagTVECTOR<float> lo, hi;
    ASSERT_EQ(1, sphere->GetModelBounds(lo, hi, 1));
    const float radius = static_cast<float>(kBox[2] / 70.0);
    EXPECT_NEAR(radius, hi.z, 1e-5f);
    EXPECT_NEAR(-radius, lo.z, 1e-5f);
    EXPECT_NEAR(radius, std::max(hi.x, hi.y), 1e-5f);
    tagGLVIEW_MATERIAL m;
    sphere->GetMaterial(m);
    EXPECT_EQ(1.0f, m.diffuse[0]);
    EXPECT_EQ(0.0f, m.diffuse[1]);
    EXPECT_EQ(0.0f, m.diffuse[2]);
    for (const float* rgba : {m.color, m.diffuse, m.specular, m.ambient, m.emission})
        EXPECT_EQ(1.0f, rgba[3]);

    // Three lines of 10 / 4 along X, Y, Z in red, green and blue.
    const COLORREF colours[3] = {0x0000FF, 0x008000, 0xFF0000};
    for (int axis = 0; axis < 3; ++axis) {
        IGLViewVertexBuffer* line = b[count - 3 + axis];
        EXPECT_EQ(GLVIEW_TYPE_LINES, line->GetType());
        ASSERT_EQ(1, line->GetModelBounds(lo, hi, 1));
        const float end[3] = {hi.x, hi.y, hi.z};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(k == axis ? kBox[2] / 4.0 : 0.0, end[k], 1e-6) << axis << k;
        EXPECT_EQ(0.0f, std::min({lo.x, lo.y, lo.z}));
        COLORREF c = 0;
        float alpha = 0.0f;
        line->GetColor(&c, &alpha);
        EXPECT_EQ(colours[axis], c);
        EXPECT_EQ(1.0f, alpha);
    }
    EXPECT_EQ(" 40.00 x 30.00 x 10.00 [mm]", v.view.GetModelSizeText());

    // A geometry refresh keeps the model's buffers (same objects) and
    // makes the rest anew: as many as before.
    std::vector<IGLViewVertexBuffer*> before(b, b + count);
    v.view.Refresh(0);
    ASSERT_EQ(count, v.Scene()->GetCount());
    EXPECT_EQ(before[0], v.Scene()->GetBuffers()[0]);
    EXPECT_EQ(std::vector<int>{GLVIEW_HINT_COMPILE}, v.window.hints);
}

TEST(KV4ViewScene, WithoutAProjectNothingIsBuiltAndTheStatusIsEmpty) {
    ViewWorld v(0);
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(nullptr, v.view.GetDevice());
    EXPECT_EQ(0, v.Scene()->GetCount());
    EXPECT_EQ("", v.view.GetModelSizeText());
    // The arrow: the view sets no cursor of its own.
    EXPECT_EQ(GLVIEW_SETCURSOR_DEFAULT, v.view.OnSetCursor(10, 10));
    int enabled = 1, checked = 1;
    EXPECT_EQ(1, v.view.OnUpdateCommand(ID_VIEW_FIT, &enabled, &checked));
    EXPECT_EQ(0, enabled);
    EXPECT_EQ(1, v.view.OnUpdateCommand(ID_VIEW_OPTIONS, &enabled, &checked));
    EXPECT_EQ(1, enabled);
}

TEST(KV4ViewCommands, StylesLayoutsModesAndFitFollowTheirRules) {
    ViewWorld v;
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(nullptr, v.view.GetDevice());
    int enabled = 0, checked = 0;
    // The first view shows the layout 0: the perspective pane alone.
    v.view.OnUpdateCommand(ID_VIEW_PERSPECTIVE, &enabled, &checked);
    EXPECT_EQ(1, checked);
    v.view.OnCommand(ID_VIEW_SPLIT);
    v.view.OnUpdateCommand(ID_VIEW_SPLIT, &enabled, &checked);
    EXPECT_EQ(1, checked);
    v.view.OnUpdateCommand(ID_VIEW_PERSPECTIVE, &enabled, &checked);
    EXPECT_EQ(0, checked);

    // Wire Frame and the others change the active pane only.
    std::vector<int> styles;
    CGLViewScreenIterator panes(v.Screens());
    while (panes.HasNext())
        styles.push_back(panes.Next()->GetDrawStyle());
    v.view.OnCommand(ID_VIEW_RENDERING);
    EXPECT_EQ(GLVIEW_STYLE_RENDER, v.Active()->GetDrawStyle());
    panes.Reset();
    for (size_t i = 0; panes.HasNext(); ++i) {
        IGLViewScreen* pane = panes.Next();
        if (pane != v.Active()) {
            EXPECT_EQ(styles[i], pane->GetDrawStyle());
        }
    }
    v.view.OnUpdateCommand(ID_VIEW_RENDERING, &enabled, &checked);
    EXPECT_EQ(1, enabled);
    EXPECT_EQ(1, checked);
    v.view.OnUpdateCommand(ID_VIEW_WIREFRAME, &enabled, &checked);
    EXPECT_EQ(0, checked);

    // The mode marks follow the keys held (Ctrl moves by default).
    v.view.OnCommand(ID_VIEW_FITAREA);
    v.view.OnUpdateCommand(ID_VIEW_FITAREA, &enabled, &checked);
    EXPECT_EQ(1, checked);
    v.keys = GLVIEW_MK_CONTROL;
    v.view.OnUpdateCommand(ID_VIEW_MOVE, &enabled, &checked);
    EXPECT_EQ(1, checked);
    v.view.OnUpdateCommand(ID_VIEW_FITAREA, &enabled, &checked);
    EXPECT_EQ(0, checked);

    // Fit: the active pane alone, or with Ctrl every pane.
    const auto zoomAll = [&v](float factor) {
        CGLViewScreenIterator it(v.Screens());
        while (it.HasNext())
            it.Next()->GetTransform()->ZoomBy(factor);
    };
    zoomAll(3.0f);
    v.keys = 0;
    IGLViewScreen* active = v.Active();
    const auto corner = [](IGLViewScreen* pane) { return Project(pane, tagTVECTOR<float>(40.0f, 30.0f, 10.0f)); };
    std::vector<POINT> before;
    panes.Reset();
    while (panes.HasNext())
        before.push_back(corner(panes.Next()));
    v.view.OnCommand(ID_VIEW_FIT);
    panes.Reset();
    for (size_t i = 0; panes.HasNext(); ++i) {
        IGLViewScreen* pane = panes.Next();
        const POINT now = corner(pane);
        const bool moved = now.x != before[i].x || now.y != before[i].y;
        EXPECT_EQ(pane == active, moved) << i;
    }
    v.keys = GLVIEW_MK_CONTROL;
    zoomAll(3.0f);
    before.clear();
    panes.Reset();
    while (panes.HasNext())
        before.push_back(corner(panes.Next()));
    v.view.OnCommand(ID_VIEW_FIT);
    panes.Reset();
    for (size_t i = 0; panes.HasNext(); ++i) {
        const POINT now = corner(panes.Next());
        EXPECT_TRUE(now.x != before[i].x || now.y != before[i].y) << i;
    }
}

TEST(KV4ViewMouse, ClicksInFitAreaZoomAboutThePointAndTheWheelOnlyWithCtrl) {
    ViewWorld v;
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(nullptr, v.view.GetDevice());
    v.view.OnCommand(ID_VIEW_FITAREA);
    // The top pane alone: an orthographic view keeps the clicked point in
    // place exactly (the perspective pane only at the target's depth).
    v.view.OnCommand(ID_VIEW_TOP);
    IGLViewScreen* pane = nullptr;
    CGLViewScreenIterator it(v.Screens());
    while (it.HasNext() && !pane)
        if (IGLViewScreen* s = it.Next(); s->GetType() == GLVIEW_VIEW_TOP)
            pane = s;
    ASSERT_NE(nullptr, pane);
    v.Screens()->SetActiveScreen(pane);
    const RECT r = *pane->GetRect();
    ASSERT_GT(r.right - r.left, 400);
    // Two model points: one near the click keeps its place, the distance
    // between the two grows on a left click and shrinks on a right click.
    const tagTVECTOR<float> a(36.0f, 27.0f, 5.0f), b(0.0f, 0.0f, 0.0f);
    const POINT click = Project(pane, a);
    const auto spread = [&] {
        const POINT pa = Project(pane, a), pb = Project(pane, b);
        return std::hypot(double(pa.x - pb.x), double(pa.y - pb.y));
    };
    const double start = spread();
    v.Mouse(GLVIEW_MOUSE_LDOWN, click.x, click.y, GLVIEW_MK_LBUTTON);
    EXPECT_EQ("capture", v.window.log.back());
    v.Mouse(GLVIEW_MOUSE_MOVE, click.x + 5, click.y + 5, GLVIEW_MK_LBUTTON);
    RECT band{};
    EXPECT_EQ(1, v.view.GetRubberBand(&band));
    EXPECT_EQ(click.x + 5, band.right);
    v.Mouse(GLVIEW_MOUSE_MOVE, click.x, click.y, GLVIEW_MK_LBUTTON);
    v.Mouse(GLVIEW_MOUSE_LUP, click.x, click.y);
    EXPECT_EQ(0, v.view.GetRubberBand(&band));
    EXPECT_EQ("release", v.window.log.back());
    const double in = spread();
    EXPECT_GT(in, start * 1.2);
    const POINT kept = Project(pane, a);
    EXPECT_NEAR(click.x, kept.x, 1);
    EXPECT_NEAR(click.y, kept.y, 1);
    EXPECT_EQ(GLVIEW_HINT_REDRAW, v.window.hints.back());

    v.Mouse(GLVIEW_MOUSE_RDOWN, kept.x, kept.y, GLVIEW_MK_RBUTTON);
    v.Mouse(GLVIEW_MOUSE_RUP, kept.x, kept.y);
    EXPECT_LT(spread(), in / 1.2);

    // The wheel zooms only while Ctrl is held.
    const double beforeWheel = spread();
    v.Mouse(GLVIEW_MOUSE_WHEEL, kept.x, kept.y, 0, 120);
    EXPECT_EQ(beforeWheel, spread());
    v.Mouse(GLVIEW_MOUSE_WHEEL, kept.x, kept.y, GLVIEW_MK_CONTROL, 120);
    EXPECT_GT(spread(), beforeWheel * 1.2);
    // No button-up ends a wheel turn: it redraws in the drawing method.
    EXPECT_EQ(GLVIEW_HINT_REDRAW, v.window.hints.back());

    // A drag whose capture the system took away ends without a zoom.
    const double beforeLost = spread();
    v.Mouse(GLVIEW_MOUSE_LDOWN, kept.x, kept.y, GLVIEW_MK_LBUTTON);
    v.Mouse(GLVIEW_MOUSE_MOVE, kept.x + 40, kept.y + 40, GLVIEW_MK_LBUTTON);
    v.Mouse(GLVIEW_MOUSE_CAPTURE_LOST, 0, 0);
    EXPECT_EQ(0, v.view.GetRubberBand(&band));
    v.Mouse(GLVIEW_MOUSE_LUP, kept.x + 40, kept.y + 40);
    EXPECT_EQ(beforeLost, spread());
}

TEST(KV4ViewMouse, RotateDragsTurnThePaneByHalfADegreePerPixel) {
    ViewWorld v;
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(nullptr, v.view.GetDevice());
    IGLViewScreen* pane = v.Active();
    ASSERT_EQ(GLVIEW_VIEW_PERSPECTIVE, pane->GetType());
    float start[3], now[3];
    pane->GetRotation(start);
    v.Mouse(GLVIEW_MOUSE_LDOWN, 300, 300, GLVIEW_MK_LBUTTON);
    v.Mouse(GLVIEW_MOUSE_MOVE, 310, 296, GLVIEW_MK_LBUTTON);
    pane->GetRotation(now);
    EXPECT_NEAR(start[0] + 2.0f, now[0], 1e-4f);  // -dy / 2
    EXPECT_NEAR(start[1], now[1], 1e-4f);
    EXPECT_NEAR(start[2] - 5.0f, now[2], 1e-4f);  // -dx / 2
    EXPECT_EQ(GLVIEW_HINT_INTERACTIVE, v.window.hints.back());
    v.Mouse(GLVIEW_MOUSE_LUP, 310, 296);
    EXPECT_EQ(GLVIEW_HINT_REDRAW, v.window.hints.back());
    // Default View restores the first view's rotation.
    v.view.OnCommand(ID_VIEW_DEFAULT);
    pane->GetRotation(now);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(v.view.GetDefaultRotation(GLVIEW_VIEW_PERSPECTIVE)[k], now[k]);
    // The cursor of the mode with a project: resource 203 (rotate).
    v.window.cursors.clear();
    EXPECT_EQ(GLVIEW_SETCURSOR_HANDLED, v.view.OnSetCursor(300, 300));
    EXPECT_EQ(std::vector<int>{IDC_KV4VIEW_ROTATE}, v.window.cursors);
}

TEST(KV4ViewOptions, OkAppliesTheMethodAndColoursAndRebuilds) {
    ViewWorld v;
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    CAppSettings& settings = v.world.w.context.Settings();
    settings.GL = 1;
    for (int ok : {0, 1}) {
        v.window.hints.clear();
        DefaultHeadlessBackend().QueueDialogScript([ok](CHeadlessHost& host) {
            host.Select(IDC_VIEWOPT_METHOD, 0);
            host.Click(ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(1, v.view.OnCommand(ID_VIEW_OPTIONS));
        // Without a GL context only "Software" was offered; OK stores it.
        EXPECT_EQ(ok ? 0 : 1, settings.GL);
        EXPECT_EQ(ok ? std::vector<int>{GLVIEW_HINT_GEOMETRY} : std::vector<int>{}, v.window.hints);
    }
    settings.BackColor1 = 0x123456;
    settings.BackColor2 = 0x654321;
    COLORREF top = 0, bottom = 0;
    v.view.GetBackgroundColors(&top, &bottom);
    EXPECT_EQ(0x123456u, top);
    EXPECT_EQ(0x654321u, bottom);
}

// Software is stored only where OpenGL failed: a window still waiting for
// its canvas to be realised keeps the user's choice.
TEST(KV4ViewReset, ANewDocumentWithoutAContextStoresSoftwareUnlessTheContextMayStillCome) {
    for (const int pending : {0, 1}) {
        SCOPED_TRACE(pending);
        ViewWorld v;
        v.world.w.context.Settings().GL = 1;
        v.view.SetGLPending(pending);
        v.view.OnCommand(ID_VIEW_FITAREA);
        v.view.ResetViewState();
        EXPECT_EQ(pending ? 1 : 0, v.world.w.context.Settings().GL);
        EXPECT_EQ(KV4VIEW_MODE_ROTATE, v.view.GetToolMouseMode());
        EXPECT_EQ(0, v.view.GetLayout());
    }
}

// The panes' rotations and where corners of the fixture box land in each
// pane after the first view.
struct FirstView {
    float rotation[4][3] = {};
    POINT corner[4][2] = {};
};

FirstView TakeFirstView(ViewWorld& v) {
    FirstView out;
    for (int i = 0; i < 4; ++i) {
        IGLViewScreen* pane = v.Screens()->GetScreen(i);
        pane->GetRotation(out.rotation[i]);
        out.corner[i][0] = Project(pane, tagTVECTOR<float>(0.0f, 0.0f, 0.0f));
        out.corner[i][1] = Project(pane, tagTVECTOR<float>(40.0f, 30.0f, 10.0f));
    }
    return out;
}

// A window without a size when the scene is built (not laid out yet) gets
// the first view once it has one, before its first picture: each pane its
// own rotation and the model fitted as in a window sized from the start,
// not the cameras of panes too small to fit anything.
TEST(KV4ViewFirstView, AWindowSizedAfterTheSceneIsBuiltShowsTheFirstViewAtItsSize) {
    FirstView sized;
    {
        ViewWorld v;
        v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
        sized = TakeFirstView(v);
    }
    ViewWorld v;
    const RECT client = v.window.client;
    v.window.client = RECT{0, 0, 1, 1};
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    v.window.client = client;
    v.view.OnDraw(&v.window);
    const FirstView late = TakeFirstView(v);
    // Perspective, top, front, side.
    const float rotations[4][3] = {
        {60.0f, 0.0f, -30.0f}, {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 90.0f}};
    for (int i = 0; i < 4; ++i) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(rotations[i][axis], late.rotation[i][axis], 1e-3f) << "pane " << i;
        for (int c = 0; c < 2; ++c) {
            EXPECT_NEAR(sized.corner[i][c].x, late.corner[i][c].x, 1) << "pane " << i << " corner " << c;
            EXPECT_NEAR(sized.corner[i][c].y, late.corner[i][c].y, 1) << "pane " << i << " corner " << c;
        }
    }
    // A later change of size keeps the cameras: the user's view stays.
    v.view.GetDrawCtrl()->Stop();
    v.window.RunPosted();
    v.window.client = RECT{0, 0, 600, 600};
    v.view.OnDraw(&v.window);
    float rotation[3];
    v.Screens()->GetScreen(0)->GetRotation(rotation);
    EXPECT_NEAR(60.0f, rotation[0], 1e-3f);
    const POINT moved = Project(v.Screens()->GetScreen(0), tagTVECTOR<float>(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(moved.x != late.corner[0][0].x || moved.y != late.corner[0][0].y);
}

TEST(KV4ViewPrint, OnePageOnTheDefaultPrinterNeverTheMachineQueue) {
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    ViewWorld v;
    v.window.client = RECT{0, 0, 400, 200};
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    RecordingMessageSink sink;
    // No printer at all.
    EXPECT_EQ(0, v.view.PrintView());
    EXPECT_EQ(std::vector<unsigned>{IDS_KV4VIEW_NO_PRINTER}, sink.Ids());
    sink.Clear();

    // The default printer: one page of its size, page-wide and half as
    // high (the window's shape), white below.
    printers.AddPrinter("Office", true);
    v.world.w.context.Printer().Clear();
    ASSERT_EQ(1, v.view.PrintView());
    EXPECT_TRUE(sink.Ids().empty());
    ASSERT_EQ(1u, printers.pages.size());
    const PrinterPageImage& page = printers.pages[0].image;
    EXPECT_EQ("Office", printers.pages[0].printer);
    EXPECT_EQ(v.world.doc.GetTitle(), printers.pages[0].title);
    ASSERT_EQ(800, page.width);
    ASSERT_EQ(1000, page.height);
    EXPECT_EQ(100, page.dpiX);
    const auto nonWhite = [&page](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width; ++x)
                n += page.pixels[size_t(y) * page.width + x] != 0xFFFFFF ? 1 : 0;
        return n;
    };
    EXPECT_EQ(800 * 400, nonWhite(0, 400));
    EXPECT_EQ(0, nonWhite(402, 1000));

    // The default printer is the machine's queue: nothing is sent.
    printers.AddPrinter("Karvex", true);
    printers.defaultPrinter = "Karvex";
    ASSERT_EQ(1, v.world.w.context.Printer().SetFromProfile("KARVEX Driver,Karvex,usb://karvex"));
    EXPECT_EQ(0, v.view.PrintView());
    EXPECT_EQ(std::vector<unsigned>{IDS_KV4VIEW_MACHINE_PRINTER}, sink.Ids());
    EXPECT_EQ(1u, printers.pages.size());

    // A page the service refuses is reported.
    sink.Clear();
    printers.defaultPrinter = "Office";
    printers.failPages = true;
    EXPECT_EQ(0, v.view.PrintView());
    EXPECT_EQ(std::vector<unsigned>{IDS_KV4VIEW_PRINT_FAILED}, sink.Ids());
}

// Print asks first: the dialog offers every printer but the machine's
// queue with the default one chosen and one copy; Cancel prints nothing,
// OK prints one job of the chosen copies on the chosen printer. Print
// Direct never asks.
TEST(KV4ViewPrint, PrintAsksForPrinterAndCopiesPrintDirectDoesNot) {
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    printers.AddPrinter("Office", true);
    printers.AddPrinter("Karvex");
    printers.AddPrinter("Plotter");
    ViewWorld v;
    v.window.client = RECT{0, 0, 400, 200};
    v.view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_EQ(1, v.world.w.context.Printer().SetFromProfile("KARVEX Driver,Karvex,usb://karvex"));
    RecordingMessageSink sink;

    struct Row {
        const char* what;
        int ok;
        const char* printer;  // chosen in the dialog (null: left as offered)
        int copies;
        const char* printedOn;  // null: nothing printed
        unsigned message;       // 0: none
    };
    const Row rows[] = {
        {"cancel", 0, "Plotter", 4, nullptr, 0},
        {"as offered", 1, nullptr, 1, "Office", 0},
        {"another printer, copies", 1, "Plotter", 3, "Plotter", 0},
        {"the machine's queue is never printed on", 1, "Karvex", 1, nullptr, IDS_KV4VIEW_PRINT_FAILED},
        {"no copies", 1, "Office", 0, nullptr, IDS_KV4VIEW_PRINT_FAILED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        printers.pages.clear();
        sink.Clear();
        int asked = 0;
        v.view.SetPrintDialog([&](tagKV4VIEW_PRINT_CHOICE* choice) {
            ++asked;
            EXPECT_EQ((std::vector<std::string>{"Office", "Plotter"}), choice->printers);
            EXPECT_EQ("Office", choice->printer);
            EXPECT_EQ(1, choice->copies);
            if (row.printer)
                choice->printer = row.printer;
            choice->copies = row.copies;
            return row.ok;
        });
        EXPECT_EQ(1, v.view.OnCommand(ID_VIEW_FILE_PRINT));
        EXPECT_EQ(1, asked);
        EXPECT_EQ(row.message ? std::vector<unsigned>{row.message} : std::vector<unsigned>{}, sink.Ids());
        if (!row.printedOn) {
            EXPECT_TRUE(printers.pages.empty());
            continue;
        }
        ASSERT_EQ(1u, printers.pages.size());
        EXPECT_EQ(row.printedOn, printers.pages[0].printer);
        EXPECT_EQ(row.copies, printers.pages[0].copies);
        EXPECT_EQ(800, printers.pages[0].image.width);
    }

    // Print Direct: no question, one copy on the default printer.
    printers.pages.clear();
    v.view.SetPrintDialog([](tagKV4VIEW_PRINT_CHOICE*) {
        ADD_FAILURE() << "Print Direct asked";
        return 0;
    });
    EXPECT_EQ(1, v.view.OnCommand(ID_VIEW_FILE_PRINT_DIRECT));
    ASSERT_EQ(1u, printers.pages.size());
    EXPECT_EQ("Office", printers.pages[0].printer);
    EXPECT_EQ(1, printers.pages[0].copies);
}

TEST(PrinterPageImage, PortablePixmapBytes) {
    PrinterPageImage page;
    page.width = 2;
    page.height = 1;
    page.pixels = {0x102030, 0xFFFFFF};
    EXPECT_EQ(std::string("P6\n2 1\n255\n\x10\x20\x30\xFF\xFF\xFF", 17), EncodePageImage(page));
    page.pixels.pop_back();
    EXPECT_EQ("", EncodePageImage(page));
}

}  // namespace
