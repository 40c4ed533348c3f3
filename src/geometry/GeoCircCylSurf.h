#pragma once
// CGeoCircCylSurf: a solid circular cylinder. kind 1 stands on base along +Z
// with its height; kind 2 runs from base to top in any direction (from the
// lower of the two); kind 3 stands on the lower point with horizontal end
// caps, its top circle moved sideways by the points' horizontal offset. An
// end is closed by a flat cap unless its open flag is set. The flat cutter
// and the circular stock bar are built from it. Nothing of its own is
// stored: a reloaded cylinder has its defaults and its stored mesh.

#include "geometry/GeoEntity.h"

class CGeoCircCylSurf : public CGeoEntity {
public:
    CGeoCircCylSurf() { CGeoCircCylSurf::Init(); }

    // Type 21, flags 0x1A; kind 1, base at the origin, top (0, 0, 10),
    // radius and height 10, both ends closed.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a circular cylinder; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // base + (radius cos u, radius sin u, v height), v clamped to [0, 1],
    // through the matrix, whatever the kind; the zero vector unless radius
    // is positive and height not negative.
    CVector EvalSurface(double u, double v) const override;
    // The revolved mesh, placed by kind; 0 (approximation left as it was)
    // unless radius is positive. The matrix is not applied.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double AngleStep() const;

    int kind = 1;
    CVector base;
    CVector top;
    double radius = 10.0;
    double height = 10.0;
    int bottomOpen = 0;
    int topOpen = 0;
};
