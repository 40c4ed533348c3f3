#pragma once
// What the view's controllers need of the window that shows the view: the
// mouse capture, a stock cursor, a repaint, and the screen's pixel density.
// The window implements it; tests fake it. It is also the engines' draw
// target: a window with an OpenGL context hands the context host out.

class GLContextHost;

// Stock cursors the controllers set.
enum : int {
    GLVIEW_CURSOR_SIZEALL = 1,
    GLVIEW_CURSOR_SIZEWE = 2,
    GLVIEW_CURSOR_SIZENS = 3,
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
};
