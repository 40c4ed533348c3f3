// Large terrains end to end, each ratio measured within one run (the machine
// may be shared, so absolute times drift between runs):
// - BM_ImportTerrain1M: the 1M-facet STL imported (read, tessellate, merge)
//   in a fresh child process, against reading the same bytes and building a
//   plain indexed mesh with a hash map in this process. Counters: both times,
//   their ratio, and the child's peak resident bytes per facet.
// - BM_TerrainPass: ball D6 finishing over the 100k terrain (201 scan lines,
//   pitch 0.5) and the 1M terrain (6 scan lines 20 mm apart) with 1 and 8
//   workers; the 8-worker case reports its speed-up over the 1-worker one
//   and the CPU time of all its threads over that of the single worker.
//   Both passes also report the critical CPU time: that of the calling
//   thread (the serial parts) plus that of the busiest worker (sampled from
//   /proc); the 8-worker case reports the 1-worker critical time over its
//   own, the speed-up an otherwise idle machine would give less the waits
//   no CPU clock sees, and one that other loads skew far less than the wall
//   clock.
//
// The terrains come from bench/make_terrains.py; the folder is
// $KV4_BENCH_DATA or /tmp/kv4-bench.
//
// Run: kv4_terrain_bench (a Release build).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallPass.h"
#include "toolpath/DropCutter.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kChildFlag = "--kv4-import-child";

std::string DataFile(const char* name) {
    const char* dir = std::getenv("KV4_BENCH_DATA");
    return std::string(dir && *dir ? dir : "/tmp/kv4-bench") + "/" + name;
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), R_OK) == 0;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The child: imports the file and writes its import time to stdout.
int RunImportChild(const char* path) {
    CGeometry geometry;
    tagIMPORTOPTIONS options;
    const auto start = Clock::now();
    const int ok = ImportModelFile(path, geometry, options, nullptr);
    const double seconds = Seconds(start);
    std::printf("%d %.9f\n", ok, seconds);
    std::fflush(stdout);
    // Freeing a million objects is not part of the import.
    std::_Exit(0);
}

struct ChildResult {
    bool ok = false;
    double seconds = 0.0;
    long peakKiB = 0;
};

ChildResult ImportInChild(const std::string& path) {
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0)
            std::_Exit(2);
        self[n] = '\0';
        ::execl(self, self, kChildFlag, path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(3);
    }
    ::close(fds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    int ok = 0;
    if (std::sscanf(text.c_str(), "%d %lf", &ok, &result.seconds) != 2 || ok != 1)
        return result;
    result.peakKiB = usage.ru_maxrss;
    result.ok = true;
    return result;
}

// The floor an importer stands on: the file's bytes, and one index per
// distinct corner found through a hash map of the corners' bits.
struct PlainMesh {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

struct CornerKey {
    uint32_t bits[3];
    bool operator==(const CornerKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};

struct CornerHash {
    size_t operator()(const CornerKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits)
            h = (h ^ b) * 1099511628211ull;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

bool BuildPlainMesh(const std::string& path, PlainMesh& mesh) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 84)
        return false;
    uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    if (84 + 50ull * count != bytes.size())
        return false;
    std::unordered_map<CornerKey, uint32_t, CornerHash> index;
    index.reserve(count);
    mesh.indices.reserve(3ull * count);
    for (uint32_t f = 0; f < count; ++f) {
        const char* record = bytes.data() + 84 + 50ull * f + 12;
        for (int k = 0; k < 3; ++k) {
            CornerKey key;
            std::memcpy(key.bits, record + 12 * k, 12);
            const auto found = index.emplace(key, static_cast<uint32_t>(mesh.vertices.size() / 3));
            if (found.second) {
                float xyz[3];
                std::memcpy(xyz, key.bits, 12);
                mesh.vertices.insert(mesh.vertices.end(), xyz, xyz + 3);
            }
            mesh.indices.push_back(found.first->second);
        }
    }
    return true;
}

void BM_ImportTerrain1M(benchmark::State& state) {
    const std::string path = DataFile("terrain_1m.stl");
    if (!Exists(path)) {
        state.SkipWithError("no terrain_1m.stl: run bench/make_terrains.py");
        return;
    }
    double importSeconds = 0.0;
    double plainSeconds = 0.0;
    long peakKiB = 0;
    size_t facets = 0;
    for (auto _ : state) {
        const ChildResult child = ImportInChild(path);
        if (!child.ok) {
            state.SkipWithError("the import child failed");
            return;
        }
        importSeconds += child.seconds;
        peakKiB = std::max(peakKiB, child.peakKiB);

        const auto start = Clock::now();
        PlainMesh mesh;
        if (!BuildPlainMesh(path, mesh)) {
            state.SkipWithError("the plain mesh build failed");
            return;
        }
        plainSeconds += Seconds(start);
        facets = mesh.indices.size() / 3;
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["import_s"] = importSeconds / n;
    state.counters["plain_s"] = plainSeconds / n;
    state.counters["import_to_plain"] = plainSeconds > 0.0 ? importSeconds / plainSeconds : 0.0;
    state.counters["peak_bytes_per_facet"] =
        facets > 0 ? peakKiB * 1024.0 / static_cast<double>(facets) : 0.0;
}

// Imported once per process and kept for the passes.
CGeometry* Terrain(const std::string& name) {
    static std::map<std::string, std::unique_ptr<CGeometry>> cache;
    std::unique_ptr<CGeometry>& g = cache[name];
    if (!g) {
        g = std::make_unique<CGeometry>();
        tagIMPORTOPTIONS options;
        if (!Exists(DataFile(name.c_str())) ||
            ImportModelFile(DataFile(name.c_str()), *g, options, nullptr) != 1) {
            g.reset();
            return nullptr;
        }
    }
    return g.get();
}

// User and system seconds of all threads of this process so far.
double ProcessCpuSeconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// CPU seconds of the calling thread so far.
double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Samples the CPU time of every thread of this process but the calling one
// and its own, so that the busiest worker of a pass is known after the
// workers are gone.
class ThreadCpuSampler {
public:
    ThreadCpuSampler() : m_caller(static_cast<long>(::syscall(SYS_gettid))) {
        m_thread = std::thread([this] { Run(); });
    }
    ~ThreadCpuSampler() { Stop(); }

    // The sampler's own CPU seconds, once stopped (the process's CPU time
    // less these is that of the pass).
    double OwnSeconds() const { return m_ownSeconds; }

    // Stops sampling; the busiest thread's CPU seconds.
    double Stop() {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        long long most = 0;
        for (const auto& entry : m_nanoseconds)
            most = std::max(most, entry.second);
        return most * 1e-9;
    }

private:
    void Run() {
        const long self = static_cast<long>(::syscall(SYS_gettid));
        while (!m_stop) {
            Sample(self);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Sample(self);
        m_ownSeconds = ThreadCpuSeconds();
    }

    void Sample(long self) {
        DIR* dir = ::opendir("/proc/self/task");
        if (dir == nullptr)
            return;
        while (const dirent* entry = ::readdir(dir)) {
            const long tid = std::strtol(entry->d_name, nullptr, 10);
            if (tid <= 0 || tid == self || tid == m_caller)
                continue;
            const std::string path = "/proc/self/task/" + std::string(entry->d_name) + "/schedstat";
            std::FILE* f = std::fopen(path.c_str(), "r");
            if (f == nullptr)
                continue;
            long long ns = 0;
            if (std::fscanf(f, "%lld", &ns) == 1)
                m_nanoseconds[tid] = std::max(m_nanoseconds[tid], ns);
            std::fclose(f);
        }
        ::closedir(dir);
    }

    const long m_caller;
    std::atomic<bool> m_stop{false};
    double m_ownSeconds = 0.0;
    std::map<long, long long> m_nanoseconds;
    std::thread m_thread;
};

// Wall and CPU seconds of the 1-worker pass by terrain. On a shared machine
// the wall ratio only says what the other loads left; the CPU ratio says
// how much extra work the workers do between them.
struct OneWorker {
    double seconds = 0.0;
    double cpu = 0.0;
    double critical = 0.0;
};

std::map<std::string, OneWorker>& OneWorkerRuns() {
    static std::map<std::string, OneWorker> runs;
    return runs;
}

void BM_TerrainPass(benchmark::State& state) {
    const bool large = state.range(0) != 0;
    const int workers = static_cast<int>(state.range(1));
    const std::string name = large ? "terrain_1m.stl" : "terrain_100k.stl";
    CGeometry* model = Terrain(name);
    if (model == nullptr) {
        state.SkipWithError("no terrain: run bench/make_terrains.py");
        return;
    }
    tagDROPCUTTEROPTIONS options;
    options.accelerated = 1;
    options.threads = workers;
    SetDropCutterOptions(options);

    tagPATHPARAM p = benchpass::ScanXFinish(100.0, large ? 20.0 : 0.5, -1.0, 101.0);

    double seconds = 0.0;
    double cpu = 0.0;
    double busiest = 0.0;
    double critical = 0.0;
    int points = 0;
    for (auto _ : state) {
        std::unique_ptr<CToolShape> ball = benchpass::BallD6();
        if (!ball) {
            state.SkipWithError("cutter set-up failed");
            return;
        }
        CGeometry out;
        ThreadCpuSampler sampler;
        const double callerStart = ThreadCpuSeconds();
        const auto start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        if (p.CreatePath(model, &out, ball.get(), nullptr, nullptr) != 1) {
            state.SkipWithError("the pass failed");
            return;
        }
        seconds = Seconds(start);
        busiest = sampler.Stop();
        cpu = ProcessCpuSeconds() - cpuStart - sampler.OwnSeconds();
        critical = ThreadCpuSeconds() - callerStart + busiest;
        points = 0;
        for (int e = 0; e < out.GetCount(); ++e)
            points += static_cast<const CGeoPolyline*>(out.GetAt(e))->points.GetSize();
    }
    state.counters["seconds"] = seconds;
    state.counters["cpu_s"] = cpu;
    state.counters["points"] = points;
    state.counters["busiest_worker_cpu_s"] = busiest;
    state.counters["critical_cpu_s"] = critical;
    state.counters["lines"] = large ? 6 : 201;
    if (workers == 1) {
        OneWorkerRuns()[name] = {seconds, cpu, critical};
    } else {
        const auto it = OneWorkerRuns().find(name);
        if (it != OneWorkerRuns().end() && seconds > 0.0 && it->second.cpu > 0.0) {
            state.counters["speedup"] = it->second.seconds / seconds;
            state.counters["cpu_to_1_worker"] = cpu / it->second.cpu;
            if (critical > 0.0)
                state.counters["critical_speedup"] = it->second.critical / critical;
        }
    }
    state.SetLabel(name + (workers == 1 ? " 1 worker" : " " + std::to_string(workers) + " workers"));
}

}  // namespace

BENCHMARK(BM_ImportTerrain1M)->Iterations(2)->UseRealTime()->Unit(benchmark::kSecond);
// The 1-worker case of each terrain first, so that the 8-worker one can
// report its speed-up over it.
BENCHMARK(BM_TerrainPass)
    ->Args({0, 1})
    ->Args({0, 8})
    ->Args({1, 1})
    ->Args({1, 8})
    ->ArgNames({"large", "workers"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0)
        return RunImportChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
