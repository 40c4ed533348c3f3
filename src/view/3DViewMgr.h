#pragma once
// Turns the entities of a geometry (the model, a stock frame, a tool path)
// into vertex buffers of a scene: polylines become polyline buffers, lists
// of polylines one polyline buffer per member, polygon meshes polygon
// buffers. Long polylines and large meshes are cut into several buffers of
// bounded size so that each stays small for picking and display lists.

class CGeoEntity;
class CGeometry;
class IGLViewVertexBufferCtrl;

// Points of the first polyline buffer; each later one repeats the previous
// buffer's last point and takes up to this many new ones.
constexpr int VIEWMGR_POLYLINE_POINTS = 128;
// Faces of one mesh buffer.
constexpr int VIEWMGR_MESH_FACES = 512;

class C3DViewMgr {
public:
    C3DViewMgr() = default;
    virtual ~C3DViewMgr() = default;

    // Every entity's approximation (or the entity itself without one) of
    // type polyline, poly-polyline or polygon mesh into buffers; other
    // types are skipped. The buffers made are the scene's from
    // GetFirstBuffer() up to GetBufferCount(). Always 1.
    int AddGeometry(const CGeometry* geometry, IGLViewVertexBufferCtrl* scene);
    // 0 when the scene cannot create a buffer (buffers already added stay).
    int AddPolyline(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene);
    int AddPolyPolyline(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene);
    // Faces of fewer than three vertices, empty slots and faces pointing
    // outside the vertices are left out.
    int AddPolyMesh(const CGeoEntity* entity, IGLViewVertexBufferCtrl* scene);

    int GetFirstBuffer() const { return m_firstBuffer; }
    int GetBufferCount() const { return m_bufferCount; }

private:
    int m_firstBuffer = 0;
    int m_bufferCount = 0;
};
