#pragma once
// The one geometric tolerance of the system and the three ways every real
// number comparison is written with it. Each form subtracts the tolerance and
// then compares against the same constant, so the effective margin is about
// twice the tolerance (0.00002). Results of sections feed the tool paths, so
// the forms are kept exactly as they are, never "simplified".

#include <cmath>

constexpr double GEO_TOLERANCE = 0.00001;

// a is zero within the tolerance.
inline bool IsZeroTol(double a) {
    return !(std::fabs(a) - GEO_TOLERANCE > GEO_TOLERANCE);
}

// a equals b within the tolerance.
inline bool IsEqualTol(double a, double b) {
    return !(std::fabs(a - b) - GEO_TOLERANCE > GEO_TOLERANCE);
}

// a is greater than b beyond the tolerance.
inline bool IsGreaterTol(double a, double b) {
    return (a - b) - GEO_TOLERANCE > GEO_TOLERANCE;
}

// a is less than b beyond the tolerance (the greater form with the operands swapped).
inline bool IsLessTol(double a, double b) {
    return IsGreaterTol(b, a);
}

// Angle constants. The system's pi has ten decimals, and the derived values
// are the stored doubles below (not recomputed from GEO_PI: e.g. GEO_PI / 2
// differs from GEO_HALF_PI in the last bit). Arithmetic uses them as they are
// so that tessellation steps and ring counts stay reproducible.
constexpr double GEO_PI = 3.1415926535;
constexpr double GEO_HALF_PI = 1.5707963267500002;
constexpr double GEO_QUARTER_PI = 0.7853981633750001;
constexpr double GEO_TWO_PI = 6.283185307000001;
constexpr double GEO_DEG_TO_RAD = 0.017453292519444445;
constexpr double GEO_RAD_TO_DEG = 57.29577951471995;
