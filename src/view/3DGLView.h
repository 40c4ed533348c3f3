#pragma once
// The view's side of drawing, without a window: the hooks through which
// the program's main view adapts the 3-D view (background colours, fit
// margin, selection style, overlay, engine type, scene building) and the
// state a draw reads (the update hint's high word, draw enable, busy). The
// window derives from it and forwards its events.

#include "view/GLViewDraw.h"

class IGLViewHost;
class IGLViewVertexBufferCtrl;

class C3DGLView {
public:
    C3DGLView() = default;
    C3DGLView(const C3DGLView&) = delete;
    C3DGLView& operator=(const C3DGLView&) = delete;
    virtual ~C3DGLView() = default;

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
    virtual void DrawOverlay(IGLViewDrawEngine2D*) {}
    virtual void BuildVertexBuffers(IGLViewVertexBufferCtrl*) {}
    // Leaves the caller's preset (0, the software engine) by default.
    virtual void GetDrawEngineType(int*) {}
    // On the user-interface thread after a draw finished (result 1): the
    // busy state ends, the cursor is set again and the window repaints,
    // showing the image the engine adopted.
    virtual void OnDrawComplete(int result);

    // The high word of the last update hint: nonzero while the mouse
    // rotates, pans or zooms (an interactive redraw).
    int GetUpdateHint() const { return m_updateHint; }
    void SetUpdateHint(int highWord) { m_updateHint = highWord; }
    int IsBusy() const { return m_busy; }
    void SetBusy(int on) { m_busy = on; }
    IGLViewHost* GetHost() const { return m_host; }
    void SetHost(IGLViewHost* host) { m_host = host; }

protected:
    IGLViewHost* m_host = nullptr;
    int m_updateHint = 0;
    int m_drawEnabled = 1;
    int m_busy = 0;
};
