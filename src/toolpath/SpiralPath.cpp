#include "toolpath/SpiralPath.h"

#include <memory>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"

namespace {

enum Move { MOVE_RIGHT, MOVE_UP, MOVE_LEFT, MOVE_DOWN };

// One bound of the spiral. It starts one pitch outside its edge and every
// move brings it one pitch further in; its value after the k-th move is
// computed from the edge rather than accumulated, so the first turn lies
// exactly on the area's edges and long spirals do not drift.
class Bound {
public:
    // direction +1 moves the bound towards larger values, -1 towards smaller.
    Bound(double edge, double direction, double pitch)
        : m_edge(edge), m_direction(direction), m_pitch(pitch), m_value(edge - direction * pitch) {}

    void Advance() {
        m_value = m_edge + m_direction * static_cast<double>(m_moves) * m_pitch;
        ++m_moves;
    }
    double Value() const { return m_value; }

private:
    double m_edge;
    double m_direction;
    double m_pitch;
    double m_value;
    long long m_moves = 0;
};

// a has reached b: beyond it by the tolerance test or on it within the tolerance.
bool Reaches(double a, double b) {
    return IsGreaterTol(a, b) || IsEqualTol(a, b);
}

}  // namespace

int CSpiralPath::MakePattern() {
    if (!CanMakePattern())
        return 0;
    work->Reset();

    const double x0 = clippedArea.min.x;
    const double x1 = clippedArea.max.x;
    const double y0 = clippedArea.min.y;
    const double y1 = clippedArea.max.y;
    const double p = param.pitch;

    // The cycle of moves and, per start corner, the point the spiral starts
    // from (not itself a path point) and the first move, chosen so that the
    // first point written is the start corner.
    static const Move upCut[4] = {MOVE_RIGHT, MOVE_UP, MOVE_LEFT, MOVE_DOWN};
    static const Move downCut[4] = {MOVE_UP, MOVE_RIGHT, MOVE_DOWN, MOVE_LEFT};
    const Move* cycle = nullptr;
    double cx = 0.0;
    double cy = 0.0;
    Move first = MOVE_RIGHT;
    if (param.pathType == PATH_SPIRAL_UP) {
        cycle = upCut;
        switch (param.startCorner) {
            case CORNER_LOWER_RIGHT:
                cx = x0;
                cy = y0;
                first = MOVE_RIGHT;
                break;
            case CORNER_UPPER_LEFT:
                cx = x1;
                cy = y1;
                first = MOVE_LEFT;
                break;
            case CORNER_UPPER_RIGHT:
                cx = x1;
                cy = y0;
                first = MOVE_UP;
                break;
            default:
                cx = x0;
                cy = y1;
                first = MOVE_DOWN;
                break;
        }
    } else if (param.pathType == PATH_SPIRAL_DOWN) {
        cycle = downCut;
        switch (param.startCorner) {
            case CORNER_LOWER_RIGHT:
                cx = x1;
                cy = y1;
                first = MOVE_DOWN;
                break;
            case CORNER_UPPER_LEFT:
                cx = x0;
                cy = y0;
                first = MOVE_UP;
                break;
            case CORNER_UPPER_RIGHT:
                cx = x0;
                cy = y1;
                first = MOVE_RIGHT;
                break;
            default:
                cx = x1;
                cy = y0;
                first = MOVE_LEFT;
                break;
        }
    } else {
        return 1;
    }

    int step = 0;
    while (cycle[step] != first)
        ++step;

    Bound left(x0, 1.0, p);
    Bound right(x1, -1.0, p);
    Bound bottom(y0, 1.0, p);
    Bound top(y1, -1.0, p);

    std::unique_ptr<CGeoPolyline> line = NewPatternLine();
    if (!line)
        return 0;
    for (;; step = (step + 1) % 4) {
        switch (cycle[step]) {
            case MOVE_RIGHT:
                right.Advance();
                if (Reaches(left.Value(), right.Value()))
                    return AddToWork(std::move(line));
                cx = right.Value();
                break;
            case MOVE_UP:
                top.Advance();
                if (Reaches(bottom.Value(), top.Value()))
                    return AddToWork(std::move(line));
                cy = top.Value();
                break;
            case MOVE_LEFT:
                left.Advance();
                if (Reaches(left.Value(), right.Value()))
                    return AddToWork(std::move(line));
                cx = left.Value();
                break;
            case MOVE_DOWN:
                bottom.Advance();
                if (Reaches(bottom.Value(), top.Value()))
                    return AddToWork(std::move(line));
                cy = bottom.Value();
                break;
        }
        if (!line->AddPoint(CVector(cx, cy, 0.0)))
            return 0;
    }
}

int CSpiralPath::MakeRoughPath() {
    return MakeDropCutterPath(1);
}

int CSpiralPath::MakeFinishPath() {
    return MakeDropCutterPath(0);
}

// Every segment of the one spiral polyline, in order; the base grouping
// writes them all into one output polyline.
int CSpiralPath::MakeEnvelopes() {
    if (work == nullptr || work->GetCount() == 0)
        return 1;
    const auto* line = dynamic_cast<const CGeoPolyline*>(work->GetAt(0));
    if (line == nullptr)
        return 1;
    for (int i = 0; i + 1 < line->points.GetSize(); ++i)
        if (!AddSegmentEnvelope(line->points[i], line->points[i + 1]))
            return 0;
    return 1;
}
