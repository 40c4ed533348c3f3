/*
 * Holds polygon meshes as one vertex list with faces and ridges that refer to it by index, and
 * stores, copies, merges, cuts and moves them. Moves touch the vertices alone, since faces and
 * ridges hold no coordinates. Approximate shows how the parts meet: it appends the mesh to its
 * approximation through a point index, which merges vertices and re-indexes faces, then derives
 * the ridges from those faces and applies the matrix last. Ridges are not kept in step with the
 * faces, so BuildRidges has to run again after faces change.
 */
#include "geometry/GeoPolyMesh.h"

#include <cstdint>
#include <new>
#include <string>
#include <unordered_set>

#include "geometry/GeoFacet.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/PointIndex.h"
#include "geometry/PointList.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Trace.h"

// ---- faces and ridges -------------------------------------------------------

CGeoIndexFace::CGeoIndexFace(int n, const int* indices) {
    count = n;
    for (int k = 0; k < n && k < GEO_MAX_FACE_VERTICES; ++k)
        index[k] = indices[k];
}

CGeoIndexFace::CGeoIndexFace(int n, int a, int b, int c, int d) : count(n), index{a, b, c, d} {}

int CGeoIndexFace::Copy(const CGeoIndexFace& src) {
    if (src.count < 0 || src.count > GEO_MAX_FACE_VERTICES)
        return 0;
    count = src.count;
    // Slots from count on keep their old values, so readers must stop at count.
    for (int k = 0; k < count; ++k)
        index[k] = src.index[k];
    return 1;
}

int CGeoIndexFace::RemoveDuplicates() {
    // Distinct indices are gathered aside, so a face that falls below three can be refused
    // unaltered. Indices 5, 7, 5, 9 become 5, 7, 9 with count 3; 5, 7, 7, 5 leaves only two and
    // gives 0.
    int distinct[GEO_MAX_FACE_VERTICES];
    int n = 0;
    // The constructors store count unchecked, so it is clamped before it bounds any read of index.
    const int used = count < 0 ? 0 : count > GEO_MAX_FACE_VERTICES ? GEO_MAX_FACE_VERTICES : count;
    for (int k = 0; k < used; ++k) {
        bool seen = false;
        for (int j = 0; j < n; ++j)
            if (distinct[j] == index[k])
                seen = true;
        if (!seen)
            distinct[n++] = index[k];
    }
    if (n < 3)
        return 0;
    count = n;
    for (int k = 0; k < n; ++k)
        index[k] = distinct[k];
    return 1;
}

int CGeoIndexFaceArray::AddFace(const CGeoIndexFace& face) {
    // The clean-up works in place, hence the local copy. It compares indices, not positions: two
    // corners with different indices at the same point both stay unless the vertices were merged
    // first.
    CGeoIndexFace f;
    // A face with an impossible count cannot be a face of any mesh.
    if (!f.Copy(face))
        return 0;
    if (!f.RemoveDuplicates())
        return 1;  // degenerate: dropped silently
    return Append(f) != nullptr ? 1 : 0;
}

CGeoIndexFace* CGeoIndexFaceArray::AddEmpty() {
    return AddNew();
}

int CGeoIndexFaceArray::SetFace(int i, const CGeoIndexFace& face) {
    CGeoIndexFace* f = GetAt(i);
    return f ? f->Copy(face) : 0;
}

int CGeoIndexFaceArray::CopyFrom(const CGeoIndexFaceArray& src) {
    // Without this test RemoveAll would empty the source before it is read.
    if (&src == this)
        return 1;
    RemoveAll();
    const int n = src.GetSize();
    for (int i = 0; i < n; ++i) {
        if (AddEmpty() == nullptr)
            return 0;
        // A null slot in src leaves an empty face here, so face numbers stay the same in both
        // arrays.
        const CGeoIndexFace* s = src.GetAt(i);
        if (s != nullptr && !SetFace(i, *s))
            return 0;
    }
    return 1;
}

int CGeoIndexFaceArray::ResetEmpty(int n) {
    RemoveAll();
    for (int i = 0; i < n; ++i)
        if (AddEmpty() == nullptr)
            return 0;
    return 1;
}

int CGeoIndexRidgeArray::AddRidge(const CGeoIndexRidge& r, int unique) {
    // Edges 3-7 and 7-3 count as the same ridge; the one held first keeps its direction.
    if (unique == 1) {
        const int n = GetSize();
        for (int i = 0; i < n; ++i) {
            const CGeoIndexRidge* held = GetAt(i);
            if (held != nullptr && held->IsSame(r))
                return 1;
        }
    }
    return Append(r) != nullptr ? 1 : 0;
}

CGeoIndexRidge* CGeoIndexRidgeArray::AddEmpty() {
    return AddNew();
}

int CGeoIndexRidgeArray::SetRidge(int i, const CGeoIndexRidge& r) {
    CGeoIndexRidge* held = GetAt(i);
    return held ? held->Copy(r) : 0;
}

int CGeoIndexRidgeArray::CopyFrom(const CGeoIndexRidgeArray& src) {
    if (&src == this)
        return 1;
    RemoveAll();
    const int n = src.GetSize();
    for (int i = 0; i < n; ++i) {
        if (AddEmpty() == nullptr)
            return 0;
        const CGeoIndexRidge* s = src.GetAt(i);
        if (s != nullptr && !SetRidge(i, *s))
            return 0;
    }
    return 1;
}

// ---- the mesh ---------------------------------------------------------------

CGeoPolyMesh::CGeoPolyMesh() {
    CGeoPolyMesh::Init();
}

CGeoPolyMesh::~CGeoPolyMesh() = default;

void CGeoPolyMesh::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POLYMESH;
    flags = GEO_FLAG_SURFACE;
}

void CGeoPolyMesh::RemoveAll() {
    // The box and the approximation are not touched here.
    vertices.SetSize(0);
    faces.RemoveAll();
    ridges.RemoveAll();
}

void CGeoPolyMesh::Clear() {
    RemoveAll();
}

// Both directions must keep the same order, with the vertices first, because the reader checks
// face and ridge indices against their number. A failed load leaves what was read so far in the
// mesh, so the result has to be tested before the mesh is used.
int CGeoPolyMesh::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        CGeoEntity::Serialize(ar);
        const int nv = vertices.GetSize();
        ar << static_cast<int32_t>(nv);
        for (int i = 0; i < nv; ++i)
            ar << vertices[i].x << vertices[i].y << vertices[i].z;
        const int nf = faces.GetSize();
        ar << static_cast<int32_t>(nf);
        for (int i = 0; i < nf; ++i) {
            // A null slot cannot be stored as nothing (the count says it is
            // there); it goes out as an empty face.
            const CGeoIndexFace* f = faces.GetAt(i);
            const int n = f ? f->count : 0;
            ar << static_cast<int32_t>(n);
            for (int k = 0; k < n; ++k)
                ar << static_cast<int32_t>(f->index[k]);
        }
        const int ne = ridges.GetSize();
        ar << static_cast<int32_t>(ne);
        for (int i = 0; i < ne; ++i) {
            const CGeoIndexRidge* r = ridges.GetAt(i);
            // A null slot goes out as ridge 0-0, to agree with the count already written.
            ar << static_cast<int32_t>(r ? r->a : 0) << static_cast<int32_t>(r ? r->b : 0);
        }
        return 1;
    }

    try {
        if (!CGeoEntity::Serialize(ar))
            return 0;
        int32_t nv = 0;
        ar >> nv;
        // Comes before SetSize, so that a damaged count is met before it sizes an allocation.
        ar.CheckCount(nv, 3 * sizeof(double));
        if (!vertices.SetSize(nv))
            return 0;
        for (int i = 0; i < nv; ++i)
            ar >> vertices[i].x >> vertices[i].y >> vertices[i].z;

        // Every index must name a stored vertex: sections, the view and the
        // tool paths index the vertex list without checking.
        auto readIndex = [&ar, nv]() {
            int32_t v = 0;
            ar >> v;
            if (v < 0 || v >= nv)
                ar.ThrowBadFormat();
            return static_cast<int>(v);
        };

        int32_t nf = 0;
        ar >> nf;
        // A face may have n = 0 and then takes only its own 4-byte count, so that is the smallest
        // size to check against.
        ar.CheckCount(nf, sizeof(int32_t));
        if (!faces.ResetEmpty(nf))
            return 0;
        for (int i = 0; i < nf; ++i) {
            int32_t n = 0;
            ar >> n;
            if (n < 0 || n > GEO_MAX_FACE_VERTICES)
                ar.ThrowBadFormat();
            // ResetEmpty has put a face in every slot, so no null test is needed.
            CGeoIndexFace* f = faces.GetAt(i);
            f->count = n;
            for (int k = 0; k < n; ++k)
                f->index[k] = readIndex();
        }

        int32_t ne = 0;
        ar >> ne;
        ar.CheckCount(ne, 2 * sizeof(int32_t));
        ridges.RemoveAll();
        for (int i = 0; i < ne; ++i) {
            CGeoIndexRidge* r = ridges.AddEmpty();
            if (r == nullptr)
                return 0;
            r->a = readIndex();
            r->b = readIndex();
        }
    } catch (const CArchiveException& e) {
        // Stream errors end here: the user sees the message, the caller only the 0.
        ShowMessageText(ExceptionText(e), MB_OK | MB_ICONERROR);
        return 0;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

int CGeoPolyMesh::Copy(const CGeoEntity* src) {
    return CopyFrom(src);
}

int CGeoPolyMesh::CopyFrom(const CGeoEntity* src) {
    // The cast gives null for a null source as well as for an entity of another kind; both return
    // 0.
    const CGeoPolyMesh* mesh = dynamic_cast<const CGeoPolyMesh*>(src);
    return mesh ? Copy(*mesh) : 0;
}

int CGeoPolyMesh::Copy(const CGeoPolyMesh& src) {
    if (&src == this)
        return 1;
    // A failure further down leaves the parts copied before it in place, so after a 0 the lists
    // may not belong together.
    if (!CGeoEntity::Copy(&src))
        return 0;
    if (!vertices.Copy(src.vertices))
        return 0;
    if (!faces.CopyFrom(src.faces))
        return 0;
    return ridges.CopyFrom(src.ridges);
}

int CGeoPolyMesh::GetFacet(int face, CGeoFacet& out) const {
    if (face < 0 || face >= faces.GetSize())
        return 0;
    const CGeoIndexFace* f = faces.GetAt(face);
    if (f == nullptr || f->count < 0 || f->count > GEO_MAX_FACE_VERTICES)
        return 0;
    const int nv = vertices.GetSize();
    // Every index is checked before out is written, so a refused face leaves the caller's facet as
    // it was.
    for (int k = 0; k < f->count; ++k)
        if (f->index[k] < 0 || f->index[k] >= nv)
            return 0;
    out.count = f->count;
    for (int k = 0; k < f->count; ++k)
        out.vertex[k] = vertices[f->index[k]];
    return 1;
}

int CGeoPolyMesh::GetRidge(int ridge, CGeoLine& out) const {
    return GetRidge(ridges, ridge, out);
}

int CGeoPolyMesh::GetRidge(const CGeoIndexRidgeArray& list, int ridge, CGeoLine& out) const {
    if (ridge < 0 || ridge >= list.GetSize())
        return 0;
    const CGeoIndexRidge* r = list.GetAt(ridge);
    const int nv = vertices.GetSize();
    if (r == nullptr || r->a < 0 || r->a >= nv || r->b < 0 || r->b >= nv)
        return 0;
    out.start = vertices[r->a];
    out.end = vertices[r->b];
    return 1;
}

int CGeoPolyMesh::Append(const CGeoPolyMesh& src) {
    // The index covers the vertices already held, so points of src can merge with those and not
    // just with each other.
    CPointIndex index(vertices);
    return Append(src, index);
}

int CGeoPolyMesh::Append(const CGeoPolyMesh& src, CPointIndex& index) {
    // Counts taken first: appending a mesh to itself must not run on into
    // what it appends.
    const int nv = src.vertices.GetSize();
    const int nf = src.faces.GetSize();
    // The one-face meshes of facets, appended a million times over by a
    // large import, map their corners without an allocation.
    constexpr int kSmallMap = 8;
    int smallMap[kSmallMap];
    TArray<int, int> largeMap;
    if (nv > kSmallMap && !largeMap.SetSize(nv))
        return 0;
    // map[i] is the place of src vertex i in this mesh. If vertices 0, 1, 2 land on 5, 9, 5, the
    // face 0, 1, 2 becomes 5, 9, 5, and AddFace drops it because only two distinct corners remain.
    int* map = nv > kSmallMap ? &largeMap[0] : smallMap;
    for (int i = 0; i < nv; ++i) {
        const int k = index.AddPoint(src.vertices[i]);
        if (k < 0)
            return 0;
        map[i] = k;
    }
    for (int i = 0; i < nf; ++i) {
        const CGeoIndexFace* f = src.faces.GetAt(i);
        if (f == nullptr)
            continue;
        CGeoIndexFace face;
        if (!face.Copy(*f))
            return 0;
        for (int k = 0; k < face.count; ++k) {
            // Guards the lookup in map, which has only nv valid entries. Vertices and faces
            // appended before a bad face remain in this mesh.
            if (face.index[k] < 0 || face.index[k] >= nv)
                return 0;
            face.index[k] = map[face.index[k]];
        }
        if (!faces.AddFace(face))
            return 0;
    }
    return 1;
}

namespace {

struct RidgeKeyHash {
    // Mixes the two halves of the key, so that ridges sharing a vertex spread over the buckets.
    // Each step can be undone on 64 bits, so different keys stay different up to the cast.
    size_t operator()(uint64_t k) const {
        k ^= k >> 33;
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        return static_cast<size_t>(k);
    }
};

// The smaller index goes in the low half and the larger in the high half, so edges 3-7 and 7-3
// both give 7 * 2^32 + 3. Going through uint32_t keeps the sign bits of a negative index out of
// the other half.
uint64_t RidgeKey(int a, int b) {
    const uint32_t lo = static_cast<uint32_t>(a < b ? a : b);
    const uint32_t hi = static_cast<uint32_t>(a < b ? b : a);
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace

int CGeoPolyMesh::BuildRidges() {
    return MakeRidges(ridges);
}

int CGeoPolyMesh::MakeRidges(CGeoIndexRidgeArray& out) const {
    out.RemoveAll();
    // The same ridges as adding each edge with AddRidge (unique), but a mesh
    // of a million faces must not compare every edge with every ridge held.
    std::unordered_set<uint64_t, RidgeKeyHash> held;
    try {
        const int nf = faces.GetSize();
        for (int i = 0; i < nf; ++i) {
            const CGeoIndexFace* f = faces.GetAt(i);
            if (f == nullptr)
                continue;
            const int n = f->count;
            for (int j = 0; j < n; ++j) {
                const int a = f->index[j];
                // The modulo closes the face: with n = 4 the last edge runs from corner 3 back to
                // corner 0.
                const int b = f->index[(j + 1) % n];
                if (!held.insert(RidgeKey(a, b)).second)
                    continue;
                // The set has already shown the edge to be new, so the search in AddRidge is
                // switched off with 0. The first face to use an edge decides its direction.
                if (!out.AddRidge(a, b, 0))
                    return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

int CGeoPolyMesh::Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) {
    // A mesh clear of the plane is a success with nothing added to out.
    if (MissesPlane(plane))
        return 1;
    CGeoFacet facet;
    const int nf = faces.GetSize();
    for (int i = 0; i < nf; ++i) {
        if (!GetFacet(i, facet))
            continue;
        // One facet object serves all faces. GetFacet replaces its count and corners but not its
        // box, which would otherwise still be that of an earlier face.
        facet.UpdateBox();
        if (!facet.Section(plane, out, mode))
            return 0;
    }
    return 1;
}

int CGeoPolyMesh::Transform(const TMatrix<double>* m) {
    // The helper gets the vertices without the mesh, unlike in the moves below, so it cannot
    // refresh the mesh's box; UpdateBox has to follow where the box matters.
    return PointListTransform(vertices, m);
}
void CGeoPolyMesh::UpdateBox() {
    PointListUpdateBox(*this, vertices);
}
int CGeoPolyMesh::Translate(const CVector& d) {
    return PointListTranslate(*this, vertices, d);
}
int CGeoPolyMesh::Scale(const CVector& f) {
    return PointListScale(*this, vertices, f);
}
int CGeoPolyMesh::RotateX(double a) {
    return PointListRotateX(*this, vertices, a);
}
int CGeoPolyMesh::RotateY(double a) {
    return PointListRotateY(*this, vertices, a);
}
int CGeoPolyMesh::RotateZ(double a) {
    return PointListRotateZ(*this, vertices, a);
}

int CGeoPolyMesh::Tessellate(const CGeoEntity* surface, int mode) {
    return Approximate(surface, mode, 1);
}

int CGeoPolyMesh::TessellateWithoutRidges() {
    return Approximate(nullptr, 1, 0);
}

int CGeoPolyMesh::Approximate(const CGeoEntity* surface, int mode, int withRidges) {
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    CGeoPolyMesh* approx = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (approx == nullptr)
        return 0;
    // Merging comes before the matrix, so the tolerance applies in the mesh's own coordinates and
    // a matrix that scales down cannot make separate vertices coincide.
    if (!approx->Append(*this))
        return 0;
    if (withRidges && !approx->BuildRidges())
        return 0;
    // Ridges and faces hold indices, so they stay valid while the vertices move under them.
    if (GetMatrix() != nullptr) {
        const int n = approx->vertices.GetSize();
        for (int i = 0; i < n; ++i)
            TransformPoint(approx->vertices[i], approx->vertices[i]);
    }
    return CGeoEntity::Tessellate(surface, mode);
}

void CGeoPolyMesh::Dump(int indent) const {
    // A negative indent must become 0 before the cast, which would turn it into a huge length.
    const std::string tabs(indent > 0 ? static_cast<size_t>(indent) : 0, '\t');
    const int n = vertices.GetSize();
    for (int i = 0; i < n; ++i)
        TraceDebugF("%sV%d:(%.3f,%.3f,%.3f)\n", tabs.c_str(), i, vertices[i].x, vertices[i].y, vertices[i].z);
}
