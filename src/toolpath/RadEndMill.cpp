/*
 * Computes the offset shape of the rounded cutter for one facet, edge or vertex at a time and cuts
 * it with planes. Setup has to succeed first: it sizes the cutter, meshes the corner solid and
 * searches its silhouettes, work that the Prepare methods then reuse. Each Prepare method
 * overwrites the shape of its own kind, and the matching Section method cuts whatever was prepared
 * last. They all reset the shared primitiveBox, so it does not outlive the next Prepare call.
 */
#include "toolpath/RadEndMill.h"

#include <cmath>
#include <new>
#include <utility>

#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"

CRadEndMill::CRadEndMill() {
    solid.centre = CVector();
    solid.bottomOpen = 1;
}

CRadEndMill::~CRadEndMill() = default;

int CRadEndMill::Setup() {
    radius = toolBlock.diameter * 0.5;
    effectiveRadius = radius + allowance + runoutOffset;
    const double R = effectiveRadius;
    if (!IsGreaterTol(R, 0.0))
        return 0;
    cornerRadius = toolBlock.tipRadius + allowance + runoutOffset;
    const double r = cornerRadius;
    // r may equal R, which leaves no flat part. A 10 mm tool with tip radius 1, allowance 0.2 and
    // no runout gives R = 5.2 and r = 1.2; the offsets enter both, so R - r stays 4.
    if (!IsGreaterTol(r, 0.0) || IsGreaterTol(r, R))
        return 0;
    primitiveBox.MakeEmpty();

    solid.centre = CVector();
    solid.radius = R;
    solid.cornerRadius = r;
    solid.bottomOpen = 1;
    solid.resolution = angleStep * 0.5;
    // Take needs the mesh that Tessellate makes, with the centre still at the origin, because
    // Place adds the vertex later.
    if (!solid.Tessellate(nullptr, 1) || !placedSolid.Take(solid))
        return 0;

    try {
        if (!edgeCylinder.curve)
            edgeCylinder.curve = std::make_unique<CGeoPolyline>();
        // A new table replaces the old pointer only once complete, so clones made earlier keep
        // theirs unchanged.
        auto table = std::make_shared<tagSWEEPSILHOUETTES>();
        if (!solid.MakeSweepSilhouettes(*table, kSweepStep, kSweepFineStep))
            throw std::bad_alloc();
        silhouettes = std::move(table);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    edgeCylinder.direction = CVector();
    sweptEdge.Reset();
    return 1;
}

int CRadEndMill::PrepareFacet(const CGeoFacet& facet) {
    const double R = effectiveRadius;
    const double r = cornerRadius;
    primitiveBox.MakeEmpty();
    const CVector n = UpwardNormal(facet);
    // The horizontal part of the upward normal points downhill; a level
    // facet has none and is only raised.
    CVector h(n.x, n.y, 0.0);
    const double L = h.Length();
    if (!IsZeroTol(L))
        h = h * (1.0 / L);
    // With R = 5.2 and r = 1.2 a level facet rises by 1.2. One whose normal is (0.7071, 0, 0.7071)
    // has h = (1, 0, 0) and moves by about (4.85, 0, 0.85).
    MoveFacet(facet, h * (R - r) + n * r, facetPrimitive);
    return 1;
}

int CRadEndMill::PrepareEdge(const CGeoLine& edge) {
    CVector A = edge.start;
    CVector B = edge.end;
    primitiveBox.MakeEmpty();
    if (IsGreaterTol(B.z, A.z))
        std::swap(A, B);
    const CVector D = B - A;
    // A DownAngle of 60 gives 30 degrees, about 0.524 rad, and takes the stored silhouettes; 90
    // gives 0 and has the profile made directly.
    const double slope = (90.0 - DownAngle(D)) * GEO_DEG_TO_RAD;

    auto* directrix = dynamic_cast<CGeoPolyline*>(edgeCylinder.curve.get());
    if (directrix == nullptr || !silhouettes)
        return 0;  // Setup has not run
    // The kernel's outline, from the silhouettes searched once when the
    // edge slopes.
    const int made = IsGreaterTol(slope, 0.0)
                         ? CGeoRadiusSurf::PickSweepProfile(*silhouettes, *directrix, slope)
                         : solid.MakeSweepProfile(*directrix, slope, kSweepStep, kSweepFineStep);
    if (!made)
        return 0;
    // The outline's plane across the edge's heading, then to the higher end.
    directrix->RotateZ(std::atan2(D.y, D.x));
    // The move comes after the turn, which would otherwise swing the outline away from A.
    directrix->Translate(A);

    edgeCylinder.direction = D;
    // The mesh is made only when the corner rows cannot be built; SectionEdge makes the same
    // choice through IsActive, so the box and the cuts come from one shape.
    const int held = sweptEdge.BuildApart(*directrix, D);
    if (!held && !edgeCylinder.Tessellate(nullptr, 1))
        return 0;
    TakePrimitiveBox(held ? sweptEdge.GetBox() : edgeCylinder.box);
    return 1;
}

int CRadEndMill::PrepareVertex(const CVector& vertex) {
    primitiveBox.MakeEmpty();
    // Only the placement changes; nothing is tessellated again for a vertex.
    placedSolid.Place(vertex);
    solid.centre = vertex;
    TakePrimitiveBox(placedSolid.GetBox());
    return 1;
}

int CRadEndMill::SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) {
    return SectionInBox(facetPrimitive, plane, out);
}

int CRadEndMill::SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    if (sweptEdge.IsActive())
        return sweptEdge.Section(plane, out);
    return edgeCylinder.Section(plane, out, 0) ? 1 : 0;
}

int CRadEndMill::SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) {
    return placedSolid.Section(plane, out);
}

int CRadEndMill::MakeOutline(CGeometry* out) {
    const double R = effectiveRadius;
    const double r = cornerRadius;
    try {
        auto line = std::make_unique<CGeoPolyline>();
        if (!line->AddPoint(CVector(0.0, 0.0, 0.0)))
            return 0;
        // k = 0 gives (R - r, 0, 0) and k = 18 gives (R, 0, r), where the tolerance test ends the
        // loop, so the arc has 19 points.
        for (int k = 0;; ++k) {
            double d = -90.0 + 5.0 * k;
            const bool last = IsGreaterTol(d, 0.0) || IsZeroTol(d);
            if (last)
                d = 0.0;
            const double a = d * GEO_DEG_TO_RAD;
            if (!line->AddPoint(CVector((R - r) + r * std::cos(a), 0.0, r * (1.0 + std::sin(a)))))
                return 0;
            if (last)
                break;
        }
        return AddOutline(out, std::move(line));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

std::unique_ptr<CToolShape> CRadEndMill::Clone() const {
    try {
        auto copy = std::make_unique<CRadEndMill>();
        copy->CopyBaseState(*this);
        copy->radius = radius;
        copy->effectiveRadius = effectiveRadius;
        copy->cornerRadius = cornerRadius;
        copy->sweptEdge.CopyFrom(sweptEdge);
        copy->placedSolid.CopyFrom(placedSolid);
        // The table is shared, while the primitives are duplicated, so a clone can prepare its own
        // shapes on another thread.
        copy->silhouettes = silhouettes;
        if (!copy->facetPrimitive.CopyFrom(&facetPrimitive) || !copy->solid.CopyFrom(&solid) ||
            !copy->edgeCylinder.CopyFrom(&edgeCylinder))
            return nullptr;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
