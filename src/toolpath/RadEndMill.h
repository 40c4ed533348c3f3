#pragma once
// CRadEndMill: the corner-radius (bull-nose) end mill, an end mill whose
// bottom edge is rounded with the corner radius r. Its reference point is
// the centre circle of the enlarged corner, r above the tip, so
// GetCenterHeight returns r. Offset primitives:
// - facet: from the contact point along the upward normal by r to the
//   corner's centre circle, then downhill by R - r to the axis;
// - edge: the outline of the corner-radius solid as seen along the edge,
//   swept down the edge;
// - vertex: the corner-radius solid (flat top of radius R - r at height r,
//   the upper outer quarter of a torus down to radius R) tessellated once
//   and stood on each vertex.

#include <memory>

#include "geometry/GeoCylSurf.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoRadiusSurf.h"
#include "toolpath/PlacedSolid.h"
#include "toolpath/SweptEdge.h"
#include "toolpath/ToolShape.h"

class CRadEndMill : public CToolShape {
public:
    CRadEndMill();
    ~CRadEndMill() override;

    double GetRadius() const override { return radius; }
    double GetCenterHeight() const override { return cornerRadius; }
    int Setup() override;
    int PrepareFacet(const CGeoFacet& facet) override;
    int PrepareEdge(const CGeoLine& edge) override;
    int PrepareVertex(const CVector& vertex) override;
    int SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) override;
    // (0, 0, 0), then the corner arc from (R - r, 0, 0) to (R, 0, r) in
    // 5-degree steps.
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    // Steps in radians of the edge outline: across the corner, and of the
    // search for its silhouette on a sloped edge.
    static constexpr double kSweepStep = 0.08726646259722223;
    static constexpr double kSweepFineStep = 0.008726646259722222;

    double radius = 3.0;           // mm, nominal
    double effectiveRadius = 3.0;  // mm, R
    double cornerRadius = 1.0;     // mm, r, the effective corner radius
    CGeoFacet facetPrimitive;
    // The vertex primitive about the origin, tessellated by Setup; its
    // centre records the vertex last prepared.
    CGeoRadiusSurf solid;
    // The edge primitive; its directrix (made by Setup) is the solid's
    // outline seen along the edge, placed at its higher end.
    CGeoCylSurf edgeCylinder;
    // The same primitive as corner rows, sectioned without the mesh; holds
    // the edge last prepared unless two of its corners could merge.
    CSweptEdge sweptEdge;
    // The solid's mesh as placed on the vertex last prepared.
    CPlacedSolid placedSolid;
    // The silhouette search of sloped edges, made once by Setup and shared
    // by the copies (it never changes afterwards).
    std::shared_ptr<const tagSWEEPSILHOUETTES> silhouettes;
};
