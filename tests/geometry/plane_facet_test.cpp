// Cutting planes, facets and polyhedra: box rejection, segment crossing,
// facet sections, normals, transforms, tessellation and copies. Expected
// points come from the plane equations worked by hand.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Tolerance.h"

namespace plane_facet_test {

namespace {

// An axis plane at v whose limits are the box lo..hi (valid).
void SetPlane(CGeoPlane& plane, int kind, double v, const CVector& lo = CVector(-100, -100, -100),
              const CVector& hi = CVector(100, 100, 100)) {
    // The default limits of 100 in each direction are wide enough for the small shapes here that
    // only the axis value decides. Callers that test the limits pass their own corners.
    plane.kind = kind;
    plane.SetAxisValue(v);
    plane.limits.min = lo;
    plane.limits.max = hi;
    plane.limits.valid = 1;
}

void SetFacet(CGeoFacet& facet, std::initializer_list<CVector> points) {
    // The count starts again from 0, so a facet can be refilled with a different number of points.
    // At most four may be given, because the facet has four slots and nothing here checks the
    // bound.
    facet.count = 0;
    for (const CVector& p : points)
        facet.vertex[facet.count++] = p;
    // The vertices were written directly, so the box has to be rebuilt before a plane is tested
    // against it.
    facet.UpdateBox();
}

std::unique_ptr<CGeoFacet> MakeFacet(std::initializer_list<CVector> points) {
    auto facet = std::make_unique<CGeoFacet>();
    SetFacet(*facet, points);
    return facet;
}

TBox<double> Box(const CVector& lo, const CVector& hi) {
    TBox<double> b;
    b.min = lo;
    b.max = hi;
    b.valid = 1;
    return b;
}

::testing::AssertionResult Near(const CVector& a, const CVector& b, double eps = 1e-12) {
    // Each axis is compared on its own. A margin of 0 demands identical values, and a coordinate
    // that is not a number fails, because the comparison with it is false.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z << ")";
}

}  // namespace

TEST(GeoPlane, InitAndAxisValue) {
    CGeoPlane plane;
    EXPECT_EQ(plane.GetType(), 15);
    EXPECT_EQ(plane.flags, 2);
    EXPECT_EQ(plane.kind, 2);
    EXPECT_EQ(plane.limited, 1);
    EXPECT_EQ(plane.limits.valid, 0);
    // The empty limits are inside out, the minimum at the largest double and the maximum at its
    // negative, so the first point taken in would set both corners.
    EXPECT_EQ(plane.limits.min.x, DBL_MAX);
    EXPECT_EQ(plane.limits.max.z, -DBL_MAX);
    EXPECT_EQ(CreateGeoEntity(15), nullptr);  // planes are made by their users

    struct Case {
        int kind;
        CVector normal;
        CVector p;     // a point
        CVector in2d;  // its 2-D plane coordinates
        CVector back;  // FromPlane of them with the plane value 7
    } cases[] = {
        {1, {1, 0, 0}, {1, 2, 3}, {2, 3, 0}, {7, 2, 3}},
        {2, {0, 1, 0}, {1, 2, 3}, {1, 3, 0}, {1, 7, 3}},
        {3, {0, 0, 1}, {1, 2, 3}, {1, 2, 0}, {1, 2, 7}},
        {4, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
    };
    // One plane object serves all four cases, so SetAxisValue must also clear the normal left by
    // the previous kind: after kind 1 the x component has to return to 0.
    for (const Case& c : cases) {
        plane.kind = c.kind;
        EXPECT_EQ(plane.SetAxisValue(7.0), c.kind);
        EXPECT_TRUE(Near(plane.normal, c.normal)) << c.kind;
        // The offset is the constant of the equation normal * p + offset = 0, hence -7 for the
        // value 7.
        EXPECT_EQ(plane.offset, -7.0);
        CVector q, r;
        EXPECT_TRUE(Near(plane.ToPlane(q, c.p), c.in2d)) << c.kind;
        // Going back puts the plane value in place of the dropped coordinate. For kind 1, (1, 2,
        // 3) becomes (2, 3, 0) and returns as (7, 2, 3), which is the point projected onto x = 7.
        // Kind 4 has no axis to drop, and both directions give zeros.
        EXPECT_TRUE(Near(plane.FromPlane(r, q), c.back)) << c.kind;
    }
}

TEST(GeoPlane, CopyIsTheSamePlane) {
    CGeoPlane src;
    SetPlane(src, 1, 2.5, CVector(0, 1, 2), CVector(3, 4, 5));
    // A value other than the default is used so that a copy which skipped this field would be
    // found out.
    src.limited = 0;
    auto outline = std::make_unique<CGeoPolyline>();
    outline->points.Add(CVector(1, 2, 3));
    outline->points.Add(CVector(4, 5, 6));
    src.boundary = std::move(outline);

    CGeoPlane copy;
    ASSERT_EQ(copy.CopyFrom(&src), 1);
    EXPECT_EQ(copy.kind, 1);
    EXPECT_EQ(copy.limited, 0);
    EXPECT_EQ(copy.offset, -2.5);
    EXPECT_TRUE(Near(copy.normal, CVector(1, 0, 0)));
    EXPECT_EQ(copy.limits.valid, 1);
    EXPECT_TRUE(Near(copy.limits.max, CVector(3, 4, 5)));
    auto* boundary = dynamic_cast<CGeoPolyline*>(copy.boundary.get());
    ASSERT_NE(boundary, nullptr);
    // The outline is duplicated and not shared, so each plane can change or destroy its own
    // boundary.
    ASSERT_NE(boundary, src.boundary.get());
    EXPECT_EQ(boundary->points.GetSize(), 2);

    // A copied section plane cuts like the original.
    auto facet = MakeFacet({{2, 0, 0}, {3, 3, 3}, {2, 3, 3}});
    CGeoLine a, b;
    ASSERT_EQ(facet->SectionLine(&src, a), 1);
    ASSERT_EQ(facet->SectionLine(&copy, b), 1);
    EXPECT_TRUE(Near(a.start, b.start, 0));
    EXPECT_TRUE(Near(a.end, b.end, 0));
}

TEST(GeoPlane, UpdateBoxFromLimits) {
    CGeoPlane plane;
    SetPlane(plane, 3, 1.0, CVector(0, 0, 1), CVector(5, 6, 1));
    plane.UpdateBox();
    EXPECT_EQ(plane.box.valid, 1);
    EXPECT_TRUE(Near(plane.box.max, CVector(5, 6, 1)));

    // Turning the limits off makes the plane unbounded, so the box becomes invalid although the
    // limit corners are still stored.
    plane.limited = 0;
    plane.UpdateBox();
    EXPECT_EQ(plane.box.valid, 0);

    plane.limited = 1;  // limits of no size give no box
    plane.limits.max = plane.limits.min;
    plane.UpdateBox();
    EXPECT_EQ(plane.box.valid, 0);
    // With no usable limits there is nothing to draw, but that is not an error: the call returns 1
    // and leaves the approximation null.
    EXPECT_EQ(plane.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(plane.GetApproximation(), nullptr);
}

TEST(GeoPlane, MissesBox) {
    // A result of 1 means that the box can be skipped; 0 means only that it could not be ruled
    // out. Invalid boxes, boxes of no size and general planes therefore give 0, even with the
    // plane at 50 and the box near 2.
    const CVector lo(0, 0, 0), hi(10, 10, 10);
    // The limits run from 0 to 10. Their borders are treated alike except for one: a box whose
    // smallest x is 10 is a miss, even at 9.999985, while a touch at the low x side or at either y
    // side is kept. Along the plane's axis a gap of 0.00001 is within the margin and one of
    // 0.00003 is not.
    struct Case {
        const char* what;
        int kind;
        double value;
        bool limitsValid;
        TBox<double> box;
        int expected;
    } cases[] = {
        {"box crossing the plane", 3, 5, true, Box({2, 2, 2}, {4, 4, 8}), 0},
        {"box wholly below", 3, 5, true, Box({2, 2, 2}, {4, 4, 4.9}), 1},
        {"box wholly above", 1, 5, true, Box({5.1, 2, 2}, {6, 4, 4}), 1},
        {"plane on the box's top face", 3, 5, true, Box({2, 2, 1}, {4, 4, 5}), 0},
        {"plane 0.00001 above the top: within the margin", 3, 5.00001, true, Box({2, 2, 1}, {4, 4, 5}), 0},
        {"plane 0.00003 above the top: beyond it", 3, 5.00003, true, Box({2, 2, 1}, {4, 4, 5}), 1},
        {"min.x on the limits' max.x: a miss", 3, 5, true, Box({10, 2, 2}, {12, 4, 8}), 1},
        {"min.x 0.000015 below the limits' max.x: still touching", 3, 5, true,
         Box({9.999985, 2, 2}, {12, 4, 8}), 1},
        {"max.x on the limits' min.x: kept", 3, 5, true, Box({-2, 2, 2}, {0, 4, 8}), 0},
        {"min.y on the limits' max.y: kept", 3, 5, true, Box({2, 10, 2}, {4, 12, 8}), 0},
        {"max.y on the limits' min.y: kept", 3, 5, true, Box({2, -2, 2}, {4, 0, 8}), 0},
        {"beside the limits in y", 3, 5, true, Box({2, 10.1, 2}, {4, 12, 8}), 1},
        {"beside the limits in x, low side", 3, 5, true, Box({-3, 2, 2}, {-0.1, 4, 8}), 1},
        {"limits not valid: only the axis counts", 3, 5, false, Box({20, 20, 2}, {30, 30, 8}), 0},
        {"box not valid", 3, 5, true, TBox<double>(), 0},
        {"box of no size", 3, 50, true, Box({2, 2, 2}, {2, 2, 2}), 0},
        {"general plane", 4, 50, true, Box({2, 2, 2}, {4, 4, 4}), 0},
    };
    for (const Case& c : cases) {
        CGeoPlane plane;
        SetPlane(plane, c.kind, c.value, lo, hi);
        // This has to come after SetPlane, which marks the limits as valid.
        plane.limits.valid = c.limitsValid ? 1 : 0;
        EXPECT_EQ(plane.MissesBox(c.box), c.expected) << c.what;
    }

    // Limits without extent on any axis reject nothing.
    CGeoPlane flat;
    // An extent of 0.00001 counts as none, so the limits are ignored. The box at x = 20 would
    // otherwise be far beside them, and on the axis its z range of 2 to 8 contains 5.
    SetPlane(flat, 3, 5, CVector(1, 1, 1), CVector(1.00001, 1, 1));
    EXPECT_EQ(flat.MissesBox(Box({20, 20, 2}, {30, 30, 8})), 0);

    // The entity form tests a copy of the entity's box.
    auto facet = MakeFacet({{20, 0, 0}, {21, 0, 0}, {20, 0, 1}});
    // The facet spans z = 0 to 1 and so straddles the plane at 0.5; it is rejected because it
    // starts at x = 20, beyond the limit of 10.
    CGeoPlane plane;
    SetPlane(plane, 3, 0.5, lo, hi);
    EXPECT_EQ(facet->MissesPlane(&plane), 1);
}

TEST(GeoPlane, IntersectLine) {
    // The point is found by proportion along the axis. For z = 1 on a line from z = 0 to 2 the
    // fraction is 0.5, giving (1, 2, 1). For 2.00001 it is 1.000005, slightly past the end, and y
    // is carried on to 4.00002 instead of being held at 4. Ends only 0.00001 apart on the axis
    // count as parallel, which avoids dividing by a tiny difference.
    struct Case {
        const char* what;
        int kind;
        double value;
        CVector s, e;
        int expected;
        CVector point;
    } cases[] = {
        {"crossing", 3, 1, {0, 0, 0}, {2, 4, 2}, 1, {1, 2, 1}},
        {"crossing, x plane", 1, 0.5, {0, 0, 0}, {2, 4, 2}, 1, {0.5, 1, 0.5}},
        {"crossing, y plane", 2, 1, {0, 0, 0}, {2, 4, 2}, 1, {0.5, 1, 0.5}},
        {"at the end point", 3, 2, {0, 0, 0}, {2, 4, 2}, 1, {2, 4, 2}},
        {"just beyond the end: not clamped", 3, 2.00001, {0, 0, 0}, {0, 4, 2}, 1, {0, 4.00002, 2.00001}},
        {"beyond the end", 3, 2.00003, {0, 0, 0}, {0, 4, 2}, 0, {}},
        {"ends 0.00001 apart on the axis", 3, 1, {0, 0, 1}, {5, 0, 1.00001}, 0, {}},
        {"lying in the plane", 3, 1, {0, 0, 1}, {5, 0, 1}, 0, {}},
        {"general plane", 4, 1, {0, 0, 0}, {2, 4, 2}, 0, {}},
    };
    for (const Case& c : cases) {
        CGeoPlane plane;
        SetPlane(plane, c.kind, c.value);
        CGeoLine line(c.s, c.e);
        CVector out;
        ASSERT_EQ(plane.IntersectLine(line, out), c.expected) << c.what;
        if (c.expected) {
            EXPECT_TRUE(Near(out, c.point, 1e-12)) << c.what;
            // The axis coordinate is the plane value exactly.
            const double axis = c.kind == 1 ? out.x : c.kind == 2 ? out.y : out.z;
            // Exact equality holds because the axis coordinate is set to the plane value and not
            // interpolated, so rounding cannot move a cut off its plane.
            EXPECT_EQ(axis, c.value) << c.what;
        }
        CVector viaLine;
        EXPECT_EQ(line.IntersectPlane(plane, viaLine), c.expected) << c.what;
    }
}

TEST(GeoFacet, NormalAndVertical) {
    // The normal follows the right-hand rule and has unit length. For the tilted triangle, (1, 0,
    // 0) x (0, 1, 1) = (0, -1, 1), divided by the root of 2. Collinear points and an empty facet
    // give the zero vector instead of a division by zero.
    struct Case {
        const char* what;
        std::vector<CVector> points;
        CVector normal;
    } cases[] = {
        {"counter-clockwise triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"clockwise triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
        {"square in XZ", {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {0, -1, 0}},
        {"tilted triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {0, -std::sqrt(0.5), std::sqrt(0.5)}},
        {"collinear points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}},
        {"no vertices", {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CGeoFacet facet;
        facet.count = static_cast<int>(c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            facet.vertex[i] = c.points[i];
        CVector n;
        EXPECT_TRUE(Near(facet.GetNormal(n), c.normal, 1e-12)) << c.what;
    }
    // A facet is vertical when its normal has no z part. The first one lies in the XZ plane; the
    // second has a normal with z of about 0.707.
    EXPECT_EQ(MakeFacet({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}})->IsVertical(), 1);
    EXPECT_EQ(MakeFacet({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}})->IsVertical(), 0);
}

TEST(GeoFacet, SectionLine) {
    // Edges are cut in order and the hits become the ends of the segment. An edge lying in the
    // plane gives no hit itself; its neighbours supply the end points. For {0,0,1}, {2,0,1},
    // {1,0,0} the second edge gives (2, 0, 1) and the third (0, 0, 1), so the segment runs against
    // the edge. A facet lying wholly in the plane has no such neighbours and gives 0.
    const CVector wideLo(-100, -100, -100), wideHi(100, 100, 100);
    // The dart is cut at x = 4/3, 8/3, 3 and 1, in edge order. The pairs 8/3 with 3 and 4/3 with 1
    // are both 1/3 apart. Dropping the later point of each removes 3 and then 1, which leaves the
    // segment from 4/3 to 8/3. Where the plane passes through a vertex, two edges report the same
    // point and it is used once.
    struct Case {
        const char* what;
        std::vector<CVector> points;
        double z;  // the Z plane
        CVector lo, hi;
        int expected;
        CVector start, end;
    } cases[] = {
        {"through a vertex and across the opposite edge",
         {{0, 0, 0}, {2, 0, 1}, {0, 0, 2}},
         1,
         wideLo,
         wideHi,
         1,
         {2, 0, 1},
         {0, 0, 1}},
        {"touching one vertex only", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, 1, wideLo, wideHi, 0, {}, {}},
        {"horizontal edge of a vertical triangle",
         {{0, 0, 1}, {2, 0, 1}, {1, 0, 0}},
         1,
         wideLo,
         wideHi,
         1,
         {2, 0, 1},
         {0, 0, 1}},
        {"horizontal facet in its own plane",
         {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}},
         1,
         wideLo,
         wideHi,
         0,
         {},
         {}},
        {"two crossed edges, in edge order",
         {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}},
         1,
         wideLo,
         wideHi,
         1,
         {3, 0, 1},
         {0, 0, 1}},
        {"limits covering half of it: the clipped half",
         {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}},
         1,
         wideLo,
         {1.5, 100, 100},
         1,
         {1.5, 0, 1},
         {0, 0, 1}},
        {"limits beside it", {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, 1, {10, -100, -100}, wideHi, 0, {}, {}},
        // A dart: four crossings; the closest pairs (equal within the
        // tolerance) lose their second point, the earlier pair first.
        {"non-convex quadrilateral",
         {{0, 0, 0}, {2, 0, 3}, {4, 0, 0}, {2, 0, 4}},
         2,
         wideLo,
         wideHi,
         1,
         {4.0 / 3.0, 0, 2},
         {8.0 / 3.0, 0, 2}},
        {"plane below the facet", {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}}, -1, wideLo, wideHi, 0, {}, {}},
    };
    for (const Case& c : cases) {
        CGeoFacet facet;
        facet.count = static_cast<int>(c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i)
            facet.vertex[i] = c.points[i];
        facet.UpdateBox();
        CGeoPlane plane;
        SetPlane(plane, 3, c.z, c.lo, c.hi);
        CGeoLine line;
        ASSERT_EQ(facet.SectionLine(&plane, line), c.expected) << c.what;
        if (c.expected) {
            EXPECT_TRUE(Near(line.start, c.start, 1e-9)) << c.what;
            EXPECT_TRUE(Near(line.end, c.end, 1e-9)) << c.what;
        }
    }

    // A plane whose limits were never filled cuts nothing.
    auto facet = MakeFacet({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}});
    CGeoPlane raw;
    raw.kind = 3;
    raw.SetAxisValue(1.0);
    CGeoLine line;
    // MissesBox rejects nothing when the limits are invalid, so the 0 agrees with the clipping
    // rule instead: limits that were not filled leave no part of a segment.
    EXPECT_EQ(facet->SectionLine(&raw, line), 0);
}

TEST(GeoFacet, SectionModesAndDuplicates) {
    // Mode 1 cuts only facets whose normal points up beyond the tolerance.
    struct Case {
        // The third case has an almost horizontal normal, (0, -1, 0.001) before scaling. Its z is
        // small but above the tolerance, so mode 1 still accepts the facet.
        const char* what;
        std::vector<CVector> points;
        size_t mode1, mode0;  // segments added
    } cases[] = {
        {"facing down", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}, 0, 1},
        {"vertical", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 0, 1},
        {"normal z about 0.001", {{0, 0, 0}, {1, 0, 0}, {0, 0.001, 1}}, 1, 1},
        {"facing up", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, 1, 1},
    };
    for (const Case& c : cases) {
        for (int mode : {1, 0}) {
            CGeoFacet facet;
            facet.count = 3;
            for (int i = 0; i < 3; ++i)
                facet.vertex[i] = c.points[static_cast<size_t>(i)];
            facet.UpdateBox();
            CGeoPlane plane;
            SetPlane(plane, 3, 0.5);
            CGeoPolySeg out;
            // Section returns 1 even when the mode filters the facet out, so the number of
            // segments has to be checked separately.
            EXPECT_EQ(facet.Section(&plane, &out, mode), 1) << c.what;
            EXPECT_EQ(static_cast<size_t>(out.GetCount()), mode == 1 ? c.mode1 : c.mode0)
                << c.what << " mode " << mode;
        }
    }

    // Two consistently oriented facets sharing an edge that lies in the
    // plane traverse it in opposite directions: both segments stay. The same
    // segment in the same direction is held once.
    const CVector a(0, 0, 1), b(1, 0, 1);
    auto left = MakeFacet({a, b, {0, -1, 0}});
    auto right = MakeFacet({b, a, {0, 1, 0}});
    CGeoPlane plane;
    SetPlane(plane, 3, 1.0);
    CGeoPolySeg out;
    ASSERT_EQ(left->Section(&plane, &out, 0), 1);
    ASSERT_EQ(right->Section(&plane, &out, 0), 1);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_TRUE(Near(out.GetLine(0)->start, b));
    EXPECT_TRUE(Near(out.GetLine(0)->end, a));
    EXPECT_TRUE(Near(out.GetLine(1)->start, a));
    EXPECT_TRUE(Near(out.GetLine(1)->end, b));
    // Cutting the left facet again yields b to a once more, which the output list already holds in
    // that direction, so the count stays at 2.
    ASSERT_EQ(left->Section(&plane, &out, 0), 1);
    EXPECT_EQ(out.GetCount(), 2);
}

TEST(GeoFacet, TransformsRebuildTheBox) {
    auto facet = MakeFacet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(facet->Translate(CVector(1, 2, 3)), 1);
    EXPECT_TRUE(Near(facet->vertex[2], CVector(1, 3, 3)));
    EXPECT_TRUE(Near(facet->box.min, CVector(1, 2, 3)));
    EXPECT_TRUE(Near(facet->box.max, CVector(2, 3, 3)));

    // The corner (1, 3, 3) goes to (1, -3, 3). The old y range of 2 to 3 becomes the new z range,
    // and the old z of 3 becomes y = -3 throughout, so the box is now flat in y. The wider margin
    // allows for the rounding of the sine and cosine.
    EXPECT_EQ(facet->RotateX(GEO_HALF_PI), 1);  // (x, y, z) -> (x, -z, y)
    EXPECT_TRUE(Near(facet->vertex[2], CVector(1, -3, 3), 1e-9));
    EXPECT_TRUE(Near(facet->box.min, CVector(1, -3, 2), 1e-9));
    EXPECT_TRUE(Near(facet->box.max, CVector(2, -3, 3), 1e-9));

    // Scale and the other rotations leave a facet as it is.
    const CVector before = facet->vertex[1];
    // These calls return 1 although nothing moves, so success here does not tell the caller that
    // the facet was changed.
    EXPECT_EQ(facet->RotateY(1.0), 1);
    EXPECT_EQ(facet->RotateZ(1.0), 1);
    EXPECT_EQ(facet->Scale(CVector(2, 2, 2)), 1);
    EXPECT_TRUE(Near(facet->vertex[1], before, 0));
}

TEST(GeoFacet, TessellateMakesOneFace) {
    // Two vertices do not make a face, so tessellation fails.
    auto facet = MakeFacet({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(facet->Tessellate(nullptr, 1), 0);

    SetFacet(*facet, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});  // a repeated corner stays
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    // The matrix lifts the facet by 5 in z. It affects the mesh and the box made from it, while
    // the facet's own vertices keep z = 0, so the box and the vertices no longer agree after this.
    m->SetAt(2, 3, 5.0);
    facet->SetMatrix(std::move(m));
    ASSERT_EQ(facet->Tessellate(nullptr, 1), 1);
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(facet->GetApproximation());
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertices.GetSize(), 4);  // not merged
    EXPECT_TRUE(Near(mesh->vertices[2], CVector(1, 1, 5)));
    ASSERT_EQ(mesh->faces.GetSize(), 1);
    EXPECT_EQ(mesh->faces[0]->count, 4);
    EXPECT_EQ(facet->box.valid, 1);  // from the approximation
    EXPECT_TRUE(Near(facet->box.max, CVector(1, 1, 5)));
    // The exact vertices are not moved.
    EXPECT_TRUE(Near(facet->vertex[2], CVector(1, 1, 0)));
}

TEST(GeoFacet, CopyCarriesTheVertices) {
    auto src = MakeFacet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    ASSERT_EQ(src->Tessellate(nullptr, 1), 1);
    // The copy is made through the factory and the base class, so CopyFrom has to reach the
    // facet's own version for the count and the vertices to come along.
    std::unique_ptr<CGeoEntity> copy(CreateGeoEntity(16));
    ASSERT_EQ(copy->CopyFrom(src.get()), 1);
    auto* facet = dynamic_cast<CGeoFacet*>(copy.get());
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->count, 3);
    EXPECT_TRUE(Near(facet->vertex[1], CVector(1, 0, 0)));
    ASSERT_NE(facet->GetApproximation(), nullptr);
    // A copy can be tessellated and cut again.
    EXPECT_EQ(facet->Tessellate(nullptr, 1), 1);
}

TEST(GeoPolyhedron, TessellateMergesTheFacets) {
    CGeoPolyhedron empty;
    // Having no members is a success with no result, so callers must test the approximation for
    // null even after a return of 1.
    EXPECT_EQ(empty.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(empty.GetApproximation(), nullptr);

    CGeoPolyhedron poly;
    EXPECT_EQ(poly.GetType(), 17);
    EXPECT_EQ(poly.flags, 2);
    poly.members.Add(MakeFacet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).release());
    // Of the 6 corners two coincide with earlier ones: (1, 0, 0) exactly, and (0, 1.000015, 0)
    // with (0, 1, 0) within the tolerance. That leaves 4 vertices, and the second face becomes 1,
    // 3, 2.
    poly.members.Add(MakeFacet({{1, 0, 0}, {1, 1, 0}, {0, 1.000015, 0}}).release());
    ASSERT_EQ(poly.Tessellate(nullptr, 1), 1);
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(poly.GetApproximation());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.GetSize(), 4);
    ASSERT_EQ(mesh->faces.GetSize(), 2);
    EXPECT_EQ(mesh->faces[1]->index[2], 2);  // merged onto the first facet's corner
    // Each facet keeps its own one-face approximation.
    EXPECT_NE(poly.members[0]->GetApproximation(), nullptr);
    // The box ends at y = 1 and not at 1.000015, because it is taken from the merged vertices.
    EXPECT_TRUE(Near(poly.box.max, CVector(1, 1, 0)));  // the first of merged points stays

    // A member that is not a facet fails the tessellation.
    poly.members.Add(CreateGeoEntity(3));
    EXPECT_EQ(poly.Tessellate(nullptr, 1), 0);
}

TEST(GeoPolyhedron, CopyReplacesTheMembers) {
    CGeoPolyhedron src;
    src.members.Add(MakeFacet({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}).release());
    ASSERT_EQ(src.Tessellate(nullptr, 1), 1);

    CGeoPolyhedron dst;
    // The target starts with more members than the source, so leftovers would show both in the
    // count and in the coordinates.
    dst.members.Add(MakeFacet({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}).release());
    dst.members.Add(MakeFacet({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}).release());
    ASSERT_EQ(dst.CopyFrom(&src), 1);
    ASSERT_EQ(dst.members.GetSize(), 1);
    auto* facet = dynamic_cast<CGeoFacet*>(dst.members[0]);
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->count, 3);  // the vertices come along
    EXPECT_TRUE(Near(facet->vertex[2], CVector(0, 1, 0)));
    EXPECT_NE(facet->GetApproximation(), nullptr);
    ASSERT_NE(dst.GetApproximation(), nullptr);
    // The copy can be tessellated and gives the same mesh.
    ASSERT_EQ(dst.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(dynamic_cast<CGeoPolyMesh*>(dst.GetApproximation())->faces.GetSize(), 1);

    CGeoFacet notPoly;
    // Copying from an entity of another type is refused with 0.
    EXPECT_EQ(dst.CopyFrom(&notPoly), 0);

    dst.Clear();
    EXPECT_EQ(dst.members.GetSize(), 0);
}

}  // namespace plane_facet_test
