#pragma once
// CGeoPSplineSurf: one polynomial patch in power form, S(u, v) = sum of
// u^j v^i C(j, i) over rows j <= degreeU and columns i <= degreeV, over the
// rectangle [uMin, uMax] x [vMin, vMax]. uOffset and vOffset place the
// patch in the parameter plane of its composite surface.
//
// Stored block: the base block, then degreeU, degreeV, rows, cols (int32),
// rows x cols coefficient vectors row by row (3 doubles each), uMin, uMax,
// vMin, vMax, uOffset, vOffset (doubles).

#include "geometry/GeoEntity.h"
#include "geometry/TMatrix.h"

class CGeoPSplineSurf : public CGeoEntity {
public:
    CGeoPSplineSurf() { CGeoPSplineSurf::Init(); }
    ~CGeoPSplineSurf() override;

    // Type 27, degrees 3, ranges u [0, 0] and v [0, 1], offsets 0; the
    // coefficients are left as they are.
    void Init() override;
    // A stored net that is neither empty nor (degreeU + 1) x (degreeV + 1),
    // or a negative degree, is a bad format.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    int CopyFrom(const CGeoEntity* src) override;
    // u and v clamped to the rectangle; the zero vector for a net that does
    // not match the degrees.
    CVector EvalSurface(double u, double v) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double UStep() const;
    double VStep() const;
    // (u, v) of the composite's parameter plane lies on this patch.
    int ContainsUV(double u, double v) const;
    // EvalSurface (u - uOffset, v - vOffset).
    CVector EvalShifted(double u, double v) const;

    int degreeU = 3;
    int degreeV = 3;
    TMatrix<CVector> coefficients;
    double uMin = 0.0;
    double uMax = 0.0;
    double vMin = 0.0;
    double vMax = 1.0;
    double uOffset = 0.0;
    double vOffset = 0.0;
};
