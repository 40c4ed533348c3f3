#pragma once
// CGeoRidgeSurf: the tabulated cylinder held as a strip of planar facets,
// one quadrilateral (P_j, P_j+1, P_j+1 + direction, P_j + direction) per
// directrix segment. A cutter re-tessellates it for every mesh edge with a
// directrix of the same point count: the facets are then reused and only
// their corners rewritten, and plane sections go straight to the facets
// after one box test.
//
// Stored as a cylinder surface (type 31, the cylinder's block); the facets
// are not stored and a loaded one comes back as a CGeoCylSurf.

#include <memory>

#include "geometry/GeoEntity.h"
#include "geometry/GeoFacet.h"
#include "geometry/TArray.h"
#include "geometry/Vector.h"

class CGeoRidgeSurf : public CGeoEntity {
public:
    CGeoRidgeSurf() { CGeoRidgeSurf::Init(); }
    ~CGeoRidgeSurf() override;

    // The curve's IsFreeForm; 0 without a curve.
    int IsFreeForm() const override;
    // Type 31, no curve, direction (0, 0, 10), no facets.
    void Init() override;
    int Serialize(CArchive& ar) override;
    int Copy(const CGeoEntity* src) override { return CopyFrom(src); }
    // The base copy and, from another ridge or a cylinder surface, a deep
    // copy of the curve and the direction (the facets are rebuilt by the
    // next Tessellate).
    int CopyFrom(const CGeoEntity* src) override;
    // Nothing when the box misses the plane; each facet's section otherwise
    // (the mesh's without facets).
    int Section(const CGeoPlane* plane, CGeoPolySeg* out, int mode) override;
    CVector EvalSurface(double u, double v) const override;
    // Mode 1 builds the facets (and, when their count changes, the mesh) and
    // the box from the facets; other modes the parameter mesh.
    int Tessellate(const CGeoEntity* surface, int mode) override;

    int BuildModelMesh();
    int BuildParamMesh();
    // Deletes every facet.
    void RemoveFacets();

    // Declared in this order so the curve goes before the facets.
    TPArray<CGeoFacet> facets;
    std::unique_ptr<CGeoEntity> curve;
    CVector direction{0.0, 0.0, 10.0};
    int unused = 0;
};
