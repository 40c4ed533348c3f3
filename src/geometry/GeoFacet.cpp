#include "geometry/GeoFacet.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <typeinfo>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"
#include "platform/LargePages.h"
#include "platform/Trace.h"

const CVector CFacetCorners::kZero;

namespace {

bool IsZeroBits(const CVector& v) {
    uint64_t bits[3];
    std::memcpy(&bits[0], &v.x, 8);
    std::memcpy(&bits[1], &v.y, 8);
    std::memcpy(&bits[2], &v.z, 8);
    return (bits[0] | bits[1] | bits[2]) == 0;
}

// The fourth corners of all facets that hold one, numbered from 1. Entries
// lie in chunks that never move (chunk k holds kFirstChunk << k entries, so
// 24 chunks cover every 32-bit number); a reader finds its chunk without a
// lock, since a number is handed out only after its chunk is published.
// Freed entries keep a list of their own, linked through the entries'
// bytes, and are handed out again first; when the last one goes, every
// chunk but the first goes back to the heap.
class CFourthCornerTable {
public:
    CVector& At(uint32_t n) const {
        size_t chunk;
        size_t offset;
        Locate(n - 1, chunk, offset);
        return m_chunks[chunk].load(std::memory_order_acquire)[offset];
    }

    // A new entry holding the zero vector; throws std::bad_alloc.
    uint32_t Allocate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        uint32_t n = m_free;
        if (n != 0) {
            uint64_t next;
            std::memcpy(&next, &At(n).x, sizeof next);
            m_free = static_cast<uint32_t>(next);
        } else {
            if (m_made == kMaxEntries)
                throw std::bad_alloc();
            size_t chunk;
            size_t offset;
            Locate(m_made, chunk, offset);
            if (m_chunks[chunk].load(std::memory_order_relaxed) == nullptr)
                m_chunks[chunk].store(new CVector[kFirstChunk << chunk], std::memory_order_release);
            n = static_cast<uint32_t>(++m_made);
        }
        ++m_live;
        At(n) = CVector();
        return n;
    }

    void Release(uint32_t n) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const uint64_t next = m_free;
        std::memcpy(&At(n).x, &next, sizeof next);
        m_free = n;
        if (--m_live == 0) {
            // Nothing refers to an entry any more.
            for (size_t k = 1; k < kChunks; ++k)
                delete[] m_chunks[k].exchange(nullptr, std::memory_order_relaxed);
            m_free = 0;
            m_made = 0;
        }
    }

private:
    static constexpr size_t kFirstChunk = 256;
    static constexpr size_t kChunks = 24;
    static constexpr size_t kMaxEntries = kFirstChunk * ((size_t(1) << kChunks) - 1);

    // Chunk k starts at entry kFirstChunk * (2^k - 1).
    static void Locate(size_t entry, size_t& chunk, size_t& offset) {
        const unsigned long long q = entry / kFirstChunk + 1;
        chunk = static_cast<size_t>(63 - __builtin_clzll(q));
        offset = entry - kFirstChunk * ((size_t(1) << chunk) - 1);
    }

    static_assert(kMaxEntries <= UINT32_MAX, "every entry has a 32-bit number");

    std::mutex m_mutex;
    std::atomic<CVector*> m_chunks[kChunks] = {};
    uint32_t m_free = 0;  // first freed entry, 0 when none
    size_t m_made = 0;    // entries handed out at least once
    size_t m_live = 0;
};

// Made once and never destroyed: facets of static objects are deleted at exit.
CFourthCornerTable& FourthCorners() {
    static CFourthCornerTable* table = new CFourthCornerTable;
    return *table;
}

}  // namespace

// The corners follow the number without a gap, and in a facet they are
// 8-aligned (see CGeoFacet).
static_assert(alignof(CFacetCorners) == 4 && sizeof(CFacetCorners) == 4 + 3 * sizeof(CVector),
              "the corners fill a facet's gap after its count");
static_assert(sizeof(CGeoFacet) == sizeof(CGeoEntity) + 2 * 4 + 3 * sizeof(CVector),
              "a facet is its base, count, fourth-corner number and three corners");

CFacetCorners::CFacetCorners() {
    for (int i = 0; i < 3; ++i)
        new (m_corner + i * sizeof(CVector)) CVector();
}

CFacetCorners::~CFacetCorners() {
    const uint32_t fourth = m_fourth.load(std::memory_order_relaxed);
    if (fourth != 0)
        FourthCorners().Release(fourth);
}

CVector& CFacetCorners::Fourth(uint32_t n) {
    return FourthCorners().At(n);
}

CVector& CFacetCorners::MakeFourth() {
    CFourthCornerTable& table = FourthCorners();
    const uint32_t made = table.Allocate();
    uint32_t fourth = 0;
    if (m_fourth.compare_exchange_strong(fourth, made, std::memory_order_acq_rel))
        return table.At(made);
    table.Release(made);  // another thread made it first
    return table.At(fourth);
}

void CFacetCorners::Set(int i, const CVector& v) {
    if (i == 3 && !HoldsFourth() && IsZeroBits(v))
        return;
    (*this)[i] = v;
}

void CFacetCorners::CopyFrom(const CFacetCorners& src) {
    if (&src == this)
        return;
    for (int k = 0; k < GEO_MAX_FACE_VERTICES; ++k)
        Set(k, src[k]);
}

namespace {

// The facets' own store: slots of one size in large blocks, so that a
// million facets are not a million heap blocks (each with its header and
// rounding). Blocks are aligned to their size, so the block of a slot is
// found from the slot's address; a block whose slots are all free again
// goes back to the system. One lock guards everything: facets are made and
// deleted far less often than they are read.
class CFacetStore {
public:
    static constexpr size_t kBlockBytes = kLargePageBytes;
    static constexpr size_t kSlotBytes = sizeof(CGeoFacet);

    void* Allocate() {
        std::lock_guard<std::mutex> lock(m_mutex);
        Block* b = m_open;
        if (b == nullptr && m_spare != nullptr) {
            b = m_spare;
            m_spare = nullptr;
            Link(b);
        }
        if (b == nullptr) {
            b = NewBlock();
            if (b == nullptr)
                throw std::bad_alloc();
            Link(b);
        }
        void* slot;
        if (b->free != nullptr) {
            slot = b->free;
            b->free = *static_cast<void**>(slot);
        } else {
            slot = reinterpret_cast<char*>(b) + kHeaderBytes + b->carved * kSlotBytes;
            ++b->carved;
        }
        ++b->used;
        if (b->free == nullptr && b->carved == kSlotsPerBlock)
            Unlink(b);
        return slot;
    }

    void Release(void* slot) {
        Block* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(slot) & ~(kBlockBytes - 1));
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool wasFull = b->free == nullptr && b->carved == kSlotsPerBlock;
        *static_cast<void**>(slot) = b->free;
        b->free = slot;
        --b->used;
        if (wasFull)
            Link(b);
        if (b->used == 0) {
            Unlink(b);
            // One empty block is kept, so that a facet made and deleted
            // over and over does not map and unmap a block each time.
            if (m_spare == nullptr) {
                *b = Block{nullptr, nullptr, nullptr, 0, 0};
                m_spare = b;
            } else {
                FreeLargePages(b, kBlockBytes);
            }
        }
    }

private:
    struct Block {
        Block* prev;  // in the list of blocks with a free slot
        Block* next;
        void* free;     // freed slots, each holding the next
        size_t carved;  // slots handed out at least once
        size_t used;
    };
    static constexpr size_t kHeaderBytes = (sizeof(Block) + 15) & ~size_t(15);
    static constexpr size_t kSlotsPerBlock = (kBlockBytes - kHeaderBytes) / kSlotBytes;

    // A block on a large page: a million facets are made with far fewer
    // page faults.
    static Block* NewBlock() {
        void* p = AllocateLargePages(kBlockBytes);
        if (p == nullptr)
            return nullptr;
        Block* b = static_cast<Block*>(p);
        *b = Block{nullptr, nullptr, nullptr, 0, 0};
        return b;
    }

    void Link(Block* b) {
        b->prev = nullptr;
        b->next = m_open;
        if (m_open != nullptr)
            m_open->prev = b;
        m_open = b;
    }

    void Unlink(Block* b) {
        if (b->prev != nullptr)
            b->prev->next = b->next;
        else
            m_open = b->next;
        if (b->next != nullptr)
            b->next->prev = b->prev;
        b->prev = b->next = nullptr;
    }

    std::mutex m_mutex;
    Block* m_open = nullptr;   // blocks with a free slot
    Block* m_spare = nullptr;  // an empty block, not in the list
};

// The sanitizers see each facet as a heap block of its own only when it is one.
constexpr bool kFacetStore = kUseLargePages;

// Made once and never destroyed: facets of static objects are deleted at exit.
CFacetStore& FacetStore() {
    static CFacetStore* store = new CFacetStore;
    return *store;
}

}  // namespace

void* CGeoFacet::operator new(size_t size) {
    if (kFacetStore && size == CFacetStore::kSlotBytes)
        return FacetStore().Allocate();
    return ::operator new(size);
}

void CGeoFacet::operator delete(void* p, size_t size) {
    if (p == nullptr)
        return;
    if (kFacetStore && size == CFacetStore::kSlotBytes) {
        FacetStore().Release(p);
        return;
    }
    ::operator delete(p);
}

CGeoFacet::CGeoFacet() {
    CGeoFacet::Init();
}

void CGeoFacet::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_FACET;
    flags = GEO_FLAG_SURFACE;
    count = 0;
}

int CGeoFacet::UsedCount() const {
    return count < 0 ? 0 : count > GEO_MAX_FACE_VERTICES ? GEO_MAX_FACE_VERTICES : count;
}

int CGeoFacet::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CGeoEntity::Serialize(ar);
        ar << static_cast<int32_t>(count);
        const CFacetCorners& corners = vertex;
        for (int k = 0; k < GEO_MAX_FACE_VERTICES; ++k)
            ar << corners[k].x << corners[k].y << corners[k].z;
        return 1;
    }
    if (!CGeoEntity::Serialize(ar))
        return 0;
    int32_t n = 0;
    ar >> n;
    // Every operation walks the first count vertices of a four-slot array.
    if (n < 0 || n > GEO_MAX_FACE_VERTICES)
        ar.ThrowBadFormat();
    count = n;
    for (int k = 0; k < GEO_MAX_FACE_VERTICES; ++k) {
        CVector v;
        ar >> v.x >> v.y >> v.z;
        vertex.Set(k, v);
    }
    return 1;
}

int CGeoFacet::Copy(const CGeoEntity* src) {
    return CopyFrom(src);
}

// The stored form has always carried the vertices; a copy in memory carries
// them too, so a copied facet (or polyhedron) can be tessellated and cut.
int CGeoFacet::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const CGeoFacet* facet = dynamic_cast<const CGeoFacet*>(src);
    if (facet != nullptr && facet != this) {
        count = facet->count;
        vertex.CopyFrom(facet->vertex);
    }
    return 1;
}

CVector& CGeoFacet::GetNormal(CVector& out) const {
    const int n = UsedCount();
    out = CVector();
    if (n == 0)
        return out;
    CVector f = vertex[n - 1] - vertex[((n - 2) % n + n) % n];
    f.Normalize();
    CVector prev = vertex[n - 1];
    CVector sum;
    for (int i = 0; i < n; ++i) {
        CVector h = vertex[i] - prev;
        h.Normalize();
        CVector w = f.Cross(h);
        w.Normalize();
        if (!w.IsZero())
            sum += w;
        f = h;
        prev = vertex[i];
    }
    sum.Normalize();
    out = sum;
    return out;
}

int CGeoFacet::IsVertical() const {
    CVector normal;
    return IsZeroTol(GetNormal(normal).z) ? 1 : 0;
}

void CGeoFacet::UpdateBox() {
    if (IsApproximationDeferred()) {
        // The box the deferred mesh gives: its vertices are the corners
        // mapped, and nothing has moved them.
        TBox<double> meshBox;
        meshBox.MakeEmpty();
        const int n = UsedCount();
        for (int i = 0; i < n; ++i) {
            CVector p;
            meshBox.Extend(TransformPoint(p, vertex[i]));
        }
        TakeApproximationBox(meshBox);
        return;
    }
    if (GetApproximation() != nullptr) {
        CGeoEntity::UpdateBox();
        return;
    }
    box.MakeEmpty();
    const int n = UsedCount();
    for (int i = 0; i < n; ++i)
        box.Extend(vertex[i]);
}

int CGeoFacet::Translate(const CVector& d) {
    GetApproximation();  // a deferred one is made of the corners before the move
    box.MakeEmpty();
    const int n = UsedCount();
    for (int i = 0; i < n; ++i) {
        vertex[i] += d;
        box.Extend(vertex[i]);
    }
    return 1;
}

int CGeoFacet::RotateX(double a) {
    GetApproximation();  // as Translate
    box.MakeEmpty();
    const int n = UsedCount();
    for (int i = 0; i < n; ++i) {
        RotateAboutX(vertex[i], a);
        box.Extend(vertex[i]);
    }
    return 1;
}

int CGeoFacet::SectionLine(const CGeoPlane* plane, CGeoLine& line) const {
    if (MissesPlane(plane))
        return 0;
    const int n = UsedCount();

    // Crossing points of the edges, in edge order, each once: a plane
    // through a vertex meets both edges there, and an edge lying in the
    // plane gives nothing itself (its ends come from its neighbours).
    CVector points[GEO_MAX_FACE_VERTICES];
    int found = 0;
    for (int k = 1; k <= n; ++k) {
        CVector p;
        if (!plane->IntersectSegment(vertex[k - 1], vertex[k % n], p))
            continue;
        bool known = false;
        for (int j = 0; j < found; ++j)
            if (points[j].IsEqual(p))
                known = true;
        if (!known)
            points[found++] = p;
    }

    // More than two points (a non-convex facet, or rounding): drop the
    // second point of the closest pair until two remain. Ties keep the
    // earlier pair, so the result does not depend on anything but order.
    while (found > 2) {
        int bj = 1;
        double best = DBL_MAX;
        for (int i = 0; i < found; ++i)
            for (int j = i + 1; j < found; ++j) {
                const double d = (points[i] - points[j]).Length();
                if (IsGreaterTol(best, d)) {
                    best = d;
                    bj = j;
                }
            }
        for (int j = bj; j + 1 < found; ++j)
            points[j] = points[j + 1];
        --found;
    }

    if (found < 2 || points[0].IsEqual(points[1]))
        return 0;
    line.start = points[0];
    line.end = points[1];
    // Clipped to the limits whether they are valid or not: a plane whose
    // limits were never filled yields no segment.
    return line.ClipToPlaneLimits(*plane) ? 1 : 0;
}

int CGeoFacet::Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) {
    if (mode == 1) {
        CVector normal;
        if (!IsGreaterTol(GetNormal(normal).z, 0.0))
            return 1;  // only faces looking up
    }
    if (MissesPlane(plane))
        return 1;
    CGeoLine line;
    if (SectionLine(plane, line) && !out->AddLine(&line, 1))
        return 0;
    return 1;
}

int CGeoFacet::Tessellate(const CGeoEntity* surface, int mode) {
    const int n = UsedCount();
    if (n <= 2)
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    CGeoPolyMesh* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (mesh == nullptr || !BuildMesh(*mesh))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoFacet::BuildMesh(CGeoPolyMesh& out) const {
    const int n = UsedCount();
    if (n <= 2)
        return 0;
    if (!out.vertices.SetSize(n))
        return 0;
    for (int i = 0; i < n; ++i)
        TransformPoint(out.vertices[i], vertex[i]);
    out.faces.RemoveAll();
    return out.faces.AddFace(CGeoIndexFace(n, 0, 1, 2, 3));
}

namespace {

// A held approximation that Tessellate would leave with nothing of its own:
// Tessellate clears it and refills everything but these fields, so when they
// are a new mesh's, the deferred mesh is the same.
bool IsPlainMesh(const CGeoEntity& a) {
    return typeid(a) == typeid(CGeoPolyMesh) && a.GetType() == GEO_TYPE_POLYMESH &&
           a.version == GEO_ENTITY_VERSION && a.flags == GEO_FLAG_SURFACE &&
           a.resolution == GEO_DEFAULT_RESOLUTION && a.reserved == 0 && a.GetMatrix() == nullptr &&
           a.GetApproximation() == nullptr;
}

}  // namespace

const CGeoPolyMesh* CGeoFacet::TessellateForMerge(CGeoPolyMesh& scratch) {
    if (UsedCount() <= 2)
        return nullptr;
    if (approximation && !IsPlainMesh(*approximation)) {
        if (!Tessellate(nullptr, 1))
            return nullptr;
        return dynamic_cast<const CGeoPolyMesh*>(approximation.get());
    }
    if (!BuildMesh(scratch))
        return nullptr;
    // What Tessellate leaves: the box taken from the mesh's box, the mesh
    // in step with the facet's display attributes (the deferred one is
    // made so).
    scratch.UpdateBox();
    DeferApproximation();
    TakeApproximationBox(scratch.box);
    return &scratch;
}

std::unique_ptr<CGeoEntity> CGeoFacet::BuildDeferredApproximation() const {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    if (!BuildMesh(*mesh))
        throw std::bad_alloc();
    mesh->UpdateBox();
    mesh->colour1 = colour1;
    mesh->colour2 = colour2;
    mesh->alpha = alpha;
    return mesh;
}

// A facet copied from a facet takes its corners, matrix and display
// attributes: the same mesh.
int CGeoFacet::CopiesDeferredApproximation(const CGeoEntity& src) const {
    return dynamic_cast<const CGeoFacet*>(&src) != nullptr ? 1 : 0;
}

void CGeoFacet::Dump(int indent) const {
    const std::string tabs(indent > 0 ? static_cast<size_t>(indent) : 0, '\t');
    const int n = UsedCount();
    for (int i = 0; i < n; ++i)
        TraceDebugF("%sV%d:(%.3f,%.3f,%.3f)\n", tabs.c_str(), i, vertex[i].x, vertex[i].y, vertex[i].z);
}
