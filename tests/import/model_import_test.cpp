/*
 * Runs whole model files through ImportModelFile and checks what a caller gets back: the result,
 * the reported message ids, the progress text and the geometry left behind. The sink is not passed
 * to the import, so each case constructs it beforehand to collect the ids. Fresh objects for each
 * row keep one file's messages and entities out of the next row's checks. Refused and cancelled
 * imports must both leave an empty CGeometry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFiles.h"
#include "geometry/Geometry.h"
#include "import/ModelImport.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "support/ScriptedProgressWindow.h"
#include "support/TempDir.h"

namespace model_import_test {

namespace {

constexpr unsigned kNot3dShape = 3011;

TEST(ModelImport, AcceptsOnlyModelsWithExtentOnEveryAxis) {
    TempDir dir;
    // The z of each corner is 0, so the box has no depth although the file itself is well formed.
    // The same bytes are written again as model.xv3, where the extension alone makes the import
    // fail without a message.
    const std::string flat = BinaryStl({TestTriangle{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
    struct Case {
        const char* name;
        std::string path;
        int result;
        std::vector<unsigned> messages;
        bool progressUsed;
    } cases[] = {
        {"tetrahedron", KV4_TEST_DATA_DIR "/import/tetra.stl", 1, {}, true},
        {"flat triangle", dir.Write("flat.stl", flat), 0, {kNot3dShape}, true},
        {"no facets", dir.Write("empty.stl", BinaryStl({})), 0, {kNot3dShape}, true},
        {"damaged file", dir.Write("bad.stl", BinaryStl(Triangles(1)) + "x"), 0, {61728}, true},
        {"no reader", dir.Write("model.xv3", flat), 0, {}, false},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        ScriptedProgress progress;
        CGeometry g;
        EXPECT_EQ(ImportModelFile(c.path, g, tagIMPORTOPTIONS(), &progress), c.result) << c.name;
        EXPECT_EQ(sink.Ids(), c.messages) << c.name;
        // The text is set before the shape is judged, so flat and damaged files show it too. It
        // stays empty only where no reader takes the file.
        EXPECT_EQ(progress.Text(), c.progressUsed ? "Importing data..." : "") << c.name;
        if (c.result) {
            EXPECT_EQ(g.GetCount(), 1) << c.name;
            EXPECT_EQ(g.displayBox.valid, 1) << c.name;
            EXPECT_EQ(g.displayBox.max.x, 10.0) << c.name;
            EXPECT_EQ(g.displayBox.max.z, 10.0) << c.name;
            EXPECT_EQ(g.HasApproximation(), 1) << c.name;
        } else {
            EXPECT_EQ(g.GetCount(), 0) << c.name;
        }
    }
}

TEST(ModelImport, HandMadeFilesLoadWholeOrAreRefusedOnce) {
    const std::string data = KV4_TEST_DATA_DIR "/import/";
    struct Case {
        const char* file;
        int result;
    } cases[] = {
        {"tetra_two_solids.stl", 1},  // two solids of two facets each
        {"two_vertex_facet.stl", 0}, {"word_in_vertex.stl", 0}, {"inf_corner.stl", 0},
        {"nan_corner.stl", 0},       {"scale_inf.v3d", 0},      {"scale_overflow.v3d", 0},
    };
    for (const Case& c : cases) {
        RecordingMessageSink sink;
        ScriptedProgress progress;
        CGeometry g;
        EXPECT_EQ(ImportModelFile(data + c.file, g, tagIMPORTOPTIONS(), &progress), c.result) << c.file;
        if (c.result) {
            // The tetrahedron's corners are the origin and 10 on each axis.
            EXPECT_EQ(sink.Count(), 0u) << c.file;
            ASSERT_EQ(g.displayBox.valid, 1) << c.file;
            EXPECT_EQ(g.displayBox.min.x, 0.0);
            EXPECT_EQ(g.displayBox.min.y, 0.0);
            EXPECT_EQ(g.displayBox.min.z, 0.0);
            EXPECT_EQ(g.displayBox.max.x, 10.0);
            EXPECT_EQ(g.displayBox.max.y, 10.0);
            EXPECT_EQ(g.displayBox.max.z, 10.0);
        } else {
            // Comparing with a one-element list also fails when the same message is reported
            // twice.
            EXPECT_EQ(sink.Ids(), std::vector<unsigned>{61728}) << c.file;
            EXPECT_EQ(g.GetCount(), 0) << c.file;
            EXPECT_EQ(g.displayBox.valid, 0) << c.file;
        }
    }
}

TEST(ModelImport, CancelWhileCreatingObjectsLeavesNoModel) {
    // The import gets a null progress and has to open its own window, which this factory supplies
    // and counts. It must exist before the call.
    ScopedProgressWindowFactory windows(1);
    RecordingMessageSink sink;
    CGeometry g;
    EXPECT_EQ(ImportModelFile(KV4_TEST_DATA_DIR "/import/tetra.stl", g, tagIMPORTOPTIONS(), nullptr), 0);
    EXPECT_EQ(g.GetCount(), 0);
    EXPECT_EQ(sink.Count(), 0u);
    ASSERT_EQ(windows.Count(), 1u);
    EXPECT_EQ(windows.Window(0).textId, 202u);
}

}  // namespace

}  // namespace model_import_test
