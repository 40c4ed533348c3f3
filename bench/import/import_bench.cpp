// Loading a model is the hot path of the import: users bring STL files of
// one to five million facets. These benchmarks load generated files of a
// million facets into geometry and compare the time with reading the same
// bytes raw ("load_to_read" counter: load time / raw read time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "platform/File.h"
#include "platform/TempFiles.h"

namespace {

constexpr int kFacets = 1000000;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutF32(std::string& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

// A folded strip of triangles, each with its own corners.
void Corners(int i, float c[3][3]) {
    const float x = static_cast<float>(i % 1000) * 0.5f;
    const float y = static_cast<float>(i / 1000) * 0.5f;
    const float z = static_cast<float>((i * 7) % 13) * 0.25f;
    const float v[3][3] = {{x, y, z}, {x + 0.5f, y, z + 0.125f}, {x, y + 0.5f, z - 0.375f}};
    std::memcpy(c, v, sizeof v);
}

// The generated files live in a private folder for the whole run.
class Files {
public:
    static Files& Get() {
        static Files files;
        return files;
    }
    std::string binary;
    std::string ascii;

private:
    Files() {
        m_dir = MakePrivateTempDir("", "kv4-import-bench-");
        binary = m_dir + "/model.stl";
        ascii = m_dir + "/model_ascii.stl";

        std::string bytes(80, ' ');
        PutU32(bytes, kFacets);
        for (int i = 0; i < kFacets; ++i) {
            float c[3][3];
            Corners(i, c);
            for (int k = 0; k < 3; ++k)
                PutF32(bytes, 0.0f);
            for (auto& corner : c)
                for (float v : corner)
                    PutF32(bytes, v);
            bytes.append(2, '\0');
        }
        Write(binary, bytes);

        std::string text = "solid bench\n";
        char line[128];
        for (int i = 0; i < kFacets; ++i) {
            float c[3][3];
            Corners(i, c);
            text += "  facet normal 0.000000e+00 0.000000e+00 1.000000e+00\n    outer loop\n";
            for (auto& corner : c) {
                std::snprintf(line, sizeof line, "      vertex %e %e %e\n", corner[0], corner[1], corner[2]);
                text += line;
            }
            text += "    endloop\n  endfacet\n";
        }
        text += "endsolid bench\n";
        Write(ascii, text);
    }
    ~Files() {
        ::unlink(binary.c_str());
        ::unlink(ascii.c_str());
        ::rmdir(m_dir.c_str());
    }
    static void Write(const std::string& path, const std::string& bytes) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    }
    std::string m_dir;
};

// Reads the whole file in large blocks: the floor any loader stands on.
size_t ReadRaw(const std::string& path) {
    CFile file(path, CFile::modeRead);
    std::vector<char> buffer(1 << 20);
    size_t total = 0;
    size_t n;
    while ((n = file.Read(buffer.data(), buffer.size())) > 0)
        total += n;
    return total;
}

void LoadModel(benchmark::State& state, const std::string& path) {
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0.0;
    double readSeconds = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto r0 = Clock::now();
        bytes = ReadRaw(path);
        readSeconds += std::chrono::duration<double>(Clock::now() - r0).count();
        CGeometry geometry;
        state.ResumeTiming();

        const auto l0 = Clock::now();
        const int result = C3DDataMgr().LoadModelFile(path, &geometry, nullptr);
        loadSeconds += std::chrono::duration<double>(Clock::now() - l0).count();
        if (result != 1)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(geometry.GetCount());

        state.PauseTiming();
        geometry.Reset();  // freeing a million facets is not part of the load
        state.ResumeTiming();
    }
    state.counters["load_to_read"] = readSeconds > 0.0 ? loadSeconds / readSeconds : 0.0;
    state.counters["facets_per_s"] =
        benchmark::Counter(static_cast<double>(kFacets) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}

void BM_ReadStlBytes(benchmark::State& state) {
    const std::string& path = Files::Get().binary;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRaw(path));
}

void BM_LoadBinaryStl(benchmark::State& state) {
    LoadModel(state, Files::Get().binary);
}

void BM_LoadAsciiStl(benchmark::State& state) {
    LoadModel(state, Files::Get().ascii);
}

}  // namespace

BENCHMARK(BM_ReadStlBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinaryStl)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadAsciiStl)->Unit(benchmark::kMillisecond)->Iterations(3);
