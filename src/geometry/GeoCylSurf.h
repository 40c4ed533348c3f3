#pragma once
// CGeoCylSurf: a tabulated cylinder, the directrix curve swept along a
// direction vector: S(u, v) = C(u) + v direction, v in [0, 1]. The cutters
// use it as the solid that a profile sweeps along one mesh edge.
//
// Stored block: the base block, then int32 curve-present, [curve type code,
// curve block], direction x, y, z (doubles). CGeoRidgeSurf shares it.

#include <memory>

#include "geometry/GeoEntity.h"
#include "geometry/Vector.h"

class CGeoPolyMesh;
class CGeoPolyline;

class CGeoCylSurf : public CGeoEntity {
public:
    CGeoCylSurf() { CGeoCylSurf::Init(); }
    ~CGeoCylSurf() override;

    // The curve's IsFreeForm; 0 without a curve.
    int IsFreeForm() const override;
    // Type 31, no curve, direction (0, 0, 10).
    void Init() override;
    // 0 when the stored curve's type cannot be made or its block not read.
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from a cylinder or ridge surface, a deep copy of the
    // curve and the direction.
    int CopyFrom(const CGeoEntity* src) override;
    CVector EvalSurface(double u, double v) const override;
    int Tessellate(const CGeoEntity* surface, int mode) override;

    // Two vertices per directrix point (P and P + direction, coincident
    // points merged) and a quadrilateral between neighbours. The surface's
    // own matrix is not applied.
    int BuildModelMesh();
    // The same over the directrix parameters t: vertices (t, 0, 0) and
    // (t, 1, 0).
    int BuildParamMesh();

    std::unique_ptr<CGeoEntity> curve;
    CVector direction{0.0, 0.0, 10.0};
};

// The sweep shared by the cylinder and the ridge surface.
// Stored curve and direction.
int SerializeSweep(CArchive& ar, std::unique_ptr<CGeoEntity>& curve, CVector& direction);
// The point at v on the segment from C(u) to C(u) + direction (v clamped to
// [0, 1]) through surf's matrix; the zero vector without a curve or with a
// direction of zero length.
CVector EvalSweep(const CGeoEntity& surf, const CGeoEntity* curve, const CVector& direction, double u,
                  double v);
// The directrix's polyline after curve.Tessellate (null, mode) with the
// given resolution; null when there is none.
const CGeoPolyline* TessellateDirectrix(CGeoEntity& curve, double resolution, int mode);
// The mesh vertices and faces of the model sweep over the polyline.
int BuildSweepModelMesh(CGeoPolyMesh& mesh, const CGeoPolyline& poly, const CVector& direction);
// The same over the polyline's parameters (t, 0, 0) and (t, 1, 0).
int BuildSweepParamMesh(CGeoPolyMesh& mesh, const CGeoPolyline& poly);
