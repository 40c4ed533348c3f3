// Finishing scan lines of a 6 mm ball end mill over generated meshes of
// about 100 thousand and 1 million facets (a wavy height field and a field
// of hemispheres on a base plane, both over 100 x 100 mm), at pitch 0.5 and
// 0.1 mm. Each case reports facets, envelopes (segments), output points and
// its wall time; the accelerated pass (all cores) also reports its speed-up
// over the plain pass where that was measured. The plain pass offers every
// primitive to every envelope on one thread and is measured on the 100k
// meshes only: at 1M facets and pitch 0.1 it would run for hours.
//
// The corner-radius and the conical cutter (6 mm, default tips) run the
// 100k wavy field at pitch 0.5 beside the ball, each reporting its time
// as a multiple of the ball's.
//
// Run: kv4_toolpath_bench (a Release build; --benchmark_filter=100k for the
// quick half, --benchmark_filter=Cutters for the three cutters).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallPass.h"
#include "toolpath/DropCutter.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

namespace {

constexpr double kSide = 100.0;

CGeoPolyMesh* NewMesh(CGeometry& g) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    CGeoPolyMesh* raw = mesh.get();
    if (!g.Add(mesh.get()))
        return nullptr;
    mesh.release();
    return raw;
}

// z = 4 sin(x / 7) cos(y / 9) + 2 sin((x + y) / 13) over the square, two
// triangles per cell of an n x n grid.
void AddWavyField(CGeometry& g, int n) {
    CGeoPolyMesh* m = NewMesh(g);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = kSide * i / n;
            const double y = kSide * j / n;
            m->vertices.Add(
                CVector(x, y, 4.0 * std::sin(x / 7.0) * std::cos(y / 9.0) + 2.0 * std::sin((x + y) / 13.0)));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            m->faces.AddFace(CGeoIndexFace(3, a, a + 1, a + n + 2, 0));
            m->faces.AddFace(CGeoIndexFace(3, a, a + n + 2, a + n + 1, 0));
        }
    m->BuildRidges();
    m->UpdateBox();
}

// 5 x 5 hemispheres of radius 8 on a 20 mm grid, each with `rings` rings of
// latitude and 4 x rings meridians, on a base plane of two triangles.
void AddSphereField(CGeometry& g, int rings) {
    CGeoPolyMesh* m = NewMesh(g);
    const int around = 4 * rings;
    const double r = 8.0;
    for (int sy = 0; sy < 5; ++sy)
        for (int sx = 0; sx < 5; ++sx) {
            const double cx = 10.0 + 20.0 * sx;
            const double cy = 10.0 + 20.0 * sy;
            const int base = m->vertices.GetSize();
            for (int j = 0; j < rings; ++j) {
                const double lat = j * 1.5707963267948966 / rings;
                for (int i = 0; i < around; ++i) {
                    const double lon = i * 6.283185307179586 / around;
                    m->vertices.Add(CVector(cx + r * std::cos(lat) * std::cos(lon),
                                            cy + r * std::cos(lat) * std::sin(lon), r * std::sin(lat)));
                }
            }
            m->vertices.Add(CVector(cx, cy, r));
            const int pole = base + rings * around;
            for (int j = 0; j < rings; ++j)
                for (int i = 0; i < around; ++i) {
                    const int a = base + j * around + i;
                    const int b = base + j * around + (i + 1) % around;
                    if (j + 1 < rings) {
                        m->faces.AddFace(CGeoIndexFace(3, a, b, b + around, 0));
                        m->faces.AddFace(CGeoIndexFace(3, a, b + around, a + around, 0));
                    } else {
                        m->faces.AddFace(CGeoIndexFace(3, a, b, pole, 0));
                    }
                }
        }
    const int c = m->vertices.GetSize();
    m->vertices.Add(CVector(0, 0, 0));
    m->vertices.Add(CVector(kSide, 0, 0));
    m->vertices.Add(CVector(kSide, kSide, 0));
    m->vertices.Add(CVector(0, kSide, 0));
    m->faces.AddFace(CGeoIndexFace(3, c, c + 1, c + 2, 0));
    m->faces.AddFace(CGeoIndexFace(3, c, c + 2, c + 3, 0));
    m->BuildRidges();
    m->UpdateBox();
}

enum MeshKind { kWavy100k, kWavy1M, kSpheres100k, kSpheres1M };

const char* const kMeshNames[] = {"wavy 100k", "wavy 1M", "spheres 100k", "spheres 1M"};

// Built once per process: the 1M meshes take a while.
CGeometry& Model(int kind) {
    static std::map<int, std::unique_ptr<CGeometry>> cache;
    std::unique_ptr<CGeometry>& g = cache[kind];
    if (!g) {
        g = std::make_unique<CGeometry>();
        switch (kind) {
            case kWavy100k:
                AddWavyField(*g, 224);  // 100,352 facets
                break;
            case kWavy1M:
                AddWavyField(*g, 708);  // 1,002,528 facets
                break;
            case kSpheres100k:
                AddSphereField(*g, 22);  // 94,602 facets
                break;
            default:
                AddSphereField(*g, 71);  // 1,001,102 facets
                break;
        }
        g->UpdateBox();
    }
    return *g;
}

// Plain-pass times by case, for the speed-up of the accelerated pass.
std::map<std::string, double>& PlainSeconds() {
    static std::map<std::string, double> times;
    return times;
}

void BM_BallFinishing(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const double pitch = state.range(1) / 10.0;
    const int accelerated = static_cast<int>(state.range(2));
    const std::string key = std::string(kMeshNames[kind]) + "/" + std::to_string(state.range(1));
    CGeometry& model = Model(kind);

    tagDROPCUTTEROPTIONS options;
    options.accelerated = accelerated;
    options.threads = 0;
    SetDropCutterOptions(options);

    tagPATHPARAM p = benchpass::ScanXFinish(kSide, pitch, -1.0, 0.0);

    int points = 0;
    int lines = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::unique_ptr<CToolShape> ball = benchpass::BallD6();
        if (!ball) {
            state.SkipWithError("cutter set-up failed");
            return;
        }
        CGeometry out;
        const auto start = std::chrono::steady_clock::now();
        const int result = p.CreatePath(&model, &out, ball.get(), nullptr, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 1) {
            state.SkipWithError("the pass failed");
            return;
        }
        points = 0;
        for (int e = 0; e < out.GetCount(); ++e)
            points += static_cast<const CGeoPolyline*>(out.GetAt(e))->points.GetSize();
        lines = out.GetCount();
    }
    const CGeoPolyMesh* mesh = static_cast<const CGeoPolyMesh*>(model.GetAt(0));
    state.counters["facets"] = mesh->faces.GetSize();
    // Finishing scan lines leave the links out: one envelope per line.
    state.counters["segments"] = std::floor(kSide / pitch + 0.5) + 1;
    state.counters["points"] = points;
    state.counters["polylines"] = lines;
    state.counters["seconds"] = seconds;
    if (!accelerated) {
        PlainSeconds()[key] = seconds;
    } else {
        const auto it = PlainSeconds().find(key);
        if (it != PlainSeconds().end() && seconds > 0.0)
            state.counters["speedup"] = it->second / seconds;
    }
    state.SetLabel(std::string(kMeshNames[kind]) + (accelerated ? " accelerated" : " plain"));
}

// The plain cases first, so that the accelerated ones can report their
// speed-up over them.
void Cases(benchmark::internal::Benchmark* b) {
    for (int kind : {kWavy100k, kSpheres100k})
        for (int pitch10 : {5, 1})
            b->Args({kind, pitch10, 0});
    for (int kind : {kWavy100k, kSpheres100k, kWavy1M, kSpheres1M})
        for (int pitch10 : {5, 1})
            b->Args({kind, pitch10, 1});
}

BENCHMARK(BM_BallFinishing)
    ->Apply(Cases)
    ->ArgNames({"mesh", "pitch10", "accelerated"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

// The 100k wavy field at pitch 0.5, accelerated on all cores, with the
// ball first and then the corner-radius and the conical cutter.
void BM_CuttersFinishing(benchmark::State& state) {
    const int type = static_cast<int>(state.range(0));
    static double ballSeconds = 0.0;
    CGeometry& model = Model(kWavy100k);
    SetDropCutterOptions(tagDROPCUTTEROPTIONS());
    tagPATHPARAM p = benchpass::ScanXFinish(kSide, 0.5, -1.0, 0.0);
    int points = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        std::unique_ptr<CToolShape> cutter = benchpass::CutterD6(type);
        if (!cutter) {
            state.SkipWithError("cutter set-up failed");
            return;
        }
        CGeometry out;
        const auto start = std::chrono::steady_clock::now();
        const int result = p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result != 1) {
            state.SkipWithError("the pass failed");
            return;
        }
        points = 0;
        for (int e = 0; e < out.GetCount(); ++e)
            points += static_cast<const CGeoPolyline*>(out.GetAt(e))->points.GetSize();
    }
    const CGeoPolyMesh* mesh = static_cast<const CGeoPolyMesh*>(model.GetAt(0));
    state.counters["facets"] = mesh->faces.GetSize();
    state.counters["points"] = points;
    state.counters["seconds"] = seconds;
    if (type == TOOL_BALL)
        ballSeconds = seconds;
    else if (ballSeconds > 0.0)
        state.counters["x_ball"] = seconds / ballSeconds;
    const char* name = type == TOOL_BALL ? "ball" : (type == TOOL_RADIUS ? "corner radius" : "conical");
    state.SetLabel(std::string("wavy 100k, pitch 0.5, ") + name);
}

BENCHMARK(BM_CuttersFinishing)
    ->Arg(TOOL_BALL)
    ->Arg(TOOL_RADIUS)
    ->Arg(TOOL_CONICAL)
    ->ArgName("tool")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
