#pragma once
// The window of a 3-D view: a plain wxWindow that forwards its events to
// the view (C3DGLView) and paints the software engine's last image, with a
// child OpenGL canvas that covers it while the OpenGL engine draws. The
// window decides nothing itself; the view does.

#include <functional>
#include <memory>

#include <wx/cursor.h>
#include <wx/window.h>

#include "view/3DGLView.h"
#include "view/RasterSurface.h"

class wxGLCanvas;
class wxGLContext;
class CWxGLCanvasHost;

class CWx3DGLView : public wxWindow, public I3DGLViewWindow {
public:
    // view is not owned; it must outlive the window.
    CWx3DGLView(wxWindow* parent, C3DGLView* view, wxWindowID id = wxID_ANY);
    ~CWx3DGLView() override;

    // After the window was shown: makes the rendering context current
    // once (the view's GL-ready), then the view's first update (hint 0).
    void InitialUpdate();
    // The rendering context alone (what InitialUpdate does first): 1 when
    // the view has one. While the canvas is not realised the view's
    // GL-pending stays set and the canvas's realisation makes the context
    // (and switches the drawing view to the engine it asks for); only a
    // failure on the realised canvas clears it without a context.
    int CreateContext();
    // How a splitter move reaches every view of the document; by default
    // only this view is updated.
    void SetUpdateAllViews(std::function<void(int)> update) { m_updateAll = std::move(update); }

    // Cursors other than the stock ones (the view's resource cursors by
    // number) come from the loader; without one they show the arrow.
    void SetCursorLoader(std::function<wxCursor(int)> loader) { m_cursorLoader = std::move(loader); }

    C3DGLView* GetView() const { return m_view; }
    wxGLCanvas* GetCanvas() const { return m_canvas; }

    // I3DGLViewWindow.
    void CaptureMouse() override;
    void ReleaseMouse() override;
    void SetStockCursor(int cursor) override;
    void RequestRepaint() override;
    int GetPixelsPerInch() const override;
    GLContextHost* GetGLContext() override;
    RasterSurface* GetPresentSurface() override { return &m_shown; }
    void UpdateCursor() override;
    RECT GetClientRect() const override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void UpdateAllViews(int hint) override;
    void DestroyGLContext() override;
    void ShowEngine(int type) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnCanvasPaint(wxPaintEvent& event);
    void OnCanvasCreate(wxWindowCreateEvent& event);
    bool CanvasRealised() const;
    void OnSize(wxSizeEvent& event);
    void BindMouse(wxWindow* window);
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    wxCursor CursorOf(int cursor) const;
    void OnSetCursor(wxSetCursorEvent& event);
    // The window's cursor from the view's answer at p (client pixels).
    void ApplyCursor(const wxPoint& p);
    // Paints the last image onto dc.
    void PaintImage(wxDC& dc);

    C3DGLView* m_view;
    RasterSurface m_shown;
    wxGLCanvas* m_canvas = nullptr;
    std::unique_ptr<wxGLContext> m_context;
    std::unique_ptr<CWxGLCanvasHost> m_contextHost;
    std::function<void(int)> m_updateAll;
    std::function<wxCursor(int)> m_cursorLoader;
    int m_stockCursor = 0;
    int m_captured = 0;
};
