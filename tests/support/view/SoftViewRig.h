#pragma once
// A device-like caller of the software engine for tests and benchmarks,
// with no window and no test framework: a host whose shown image is a
// surface, a view that counts its completions, the scene, the screens (one
// or four panes), the engine and the draw controller, whose completions
// queue up until the test runs them as the user-interface thread would.

#include <cmath>
#include <functional>
#include <memory>

#include "support/view/PostedQueue.h"
#include "view/3DGLView.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewHost.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/IDrawAbort.h"
#include "view/RasterSurface.h"

class CRigHost : public IGLViewHost {
public:
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void SetStockCursor(int) override {}
    void RequestRepaint() override { ++repaints; }
    int GetPixelsPerInch() const override { return 96; }
    RasterSurface* GetPresentSurface() override { return &shown; }
    void UpdateCursor() override { ++cursorUpdates; }

    RasterSurface shown;
    int repaints = 0;
    int cursorUpdates = 0;
};

// The software engine with a seam on the draw's thread: while onPoll is
// set, every abort poll of a frame passes through it first (with the number
// of polls before it), so a test can hold the worker at a point of the
// frame it chooses instead of racing it.
class CRigSoftEngine : public CGLViewSoftDrawEngine {
public:
    std::function<void(int poll)> onPoll;

    int Render(CDrawThreadCtrl* ctrl) override {
        if (!onPoll)
            return CGLViewSoftDrawEngine::Render(ctrl);
        class Polls : public IDrawAbort {
        public:
            Polls(CDrawThreadCtrl* ctrl, const std::function<void(int)>& hook) : m_ctrl(ctrl), m_hook(hook) {}
            int IsAborted() override {
                m_hook(m_count++);
                return m_ctrl->IsAborted();
            }

        private:
            CDrawThreadCtrl* m_ctrl;
            const std::function<void(int)>& m_hook;
            int m_count = 0;
        } polls(ctrl, onPoll);
        return RenderRequest(ctrl->GetRequest(), &polls);
    }
};

class CRigView : public C3DGLView {
public:
    int GetSelectionStyle(tagGLVIEW_SELECT_STYLE* style) override {
        *style = selection;
        return drawSelection;
    }
    void DrawOverlay(IGLViewDrawEngine2D* drawer) override {
        ++overlays;
        if (overlay)
            overlay(drawer);
    }
    void OnDrawComplete(int result) override {
        ++completions;
        lastResult = result;
        C3DGLView::OnDrawComplete(result);
    }

    tagGLVIEW_SELECT_STYLE selection;
    int drawSelection = 1;
    std::function<void(IGLViewDrawEngine2D*)> overlay;
    int overlays = 0;
    int completions = 0;
    int lastResult = -1;
};

struct CSoftViewRig {
    CRigHost host;
    CRigView view;
    CRigSoftEngine engine;
    CGLViewMultiVertexBufferCtrl scene;
    std::unique_ptr<CGLViewBaseScreenCtrl> screens;
    RECT client;
    COLORREF top = 0xA0A0A0;
    COLORREF bottom = 0xF0F0F0;
    tagGLVIEW_LIGHT_INFO lights;
    CPostedQueue posted;
    // Last, so that it stops a running draw before anything it reads goes.
    CDrawThreadCtrl ctrl;

    CSoftViewRig(const RECT& clientRect, bool fourPanes) : client(clientRect) {
        if (fourPanes)
            screens = std::make_unique<CGLViewMultiScreenCtrl>();
        else
            screens = std::make_unique<CGLViewScreenCtrl>();
        view.SetHost(&host);
        engine.Attach(&host);
        screens->Init(&host, GLVIEW_ENGINE_SOFT, &engine);
        host.shown.Create(nullptr, &client);
        ctrl.SetPoster(posted.Poster());
    }

    // Viewport and panes around the scene (as the device's Resize), the
    // scene fitted into every pane, and two lights from opposite corners of
    // the box.
    void Layout() {
        tagTVECTOR<float> lo(-500, -500, -500), hi(500, 500, 500);
        scene.GetBounds(lo, hi);
        engine.SetViewportRect(&client);
        RECT origin{0, 0, client.right - client.left, client.bottom - client.top};
        screens->Layout(&origin, lo, hi);
        Project();
        const int margin[2] = {10, 10};
        screens->FitView(&scene, margin);
        lights.lights.assign(2, tagGLVIEW_LIGHT());
        const float d = std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                                  (hi.z - lo.z) * (hi.z - lo.z));
        const float c[3] = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        for (int i = 0; i < 2; ++i) {
            tagGLVIEW_LIGHT& l = lights.lights[static_cast<size_t>(i)];
            const float s = i == 0 ? 1.0f : -1.0f;
            l.enabled = 1;
            l.kind = 2;
            for (int k = 0; k < 3; ++k) {
                l.diffuse[k] = l.specular[k] = 1.0f;
                l.ambient[k] = 0.1f;
            }
            l.position[0] = c[0] - s * d;
            l.position[1] = c[1] - s * d;
            l.position[2] = c[2] + s * 2 * d;
            const float n = std::sqrt(6.0f);
            l.direction[0] = s / n;
            l.direction[1] = s / n;
            l.direction[2] = -2 * s / n;
        }
    }
    void SetStyle(int style) {
        for (int i = 0; i < screens->GetScreenCount(); ++i)
            screens->GetScreen(i)->SetDrawStyle(style);
    }
    // Every vertex into every pane (the device's full draw does this).
    void Project() { screens->ProjectBuffers(&scene, scene.ApplyMatrices()); }

    tagGLVIEW_DRAW_INFO Request(int useThread, int hint) {
        tagGLVIEW_DRAW_INFO r;
        r.view = &view;
        r.target = &host;
        r.useThread = useThread;
        r.updateHint = hint;
        r.alphaBlend = engine.GetAlphaBlend();
        r.scene = &scene;
        r.screens = screens.get();
        r.lighting = lights;
        r.backgroundTop = top;
        r.backgroundBottom = bottom;
        return r;
    }
    // A draw request as the view makes one: busy, the hint, the request.
    int Draw(int useThread, int hint = 0) {
        view.SetUpdateHint(hint);
        view.SetBusy(1);
        ctrl.SetRequest(Request(useThread, hint));
        if (hint == 0)
            Project();
        return engine.Draw(&ctrl);
    }
    int Present() { return engine.Present(&host, &view, &scene, screens.get(), &lights, nullptr); }
    // Runs the completions posted so far; how many there were.
    int RunPosted() { return posted.RunPosted(); }
    int Posted() { return posted.Posted(); }
};

// A closed box of six quads facing outwards, min to max, in one polygon
// buffer of the scene; its colour and alpha.
inline IGLViewVertexBuffer* AddBox(IGLViewVertexBufferCtrl& scene, const tagTVECTOR<float>& lo,
                                   const tagTVECTOR<float>& hi, COLORREF color) {
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POLYGONS, 8, 6);
    for (int i = 0; i < 8; ++i)
        b->SetVertex(i, (i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 0);
    // Counter-clockwise seen from outside.
    static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (int f = 0; f < 6; ++f)
        b->SetPrimitive(f, kFaces[f], 4, 1, 0);
    b->SetColor(color, 1.0f);
    scene.AddBuffer(b, nullptr);
    return b;
}
