#pragma once
// CDrill: the cutter of a drilling process. Drill paths are laid without the
// model, so it builds no primitives; it gives its radius and its outline.

#include "toolpath/ToolShape.h"

class CDrill : public CToolShape {
public:
    double GetRadius() const override { return radius; }
    // Radius := diameter / 2; no check: a drill path needs no dimensions.
    int Setup() override;
    // (0, 0, 0), (radius, 0, 0).
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    double radius = 3.0;  // mm, nominal
};
