/*
 * Meshes a bar by delegating to a simpler solid. Tessellate builds a temporary cylinder or block
 * as long as the bar, standing on the origin, appends its mesh to the bar's own approximation, and
 * then turns and moves the result into place. The base class finishes the job once the vertices
 * are final.
 */
#include "geometry/GeoBar.h"

#include <cmath>
#include <cstdint>

#include "geometry/GeoBlockSurf.h"
#include "geometry/GeoCircCylSurf.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultSize = 10.0;
constexpr int kCircular = 1;

}  // namespace

void CGeoBar::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BAR;
    flags = GEO_FLAG_SURFACE;
    size1 = kDefaultSize;
    size2 = kDefaultSize;
    size3 = kDefaultSize;
    shape = 0;
}

int CGeoBar::Serialize(CArchive& ar) {
    // A base block that could not be read leaves the stream inside it.
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsStoring()) {
        ar << start.x << start.y << start.z << end.x << end.y << end.z;
        // The cast fixes the width of the stored field whatever the size of int. Reading must
        // follow the same order, since the fields carry no tags.
        ar << size1 << size2 << size3 << static_cast<int32_t>(shape);
    } else {
        int32_t storedShape = 0;
        ar >> start.x >> start.y >> start.z >> end.x >> end.y >> end.z;
        ar >> size1 >> size2 >> size3 >> storedShape;
        shape = storedShape;
    }
    return 1;
}

int CGeoBar::CopyFrom(const CGeoEntity* src) {
    // Testing the class before the base copy means that a source of the wrong class leaves this
    // bar untouched.
    const auto* bar = dynamic_cast<const CGeoBar*>(src);
    if (bar == nullptr || !CGeoEntity::Copy(src))
        return 0;
    start = bar->start;
    end = bar->end;
    size1 = bar->size1;
    size2 = bar->size2;
    size3 = bar->size3;
    shape = bar->shape;
    return 1;
}

int CGeoBar::Tessellate(const CGeoEntity* surface, int mode) {
    if (!PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(approximation.get());
    if (mesh == nullptr)
        return 0;
    const CVector d = end - start;
    const double length = d.Length();

    // Both primitives live until the function returns, because the mesh appended below belongs to
    // whichever one is used. The cylinder keeps kind 1 and closed ends from its Init, so its top
    // point plays no part.
    CGeoCircCylSurf cylinder;
    CGeoBlockSurf block;
    CGeoEntity* primitive = nullptr;
    if (shape == kCircular) {
        if (!IsGreaterTol(length, 0.0) || !IsGreaterTol(size3, 0.0))
            return 0;
        cylinder.base = CVector(0, 0, 0);
        cylinder.radius = size3;
        cylinder.height = length;
        cylinder.resolution = resolution;
        primitive = &cylinder;
    } else {
        if (!IsGreaterTol(length, 0.0) || !IsGreaterTol(size1, 0.0) || !IsGreaterTol(size2, 0.0))
            return 0;
        // Half the section on each side puts the bar's axis through its middle: sizes 10 and 4
        // give the corner (-5, -2, 0).
        block.corner = CVector(-size1 / 2, -size2 / 2, 0);
        block.sizeX = size1;
        block.sizeY = size2;
        block.sizeZ = length;
        primitive = &block;
    }
    if (!primitive->Tessellate(nullptr, 1))
        return 0;
    const auto* part = dynamic_cast<const CGeoPolyMesh*>(primitive->GetApproximation());
    if (part == nullptr || !mesh->Append(*part))
        return 0;

    // +Z onto the bar's direction: tilt about X, then turn about Z by the
    // azimuth measured from +Y (atan2 of x over y).
    const double azimuth = std::atan2(d.x, d.y);
    // The horizontal length of d, taken along the azimuth. For d = (3, 4, 0) the sine is 0.6 and
    // the cosine 0.8, so it is 1.8 + 3.2 = 5 and the tilt is 90 degrees. A vertical bar has
    // azimuth 0 and tilt 0 or 180 degrees.
    const double horizontal = std::sin(azimuth) * d.x + std::cos(azimuth) * d.y;
    const double tilt = std::atan2(horizontal, d.z);
    mesh->RotateX(-tilt);
    mesh->RotateZ(-azimuth);
    // Moving comes last, since the turns are worked out for a bar that still starts at the origin.
    mesh->Translate(start);
    return CGeoEntity::Tessellate(surface, mode);
}
