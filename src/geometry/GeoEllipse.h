#pragma once
// CGeoEllipse: an ellipse or elliptic arc in the XY plane of its centre,
// semi-axis a along X and b along Y, from startAngle to endAngle (the
// ellipse parameter, radians; the angle rule of the circle).
//
// Stored block: the base block only. The definition is not part of the
// project file; a loaded ellipse keeps its stored polyline and re-tessellates
// to it rather than to the default shape.

#include "geometry/GeoEntity.h"

class CGeoEllipse : public CGeoEntity {
public:
    CGeoEllipse() { CGeoEllipse::Init(); }

    // Type 6; semi-axes 10, angles 0; the centre is left as it is.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another ellipse, every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // centre + (a cos t, b sin t, 0) through the matrix; the zero vector
    // unless both semi-axes are positive.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double AngleStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);

    CVector centre;
    double semiAxisA = 10.0;
    double semiAxisB = 10.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    // 1 after a load: the approximation is all there is of the ellipse.
    int keepStoredApproximation = 0;

private:
    int BuildPolyline(const CGeoEntity* surface, int model);
};
