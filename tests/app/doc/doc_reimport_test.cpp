// Reading the model of the open project again, and models that only the
// outside modeller reads: the file asked for when its source is gone, the
// previous model kept when the new one cannot be read, and the converter's
// temporary file.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/ReadModelDlg.h"
#include "geometry/Geometry.h"
#include "import/DxfFiles.h"
#include "import/IgesFiles.h"
#include "import/ModelFiles.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/ProjectTestSupport.h"
#include "project/ProjectFile.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Steps = std::vector<std::string>;

// Needs an open project, as nothing here checks for null. The model is looked up at each call, so
// no reference is held across an open that replaces the project.
CModel& Model(CKV4Doc& doc) {
    return *doc.GetProject()->GetModel();
}

// A converter that writes a box model into a temporary file of its own and
// records what it was asked to convert.
class BoxConverter {
public:
    // Installs itself as the converter for its lifetime. The lambda holds this, so the object must
    // stay where it is until the destructor has put the previous converter back. A result of 0
    // plays a failed conversion.
    explicit BoxConverter(const std::string& folder, int result = 1) : m_folder(folder), m_result(result) {
        m_previous = SetRhinoConverter([this](const std::string& path, std::string& tempPath) {
            // Recorded before the result is looked at, so a test can also see that a failing
            // conversion was tried.
            converted.push_back(path);
            if (!m_result)
                return 0;
            // The name is fixed, so a second conversion writes over the first. Deleting the file
            // is left to the code that asked for it.
            tempPath = m_folder + "/converted.stl";
            TempDirWrite(tempPath);
            made.push_back(tempPath);
            return 1;
        });
    }
    ~BoxConverter() { SetRhinoConverter(m_previous); }

    std::vector<std::string> converted;
    // Stays empty when the conversion is set to fail, because no file is written then.
    std::vector<std::string> made;

private:
    // A function of its own because ASSERT_NE returns without a value, which the lambda, returning
    // int, does not allow.
    static void TempDirWrite(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(nullptr, f);
        // 50 wide, while the box from WriteBox is 40, so the model's width tells which of the two
        // was read.
        const std::string box = BoxStl(50, 20, 5);
        std::fwrite(box.data(), 1, box.size(), f);
        std::fclose(f);
    }

    std::string m_folder;
    int m_result;
    RhinoConverter m_previous;
};

TEST(DocReimport, GoneSourceIsAskedForInItsOldFolder) {
    DocWorld d;
    RecordingMessageSink sink;
    fs::create_directories(d.w.dir.File("models"));
    fs::create_directories(d.w.dir.File("moved"));
    const std::string source = d.WriteBox("models/part.stl");
    ASSERT_EQ(1, d.doc.OpenDocumentFile(source));
    // This index counts in the filter with the project entry. The re-import prompt leaves that
    // entry out, so the prompt must start at 4 - 1 = 3.
    Model(d.doc).m_filterIndex = 4;
    // Opening a model sets the flag. It is cleared so that the check at the end shows the
    // re-import setting it again.
    d.doc.SetModifiedFlag(0);
    fs::remove(source);

    // Cancel: nothing happens.
    d.doc.OnCommand(ID_FILE_REIMPORT);
    ASSERT_EQ(1u, d.prompt.asked.size());
    // A copy, because the second prompt below adds to the vector and could move its elements.
    const tagFILEPROMPT asked = d.prompt.asked[0];
    EXPECT_EQ(1, asked.open);
    EXPECT_EQ(d.w.dir.File("models"), asked.folder);
    EXPECT_EQ("part.stl", asked.fileName);
    EXPECT_EQ("Open", asked.title);
    EXPECT_EQ(d.app.GetOpenFilter(1), asked.filter);
    EXPECT_EQ(3, asked.filterIndex);  // the filter has no project entry
    EXPECT_EQ(1, asked.mustExist);
    EXPECT_EQ(source, Model(d.doc).m_sourcePath);
    // Drops the steps of opening, so the final check sees those of the re-import alone.
    d.frame.steps.clear();

    const std::string moved = d.w.dir.Write("moved/part.stl", BoxStl(60, 30, 10));
    d.prompt.answers.push_back(moved);
    // The prompt's entry 2 becomes 2 + 1 = 3 in the model and in the settings, the reverse of the
    // shift above.
    d.prompt.answerFilterIndex = 2;
    d.doc.OnCommand(ID_FILE_REIMPORT);
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_EQ(moved, Model(d.doc).m_sourcePath);
    EXPECT_EQ(3, Model(d.doc).m_filterIndex);
    EXPECT_EQ(3, d.w.context.Settings().FilterIndex);
    // The folder of the chosen file is remembered, not the old one that the prompt started in.
    EXPECT_EQ(d.w.dir.File("moved"), d.w.context.Settings().FileOpen);
    EXPECT_EQ(60.0, Model(d.doc).m_size.x);
    EXPECT_EQ(1, d.doc.IsModified());
    // Unlike an open, a re-import does not reset the view first: the project stays and only its
    // model changes.
    EXPECT_EQ((Steps{"view1", "bar"}), d.frame.steps);
}

TEST(DocReimport, FailedConversionKeepsThePreviousModel) {
    DocWorld d;
    RecordingMessageSink sink;
    const std::string source = d.WriteBox("part.stl");
    ASSERT_EQ(1, d.doc.OpenDocumentFile(source));
    // Registering the type is what sends .3dm files to the converter. Without it the extension
    // would not be known as a model.
    d.w.context.RhinoFileTypes().push_back({"Rhino 3D Models (*.3dm)", "*.3dm"});
    BoxConverter converter(d.w.dir.Path(), 0);
    const std::string rhino = d.w.dir.Write("part.3dm", "not read here");

    // The return value is 1 even though the conversion failed, so it does not mean that a new
    // model was taken. The message and the unchanged size show that.
    EXPECT_EQ(1, d.doc.ReimportModelFile(rhino));
    EXPECT_EQ(std::vector<std::string>{rhino}, converter.converted);
    EXPECT_EQ(std::vector<unsigned>{3051u}, sink.Ids());
    EXPECT_EQ(40.0, Model(d.doc).m_size.x);
    // The size alone could survive without its faces, so the geometry is checked as well.
    EXPECT_LT(0, Model(d.doc).GetGeometry()->GetCount());
    EXPECT_EQ(source, Model(d.doc).m_sourcePath);
    EXPECT_EQ(0, Model(d.doc).m_readByRhino);
}

TEST(DocReimport, WithoutTheModellerTheBridgeSaysSoAndTheModelStays) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
    d.w.context.RhinoFileTypes().push_back({"Rhino 3D Models (*.3dm)", "*.3dm"});
    const std::string rhino = d.w.dir.Write("part.3dm", "not read here");

    EXPECT_EQ(1, d.doc.ReimportModelFile(rhino));
    // No BoxConverter is installed here, so the standard bridge answers. Its own message comes
    // first, then the one saying that the previous model was kept.
    EXPECT_EQ((std::vector<unsigned>{21000u, 3051u}), sink.Ids());
    EXPECT_EQ(40.0, Model(d.doc).m_size.x);
}

TEST(DocReimport, FailedBackupKeepsTheModelAndImportsNothing) {
    DocWorld d;
    RecordingMessageSink sink;
    const std::string source = d.WriteBox("part.stl");
    ASSERT_EQ(1, d.doc.OpenDocumentFile(source));
    // The previous model is set aside in the temporary folder before the import. With no such
    // folder that step fails, and going on would leave nothing to return to.
    d.w.context.Settings().TempFolder = d.w.dir.File("no/such/folder");
    // A readable file, 80 wide: the width of 40 below then proves that it was never imported, not
    // that it was refused.
    const std::string bigger = d.w.dir.Write("bigger.stl", BoxStl(80, 30, 10));

    // Here the result is 0, unlike a refused import, because the re-import stopped before it
    // began.
    EXPECT_EQ(0, d.doc.ReimportModelFile(bigger));
    ASSERT_EQ(2u, sink.Count());  // the file error, then the reimport's own
    EXPECT_EQ(3051u, sink.Ids().back());
    EXPECT_EQ(40.0, Model(d.doc).m_size.x);
    EXPECT_EQ(source, Model(d.doc).m_sourcePath);
}

TEST(DocReimport, RefusedDrawingLeavesTheProjectByteForByte) {
    DocWorld d;
    RecordingMessageSink sink;
    d.OpenBoxWithProcess();
    const std::string saved = d.w.dir.File("saved.kvs");
    ASSERT_EQ(1, d.doc.OnSaveDocument(saved));
    // The bytes of the saved project are the yardstick: whatever a refused import leaves behind in
    // saved data would alter them.
    const std::string before = TempDir::Read(saved);
    ASSERT_FALSE(before.empty());

    const DxfGroups face = DxfFace("3DFACE", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}});
    // A places B and B places A, so following the inserts would never end. A also holds a real
    // face, so the drawing is refused for the loop and not for being empty.
    const DxfGroups loop = DxfJoin({DxfBlock("A", DxfJoin({face, DxfInsert("B", CVector())})),
                                    DxfBlock("B", DxfInsert("A", CVector()))});
    // The first two cases fail on a number: 1e999 is above the largest double, about 1.8e308, and
    // abc is none. In the last case the face names vertex 9 of only four, so no face is left and
    // the message differs.
    struct Case {
        const char* name;
        std::string text;
        unsigned message;  // the import's; the reimport then says it kept the model
    } cases[] = {
        {"corner beyond a double",
         DxfDrawing({{0, "3DFACE"}, {10, "0"}, {11, "1e999"}, {22, "10"}, {33, "10"}}), 61728u},
        {"coordinate abc", DxfDrawing({{0, "3DFACE"}, {10, "abc"}, {11, "10"}, {22, "10"}, {33, "10"}}),
         61728u},
        {"blocks that place each other", DxfDrawing(DxfInsert("A", CVector()), loop), 61728u},
        {"points without a face",
         DxfDrawing(DxfPolyface({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{1, 2, 9}})), 3011u},
    };
    // All cases run on one document, so damage from any refused import would also show in the
    // cases after it.
    for (const Case& c : cases) {
        sink.Clear();
        EXPECT_EQ(1, d.doc.ReimportModelFile(d.w.dir.Write("model.dxf", c.text))) << c.name;
        EXPECT_EQ((std::vector<unsigned>{c.message, 3051u}), sink.Ids()) << c.name;
        EXPECT_EQ(40.0, Model(d.doc).m_size.x) << c.name;
        ASSERT_EQ(1, d.doc.OnSaveDocument(saved)) << c.name;
        // Comparing inside EXPECT_TRUE keeps the contents of two whole project files out of a
        // failure report.
        EXPECT_TRUE(TempDir::Read(saved) == before) << c.name << ": the saved project changed";
    }
}

// A model file whose numbers are beyond a double, or that leaves no face:
// the re-import says why and that it failed, and the project saves exactly
// as before.
TEST(DocReimport, RefusedModelsLeaveTheProjectAsItWas) {
    // One plate of a B-spline surface (degree 1) with the given far corners.
    auto plate = [](const std::string& corners) {
        // The first two corners are fixed at (0,0,0) and (10,0,0), and the argument gives the
        // other two. In the second case every z is 0, so the plate has no depth. In the first, D
        // marks the exponent and 1.D9990 is too large for a double.
        IgesTestFile f;
        f.entities = {{128,
                       "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,"
                       "0.,0.,0.,10.,0.,0.," +
                           corners + ",0.,1.,0.,1.;"}};
        return f.Text();
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<unsigned> ids;
    } cases[] = {
        {"a corner beyond a double", plate("0.,10.,10.,10.,10.,1.D9990"), {61728u, 3051u}},
        {"a plate of no depth", plate("0.,10.,0.,10.,10.,0."), {3011u, 3051u}},
    };
    for (const Case& c : cases) {
        DocWorld d;
        const std::string source = d.WriteBox("part.stl");
        ASSERT_EQ(1, d.doc.OpenDocumentFile(source));
        const std::string before = d.w.dir.File("before.kvs"), after = d.w.dir.File("after.kvs");
        // Written by the project function, not through the document, so the snapshot itself does
        // not change the document's path, title or modified flag.
        ASSERT_EQ(1, SaveProjectFile(*d.doc.GetProject(), before));
        // Created after the open, so it holds only what the re-import says.
        RecordingMessageSink sink;
        EXPECT_EQ(1, d.doc.ReimportModelFile(d.w.dir.Write("part.igs", c.text))) << c.what;
        EXPECT_EQ(c.ids, sink.Ids()) << c.what;
        EXPECT_EQ(40.0, Model(d.doc).m_size.x) << c.what;
        EXPECT_EQ(source, Model(d.doc).m_sourcePath) << c.what;
        ASSERT_EQ(1, SaveProjectFile(*d.doc.GetProject(), after));
        EXPECT_EQ(TempDir::Read(before), TempDir::Read(after)) << c.what;
    }
}

// A modeller that exports at scale 1 writes millimetres as metres: such a
// model is small, not flat. It opens, and a re-import takes it, so that
// the user can size it in Set > Model.
TEST(DocOpenModel, ModelsWrittenInMetresOpenAndReimport) {
    // The ball's radius of 0.05 gives a size of 0.1, and the cube's edge is 0.004. Both are tiny
    // but have depth in all three directions, which sets them apart from the flat plate above.
    struct Case {
        const char* name;
        std::string bytes;
        CVector size;
    } cases[] = {
        {"ball.stl", BinaryStl(SphereTriangles(0.05, 100, 100)), {0.1, 0.1, 0.1}},
        {"cube.stl", BinaryStl(CubeTriangles(0.004f)), {0.004, 0.004, 0.004}},
    };
    for (const Case& c : cases) {
        DocWorld d;
        RecordingMessageSink sink;
        const std::string path = d.w.dir.Write(c.name, c.bytes);
        ASSERT_EQ(1, d.doc.OpenDocumentFile(path)) << c.name;
        EXPECT_TRUE(sink.Ids().empty()) << c.name;
        // Binary STL stores 32-bit floats, so values such as 0.1 do not come back exactly and need
        // a tolerance.
        EXPECT_NEAR(c.size.x, Model(d.doc).m_size.x, 1e-6) << c.name;
        EXPECT_NEAR(c.size.z, Model(d.doc).m_size.z, 1e-6) << c.name;
        EXPECT_EQ(path, Model(d.doc).m_sourcePath) << c.name;

        DocWorld other;
        // Starts from the 40 wide box, so the tiny size afterwards can only come from the
        // re-import.
        ASSERT_EQ(1, other.doc.OpenDocumentFile(other.WriteBox("part.stl"))) << c.name;
        EXPECT_EQ(1, other.doc.ReimportModelFile(path)) << c.name;
        // The sink was made for the first document but collects the messages of both.
        EXPECT_TRUE(sink.Ids().empty()) << c.name;
        EXPECT_NEAR(c.size.y, Model(other.doc).m_size.y, 1e-6) << c.name;
        EXPECT_EQ(path, Model(other.doc).m_sourcePath) << c.name;
    }
}

TEST(DocOpenModel, IgesFilesOpenByEitherNameInEitherCase) {
    IgesTestFile f;
    // The far edge lies at y 10 and z 10, so the plate slants and has depth. A flat one would be
    // refused.
    f.entities = {{128,
                   "128,1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,"
                   "0.,0.,0.,10.,0.,0.,0.,10.,10.,10.,10.,10.,0.,1.,0.,1.;"}};
    for (const char* name : {"plate.igs", "plate.iges", "PLATE.IGS", "Plate.IGES"}) {
        DocWorld d;
        RecordingMessageSink sink;
        const std::string path = d.w.dir.Write(name, f.Text());
        ASSERT_EQ(1, d.doc.OpenDocumentFile(path)) << name;
        EXPECT_TRUE(sink.Ids().empty()) << name;
        EXPECT_EQ(10.0, Model(d.doc).m_size.x) << name;
        EXPECT_EQ(path, Model(d.doc).m_sourcePath) << name;
        // The stem keeps its case, so PLATE.IGS leads to PLATE.kvs.
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        EXPECT_EQ(d.w.dir.File(stem + ".kvs"), d.doc.GetPathName()) << name;
    }
}

TEST(DocReimport, RefusedExtensionsAndACancelledChoice) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("part.stl")));
    for (const char* name : {"noext", "p.kvs", "p.KVO", "lib.csv"}) {
        sink.Clear();
        // None of these files is written to the disk: the name alone is enough for the refusal,
        // before anything is read.
        EXPECT_EQ(0, d.doc.ReimportModelFile(d.w.dir.File(name))) << name;
        EXPECT_EQ(std::vector<unsigned>{61728u}, sink.Ids()) << name;
    }

    // An IGES file the modeller reads too: the user chooses the road, and
    // Cancel there is no failure to report.
    d.w.context.RhinoFileTypes().push_back({"IGES (*.igs;*.iges)", "*.igs;*.iges"});
    sink.Clear();
    // No dialog script is queued, so the question ends as Cancel. The result is 0 as for a
    // refusal, but no message goes with it.
    EXPECT_EQ(0, d.doc.ReimportModelFile(d.w.dir.Write("m.igs", "x")));
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_EQ(40.0, Model(d.doc).m_size.x);
}

TEST(DocOpenThroughModeller, ConvertedModelIsNamedAfterTheUsersFile) {
    DocWorld d;
    RecordingMessageSink sink;
    d.w.context.RhinoFileTypes().push_back({"Rhino 3D Models (*.3dm)", "*.3dm"});
    BoxConverter converter(d.w.dir.Path());
    // The registered pattern is *.3dm, so the upper-case ending also shows that case does not
    // matter when types are matched.
    const std::string rhino = d.w.dir.Write("model.3DM", "not read here");

    ASSERT_EQ(1, d.doc.OpenDocumentFile(rhino));  // no question: only the modeller reads it
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_EQ(std::vector<std::string>{rhino}, converter.converted);
    ASSERT_EQ(1u, converter.made.size());
    // The converter never deletes its file, so the open must have done so after reading it.
    EXPECT_FALSE(fs::exists(converter.made[0]));
    EXPECT_EQ("model", d.doc.GetProject()->m_title);
    EXPECT_EQ(50.0, Model(d.doc).m_size.x);
    // The source is the user's file and not the temporary one, which no longer exists and could
    // not be read again.
    EXPECT_EQ(rhino, Model(d.doc).m_sourcePath);
    EXPECT_EQ(1, Model(d.doc).m_readByRhino);
    EXPECT_EQ(1, d.w.context.Settings().ReadByRhino);
    EXPECT_EQ(d.w.dir.File("model.kvs"), d.doc.GetPathName());
    EXPECT_EQ(std::vector<std::string>{rhino}, d.doc.RecentFiles().GetPaths());
}

TEST(DocOpenThroughModeller, IgesChoiceAsksAndWithoutTheModellerReadsDirectly) {
    DocWorld d;
    RecordingMessageSink sink;
    BoxConverter converter(d.w.dir.Path());
    const std::string iges = d.w.dir.Write("m.igs", "x");

    // Without the modeller the program's own reader is used (none yet).
    EXPECT_EQ(0, d.doc.OpenDocumentFile(iges));
    EXPECT_EQ(std::vector<unsigned>{61728u}, sink.Ids());
    // The converter is installed all the same. What decides is the list of registered file types,
    // which is still empty here.
    EXPECT_TRUE(converter.converted.empty());

    // With it, the user is asked; Cancel ends the open without a message.
    d.w.context.RhinoFileTypes().push_back({"IGES (*.igs)", "*.igs"});
    sink.Clear();
    EXPECT_EQ(0, d.doc.OpenDocumentFile(iges));
    EXPECT_TRUE(sink.Ids().empty());
    EXPECT_EQ(nullptr, d.doc.GetProject());

    // Choosing the modeller converts.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        ASSERT_NE(nullptr, dynamic_cast<CReadModelDlg*>(&host.Dialog()));
        host.Click(IDC_READMODEL_RHINO);
        host.Click(IDOK);
    });
    ASSERT_EQ(1, d.doc.OpenDocumentFile(iges));
    // One entry only: neither the direct read nor the cancelled open reached the converter.
    EXPECT_EQ(std::vector<std::string>{iges}, converter.converted);
    EXPECT_EQ(1, d.w.context.Settings().ReadByRhino);
}

}  // namespace
