#pragma once
// CGeoPSplineCurve: one polynomial segment in power form, C(t) = sum of
// t^i A_i for i = 0 .. degree, tessellated over [t0, t1] (the importer
// stores segments in their local parameter starting at 0).
//
// Stored block: the base block, then degree (int32), n (int32), n
// coefficient vectors (3 doubles each), t0, t1 (doubles).

#include "geometry/GeoEntity.h"
#include "geometry/TArray.h"

class CGeoPSplineCurve : public CGeoEntity {
public:
    CGeoPSplineCurve() { CGeoPSplineCurve::Init(); }

    // Type 9, degree 3, range [0, 1]; the coefficients are left as they are.
    void Init() override;
    // A stored block whose counts cannot be those of a segment (a negative
    // degree, a coefficient count that is neither 0 nor degree + 1, or more
    // than the bytes left) is a bad format.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    int CopyFrom(const CGeoEntity* src) override;
    // The zero vector unless degree >= 1 and there are degree + 1 coefficients.
    CVector EvalCurve(double t) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    double ParamStep(const CGeoEntity* surface) const;
    int BuildModelPolyline(const CGeoEntity* surface);
    int BuildParamPolyline(const CGeoEntity* surface);

    int degree = 3;
    TVArray coefficients;
    double t0 = 0.0;
    double t1 = 1.0;
};
