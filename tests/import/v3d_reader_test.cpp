/*
 * Loads V3D model files through C3DDataMgr and checks the return value, the geometry that results
 * and the message ids reported on the way. One test reads fixture files; the others fill in a
 * V3dFile, turn it into bytes, write these into a TempDir and load them from there. Facets then
 * flattens the polyhedra of the geometry into one list for comparison. The message sink is not
 * handed to the loader, so it has to exist before Load is called. A refused or cancelled load must
 * return 0 and leave the geometry empty.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ModelFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace v3d_reader_test {

namespace {

constexpr unsigned kUnexpectedFormat = 61728;
// Expected where the file is cut short inside the header or the counts. A count that claims more
// data than the file holds is expected as kUnexpectedFormat instead.
constexpr unsigned kPastTheEnd = 61875;

// Collects the facets in polyhedron order, then member order. The pointers are borrowed from g, so
// the list may only be used while g is alive.
std::vector<const CGeoFacet*> Facets(const CGeometry& g) {
    std::vector<const CGeoFacet*> out;
    for (int i = 0; i < g.GetCount(); ++i) {
        // The static_cast below relies on this type code, as nothing else tells that the object is
        // a polyhedron.
        EXPECT_EQ(g.GetAt(i)->GetType(), 17);
        const auto* p = static_cast<const CGeoPolyhedron*>(g.GetAt(i));
        for (int k = 0; k < p->members.GetSize(); ++k)
            out.push_back(static_cast<const CGeoFacet*>(p->members.GetAt(k)));
    }
    return out;
}

// Each call uses a new manager, so no setting or state passes from one load to the next.
int Load(const std::string& path, CGeometry& g, IProgress* progress = nullptr) {
    C3DDataMgr manager;
    return manager.LoadModelFile(path, &g, progress);
}

V3dFile OneTriangle() {
    V3dFile f;
    f.vertices = {1000, 2000, 3000, -4000, 5000, 0, 7000, -8000, 9000};
    // A facet takes four indices; repeating the third one as the fourth makes it a triangle.
    f.faces = {0, 1, 2, 2};
    return f;
}

TEST(V3dReader, BothByteOrdersGiveTheSameTriangle) {
    const std::string data = KV4_TEST_DATA_DIR "/import/";
    // Stored ints times the scale 0.001, computed as the file defines them.
    const int ints[3][3] = {{1000, 2000, 3000}, {-4000, 5000, 0}, {7000, -8000, 9000}};
    for (const char* name : {"triangle_le.v3d", "triangle_be.v3d"}) {
        RecordingMessageSink sink;
        CGeometry g;
        ASSERT_EQ(Load(data + name, g), 1) << name;
        const auto facets = Facets(g);
        ASSERT_EQ(facets.size(), 1u) << name;
        EXPECT_EQ(facets[0]->count, 3) << name;
        for (int k = 0; k < 3; ++k) {
            // Compared without tolerance: the expected value is the same product of int and double
            // that the reader has to form.
            EXPECT_EQ(facets[0]->vertex[k].x, ints[k][0] * 0.001) << name;
            EXPECT_EQ(facets[0]->vertex[k].y, ints[k][1] * 0.001) << name;
            EXPECT_EQ(facets[0]->vertex[k].z, ints[k][2] * 0.001) << name;
        }
        EXPECT_EQ(sink.Count(), 0u) << name;
    }
}

TEST(V3dReader, RepeatedCornerDecidesBetweenTriangleAndQuadrilateral) {
    struct Case {
        std::vector<int32_t> faces;
        std::vector<int> counts;
    } cases[] = {
        {{0, 1, 2, 3}, {3}},  // vertex 3 has vertex 2's coordinates
        {{0, 0, 1, 2}, {4}},  // a repeated index elsewhere stays a quadrilateral
        {{0, 1, 2, 2, 0, 1, 3, 4}, {3, 4}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        V3dFile f;
        // Five vertices, of which 2 and 3 share the position (1000, 1000, 0). The comparison is
        // thus by coordinates: 0, 1, 2, 3 gives three corners although all four indices differ,
        // while 0, 1, 3, 4 keeps four.
        f.vertices = {0, 0, 0, 1000, 0, 0, 1000, 1000, 0, 1000, 1000, 0, 0, 1000, 5};
        f.faces = c.faces;
        CGeometry g;
        ASSERT_EQ(Load(dir.Write("quad.v3d", f.Bytes()), g), 1);
        std::vector<int> counts;
        for (const CGeoFacet* facet : Facets(g))
            counts.push_back(facet->count);
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(V3dReader, BadHeadersAndDamagedBodiesAreRefused) {
    struct Case {
        const char* name;
        // Changes the valid triangle before it is turned into bytes, so each case differs from a
        // readable file in one respect.
        void (*damage)(V3dFile&);
        size_t cut;  // bytes kept, 0 for all
        unsigned message;
    } cases[] = {
        {"scale 0", [](V3dFile& f) { f.scale = 0.0; }, 0, kUnexpectedFormat},
        {"negative scale", [](V3dFile& f) { f.scale = -0.001; }, 0, kUnexpectedFormat},
        {"scale within the tolerance", [](V3dFile& f) { f.scale = 0.00002; }, 0, kUnexpectedFormat},
        {"version 257", [](V3dFile& f) { f.version = 257; }, 0, kUnexpectedFormat},
        {"other signature", [](V3dFile& f) { f.signature = "BIN3D VELTOR K.S. CORPORATIOM"; }, 0,
         kUnexpectedFormat},
        {"word after the header", [](V3dFile& f) { f.word = 1; }, 0, kUnexpectedFormat},
        {"index equal to the vertex count",
         [](V3dFile& f) {
             // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
             f.faces = {0, 1, 3, 3};
         },
         0, kUnexpectedFormat},
        {"negative index",
         [](V3dFile& f) {
             f.faces = {0, 1, -1, 2};
         },
         0, kUnexpectedFormat},
        {"vertex count beyond the file", [](V3dFile& f) { f.vertexCount = 0x7FFFFFFF; }, 0,
         kUnexpectedFormat},
        {"facet count beyond the file", [](V3dFile& f) { f.faceCount = 2; }, 0, kUnexpectedFormat},
        {"counts taken as unsigned", [](V3dFile& f) { f.vertexCount = 0xFFFFFFFF; }, 0, kUnexpectedFormat},
        {"file ends inside the header", [](V3dFile&) {}, 70, kPastTheEnd},
        {"file ends inside the counts", [](V3dFile&) {}, 134, kPastTheEnd},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (bool big : {false, true}) {
            V3dFile f = OneTriangle();
            f.bigEndian = big;
            // Runs after bigEndian is set and before Bytes, so the damaged value is written in the
            // byte order under test.
            c.damage(f);
            std::string bytes = f.Bytes();
            if (c.cut)
                bytes.resize(c.cut);
            RecordingMessageSink sink;
            CGeometry g;
            EXPECT_EQ(Load(dir.Write("bad.v3d", bytes), g), 0) << c.name;
            EXPECT_EQ(g.GetCount(), 0) << c.name;
            // Comparing the whole list requires exactly one message for each refused file, not
            // just the right one among several.
            EXPECT_EQ(sink.Ids(), std::vector<unsigned>{c.message}) << c.name << (big ? " big" : " little");
        }
    }
}

TEST(V3dReader, ScaleAndCoordinatesMustStayFinite) {
    // The limit applies to the scaled coordinates as well as to the scale. With 1.8e305 the
    // coordinate 1000 becomes 1.8e308, just above the largest double of about 1.797e308. With
    // 1e300 the largest coordinate, 9000, becomes 9e303 and still fits.
    struct Case {
        const char* name;
        double scale;
        bool read;
    } cases[] = {
        {"+inf", std::numeric_limits<double>::infinity(), false},
        {"nan", std::numeric_limits<double>::quiet_NaN(), false},
        {"finite, but 1000 times it overflows", 1.8e305, false},
        {"large, and 9000 times it fits", 1e300, true},
    };
    TempDir dir;
    for (const Case& c : cases) {
        for (bool big : {false, true}) {
            V3dFile f = OneTriangle();
            f.bigEndian = big;
            f.scale = c.scale;
            RecordingMessageSink sink;
            CGeometry g;
            EXPECT_EQ(Load(dir.Write("scale.v3d", f.Bytes()), g), c.read ? 1 : 0) << c.name;
            if (c.read) {
                const auto facets = Facets(g);
                ASSERT_EQ(facets.size(), 1u) << c.name;
                EXPECT_EQ(facets[0]->vertex[2].z, 9000 * c.scale) << c.name;
                EXPECT_EQ(sink.Count(), 0u) << c.name;
            } else {
                EXPECT_EQ(g.GetCount(), 0) << c.name;
                EXPECT_EQ(sink.Ids(), std::vector<unsigned>{kUnexpectedFormat})
                    << c.name << (big ? " big" : "");
            }
        }
    }
}

// No vertices and no facets count as success: the result is 1 without a message, so a caller
// learns that nothing was loaded only from the geometry's count.
TEST(V3dReader, EmptyMeshReadsAsEmptyGeometry) {
    V3dFile f;
    TempDir dir;
    RecordingMessageSink sink;
    CGeometry g;
    EXPECT_EQ(Load(dir.Write("empty.v3d", f.Bytes()), g), 1);
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(V3dReader, CancelIsSilent) {
    V3dFile f = OneTriangle();
    // Together with the facet of OneTriangle this makes 201 facets, which leaves work to interrupt
    // after the header and the three vertices.
    for (int i = 0; i < 200; ++i)
        f.faces.insert(f.faces.end(), {0, 1, 2, 2});
    TempDir dir;
    const std::string path = dir.Write("many.v3d", f.Bytes());
    for (int step : {1, 2, 50}) {  // in the header, the vertices, the facets
        RecordingMessageSink sink;
        ScriptedProgress progress(step);
        CGeometry g;
        EXPECT_EQ(Load(path, g, &progress), 0) << step;
        EXPECT_EQ(g.GetCount(), 0) << step;
        // A cancelled load returns 0 like a refused one; the absence of a message is what tells
        // them apart.
        EXPECT_EQ(sink.Count(), 0u) << step;
    }
}

}  // namespace

}  // namespace v3d_reader_test
