#pragma once
// Angular steps of the analytic surfaces' tessellations, from the entity's
// resolution (larger is coarser) and a radius. The step counts decide the
// vertices of the cutters' solids and so the tool paths: the arithmetic is
// kept in this exact order.

#include <cmath>

#include "geometry/Tolerance.h"

constexpr double GEO_FOUR_DEGREES = 4 * GEO_DEG_TO_RAD;
constexpr double GEO_THIRTY_DEGREES = 30 * GEO_DEG_TO_RAD;

// span cut into n = ceil(span / piece) equal parts, at least `least` of them.
inline double SurfaceStep(double span, double piece, int least) {
    double n = std::ceil(span / piece);
    if (n < least)
        n = least;
    return span / n;
}

// Cylinders, cones and the radius surface: finer on larger radii, as the
// chord error grows with the radius. 30 degrees when the resolution or the
// radius is not positive (as for the two below).
inline double RevolveAngleStep(double resolution, double radius) {
    if (!IsGreaterTol(resolution, 0.0) || !IsGreaterTol(radius, 0.0))
        return GEO_THIRTY_DEGREES;
    return SurfaceStep(GEO_TWO_PI, (resolution * GEO_FOUR_DEGREES) / std::sqrt(radius), 4);
}

// Spheres multiply by the root of the radius where the others divide by it,
// so large spheres are coarse; the cutters' balls are small.
inline double SphereAngleStep(double resolution, double radius) {
    if (!IsGreaterTol(resolution, 0.0) || !IsGreaterTol(radius, 0.0))
        return GEO_THIRTY_DEGREES;
    return SurfaceStep(GEO_TWO_PI, std::sqrt(radius) * resolution * GEO_FOUR_DEGREES, 4);
}

// The quarter circle of a corner radius.
inline double CornerAngleStep(double resolution, double cornerRadius) {
    if (!IsGreaterTol(resolution, 0.0) || !IsGreaterTol(cornerRadius, 0.0))
        return GEO_THIRTY_DEGREES;
    return SurfaceStep(GEO_HALF_PI, (resolution * GEO_FOUR_DEGREES) / std::sqrt(cornerRadius), 3);
}

// v reaches b: exceeds it or equals it within the tolerance.
inline bool ReachesTol(double v, double b) {
    return IsGreaterTol(v, b) || IsEqualTol(v, b);
}
