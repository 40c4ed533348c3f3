#pragma once
// CStrEndMill: the flat (square) end mill. Its reference point is the tip
// raised by the allowance: the allowance widens the cutter (into the
// effective radius R) and lifts every primitive once more, and
// GetCenterHeight returns it, so that the generator's final shift leaves the
// tip the allowance above the model.
//
// Offset primitives, each the positions of the reference point at which the
// enlarged flat bottom touches the element from above:
// - facet: the facet moved R downhill (a tilted plane touches a flat bottom
//   at the uphill point of its rim) and up by the allowance;
// - edge: for a sloped edge the half circle of radius R at the higher end,
//   bulging toward the lower end, swept down the edge (the leading rim of a
//   disc sliding down it); for a level edge a level strip 2R wide;
// - vertex: the disc of radius R at the vertex, sectioned directly.

#include "geometry/GeoCircCylSurf.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyline.h"
#include "toolpath/SweptEdge.h"
#include "toolpath/ToolShape.h"

class CStrEndMill : public CToolShape {
public:
    CStrEndMill();
    ~CStrEndMill() override;

    double GetRadius() const override { return radius; }
    double GetCenterHeight() const override { return centerHeight; }
    int Setup() override;
    int PrepareFacet(const CGeoFacet& facet) override;
    int PrepareEdge(const CGeoLine& edge) override;
    int PrepareVertex(const CVector& vertex) override;
    int SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) override;
    // (0, 0, 0), (R, 0, 0).
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    double radius = 3.0;           // mm, nominal
    double effectiveRadius = 3.0;  // mm, R
    double centerHeight = 0.0;     // mm, the allowance
    CGeoFacet facetPrimitive;
    // The vertex last prepared, raised by the centre height.
    CVector vertexPoint;
    // The vertex primitive as a surface (radius R, height 0, centred on the
    // vertex point); vertex sections are computed directly, not from it.
    CGeoCircCylSurf disc;
    // Edge profile of a level edge: (0, -R, 0), (0, R, 0).
    CGeoPolyline diameterSegment;
    // Edge profile of a sloped edge: the half circle on the +X side.
    CGeoPolyline semicircleProfile;
    // The edge primitive; its directrix (made by Setup) is the profile
    // placed at the edge's higher end, its direction the edge vector.
    CGeoCylSurf edgeCylinder;
    // The same primitive as corner rows, sectioned without the mesh; holds
    // the edge last prepared unless its corners could merge.
    CSweptEdge sweptEdge;
    // Smallest distances between two points of each profile.
    double semicircleGap = 0.0;
    double diameterGap = 0.0;
};
