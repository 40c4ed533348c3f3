// Stored forms of planes, facets, polyhedra and meshes, checked against
// hand-built byte fixtures (and a golden file for the nested case), with
// round trips and damaged streams.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/StoredBytes.h"
#include "platform/File.h"
#include "support/RecordingMessageSink.h"

namespace mesh_storage_test {

namespace {

// A base block with a box of any corners and, optionally, the
// has-approximation flag and type (the approximation block follows).
Bytes Base(int type, int flags, const CVector& lo, const CVector& hi, int valid, int approxType = 0) {
    // Without an approximation the block is 96 bytes: 12 for the leading integers, 48 for the box
    // corners, 4 for the valid flag, 4 for the matrix flag, 8 + 12 for resolution and the next
    // three integers, 4 for the float and 4 for the approximation flag.
    Bytes b;
    b.I32(100).I32(type).I32(flags);
    b.Vec(lo.x, lo.y, lo.z).Vec(hi.x, hi.y, hi.z).I32(valid);
    b.I32(0);                                   // no matrix
    b.F64(10.0).I32(0).I32(0).I32(0x00C08000);  // resolution, reserved, colours
    b.F32(1.0f);
    // With an approximation the flag is followed by its type, 4 bytes more. The approximation's
    // complete block must be appended next, ahead of the entity's own fields.
    if (approxType) {
        b.I32(1).I32(approxType);
    } else {
        b.I32(0);
    }
    return b;
}

// The facet (0,0,0), (1,0,0), (0,1,0) with an unused fourth slot (9,9,9).
void FillTriangle(CGeoFacet& f) {
    // The box is not updated here, so a facet filled this way still stores the default base block.
    // The values in the unused slot differ from zero so that a dropped or cleared slot is noticed.
    f.count = 3;
    f.vertex[0] = CVector(0, 0, 0);
    f.vertex[1] = CVector(1, 0, 0);
    f.vertex[2] = CVector(0, 1, 0);
    f.vertex[3] = CVector(9, 9, 9);
}

Bytes TriangleFields() {
    // These bytes have to mirror FillTriangle: a count of 3, then all four slots, which makes 4 +
    // 4 * 24 = 100 bytes.
    Bytes b;
    b.I32(3).Vec(0, 0, 0).Vec(1, 0, 0).Vec(0, 1, 0).Vec(9, 9, 9);
    return b;
}

// A stored mesh: faces are given with their count first.
Bytes MeshFields(const std::vector<CVector>& v, const std::vector<std::vector<int>>& faces,
                 const std::vector<std::pair<int, int>>& ridges) {
    // The helper writes what it is given without checking it, so the same code builds both good
    // meshes and damaged ones. A face such as {3, 0, 1, 2} goes out as four integers, its own
    // count first.
    Bytes b;
    b.I32(static_cast<int32_t>(v.size()));
    for (const CVector& p : v)
        b.Vec(p.x, p.y, p.z);
    b.I32(static_cast<int32_t>(faces.size()));
    for (const auto& f : faces)
        for (int i : f)
            b.I32(i);
    b.I32(static_cast<int32_t>(ridges.size()));
    for (const auto& r : ridges)
        b.I32(r.first).I32(r.second);
    return b;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    // Binary mode keeps the platform from translating line ends. A file that cannot be opened
    // yields an empty vector, which the caller has to test for.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GeoStorage, FacetLayout) {
    CGeoFacet facet;
    FillTriangle(facet);
    const Bytes expected = Bytes().DefaultBase(16, 2).Append(TriangleFields());
    EXPECT_TRUE(SameBytes(StoreEntity(facet), expected.data));
    EXPECT_EQ(expected.data.size(), 96u + 4u + 96u);

    CGeoFacet back;
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(back, expected.data, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.count, 3);
    // The fourth vertex comes back although the count is 3, so storing the loaded facet again
    // gives identical bytes.
    EXPECT_EQ(back.vertex[3].y, 9.0);  // every slot is stored
    EXPECT_TRUE(SameBytes(StoreEntity(back), expected.data));
}

TEST(GeoStorage, TessellatedFacetNestsItsMesh) {
    CGeoFacet facet;
    FillTriangle(facet);
    ASSERT_EQ(facet.Tessellate(nullptr, 1), 1);
    const CVector lo(0, 0, 0), hi(1, 1, 0);
    // Tessellation has filled the facet's box from (0, 0, 0) to (1, 1, 0), so the default base
    // block no longer fits. The last argument announces a nested mesh of type 19.
    Bytes expected = Base(16, 2, lo, hi, 1, 19);
    // The order is fixed: the facet's base block, the mesh's base block and fields, and only then
    // the facet's count and vertices. The mesh holds three vertices, since the unused fourth slot
    // takes no part in tessellation.
    expected.Append(Base(19, 2, lo, hi, 1))
        .Append(MeshFields({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{3, 0, 1, 2}}, {}))
        .Append(TriangleFields());
    EXPECT_TRUE(SameBytes(StoreEntity(facet), expected.data));

    CGeoFacet back;
    ASSERT_EQ(LoadEntity(back, expected.data), 1);
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(back.GetApproximation());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->faces.GetSize(), 1);
    EXPECT_TRUE(SameBytes(StoreEntity(back), expected.data));
}

TEST(GeoStorage, PolyMeshLayout) {
    CGeoPolyMesh mesh;
    for (const CVector& p : {CVector(0, 0, 0), CVector(1, 0, 0), CVector(1, 1, 0), CVector(0, 1, 0.5)})
        mesh.vertices.Add(p);
    // For a triangle the last index is only a filler. It is not stored, as the fixture's {3, 0, 1,
    // 2} shows.
    mesh.faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    mesh.faces.AddFace(CGeoIndexFace(4, 0, 1, 2, 3));
    // The third argument of AddRidge does not reach the stream either; a ridge is stored as its
    // two vertex indices.
    mesh.ridges.AddRidge(0, 1, 1);
    mesh.ridges.AddRidge(3, 2, 1);
    const Bytes fields = MeshFields({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}},
                                    {{3, 0, 1, 2}, {4, 0, 1, 2, 3}}, {{0, 1}, {3, 2}});
    // A triangle takes 4 integers, a quadrilateral 5.
    EXPECT_EQ(fields.data.size(), 4u + 4 * 24 + 4 + 16 + 20 + 4 + 16);
    const Bytes expected = Bytes().DefaultBase(19, 2).Append(fields);
    EXPECT_TRUE(SameBytes(StoreEntity(mesh), expected.data));

    // Loading replaces whatever the mesh held.
    CGeoPolyMesh back;
    // The mesh is given contents that differ from the fixture in each list, so a load that
    // appended to them would give 5 vertices and 3 faces.
    back.vertices.Add(CVector(7, 7, 7));
    back.faces.AddFace(CGeoIndexFace(3, 0, 0, 0, 0));
    back.ridges.AddRidge(5, 6, 0);
    ASSERT_EQ(LoadEntity(back, expected.data), 1);
    EXPECT_EQ(back.vertices.GetSize(), 4);
    EXPECT_EQ(back.faces.GetSize(), 2);
    EXPECT_EQ(back.faces[1]->index[3], 3);
    EXPECT_EQ(back.ridges.GetSize(), 2);
    EXPECT_EQ(back.ridges[1]->a, 3);
    EXPECT_TRUE(SameBytes(StoreEntity(back), expected.data));
}

TEST(GeoStorage, DamagedMeshStreamsAreRefused) {
    // With three vertices the valid indices are 0 to 2, so the 3 used in the cases below is the
    // first one out of range.
    const std::vector<CVector> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The large counts are ones whose byte sizes do not fit in 32 bits: 0x10000000 faces of at
    // least 16 bytes come to 2^32, which would wrap to 0. A count therefore has to be weighed
    // against the bytes left without overflow before storage is made for it.
    struct Case {
        const char* what;
        Bytes fields;
    } cases[] = {
        {"face count 5", MeshFields(v, {{5, 0, 1, 2, 0, 1}}, {})},
        {"negative face count", MeshFields(v, {{-1}}, {})},
        {"face index past the vertices", MeshFields(v, {{3, 0, 1, 3}}, {})},
        {"negative face index", MeshFields(v, {{3, 0, -1, 2}}, {})},
        {"ridge index past the vertices", MeshFields(v, {{3, 0, 1, 2}}, {{0, 3}})},
        {"negative ridge index", MeshFields(v, {{3, 0, 1, 2}}, {{-2, 1}})},
        {"vertex count beyond the stream", Bytes().I32(0x7FFFFFFF).Vec(0, 0, 0)},
        {"negative vertex count", Bytes().I32(-3)},
        {"face count beyond the stream", Bytes().I32(0).I32(0x10000000).I32(3)},
        {"ridge count beyond the stream", Bytes().I32(0).I32(0).I32(0x7FFFFFFF).I32(0)},
        {"stream ends inside a face",
         Bytes().I32(3).Vec(0, 0, 0).Vec(1, 0, 0).Vec(0, 1, 0).I32(1).I32(3).I32(0)},
        {"stream ends inside the vertices", Bytes().I32(2).Vec(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // The sink is created anew for each case and before the load, so its count covers the
        // messages of that load alone.
        RecordingMessageSink sink;
        CGeoPolyMesh mesh;
        const Bytes stream = Bytes().DefaultBase(19, 2).Append(c.fields);
        // A damaged mesh makes the load return 0, unlike a bad facet count, which leaves
        // LoadEntity as an exception.
        EXPECT_EQ(LoadEntity(mesh, stream.data), 0) << c.what;
        EXPECT_EQ(sink.Count(), 1u) << c.what;  // reported once
        // Whatever was read, no face names a vertex the mesh does not have.
        for (int i = 0; i < mesh.faces.GetSize(); ++i) {
            const CGeoIndexFace* f = mesh.faces[i];
            ASSERT_GE(f->count, 0) << c.what;
            // The count checks end the test on failure, because the loop below uses the count to
            // read the face's index slots.
            ASSERT_LE(f->count, 4) << c.what;
            for (int k = 0; k < f->count; ++k) {
                EXPECT_GE(f->index[k], 0) << c.what;
                EXPECT_LT(f->index[k], mesh.vertices.GetSize()) << c.what;
            }
        }
    }
}

TEST(GeoStorage, FacetCountOutOfRangeIsABadFormat) {
    // The facet has four vertex slots, so 5 is the first count too large and -1 the first too
    // small.
    for (int count : {5, -1}) {
        CGeoFacet facet;
        Bytes stream = Bytes().DefaultBase(16, 2).I32(count);
        // All four vertices follow, so the stream has its full length and the count is the only
        // thing wrong with it.
        for (int i = 0; i < 4; ++i)
            stream.Vec(1, 2, 3);
        try {
            LoadEntity(facet, stream.data);
            // Reaching this line means that no exception was thrown. An exception of another type
            // is not caught below and fails the test as well.
            ADD_FAILURE() << "count " << count << " was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badFormat);
        }
        // The refused count must not stay in the facet, since code that walks the vertices uses it
        // as its bound.
        EXPECT_GE(facet.count, 0);
        EXPECT_LE(facet.count, 4);
    }
}

TEST(GeoStorage, PlaneAndGridMeshStoreTheBaseBlockOnly) {
    CGeoPlane plane;
    // The kind and the axis value are set to show that they leave no trace: the stored plane is
    // the default base block and nothing else, so neither comes back from a stream.
    plane.kind = 3;
    plane.SetAxisValue(4.0);
    const Bytes planeBytes = Bytes().DefaultBase(15, 2);
    EXPECT_TRUE(SameBytes(StoreEntity(plane), planeBytes.data));

    CGeoMesh grid;
    const Bytes gridBytes = Bytes().DefaultBase(18, 2);
    EXPECT_TRUE(SameBytes(StoreEntity(grid), gridBytes.data));
    CGeoMesh back;
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(back, gridBytes.data, &left), 1);
    EXPECT_EQ(left, 0u);
}

TEST(GeoStorage, PolyhedronGoldenFile) {
    // A polyhedron of one tessellated triangle and one bare quadrilateral,
    // itself tessellated: the member list, a facet's nested one-face mesh
    // and the merged mesh, all in one block.
    CGeoPolyhedron poly;
    auto tri = std::make_unique<CGeoFacet>();
    FillTriangle(*tri);
    auto quad = std::make_unique<CGeoFacet>();
    quad->count = 4;
    quad->vertex[0] = CVector(1, 0, 0);
    quad->vertex[1] = CVector(2, 0, 0);
    quad->vertex[2] = CVector(2, 1, 0);
    quad->vertex[3] = CVector(1, 1, 0);
    // release() hands the facet to the member list, which is responsible for it from here on.
    poly.members.Add(tri.release());
    poly.members.Add(quad.release());
    ASSERT_EQ(poly.Tessellate(nullptr, 1), 1);

    const std::vector<uint8_t> golden = ReadFile(std::string(KV4_TEST_DATA_DIR) + "/geometry/polyhedron.bin");
    // A golden file that is missing or unreadable appears as an empty vector, and this stops the
    // test before it is compared.
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(SameBytes(StoreEntity(poly), golden));

    CGeoPolyhedron back;
    // This member should be gone after the load; if it were kept, the count would be 3 and the
    // quadrilateral would not be at index 1.
    back.members.Add(new CGeoFacet());  // replaced by the load
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(back, golden, &left), 1);
    EXPECT_EQ(left, 0u);
    ASSERT_EQ(back.members.GetSize(), 2);
    EXPECT_EQ(dynamic_cast<CGeoFacet*>(back.members[1])->count, 4);
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(back.GetApproximation());
    ASSERT_NE(mesh, nullptr);
    // The facets bring 3 + 4 = 7 corners, and (1, 0, 0) belongs to both, so merging leaves 6.
    EXPECT_EQ(mesh->vertices.GetSize(), 6);
    EXPECT_EQ(mesh->faces.GetSize(), 2);
    EXPECT_TRUE(SameBytes(StoreEntity(back), golden));
}

}  // namespace mesh_storage_test
