#include "toolpath/DrillPath.h"

#include <cmath>
#include <memory>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"

namespace {

// More pecks than this for one hole come from a peck step or a depth that
// no drilling job means (a stray value in a file); the run is refused
// rather than filling memory with a path no machine could use.
constexpr double MAX_PECKS_PER_HOLE = 1000000.0;

}  // namespace

int CDrillPath::MakeDrillPath() {
    const tagDRILLHOLES& holes = param.drillHoles;
    const double p = holes.peckStep;
    const double c = holes.clearance;
    if (holes.depths.GetSize() != holes.positions.GetSize())
        return 0;
    if (!std::isfinite(p) || !std::isfinite(c) || IsLessTol(p, 0.0) || IsZeroTol(p))
        return 0;

    for (int i = 0; i < holes.positions.GetSize(); ++i) {
        const CVector top = holes.positions[i];
        const double depth = holes.depths[i];
        if (!std::isfinite(top.x) || !std::isfinite(top.y) || !std::isfinite(top.z) || !std::isfinite(depth))
            return 0;
        if (IsLessTol(depth, 0.0))
            continue;
        if (depth / p > MAX_PECKS_PER_HOLE)
            return 0;

        const double bottom = top.z - depth;
        const CVector retract(top.x, top.y, top.z + c);
        std::unique_ptr<CGeoPolyline> line = NewPatternLine();
        if (!line)
            return 0;
        // Each peck height comes from the top, not from the peck before, so
        // that deep holes do not drift; the last peck lands on the bottom.
        for (long long k = 0;; ++k) {
            double h = top.z - static_cast<double>(k) * p;
            const int last = IsLessTol(h, bottom) || IsEqualTol(h, bottom) ? 1 : 0;
            if (last)
                h = bottom;
            if (!line->AddPoint(CVector(top.x, top.y, h)) || !line->AddPoint(retract))
                return 0;
            if (last)
                break;
        }
        if (!out->Add(line.get()))
            return 0;
        line.release();
    }
    return 1;
}
