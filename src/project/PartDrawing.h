#pragma once
// The pieces of a part's drawing that are plain arithmetic: where the
// part model's buffers are placed for a side and origin code, and how a
// cylindrical tool path (x, axis angle, radius) is shown in space.

#include "geometry/Vector.h"

class CGeoPolyline;

// The placement of the part model seen from side (1..6, 7 as 1): first the
// move that brings the model's box centre to the view's origin (by origin
// code), then the turn about X that shows the side from above, then the
// move back. In rotary mode only the turn by indexAngle (degrees) remains.
// size: extents of the part model's display box.
tagTMATRIX PartPlacement(const CVector& size, int originCode, int side, int rotary, double indexAngle);

// Where a cylindrical path point (x, angle in degrees, radius) lies.
CVector CylindricalToSpace(const CVector& p);

// Appends the shown points of a cylindrical path polyline to out. A
// surfacing path is subdivided by segment length over mean radius (so a
// long arc bends); each segment adds its start and its inner points and its
// end, so inner path points appear twice. A segment whose points coincide,
// whose mean radius is zero or not finite, or that would need more than a
// million points adds its start alone. Other kinds add every point once.
void AddCylindricalPoints(const CGeoPolyline& path, int surfacing, CGeoPolyline& out);
