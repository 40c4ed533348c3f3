#pragma once
// Axis-aligned box of two corners and a valid flag, and the region codes of
// a point against a box or an XY rectangle.

#include <cfloat>

#include "geometry/Tolerance.h"
#include "geometry/Vector.h"

template <class T>
class TBox {
public:
    CVector min;
    CVector max;
    int valid = 0;

    // min = (v, v, v), max = (-v, -v, -v), invalid. TBox(0) is the zero box,
    // TBox(DBL_MAX) the empty form that accumulation starts from. 0.0 - v
    // rather than -v: the zero box is stored as +0.0, not -0.0.
    explicit TBox(double v = 0.0) : min(v, v, v), max(0.0 - v, 0.0 - v, 0.0 - v) {}

    // The empty form: min +DBL_MAX, max -DBL_MAX, invalid.
    void MakeEmpty() {
        min = CVector(DBL_MAX, DBL_MAX, DBL_MAX);
        max = CVector(-DBL_MAX, -DBL_MAX, -DBL_MAX);
        valid = 0;
    }

    // Plain comparisons, no tolerance; the box is not reset first.
    void Extend(const CVector& p) {
        valid = 1;
        if (p.x < min.x)
            min.x = p.x;
        if (p.x > max.x)
            max.x = p.x;
        if (p.y < min.y)
            min.y = p.y;
        if (p.y > max.y)
            max.y = p.y;
        if (p.z < min.z)
            min.z = p.z;
        if (p.z > max.z)
            max.z = p.z;
    }

    // 1 when invalid or when every extent is zero within the tolerance.
    int IsEmpty() const {
        if (valid == 0)
            return 1;
        return IsZeroTol(max.x - min.x) && IsZeroTol(max.y - min.y) && IsZeroTol(max.z - min.z) ? 1 : 0;
    }

    CVector& GetSize(CVector& out) const {
        out = valid ? max - min : CVector();
        return out;
    }
};

// Region code of p against the box, each test beyond the tolerance. The z
// bits are in this order on purpose: below is 0x20, above 0x10.
inline int GetBoxOutcode(const CVector& p, const TBox<double>& box) {
    int code = 0;
    if (IsLessTol(p.x, box.min.x))
        code |= 0x01;
    else if (IsGreaterTol(p.x, box.max.x))
        code |= 0x02;
    if (IsLessTol(p.y, box.min.y))
        code |= 0x04;
    else if (IsGreaterTol(p.y, box.max.y))
        code |= 0x08;
    if (IsLessTol(p.z, box.min.z))
        code |= 0x20;
    else if (IsGreaterTol(p.z, box.max.z))
        code |= 0x10;
    return code;
}

// The same for the XY rectangle lo..hi; the y bits take the values that the
// box code gives z (below 0x20, above 0x10), which the segment clipper tests.
inline int GetRectOutcode(const CVector& p, const CVector& lo, const CVector& hi) {
    int code = 0;
    if (IsLessTol(p.x, lo.x))
        code |= 0x01;
    else if (IsGreaterTol(p.x, hi.x))
        code |= 0x02;
    if (IsLessTol(p.y, lo.y))
        code |= 0x20;
    else if (IsGreaterTol(p.y, hi.y))
        code |= 0x10;
    return code;
}
