// The drop-cutter pass of the line and spiral generators: every pattern
// segment gets an envelope, the cutter is dropped onto every facet, ridge
// and vertex of the meshes near the area, and each envelope's profile goes
// into the output polylines. Heights are those of the cutter's reference
// point; Execute lowers them to the tip afterwards.

#include "toolpath/DropCutter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "platform/WorkerThreads.h"
#include "toolpath/ToolPath.h"
#include "toolpath/ToolShape.h"
#include "toolpath/TpEnvelope.h"

namespace {

std::atomic<int> g_accelerated{1};
std::atomic<int> g_threads{0};

// The bar of a pass has at most this many positions.
constexpr int kProgressPositions = 1000;

// How much wider than the cutter's own box tests (the tolerance, 0.00002)
// the cheap tests of the accelerated pass are: they may let a primitive
// through that the cutter then rejects, never the other way round.
constexpr double kReachMargin = 100.0 * GEO_TOLERANCE;

// The accelerated pass splits each direction into bands at least this many
// cutter reaches wide, and at most this many bands per worker.
constexpr double kBandReaches = 4.0;
constexpr int kBandsPerWorker = 2;

// How often the calling thread looks at the workers, and asks about cancel
// while the bar does not move.
constexpr std::chrono::milliseconds kMonitorWait(20);
constexpr std::chrono::milliseconds kCancelPoll(100);

// Primitives a worker walks before it adds them to the shared count.
constexpr int kCountBatch = 256;

// Points a generator field at a local for the length of one pass.
template <class T>
class FieldScope {
public:
    FieldScope(T*& field, T* value) : m_field(field) { m_field = value; }
    ~FieldScope() { m_field = nullptr; }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    T*& m_field;
};

struct ProgressPlan {
    // The bar moves once every k + 1 primitives.
    int k = 0;
    int range = 0;
};

ProgressPlan PlanProgress(int primitives) {
    ProgressPlan plan;
    if (primitives > kProgressPositions) {
        plan.k = primitives / kProgressPositions;
        plan.range = kProgressPositions;
    } else {
        plan.range = primitives;
    }
    return plan;
}

// Walks the primitives of all meshes in pass order: per mesh every face,
// every ridge, every vertex. Tick comes before each primitive, skipped ones
// included; the first 0 from the visitor ends the walk with 0.
template <class Visitor>
int WalkPrimitives(const CToolPath& gen, Visitor& visitor) {
    CGeoFacet facet;
    CGeoLine edge;
    const int meshes = gen.GetMeshCount();
    for (int i = 0; i < meshes; ++i) {
        const CGeoPolyMesh* mesh = gen.GetMesh(i);
        if (mesh == nullptr)
            continue;
        const int faces = mesh->faces.GetSize();
        for (int f = 0; f < faces; ++f) {
            if (!visitor.Tick())
                return 0;
            if (mesh->GetFacet(f, facet) && !visitor.Facet(facet))
                return 0;
        }
        const CGeoIndexRidgeArray& ridgeList = *gen.GetRidges(i);
        const int ridges = ridgeList.GetSize();
        for (int r = 0; r < ridges; ++r) {
            if (!visitor.Tick())
                return 0;
            if (mesh->GetRidge(ridgeList, r, edge) && !visitor.Edge(edge))
                return 0;
        }
        const int vertices = mesh->vertices.GetSize();
        for (int v = 0; v < vertices; ++v) {
            if (!visitor.Tick())
                return 0;
            if (!visitor.Vertex(mesh->vertices[v]))
                return 0;
        }
    }
    return 1;
}

// A facet offset ends where its facet does; between the offsets of two
// neighbouring facets only their common edge holds the cutter up. A mesh
// without ridges (the facet groups of an import come so) gets them for the
// length of the pass, made as the mesh's own BuildRidges would make them;
// the caller's meshes stay as they are, and meshes with ridges are walked
// unchanged.
//
// The meshes are independent, so up to workers threads (the calling one
// among them) share them out: a large import comes in thousands of facet
// groups, and made one after another their ridges would hold up the pass.
int MakeMissingRidges(const CToolPath& gen, std::vector<std::unique_ptr<CGeoIndexRidgeArray>>& made,
                      int workers) {
    made.clear();
    const int meshes = gen.GetMeshCount();
    made.resize(static_cast<size_t>(std::max(0, meshes)));
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    auto work = [&] {
        try {
            for (;;) {
                const int i = next.fetch_add(1);
                if (i >= meshes || failed.load())
                    break;
                const CGeoPolyMesh* mesh = gen.GetMesh(i);
                if (mesh == nullptr || mesh->ridges.GetSize() > 0 || mesh->faces.GetSize() == 0)
                    continue;
                std::unique_ptr<CGeoIndexRidgeArray> ridges = std::make_unique<CGeoIndexRidgeArray>();
                if (!mesh->MakeRidges(*ridges)) {
                    failed = 1;
                    break;
                }
                made[static_cast<size_t>(i)] = std::move(ridges);
            }
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            failed = 1;
        }
    };
    CWorkerThreads pool;
    for (int w = 1; w < workers && w < meshes; ++w)
        if (!pool.Start(work))
            break;  // the threads running and this one do the rest
    work();
    pool.Join();
    return failed.load() ? 0 : 1;
}

int PassWorkers(const tagDROPCUTTEROPTIONS& options) {
    if (!options.accelerated)
        return 1;
    if (options.threads > 0)
        return options.threads;
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// What every way of feeding the envelopes shares.
struct FeedSetup {
    TPArray<CTpEnvelope>* envelopes = nullptr;
    TBox<double> clipped;
    // The clipped area grown by the tool radius in x and y.
    TBox<double> grown;
    int rough = 0;
};

// Every prepared primitive to every envelope, in list order.
class PlainVisitor {
public:
    PlainVisitor(CToolPath& gen, const FeedSetup& setup, CToolShape* tool, ProgressPlan plan)
        : m_gen(gen), m_setup(setup), m_tool(tool), m_plan(plan) {}

    int Tick() {
        if (++m_counter > m_plan.k) {
            m_counter = 0;
            ++m_pos;
            if (!m_gen.StepProgress(m_pos))
                return 0;
        }
        return 1;
    }

    int Facet(CGeoFacet& facet) {
        if (facet.IsVertical())
            return 1;  // it acts through its ridges and vertices
        if (m_setup.rough)
            facet.UpdateBox();
        if (!m_tool->PrepareFacet(facet))
            return 0;
        return Offer(&CTpEnvelope::AddFacet);
    }

    int Edge(const CGeoLine& edge) {
        if (edge.IsVertical() || edge.IsOutsideBox(m_setup.grown))
            return 1;
        if (!m_tool->PrepareEdge(edge))
            return 0;
        return Offer(&CTpEnvelope::AddEdge);
    }

    int Vertex(const CVector& vertex) {
        if (!m_tool->PrepareVertex(vertex))
            return 0;
        return Offer(&CTpEnvelope::AddVertex);
    }

private:
    int Offer(int (CTpEnvelope::*add)(CToolShape*)) {
        if (m_tool->IsOutsideBox(m_setup.clipped))
            return 1;
        TPArray<CTpEnvelope>& list = *m_setup.envelopes;
        for (int i = 0; i < list.GetSize(); ++i)
            if (!(list.GetAt(i)->*add)(m_tool))
                return 0;
        return 1;
    }

    CToolPath& m_gen;
    const FeedSetup& m_setup;
    CToolShape* m_tool;
    ProgressPlan m_plan;
    int m_counter = 0;
    int m_pos = 0;
};

// One envelope of a band: its plane coordinate, u range and list index.
struct EnvelopeRef {
    double value;
    double lo;
    double hi;
    int index;
};

// Envelopes of one direction whose planes lie close together, in
// ascending plane coordinate (list order among equal ones).
struct Band {
    int kind = GEO_PLANE_Y;
    std::vector<EnvelopeRef> refs;
};

double AxisOf(int kind, const CVector& p) {
    return kind == GEO_PLANE_X ? p.x : p.y;
}

double UOf(int kind, const CVector& p) {
    return kind == GEO_PLANE_X ? p.y : p.x;
}

// State the workers and the calling thread share. The flag every worker
// reads per primitive and the count they add to lie on cache lines of their
// own: sharing one, each addition would evict the flag from every core.
struct WorkerShared {
    alignas(64) std::atomic<size_t> nextBand{0};
    alignas(64) std::atomic<bool> stop{false};
    alignas(64) std::atomic<long long> walked{0};
    std::atomic<int> failed{0};
    std::mutex mutex;
    std::condition_variable wake;
    int finished = 0;
};

// The primitives of the whole pass, offered only to the envelopes of one
// band that the primitive can reach.
class BandVisitor {
public:
    BandVisitor(const FeedSetup& setup, CToolShape* tool, const Band& band, double reach,
                WorkerShared& shared)
        : m_setup(setup), m_tool(tool), m_band(band), m_reach(reach), m_shared(shared) {
        m_bandMin = band.refs.front().value;
        m_bandMax = band.refs.back().value;
    }

    ~BandVisitor() { Flush(); }

    int Tick() {
        if (++m_pending >= kCountBatch)
            Flush();
        return m_shared.stop.load(std::memory_order_relaxed) ? 0 : 1;
    }

    void Flush() {
        if (m_pending > 0)
            m_shared.walked.fetch_add(m_pending, std::memory_order_relaxed);
        m_pending = 0;
    }

    int Facet(CGeoFacet& facet) {
        const int n = std::max(0, std::min(facet.count, GEO_MAX_FACE_VERTICES));
        if (n == 0)
            return 1;  // no vertices: vertical by its zero normal
        CVector lo = facet.vertex[0];
        CVector hi = facet.vertex[0];
        for (int k = 1; k < n; ++k)
            Extend(lo, hi, facet.vertex[k]);
        if (!IsNear(lo, hi) || facet.IsVertical())
            return 1;
        if (m_setup.rough)
            facet.UpdateBox();
        if (!m_tool->PrepareFacet(facet))
            return Fail();
        return Offer(&CTpEnvelope::AddFacet);
    }

    int Edge(const CGeoLine& edge) {
        CVector lo = edge.start;
        CVector hi = edge.start;
        Extend(lo, hi, edge.end);
        if (!IsNear(lo, hi) || edge.IsVertical() || edge.IsOutsideBox(m_setup.grown))
            return 1;
        if (!m_tool->PrepareEdge(edge))
            return Fail();
        return Offer(&CTpEnvelope::AddEdge);
    }

    int Vertex(const CVector& vertex) {
        if (!IsNear(vertex, vertex))
            return 1;
        if (!m_tool->PrepareVertex(vertex))
            return Fail();
        return Offer(&CTpEnvelope::AddVertex);
    }

    int failure = 0;

private:
    static void Extend(CVector& lo, CVector& hi, const CVector& p) {
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.y);
        lo.z = std::min(lo.z, p.z);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.y);
        hi.z = std::max(hi.z, p.z);
    }

    // Every offset primitive lies within the cutter's reach of its mesh
    // element in x, y and above it; one that cannot reach the band's planes
    // or the clipped area is left unprepared.
    bool IsNear(const CVector& lo, const CVector& hi) const {
        const int kind = m_band.kind;
        const double from = AxisOf(kind, lo) - m_reach;
        const double to = AxisOf(kind, hi) + m_reach;
        if (to < m_bandMin || from > m_bandMax)
            return false;
        // Not the band as a whole: a plane of the band within reach. Far
        // apart planes leave most primitives between them unprepared.
        const auto plane =
            std::lower_bound(m_band.refs.begin(), m_band.refs.end(), from,
                             [](const EnvelopeRef& ref, double value) { return ref.value < value; });
        if (plane == m_band.refs.end() || plane->value > to)
            return false;
        const TBox<double>& c = m_setup.clipped;
        if (hi.x + m_reach < c.min.x || lo.x - m_reach > c.max.x || hi.y + m_reach < c.min.y ||
            lo.y - m_reach > c.max.y || hi.z + m_reach < c.min.z)
            return false;
        return true;
    }

    int Fail() {
        failure = 1;
        return 0;
    }

    int Offer(int (CTpEnvelope::*add)(CToolShape*)) {
        if (m_tool->IsOutsideBox(m_setup.clipped))
            return 1;
        TPArray<CTpEnvelope>& list = *m_setup.envelopes;
        const TBox<double>& b = m_tool->primitiveBox;
        const int kind = m_band.kind;
        auto it = m_band.refs.begin();
        const auto end = m_band.refs.end();
        double top = 0.0;
        double ulo = 0.0;
        double uhi = 0.0;
        const bool bounded = b.valid != 0;
        if (bounded) {
            // A section needs the plane and the segment's u range to meet the
            // primitive's box; the cutter's tests reject anything beyond it.
            const double bottom = AxisOf(kind, b.min) - kReachMargin;
            top = AxisOf(kind, b.max) + kReachMargin;
            ulo = UOf(kind, b.min) - kReachMargin;
            uhi = UOf(kind, b.max) + kReachMargin;
            it = std::lower_bound(it, end, bottom,
                                  [](const EnvelopeRef& ref, double value) { return ref.value < value; });
        }
        for (; it != end; ++it) {
            if (bounded && (it->value > top))
                break;
            if (bounded && (it->hi < ulo || it->lo > uhi))
                continue;
            if (!(list.GetAt(it->index)->*add)(m_tool))
                return Fail();
        }
        return 1;
    }

    const FeedSetup& m_setup;
    CToolShape* m_tool;
    const Band& m_band;
    double m_reach;
    WorkerShared& m_shared;
    double m_bandMin = 0.0;
    double m_bandMax = 0.0;
    int m_pending = 0;
};

// The envelopes of each direction, sorted by plane coordinate and cut into
// bands of neighbouring planes for the workers.
std::vector<Band> MakeBands(TPArray<CTpEnvelope>& list, double reach, int workers) {
    std::vector<Band> bands;
    for (int kind : {GEO_PLANE_Y, GEO_PLANE_X}) {
        std::vector<EnvelopeRef> refs;
        for (int i = 0; i < list.GetSize(); ++i) {
            const CTpEnvelope* env = list.GetAt(i);
            if (env->plane.kind != kind)
                continue;
            refs.push_back({env->GetAxisValue(), env->GetLo(), env->GetHi(), i});
        }
        if (refs.empty())
            continue;
        std::stable_sort(refs.begin(), refs.end(),
                         [](const EnvelopeRef& a, const EnvelopeRef& b) { return a.value < b.value; });
        const double vmin = refs.front().value;
        const double span = refs.back().value - vmin;
        int count = 1;
        if (workers > 1 && span > 0.0) {
            const double widths = span / (kBandReaches * reach);
            const int most = kBandsPerWorker * workers;
            count = widths >= most ? most : std::max(1, static_cast<int>(widths));
        }
        std::vector<Band> family(static_cast<size_t>(count));
        for (const EnvelopeRef& ref : refs) {
            int b = 0;
            if (count > 1)
                b = std::min(count - 1, static_cast<int>((ref.value - vmin) / span * count));
            family[static_cast<size_t>(b)].kind = kind;
            family[static_cast<size_t>(b)].refs.push_back(ref);
        }
        for (Band& band : family)
            if (!band.refs.empty())
                bands.push_back(std::move(band));
    }
    // The largest bands first, so that the last ones to finish are short.
    std::stable_sort(bands.begin(), bands.end(),
                     [](const Band& a, const Band& b) { return a.refs.size() > b.refs.size(); });
    return bands;
}

int FeedPlain(CToolPath& gen, const FeedSetup& setup, CToolShape* tool) {
    const ProgressPlan plan = PlanProgress(gen.GetPrimitiveCount());
    gen.SetProgressRange(plan.range);
    PlainVisitor visitor(gen, setup, tool, plan);
    return WalkPrimitives(gen, visitor);
}

int FeedAccelerated(CToolPath& gen, const FeedSetup& setup, CToolShape* tool, int workers,
                    IProgress* progress) {
    const int primitives = gen.GetPrimitiveCount();
    const ProgressPlan plan = PlanProgress(primitives);
    gen.SetProgressRange(plan.range);

    for (int i = 0; i < setup.envelopes->GetSize(); ++i)
        setup.envelopes->GetAt(i)->fastSearch = 1;

    // How far an offset primitive can reach beyond its mesh element.
    const double reach = std::fabs(tool->GetRadius()) + std::fabs(tool->allowance) +
                         std::fabs(tool->runoutOffset) + kReachMargin;
    const std::vector<Band> bands = MakeBands(*setup.envelopes, reach, workers);
    workers = std::min<int>(workers, static_cast<int>(bands.size()));

    // Each worker prepares primitives with a cutter of its own.
    std::vector<std::unique_ptr<CToolShape>> cutters;
    for (int w = 0; w < workers; ++w) {
        std::unique_ptr<CToolShape> copy = tool->Clone();
        if (!copy)
            return 0;
        cutters.push_back(std::move(copy));
    }

    WorkerShared shared;
    auto work = [&](CToolShape* cutter) {
        try {
            for (;;) {
                const size_t b = shared.nextBand.fetch_add(1);
                if (b >= bands.size() || shared.stop.load())
                    break;
                BandVisitor visitor(setup, cutter, bands[b], reach, shared);
                if (!WalkPrimitives(gen, visitor) && visitor.failure) {
                    shared.failed = 1;
                    shared.stop = true;
                }
            }
        } catch (const std::bad_alloc&) {
            // Held for the run: the calling thread shows it after the join.
            ReportMemoryException();
            shared.failed = 1;
            shared.stop = true;
        } catch (...) {
            shared.failed = 1;
            shared.stop = true;
        }
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            ++shared.finished;
        }
        shared.wake.notify_all();
    };

    // Messages the workers raise are shown by this thread after the join.
    CWorkerThreads pool;
    int startFailed = 0;
    for (int w = 0; w < workers && !startFailed; ++w) {
        CToolShape* cutter = cutters[static_cast<size_t>(w)].get();
        if (!pool.Start([&work, cutter] { work(cutter); })) {
            // The ones running stop, and the pass fails as one that ran out
            // of memory.
            shared.stop = true;
            startFailed = 1;
        }
    }
    const int started = pool.Count();

    // Only this thread talks to the progress object: one position per
    // step of the bar, and a cancel query at least every kCancelPoll.
    const long long total = static_cast<long long>(primitives) * static_cast<long long>(bands.size());
    // The bar ends where the plain pass leaves it.
    const int finalPosition = primitives / (plan.k + 1);
    int position = 0;
    int cancelled = 0;
    auto lastQuery = std::chrono::steady_clock::now();
    {
        std::unique_lock<std::mutex> lock(shared.mutex);
        while (shared.finished < started) {
            shared.wake.wait_for(lock, kMonitorWait);
            if (progress == nullptr || cancelled)
                continue;
            lock.unlock();
            const long long walked = shared.walked.load();
            const int target =
                total > 0
                    ? static_cast<int>(std::min<long long>(finalPosition, walked * finalPosition / total))
                    : 0;
            const auto now = std::chrono::steady_clock::now();
            if (target > position) {
                while (position < target && !cancelled) {
                    ++position;
                    if (!gen.StepProgress(position))
                        cancelled = 1;
                }
                lastQuery = now;
            } else if (now - lastQuery >= kCancelPoll) {
                if (!gen.StepProgress(position))
                    cancelled = 1;
                lastQuery = now;
            }
            if (cancelled)
                shared.stop = true;
            lock.lock();
        }
    }
    // One message for the run: a worker's, or else the failed start's.
    if (!pool.Join() && startFailed)
        ReportMemoryException();
    if (cancelled || shared.failed || startFailed)
        return 0;
    if (progress != nullptr) {
        while (position < finalPosition) {
            ++position;
            if (!gen.StepProgress(position))
                return 0;
        }
    }
    return 1;
}

}  // namespace

void SetDropCutterOptions(const tagDROPCUTTEROPTIONS& options) {
    g_accelerated = options.accelerated;
    g_threads = options.threads;
}

tagDROPCUTTEROPTIONS GetDropCutterOptions() {
    tagDROPCUTTEROPTIONS options;
    options.accelerated = g_accelerated;
    options.threads = g_threads;
    return options;
}

int CToolPath::MakeEnvelopes() {
    return 1;
}

int CToolPath::StartsOutputPolyline(int index) const {
    return index == 0 ? 1 : 0;
}

int CToolPath::AddSegmentEnvelope(const CVector& from, const CVector& to) {
    if (tool == nullptr || envelopes == nullptr)
        return 0;
    const double zlo = clippedArea.min.z + tool->GetCenterHeight();
    const double zhi = clippedArea.max.z + tool->GetCenterHeight();
    std::unique_ptr<CTpEnvelope> env;
    try {
        env = std::make_unique<CTpEnvelope>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    const double x0 = from.x;
    const double y0 = from.y;
    const double x1 = to.x;
    const double y1 = to.y;
    TBox<double> limits;
    // A segment with any Y extent runs along Y.
    if (IsGreaterTol(std::fabs(y0 - y1), 0.0)) {
        env->SetDirection(0);
        env->plane.SetAxisValue(x0);
        limits.min = CVector(x0, std::min(y0, y1), zlo);
        limits.max = CVector(x0, std::max(y0, y1), zhi);
        env->reverse = y0 > y1 ? 1 : 0;
    } else {
        env->SetDirection(1);
        env->plane.SetAxisValue(y0);
        limits.min = CVector(std::min(x0, x1), y0, zlo);
        limits.max = CVector(std::max(x0, x1), y0, zhi);
        env->reverse = x0 > x1 ? 1 : 0;
    }
    limits.valid = 1;
    env->plane.limits = limits;
    env->tolerance = param.pitch;
    if (!env->Init())
        return 0;
    // On failure the list does not take the envelope and it is freed here.
    if (!envelopes->Add(env.get()))
        return 0;
    env.release();
    return 1;
}

int CToolPath::MakeDropCutterPath(int rough) {
    if (tool == nullptr || out == nullptr)
        return 0;
    if (IsGreaterTol(clippedArea.min.z, clippedArea.max.z))
        return 0;
    // The roughing path is the surface at the allowance; the output works it
    // down in layers, which needs a step.
    if (rough && (IsLessTol(param.stepDown, 0.0) || IsZeroTol(param.stepDown)))
        return 0;
    if (IsLessTol(param.pitch, 0.0) || IsZeroTol(param.pitch))
        return 0;

    FeedSetup setup;
    setup.rough = rough;
    setup.clipped = clippedArea;
    const double r = tool->GetRadius();
    setup.grown = clippedArea;
    setup.grown.min.x -= r;
    setup.grown.min.y -= r;
    setup.grown.max.x += r;
    setup.grown.max.y += r;

    CGeometry pattern;
    FieldScope<CGeometry> workScope(work, &pattern);
    if (!MakePattern())
        return 0;

    TPArray<CTpEnvelope> list;
    FieldScope<TPArray<CTpEnvelope>> listScope(envelopes, &list);
    if (!MakeEnvelopes())
        return 0;
    if (list.GetSize() == 0)
        return 1;
    setup.envelopes = &list;

    const tagDROPCUTTEROPTIONS options = GetDropCutterOptions();
    std::vector<std::unique_ptr<CGeoIndexRidgeArray>> ridges;
    FieldScope<std::vector<std::unique_ptr<CGeoIndexRidgeArray>>> ridgeScope(madeRidges, &ridges);
    const int workers = PassWorkers(options);
    if (!MakeMissingRidges(*this, ridges, workers))
        return 0;

    const int fed = options.accelerated ? FeedAccelerated(*this, setup, tool, workers, progress)
                                        : FeedPlain(*this, setup, tool);
    if (!fed)
        return 0;

    CGeoPolyline* current = nullptr;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (current == nullptr || StartsOutputPolyline(i)) {
            std::unique_ptr<CGeoPolyline> line = NewPatternLine();
            if (!line)
                return 0;
            // On failure the output does not take the polyline and it is freed here.
            if (!out->Add(line.get()))
                return 0;
            current = line.release();
        }
        if (!list.GetAt(i)->MakePolyline(current))
            return 0;
    }
    return 1;
}
