#pragma once
// Margins of the contour-line path's level work (slope zones, raster runs,
// tracing). They are wider than the common tolerance on purpose: the raster
// heights come from a drop-cutter pass and carry its rounding, and a level
// must not split on it.

// A raster height this close to a level (strictly) counts as lying on it.
constexpr double CP_LEVEL_SNAP = 0.001;
// Zone edges this close count as one (slope envelope cuts and snaps).
constexpr double CP_ZONE_MARGIN = 0.001;
// A Y run end this far outside a step's Y range still counts as its crossing.
constexpr double CP_CROSSING_WINDOW = 0.01;
// A point this close to the chord of its neighbours, turning by less than
// CP_SMOOTH_ANGLE degrees, is replaced by the next point.
constexpr double CP_SMOOTH_DISTANCE = 0.002;
constexpr double CP_SMOOTH_ANGLE = 1.0;
// Traced contours smaller than this in both X and Y are dropped.
constexpr double CP_MIN_CONTOUR_EXTENT = 0.1;
// The lower bound of a slope-adaptive level step: a tenth of the step-down,
// but never below CP_MIN_LEVEL_STEP.
constexpr double CP_MIN_STEP_FACTOR = 0.1;
constexpr double CP_MIN_LEVEL_STEP = 0.01;
// Facet inclinations are rounded down to this many degrees.
constexpr double CP_SLOPE_QUANTUM = 5.0;
