// Composite, boundary, offset and surface-bound curves: joints in model and
// parameter space, empty approximations, and the box of a curve mapped onto
// its surface.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/GeoBoundCurve.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCompCurve.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoOfsCurve.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoProjectCurve.h"

namespace derived_curves_test {

namespace {

bool Near(const CVector& a, const CVector& b, double eps = 1e-9) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

void AddLine(CGeoCompCurve& comp, const CVector& a, const CVector& b) {
    comp.members.Add(std::make_unique<CGeoLine>(a, b));
}

std::vector<CVector> Points(const CGeoEntity& e) {
    const auto* poly = dynamic_cast<const CGeoPolyline*>(e.GetApproximation());
    if (poly == nullptr)
        return {};
    return std::vector<CVector>(poly->points.GetData(), poly->points.GetData() + poly->GetCount());
}

}  // namespace

TEST(GeoCompCurve, ModelSpaceKeepsEveryJoint) {
    CGeoCompCurve comp;
    AddLine(comp, {0, 0, 0}, {1, 0, 0});
    AddLine(comp, {1, 0, 0}, {1, 1, 0});
    ASSERT_EQ(comp.Tessellate(nullptr, 1), 1);
    const std::vector<CVector> expected = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const std::vector<CVector> got = Points(comp);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(Near(got[i], expected[i])) << i;
    EXPECT_EQ(comp.box.valid, 1);
    EXPECT_TRUE(Near(comp.box.max, CVector(1, 1, 0)));
}

TEST(GeoCompCurve, ParameterSpaceJoinsAtCrossings) {
    // Three overshooting sides of a triangle in a surface's (u, v) plane.
    // The second is cut back where it crosses the first; the last closes
    // the loop where it crosses the first, which loses its start.
    CGeoNurbsSurf surface;  // any parametric surface: only (u, v) points are used
    struct Case {
        const char* what;
        std::vector<std::pair<CVector, CVector>> lines;
        std::vector<CVector> expected;
    };
    const Case cases[] = {
        {"overshooting triangle",
         {{{-0.2, 0, 0}, {1.2, 0, 0}}, {{1, -0.2, 0}, {1, 1.2, 0}}, {{1.1, 1.1, 0}, {-0.1, -0.1, 0}}},
         {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
        {"touching ends of a closed loop appear once",
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}, {{1, 1, 0}, {0, 0, 0}}},
         {{1, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
        {"gap left open",
         {{{0, 0, 0}, {1, 0, 0}}, {{2, 0.5, 0}, {2, 1, 0}}},
         {{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {2, 1, 0}}},
    };
    for (const Case& c : cases) {
        CGeoCompCurve comp;
        for (const auto& l : c.lines)
            AddLine(comp, l.first, l.second);
        ASSERT_EQ(comp.Tessellate(&surface, 0), 1) << c.what;
        const std::vector<CVector> got = Points(comp);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], c.expected[i])) << c.what << " " << i;
    }
}

TEST(GeoCompCurve, EmptyAndFailingMembers) {
    CGeoCompCurve empty;
    EXPECT_EQ(empty.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(empty.GetApproximation(), nullptr);

    // A member that cannot tessellate (a surface-bound curve without its
    // surface) is skipped; the others still make the polyline.
    CGeoCompCurve comp;
    AddLine(comp, {0, 0, 0}, {1, 0, 0});
    comp.members.Add(std::make_unique<CGeoProjectCurve>());
    AddLine(comp, {1, 0, 0}, {2, 0, 0});
    ASSERT_EQ(comp.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(Points(comp).size(), 4u);

    comp.resolution = 0;
    EXPECT_EQ(comp.Tessellate(nullptr, 1), 0);
}

TEST(GeoDerivedCurves, BoundaryAndOffsetCurvesHaveEmptyPolylines) {
    CGeoBoundCurve bound;
    bound.members.Add(std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0)));
    CGeoOfsCurve ofs;
    ofs.baseCurve = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0));
    for (CGeoEntity* e : {static_cast<CGeoEntity*>(&bound), static_cast<CGeoEntity*>(&ofs)}) {
        ASSERT_EQ(e->Tessellate(nullptr, 1), 1);
        ASSERT_NE(dynamic_cast<CGeoPolyline*>(e->GetApproximation()), nullptr);
        EXPECT_TRUE(Points(*e).empty());
        EXPECT_EQ(e->box.valid, 0);
    }
}

TEST(GeoProjectCurve, MapsItsCurveOntoItsSurface) {
    CGeoProjectCurve pc;
    EXPECT_EQ(pc.Tessellate(nullptr, 1), 0);
    EXPECT_EQ(pc.GetApproximation(), nullptr);

    auto circle = std::make_unique<CGeoCircle>();
    circle->centre = CVector(0.5, 0.5, 0);
    circle->radius = 0.25;
    auto patch = std::make_unique<CGeoPSplineSurf>();
    patch->degreeU = patch->degreeV = 1;
    patch->coefficients.SetDimension(2, 2);
    patch->coefficients.SetAt(0, 0, CVector(0, 0, 1));
    patch->coefficients.SetAt(1, 0, CVector(10, 0, 0));
    patch->coefficients.SetAt(0, 1, CVector(0, 10, 0));
    patch->coefficients.SetAt(1, 1, CVector(0, 0, 0));
    patch->uMax = 1;
    pc.curve = std::move(circle);
    pc.surface = std::move(patch);
    EXPECT_EQ(pc.IsFreeForm(), 1);  // the patch is free-form

    // Parameter mode: the curve's own (u, v) points; model mode: the same
    // points on the surface, (10 u, 10 v, 1). The box follows the polyline.
    ASSERT_EQ(pc.Tessellate(nullptr, 0), 1);
    const std::vector<CVector> uv = Points(pc);
    ASSERT_GT(uv.size(), 3u);
    TBox<double> expected;
    expected.MakeEmpty();
    for (const CVector& p : uv) {
        EXPECT_NEAR((p - CVector(0.5, 0.5, 0)).Length(), 0.25, 1e-12);
        expected.Extend(CVector(10 * p.x, 10 * p.y, 1));
    }
    EXPECT_TRUE(Near(pc.box.max, CVector(0.75, 0.5 + 0.25 * std::sin(3.1415926535 * 2 / 5), 0), 1e-9));

    ASSERT_EQ(pc.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(pc.GetApproximation(), pc.curve->GetApproximation());
    EXPECT_EQ(pc.box.valid, 1);
    EXPECT_TRUE(Near(pc.box.min, expected.min, 1e-9));
    EXPECT_TRUE(Near(pc.box.max, expected.max, 1e-9));
}

}  // namespace derived_curves_test
