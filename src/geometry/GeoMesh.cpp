#include "geometry/GeoMesh.h"

#include "geometry/GeoFactory.h"

namespace {

constexpr int kDefaultGridSide = 10;

}  // namespace

CGeoMesh::CGeoMesh() {
    CGeoMesh::Init();
}

CGeoMesh::~CGeoMesh() = default;

void CGeoMesh::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_MESH;
    flags = GEO_FLAG_SURFACE;
    if (!grid.SetDimension(kDefaultGridSide, kDefaultGridSide))
        return;
    for (int i = 0; i < grid.elements.GetSize(); ++i)
        grid.elements[i] = CVector();
}

int CGeoMesh::Copy(const CGeoEntity* src) {
    return CopyFrom(src);
}

// The grid is not stored, but a copy in memory must be the same mesh, or
// tessellating the copy would give the default grid.
int CGeoMesh::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const CGeoMesh* mesh = dynamic_cast<const CGeoMesh*>(src);
    if (mesh != nullptr && mesh != this)
        return grid.Copy(mesh->grid);
    return 1;
}

void CGeoMesh::Clear() {
    grid.elements.SetSize(0);
    grid.rows = 0;
    grid.cols = 0;
}

int CGeoMesh::Tessellate(const CGeoEntity* surface, int mode) {
    if (grid.rows == 0 || grid.cols == 0)
        return 1;
    if (grid.rows <= 1 || grid.cols <= 1)
        return 0;
    // Rows and cols are open fields: never read past the elements.
    if (static_cast<long long>(grid.rows) * grid.cols != grid.elements.GetSize())
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    if (!BuildGridMesh(grid))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
