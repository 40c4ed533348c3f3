/*
 * Builds a box mesh from one corner and three edge lengths. Tessellate checks the sizes before it
 * touches the approximation, lays out eight corners for the shared box builder, and lets the base
 * class finish.
 */
#include "geometry/GeoBlockSurf.h"

#include "geometry/GeoFactory.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kDefaultSize = 10.0;

}  // namespace

void CGeoBlockSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BLOCKSURF;
    flags = GEO_FLAG_SURFACE;
    sizeX = kDefaultSize;
    sizeY = kDefaultSize;
    sizeZ = kDefaultSize;
}

int CGeoBlockSurf::CopyFrom(const CGeoEntity* src) {
    const auto* block = dynamic_cast<const CGeoBlockSurf*>(src);
    if (block == nullptr || !CGeoEntity::Copy(src))
        return 0;
    corner = block->corner;
    sizeX = block->sizeX;
    sizeY = block->sizeY;
    sizeZ = block->sizeZ;
    return 1;
}

int CGeoBlockSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(sizeX, 0.0) || !IsGreaterTol(sizeY, 0.0) || !IsGreaterTol(sizeZ, 0.0))
        return 0;
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    TVArray corners;
    if (!corners.SetSize(8))
        return 0;
    corners[0] = corner;
    corners[1] = corner + CVector(sizeX, 0, 0);
    corners[2] = corner + CVector(sizeX, sizeY, 0);
    corners[3] = corner + CVector(0, sizeY, 0);
    // Each top corner has the index of the one below it plus 4, and both rings run
    // counterclockwise seen from +Z. With the corner at the origin and sizes 2, 3, 4, corner 2 is
    // (2, 3, 0) and corner 6 is (2, 3, 4).
    for (int i = 0; i < 4; ++i)
        corners[i + 4] = corners[i] + CVector(0, 0, sizeZ);
    if (!BuildBoxMesh(corners, 0, 0))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
