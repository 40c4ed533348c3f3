/*
 * Converts between the model's own axes and the axes the user sees, and keeps sizes in mm and
 * scales in percent in step. GetBaseExtents gives the extents at 100 percent, which callers pass
 * on as the base of SizeFieldRange and ApplySizeField. ModelAxisOrder gives the axis mapping by
 * which SyncAxisScale carries a scale through a turn. The functions keep no state between calls:
 * results go back as return values or into the caller's variables.
 */
#include "dialogs/setup/ModelSizeMath.h"

#include <algorithm>
#include <cmath>

#include "geometry/GeoMath.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"

namespace {

constexpr double kLengthMin = 0.1;     // mm
constexpr double kLengthMax = 9999.9;  // mm

// 0 or 1 for a rotation of 0/180 or 90/270 degrees, -1 for any other.
int QuarterTurns(double rotationZ) {
    // Compares with 0, 90, 180 and 270 only and does not wrap around: 270 gives 3 % 2 = 1, whereas
    // 360 or -90 falls through to -1.
    for (int q = 0; q < 4; ++q) {
        if (IsEqualTol(rotationZ, 90.0 * q))
            return q % 2;
    }
    return -1;
}

}  // namespace

int ModelAxisOrder(int topSurface, double rotationZ, int axes[3]) {
    const int quarter = QuarterTurns(rotationZ);
    // The caller's axes stay unwritten here, so the return value has to be checked before they are
    // used.
    if (quarter < 0)
        return 0;
    // The face turned up decides which model axis stands vertical; a
    // quarter turn about Z then exchanges the two horizontal ones.
    static const int upright[3][3] = {{0, 1, 2}, {0, 2, 1}, {2, 1, 0}};
    // Opposite faces share a row, because the mapping says which axis lies where and not which way
    // it points. A code outside 1 to 6 is treated like 1.
    const int* order = upright[topSurface == 3 || topSurface == 4   ? 1
                               : topSurface == 5 || topSurface == 6 ? 2
                                                                    : 0];
    // Top surface 3 with 90 degrees takes the row {0, 2, 1} and ends as {2, 0, 1}: the displayed X
    // shows the model's z, Y its x and Z its y.
    axes[0] = order[quarter ? 1 : 0];
    axes[1] = order[quarter ? 0 : 1];
    axes[2] = order[2];
    return 1;
}

void ModelPreviewAngles(int topSurface, double rotationZ, double angles[3]) {
    angles[0] = angles[1] = 0.0;
    // These angles must match the turns in GetBaseExtents, for instance 270 degrees here and 1.5
    // pi there for code 3; otherwise preview and size fields would disagree. Code 1 and unknown
    // codes turn nothing about X or Y.
    switch (topSurface) {
        case 2:
            angles[0] = 180.0;
            break;
        case 3:
            angles[0] = 270.0;
            break;
        case 4:
            angles[0] = 90.0;
            break;
        case 5:
            angles[1] = 90.0;
            break;
        case 6:
            angles[1] = 270.0;
            break;
        default:
            break;
    }
    angles[2] = rotationZ;
}

CVector GetBaseExtents(const CGeometry* model, int topSurface, double rotationZ) {
    if (!model || !model->geometryBox.valid)
        return CVector();
    // Two opposite corners are enough as long as the turns are multiples of 90 degrees, since the
    // box then stays parallel to the axes. A 10 x 20 x 30 box with top surface 3 and no Z rotation
    // gives 10 x 30 x 20.
    CVector a = model->geometryBox.min;
    CVector b = model->geometryBox.max;
    for (CVector* corner : {&a, &b}) {
        switch (topSurface) {
            case 2:
                RotateAboutX(*corner, GEO_PI);
                break;
            case 3:
                RotateAboutX(*corner, GEO_PI * 1.5);
                break;
            case 4:
                RotateAboutX(*corner, GEO_PI * 0.5);
                break;
            case 5:
                RotateAboutY(*corner, GEO_PI * 0.5);
                break;
            case 6:
                RotateAboutY(*corner, GEO_PI * 1.5);
                break;
            default:
                break;
        }
        RotateAboutZ(*corner, rotationZ * GEO_DEG_TO_RAD);
    }
    // A turn can swap the lower and the upper corner on an axis, hence the absolute values.
    return CVector(std::fabs(b.x - a.x), std::fabs(b.y - a.y), std::fabs(b.z - a.z));
}

void SizeFieldRange(int lengthMode, const CVector& base, double* minimum, double* maximum) {
    *minimum = kLengthMin;
    *maximum = kLengthMax;
    if (lengthMode)
        return;
    // Zero in smallest means that no usable axis has been found yet. If all axes are flat, the
    // length limits set above stay in force, and nothing is divided by zero.
    double smallest = 0.0, largest = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double e = Axis(base, i);
        if (IsZeroTol(e))
            continue;
        smallest = smallest > 0.0 ? std::min(smallest, e) : e;
        largest = std::max(largest, e);
    }
    // With extents from 50 to 200 mm the range is 0.1 / 50 * 100 = 0.2 to 9999.9 / 200 * 100 =
    // 4999.95 percent.
    if (smallest > 0.0) {
        *minimum = kLengthMin / smallest * 100.0;
        *maximum = kLengthMax / largest * 100.0;
    }
}

void ApplySizeField(int field, double value, int lengthMode, int keepRatio, const CVector& base,
                    CVector& size, CVector& scale) {
    CVector& edited = lengthMode ? size : scale;
    const bool hasField = field >= 0 && field < 3;
    if (!keepRatio && !hasField)
        return;  // nothing was edited
    if (hasField) {
        const double old = Axis(edited, field);
        // A zero old value gives no factor, so only the edited axis is set then. Otherwise, X
        // going from 100 to 200 in a size of 100, 50, 20 gives d = 2 and 200, 100, 40.
        if (keepRatio && !IsZeroTol(old)) {
            const double d = value / old;
            // The edited axis takes the value itself and not old * d, so that rounding cannot
            // alter what was entered.
            for (int j = 0; j < 3; ++j)
                Axis(edited, j) = j == field ? value : Axis(edited, j) * d;
        } else {
            Axis(edited, field) = value;
        }
    }
    for (int j = 0; j < 3; ++j) {
        if (!keepRatio && j != field)
            continue;  // only the edited axis changes
        const double e = Axis(base, j);
        if (IsZeroTol(e)) {
            // A flat axis has no scale of its own: it stays at 100 %.
            Axis(scale, j) = 100.0;
            // Also overwrites anything entered for this axis or scaled into it above.
            Axis(size, j) = 0.0;
        } else if (lengthMode) {
            // Size 50 on a base of 200 gives 25 percent; the other branch turns 25 percent back
            // into 50.
            Axis(scale, j) = Axis(size, j) / e * 100.0;
        } else {
            Axis(size, j) = Axis(scale, j) * 0.01 * e;
        }
    }
}

void SyncAxisScale(int apply, const CVector& boxExtents, int topSurface, double rotationZ,
                   double axisScale[3], CVector& size, CVector& scale) {
    int axes[3];
    if (!ModelAxisOrder(topSurface, rotationZ, axes))
        return;
    // Index i counts displayed axes, m the model's. With axisScale 200, 100, 100, a 10 x 20 x 30
    // box and 90 degrees about Z, applying gives scale 100, 200, 100 and size 20, 20, 30: the
    // doubled x has moved to the displayed Y.
    for (int i = 0; i < 3; ++i) {
        const int m = axes[i];
        if (apply) {
            Axis(scale, i) = axisScale[m];
            Axis(size, i) = axisScale[m] * 0.01 * Axis(boxExtents, m);
        } else {
            axisScale[m] = Axis(scale, i);
        }
    }
}
