/*
 * Moves and measures a list of points on behalf of the entity that holds them. Translation,
 * scaling and rotation share one loop that takes the step for a single point and rebuilds the
 * entity's box in the same pass. The matrix transform leaves the box alone, so the caller must
 * refresh it afterwards.
 */
#include "geometry/PointList.h"

#include "geometry/GeoEntity.h"
#include "geometry/GeoMath.h"

namespace {

template <class Op>
int MovePoints(CGeoEntity& entity, TVArray& points, Op op) {
    entity.box.MakeEmpty();
    const int n = points.GetSize();
    for (int i = 0; i < n; ++i) {
        op(points[i]);
        entity.box.Extend(points[i]);
    }
    return 1;
}

}  // namespace

void PointListUpdateBox(CGeoEntity& entity, const TVArray& points) {
    if (entity.GetApproximation() != nullptr) {
        // The qualified name bypasses virtual dispatch, so an override that calls this function
        // does not end up calling itself.
        entity.CGeoEntity::UpdateBox();
        return;
    }
    entity.box.MakeEmpty();
    const int n = points.GetSize();
    for (int i = 0; i < n; ++i)
        entity.box.Extend(points[i]);
}

int PointListTransform(TVArray& points, const TMatrix<double>* m) {
    // A null matrix leaves the points as they are and counts as success.
    if (m == nullptr)
        return 1;
    const int n = points.GetSize();
    for (int i = 0; i < n; ++i)
        m->TransformPoint(points[i], points[i]);
    return 1;
}

int PointListTranslate(CGeoEntity& entity, TVArray& points, const CVector& d) {
    return MovePoints(entity, points, [&](CVector& p) { p += d; });
}

// Scales about the origin, so points away from it also shift: x 10 with factor 2 becomes 20.
int PointListScale(CGeoEntity& entity, TVArray& points, const CVector& f) {
    return MovePoints(entity, points, [&](CVector& p) {
        p.x *= f.x;
        p.y *= f.y;
        p.z *= f.z;
    });
}

int PointListRotateX(CGeoEntity& entity, TVArray& points, double a) {
    return MovePoints(entity, points, [&](CVector& p) { RotateAboutX(p, a); });
}

int PointListRotateY(CGeoEntity& entity, TVArray& points, double a) {
    return MovePoints(entity, points, [&](CVector& p) { RotateAboutY(p, a); });
}

int PointListRotateZ(CGeoEntity& entity, TVArray& points, double a) {
    return MovePoints(entity, points, [&](CVector& p) { RotateAboutZ(p, a); });
}
