#pragma once
// CGeoFrame: the rectangular stock frame (the modeling form) standing on its
// origin, open at the top. Its walls lean outwards by the side angle (at
// most 45 degrees) and may continue upwards as a vertical rim. Its mesh
// shows every face from both sides.
//
// Stored block: the base block, then origin (3 doubles), width, depth,
// height, sideAngle, rimHeight (doubles).

#include "geometry/GeoEntity.h"
#include "geometry/Rect2D.h"

class CGeoFrame : public CGeoEntity {
public:
    CGeoFrame() { CGeoFrame::Init(); }

    // Type 1002, flags 2; width, depth and height 10, no slope, no rim. The
    // origin is left as it is.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // 0 unless src is a frame; the base copy and every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // 8 vertices and 10 faces, or 12 and 18 with a rim; 0 for sizes that are
    // not positive or a side angle above 45 degrees.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // The plan rectangle of the foot (the side angle plays no part).
    tagRECT2D& GetRect(tagRECT2D& out) const;
    // The foot grown on every side by height x tan(side angle), the angle
    // capped at 60 degrees: the outline of the sloped form.
    tagRECT2D& GetSlopeRect(tagRECT2D& out) const;
    // The plan rectangle of the walls at h above the foot: grown by
    // h x tan(side angle), the angle capped at 75 degrees and h taken as 0
    // at or below the foot and as the height at or above the top.
    tagRECT2D& GetRectAt(double h, tagRECT2D& out) const;

    CVector origin;
    double width = 10.0;
    double depth = 10.0;
    double height = 10.0;
    double sideAngle = 0.0;  // radians
    double rimHeight = 0.0;
};
