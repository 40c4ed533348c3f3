#pragma once
// A window for the 3-D view in tests: it records what the view asked of it
// (cursors, repaints, mouse capture, the context's life, updates of all
// views), shows the software engine's images in a surface and queues the
// draw worker's completions until the test runs them, as the
// user-interface thread would.

#include <string>
#include <vector>

#include "support/view/PostedQueue.h"
#include "view/3DGLView.h"
#include "view/GLContextHost.h"
#include "view/RasterSurface.h"

class CFakeContext : public GLContextHost {
public:
    explicit CFakeContext(std::vector<std::string>* log) : m_log(log) {}
    int MakeCurrent() override {
        m_log->push_back("current");
        return 1;
    }
    void SwapBuffers() override {}
    void GetSize(int* w, int* h) const override { *w = *h = 0; }
    int ReadPixels(int, int, int, int, std::vector<uint8_t>*) override { return 0; }

private:
    std::vector<std::string>* m_log;
};

// The worker's completions queue up (CPostedQueue) until the test runs them.
class CFakeWindow : public I3DGLViewWindow, public CPostedQueue {
public:
    CFakeWindow() : context(&log) {}
    void CaptureMouse() override { log.push_back("capture"); }
    void ReleaseMouse() override { log.push_back("release"); }
    void SetStockCursor(int c) override { cursors.push_back(c); }
    void RequestRepaint() override { ++repaints; }
    int GetPixelsPerInch() const override { return 96; }
    GLContextHost* GetGLContext() override { return withContext ? &context : nullptr; }
    RasterSurface* GetPresentSurface() override { return &shown; }
    void UpdateCursor() override { ++cursorUpdates; }
    RECT GetClientRect() const override { return client; }
    void BeginWaitCursor() override { ++waitCursors; }
    void UpdateAllViews(int hint) override { hints.push_back(hint); }
    void DestroyGLContext() override { log.push_back("destroy context"); }

    RECT client{0, 0, 200, 150};
    RasterSurface shown;
    std::vector<std::string> log;
    CFakeContext context;
    int withContext = 0;
    std::vector<int> cursors;
    std::vector<int> hints;
    int repaints = 0;
    int cursorUpdates = 0;
    int waitCursors = 0;
};
