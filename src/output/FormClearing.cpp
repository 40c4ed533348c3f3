#include "output/FormClearing.h"

#include <cfloat>
#include <cmath>

#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFrame.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Tolerance.h"
#include "output/CutData.h"

namespace {

// One full turn of the rotary axis, in the degrees that rotary path points
// carry as y.
constexpr double kFullTurn = 360.0;

// More passes or layers than this are no stock a machine holds: values
// that are not numbers or an interval next to nothing. The clearing fails
// rather than write them.
constexpr double kMaxSteps = 1.0e8;

double SideAngle(const CGeoFrame& frame) {
    return frame.sideAngle;
}

double SideAngle(const CGeoCylFrame& frame) {
    return frame.endAngle;
}

// The entry rules of the layer clearings: the frame to clear, or null with
// the clearing's result: 1 when there is nothing to clear (no form, an
// empty one, or a wall that does not lean out), 0 for a first entity of
// the other class.
template <class Frame>
const Frame* FrameToClear(const CCutData& writer, int& result) {
    const CGeometry* form = writer.GetFrameGeometry();
    result = 1;
    if (!form || form->GetCount() <= 0)
        return nullptr;
    const auto* frame = dynamic_cast<const Frame*>(form->GetAt(0));
    if (!frame) {
        result = 0;
        return nullptr;
    }
    return IsGreaterTol(SideAngle(*frame), 0.0) ? frame : nullptr;
}

tagRECT2D MovedIn(tagRECT2D r, double by) {
    r.x0 += by;
    r.y0 += by;
    r.x1 -= by;
    r.y1 -= by;
    return r;
}

// Coordinates of a series from start towards limit, one step apart; the
// coordinate that reaches or passes the limit is the limit and the last.
class CStepSeries {
public:
    CStepSeries(double start, double limit, double step)
        : m_start(start), m_limit(limit), m_dir(limit < start ? -1.0 : 1.0), m_step(step) {}
    // 0 when the series cannot be walked: it needs more than one step and
    // the step is not positive, or it would take more steps than any stock.
    int IsWalkable() const {
        if (Reaches(m_start))
            return 1;
        if (!IsGreaterTol(m_step, 0.0))
            return 0;
        return std::fabs(m_limit - m_start) / m_step < kMaxSteps ? 1 : 0;
    }
    // Coordinate j; last is set when it is the limit.
    double At(int j, bool& last) const {
        const double c = m_start + m_dir * static_cast<double>(j) * m_step;
        last = Reaches(c);
        return last ? m_limit : c;
    }

private:
    bool Reaches(double c) const { return m_dir > 0 ? !IsLessTol(c, m_limit) : !IsGreaterTol(c, m_limit); }

    double m_start;
    double m_limit;
    double m_dir;
    double m_step;
};

// The four bands between W and I, in the order of the start corner, each
// pass a move to its start and a cut to its end at height z, every point
// moved by offset.
int SidePasses(CCutData& writer, const tagRECT2D& w, const tagRECT2D& in, double z, const CVector& offset) {
    const OutputSettings& s = writer.Settings();
    const bool reversed = CCutData::IsReversedPathType(s.pathType) != 0;

    // Bands 0 -X, 1 +X (passes along Y), 2 -Y, 3 +Y (passes along X).
    struct Band {
        double wall, limit;
        bool skipped;
        bool alongY;
        double from, to;  // the run of every pass
    };
    const Band bands[4] = {
        {w.x0, in.x0, IsGreaterTol(w.x0, in.x0), true, reversed ? w.y0 : w.y1, reversed ? w.y1 : w.y0},
        {w.x1, in.x1, IsGreaterTol(in.x1, w.x1), true, reversed ? w.y1 : w.y0, reversed ? w.y0 : w.y1},
        {w.y0, in.y0, IsGreaterTol(w.y0, in.y0), false, reversed ? w.x1 : w.x0, reversed ? w.x0 : w.x1},
        {w.y1, in.y1, IsGreaterTol(in.y1, w.y1), false, reversed ? w.x0 : w.x1, reversed ? w.x1 : w.x0},
    };
    // Counter-clockwise round the area from the start corner, clockwise for
    // the reversed path types.
    static const int kOrder[2][4][4] = {
        {{2, 1, 3, 0}, {1, 3, 0, 2}, {0, 2, 1, 3}, {3, 0, 2, 1}},
        {{0, 3, 1, 2}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 2, 0, 3}},
    };
    const int corner = s.startCorner >= 1 && s.startCorner <= 4 ? s.startCorner - 1 : 0;

    for (int b : kOrder[reversed ? 1 : 0][corner]) {
        const Band& band = bands[b];
        if (band.skipped)
            continue;
        const CStepSeries passes(band.wall, band.limit, s.pathInterval);
        if (!passes.IsWalkable())
            return 0;
        bool last = false;
        for (int j = 0; !last; ++j) {
            const double c = passes.At(j, last);
            const CVector start = band.alongY ? CVector(c, band.from, z) : CVector(band.from, c, z);
            const CVector end = band.alongY ? CVector(c, band.to, z) : CVector(band.to, c, z);
            if (!writer.MoveTo(start + offset) || !writer.CutTo(end + offset))
                return 0;
        }
    }
    return 1;
}

// How far the cylinder frame's ends lean out at height z: the height above
// its base, at most its full height, times the tangent of the end angle.
double CylinderWallOffset(const CGeoCylFrame& frame, double z) {
    const double height = frame.radius;
    double h = z - frame.origin.z;
    if (!IsLessTol(h, height))
        h = height;
    return h * std::tan(frame.endAngle);
}

// Full turns at x = start, start ± step, ... up to limit, alternating
// 0 -> 360 and 360 -> 0, joined by cuts along X.
int RotaryEnd(CCutData& writer, double start, double limit, double step, double z) {
    const CStepSeries passes(start, limit, step);
    if (!passes.IsWalkable())
        return 0;
    bool last = false;
    for (int j = 0; !last; ++j) {
        const double x = passes.At(j, last);
        const bool forward = j % 2 == 0;
        const CVector from(x, forward ? 0.0 : kFullTurn, z);
        const CVector to(x, forward ? kFullTurn : 0.0, z);
        if (!(j == 0 ? writer.MoveTo(from) : writer.CutTo(from)) || !writer.CutTo(to))
            return 0;
    }
    return 1;
}

// The highest point of the tool path (untransformed); -DBL_MAX when it has
// no points.
double PathTop(const CCutData& writer) {
    double top = -DBL_MAX;
    const CGeometry* path = writer.GetToolPath();
    for (int i = 0; path && i < path->GetCount(); ++i) {
        const auto* poly = dynamic_cast<const CGeoPolyline*>(path->GetAt(i));
        for (int k = 0; poly && k < poly->GetCount(); ++k)
            top = std::fmax(top, poly->GetPoint(k).z);
    }
    return top;
}

// Model-to-machine offset of the clearing points: the origin offset with
// the path's Z shift.
CVector MachineOffset(const OutputSettings& s) {
    return CVector(s.originOffset.x, s.originOffset.y, s.originOffset.z + s.zShift);
}

}  // namespace

int CFormClearing::ClearFrameLayer(CCutData& writer, double z) {
    int result = 1;
    const CGeoFrame* frame = FrameToClear<CGeoFrame>(writer, result);
    if (!frame)
        return result;

    const OutputSettings& s = writer.Settings();
    // The part's margins in the order upper, lower, front, rear, left,
    // right; front and rear here are the ones that lie at -Y and +Y when
    // the part is cut from this surface.
    const double* m = s.margins;
    double front = 0.0, rear = 0.0;
    switch (s.cuttingSurface) {
        case 1:
            front = m[2], rear = m[3];
            break;
        case 2:
            front = m[3], rear = m[2];
            break;
        case 3:
            front = m[1], rear = m[0];
            break;
        case 4:
            front = m[0], rear = m[1];
            break;
        default:
            // No part is cut from the ends of the stock: there is no band to
            // guess for surfaces 5 and 6.
            return 0;
    }

    tagRECT2D wall;
    frame->GetRectAt(z - frame->origin.z, wall);
    const double r = s.toolRadius;
    const double k = s.finishMargin + r;
    tagRECT2D foot;
    frame->GetRect(foot);
    const tagRECT2D inner(foot.x0 + m[4] - k, foot.y0 + front - k, foot.x1 - m[5] + k, foot.y1 - rear + k);
    return SidePasses(writer, MovedIn(wall, r), inner, z, MachineOffset(s));
}

int CFormClearing::ClearCylinderLayer(CCutData& writer, double z) {
    int result = 1;
    const CGeoCylFrame* frame = FrameToClear<CGeoCylFrame>(writer, result);
    if (!frame)
        return result;

    const OutputSettings& s = writer.Settings();
    const double* m = s.margins;
    const double r = s.toolRadius;
    const double k = s.finishMargin + r;
    const double x0 = frame->origin.x;
    const double L = frame->length;
    const double H = frame->radius;
    const double g = CylinderWallOffset(*frame, z);
    const tagRECT2D wall(x0 - g + r, -H - m[2] - g + r, x0 + L + g - r, H + m[3] + g - r);
    const tagRECT2D inner(x0 + m[4] - k, -H - k, x0 + L - m[5] + k, H + k);
    return SidePasses(writer, wall, inner, z, CVector());
}

int CFormClearing::ClearRotaryLayer(CCutData& writer, double z) {
    int result = 1;
    const CGeoCylFrame* frame = FrameToClear<CGeoCylFrame>(writer, result);
    if (!frame)
        return result;

    const OutputSettings& s = writer.Settings();
    const double r = s.toolRadius;
    const double fm = s.finishMargin;
    const double x0 = frame->origin.x;
    const double L = frame->length;
    const double g = CylinderWallOffset(*frame, z);
    const double leftStart = x0 - g + r;
    const double leftLimit = x0 + s.margins[4] - r - fm;
    const double rightStart = x0 + L + g - r;
    const double rightLimit = x0 + L - s.margins[5] + fm + r;

    auto left = [&] {
        return IsGreaterTol(leftStart, leftLimit)
                   ? 1
                   : RotaryEnd(writer, leftStart, leftLimit, s.pathInterval, z);
    };
    auto right = [&] {
        return IsLessTol(rightStart, rightLimit)
                   ? 1
                   : RotaryEnd(writer, rightStart, rightLimit, s.pathInterval, z);
    };
    // Start corners 2 and 4 lie at the right end.
    if (s.startCorner == 2 || s.startCorner == 4)
        return right() && left() ? 1 : 0;
    return left() && right() ? 1 : 0;
}

int CFormClearing::BuildClearingSpiral(const CCutData& writer, CGeoPolyline& out) {
    out.Clear();
    const OutputSettings& s = writer.Settings();
    tagRECT2D area(s.cutBox.min.x, s.cutBox.min.y, s.cutBox.max.x, s.cutBox.max.y);

    // Within the sloped form the tool cannot reach past its wall.
    const CGeometry* form = writer.GetFrameGeometry();
    const auto* frame =
        form && form->GetCount() > 0 ? dynamic_cast<const CGeoFrame*>(form->GetAt(0)) : nullptr;
    if (frame && s.partRotary == 0) {
        tagRECT2D outline;
        frame->GetSlopeRect(outline);
        outline = MovedIn(outline, s.toolRadius);
        if (area.IsValid() && outline.IsValid())
            area = tagRECT2D(std::fmax(area.x0, outline.x0), std::fmax(area.y0, outline.y0),
                             std::fmin(area.x1, outline.x1), std::fmin(area.y1, outline.y1));
    }

    // The rings keep the counter-clockwise order; a reversed path type thus
    // starts one corner over in Y.
    const int start = CCutData::StartCornerIndex(s.startCorner, CCutData::IsReversedPathType(s.pathType));

    const double step = s.pathInterval;
    if (!IsGreaterTol(step, 0.0))
        return 0;
    const double span = std::fmin(area.x1 - area.x0, area.y1 - area.y0);
    if (!(span / step < kMaxSteps) || !std::isfinite(area.x0) || !std::isfinite(area.y0))
        return 0;
    for (int n = 0;; ++n) {
        const double c = static_cast<double>(n) * step;
        const double x0 = area.x0 + c, y0 = area.y0 + c, x1 = area.x1 - c, y1 = area.y1 - c;
        if (IsGreaterTol(x0, x1) || IsGreaterTol(y0, y1))
            return 1;
        const CVector corners[4] = {CVector(x0, y0, 0.0), CVector(x1, y0, 0.0), CVector(x1, y1, 0.0),
                                    CVector(x0, y1, 0.0)};
        for (int i = 0; i < 5; ++i)
            if (!out.AddPoint(corners[(start + i) % 4]))
                return 0;
    }
}

int CFormClearing::OutputPrePass(CCutData& writer) {
    CGeoPolyline spiral;
    if (!BuildClearingSpiral(writer, spiral) || spiral.GetCount() <= 0)
        return 0;
    const OutputSettings& s = writer.Settings();
    if (!IsGreaterTol(s.zStep, 0.0))
        return 0;

    const double top = s.cutBox.max.z;
    const double floor = std::fmax(s.finishMargin, PathTop(writer));
    if (!std::isfinite(top) || !((top - floor) / s.zStep < kMaxSteps))
        return 0;
    const CVector offset = MachineOffset(s);
    for (int n = 0;; ++n) {
        const double z = top - static_cast<double>(n) * s.zStep;
        if (!IsGreaterTol(z, floor))
            return 1;
        for (int i = 0; i < spiral.GetCount(); ++i) {
            const CVector p = spiral.GetPoint(i);
            const CVector q(p.x + offset.x, p.y + offset.y, z + offset.z);
            if (!(i == 0 ? writer.MoveTo(q) : writer.CutTo(q)))
                return 0;
        }
    }
}

IFormClearing& DefaultFormClearing() {
    static CFormClearing instance;
    return instance;
}
