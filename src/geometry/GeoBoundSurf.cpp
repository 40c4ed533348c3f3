/*
 * Carries a deep-copied list of boundary members and otherwise relies on the base class, so
 * tessellating it does not reach the members.
 */
#include "geometry/GeoBoundSurf.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"

CGeoBoundSurf::~CGeoBoundSurf() = default;

void CGeoBoundSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BOUNDSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
}

int CGeoBoundSurf::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* s = dynamic_cast<const CGeoBoundSurf*>(src);
    // Copying from itself would rebuild the list out of its own entries.
    if (s != nullptr && s != this)
        return CopyMemberList(members, s->members);
    return 1;
}

int CGeoBoundSurf::Tessellate(const CGeoEntity* surface, int mode) {
    return CGeoEntity::Tessellate(surface, mode);
}
