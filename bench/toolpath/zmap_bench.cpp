// The rotary-axis height table over a generated ribbed cylinder (radius 30
// with 1 mm ribs, length 100) of about 1 million facets, ball D6, pitch 1:
// one-way passes along X (type 11, an angle step of a pitch of arc) and the
// zig-zag (type 1, angles 0.05 mm of arc apart), on 2 workers. Each case
// reports facets, angles and its wall time. The 20k-facet version of the
// same cylinder (type 11) runs the plain and the accelerated computation
// (1 and 2 workers) and reports the speed-ups.
//
// Run: kv4_zmap_bench (a Release build; --benchmark_filter=20k for the
// quick half).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"
#include "toolpath/ZMapPath.h"

namespace {

// round x along cells of two triangles each.
void AddRibbedCylinder(CGeometry& g, int round, int along) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    for (int i = 0; i < round; ++i)
        for (int j = 0; j <= along; ++j) {
            const double a = 6.283185307179586 * i / round;
            const double r = 30.0 + std::sin(40.0 * a);
            mesh->vertices.Add(CVector(100.0 * j / along, r * std::cos(a), r * std::sin(a)));
        }
    for (int i = 0; i < round; ++i)
        for (int j = 0; j < along; ++j) {
            const int a = i * (along + 1) + j, b = ((i + 1) % round) * (along + 1) + j;
            mesh->faces.AddFace(CGeoIndexFace(3, a, a + 1, b + 1, 0));
            mesh->faces.AddFace(CGeoIndexFace(3, a, b + 1, b, 0));
        }
    mesh->UpdateBox();
    g.Add(mesh.release());
    g.UpdateBox();
}

struct Result {
    double seconds;
    int facets;
    int angles;
};

Result RunTable(CGeometry& model, int pathType, int accelerated, int threads) {
    std::unique_ptr<CToolShape> tool = CreateToolShape(2);
    tool->toolBlock.toolType = 2;
    tool->toolBlock.diameter = 6.0;
    tool->allowance = 0.2;
    tool->Setup();
    CZMapPath path;
    path.accelerated = accelerated;
    path.threads = threads;
    tagPATHPARAM& p = path.param;
    p.zmap = 1;
    p.rotaryPart = 1;
    p.pathType = pathType;
    p.passKind = PASS_FINISH;
    p.pitch = 1.0;
    p.allowance = 0.2;
    p.area.min = CVector(0.0, 0.0, 0.0);
    p.area.max = CVector(100.0, 360.0, 0.0);
    p.area.valid = 1;
    CGeometry out;
    const auto t0 = std::chrono::steady_clock::now();
    path.Execute(&model, &out, tool.get(), nullptr, nullptr);
    const auto t1 = std::chrono::steady_clock::now();
    int facets = 0;
    for (int i = 0; i < path.GetMeshCount(); ++i)
        facets += path.GetMesh(i)->faces.GetSize();
    return {std::chrono::duration<double>(t1 - t0).count(), facets, path.angleCount + 1};
}

void BM_ZMap1M(benchmark::State& state) {
    CGeometry model;
    AddRibbedCylinder(model, 2000, 250);
    for (auto _ : state) {
        const Result r = RunTable(model, static_cast<int>(state.range(0)), 1, 2);
        state.SetIterationTime(r.seconds);
        state.counters["facets"] = r.facets;
        state.counters["angles"] = r.angles;
        state.counters["seconds"] = r.seconds;
    }
}
BENCHMARK(BM_ZMap1M)->Arg(11)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_ZMap20k(benchmark::State& state) {
    CGeometry model;
    AddRibbedCylinder(model, 400, 25);
    for (auto _ : state) {
        const Result plain = RunTable(model, 11, 0, 1);
        const Result one = RunTable(model, 11, 1, 1);
        const Result two = RunTable(model, 11, 1, 2);
        state.SetIterationTime(two.seconds);
        state.counters["facets"] = plain.facets;
        state.counters["angles"] = plain.angles;
        state.counters["plain_s"] = plain.seconds;
        state.counters["speedup_1worker"] = plain.seconds / one.seconds;
        state.counters["speedup_2workers"] = plain.seconds / two.seconds;
    }
}
BENCHMARK(BM_ZMap20k)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
