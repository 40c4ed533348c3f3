// Reading and converting IGES files of many curve records: records are found
// by DE number for every parameter group and every matrix reference, so the
// time must grow with the file, not with its square. Run at 10,000 and
// 20,000 records; "records_per_s" should stay about the same.
//
// Trimmed surfaces: 1,000 and 2,000 B-spline plates, each with a hole, read,
// converted and tessellated; the larger file should take about twice as
// long (at most 2.2 times), the smaller well under 10 s.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <unistd.h>

#include "../../tests/import/IgesFiles.h"
#include "../../tests/import/IgesSurfaceFiles.h"
#include "geometry/Geometry.h"
#include "import/Iges.h"
#include "platform/File.h"
#include "platform/TempFiles.h"

namespace {

// Conic arcs (converted, each with the matrix of the last record) and
// rational B-splines (read only), then the matrix.
std::string MakeFile(int records) {
    IgesTestFile f;
    const std::string matrixDE = std::to_string(IgesTestFile::DE(records - 1));
    for (int i = 0; i + 1 < records; ++i) {
        if (i % 2 == 0)
            f.entities.push_back({104, "104,4.,0.,1.,0.,0.,-4.," + std::to_string(i) + ".,1.,0.,0.,2.;", 1,
                                  std::stoi(matrixDE)});
        else
            f.entities.push_back({126,
                                  "126,2,2,0,0,1,0,0.,0.,0.,1.,1.,1.,1.,0.7071,1.,1.,0.,0.,1.,1.,0.,0.,1.,"
                                  "0.,0.,1.,0.,0.,1.;"});
    }
    f.entities.push_back({124, "124,0.,-1.,0.,10.,1.,0.,0.,20.,0.,0.,1.,30.;"});
    return f.Text("\r\n");
}

class Files {
public:
    // Curve records, or with surfaces set that many trimmed plates.
    static const std::string& Path(int records, bool surfaces = false) {
        static Files files;
        const int key = surfaces ? -records : records;
        auto it = files.m_paths.find(key);
        if (it != files.m_paths.end())
            return it->second;
        const std::string path =
            files.m_dir + (surfaces ? "/plates" : "/curves") + std::to_string(records) + ".igs";
        const std::string text = surfaces ? TrimmedPlatesFile(records) : MakeFile(records);
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(text.data(), text.size());
        file.Close();
        return files.m_paths[key] = path;
    }

private:
    Files() : m_dir(MakePrivateTempDir("", "kv4-iges-bench-")) {}
    ~Files() {
        for (const auto& p : m_paths)
            ::unlink(p.second.c_str());
        ::rmdir(m_dir.c_str());
    }
    std::string m_dir;
    std::map<int, std::string> m_paths;
};

void BM_ReadAndConvertIges(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string& path = Files::Path(records);
    for (auto _ : state) {
        CIges reader;
        CGeometry geometry;
        if (reader.LoadAndConvert(path, &geometry, nullptr) != 1 || geometry.GetCount() != records / 2)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(geometry.GetCount());
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(records) * state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

void BM_ReadConvertTessellateTrimmed(benchmark::State& state) {
    const int plates = static_cast<int>(state.range(0));
    const std::string& path = Files::Path(plates, true);
    for (auto _ : state) {
        CIges reader;
        CGeometry geometry;
        if (reader.LoadAndConvert(path, &geometry, nullptr) != 1 || geometry.GetCount() != plates ||
            geometry.Tessellate(0) != 1 || geometry.GetCount() != plates)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(geometry.GetCount());
    }
    state.counters["surfaces_per_s"] =
        benchmark::Counter(static_cast<double>(plates) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReadConvertTessellateTrimmed)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndConvertIges)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
