#pragma once
// CGeoPlane: the cutting plane of every slice. Planes are axis-parallel
// (X, Y or Z = const); the general kind exists in files but every operation
// here refuses it. The plane maps points to its own 2-D coordinates, rejects
// boxes it cannot meet (so sections can skip whole entities) and intersects
// segments. Only the entity base block is stored.

#include <memory>

#include "geometry/Box.h"
#include "geometry/GeoEntity.h"
#include "geometry/Vector.h"

class CGeoLine;

// Plane kinds.
enum : int {
    GEO_PLANE_X = 1,  // x = const, 2-D coordinates (y, z)
    GEO_PLANE_Y = 2,  // y = const, 2-D coordinates (x, z)
    GEO_PLANE_Z = 3,  // z = const, 2-D coordinates (x, y)
    GEO_PLANE_GENERAL = 4,
};

class CGeoPlane : public CGeoEntity {
public:
    CGeoPlane();
    ~CGeoPlane() override;

    // Kind Y, limited, no boundary, limits in the empty form. Normal and
    // offset are left for SetAxisValue.
    void Init() override;
    // Base copy plus the plane's own fields (kind, limits, boundary copy...).
    int Copy(const CGeoEntity* src) override;
    int CopyFrom(const CGeoEntity* src) override;
    // The box of the limits when limited and the limits have a size; empty
    // otherwise.
    void UpdateBox() override;
    // A plane has no approximation of its own.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // The plane becomes {axis coordinate = v}; returns the kind.
    int SetAxisValue(double v);
    // The axis coordinate of every point of the plane (-offset).
    double GetValue() const { return -offset; }
    // p in 2-D plane coordinates (third component 0); zero for other kinds.
    CVector& ToPlane(CVector& out, const CVector& p) const;
    // The inverse of ToPlane; zero for other kinds.
    CVector& FromPlane(CVector& out, const CVector& q) const;
    // 1 when the plane cannot meet the box.
    int MissesBox(const TBox<double>& box) const;
    // 1 with out set to where the segment crosses the plane, else 0.
    int IntersectLine(const CGeoLine& line, CVector& out) const;
    // The same for the segment s to e (the form the facet section uses on
    // its edges without building line entities).
    int IntersectSegment(const CVector& s, const CVector& e, CVector& out) const;

    int kind = GEO_PLANE_Y;
    int limited = 1;
    CVector normal;
    double offset = 0.0;
    std::unique_ptr<CGeoEntity> boundary;  // the bounding curve of an imported plane
    TBox<double> limits;

private:
    // The coordinate of p on the plane's axis (kinds 1 to 3 only).
    double AxisOf(const CVector& p) const;
};
