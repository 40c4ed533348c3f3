#pragma once
// The B-spline basis of the B-spline and NURBS curves and the NURBS surface.

#include "geometry/TArray.h"

// Fills out with the count + 1 basis values of the given order (degree + 1)
// at u, by the Cox-de Boor recursion; callers use the first count. A knot
// index outside the knot vector reads as 0.0 and a quotient whose divisor is
// zero within the tolerance as 0 (repeated knots add nothing). u equal to
// the end of the defined range (knot index count) belongs to the last
// non-empty span before it, so a clamped curve reaches its end point and a
// knot vector that runs on past the range (periodic form) does not vanish
// there. 0 when the lists cannot be had (out is then empty).
int EvalBasisFunctions(const TArray<double, double>& knots, int order, int count, double u,
                       TArray<double, double>& out);
