/*
 * Turns a single position into a one-point polyline approximation, placing it through the entity's
 * matrix and, in mode 1 with a surface, evaluating that surface at the placed point.
 */
#include "geometry/GeoPoint.h"

#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyline.h"

void CGeoPoint::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_POINT;
    flags = GEO_FLAG_CURVE | GEO_FLAG_PARAMETRIC;
}

int CGeoPoint::CopyFrom(const CGeoEntity* src) {
    if (!CGeoEntity::Copy(src))
        return 0;
    // When the base copy accepts a source of another kind, the result is still 1 and the old
    // position stays.
    if (const auto* p = dynamic_cast<const CGeoPoint*>(src))
        position = p->position;
    return 1;
}

CVector CGeoPoint::EvalCurve(double) const {
    CVector out;
    return TransformPoint(out, position);
}

int CGeoPoint::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsParametricSurface(surface) || !PrepareApproximation(GEO_TYPE_POLYLINE))
        return 0;
    auto* poly = static_cast<CGeoPolyline*>(approximation.get());
    CVector p;
    if (mode == 1) {
        p = EvalCurve(0.0);
        if (surface)
            p = surface->EvalUV(p);
    } else if (surface) {
        p = EvalCurve(0.0);
    }
    if (!poly->AddPoint(p))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}
