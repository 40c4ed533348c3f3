#include "toolpath/ScanLinePath.h"

#include <memory>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "toolpath/TpEnvelope.h"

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

int CScanLinePath::MakeRoughPath() {
    return MakeDropCutterPath(1);
}

int CScanLinePath::MakeFinishPath() {
    return MakeDropCutterPath(0);
}

int CScanLinePath::MakeEnvelopes() {
    firstPolylineEnvelopes = 0;
    // A finishing pass cuts only where the pattern has lines longer than
    // the pitch; an area that narrow gets no path at all. Where it has
    // such lines, the links between them are dropped onto the model as
    // well: a straight move from one line's end to the next line's start
    // cuts into a surface that bulges between them.
    int hasLines = 1;
    if (param.passKind == PASS_FINISH) {
        hasLines = 0;
        for (int e = 0; e < work->GetCount() && !hasLines; ++e)
            if (const auto* line = dynamic_cast<const CGeoPolyline*>(work->GetAt(e)))
                for (int i = 0; i + 1 < line->points.GetSize() && !hasLines; ++i) {
                    const double length = (line->points[i + 1] - line->points[i]).Length();
                    hasLines = !(length < param.pitch || IsEqualTol(length, param.pitch));
                }
    }
    for (int e = 0; e < work->GetCount() && hasLines; ++e) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(work->GetAt(e));
        if (line != nullptr) {
            for (int i = 0; i + 1 < line->points.GetSize(); ++i)
                if (!AddSegmentEnvelope(line->points[i], line->points[i + 1]))
                    return 0;
        }
        if (e == 0)
            firstPolylineEnvelopes = envelopes->GetSize();
    }
    return 1;
}

int CScanLinePath::StartsOutputPolyline(int index) const {
    return index == 0 || index == firstPolylineEnvelopes ? 1 : 0;
}
