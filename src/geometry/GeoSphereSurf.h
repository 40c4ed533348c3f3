#pragma once
// CGeoSphereSurf: a solid sphere about its centre, or (kind 1) only its upper
// half, closed by a flat face at the centre's height unless bottomOpen is
// set. The ball cutter is built from it. Nothing of its own is stored: a
// reloaded sphere has its defaults and its stored mesh.

#include "geometry/GeoEntity.h"

class CGeoSphereSurf : public CGeoEntity {
public:
    CGeoSphereSurf() { CGeoSphereSurf::Init(); }

    // Type 24, flags 0x1A; centre at the origin, radius 10, kind 0, closed.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a sphere; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // centre + (r cos v cos u, r cos v sin u, -r sin v) through the matrix
    // (v = pi/2 is the lowest point); the zero vector unless radius is
    // positive.
    CVector EvalSurface(double u, double v) const override;
    // The revolved mesh about centre; 0 unless radius is positive.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double AngleStep() const;

    CVector centre;
    double radius = 10.0;
    int kind = 0;
    int bottomOpen = 0;
};
