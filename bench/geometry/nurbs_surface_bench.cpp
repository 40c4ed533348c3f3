// NURBS surface tessellation at the finest grid the step rule allows
// (201 x 201 points): a strongly curved bicubic surface at a small
// resolution. Mesh building merges vertices through the hashed index, so
// the time grows with the vertex count, not with its square.

#include <benchmark/benchmark.h>

#include <cmath>

#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPolyMesh.h"

namespace {

// A bicubic wave over a side x side control net with clamped uniform knots.
void MakeWave(CGeoNurbsSurf& s, int side) {
    s.degreeU = s.degreeV = 3;
    s.controlPoints.SetDimension(side, side);
    s.weights.SetDimension(side, side);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            s.controlPoints.SetAt(i, j, CVector(i * 10.0, j * 10.0, (i + j) % 2 ? 40.0 : -40.0));
            s.weights.SetAt(i, j, 1.0 + 0.5 * ((i * j) % 3));
        }
    for (TArray<double, double>* knots : {&s.knotsU, &s.knotsV}) {
        for (int k = 0; k < 4; ++k)
            knots->Add(0.0);
        for (int k = 1; k < side - 3; ++k)
            knots->Add(static_cast<double>(k) / (side - 3));
        for (int k = 0; k < 4; ++k)
            knots->Add(1.0);
    }
}

void BM_NurbsSurfaceFinestGrid(benchmark::State& state) {
    CGeoNurbsSurf surface;
    MakeWave(surface, static_cast<int>(state.range(0)));
    surface.resolution = 0.01;
    int vertices = 0;
    for (auto _ : state) {
        if (!surface.Tessellate(nullptr, 1))
            state.SkipWithError("tessellation failed");
        vertices = static_cast<const CGeoPolyMesh*>(surface.GetApproximation())->vertices.GetSize();
    }
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_NurbsSurfaceFinestGrid)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
