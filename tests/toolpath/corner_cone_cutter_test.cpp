// The corner-radius end mill and the conical cutter: their dimensions and
// refusals, the offset of each facet, the profile each edge gets, the vertex
// solid moved from vertex to vertex, and the short ways the cutters take to
// their primitives against the kernel's own sweeps, tessellations and
// sections, bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "geometry/GeoConicSurf.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRadiusSurf.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/ConicCutter.h"
#include "toolpath/RadEndMill.h"
#include "toolpath/ToolShapeTestUtil.h"

namespace corner_cone_cutter_test {

namespace {

struct Shape {
    double diameter = 6.0;
    double tip = 1.0;     // corner radius, or tip diameter of a cone
    double angle = 24.2;  // cone half angle, degrees
    double allowance = 0.0;
    double runout = 0.0;
};

std::unique_ptr<CToolShape> Make(int type, const Shape& s, int* setup = nullptr) {
    std::unique_ptr<CToolShape> t = CreateToolShape(type);
    t->toolBlock.toolType = type;
    t->toolBlock.diameter = s.diameter;
    t->toolBlock.tipRadius = s.tip;
    t->toolBlock.tipDiameter = s.tip;
    t->toolBlock.tipAngle = s.angle;
    t->allowance = s.allowance;
    t->runoutOffset = s.runout;
    const int r = t->Setup();
    if (setup)
        *setup = r;
    return t;
}

// The radius, effective radius, tip or corner radius and centre height
// that Setup computes, or its refusal.
TEST(CornerAndCone, SetupTakesTheToolsDimensions) {
    struct Case {
        const char* name;
        int type;
        Shape shape;
        int ok;
        double R, r, H;  // checked when ok; H bit for bit
    };
    const Case cases[] = {
        {"corner: diameter 6, tip 1, allowance 0.2", TOOL_RADIUS, {6, 1, 0, 0.2}, 1, 3.2, 1.2, 1.2},
        {"corner: runout widens and lifts", TOOL_RADIUS, {6, 1, 0, 0.2, 0.1}, 1, 3.3, 1.3, 1.3},
        {"corner as large as the radius: a ball", TOOL_RADIUS, {6, 3, 0, 0}, 1, 3, 3, 3},
        {"corner larger than the radius", TOOL_RADIUS, {6, 3.1, 0, 0}, 0, 0, 0, 0},
        {"corner 0: a flat end mill's", TOOL_RADIUS, {6, 0, 0, 0}, 0, 0, 0, 0},
        {"corner 0 with allowance", TOOL_RADIUS, {6, 0, 0, 0.2}, 1, 3.2, 0.2, 0.2},
        {"corner: no radius", TOOL_RADIUS, {0, 0, 0, 0}, 0, 0, 0, 0},
        {"cone: default tool, allowance 0.2",
         TOOL_CONICAL,
         {6, 0.32, 24.2, 0.2},
         1,
         3.2,
         0.36,
         6.319286588355122},
        {"cone: default tool, no allowance", TOOL_CONICAL, {6, 0.32, 24.2, 0}, 1, 3, 0.16, 6.319286588355121},
        {"cone: pointed", TOOL_CONICAL, {6, 0, 24.2, 0}, 0, 0, 0, 0},
        {"cone: tip wider than the rim", TOOL_CONICAL, {6, 6.2, 24.2, 0}, 0, 0, 0, 0},
        {"cone: tip as wide as the rim", TOOL_CONICAL, {6, 6, 24.2, 0}, 1, 3, 3, 0},
        {"cone: 90 degrees", TOOL_CONICAL, {6, 0.32, 90, 0}, 0, 0, 0, 0},
        {"cone: 0 degrees", TOOL_CONICAL, {6, 0.32, 0, 0}, 0, 0, 0, 0},
        {"cone: 89.9 degrees",
         TOOL_CONICAL,
         {6, 0.32, 89.9, 0},
         1,
         3,
         0.16,
         (3.0 - 0.16) / std::tan(89.9 * GEO_DEG_TO_RAD)},
        // Positive, but below the degree the cone's tessellation needs.
        {"cone: 0.5 degrees", TOOL_CONICAL, {6, 0.32, 0.5, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int ok = -1;
        auto t = Make(c.type, c.shape, &ok);
        ASSERT_EQ(c.ok, ok);
        if (!ok)
            continue;
        EXPECT_DOUBLE_EQ(c.shape.diameter / 2, t->GetRadius());
        if (auto* corner = dynamic_cast<CRadEndMill*>(t.get())) {
            EXPECT_DOUBLE_EQ(c.R, corner->effectiveRadius);
            EXPECT_DOUBLE_EQ(c.r, corner->cornerRadius);
            EXPECT_DOUBLE_EQ(c.H, corner->GetCenterHeight());
        } else {
            auto* cone = dynamic_cast<CConicCutter*>(t.get());
            ASSERT_NE(nullptr, cone);
            EXPECT_DOUBLE_EQ(c.R, cone->effectiveRadius);
            EXPECT_DOUBLE_EQ(c.r, cone->tipRadius);
            EXPECT_EQ(c.H, cone->GetCenterHeight());
        }
    }
}

// The cone's arcs: 5-degree steps on the rim of 3.2, 15 on the tip of 0.36
// (the default angle step); the ridge is the cone's cross-section.
TEST(CornerAndCone, ConeProfiles) {
    auto t = Make(TOOL_CONICAL, {6, 0.32, 24.2, 0.2});
    auto* cone = dynamic_cast<CConicCutter*>(t.get());
    ASSERT_NE(nullptr, cone);
    const double R = 3.2, r = 0.36, H = cone->centerHeight;
    ASSERT_EQ(4, cone->ridgeProfile.GetCount());
    tooltest::ExpectNear(CVector(0, -R, 0), cone->ridgeProfile.points[0], 0.0);
    tooltest::ExpectNear(CVector(0, -r, H), cone->ridgeProfile.points[1], 0.0);
    tooltest::ExpectNear(CVector(0, r, H), cone->ridgeProfile.points[2], 0.0);
    tooltest::ExpectNear(CVector(0, R, 0), cone->ridgeProfile.points[3], 0.0);
    ASSERT_EQ(37, cone->rimProfile.GetCount());
    // Degrees become radians with the program's pi, 3.1415926535: 90
    // degrees is not quite a right angle.
    tooltest::ExpectNear(CVector(0, -R, 0), cone->rimProfile.points[0], 1e-9);
    tooltest::ExpectNear(CVector(R, 0, 0), cone->rimProfile.points[18], 1e-9);
    // The rim ends, the tip's half circle of 13 points at H between them.
    ASSERT_EQ(15, cone->tipProfile.GetCount());
    tooltest::ExpectNear(CVector(0, -R, 0), cone->tipProfile.points[0], 0.0);
    tooltest::ExpectNear(CVector(0, -r, H), cone->tipProfile.points[1], 1e-9);
    tooltest::ExpectNear(CVector(r, 0, H), cone->tipProfile.points[7], 1e-9);
    tooltest::ExpectNear(CVector(0, R, 0), cone->tipProfile.points[14], 0.0);

    CGeometry outline;
    auto corner = Make(TOOL_RADIUS, {6, 1, 0, 0});
    ASSERT_EQ(1, corner->MakeOutline(&outline));
    const auto* line = dynamic_cast<const CGeoPolyline*>(outline.GetAt(0));
    ASSERT_NE(nullptr, line);
    ASSERT_EQ(20, line->GetCount());
    tooltest::ExpectNear(CVector(2, 0, 0), line->points[1], 1e-9);
}

// Facet offsets: from a point of the facet to the reference point at which
// the cutter touches it there.
TEST(CornerAndCone, FacetOffsets) {
    const double c45 = std::sqrt(0.5);
    const double H = 2.84 / std::tan(24.2 * GEO_DEG_TO_RAD);  // cone R 3, r 0.16
    auto slopeFacet = [](double degrees) {
        // Rising toward +X: the upward normal leans toward -X.
        const double t = std::tan(degrees * GEO_DEG_TO_RAD);
        return tooltest::Facet({{0, 0, 0}, {1, 0, t}, {1, 1, t}});
    };
    auto downhill = [](double degrees) {
        (void)degrees;
        return CVector(-1, 0, 0);
    };
    struct Case {
        const char* name;
        int type;
        Shape shape;
        std::unique_ptr<CGeoFacet> facet;
        CVector offset;
    };
    std::vector<Case> cases;
    cases.push_back({"corner, level facet at 4: raised by r",
                     TOOL_RADIUS,
                     {6, 1, 0, 0.2},
                     tooltest::Facet({{0, 0, 4}, {1, 0, 4}, {1, 1, 4}}),
                     {0, 0, 1.2}});
    cases.push_back({"corner, 45 degrees",
                     TOOL_RADIUS,
                     {6, 1, 0, 0},
                     tooltest::Facet({{0, 0, 0}, {0, 1, 0}, {1, 0, 1}}),
                     {-2 - c45, 0, c45}});
    cases.push_back({"corner, vertical: moved by R",
                     TOOL_RADIUS,
                     {6, 1, 0, 0},
                     tooltest::Facet({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
                     {3, 0, 0}});
    cases.push_back({"cone, level facet: raised by H",
                     TOOL_CONICAL,
                     {6, 0.32, 24.2, 0},
                     tooltest::Facet({{0, 0, 4}, {1, 0, 4}, {1, 1, 4}}),
                     {0, 0, H}});
    cases.push_back({"cone, vertical: moved by R",
                     TOOL_CONICAL,
                     {6, 0.32, 24.2, 0},
                     tooltest::Facet({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}),
                     {3, 0, 0}});
    // Slope 80: steeper than the side (normal 10 degrees above level, under
    // 24.2): the rim touches. Slope 30: the tip's edge.
    cases.push_back({"cone, slope 80", TOOL_CONICAL, {6, 0.32, 24.2, 0}, slopeFacet(80), downhill(80) * 3.0});
    cases.push_back({"cone, slope 30",
                     TOOL_CONICAL,
                     {6, 0.32, 24.2, 0},
                     slopeFacet(30),
                     CVector(0, 0, H) + downhill(30) * 0.16});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Make(c.type, c.shape);
        ASSERT_EQ(1, t->PrepareFacet(*c.facet));
        const CGeoFacet& moved = c.type == TOOL_RADIUS ? dynamic_cast<CRadEndMill&>(*t).facetPrimitive
                                                       : dynamic_cast<CConicCutter&>(*t).facetPrimitive;
        for (int k = 0; k < c.facet->count; ++k)
            tooltest::ExpectNear(c.facet->vertex[k] + c.offset, moved.vertex[k], 1e-4);
        EXPECT_EQ(1, t->primitiveBox.valid);
    }
}

// The cone sweeps the profile the edge's slope asks for.
TEST(CornerAndCone, ConeStripByEdgeSlope) {
    auto t = Make(TOOL_CONICAL, {6, 0.32, 24.2, 0});
    auto* cone = dynamic_cast<CConicCutter*>(t.get());
    const struct {
        const char* name;
        CGeoLine edge;
        const CGeoRidgeSurf* strip;
    } rows[] = {
        {"level", CGeoLine(CVector(0, 0, 2), CVector(5, 1, 2)), &cone->ridgeStrip},
        {"falling at 45 degrees: shallower than the side", CGeoLine(CVector(0, 0, 5), CVector(5, 0, 0)),
         &cone->tipStrip},
        {"falling at 45 degrees, given from its lower end", CGeoLine(CVector(5, 0, 0), CVector(0, 0, 5)),
         &cone->tipStrip},
        {"falling at 70 degrees: steeper than the side", CGeoLine(CVector(0, 0, 0), CVector(1, 0, -2.75)),
         &cone->rimStrip},
        {"vertical", CGeoLine(CVector(1, 1, 0), CVector(1, 1, 4)), &cone->rimStrip},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(1, cone->PrepareEdge(row.edge));
        EXPECT_EQ(row.strip, cone->edgeStrip);
        EXPECT_EQ(1, cone->primitiveBox.valid);
        EXPECT_GT(cone->edgeStrip->facets.GetSize(), 0);
    }
    // Across a level edge at height 2 the section is the roof: flat at
    // 2 + H for 2r, down to 2 at R either side.
    ASSERT_EQ(1, cone->PrepareEdge(CGeoLine(CVector(-5, 0, 2), CVector(5, 0, 2))));
    auto plane = tooltest::Plane(GEO_PLANE_X, 1.0);
    CGeoPolySeg out;
    ASSERT_EQ(1, cone->SectionEdge(plane.get(), &out));
    double top = -1e9;
    for (const auto& piece : tooltest::Pieces(out))
        top = std::max(top, std::max(piece.start.z, piece.end.z));
    EXPECT_NEAR(2 + cone->centerHeight, top, 1e-12);
}

// Preparing a vertex moves the one solid there: a section afterwards sees
// it at the last vertex only, centred on it.
TEST(CornerAndCone, VertexSolidMovesFromVertexToVertex) {
    for (int type : {TOOL_RADIUS, TOOL_CONICAL}) {
        SCOPED_TRACE(type);
        auto t = Make(type, {6, 1, 30, 0});
        ASSERT_EQ(1, t->PrepareVertex(CVector(0, 0, 0)));
        ASSERT_EQ(1, t->PrepareVertex(CVector(20, 5, 1)));
        EXPECT_NEAR(17, t->primitiveBox.min.x, 0.01);
        EXPECT_NEAR(23, t->primitiveBox.max.x, 0.01);
        EXPECT_NEAR(1, t->primitiveBox.min.z, 1e-12);
        EXPECT_NEAR(1 + t->GetCenterHeight(), t->primitiveBox.max.z, 1e-12);
        CGeoPolySeg atFirst, atSecond;
        ASSERT_EQ(1, t->SectionVertex(tooltest::Plane(GEO_PLANE_Y, 0.0).get(), &atFirst));
        EXPECT_EQ(0, atFirst.GetCount());
        ASSERT_EQ(1, t->SectionVertex(tooltest::Plane(GEO_PLANE_Y, 5.0).get(), &atSecond));
        ASSERT_GT(atSecond.GetCount(), 0);
        double top = -1e9;
        for (const auto& piece : tooltest::Pieces(atSecond)) {
            EXPECT_NEAR(20, 0.5 * (piece.start.x + piece.end.x), 3.0);
            top = std::max(top, std::max(piece.start.z, piece.end.z));
        }
        EXPECT_NEAR(1 + t->GetCenterHeight(), top, 1e-12);
    }
}

// --- The short ways against the kernel ----------------------------------------

bool SameBits(const CVector& a, const CVector& b) {
    return std::memcmp(&a.x, &b.x, sizeof(double)) == 0 && std::memcmp(&a.y, &b.y, sizeof(double)) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof(double)) == 0;
}

void ExpectSameSections(const CGeoPolySeg& expected, const CGeoPolySeg& actual) {
    ASSERT_EQ(expected.GetCount(), actual.GetCount());
    for (int i = 0; i < expected.GetCount(); ++i) {
        EXPECT_TRUE(SameBits(expected.GetLine(i)->start, actual.GetLine(i)->start)) << i;
        EXPECT_TRUE(SameBits(expected.GetLine(i)->end, actual.GetLine(i)->end)) << i;
    }
}

// Planes of both kinds through and around the point, with limits that cut
// some pieces short.
std::vector<std::unique_ptr<CGeoPlane>> PlanesNear(const CVector& p, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-3.5, 3.5);
    std::vector<std::unique_ptr<CGeoPlane>> planes;
    for (int k = 0; k < 8; ++k) {
        const int kind = k % 2 ? GEO_PLANE_X : GEO_PLANE_Y;
        auto plane = tooltest::Plane(kind, (kind == GEO_PLANE_X ? p.x : p.y) + u(rng));
        if (k >= 6) {
            plane->limits.min.x = p.x - 1.0;
            plane->limits.max.y = p.y + 1.5;
        }
        planes.push_back(std::move(plane));
    }
    return planes;
}

// The corner-radius edge: the silhouette picked from the table Setup made,
// swept as corner rows, against the kernel's MakeSweepProfile swept and
// tessellated as a cylinder; long, short and level edges in every heading.
TEST(CornerAndCone, CornerEdgesAsTheKernelSweepsThem) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (const Shape& shape : {Shape{6, 1, 0, 0.2, 0.05}, Shape{4, 2, 0, 0}, Shape{1, 0.1, 0, 0}}) {
        auto t = Make(TOOL_RADIUS, shape);
        auto* cutter = dynamic_cast<CRadEndMill*>(t.get());
        ASSERT_NE(nullptr, cutter);
        CGeoRadiusSurf solid;
        solid.radius = cutter->effectiveRadius;
        solid.cornerRadius = cutter->cornerRadius;
        int held = 0;
        for (int e = 0; e < 120; ++e) {
            SCOPED_TRACE(e);
            const double length = e % 3 == 0 ? 8.0 : (e % 3 == 1 ? 0.4 : 0.02);
            CVector A(5 * u(rng), 5 * u(rng), 2 * u(rng));
            CVector d(u(rng), u(rng), e % 5 == 0 ? 0.0 : u(rng));
            if (e % 7 == 0)
                d = CVector(0.3 * u(rng), 0.0, 1.0);  // nearly vertical
            const CVector B = A + d * (length / d.Length());
            ASSERT_EQ(1, cutter->PrepareEdge(CGeoLine(A, B)));
            held += cutter->sweptEdge.IsActive();

            CVector hi = A, lo = B;
            if (IsGreaterTol(lo.z, hi.z))
                std::swap(hi, lo);
            const CVector D = lo - hi;
            const double L = D.Length();
            const double c = IsZeroTol(L) ? 1.0 : -D.z / L;
            double g = std::acos(c) * GEO_RAD_TO_DEG;
            if (IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0))
                g = 0.0;
            else if (IsZeroTol(c))
                g = 90.0;
            CGeoCylSurf cylinder;
            auto profile = std::make_unique<CGeoPolyline>();
            ASSERT_EQ(1, solid.MakeSweepProfile(*profile, (90.0 - g) * GEO_DEG_TO_RAD, 0.08726646259722223,
                                                0.008726646259722222));
            profile->RotateZ(std::atan2(D.y, D.x));
            profile->Translate(hi);
            cylinder.curve = std::move(profile);
            cylinder.direction = D;
            ASSERT_EQ(1, cylinder.Tessellate(nullptr, 1));
            if (cylinder.box.valid && !(cylinder.box.max - cylinder.box.min).IsZero()) {
                EXPECT_TRUE(SameBits(cylinder.box.min, cutter->primitiveBox.min));
                EXPECT_TRUE(SameBits(cylinder.box.max, cutter->primitiveBox.max));
            } else {
                EXPECT_EQ(0, cutter->primitiveBox.valid);
            }
            for (const auto& plane : PlanesNear(hi, rng)) {
                CGeoPolySeg expected, actual;
                ASSERT_EQ(1, cylinder.Section(plane.get(), &expected, 0));
                ASSERT_EQ(1, cutter->SectionEdge(plane.get(), &actual));
                ExpectSameSections(expected, actual);
            }
        }
        // The short way is the one taken: every edge here but the tiniest
        // cutter's shortest keeps its corners apart.
        EXPECT_GT(held, 60);
    }
}

// Vertex sections: the solid tessellated about the origin, moved straight
// to the vertex by the kernel and sectioned through its mesh, whatever
// vertices the cutter prepared before.
TEST(CornerAndCone, VertexSectionsAsTheKernelsMovedMesh) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-20.0, 20.0);
    for (int type : {TOOL_RADIUS, TOOL_CONICAL}) {
        SCOPED_TRACE(type);
        auto t = Make(type, {6, 1, 30, 0.2, 0.05});
        // A fresh solid about the origin, as Setup makes it.
        auto makeSolid = [&]() -> std::unique_ptr<CGeoEntity> {
            if (auto* corner = dynamic_cast<CRadEndMill*>(t.get())) {
                auto s = std::make_unique<CGeoRadiusSurf>();
                s->radius = corner->effectiveRadius;
                s->cornerRadius = corner->cornerRadius;
                s->bottomOpen = 1;
                s->resolution = corner->angleStep * 0.5;
                return s;
            }
            auto* cutter = dynamic_cast<CConicCutter*>(t.get());
            auto s = std::make_unique<CGeoConicSurf>();
            s->kind = 2;
            s->radius = cutter->effectiveRadius;
            s->topRadius = cutter->tipRadius;
            s->angle = cutter->coneAngle;
            s->bottomOpen = 1;
            s->resolution = cutter->GetArcStep(cutter->effectiveRadius) * 0.5;
            return s;
        };
        for (int v = 0; v < 60; ++v) {
            const CVector V(u(rng), u(rng), 0.1 * u(rng));
            ASSERT_EQ(1, t->PrepareVertex(V));
            std::unique_ptr<CGeoEntity> moved = makeSolid();
            ASSERT_EQ(1, moved->Tessellate(nullptr, 1));
            ASSERT_EQ(1, moved->TranslateApproximation(V));
            EXPECT_TRUE(SameBits(moved->box.min, t->primitiveBox.min));
            EXPECT_TRUE(SameBits(moved->box.max, t->primitiveBox.max));
            for (const auto& plane : PlanesNear(V, rng)) {
                CGeoPolySeg expected, actual;
                ASSERT_EQ(1, moved->Section(plane.get(), &expected, 0));
                ASSERT_EQ(1, t->SectionVertex(plane.get(), &actual));
                ExpectSameSections(expected, actual);
            }
        }
    }
}

}  // namespace

}  // namespace corner_cone_cutter_test
