/*
 * Implements the shared behaviour of geometric objects around one owned approximation, the simpler
 * shape that is cut, boxed, stored and moved in the object's place. That approximation is held,
 * absent or deferred, and GetApproximation turns a deferred one into a held one under a lock.
 * Copying, loading and replacing the matrix ask for it first, so that it is still made from the
 * old values. A tessellation runs PrepareApproximation, then a builder that fills the mesh, then
 * the base Tessellate, which takes the box from the mesh and hands it the colours. Loading and
 * copying recurse through nested approximations.
 */
#include "geometry/GeoEntity.h"

#include <cmath>
#include <mutex>
#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/PointIndex.h"
#include "platform/Archive.h"
#include "platform/File.h"

namespace {

// Entities nest through approximations and member lists; a real file nests a
// few levels. A damaged or hostile file must not recurse until the stack
// runs out, so deeper nesting counts as a bad format.
constexpr int kMaxLoadDepth = 64;
thread_local int t_loadDepth = 0;

class LoadDepthGuard {
public:
    explicit LoadDepthGuard(const CArchive& ar) {
        // The destructor does not run when a constructor throws, so the count is taken back before
        // the throw. Otherwise each refused load would leave this thread one level less. With the
        // limit at 64, the 64th nested level still loads and the 65th is refused.
        if (++t_loadDepth > kMaxLoadDepth) {
            --t_loadDepth;
            ar.ThrowBadFormat();
        }
    }
    ~LoadDepthGuard() { --t_loadDepth; }
    LoadDepthGuard(const LoadDepthGuard&) = delete;
    LoadDepthGuard& operator=(const LoadDepthGuard&) = delete;
};

// Deferred approximations are built rarely (the import keeps none): one lock
// for all of them costs nothing and needs no room in each entity.
std::mutex& DeferredBuildMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

CGeoEntity::CGeoEntity() {
    CGeoEntity::Init();
}

CGeoEntity::~CGeoEntity() = default;

int CGeoEntity::IsFreeForm() const {
    return (flags & GEO_FLAG_FREEFORM) ? 1 : 0;
}

CGeoEntity* CGeoEntity::GetApproximation() const {
    // The acquire pairs with the release store in BuildDeferred: a thread that reads the false
    // written there also sees the finished pointer. An approximation already held therefore costs
    // no lock.
    if (approximationDeferred.load(std::memory_order_acquire))
        BuildDeferred();
    return approximation.get();
}

void CGeoEntity::BuildDeferred() const {
    std::lock_guard<std::mutex> lock(DeferredBuildMutex());
    if (!approximationDeferred.load(std::memory_order_relaxed))
        return;  // another thread built it meanwhile
    try {
        // A null result or a failed allocation leaves the flag set, so this call hands out no
        // approximation and the next one tries again.
        std::unique_ptr<CGeoEntity> built = BuildDeferredApproximation();
        if (!built)
            return;
        approximation = std::move(built);
        approximationDeferred.store(false, std::memory_order_release);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
}

std::unique_ptr<CGeoEntity> CGeoEntity::BuildDeferredApproximation() const {
    return nullptr;
}

int CGeoEntity::CopiesDeferredApproximation(const CGeoEntity&) const {
    return 0;
}

void CGeoEntity::DeferApproximation() {
    approximation.reset();
    approximationDeferred.store(true, std::memory_order_release);
}

int CGeoEntity::IsApproximationDeferred() const {
    return approximationDeferred.load(std::memory_order_acquire) ? 1 : 0;
}

void CGeoEntity::SetMatrix(std::unique_ptr<TMatrix<double>> m) {
    GetApproximation();  // a deferred one is made with the old matrix
    matrix = std::move(m);
}

int CGeoEntity::GetType() const {
    return type;
}

void CGeoEntity::Init() {
    version = GEO_ENTITY_VERSION;
    type = 0;
    flags = 0;
    box = TBox<double>(0.0);
    approximation.reset();
    approximationDeferred.store(false, std::memory_order_relaxed);
    matrix.reset();
    resolution = GEO_DEFAULT_RESOLUTION;
    reserved = 0;
    colour1 = GEO_DEFAULT_COLOUR1;
    colour2 = GEO_DEFAULT_COLOUR2;
    alpha = 1.0f;
}

int CGeoEntity::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(version) << static_cast<int32_t>(type) << static_cast<int32_t>(flags);
        ar << box.min.x << box.min.y << box.min.z;
        ar << box.max.x << box.max.y << box.max.z;
        ar << static_cast<int32_t>(box.valid);
        if (matrix) {
            ar << int32_t(1);
            WriteMatrix(ar, *matrix);
        } else {
            ar << int32_t(0);
        }
        ar << resolution << static_cast<int32_t>(reserved) << static_cast<int32_t>(colour1)
           << static_cast<int32_t>(colour2) << alpha;
        // A deferred approximation is written as the one it stands for, made
        // for the write and let go again.
        std::unique_ptr<CGeoEntity> built;
        CGeoEntity* approx = nullptr;
        if (approximationDeferred.load(std::memory_order_acquire)) {
            built = BuildDeferredApproximation();
            approx = built.get();
        } else {
            approx = GetApproximation();
        }
        // An entity that is its own approximation writes none, or the call below would recurse
        // without end.
        if (approx != nullptr && approx != this) {
            ar << int32_t(1) << static_cast<int32_t>(approx->GetType());
            approx->Serialize(ar);
        } else {
            ar << int32_t(0);
        }
        return 1;
    }

    // Loading an approximation comes back through this function, so the guard counts one level for
    // each block still open and gives it back on every way out, a throw included.
    LoadDepthGuard depth(ar);
    // A load that fails part way leaves the approximation as it was, made
    // with the fields as they were.
    GetApproximation();
    const int initType = type;
    int32_t storedVersion = 0, storedType = 0, storedFlags = 0, valid = 0, hasMatrix = 0;
    ar >> storedVersion >> storedType >> storedFlags;
    // The block's type must be the class the list or the parent made for it:
    // a mismatch would be written back as a block of the wrong class.
    if (storedType != initType)
        ar.ThrowBadFormat();
    type = storedType;
    flags = storedFlags;
    ar >> box.min.x >> box.min.y >> box.min.z;
    ar >> box.max.x >> box.max.y >> box.max.z;
    ar >> valid;
    box.valid = valid;
    ar >> hasMatrix;
    matrix.reset();
    if (hasMatrix == 1) {
        std::unique_ptr<TMatrix<double>> m;
        try {
            m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        // Read into a local first, so the entity gets a matrix only once it was read whole. The
        // old one is already released, so a failed read leaves none.
        if (!ReadMatrix(ar, *m))
            return 0;
        matrix = std::move(m);
    }
    int32_t storedReserved = 0, c1 = 0, c2 = 0, hasApprox = 0;
    ar >> resolution >> storedReserved >> c1 >> c2 >> alpha;
    reserved = storedReserved;
    colour1 = static_cast<COLORREF>(c1);
    colour2 = static_cast<COLORREF>(c2);
    ar >> hasApprox;
    approximation.reset();
    if (hasApprox != 0) {
        int32_t approxType = 0;
        ar >> approxType;
        std::unique_ptr<CGeoEntity> approx(CreateGeoEntity(approxType));
        if (!approx)
            return 0;
        // A block that could not be read leaves the stream somewhere inside
        // it: nothing after it can be trusted.
        if (!approx->Serialize(ar))
            return 0;
        approximation = std::move(approx);
    }
    return 1;
}

// Copies the shared fields, then the matrix, then the approximation. A 0 part way leaves the
// fields copied so far in place, so the target is then a mix of both entities.
int CGeoEntity::Copy(const CGeoEntity* src) {
    if (src == nullptr)
        return 0;
    if (src == this)
        return 1;
    GetApproximation();  // a copy that fails part way leaves it as it was
    type = src->GetType();
    flags = src->flags;
    box.min = src->box.min;
    box.max = src->box.max;
    box.valid = 1;
    resolution = src->resolution;
    reserved = src->reserved;
    colour1 = src->colour1;
    colour2 = src->colour2;
    alpha = src->alpha;

    if (src->matrix) {
        if (matrix) {
            if (!matrix->Copy(*src->matrix))
                return 0;
        } else {
            try {
                auto m = std::make_unique<TMatrix<double>>();
                if (!m->Copy(*src->matrix))
                    return 0;
                matrix = std::move(m);
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return 0;
            }
        }
    } else {
        matrix.reset();
    }

    // Deferring works here although a subclass has yet to copy its own fields: CGeoFacet::CopyFrom
    // takes the corners after this returns, and the mesh is made from them when it is first asked
    // for. Building it at this point would use the old corners.
    if (src->IsApproximationDeferred() && CopiesDeferredApproximation(*src)) {
        DeferApproximation();
        return 1;
    }
    const CGeoEntity* s = src->GetApproximation();
    if (s == nullptr) {
        approximation.reset();
        return 1;
    }
    // An approximation of the right type is emptied and refilled, which saves a new object. One of
    // another type is released before its successor is made, so the two are not in memory
    // together.
    if (approximation && approximation->GetType() == s->GetType()) {
        approximation->Clear();
    } else {
        approximation.reset();
        approximation.reset(CreateGeoEntity(s->GetType()));
        if (!approximation)
            return 0;
    }
    if (!approximation->CopyFrom(s)) {
        approximation.reset();
        return 0;
    }
    return 1;
}

int CGeoEntity::CopyFrom(const CGeoEntity* src) {
    return Copy(src);
}

int CGeoEntity::Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) {
    // Without an approximation there is nothing to cut, which counts as success and leaves out
    // untouched.
    CGeoEntity* approx = GetApproximation();
    return approx ? approx->Section(plane, out, mode) : 1;
}

int CGeoEntity::Transform(const TMatrix<double>*) {
    return 1;
}

void CGeoEntity::Clear() {}

void CGeoEntity::UpdateBox() {
    box.MakeEmpty();
    CGeoEntity* approx = GetApproximation();
    if (approx == nullptr)
        return;
    approx->UpdateBox();
    TakeApproximationBox(approx->box);
}

void CGeoEntity::TakeApproximationBox(const TBox<double>& approxBox) {
    box.MakeEmpty();
    CVector size;
    // A box with no extent counts as empty: min and max both at (5, 5, 5) give size zero. A flat
    // one, say 10 by 10 by 0, is kept.
    if (approxBox.valid && !approxBox.GetSize(size).IsZero()) {
        box.valid = 1;
        box.Extend(approxBox.min);
        box.Extend(approxBox.max);
    }
}

void CGeoEntity::SyncApproximation() {
    // A deferred approximation is made with the entity's display attributes
    // of the moment: nothing to hand on.
    if (approximationDeferred.load(std::memory_order_acquire))
        return;
    CGeoEntity* approx = GetApproximation();
    if (approx == nullptr)
        return;
    approx->colour1 = colour1;
    approx->colour2 = colour2;
    approx->alpha = alpha;
    approx->SyncApproximation();
}

int CGeoEntity::Translate(const CVector&) {
    return 1;
}
int CGeoEntity::Scale(const CVector&) {
    return 1;
}
int CGeoEntity::RotateX(double) {
    return 1;
}
int CGeoEntity::RotateY(double) {
    return 1;
}
int CGeoEntity::RotateZ(double) {
    return 1;
}

// Goes through the virtual EvalSurface, so a subclass that overrides EvalSurface alone answers
// both forms.
CVector CGeoEntity::EvalUV(const CVector& uv) const {
    return EvalSurface(uv.x, uv.y);
}
CVector CGeoEntity::EvalSurface(double, double) const {
    return CVector();
}
CVector CGeoEntity::EvalCurve(double) const {
    return CVector();
}

int CGeoEntity::Tessellate(const CGeoEntity*, int) {
    UpdateBox();
    SyncApproximation();
    return 1;
}

void CGeoEntity::Dump(int) const {}

int CGeoEntity::IsParametricSurface(const CGeoEntity* surface) {
    if (surface == nullptr)
        return 1;
    // Both bits must be set. The mask is 0x02 | 0x08 = 0x0A, so flags 0x12, a free-form surface,
    // give 0x02 and answer 0, while 0x1A gives 0x0A and answers 1.
    const int both = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    return (surface->flags & both) == both ? 1 : 0;
}

void CGeoEntity::CopyDisplayAttributes(const CGeoEntity& src) {
    colour1 = src.colour1;
    colour2 = src.colour2;
    alpha = src.alpha;
}

int CGeoEntity::PrepareApproximation(int approxType) {
    GetApproximation();  // a deferred one is reused as a held one would be
    if (approximation && approximation->GetType() == approxType) {
        approximation->Clear();
        return 1;
    }
    // The old approximation goes before the type is checked, so a type other than the three below
    // answers 0 and leaves none.
    approximation.reset();
    if (approxType == GEO_TYPE_POLYLINE || approxType == GEO_TYPE_POLYPOLYLINE ||
        approxType == GEO_TYPE_POLYMESH)
        approximation.reset(CreateGeoEntity(approxType));  // reports a memory failure
    return approximation ? 1 : 0;
}

void CGeoEntity::DeleteApproximation() {
    // The flag has to be cleared as well: with it set, the next GetApproximation would build the
    // approximation again.
    approximation.reset();
    approximationDeferred.store(false, std::memory_order_relaxed);
}

CVector& CGeoEntity::TransformPoint(CVector& out, const CVector& p) const {
    if (matrix)
        return matrix->TransformPoint(out, p);
    out = p;
    return out;
}

template <class Op>
int CGeoEntity::MoveApproximation(Op op) {
    GetApproximation();  // a deferred one is moved as a held one would be
    if (!approximation) {
        // Tessellate can answer 1 without making anything, as the base version does, so the
        // pointer is tested as well.
        if (!Tessellate(nullptr, 1) || !approximation)
            return 0;
        SyncApproximation();
    }
    op(*approximation);
    box.min = approximation->box.min;
    box.max = approximation->box.max;
    box.valid = 1;
    return 1;
}

int CGeoEntity::TranslateApproximation(const CVector& offset) {
    return MoveApproximation([&](CGeoEntity& a) { a.Translate(offset); });
}

int CGeoEntity::ScaleApproximation(const CVector& factors) {
    return MoveApproximation([&](CGeoEntity& a) { a.Scale(factors); });
}

int CGeoEntity::RotateApproximationX(double angle) {
    return MoveApproximation([&](CGeoEntity& a) { a.RotateX(angle); });
}

int CGeoEntity::RotateApproximationY(double angle) {
    return MoveApproximation([&](CGeoEntity& a) { a.RotateY(angle); });
}

int CGeoEntity::RotateApproximationZ(double angle) {
    return MoveApproximation([&](CGeoEntity& a) { a.RotateZ(angle); });
}

int CGeoEntity::MissesPlane(const CGeoPlane* plane) const {
    if (plane == nullptr)
        return 0;
    const TBox<double> copy = box;
    return plane->MissesBox(copy);
}

namespace {

// The mesh the builders write into. They are only called after
// PrepareApproximation(19); anything else is refused rather than misused.
CGeoPolyMesh* BuilderMesh(CGeoEntity* approx) {
    return dynamic_cast<CGeoPolyMesh*>(approx);
}

int AddQuad(CGeoPolyMesh& mesh, int a, int b, int c, int d) {
    return mesh.faces.AddFace(CGeoIndexFace(4, a, b, c, d));
}

}  // namespace

int CGeoEntity::BuildBoxMesh(const TVArray& corners, int noTop, int noBottom) {
    CGeoPolyMesh* mesh = BuilderMesh(approximation.get());
    // Corner k + 4 lies opposite corner k; fewer than 8 corners cannot be
    // indexed by the faces.
    if (mesh == nullptr || corners.GetSize() < 8)
        return 0;
    if (!mesh->vertices.Copy(corners))
        return 0;
    // Corners 0 to 3 form one ring and 4 to 7 the other. Each side takes an edge of the first ring
    // and returns along the second, so edge 0-1 gives 0, 1, 5, 4. The last side wraps from 3 to 0.
    static const int kSides[4][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kSides)
        if (!AddQuad(*mesh, f[0], f[1], f[2], f[3]))
            return 0;
    // The two ends run in opposite directions. With 0 to 3 counter-clockwise seen from above and 4
    // to 7 above them, 4, 5, 6, 7 faces up and 1, 0, 3, 2 faces down, so both look outward. Only
    // the value 1 leaves an end out.
    if (noTop != 1 && !AddQuad(*mesh, 4, 5, 6, 7))
        return 0;
    if (noBottom != 1 && !AddQuad(*mesh, 1, 0, 3, 2))
        return 0;
    return 1;
}

int CGeoEntity::BuildGridMesh(const TMatrix<CVector>& grid) {
    CGeoPolyMesh* mesh = BuilderMesh(approximation.get());
    if (mesh == nullptr)
        return 0;
    const int rows = grid.rows, cols = grid.cols;
    if (rows < 0 || cols < 0 || grid.elements.GetSize() < rows * cols)
        return 0;
    // Cells are counted, not points: 3 rows and 4 columns make 2 by 3 quads. The budget is asked
    // before the vertices are allocated, so a refused grid takes no memory for them.
    if (!CFaceBudget::Take(GridFaces(rows - 1, cols - 1)))
        return 0;
    if (!mesh->vertices.SetSize(rows * cols))
        return 0;
    // Column by column: vertex j * rows + i is grid point (i, j).
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            mesh->vertices[j * rows + i] = grid.GetAt(i, j);
    mesh->faces.RemoveAll();
    // With 3 rows, the cell at i = 1, j = 1 becomes vertices 4, 5, 8, 7: two neighbours in one
    // column, then the same two in the next, backwards. A grid one row or one column wide gets
    // vertices but no faces.
    for (int j = 0; j + 1 < cols; ++j)
        for (int i = 0; i + 1 < rows; ++i)
            if (!AddQuad(*mesh, j * rows + i, j * rows + i + 1, (j + 1) * rows + i + 1, (j + 1) * rows + i))
                return 0;
    return 1;
}

int CGeoEntity::BuildRowsMesh(const TPArray<TVArray>& rows) {
    CGeoPolyMesh* mesh = BuilderMesh(approximation.get());
    if (mesh == nullptr)
        return 0;
    if (rows.GetSize() == 0)
        return 1;
    try {
        // Coincident points share one vertex: the index answers exactly as
        // the linear first-match search would.
        CPointIndex index(mesh->vertices);
        TArray<int, int> prev, cur;
        const int n = rows.GetAt(0) ? rows.GetAt(0)->GetSize() : 0;
        if (!cur.SetSize(n))
            return 0;
        for (int r = 0; r < rows.GetSize(); ++r) {
            const TVArray* row = rows.GetAt(r);
            // Every row must have the first row's count: the index lists are
            // sized once.
            if (row == nullptr || row->GetSize() != n)
                return 0;
            if (r > 0 && !prev.Copy(cur))
                return 0;
            for (int k = 0; k < n; ++k) {
                const int v = index.AddPoint(row->GetAt(k));
                if (v < 0)
                    return 0;
                cur[k] = v;
            }
            // Each row from the second on is joined to the one before. Where a row shrinks to a
            // single point its vertex numbers are all equal, so the quads there repeat an index.
            if (r > 0)
                for (int k = 0; k + 1 < n; ++k)
                    if (!AddQuad(*mesh, prev[k], prev[k + 1], cur[k + 1], cur[k]))
                        return 0;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

// Turns the profile about the vertical line through base and joins each ring of points to the one
// before. With a step of 2.0 the rings lie at 0, 2, 4 and 6; the next angle, 8, is past the full
// turn of about 6.283, so the ring at 6 is joined to the first one and the last band is narrower
// than the others.
int CGeoEntity::BuildRevolveMesh(const TVArray& profile, const CVector& base, double step) {
    CGeoPolyMesh* mesh = BuilderMesh(approximation.get());
    // A step that is not positive would never complete the turn.
    if (mesh == nullptr || !(step > 0.0))
        return 0;
    const int n = profile.GetSize();
    // The number of bands is rounded up to count a narrower last one: 6.283 / 2.0 is 3.14, which
    // makes 4.
    if (!CFaceBudget::Take(GridFaces(std::ceil(GEO_TWO_PI / step), n - 1)))
        return 0;
    try {
        CPointIndex index(mesh->vertices);
        TArray<int, int> prev, cur, first;
        for (int c = 0;; ++c) {
            // Multiplied out each time, as adding up steps would let rounding errors grow with the
            // count.
            const double angle = c * step;
            const double rest = angle - GEO_TWO_PI;
            // The tolerance catches a step that divides the turn exactly but lands a hair below
            // it. Without it an extra ring would be made almost on top of the first.
            const bool complete = IsGreaterTol(rest, 0.0) || IsZeroTol(rest);
            if (c >= 1 && !prev.Copy(cur))
                return 0;
            if (complete) {
                // The ring at angle 0 closes the surface.
                if (!cur.Copy(first))
                    return 0;
            } else {
                if (c == 0 && !cur.SetSize(n))
                    return 0;
                for (int k = 0; k < n; ++k) {
                    CVector p = profile[k];
                    // The rotation is about the Z axis through the origin, so profile points are
                    // relative to base and the shift comes after it. Shifting first would swing
                    // base around as well.
                    RotateAboutZ(p, angle);
                    p += base;
                    const int v = index.AddPoint(p);
                    if (v < 0)
                        return 0;
                    cur[k] = v;
                }
                if (c == 0 && !first.Copy(cur))
                    return 0;
            }
            // The corners run the opposite way round from those of BuildRowsMesh, so for the same
            // order of rows the two meshes face opposite ways.
            if (c >= 1)
                for (int k = 0; k + 1 < n; ++k)
                    if (!AddQuad(*mesh, prev[k], cur[k], cur[k + 1], prev[k + 1]))
                        return 0;
            // The loop has no end condition of its own; this is its way out with success, reached
            // because a positive step carries the angle to the full turn.
            if (complete)
                return 1;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}
