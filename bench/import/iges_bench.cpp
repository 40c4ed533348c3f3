// Reading and converting IGES files of many curve records: records are found
// by DE number for every parameter group and every matrix reference, so the
// time must grow with the file, not with its square. Run at 10,000 and
// 20,000 records; "records_per_s" should stay about the same.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include <unistd.h>

#include "../../tests/import/IgesFiles.h"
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
    static const std::string& Path(int records) {
        static Files files;
        auto it = files.m_paths.find(records);
        if (it != files.m_paths.end())
            return it->second;
        const std::string path = files.m_dir + "/curves" + std::to_string(records) + ".igs";
        const std::string text = MakeFile(records);
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(text.data(), text.size());
        file.Close();
        return files.m_paths[records] = path;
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

BENCHMARK(BM_ReadAndConvertIges)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
