#include "view/wx/Wx3DGLView.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "platform/Trace.h"
#include "view/GLContextHost.h"
#include "view/gl/GLReadBack.h"

// The canvas's context as the OpenGL engine sees it.
class CWxGLCanvasHost : public GLContextHost {
public:
    CWxGLCanvasHost(wxGLCanvas* canvas, wxGLContext* context) : m_canvas(canvas), m_context(context) {}
    // Through the context: the canvas may be hidden while the software
    // engine draws, and the OpenGL engine still lets its objects go with
    // the context current. Its X window exists once it was first shown.
    int MakeCurrent() override { return m_canvas && m_context && m_context->SetCurrent(*m_canvas) ? 1 : 0; }
    void SwapBuffers() override {
        if (m_canvas)
            m_canvas->SwapBuffers();
    }
    void GetSize(int* width, int* height) const override {
        const wxSize s = m_canvas ? m_canvas->GetClientSize() : wxSize(0, 0);
        *width = s.x;
        *height = s.y;
    }
    // The frame as the engine left it: the back buffer, which the swap
    // copies to the window and the window system keeps (GLX on Mesa copies
    // on swap; a system that exchanges buffers would answer the frame
    // before). The front buffer is no choice: on a composited or virtual
    // display it reads black.
    int ReadPixels(int x, int y, int width, int height, std::vector<uint8_t>* bgr) override {
        if (width <= 0 || height <= 0 || !MakeCurrent())
            return 0;
        return ReadCurrentPixelsBGR(x, y, width, height, true, bgr);
    }

private:
    wxGLCanvas* m_canvas;
    wxGLContext* m_context;
};

namespace {

// RGBA, double buffered, the deepest depth buffer the display offers.
wxGLCanvas* MakeCanvas(wxWindow* parent) {
    for (int depth : {32, 24}) {
        wxGLAttributes attributes;
        attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(depth).EndList();
        if (wxGLCanvas::IsDisplaySupported(attributes))
            return new wxGLCanvas(parent, attributes, wxID_ANY, wxPoint(0, 0), parent->GetClientSize());
    }
    return nullptr;
}

wxStockCursor WxCursor(int cursor) {
    switch (cursor) {
        case GLVIEW_CURSOR_SIZEALL:
            return wxCURSOR_SIZING;
        case GLVIEW_CURSOR_SIZEWE:
            return wxCURSOR_SIZEWE;
        case GLVIEW_CURSOR_SIZENS:
            return wxCURSOR_SIZENS;
        case GLVIEW_CURSOR_BUSY:
            return wxCURSOR_ARROWWAIT;
        default:
            return wxCURSOR_ARROW;
    }
}

}  // namespace

CWx3DGLView::CWx3DGLView(wxWindow* parent, C3DGLView* view, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN),
      m_view(view) {
    // The engines paint every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_view->SetWindow(this, [this](std::function<void()> task) { CallAfter(std::move(task)); });
    Bind(wxEVT_PAINT, &CWx3DGLView::OnPaint, this);
    Bind(wxEVT_SIZE, &CWx3DGLView::OnSize, this);
    Bind(wxEVT_SET_CURSOR, &CWx3DGLView::OnSetCursor, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWx3DGLView::OnCaptureLost, this);
    BindMouse(this);
    m_canvas = MakeCanvas(this);
    // A display without a fitting visual is a real failure; otherwise the
    // context waits for the canvas's realisation.
    m_view->SetGLPending(m_canvas ? 1 : 0);
    if (m_canvas) {
        m_canvas->Bind(wxEVT_CREATE, &CWx3DGLView::OnCanvasCreate, this);
        m_canvas->Bind(wxEVT_PAINT, &CWx3DGLView::OnCanvasPaint, this);
        m_canvas->Bind(wxEVT_SET_CURSOR, &CWx3DGLView::OnSetCursor, this);
        BindMouse(m_canvas);
    }
}

CWx3DGLView::~CWx3DGLView() {
    m_view->OnDestroy();
    m_view->SetWindow(nullptr, nullptr);
}

void CWx3DGLView::BindMouse(wxWindow* window) {
    // The canvas lies over this window and reports in the same pixels.
    window->Bind(wxEVT_LEFT_DOWN, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_LEFT_UP, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_RIGHT_DOWN, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_RIGHT_UP, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_MOTION, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_MOUSEWHEEL, &CWx3DGLView::OnMouse, this);
    window->Bind(wxEVT_LEAVE_WINDOW, &CWx3DGLView::OnMouse, this);
}

void CWx3DGLView::InitialUpdate() {
    CreateContext();
    const wxSize s = GetClientSize();
    m_view->OnSize(s.x, s.y, 0);
    m_view->OnInitialUpdate();
    if (!m_view->GetDevice() || m_view->GetDevice()->GetDrawEngineType() != GLVIEW_ENGINE_OPENGL)
        ShowEngine(GLVIEW_ENGINE_SOFT);
}

int CWx3DGLView::CreateContext() {
    if (!m_canvas || m_context || !m_view->IsGLPending())
        return m_context ? 1 : 0;
    // A context can be made current only on a realised canvas (its window
    // exists once the toolkit realised it, shortly after the frame shows).
    // Before that nothing is decided: the canvas's creation event tries
    // again.
    if (!CanvasRealised())
        return 0;
    auto context = std::make_unique<wxGLContext>(m_canvas);
    m_view->SetGLPending(0);
    if (context->IsOK() && m_canvas->SetCurrent(*context)) {
        m_context = std::move(context);
        m_contextHost = std::make_unique<CWxGLCanvasHost>(m_canvas, m_context.get());
        m_view->SetGLReady(1);
        TraceDebug("view: OpenGL context made\n");
    } else {
        TraceDebug("view: no OpenGL context on the realised canvas\n");
    }
    return m_context ? 1 : 0;
}

bool CWx3DGLView::CanvasRealised() const {
#if defined(__WXGTK__) && !wxUSE_GLCANVAS_EGL
    return m_canvas->GetXWindow() != 0;
#else
    return m_canvas->IsShownOnScreen();
#endif
}

void CWx3DGLView::OnCanvasCreate(wxWindowCreateEvent& event) {
    event.Skip();
    if (event.GetWindow() != m_canvas || m_context || !CreateContext())
        return;
    // Realised after the view's first update: the engine it asks for now
    // becomes the one that draws.
    if (IGLViewDevice* device = m_view->GetDevice()) {
        m_view->OnUpdate(GLVIEW_HINT_ENGINE);
        ShowEngine(device->GetDrawEngineType());
    }
}

void CWx3DGLView::ShowEngine(int type) {
    // A canvas still waiting for its context stays shown: hidden, it would
    // never be realised.
    if (m_canvas)
        m_canvas->Show((type == GLVIEW_ENGINE_OPENGL && m_context) || m_view->IsGLPending());
    TraceDebugF("view engine: %s\n", type == GLVIEW_ENGINE_OPENGL && m_context ? "OpenGL" : "software");
    Refresh(false);
}

void CWx3DGLView::CaptureMouse() {
    if (!m_captured && !HasCapture()) {
        wxWindow::CaptureMouse();
        m_captured = 1;
    }
}

void CWx3DGLView::ReleaseMouse() {
    if (m_captured && HasCapture())
        wxWindow::ReleaseMouse();
    m_captured = 0;
}

wxCursor CWx3DGLView::CursorOf(int cursor) const {
    if (cursor > GLVIEW_CURSOR_BUSY && m_cursorLoader) {
        const wxCursor loaded = m_cursorLoader(cursor);
        if (loaded.IsOk())
            return loaded;
    }
    return wxCursor(WxCursor(cursor));
}

void CWx3DGLView::SetStockCursor(int cursor) {
    m_stockCursor = cursor;
    const wxCursor c = CursorOf(cursor);
    SetCursor(c);
    if (m_canvas)
        m_canvas->SetCursor(c);
}

void CWx3DGLView::RequestRepaint() {
    Refresh(false);
    if (m_canvas && m_canvas->IsShown())
        m_canvas->Refresh(false);
}

int CWx3DGLView::GetPixelsPerInch() const {
    const wxSize ppi = wxGetDisplayPPI();
    return ppi.x > 0 ? ppi.x : 96;
}

GLContextHost* CWx3DGLView::GetGLContext() {
    return m_contextHost.get();
}

void CWx3DGLView::UpdateCursor() {
    ApplyCursor(ScreenToClient(wxGetMousePosition()));
}

RECT CWx3DGLView::GetClientRect() const {
    const wxSize s = GetClientSize();
    return RECT{0, 0, s.x, s.y};
}

void CWx3DGLView::BeginWaitCursor() {
    wxBeginBusyCursor();
}

void CWx3DGLView::EndWaitCursor() {
    wxEndBusyCursor();
}

void CWx3DGLView::UpdateAllViews(int hint) {
    if (m_updateAll)
        m_updateAll(hint);
    else
        m_view->OnUpdate(hint);
}

void CWx3DGLView::DestroyGLContext() {
    m_contextHost.reset();
    m_context.reset();
    m_view->SetGLReady(0);
    m_view->SetGLPending(0);
}

void CWx3DGLView::PaintImage(wxDC& dc) {
    if (!m_shown.IsCreated())
        return;
    const int w = m_shown.GetWidth(), h = m_shown.GetHeight();
    wxImage image(w, h, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = m_shown.Row(y);
        for (int x = 0; x < w; ++x, rgb += 3) {
            // xRGB pixels.
            rgb[0] = static_cast<unsigned char>((row[x] >> 16) & 0xFF);
            rgb[1] = static_cast<unsigned char>((row[x] >> 8) & 0xFF);
            rgb[2] = static_cast<unsigned char>(row[x] & 0xFF);
        }
    }
    dc.DrawBitmap(wxBitmap(image), 0, 0, false);
}

void CWx3DGLView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const bool gl = m_canvas && m_canvas->IsShown();
    if (!gl)
        m_view->OnDraw(this);
    PaintImage(dc);
}

void CWx3DGLView::OnCanvasPaint(wxPaintEvent&) {
    wxPaintDC dc(m_canvas);
    m_view->OnDraw(this);
}

void CWx3DGLView::OnSize(wxSizeEvent& event) {
    const wxSize s = GetClientSize();
    if (s.x > 0 && s.y > 0) {
        const RECT r{0, 0, s.x - 1, s.y - 1};
        m_shown.Create(nullptr, &r);
    }
    if (m_canvas)
        m_canvas->SetSize(s);
    wxWindow* top = wxGetTopLevelParent(this);
    auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
    m_view->OnSize(s.x, s.y, frame && frame->IsIconized() ? 1 : 0);
    Refresh(false);
    event.Skip();
}

void CWx3DGLView::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    tagGLVIEW_MOUSE mouse;
    mouse.x = event.GetPosition().x;
    mouse.y = event.GetPosition().y;
    if (event.LeftIsDown())
        mouse.flags |= GLVIEW_MK_LBUTTON;
    if (event.RightIsDown())
        mouse.flags |= GLVIEW_MK_RBUTTON;
    if (event.MiddleIsDown())
        mouse.flags |= GLVIEW_MK_MBUTTON;
    if (event.ShiftDown())
        mouse.flags |= GLVIEW_MK_SHIFT;
    if (event.RawControlDown())
        mouse.flags |= GLVIEW_MK_CONTROL;
    if (type == wxEVT_LEFT_DOWN)
        mouse.action = GLVIEW_MOUSE_LDOWN;
    else if (type == wxEVT_LEFT_UP)
        mouse.action = GLVIEW_MOUSE_LUP;
    else if (type == wxEVT_RIGHT_DOWN)
        mouse.action = GLVIEW_MOUSE_RDOWN;
    else if (type == wxEVT_RIGHT_UP)
        mouse.action = GLVIEW_MOUSE_RUP;
    else if (type == wxEVT_MOTION)
        mouse.action = GLVIEW_MOUSE_MOVE;
    else if (type == wxEVT_MOUSEWHEEL) {
        mouse.action = GLVIEW_MOUSE_WHEEL;
        mouse.wheel = event.GetWheelRotation();
    } else if (type == wxEVT_LEAVE_WINDOW)
        mouse.action = GLVIEW_MOUSE_LEAVE;
    if (mouse.action)
        m_view->OnMouse(mouse);
    event.Skip();
}

void CWx3DGLView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // The system took the mouse away: the drag that held it ends here.
    m_captured = 0;
    tagGLVIEW_MOUSE mouse;
    mouse.action = GLVIEW_MOUSE_CAPTURE_LOST;
    m_view->OnMouse(mouse);
}

void CWx3DGLView::ApplyCursor(const wxPoint& p) {
    const int result = m_view->OnSetCursor(p.x, p.y);
    if (result == GLVIEW_SETCURSOR_DEFAULT)
        SetStockCursor(0);
}

void CWx3DGLView::OnSetCursor(wxSetCursorEvent& event) {
    const int result = m_view->OnSetCursor(event.GetX(), event.GetY());
    if (result == GLVIEW_SETCURSOR_DEFAULT) {
        event.Skip();
        return;
    }
    event.SetCursor(CursorOf(m_stockCursor));
}
