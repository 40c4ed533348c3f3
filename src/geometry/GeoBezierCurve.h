#pragma once
// CGeoBezierCurve: a Bezier curve of the given degree over [0, 1] with
// degree + 1 control points.
//
// Stored block: the base block only. The control points are not part of the
// project file; a loaded curve keeps its stored polyline and re-tessellates
// to it.

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CGeoBezierCurve : public CGeoEntity {
public:
    CGeoBezierCurve() { CGeoBezierCurve::Init(); }

    // Type 7, degree 3; the control points are left as they are.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another Bezier curve, every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // Sum of the Bernstein terms through the matrix; the zero vector unless
    // there are exactly degree + 1 control points.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double ParamStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);

    int degree = 3;
    TVArray controlPoints;
    int keepStoredApproximation = 0;
};
