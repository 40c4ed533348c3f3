// The software engine on the million-triangle model in a 1280 x 1024 view
// of four panes, rendered (draw style 3), on one core: a full frame (every
// vertex projected, then rendered), an interactive frame while the mouse
// rotates (the high word set: sampled wire frames, projected as drawn) in
// four panes and in one maximised pane, and how long Stop takes to call a
// full frame off on the worker ("stop_ms" the slowest of the runs,
// "stop_median_ms" the middle one).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "support/view/SoftViewRig.h"
#include "view/3DViewMgr.h"
#include "view/ViewBenchModel.h"

namespace {

// The update hint's high word while the mouse rotates, pans or zooms.
constexpr int kInteractive = 1;

struct Scene {
    CSoftViewRig rig{RECT{0, 0, 1279, 1023}, true};
    Scene() {
        C3DViewMgr().AddGeometry(&BenchModel(), &rig.scene);
        rig.Layout();
        rig.SetStyle(GLVIEW_STYLE_RENDER);
    }
    CGLViewMultiScreenCtrl& Panes() { return static_cast<CGLViewMultiScreenCtrl&>(*rig.screens); }
};

Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

void FullFrame(benchmark::State& state) {
    Scene& s = TheScene();
    s.Panes().SetMaximizedPane(-1);
    for (auto _ : state)
        s.rig.Draw(0);
    state.counters["buffers"] = s.rig.scene.GetCount();
}

void Interactive(benchmark::State& state, int maximized) {
    Scene& s = TheScene();
    s.Panes().SetMaximizedPane(maximized);
    for (auto _ : state) {
        state.PauseTiming();
        s.rig.screens->GetScreen(0)->RotateX(2.0f);
        state.ResumeTiming();
        s.rig.Draw(0, kInteractive);
    }
    s.Panes().SetMaximizedPane(-1);
}

void InteractiveFourPanes(benchmark::State& state) {
    Interactive(state, -1);
}

void InteractiveMaximisedPane(benchmark::State& state) {
    Interactive(state, 0);
}

void StopDuringFullFrame(benchmark::State& state) {
    Scene& s = TheScene();
    s.Panes().SetMaximizedPane(-1);
    std::vector<double> stops;
    int delay = 0;
    for (auto _ : state) {
        // Stops at points spread over the frame: 0, 100, 200, ... ms in.
        s.rig.Draw(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        delay = (delay + 100) % 1000;
        const auto t0 = std::chrono::steady_clock::now();
        s.rig.ctrl.Stop();
        stops.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        s.rig.RunPosted();
    }
    // The slowest stop, and the middle one (a busy machine may not run the
    // worker at once when it is called off).
    std::sort(stops.begin(), stops.end());
    state.counters["stop_ms"] = stops.empty() ? 0.0 : stops.back();
    state.counters["stop_median_ms"] = stops.empty() ? 0.0 : stops[stops.size() / 2];
}

}  // namespace

BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(InteractiveFourPanes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(InteractiveMaximisedPane)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(StopDuringFullFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
