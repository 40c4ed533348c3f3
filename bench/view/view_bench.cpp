// Turning a large model into the scene: a million triangles, imported from a
// binary STL and tessellated once (not timed), then made into vertex
// buffers. Counters: buffers made, the scene's memory (resident growth while
// it is built), the process's peak resident memory, and the time of the
// first build ("cold_ms"), which also pays for touching the scene's memory
// for the first time. The timed builds reuse that memory (the allocator is
// told to keep it), so they measure the building itself.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <malloc.h>

#include <sys/resource.h>
#include <unistd.h>

#include "geometry/Geometry.h"
#include "platform/TempFiles.h"
#include "view/ViewBenchModel.h"
#include "view/3DViewMgr.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BuildScene(benchmark::State& state) {
    const CGeometry& model = BenchModel();
    int buffers = 0;
    double sceneMB = 0.0;
    double coldMs = 0.0;
    {
        const double before = ResidentMB();
        const auto t0 = std::chrono::steady_clock::now();
        CGLViewVertexBufferCtrl scene;
        C3DViewMgr().AddGeometry(&model, &scene);
        coldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        sceneMB = ResidentMB() - before;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CGLViewVertexBufferCtrl>();
        state.ResumeTiming();

        C3DViewMgr mgr;
        mgr.AddGeometry(&model, scene.get());

        state.PauseTiming();
        buffers = scene->GetCount();
        scene.reset();  // freeing the scene is not part of the build
        state.ResumeTiming();
    }
    state.counters["buffers"] = buffers;
    state.counters["scene_MB"] = sceneMB;
    state.counters["cold_ms"] = coldMs;
    state.counters["peak_MB"] = PeakMB();
}

}  // namespace

BENCHMARK(BuildScene)->Unit(benchmark::kMillisecond)->Iterations(5);
