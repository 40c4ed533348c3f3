// Polylines and poly-polylines: editing, joining, cutting, boxes, storage.

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

#include "geometry/GeoLine.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/StoredBytes.h"

namespace polyline_test {

namespace {

// Checks single polylines first, then sets of them, mostly by building small shapes from shared
// corner points and comparing the point lists that come out. A to D are the corners of a unit
// square and E sits above its top edge, so the five in order make a pentagon. Poly builds the
// input, an operation runs and reports 1 for success or 0 for refusal, and SamePoints judges the
// result. The storage tests compare bytes instead, then load them back into objects that already
// hold points.
const CVector A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), E(0.5, 2, 0);

// Fills the point list directly rather than through AddPoint, which drops a point equal to the
// last one. Inputs such as {A, A, B, B, B, C} or {E, E, E} therefore keep their repeats.
std::unique_ptr<CGeoPolyline> Poly(std::initializer_list<CVector> pts) {
    auto p = std::make_unique<CGeoPolyline>();
    for (const CVector& v : pts)
        p->points.Add(v);
    return p;
}

// Reads the stored points, not GetPoint, so a matrix set on the polyline does not show in the
// result.
std::vector<CVector> PointsOf(const CGeoPolyline& p) {
    std::vector<CVector> out;
    for (int i = 0; i < p.GetCount(); ++i)
        out.push_back(p.points[i]);
    return out;
}

// Order and count both matter: the same ring started at another corner counts as different. The
// sizes are compared first because the loop indexes both lists with one counter.
testing::AssertionResult SamePoints(const CGeoPolyline& p, std::vector<CVector> expected) {
    const std::vector<CVector> actual = PointsOf(p);
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (!actual[i].IsEqual(expected[i]))
            return testing::AssertionFailure() << "point " << i << " differs";
    return testing::AssertionSuccess();
}

}  // namespace

TEST(GeoPolyline, AddPointAndQueries) {
    auto p = Poly({A, B});
    ASSERT_EQ(p->AddPoint(CVector(1.000015, 0, 0)), 1);  // equal to the last: nothing added
    EXPECT_EQ(p->GetCount(), 2);
    p->AddPoint(C);
    p->AddPoint(A);  // equal to the first: closes
    EXPECT_EQ(p->GetCount(), 4);
    EXPECT_EQ(p->IsClosed(), 1);
    EXPECT_DOUBLE_EQ(p->GetLength(), 1.0 + 1.0 + std::sqrt(2.0));
    EXPECT_EQ(p->FindVertex(C), 2);
    EXPECT_EQ(p->FindVertex(E), -1);
    EXPECT_EQ(p->HasVertex(CVector(0.000015, 0, 0)), 1);
    CGeoLine seg;
    // Four points make three segments, 0 to 2, so index 3 is refused even though a point 3 exists.
    EXPECT_EQ(p->GetSegment(3, seg), 0);
    ASSERT_EQ(p->GetSegment(1, seg), 1);
    EXPECT_EQ(seg.start.IsEqual(B), 1);
    EXPECT_EQ(seg.end.IsEqual(C), 1);
    // One point is not a closed polyline, although its first and last points coincide.
    EXPECT_EQ(Poly({A})->IsClosed(), 0);

    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    // Row 1, column 3 holds the shift in y. GetPoint(2) gives C moved from (1, 1, 0) to (1, -1,
    // 0), while the stored point stays as it was.
    m->SetAt(1, 3, -2.0);
    p->SetMatrix(std::move(m));
    EXPECT_EQ(p->GetPoint(2).IsEqual(CVector(1, -1, 0)), 1);
    EXPECT_EQ(p->points[2].IsEqual(C), 1);
}

// Pieces join only where the end of one meets the start of the other. The shared point is kept
// from both, so {A, B} and {B, C} give four points, not three. A closed piece refuses even a
// matching end, and a refused join leaves the points alone.
TEST(GeoPolyline, Join) {
    struct Case {
        const char* what;
        std::vector<CVector> self, other;
        int result;
        std::vector<CVector> after;
    };
    const Case cases[] = {
        {"append", {A, B}, {B, C}, 1, {A, B, B, C}},
        {"prepend", {B, C}, {A, B}, 1, {A, B, B, C}},
        {"never reversed", {A, B}, {C, B}, 0, {A, B}},
        {"closed piece", {A, B, C, A}, {A, D}, 0, {A, B, C, A}},
        {"empty other", {A, B}, {}, 1, {A, B}},
        {"empty self", {}, {D, E}, 1, {D, E}},
    };
    for (const Case& c : cases) {
        CGeoPolyline self, other;
        for (const CVector& v : c.self)
            self.points.Add(v);
        for (const CVector& v : c.other)
            other.points.Add(v);
        EXPECT_EQ(self.Join(other), c.result) << c.what;
        EXPECT_TRUE(SamePoints(self, c.after)) << c.what;
    }
}

// Extract hands out a chain of count points and removes only its inner points from the source,
// whose two end points stay as the new edge. Taking C, D, E from the pentagon removes D and leaves
// A, B, C, E. Indices wrap: start 4, count 3 gives E, A, B. Taking every point empties the source.
TEST(GeoPolyline, ExtractAndCopyRange) {
    struct Case {
        const char* what;
        int start, count;
        std::vector<CVector> out, left;
    };
    // Pentagon A B C D E.
    const Case cases[] = {
        {"chain from the start", 0, 3, {A, B, C}, {A, C, D, E}},
        {"chain in the middle", 2, 3, {C, D, E}, {A, B, C, E}},
        {"chain over the end", 4, 3, {E, A, B}, {B, C, D, E}},
        {"everything", 0, 5, {A, B, C, D, E}, {}},
    };
    for (const Case& c : cases) {
        auto p = Poly({A, B, C, D, E});
        CGeoPolyline out;
        ASSERT_EQ(p->Extract(c.start, c.count, &out), 1) << c.what;
        EXPECT_TRUE(SamePoints(out, c.out)) << c.what;
        EXPECT_TRUE(SamePoints(*p, c.left)) << c.what;
    }
    auto square = Poly({A, B, C, D});
    CGeoPolyline out;
    ASSERT_EQ(square->Extract(0, 3, &out), 1);
    EXPECT_TRUE(SamePoints(out, {A, B, C}));
    EXPECT_TRUE(SamePoints(*square, {A, C, D}));

    auto ring = Poly({A, B, C, D});
    // The target still holds A, B, C from the extraction above, so this also shows that old points
    // are replaced, not added to. The source ring keeps all its points.
    ASSERT_EQ(ring->CopyRange(3, 3, &out), 1);
    EXPECT_TRUE(SamePoints(out, {D, A, B}));
    EXPECT_TRUE(SamePoints(*ring, {A, B, C, D}));
    CGeoPolyline empty;
    EXPECT_EQ(empty.CopyRange(0, 2, &out), 0);
}

TEST(GeoPolyline, BoxesAndPointMoves) {
    auto p = Poly({A, B, C});
    p->UpdateBox();
    EXPECT_EQ(p->box.max.IsEqual(CVector(1, 1, 0)), 1);
    ASSERT_EQ(p->Translate(CVector(1, 2, 3)), 1);
    EXPECT_EQ(p->box.min.IsEqual(CVector(1, 2, 3)), 1);
    EXPECT_EQ(p->box.valid, 1);
    // After the move C is at (2, 3, 3), and scaling takes it to (4, -3, 3). The negative y factor
    // turns the largest y into the smallest, so the box minimum must come from C.
    ASSERT_EQ(p->Scale(CVector(2, -1, 1)), 1);
    EXPECT_EQ(p->points[2].IsEqual(CVector(4, -3, 3)), 1);
    EXPECT_EQ(p->box.min.y, -3.0);

    // A quarter turn about X: (x, y, z) -> (x, -z, y) up to rounding.
    auto r = Poly({CVector(1, 2, 3)});
    ASSERT_EQ(r->RotateX(GEO_HALF_PI), 1);
    EXPECT_NEAR(r->points[0].y, -3.0, 1e-9);
    EXPECT_NEAR(r->points[0].z, 2.0, 1e-9);
    // Continues from the first turn's result: (1, -3, 2) becomes (2, -3, -1).
    ASSERT_EQ(r->RotateY(GEO_HALF_PI), 1);  // (x, y, z) -> (z, y, -x)
    EXPECT_NEAR(r->points[0].x, 2.0, 1e-9);
    EXPECT_NEAR(r->points[0].z, -1.0, 1e-9);
    EXPECT_NEAR(r->box.max.x, 2.0, 1e-9);

    // Transform leaves the box as it was; an empty list's moves leave it empty.
    TMatrix<double> shift(MATRIX_TRANSFORM);
    shift.SetAt(0, 3, 5.0);
    auto t = Poly({A, B});
    t->UpdateBox();
    ASSERT_EQ(t->Transform(&shift), 1);
    EXPECT_EQ(t->points[1].x, 6.0);
    EXPECT_EQ(t->box.max.x, 1.0);
    CGeoPolyline none;
    ASSERT_EQ(none.Translate(CVector(1, 1, 1)), 1);
    EXPECT_EQ(none.box.valid, 0);
    EXPECT_EQ(none.box.min.x, DBL_MAX);
}

TEST(GeoPolyline, TessellateModes) {
    auto p = Poly({CVector(5, 5, 5), CVector(6, 5, 5), CVector(7, 5, 5)});
    // With mode 2 the approximation is shifted so that its first point is the origin: (5, 5, 5) is
    // taken off each point. Mode 1 below keeps the coordinates.
    ASSERT_EQ(p->Tessellate(nullptr, 2), 1);
    auto* approx = static_cast<CGeoPolyline*>(p->GetApproximation());
    EXPECT_TRUE(SamePoints(*approx, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    ASSERT_EQ(p->Tessellate(nullptr, 1), 1);
    EXPECT_EQ(p->GetApproximation(), approx);  // emptied and refilled
    EXPECT_TRUE(SamePoints(*approx, {{5, 5, 5}, {6, 5, 5}, {7, 5, 5}}));
    EXPECT_EQ(p->box.max.x, 7.0);
    // A surface argument that is not a parametric surface is refused.
    CGeoPolyline notSurface;
    EXPECT_EQ(p->Tessellate(&notSurface, 1), 0);
}

TEST(GeoPolyline, StoredLayout) {
    auto p = Poly({CVector(1, 2, 3), CVector(4, 5, 6)});
    // A nonzero flag makes its place visible: it is the last integer of the record, after a 0.
    p->convex = 1;
    Bytes expected;
    expected.DefaultBase(3, 0x01).I32(2).Vec(1, 2, 3).Vec(4, 5, 6).I32(0).I32(1);
    EXPECT_TRUE(SameBytes(StoreEntity(*p), expected.data));

    CGeoPolyline loaded;
    loaded.points.Add(CVector(9, 9, 9));
    // Starts nonzero so that the 0 expected below must have been written by the load.
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(loaded, expected.data, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(SamePoints(loaded, {{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(loaded.convex, 1);
    EXPECT_EQ(loaded.rectangle, 0);

    // A point count beyond the bytes left, or negative, fails the load
    // without reading or allocating past the stream.
    for (int32_t n : {1000000, -1}) {
        Bytes bad;
        // Only one point follows the count, so a million cannot be met. The load must not keep
        // even that one readable point.
        bad.DefaultBase(3, 0x01).I32(n).Vec(1, 2, 3);
        CGeoPolyline q;
        EXPECT_EQ(LoadEntity(q, bad.data), 0) << n;
        EXPECT_EQ(q.GetCount(), 0) << n;
    }
}

TEST(GeoPolyPolyline, StoredLayoutAndReplace) {
    CGeoPolyPolyline set;
    set.AddCopy(*Poly({A, B}));
    set.AddCopy(*Poly({C}));
    Bytes expected;
    // The set's record is its own base and the member count, followed by each member as a full
    // polyline record with its own base.
    expected.DefaultBase(4, 0x01).I32(2);
    // Members made by copying: the base copy marks their box valid.
    expected.DefaultBase(3, 0x01, 0, 0, 1).I32(2).Vec(0, 0, 0).Vec(1, 0, 0).I32(0).I32(0);
    expected.DefaultBase(3, 0x01, 0, 0, 1).I32(1).Vec(1, 1, 0).I32(0).I32(0);
    const std::vector<uint8_t> bytes = StoreEntity(set);
    EXPECT_TRUE(SameBytes(bytes, expected.data));

    CGeoPolyPolyline loaded;
    // Starts with more members than the stream holds, and a first member longer than the stored
    // one, so any leftover member or point would show up.
    loaded.AddCopy(*Poly({E, E, E}));
    loaded.AddCopy(*Poly({D}));
    loaded.AddCopy(*Poly({D}));
    ASSERT_EQ(LoadEntity(loaded, bytes), 1);
    ASSERT_EQ(loaded.GetCount(), 2);
    EXPECT_TRUE(SamePoints(*loaded.GetMember(0), {A, B}));
    EXPECT_TRUE(SamePoints(*loaded.GetMember(1), {C}));

    CGeoPolyPolyline copy;
    ASSERT_EQ(copy.CopyFrom(&set), 1);
    ASSERT_EQ(copy.GetCount(), 2);
    // Different addresses prove that the copy has its own members.
    EXPECT_NE(copy.GetMember(0), set.GetMember(0));
    EXPECT_EQ(copy.CopyFrom(Poly({A}).get()), 0);
}

TEST(GeoPolyPolyline, BoxesAndTransforms) {
    CGeoPolyPolyline set;
    set.box.min = CVector(-7, -7, -7);
    set.box.max = CVector(7, 7, 7);
    set.box.valid = 1;
    set.UpdateBox();  // no members: untouched
    EXPECT_EQ(set.box.min.x, -7.0);
    EXPECT_EQ(set.box.valid, 1);

    set.AddCopy(*Poly({A}));
    set.AddCopy(*Poly({C}));
    set.UpdateBox();  // single points do not count
    EXPECT_EQ(set.box.valid, 0);
    EXPECT_EQ(set.box.min.x, DBL_MAX);

    set.AddCopy(*Poly({A, E}));
    TMatrix<double> shift(MATRIX_TRANSFORM);
    shift.SetAt(2, 3, 1.0);
    ASSERT_EQ(set.Transform(&shift), 1);  // each member once, box kept
    EXPECT_EQ(set.GetMember(2)->points[1].z, 1.0);
    EXPECT_EQ(set.GetMember(0)->points[0].z, 1.0);
    EXPECT_EQ(set.box.valid, 0);

    // Unlike Transform, Translate rebuilds the box, and only the member {A, E} counts. Its points
    // are now (1, 0, 1) and (1.5, 2, 1). The lone C has moved to (2, 1, 1) and would push the
    // maximum x to 2 if it were included.
    ASSERT_EQ(set.Translate(CVector(1, 0, 0)), 1);
    EXPECT_EQ(set.box.valid, 1);
    EXPECT_EQ(set.box.min.IsEqual(CVector(1, 0, 1)), 1);
    EXPECT_EQ(set.box.max.IsEqual(CVector(1.5, 2, 1)), 1);

    // Tessellating passes the set's colour down to the members and on to their approximations.
    set.colour2 = 0x00FF00FF;
    ASSERT_EQ(set.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(set.GetApproximation(), nullptr);  // only the members get one
    ASSERT_NE(set.GetMember(2)->GetApproximation(), nullptr);
    EXPECT_EQ(set.GetMember(2)->colour2, 0x00FF00FFu);
    EXPECT_EQ(set.GetMember(2)->GetApproximation()->colour2, 0x00FF00FFu);
}

TEST(GeoPolyPolyline, CleanUpOperations) {
    CGeoPolyPolyline set;
    set.AddCopy(*Poly({A, B, C, A}));        // closed
    set.AddCopy(*Poly({A, A, B, B, B, C}));  // open with repeats
    set.AddCopy(*Poly({D}));
    // Each point is compared with the one before it, and the first with the last. In the closed
    // ring the leading A matches the final A and goes, leaving B, C, A, which is closed again with
    // B. In the open one A differs from C and stays.
    ASSERT_EQ(set.RemoveDuplicatePoints(), 1);
    EXPECT_TRUE(SamePoints(*set.GetMember(0), {B, C, A, B}));  // turned by one, closed again
    EXPECT_TRUE(SamePoints(*set.GetMember(1), {A, B, C}));
    EXPECT_EQ(set.GetMember(2)->GetCount(), 0);  // a lone point is its own predecessor
    // Drops the member that the previous step emptied, so the other two keep their indices.
    ASSERT_EQ(set.RemoveDegenerate(), 1);
    EXPECT_EQ(set.GetCount(), 2);

    set.ReverseAll();
    EXPECT_TRUE(SamePoints(*set.GetMember(1), {C, B, A}));

    CGeoPolyPolyline pieces;
    pieces.AddCopy(*Poly({B, C}));
    pieces.AddCopy(*Poly({A, B}));
    pieces.AddCopy(*Poly({}));
    pieces.AddCopy(*Poly({E, D}));
    pieces.AddCopy(*Poly({C, D}));
    // {B, C} gains {A, B} in front and {C, D} behind. The empty piece disappears. {E, D} stays
    // apart because it shares only an end point with the chain, and pieces are not reversed to
    // fit.
    ASSERT_EQ(pieces.JoinPieces(), 1);
    ASSERT_EQ(pieces.GetCount(), 2);
    EXPECT_TRUE(SamePoints(*pieces.GetMember(0), {A, B, B, C, C, D}));
    EXPECT_TRUE(SamePoints(*pieces.GetMember(1), {E, D}));
}

}  // namespace polyline_test
