#pragma once
// What the view's controllers need of the window that shows the view: the
// mouse capture, a stock cursor, a repaint, and the screen's pixel density;
// what the engines need of the window or printer page they present on: the
// image it shows, or its OpenGL context. The window implements it; tests
// fake it.

class GLContextHost;
class RasterSurface;

// Stock cursors the controllers set.
enum : int {
    GLVIEW_CURSOR_SIZEALL = 1,
    GLVIEW_CURSOR_SIZEWE = 2,
    GLVIEW_CURSOR_SIZENS = 3,
    GLVIEW_CURSOR_BUSY = 4,  // working in the background: the arrow with a busy mark
};

class IGLViewHost {
public:
    virtual ~IGLViewHost() = default;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual void SetStockCursor(int cursor) = 0;
    virtual void RequestRepaint() = 0;
    // Horizontal pixels per inch of the screen (or printer) drawn on.
    virtual int GetPixelsPerInch() const = 0;
    // The rendering context of the target, or null when it has none.
    virtual GLContextHost* GetGLContext() { return nullptr; }
    // The image the software engine presents into: the window's picture
    // (shown on its next paint) or a printer page (a print surface). Null
    // where software images are not shown.
    virtual RasterSurface* GetPresentSurface() { return nullptr; }
    // After a draw finished: set the cursor again (the busy cursor ends).
    virtual void UpdateCursor() {}
};
