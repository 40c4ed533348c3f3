#pragma once
// CGeoConicSurf: a solid cone standing on its base circle. kind 1 narrows to
// an apex at height; kind 2 is truncated at topRadius, its height following
// from angle, the half-angle between axis and side; any other kind behaves
// as 1. The bottom is closed by a flat cap unless bottomOpen is set. The
// conical cutter and the rotary stock's end cones are built from it.
// Nothing of its own is stored: a reloaded cone has its defaults and its
// stored mesh.

#include "geometry/GeoEntity.h"

class CGeoConicSurf : public CGeoEntity {
public:
    CGeoConicSurf() { CGeoConicSurf::Init(); }

    // Type 22, flags 0x1A; kind 1, base at the origin, radius 10, topRadius
    // 2, height 10, angle 30 degrees, bottom closed.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a cone; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // The kind-1 cone: base + ((1 - v) radius cos u, (1 - v) radius sin u,
    // v height), v clamped to [0, 1], through the matrix; the zero vector
    // unless radius and height are positive.
    CVector EvalSurface(double u, double v) const override;
    // The revolved mesh about base; 0 unless radius is positive and, for
    // kind 2, 0 <= topRadius <= radius and 1 degree <= angle <= 90 degrees
    // (that refusal comes after the approximation was emptied).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double AngleStep() const;

    int kind = 1;
    CVector base;
    double radius = 10.0;
    double topRadius = 2.0;
    double height = 10.0;
    double angle = 0.0;
    int bottomOpen = 0;
};
