// Points, lines and segment lists: segment geometry, clipping, storage.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "geometry/GeoLine.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/StoredBytes.h"

namespace {

// A line with its box current, as every caller of the segment tests keeps it.
std::unique_ptr<CGeoLine> Line(CVector s, CVector e) {
    // UpdateBox runs before the line is handed out because the constructor calls made directly
    // elsewhere in these tests leave the box to the caller, while MissesPlane and the other box
    // comparisons read it as it stands.
    auto l = std::make_unique<CGeoLine>(s, e);
    l->UpdateBox();
    return l;
}

// An axis plane {axis = value} with the given limit box (valid).
std::unique_ptr<CGeoPlane> Plane(int kind, double value, CVector lo, CVector hi) {
    // The kind is set before SetAxisValue because that call picks the normal from it. The offset
    // it stores is minus the value, so a plane at 0.5 holds -0.5.
    auto p = std::make_unique<CGeoPlane>();
    p->kind = kind;
    p->SetAxisValue(value);
    p->limits.min = lo;
    p->limits.max = hi;
    // The valid flag matters as much as the corners: clipping against limits that are not valid
    // leaves nothing of a line, as the case without limits in PlaneOperations shows.
    p->limits.valid = 1;
    return p;
}

}  // namespace

// Crosses is not symmetric. A shared end point can count or not depending on which of the two
// segments is the object and which is the argument, so two cases here are the same pair of
// segments with the roles swapped.
TEST(GeoLine, Crosses) {
    struct Case {
        const char* what;
        CVector a, b, c, d;
        int crosses;
    };
    // For {0,0}-{1,1} against {1,1}-{2,0}, the other's smallest x equals this segment's largest x,
    // 1, and the answer is 0. Swapped, the same touch gives 1. The T case counts because the other
    // starts at x = 1, inside 0 to 2. In the case without a crossing the boxes share an area, but
    // both ends of the second segment lie above the diagonal y = x. The last pair would cross at
    // (1, 1) seen from above, so z must take part in the test.
    const Case cases[] = {
        {"X crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1},
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 1},
        {"other touches on this max x side", {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}, 0},
        {"mirrored: touching ends count", {1, 1, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 0}, 1},
        {"T touching: endpoint on the other", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 2, 0}, 1},
        {"boxes overlap, no crossing", {0, 0, 0}, {2, 2, 0}, {0, 1, 0}, {0.5, 2, 0}, 0},
        {"apart in x", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0},
        {"apart in z only", {0, 0, 0}, {2, 2, 0}, {0, 2, 5}, {2, 0, 5}, 0},
    };
    for (const Case& c : cases) {
        // Both temporary lines live until the end of the full expression, so the reference passed
        // to Crosses stays valid during the call.
        EXPECT_EQ(Line(c.a, c.b)->Crosses(*Line(c.c, c.d)), c.crosses) << c.what;
    }
}

// The crossing is found in x and y, and z is then filled by one of two rules: a hit at an end
// point that both segments share in 3-D returns that end with its own z, and a general crossing
// returns z = 0, even when both segments lie at z = 3.
TEST(GeoLine, Intersect2D) {
    struct Case {
        const char* what;
        CVector a, b, c, d;
        int result;
        CVector point;
    };
    // In the case that is not a 3-D hit, this line starts at (1, 0, 7) and the other passes
    // through (1, 0) at z = 0. Seen from above they meet at the start, but the start is not on the
    // other segment in space, so the result is (1, 0, 0) and not (1, 0, 7).
    const Case cases[] = {
        {"interiors cross: z is 0", {0, 0, 3}, {2, 2, 3}, {0, 2, 3}, {2, 0, 3}, 1, {1, 1, 0}},
        {"at this start: the start with its z", {1, 0, 7}, {3, 0, 7}, {1, -1, 7}, {1, 1, 7}, 1, {1, 0, 7}},
        {"at this end", {-1, 0, 2}, {1, 0, 2}, {1, -1, 2}, {1, 1, 2}, 1, {1, 0, 2}},
        {"at the other's start", {0, -1, 4}, {0, 1, 4}, {0, 0, 4}, {5, 0, 4}, 1, {0, 0, 4}},
        {"end on the line but not in 3-D: general point",
         {1, 0, 7},
         {3, 0, 7},
         {1, -1, 0},
         {1, 1, 0},
         1,
         {1, 0, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, {}},
        {"lines meet outside the segments", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        // Starting from 99 makes an output that was not written fail the comparisons, which a zero
        // start would hide where a 0 is expected.
        CVector out(99, 99, 99);
        ASSERT_EQ(Line(c.a, c.b)->Intersect2D(*Line(c.c, c.d), out), c.result) << c.what;
        // The output point is compared only after a hit; callers should not rely on its contents
        // when the result is 0.
        if (c.result) {
            EXPECT_NEAR(out.x, c.point.x, 1e-12) << c.what;
            EXPECT_NEAR(out.y, c.point.y, 1e-12) << c.what;
            // The z is compared exactly, since it is either copied from an end point or set to 0,
            // while x and y come out of a division and get a small margin.
            EXPECT_EQ(out.z, c.point.z) << c.what;
        }
    }
    // An oblique crossing against the intersection written from the line
    // equations y = x / 3 and y = 2 - x: x = 1.5, y = 0.5.
    CVector out;
    ASSERT_EQ(Line({0, 0, 0}, {3, 1, 0})->Intersect2D(*Line({0, 2, 0}, {2, 0, 0}), out), 1);
    EXPECT_NEAR(out.x, 1.5, 1e-12);
    EXPECT_NEAR(out.y, 0.5, 1e-12);
}

TEST(GeoLine, DistanceSideContainment) {
    // The second argument of DistanceToPoint chooses the measure: 1 uses the endless line, 0 the
    // segment. For (2, 1, 0) the line y = 0 is 1 away, but the nearest point of the segment is its
    // end (1, 0, 0), which gives the root of 1 + 1.
    const auto l = Line({0, 0, 0}, {1, 0, 0});
    EXPECT_DOUBLE_EQ(l->DistanceToPoint({2, 1, 0}, 1), 1.0);  // to the extended line
    EXPECT_DOUBLE_EQ(l->DistanceToPoint({2, 1, 0}, 0), std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(l->DistanceToPoint({-3, 4, 0}, 0), 5.0);
    // The distance is a 3-D one: the point is right above the middle of the segment, so only its z
    // of 2 counts.
    EXPECT_DOUBLE_EQ(l->DistanceToPoint({0.5, 0, 2}, 0), 2.0);
    // A point 0.000015 past the end gives exactly 0, not 0.000015, because a distance within the
    // tolerance is returned as zero.
    EXPECT_EQ(l->DistanceToPoint({1.000015, 0, 0}, 0), 0.0);
    // A segment of no length has no direction to project onto, so the distance is the one to its
    // single point: 4 - 1 = 3 along z.
    EXPECT_DOUBLE_EQ(Line({1, 1, 1}, {1, 1, 1})->DistanceToPoint({1, 1, 4}, 0), 3.0);

    struct Side {
        CVector p;
        int side;
    };
    // Positive is to the left when looking from start to end. The side is taken against the
    // endless line, so (5, 0, 0) gives 0 although it is far past the end, and an offset of
    // 0.000001 also counts as on the line.
    const Side sides[] = {{{0.5, 1, 0}, 1}, {{0.5, -1, 0}, -1}, {{5, 0, 0}, 0}, {{0.5, 0.000001, 0}, 0}};
    for (const Side& s : sides)
        EXPECT_EQ(l->SideOfPoint(s.p), s.side);

    // Unlike SideOfPoint, ContainsPoint respects the ends: (3, 3, 0) is on the diagonal but past
    // its end and is refused, while an overshoot of 0.000015 on both axes is accepted.
    const auto diag = Line({0, 0, 0}, {2, 2, 0});
    EXPECT_EQ(diag->ContainsPoint({1, 1, 0}), 1);
    EXPECT_EQ(diag->ContainsPoint({1, 1.1, 0}), 0);
    EXPECT_EQ(diag->ContainsPoint({3, 3, 0}), 0);
    EXPECT_EQ(diag->ContainsPoint({2.000015, 2.000015, 0}), 1);

    // Only x and y decide whether a line is vertical. A drift of 0.000015 over the length is
    // accepted and one of 0.0001 is not.
    EXPECT_EQ(Line({1, 1, 0}, {1.000015, 1, 9})->IsVertical(), 1);
    EXPECT_EQ(Line({1, 1, 0}, {1.0001, 1, 9})->IsVertical(), 0);
    EXPECT_EQ(Line({0, 0, 0}, {1, 0, 0})->IsEqual(*Line({0, 0, 0.000015}, {1, 0, 0})), 1);
    // Equality is directional: the same two points in reverse order make a different line. AddLine
    // shows the same distinction when it looks for duplicates.
    EXPECT_EQ(Line({0, 0, 0}, {1, 0, 0})->IsEqual(*Line({1, 0, 0}, {0, 0, 0})), 0);
}

// The result is used one-sidedly in z. A segment wholly above the box is still reported as not
// outside, whereas one wholly below it, or beside it in x or y, is outside.
TEST(GeoLine, IsOutsideBox) {
    TBox<double> box;
    box.min = CVector(0, 0, 0);
    box.max = CVector(1, 1, 1);
    box.valid = 1;
    struct Case {
        const char* what;
        CVector a, b;
        int outside;
    };
    // The tolerance works in favour of keeping a segment: in the last case its smallest x is
    // 1.000015 against a box ending at 1, and the gap of 0.000015 is treated as a touch, giving 0.
    const Case cases[] = {
        {"wholly above: still lifts the tool", {0.5, 0.5, 2}, {0.6, 0.5, 3}, 0},
        {"wholly below", {0.5, 0.5, -3}, {0.6, 0.5, -2}, 1},
        {"left of the box", {-3, 0.5, 0.5}, {-2, 0.6, 0.5}, 1},
        {"behind the box", {0.5, 2, 0.5}, {0.6, 3, 0.5}, 1},
        {"straddles", {-1, 0.5, 0.5}, {2, 0.5, 0.5}, 0},
        {"partly below", {0.5, 0.5, -1}, {0.5, 0.5, 0.5}, 0},
        {"touches within the tolerance", {1.000015, 0.5, 0.5}, {3, 0.5, 0.5}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.a, c.b)->IsOutsideBox(box), c.outside) << c.what;
}

TEST(GeoLine, EvalCurveAndTessellate) {
    CGeoLine l(CVector(1, 2, 3), CVector(3, 2, 1));
    struct Case {
        double t;
        CVector p;
    };
    // The parameter is held to the range 0 to 1, so 1.5 gives the end and -1 the start. Values
    // very near a limit snap to it: plain interpolation at 0.000015 would give x = 1.00003 instead
    // of 1.
    const Case cases[] = {
        {1.5, {3, 2, 1}}, {-1, {1, 2, 3}}, {0.5, {2, 2, 2}}, {0.000015, {1, 2, 3}}, {0.999985, {3, 2, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(l.EvalCurve(c.t).IsEqual(c.p), 1) << c.t;

    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    // Row 2, column 3 is the z translation, so the evaluated start moves from z = 3 to 13. The
    // stored start itself is not what changes; EvalCurve applies the matrix to its result.
    m->SetAt(2, 3, 10.0);
    // The move hands the matrix over to the line, and m is empty afterwards.
    l.SetMatrix(std::move(m));
    EXPECT_EQ(l.EvalCurve(0.0).z, 13.0);

    // Mode 2 produces points in parameter space, where the line runs from 0 to 1 along x and the
    // matrix has no effect. Mode 1 produces the points in space with the matrix applied, so the
    // end's z becomes 1 + 10 = 11.
    ASSERT_EQ(l.Tessellate(nullptr, 2), 1);
    auto* poly = static_cast<CGeoPolyline*>(l.GetApproximation());
    ASSERT_EQ(poly->GetCount(), 2);
    EXPECT_EQ(poly->points[1].IsEqual(CVector(1, 0, 0)), 1);  // parameter space
    ASSERT_EQ(l.Tessellate(nullptr, 1), 1);
    // The pointer obtained after the first Tessellate is read again here, so this check relies on
    // the second call refilling the same polyline object instead of replacing it.
    EXPECT_EQ(poly->points[1].IsEqual(CVector(3, 2, 11)), 1);

    CGeoPoint pt;
    pt.position = CVector(4, 5, 6);
    ASSERT_EQ(pt.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(static_cast<CGeoPolyline*>(pt.GetApproximation())->points[0].y, 5.0);
}

TEST(GeoLine, PlaneOperations) {
    // Clipping to the limit rectangle of a Z plane.
    auto z = Plane(GEO_PLANE_Z, 0.0, {0, 0, -1}, {10, 10, 1});
    // Only the part outside the limits is cut off: the start moves from x = -5 to the border at 0,
    // and the end, already inside, stays as it was.
    CGeoLine across(CVector(-5, 5, 0), CVector(5, 5, 0));
    ASSERT_EQ(across.ClipToPlaneLimits(*z), 1);
    EXPECT_EQ(across.start.IsEqual(CVector(0, 5, 0)), 1);
    EXPECT_EQ(across.end.IsEqual(CVector(5, 5, 0)), 1);
    // Both ends are outside and both are moved, to the opposite corners (0, 0) and (10, 10) of the
    // limit rectangle.
    CGeoLine diagonal(CVector(-5, -5, 0), CVector(15, 15, 0));
    ASSERT_EQ(diagonal.ClipToPlaneLimits(*z), 1);
    EXPECT_EQ(diagonal.start.IsEqual(CVector(0, 0, 0)), 1);
    EXPECT_EQ(diagonal.end.IsEqual(CVector(10, 10, 0)), 1);
    CGeoLine outside(CVector(-5, -5, 0), CVector(-1, -1, 0));
    EXPECT_EQ(outside.ClipToPlaneLimits(*z), 0);
    CGeoLine inside(CVector(1, 1, 0), CVector(2, 3, 0));
    ASSERT_EQ(inside.ClipToPlaneLimits(*z), 1);
    EXPECT_EQ(inside.end.IsEqual(CVector(2, 3, 0)), 1);
    // Limits never filled (the empty form): nothing survives.
    CGeoPlane unlimited;
    unlimited.kind = GEO_PLANE_Z;
    unlimited.SetAxisValue(0.0);
    CGeoLine any(CVector(1, 1, 0), CVector(2, 2, 0));
    EXPECT_EQ(any.ClipToPlaneLimits(unlimited), 0);
    // When clipping returns 0 for want of limits, the line keeps its old coordinates, so the
    // return value is the only sign that nothing is left.
    EXPECT_EQ(any.start.x, 1.0);

    // A Y plane works in (x, z) and puts the plane's value back.
    auto y = Plane(GEO_PLANE_Y, 3.0, {0, 3, 0}, {10, 3, 1});
    // The limits have no extent in y, which does not matter because the clip looks at x and z
    // only. The y of the result is 3, the value of the plane.
    CGeoLine inY(CVector(-5, 3, 0.5), CVector(5, 3, 0.5));
    ASSERT_EQ(inY.ClipToPlaneLimits(*y), 1);
    EXPECT_EQ(inY.start.IsEqual(CVector(0, 3, 0.5)), 1);

    // Intersection in the 2-D coordinates of an X plane.
    auto x = Plane(GEO_PLANE_X, 2.0, {2, 0, 0}, {2, 5, 5});
    CVector out;
    // In (y, z) the segments run from (0, 0) to (2, 2) and from (0, 2) to (2, 0), so they meet at
    // (1, 1). The dropped x comes back as the plane value 2, giving (2, 1, 1).
    ASSERT_EQ(Line({2, 0, 0}, {2, 2, 2})->IntersectInPlane(*x, *Line({2, 0, 2}, {2, 2, 0}), out), 1);
    EXPECT_EQ(out.IsEqual(CVector(2, 1, 1)), 1);
    EXPECT_EQ(Line({2, 0, 0}, {2, 1, 0})->IntersectInPlane(*x, *Line({2, 0, 1}, {2, 1, 1}), out), 0);

    auto half = Plane(GEO_PLANE_Z, 0.5, {-1, -1, 0}, {1, 1, 1});
    // The plane z = 0.5 lies halfway between z = 0 and z = 1, so y is half of 2.
    ASSERT_EQ(Line({0, 0, 0}, {0, 2, 1})->IntersectPlane(*half, out), 1);
    EXPECT_EQ(out.IsEqual(CVector(0, 1, 0.5)), 1);

    // A plane that cannot meet the entity's box lets a section skip it.
    auto low = Line({0, 0, 0}, {1, 1, 0.2});
    // The box of this line ends at z = 0.2, below the plane at 0.5, so the quick test can rule it
    // out. The next line reaches z = 1 and has to be examined in full.
    EXPECT_EQ(low->MissesPlane(half.get()), 1);
    auto through = Line({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(through->MissesPlane(half.get()), 0);
}

TEST(GeoLine, StoredLayout) {
    CGeoLine l(CVector(1, 2, 3), CVector(4, 5, 6));
    Bytes expected;
    // After the base block come the start, the end and three reserved doubles, which are written
    // as zeros.
    expected.DefaultBase(2, 0x09).Vec(1, 2, 3).Vec(4, 5, 6).Vec(0, 0, 0);
    const std::vector<uint8_t> bytes = StoreEntity(l);
    EXPECT_TRUE(SameBytes(bytes, expected.data));
    // The base block takes 96 bytes, the two end points 2 * 24 = 48 and the reserved doubles 24,
    // or 168 in all.
    EXPECT_EQ(bytes.size(), 96u + 48 + 24);

    // The reserved doubles are skipped whatever they hold.
    Bytes stored;
    stored.DefaultBase(2, 0x09).Vec(7, 8, 9).Vec(1, 1, 1).Vec(3, 3, 3);
    CGeoLine loaded;
    // Starting at 1 shows that the load really wrote the number of unread bytes; a start of 0
    // would pass even if it had been left alone.
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(loaded, stored.data, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(loaded.start.IsEqual(CVector(7, 8, 9)), 1);
    EXPECT_EQ(loaded.end.IsEqual(CVector(1, 1, 1)), 1);
}

// The list passes through ab, ba, ab, then gains cd at index 1 and again at the end, and finally
// loses its first entry. The indices expected below depend on this order.
TEST(GeoPolySeg, ListOperations) {
    CGeoPolySeg list;
    const CGeoLine ab(CVector(0, 0, 0), CVector(1, 0, 0));
    const CGeoLine ba(CVector(1, 0, 0), CVector(0, 0, 0));
    const CGeoLine cd(CVector(5, 5, 5), CVector(6, 6, 6));
    // The second argument asks for the duplicate check. A line that is already held is skipped,
    // yet the call still returns 1, so only GetCount tells whether something was added.
    ASSERT_EQ(list.AddLine(&ab, 1), 1);
    ASSERT_EQ(list.AddLine(&ab, 1), 1);  // same direction: not again
    ASSERT_EQ(list.AddLine(&ba, 1), 1);  // reversed: added
    ASSERT_EQ(list.GetCount(), 2);
    ASSERT_EQ(list.AddLine(&ab, 0), 1);
    ASSERT_EQ(list.GetCount(), 3);

    CGeoLine* second = list.GetLine(1);
    // The new line goes in before the given one, which moves from index 1 to 2. The pointer to it
    // stays usable because insertion shifts the entries without moving the line objects.
    ASSERT_EQ(list.InsertLine(&cd, second), 1);
    EXPECT_EQ(list.IndexOfLine(second), 2);
    EXPECT_EQ(list.GetLine(1)->IsEqual(cd), 1);
    ASSERT_EQ(list.InsertLine(&cd, nullptr), 1);  // appended
    EXPECT_EQ(list.GetCount(), 5);
    // Lookup is by address and not by coordinates: two equal copies of cd are in the list, but the
    // caller's own object is not.
    EXPECT_EQ(list.IndexOfLine(&cd), -1);  // the list holds copies
    EXPECT_EQ(list.GetNextLine(3), list.GetLine(4));
    EXPECT_EQ(list.GetNextLine(4), nullptr);
    // An index of -1 is not treated as the position before the first line; it gives null like the
    // last index does.
    EXPECT_EQ(list.GetNextLine(-1), nullptr);
    list.RemoveLine(0);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetLine(0)->IsEqual(cd), 1);
}

// Removed segments are kept for later adds: a kept line that had a matrix,
// an approximation and odd attributes comes back as a plain copy of the new
// source, as a new object would.
TEST(GeoPolySeg, ReusedLinesCarryNothingOver) {
    CGeoPolySeg list;
    const CGeoLine ab(CVector(0, 0, 0), CVector(1, 0, 0));
    const CGeoLine cd(CVector(5, 5, 5), CVector(6, 7, 8));
    // The two rounds cover the two ways a line leaves the list: round 0 recycles everything at
    // once, round 1 removes a single line. The first leaves a count of 0, the second a count of 1.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(list.AddLine(&ab, 0), 1);
        ASSERT_EQ(list.AddLine(&ab, 0), 1);
        CGeoLine* used = list.GetLine(0);
        // The line is given a matrix, altered attributes and an approximation before it is
        // dropped, so that any of them surviving reuse would show up in the comparisons below.
        auto m = std::make_unique<TMatrix<double>>();
        used->SetMatrix(std::move(m));
        used->colour1 = 0x123456;
        used->resolution = 7.0;
        used->version = 99;
        ASSERT_EQ(used->Tessellate(nullptr, 1), 1);
        ASSERT_NE(used->GetApproximation(), nullptr);
        if (round == 0)
            list.RecycleLines();
        else
            list.RemoveLine(0);
        EXPECT_EQ(list.GetCount(), round == 0 ? 0 : 1);
        ASSERT_EQ(list.InsertLineAt(&cd, 0), 1);
        // The reference is a new line filled by CopyLine and not a set of fixed numbers, so the
        // check follows whatever attributes a copy takes from its source.
        CGeoLine fresh;
        ASSERT_EQ(fresh.CopyLine(cd), 1);
        const CGeoLine* back = list.GetLine(0);
        EXPECT_EQ(back->IsEqual(cd), 1);
        EXPECT_EQ(back->GetMatrix(), nullptr);
        EXPECT_EQ(back->GetApproximation(), nullptr);
        EXPECT_EQ(back->colour1, fresh.colour1);
        EXPECT_EQ(back->resolution, fresh.resolution);
        EXPECT_EQ(back->version, fresh.version);
        // Emptying the list here lets round 1 start from a count of 0, with lines kept from round
        // 0 ready for reuse.
        list.RecycleLines();
    }
}

TEST(GeoPolySeg, BoxTessellationAndStorage) {
    CGeoPolySeg list;
    const CGeoLine dot(CVector(9, 9, 9), CVector(9, 9, 9));
    list.AddLine(&dot, 0);
    list.UpdateBox();
    // A segment of no length adds nothing to the box, so a list holding only such segments has no
    // valid box.
    EXPECT_EQ(list.box.valid, 0);  // only degenerate segments
    const CGeoLine a(CVector(0, 0, 0), CVector(1, 2, 0));
    const CGeoLine b(CVector(-1, 0, 3), CVector(0, 0, 0));
    list.AddLine(&a, 0);
    list.AddLine(&b, 0);
    list.UpdateBox();
    EXPECT_EQ(list.box.valid, 1);
    EXPECT_EQ(list.box.min.IsEqual(CVector(-1, 0, 0)), 1);
    // The dot at (9, 9, 9) is still in the list; had it been counted, the largest corner would be
    // (9, 9, 9) and not (1, 2, 3).
    EXPECT_EQ(list.box.max.IsEqual(CVector(1, 2, 3)), 1);

    ASSERT_EQ(list.Tessellate(nullptr, 1), 1);
    auto* set = dynamic_cast<CGeoPolyPolyline*>(list.GetApproximation());
    ASSERT_NE(set, nullptr);
    // Tessellation makes one polyline for each segment, including the dot that the box left out.
    // Member 1 therefore belongs to a, and its second point is the end of a.
    ASSERT_EQ(set->GetCount(), 3);
    EXPECT_EQ(set->GetMember(1)->points[1].IsEqual(CVector(1, 2, 0)), 1);

    // The segments are not stored; the approximation is.
    CGeoPolySeg loaded;
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(loaded, StoreEntity(list), &left), 1);
    EXPECT_EQ(left, 0u);
    // After a load the list has no segments to work with, but its three polylines are back, so it
    // can still be shown from the approximation.
    EXPECT_EQ(loaded.GetCount(), 0);
    ASSERT_NE(loaded.GetApproximation(), nullptr);
    EXPECT_EQ(static_cast<CGeoPolyPolyline*>(loaded.GetApproximation())->GetCount(), 3);
}
