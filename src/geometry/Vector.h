#pragma once
// The value types of the geometry: the double-precision point/direction
// CVector (also a parameter pair (u, v, 0) in the surface code) and the
// single-precision tagTVECTOR used for vertex and normal data of the view,
// and tagTMATRIX, the view's float matrix.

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

    T Length() const { return std::sqrt(x * x + y * y + z * z); }
    T Dot(const tagTVECTOR& v) const { return x * v.x + y * v.y + z * v.z; }

    // out = this x v (the same product as Cross, arguments in the other
    // order). out may be this object or v.
    tagTVECTOR& CrossTo(const tagTVECTOR& v, tagTVECTOR& out) const { return Cross(out, v); }

    // 1 when each component equals v's within the tolerance.
    int Equals(const tagTVECTOR& v) const {
        return IsEqualTol(x, v.x) && IsEqualTol(y, v.y) && IsEqualTol(z, v.z) ? 1 : 0;
    }

    // Angle between the two directions in degrees. The cosine is snapped to
    // exactly 0, 90 and 180 degrees within the tolerance, and a zero vector
    // gives 0, so parallel and perpendicular directions never carry the
    // noise of acos near its ends. The factor is the view's single-precision
    // one, kept as it is so that angles match those of the drawn data.
    T AngleTo(const tagTVECTOR& v) const {
        const T p = Length() * v.Length();
        const T c = IsZeroTol(p) ? T(1) : Dot(v) / p;
        if (IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0))
            return T(0);
        if (IsZeroTol(c))
            return T(90);
        if (IsLessTol(c, -1.0) || IsEqualTol(c, -1.0))
            return T(180);
        return static_cast<T>(std::acos(c) * T(57.295776));
    }

    // Components zero within the tolerance become exactly 0 so that vertex
    // data carries no noise of the double computations.
    void SetFromCVector(const CVector& c) {
        x = IsZeroTol(c.x) ? T(0) : static_cast<T>(c.x);
        y = IsZeroTol(c.y) ? T(0) : static_cast<T>(c.y);
        z = IsZeroTol(c.z) ? T(0) : static_cast<T>(c.z);
    }
};

// The 4 x 4 single-precision matrix of the view: column-major, element (row
// r, column c) at index c * 4 + r, the translation in elements 12 to 14. Read
// as rows instead, the same 16 floats are the row-vector form p' = p M that
// the camera uses, so both views share one memory layout.
struct tagTMATRIX {
    float m[16];

    tagTMATRIX() { SetIdentity(); }

    float& At(int r, int c) { return m[c * 4 + r]; }
    float At(int r, int c) const { return m[c * 4 + r]; }

    void SetIdentity() {
        for (int i = 0; i < 16; ++i)
            m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }

    // Rotation about +Z by angle radians: x' = cos x - sin y, y' = sin x + cos y.
    void SetRotationZ(float angle) {
        SetIdentity();
        const float c = std::cos(angle), s = std::sin(angle);
        m[0] = c;
        m[1] = s;
        m[4] = -s;
        m[5] = c;
    }

    // Right-handed rotation about the unit axis u by angle radians. An axis
    // of length 0 leaves c times the identity in the upper 3 x 3 part.
    void SetRotationAxis(const tagTVECTOR<float>& u, float angle) {
        const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
        for (float& e : m)
            e = 0.0f;
        m[0] = c + u.x * u.x * t;
        m[1] = u.x * u.y * t + u.z * s;
        m[2] = u.x * u.z * t - u.y * s;
        m[4] = u.x * u.y * t - u.z * s;
        m[5] = c + u.y * u.y * t;
        m[6] = u.y * u.z * t + u.x * s;
        m[8] = u.x * u.z * t + u.y * s;
        m[9] = u.y * u.z * t - u.x * s;
        m[10] = c + u.z * u.z * t;
        m[15] = 1.0f;
    }

    // out = M (p, 1) without perspective division. out may be p.
    void TransformPoint(tagTVECTOR<float>& out, const tagTVECTOR<float>& p) const {
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        out.x = x;
        out.y = y;
        out.z = z;
    }
};
