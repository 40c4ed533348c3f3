#pragma once
// CGeoRevSurf: a profile curve turned about an axis line from startAngle to
// endAngle (radians, right-handed about the axis from its start to its end;
// equal angles give a full turn).
//
// Stored block: the base block, then int32 axis-present, [axis type code,
// axis block], int32 profile-present, [profile type code, profile block],
// startAngle, endAngle (doubles).

#include <memory>

#include "geometry/GeoEntity.h"

class CGeoRevSurf : public CGeoEntity {
public:
    CGeoRevSurf() { CGeoRevSurf::Init(); }
    ~CGeoRevSurf() override;

    // Type 30, no axis, no profile, angles 0.
    void Init() override;
    // 0 when a stored member's type cannot be made or its block not read.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another surface of revolution, deep copies of
    // axis and profile and the angles.
    int CopyFrom(const CGeoEntity* src) override;
    // The profile point at t turned by theta about the axis, through the
    // matrix; the zero vector unless the axis is a line and a profile is set.
    CVector EvalSurface(double t, double theta) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // The angular step: at least 4 segments per full turn, finer for
    // profiles far from the axis; 30 degrees when no radius can be had.
    double AngleStep();
    int BuildModelMesh();
    int BuildParamMesh();

    // Declared in this order so the profile goes before the axis.
    std::unique_ptr<CGeoEntity> profile;
    std::unique_ptr<CGeoEntity> axis;
    double startAngle = 0.0;
    double endAngle = 0.0;

private:
    int BuildMesh(int model);
};
