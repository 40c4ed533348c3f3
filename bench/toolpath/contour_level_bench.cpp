// The level work of contour-line paths (runs, links, tracing, border pieces
// and output: everything after the raster) on a 1,000 x 1,000 raster of a
// wavy height field, per level. Each level reports its runs and contour
// points, runs and points per second, and its time over a plain baseline
// measured in the same run: one pass over every raster point that counts
// the places where the heights cross the level (the least any level work
// must read).
//
// Run: kv4_contour_level_bench (a Release build).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/CpContourLevel.h"
#include "toolpath/contour/ContourRaster.h"

namespace {

constexpr int kLines = 1000;
constexpr double kStep = 0.1;

double Wavy(double x, double y) {
    return 3.0 * std::sin(x / 7.0) * std::cos(y / 5.0) + 2.0 * std::sin((x + y) / 11.0);
}

const CContourTestRaster& Raster() {
    static CContourTestRaster raster;
    static bool built = false;
    if (!built) {
        BuildContourRaster(raster, 0.0, 0.0, kLines, kLines, kStep,
                           [](int i, int j) { return Wavy(i * kStep, j * kStep); });
        built = true;
    }
    return raster;
}

long long Baseline(const CContourTestRaster& raster, double z) {
    long long crossings = 0;
    for (const CGeometry* g : {&raster.xLines, &raster.yLines})
        for (int e = 0; e < g->GetCount(); ++e) {
            const TVArray& pts = static_cast<const CGeoPolyline*>(g->GetAt(e))->points;
            for (int k = 0; k + 1 < pts.GetSize(); ++k)
                crossings += (pts[k].z > z) != (pts[k + 1].z > z) ? 1 : 0;
        }
    return crossings;
}

void BM_ContourLevel(benchmark::State& state) {
    const CContourTestRaster& raster = Raster();
    const double z = -4.0 + state.range(0);
    CCpContourLevel level;
    level.SetRaster(&raster.xLines, &raster.yLines, raster.minX, raster.minY, raster.maxX, raster.maxY,
                    raster.step);
    double levelSeconds = 0, baseSeconds = 0;
    long long runs = 0, points = 0, contours = 0, crossings = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        crossings = Baseline(raster, z);
        auto t1 = std::chrono::steady_clock::now();
        CGeometry out;
        if (!level.TraceLevel(z, 1) || !level.OutputContours(z, &out)) {
            state.SkipWithError("level failed");
            return;
        }
        auto t2 = std::chrono::steady_clock::now();
        baseSeconds += std::chrono::duration<double>(t1 - t0).count();
        levelSeconds += std::chrono::duration<double>(t2 - t1).count();
        runs = 0;
        for (int j = 0; j < level.xRuns.GetSize(); ++j)
            runs += level.xRuns.GetAt(j)->GetSize();
        points = 0;
        for (int e = 0; e < out.GetCount(); ++e)
            points += static_cast<const CGeoPolyline*>(out.GetAt(e))->points.GetSize();
        contours = out.GetCount();
        benchmark::DoNotOptimize(crossings);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["contours"] = static_cast<double>(contours);
    state.counters["points"] = static_cast<double>(points);
    state.counters["level_s"] = levelSeconds / n;
    state.counters["baseline_s"] = baseSeconds / n;
    state.counters["level_over_baseline"] = levelSeconds / baseSeconds;
    state.counters["runs_per_s"] = runs * n / levelSeconds;
    state.counters["points_per_s"] = points * n / levelSeconds;
}

}  // namespace

BENCHMARK(BM_ContourLevel)->DenseRange(0, 8, 2)->Unit(benchmark::kMillisecond);
