/*
 * Builds small geometry containers by hand and checks what tessellation, moves, copies, storage
 * and rotary measurements do to their entities and to their two boxes. Tessellation drops entities
 * without extent, gives the others an approximation and measures both boxes. Translate and Scale
 * then change the approximations and the display box, while the exact entities and the geometry
 * box stay as they were, so another tessellation undoes the moves. Scripted progress objects
 * cancel at a chosen query to show what state a stopped operation leaves behind.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "platform/Archive.h"
#include "support/ScriptedProgress.h"
#include "support/ScriptedProgressWindow.h"

namespace {

// Returns a bare pointer meant to be passed straight to the container's Add, after which the test
// no longer deletes it.
CGeoPolyline* Polyline(std::initializer_list<CVector> points) {
    auto* p = new CGeoPolyline();
    for (const CVector& v : points)
        p->points.Add(v);
    return p;
}

// Only three corners are written; the fourth stays untouched, as the count of 3 leaves it out of
// the shape.
CGeoFacet* Triangle(const CVector& a, const CVector& b, const CVector& c) {
    auto* f = new CGeoFacet();
    f->count = 3;
    f->vertex[0] = a;
    f->vertex[1] = b;
    f->vertex[2] = c;
    return f;
}

// The corners are compared exactly, so it suits boxes whose numbers are taken over or computed
// without rounding. The checks do not stop at the first mismatch, and the label tells which box
// failed.
void ExpectBox(const TBox<double>& box, const CVector& min, const CVector& max, int valid, const char* what) {
    EXPECT_EQ(box.min.x, min.x) << what;
    EXPECT_EQ(box.min.y, min.y) << what;
    EXPECT_EQ(box.min.z, min.z) << what;
    EXPECT_EQ(box.max.x, max.x) << what;
    EXPECT_EQ(box.max.y, max.y) << what;
    EXPECT_EQ(box.max.z, max.z) << what;
    EXPECT_EQ(box.valid, valid) << what;
}

// These are the corners of an empty box. With the minimum above the maximum, the first point
// merged in replaces both.
const CVector kHuge(DBL_MAX, DBL_MAX, DBL_MAX);
const CVector kMinusHuge(-DBL_MAX, -DBL_MAX, -DBL_MAX);

TEST(GeometryContainer, NewAndEmptyContainers) {
    CGeometry g;
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(g.IsEmpty(), 1);
    EXPECT_EQ(g.resolution, 10.0);
    EXPECT_EQ(g.colour1, 0u);
    EXPECT_EQ(g.colour2, 0x00C08000u);
    EXPECT_EQ(g.alpha, 1.0f);
    ExpectBox(g.displayBox, kHuge, kMinusHuge, 0, "display");

    g.UpdateBox();
    // Measured, nothing there: the geometry box says so with the empty corners.
    ExpectBox(g.displayBox, kHuge, kMinusHuge, 0, "display after update");
    // A valid geometry box can still be empty: the flag says it was measured, not that something
    // was found. Code that computes a size from it must look at the corners too.
    ExpectBox(g.geometryBox, kHuge, kMinusHuge, 1, "geometry after update");
    EXPECT_EQ(g.Tessellate(0), 1);
}

// Five entities go in and those at positions 1 and 4 remain, in their old order, as positions 0
// and 1. Indices held from before a tessellation are therefore no longer good.
TEST(GeometryContainer, TessellateDropsWhatHasNoMeasurableShape) {
    CGeometry g;
    g.Add(Polyline({}));
    g.Add(Polyline({{0, 0, 0}, {1, 2, 3}}));
    g.Add(Polyline({{5, 5, 5}}));  // a single point has no extent
    g.Add(Polyline({}));
    // This one extends along X alone and is kept, so extent on a single axis is enough.
    g.Add(Polyline({{-1, 0, 0}, {0, 0, 0}}));
    g.resolution = 4.0;
    g.colour1 = 0x123456;
    ASSERT_EQ(g.Tessellate(0), 1);
    ASSERT_EQ(g.GetCount(), 2);
    EXPECT_EQ(static_cast<CGeoPolyline*>(g.GetAt(0))->points.GetSize(), 2);
    EXPECT_EQ(static_cast<CGeoPolyline*>(g.GetAt(1))->points[0].x, -1.0);
    // The container's resolution and colour are handed to the entities during tessellation; the
    // polylines were created with the defaults.
    EXPECT_EQ(g.GetAt(1)->resolution, 4.0);
    EXPECT_EQ(g.GetAt(1)->colour1, 0x123456u);
    // The boxes of the two survivors are merged: the minimum x of -1 comes from the last polyline,
    // the maximum (1,2,3) from the second.
    ExpectBox(g.displayBox, {-1, 0, 0}, {1, 2, 3}, 1, "display");
    ExpectBox(g.geometryBox, {-1, 0, 0}, {1, 2, 3}, 1, "geometry");
    EXPECT_EQ(g.HasApproximation(), 1);
}

TEST(GeometryContainer, CancelAtTheFirstStepChangesNothing) {
    CGeometry g;
    g.Add(Polyline({{0, 0, 0}, {1, 1, 1}}));
    g.Add(Polyline({}));
    {
        ScopedProgressWindowFactory windows(1);
        EXPECT_EQ(g.Tessellate(1), 0);
        // The empty polyline is still there: a cancelled run must not drop anything, just as it
        // leaves no approximation and no measured box.
        EXPECT_EQ(g.GetCount(), 2);
        EXPECT_EQ(g.GetAt(0)->GetApproximation(), nullptr);
        EXPECT_EQ(g.HasApproximation(), 0);
        ExpectBox(g.geometryBox, kHuge, kMinusHuge, 0, "geometry");
        ASSERT_EQ(windows.Count(), 1u);
        const ProgressWindowLog& log = windows.Window(0);
        EXPECT_EQ(log.captionId, 107u);
        EXPECT_EQ(log.textId, 202u);
        // The upper limit is the number of entities before any are dropped.
        EXPECT_EQ(log.upper, 2);
        // The window has to be closed on the cancelled path as well.
        EXPECT_TRUE(log.destroyed);
    }
    // Without a cancel the window steps once per entity looked at.
    ScopedProgressWindowFactory quiet;
    EXPECT_EQ(g.Tessellate(1), 1);
    EXPECT_EQ(g.GetCount(), 1);
    // Two queries for one remaining entity: the dropped one was counted as a step too.
    EXPECT_EQ(quiet.Window(0).queries, 2);
}

TEST(GeometryContainer, TransformsMoveTheApproximationsAndTheDisplayBoxOnly) {
    CGeometry g;
    g.Add(Polyline({{0, 0, 0}, {1, 1, 1}}));
    ASSERT_EQ(g.Tessellate(0), 1);
    ASSERT_EQ(g.Translate(CVector(10, 0, 0)), 1);
    ExpectBox(g.displayBox, {10, 0, 0}, {11, 1, 1}, 1, "display moved");
    ExpectBox(g.geometryBox, {0, 0, 0}, {1, 1, 1}, 1, "geometry stays");
    EXPECT_EQ(static_cast<CGeoPolyline*>(g.GetAt(0))->points[1].x, 1.0);  // the exact points stay

    // Scaling is about the origin and works on the points already moved, so x from 10 to 11
    // becomes 20 to 22.
    ASSERT_EQ(g.Scale(CVector(2, 2, 2)), 1);
    ExpectBox(g.displayBox, {20, 0, 0}, {22, 2, 2}, 1, "display scaled");

    ASSERT_EQ(g.Tessellate(0), 1);  // rebuilt from the untransformed entity
    ExpectBox(g.displayBox, {0, 0, 0}, {1, 1, 1}, 1, "display rebuilt");
}

TEST(GeometryContainer, CopyAppendsDeepCopiesAndTakesTheState) {
    CGeometry src;
    src.Add(Polyline({{1, 0, 0}, {2, 0, 0}}));
    src.Add(Polyline({{3, 0, 0}, {4, 0, 0}}));
    src.colour1 = 0xFF;
    src.alpha = 0.25f;
    src.resolution = 3.0;
    src.UpdateBox();

    CGeometry dst;
    dst.Add(Polyline({{0, 0, 0}, {9, 0, 0}}));
    // Copy keeps what the target already holds and appends, giving 1 + 2 entities, but the
    // target's own resolution is replaced by the source's.
    ASSERT_EQ(dst.Copy(&src), 1);
    ASSERT_EQ(dst.GetCount(), 3);
    EXPECT_EQ(static_cast<CGeoPolyline*>(dst.GetAt(0))->points[1].x, 9.0);
    EXPECT_EQ(static_cast<CGeoPolyline*>(dst.GetAt(2))->points[0].x, 3.0);
    EXPECT_NE(dst.GetAt(1), src.GetAt(0));
    // The source's entities never had this colour themselves; the copies receive it from the
    // container.
    EXPECT_EQ(dst.GetAt(2)->colour1, 0xFFu);
    EXPECT_EQ(dst.GetAt(2)->alpha, 0.25f);
    EXPECT_EQ(dst.resolution, 3.0);
    EXPECT_EQ(dst.displayBox.valid, 1);  // copied corners are taken as valid
    EXPECT_EQ(dst.Copy(nullptr), 0);
}

TEST(GeometryContainer, CopyMeshesTakesEveryMeshApproximationAsItIs) {
    CGeometry g;
    auto* solid = new CGeoPolyhedron();
    // The two triangles share the edge from (1,0,0) to (0,1,0), so their six corners are only four
    // different points.
    solid->members.Add(Triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    solid->members.Add(Triangle({1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
    g.Add(solid);
    g.Add(Polyline({{0, 0, 0}, {0, 0, 5}}));
    g.colour2 = 0x00ABCDEF;
    // The meshes are taken from the approximations, so tessellation has to come first.
    ASSERT_EQ(g.Tessellate(0), 1);
    ASSERT_EQ(g.GetCount(), 2);

    CGeometry out;
    out.Add(Polyline({{0, 0, 0}, {1, 0, 0}}));
    // The target's earlier polyline is gone afterwards: unlike Copy, this replaces the contents.
    // The source's own polyline yields no mesh and is passed over.
    ASSERT_EQ(g.CopyMeshesTo(&out, nullptr, 0), 1);
    ASSERT_EQ(out.GetCount(), 1);
    ASSERT_EQ(out.GetAt(0)->GetType(), 19);
    const auto* mesh = static_cast<const CGeoPolyMesh*>(out.GetAt(0));
    EXPECT_EQ(mesh->vertices.GetSize(), 4);  // the shared edge's ends are merged
    EXPECT_EQ(mesh->faces.GetSize(), 2);
    EXPECT_EQ(out.colour2, 0x00ABCDEFu);
    // Both boxes are left empty and unmeasured, so whoever needs them must update the target
    // first.
    ExpectBox(out.displayBox, kHuge, kMinusHuge, 0, "out display");
    ExpectBox(out.geometryBox, kHuge, kMinusHuge, 0, "out geometry");
}

// A file that cannot be opened gives an empty vector and no error, which is why callers should
// check the size. Binary mode keeps the bytes from being translated.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KV4_TEST_DATA_DIR) + "/import/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(GeometryContainer, StoredBlockRoundTripsAHandMadeFixture) {
    const std::vector<uint8_t> fixture = ReadFixture("geometry_block.bin");
    ASSERT_EQ(fixture.size(), 332u);

    CGeometry g;
    {
        CMemFile file(fixture);
        CArchive ar(&file, CArchive::load);
        ASSERT_EQ(g.Serialize(ar), 1);
        EXPECT_EQ(ar.BytesLeft(), 0u);
    }
    ASSERT_EQ(g.GetCount(), 1);
    ASSERT_EQ(g.GetAt(0)->GetType(), 16);
    const auto* facet = static_cast<const CGeoFacet*>(g.GetAt(0));
    EXPECT_EQ(facet->count, 3);
    EXPECT_EQ(facet->vertex[2].y, 5.0);
    ExpectBox(g.geometryBox, {-1.5, -2.5, -3.5}, {1.5, 2.5, 3.5}, 1, "geometry");
    // The display box has ordinary corners but valid 0, which shows that the flag is stored and
    // loaded for itself and not worked out from the corners.
    ExpectBox(g.displayBox, {10, 20, 30}, {11, 21, 31}, 0, "display");
    EXPECT_EQ(g.resolution, 2.5);
    EXPECT_EQ(g.colour1, 0xFFu);
    EXPECT_EQ(g.colour2, 0x00112233u);
    EXPECT_EQ(g.alpha, 0.5f);

    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        ASSERT_EQ(g.Serialize(ar), 1);
        ar.Close();
    }
    // Comparing against the fixture, and not against a second load, also catches an error that
    // storing and loading have in common.
    EXPECT_EQ(stored.Data(), fixture);
}

TEST(GeometryContainer, CancelledLoadStopsBeforeTheBoxes) {
    const std::vector<uint8_t> fixture = ReadFixture("geometry_block.bin");
    CGeometry g;
    ScriptedProgress progress(1);
    CMemFile file(fixture);
    CArchive ar(&file, CArchive::load);
    // The single entity is read before the first query cancels. The boxes and the resolution come
    // later in the block, so they keep their defaults instead of the fixture's 2.5.
    EXPECT_EQ(g.Serialize(ar, &progress), 0);
    EXPECT_EQ(g.GetCount(), 1);
    ExpectBox(g.geometryBox, kHuge, kMinusHuge, 0, "geometry untouched");
    EXPECT_EQ(g.resolution, 10.0);
}

// The extent is the largest z after turning about X, y * sin + z * cos, and does not fall below 0:
// z values of -1 and -3 give 0. The radius ignores x and the angle, so (7,3,4) gives 5.
TEST(GeometryContainer, RotaryMeasuresReadMeshVerticesOnly) {
    const double kTurn = 3.1415926535 / 2;  // the system's pi, not the exact one
    struct Case {
        const char* name;
        std::vector<CVector> vertices;
        double degrees;
        double maxExtent;
        double maxRadius;
    } cases[] = {
        {"on the X axis", {{1, 0, 0}, {5, 0, 0}}, 0, 0, 0},
        {"below the XY plane", {{0, 1, -1}, {0, -2, -3}}, 0, 0, std::sqrt(13.0)},
        {"turned a quarter", {{0, 3, 0}, {0, 0, 4}}, 90, 3 * std::sin(kTurn) + 0 * std::cos(kTurn), 4},
        {"3-4-5", {{7, 3, 4}}, 0, 4, 5},
    };
    for (const Case& c : cases) {
        CGeometry g;
        auto* mesh = new CGeoPolyMesh();
        for (const CVector& v : c.vertices)
            mesh->vertices.Add(v);
        g.Add(mesh);
        // If it were measured, its far point would raise the radius to about 283.
        g.Add(Polyline({{0, 100, 100}, {0, 200, 200}}));  // a polyline is no mesh: passed over
        EXPECT_NEAR(RotatedMaxExtent(g, c.degrees), c.maxExtent, 1e-12) << c.name;
        EXPECT_NEAR(MaxRadiusAboutX(g), c.maxRadius, 1e-12) << c.name;
    }

    CGeometry g;
    auto* mesh = new CGeoPolyMesh();
    mesh->vertices.Add(CVector(2, 0, 1));
    g.Add(mesh);
    TBox<double> box;
    // Turned by 90 degrees, (2,0,1) goes to (2,-1,0). The box is filled with these corners but
    // stays marked invalid, so the caller has to read the corners and not the flag.
    RotatedExtents(box, g, 90);
    EXPECT_EQ(box.valid, 0);
    EXPECT_EQ(box.min.x, 2.0);
    EXPECT_NEAR(box.min.y, -1.0, 1e-9);
    EXPECT_NEAR(box.min.z, 0.0, 1e-9);
    EXPECT_EQ(box.min.y, box.max.y);

    CGeometry none;
    // The box still holds the previous result, so this also checks that it is reset when there is
    // nothing to measure.
    RotatedExtents(box, none, 30);
    ExpectBox(box, kHuge, kMinusHuge, 0, "no vertices");
}

}  // namespace
