#include "dialogs/setup/ModelFrameMath.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"
#include "platform/NumText.h"

namespace {

constexpr double kMinDepth = 0.01;                // mm: the shallowest cut
constexpr double kMandrelClearance = 1.0;         // mm kept off the mandrel
constexpr double kFlatSecondMax = 1.0;            // mm: the unused second depth of one surface
constexpr double kMaxSlope = 1.0471975511666667;  // 60 degrees in radians
constexpr int kDefaultSlope = 10;                 // degrees

// The walls that stand on the margins: any of the four named is positive.
int AnyPositive(const double margins[FRAME_MARGIN_COUNT], int a, int b, int c, int d) {
    return IsPositiveMargin(margins[a]) || IsPositiveMargin(margins[b]) || IsPositiveMargin(margins[c]) ||
           IsPositiveMargin(margins[d]);
}

// Margins around the top face (left, right, front, rear) and around the
// front face (left, right, upper, lower).
int TopWallsStand(const double m[FRAME_MARGIN_COUNT]) {
    return AnyPositive(m, FRAME_MARGIN_LEFT, FRAME_MARGIN_RIGHT, FRAME_MARGIN_FRONT, FRAME_MARGIN_REAR);
}
int FrontWallsStand(const double m[FRAME_MARGIN_COUNT]) {
    return AnyPositive(m, FRAME_MARGIN_LEFT, FRAME_MARGIN_RIGHT, FRAME_MARGIN_UPPER, FRAME_MARGIN_LOWER);
}
int EndWallsStand(const double m[FRAME_MARGIN_COUNT]) {
    return IsPositiveMargin(m[FRAME_MARGIN_LEFT]) || IsPositiveMargin(m[FRAME_MARGIN_RIGHT]);
}

// Flat work, or a rotary unit that centres the work without a mandrel: the
// walls around each face; otherwise only the end walls of the cylinder.
int AllWalls(const tagFRAMERULES& r) {
    return !r.rotary || r.centeringNoMandrel;
}

// A minimum raised to the shallowest cut.
double AtLeastMinDepth(double v) {
    return IsGreaterTol(kMinDepth, v) ? kMinDepth : v;
}

}  // namespace

int IsPositiveMargin(double v) {
    return IsGreaterTol(v, 0.0) ? 1 : 0;
}

double RoundTwoDecimals(double v) {
    return StrToDoubleC(FormatC("%.*f", 2, v).c_str());
}

void ComputeAutoMargins(const tagFRAMERULES& r, double margins[FRAME_MARGIN_COUNT]) {
    const double m = RoundTwoDecimals(r.maxTool + 0.5);
    double sides = m, ends = m, caps = 0.0;
    if (!r.hasRotaryAxis) {
        caps = r.surfaces == 4 ? m : 0.0;
    } else if (r.surfaces != 1) {
        sides = ends = 0.0;
    } else if (r.rotary) {
        // Around the axis the stock is the cylinder: only its ends, and
        // those only when a mandrel holds the work.
        sides = 0.0;
        ends = IsPositiveMargin(r.mandrel) ? m : 0.0;
    }
    margins[FRAME_MARGIN_UPPER] = margins[FRAME_MARGIN_LOWER] = caps;
    margins[FRAME_MARGIN_FRONT] = margins[FRAME_MARGIN_REAR] = sides;
    margins[FRAME_MARGIN_LEFT] = margins[FRAME_MARGIN_RIGHT] = ends;
}

void ClearUnsupportedSlopes(const tagFRAMERULES& r, const double margins[FRAME_MARGIN_COUNT],
                            int slopes[FRAME_SURFACES]) {
    if (AllWalls(r)) {
        if (!TopWallsStand(margins)) {
            slopes[FRAME_TOP] = 0;
            if (r.surfaces > 1)
                slopes[FRAME_BOTTOM] = 0;
        }
        if (r.surfaces == 4 && !FrontWallsStand(margins))
            slopes[FRAME_FRONT] = slopes[FRAME_BACK] = 0;
    } else if (!EndWallsStand(margins)) {
        slopes[FRAME_TOP] = 0;
    }
}

void ResetSlopes(const tagFRAMERULES& r, const double margins[FRAME_MARGIN_COUNT], int slopes[FRAME_SURFACES],
                 int& makeSloped) {
    ClearUnsupportedSlopes(r, margins, slopes);
    if (std::all_of(slopes, slopes + FRAME_SURFACES, [](int a) { return a < 1; }))
        makeSloped = 0;
}

void SlopeEnabling(const tagFRAMERULES& r, const double margins[FRAME_MARGIN_COUNT], int makeSloped,
                   int enabled[FRAME_SURFACES]) {
    const int on = makeSloped == 1;
    if (AllWalls(r)) {
        enabled[FRAME_TOP] = on && TopWallsStand(margins);
        enabled[FRAME_BOTTOM] = enabled[FRAME_TOP] && r.surfaces >= 2;
        enabled[FRAME_FRONT] = enabled[FRAME_BACK] = on && r.surfaces == 4 && FrontWallsStand(margins);
    } else {
        enabled[FRAME_TOP] = on && EndWallsStand(margins);
        enabled[FRAME_BOTTOM] = enabled[FRAME_FRONT] = enabled[FRAME_BACK] = 0;
    }
}

void DefaultSlopes(const tagFRAMERULES& r, const double margins[FRAME_MARGIN_COUNT],
                   int slopes[FRAME_SURFACES]) {
    std::fill(slopes, slopes + FRAME_SURFACES, 0);
    if (AllWalls(r)) {
        const int top = TopWallsStand(margins);
        slopes[FRAME_TOP] = top ? kDefaultSlope : 0;
        slopes[FRAME_BOTTOM] = top && r.surfaces > 1 ? kDefaultSlope : 0;
        const int front = r.surfaces == 4 && FrontWallsStand(margins);
        slopes[FRAME_FRONT] = slopes[FRAME_BACK] = front ? kDefaultSlope : 0;
    } else {
        slopes[FRAME_TOP] = EndWallsStand(margins) ? kDefaultSlope : 0;
    }
}

double SlopeReach(double h, double degrees) {
    if (IsZeroTol(h))
        return 0.0;
    double a = degrees * GEO_DEG_TO_RAD;
    if (IsGreaterTol(a, kMaxSlope))
        a = kMaxSlope;
    return h * std::tan(a);
}

tagFRAMEAREA ComputeFrameArea(int surfaces, const CVector& e, const double margins[FRAME_MARGIN_COUNT],
                              const double depths[FRAME_SURFACES], const int slopes[FRAME_SURFACES]) {
    // Only the wider of two opposite walls counts.
    const auto wider = [&](double base, int first, int second) {
        return std::max(base + 2.0 * SlopeReach(depths[first], slopes[first]),
                        base + 2.0 * SlopeReach(depths[second], slopes[second]));
    };
    tagFRAMEAREA area;
    area.width =
        wider(margins[FRAME_MARGIN_LEFT] + margins[FRAME_MARGIN_RIGHT] + e.x, FRAME_TOP, FRAME_BOTTOM);
    area.depth =
        wider(margins[FRAME_MARGIN_FRONT] + margins[FRAME_MARGIN_REAR] + e.y, FRAME_TOP, FRAME_BOTTOM);
    const double z = e.z + margins[FRAME_MARGIN_LOWER] + margins[FRAME_MARGIN_UPPER];
    area.height = surfaces == 1 ? depths[FRAME_TOP] : surfaces == 2 ? z : wider(z, FRAME_FRONT, FRAME_BACK);
    return area;
}

double CylDepthMaximum(double radius, double mandrel) {
    if (!IsPositiveMargin(mandrel))
        return radius;
    const double maximum = radius - mandrel / 2.0 - kMandrelClearance;
    return IsGreaterTol(maximum, kMinDepth) ? maximum : kMinDepth;
}

tagDEPTHRANGES FlatDepthRanges(double h, int surfaces, int rotary, double radius, double mandrel, double& d1,
                               double d2) {
    tagDEPTHRANGES r;
    r.overlap = surfaces == 1 ? 0.0 : d2 - (h - d1);
    if (rotary) {
        r.max1 = CylDepthMaximum(radius, mandrel);
        if (IsGreaterTol(d1, r.max1))
            d1 = r.max1;
        r.min1 = kMinDepth;
        r.max2 = kFlatSecondMax;
        r.min2 = 0.0;
        return r;
    }
    r.max1 = h;
    if (surfaces == 1) {
        r.min1 = kMinDepth;
        r.max2 = kFlatSecondMax;
        r.min2 = 0.0;
    } else {
        // The two cuts of a pair always meet: d1 + d2 >= h.
        r.min1 = AtLeastMinDepth(h - d2);
        r.max2 = h;
        r.min2 = AtLeastMinDepth(h - d1);
        r.min2 = std::min(r.min2, r.max2);
    }
    // A part thinner than the shallowest cut: its height is the only depth
    // left, rather than a range that refuses every value.
    r.min1 = std::min(r.min1, r.max1);
    return r;
}

void CenterDepths(double h, int surfaces, double& d1, double& d2) {
    d1 = h / 2.0;
    d2 = surfaces == 1 ? 0.0 : h - d1;
    // Shown with two decimals the halves must still cover the part.
    if (IsGreaterTol(h, RoundTwoDecimals(d1) + RoundTwoDecimals(d2))) {
        d1 = RoundTwoDecimals(d1 + 0.005);
        d2 = RoundTwoDecimals(d2 + 0.005);
    }
}
