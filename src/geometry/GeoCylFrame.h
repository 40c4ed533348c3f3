#pragma once
// CGeoCylFrame: the stock of the rotary axis, lying along +X from origin.x
// over length: a core cylinder of radius - inset between two end cones that
// flare outwards by the end angle (at most 45 degrees) up to radius. A core
// thinner than 0.1 is not made and the inset then becomes the radius; a
// frame with nothing big enough to mesh keeps no approximation and gets a
// box from its fields, grown by margin.
//
// Stored block: the base block, then origin (3 doubles), length, radius,
// inset, endAngle, margin (doubles).

#include "geometry/GeoEntity.h"

class CGeoCylFrame : public CGeoEntity {
public:
    CGeoCylFrame() { CGeoCylFrame::Init(); }

    // Type 1004, flags 2; radius, inset, end angle and margin 0. Origin and
    // length are left as they are.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a rotary frame; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // 0 for a length that is not positive, a negative radius, an end angle
    // above 45 degrees or a failing step. May set inset (see above).
    int Tessellate(const CGeoEntity* surface, int mode) override;

    CVector origin;
    double length = 0.0;
    double radius = 0.0;
    double inset = 0.0;
    double endAngle = 0.0;  // radians
    double margin = 0.0;
};
