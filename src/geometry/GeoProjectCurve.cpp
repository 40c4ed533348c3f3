/*
 * Delegates the geometry to two owned members: Tessellate hands the curve this object's resolution
 * and the owned surface, and GetApproximation then returns what the curve holds.
 */
#include "geometry/GeoProjectCurve.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoMembers.h"
#include "platform/Archive.h"

CGeoProjectCurve::~CGeoProjectCurve() = default;

int CGeoProjectCurve::IsFreeForm() const {
    if (!curve || !surface)
        return 0;
    return curve->IsFreeForm() == 1 || surface->IsFreeForm() == 1 ? 1 : 0;
}

CGeoEntity* CGeoProjectCurve::GetApproximation() const {
    return curve ? curve->GetApproximation() : nullptr;
}

void CGeoProjectCurve::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_PROJECTCURVE;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
    curve.reset();
    surface.reset();
}

int CGeoProjectCurve::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    // The curve precedes the surface when reading and writing alike; swapping them would break
    // stored blocks.
    if (!SerializeMember(ar, curve))
        return 0;
    return SerializeMember(ar, surface);
}

int CGeoProjectCurve::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    const auto* c = dynamic_cast<const CGeoProjectCurve*>(src);
    // A source of another type, or this object itself, leaves both members untouched and still
    // returns 1.
    if (c != nullptr && c != this)
        return CopyMember(curve, c->curve.get()) && CopyMember(surface, c->surface.get()) ? 1 : 0;
    return 1;
}

// The surface argument is ignored in favour of the owned one.
int CGeoProjectCurve::Tessellate(const CGeoEntity* /*surface*/, int mode) {
    if (!curve || !surface)
        return 0;
    if (!(curve->flags & GEO_FLAG_CURVE) || !IsParametricSurface(surface.get()))
        return 0;
    if (!IsGreaterTol(resolution, 0.0))
        return 0;
    // Overwrites the curve's own resolution, hence the positive check first.
    curve->resolution = resolution;
    if (!curve->Tessellate(surface.get(), mode))
        return 0;
    return CGeoEntity::Tessellate(surface.get(), mode);
}
