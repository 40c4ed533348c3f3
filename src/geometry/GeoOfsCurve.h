#pragma once
// CGeoOfsCurve: a base curve with an offset distance. The offset itself is
// not evaluated: the curve's polyline stays empty.
//
// Stored block: the base block only (the factory does not make this class
// from a file).

#include <memory>

#include "geometry/GeoEntity.h"

class CGeoOfsCurve : public CGeoEntity {
public:
    CGeoOfsCurve() { CGeoOfsCurve::Init(); }
    ~CGeoOfsCurve() override;

    // Type 12, no base curve, distance 10.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another offset curve, the distance and a deep
    // copy of the base curve.
    int CopyFrom(const CGeoEntity* src) override;
    // An empty polyline (a loaded one keeps what was stored).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    std::unique_ptr<CGeoEntity> baseCurve;
    double offsetDistance = 10.0;
    int keepStoredApproximation = 0;
};
