#pragma once
// CGeoOfsSurf: a base surface with an offset distance. The offset is not
// evaluated and no approximation of its own is made.
//
// Stored block: the base block only (the factory does not make this class
// from a file).

#include <memory>

#include "geometry/GeoEntity.h"

class CGeoOfsSurf : public CGeoEntity {
public:
    CGeoOfsSurf() { CGeoOfsSurf::Init(); }
    ~CGeoOfsSurf() override;

    // Type 36, no base surface, distance 0.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another offset surface, the distance and a
    // deep copy of the base surface.
    int CopyFrom(const CGeoEntity* src) override;
    // The base behaviour: box and attributes of whatever approximation is set.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    std::unique_ptr<CGeoEntity> baseSurface;
    double offsetDistance = 0.0;
};
