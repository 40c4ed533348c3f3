#pragma once
// CGeoBSplineCurve: a non-rational B-spline curve of the given degree over
// its knot vector, tessellated over [t0, t1].
//
// Stored block: the base block only. The definition is not part of the
// project file; a loaded curve keeps its stored polyline and re-tessellates
// to it.

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CGeoBSplineCurve : public CGeoEntity {
public:
    CGeoBSplineCurve() { CGeoBSplineCurve::Init(); }

    // Type 8, degree 3, range [0, 1]; the lists are left as they are.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another B-spline curve, every own field.
    int CopyFrom(const CGeoEntity* src) override;
    // Sum of basis x control point through the matrix; the zero vector for a
    // degree below 1 or fewer than two control points. t is not clamped.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double ParamStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);

    int degree = 3;
    TVArray controlPoints;
    TArray<double, double> knots;
    double t0 = 0.0;
    double t1 = 1.0;
    int keepStoredApproximation = 0;
};
