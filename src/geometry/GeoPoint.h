#pragma once
// CGeoPoint: a single point entity (imported point entities). Its stored
// block is the base block alone: the approximation carries the point.

#include "geometry/GeoEntity.h"

class CGeoPoint : public CGeoEntity {
public:
    CGeoPoint() { CGeoPoint::Init(); }

    void Init() override;
    // The base copy, plus the position when src is a point.
    int CopyFrom(const CGeoEntity* src) override;
    // The position mapped through the matrix; t is ignored.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CVector position;
};
