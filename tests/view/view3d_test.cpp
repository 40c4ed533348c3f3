// The 3-D view without a window: update hints, paints and draw requests,
// busy state, failures, printing, the mouse and the end of the window,
// driven through a fake window that records what the view asked of it.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/RecordingMessageSink.h"
#include "support/view/FakeViewWindow.h"
#include "support/view/SceneGenerators.h"
#include "view/3DGLView.h"
#include "view/3DViewMgr.h"
#include "view/GLContextHost.h"
#include "view/GLViewScreen.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/RasterSurface.h"
#include "view/ViewStrings.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"

namespace {

// Writes its own destruction into the window's log, so a test can read its order against the
// window's context calls, and counts engine selections, so a test can tell whether the view
// skipped one. The log is borrowed and has to outlive the device; the tests declare the window
// before the view for that reason.
class CLoggedDevice : public CGLViewMultiDevice {
public:
    CLoggedDevice(GLViewEngineFactory factory, std::vector<std::string>* log)
        : CGLViewMultiDevice(std::move(factory)), m_log(log) {}
    ~CLoggedDevice() override { m_log->push_back("device"); }
    int SelectDrawEngine(int type, IGLViewHost* target) override {
        ++selects;
        return CGLViewMultiDevice::SelectDrawEngine(type, target);
    }
    int selects = 0;

private:
    std::vector<std::string>* m_log;
};

// A view with a cube as its scene, counting its hooks.
class CTestView : public C3DGLView {
public:
    // The view gets a poster with its window: a worker hands its completion to it, and the test
    // runs it later on its own thread.
    explicit CTestView(CFakeWindow* window) : m_window(window) {
        SetWindow(window, window->Poster());
        window->shown.Create(nullptr, &window->client);
    }
    // Ends the view while the overrides here still exist; inside the base destructor virtual calls
    // would no longer reach them. The call also follows an explicit OnDestroy in one test, so a
    // second one has to be harmless.
    ~CTestView() override { OnDestroy(); }
    std::unique_ptr<IGLViewDevice> CreateDevice() override {
        ++creates;
        // The factory is copied into the device, so replacing it in a test affects devices made
        // afterwards. The returned pointer owns the device; the member keeps a plain one that
        // dangles once the view deletes it.
        auto d = std::make_unique<CLoggedDevice>(factory, &m_window->log);
        device = d.get();
        return d;
    }
    // The geometry lives for this call alone, so the scene cannot go back to it when it is drawn
    // later.
    void BuildVertexBuffers(IGLViewVertexBufferCtrl* scene) override {
        ++builds;
        CGeometry g;
        g.Add(MakeCubeMesh(CVector(0, 0, 0), 40.0).release());
        g.SyncAttributes();
        C3DViewMgr().AddGeometry(&g, scene);
    }
    void OnInitialView() override {
        ++initialViews;
        C3DGLView::OnInitialView();
    }
    void GetDrawEngineType(int* type) override { *type = wantedType; }
    // Counts the completions that reach the view; the count staying put is how the tests recognise
    // a stale one.
    void OnDrawComplete(int result) override {
        ++completions;
        C3DGLView::OnDrawComplete(result);
    }

    // Makes the software engine and nothing else. A null result for another type is what makes an
    // engine selection fail.
    GLViewEngineFactory factory = [](int type) -> std::unique_ptr<IGLViewDrawEngine> {
        if (type == GLVIEW_ENGINE_SOFT)
            return std::make_unique<CGLViewSoftDrawEngine>();
        return nullptr;
    };
    CLoggedDevice* device = nullptr;
    int wantedType = GLVIEW_ENGINE_SOFT;
    int creates = 0;
    int builds = 0;
    int initialViews = 0;
    int completions = 0;

private:
    CFakeWindow* m_window;
};

// The worker's draw finished and its completion ran, as on the
// user-interface thread.
void FinishDraw(CTestView& view, CFakeWindow& window) {
    // A view that is not busy has nothing to wait for. Otherwise this waits until the worker has
    // posted, then runs the completion on the test's thread, so the view's state and the counters
    // change there and not on the worker.
    if (!view.IsBusy())
        return;
    if (!window.WaitPosted(1))
        ADD_FAILURE() << "the draw posted no completion";
    window.RunPosted();
}

// The right and bottom edges are excluded, unlike those of a viewport rectangle, so {0, 0, 200, 2}
// covers 400 pixels. The colour must match exactly.
int CountPixels(const RasterSurface& s, COLORREF c, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += s.GetPixel(x, y) == c;
    return n;
}

TEST(View3D, NewSceneMakesTheDeviceOnceAndRebuildsAfterwards) {
    CFakeWindow window;
    CTestView view(&window);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(view.GetDevice(), nullptr);
    IGLViewDevice* first = view.GetDevice();
    CLoggedDevice* device = view.device;
    EXPECT_EQ(view.builds, 1);
    EXPECT_EQ(view.initialViews, 1);
    // A new scene does not draw by itself: it leaves a redraw pending, which the next paint takes
    // up.
    EXPECT_EQ(view.IsRedrawPending(), 1);
    EXPECT_EQ(view.AreBuffersValid(), 1);
    EXPECT_EQ(view.IsDrawEnabled(), 1);
    EXPECT_EQ(window.waitCursors, 1);
    // The viewport names its last pixels, so 199 and 149 stand for 200 x 150.
    const RECT* vp = first->GetViewportRect();
    EXPECT_EQ(vp->right, 199);
    EXPECT_EQ(vp->bottom, 149);
    // Making the first device may select an engine more than once, so the count is noted here and
    // the second scene must add nothing to it.
    const int selects = device->selects;
    const int buffers = first->GetVertexBufferCtrl()->GetCount();
    EXPECT_GT(buffers, 0);

    // Again: the same device and engine, the scene made anew and fitted.
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    EXPECT_EQ(view.GetDevice(), first);
    EXPECT_EQ(view.creates, 1);
    EXPECT_EQ(device->selects, selects);
    EXPECT_EQ(view.builds, 2);
    EXPECT_EQ(view.initialViews, 2);
    // An equal count shows that the old buffers were replaced; had the cube been added to them, it
    // would have doubled.
    EXPECT_EQ(first->GetVertexBufferCtrl()->GetCount(), buffers);
}

TEST(View3D, HintsByLowWord) {
    struct Case {
        int hint;
        int builds;    // BuildVertexBuffers calls the hint adds
        int pending;   // redraw pending afterwards
        int repaints;  // repaint requests it adds
    };
    // GLVIEW_HINT_REPAINT asks the window to paint without asking for a new frame, so nothing is
    // pending after it. The last hint is unknown to the view and changes nothing.
    const Case cases[] = {
        {GLVIEW_HINT_GEOMETRY, 1, 1, 1}, {GLVIEW_HINT_ENGINE, 0, 1, 1},  {GLVIEW_HINT_COMPILE, 0, 1, 1},
        {GLVIEW_HINT_REDRAW, 0, 1, 1},   {GLVIEW_HINT_REPAINT, 0, 0, 1}, {77, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CFakeWindow window;
        CTestView view(&window);
        view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
        // Without this paint the redraw left by the new scene would still be pending, and the
        // check could not tell it from one the hint asked for.
        view.OnDraw(&window);  // takes the pending redraw
        FinishDraw(view, window);
        ASSERT_EQ(view.IsRedrawPending(), 0);
        const int builds = view.builds, repaints = window.repaints, selects = view.device->selects;
        view.OnUpdate(c.hint);
        EXPECT_EQ(view.builds - builds, c.builds) << c.hint;
        EXPECT_EQ(view.IsRedrawPending(), c.pending) << c.hint;
        EXPECT_EQ(window.repaints - repaints, c.repaints) << c.hint;
        // An unchanged engine type is not selected again.
        EXPECT_EQ(view.device->selects, selects) << c.hint;
        EXPECT_EQ(view.creates, 1) << c.hint;
    }
}

// With no device there is nothing to rebuild or select, and these hints must not make one. The
// request is still remembered and the window asked once to repaint.
TEST(View3D, RebuildHintsWithoutDeviceOnlyAskForARedraw) {
    for (int hint : {GLVIEW_HINT_GEOMETRY, GLVIEW_HINT_ENGINE, GLVIEW_HINT_COMPILE}) {
        CFakeWindow window;
        CTestView view(&window);
        view.OnUpdate(hint);
        EXPECT_EQ(view.GetDevice(), nullptr);
        EXPECT_EQ(view.builds, 0);
        EXPECT_EQ(view.IsRedrawPending(), 1);
        EXPECT_EQ(window.repaints, 1);
    }
}

TEST(View3D, WithoutGLContextTheSoftwareEngineDraws) {
    CFakeWindow window;
    CTestView view(&window);
    view.wantedType = GLVIEW_ENGINE_OPENGL;
    // This has to come before the first scene, because the device and its engine are made there.
    // The factory returns null for OpenGL, so had the view still asked for that engine, the
    // selection would have failed and left no device.
    view.SetGLReady(0);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    ASSERT_NE(view.GetDevice(), nullptr);
    EXPECT_EQ(view.GetDevice()->GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
    EXPECT_EQ(view.GetWantedEngineType(), GLVIEW_ENGINE_SOFT);
}

TEST(View3D, FailuresAreReportedAndLeaveNoDevice) {
    struct Case {
        int glReady;
        int wanted;
        bool softFails;
        unsigned id;
    };
    // The first engine is always the software one; asking for OpenGL
    // without one to make fails the selection.
    const Case cases[] = {
        {0, GLVIEW_ENGINE_SOFT, true, IDS_VIEW_CANNOT_INIT_DEVICE},
        {1, GLVIEW_ENGINE_OPENGL, false, IDS_VIEW_CANNOT_SELECT_ENGINE},
    };
    for (const Case& c : cases) {
        // Declared before the view and so destroyed after it, the sink can still take a message
        // sent while the view is torn down.
        RecordingMessageSink sink;
        CFakeWindow window;
        CTestView view(&window);
        // In the first case the software engine cannot be made, so the device fails to start. In
        // the second the ready context lets the OpenGL request through after a working start, and
        // the null from the factory fails the selection instead.
        view.SetGLReady(c.glReady);
        view.wantedType = c.wanted;
        if (c.softFails)
            view.factory = [](int) { return std::unique_ptr<IGLViewDrawEngine>(); };
        view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
        EXPECT_EQ(view.GetDevice(), nullptr);
        // One failure gives one message; the steps that depend on the device must not add their
        // own.
        ASSERT_EQ(sink.Count(), 1u);
        const MessageRequest& m = sink.Messages()[0].request;
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.text, c.id == IDS_VIEW_CANNOT_INIT_DEVICE ? "Cannot initialize Device"
                                                              : "Cannot select DrawEngine");
        EXPECT_EQ(m.title, "3DGLView");
        EXPECT_EQ(m.type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
        // Paints draw nothing; a new scene makes a device again.
        view.OnDraw(&window);
        view.factory = [](int) { return std::make_unique<CGLViewSoftDrawEngine>(); };
        view.wantedType = GLVIEW_ENGINE_SOFT;
        view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
        EXPECT_NE(view.GetDevice(), nullptr);
    }
}

TEST(View3D, FullFramesDrawOnTheWorkerInteractiveOnesAtOnce) {
    CFakeWindow window;
    CTestView view(&window);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    view.OnDraw(&window);
    // Still busy even if the worker has finished: the completion waits in the queue until the test
    // runs it, so this check does not depend on timing.
    EXPECT_EQ(view.IsBusy(), 1);
    EXPECT_EQ(view.GetDrawCtrl()->GetRequest().useThread, 1);
    FinishDraw(view, window);
    EXPECT_EQ(view.completions, 1);
    EXPECT_EQ(view.IsBusy(), 0);

    // A drag: no wait cursor, the draw completes inside the paint.
    const int waits = window.waitCursors;
    view.OnUpdate(GLVIEW_HINT_INTERACTIVE);
    EXPECT_EQ(window.waitCursors, waits);
    EXPECT_EQ(view.GetUpdateHint(), 1);
    view.OnDraw(&window);
    EXPECT_EQ(view.GetDrawCtrl()->GetRequest().useThread, 0);
    EXPECT_EQ(view.GetDrawCtrl()->HasWorker(), 0);
    // The second completion arrived without RunPosted, which shows that the draw ended inside
    // OnDraw.
    EXPECT_EQ(view.completions, 2);
    EXPECT_EQ(view.IsBusy(), 0);
    // The frame was presented: the window shows the background.
    EXPECT_GT(CountPixels(window.shown, 0xA0A0A0, RECT{0, 0, 200, 2}), 100);
}

TEST(View3D, AStoppedDrawKeepsBusyUntilALaterDrawCompletes) {
    CFakeWindow window;
    CTestView view(&window);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    view.OnDraw(&window);
    ASSERT_EQ(view.IsBusy(), 1);
    // The next hint stops the draw first: whatever it posted is stale.
    view.OnUpdate(GLVIEW_HINT_REDRAW);
    window.RunPosted();
    EXPECT_EQ(view.completions, 0);
    EXPECT_EQ(view.IsBusy(), 1);
    EXPECT_EQ(view.OnSetCursor(5, 5), GLVIEW_SETCURSOR_BUSY);
    EXPECT_EQ(window.cursors.back(), GLVIEW_CURSOR_BUSY);
    view.OnDraw(&window);
    FinishDraw(view, window);
    EXPECT_EQ(view.IsBusy(), 0);
    EXPECT_EQ(view.OnSetCursor(5, 5), GLVIEW_SETCURSOR_DEFAULT);
}

TEST(View3D, AResizedWindowIsDrawnAgainAtItsSize) {
    CFakeWindow window;
    CTestView view(&window);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    view.OnDraw(&window);
    FinishDraw(view, window);
    // The client area changes without a call to OnSize and no redraw is pending, so the paint
    // itself has to notice that the viewport no longer fits and start a new frame.
    window.client = RECT{0, 0, 300, 100};
    view.OnDraw(&window);
    EXPECT_EQ(view.GetDevice()->GetViewportRect()->right, 299);
    EXPECT_EQ(view.GetDevice()->GetViewportRect()->bottom, 99);
    EXPECT_EQ(view.IsBusy(), 1);
    FinishDraw(view, window);
    EXPECT_EQ(view.completions, 2);
}

// A page of w x h pixels with the same resolution both ways. It starts white, so pixels the print
// did not touch can be counted; the mouse and repaint calls do nothing, as a page has neither.
class CFakePage : public I3DGLViewPrintTarget {
public:
    CFakePage(int w, int h, int dpi) : m_w(w), m_h(h), m_dpi(dpi), surface(RasterSurface::kPrint) {
        // The rectangle names the last pixels, hence the - 1.
        const RECT r{0, 0, w - 1, h - 1};
        surface.Create(nullptr, &r);
        surface.Fill(0xFFFFFF);
    }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void SetStockCursor(int) override {}
    void RequestRepaint() override {}
    int GetPixelsPerInch() const override { return m_dpi; }
    RasterSurface* GetPresentSurface() override { return &surface; }
    int GetPageWidth() const override { return m_w; }
    int GetPageHeight() const override { return m_h; }
    int GetPixelsPerInchY() const override { return m_dpi; }

private:
    int m_w, m_h, m_dpi;

public:
    RasterSurface surface;
};

TEST(View3D, AWideWindowPrintsAPageWideImageHalfAsHigh) {
    CFakeWindow window;
    window.client = RECT{0, 0, 400, 200};
    CTestView view(&window);
    // The page is kept in units of 1440 to the inch: 800 pixels at 100 to the inch are 8 inches,
    // or 11520, and 1000 pixels are 10 inches, or 14400.
    view.OnCreate(800, 1000, 100, 100);
    EXPECT_EQ(view.GetPrinterPage().right, 11520);
    EXPECT_EQ(view.GetPrinterPage().bottom, 14400);
    // The width stays and the height follows the window: 11520 * 200 / 400 = 5760.
    view.OnSize(400, 200, 0);
    EXPECT_EQ(view.GetPrinterPage().bottom, 5760);
    // Minimised or empty: the page keeps its shape.
    view.OnSize(0, 200, 0);
    // Were this size taken, the height would fall to 11520 * 50 / 400 = 1440. The empty width in
    // the call before it would be a divisor of zero.
    view.OnSize(400, 50, 1);
    EXPECT_EQ(view.GetPrinterPage().bottom, 5760);

    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    CFakePage page(800, 1000, 100);
    view.PrintPage(&page);
    // The print ends within the call: no worker is left running and the view is neither printing
    // nor busy.
    EXPECT_EQ(view.IsPrinting(), 0);
    EXPECT_EQ(view.IsBusy(), 0);
    // The image covers the page's width and half of it in height.
    const RECT top{0, 0, 800, 400}, below{0, 402, 800, 1000};
    EXPECT_EQ(CountPixels(page.surface, 0xFFFFFF, top), 0);
    EXPECT_EQ(CountPixels(page.surface, 0xFFFFFF, below), 800 * 598);
    // The window draws with its own engine and size again.
    EXPECT_EQ(view.GetDevice()->GetViewportRect()->right, 399);
    // The window needs a new frame after the print, so one is left pending.
    EXPECT_EQ(view.IsRedrawPending(), 1);
}

TEST(View3D, DestroyDeletesTheDeviceWithItsContextCurrentThenTheContext) {
    CFakeWindow window;
    window.withContext = 1;
    {
        CTestView view(&window);
        view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
        // Leaves a draw under way, so the teardown also has to stop the worker and discard its
        // completion.
        view.OnDraw(&window);
        // Drops the entries made during set-up, so the expected list holds the teardown alone.
        window.log.clear();
        view.OnDestroy();
        EXPECT_EQ(view.GetDevice(), nullptr);
        EXPECT_EQ(view.IsBusy(), 0);
        // The order matters because OpenGL objects can be released only while their context is
        // current, so the context has to outlive the device.
        const std::vector<std::string> expected{"current", "device", "destroy context"};
        EXPECT_EQ(window.log, expected);
        // Completions of the old draw reach no one.
        window.RunPosted();
        EXPECT_EQ(view.completions, 0);
    }
}

TEST(View3D, SplitterDragDrawsOverlayAndUpdatesAllViews) {
    CFakeWindow window;
    // An odd size gives the window a middle pixel: columns 0 to 200 and rows 0 to 150 meet at 100,
    // 75, where the button goes down on the splitter.
    window.client = RECT{0, 0, 201, 151};
    CTestView view(&window);
    view.OnUpdate(GLVIEW_HINT_NEW_SCENE);
    view.OnDraw(&window);
    FinishDraw(view, window);
    view.OnDraw(&window);  // a repaint of the last image

    // Away from the splitter the controller leaves the move to the view.
    view.OnMouseMove(20, 20);
    // The flag is 1 when the view dealt with the move itself and 0, as in the drag below, when the
    // controller took it.
    EXPECT_EQ(view.IsMouseHandled(), 1);
    view.OnLButtonDown(100, 75);
    ASSERT_NE(view.GetLastDownPoint(), nullptr);
    EXPECT_EQ(view.GetLastDownPoint()->x, 100);
    view.OnMouseMove(140, 75);
    EXPECT_EQ(view.IsMouseHandled(), 0);
    // Read before the paint, because the dragged line appears in the window with the next OnDraw
    // and not with the mouse move.
    const COLORREF before = window.shown.GetPixel(140, 10);
    view.OnDraw(&window);
    // The dragged line is the inverse of the image under it.
    EXPECT_EQ(window.shown.GetPixel(140, 10), (~before) & 0xFFFFFF);
    view.OnLButtonUp(140, 75);
    // Releasing the button sends one redraw hint through the window, so other views are told too.
    ASSERT_EQ(window.hints.size(), 1u);
    EXPECT_EQ(window.hints[0], GLVIEW_HINT_REDRAW);
    view.OnMouseLeave();
    EXPECT_EQ(view.IsMouseLeft(), 1);
    view.OnMouseMove(30, 30);
    EXPECT_EQ(view.IsMouseLeft(), 0);
}

TEST(View3D, PaletteOfAnIndexedDisplay) {
    const tagGLVIEW_PIXEL_LAYOUT layout332;
    const std::vector<tagGLVIEW_PALETTE_ENTRY> p = BuildViewPalette(layout332);
    ASSERT_EQ(p.size(), 256u);
    struct Case {
        int index;
        int r, g, b;
    };
    // In this layout red is the low three bits, green the next three and blue the top two. Index 5
    // is red 5 of 7, 5 * 255 / 7 = 182, and 0x80 is blue 2 of 3, or 170. Some entries hold fixed
    // colours instead: index 3 would scale to red 109, but has 128.
    const Case cases[] = {
        {0, 0, 0, 0},         {255, 255, 255, 255}, {5, 182, 0, 0},       {0x38, 0, 255, 0},
        {0x80, 0, 0, 170},    {3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},
        {64, 0, 0, 128},      {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192},
        {181, 192, 220, 192}, {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164},
        {91, 128, 128, 128},
    };
    for (const Case& c : cases) {
        const tagGLVIEW_PALETTE_ENTRY& e = p[static_cast<size_t>(c.index)];
        EXPECT_EQ(e.red, c.r) << c.index;
        EXPECT_EQ(e.green, c.g) << c.index;
        EXPECT_EQ(e.blue, c.b) << c.index;
        EXPECT_EQ(e.flags, 0) << c.index;
    }
    // Another layout keeps the plain table; true colour needs none.
    tagGLVIEW_PIXEL_LAYOUT l233{8, 2, 6, 3, 3, 3, 0};
    const std::vector<tagGLVIEW_PALETTE_ENTRY> q = BuildViewPalette(l233);
    ASSERT_EQ(q.size(), 256u);
    EXPECT_EQ(q[3].red, 0);
    EXPECT_EQ(q[3].blue, 109);
    tagGLVIEW_PIXEL_LAYOUT trueColour{24, 8, 16, 8, 8, 8, 0};
    EXPECT_TRUE(BuildViewPalette(trueColour).empty());
}

}  // namespace
