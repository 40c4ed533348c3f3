/*
 * Turns update hints into scene rebuilds, and window paints into draw requests for the draw
 * controller. OnUpdate stops the draw, runs UpdateScene and leaves m_redrawPending set; the next
 * OnDraw takes that mark, fills a request and starts the draw, and OnDrawComplete brings the
 * result back, either into the paint still running or by asking for another. m_buffersValid and
 * the EnableDraw hook close the paint path while the scene is rebuilt. Printing borrows the same
 * device between OnBeginPrinting and OnEndPrinting, and window paints are dropped meanwhile. The
 * window has to be set before the device is created, because Init and SelectDrawEngine receive the
 * host.
 */
#include "view/3DGLView.h"

#include <exception>
#include <new>

#include "geometry/GeoMemory.h"
#include "platform/Messages.h"
#include "platform/ProgressMath.h"
#include "platform/StringTable.h"
#include "view/GLContextHost.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/ViewStrings.h"

namespace {

constexpr int kTwipsPerInch = 1440;

// Spreads a component of 1, 2 or 3 bits over 0 to 255 by table; value 5 in 3 bits gives 182. The
// masks keep the index inside the table whatever comes in, and any other width gives 0.
unsigned char ScaleComponent(int value, int bits) {
    static const unsigned char one[2] = {0, 255};
    static const unsigned char two[4] = {0, 85, 170, 255};
    static const unsigned char three[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    switch (bits) {
        case 1:
            return one[value & 1];
        case 2:
            return two[value & 3];
        case 3:
            return three[value & 7];
        default:
            return 0;
    }
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Keeps a flag set for a scope.
class CFlagScope {
public:
    // The flag is held by reference and must outlive the scope. The destructor writes 0 rather
    // than the earlier value, also when the draw throws, so two scopes on one flag must not nest.
    explicit CFlagScope(int& flag) : m_flag(flag) { m_flag = 1; }
    ~CFlagScope() { m_flag = 0; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    int& m_flag;
};

}  // namespace

std::vector<tagGLVIEW_PALETTE_ENTRY> BuildViewPalette(const tagGLVIEW_PIXEL_LAYOUT& layout) {
    std::vector<tagGLVIEW_PALETTE_ENTRY> palette;
    // Depths outside 1 to 8 give an empty palette, which also keeps the shift defined and the
    // table at 256 entries or fewer.
    if (layout.colorBits < 1 || layout.colorBits > 8)
        return palette;
    const int count = 1 << layout.colorBits;
    palette.resize(static_cast<size_t>(count));
    // Index 173 in the 3-3-2 layout is binary 10 101 101: red 5, green 5 and blue 2, so 182, 182,
    // 170. The mask cuts off the bits of the component above.
    const auto component = [](int index, int bits, int shift) {
        return ScaleComponent((index >> shift) & ((1 << bits) - 1), bits);
    };
    for (int i = 0; i < count; ++i) {
        tagGLVIEW_PALETTE_ENTRY& e = palette[static_cast<size_t>(i)];
        e.red = component(i, layout.redBits, layout.redShift);
        e.green = component(i, layout.greenBits, layout.greenShift);
        e.blue = component(i, layout.blueBits, layout.blueShift);
    }
    // The fixed indices below fit this layout alone and reach up to 247, so they need the full 256
    // entries. Entry 3, for example, computes to 109, 0, 0 and is then replaced by 128, 0, 0.
    const bool is332 = layout.colorBits == 8 && layout.redBits == 3 && layout.redShift == 0 &&
                       layout.greenBits == 3 && layout.greenShift == 3 && layout.blueBits == 2 &&
                       layout.blueShift == 6;
    if (is332) {
        // The system's static colours stay where the system put them.
        static const struct {
            int index;
            unsigned char r, g, b;
        } kStatic[] = {
            {3, 128, 0, 0},       {24, 0, 128, 0},      {27, 128, 128, 0},    {64, 0, 0, 128},
            {67, 128, 0, 128},    {88, 0, 128, 128},    {173, 192, 192, 192}, {181, 192, 220, 192},
            {236, 166, 202, 240}, {247, 255, 251, 240}, {164, 160, 160, 164}, {91, 128, 128, 128},
        };
        for (const auto& s : kStatic) {
            tagGLVIEW_PALETTE_ENTRY& e = palette[static_cast<size_t>(s.index)];
            e.red = s.r;
            e.green = s.g;
            e.blue = s.b;
        }
    }
    return palette;
}

C3DGLView::C3DGLView() : m_printerPage{0, 0, 0, 0} {}

C3DGLView::~C3DGLView() {
    // A derived view's part is already destroyed here, so a draw that relies on derived hooks has
    // to be stopped earlier, as OnDestroy does.
    m_drawCtrl.Stop();
}

void C3DGLView::SetWindow(I3DGLViewWindow* window, GLVIEW_UI_POSTER poster) {
    // The window also serves as the host and replaces one given to SetHost. Both are plain
    // pointers that the view does not own.
    m_window = window;
    m_host = window;
    m_drawCtrl.SetPoster(std::move(poster));
}

std::unique_ptr<IGLViewDevice> C3DGLView::CreateDevice() {
    return std::make_unique<CGLViewDevice>();
}

void C3DGLView::OnInitialView() {
    if (m_device)
        m_device->FitView(nullptr);
}

void C3DGLView::DrawOverlay(IGLViewDrawEngine2D* drawer) {
    // The cast gives null for any other kind of screen controller, and then there is no overlay to
    // draw.
    auto* multi = m_device ? dynamic_cast<CGLViewMultiScreenCtrl*>(m_device->GetScreenCtrl()) : nullptr;
    if (!multi || !drawer)
        return;
    const tagGLVIEW_SPLITTER_OVERLAY& overlay = multi->GetDragOverlay();
    if (!overlay.active)
        return;
    // The lines invert the last image: they show on any background, and the
    // next repaint starts from the bare image again.
    const int mode = drawer->SetRasterMode(GLVIEW_ROP_NOT);
    tagGLVIEW_PEN pen, previous;
    if (drawer->CreatePen(1, 0, &pen)) {
        drawer->SelectPen(&pen, &previous);
        for (int i = 0; i < overlay.current.count; ++i)
            drawer->DrawLine(&overlay.current.from[i], &overlay.current.to[i]);
        // The earlier pen goes back in before this one is deleted, so the drawer is not left with
        // a deleted pen.
        drawer->SelectPen(&previous, nullptr);
        drawer->DeletePen(&pen);
    }
    drawer->SetRasterMode(mode);
}

int C3DGLView::GetWantedEngineType() {
    int type = GLVIEW_ENGINE_SOFT;
    // The base hook writes nothing, so the value set above is what keeps type defined.
    GetDrawEngineType(&type);
    // Without a rendering context only the software engine can draw.
    if (!m_glReady)
        type = GLVIEW_ENGINE_SOFT;
    return type;
}

void C3DGLView::OnCreate(int pageWidth, int pageHeight, int pixelsPerInchX, int pixelsPerInchY) {
    m_printerPage = RECT{0, 0, 0, 0};
    // A missing printer leaves the rectangle empty, and the test keeps the divisors above zero. A
    // page 4960 pixels wide at 600 per inch becomes 4960 * 1440 / 600 = 11904 twips.
    if (pageWidth > 0 && pageHeight > 0 && pixelsPerInchX > 0 && pixelsPerInchY > 0) {
        m_printerPage.right = MulDiv(pageWidth, kTwipsPerInch, pixelsPerInchX);
        m_printerPage.bottom = MulDiv(pageHeight, kTwipsPerInch, pixelsPerInchY);
    }
}

void C3DGLView::OnInitialUpdate() {
    m_mouseHandled = 1;
    // This hint has a zero high word, so OnUpdate treats it as a full update and shows the wait
    // cursor.
    OnUpdate(GLVIEW_HINT_NEW_SCENE);
}

RECT C3DGLView::ClientViewport() const {
    RECT r = m_window ? m_window->GetClientRect() : RECT{0, 0, 0, 0};
    // Turns the exclusive edges into inclusive ones: a client area of 800 by 600 gives 0, 0, 799,
    // 599. Without a window the result is 0, 0, -1, -1.
    r.right -= 1;
    r.bottom -= 1;
    return r;
}

void C3DGLView::ReportFailure(unsigned id) {
    MessageRequest request;
    request.id = id;
    request.text = LoadString(id);
    request.type = MB_OK | MB_ICONERROR;
    request.title = LoadString(IDS_VIEW_TITLE);
    ShowMessageRequest(request);
}

void C3DGLView::DeleteDevice() {
    // A running draw reads the scene and screens of the device through its request, so it has to
    // end before the device is destroyed.
    m_drawCtrl.Stop();
    if (!m_device)
        return;
    // The engine deletes its GL objects with its context current.
    if (m_host)
        if (GLContextHost* context = m_host->GetGLContext())
            context->MakeCurrent();
    m_device.reset();
    // No draw of the old device can complete any more.
    m_busy = 0;
}

// The caller must have stopped the draw. A nonzero result makes OnUpdate report the text and
// delete the device, so a failing step can simply return its id without undoing anything.
unsigned C3DGLView::UpdateScene(int lowWord) {
    constexpr unsigned noDevice = IDS_VIEW_CANNOT_INIT_DEVICE;
    constexpr unsigned noEngine = IDS_VIEW_CANNOT_SELECT_ENGINE;
    // Asking for a repaint alone would only show the last image again; the pending mark is what
    // makes OnDraw start a new draw.
    const auto invalidate = [this] {
        m_redrawPending = 1;
        if (m_host)
            m_host->RequestRepaint();
    };
    switch (lowWord) {
        case GLVIEW_HINT_NEW_SCENE: {
            // With drawing off and the buffers marked invalid, a paint that arrives during the
            // rebuild neither starts a draw nor presents an image.
            EnableDraw(0);
            m_buffersValid = 0;
            // The device is kept from scene to scene and created again only after DeleteDevice.
            // The factory is handed over before Init and SelectDrawEngine run.
            if (!m_device) {
                m_device = CreateDevice();
                if (auto* base = dynamic_cast<CGLViewBaseDevice*>(m_device.get()); base && m_factory)
                    base->SetEngineFactory(m_factory);
                if (!m_device || !m_device->Init(this, m_host))
                    return noDevice;
                const int type = GetWantedEngineType();
                if (!m_device->SelectDrawEngine(type, m_host))
                    return noEngine;
                if (m_window)
                    m_window->ShowEngine(type);
            }
            IGLViewVertexBufferCtrl* scene = m_device->GetVertexBufferCtrl();
            scene->DeleteBuffer(nullptr);
            BuildVertexBuffers(scene);
            m_device->CompileBuffers();
            const RECT viewport = ClientViewport();
            m_device->Resize(&viewport);
            EnableDraw(1);
            m_buffersValid = 1;
            // The fit comes after the build and the Resize because it depends on the scene and on
            // the pane's size. The view stays owed, so OnDraw can fit again if the size differs at
            // the first paint.
            OnInitialView();
            m_firstViewOwed = 1;
            invalidate();
            return 0;
        }
        // The three hints share one path and differ in where they enter it: geometry rebuilds the
        // buffers, checks the engine and compiles; engine starts at the check; compile does the
        // last step alone.
        case GLVIEW_HINT_GEOMETRY:
        case GLVIEW_HINT_ENGINE:
        case GLVIEW_HINT_COMPILE:
            // Nothing can be rebuilt yet. The redraw is only noted, and the new-scene hint is the
            // one that creates a device.
            if (!m_device) {
                invalidate();
                return 0;
            }
            if (lowWord == GLVIEW_HINT_GEOMETRY) {
                EnableDraw(0);
                m_buffersValid = 0;
                IGLViewVertexBufferCtrl* scene = m_device->GetVertexBufferCtrl();
                scene->DeleteBuffer(nullptr);
                BuildVertexBuffers(scene);
                EnableDraw(1);
                m_buffersValid = 1;
            }
            if (lowWord <= GLVIEW_HINT_ENGINE) {
                EnableDraw(0);
                m_buffersValid = 0;
                const int type = GetWantedEngineType();
                // The wanted type depends on m_glReady, so this hint also picks up a context that
                // was gained or lost. An engine of the right type is kept.
                if (type != m_device->GetDrawEngineType()) {
                    if (!m_device->SelectDrawEngine(type, m_host))
                        return noEngine;
                    if (m_window)
                        m_window->ShowEngine(type);
                }
                EnableDraw(1);
                m_buffersValid = 1;
            }
            EnableDraw(0);
            m_buffersValid = 0;
            // Compiling follows the engine check, so it runs with the engine that will draw.
            m_device->CompileBuffers();
            EnableDraw(1);
            m_buffersValid = 1;
            invalidate();
            return 0;
        case GLVIEW_HINT_REDRAW:
            invalidate();
            return 0;
        // Leaves m_redrawPending alone, so the next paint presents the finished image unless a
        // redraw was already waiting.
        case GLVIEW_HINT_REPAINT:
            if (m_host)
                m_host->RequestRepaint();
            return 0;
        default:
            return 0;
    }
}

void C3DGLView::OnUpdate(int hint) {
    // 0x10004 splits into high word 1, an interactive redraw, and low word 4, GLVIEW_HINT_REDRAW.
    // The high word outlives this call because SetDrawRequest reads it at the next paint.
    m_updateHint = (hint >> 16) & 0xFFFF;
    // Every hint may change what a draw reads, the repaints too (a draw of
    // the old request must not complete into the new state).
    CDrawStopGuard guard(&m_drawCtrl);
    // Interactive updates arrive in quick succession and leave the cursor alone. The choice is
    // stored so that the begin and end calls pair up, also after an exception caught below.
    const bool wait = m_updateHint == 0 && m_window;
    if (wait)
        m_window->BeginWaitCursor();
    unsigned failure = 0;
    try {
        failure = UpdateScene(hint & 0xFFFF);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    } catch (const std::exception& e) {
        ShowMessageText(e.what(), MB_OK | MB_ICONERROR);
    }
    if (wait)
        m_window->EndWaitCursor();
    // An exception leaves failure at 0 and the device in place; only a failed device or engine
    // step gets here. The message is shown after the wait cursor has ended.
    if (failure) {
        ReportFailure(failure);
        DeleteDevice();
    }
}

RECT C3DGLView::GetPrintRect(int pixelsPerInchX, int pixelsPerInchY) const {
    // Undoes the conversion of OnCreate with each axis at its own density: 11904 twips at 300 per
    // inch give 2480 pixels.
    return RECT{MulDiv(m_printerPage.left, pixelsPerInchX, kTwipsPerInch),
                MulDiv(m_printerPage.top, pixelsPerInchY, kTwipsPerInch),
                MulDiv(m_printerPage.right, pixelsPerInchX, kTwipsPerInch),
                MulDiv(m_printerPage.bottom, pixelsPerInchY, kTwipsPerInch)};
}

// The caller must have checked m_device. The lights are copied into the request, while the scene
// and screens are pointers into the device, which therefore has to live until the draw has
// finished or been stopped.
void C3DGLView::SetDrawRequest(IGLViewHost* target, int printing) {
    tagGLVIEW_DRAW_INFO request;
    COLORREF top = 0xA0A0A0, bottom = 0xF0F0F0;
    GetBackgroundColors(&top, &bottom);
    const int type = m_device->GetDrawEngineType();
    // Set before UpdateCursor below, since OnSetCursor answers with the busy cursor only while
    // this flag is set.
    m_busy = 1;
    request.view = this;
    request.target = target;
    // A print must be finished when the page is presented, and an interactive redraw has to keep
    // up with the mouse, so neither goes to the worker.
    request.useThread = type == GLVIEW_ENGINE_SOFT && !printing && m_updateHint == 0;
    request.printing = printing;
    request.updateHint = m_updateHint;
    request.alphaBlend = m_device->GetAlphaBlend();
    request.scene = m_device->GetVertexBufferCtrl();
    request.screens = m_device->GetScreenCtrl();
    if (const tagGLVIEW_LIGHT_INFO* lights = m_device->GetLighting())
        request.lighting = *lights;
    request.backgroundTop = top;
    request.backgroundBottom = bottom;
    // The busy cursor shows while the worker draws.
    if (request.useThread && m_host)
        m_host->UpdateCursor();
    m_drawCtrl.SetRequest(request);
}

void C3DGLView::OnDraw(IGLViewHost* target) {
    if (!m_device || !target)
        return;
    const bool printing = m_page && target == m_page;
    // While printing, the device holds the page's engine and viewport, so a paint of the window
    // would draw with the wrong ones.
    if (!printing && m_printing)
        return;
    const RECT rect =
        printing ? GetPrintRect(target->GetPixelsPerInch(), m_page->GetPixelsPerInchY()) : ClientViewport();
    // OnSize does not touch the device, so a new window size takes effect here, at the next paint.
    // The same test switches the viewport to the page when printing.
    if (!SameRect(rect, *m_device->GetViewportRect())) {
        // The guard covers this block alone and is gone before the new draw starts.
        CDrawStopGuard guard(&m_drawCtrl);
        if (m_firstViewOwed && !printing) {
            // The window got its size only after the scene was built (a
            // window not yet laid out has none): the first picture is the
            // first view at the size it is shown in, not the cameras of a
            // pane too small to fit anything.
            m_device->Resize(&rect);
            OnInitialView();
        } else {
            m_device->SetViewportRect(&rect);
        }
        m_redrawPending = 1;
    }
    // The mark is cleared before drawing, so a redraw asked for during the draw is kept for the
    // next paint. While drawing is disabled the mark stays set.
    if (m_redrawPending && IsDrawEnabled()) {
        m_redrawPending = 0;
        if (!printing)
            m_firstViewOwed = 0;
        SetDrawRequest(target, printing ? 1 : 0);
        // A completion that arrives inside Draw sees m_inPaint and only leaves a mark, so the
        // image is shown once below instead of through a second paint. A later completion asks for
        // a repaint.
        CFlagScope scope(m_inPaint);
        m_presentInPaint = 0;
        m_device->Draw(&m_drawCtrl);
        // A synchronous draw completed inside this paint: show it now.
        if (m_presentInPaint && !printing)
            m_device->Present(target, this, nullptr);
        m_presentInPaint = 0;
    } else if (m_buffersValid) {
        m_device->Present(target, this, nullptr);
    }
}

void C3DGLView::OnDrawComplete(int result) {
    if (result) {
        // A print page gets no later paint, so its image goes out at once. For the window,
        // presenting is left to the paint, either the one running or the one requested here.
        if (m_device && m_printing && m_page)
            m_device->Present(m_page, this, nullptr);
        else if (m_inPaint)
            m_presentInPaint = 1;
        else if (m_host)
            m_host->RequestRepaint();
    }
    m_busy = 0;
    if (m_host)
        m_host->UpdateCursor();
}

void C3DGLView::OnSize(int width, int height, int minimized) {
    // A minimised or empty window keeps the last shape, and width is above zero as the divisor. A
    // page 11904 twips wide in a window of 800 by 600 becomes 8928 high.
    if (minimized || width <= 0 || height <= 0)
        return;
    // The printout keeps the page's width and takes the window's shape.
    m_printerPage.bottom =
        m_printerPage.top + MulDiv(m_printerPage.right - m_printerPage.left, height, width);
}

void C3DGLView::OnDestroy() {
    // The device goes first, because DeleteDevice makes the context current for it, and the
    // context is destroyed only afterwards.
    DeleteDevice();
    if (m_window)
        m_window->DestroyGLContext();
}

void C3DGLView::OnBeginPrinting(I3DGLViewPrintTarget* page) {
    CDrawStopGuard guard(&m_drawCtrl);
    if (!m_device || !page)
        return;
    // Printing always renders with the software engine, at the page's size.
    if (!m_device->SelectDrawEngine(GLVIEW_ENGINE_SOFT, page))
        return;
    m_page = page;
    m_redrawPending = 1;
    m_printing = 1;
}

void C3DGLView::OnEndPrinting() {
    CDrawStopGuard guard(&m_drawCtrl);
    if (!m_device || !m_printing)
        return;
    m_device->SelectDrawEngine(GetWantedEngineType(), m_host);
    m_page = nullptr;
    // The last image belongs to the page, so the window needs a fresh draw, in its own viewport
    // set below.
    m_redrawPending = 1;
    m_printing = 0;
    const RECT viewport = ClientViewport();
    m_device->SetViewportRect(&viewport);
    if (m_host)
        m_host->RequestRepaint();
}

void C3DGLView::PrintPage(I3DGLViewPrintTarget* page) {
    OnBeginPrinting(page);
    if (m_printing)
        OnPrint(page);
    OnEndPrinting();
}

void C3DGLView::OnLButtonDown(int x, int y) {
    if (!m_device)
        return;
    // Each press allocates a new point, so a pointer from GetLastDownPoint ends with the next
    // press. Before the first press it is null.
    m_lastDown = std::make_unique<POINT>(POINT{x, y});
    m_device->GetScreenCtrl()->MouseDown(x, y, m_host);
}

void C3DGLView::OnLButtonUp(int x, int y) {
    if (!m_device)
        return;
    int moved = 0;
    {
        // A splitter released here lays the panes out again.
        CDrawStopGuard guard(&m_drawCtrl);
        moved = m_device->GetScreenCtrl()->MouseUp(x, y, m_host);
    }
    // The guard's block is closed before the views are updated, since the hint can come back to
    // this view's OnUpdate, which stops the draw itself.
    if (moved) {
        if (m_window)
            m_window->UpdateAllViews(GLVIEW_HINT_REDRAW);
        if (m_host)
            m_host->UpdateCursor();
    }
}

void C3DGLView::OnMouseMove(int x, int y) {
    // A move means the mouse is back inside, so the leave mark is cleared even without a device.
    m_mouseLeft = 0;
    if (!m_device)
        return;
    m_mouseHandled = m_device->GetScreenCtrl()->MouseMove(x, y, m_host) ? 1 : 0;
}

void C3DGLView::OnMouse(const tagGLVIEW_MOUSE& mouse) {
    switch (mouse.action) {
        case GLVIEW_MOUSE_LDOWN:
            OnLButtonDown(mouse.x, mouse.y);
            break;
        case GLVIEW_MOUSE_LUP:
            OnLButtonUp(mouse.x, mouse.y);
            break;
        case GLVIEW_MOUSE_MOVE:
            OnMouseMove(mouse.x, mouse.y);
            break;
        case GLVIEW_MOUSE_LEAVE:
            OnMouseLeave();
            break;
        default:
            break;
    }
}

int C3DGLView::OnSetCursor(int x, int y) {
    if (!m_device)
        return GLVIEW_SETCURSOR_DEFAULT;
    const POINT p{x, y};
    // The screen controller is asked first, so its splitter cursor wins over the busy cursor while
    // a draw runs.
    if (m_device->GetScreenCtrl()->SetCursor(m_host, &p))
        return GLVIEW_SETCURSOR_HANDLED;
    if (m_busy) {
        if (m_host)
            m_host->SetStockCursor(GLVIEW_CURSOR_BUSY);
        return GLVIEW_SETCURSOR_BUSY;
    }
    return GLVIEW_SETCURSOR_DEFAULT;
}
