// The files that used to hang the import or fill the memory, and the
// largest model the face budget lets through.
//
// - FarArc: a tabulated cylinder on a quarter arc of radius 1e12 (250,000
//   segments, every vertex beyond a billion millimetres) against the same
//   sweep on a near arc of about as many segments; "far_to_near_per_face"
//   stays within a small factor, about 1.5 (the vertex merging used to
//   search every vertex for far points: > 90 s).
// - RefusedArray: a small DXF asking for 3162 x 3162 copies of a face; refused before anything is placed, in
// milliseconds and a few MB
//   ("peak_MB").
// - AtTheBudget: a DXF array of 2236 x 2236 faces (4,999,696, just inside
//   the budget of five million), imported and tessellated: the peak memory
//   ("peak_MB") is the figure the README gives for the largest model.
// - TwistedPatches: 300 twisted 1 km B-spline patches (one corner raised
//   1 km): refined where their straight iso-lines miss the twist, accepted.
// - TwistedPatchesPastTheBudget: the same raised 20 km, 200 x 200 cells
//   each: refused once the patches made so far and the next would pass the
//   budget ("peak_MB" stays far below the 1.7 GB of a model at the budget).
// - DXF fan-outs, each bound to answer within 30 s and 2 GB (the run fails
//   otherwise): PolyfacePoints, a polyface of 202 points and one face
//   placed 1000 x 1000 times (10^6 faces, accepted; "to_plain_per_face",
//   its time per face over that of 10^6 placed 3DFACEs, stays within a
//   small factor, 2 to 5, as a placed mesh is an entity of its own: the
//   points no face uses are not placed); PolyfacesAtTheBudget, a one-face
//   polyface placed 1290 x 1290 times, as many placed meshes as the budget
//   lets through (each counts its face and two more; about 1.3 GB);
//   FacelessMeshes, a polyface of 1,000 points and no face placed 3162 x
//   3162 times beside a tetrahedron (the tetrahedron, in milliseconds);
//   ChainedBlocks, a face placed through 60 nested blocks 1300 x 1300
//   times (refused before anything is placed).
// - NestedSubfigures/levels: IGES subfigures nested `levels` deep, each
//   level placing the one below ten times, over one twisted patch (a file of
//   about 4 kB). 7 and 5 levels (ten million and a hundred thousand copies)
//   are refused before any copy is made, 4 levels (ten thousand) load;
//   "to_one_patch" is the time against importing the lone patch in the same
//   run, "peak_MB" must stay below 2 GB (the copies used to pass 4 GB).

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "../../tests/import/DxfFiles.h"
#include "../../tests/import/IgesFiles.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/TempFiles.h"
#include "PeakMemory.h"

namespace {

class QuietSink : public IMessageSink {
public:
    QuietSink() : m_previous(SetMessageSink(this)) {}
    ~QuietSink() override { SetMessageSink(m_previous); }
    int Show(const MessageRequest&) override { return IDOK; }

private:
    IMessageSink* m_previous;
};

using bench::ResetPeak;
using bench::StatusKb;

// The benchmark's files, removed at exit.
class TempFiles {
public:
    static std::string Write(const std::string& name, const std::string& text) {
        static TempFiles files;
        const std::string path = files.m_dir + "/" + name;
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(text.data(), text.size());
        file.Close();
        files.m_paths.push_back(path);
        return path;
    }

private:
    TempFiles() : m_dir(MakePrivateTempDir("", "kv4-limits-bench-")) {}
    ~TempFiles() {
        for (const std::string& p : m_paths)
            ::unlink(p.c_str());
        ::rmdir(m_dir.c_str());
    }
    std::string m_dir;
    std::vector<std::string> m_paths;
};

std::string ArcCylinder(const char* radius) {
    IgesTestFile f;
    f.entities = {{100, std::string("100,0.,0.,0.,") + radius + ",0.,0.," + radius + ";"},
                  {122, "122,1,0.,0.,10.;"}};
    return f.Text();
}

std::string FaceArray(int columns, int rows) {
    const DxfGroups block = DxfBlock("B", DxfFace("3DFACE", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}));
    return DxfDrawing(
        DxfInsert("B", CVector(),
                  {{70, std::to_string(columns)}, {71, std::to_string(rows)}, {44, "2"}, {45, "2"}}),
        block);
}

// Patches of 1 km square, one corner raised by `rise` mm.
std::string TwistedPatches(int count, const std::string& rise) {
    IgesTestFile f;
    for (int i = 0; i < count; ++i) {
        const std::string x0 = std::to_string(i * 1100) + ".", x1 = std::to_string(i * 1100 + 1000) + ".";
        f.entities.push_back({128, "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.," + x0 +
                                       ",0.,0.," + x1 + ",0.,0.," + x0 + ",1000.,0.," + x1 + ",1000.," +
                                       rise + ",0.,1.,0.,1.;"});
    }
    return f.Text();
}

struct Run {
    int result = 0;
    double seconds = 0.0;
    double peakMb = 0.0;
    long long faces = 0;
};

// Imports at the resolution given (the geometry's default when 0).
Run Import(const std::string& path, double resolution = 0.0) {
    QuietSink sink;
    Run run;
    // What an earlier import freed goes back to the system first, so that
    // this one's peak is its own, not a reuse of memory already counted.
    malloc_trim(0);
    const bool peak = ResetPeak();
    const long before = StatusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    {
        CGeometry g;
        if (resolution > 0.0)
            g.resolution = resolution;
        run.result = ImportModelFile(path, g, tagIMPORTOPTIONS(), nullptr);
        for (int i = 0; i < g.GetCount(); ++i)
            if (const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(g.GetAt(i)->GetApproximation()))
                run.faces += mesh->faces.GetSize();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (peak)
            run.peakMb = (StatusKb("VmHWM") - before) / 1024.0;
    }
    return run;
}

void BM_FarArc(benchmark::State& state) {
    static const std::string far = TempFiles::Write("far.igs", ArcCylinder("1.0D12"));
    // 1e8 mm keeps every vertex within the hashed range of old.
    static const std::string near = TempFiles::Write("near.igs", ArcCylinder("1.0D8"));
    double ratio = 0.0;
    for (auto _ : state) {
        const Run f = Import(far);
        // At resolution 1 the near arc gets about as many segments (225,000).
        const Run n = Import(near, 1.0);
        if (f.result != 1 || n.result != 1 || f.faces == 0 || n.faces == 0) {
            state.SkipWithError("import failed");
            break;
        }
        ratio = (f.seconds / f.faces) / (n.seconds / n.faces);
        state.counters["far_faces"] = static_cast<double>(f.faces);
        state.counters["far_s"] = f.seconds;
    }
    state.counters["far_to_near_per_face"] = ratio;
}

void BM_RefusedArray(benchmark::State& state) {
    static const std::string path = TempFiles::Write("array.dxf", FaceArray(3162, 3162));
    for (auto _ : state) {
        const Run r = Import(path);
        if (r.result != 0)
            state.SkipWithError("accepted");
        state.counters["peak_MB"] = r.peakMb;
    }
}

void BM_AtTheBudget(benchmark::State& state) {
    static const std::string path = TempFiles::Write("budget.dxf", FaceArray(2236, 2236));
    for (auto _ : state) {
        const Run r = Import(path);
        if (r.result != 1)
            state.SkipWithError("refused");
        state.counters["faces"] = static_cast<double>(r.faces);
        state.counters["peak_MB"] = r.peakMb;
    }
}

void BM_TwistedPatches(benchmark::State& state) {
    static const std::string path = TempFiles::Write("twisted.igs", TwistedPatches(300, "1000."));
    for (auto _ : state) {
        const Run r = Import(path);
        state.counters["accepted"] = r.result;
        state.counters["faces"] = static_cast<double>(r.faces);
        state.counters["peak_MB"] = r.peakMb;
    }
}

void BM_TwistedPatchesPastTheBudget(benchmark::State& state) {
    // Raised 20 km: 200 x 200 cells each, twelve million faces in all.
    static const std::string path = TempFiles::Write("steep.igs", TwistedPatches(300, "20000."));
    for (auto _ : state) {
        const Run r = Import(path);
        if (r.result != 0)
            state.SkipWithError("accepted");
        state.counters["peak_MB"] = r.peakMb;
    }
}

// Each level a definition listing its instance of the level below ten times.
void BM_NestedSubfigures(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    const std::string patch =
        "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,10.,0.,0.,0.,10.,0.,10.,10.,10.,"
        "0.,1.,0.,1.;";
    IgesTestFile lone;
    lone.entities = {{128, patch}};
    static const std::string onePatch = TempFiles::Write("one_patch.igs", lone.Text());
    const std::string nested = TempFiles::Write("nested" + std::to_string(levels) + ".igs",
                                                IgesNestedSubfigures({128, patch}, levels, 10).Text());
    const int expected = levels <= 4 ? 1 : 0;
    for (auto _ : state) {
        const Run base = Import(onePatch);
        const Run r = Import(nested);
        if (base.result != 1 || r.result != expected) {
            state.SkipWithError(expected ? "refused" : "accepted");
            break;
        }
        if (r.peakMb > 2048.0) {
            state.SkipWithError("past 2 GB");
            break;
        }
        state.counters["to_one_patch"] = r.seconds / base.seconds;
        state.counters["seconds"] = r.seconds;
        state.counters["faces"] = static_cast<double>(r.faces);
        state.counters["peak_MB"] = r.peakMb;
    }
}

// DXF fan-outs: the bounds every such file must answer within.
constexpr double kMaxSeconds = 30.0;
constexpr double kMaxPeakMb = 2048.0;

DxfGroups CellsOf(const char* block, int columns, int rows) {
    return DxfInsert(block, CVector(),
                     {{70, std::to_string(columns)}, {71, std::to_string(rows)}, {44, "2"}, {45, "2"}});
}

// Fails the run when an import passes the bounds or answers otherwise
// than expected; false then.
bool WithinBounds(benchmark::State& state, const Run& r, int result, long long faces) {
    state.counters["s"] = r.seconds;
    state.counters["peak_MB"] = r.peakMb;
    state.counters["faces"] = static_cast<double>(r.faces);
    if (r.result != result || (faces >= 0 && r.faces != faces)) {
        state.SkipWithError("wrong answer");
        return false;
    }
    if (r.seconds > kMaxSeconds || r.peakMb > kMaxPeakMb) {
        state.SkipWithError("past 30 s or 2 GB");
        return false;
    }
    return true;
}

void BM_PolyfacePoints(benchmark::State& state) {
    static const std::string path = TempFiles::Write(
        "points.dxf", DxfDrawing(CellsOf("P", 1000, 1000), DxfFarPointsBlock("P", 202, true)));
    static const std::string plain = TempFiles::Write("plain.dxf", FaceArray(1000, 1000));
    for (auto _ : state) {
        const Run r = Import(path);
        if (!WithinBounds(state, r, 1, 1000000))
            break;
        const Run p = Import(plain);
        if (p.result != 1 || p.faces == 0) {
            state.SkipWithError("plain faces refused");
            break;
        }
        state.counters["to_plain_per_face"] = (r.seconds / r.faces) / (p.seconds / p.faces);
    }
}

// One-face polyfaces placed 1290 x 1290 times: 1,664,100 meshes, each
// taking its face and two more from the budget (4,992,300 of 5,000,000).
void BM_PolyfacesAtTheBudget(benchmark::State& state) {
    static const std::string path = TempFiles::Write(
        "polyfaces.dxf", DxfDrawing(CellsOf("P", 1290, 1290), DxfFarPointsBlock("P", 3, true)));
    for (auto _ : state)
        if (!WithinBounds(state, Import(path), 1, 1290LL * 1290))
            break;
}

void BM_FacelessMeshes(benchmark::State& state) {
    static const std::string path =
        TempFiles::Write("faceless.dxf", DxfDrawing(DxfJoin({CellsOf("P", 3162, 3162), DxfTetrahedron()}),
                                                    DxfFarPointsBlock("P", 1000, false)));
    for (auto _ : state)
        if (!WithinBounds(state, Import(path), 1, 4))
            break;
}

void BM_ChainedBlocks(benchmark::State& state) {
    DxfGroups blocks = DxfBlock("C0", DxfFace("3DFACE", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}));
    for (int level = 1; level <= 60; ++level) {
        const std::string name = "C" + std::to_string(level), inner = "C" + std::to_string(level - 1);
        blocks = DxfJoin({blocks, DxfBlock(name.c_str(), DxfInsert(inner.c_str(), CVector()))});
    }
    static const std::string path =
        TempFiles::Write("chain.dxf", DxfDrawing(CellsOf("C60", 1300, 1300), blocks));
    for (auto _ : state)
        if (!WithinBounds(state, Import(path), 0, -1))
            break;
}

}  // namespace

BENCHMARK(BM_FarArc)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RefusedArray)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AtTheBudget)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TwistedPatches)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TwistedPatchesPastTheBudget)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PolyfacePoints)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PolyfacesAtTheBudget)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FacelessMeshes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ChainedBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NestedSubfigures)->Arg(7)->Arg(5)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
