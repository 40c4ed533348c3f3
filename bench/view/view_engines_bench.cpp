// Both draw engines through the device on a million triangles, four panes
// of a 1280 x 1024 view in rendering style, against plain OpenGL: the same
// triangles drawn with one glDrawArrays per pane in the same off-screen
// context. Full frames project the scene first (update hint 0);
// interactive frames (hint set) draw from the last projection. Counters:
// milliseconds per frame, its ratio to the plain draw ("x_plain"), the
// display-list compile time and the process's peak resident memory.
//
// Run from a Release build for numbers; the OpenGL figures are those of
// the off-screen Mesa renderer on the CPU.

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "ViewBenchModel.h"
#include "view/3DGLView.h"
#include "view/3DViewMgr.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewDevice.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexArray.h"
#include "view/RasterSurface.h"
#include "view/gl/GLViewEngines.h"
#include "view/gl/osmesa/OSMesaHost.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double Ms(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

class CBenchHost : public COSMesaHost {
public:
    RasterSurface* GetPresentSurface() override { return &shown; }
    RasterSurface shown;
};

// The view, its four-pane device over the model and a draw controller.
struct Rig {
    CBenchHost host;
    C3DGLView view;
    CGLViewMultiDevice device{CreateStandardDrawEngine};
    CDrawThreadCtrl ctrl;
    RECT client{0, 0, kWidth - 1, kHeight - 1};
    double compileMs = 0.0;

    explicit Rig(int engine) {
        host.Create(kWidth, kHeight);
        host.shown.Create(nullptr, &client);
        view.SetHost(&host);
        device.Init(&view, &host);
        device.SelectDrawEngine(engine, &host);
        IGLViewVertexBufferCtrl* scene = device.GetVertexBufferCtrl();
        C3DViewMgr().AddGeometry(&BenchModel(), scene);
        const auto t0 = std::chrono::steady_clock::now();
        device.CompileBuffers();
        glFinish();
        compileMs = Ms(t0);
        device.Resize(&client);
        IGLViewScreenCtrl* screens = device.GetScreenCtrl();
        for (int i = 0; i < screens->GetScreenCount(); ++i)
            screens->GetScreen(i)->SetDrawStyle(GLVIEW_STYLE_RENDER);
        screens->ProjectBuffers(scene, scene->ApplyMatrices());
        device.FitView(nullptr);
    }

    // One frame as the view draws it: request, draw, present.
    void Frame(int interactive) {
        tagGLVIEW_DRAW_INFO request;
        request.view = &view;
        request.target = &host;
        request.updateHint = interactive;
        request.alphaBlend = device.GetAlphaBlend();
        request.scene = device.GetVertexBufferCtrl();
        request.screens = device.GetScreenCtrl();
        if (device.GetLighting())
            request.lighting = *device.GetLighting();
        view.SetUpdateHint(interactive);
        ctrl.SetRequest(request);
        device.Draw(&ctrl);
        device.Present(&host, &view, nullptr);
        if (device.GetDrawEngineType() == GLVIEW_ENGINE_OPENGL)
            glFinish();
    }
};

// The scene's triangles as one array of positions, drawn per pane with
// the pane's viewport and matrices and the same lighting: the cost of
// getting the triangles through GL at all.
struct Plain {
    std::vector<float> positions;
    std::vector<float> normals;

    explicit Plain(IGLViewVertexBufferCtrl* scene) {
        for (IGLViewVertexBuffer** b = scene->Begin(); b != scene->End(); ++b) {
            CGLViewIndexArray* prims = (*b)->GetIndexArray();
            for (int i = 0, n = prims ? prims->GetCount() : 0; i < n; ++i) {
                CGLViewIndex* p = prims->GetAt(i);
                if (p->GetCount() != 3)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const tagTVECTOR<float>* v = p->GetAt(k)->GetPosition();
                    positions.insert(positions.end(), {v->x, v->y, v->z});
                    const tagTVECTOR<float>* nrm = p->GetNormal();
                    normals.insert(normals.end(), {nrm->x, nrm->y, nrm->z});
                }
            }
        }
    }

    void Frame(Rig& rig) {
        IGLViewScreenCtrl* screens = rig.device.GetScreenCtrl();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glShadeModel(GL_FLAT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        for (int i = 0; i < screens->GetScreenCount(); ++i) {
            const C3DTransform* t = screens->GetScreen(i)->GetTransform();
            const RECT& r = t->GetCamera().rect;
            glViewport(r.left, kHeight - 1 - r.bottom, r.right - r.left + 1, r.bottom - r.top + 1);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(t->GetProjectionMatrix().m);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(t->GetViewMatrix().m);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size() / 3));
        }
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
};

double g_plainMs = 0.0;

Rig& GLRig() {
    static Rig* rig = new Rig(GLVIEW_ENGINE_OPENGL);
    return *rig;
}

Rig& SoftRig() {
    static Rig* rig = new Rig(GLVIEW_ENGINE_SOFT);
    return *rig;
}

void Report(benchmark::State& state, double totalMs, int64_t frames) {
    const double ms = totalMs / static_cast<double>(frames);
    state.counters["ms"] = ms;
    if (g_plainMs > 0.0)
        state.counters["x_plain"] = ms / g_plainMs;
    state.counters["peak_MB"] = PeakMB();
}

void PlainDrawArrays(benchmark::State& state) {
    Rig& rig = GLRig();
    rig.host.MakeCurrent();
    Plain plain(rig.device.GetVertexBufferCtrl());
    plain.Frame(rig);  // warm
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        plain.Frame(rig);
        total += Ms(t0);
    }
    g_plainMs = total / static_cast<double>(state.iterations());
    state.counters["ms"] = g_plainMs;
    state.counters["triangles"] = static_cast<double>(plain.positions.size() / 9);
}

void OpenGLCompileLists(benchmark::State& state) {
    Rig& rig = GLRig();
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.device.CompileBuffers();
        glFinish();
        total += Ms(t0);
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
    state.counters["first_ms"] = rig.compileMs;
}

template <int Engine, int Interactive>
void EngineFrame(benchmark::State& state) {
    Rig& rig = Engine == GLVIEW_ENGINE_OPENGL ? GLRig() : SoftRig();
    rig.host.MakeCurrent();
    rig.Frame(Interactive);  // warm
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.Frame(Interactive);
        total += Ms(t0);
    }
    Report(state, total, state.iterations());
}

}  // namespace

BENCHMARK(PlainDrawArrays)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenGLCompileLists)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(EngineFrame, GLVIEW_ENGINE_OPENGL, 0)
    ->Name("OpenGLFullFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(EngineFrame, GLVIEW_ENGINE_OPENGL, 0x1)
    ->Name("OpenGLInteractiveFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(EngineFrame, GLVIEW_ENGINE_SOFT, 0)
    ->Name("SoftwareFullFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_TEMPLATE(EngineFrame, GLVIEW_ENGINE_SOFT, 0x1)
    ->Name("SoftwareInteractiveFrame")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
