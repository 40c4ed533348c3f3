#pragma once
// The arithmetic of the "Modeling Form" sheet, without a window: automatic
// margins, which slopes the margins allow, the slope defaults, the resulting
// cutting area and the ranges of the depth fields.

#include "geometry/Vector.h"

// Margin slots, in the order the part keeps them.
enum : int {
    FRAME_MARGIN_UPPER = 0,
    FRAME_MARGIN_LOWER = 1,
    FRAME_MARGIN_FRONT = 2,
    FRAME_MARGIN_REAR = 3,
    FRAME_MARGIN_LEFT = 4,
    FRAME_MARGIN_RIGHT = 5,
    FRAME_MARGIN_COUNT = 6,
};

// Slope and depth slots: the cutting surfaces top, bottom, front, back.
enum : int { FRAME_TOP = 0, FRAME_BOTTOM = 1, FRAME_FRONT = 2, FRAME_BACK = 3, FRAME_SURFACES = 4 };

// What the rules read of the machine and the part.
struct tagFRAMERULES {
    int surfaces = 1;            // S: 1, 2 or 4 cutting surfaces
    int rotary = 0;              // the part is worked all around on the rotary axis
    int hasRotaryAxis = 0;       // the current machine option has a rotary axis
    int centeringNoMandrel = 0;  // the rotary unit centres the work without a mandrel
    double mandrel = 0.0;        // the rotary unit's mandrel diameter (mm), 0 without one
    double maxTool = 0.0;        // the current spindle's largest tool diameter (mm)
};

// v beyond the common tolerance above zero.
int IsPositiveMargin(double v);
// v printed with two decimals and read back (C locale).
double RoundTwoDecimals(double v);

// The automatic margins: the largest tool plus half a millimetre on the sides
// that can be cut.
void ComputeAutoMargins(const tagFRAMERULES& rules, double margins[FRAME_MARGIN_COUNT]);

// Clears the slopes whose walls have no margin to stand on.
void ClearUnsupportedSlopes(const tagFRAMERULES& rules, const double margins[FRAME_MARGIN_COUNT],
                            int slopes[FRAME_SURFACES]);
// After a margin change: the unsupported slopes cleared, make sloped cleared
// when no slope is left.
void ResetSlopes(const tagFRAMERULES& rules, const double margins[FRAME_MARGIN_COUNT],
                 int slopes[FRAME_SURFACES], int& makeSloped);
// Which slope fields may be edited.
void SlopeEnabling(const tagFRAMERULES& rules, const double margins[FRAME_MARGIN_COUNT], int makeSloped,
                   int enabled[FRAME_SURFACES]);
// The angles "Make sloped" gives: 10 degrees on each wall that can slope.
void DefaultSlopes(const tagFRAMERULES& rules, const double margins[FRAME_MARGIN_COUNT],
                   int slopes[FRAME_SURFACES]);

// How far a wall of height h sloped at a degrees reaches out at its foot
// (the angle taken at most 60 degrees).
double SlopeReach(double h, double degrees);

struct tagFRAMEAREA {
    double width = 0.0, depth = 0.0, height = 0.0;
};
// The stock around a part of extents e: margins, and each sloped wall
// widening the stock by its reach on both sides.
tagFRAMEAREA ComputeFrameArea(int surfaces, const CVector& e, const double margins[FRAME_MARGIN_COUNT],
                              const double depths[FRAME_SURFACES], const int slopes[FRAME_SURFACES]);

struct tagDEPTHRANGES {
    double min1 = 0.0, max1 = 0.0, min2 = 0.0, max2 = 0.0;
    double overlap = 0.0;
};
// The deepest cut around the axis: 1 mm off a mandrel of diameter mandrel,
// at least 0.01; the whole radius without a mandrel.
double CylDepthMaximum(double radius, double mandrel);
// The ranges of the first and second depth of a flat pair over a part of
// height h; in rotary mode the first depth is measured from the radius and
// capped there (d1 may be lowered).
tagDEPTHRANGES FlatDepthRanges(double h, int surfaces, int rotary, double radius, double mandrel, double& d1,
                               double d2);
// Both depths meeting in the middle of h, rounded up where two decimals would
// leave a gap between them.
void CenterDepths(double h, int surfaces, double& d1, double& d2);
