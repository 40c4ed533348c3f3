#pragma once
// The benchmarks' large model: a million triangles written as a binary STL,
// imported and tessellated once per run (not timed).

#include <cstdio>
#include <string>

#include <malloc.h>

#include <unistd.h>

#include "geometry/Geometry.h"
#include "platform/TempFiles.h"
#include "support/view/SceneGenerators.h"

constexpr int kBenchTriangles = 1000000;

inline const CGeometry& BenchModel() {
    static CGeometry* model = [] {
        // Freed scenes stay with the process for the next build.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        auto* g = new CGeometry;
        const std::string dir = MakePrivateTempDir("", "kv4-view-bench-");
        if (!LoadTriangleFixture(kBenchTriangles, dir, *g))
            std::fprintf(stderr, "the fixture could not be loaded\n");
        std::remove((dir + "/fixture.stl").c_str());
        ::rmdir(dir.c_str());
        return g;
    }();
    return *model;
}
