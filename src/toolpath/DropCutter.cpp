// The drop-cutter pass of the line and spiral generators: every pattern
// segment gets an envelope, the cutter is dropped onto every facet, ridge
// and vertex of the meshes near the area, and each envelope's profile goes
// into the output polylines. Heights are those of the cutter's reference
// point; Execute lowers them to the tip afterwards.

#include "toolpath/DropCutter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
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

// The accelerated pass cuts each direction into runs of neighbouring planes
// with about equal estimated work, this many per worker, and makes bands of
// them: per worker kMergedRuns neighbouring runs as one band, the others
// each on its own. It hands the bands out heaviest first, so every worker
// starts on a wide band and the narrow ones even out the end: a worker
// slowed down by other loads takes fewer. A primitive near a band's border
// is prepared once for each band it reaches, so fewer, wider bands prepare
// less than as many equal ones.
constexpr int kRunsPerWorker = 5;
constexpr int kMergedRuns = 4;
// The estimate counts the sections (one per primitive and envelope it can
// reach) and the preparations (one per primitive and band: one near a
// band's border is prepared by both neighbours), a preparation weighed as
// this many sections: chosen by trials with a ball over a terrain, where
// it balanced the workers better than the share of the time preparations
// take alone (about 0.5).
constexpr double kPrepareWork = 4.0;
// The threads that find the planes each primitive can reach take parts of
// the primitives, this many per thread.
constexpr size_t kPartsPerThread = 8;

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

// Envelopes of one direction whose planes lie next to each other, in
// ascending plane coordinate (list order among equal ones).
struct Family;
struct Band {
    int kind = GEO_PLANE_Y;
    std::vector<EnvelopeRef> refs;
    // The family's distinct planes first..last.
    const Family* family = nullptr;
    uint32_t first = 0;
    uint32_t last = 0;
    // How many primitives can reach them, and the estimated work.
    long long primitives = 0;
    double work = 0.0;
    // Fed by a walk over every primitive (a single worker: no search for
    // the planes each primitive can reach pays for itself then).
    bool whole = false;
};

double AxisOf(int kind, const CVector& p) {
    return kind == GEO_PLANE_X ? p.x : p.y;
}

double UOf(int kind, const CVector& p) {
    return kind == GEO_PLANE_X ? p.y : p.x;
}

// The primitives of one mesh in pass order, numbered on from those of the
// meshes before it: faces, then ridges, then vertices.
struct MeshPrimitives {
    const CGeoPolyMesh* mesh = nullptr;
    const CGeoIndexRidgeArray* ridges = nullptr;
    uint32_t first = 0;
    uint32_t faces = 0;
    uint32_t ridgeCount = 0;
    uint32_t end = 0;
};

// Every mesh with its place in the numbering; 0 when the pass has more
// primitives than a number holds.
int ListPrimitives(const CToolPath& gen, std::vector<MeshPrimitives>& list, uint32_t& total) {
    list.clear();
    uint64_t next = 0;
    const int meshes = gen.GetMeshCount();
    for (int i = 0; i < meshes; ++i) {
        const CGeoPolyMesh* mesh = gen.GetMesh(i);
        if (mesh == nullptr)
            continue;
        MeshPrimitives m;
        m.mesh = mesh;
        m.ridges = gen.GetRidges(i);
        m.first = static_cast<uint32_t>(next);
        m.faces = static_cast<uint32_t>(std::max(0, mesh->faces.GetSize()));
        m.ridgeCount = static_cast<uint32_t>(std::max(0, m.ridges->GetSize()));
        next += uint64_t{m.faces} + m.ridgeCount + static_cast<uint32_t>(std::max(0, mesh->vertices.GetSize()));
        if (next > UINT32_MAX)
            return 0;
        m.end = static_cast<uint32_t>(next);
        list.push_back(m);
    }
    total = static_cast<uint32_t>(next);
    return 1;
}

// Hands the primitives numbered from, from + 1, ... (ascending) to a
// visitor, as WalkPrimitives would; meshes are found by a search once and
// then followed.
class PrimitiveCursor {
public:
    explicit PrimitiveCursor(const std::vector<MeshPrimitives>& list) : m_list(list) {}

    template <class Visitor>
    int Visit(uint32_t id, Visitor& visitor) {
        if (m_at >= m_list.size() || id < m_list[m_at].first || id >= m_list[m_at].end) {
            const auto it = std::upper_bound(m_list.begin(), m_list.end(), id,
                                             [](uint32_t value, const MeshPrimitives& m) { return value < m.end; });
            if (it == m_list.end())
                return 1;
            m_at = static_cast<size_t>(it - m_list.begin());
        }
        const MeshPrimitives& m = m_list[m_at];
        uint32_t k = id - m.first;
        if (k < m.faces)
            return m.mesh->GetFacet(static_cast<int>(k), m_facet) ? visitor.Facet(m_facet) : 1;
        k -= m.faces;
        if (k < m.ridgeCount)
            return m.mesh->GetRidge(*m.ridges, static_cast<int>(k), m_edge) ? visitor.Edge(m_edge) : 1;
        k -= m.ridgeCount;
        return visitor.Vertex(m.mesh->vertices[static_cast<int>(k)]);
    }

private:
    const std::vector<MeshPrimitives>& m_list;
    size_t m_at = 0;
    CGeoFacet m_facet;
    CGeoLine m_edge;
};

void Extend(CVector& lo, CVector& hi, const CVector& p) {
    lo.x = std::min(lo.x, p.x);
    lo.y = std::min(lo.y, p.y);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.y = std::max(hi.y, p.y);
    hi.z = std::max(hi.z, p.z);
}

// The box of a primitive's mesh element; 0 for a facet without vertices.
int FacetBox(const CGeoFacet& facet, CVector& lo, CVector& hi) {
    const int n = std::max(0, std::min(facet.count, GEO_MAX_FACE_VERTICES));
    if (n == 0)
        return 0;
    lo = facet.vertex[0];
    hi = facet.vertex[0];
    for (int k = 1; k < n; ++k)
        Extend(lo, hi, facet.vertex[k]);
    return 1;
}

// Whether an element with this box can reach the clipped area at all:
// every offset primitive lies within the cutter's reach of its element in
// x, y and above it.
bool ReachesClipped(const TBox<double>& c, const CVector& lo, const CVector& hi, double reach) {
    return !(hi.x + reach < c.min.x || lo.x - reach > c.max.x || hi.y + reach < c.min.y ||
             lo.y - reach > c.max.y || hi.z + reach < c.min.z);
}

// The planes of one direction: their envelopes in ascending plane
// coordinate, the distinct coordinates, and per primitive that can reach
// one of them the first and last one it can reach.
struct Family {
    int kind = GEO_PLANE_Y;
    std::vector<EnvelopeRef> refs;
    std::vector<double> values;
    // Per distinct coordinate, where its envelopes start in refs (and one
    // past the last).
    std::vector<size_t> starts;
    struct Reach {
        uint32_t id;
        uint32_t first;
        uint32_t last;
    };
    // In pass order, in parts of the numbering one after another.
    std::vector<std::vector<Reach>> reaches;
    // Per distinct coordinate, the envelopes whose u range the primitives
    // can reach, summed over the primitives.
    std::vector<double> sections;
};

// The distinct coordinates an element between from and to can reach, as
// BandVisitor::IsNear finds a plane within reach; 0 when none.
int PlanesWithin(const std::vector<double>& values, double from, double to, uint32_t& first,
                 uint32_t& last) {
    const auto a = std::lower_bound(values.begin(), values.end(), from);
    if (a == values.end() || *a > to)
        return 0;
    const auto b = std::upper_bound(a, values.end(), to);
    first = static_cast<uint32_t>(a - values.begin());
    last = static_cast<uint32_t>(b - values.begin()) - 1;
    return 1;
}

// Notes, per primitive it is shown, the planes of each family it can reach,
// and per plane the envelopes whose u range it can reach.
class ReachVisitor {
public:
    ReachVisitor(const std::vector<Family>& families, const TBox<double>& clipped, double reach,
                 std::vector<std::vector<Family::Reach>*>& out, std::vector<std::vector<double>>& sections)
        : m_families(families), m_clipped(clipped), m_reach(reach), m_out(out), m_sections(sections) {}

    uint32_t id = 0;

    int Facet(const CGeoFacet& facet) {
        CVector lo, hi;
        if (FacetBox(facet, lo, hi))
            Note(lo, hi);
        return 1;
    }

    int Edge(const CGeoLine& edge) {
        CVector lo = edge.start;
        CVector hi = edge.start;
        Extend(lo, hi, edge.end);
        Note(lo, hi);
        return 1;
    }

    int Vertex(const CVector& vertex) {
        Note(vertex, vertex);
        return 1;
    }

private:
    void Note(const CVector& lo, const CVector& hi) {
        if (!ReachesClipped(m_clipped, lo, hi, m_reach))
            return;
        for (size_t f = 0; f < m_families.size(); ++f) {
            const Family& family = m_families[f];
            const int kind = family.kind;
            uint32_t first = 0;
            uint32_t last = 0;
            if (!PlanesWithin(family.values, AxisOf(kind, lo) - m_reach, AxisOf(kind, hi) + m_reach, first,
                              last))
                continue;
            m_out[f]->push_back({id, first, last});
            const double ulo = UOf(kind, lo) - m_reach;
            const double uhi = UOf(kind, hi) + m_reach;
            std::vector<double>& sections = m_sections[f];
            for (uint32_t p = first; p <= last; ++p)
                for (size_t e = family.starts[p]; e < family.starts[p + 1]; ++e)
                    if (!(family.refs[e].hi < ulo || family.refs[e].lo > uhi))
                        sections[p] += 1.0;
        }
    }

    const std::vector<Family>& m_families;
    const TBox<double>& m_clipped;
    double m_reach;
    std::vector<std::vector<Family::Reach>*>& m_out;
    std::vector<std::vector<double>>& m_sections;
};

// The envelopes of each direction sorted by plane coordinate, and the
// planes each primitive can reach (when asked), found once for the pass by
// up to workers threads (the calling one among them) over parts of the
// numbering; 0 when memory ran out (reported).
int MakeFamilies(const std::vector<MeshPrimitives>& meshes, uint32_t total, const FeedSetup& setup,
                 double reach, int workers, bool findReaches, std::vector<Family>& families) {
    families.clear();
    TPArray<CTpEnvelope>& list = *setup.envelopes;
    for (int kind : {GEO_PLANE_Y, GEO_PLANE_X}) {
        Family family;
        family.kind = kind;
        for (int i = 0; i < list.GetSize(); ++i) {
            const CTpEnvelope* env = list.GetAt(i);
            if (env->plane.kind != kind)
                continue;
            family.refs.push_back({env->GetAxisValue(), env->GetLo(), env->GetHi(), i});
        }
        if (family.refs.empty())
            continue;
        std::stable_sort(family.refs.begin(), family.refs.end(),
                         [](const EnvelopeRef& a, const EnvelopeRef& b) { return a.value < b.value; });
        for (size_t i = 0; i < family.refs.size(); ++i) {
            if (i == 0 || family.refs[i].value != family.values.back()) {
                family.values.push_back(family.refs[i].value);
                family.starts.push_back(i);
            }
        }
        family.starts.push_back(family.refs.size());
        family.sections.assign(family.values.size(), 0.0);
        families.push_back(std::move(family));
    }
    if (!findReaches)
        return 1;

    // Parts small enough that a thread that starts late still gets its
    // share; each part's findings are kept apart, in part order.
    const size_t threads = static_cast<size_t>(std::max(1, workers));
    const size_t parts = std::max<size_t>(1, std::min<size_t>(kPartsPerThread * threads, total));
    for (Family& family : families)
        family.reaches.resize(parts);
    std::vector<std::vector<std::vector<double>>> sections(threads);
    for (auto& thread : sections)
        for (const Family& family : families)
            thread.emplace_back(family.values.size(), 0.0);
    std::atomic<size_t> nextThread{0};
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    auto work = [&] {
        try {
            PrimitiveCursor cursor(meshes);
            std::vector<std::vector<double>>& counted = sections[nextThread.fetch_add(1)];
            std::vector<std::vector<Family::Reach>*> found(families.size());
            for (;;) {
                const size_t part = next.fetch_add(1);
                if (part >= parts || failed.load())
                    break;
                const uint32_t from = static_cast<uint32_t>(uint64_t{total} * part / parts);
                const uint32_t to = static_cast<uint32_t>(uint64_t{total} * (part + 1) / parts);
                for (size_t f = 0; f < families.size(); ++f)
                    found[f] = &families[f].reaches[part];
                ReachVisitor visitor(families, setup.clipped, reach, found, counted);
                for (uint32_t id = from; id < to; ++id) {
                    visitor.id = id;
                    cursor.Visit(id, visitor);
                }
            }
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            failed = 1;
        }
    };
    CWorkerThreads pool;
    for (size_t w = 1; w < threads; ++w)
        if (!pool.Start(work))
            break;  // the threads running and this one do the rest
    work();
    pool.Join();
    if (failed.load())
        return 0;
    for (size_t f = 0; f < families.size(); ++f) {
        for (const auto& thread : sections)
            for (size_t p = 0; p < thread[f].size(); ++p)
                families[f].sections[p] += thread[f][p];
    }
    return 1;
}

// The estimated work of runs of a family's distinct planes: the sections
// (one per primitive and plane it can reach) and the preparations (one
// per primitive that can reach a plane of the run).
class WorkEstimate {
public:
    explicit WorkEstimate(const Family& family) {
        const size_t n = family.values.size();
        m_firstUpTo.assign(n + 1, 0.0);
        m_lastBefore.assign(n + 1, 0.0);
        for (const std::vector<Family::Reach>& part : family.reaches)
            for (const Family::Reach& r : part) {
                m_firstUpTo[r.first + 1] += 1.0;
                m_lastBefore[r.last + 1] += 1.0;
            }
        m_sections.assign(n + 1, 0.0);
        for (size_t i = 0; i < n; ++i) {
            m_sections[i + 1] = m_sections[i] + family.sections[i];
            m_firstUpTo[i + 1] += m_firstUpTo[i];
            m_lastBefore[i + 1] += m_lastBefore[i];
        }
    }

    // Planes first..last.
    double Of(size_t first, size_t last) const {
        return m_sections[last + 1] - m_sections[first] + kPrepareWork * Reaching(first, last);
    }

    // The primitives that can reach a plane of first..last.
    double Reaching(size_t first, size_t last) const {
        return m_firstUpTo[last + 1] - m_lastBefore[first];
    }

private:
    // Prefix sums over the planes: sections, primitives whose first plane
    // is at or before, and primitives whose last plane is before.
    std::vector<double> m_sections;
    std::vector<double> m_firstUpTo;
    std::vector<double> m_lastBefore;
};

// Runs of planes, each as heavy as it can be within limit; the first plane
// of each run.
std::vector<size_t> CutRuns(const WorkEstimate& work, size_t planes, double limit) {
    std::vector<size_t> runs;
    size_t first = 0;
    while (first < planes) {
        size_t last = first;
        while (last + 1 < planes && work.Of(first, last + 1) <= limit)
            ++last;
        runs.push_back(first);
        first = last + 1;
    }
    return runs;
}

// The families cut into at most units runs of neighbouring planes with
// about equal estimated work (the heaviest as light as the cuts allow);
// in each family's order, merged neighbouring runs of the family make one
// band and the next perWorker - merged runs a band each, and so on. The
// bands, each with the primitives that can reach it in pass order,
// heaviest first.
std::vector<Band> MakeBands(const std::vector<Family>& families, int units, int perWorker,
                            int merged) {
    std::vector<WorkEstimate> estimates;
    double low = 0.0;
    double high = 0.0;
    for (const Family& family : families) {
        estimates.emplace_back(family);
        const size_t n = family.values.size();
        for (size_t i = 0; i < n; ++i)
            low = std::max(low, estimates.back().Of(i, i));
        high += estimates.back().Of(0, n - 1);
    }
    auto count = [&](double limit) {
        size_t total = 0;
        for (size_t f = 0; f < families.size(); ++f)
            total += CutRuns(estimates[f], families[f].values.size(), limit).size();
        return total;
    };
    // The smallest limit that needs no more than units runs, to a part in
    // a thousand.
    const size_t most = static_cast<size_t>(std::max(1, units));
    if (count(low) <= most) {
        high = low;
    } else {
        while (high - low > 1e-3 * high) {
            const double mid = 0.5 * (low + high);
            if (count(mid) <= most)
                high = mid;
            else
                low = mid;
        }
    }

    struct Run {
        size_t family;
        size_t first;
        size_t last;
    };
    std::vector<Run> cut;
    for (size_t f = 0; f < families.size(); ++f) {
        const size_t planes = families[f].values.size();
        const std::vector<size_t> runs = CutRuns(estimates[f], planes, high);
        for (size_t r = 0; r < runs.size(); ++r)
            cut.push_back({f, runs[r], r + 1 < runs.size() ? runs[r + 1] - 1 : planes - 1});
    }
    const size_t together = static_cast<size_t>(std::max(1, merged));
    const size_t alone = static_cast<size_t>(std::max(0, perWorker - merged));
    std::vector<Band> bands;
    auto add = [&](const Run& from, size_t last) {
        const Family& family = families[from.family];
        const WorkEstimate& estimate = estimates[from.family];
        Band band;
        band.kind = family.kind;
        band.refs.assign(family.refs.begin() + static_cast<std::ptrdiff_t>(family.starts[from.first]),
                         family.refs.begin() + static_cast<std::ptrdiff_t>(family.starts[last + 1]));
        band.family = &family;
        band.first = static_cast<uint32_t>(from.first);
        band.last = static_cast<uint32_t>(last);
        band.work = estimate.Of(from.first, last);
        band.primitives = static_cast<long long>(estimate.Reaching(from.first, last));
        bands.push_back(std::move(band));
    };
    for (size_t i = 0; i < cut.size();) {
        size_t end = i + 1;
        while (end < cut.size() && end - i < together && cut[end].family == cut[i].family)
            ++end;
        add(cut[i], cut[end - 1].last);
        i = end;
        for (size_t k = 0; k < alone && i < cut.size(); ++k, ++i)
            add(cut[i], cut[i].last);
    }
    std::stable_sort(bands.begin(), bands.end(),
                     [](const Band& a, const Band& b) { return a.work > b.work; });
    return bands;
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

// The primitives that can reach a band, offered only to the envelopes of
// the band that each can reach.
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
        CVector lo, hi;
        if (!FacetBox(facet, lo, hi))
            return 1;  // no vertices: vertical by its zero normal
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
    // Every offset primitive lies within the cutter's reach of its mesh
    // element in x, y and above it; one that cannot reach the band's planes
    // or the clipped area is left unprepared.
    bool IsNear(const CVector& lo, const CVector& hi) const {
        // A band fed by FeedBand gets only primitives that MakeFamilies found
        // near one of its planes and the clipped area by this very test.
        if (!m_band.whole)
            return true;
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
        return ReachesClipped(m_setup.clipped, lo, hi, m_reach);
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

// The polylines of a band's envelopes, each on its own, once the band is
// fed.
void MakeBandPolylines(const Band& band, TPArray<CTpEnvelope>& list,
                       std::vector<std::unique_ptr<CGeoPolyline>>& made, WorkerShared& shared) {
    for (const EnvelopeRef& ref : band.refs) {
        if (shared.stop.load(std::memory_order_relaxed))
            return;
        std::unique_ptr<CGeoPolyline> line = std::make_unique<CGeoPolyline>();
        if (!list.GetAt(ref.index)->MakePolyline(line.get())) {
            shared.failed = 1;
            shared.stop = true;
            return;
        }
        made[static_cast<size_t>(ref.index)] = std::move(line);
    }
}

// The primitives that can reach a band, in pass order, to its visitor; 0
// when the visitor ends the walk.
int FeedBand(const Band& band, PrimitiveCursor& cursor, BandVisitor& visitor) {
    for (const std::vector<Family::Reach>& part : band.family->reaches) {
        for (const Family::Reach& r : part) {
            if (r.last < band.first || r.first > band.last)
                continue;
            if (!visitor.Tick() || !cursor.Visit(r.id, visitor))
                return 0;
        }
    }
    return 1;
}

int FeedPlain(CToolPath& gen, const FeedSetup& setup, CToolShape* tool) {
    const ProgressPlan plan = PlanProgress(gen.GetPrimitiveCount());
    gen.SetProgressRange(plan.range);
    PlainVisitor visitor(gen, setup, tool, plan);
    return WalkPrimitives(gen, visitor);
}

// made gets, per envelope, its polyline made on its own by the worker that
// fed it, right after its band (see CTpEnvelope::JoinPoints).
int FeedAccelerated(CToolPath& gen, const FeedSetup& setup, CToolShape* tool, int workers,
                    IProgress* progress, std::vector<std::unique_ptr<CGeoPolyline>>& made) {
    const int primitives = gen.GetPrimitiveCount();
    const ProgressPlan plan = PlanProgress(primitives);
    gen.SetProgressRange(plan.range);

    for (int i = 0; i < setup.envelopes->GetSize(); ++i)
        setup.envelopes->GetAt(i)->fastSearch = 1;

    // How far an offset primitive can reach beyond its mesh element.
    const double reach = std::fabs(tool->GetRadius()) + std::fabs(tool->allowance) +
                         std::fabs(tool->runoutOffset) + kReachMargin;
    std::vector<MeshPrimitives> meshes;
    uint32_t numbered = 0;
    std::vector<Family> families;
    std::vector<Band> bands;
    try {
        if (!ListPrimitives(gen, meshes, numbered))
            return 0;
        const bool several = workers > 1;
        if (!MakeFamilies(meshes, numbered, setup, reach, workers, several, families))
            return 0;
        bands = several ? MakeBands(families, kRunsPerWorker * workers, kRunsPerWorker, kMergedRuns)
                        : MakeBands(families, 1, 1, 1);
        for (Band& band : bands) {
            band.whole = !several;
            if (band.whole)
                band.primitives = numbered;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    workers = std::min<int>(workers, static_cast<int>(bands.size()));
    long long offered = 0;
    for (const Band& band : bands)
        offered += band.primitives;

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
                PrimitiveCursor cursor(meshes);
                const int fed =
                    bands[b].whole ? WalkPrimitives(gen, visitor) : FeedBand(bands[b], cursor, visitor);
                if (fed)
                    MakeBandPolylines(bands[b], *setup.envelopes, made, shared);
                if (visitor.failure) {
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
    const long long total = offered;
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

    // The accelerated pass has its envelopes' polylines made by the workers.
    std::vector<std::unique_ptr<CGeoPolyline>> made;
    try {
        made.resize(static_cast<size_t>(list.GetSize()));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    const int fed = options.accelerated ? FeedAccelerated(*this, setup, tool, workers, progress, made)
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
        const CGeoPolyline* line = made[static_cast<size_t>(i)].get();
        if (!(line != nullptr ? CTpEnvelope::JoinPoints(*line, current) : list.GetAt(i)->MakePolyline(current)))
            return 0;
    }
    return 1;
}
