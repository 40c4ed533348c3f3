#pragma once
// Clearing of the modeling form during layered output: the band of stock
// between the form's wall and the area the tool path covers is cleared
// before each roughing layer, and a contour-line roughing path that starts
// below the cutting box top is preceded by shrinking rectangles over the
// whole area. The output walk reaches these passes only through this
// interface; each operation writes through the writer it is given (its
// settings, modeling-form geometry, MoveTo and CutTo) and returns 1 on
// success, 0 as soon as a write failed or the form has the wrong class.

class CCutData;
class CGeoPolyline;

class IFormClearing {
public:
    virtual ~IFormClearing() = default;
    // Layer at height z (path coordinates) of a part cut from one side.
    virtual int ClearFrameLayer(CCutData& writer, double z) = 0;
    // Layer at height z of a part set up on the rotary unit.
    virtual int ClearCylinderLayer(CCutData& writer, double z) = 0;
    // Layer at height z of a process that cuts around the rotary axis.
    virtual int ClearRotaryLayer(CCutData& writer, double z) = 0;
    // The passes above a contour-line roughing path.
    virtual int OutputPrePass(CCutData& writer) = 0;
};

// The clearing passes themselves. The layer clearings succeed without
// writing anything when there is no modeling form, an empty one or one
// with vertical walls; a form of the other class (a flat frame where a
// cylinder is expected, or the reverse) gives 0.
//
// The band passes: an outer rectangle W (the wall at the layer, moved in by
// the tool radius) and an inner one I (the path area grown by the finish
// margin and the tool radius) leave four bands, -X, +X, -Y and +Y. Each is
// cut with parallel passes one path interval apart from the wall inwards,
// the last one on the inner limit; a band whose wall lies beyond its inner
// limit is skipped. The start corner and the path type's direction decide
// the order of the bands and the direction of the passes, so that the
// clearing runs the same way round as the path after it.
class CFormClearing : public IFormClearing {
public:
    // The frame's bands at z, in machine coordinates. Cutting surfaces other
    // than 1 to 4 have no margins across the surface: 0, nothing written.
    int ClearFrameLayer(CCutData& writer, double z) override;
    // The cylinder frame's bands at z (path coordinates as they are; y
    // runs across the axis).
    int ClearCylinderLayer(CCutData& writer, double z) override;
    // Full turns of the axis at both ends of the cylinder, stepping along X
    // from the wall towards the part.
    int ClearRotaryLayer(CCutData& writer, double z) override;
    // The spiral at heights one cutting-in amount apart from the box top
    // down, while above the finish margin taken as a height and above the
    // highest point of the tool path: the rectangles cover the whole area,
    // so below the path's first level they would cut into the model.
    int OutputPrePass(CCutData& writer) override;

    // Rings one path interval apart, shrinking from the cutting box's XY
    // (limited to the form's sloped outline moved in by the tool radius),
    // each closed and counter-clockwise from the start corner; z is 0.
    // 0 when a point cannot be added or the interval is not positive.
    static int BuildClearingSpiral(const CCutData& writer, CGeoPolyline& out);
};

// The clearing the writers use unless one is set on them. It holds no state
// of its own, so one instance serves every writer.
IFormClearing& DefaultFormClearing();
