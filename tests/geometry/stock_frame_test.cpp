// Stock frames: the open box with slope and rim, its plan rectangles, bars
// between two points, the rotary frame with core and end cones, and their
// stored blocks, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/GeoBar.h"
#include "geometry/GeoCylFrame.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoFrame.h"
#include "geometry/MeshOracle.h"
#include "geometry/StoredBytes.h"
#include "platform/File.h"

namespace {

// Returns an AssertionResult so that a failing expectation prints the four values found, not
// merely false. A NaN coordinate fails too.
testing::AssertionResult SameRect(const tagRECT2D& r, double x0, double y0, double x1, double y1) {
    if (std::fabs(r.x0 - x0) < 1e-9 && std::fabs(r.y0 - y0) < 1e-9 && std::fabs(r.x1 - x1) < 1e-9 &&
        std::fabs(r.y1 - y1) < 1e-9)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << ")";
}

}  // namespace

TEST(StockFrame, FrameMeshes) {
    struct Case {
        const char* what;
        double sideAngle, rimHeight;
        int result, vertices, faces;
    };
    // The foot and the top give 8 vertices; the bottom and four walls are 5 quads, stored from
    // both sides as 10 faces. A rim adds 4 vertices and 4 more walls, which makes 12 and 18. An
    // angle of 45 degrees is still accepted, while 0.8 radians, about 45.8 degrees, is refused.
    const Case cases[] = {
        {"upright walls, no rim", 0.0, 0.0, 1, 8, 10},
        {"a rim within the tolerance is none", 0.0, 0.00001, 1, 8, 10},
        {"a rim", 0.0, 0.001, 1, 12, 18},
        {"sloped with a rim", 0.3, 5.0, 1, 12, 18},
        {"45 degrees", GEO_QUARTER_PI, 0.0, 1, 8, 10},
        {"too steep", 0.8, 0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CGeoFrame frame;
        frame.origin = CVector(1, 2, 3);
        frame.sideAngle = c.sideAngle;
        frame.rimHeight = c.rimHeight;
        ASSERT_EQ(frame.Tessellate(nullptr, 1), c.result) << c.what;
        if (c.result == 0)
            continue;
        const CGeoPolyMesh* mesh = MeshOf(frame);
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->vertices.GetSize(), c.vertices) << c.what;
        EXPECT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        EXPECT_EQ(mesh->ridges.GetSize(), 0) << c.what;
        // Every face is there twice, once from each side: the open box is a
        // surface seen from inside and out.
        for (int f = 0; f < mesh->faces.GetSize(); f += 2) {
            const CGeoIndexFace* out = mesh->faces.GetAt(f);
            const CGeoIndexFace* in = mesh->faces.GetAt(f + 1);
            EXPECT_EQ(in->index[0], out->index[0]) << c.what << " face " << f;
            // The partner starts at the same vertex and runs through the other three backwards:
            // (0, 3, 2, 1) is followed by (0, 1, 2, 3). The reverse iterator starts behind
            // index[3] and so reads 3, 2, 1.
            EXPECT_TRUE(std::equal(in->index + 1, in->index + 4, std::make_reverse_iterator(out->index + 4)))
                << c.what << " face " << f;
        }
        // The two faces of a pair contribute opposite signed volumes, so the sum vanishes whatever
        // the slope or rim.
        EXPECT_NEAR(MeshVolume(*mesh), 0.0, 1e-9) << c.what;
    }

    // Width 10, depth 20, height 30 with tan(side angle) 0.5: the walls lean
    // out by 15 at the top.
    CGeoFrame frame;
    frame.width = 10;
    frame.depth = 20;
    frame.height = 30;
    frame.sideAngle = std::atan(0.5);
    frame.rimHeight = 2;
    ASSERT_EQ(frame.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = MeshOf(frame);
    // Three rings of four vertices: the foot, the top of the walls and the rim. The rim rises
    // straight from the leaning walls, so x and y are the same at 30 and at 32.
    const CVector expected[12] = {{0, 0, 0},      {10, 0, 0},    {10, 20, 0},  {0, 20, 0},
                                  {-15, -15, 30}, {25, -15, 30}, {25, 35, 30}, {-15, 35, 30},
                                  {-15, -15, 32}, {25, -15, 32}, {25, 35, 32}, {-15, 35, 32}};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mesh->vertices[i].IsEqual(expected[i]), 1) << i;
    // The faces in their order: bottom, walls, rim walls, each outwards first.
    const int faces[18][4] = {{0, 3, 2, 1},   {0, 1, 2, 3},  {0, 1, 5, 4},  {0, 4, 5, 1},  {1, 2, 6, 5},
                              {1, 5, 6, 2},   {2, 3, 7, 6},  {2, 6, 7, 3},  {0, 4, 7, 3},  {0, 3, 7, 4},
                              {4, 5, 9, 8},   {4, 8, 9, 5},  {5, 6, 10, 9}, {5, 9, 10, 6}, {6, 7, 11, 10},
                              {6, 10, 11, 7}, {4, 8, 11, 7}, {4, 7, 11, 8}};
    for (int f = 0; f < 18; ++f) {
        const CGeoIndexFace* face = mesh->faces.GetAt(f);
        ASSERT_EQ(face->count, 4);
        // Compares the index lists as they stand. A face that starts at another of its corners
        // would be the same polygon but fails here.
        EXPECT_TRUE(std::equal(face->index, face->index + 4, faces[f])) << "face " << f;
    }
    EXPECT_EQ(frame.box.min.IsEqual(CVector(-15, -15, 0)), 1);
    EXPECT_EQ(frame.box.max.IsEqual(CVector(25, 35, 32)), 1);

    CGeoFrame flat;
    // A height of 0.00001 counts as none and makes the whole frame fail, whereas a rim that low is
    // merely left out.
    flat.height = 0.00001;
    EXPECT_EQ(flat.Tessellate(nullptr, 1), 0);
}

TEST(StockFrame, FrameRectangles) {
    CGeoFrame frame;
    frame.origin = CVector(1, 2, 3);
    frame.width = 10;
    frame.depth = 20;
    frame.height = 30;
    struct Case {
        const char* what;
        double sideDegrees;
        double slopeGrowth;   // of the slope rectangle
        double height;        // asked of the rectangle at a height
        double heightGrowth;  // of that rectangle
    };
    // The growth of the slope rectangle at its limit of 60 degrees: 30 * 1.732 = 51.96.
    const double t = 30 * std::tan(60 * GEO_DEG_TO_RAD);
    // The two rectangles have different limits. At 70 degrees the slope rectangle is held at 60,
    // while the one at height 10 still uses the true angle and grows by 27.47; at 80 degrees it is
    // held at 75 and grows by 37.32. Heights are limited to 0 to 30, so 45 gives the growth of
    // 17.32 that belongs to the top.
    const Case cases[] = {
        {"upright", 0, 0, 10, 0},
        {"30 degrees", 30, 30 * std::tan(30 * GEO_DEG_TO_RAD), 10, 10 * std::tan(30 * GEO_DEG_TO_RAD)},
        {"70 degrees: the slope rectangle caps at 60", 70, t, 10, 10 * std::tan(70 * GEO_DEG_TO_RAD)},
        {"80 degrees: the height rectangle caps at 75", 80, t, 10, 10 * std::tan(75 * GEO_DEG_TO_RAD)},
        {"above the top counts as the top", 30, 30 * std::tan(30 * GEO_DEG_TO_RAD), 45,
         30 * std::tan(30 * GEO_DEG_TO_RAD)},
        {"below the foot counts as the foot", 30, 30 * std::tan(30 * GEO_DEG_TO_RAD), -5, 0},
    };
    for (const Case& c : cases) {
        // The rectangles are also computed for slopes above 45 degrees, which Tessellate refuses,
        // so no mesh is asked for here.
        frame.sideAngle = c.sideDegrees * GEO_DEG_TO_RAD;
        tagRECT2D r;
        EXPECT_TRUE(SameRect(frame.GetRect(r), 1, 2, 11, 22)) << c.what;  // the foot, whatever the slope
        const double g = c.slopeGrowth, h = c.heightGrowth;
        EXPECT_TRUE(SameRect(frame.GetSlopeRect(r), 1 - g, 2 - g, 11 + g, 22 + g)) << c.what;
        EXPECT_TRUE(SameRect(frame.GetRectAt(c.height, r), 1 - h, 2 - h, 11 + h, 22 + h)) << c.what;
    }
}

TEST(StockFrame, Bars) {
    // Circular from (5, 0, 0) to (15, 0, 0): length 10 along +X from x = 5
    // on the X axis; radius 2 at resolution 10 gives 13 divisions.
    CGeoBar bar;
    bar.start = CVector(5, 0, 0);
    bar.end = CVector(15, 0, 0);
    // For shape 1 size3 is the radius. The other shape, used further down, takes size1 and size2
    // as its cross-section.
    bar.size3 = 2;
    bar.shape = 1;
    ASSERT_EQ(bar.Tessellate(nullptr, 1), 1);
    EXPECT_NEAR(bar.box.min.x, 5, 1e-9);
    EXPECT_NEAR(bar.box.max.x, 15, 1e-9);
    EXPECT_TRUE(IsClosedSurface(*MeshOf(bar)));
    // The mesh is a prism over the inscribed 13-sided polygon, so its volume is about 12.08 * 10 =
    // 120.8 and not the cylinder's 125.7. The tolerance is scaled to that size, and the absolute
    // value leaves the sense of the faces open.
    EXPECT_NEAR(std::fabs(MeshVolume(*MeshOf(bar))), PolygonArea(2, 13) * 10, 1e-9 * 120);

    // Every vertex on the axis or at the radius, at one of the two end
    // points, whatever the direction.
    struct Case {
        CVector start, end;
    };
    // The directions are +X, a skew one with difference (3, 4, 12) and length 13, then -Y and -Z.
    // Directions along or against a coordinate axis are where a turn built from a cross product
    // can degenerate.
    const Case cases[] = {
        {{5, 0, 0}, {15, 0, 0}}, {{1, 2, 3}, {4, 6, 15}}, {{0, 0, 0}, {0, -7, 0}}, {{2, 2, 9}, {2, 2, 1}}};
    for (const Case& c : cases) {
        CGeoBar b;
        b.start = c.start;
        b.end = c.end;
        b.size3 = 1.5;
        b.shape = 1;
        ASSERT_EQ(b.Tessellate(nullptr, 1), 1);
        const CVector d = c.end - c.start;
        const double len = d.Length();
        const CVector axis = d * (1.0 / len);
        const CGeoPolyMesh* m = MeshOf(b);
        for (int i = 0; i < m->vertices.GetSize(); ++i) {
            const CVector rel = m->vertices[i] - c.start;
            // Splits the vertex into its distance t along the bar and what remains at right angles
            // to it. t must be 0 or the full length, and the remainder 0 for a point on the axis
            // or 1.5 for one on the rim.
            const double t = rel.Dot(axis);
            const double dist = (rel - axis * t).Length();
            EXPECT_TRUE(std::fabs(t) < 1e-9 || std::fabs(t - len) < 1e-9) << i;
            EXPECT_TRUE(dist < 1e-9 || std::fabs(dist - 1.5) < 1e-9) << i;
        }
    }

    // Rectangular along +Y: width across x, depth across z after the turn.
    CGeoBar rect;
    rect.start = CVector(0, 0, 0);
    rect.end = CVector(0, 8, 0);
    rect.size1 = 4;
    rect.size2 = 2;
    ASSERT_EQ(rect.Tessellate(nullptr, 1), 1);
    EXPECT_TRUE(IsClosedSurface(*MeshOf(rect)));
    // The volume also fixes the depth, which has no check of its own: 64 / (8 * 4) = 2 along z.
    EXPECT_NEAR(std::fabs(MeshVolume(*MeshOf(rect))), 4 * 2 * 8, 1e-9);
    EXPECT_NEAR(rect.box.max.y - rect.box.min.y, 8, 1e-9);
    EXPECT_NEAR(rect.box.max.x - rect.box.min.x, 4, 1e-9);

    CGeoBar point;  // no length
    point.shape = 1;
    EXPECT_EQ(point.Tessellate(nullptr, 1), 0);
}

TEST(StockFrame, RotaryFrames) {
    struct Case {
        const char* what;
        double radius, inset, endDegrees;
        double insetAfter;
        double coneHeight;
        int faces;  // core 16 divisions with caps, cones 21 divisions each
    };
    // The core has radius 5 - 2 = 3 and 16 divisions, with three faces per division: 48. The ends
    // have radius 5 and 21 divisions, with two faces per division when truncated and one when flat
    // or pointed. In the first row the cone height is 2 * tan 30 = 1.155, so x runs from 8.845 to
    // 51.155.
    const Case cases[] = {
        {"core and truncated cones", 5, 2, 30, 2, 2 / std::tan(GEO_HALF_PI - 30 * GEO_DEG_TO_RAD),
         48 + 2 * 42},
        {"end angle 0: flat ends", 5, 2, 0, 2, 0, 48 + 2 * 21},
        {"no core, pointed cones", 5, 5, 45, 5, 5 / std::tan(GEO_QUARTER_PI), 2 * 21},
        {"core too thin: none, inset becomes the radius", 5, 4.95, 45, 5, 4.95 / std::tan(GEO_QUARTER_PI),
         2 * 42},
    };
    for (const Case& c : cases) {
        CGeoCylFrame frame;
        frame.origin = CVector(10, 0, 0);
        frame.length = 40;
        frame.radius = c.radius;
        frame.inset = c.inset;
        frame.endAngle = c.endDegrees * GEO_DEG_TO_RAD;
        ASSERT_EQ(frame.Tessellate(nullptr, 1), 1) << c.what;
        // Tessellate can write to the frame: a core of radius 5 - 4.95 = 0.05 is dropped and the
        // inset raised to 5. The cones keep the height of the inset as given, 4.95, and their
        // truncated form with 42 faces.
        EXPECT_EQ(frame.inset, c.insetAfter) << c.what;
        const CGeoPolyMesh* mesh = MeshOf(frame);
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_GT(mesh->ridges.GetSize(), 0) << c.what;
        EXPECT_NEAR(frame.box.min.x, 10 - c.coneHeight, 1e-9) << c.what;
        EXPECT_NEAR(frame.box.max.x, 50 + c.coneHeight, 1e-9) << c.what;
        EXPECT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        // Nothing reaches beyond the radius, the cones' rims reach it.
        double widest = 0.0;
        // The frame's axis runs along x with y = z = 0, so hypot of y and z is a vertex's distance
        // from that axis.
        for (int i = 0; i < mesh->vertices.GetSize(); ++i)
            widest = std::max(widest, std::hypot(mesh->vertices[i].y, mesh->vertices[i].z));
        EXPECT_NEAR(widest, c.radius, 1e-9) << c.what;
    }

    // Nothing big enough to mesh: no approximation, the box from the fields.
    CGeoCylFrame thin;
    thin.origin = CVector(1, 2, 3);
    thin.length = 20;
    // At this radius the call still succeeds but leaves no approximation, so callers must allow
    // for null after a result of 1. The box widens y and z by radius + margin = 1.05; x runs from
    // 1 to 1 + 20 = 21 without the margin.
    thin.radius = 0.05;
    thin.margin = 1;
    ASSERT_EQ(thin.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(thin.GetApproximation(), nullptr);
    EXPECT_EQ(thin.box.valid, 1);
    EXPECT_EQ(thin.box.min.IsEqual(CVector(1, 2 - 1.05, 3 - 1.05)), 1);
    EXPECT_EQ(thin.box.max.IsEqual(CVector(21, 2 + 1.05, 3 + 1.05)), 1);

    struct Refused {
        double length, radius, endAngle;
    };
    // Zero length, negative radius and an end angle above 45 degrees (0.8 against 0.785 radians),
    // each with the other fields acceptable, so the refusal comes from the field in question.
    for (const Refused& r : {Refused{0, 5, 0}, Refused{10, -1, 0}, Refused{10, 5, 0.8}}) {
        CGeoCylFrame frame;
        frame.length = r.length;
        frame.radius = r.radius;
        frame.endAngle = r.endAngle;
        EXPECT_EQ(frame.Tessellate(nullptr, 1), 0);
    }
}

TEST(StockFrame, StoredBlocksAndCopies) {
    CGeoFrame frame;
    frame.origin = CVector(1, 2, 3);
    frame.width = 4;
    frame.depth = 5;
    frame.height = 6;
    frame.sideAngle = 0.25;
    frame.rimHeight = 7;
    // The fields follow the base block in the order origin, width, depth, height, side angle, rim
    // height, as 8-byte doubles. Their values differ, so two fields written in the wrong order
    // change the bytes. The frame has not been tessellated yet; a mesh would be stored along with
    // it.
    const Bytes frameBytes = Bytes().DefaultBase(1002, 2).Vec(1, 2, 3).F64(4).F64(5).F64(6).F64(0.25).F64(7);
    EXPECT_TRUE(SameBytes(StoreEntity(frame), frameBytes.data));

    CGeoBar bar;
    bar.start = CVector(1, 0, 0);
    bar.end = CVector(2, 0, 0);
    bar.size1 = 3;
    bar.size2 = 4;
    bar.size3 = 5;
    bar.shape = 1;
    // The shape is stored last and as a 4-byte integer, unlike the doubles before it.
    const Bytes barBytes = Bytes().DefaultBase(1001, 2).Vec(1, 0, 0).Vec(2, 0, 0).F64(3).F64(4).F64(5).I32(1);
    EXPECT_TRUE(SameBytes(StoreEntity(bar), barBytes.data));

    CGeoCylFrame cyl;
    cyl.origin = CVector(-1, 0, 0);
    cyl.length = 30;
    cyl.radius = 8;
    cyl.inset = 2;
    cyl.endAngle = 0.5;
    cyl.margin = 1;
    const Bytes cylBytes = Bytes().DefaultBase(1004, 2).Vec(-1, 0, 0).F64(30).F64(8).F64(2).F64(0.5).F64(1);
    EXPECT_TRUE(SameBytes(StoreEntity(cyl), cylBytes.data));

    // Loading through the factory gives the same fields back.
    for (const Bytes* b : {&frameBytes, &barBytes, &cylBytes}) {
        int32_t type = 0;
        // The type number stands 4 bytes into the block, and the factory picks the class by it.
        // memcpy reads it without requiring the byte buffer to be aligned for an int32_t.
        std::memcpy(&type, b->data.data() + 4, 4);
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(type));
        ASSERT_NE(e, nullptr);
        // Starts at 1 so that the 0 expected below must have been written by LoadEntity: the block
        // was read to its last byte.
        uint64_t left = 1;
        ASSERT_EQ(LoadEntity(*e, b->data, &left), 1);
        EXPECT_EQ(left, 0u);
        // Storing the loaded entity again compares all its stored fields at once, without naming
        // the class.
        EXPECT_TRUE(SameBytes(StoreEntity(*e), b->data));

        // A block cut short is an error, not a frame of made-up fields.
        std::vector<uint8_t> shorter(b->data.begin(), b->data.end() - 4);
        // A fresh entity, so nothing from the complete load can stand in for the missing bytes.
        // The 4 bytes cut off are half of the last double, or the whole shape field of the bar.
        std::unique_ptr<CGeoEntity> f(CreateGeoEntity(type));
        EXPECT_THROW(LoadEntity(*f, shorter), CArchiveException);
    }

    // A tessellated frame keeps its mesh with it.
    ASSERT_EQ(frame.Tessellate(nullptr, 1), 1);
    CGeoFrame back;
    ASSERT_EQ(LoadEntity(back, StoreEntity(frame)), 1);
    // The rim height is the last of the frame's own fields, so reading it back correctly means the
    // fields before it took up their proper length and the mesh begins where it should.
    EXPECT_EQ(back.rimHeight, 7);
    ASSERT_NE(MeshOf(back), nullptr);
    EXPECT_EQ(MeshOf(back)->faces.GetSize(), 18);

    // Copies take every field and the mesh; another class is refused.
    CGeoFrame copy;
    ASSERT_EQ(copy.CopyFrom(&frame), 1);
    // The frame now carries its mesh, so equal bytes cover the copied mesh as well as the fields.
    EXPECT_TRUE(SameBytes(StoreEntity(copy), StoreEntity(frame)));
    CGeoCylFrame cylCopy;
    ASSERT_EQ(cylCopy.Copy(&cyl), 1);
    EXPECT_EQ(cylCopy.origin.IsEqual(cyl.origin), 1);
    EXPECT_EQ(cylCopy.length, 30);
    EXPECT_EQ(cylCopy.radius, 8);
    EXPECT_EQ(cylCopy.inset, 2);
    EXPECT_EQ(cylCopy.endAngle, 0.5);
    EXPECT_EQ(cylCopy.margin, 1);
    CGeoBar barCopy;
    ASSERT_EQ(barCopy.CopyFrom(&bar), 1);
    EXPECT_EQ(barCopy.shape, 1);
    EXPECT_EQ(barCopy.size2, 4);
    // Refusal is a result of 0 and not an exception, so callers have to look at it. It is checked
    // both on a bar given a frame and on a frame given a rotary frame.
    EXPECT_EQ(barCopy.CopyFrom(&frame), 0);
    EXPECT_EQ(copy.CopyFrom(&cyl), 0);
}
