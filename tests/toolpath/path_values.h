#pragma once
// A path's points as one list of numbers for bit-for-bit comparisons: per
// polyline a marker of its length, then x, y and z of every point.

#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"

inline std::vector<double> PathValues(const CGeometry& out) {
    std::vector<double> values;
    for (int e = 0; e < out.GetCount(); ++e) {
        const auto* line = static_cast<const CGeoPolyline*>(out.GetAt(e));
        values.push_back(-1.0 - line->points.GetSize());  // polyline boundaries count too
        for (int i = 0; i < line->points.GetSize(); ++i) {
            values.push_back(line->points[i].x);
            values.push_back(line->points[i].y);
            values.push_back(line->points[i].z);
        }
    }
    return values;
}
