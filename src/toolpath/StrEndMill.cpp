/*
 * Turns one mesh element at a time into the surface that the cutter's reference point may not go
 * below, then cuts that surface with a plane to give pieces of the path's height profile. Setup
 * has to succeed first, because the edge code copies the profiles, gaps and directrix made there.
 * A prepare call overwrites the primitive of its kind and the one shared box, so the matching
 * section calls must follow it before another element is prepared. Section calls return 1 also
 * when the plane misses; 0 means bad arguments or a failed append.
 */
#include "toolpath/StrEndMill.h"

#include <cmath>
#include <new>
#include <utility>

#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/Tolerance.h"

CStrEndMill::CStrEndMill() = default;

CStrEndMill::~CStrEndMill() = default;

// Caches what depends on the cutter's size, so it must run again after a change of diameter,
// allowance or runout offset. With diameter 6, allowance 0.5 and no runout offset, R is 3.5 and
// the centre height 0.5. An R that is not positive is refused.
int CStrEndMill::Setup() {
    radius = toolBlock.diameter * 0.5;
    effectiveRadius = radius + allowance + runoutOffset;
    const double R = effectiveRadius;
    if (!IsGreaterTol(R, 0.0))
        return 0;
    centerHeight = allowance;
    const double s = GetArcStep(R);
    if (s <= 0.0)
        return 0;
    primitiveBox.MakeEmpty();
    vertexPoint = CVector();

    disc.kind = 1;
    disc.radius = R;
    disc.height = 0.0;
    disc.bottomOpen = 1;
    disc.resolution = s * 0.5;

    // The directrix is allocated once and kept over later calls; PrepareEdge refills it per edge.
    if (!edgeCylinder.curve) {
        try {
            edgeCylinder.curve = std::make_unique<CGeoPolyline>();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
    }
    edgeCylinder.direction = CVector();

    if (!diameterSegment.points.SetSize(2))
        return 0;
    diameterSegment.points[0] = CVector(0.0, -R, 0.0);
    diameterSegment.points[1] = CVector(0.0, R, 0.0);

    semicircleProfile.Clear();
    for (int k = 0;; ++k) {
        // Computed from k, not summed, so a step of 10 lands exactly on -90, -80 and so on up to
        // 90, which makes 19 points.
        const double a = -90.0 + k * s;
        if (a > 90.0)
            break;
        const double t = a * GEO_DEG_TO_RAD;
        if (!semicircleProfile.AddPoint(CVector(R * std::cos(t), R * std::sin(t), 0.0)))
            return 0;
    }
    // Comparing all pairs is slow, so it is done once here. Turning and moving a profile keeps its
    // distances, so PrepareEdge can use these gaps for any edge.
    semicircleGap = CSweptEdge::SmallestGap(semicircleProfile);
    diameterGap = CSweptEdge::SmallestGap(diameterSegment);
    // Drops an edge held from an earlier setup, whose corners belong to the old radius.
    sweptEdge.Reset();
    return 1;
}

// The normal is flipped upward first, so the winding of the facet does not matter. For R = 3 and
// an upward normal (0.6, 0, 0.8) the horizontal part becomes (1, 0) and the facet moves by (3, 0,
// allowance).
int CStrEndMill::PrepareFacet(const CGeoFacet& facet) {
    const double R = effectiveRadius;
    primitiveBox.MakeEmpty();
    CVector n;
    facet.GetNormal(n);
    if (IsGreaterTol(-n.z, 0.0))
        n = n * -1.0;
    // The horizontal part of the upward normal points downhill; a level
    // facet has none and is only raised.
    double hx = n.x;
    double hy = n.y;
    const double L = std::sqrt(hx * hx + hy * hy);
    // Dividing by a length near zero would turn rounding noise into a full shift by R in a random
    // direction.
    if (!IsZeroTol(L)) {
        hx /= L;
        hy /= L;
    }
    const CVector offset(R * hx, R * hy, centerHeight);

    PlaceFacetPrimitive(facetPrimitive, facet, offset);
    return 1;
}

// Orders the ends so that A is the higher one and D runs down the slope. For an edge from (0, 0,
// 0) to (10, 0, 5) without allowance, A is (10, 0, 5), D is (-10, 0, -5) and theta is 180 degrees,
// which turns the bulge of the half circle to -X, towards the lower end.
int CStrEndMill::PrepareEdge(const CGeoLine& edge) {
    const CVector lift(0.0, 0.0, centerHeight);
    CVector A = edge.start + lift;
    CVector B = edge.end + lift;
    primitiveBox.MakeEmpty();
    if (IsGreaterTol(B.z, A.z))
        std::swap(A, B);
    const CVector D = B - A;
    const double theta = std::atan2(D.y, D.x);
    const bool level = IsEqualTol(A.z, B.z);
    const CGeoPolyline& profile = level ? diameterSegment : semicircleProfile;

    auto* directrix = dynamic_cast<CGeoPolyline*>(edgeCylinder.curve.get());
    if (directrix == nullptr)
        return 0;  // Setup has not run
    directrix->Clear();
    if (!directrix->CopyPolyline(profile))
        return 0;
    // The profile's +X axis along the edge, then to the higher end.
    directrix->RotateZ(theta);
    directrix->Translate(A);

    edgeCylinder.direction = D;
    // The half disc lies level, so the rise of a sloped edge parts it from
    // its moved copy; the diameter of a level edge stands across the edge.
    const int held = level ? sweptEdge.Build(*directrix, D, D, diameterGap)
                           : sweptEdge.Build(*directrix, D, CVector(0.0, 0.0, 1.0), semicircleGap);
    // Build refuses when corners could merge, for instance on a sloped edge that rises only 0.0005
    // mm. It then leaves the swept edge inactive, which is how SectionEdge knows to cut this mesh
    // instead.
    if (!held && !edgeCylinder.Tessellate(nullptr, 1))
        return 0;
    const TBox<double>& b = held ? sweptEdge.GetBox() : edgeCylinder.box;
    if (b.valid && !(b.max - b.min).IsZero())
        primitiveBox = b;
    return 1;
}

int CStrEndMill::PrepareVertex(const CVector& vertex) {
    const double R = effectiveRadius;
    vertexPoint = vertex + CVector(0.0, 0.0, centerHeight);
    const CVector& V = vertexPoint;
    primitiveBox.min = CVector(V.x - R, V.y - R, V.z);
    primitiveBox.max = CVector(V.x + R, V.y + R, V.z);
    primitiveBox.valid = 1;
    disc.base = V;
    return 1;
}

int CStrEndMill::SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    if (plane->MissesBox(primitiveBox))
        return 1;
    return facetPrimitive.Section(plane, out, 0) ? 1 : 0;
}

int CStrEndMill::SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    if (sweptEdge.IsActive())
        return sweptEdge.Section(plane, out);
    return edgeCylinder.Section(plane, out, 0) ? 1 : 0;
}

int CStrEndMill::SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    // The half chord follows from Pythagoras: with R = 5, a centre at x = 10 and a plane at x =
    // 13, half is 4.
    const double R = effectiveRadius;
    const CVector& V = vertexPoint;
    const double v = plane->GetValue();
    // Any kind but y = const is taken as x = const.
    const bool yPlane = plane->kind == GEO_PLANE_Y;
    const double c = yPlane ? V.y : V.x;
    // Only a plane strictly inside the disc gives a chord; one within about
    // twice the tolerance of the rim gives nothing.
    if (!IsGreaterTol(v - (c - R), 0.0) || !IsGreaterTol((c + R) - v, 0.0))
        return 1;
    const double half = std::sqrt(R * R - (c - v) * (c - v));
    CGeoLine chord;
    if (yPlane) {
        chord.start = CVector(V.x - half, v, V.z);
        chord.end = CVector(V.x + half, v, V.z);
    } else {
        chord.start = CVector(v, V.y - half, V.z);
        chord.end = CVector(v, V.y + half, V.z);
    }
    // When the clip reports no chord, nothing is appended and the call still succeeds.
    if (chord.ClipToPlaneLimits(*plane) && !out->AddLine(&chord, 1))
        return 0;
    return 1;
}

int CStrEndMill::MakeOutline(CGeometry* out) {
    try {
        auto line = std::make_unique<CGeoPolyline>();
        if (!line->AddPoint(CVector(0.0, 0.0, 0.0)) || !line->AddPoint(CVector(effectiveRadius, 0.0, 0.0)))
            return 0;
        return AddOutline(out, std::move(line));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

// Copies field by field, so a field added to the class must be added here too. The copy carries
// the prepared primitives along and can section without a new Setup. If a copy step fails, the
// half-filled cutter is freed and null is returned.
std::unique_ptr<CToolShape> CStrEndMill::Clone() const {
    try {
        auto copy = std::make_unique<CStrEndMill>();
        copy->CopyBaseState(*this);
        copy->radius = radius;
        copy->effectiveRadius = effectiveRadius;
        copy->centerHeight = centerHeight;
        copy->vertexPoint = vertexPoint;
        copy->semicircleGap = semicircleGap;
        copy->diameterGap = diameterGap;
        copy->sweptEdge.CopyFrom(sweptEdge);
        if (!copy->facetPrimitive.CopyFrom(&facetPrimitive) || !copy->disc.CopyFrom(&disc) ||
            !copy->diameterSegment.CopyPolyline(diameterSegment) ||
            !copy->semicircleProfile.CopyPolyline(semicircleProfile) ||
            !copy->edgeCylinder.CopyFrom(&edgeCylinder))
            return nullptr;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
