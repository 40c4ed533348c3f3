/*
 * Keeps a base curve and a distance, and gives the curve an empty polyline when it is tessellated
 * against a parametric surface. Serialize notes whether loading brought an approximation, and
 * Tessellate reads that note to decide whether to keep it or prepare a fresh one.
 */
#include "geometry/GeoOfsCurve.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "platform/Archive.h"

namespace {

constexpr double kDefaultOffset = 10.0;

}  // namespace

CGeoOfsCurve::~CGeoOfsCurve() = default;

void CGeoOfsCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_OFSCURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
    baseCurve.reset();
    offsetDistance = kDefaultOffset;
    keepStoredApproximation = 0;
}

int CGeoOfsCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (ar.IsLoading())
        keepStoredApproximation = GetApproximation() != nullptr ? 1 : 0;
    return 1;
}

int CGeoOfsCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoOfsCurve*>(src);
    if (c != nullptr && c != this) {
        offsetDistance = c->offsetDistance;
        keepStoredApproximation = c->keepStoredApproximation;
        // A null base curve in the source goes through the same call, so CopyMember has to accept
        // one.
        return CopyMember(baseCurve, c->baseCurve.get());
    }
    return 1;
}

int CGeoOfsCurve::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface))
        return 0;
    // The flag alone is not enough: if the loaded approximation has since gone, a new one is
    // prepared.
    if (!(keepStoredApproximation && GetApproximation() != nullptr) &&
        !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
