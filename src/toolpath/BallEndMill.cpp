#include "toolpath/BallEndMill.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "geometry/Box.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/Tolerance.h"

namespace {

// Ends equal within the tolerance lie at most twice the tolerance apart in
// each coordinate; the rest covers rounding of the clipped pieces' ends.
constexpr double kOrderedReach = 2.0 * GEO_TOLERANCE + 1e-9;

// Whether every point of a vertex section's walk lies inside the plane's
// limits, as CGeoLine::ClipToPlaneLimits tests its ends (in plane
// coordinates), so that clipping would leave every piece as it is. The walk
// of radius r around u0 along the plane and z0 up stays within u0 - r ..
// u0 + r and z0 .. z0 + r, rounding included: r cos a and r sin a stay
// within -r..r and 0..r, and the sums rise with their terms; the tolerance
// tests rise with their value too, so the two corners stand for them all.
bool WalkInsideLimits(const CGeoPlane& plane, double u0, double z0, double r) {
    if (plane.kind != GEO_PLANE_X && plane.kind != GEO_PLANE_Y)
        return false;
    CVector lo, hi;
    plane.ToPlane(lo, plane.limits.min);
    plane.ToPlane(hi, plane.limits.max);
    return GetRectOutcode(CVector(u0 - r, z0, 0.0), lo, hi) == 0 &&
           GetRectOutcode(CVector(u0 + r, z0 + r, 0.0), lo, hi) == 0;
}

}  // namespace

void SineCosine(double a, double& sine, double& cosine) {
    ::sincos(a, &sine, &cosine);
}

CBallEndMill::CBallEndMill() = default;

CBallEndMill::~CBallEndMill() = default;

int CBallEndMill::Setup() {
    radius = toolBlock.diameter * 0.5;
    effectiveRadius = radius + allowance + runoutOffset;
    const double R = effectiveRadius;
    if (!IsGreaterTol(R, 0.0))
        return 0;
    const double s = GetArcStep(R);
    if (s <= 0.0)
        return 0;
    primitiveBox.MakeEmpty();
    vertexPoint = CVector();

    sphere.radius = R;
    sphere.kind = 1;
    sphere.bottomOpen = 1;
    sphere.resolution = s;

    if (!edgeCylinder.curve) {
        try {
            edgeCylinder.curve = std::make_unique<CGeoPolyline>();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
    }
    edgeCylinder.direction = CVector();

    semicircleProfile.Clear();
    for (int k = 0;; ++k) {
        const double f = k * s;
        if (f > 180.0)
            break;
        const double t = f * GEO_DEG_TO_RAD;
        if (!semicircleProfile.AddPoint(CVector(0.0, R * std::cos(t), R * std::sin(t))))
            return 0;
    }
    profileGap = CSweptEdge::SmallestGap(semicircleProfile);
    sweptEdge.Reset();
    return 1;
}

int CBallEndMill::PrepareFacet(const CGeoFacet& facet) {
    const double R = effectiveRadius;
    primitiveBox.MakeEmpty();
    MoveFacet(facet, UpwardNormal(facet) * R, facetPrimitive);
    return 1;
}

int CBallEndMill::PrepareEdge(const CGeoLine& edge) {
    CVector A = edge.start;
    CVector B = edge.end;
    primitiveBox.MakeEmpty();
    if (IsGreaterTol(B.z, A.z))
        std::swap(A, B);
    const CVector D = B - A;
    const double g = DownAngle(D);

    auto* directrix = dynamic_cast<CGeoPolyline*>(edgeCylinder.curve.get());
    if (directrix == nullptr)
        return 0;  // Setup has not run
    // The half circle into the plane across the edge with its top turned up,
    // then along the edge's heading, then to the higher end.
    const double turnY = (90.0 - g) * GEO_DEG_TO_RAD;
    const double turnZ = std::atan2(D.y, D.x);
    edgeCylinder.direction = D;
    // The half circle stands across the edge: the edge vector parts it from
    // its moved copy. The placed directrix is kept either way.
    directrix->Clear();
    if (!directrix->CopyPolyline(semicircleProfile))
        return 0;
    if (sweptEdge.BuildPlaced(semicircleProfile, turnY, turnZ, A, D, profileGap)) {
        sweptEdge.PlaceRow(*directrix);
    } else {
        directrix->RotateY(turnY);
        directrix->RotateZ(turnZ);
        directrix->Translate(A);
        if (!sweptEdge.Build(*directrix, D, D, profileGap) && !edgeCylinder.Tessellate(nullptr, 1))
            return 0;
    }
    TakePrimitiveBox(sweptEdge.IsActive() ? sweptEdge.GetBox() : edgeCylinder.box);
    return 1;
}

int CBallEndMill::PrepareVertex(const CVector& vertex) {
    const double R = effectiveRadius;
    vertexPoint = vertex;
    const CVector& V = vertexPoint;
    // Only the upper half ball can be touched from above.
    primitiveBox.min = CVector(V.x - R, V.y - R, V.z);
    primitiveBox.max = CVector(V.x + R, V.y + R, V.z + R);
    primitiveBox.valid = 1;
    sphere.centre = V;
    return 1;
}

int CBallEndMill::SectionFacet(const CGeoPlane* plane, CGeoPolySeg* out) {
    return SectionInBox(facetPrimitive, plane, out);
}

int CBallEndMill::SectionEdge(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    if (sweptEdge.IsActive())
        return sweptEdge.Section(plane, out);
    return edgeCylinder.Section(plane, out, 0) ? 1 : 0;
}

double CBallEndMill::GetSectionStep(double r) const {
    const double theta = angleStep;
    double step;
    if (r <= 0.1)
        step = 3.0 * theta;
    else if (r >= 3.0)
        step = theta;
    else
        step = 3.0 * theta - (3.0 * theta - theta) * (r - 0.1) * 0.3448275862068966;
    return step * GEO_DEG_TO_RAD;
}

bool CBallEndMill::VertexCircle(const CGeoPlane& plane, double& r) const {
    const double R = effectiveRadius;
    const CVector& V = vertexPoint;
    const double v = plane.GetValue();
    const double c = plane.kind == GEO_PLANE_Y ? V.y : V.x;
    if (!IsGreaterTol(v - (c - R), 0.0) || !IsGreaterTol((c + R) - v, 0.0))
        return false;
    r = std::sqrt(R * R - (c - v) * (c - v));
    return true;
}

int CBallEndMill::SectionVertex(const CGeoPlane* plane, CGeoPolySeg* out) {
    if (plane == nullptr || out == nullptr)
        return 0;
    const CVector& V = vertexPoint;
    const double v = plane->GetValue();
    // Any kind but y = const is taken as x = const.
    const bool yPlane = plane->kind == GEO_PLANE_Y;
    double r = 0.0;
    if (!VertexCircle(*plane, r))
        return 1;
    const double step = GetSectionStep(r);
    // A step that is not positive would walk the circle for ever.
    if (!(step > 0.0))
        return 0;

    // The pieces go left to right: their start coordinates along the plane
    // never fall (clipping keeps each within its chord, up to rounding). So
    // the search for an equal piece among those this call added stops at
    // the first one that starts further back than an equal one can.
    const int before = out->GetCount();
    const auto along = [yPlane](const CVector& q) { return yPlane ? q.x : q.y; };
    const bool inside = WalkInsideLimits(*plane, yPlane ? V.x : V.y, V.z, r);
    CGeoLine& piece = m_piece;
    CVector prev;
    for (int i = 0;; ++i) {
        double a = GEO_PI - i * step;
        const bool last = IsGreaterTol(-a, 0.0) || IsZeroTol(a);
        if (last)
            a = 0.0;
        double sine = 0.0;
        double cosine = 0.0;
        SineCosine(a, sine, cosine);
        const CVector p = yPlane ? CVector(V.x + r * cosine, v, V.z + r * sine)
                                 : CVector(v, V.y + r * cosine, V.z + r * sine);
        if (i > 0) {
            piece.start = prev;
            piece.end = p;
            if (inside || piece.ClipToPlaneLimits(*plane)) {
                bool held = false;
                for (int k = out->GetCount() - 1; k >= before && !held; --k) {
                    const CGeoLine* line = out->GetLine(k);
                    if (along(piece.start) - along(line->start) > kOrderedReach)
                        break;
                    held = line->IsEqual(piece) != 0;
                }
                for (int k = 0; k < before && !held; ++k)
                    held = out->GetLine(k)->IsEqual(piece) != 0;
                if (!held && !out->AddLine(&piece, 0))
                    return 0;
            }
        }
        if (last)
            break;
        prev = p;
    }
    return 1;
}

int CBallEndMill::GetVertexSectionBound(const CGeoPlane& plane, TSectionBound& bound) const {
    if (plane.kind != GEO_PLANE_X && plane.kind != GEO_PLANE_Y)
        return 0;
    // The same circle as SectionVertex's.
    const CVector& V = vertexPoint;
    double r = 0.0;
    if (!VertexCircle(plane, r))
        return 0;  // no section: nothing to bound
    const double step = GetSectionStep(r);
    if (!(step > 0.0))
        return 0;
    // The chord from angle a1 to a2 rises by cot((a1 + a2) / 2) per unit
    // along the plane: steepest at the ends of the walk, the first chord
    // (pi .. pi - step) and the last one (from the last angle above zero to
    // zero). The walk's angles fall with i, so the last one above zero is
    // found from an estimate moved onto the walk's own test.
    const auto above = [step](int i) {
        const double a = GEO_PI - i * step;
        return !(IsGreaterTol(-a, 0.0) || IsZeroTol(a));
    };
    int last = static_cast<int>(std::min(std::floor(GEO_PI / step), 1e9));
    while (last >= 1 && !above(last))
        --last;
    while (above(last + 1))
        ++last;
    const double lastAbove = last >= 1 ? GEO_PI - last * step : GEO_PI;
    const double steepest = std::min(step, lastAbove);
    const double u = plane.kind == GEO_PLANE_Y ? V.x : V.y;
    bound.uLo = u - r;
    bound.uHi = u + r;
    bound.top = V.z + r;
    bound.round = true;
    bound.centreU = u;
    bound.centreZ = V.z;
    bound.radius = r;
    bound.slope = 1.0 / std::tan(0.5 * steepest);
    return 1;
}

int CBallEndMill::MakeOutline(CGeometry* out) {
    return MakeQuarterOutline(out, effectiveRadius, effectiveRadius);
}

std::unique_ptr<CToolShape> CBallEndMill::Clone() const {
    try {
        auto copy = std::make_unique<CBallEndMill>();
        copy->CopyBaseState(*this);
        copy->radius = radius;
        copy->effectiveRadius = effectiveRadius;
        copy->vertexPoint = vertexPoint;
        copy->profileGap = profileGap;
        copy->sweptEdge.CopyFrom(sweptEdge);
        if (!copy->facetPrimitive.CopyFrom(&facetPrimitive) || !copy->sphere.CopyFrom(&sphere) ||
            !copy->semicircleProfile.CopyPolyline(semicircleProfile) ||
            !copy->edgeCylinder.CopyFrom(&edgeCylinder))
            return nullptr;
        return copy;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}
