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

// The clearing the writers use unless one is set on them. It holds no state
// of its own, so one instance serves every writer.
IFormClearing& DefaultFormClearing();
