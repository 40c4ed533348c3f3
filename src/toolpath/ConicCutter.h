#pragma once
// CConicCutter: the V-shaped (conical) cutter with a flat tip: tip radius r
// at the bottom, the side rising at the cone angle from the axis to the rim
// of radius R, a centre height H above the tip. Its reference point is the
// centre of the rim circle, so GetCenterHeight returns H. Which part of the
// cutter touches a facet or an edge depends on how the element's slope
// compares with the side's:
// - facet: one at least as steep as the side is touched by the rim (moved
//   downhill by R, no lift); a shallower one by the edge of the tip (moved
//   downhill by r and up by H);
// - edge: a level edge gives the roof-shaped trace of the cone across it;
//   a steeper one than the side the rim's leading half circle, a shallower
//   one the tip's leading half circle with the two rim ends, swept down the
//   edge;
// - vertex: the cone tessellated once and stood on each vertex.

#include <memory>

#include "geometry/GeoConicSurf.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRidgeSurf.h"
#include "toolpath/PlacedSolid.h"
#include "toolpath/ToolShape.h"

class CConicCutter : public CToolShape {
public:
    CConicCutter();
    ~CConicCutter() override;

    double GetRadius() const override { return radius; }
    double GetCenterHeight() const override { return centerHeight; }
    int Setup() override;
    int PrepareFacet(const CGeoFacet& facet) override;
    int PrepareEdge(const CGeoLine& edge) override;
    int PrepareVertex(const CVector& vertex) override;
    int SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) override;
    // (0, 0, 0), (r, 0, 0), (R, 0, H).
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    // The largest cone angle, a hair above 90 degrees in radians; the angle
    // must lie strictly between 0 and it.
    static constexpr double kRightAngle = 1.5707963267500002;

    double radius = 3.0;                       // mm, nominal
    double effectiveRadius = 3.0;              // mm, R
    double tipRadius = 1.0;                    // mm, r, the effective tip radius
    double coneAngle = 0.5235987755833333;     // radians from the axis
    double centerHeight = 3.4641016151377553;  // mm, H = (R - r) / tan(angle)
    CGeoFacet facetPrimitive;
    // The vertex primitive about the origin, tessellated by Setup; its base
    // point records the vertex last prepared.
    CGeoConicSurf cone;
    // Edge profiles: across a level edge (four points), for an edge
    // shallower than the side, for one at least as steep.
    CGeoPolyline ridgeProfile;
    CGeoPolyline tipProfile;
    CGeoPolyline rimProfile;
    // One strip of facets per profile, each with its own directrix.
    CGeoRidgeSurf ridgeStrip;
    CGeoRidgeSurf tipStrip;
    CGeoRidgeSurf rimStrip;
    // The strip prepared last.
    CGeoRidgeSurf* edgeStrip = &ridgeStrip;
    // The cone's mesh as placed on the vertex last prepared.
    CPlacedSolid placedCone;
};
