#pragma once
// CGeoBlockSurf: an axis-parallel box from its corner (minimum x, y, z) with
// three edge lengths. The rectangular stock bar and the setup previews are
// built from it. Nothing of its own is stored: a reloaded block has its
// defaults and its stored mesh.

#include "geometry/GeoEntity.h"

class CGeoBlockSurf : public CGeoEntity {
public:
    CGeoBlockSurf() { CGeoBlockSurf::Init(); }

    // Type 20, flags 2; sizes 10. The corner is left as it is.
    void Init() override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a block; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // Eight corners and six outward quadrilaterals; 0 (approximation left
    // as it was) unless every size is positive.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CVector corner;
    double sizeX = 10.0;
    double sizeY = 10.0;
    double sizeZ = 10.0;
};
