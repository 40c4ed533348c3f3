#pragma once
// CGeoBar: a circular (shape 1) or rectangular bar from start to end, the
// core of the rotary stock frame. Its mesh is the primitive built standing
// on the origin along +Z, then turned onto the direction start -> end and
// moved to start.
//
// Stored block: the base block, then start (3 doubles), end (3 doubles),
// size1, size2, size3 (doubles), shape (int32).

#include "geometry/GeoEntity.h"

class CGeoBar : public CGeoEntity {
public:
    CGeoBar() { CGeoBar::Init(); }

    // Type 1001, flags 2; sizes 10, shape 0. Start and end are left as they are.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a bar; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // 0 when the length or the sizes of the shape are not positive or a
    // step fails.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CVector start;
    CVector end;
    double size1 = 10.0;  // width along the bar's local x (rectangular)
    double size2 = 10.0;  // depth along its local y (rectangular)
    double size3 = 10.0;  // radius (circular)
    int shape = 0;        // 1 circular, any other value rectangular
};
