/*
 * Cuts one tessellated solid with planes wherever it is placed, without storing a moved mesh. Take
 * copies the points and usable faces once with their extents, Place records only an offset and the
 * moved box, and Section adds that offset to the faces it has to build. Take must succeed before
 * there is anything to cut, and each Take discards the previous mesh. Section writes to scratch
 * members, so threads cannot share one object.
 */
#include "toolpath/PlacedSolid.h"

#include <algorithm>
#include <new>

#include "geometry/GeoEntity.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolySeg.h"

namespace {

// A face is passed over only when its box lies this far beyond the plane:
// far more than the plane's own test needs (about twice the tolerance)
// plus the rounding of the moved coordinates.
constexpr double kClear = 1e-4;
// A face this large in some axis keeps a box of non-zero size wherever it
// is placed.
constexpr double kSized = 1e-3;

}  // namespace

int CPlacedSolid::Take(const CGeoEntity& solid) {
    const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(solid.GetApproximation());
    m_points.clear();
    m_faces.clear();
    if (mesh == nullptr)
        return 0;
    try {
        const int nv = mesh->vertices.GetSize();
        for (int i = 0; i < nv; ++i)
            m_points.push_back(mesh->vertices[i]);
        m_origin.MakeEmpty();
        for (const CVector& p : m_points)
            m_origin.Extend(p);
        const int nf = mesh->faces.GetSize();
        for (int i = 0; i < nf; ++i) {
            const CGeoIndexFace* f = mesh->faces.GetAt(i);
            // The faces the mesh's section would skip.
            if (f == nullptr || f->count < 0 || f->count > GEO_MAX_FACE_VERTICES)
                continue;
            // One index outside the point array drops the whole face, since the code below reads
            // m_points unchecked.
            bool usable = true;
            for (int k = 0; k < f->count; ++k)
                usable = usable && f->index[k] >= 0 && f->index[k] < nv;
            if (!usable)
                continue;
            Face face;
            face.count = f->count;
            TBox<double> box;
            box.MakeEmpty();
            for (int k = 0; k < f->count; ++k) {
                face.index[k] = f->index[k];
                box.Extend(m_points[static_cast<size_t>(f->index[k])]);
            }
            // A face with count 0 has no valid box; it stays unsized, so Section never skips it by
            // its extent.
            if (box.valid) {
                face.lo[0] = box.min.x;
                face.lo[1] = box.min.y;
                face.hi[0] = box.max.x;
                face.hi[1] = box.max.y;
                const CVector size = box.max - box.min;
                face.sized = std::max(size.x, std::max(size.y, size.z)) > kSized;
            }
            m_faces.push_back(face);
        }
    } catch (const std::bad_alloc&) {
        // Clearing both arrays keeps a half-copied mesh from being cut later.
        m_points.clear();
        m_faces.clear();
        return 0;
    }
    Place(CVector());
    return 1;
}

void CPlacedSolid::Place(const CVector& at) {
    m_at = at;
    m_box = m_origin;
    if (m_origin.valid) {
        m_box.min = m_origin.min + at;
        m_box.max = m_origin.max + at;
    }
}

int CPlacedSolid::Section(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    // A miss counts as success with nothing appended; 0 is kept for null arguments and failed
    // appends.
    if (plane->MissesBox(m_box))
        return 1;
    // Planes of other kinds keep -1, which turns the extent test off and has each face built.
    int axis = -1;
    if (plane->kind == GEO_PLANE_X)
        axis = 0;
    else if (plane->kind == GEO_PLANE_Y)
        axis = 1;
    const double v = plane->GetValue();
    const double shift = axis == 0 ? m_at.x : m_at.y;
    m_unique.Begin(*out);
    for (const Face& face : m_faces) {
        // With an extent of 2 to 5 and a shift of 10, a plane at 15.001 skips the face, but one at
        // 15.00005 is within kClear and has it built and cut.
        if (axis >= 0 && face.sized &&
            (face.lo[axis] + shift - v > kClear || v - (face.hi[axis] + shift) > kClear))
            continue;
        m_facet.count = face.count;
        for (int k = 0; k < face.count; ++k)
            m_facet.vertex[k] = m_points[static_cast<size_t>(face.index[k])] + m_at;
        m_facet.UpdateBox();
        // CGeoFacet::Section (mode 0), with the duplicate test kept here.
        CGeoLine line;
        if (m_facet.SectionLine(plane, line) && !m_unique.Add(line, out))
            return 0;
    }
    return 1;
}

// The scratch facet and the duplicate filter are left out, as Section sets them up again on each
// call.
void CPlacedSolid::CopyFrom(const CPlacedSolid& src) {
    m_points = src.m_points;
    m_faces = src.m_faces;
    m_origin = src.m_origin;
    m_at = src.m_at;
    m_box = src.m_box;
}
