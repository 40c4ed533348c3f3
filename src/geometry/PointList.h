#pragma once
// Point-list operations shared by the entities that are a list of points:
// the polyline (its points) and the polygon mesh (its vertices). They touch
// only the points and the entity's box.

#include "geometry/TArray.h"
#include "geometry/TMatrix.h"
#include "geometry/Vector.h"

class CGeoEntity;

// With an approximation, the base entity box (from the approximation);
// otherwise the box of the points (empty and invalid for no points).
void PointListUpdateBox(CGeoEntity& entity, const TVArray& points);
// Every point mapped through m; the box is not rebuilt. 1.
int PointListTransform(TVArray& points, const TMatrix<double>* m);
// The box is emptied, then every point is moved and extends it. 1.
int PointListTranslate(CGeoEntity& entity, TVArray& points, const CVector& d);
int PointListScale(CGeoEntity& entity, TVArray& points, const CVector& f);
int PointListRotateX(CGeoEntity& entity, TVArray& points, double a);  // radians
int PointListRotateY(CGeoEntity& entity, TVArray& points, double a);
int PointListRotateZ(CGeoEntity& entity, TVArray& points, double a);
