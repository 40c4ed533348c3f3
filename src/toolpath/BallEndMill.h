#pragma once
// CBallEndMill: the ball end mill. Its reference point is the centre of the
// enlarged ball of radius R (radius + allowance + runout offset), so
// GetCenterHeight returns R. Offset primitives: the facet moved along its
// upward normal by R, the half cylinder of radius R around an edge (only the
// upper half can be touched from above), and the ball of radius R around a
// vertex, whose sections by a vertical plane are computed directly as upper
// half circles.

#include "geometry/GeoCylSurf.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoSphereSurf.h"
#include "toolpath/SweptEdge.h"
#include "toolpath/ToolShape.h"

// sin a and cos a from one call of the C library, which gives the very bits
// std::sin and std::cos give (a test holds the library to that), in about
// the time of one of them.
void SineCosine(double a, double& sine, double& cosine);

class CBallEndMill : public CToolShape {
public:
    CBallEndMill();
    ~CBallEndMill() override;

    double GetRadius() const override { return radius; }
    double GetCenterHeight() const override { return effectiveRadius; }
    int Setup() override;
    int PrepareFacet(const CGeoFacet& facet) override;
    int PrepareEdge(const CGeoLine& edge) override;
    int PrepareVertex(const CVector& vertex) override;
    int SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) override;
    int SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) override;
    // The upper half of the section circle, walked from the low-coordinate
    // side to the high one in steps of GetSectionStep.
    int SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) override;
    // The section circle's upper half, and the steepest chord of the walk
    // (one at either end of it).
    int GetVertexSectionBound(const CGeoPlane& plane, TSectionBound& bound) const override;
    // The quarter arc (R cos b, 0, R (1 + sin b)), b = -90..0 degrees.
    int MakeOutline(CGeometry* out) override;
    std::unique_ptr<CToolShape> Clone() const override;

    // Step in radians along a vertex section circle of radius r, from the
    // angle step at the time of the call: three times the angle step up to
    // r = 0.1, the angle step from r = 3.0 on, linear in between.
    double GetSectionStep(double r) const;

    double radius = 3.0;           // mm, nominal
    double effectiveRadius = 3.0;  // mm, R
    CGeoFacet facetPrimitive;
    // The vertex last prepared.
    CVector vertexPoint;
    // The vertex primitive as a surface (centre on the vertex, radius R);
    // vertex sections are computed directly, not from it.
    CGeoSphereSurf sphere;
    // Upper half circle of radius R in the YZ plane, from (0, R, 0) over
    // (0, 0, R) to (0, -R, 0).
    CGeoPolyline semicircleProfile;
    // The edge primitive; its directrix (made by Setup) is the half circle
    // stood in the plane across the edge at its higher end, its direction
    // the edge vector.
    CGeoCylSurf edgeCylinder;
    // The same primitive as corner rows, sectioned without the mesh; holds
    // the edge last prepared unless its corners could merge.
    CSweptEdge sweptEdge;
    // Smallest distance between two points of the half circle.
    double profileGap = 0.0;

private:
    // The radius of the circle plane cuts from the ball round the prepared
    // vertex (any kind but y = const taken as x = const); false when the
    // plane misses the ball.
    bool VertexCircle(const CGeoPlane& plane, double& r) const;
    // The working piece of SectionVertex (an entity made once, not per piece).
    CGeoLine m_piece;
};
