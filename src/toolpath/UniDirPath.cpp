/*
 * Lays out parallel one-way lines and runs the drop-cutter for them. MakePattern fills work with
 * two-point polylines in the plane z = 0, and MakeEnvelopes later reads those lines back, so the
 * pattern has to exist first. Rough and finish paths share one drop-cutter routine and differ only
 * in the flag passed to it.
 */
#include "toolpath/UniDirPath.h"

#include <memory>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/TpEnvelope.h"

int CUniDirPath::MakePattern() {
    if (!CanMakePattern())
        return 0;
    work->Reset();

    int xLines = 0;
    switch (param.pathType) {
        case PATH_ONEWAY_X_LEFT:
        case PATH_ONEWAY_X_RIGHT:
            xLines = 1;
            break;
        case PATH_ONEWAY_Y_LOWER:
        case PATH_ONEWAY_Y_UPPER:
            xLines = 0;
            break;
        default:
            // Any other path type counts as success and leaves work empty.
            return 1;
    }

    std::vector<double> positions;
    GetLinePositions(xLines, positions);

    const double lo = xLines ? clippedArea.min.x : clippedArea.min.y;
    const double hi = xLines ? clippedArea.max.x : clippedArea.max.y;
    const int fromLow = xLines ? StartsLeft() : StartsLow();
    // With lines along X from 0 to 50 and the start on the right, from is 50 and to is 0.
    const double from = fromLow ? lo : hi;
    const double to = fromLow ? hi : lo;

    for (double at : positions) {
        std::unique_ptr<CGeoPolyline> line = NewPatternLine();
        if (!line)
            return 0;
        const CVector start = xLines ? CVector(from, at, 0.0) : CVector(at, from, 0.0);
        const CVector end = xLines ? CVector(to, at, 0.0) : CVector(at, to, 0.0);
        if (!line->AddPoint(start) || !line->AddPoint(end))
            return 0;
        // A failure part-way leaves the lines added so far in work.
        if (!AddToWork(std::move(line)))
            return 0;
    }
    return 1;
}

int CUniDirPath::MakeRoughPath() {
    return MakeDropCutterPath(1);
}

int CUniDirPath::MakeFinishPath() {
    return MakeDropCutterPath(0);
}

int CUniDirPath::MakeEnvelopes() {
    for (int e = 0; e < work->GetCount(); ++e) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(work->GetAt(e));
        // Items without a usable segment are skipped and do not fail the run.
        if (line == nullptr || line->points.GetSize() < 2)
            continue;
        if (!AddSegmentEnvelope(line->points[0], line->points[1]))
            return 0;
    }
    return 1;
}

int CUniDirPath::StartsOutputPolyline(int) const {
    return 1;
}
