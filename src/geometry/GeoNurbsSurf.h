#pragma once
// CGeoNurbsSurf: a rational B-spline surface. controlPoints and weights have
// one row per basis function in u and one column per basis function in v;
// [uMin, uMax] x [vMin, vMax] is the rectangle evaluated and tessellated.
//
// Stored block: the base block, then degreeU, degreeV (int32), the control
// net (int32 rows, int32 cols, points row by row, 3 doubles each), the
// weights (int32 rows, int32 cols, doubles row by row), knotsU and knotsV
// (int32 count and doubles each), uMin, uMax, vMin, vMax (doubles).

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"
#include "geometry/TMatrix.h"

class CGeoNurbsSurf : public CGeoEntity {
public:
    CGeoNurbsSurf() { CGeoNurbsSurf::Init(); }
    ~CGeoNurbsSurf() override;

    // Type 28, degrees 3, rectangle [0, 1] x [0, 1]; the nets are left as
    // they are.
    void Init() override;
    // Loading checks the nets against each other: weights of the control
    // net's shape and, for a non-empty net, degrees of at least 1 and
    // degree + 1 knots more than basis functions in each direction (what
    // every creator makes). Anything else is a bad format.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    int CopyFrom(const CGeoEntity* src) override;
    // u and v clamped to the rectangle; the zero vector for inconsistent
    // nets; S itself (not divided, not mapped) when the weight sum vanishes.
    CVector EvalSurface(double u, double v) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double UStep() const;
    double VStep() const;

    int degreeU = 3;
    int degreeV = 3;
    TMatrix<CVector> controlPoints;
    TMatrix<double> weights;
    TArray<double, double> knotsU;
    TArray<double, double> knotsV;
    double uMin = 0.0;
    double uMax = 1.0;
    double vMin = 0.0;
    double vMax = 1.0;
};
