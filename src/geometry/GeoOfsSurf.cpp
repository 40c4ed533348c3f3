/*
 * Holds a base surface and a distance as plain data: copying carries both over, while tessellation
 * goes straight to the base class without reading either.
 */
#include "geometry/GeoOfsSurf.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"

CGeoOfsSurf::~CGeoOfsSurf() = default;

void CGeoOfsSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_OFSSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    baseSurface.reset();
    offsetDistance = 0.0;
}

int CGeoOfsSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    // A source of another class still counts as success, with just the base part copied.
    const auto* s = dynamic_cast<const CGeoOfsSurf*>(src);
    if (s != nullptr && s != this) {
        offsetDistance = s->offsetDistance;
        return CopyMember(baseSurface, s->baseSurface.get());
    }
    return 1;
}

int CGeoOfsSurf::Tessellate(const CGeoEntity* surface, int mode) {
    return CGeoEntity::Tessellate(surface, mode);
}
