#include "toolpath/ScanLinePath.h"

#include <memory>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"

int CScanLinePath::MakePattern() {
    if (!CanMakePattern())
        return 0;
    work->Reset();
    switch (param.pathType) {
        case PATH_SCAN_X:
            return AddFamily(1);
        case PATH_SCAN_Y:
            return AddFamily(0);
        case PATH_SCAN_XY:
            return AddFamily(1) && AddFamily(0) ? 1 : 0;
        default:
            return 1;
    }
}

int CScanLinePath::AddFamily(int xLines) {
    std::vector<double> positions;
    GetLinePositions(xLines, positions);

    // Line 0 starts on the start corner's side; every later line runs back.
    const double lo = xLines ? clippedArea.min.x : clippedArea.min.y;
    const double hi = xLines ? clippedArea.max.x : clippedArea.max.y;
    const int fromLow = xLines ? StartsLeft() : StartsLow();
    const double first = fromLow ? lo : hi;
    const double other = fromLow ? hi : lo;

    std::unique_ptr<CGeoPolyline> line = NewPatternLine();
    if (!line)
        return 0;
    for (size_t k = 0; k < positions.size(); ++k) {
        const double from = k % 2 == 0 ? first : other;
        const double to = k % 2 == 0 ? other : first;
        const double at = positions[k];
        const CVector start = xLines ? CVector(from, at, 0.0) : CVector(at, from, 0.0);
        const CVector end = xLines ? CVector(to, at, 0.0) : CVector(at, to, 0.0);
        if (!line->AddPoint(start) || !line->AddPoint(end))
            return 0;
    }
    return AddToWork(std::move(line));
}

// The drop-cutter pass that fills the segments with model heights is not
// part of this generator yet; until it is, a roughing or finishing run fails
// rather than report an empty path as a success.
int CScanLinePath::MakeRoughPath() {
    return 0;
}

int CScanLinePath::MakeFinishPath() {
    return 0;
}
