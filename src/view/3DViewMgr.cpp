/*
 * Turns a geometry's polylines, lists of polylines and meshes into scene buffers. AddGeometry
 * picks what to draw and sends it by type to an Add method; lists pass their members on to
 * AddPolyline. The scene creates a buffer, which is filled with vertices, faces and material and
 * then given back through AddBuffer. AddGeometry sets m_bufferCount to the scene's count and each
 * buffer added raises it by one, so the range is right only for a run begun there.
 */
#include "view/3DViewMgr.h"

#include <algorithm>
#include <vector>

#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

// Callers pass the result on, so type, points and colours come from the approximation where there
// is one.
const CGeoEntity* Drawn(const CGeoEntity* e) {
    const CGeoEntity* a = e->GetApproximation();
    return a ? a : e;
}

// A COLORREF keeps red in its lowest byte: 0x0000FF converts 255 for out[0] and 0 for green and
// blue.
void SetColorBytes(float out[4], COLORREF c, float alpha) {
    out[0] = ColorByteToFloat(c & 0xFF);
    out[1] = ColorByteToFloat((c >> 8) & 0xFF);
    out[2] = ColorByteToFloat((c >> 16) & 0xFF);
    out[3] = alpha;
}

// Starts from the buffer's own material so that fields not set here keep their values. The
// entity's alpha reaches diffuse only.
void SetMeshMaterial(IGLViewVertexBuffer* b, const CGeoEntity* e) {
    tagGLVIEW_MATERIAL m;
    b->GetMaterial(m);
    SetColorBytes(m.color, e->colour1, 1.0f);
    SetColorBytes(m.diffuse, e->colour2, e->alpha);
    b->SetMaterial(m);
}

void SetVertexFrom(IGLViewVertexBuffer* b, int i, const CVector& p) {
    b->SetVertex(i, static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 0);
}

// A face that can be drawn: three or four vertices, all inside the mesh.
bool DrawableFace(const CGeoIndexFace* f, int vertexCount) {
    // AddPolyMesh relies on both checks: the count limit keeps its renumbered array from
    // overflowing, the index range its look-ups by vertex.
    if (!f || f->count < 3 || f->count > GEO_MAX_FACE_VERTICES)
        return false;
    for (int k = 0; k < f->count; ++k)
        if (f->index[k] < 0 || f->index[k] >= vertexCount)
            return false;
    return true;
}

}  // namespace

int C3DViewMgr::AddGeometry(const CGeometry* geometry, IGLViewVertexBufferCtrl* scene) {
    m_firstBuffer = m_bufferCount = scene->GetCount();
    if (!geometry)
        return 1;
    for (int i = 0, n = geometry->GetCount(); i < n; ++i) {
        const CGeoEntity* e = geometry->GetAt(i);
        if (!e)
            continue;
        const CGeoEntity* d = Drawn(e);
        switch (d->GetType()) {
            case GEO_TYPE_POLYLINE:
                AddPolyline(d, scene);
                break;
            case GEO_TYPE_POLYPOLYLINE:
                AddPolyPolyline(d, scene);
                break;
            case GEO_TYPE_POLYMESH:
                AddPolyMesh(d, scene);
                break;
            default:
                break;
        }
    }
    return 1;
}

int C3DViewMgr::AddPolyline(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene) {
    const auto* line = dynamic_cast<const CGeoPolyline*>(entity);
    if (!line)
        return 1;
    const int n = line->GetCount();
    int start = 0;
    // 300 points give three buffers: points 0 to 127, then 127 to 255 (129 with the repeated one),
    // then 255 to 299. An empty polyline makes none.
    int count = std::min(n, VIEWMGR_POLYLINE_POINTS);
    while (count > 0) {
        IGLViewVertexBuffer* b = scene->CreateBuffer(GLVIEW_TYPE_POLYLINES, count, 0);
        if (!b)
            return 0;
        for (int i = 0; i < count; ++i) {
            // Coordinates that are zero within the tolerance are drawn as 0.
            tagTVECTOR<float> p;
            p.SetFromCVector(line->points.GetAt(start + i));
            b->SetVertex(i, p.x, p.y, p.z, 0);
        }
        tagGLVIEW_MATERIAL m;
        b->GetMaterial(m);
        SetColorBytes(m.color, entity->colour1, entity->alpha);
        b->SetMaterial(m);
        scene->AddBuffer(b, nullptr);
        ++m_bufferCount;
        // The loop must end here: going on would set start to n - 1 and count to 1, and repeat
        // that last point in new buffers without end.
        if (start + count >= n)
            break;
        // The next buffer starts again at this one's last point: no gap.
        start += count - 1;
        count = std::min(n - start, VIEWMGR_POLYLINE_POINTS + 1);
    }
    return 1;
}

int C3DViewMgr::AddPolyPolyline(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene) {
    const auto* list = dynamic_cast<const CGeoPolyPolyline*>(entity);
    if (!list)
        return 1;
    for (int i = 0, n = list->GetCount(); i < n; ++i) {
        const CGeoPolyline* member = list->GetMember(i);
        // Empty slots are passed over, and each member is drawn in its own colours, not the
        // list's.
        if (member && !AddPolyline(Drawn(member), scene))
            return 0;
    }
    return 1;
}

int C3DViewMgr::AddPolyMesh(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene) {
    const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(entity);
    if (!mesh)
        return 1;
    const int vertexCount = mesh->vertices.GetSize();
    // Filtering first numbers the primitives without gaps and lets only drawable faces count
    // towards the split.
    std::vector<const CGeoIndexFace*> faces;
    faces.reserve(mesh->faces.GetSize());
    for (int i = 0, n = mesh->faces.GetSize(); i < n; ++i) {
        const CGeoIndexFace* f = mesh->faces.GetAt(i);
        if (DrawableFace(f, vertexCount))
            faces.push_back(f);
    }
    const int f = static_cast<int>(faces.size());
    if (f == 0)
        return 1;
    // All vertices go in, used or not, so the faces keep their indices.
    if (f <= VIEWMGR_MESH_FACES) {
        IGLViewVertexBuffer* b = scene->CreateBuffer(GLVIEW_TYPE_POLYGONS, vertexCount, f);
        if (!b)
            return 0;
        for (int i = 0; i < vertexCount; ++i)
            SetVertexFrom(b, i, mesh->vertices.GetAt(i));
        for (int i = 0; i < f; ++i)
            b->SetPrimitive(i, faces[i]->index, faces[i]->count, 1, 0);
        SetMeshMaterial(b, entity);
        scene->AddBuffer(b, nullptr);
        ++m_bufferCount;
        return 1;
    }
    // Each buffer keeps only the vertices its faces use, in order of first
    // use. The stamp says which buffer last took a vertex, so finding it is
    // one look-up instead of a search through the buffer's list.
    std::vector<int> stamp(vertexCount, -1), local(vertexCount, 0), used;
    used.reserve(VIEWMGR_MESH_FACES * GEO_MAX_FACE_VERTICES);
    // 1200 faces make chunks of 512, 512 and 176. Chunks count from 0, so the initial stamp of -1
    // matches none.
    for (int first = 0, chunk = 0; first < f; first += VIEWMGR_MESH_FACES, ++chunk) {
        const int count = std::min(VIEWMGR_MESH_FACES, f - first);
        used.clear();
        for (int i = first; i < first + count; ++i)
            for (int k = 0; k < faces[i]->count; ++k) {
                const int v = faces[i]->index[k];
                // If vertex 900 is first met in chunk 1 with seven vertices already taken, it gets
                // local number 7, and later faces of the chunk reuse it. Chunk 2 finds the stamp 1
                // and takes the vertex again.
                if (stamp[v] != chunk) {
                    stamp[v] = chunk;
                    local[v] = static_cast<int>(used.size());
                    used.push_back(v);
                }
            }
        IGLViewVertexBuffer* b =
            scene->CreateBuffer(GLVIEW_TYPE_POLYGONS, static_cast<int>(used.size()), count);
        if (!b)
            return 0;
        for (int i = 0; i < static_cast<int>(used.size()); ++i)
            SetVertexFrom(b, i, mesh->vertices.GetAt(used[i]));
        for (int i = 0; i < count; ++i) {
            const CGeoIndexFace* face = faces[first + i];
            int renumbered[GEO_MAX_FACE_VERTICES];
            // The first pass visited these same faces, so local holds this chunk's numbers for all
            // their vertices.
            for (int k = 0; k < face->count; ++k)
                renumbered[k] = local[face->index[k]];
            b->SetPrimitive(i, renumbered, face->count, 1, 0);
        }
        SetMeshMaterial(b, entity);
        scene->AddBuffer(b, nullptr);
        ++m_bufferCount;
    }
    return 1;
}
