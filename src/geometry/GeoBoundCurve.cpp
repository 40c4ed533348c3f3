/*
 * Holds a list of boundary curves and copies them deeply, while its own approximation is just a
 * polyline that nothing here fills. Tessellate leaves the members alone, so their owner must
 * tessellate them itself.
 */
#include "geometry/GeoBoundCurve.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "platform/Archive.h"

CGeoBoundCurve::~CGeoBoundCurve() = default;

void CGeoBoundCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_BOUNDCURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
    reservedPointer = nullptr;
    keepStoredApproximation = 0;
}

int CGeoBoundCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoBoundCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoBoundCurve*>(src);
    // The self test keeps the member list from being rebuilt out of itself. A source of another
    // class leaves the members as they are and still returns 1.
    if (c != nullptr && c != this) {
        keepStoredApproximation = c->keepStoredApproximation;
        return CopyMemberList(members, c->members);
    }
    return 1;
}

void CGeoBoundCurve::Clear() {
    members.RemoveAll();
}

int CGeoBoundCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // Preparing a new polyline would discard the loaded one, so it is skipped when both the flag
    // and the polyline are there.
    if (!(keepStoredApproximation && GetApproximation() != nullptr) &&
        !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
