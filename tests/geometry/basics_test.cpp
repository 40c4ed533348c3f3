// Value types, tolerance forms, helpers, arrays and the matrix.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "geometry/BlockArray.h"
#include "geometry/Box.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/TArray.h"
#include "geometry/TMatrix.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector.h"
#include "platform/Archive.h"
#include "platform/File.h"

// These tests pin down the small building blocks that other geometry code rests on: tolerant
// comparison, vectors, boxes, numeric helpers, the growing arrays and the matrix with its stored
// form. Most of them run a table of inputs with expected results, or take one container through a
// series of calls in which each check depends on the state left by the calls before it. Exact
// comparison is used where a precise value is part of the contract, and a small margin where
// trigonometry rounds. Each test builds its own objects; the one piece of shared state is a
// live-object counter, which has to be back at zero when the ownership test ends.
TEST(Tolerance, ComparisonFormsUseTheDoubledMargin) {
    // In each row exactly one of equal, greater and less is true, so the three comparisons split
    // the number line without gap or overlap.
    struct Case {
        double a, b;
        bool equal, greater, less;
    };
    const Case cases[] = {
        {1.0, 1.0, true, false, false},      {1.000015, 1.0, true, false, false},  // within 2 x tolerance
        {1.00003, 1.0, false, true, false},                                        // beyond it
        {1.0, 1.00003, false, false, true},  {-0.000019, 0.0, true, false, false},
        {0.0, 0.000025, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(IsEqualTol(c.a, c.b), c.equal);
        EXPECT_EQ(IsGreaterTol(c.a, c.b), c.greater);
        EXPECT_EQ(IsLessTol(c.a, c.b), c.less);
        EXPECT_EQ(IsZeroTol(c.a - c.b), c.equal);
    }
    EXPECT_EQ(CVector(1, 1, 1).IsEqual(CVector(1.000015, 0.999985, 1)), 1);
    // One component out of tolerance is enough to make two vectors unequal: only z differs here,
    // by 0.00003.
    EXPECT_EQ(CVector(1, 1, 1).IsEqual(CVector(1, 1, 1.00003)), 0);
}

// The comparisons are exact, so a more precise pi fails here. The constants cannot simply be
// derived from one another either: twice 3.1415926535 is 6.283185307, a different double from the
// GEO_TWO_PI expected below.
TEST(Tolerance, AngleConstantsAreTheStoredDoubles) {
    EXPECT_EQ(GEO_PI, 3.1415926535);
    EXPECT_EQ(GEO_HALF_PI, 1.5707963267500002);
    EXPECT_EQ(GEO_QUARTER_PI, 0.7853981633750001);
    EXPECT_EQ(GEO_TWO_PI, 6.283185307000001);
    EXPECT_EQ(GEO_DEG_TO_RAD, 0.017453292519444445);
    EXPECT_EQ(GEO_RAD_TO_DEG, 57.29577951471995);
}

// Angle answers in degrees and gives 0 when either vector is zero. The table is compared exactly,
// so parallel, opposite and perpendicular vectors must yield 0, 180 and 90 without rounding
// residue.
TEST(Vector, AngleAndNormalize) {
    struct Case {
        CVector a, b;
        double degrees;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 0.0},
        {{1, 2, 3}, {0, 0, 0}, 0.0},
        {{1, 2, 3}, {1, 2, 3}, 0.0},
        {{1, 2, 3}, {-1, -2, -3}, 180.0},
        {{1, 0, 0}, {0, 5, 0}, 90.0},
        {{1, 1e-7, 0}, {-1e-7, 1, 0}, 90.0},  // exactly 90, not acos of a tiny value
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Angle(c.b), c.degrees);
    // Independent value: 45 degrees from atan2.
    EXPECT_NEAR(CVector(1, 0, 0).Angle(CVector(1, 1, 0)), std::atan2(1.0, 1.0) * 180.0 / M_PI, 1e-6);

    // A vector of length 0.00001 is too short to normalize and stays as it was, while one of
    // length 0.0001 is scaled to unit length. Callers therefore cannot assume length 1 afterwards.
    CVector tiny(0.00001, 0, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0.00001);
    CVector small(0.0001, 0, 0);
    small.Normalize();
    EXPECT_EQ(small.x, 1.0);

    tagTVECTOR<float> f;
    f.SetFromCVector(CVector(0.000015, 1, -0.00001));
    EXPECT_EQ(f.x, 0.0f);
    EXPECT_EQ(f.y, 1.0f);
    EXPECT_EQ(f.z, 0.0f);
    // Negative zero compares equal to zero, so the check above would accept it; the sign bit shows
    // that the tiny negative z became positive zero.
    EXPECT_FALSE(std::signbit(f.z));
    tagTVECTOR<float> c;
    // The result goes into the first argument, and x cross y gives positive z.
    tagTVECTOR<float>(1, 0, 0).Cross(c, tagTVECTOR<float>(0, 1, 0));
    EXPECT_EQ(c.z, 1.0f);
}

TEST(Box, ExtendEmptyAndSize) {
    TBox<double> zero(0.0);
    zero.Extend(CVector(2, 3, 4));
    EXPECT_EQ(zero.min.x, 0.0);  // the origin stays inside a zero box
    EXPECT_EQ(zero.max.z, 4.0);

    TBox<double> box;
    // After MakeEmpty the first point becomes both min and max, unlike in the zero-filled box
    // above, which keeps the origin as a corner.
    box.MakeEmpty();
    box.Extend(CVector(2, 3, 4));
    EXPECT_EQ(box.valid, 1);
    EXPECT_EQ(box.min.x, 2.0);
    EXPECT_EQ(box.max.x, 2.0);
    // IsEmpty is about extent, not validity: valid is already 1, yet a box without size counts as
    // empty. Extent along z alone is enough to end that, as the next point shows.
    EXPECT_EQ(box.IsEmpty(), 1);  // a single point
    box.Extend(CVector(2, 3, 5));
    EXPECT_EQ(box.IsEmpty(), 0);

    TBox<double> invalid(DBL_MAX);
    CVector size(9, 9, 9);
    // The size starts at 9 to prove that GetSize overwrites it with zero for an invalid box
    // instead of subtracting the extreme limits.
    invalid.GetSize(size);
    EXPECT_EQ(size.IsZero(), 1);
    EXPECT_EQ(invalid.max.x, -DBL_MAX);
}

TEST(Box, Outcodes) {
    TBox<double> box;
    box.min = CVector(0, 0, 0);
    box.max = CVector(1, 1, 1);
    box.valid = 1;
    struct Case {
        CVector p;
        int code;
    };
    // A point out on two axes gets both bits: (-1, 2, 0.5) gives 0x01 | 0x08 = 0x09. For z the
    // order is reversed, 0x20 below and 0x10 above. A point outside by only 0.000015 still counts
    // as inside.
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, 0},        {{-0.000015, 0.5, 0.5}, 0},  {{0.5, 0.5, -0.00003}, 0x20},
        {{0.5, 0.5, 1.00003}, 0x10}, {{-1, 2, 0.5}, 0x01 | 0x08}, {{2, -1, 0.5}, 0x02 | 0x04},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBoxOutcode(c.p, box), c.code);
    // The rectangle form gives y the z values.
    EXPECT_EQ(GetRectOutcode(CVector(0.5, -1, 0), box.min, box.max), 0x20);
    EXPECT_EQ(GetRectOutcode(CVector(0.5, 2, 0), box.min, box.max), 0x10);
    // The z of 7 lies far outside the box but gives no code, since the rectangle form ignores it.
    EXPECT_EQ(GetRectOutcode(CVector(0.5, 0.5, 7), box.min, box.max), 0);
}

TEST(GeoMath, Helpers) {
    EXPECT_EQ(Power(2, -2), 0.25);
    EXPECT_EQ(Power(3.5, 0), 1.0);
    EXPECT_EQ(Power(2, 10), 1024.0);
    EXPECT_EQ(Binomial(5, 2), 10);
    EXPECT_EQ(Binomial(6, 0), 1);
    EXPECT_EQ(Factorial(0), 1);
    EXPECT_EQ(Factorial(5), 120);
    EXPECT_EQ(FallingFactorial(5, 0), 1);
    // A divisor within tolerance of zero yields 0 rather than the true quotient of about 66667.
    EXPECT_EQ(SafeDivide(1.0, 0.000015), 0.0);
    EXPECT_GT(Orient2D(CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 0)), 0.0);

    CVector v(1, 0, 0);
    // The rotation changes its argument in place and also returns the result. GEO_HALF_PI falls
    // about 4.5e-11 short of a true quarter turn, hence the 1e-9 margins. Positive angles turn x
    // to y, y to z and z to x.
    const CVector r = RotateAboutZ(v, GEO_HALF_PI);
    EXPECT_NEAR(v.x, 0.0, 1e-9);
    EXPECT_NEAR(v.y, 1.0, 1e-9);
    EXPECT_EQ(r.y, v.y);
    CVector w(0, 1, 0);
    RotateAboutX(w, GEO_HALF_PI);
    EXPECT_NEAR(w.z, 1.0, 1e-9);
    CVector u(0, 0, 1);
    RotateAboutY(u, GEO_HALF_PI);
    EXPECT_NEAR(u.x, 1.0, 1e-9);
}

TEST(TArray, GrowthRule) {
    struct Case {
        int initialSize;
        int expectedCapacity;  // after one more Add
    };
    // The expected steps fit an eighth of the size, held between 4 and 1024: 4 grows by 4, 80 by
    // 10, and 9000 by 1024 because 1125 is over the limit.
    const Case cases[] = {{4, 8}, {16000, 17024}, {80, 90}, {9000, 10024}};
    for (const Case& c : cases) {
        TArray<double, double> a;
        ASSERT_EQ(a.SetSize(c.initialSize), 1);
        ASSERT_EQ(a.GetCapacity(), c.initialSize);  // exact first allocation
        ASSERT_EQ(a.Add(1.5), 1);
        EXPECT_EQ(a.GetCapacity(), c.expectedCapacity) << c.initialSize;
        EXPECT_EQ(a.GetSize(), c.initialSize + 1);
        EXPECT_EQ(a[c.initialSize], 1.5);
        EXPECT_EQ(a[0], 0.0);  // new elements are zero
    }

    TArray<int, int> b;
    b.SetSize(1);
    b.Add(7);
    EXPECT_EQ(b.GetCapacity(), 5);
    // Size zero gives up the block, so the next Add starts again with an exact allocation of 1
    // instead of a growth step.
    b.SetSize(0);
    EXPECT_EQ(b.GetCapacity(), 0);
    b.Add(3);
    EXPECT_EQ(b.GetCapacity(), 1);

    TArray<int, int> g;
    // The second argument fixes the growth step, replacing the size-based rule: 2 + 10 = 12.
    g.SetSize(2, 10);
    g.Add(1);
    EXPECT_EQ(g.GetCapacity(), 12);
    // Shrinking keeps the block; growing again inside it zeroes the new slots.
    g.SetSize(1);
    g.SetSize(3);
    // This slot held 1 before the shrink, so a stale value would show here.
    EXPECT_EQ(g[2], 0);
    EXPECT_EQ(g.GetCapacity(), 12);
}

TEST(TArray, FreeExtraKeepsTheElementsAndGrowthGoesOn) {
    for (int n : {0, 1, 9, 300}) {
        TArray<CVector, CVector> a;
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(a.Add(CVector(i, -i, 0.5 * i)), 1);
        a.FreeExtra();
        EXPECT_EQ(a.GetSize(), n);
        // With capacity cut to the size, the next Add has to reallocate, which is what puts the
        // existing elements at risk.
        EXPECT_EQ(a.GetCapacity(), n);
        ASSERT_EQ(a.Add(CVector(-1, -1, -1)), 1);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(a[i].z, 0.5 * i) << n;
        EXPECT_EQ(a[n].x, -1.0);
    }
}

// Block lists cut down when done growing keep every element, and appends
// after the cut (in the cut block and beyond it) go on where they were.
TEST(TBlockArray, FreeExtraCutsTheLastBlockAndAppendsGoOn) {
    // The sizes cover the empty list, very short lists and both sides of 256, where a cut could
    // fall on a boundary.
    for (int n : {0, 1, 2, 3, 5, 255, 256, 257, 511}) {
        TBlockArray<CGeoIndexRidge> list;
        for (int i = 0; i < n; ++i)
            ASSERT_NE(list.Append(CGeoIndexRidge(i, -i)), nullptr);
        list.FreeExtra();
        // A second cut has nothing left to free and must leave the list intact.
        list.FreeExtra();
        ASSERT_EQ(list.GetSize(), n);
        for (int i = n; i < n + 300; ++i)
            ASSERT_NE(list.Append(CGeoIndexRidge(i, -i)), nullptr);
        for (int i = 0; i < n + 300; ++i) {
            ASSERT_EQ(list.GetAt(i)->a, i) << n;
            ASSERT_EQ(list.GetAt(i)->b, -i) << n;
        }
        list.FreeExtra();
        // Clearing straight after a cut must leave a list that accepts appends again.
        list.RemoveAll();
        EXPECT_EQ(list.GetSize(), 0);
        ASSERT_NE(list.Append(CGeoIndexRidge(4, 5)), nullptr);
        EXPECT_EQ(list.GetAt(0)->a, 4);
    }
}

TEST(TArray, InsertAppendCopy) {
    TArray<CVector, CVector> a;
    a.Add(CVector(1, 0, 0));
    a.Add(CVector(2, 0, 0));
    // The count of 2 inserts two copies, turning 1, 2 into 1, 9, 9, 2.
    ASSERT_EQ(a.InsertAt(1, CVector(9, 0, 0), 2), 1);
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[1].x, 9);
    EXPECT_EQ(a[2].x, 9);
    EXPECT_EQ(a[3].x, 2);
    // Inserting at 6 into four elements fills slots 4 and 5 with zeros and makes the size 7.
    ASSERT_EQ(a.InsertAt(6, CVector(5, 0, 0)), 1);  // past the end extends
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[5].x, 0);
    EXPECT_EQ(a[6].x, 5);

    TArray<CVector, CVector> b;
    EXPECT_EQ(b.InsertAt(0, &b), 1);
    b.Add(CVector(7, 0, 0));
    // Append returns the index where the added elements start, here 1, whereas InsertAt returns 1
    // for success.
    EXPECT_EQ(b.Append(a), 1);
    EXPECT_EQ(b.GetSize(), 8);
    EXPECT_EQ(b.InsertAt(0, &a), 1);
    EXPECT_EQ(b[0].x, 1);
    EXPECT_EQ(b[7].x, 7);
    EXPECT_EQ(b.Append(b), 15);  // appending itself doubles it
    EXPECT_EQ(b.GetSize(), 30);
    EXPECT_EQ(b[15].x, 1);

    TArray<CVector, CVector> c;
    ASSERT_EQ(c.Copy(a), 1);
    EXPECT_EQ(c.GetSize(), a.GetSize());
    EXPECT_EQ(c[6].x, 5);
    // Adding an element of the array itself survives the reallocation.
    TArray<CVector, CVector> d;
    // The first allocation is exact, so the Add below must reallocate while its argument still
    // refers to the old block.
    d.SetSize(4);
    d[0] = CVector(3, 3, 3);
    d.Add(d[0]);
    EXPECT_EQ(d[4].x, 3);
}

TEST(TVArray, PointListHelpers) {
    TVArray pts;
    EXPECT_EQ(pts.AddPoint(CVector(0, 0, 0), 1), 0);
    EXPECT_EQ(pts.AddPoint(CVector(1, 0, 0), 1), 1);
    // With a nonzero second argument a point within tolerance of the stored one is not added and
    // the existing index comes back. With 0, as below, the duplicate is added.
    EXPECT_EQ(pts.AddPoint(CVector(1.000015, 0.000015, -0.000015), 1), 1);
    EXPECT_EQ(pts.AddPoint(CVector(1, 0, 0), 0), 2);
    // Neighbours wrap round the three points: after index 2 comes 0, and before 0 comes 2.
    EXPECT_EQ(pts.GetNext(2).x, 0);
    EXPECT_EQ(pts.GetPrev(0).x, 1);
    EXPECT_EQ(pts.GetPrev(1).x, 0);

    TVArray two;
    two.Add(CVector(1, 1, 0));
    two.Add(CVector(1, 1, 0));
    // Two coincident points are left alone; a closing point goes only from a longer list, as with
    // the three points below.
    two.DropClosingPoint();
    EXPECT_EQ(two.GetSize(), 2);
    TVArray closed;
    closed.Add(CVector(0, 0, 0));
    closed.Add(CVector(1, 0, 0));
    closed.Add(CVector(0, 0, 0.000015));
    closed.DropClosingPoint();
    EXPECT_EQ(closed.GetSize(), 2);
}

TEST(TVArray, SimplifyKeepsCorners) {
    struct Case {
        std::vector<CVector> in;
        std::vector<CVector> out;
    };
    const Case cases[] = {
        // An extra point in the middle of a side goes.
        {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
        // Four points are never touched, even collinear ones.
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        // A repeated closing point goes; the corner before a near-duplicate
        // (closer than 0.01) then turns by zero degrees and goes too.
        {{{0, 0, 0}, {10, 0, 0}, {10.005, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}},
         {{10.005, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}},
        // A bend under one degree (0.69) counts as straight; 1.15 would not.
        {{{0, 0, 0}, {5, 0.03, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    };
    for (const Case& c : cases) {
        TVArray pts;
        for (const CVector& p : c.in)
            pts.Add(p);
        pts.Simplify();
        ASSERT_EQ(pts.GetSize(), static_cast<int>(c.out.size()));
        // Points are compared in order, so the starting point matters too: the
        // repeated-closing-point case must come out with the origin last.
        for (int i = 0; i < pts.GetSize(); ++i)
            EXPECT_EQ(pts[i].IsEqual(c.out[i]), 1) << i;
    }
}

namespace {
// Counts live instances so that leaks and double deletes show up as a wrong total. The implicit
// copy constructor does not count, so instances must be handled by pointer.
struct Counted {
    static int alive;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(TPArray, OwnsItsElements) {
    {
        TPArray<Counted> list;
        ASSERT_NE(list.AddNew(), nullptr);
        ASSERT_EQ(list.Add(new Counted), 1);
        ASSERT_EQ(list.Add(std::make_unique<Counted>()), 1);
        EXPECT_EQ(Counted::alive, 3);
        list.RemoveAt(0);
        EXPECT_EQ(Counted::alive, 2);
        // Detach hands ownership to the caller: the list shrinks to one element, but nothing is
        // destroyed and the count stays at 2.
        std::unique_ptr<Counted> kept = list.Detach(0);
        EXPECT_EQ(list.GetSize(), 1);
        EXPECT_EQ(Counted::alive, 2);
        list.RemoveAll();
        EXPECT_EQ(list.GetSize(), 0);
        EXPECT_EQ(Counted::alive, 1);
        // Giving the element back lets the list's destructor free it at the end of the scope,
        // which the final check relies on.
        list.Add(std::move(kept));
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(TMatrix, TransformAndDimensions) {
    TMatrix<double> m(MATRIX_TRANSFORM);
    ASSERT_EQ(m.rows, 4);
    CVector out;
    m.TransformPoint(out, CVector(1, 2, 3));
    EXPECT_EQ(out.IsEqual(CVector(1, 2, 3)), 1);
    // Row 0, column 3 holds the x translation, so x goes from 1 to 6 and y is unchanged.
    m.SetAt(0, 3, 5.0);
    m.TransformPoint(out, CVector(1, 2, 3));
    EXPECT_EQ(out.x, 6.0);
    EXPECT_EQ(out.y, 2.0);
    // In place: out may be the input.
    CVector p(1, 1, 1);
    m.TransformPoint(p, p);
    EXPECT_EQ(p.x, 6.0);

    TMatrix<double> g;
    const int dims[2] = {3, 4};
    ASSERT_EQ(g.SetDimension(dims), 1);
    EXPECT_EQ(g.elements.GetSize(), 12);
    g.SetAt(2, 1, 42.0);
    // Elements are stored row by row: row 2, column 1 of four columns is 2 * 4 + 1 = 9.
    EXPECT_EQ(g.elements[9], 42.0);
    // A refused dimension leaves the previous shape in place.
    EXPECT_EQ(g.SetDimension(-1, 3), 0);
    EXPECT_EQ(g.rows, 3);

    TMatrix<double> copy(m);
    EXPECT_EQ(copy.GetAt(0, 3), 5.0);
    EXPECT_EQ(copy.cols, 4);
}

namespace {
// Rewinds first, because storing leaves the position at the end of the data. The caller owns the
// returned archive and must keep the file alive as long as it.
CArchive* MakeLoader(CMemFile& file) {
    file.Seek(0, CFile::begin);
    return new CArchive(&file, CArchive::load);
}
}  // namespace

TEST(TMatrix, StoredFormRoundTripAndDistrust) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        TMatrix<CVector> net;
        net.SetDimension(2, 3);
        net.SetAt(1, 2, CVector(1, 2, 3));
        WriteMatrix(ar, net);
        TArray<double, double> knots;
        knots.Add(0.25);
        knots.Add(0.75);
        WriteDoubleArray(ar, knots);
        ar.Close();
    }
    // Two 4-byte dimensions, six vectors of 24 bytes, a 4-byte count and two doubles: 172 bytes,
    // with no padding or tags. Reading must therefore follow the order of writing.
    EXPECT_EQ(file.Data().size(), 8u + 6 * 24 + 4 + 16);
    {
        std::unique_ptr<CArchive> ar(MakeLoader(file));
        TMatrix<CVector> net;
        ASSERT_EQ(ReadMatrix(*ar, net), 1);
        EXPECT_EQ(net.rows, 2);
        EXPECT_EQ(net.GetAt(1, 2).z, 3.0);
        TArray<double, double> knots;
        ReadDoubleArray(*ar, knots);
        ASSERT_EQ(knots.GetSize(), 2);
        EXPECT_EQ(knots[1], 0.75);
    }
    // Counts that cannot be what was stored.
    const std::vector<std::vector<uint8_t>> bad = {
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0},              // negative rows
        {0x00, 0x10, 0, 0, 0x00, 0x10, 0, 0, 0, 0, 0, 0},  // 4096 x 4096, 4 bytes left
    };
    for (const auto& bytes : bad) {
        CMemFile f(bytes);
        CArchive ar(&f, CArchive::load);
        TMatrix<double> m;
        EXPECT_THROW(ReadMatrix(ar, m), CArchiveException);
        // A rejected read must leave the matrix empty rather than sized to the false claim.
        EXPECT_EQ(m.elements.GetSize(), 0);
    }
    // The claim amounts to 2^31 bytes, which no longer fits a signed 32-bit size, while only four
    // bytes follow the count.
    CMemFile f({0x00, 0x00, 0x00, 0x10, 0, 0, 0, 0});  // 2^28 doubles claimed
    CArchive ar(&f, CArchive::load);
    TArray<double, double> list;
    EXPECT_THROW(ReadDoubleArray(ar, list), CArchiveException);
    EXPECT_EQ(list.GetSize(), 0);
}
