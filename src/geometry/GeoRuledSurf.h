#pragma once
// CGeoRuledSurf: the surface between two curves, each point of the first
// joined by a straight line to its partner on the second (reversed = 1
// pairs the first curve's start with the second curve's end).
//
// Its mesh lies between the two curves' polylines: the polyline with fewer
// points is resampled at the relative arc lengths of the other's points,
// and matching points are joined by quadrilaterals (triangles where the
// points coincide, as at the apex of a cone).
//
// Stored block: the base block only. A loaded ruled surface has no curves
// and keeps its stored mesh.

#include <memory>

#include "geometry/GeoEntity.h"

class CGeoRuledSurf : public CGeoEntity {
public:
    CGeoRuledSurf() { CGeoRuledSurf::Init(); }
    ~CGeoRuledSurf() override;

    // Type 29, no curves, both ints 0.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another ruled surface, deep copies of both
    // curves and the two ints.
    int CopyFrom(const CGeoEntity* src) override;
    // Both curves are tessellated in model space with their own
    // resolutions; mode 1 then meshes between their polylines, other modes
    // give the parameter mesh (s, 0, 0) to (s, 1, 0), s the relative arc
    // length. 0 without both curves or when one fails.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    std::unique_ptr<CGeoEntity> curve1;
    std::unique_ptr<CGeoEntity> curve2;
    int reversed = 0;
    // As the importer gives it; the mesh always pairs by arc length.
    int equalArcLength = 0;
    int keepStoredApproximation = 0;

private:
    int BuildMesh(int mode);
};
