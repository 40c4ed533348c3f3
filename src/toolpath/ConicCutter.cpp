#include "toolpath/ConicCutter.h"

#include <cmath>
#include <new>
#include <utility>

#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"

CConicCutter::CConicCutter() {
    centerHeight = (3.0 - 1.0) / std::tan(coneAngle);
    cone.kind = 2;
    cone.bottomOpen = 1;
}

CConicCutter::~CConicCutter() = default;

namespace {

// Appends (radius cos a, radius sin a, z) for a = -90 + k step degrees while
// a does not pass 90.
int AddHalfCircle(CGeoPolyline& out, double radius, double z, double step) {
    for (int k = 0;; ++k) {
        const double a = -90.0 + k * step;
        if (a > 90.0)
            break;
        const double t = a * GEO_DEG_TO_RAD;
        if (!out.AddPoint(CVector(radius * std::cos(t), radius * std::sin(t), z)))
            return 0;
    }
    return 1;
}

}  // namespace

int CConicCutter::Setup() {
    radius = toolBlock.diameter * 0.5;
    effectiveRadius = radius + allowance + runoutOffset;
    const double R = effectiveRadius;
    if (!IsGreaterTol(R, 0.0))
        return 0;
    tipRadius = toolBlock.tipDiameter * 0.5 + allowance + runoutOffset;
    const double r = tipRadius;
    if (!IsGreaterTol(r, 0.0) || IsGreaterTol(r, R))
        return 0;
    coneAngle = toolBlock.tipAngle * GEO_DEG_TO_RAD;
    const double theta = coneAngle;
    if (!IsGreaterTol(theta, 0.0) || IsGreaterTol(theta, kRightAngle) || IsEqualTol(theta, kRightAngle))
        return 0;
    // Every height of a path depends on the bits of H. Two quotients
    // subtracted in double precision round the default tool's height
    // without allowance to ...122; the one quotient gives ...121 (and
    // ...122 with allowance 0.2), the heights the tool was set up for.
    centerHeight = (R - r) / std::tan(theta);
    const double H = centerHeight;
    const double sR = GetArcStep(R);
    const double sr = GetArcStep(r);
    if (sR <= 0.0 || sr <= 0.0)
        return 0;
    primitiveBox.MakeEmpty();

    cone.kind = 2;
    cone.base = CVector();
    cone.radius = R;
    cone.topRadius = r;
    cone.angle = theta;
    cone.bottomOpen = 1;
    cone.resolution = sR * 0.5;
    // The cone's tessellation refuses angles below 1 degree.
    if (!cone.Tessellate(nullptr, 1) || !placedCone.Take(cone))
        return 0;

    for (CGeoRidgeSurf* strip : {&ridgeStrip, &tipStrip, &rimStrip}) {
        if (!strip->curve) {
            try {
                strip->curve = std::make_unique<CGeoPolyline>();
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return 0;
            }
        }
        strip->direction = CVector();
    }

    if (!ridgeProfile.points.SetSize(4))
        return 0;
    ridgeProfile.points[0] = CVector(0.0, -R, 0.0);
    ridgeProfile.points[1] = CVector(0.0, -r, H);
    ridgeProfile.points[2] = CVector(0.0, r, H);
    ridgeProfile.points[3] = CVector(0.0, R, 0.0);

    if (!tipProfile.AddPoint(CVector(0.0, -R, 0.0)) || !AddHalfCircle(tipProfile, r, H, sr) ||
        !tipProfile.AddPoint(CVector(0.0, R, 0.0)))
        return 0;
    if (!AddHalfCircle(rimProfile, R, 0.0, sR))
        return 0;
    return 1;
}

int CConicCutter::PrepareFacet(const CGeoFacet& facet) {
    const double R = effectiveRadius;
    const double r = tipRadius;
    const double H = centerHeight;
    primitiveBox.MakeEmpty();
    const CVector n = UpwardNormal(facet);
    CVector offset(0.0, 0.0, H);
    if (!(IsGreaterTol(n.z, 1.0) || IsEqualTol(n.z, 1.0))) {
        CVector h(n.x, n.y, 0.0);
        const double L = h.Length();
        if (!IsZeroTol(L))
            h = h * (1.0 / L);
        // M: the elevation of the normal above the horizontal, 90 degrees
        // minus the facet's slope.
        const double M = h.Angle(n) * GEO_DEG_TO_RAD;
        // A facet at least as steep as the side meets the rim, which lies at
        // the reference height; a shallower one the edge of the tip.
        if (IsGreaterTol(coneAngle, M) || IsEqualTol(M, coneAngle))
            offset = h * R;
        else
            offset = CVector(0.0, 0.0, H) + h * r;
    }
    MoveFacet(facet, offset, facetPrimitive);
    return 1;
}

int CConicCutter::PrepareEdge(const CGeoLine& edge) {
    CVector A = edge.start;
    CVector B = edge.end;
    primitiveBox.MakeEmpty();
    if (IsGreaterTol(B.z, A.z))
        std::swap(A, B);
    const CVector D = B - A;
    const double g = DownAngle(D);

    CGeoRidgeSurf* strip = &rimStrip;
    const CGeoPolyline* profile = &rimProfile;
    if (IsGreaterTol(g, 90.0) || IsEqualTol(g, 90.0)) {
        strip = &ridgeStrip;
        profile = &ridgeProfile;
    } else if (IsGreaterTol(g, coneAngle * GEO_RAD_TO_DEG)) {
        strip = &tipStrip;
        profile = &tipProfile;
    }
    auto* directrix = dynamic_cast<CGeoPolyline*>(strip->curve.get());
    if (directrix == nullptr)
        return 0;  // Setup has not run
    directrix->Clear();
    if (!directrix->CopyPolyline(*profile))
        return 0;
    // The profile's +X side toward the lower end, then to the higher end.
    directrix->RotateZ(std::atan2(D.y, D.x));
    directrix->Translate(A);

    strip->direction = D;
    if (!strip->Tessellate(nullptr, 1))
        return 0;
    TakePrimitiveBox(strip->box);
    edgeStrip = strip;
    return 1;
}

int CConicCutter::PrepareVertex(const CVector& vertex) {
    primitiveBox.MakeEmpty();
    placedCone.Place(vertex);
    cone.base = vertex;
    TakePrimitiveBox(placedCone.GetBox());
    return 1;
}

int CConicCutter::SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) {
    return SectionInBox(facetPrimitive, plane, out);
}

int CConicCutter::SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) {
    return SectionInBox(*edgeStrip, plane, out);
}

int CConicCutter::SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) {
    return placedCone.Section(plane, out);
}

int CConicCutter::MakeOutline(CGeometry* out) {
    try {
        auto line = std::make_unique<CGeoPolyline>();
        if (!line->AddPoint(CVector(0.0, 0.0, 0.0)) || !line->AddPoint(CVector(tipRadius, 0.0, 0.0)) ||
            !line->AddPoint(CVector(effectiveRadius, 0.0, centerHeight)))
            return 0;
        return AddOutline(out, std::move(line));
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
}

std::unique_ptr<CToolShape> CConicCutter::Clone() const {
    try {
        auto copy = std::make_unique<CConicCutter>();
        copy->CopyBaseState(*this);
        copy->radius = radius;
        copy->effectiveRadius = effectiveRadius;
        copy->tipRadius = tipRadius;
        copy->coneAngle = coneAngle;
        copy->centerHeight = centerHeight;
        copy->placedCone.CopyFrom(placedCone);
        if (!copy->facetPrimitive.CopyFrom(&facetPrimitive) || !copy->cone.CopyFrom(&cone) ||
            !copy->ridgeProfile.CopyPolyline(ridgeProfile) || !copy->tipProfile.CopyPolyline(tipProfile) ||
            !copy->rimProfile.CopyPolyline(rimProfile))
            return nullptr;
        // The strips keep their directrices; the one prepared last is built
        // again from its own, the others at their next preparation.
        const CGeoRidgeSurf* from[] = {&ridgeStrip, &tipStrip, &rimStrip};
        CGeoRidgeSurf* to[] = {&copy->ridgeStrip, &copy->tipStrip, &copy->rimStrip};
        for (int i = 0; i < 3; ++i) {
            if (!to[i]->CopyFrom(from[i]))
                return nullptr;
            to[i]->resolution = from[i]->resolution;
            if (edgeStrip == from[i]) {
                copy->edgeStrip = to[i];
                if (from[i]->facets.GetSize() > 0 && !to[i]->Tessellate(nullptr, 1))
                    return nullptr;
            }
        }
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
