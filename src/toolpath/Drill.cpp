/*
 * Gives a drilling process its cutter: Setup takes the radius from the tool block's diameter, and
 * MakeOutline and Clone use it as it stands, so Setup must run before them.
 */
#include "toolpath/Drill.h"

#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"

int CDrill::Setup() {
    radius = toolBlock.diameter * 0.5;
    return 1;
}

int CDrill::MakeOutline(CGeometry* out) {
    try {
        auto line = std::make_unique<CGeoPolyline>();
        if (!line->AddPoint(CVector(0.0, 0.0, 0.0)) || !line->AddPoint(CVector(radius, 0.0, 0.0)))
            return 0;
        return AddOutline(out, std::move(line));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

std::unique_ptr<CToolShape> CDrill::Clone() const {
    try {
        auto copy = std::make_unique<CDrill>();
        copy->CopyBaseState(*this);
        // The radius is CDrill's own field, so it is copied beside the base state.
        copy->radius = radius;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
