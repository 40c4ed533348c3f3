#pragma once
// COvalEndMill: an end mill whose bottom is a half ellipse, R across and a
// vertical semi-axis up. It builds no offset primitives, so a drop-cutter
// pass with it finds no contact and follows the floor of the area; it gives
// its radius, its reference height (the semi-axis) and its outline.

#include "toolpath/ToolShape.h"

class COvalEndMill : public CToolShape {
public:
    double GetRadius() const override { return radius; }
    double GetCenterHeight() const override { return semiAxis; }
    // Radius, effective radius (0 unless positive beyond the tolerance) and
    // semi-axis := allowance + tip radius (the runout does not lift the
    // reference point); 0 unless the semi-axis is positive beyond the
    // tolerance.
    int Setup() override;
    // The quarter ellipse (R cos b, 0, r (1 + sin b)), b = -90..0 degrees.
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    double radius = 3.0;           // mm, nominal
    double effectiveRadius = 3.0;  // mm, R
    double semiAxis = 4.0;         // mm, r
};
