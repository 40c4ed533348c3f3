/*
 * Keeps a list of entities together with two boxes and the display attributes that it hands down
 * to them. Operations over the whole list let each entity rebuild, measure or move its
 * approximation, then gather the entity boxes into the display box. UpdateBox and Tessellate also
 * copy that result into the geometry box, whereas the moves leave the geometry box alone. The list
 * pointer is null after a failed allocation, so access to it is guarded by a null test or by a
 * count that is then 0. The free functions at the end measure mesh vertices about the X axis and
 * use neither box.
 */
#include "geometry/Geometry.h"

#include <cmath>
#include <new>

#include "geometry/FaceBudget.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/IProgress.h"
#include "platform/Messages.h"
#include "platform/ProgressWindow.h"

namespace {

constexpr unsigned IDS_PROCESSING = 107;        // "Processing"
constexpr unsigned IDS_CREATING_OBJECTS = 202;  // "Creating objects..."

// An entity box that counts for the container: valid and not a single point.
bool IsMeasurable(const TBox<double>& box) {
    return !box.IsEmpty();
}

// Two opposite corners are enough to cover an axis-aligned box. Callers test IsMeasurable first,
// so the corners of an empty box are not taken for real points.
void ExtendByBox(TBox<double>& target, const TBox<double>& box) {
    target.Extend(box.min);
    target.Extend(box.max);
}

// The kernel's own progress window over count entities, or null.
std::unique_ptr<IProgressWindow> OpenProgress(int showProgress, int count) {
    // Only the value 1 opens a window. With null the callers run the same loop without steps or
    // cancel checks.
    if (showProgress != 1)
        return nullptr;
    std::unique_ptr<IProgressWindow> window = CreateProgressWindow(IDS_PROCESSING);
    window->Create(nullptr);
    window->SetTextId(IDS_CREATING_OBJECTS);
    window->SetRange(0, count);
    window->SetPos(0);
    return window;
}

// The mesh whose vertices the rotary measures read for e, or null.
const CGeoPolyMesh* MeshOf(const CGeoEntity* e) {
    // A mesh approximation takes precedence over the entity itself, so an entity that is a mesh
    // and also has one is read once, through the approximation. An approximation of another type
    // falls through to the entity's own type.
    const CGeoEntity* approximation = e->GetApproximation();
    if (approximation && approximation->GetType() == GEO_TYPE_POLYMESH)
        return static_cast<const CGeoPolyMesh*>(approximation);
    if (e->GetType() == GEO_TYPE_POLYMESH)
        return static_cast<const CGeoPolyMesh*>(e);
    return nullptr;
}

// Reads the vertex list without looking at the faces, so a vertex that no face uses is visited
// too.
template <class Visit>
void ForEachMeshVertex(const CGeometry& g, Visit visit) {
    for (int i = 0; i < g.GetCount(); ++i) {
        const CGeoPolyMesh* mesh = MeshOf(g.GetAt(i));
        if (!mesh)
            continue;
        const TVArray& points = mesh->vertices;
        for (int k = 0; k < points.GetSize(); ++k)
            visit(points[k]);
    }
}

}  // namespace

CGeometry::CGeometry() {
    Init();
}

CGeometry::~CGeometry() = default;

void CGeometry::Init() {
    // A failed allocation is caught here so that construction still completes: the list is then
    // null and the remaining defaults are set all the same.
    try {
        m_entities = std::make_unique<CGeoEntArray>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        m_entities.reset();
    }
    version = GEOMETRY_VERSION;
    geometryBox.MakeEmpty();
    displayBox.MakeEmpty();
    resolution = GEO_DEFAULT_RESOLUTION;
    colour1 = GEO_DEFAULT_COLOUR1;
    colour2 = GEO_DEFAULT_COLOUR2;
    alpha = 1.0f;
}

namespace {

void SerializeBox(CArchive& ar, TBox<double>& box) {
    if (ar.IsStoring()) {
        ar << box.min.x << box.min.y << box.min.z << box.max.x << box.max.y << box.max.z
           << static_cast<int32_t>(box.valid);
    } else {
        int32_t valid = 0;
        ar >> box.min.x >> box.min.y >> box.min.z >> box.max.x >> box.max.y >> box.max.z >> valid;
        box.valid = valid;
    }
}

}  // namespace

int CGeometry::Serialize(CArchive& ar, IProgress* progress) {
    // The version goes through the archive before the list is tested, so a 0 for a missing list
    // still leaves the archive just behind the version.
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(version);
    } else {
        int32_t stored = 0;
        ar >> stored;
        version = stored;  // read back unchecked
    }
    if (!m_entities)
        return 0;

    try {
        m_entities->Serialize(ar, progress);
    } catch (const CArchiveException& e) {
        ShowMessageText(ExceptionText(e), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    } catch (const CFileException& e) {
        ShowMessageText(ExceptionText(e), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    // A cancelled run stops before the boxes and attributes, so the stored block is incomplete and
    // cannot be read back as a whole.
    if (progress && progress->WasCancelled())
        return 0;

    SerializeBox(ar, geometryBox);
    SerializeBox(ar, displayBox);
    if (ar.IsStoring()) {
        ar << resolution << static_cast<int32_t>(colour1) << static_cast<int32_t>(colour2) << alpha;
    } else {
        // The colours pass through signed 32-bit values and the cast back restores the same bits:
        // 0xFF0000FF is stored as -16776961 and returns as 0xFF0000FF.
        int32_t c1 = 0;
        int32_t c2 = 0;
        ar >> resolution >> c1 >> c2 >> alpha;
        colour1 = static_cast<COLORREF>(c1);
        colour2 = static_cast<COLORREF>(c2);
    }
    return 1;
}

int CGeometry::GetCount() const {
    return m_entities ? m_entities->GetSize() : 0;
}

int CGeometry::IsEmpty() const {
    return !m_entities || m_entities->GetSize() == 0 ? 1 : 0;
}

CGeoEntity* CGeometry::GetAt(int i) const {
    return m_entities ? m_entities->GetAt(i) : nullptr;
}

// Add, RemoveAt and RemoveAll leave both boxes as they were, so they describe the earlier content
// until UpdateBox or Tessellate measures again. Add does not hand the colours down to e either.
int CGeometry::Add(CGeoEntity* e) {
    if (!m_entities)
        return 0;
    return m_entities->Add(e);
}

void CGeometry::RemoveAt(int i) {
    if (m_entities)
        m_entities->RemoveAt(i);
}

void CGeometry::RemoveAll() {
    if (m_entities)
        m_entities->RemoveAll();
}

// Resolution, colours, alpha and version survive a reset.
void CGeometry::Reset() {
    RemoveAll();
    geometryBox.MakeEmpty();
    displayBox.MakeEmpty();
}

void CGeometry::CopyAttributes(const CGeometry& src) {
    colour1 = src.colour1;
    colour2 = src.colour2;
    alpha = src.alpha;
}

void CGeometry::CopyState(const CGeometry* src) {
    if (!src)
        return;
    geometryBox.min = src->geometryBox.min;
    geometryBox.max = src->geometryBox.max;
    geometryBox.valid = 1;
    displayBox.min = src->displayBox.min;
    displayBox.max = src->displayBox.max;
    displayBox.valid = 1;
    resolution = src->resolution;
    CopyAttributes(*src);
}

int CGeometry::Copy(const CGeometry* src) {
    if (!src || !src->m_entities || !m_entities)
        return 0;
    // Appending comes first, so when it fails the boxes and attributes held here are still
    // unchanged. SyncAttributes has to follow CopyState, because it hands the colours just taken
    // from src to the old entities as well as the new ones.
    if (!m_entities->Append(*src->m_entities))
        return 0;
    CopyState(src);
    SyncAttributes();
    return 1;
}

// Resolution is not handed down here; an entity receives it in Tessellate.
int CGeometry::SyncAttributes() {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CGeoEntity* e = m_entities->GetAt(i);
        e->colour1 = colour1;
        e->colour2 = colour2;
        e->alpha = alpha;
        e->SyncApproximation();
    }
    return count;
}

int CGeometry::HasFreeForm() const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_entities->GetAt(i)->IsFreeForm())
            return 1;
    return 0;
}

int CGeometry::HasApproximation() const {
    for (int i = 0; i < GetCount(); ++i) {
        const CGeoEntity* a = m_entities->GetAt(i)->GetApproximation();
        if (!a)
            continue;
        // The type tag decides which cast is valid, so each case must keep its own class. An
        // approximation that exists but is empty does not count, and a mesh needs both vertices
        // and faces.
        switch (a->GetType()) {
            case GEO_TYPE_POLYLINE:
                if (static_cast<const CGeoPolyline*>(a)->points.GetSize() > 0)
                    return 1;
                break;
            case GEO_TYPE_POLYPOLYLINE:
                if (static_cast<const CGeoPolyPolyline*>(a)->members.GetSize() > 0)
                    return 1;
                break;
            case GEO_TYPE_POLYMESH: {
                const auto* mesh = static_cast<const CGeoPolyMesh*>(a);
                if (mesh->vertices.GetSize() > 0 && mesh->faces.GetSize() > 0)
                    return 1;
                break;
            }
            default:
                break;
        }
    }
    return 0;
}

void CGeometry::UpdateBox() {
    displayBox.MakeEmpty();
    for (int i = 0; i < GetCount(); ++i) {
        CGeoEntity* e = m_entities->GetAt(i);
        e->UpdateBox();
        if (IsMeasurable(e->box))
            ExtendByBox(displayBox, e->box);
    }
    // Valid even when nothing contributed: it then holds the empty corners,
    // which its readers take as "measured, nothing there".
    geometryBox.min = displayBox.min;
    geometryBox.max = displayBox.max;
    geometryBox.valid = 1;
}

// The box of e is read straight after op, without a call to UpdateBox, so op has to leave it
// current. When op fails, the entities before it stay moved and the display box covers only those.
template <class Op>
int CGeometry::MoveApproximations(Op op) {
    displayBox.MakeEmpty();
    for (int i = 0; i < GetCount(); ++i) {
        CGeoEntity* e = m_entities->GetAt(i);
        if (!op(*e))
            return 0;
        if (IsMeasurable(e->box))
            ExtendByBox(displayBox, e->box);
    }
    return 1;
}

int CGeometry::Translate(const CVector& offset) {
    return MoveApproximations([&](CGeoEntity& e) { return e.TranslateApproximation(offset); });
}

int CGeometry::Scale(const CVector& factors) {
    return MoveApproximations([&](CGeoEntity& e) { return e.ScaleApproximation(factors); });
}

int CGeometry::RotateX(double angle) {
    return MoveApproximations([&](CGeoEntity& e) { return e.RotateApproximationX(angle); });
}

int CGeometry::RotateY(double angle) {
    return MoveApproximations([&](CGeoEntity& e) { return e.RotateApproximationY(angle); });
}

int CGeometry::RotateZ(double angle) {
    return MoveApproximations([&](CGeoEntity& e) { return e.RotateApproximationZ(angle); });
}

int CGeometry::Tessellate(int showProgress) {
    if (!m_entities)
        return 0;
    // An empty list counts as done and leaves both boxes untouched.
    if (m_entities->GetSize() == 0)
        return 1;
    try {
        // The display box grows as the loop runs, but the geometry box is written only after the
        // last entity, so an early return keeps the previous geometry box.
        displayBox.MakeEmpty();
        std::unique_ptr<IProgressWindow> window = OpenProgress(showProgress, m_entities->GetSize());
        // The index advances only past entities that are kept, and the size is read again on each
        // pass. With A, B, C and nothing measurable from B, index 1 is removed, C moves to 1 and
        // is handled next. Each original entity still takes one pass, which matches the progress
        // range set beforehand.
        for (int i = 0; i < m_entities->GetSize();) {
            if (window) {
                window->StepIt();
                // Entities done so far keep their new approximations; the
                // boxes stay as they are.
                if (window->IsCancelled())
                    return 0;
            }
            CGeoEntity* e = m_entities->GetAt(i);
            // Handed down before the call so that the entity tessellates with the container's
            // current resolution.
            e->resolution = resolution;
            e->colour1 = colour1;
            e->colour2 = colour2;
            e->alpha = alpha;
            e->Tessellate(nullptr, 1);
            // A model past the import's face budget is refused as a whole:
            // the rest is not worth making.
            if (CFaceBudget::InForceExceeded())
                return 0;
            if (IsMeasurable(e->box)) {
                ExtendByBox(displayBox, e->box);
                ++i;
            } else {
                // Nothing measurable came out (an empty polyline, a failed
                // curve, a degenerate surface): the entity is dropped and the
                // one that moves into its place is taken next.
                m_entities->RemoveAt(i);
            }
        }
        geometryBox.min = displayBox.min;
        geometryBox.max = displayBox.max;
        geometryBox.valid = 1;
        return 1;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

// The target is emptied before anything is read, so it must be a different container from this
// one. Its boxes stay empty afterwards until it is measured.
int CGeometry::CopyMeshesTo(CGeometry* out, const void*, int showProgress) {
    if (!out)
        return 0;
    out->Reset();
    if (GetCount() == 0)
        return 1;
    try {
        std::unique_ptr<IProgressWindow> window = OpenProgress(showProgress, GetCount());
        for (int i = 0; i < GetCount(); ++i) {
            if (window) {
                window->StepIt();
                if (window->IsCancelled())
                    return 0;
            }
            const CGeoEntity* a = m_entities->GetAt(i)->GetApproximation();
            if (!a || a->GetType() != GEO_TYPE_POLYMESH)
                continue;
            std::unique_ptr<CGeoPolyMesh> mesh;
            try {
                mesh = std::make_unique<CGeoPolyMesh>();
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                continue;
            }
            mesh->Copy(*static_cast<const CGeoPolyMesh*>(a));
            // The pointer is released only after Add has accepted the mesh; on a 0 the unique_ptr
            // still owns it and frees it.
            if (!out->Add(mesh.get()))
                return 0;
            mesh.release();
        }
        out->CopyAttributes(*this);
        SyncAttributes();
        return 1;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

// Turning about X leaves x alone and mixes y and z: at 90 degrees the vertex (1, 2, 3) becomes (1,
// -3, 2).
TBox<double>& RotatedExtents(TBox<double>& out, const CGeometry& g, double degrees) {
    const double a = degrees * GEO_DEG_TO_RAD;
    const double c = std::cos(a);
    const double s = std::sin(a);
    out.MakeEmpty();
    ForEachMeshVertex(g, [&](const CVector& p) {
        const CVector q(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
        out.Extend(q);
    });
    // Cleared after the loop whatever Extend left there, so callers read the corners directly and
    // cannot use the flag to tell whether there were vertices.
    out.valid = 0;
    return out;
}

// The reach is the z that RotatedExtents would give the vertex. For y 3, z 4 it is 3 at 90
// degrees; at 180 degrees it is -4, so the starting value 0 stands.
double RotatedMaxExtent(const CGeometry& g, double degrees) {
    const double a = degrees * GEO_DEG_TO_RAD;
    const double c = std::cos(a);
    const double s = std::sin(a);
    double most = 0.0;
    ForEachMeshVertex(g, [&](const CVector& p) {
        const double reach = p.y * s + p.z * c;
        if (reach > most)
            most = reach;
    });
    return most;
}

// The radius does not depend on an angle and bounds RotatedMaxExtent at every angle: y 3, z 4
// gives 5. Without mesh vertices the result is 0.
double MaxRadiusAboutX(const CGeometry& g) {
    double most = 0.0;
    ForEachMeshVertex(g, [&](const CVector& p) {
        const double r = std::sqrt(p.y * p.y + p.z * p.z);
        if (r > most)
            most = r;
    });
    return most;
}
