#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "ModelFiles.h"
#include "geometry/GeoFacet.h"
#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// A geometry that already holds something, to see the dispatcher empty it.
void Prefill(CGeometry& g) {
    auto* facet = new CGeoFacet();
    ASSERT_EQ(g.Add(facet), 1);
    g.displayBox.Extend(CVector(1, 2, 3));
}

TEST(Dispatcher, PicksTheReaderByExtensionAndEmptiesTheGeometryFirst) {
    struct Case {
        const char* name;
        bool v3d;  // content written
        int result;
    } cases[] = {
        {"MODEL.STL", false, 1}, {"model.Stl", false, 1},
        {"mesh.V3D", true, 1},   {"model.stl.bak", false, 0},
        {"model", false, 0},     {"folder.stl/model", false, 0},  // the folder's dot is not the file's
        {"model.DXF", false, 0},                                  // STL bytes are not a drawing file
        {"model.igs", false, 0},                                  // STL bytes are not an IGES file
        {"model.xv3", false, 0},                                  // no converter attached
        {"model.v3d", false, 0},                                  // STL bytes do not pass as a mesh file
    };
    TempDir dir;
    V3dFile v3d;
    v3d.vertices = {0, 0, 0, 1000, 0, 0, 0, 1000, 0};
    v3d.faces = {0, 1, 2, 2};
    for (const Case& c : cases) {
        std::string name = c.name;
        const size_t slash = name.find('/');
        if (slash != std::string::npos)
            ::mkdir(dir.File(name.substr(0, slash)).c_str(), 0700);
        const std::string path = dir.Write(name, c.v3d ? v3d.Bytes() : BinaryStl(Triangles(3)));
        RecordingMessageSink sink;
        CGeometry g;
        Prefill(g);
        EXPECT_EQ(C3DDataMgr().LoadModelFile(path, &g, nullptr), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(g.GetCount(), 1) << c.name;
            EXPECT_EQ(sink.Count(), 0u) << c.name;
        } else {
            EXPECT_EQ(g.GetCount(), 0) << c.name;
            EXPECT_EQ(g.displayBox.valid, 0) << c.name;
            // An unknown extension is refused silently; only bytes that a
            // reader looked at and refused are reported.
            const std::string name = c.name;
            EXPECT_EQ(sink.Count(), name == "model.v3d" || name == "model.DXF" || name == "model.igs" ? 1u : 0u)
                << c.name;
        }
    }
}

TEST(Dispatcher, MissingFileAndNullGeometry) {
    TempDir dir;
    RecordingMessageSink sink;
    CGeometry g;
    Prefill(g);
    EXPECT_EQ(C3DDataMgr().LoadModelFile(dir.File("absent.stl"), &g, nullptr), 0);
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(sink.Ids(), std::vector<unsigned>{61858});
    EXPECT_EQ(C3DDataMgr().LoadModelFile(dir.File("absent.stl"), nullptr, nullptr), 0);
}

TEST(Dispatcher, ExtensionIsTheLowerCasedTextAfterTheLastDot) {
    EXPECT_EQ(C3DDataMgr::GetExtension("/a/b/Part.STL"), "stl");
    EXPECT_EQ(C3DDataMgr::GetExtension("part.stl.BAK"), "bak");
    EXPECT_EQ(C3DDataMgr::GetExtension("part"), "");
    EXPECT_EQ(C3DDataMgr::GetExtension("part."), "");
}

}  // namespace
