/*
 * Builds meshes of known shape directly from vertices and indexed faces, and one large model by
 * way of a real STL file. The mesh makers add vertices in a fixed order and then compute face
 * indices from that order, so the two loops of each must change together. LoadTriangleFixture
 * instead writes the bytes itself and lets the model importer and the tessellation produce the
 * geometry.
 */
#include "support/view/SceneGenerators.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "import/ModelFiles.h"  // the byte writers of the model file tests
#include "platform/File.h"

namespace {

std::unique_ptr<CGeoPolyMesh> NewMesh() {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    mesh->Init();
    return mesh;
}

// A quad a b c d (counter-clockwise), or its two triangles.
void AddQuad(CGeoPolyMesh& m, int a, int b, int c, int d, bool triangles) {
    // The cut runs along the diagonal a-c, and both halves keep the quad's winding, so they face
    // the same way as the whole quad.
    if (triangles) {
        m.faces.AddFace(CGeoIndexFace(3, a, b, c, 0));
        m.faces.AddFace(CGeoIndexFace(3, a, c, d, 0));
    } else {
        m.faces.AddFace(CGeoIndexFace(4, a, b, c, d));
    }
}

}  // namespace

std::unique_ptr<CGeoPolyMesh> MakeGridMesh(int nx, int ny, double cell, bool triangles) {
    auto m = NewMesh();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m->vertices.Add(CVector(i * cell, j * cell, 0.0));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // a is the cell's lower left vertex, and the row above starts nx + 1 later. With nx =
            // 2, cell (1, 0) has a = 1 and the corners 1, 2, 5, 4.
            const int a = j * (nx + 1) + i;
            AddQuad(*m, a, a + 1, a + nx + 2, a + nx + 1, triangles);
        }
    return m;
}

std::unique_ptr<CGeoPolyMesh> MakeCubeMesh(const CVector& c, double edge) {
    auto m = NewMesh();
    const double h = edge / 2.0;
    for (int k = 0; k < 8; ++k)
        m->vertices.Add(
            CVector(c.x + ((k & 1) ? h : -h), c.y + ((k & 2) ? h : -h), c.z + ((k & 4) ? h : -h)));
    // Vertex k has x from bit 0, y from bit 1, z from bit 2.
    AddQuad(*m, 0, 2, 3, 1, false);  // bottom, facing -Z
    AddQuad(*m, 4, 5, 7, 6, false);  // top
    AddQuad(*m, 0, 1, 5, 4, false);  // front, -Y
    AddQuad(*m, 2, 6, 7, 3, false);  // back, +Y
    AddQuad(*m, 0, 4, 6, 2, false);  // left, -X
    AddQuad(*m, 1, 3, 7, 5, false);  // right, +X
    return m;
}

std::unique_ptr<CGeoPolyMesh> MakeUvSphereMesh(const CVector& c, double r, int segments, int stacks,
                                               bool triangles) {
    auto m = NewMesh();
    const double pi = std::acos(-1.0);
    m->vertices.Add(CVector(c.x, c.y, c.z + r));  // north pole, index 0
    // The poles are single vertices, so only the stacks - 1 rings between them are made here.
    for (int s = 1; s < stacks; ++s) {
        const double phi = pi * s / stacks;
        for (int k = 0; k < segments; ++k) {
            const double theta = 2.0 * pi * k / segments;
            m->vertices.Add(CVector(c.x + r * std::sin(phi) * std::cos(theta),
                                    c.y + r * std::sin(phi) * std::sin(theta), c.z + r * std::cos(phi)));
        }
    }
    const int south = m->vertices.GetSize();
    m->vertices.Add(CVector(c.x, c.y, c.z - r));
    // Index of vertex k on ring s, counted from 1 because index 0 is the north pole. The modulo
    // closes the seam: with 16 segments, ring(2, 16) is 17, the same as ring(2, 0).
    auto ring = [segments](int s, int k) { return 1 + (s - 1) * segments + (k % segments); };
    for (int k = 0; k < segments; ++k)
        m->faces.AddFace(CGeoIndexFace(3, 0, ring(1, k), ring(1, k + 1), 0));
    // With 2 stacks this loop does nothing, and both caps share the one ring.
    for (int s = 1; s < stacks - 1; ++s)
        for (int k = 0; k < segments; ++k)
            AddQuad(*m, ring(s, k), ring(s + 1, k), ring(s + 1, k + 1), ring(s, k + 1), triangles);
    // The ring is walked backwards compared with the north cap, so that these triangles face
    // outwards too.
    for (int k = 0; k < segments; ++k)
        m->faces.AddFace(CGeoIndexFace(3, south, ring(stacks - 1, k + 1), ring(stacks - 1, k), 0));
    return m;
}

std::unique_ptr<CGeoPolyMesh> MakePolyhedron256(const CVector& centre, double radius) {
    // Each cap has 16 triangles, and the 7 bands between them have 16 quads of two triangles: 32 +
    // 224 = 256.
    return MakeUvSphereMesh(centre, radius, 16, 9, true);
}

int LoadTriangleFixture(int triangles, const std::string& folder, CGeometry& geometry) {
    // Rounded up so that an odd last triangle gets a cell of its own: 5 triangles need 3 cells.
    // The lower limit of 1 on nx keeps the divisions below valid when triangles is 0.
    const int cells = (triangles + 1) / 2;
    const int nx = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(cells))));
    std::string bytes(80, ' ');
    PutU32(bytes, static_cast<uint32_t>(triangles));
    // The height depends only on the grid corner, so neighbouring cells meet without gaps. It runs
    // from 0 to 2.5 in steps of 0.25; corner (1, 0) gets 1.75.
    auto height = [](int i, int j) { return static_cast<float>(((i * 7 + j * 3) % 11) * 0.25); };
    for (int t = 0; t < triangles; ++t) {
        const int cell = t / 2, i = cell % nx, j = cell / nx;
        const float x = static_cast<float>(i), y = static_cast<float>(j);
        const float corners[4][3] = {{x, y, height(i, j)},
                                     {x + 1, y, height(i + 1, j)},
                                     {x + 1, y + 1, height(i + 1, j + 1)},
                                     {x, y + 1, height(i, j + 1)}};
        const int pick[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (int k = 0; k < 3; ++k)
            PutF32(bytes, 0.0f);  // the normal, not read
        for (int k : pick[t % 2])
            for (float v : corners[k])
                PutF32(bytes, v);
        // The two attribute bytes that end each 50-byte STL record.
        bytes.append(2, '\0');
    }
    const std::string path = folder + "/fixture.stl";
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        file.Write(bytes.data(), bytes.size());
        file.Close();
    }
    // The importer opens the file by its path, so it must be written and closed by now.
    if (!C3DDataMgr().LoadModelFile(path, &geometry, nullptr))
        return 0;
    return geometry.Tessellate(0);
}
