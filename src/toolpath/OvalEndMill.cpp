/*
 * Derives an enlarged radius and a vertical semi-axis from the tool block in Setup, which has to
 * succeed before the outline, drawn by a shared helper, reflects the current tool.
 */
#include "toolpath/OvalEndMill.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"

int COvalEndMill::Setup() {
    radius = toolBlock.diameter * 0.5;
    // The offsets widen the radius, not the diameter: 6 mm with allowance 0.2 and no runout gives
    // 3.2.
    effectiveRadius = radius + allowance + runoutOffset;
    if (!IsGreaterTol(effectiveRadius, 0.0))
        return 0;
    semiAxis = allowance + toolBlock.tipRadius;
    return IsGreaterTol(semiAxis, 0.0) ? 1 : 0;
}

int COvalEndMill::MakeOutline(CGeometry* out) {
    return MakeQuarterOutline(out, effectiveRadius, semiAxis);
}

std::unique_ptr<CToolShape> COvalEndMill::Clone() const {
    try {
        auto copy = std::make_unique<COvalEndMill>();
        copy->CopyBaseState(*this);
        copy->radius = radius;
        copy->effectiveRadius = effectiveRadius;
        copy->semiAxis = semiAxis;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
