// The entity base: stored block, copy, box, approximation moves, the
// factory and the entity list.

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

#include "geometry/GeoEntArray.h"
#include "geometry/GeoEntity.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/StoredBytes.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ScriptedProgress.h"

namespace {

// The points go straight into the exact geometry and nothing is tessellated, so the polyline comes
// back without an approximation and with its box unmeasured. The caller owns it until it is moved
// into a list.
std::unique_ptr<CGeoPolyline> MakePolyline(std::initializer_list<CVector> pts) {
    auto p = std::make_unique<CGeoPolyline>();
    for (const CVector& v : pts)
        p->points.Add(v);
    return p;
}

}  // namespace

// Two kinds of invalid box must be told apart. A fresh entity has zero corners, while one measured
// without finding a shape has its minimum at DBL_MAX and its maximum at -DBL_MAX. Both carry valid
// 0, so code has to test the flag and not the corners.
TEST(GeoEntity, FreshEntityDefaults) {
    CGeoLine line;
    EXPECT_EQ(line.GetType(), 2);
    EXPECT_EQ(line.flags, 0x09);
    EXPECT_EQ(line.box.valid, 0);
    EXPECT_EQ(line.box.min.IsZero(), 1);
    EXPECT_EQ(line.resolution, 10.0);
    EXPECT_EQ(line.colour1, 0u);
    EXPECT_EQ(line.colour2, 0x00C08000u);
    EXPECT_EQ(line.alpha, 1.0f);
    EXPECT_EQ(line.GetApproximation(), nullptr);
    EXPECT_EQ(line.GetMatrix(), nullptr);

    CGeoPolySeg empty;
    empty.UpdateBox();  // no approximation: the empty form, still invalid
    EXPECT_EQ(empty.box.valid, 0);
    EXPECT_EQ(empty.box.min.x, DBL_MAX);
    EXPECT_EQ(empty.box.max.x, -DBL_MAX);
}

TEST(GeoEntity, StoredBaseBlockLayout) {
    // Without a matrix: a single 0 at the has-matrix field.
    CGeoPolySeg plain;
    // The fresh block also pins the zero corners of an unmeasured box, because storing does not
    // measure the entity first.
    EXPECT_TRUE(SameBytes(StoreEntity(plain), Bytes().DefaultBase(1003, 0x01).data));
    // The 96 bytes are three integers (12), two box corners (48), the valid and has-matrix fields
    // (8), the resolution (8), then the reserved field, two colours, alpha and the
    // has-approximation field (20).
    EXPECT_EQ(StoreEntity(plain).size(), 96u);

    // With a 4 x 4 matrix: 1, 4, 4 and sixteen doubles.
    CGeoPolySeg moved;
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    // An off-diagonal value makes the storage order visible. Written row by row, the 5.0 at row 0,
    // column 3 is the fourth double; written column by column it would be the thirteenth.
    m->SetAt(0, 3, 5.0);
    moved.SetMatrix(std::move(m));
    moved.colour1 = 0x00112233;
    moved.alpha = 0.5f;
    Bytes expected;
    expected.I32(100).I32(1003).I32(0x01).Vec(0, 0, 0).Vec(0, 0, 0).I32(0);
    expected.I32(1).I32(4).I32(4);
    // The outer loop runs over rows, which fixes the row-major order of the stored matrix.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            expected.F64(r == c ? 1.0 : (r == 0 && c == 3 ? 5.0 : 0.0));
    expected.F64(10.0).I32(0).I32(0x00112233).I32(0x00C08000).F32(0.5f).I32(0);
    EXPECT_TRUE(SameBytes(StoreEntity(moved), expected.data));
    // The matrix adds 8 bytes for its two dimensions and 16 * 8 = 128 for its elements.
    EXPECT_EQ(StoreEntity(moved).size(), 96u + 8 + 128);

    // An approximation follows with its type code and its own block.
    CGeoPoint point;
    point.position = CVector(1, 2, 3);
    // Tessellating the point gives it a polyline with one vertex as its approximation, which is
    // then stored behind the point's own base fields.
    ASSERT_EQ(point.Tessellate(nullptr, 1), 1);
    Bytes withApprox;
    withApprox.I32(100).I32(1).I32(0x09).Vec(0, 0, 0).Vec(0, 0, 0).I32(0).I32(0);
    withApprox.F64(10.0).I32(0).I32(0).I32(0x00C08000).F32(1.0f);
    withApprox.I32(1).I32(3);
    withApprox.DefaultBase(3, 0x01).I32(1).Vec(1, 2, 3).I32(0).I32(0);
    // A single point gives a zero-size approximation box: the point's own box
    // stays empty and invalid.
    Bytes emptyBox;
    emptyBox.I32(100).I32(1).I32(0x09).Vec(DBL_MAX, DBL_MAX, DBL_MAX);
    emptyBox.Vec(-DBL_MAX, -DBL_MAX, -DBL_MAX).I32(0).I32(0);
    emptyBox.F64(10.0).I32(0).I32(0).I32(0x00C08000).F32(1.0f).I32(1).I32(3);
    Bytes approxBlock;
    // The nested polyline keeps a valid box whose two corners are both (1,2,3), although the
    // owning point's box is empty. The two boxes are stored independently, so a reader must not
    // derive one from the other.
    approxBlock.I32(100).I32(3).I32(0x01).Vec(1, 2, 3).Vec(1, 2, 3).I32(1).I32(0);
    approxBlock.F64(10.0).I32(0).I32(0).I32(0x00C08000).F32(1.0f).I32(0);
    approxBlock.I32(1).Vec(1, 2, 3).I32(0).I32(0);
    emptyBox.Append(approxBlock);
    EXPECT_TRUE(SameBytes(StoreEntity(point), emptyBox.data));
}

// The two presence fields follow different rules. A matrix is read for exactly 1, so 2 means no
// matrix, whereas an approximation is read for any nonzero value tried here. Treating both alike
// would shift the reading position and garble what follows.
TEST(GeoEntity, LoadingReadsOnlyWhatTheFlagsSay) {
    struct Case {
        int hasMatrix;
        int hasApprox;
        bool expectMatrix;
        bool expectApprox;
    };
    const Case cases[] = {{0, 0, false, false},
                          {1, 0, true, false},
                          {2, 0, false, false},
                          {0, 1, false, true},
                          {0, 2, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hasMatrix << "/" << c.hasApprox);
        Bytes b;
        b.I32(100).I32(1003).I32(0x01).Vec(-1, -2, -3).Vec(4, 5, 6).I32(1).I32(c.hasMatrix);
        // The stream carries matrix bytes just when the loader is expected to read them; for the
        // value 2 the resolution follows directly.
        if (c.hasMatrix == 1) {
            b.I32(4).I32(4);
            // In a 4 x 4 matrix stored in sequence the diagonal lies at 0, 5, 10 and 15, the
            // multiples of 5, so this writes the identity.
            for (int i = 0; i < 16; ++i)
                b.F64(i % 5 == 0 ? 1.0 : 0.0);
        }
        b.F64(2.5).I32(7).I32(0x0000FF).I32(0x00FF00).F32(0.25f).I32(c.hasApprox);
        if (c.hasApprox)
            b.I32(3).DefaultBase(3, 0x01).I32(1).Vec(9, 9, 9).I32(1).I32(0);
        CGeoPolySeg e;
        // Starting from a nonzero value proves that the load really reports the remaining bytes;
        // the later check for 0 then shows that the block was consumed exactly.
        uint64_t left = 99;
        ASSERT_EQ(LoadEntity(e, b.data, &left), 1);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(e.GetMatrix() != nullptr, c.expectMatrix);
        EXPECT_EQ(e.GetApproximation() != nullptr, c.expectApprox);
        EXPECT_EQ(e.box.min.y, -2.0);
        EXPECT_EQ(e.resolution, 2.5);
        // The reserved field is kept as read, so a file with a nonzero value there does not lose
        // it.
        EXPECT_EQ(e.reserved, 7);
        EXPECT_EQ(e.colour2, 0x00FF00u);
        EXPECT_EQ(e.alpha, 0.25f);
        if (c.expectApprox) {
            // The cast confirms that type code 3 in the stream produced a real polyline before its
            // own fields are looked at.
            auto* poly = dynamic_cast<CGeoPolyline*>(e.GetApproximation());
            ASSERT_NE(poly, nullptr);
            EXPECT_EQ(poly->rectangle, 1);
            EXPECT_EQ(poly->points[0].x, 9.0);
        }
    }
}

// Bad input is reported in two ways: an exception when the data contradicts itself or runs out,
// and a result of 0 when the approximation's type code cannot be turned into an object. Callers
// have to handle both.
TEST(GeoEntity, LoadingDistrustsTheStream) {
    const std::vector<uint8_t> good = Bytes().DefaultBase(1003, 0x01).data;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool throws;  // else the result is 0
    };
    // This block is complete and well formed but carries type 2, while the entity that loads it
    // has type 1003. The mismatch alone must stop the load.
    Bytes wrongType;
    wrongType.DefaultBase(2, 0x09);
    // The stream ends right after type code 12, since without a class there is no block that could
    // be read.
    Bytes unknownApprox;
    unknownApprox.I32(100).I32(1003).I32(1).Vec(0, 0, 0).Vec(0, 0, 0).I32(0).I32(0);
    unknownApprox.F64(10.0).I32(0).I32(0).I32(0).F32(1.0f).I32(1).I32(12);
    // The header asks for 900 million doubles, about 7.2 GB, with a single one behind it. The
    // dimensions must be checked against the remaining bytes before memory is requested.
    Bytes hugeMatrix;
    hugeMatrix.I32(100).I32(1003).I32(1).Vec(0, 0, 0).Vec(0, 0, 0).I32(0).I32(1);
    hugeMatrix.I32(30000).I32(30000).F64(1.0);
    // A negative row count needs its own case, because -4 * 4 gives a negative product that would
    // pass a plain upper-limit check.
    Bytes negativeMatrix;
    negativeMatrix.I32(100).I32(1003).I32(1).Vec(0, 0, 0).Vec(0, 0, 0).I32(0).I32(1);
    negativeMatrix.I32(-4).I32(4);
    const Case cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 50), true},
        {"block of another class", wrongType.data, true},
        {"approximation type without class", unknownApprox.data, false},
        {"matrix larger than the file", hugeMatrix.data, true},
        {"negative matrix rows", negativeMatrix.data, true},
    };
    // The truncated case keeps 50 of 96 bytes and therefore breaks off inside the second box
    // corner, in the middle of a double.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeoPolySeg e;
        if (c.throws)
            EXPECT_THROW(LoadEntity(e, c.bytes), CArchiveException);
        else
            EXPECT_EQ(LoadEntity(e, c.bytes), 0);
        // Whichever way the load fails, the entity must not be left holding a matrix that was only
        // partly read.
        EXPECT_EQ(e.GetMatrix(), nullptr);
    }
}

// The copy makes the target's approximation match the source's in type and content, reusing the
// existing object where the type already fits. Code that holds a pointer to an approximation
// across a copy may rely on it only in that case.
TEST(GeoEntity, CopyReplacesOrReusesTheApproximation) {
    CGeoLine src(CVector(0, 0, 0), CVector(3, 4, 0));
    src.colour1 = 0x123456;
    ASSERT_EQ(src.Tessellate(nullptr, 1), 1);

    // Into an entity holding a different approximation type: replaced.
    CGeoLine a;
    // This gives the target an approximation of a type that the source's polyline cannot be copied
    // into.
    a.PrepareApproximation(GEO_TYPE_POLYPOLYLINE);
    ASSERT_EQ(a.CopyFrom(&src), 1);
    ASSERT_NE(dynamic_cast<CGeoPolyline*>(a.GetApproximation()), nullptr);
    EXPECT_EQ(static_cast<CGeoPolyline*>(a.GetApproximation())->GetCount(), 2);
    EXPECT_EQ(a.end.x, 3.0);
    EXPECT_EQ(a.colour1, 0x123456u);

    // Into one holding a polyline: the same object is emptied and refilled.
    CGeoLine b;
    b.PrepareApproximation(GEO_TYPE_POLYLINE);
    // The stray point would make the count 3 after the copy if the reused polyline were not
    // emptied first.
    static_cast<CGeoPolyline*>(b.GetApproximation())->points.Add(CVector(7, 7, 7));
    // The address is kept for comparison, since equal contents could not tell reuse from
    // replacement.
    CGeoEntity* before = b.GetApproximation();
    ASSERT_EQ(b.CopyFrom(&src), 1);
    EXPECT_EQ(b.GetApproximation(), before);
    EXPECT_EQ(static_cast<CGeoPolyline*>(b.GetApproximation())->GetCount(), 2);

    // From an entity without approximation and with an invalid box: the
    // approximation goes and the box becomes valid.
    CGeoLine bare;
    // The target still holds the two-point polyline from the previous copy, so this checks that a
    // missing approximation in the source is carried over as well.
    ASSERT_EQ(b.CopyFrom(&bare), 1);
    EXPECT_EQ(b.GetApproximation(), nullptr);
    EXPECT_EQ(b.box.valid, 1);

    // Matrices are copied, and removed when the source has none.
    CGeoLine withMatrix;
    withMatrix.SetMatrix(std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM));
    ASSERT_EQ(a.CopyFrom(&withMatrix), 1);
    ASSERT_NE(a.GetMatrix(), nullptr);
    EXPECT_EQ(a.GetMatrix()->rows, 4);
    // The source without a matrix must clear the one just copied; otherwise the old transform
    // would stay attached to new geometry.
    ASSERT_EQ(a.CopyFrom(&bare), 1);
    EXPECT_EQ(a.GetMatrix(), nullptr);

    // A class-checking copy refuses another class.
    CGeoPolyline poly;
    // The refusal works in both directions and is signalled by 0, not by an exception, so the
    // result has to be tested.
    EXPECT_EQ(poly.CopyFrom(&src), 0);
    EXPECT_EQ(a.CopyFrom(&poly), 0);
}

TEST(GeoEntity, CopiesKeepTheirOwnFields) {
    CGeoPoint p;
    p.position = CVector(1, 2, 3);
    CGeoPoint q;
    ASSERT_EQ(q.CopyFrom(&p), 1);
    EXPECT_EQ(q.position.IsEqual(p.position), 1);

    CGeoPolySeg seg;
    CGeoLine l1(CVector(0, 0, 0), CVector(1, 0, 0));
    seg.AddLine(&l1, 0);
    // The same line is added twice on purpose: a polysegment keeps duplicates, and the copy must
    // have two entries as well.
    seg.AddLine(&l1, 0);
    CGeoPolySeg copy;
    ASSERT_EQ(copy.CopyFrom(&seg), 1);
    ASSERT_EQ(copy.GetCount(), 2);
    // Different addresses with equal values show a deep copy, so that changing or destroying one
    // polysegment leaves the other's lines alone.
    EXPECT_NE(copy.GetLine(0), seg.GetLine(0));
    EXPECT_EQ(copy.GetLine(1)->IsEqual(l1), 1);
}

TEST(GeoEntity, UpdateBoxFromTheApproximation) {
    CGeoPoint single;
    single.position = CVector(1, 1, 1);
    single.Tessellate(nullptr, 1);  // a one-point approximation
    // One point has no extent, so the measured box falls back to the empty form instead of a valid
    // box of zero size.
    EXPECT_EQ(single.box.valid, 0);
    EXPECT_EQ(single.box.min.x, DBL_MAX);

    // The ends are chosen so that neither is a box corner. The minimum (-1,2,0) takes x and y from
    // the end and z from the start, which shows that each axis is compared on its own.
    CGeoLine line(CVector(1, 5, 0), CVector(-1, 2, 3));
    line.Tessellate(nullptr, 1);
    EXPECT_EQ(line.box.valid, 1);
    EXPECT_EQ(line.box.min.IsEqual(CVector(-1, 2, 0)), 1);
    EXPECT_EQ(line.box.max.IsEqual(CVector(1, 5, 3)), 1);
}

// The three moves act one after another on the same approximation, so each expected number builds
// on the move before it.
TEST(GeoEntity, ApproximationMovesLeaveTheExactGeometry) {
    CGeoLine line(CVector(0, 0, 0), CVector(1, 0, 0));
    // No tessellation came before, so the move has to create the approximation from the exact line
    // first and then shift it, giving (10,0,0) and (11,0,0).
    ASSERT_EQ(line.TranslateApproximation(CVector(10, 0, 0)), 1);
    auto* poly = dynamic_cast<CGeoPolyline*>(line.GetApproximation());
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->points[0].x, 10.0);
    EXPECT_EQ(line.start.x, 0.0);  // the line itself did not move
    EXPECT_EQ(line.GetMatrix(), nullptr);
    EXPECT_EQ(line.box.min.x, 10.0);
    EXPECT_EQ(line.box.max.x, 11.0);

    // A quarter turn about Z takes (11,0,0) to (0,11,0). The comparison is approximate because the
    // cosine of the rounded half pi is not exactly zero.
    ASSERT_EQ(line.RotateApproximationZ(GEO_HALF_PI), 1);
    EXPECT_NEAR(poly->points[1].y, 11.0, 1e-9);
    // Scaling starts from the turned points, so the largest y goes from 11 to 22 and the line's
    // box is measured again.
    ASSERT_EQ(line.ScaleApproximation(CVector(2, 2, 2)), 1);
    EXPECT_NEAR(line.box.max.y, 22.0, 1e-9);

    // The display attributes reach the approximation.
    CGeoLine coloured(CVector(0, 0, 0), CVector(0, 0, 1));
    coloured.colour1 = 0xABCDEF;
    // A turn by zero moves nothing, but it still builds the approximation and hands the colour
    // down to it.
    coloured.RotateApproximationX(0.0);
    EXPECT_EQ(coloured.GetApproximation()->colour1, 0xABCDEFu);
}

TEST(GeoEntity, PrepareApproximationTypes) {
    CGeoPolySeg e;
    // A line cannot serve as an approximation: the request is refused with 0 and nothing is
    // attached.
    EXPECT_EQ(e.PrepareApproximation(GEO_TYPE_LINE), 0);
    EXPECT_EQ(e.GetApproximation(), nullptr);
    ASSERT_EQ(e.PrepareApproximation(GEO_TYPE_POLYLINE), 1);
    static_cast<CGeoPolyline*>(e.GetApproximation())->points.Add(CVector(1, 1, 1));
    // Asking again for the type already held empties it, so the caller can start adding points
    // without clearing old ones.
    ASSERT_EQ(e.PrepareApproximation(GEO_TYPE_POLYLINE), 1);
    EXPECT_EQ(static_cast<CGeoPolyline*>(e.GetApproximation())->GetCount(), 0);
    ASSERT_EQ(e.PrepareApproximation(GEO_TYPE_POLYPOLYLINE), 1);
    EXPECT_EQ(e.GetApproximation()->GetType(), GEO_TYPE_POLYPOLYLINE);
}

TEST(GeoFactory, CodesAndDefaults) {
    // These codes have no class behind them and give a null pointer, which callers must check
    // before using the result.
    for (int code : {11, 12, 15, 23, 25, 26, 32, 33, 36, 0, -1, 1005}) {
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(code));
        EXPECT_EQ(e, nullptr) << code;
    }
    struct Case {
        int code;
        int flags;
    };
    // The initial flags depend on the type: points and lines start with 0x09, the other three with
    // 0x01. The remaining defaults are the same for all five.
    const Case made[] = {{1, 0x09}, {2, 0x09}, {3, 0x01}, {4, 0x01}, {1003, 0x01}};
    for (const Case& c : made) {
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(c.code));
        ASSERT_NE(e, nullptr) << c.code;
        EXPECT_EQ(e->GetType(), c.code);
        EXPECT_EQ(e->flags, c.flags);
        EXPECT_EQ(e->resolution, 10.0);
        EXPECT_EQ(e->colour2, 0x00C08000u);
        EXPECT_EQ(e->alpha, 1.0f);
    }
    std::unique_ptr<CGeoEntity> seg(CreateGeoEntity(1003));
    EXPECT_EQ(static_cast<CGeoPolySeg*>(seg.get())->GetCount(), 0);
}

namespace {

// The archive is closed before the bytes are taken, so that nothing written is still held back in
// it. With a progress that cancels, the result is a shortened stream.
std::vector<uint8_t> StoreList(CGeoEntArray& list, IProgress* progress = nullptr) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar, progress);
    ar.Close();
    return file.Data();
}

// The polyline in the middle makes the type codes 2, 3, 2, so a load that mixed up order or types
// would show.
void FillList(CGeoEntArray& list) {
    list.Add(std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 2, 3)));
    list.Add(MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    list.Add(std::make_unique<CGeoLine>(CVector(5, 5, 5), CVector(6, 6, 6)));
}

}  // namespace

TEST(GeoEntArray, StoreAndLoadRoundTrip) {
    CGeoEntArray empty;
    // An empty list is stored as its count alone, four bytes of zero.
    EXPECT_EQ(StoreList(empty), Bytes().I32(0).data);
    {
        CMemFile file(Bytes().I32(0).data);
        CArchive ar(&file, CArchive::load);
        empty.Serialize(ar);
        EXPECT_EQ(empty.GetSize(), 0);
    }

    CGeoEntArray list;
    FillList(list);
    const std::vector<uint8_t> bytes = StoreList(list);
    // count, then per entity its type code and block.
    Bytes expected;
    // After its base block a line stores three vectors: start, end and a further one that is zero
    // here.
    expected.I32(3).I32(2).DefaultBase(2, 0x09).Vec(0, 0, 0).Vec(1, 2, 3).Vec(0, 0, 0);
    EXPECT_TRUE(
        SameBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + expected.data.size()), expected.data));

    CGeoEntArray loaded;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    // No bytes may remain, as each entity's block has to end exactly where the next type code
    // begins.
    EXPECT_EQ(ar.BytesLeft(), 0u);
    ASSERT_EQ(loaded.GetSize(), 3);
    EXPECT_EQ(loaded[1]->GetType(), 3);
    EXPECT_EQ(static_cast<CGeoPolyline*>(loaded[1])->points[2].y, 1.0);
    EXPECT_EQ(static_cast<CGeoLine*>(loaded[2])->end.z, 6.0);
    // Storing the loaded list again compares all stored fields at once, including those not
    // checked one by one above.
    EXPECT_TRUE(SameBytes(StoreList(loaded), bytes));
}

TEST(GeoEntArray, UnknownTypeFailsTheWholeLoad) {
    // Three entities whose second has a type without factory entry: the
    // first stays in the list and the load reports a bad format, since the
    // rest of the stream cannot be found.
    Bytes b;
    b.I32(3).I32(2).DefaultBase(2, 0x09).Vec(0, 0, 0).Vec(1, 1, 1).Vec(0, 0, 0);
    // The block is well formed and only its code is unknown, so the failure can come from nothing
    // but the missing class.
    b.I32(23).DefaultBase(23, 0x09);  // a code no class has
    b.I32(2).DefaultBase(2, 0x09).Vec(0, 0, 0).Vec(1, 1, 1).Vec(0, 0, 0);
    CGeoEntArray list;
    CMemFile file(b.data);
    CArchive ar(&file, CArchive::load);
    // The exception is caught by hand because its cause matters too, not just that one was thrown.
    try {
        list.Serialize(ar);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
    }
    EXPECT_EQ(list.GetSize(), 1);

    // A count larger than the bytes can hold is refused before reading.
    CGeoEntArray big;
    // The count promises 1000 entities, but only the four bytes of one type code follow.
    CMemFile f2(Bytes().I32(1000).I32(2).data);
    CArchive ar2(&f2, CArchive::load);
    EXPECT_THROW(big.Serialize(ar2), CArchiveException);
    EXPECT_EQ(big.GetSize(), 0);
}

TEST(GeoEntArray, CancelStopsAfterOneEntity) {
    CGeoEntArray list;
    FillList(list);
    // The script cancels at the first query, which comes after one entity has been written.
    ScriptedProgress storeProgress(1);
    const std::vector<uint8_t> partial = StoreList(list, &storeProgress);
    const std::vector<uint8_t> full = StoreList(list);
    EXPECT_LT(partial.size(), full.size());
    // The count goes out ahead of the entities and is not corrected after a cancel, so a stream
    // cut short this way promises more than it holds. Its low byte comes first, hence the look at
    // byte 0.
    EXPECT_EQ(partial[0], 3);  // the count still says 3

    ScriptedProgress loadProgress(1);
    CGeoEntArray loaded;
    CMemFile file(full);
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar, &loadProgress);
    // Cancelling a load throws nothing and keeps the entity already read, so the caller has to ask
    // the progress whether the list is complete.
    EXPECT_EQ(loaded.GetSize(), 1);
    EXPECT_EQ(loadProgress.WasCancelled(), 1);
}

TEST(GeoEntArray, AppendMakesDeepCopiesAndSkipsUnknownTypes) {
    CGeoEntArray src;
    FillList(src);
    auto odd = std::make_unique<CGeoLine>();
    // Overwriting the type makes the factory return null for this entity. Append passes over it
    // and still succeeds, so three of the four entities arrive.
    odd->type = GEO_TYPE_PLANE;  // an in-memory type the factory does not make
    src.Add(std::move(odd));
    CGeoEntArray dst;
    ASSERT_EQ(dst.Append(src), 1);
    ASSERT_EQ(dst.GetSize(), 3);
    EXPECT_NE(dst[0], src[0]);
    EXPECT_EQ(static_cast<CGeoPolyline*>(dst[1])->GetCount(), 3);
    // The number of entities to copy must be settled before the first one is added; otherwise the
    // loop would chase the end of its own growing list.
    ASSERT_EQ(dst.Append(dst), 1);  // appending a list to itself doubles it
    EXPECT_EQ(dst.GetSize(), 6);
}

TEST(GeoEntArray, DeepNestingIsABadFormat) {
    // Approximations nested far deeper than any real file: refused, not a
    // stack overflow.
    Bytes b;
    // Each level takes 100 bytes, a 96-byte base block and the next type code, so the stream is 10
    // million bytes long. A check of the remaining bytes alone would not stop the recursion early.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        b.I32(100).I32(3).I32(1).Vec(0, 0, 0).Vec(0, 0, 0).I32(0).I32(0);
        b.F64(10.0).I32(0).I32(0).I32(0).F32(1.0f).I32(1).I32(3);
    }
    CGeoPolyline p;
    EXPECT_THROW(LoadEntity(p, b.data), CArchiveException);
}
