// The flat end mill's offset primitives and their sections.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/GeoPolyline.h"
#include "toolpath/StrEndMill.h"
#include "toolpath/ToolShapeTestUtil.h"

namespace str_end_mill_test {

using tooltest::ExpectNear;
using tooltest::Facet;
using tooltest::Piece;
using tooltest::Pieces;
using tooltest::Plane;
using tooltest::SamePiece;

namespace {

// Diameter 6 and allowance 0.2: R = 3.2, centre height 0.2, arc step 5 degrees.
std::unique_ptr<CStrEndMill> Flat(double allowance = 0.2) {
    auto t = std::make_unique<CStrEndMill>();
    t->toolBlock.diameter = 6.0;
    t->allowance = allowance;
    // Setup runs after both fields are assigned because the effective radius comes from them: 6 /
    // 2 + 0.2 = 3.2. The check is an EXPECT since gtest's ASSERT macros need a function returning
    // void.
    EXPECT_EQ(1, t->Setup());
    return t;
}

}  // namespace

TEST(StrEndMill, SetupBuildsTheEdgeProfiles) {
    auto t = Flat();
    EXPECT_DOUBLE_EQ(3.2, t->effectiveRadius);
    EXPECT_EQ(0.2, t->GetCenterHeight());
    EXPECT_EQ(5.0, t->GetArcStep(3.2));
    ASSERT_EQ(2, t->diameterSegment.GetCount());
    ExpectNear({0, -3.2, 0}, t->diameterSegment.points[0], 1e-15);
    ExpectNear({0, 3.2, 0}, t->diameterSegment.points[1], 1e-15);
    const CGeoPolyline& half = t->semicircleProfile;
    // A 5 degree step cuts 180 degrees into 36 arcs, hence 37 points. The profile runs from -Y
    // through +X at the middle index 18 to +Y.
    ASSERT_EQ(37, half.GetCount());
    ExpectNear({0, -3.2, 0}, half.points[0]);
    ExpectNear({3.2, 0, 0}, half.points[18]);
    ExpectNear({0, 3.2, 0}, half.points[36]);
    // Each point has to lie on the circle itself and on the +X side. The small negative bound lets
    // the two end points, where x is zero, carry rounding.
    for (int k = 0; k < half.GetCount(); ++k) {
        EXPECT_NEAR(3.2, half.points[k].Length(), 1e-12);
        EXPECT_GE(half.points[k].x, -1e-9);
    }
    // Setup builds profiles only; the primitive box stays invalid until one of the Prepare calls
    // fills it.
    EXPECT_EQ(0, t->primitiveBox.valid);
    EXPECT_EQ(1, t->disc.kind);
    EXPECT_DOUBLE_EQ(3.2, t->disc.radius);
    EXPECT_EQ(0.0, t->disc.height);
    EXPECT_EQ(2.5, t->disc.resolution);

    // Point counts of the half circle for other radii at the default step.
    struct Case {
        double diameter;
        int points;
    };
    // With n points there are n - 1 arcs: 13 points average 15 degrees each, 61 points 3 degrees.
    // Diameter 6 gives 31 points here but 37 in Flat(), because the step follows the effective
    // radius, 3.0 against 3.2, and not the diameter alone.
    for (const Case& c : {Case{1.0, 13}, Case{2.0, 15}, Case{6.0, 31}, Case{8.0, 61}}) {
        CStrEndMill m;
        m.toolBlock.diameter = c.diameter;
        ASSERT_EQ(1, m.Setup());
        EXPECT_EQ(c.points, m.semicircleProfile.GetCount()) << c.diameter;
        ExpectNear({0, c.diameter / 2, 0}, m.semicircleProfile.points[c.points - 1]);
    }
}

TEST(StrEndMill, FacetMovesDownhillByTheRadiusAndUpByTheAllowance) {
    const double R = 3.2;
    // Each component of a unit vector along a plan diagonal, so the +X+Y case still moves by
    // exactly R in plan: (-R * s, -R * s) has length R.
    const double s = std::sqrt(0.5);
    struct Case {
        const char* what;
        std::vector<CVector> facet;
        CVector offset;
    };
    // The plan shift is the full R however gentle the slope: the facet falling 1 in 10 moves as
    // far as the 45 degree ones. A level facet has no downhill side and is only lifted. Reversing
    // the vertex order changes nothing except for walls, whose horizontal normal has no upper side
    // to choose.
    const Case cases[] = {
        {"level", {{0, 0, 4}, {10, 0, 4}, {10, 10, 4}}, {0, 0, 0.2}},
        {"level, facing down", {{0, 0, 4}, {10, 10, 4}, {10, 0, 4}}, {0, 0, 0.2}},
        {"rising toward +X", {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}}, {-R, 0, 0.2}},
        {"rising toward +X, facing down", {{0, 0, 0}, {0, 10, 0}, {10, 10, 10}, {10, 0, 10}}, {-R, 0, 0.2}},
        {"rising toward -Y, gently", {{0, 0, 1}, {10, 0, 1}, {10, 10, 0}}, {0, R, 0.2}},
        {"rising toward +X+Y", {{0, 0, 0}, {10, -10, 0}, {10, 10, 20}}, {-R * s, -R * s, 0.2}},
        // A wall keeps the direction its vertex order gives the normal.
        {"wall facing +X", {{0, 0, 0}, {0, 10, 0}, {0, 10, 10}}, {R, 0, 0.2}},
        {"wall facing -X", {{0, 0, 0}, {0, 10, 10}, {0, 10, 0}}, {-R, 0, 0.2}},
    };
    for (const Case& c : cases) {
        auto t = Flat();
        auto f = Facet(c.facet);
        ASSERT_EQ(1, t->PrepareFacet(*f)) << c.what;
        // The counts have to agree before the loop below indexes both vertex arrays.
        ASSERT_EQ(f->count, t->facetPrimitive.count);
        for (int i = 0; i < f->count; ++i)
            ExpectNear(f->vertex[i] + c.offset, t->facetPrimitive.vertex[i], 1e-12);
        ASSERT_EQ(1, t->primitiveBox.valid) << c.what;
        // The whole facet is shifted rigidly, so its box must be the facet's own box moved by the
        // same offset.
        ExpectNear(f->box.min + c.offset, t->primitiveBox.min, 1e-12);
        ExpectNear(f->box.max + c.offset, t->primitiveBox.max, 1e-12);
    }
}

TEST(StrEndMill, DegenerateFacetLeavesNoPrimitiveBox) {
    auto t = Flat();
    // Three equal vertices span no plane and give no normal, yet the call still reports success;
    // the missing primitive shows only in the box.
    ASSERT_EQ(1, t->PrepareFacet(*Facet({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}})));
    TBox<double> area;
    area.min = CVector(-100, -100, -100);
    area.max = CVector(100, 100, 100);
    // The area is marked valid and surrounds the point (1, 1, 1), so the "outside" answer below
    // can come only from the invalid primitive box.
    area.valid = 1;
    EXPECT_EQ(0, t->primitiveBox.valid);
    EXPECT_EQ(1, t->IsOutsideBox(area));
}

TEST(StrEndMill, FacetSectionIsTheMovedFacetsSection) {
    auto t = Flat();
    ASSERT_EQ(1, t->PrepareFacet(*Facet({{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}})));
    CGeoPolySeg out;
    // The facet is z = x, so its cut at y = 5 runs from (0, 5, 0) to (10, 5, 10). Moved by (-3.2,
    // 0, 0.2), it becomes the expected piece.
    auto plane = Plane(GEO_PLANE_Y, 5.0);
    ASSERT_EQ(1, t->SectionFacet(plane.get(), &out));
    ASSERT_EQ(1, out.GetCount());
    EXPECT_TRUE(SamePiece(Pieces(out)[0], {-3.2, 5, 0.2}, {6.8, 5, 10.2}));
    // A plane beside the primitive adds nothing and succeeds.
    CGeoPolySeg none;
    auto far = Plane(GEO_PLANE_Y, 20.0);
    EXPECT_EQ(1, t->SectionFacet(far.get(), &none));
    EXPECT_EQ(0, none.GetCount());
}

TEST(StrEndMill, LevelEdgeGivesALevelStrip) {
    auto t = Flat();
    // The line is a temporary that ends with this statement, so the later section works from what
    // the cutter kept.
    ASSERT_EQ(1, t->PrepareEdge(CGeoLine(CVector(0, 0, 10), CVector(10, 0, 10))));
    EXPECT_EQ(1, t->primitiveBox.valid);
    // The strip is 3.2 wide to either side but stops at the edge's own ends, x = 0 and x = 10,
    // with no rounding beyond them.
    ExpectNear({0, -3.2, 10.2}, t->primitiveBox.min);
    ExpectNear({10, 3.2, 10.2}, t->primitiveBox.max);
    CGeoPolySeg out;
    auto plane = Plane(GEO_PLANE_X, 5.0);
    ASSERT_EQ(1, t->SectionEdge(plane.get(), &out));
    ASSERT_EQ(1, out.GetCount());
    EXPECT_TRUE(SamePiece(Pieces(out)[0], {5, -3.2, 10.2}, {5, 3.2, 10.2}));

    // The same edge running along Y, cut across by a plane y = const.
    ASSERT_EQ(1, t->PrepareEdge(CGeoLine(CVector(2, -4, 10), CVector(2, 6, 10))));
    // A fresh list keeps the count to this cut alone, since sections are added to the list passed
    // in. The same cutter was prepared again, and the new edge must have replaced the old one.
    CGeoPolySeg across;
    auto yPlane = Plane(GEO_PLANE_Y, 1.0);
    ASSERT_EQ(1, t->SectionEdge(yPlane.get(), &across));
    ASSERT_EQ(1, across.GetCount());
    EXPECT_TRUE(SamePiece(Pieces(across)[0], {2 - 3.2, 1, 10.2}, {2 + 3.2, 1, 10.2}));
}

TEST(StrEndMill, SlopedEdgeSweepsTheHalfCircleDownTheEdge) {
    for (bool reversed : {false, true}) {
        auto t = Flat();
        const CVector hi(0, 0, 10), lo(10, 0, 0);
        // Both vertex orders must give the same sweep, so the cutter has to find the higher end
        // itself.
        ASSERT_EQ(1, t->PrepareEdge(reversed ? CGeoLine(lo, hi) : CGeoLine(hi, lo)));
        // The half circle stands at the higher end, bulging toward the lower.
        const auto* directrix = dynamic_cast<const CGeoPolyline*>(t->edgeCylinder.curve.get());
        ASSERT_NE(nullptr, directrix);
        ASSERT_EQ(37, directrix->GetCount());
        ExpectNear({0, -3.2, 10.2}, directrix->points[0]);
        ExpectNear({3.2, 0, 10.2}, directrix->points[18]);
        ExpectNear({0, 3.2, 10.2}, directrix->points[36]);
        // The sweep vector points from the higher end to the lower, at the edge's full length.
        ExpectNear({10, 0, -10}, t->edgeCylinder.direction);

        CGeoPolySeg out;
        auto plane = Plane(GEO_PLANE_Y, 0.0);
        ASSERT_EQ(1, t->SectionEdge(plane.get(), &out));
        // The number and order of pieces are left open; one of them must be the full path of the
        // leading point, (3.2, 0, 10.2) + (10, 0, -10) = (13.2, 0, 0.2).
        bool found = false;
        for (const Piece& p : Pieces(out))
            found = found || SamePiece(p, {3.2, 0, 10.2}, {13.2, 0, 0.2});
        EXPECT_TRUE(found) << "reversed " << reversed;
        // The plane meets the swept half circle only along its leading rim.
        for (const Piece& p : Pieces(out)) {
            for (const CVector& q : {p.start, p.end})
                EXPECT_NEAR(10.2 - (q.x - 3.2), q.z, 1e-9);
        }
    }
}

TEST(StrEndMill, SlopedEdgeAtAnAngleTurnsTheProfileAlongTheEdge) {
    auto t = Flat(0.0);                      // R = 3, arc step 6
    const CVector hi(1, 1, 6), lo(4, 5, 2);  // heading (3, 4): 5 long in plan
    // The lower end is passed first, yet the profile is expected around hi. Without an allowance
    // it is not lifted, so distances can be measured from hi directly.
    ASSERT_EQ(1, t->PrepareEdge(CGeoLine(lo, hi)));
    const auto* directrix = dynamic_cast<const CGeoPolyline*>(t->edgeCylinder.curve.get());
    ASSERT_NE(nullptr, directrix);
    ASSERT_EQ(31, directrix->GetCount());
    // The rim's leading point lies R along the heading from the higher end.
    ExpectNear(hi + CVector(3 * 0.6, 3 * 0.8, 0), directrix->points[15]);
    // The dot product with the unit heading (0.6, 0.8) is zero at the half circle's two ends and
    // positive between them.
    for (int k = 0; k < directrix->GetCount(); ++k) {
        const CVector d = directrix->points[k] - hi;
        EXPECT_NEAR(3.0, d.Length(), 1e-12);
        EXPECT_GE(d.x * 0.6 + d.y * 0.8, -1e-9);  // on the lower end's side
    }
}

TEST(StrEndMill, VertexChordsOfTheDisc) {
    const double h = 1.1135528725660053;  // sqrt(3.2^2 - 3^2)
    struct Case {
        const char* what;
        int kind;
        double value;
        int pieces;
        CVector a, b;
    };
    // The rim cases bracket the margin: a plane 0.00001 inside the radius gives nothing, one
    // 0.0001 inside gives a chord about 0.05 long. Rows with empty end points check only the
    // number of pieces.
    const Case cases[] = {
        {"y = 3.0", GEO_PLANE_Y, 3.0, 1, {-h, 3, 5.2}, {h, 3, 5.2}},
        {"y = -3.0", GEO_PLANE_Y, -3.0, 1, {-h, -3, 5.2}, {h, -3, 5.2}},
        {"y = 0", GEO_PLANE_Y, 0.0, 1, {-3.2, 0, 5.2}, {3.2, 0, 5.2}},
        {"x = 3.0", GEO_PLANE_X, 3.0, 1, {3, -h, 5.2}, {3, h, 5.2}},
        {"z = 3.0 counts as x = 3.0", GEO_PLANE_Z, 3.0, 1, {3, -h, 5.2}, {3, h, 5.2}},
        {"y = 3.2, on the rim", GEO_PLANE_Y, 3.2, 0, {}, {}},
        {"y = 3.19999, within the margin", GEO_PLANE_Y, 3.19999, 0, {}, {}},
        {"y = -3.19999", GEO_PLANE_Y, -3.19999, 0, {}, {}},
        {"y = 3.1999", GEO_PLANE_Y, 3.1999, 1, {}, {}},
        {"x = 7, outside", GEO_PLANE_X, 7.0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        auto t = Flat();
        ASSERT_EQ(1, t->PrepareVertex(CVector(0, 0, 5)));
        // The disc is flat, so the box has no height: both corners lie at 5 + 0.2.
        ExpectNear({-3.2, -3.2, 5.2}, t->primitiveBox.min);
        ExpectNear({3.2, 3.2, 5.2}, t->primitiveBox.max);
        ExpectNear({0, 0, 5.2}, t->disc.base);
        CGeoPolySeg out;
        auto plane = Plane(c.kind, c.value);
        ASSERT_EQ(1, t->SectionVertex(plane.get(), &out)) << c.what;
        ASSERT_EQ(c.pieces, out.GetCount()) << c.what;
        if (c.pieces == 1 && !(c.a - c.b).IsZero()) {
            // End points are compared in order, from the negative side of the chord to the
            // positive.
            const Piece p = Pieces(out)[0];
            EXPECT_DOUBLE_EQ(c.a.x, p.start.x) << c.what;
            EXPECT_DOUBLE_EQ(c.a.y, p.start.y) << c.what;
            EXPECT_DOUBLE_EQ(c.b.x, p.end.x) << c.what;
            EXPECT_DOUBLE_EQ(c.b.y, p.end.y) << c.what;
            EXPECT_DOUBLE_EQ(5.2, p.start.z);
        }
    }
}

TEST(StrEndMill, VertexChordIsClippedToThePlaneLimits) {
    auto t = Flat();
    ASSERT_EQ(1, t->PrepareVertex(CVector(0, 0, 5)));
    auto plane = Plane(GEO_PLANE_Y, 3.0);
    // The unclipped chord runs from x = -1.1136 to 1.1136; the lower limit of 0 cuts off its left
    // half, while the upper limit of 10 has no effect.
    plane->limits.min = CVector(0, -100, -100);
    plane->limits.max = CVector(10, 100, 100);
    CGeoPolySeg out;
    ASSERT_EQ(1, t->SectionVertex(plane.get(), &out));
    ASSERT_EQ(1, out.GetCount());
    EXPECT_TRUE(SamePiece(Pieces(out)[0], {0, 3, 5.2}, {1.1135528725660053, 3, 5.2}));

    // Limits wholly beside the chord: nothing, and success.
    plane->limits.min = CVector(5, -100, -100);
    CGeoPolySeg none;
    ASSERT_EQ(1, t->SectionVertex(plane.get(), &none));
    EXPECT_EQ(0, none.GetCount());

    // The same chord is not added twice.
    ASSERT_EQ(1, t->SectionVertex(plane.get(), &out));
    // Restoring the limits reproduces the chord from 0 to 1.1136 that the list already holds from
    // the first section. The vertex needs no new preparation, as the limits belong to the plane.
    plane->limits.min = CVector(0, -100, -100);
    ASSERT_EQ(1, t->SectionVertex(plane.get(), &out));
    EXPECT_EQ(1, out.GetCount());
}

}  // namespace str_end_mill_test
