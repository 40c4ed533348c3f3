// Saving and opening a project is bound by its meshes: the model and each
// part model hold the whole mesh again. These benchmarks save and reload a
// project of a million facets (model plus one part model) and compare the
// time with writing and reading the same number of bytes raw
// ("to_raw" counter: project time / raw time). A reopened project must save
// as fast as the new one did: BM_OpenThenSave opens the file, saves it over
// itself and compares that save with the first save of the same project in
// this run ("save_to_first"), and reports the peak memory that open and save
// added to the process ("open_save_peak_MB").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "platform/File.h"
#include "platform/TempFiles.h"
#include "project/DivPart.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "PeakMemory.h"

namespace {

// A height field of 709 x 709 vertices: 1 002 528 triangles.
constexpr int kGrid = 709;

std::unique_ptr<CGeoPolyMesh> MakeMesh() {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    mesh->vertices.SetSize(kGrid * kGrid);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
            mesh->vertices[j * kGrid + i] = CVector(i * 0.25, j * 0.25, ((i * 7 + j * 3) % 13) * 0.125);
    const int cells = (kGrid - 1) * (kGrid - 1);
    mesh->faces.ResetEmpty(2 * cells);
    int f = 0;
    for (int j = 0; j + 1 < kGrid; ++j) {
        for (int i = 0; i + 1 < kGrid; ++i) {
            const int a = j * kGrid + i;
            *mesh->faces.GetAt(f++) = CGeoIndexFace(3, a, a + 1, a + kGrid + 1, 0);
            *mesh->faces.GetAt(f++) = CGeoIndexFace(3, a, a + kGrid + 1, a + kGrid, 0);
        }
    }
    return mesh;
}

class Fixture {
public:
    static Fixture& Get() {
        static Fixture fixture;
        return fixture;
    }

    std::unique_ptr<CProject> project;
    std::string path;
    std::string rawPath;
    uint64_t bytes = 0;
    double firstSaveSeconds = 0.0;  // the new project's first save

private:
    Fixture() {
        m_dir = MakePrivateTempDir("", "kv4-project-bench-");
        path = m_dir + "/big.kvs";
        rawPath = m_dir + "/raw.bin";
        project = std::make_unique<CProject>();
        CModel& model = *project->GetModel();
        model.GetGeometry()->Add(MakeMesh().release());
        model.GetGeometry()->UpdateBox();
        auto part = std::make_unique<CDivPart>();
        part->GetPartModelGeometry()->Add(MakeMesh().release());
        model.GetParts()->Add(std::move(part));
        const auto start = std::chrono::steady_clock::now();
        SaveProjectFile(*project, path);
        firstSaveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        CFile file(path, CFile::modeRead);
        bytes = file.GetLength();
    }
    ~Fixture() {
        std::remove(path.c_str());
        std::remove(rawPath.c_str());
        std::remove(m_dir.c_str());
    }
    std::string m_dir;
};

// Writing and reading the same number of bytes in 4 KiB blocks, fsynced like
// a committed save.
double RawSeconds(bool write) {
    Fixture& fx = Fixture::Get();
    std::vector<char> block(4096, 'x');
    const auto start = std::chrono::steady_clock::now();
    if (write) {
        CFile file(fx.rawPath, CFile::modeCreate | CFile::modeWrite);
        for (uint64_t done = 0; done < fx.bytes; done += block.size())
            file.Write(block.data(), block.size());
        file.Flush();
        file.Close();
    } else {
        CFile file(fx.rawPath, CFile::modeRead);
        while (file.Read(block.data(), block.size()) > 0) {
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SaveProject(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    double raw = RawSeconds(true);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!SaveProjectFile(*fx.project, fx.path))
            state.SkipWithError("save failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(fx.bytes) * state.iterations());
    state.counters["to_raw"] = total / state.iterations() / raw;
}

void BM_OpenProject(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    RawSeconds(true);
    double raw = RawSeconds(false);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<CProject> loaded = OpenProjectFile(fx.path);
        if (!loaded)
            state.SkipWithError("open failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(fx.bytes) * state.iterations());
    state.counters["to_raw"] = total / state.iterations() / raw;
}

using bench::ResetPeak;
using bench::StatusKb;

void BM_OpenThenSave(benchmark::State& state) {
    Fixture& fx = Fixture::Get();
    double saveSeconds = 0.0;
    double peakMb = 0.0;
    for (auto _ : state) {
        const bool peak = ResetPeak();
        const long before = StatusKb("VmRSS");
        std::unique_ptr<CProject> loaded = OpenProjectFile(fx.path);
        if (!loaded) {
            state.SkipWithError("open failed");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!SaveProjectFile(*loaded, fx.path))
            state.SkipWithError("save failed");
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (peak)
            peakMb = std::max(peakMb, (StatusKb("VmHWM") - before) / 1024.0);
    }
    state.counters["save_s"] = saveSeconds / state.iterations();
    state.counters["first_save_s"] = fx.firstSaveSeconds;
    state.counters["save_to_first"] = saveSeconds / state.iterations() / fx.firstSaveSeconds;
    state.counters["open_save_peak_MB"] = peakMb;
}

}  // namespace

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenThenSave)->Unit(benchmark::kMillisecond)->Iterations(1);
