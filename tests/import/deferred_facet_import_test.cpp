// Imported models tessellated with each facet's mesh deferred give the very
// bytes and merged meshes of the tessellation that keeps every facet's mesh
// built.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "ModelFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/TempDir.h"

namespace {

// A height field of float corners shared between cells (so the merge has
// vertices to match), with corners at -0.0 and +0.0 (the box keeps the sign
// of the first one met), and a facet whose corners coincide (its face
// collapses in the merge, its box stays empty). More facets than one
// polyhedron takes.
std::string TerrainStl() {
    // 24 x 24 cells of two triangles each, plus the collapsed one at the end, make 1153 facets.
    const int n = 24;
    // The height depends on the grid indices alone, so cells that meet at a corner compute the
    // same float for it, bit for bit. It stays between 2 and 8, never zero.
    auto height = [](int i, int j) {
        return static_cast<float>(5.0 + 3.0 * std::sin(i / 3.0) * std::cos(j / 4.0));
    };
    std::vector<TestTriangle> t;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // 0.5f * 0 would give +0.0, so the negative zero has to be written out. Multiples of
            // 0.5 are exact in a float, so x1 of one cell equals x0 of the next: both are 1.0
            // between cells 1 and 2.
            const float x0 = i == 0 ? -0.0f : 0.5f * i, x1 = 0.5f * (i + 1);
            const float y0 = j == 0 ? -0.0f : 0.5f * j, y1 = 0.5f * (j + 1);
            t.push_back(
                {{{x0, y0, height(i, j)}, {x1, y0, height(i + 1, j)}, {x1, y1, height(i + 1, j + 1)}}});
            t.push_back(
                {{{x0, y0, height(i, j)}, {x1, y1, height(i + 1, j + 1)}, {x0, y1, height(i, j + 1)}}});
        }
    // The only corners at +0.0, added last so that the negative zeros come before them.
    t.push_back({{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}});
    return BinaryStl(t);
}

// The check inside is an EXPECT because an ASSERT can't be used in a function that returns a
// value. The archive is closed before the bytes are taken, so that nothing it still holds back is
// left out.
std::vector<uint8_t> StoredGeometry(CGeometry& g) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(g.Serialize(ar), 1);
    ar.Close();
    return file.Data();
}

struct Imported {
    int result = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> copiedBytes;  // of a copy of the geometry
    int deferred = 0;                  // facets holding no mesh
    int facets = 0;
    std::vector<const CGeoPolyMesh*> merged;
    CGeometry geometry;
};

// The result goes out by reference because ASSERT_EQ needs a void function. The flag is shared by
// all polyhedra, so it is set for the one import and put back to false before anything else runs.
// Deferred facets are counted after the merged mesh has been asked for, so asking for it must not
// build them.
void Import(const std::string& path, bool keepFacetMeshes, Imported& out) {
    CGeoPolyhedron::keepFacetApproximations = keepFacetMeshes;
    out.result = ImportModelFile(path, out.geometry, tagIMPORTOPTIONS(), nullptr);
    CGeoPolyhedron::keepFacetApproximations = false;
    for (int i = 0; i < out.geometry.GetCount(); ++i) {
        auto* poly = dynamic_cast<CGeoPolyhedron*>(out.geometry.GetAt(i));
        if (poly == nullptr)
            continue;
        // A failed cast is stored as null, not skipped; the test then reports it under the
        // polyhedron's number.
        out.merged.push_back(dynamic_cast<const CGeoPolyMesh*>(poly->GetApproximation()));
        for (int k = 0; k < poly->members.GetSize(); ++k) {
            ++out.facets;
            out.deferred += poly->members.GetAt(k)->IsApproximationDeferred();
        }
    }
    CGeometry copy;
    copy.CopyState(&out.geometry);
    ASSERT_EQ(copy.Copy(&out.geometry), 1);
    out.copiedBytes = StoredGeometry(copy);
    out.bytes = StoredGeometry(out.geometry);
}

// The common length is compared first, so a difference in content is reported before one in size:
// 1 2 3 against 1 9 fails at byte 1, while 1 2 against 1 2 3 fails on the sizes.
testing::AssertionResult SameBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return testing::AssertionFailure() << "first difference at byte " << i;
    if (a.size() != b.size())
        return testing::AssertionFailure() << "sizes " << a.size() << " vs " << b.size();
    return testing::AssertionSuccess();
}

bool SameMesh(const CGeoPolyMesh& a, const CGeoPolyMesh& b) {
    if (a.vertices.GetSize() != b.vertices.GetSize() || a.faces.GetSize() != b.faces.GetSize())
        return false;
    // Compared by bytes, since == would take -0.0 and +0.0 as equal.
    for (int i = 0; i < a.vertices.GetSize(); ++i)
        if (std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(CVector)) != 0)
            return false;
    // Order counts too: a face 0 1 2 does not match 1 2 0, though both outline the same triangle.
    for (int i = 0; i < a.faces.GetSize(); ++i) {
        const CGeoIndexFace& f = *a.faces.GetAt(i);
        const CGeoIndexFace& g = *b.faces.GetAt(i);
        if (f.count != g.count)
            return false;
        for (int k = 0; k < f.count; ++k)
            if (f.index[k] != g.index[k])
                return false;
    }
    return true;
}

}  // namespace

TEST(DeferredFacetImport, SameBytesAndMeshesAsKeptFacetMeshes) {
    TempDir dir;
    const std::string data = KV4_TEST_DATA_DIR "/import/";
    const std::string files[] = {
        data + "tetra.stl",
        data + "tetra_two_solids.stl",
        data + "tetra_upper_indented.stl",
        data + "triangle_le.v3d",
        data + "triangle_be.v3d",
        data + "mixed_faces.dxf",
        dir.Write("terrain.stl", TerrainStl()),
    };
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        Imported kept, deferred;
        Import(path, true, kept);
        Import(path, false, deferred);
        ASSERT_EQ(kept.result, deferred.result);
        // Without facets the two counts below would agree as 0 and 0 and prove nothing.
        EXPECT_GT(kept.facets, 0);
        EXPECT_EQ(kept.deferred, 0);
        EXPECT_EQ(deferred.deferred, deferred.facets);
        EXPECT_TRUE(SameBytes(deferred.bytes, kept.bytes));
        EXPECT_TRUE(SameBytes(deferred.copiedBytes, kept.copiedBytes));
        // Stops here on a mismatch, because the loop indexes both lists by the size of one.
        ASSERT_EQ(kept.merged.size(), deferred.merged.size());
        for (size_t i = 0; i < kept.merged.size(); ++i) {
            ASSERT_NE(kept.merged[i], nullptr);
            ASSERT_NE(deferred.merged[i], nullptr);
            EXPECT_TRUE(SameMesh(*deferred.merged[i], *kept.merged[i])) << "polyhedron " << i;
        }
    }
}
