#pragma once
// The 3-D view without its window: it owns the device and its draw
// controller, turns the document's update hints into rebuilds of the scene,
// paints into draw requests (the software engine's full frames on the draw
// worker), prints through the software engine and forwards the mouse to the
// device's screen controller. The window (kv4_view_wx) derives from a host
// interface and forwards its events here; tests drive it with a fake host.
// The main view derives from it and plugs in through the hooks.
//
// Every entry that changes what a draw reads (device, scene, screens,
// transforms, engine, fonts, lights, viewport) stops the draw first with a
// CDrawStopGuard on GetDrawCtrl(); a derived view does the same before its
// own camera, style, layout and scene commands.

#include <memory>
#include <vector>

#include "view/DrawThreadCtrl.h"
#include "view/GLViewDevice.h"
#include "view/GLViewDraw.h"
#include "view/GLViewHost.h"

class IGLViewVertexBufferCtrl;

// What the view needs of its window beyond the device's host: the client
// area, the wait cursor of a rebuild, updates of every view of the
// document, and the rendering context's lifetime.
class I3DGLViewWindow : public IGLViewHost {
public:
    // The client rectangle (left and top 0, right and bottom exclusive).
    virtual RECT GetClientRect() const = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The document updates all of its views with the hint (a splitter moved).
    virtual void UpdateAllViews(int hint) = 0;
    // Destroys the rendering context after the device let it go.
    virtual void DestroyGLContext() {}
    // The engine of that type draws now: the window shows its picture.
    virtual void ShowEngine(int) {}
};

// The page a view prints on: its pixel size and density; what the software
// engine presents is the page's image (GetPresentSurface).
class I3DGLViewPrintTarget : public IGLViewHost {
public:
    virtual int GetPageWidth() const = 0;
    virtual int GetPageHeight() const = 0;
    virtual int GetPixelsPerInchY() const = 0;
};

// What a cursor request did (OnSetCursor).
enum : int {
    GLVIEW_SETCURSOR_DEFAULT = 0,  // the window shows its default cursor
    GLVIEW_SETCURSOR_HANDLED = 1,  // the screen controller set a splitter cursor
    GLVIEW_SETCURSOR_BUSY = 2,     // a draw runs: the busy cursor was set
};

// Buttons and keys held during a mouse event (the bits of the system's
// mouse messages).
enum : int {
    GLVIEW_MK_LBUTTON = 0x01,
    GLVIEW_MK_RBUTTON = 0x02,
    GLVIEW_MK_SHIFT = 0x04,
    GLVIEW_MK_CONTROL = 0x08,
    GLVIEW_MK_MBUTTON = 0x10,
};

// What happened to the mouse (C3DGLView::OnMouse).
enum : int {
    GLVIEW_MOUSE_LDOWN = 1,
    GLVIEW_MOUSE_LUP,
    GLVIEW_MOUSE_RDOWN,
    GLVIEW_MOUSE_RUP,
    GLVIEW_MOUSE_MOVE,
    GLVIEW_MOUSE_WHEEL,  // wheel: its delta, positive turned forward
    GLVIEW_MOUSE_LEAVE,
    GLVIEW_MOUSE_CAPTURE_LOST,  // the system took the mouse capture away
};

struct tagGLVIEW_MOUSE {
    int action = 0;
    int flags = 0;  // GLVIEW_MK_* bits
    int x = 0;      // client pixels
    int y = 0;
    int wheel = 0;
};

// Low words of an update hint.
enum : int {
    GLVIEW_HINT_NEW_SCENE = 0,
    GLVIEW_HINT_GEOMETRY = 1,
    GLVIEW_HINT_ENGINE = 2,
    GLVIEW_HINT_COMPILE = 3,
    GLVIEW_HINT_REDRAW = 4,
    GLVIEW_HINT_REPAINT = 5,
    // High word of the main view's drags: redraw at once, thinned.
    GLVIEW_HINT_INTERACTIVE = 0x10004,
};

// One entry of a logical palette.
struct tagGLVIEW_PALETTE_ENTRY {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char flags = 0;
};

// The pixel layout of an indexed display: colour bits and each component's
// bit count and shift.
struct tagGLVIEW_PIXEL_LAYOUT {
    int colorBits = 8;
    int redBits = 3, redShift = 0;
    int greenBits = 3, greenShift = 3;
    int blueBits = 2, blueShift = 6;
};

// The logical palette of an indexed display: 2^colour bits entries whose
// components come from the index bits; the 3-3-2 layout keeps the system's
// twelve static colours at their places. Only the pure table: the view
// draws on true-colour displays and realises no palette.
std::vector<tagGLVIEW_PALETTE_ENTRY> BuildViewPalette(const tagGLVIEW_PIXEL_LAYOUT& layout);

class C3DGLView {
public:
    C3DGLView();
    C3DGLView(const C3DGLView&) = delete;
    C3DGLView& operator=(const C3DGLView&) = delete;
    // Stops the draw; the window calls OnDestroy before.
    virtual ~C3DGLView();

    // Hooks.
    virtual int IsDrawEnabled() const { return m_drawEnabled; }
    virtual void EnableDraw(int on) { m_drawEnabled = on; }
    virtual void GetBackgroundColors(COLORREF* top, COLORREF* bottom) {
        *top = 0xA0A0A0;
        *bottom = 0xF0F0F0;
    }
    // Pixels kept free around a fitted scene, x and y.
    virtual void GetFitMargin(int margin[2]) {
        margin[0] = 10;
        margin[1] = 10;
    }
    // Nonzero: selected vertices and edges are drawn (in the style given).
    virtual int GetSelectionStyle(tagGLVIEW_SELECT_STYLE*) { return 1; }
    // On the repaint of the last image: the splitter's drag lines, inverted.
    virtual void DrawOverlay(IGLViewDrawEngine2D* drawer);
    // A single-screen device (with the engine factory set on the view).
    virtual std::unique_ptr<IGLViewDevice> CreateDevice();
    // Every screen fitted to the scene.
    virtual void OnInitialView();
    virtual void BuildVertexBuffers(IGLViewVertexBufferCtrl*) {}
    // Leaves the caller's preset (0, the software engine) by default.
    virtual void GetDrawEngineType(int*) {}
    // On the user-interface thread when a draw finished (result 1): its
    // image is presented (a print page at once, the window on its paint);
    // the busy state ends and the cursor is set again. An aborted draw
    // reaches no one.
    virtual void OnDrawComplete(int result);

    // Window events, on the user-interface thread.
    // The window exists: the printer page from the page's pixel size and
    // density (an empty rectangle when there is no printer).
    void OnCreate(int pageWidth, int pageHeight, int pixelsPerInchX, int pixelsPerInchY);
    // The low word of hint says what to rebuild, the high word whether the
    // redraw is interactive.
    virtual void OnUpdate(int hint);
    void OnInitialUpdate();
    // A paint of target (the window, or a printer page while printing).
    virtual void OnDraw(IGLViewHost* target);
    void OnSize(int width, int height, int minimized);
    void OnDestroy();
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnMouseMove(int x, int y);
    void OnMouseLeave() { m_mouseLeft = 1; }
    // Every mouse event of the window. The base takes the left button, the
    // moves and the leave; a derived view adds the other buttons, the wheel
    // and the modifier keys.
    virtual void OnMouse(const tagGLVIEW_MOUSE& mouse);
    // What the cursor shows at a client point (GLVIEW_SETCURSOR_*).
    virtual int OnSetCursor(int x, int y);

    // Printing (the software engine at the page's pixel size).
    virtual void OnBeginPrinting(I3DGLViewPrintTarget* page);
    virtual void OnPrint(I3DGLViewPrintTarget* page) { OnDraw(page); }
    virtual void OnEndPrinting();
    // Begin, one page, end.
    void PrintPage(I3DGLViewPrintTarget* page);
    // The page area in pixels of a page of that density.
    RECT GetPrintRect(int pixelsPerInchX, int pixelsPerInchY) const;
    const RECT& GetPrinterPage() const { return m_printerPage; }

    // State.
    IGLViewDevice* GetDevice() const { return m_device.get(); }
    CDrawThreadCtrl* GetDrawCtrl() { return &m_drawCtrl; }
    int IsGLReady() const { return m_glReady; }
    void SetGLReady(int ready) { m_glReady = ready; }
    // 1 while the window may still get a GL context (its canvas is not yet
    // realised): no context then says nothing about the machine.
    int IsGLPending() const { return m_glPending; }
    void SetGLPending(int pending) { m_glPending = pending; }
    // The engine type the hooks ask for, software without a GL context.
    int GetWantedEngineType();
    void SetEngineFactory(GLViewEngineFactory factory) { m_factory = std::move(factory); }
    int IsMouseHandled() const { return m_mouseHandled; }
    int IsMouseLeft() const { return m_mouseLeft; }
    const POINT* GetLastDownPoint() const { return m_lastDown.get(); }
    int IsRedrawPending() const { return m_redrawPending; }
    int AreBuffersValid() const { return m_buffersValid; }
    int IsPrinting() const { return m_printing; }

    // The high word of the last update hint: nonzero while the mouse
    // rotates, pans or zooms (an interactive redraw).
    int GetUpdateHint() const { return m_updateHint; }
    void SetUpdateHint(int highWord) { m_updateHint = highWord; }
    int IsBusy() const { return m_busy; }
    void SetBusy(int on) { m_busy = on; }
    IGLViewHost* GetHost() const { return m_host; }
    void SetHost(IGLViewHost* host) { m_host = host; }
    // The window and the worker's way back to it.
    void SetWindow(I3DGLViewWindow* window, GLVIEW_UI_POSTER poster);

protected:
    // Rebuild steps of OnUpdate; a failure's text by number, else 0.
    unsigned UpdateScene(int lowWord);
    void ReportFailure(unsigned id);
    void DeleteDevice();
    // Fills and sets the request for target; busy until it completes.
    void SetDrawRequest(IGLViewHost* target, int printing);
    RECT ClientViewport() const;

    IGLViewHost* m_host = nullptr;
    I3DGLViewWindow* m_window = nullptr;
    int m_glReady = 0;
    int m_glPending = 0;
    int m_redrawPending = 1;
    // A new scene's first view waits for the window's size until the first
    // picture is drawn.
    int m_firstViewOwed = 0;
    RECT m_printerPage;  // twips
    std::unique_ptr<POINT> m_lastDown;
    int m_mouseHandled = 1;
    int m_updateHint = 0;
    int m_drawEnabled = 1;
    int m_buffersValid = 1;
    int m_busy = 0;
    int m_printing = 0;
    int m_mouseLeft = 0;
    // A synchronous draw completed inside the paint that started it.
    int m_inPaint = 0;
    int m_presentInPaint = 0;
    I3DGLViewPrintTarget* m_page = nullptr;
    GLViewEngineFactory m_factory;
    std::unique_ptr<IGLViewDevice> m_device;
    // Last: it stops a running draw before the device goes.
    CDrawThreadCtrl m_drawCtrl;
};
