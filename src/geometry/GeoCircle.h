#pragma once
// CGeoCircle: a circle or circular arc in the XY plane of its centre, from
// startAngle to endAngle (radians from +X towards +Y). Equal angles give a
// full turn; an end angle below the start runs on through a whole turn.
//
// Stored block: the base block, then centre (3 doubles), radius, startAngle,
// endAngle (doubles).

#include "geometry/GeoEntity.h"

class CGeoCircle : public CGeoEntity {
public:
    CGeoCircle() { CGeoCircle::Init(); }

    // Type 5; radius 10, angles 0; the centre is left as it is.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a circle; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // centre + radius (cos t, sin t, 0) through the matrix; the zero vector
    // for a radius that is not positive.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double AngleStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);

    CVector centre;
    double radius = 10.0;
    double startAngle = 0.0;
    double endAngle = 0.0;

private:
    int BuildPolyline(const CGeoEntity* surface, int model);
};
