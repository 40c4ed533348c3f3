#pragma once
// The arithmetic of the model size page, free of any window: which model
// axis each displayed axis shows after the model was turned, the model's
// extents at 100 percent in that orientation, the range of the size fields
// and the recomputation of size and scale after one field was edited.

#include "geometry/Vector.h"

class CGeometry;

// Displayed X, Y, Z as model axes (0 x, 1 y, 2 z) for a top-surface code
// (1..6) and a Z rotation; 0 for a rotation other than 0, 90, 180 or 270.
int ModelAxisOrder(int topSurface, double rotationZ, int axes[3]);

// Degrees about X, Y and Z by which a model turned to the top-surface code
// and the Z rotation stands relative to its own axes.
void ModelPreviewAngles(int topSurface, double rotationZ, double angles[3]);

// The extents of the geometry box of model (as stored, before orientation
// and scale) turned to the top-surface code and the Z rotation; zero
// without a model or a valid box.
CVector GetBaseExtents(const CGeometry* model, int topSurface, double rotationZ);

// The range of the size fields: lengths 0.1 to 9999.9 mm; percentages at
// which the smallest extent would be 0.1 mm and the largest 9999.9 mm. An
// axis of zero extent does not count (it keeps 100 %).
void SizeFieldRange(int lengthMode, const CVector& base, double* minimum, double* maximum);

// Size and scale after field (0..2 for X..Z, -1 for none) was set to value.
// With the ratio kept the other axes follow the edited one; with no field
// only the derived vector (scale in length mode, size in scale mode) is
// made again. An axis of zero extent keeps 100 %.
void ApplySizeField(int field, double value, int lengthMode, int keepRatio, const CVector& base,
                    CVector& size, CVector& scale);

// Scale attached to the model's own axes, so that a scale differing per
// axis follows the model when it is turned. apply 1: size and scale of the
// displayed axes from axisScale (boxExtents: the model's extents at 100 %
// before turning); apply 0: axisScale from the displayed scale. Nothing
// happens for a Z rotation other than a multiple of 90 degrees.
void SyncAxisScale(int apply, const CVector& boxExtents, int topSurface, double rotationZ,
                   double axisScale[3], CVector& size, CVector& scale);

// A vector's component by index (0 x, 1 y, 2 z).
inline double& Axis(CVector& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
inline double Axis(const CVector& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
