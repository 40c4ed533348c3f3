// Vertex merging: the linear first-match search against the hashed index,
// on the triangle soup of a gently curved grid surface (every inner vertex
// arrives six times, as from an STL file), and a polyhedron tessellation
// that merges its facets.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/PointIndex.h"
#include "geometry/TArray.h"

namespace {

CVector GridPoint(int i, int j) {
    const double x = i * 0.5, y = j * 0.5;
    return CVector(x, y, 3.0 * std::sin(x * 0.05) * std::cos(y * 0.07));
}

// Two triangles per grid cell, three separate corners each.
std::vector<CVector> Soup(int side) {
    std::vector<CVector> soup;
    soup.reserve(static_cast<size_t>(side - 1) * (side - 1) * 6);
    for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) {
            const CVector a = GridPoint(i, j), b = GridPoint(i + 1, j), c = GridPoint(i + 1, j + 1),
                          d = GridPoint(i, j + 1);
            for (const CVector& p : {a, b, c, a, c, d})
                soup.push_back(p);
        }
    return soup;
}

void BM_MergeLinear(benchmark::State& state) {
    const std::vector<CVector> soup = Soup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TVArray points;
        for (const CVector& p : soup)
            benchmark::DoNotOptimize(points.AddPoint(p, 1));
        state.counters["vertices"] = points.GetSize();
    }
    state.counters["queries"] = static_cast<double>(soup.size());
}

void BM_MergeHashed(benchmark::State& state) {
    const std::vector<CVector> soup = Soup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TVArray points;
        CPointIndex index(points);
        for (const CVector& p : soup)
            benchmark::DoNotOptimize(index.AddPoint(p));
        state.counters["vertices"] = points.GetSize();
    }
    state.counters["queries"] = static_cast<double>(soup.size());
}

void BM_PolyhedronTessellate(benchmark::State& state) {
    const std::vector<CVector> soup = Soup(static_cast<int>(state.range(0)));
    CGeoPolyhedron poly;
    for (size_t t = 0; t + 2 < soup.size(); t += 3) {
        auto facet = std::make_unique<CGeoFacet>();
        facet->count = 3;
        for (int k = 0; k < 3; ++k)
            facet->vertex[k] = soup[t + static_cast<size_t>(k)];
        poly.members.Add(facet.release());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(poly.Tessellate(nullptr, 1));
        state.counters["vertices"] =
            static_cast<const CGeoPolyMesh*>(poly.GetApproximation())->vertices.GetSize();
    }
    state.counters["facets"] = poly.members.GetSize();
}

}  // namespace

// Grid sides: 101 -> about 10k vertices, 317 -> about 100k, 1001 -> 1M.
// The linear search stops at 100k vertices: beyond that it takes minutes.
BENCHMARK(BM_MergeLinear)->Arg(101)->Arg(317)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergeHashed)->Arg(101)->Arg(317)->Arg(1001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolyhedronTessellate)->Arg(317)->Unit(benchmark::kMillisecond);
