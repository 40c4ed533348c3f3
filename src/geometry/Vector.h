#pragma once
// The value types of the geometry: the double-precision point/direction
// CVector (also a parameter pair (u, v, 0) in the surface code) and the
// single-precision tagTVECTOR used for vertex and normal data of the view.

#include <cmath>

#include "geometry/Tolerance.h"

class CVector {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr CVector() = default;
    constexpr CVector(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    // 1 when each component equals v's within the tolerance.
    int IsEqual(const CVector& v) const {
        return IsEqualTol(x, v.x) && IsEqualTol(y, v.y) && IsEqualTol(z, v.z) ? 1 : 0;
    }
    // 1 when each component is zero within the tolerance.
    int IsZero() const { return IsZeroTol(x) && IsZeroTol(y) && IsZeroTol(z) ? 1 : 0; }

    CVector operator-(const CVector& v) const { return CVector(x - v.x, y - v.y, z - v.z); }
    CVector operator+(const CVector& v) const { return CVector(x + v.x, y + v.y, z + v.z); }
    CVector operator*(double s) const { return CVector(x * s, y * s, z * s); }
    CVector& operator-=(const CVector& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    CVector& operator+=(const CVector& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    CVector& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    double Dot(const CVector& v) const { return x * v.x + y * v.y + z * v.z; }
    CVector Cross(const CVector& v) const {
        return CVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    double Length() const { return std::sqrt(x * x + y * y + z * z); }

    // Divides by the length unless the length is zero within the tolerance,
    // in which case the vector is left as it is.
    void Normalize() {
        const double len = Length();
        if (IsZeroTol(len))
            return;
        x /= len;
        y /= len;
        z /= len;
    }

    // Angle between the two directions in degrees, in [0, 180]. The cosine is
    // snapped to 0, 90 and 180 within the tolerance so that perpendicular
    // directions give exactly 90 rather than acos of a tiny value.
    double Angle(const CVector& v) const {
        const double p = Length() * v.Length();
        const double c = IsZeroTol(p) ? 1.0 : (x * v.x + y * v.y + z * v.z) / p;
        if (IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0))
            return 0.0;
        if (IsZeroTol(c))
            return 90.0;
        if (IsLessTol(c, -1.0) || IsEqualTol(c, -1.0))
            return 180.0;
        return std::acos(c) * GEO_RAD_TO_DEG;
    }
};

template <class T>
struct tagTVECTOR {
    T x = 0;
    T y = 0;
    T z = 0;

    constexpr tagTVECTOR() = default;
    constexpr tagTVECTOR(T ax, T ay, T az) : x(ax), y(ay), z(az) {}

    tagTVECTOR& operator-=(const tagTVECTOR& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    tagTVECTOR& operator+=(const tagTVECTOR& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }

    // The length is taken in double precision; a length zero within the
    // tolerance leaves the vector unchanged.
    void Normalize() {
        const double dx = x, dy = y, dz = z;
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (IsZeroTol(len))
            return;
        x = static_cast<T>(dx / len);
        y = static_cast<T>(dy / len);
        z = static_cast<T>(dz / len);
    }

    int IsZero() const { return IsZeroTol(x) && IsZeroTol(y) && IsZeroTol(z) ? 1 : 0; }

    // out = this x v. out may be this object or v.
    tagTVECTOR& Cross(tagTVECTOR& out, const tagTVECTOR& v) const {
        const T cx = y * v.z - z * v.y;
        const T cy = z * v.x - x * v.z;
        const T cz = x * v.y - y * v.x;
        out.x = cx;
        out.y = cy;
        out.z = cz;
        return out;
    }

    // Components zero within the tolerance become exactly 0 so that vertex
    // data carries no noise of the double computations.
    void SetFromCVector(const CVector& c) {
        x = IsZeroTol(c.x) ? T(0) : static_cast<T>(c.x);
        y = IsZeroTol(c.y) ? T(0) : static_cast<T>(c.y);
        z = IsZeroTol(c.z) ? T(0) : static_cast<T>(c.z);
    }
};
