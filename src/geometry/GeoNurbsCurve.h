#pragma once
// CGeoNurbsCurve: a rational B-spline curve (control points, one weight
// each, knot vector), tessellated over the part of [t0, t1] where it is
// defined.
//
// Stored block: the base block, then degree (int32), n (int32), n control
// points (3 doubles each), weight count (int32) and the weights, knot count
// (int32) and the knots, t0, t1 (doubles).

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CGeoNurbsCurve : public CGeoEntity {
public:
    CGeoNurbsCurve() { CGeoNurbsCurve::Init(); }

    // Type 10, degree 3, range [0, 1]; the lists are left as they are.
    void Init() override;
    // Loading checks the counts against each other: one weight per control
    // point and, for a curve with control points, a degree of at least 1
    // and degree + 1 knots more than control points (what every creator
    // makes). Anything else is a bad format.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    int CopyFrom(const CGeoEntity* src) override;
    // S / W through the matrix; the zero vector when the data do not allow an
    // evaluation or the weighted basis sum vanishes.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double ParamStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);
    // 1 when the weighted basis sum at u is non-zero beyond the tolerance.
    int IsDefinedAt(double u) const;
    // Moves t0 and t1 inwards (at most nine steps of 0.1 % of the range) to
    // where the curve is defined; the stored range changes with it.
    int FitRange();

    int degree = 3;
    TVArray controlPoints;
    TArray<double, double> weights;
    TArray<double, double> knots;
    double t0 = 0.0;
    double t1 = 1.0;

private:
    // Weighted point sum S and weight sum W at t; 0 when the data do not
    // allow an evaluation.
    int WeightedSums(double t, CVector& s, double& w) const;
};
