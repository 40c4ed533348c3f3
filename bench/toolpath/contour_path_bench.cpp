// Contour-line roughing of a generated terrain of about 100k facets (a 224 x
// 224 height field over 100 x 100 mm, 0 to 30 mm high), flat end mill 6,
// pitch 1, step-down 1, measured in one run against the plain pass it is
// built on: one scan-line finishing pass at pitch 0.1 over the same mesh
// with the same cutter. Counters: the baseline's time, the raster's time
// (the two inner passes, up to the first level), the time of all level work
// after it, and the ratios raster / baseline and levels / raster.
//
// Run: kv4_contour_path_bench (a Release build).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "BallPass.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourPath.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Height(double x, double y) {
    double h = 0.5 + 0.25 * std::sin(x / 7.0) * std::cos(y / 9.0) + 0.15 * std::sin((x + y) / 13.0);
    h += 0.1 * std::cos(std::hypot(x - 60.0, y - 40.0) / 5.0);
    return 30.0 * std::min(1.0, std::max(0.0, h));
}

CGeometry& Terrain() {
    static CGeometry model;
    if (model.GetCount() == 0) {
        constexpr int n = 224;
        auto mesh = std::make_unique<CGeoPolyMesh>();
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const double x = 100.0 * i / n, y = 100.0 * j / n;
                mesh->vertices.Add(CVector(x, y, Height(x, y)));
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int a = j * (n + 1) + i, b = a + n + 1;
                mesh->faces.AddFace(CGeoIndexFace(3, a, a + 1, b + 1, 0));
                mesh->faces.AddFace(CGeoIndexFace(3, a, b + 1, b, 0));
            }
        mesh->UpdateBox();
        model.Add(mesh.release());
        model.UpdateBox();
    }
    return model;
}

void BM_ContourRoughing(benchmark::State& state) {
    CGeometry& model = Terrain();
    double baseline = 0, raster = 0, levels = 0;
    int levelCount = 0, entities = 0;
    for (auto _ : state) {
        std::unique_ptr<CToolShape> flat = benchpass::CutterD6(1);
        tagPATHPARAM scan = benchpass::ScanXFinish(100.0, 0.1, 0.0, 30.0);
        CGeometry scanOut;
        const auto t0 = Clock::now();
        if (scan.CreatePath(&model, &scanOut, flat.get(), nullptr, nullptr) != 1) {
            state.SkipWithError("scan-line pass failed");
            return;
        }
        const auto t1 = Clock::now();

        CContourPath path;
        path.param.CopyParams(benchpass::ScanXFinish(100.0, 1.0, 0.0, 30.0));
        path.param.pathType = PATH_CONTOUR_UP;
        path.param.passKind = PASS_ROUGH;
        path.param.stepDown = 1.0;
        path.param.allowance = 0.0;
        Clock::time_point firstLevel{};
        levelCount = 0;
        path.onLevel = [&](double) {
            if (levelCount++ == 0)
                firstLevel = Clock::now();
        };
        CGeometry out;
        const auto t2 = Clock::now();
        if (path.Execute(&model, &out, flat.get(), nullptr, nullptr) != 1) {
            state.SkipWithError("contour roughing failed");
            return;
        }
        const auto t3 = Clock::now();
        baseline = Seconds(t0, t1);
        raster = Seconds(t2, firstLevel);
        levels = Seconds(firstLevel, t3);
        entities = out.GetCount();
    }
    state.counters["facets"] = Terrain().GetCount() > 0 ? 2 * 224 * 224 : 0;
    state.counters["baseline_s"] = baseline;
    state.counters["raster_s"] = raster;
    state.counters["levels_s"] = levels;
    state.counters["levels"] = levelCount;
    state.counters["polylines"] = entities;
    state.counters["raster_over_baseline"] = raster / baseline;
    state.counters["levels_over_raster"] = levels / raster;
}

}  // namespace

BENCHMARK(BM_ContourRoughing)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
