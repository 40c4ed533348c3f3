#pragma once
// Small pure helpers of the kernel: 2-D orientation, integer powers and
// binomials, safe division and rotation of a point about a principal axis.

#include <cmath>

#include "geometry/Tolerance.h"
#include "geometry/Vector.h"

// Twice the signed area of the triangle c, a, b in the XY plane; positive
// when b lies counter-clockwise of a as seen from c.
inline double Orient2D(const CVector& a, const CVector& b, const CVector& c) {
    return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
}

// Repeated multiplication (or division for negative n), not std::pow, so the
// results match the tessellation's step arithmetic bit for bit.
inline double Power(double x, int n) {
    double r = 1.0;
    if (n > 0)
        for (int i = 0; i < n; ++i)
            r *= x;
    else
        for (int i = 0; i < -n; ++i)
            r /= x;
    return r;
}

// a / b, or 0.0 when b is zero within the tolerance.
inline double SafeDivide(double a, double b) {
    return IsZeroTol(b) ? 0.0 : a / b;
}

inline int Factorial(int n) {
    int r = 1;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}

// n (n - 1) ... (n - k + 1); 1 for k <= 0.
inline int FallingFactorial(int n, int k) {
    int r = 1;
    for (int i = 0; i < k; ++i)
        r *= n - i;
    return r;
}

inline int Binomial(int n, int k) {
    return FallingFactorial(n, k) / Factorial(k);
}

// Rotations in place by a radians; each returns a copy of the result.
inline CVector RotateAboutX(CVector& v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double y = v.y * c - v.z * s;
    const double z = v.y * s + v.z * c;
    v.y = y;
    v.z = z;
    return v;
}

inline CVector RotateAboutY(CVector& v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double x = v.x * c + v.z * s;
    const double z = v.z * c - v.x * s;
    v.x = x;
    v.z = z;
    return v;
}

inline CVector RotateAboutZ(CVector& v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double x = v.x * c - v.y * s;
    const double y = v.x * s + v.y * c;
    v.x = x;
    v.y = y;
    return v;
}
