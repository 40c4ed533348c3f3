#pragma once
// CGeoProjectCurve: a curve in the parameter plane of a surface, with that
// surface. It has no polyline of its own: its approximation is the curve's,
// mapped onto the surface (model space) or left in (u, v) (parameter space).
//
// Stored block: the base block, then int32 curve-present; when 1 the curve's
// int32 type code and block; then int32 surface-present; when 1 the
// surface's type code and block.

#include <memory>

#include "geometry/GeoEntity.h"

class CGeoProjectCurve : public CGeoEntity {
public:
    CGeoProjectCurve() { CGeoProjectCurve::Init(); }
    ~CGeoProjectCurve() override;

    // 1 when curve and surface are set and either is free-form.
    int IsFreeForm() const override;
    // The curve's approximation; null without a curve.
    CGeoEntity* GetApproximation() const override;
    // Type 13, no curve, no surface.
    void Init() override;
    // 0 when a stored member's type cannot be made or its block not read.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another surface-bound curve, deep copies of
    // curve and surface.
    int CopyFrom(const CGeoEntity* src) override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // Declared in this order so the curve goes before the surface.
    std::unique_ptr<CGeoEntity> surface;
    std::unique_ptr<CGeoEntity> curve;
};
