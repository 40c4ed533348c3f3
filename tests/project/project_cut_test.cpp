// Cut and the cutting position as the document sends them: through the
// project and the model to the current part. A box imported by the project,
// its tool paths made on command and on the way, the programs written to
// files and to the simulator file, the model's material and rotary state
// carried into the request and the part.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/OutputFileDlg.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "output/CutDlg.h"
#include "output/OutputSettings.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace project_cut_test {

namespace {

// Binary mode keeps the line ends as written, which the checks for "\r\n" rely on. A file that
// can't be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Builds a text STL of a box with one corner at the origin. Corners 0 to 3 go round the bottom and
// each k + 4 lies above k; every side is two triangles.
std::string BoxStl(double x, double y, double z) {
    const CVector c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                          {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    // The vertices run counterclockwise seen from outside. For example 0, 2, 1 on the bottom gives
    // a normal pointing down. The facet normals are written as zeros, so this order alone tells
    // the outside from the inside.
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ostringstream out;
    out << "solid box\n";
    for (const auto& f : faces) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int k : f)
            out << "   vertex " << c[k].x << ' ' << c[k].y << ' ' << c[k].z << '\n';
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid box\n";
    return out.str();
}

class ProjectCut : public ::testing::Test {
protected:
    // The order matters: the settings and tools must be in place before the import and the
    // processes that refer to tools by name, and the part exists only once the box is imported.
    void SetUp() override {
        ResetRememberedMargins();
        world.context.Settings().TempFolder = dir.Path();
        world.context.Settings().WorkSpace = dir.Path() + "/work";
        world.context.Settings().Beep = 0;
        // The setting above only names the folder; it has to exist before programs can be written
        // into it.
        mkdir((dir.Path() + "/work").c_str(), 0700);
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(31, "Ball 6", TOOL_BALL, 6.0);
        printers.AddPrinter("KV4-Mill", true);

        RecordingMessageSink sink;
        // The name has two dots on purpose: the title must lose only the last extension and stay
        // "bracket.v2".
        ASSERT_EQ(1, world.project.ImportModel(dir.Write("bracket.v2.stl", BoxStl(40, 30, 10)).c_str()));
        model = world.project.GetModel();
        ASSERT_EQ(1, model->GetPartCount());
        part = world.project.GetCurrentPart();
        ASSERT_EQ(model->GetPart(0), part);
        model->m_materialName = "Chemical wood";

        rough = Add(std::make_unique<CRoughProc>("Roughing"), "Square 6", 5.0, 4.0, 0.5);
        finish = Add(std::make_unique<CFinishProc>("Finishing"), "Ball 6", 3.0, 2.0, 0.0);
    }
    void TearDown() override {
        // The backend is shared by all tests, so a script left unused by a failed test would
        // otherwise answer a dialog in the next one.
        DefaultHeadlessBackend().ClearScripts();
        ResetRememberedMargins();
    }

    template <class Proc>
    Proc* Add(std::unique_ptr<Proc> proc, const char* tool, double cutIn, double interval, double margin) {
        // The process is moved away, and the pointer returned is a borrowed one that the tests use
        // to look at it later.
        return AddScanProcess(*part, world.info, std::move(proc), tool, cutIn, interval, margin);
    }

    // Queues the answer to a sheet that opens later, inside the call under test. The position and
    // button are captured by value because this function has returned by then.
    void QueueManualSheet(const CVector& position, int button = IDOK) {
        DefaultHeadlessBackend().QueueSheetScript([position, button](CPropertySheet& sheet) {
            auto* manual = dynamic_cast<CManualCutPositionSheet*>(&sheet);
            ASSERT_NE(nullptr, manual) << "another sheet than the manual one";
            manual->m_xyPage.m_modelPosition = position;
            manual->m_xyPage.UpdateData(0);  // the page reads its fields back on OK
            manual->m_zPage.m_toolUpHeight = 5.0;
            ClickSheetButton(sheet, button);
        });
    }
    void QueueCutDlgToFiles() {
        DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<CCutDlg*>(&host.Dialog())) << "another dialog than Cut";
            // A click toggles the box, so it is clicked only when it is off; otherwise a
            // remembered setting would be switched away.
            if (host.GetCheck(IDC_CUT_TOFILE) != 1)
                host.Click(IDC_CUT_TOFILE);
            host.Click(IDOK);
        });
    }
    void QueueFileDlg() {
        DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<COutputFileDlg*>(&host.Dialog())) << "another dialog than the file";
            host.Click(IDOK);
        });
    }
    // The material is deliberately wrong, so a test can tell whether Cut replaced it with the
    // model's. The printer name has to match the one added in SetUp.
    tagOUTPUTREQUEST Request(int destination) {
        tagOUTPUTREQUEST request;
        request.appName = "Carvenna 4";
        request.docTitle = world.project.m_title;
        request.printerName = "KV4-Mill";
        request.destination = destination;
        request.materialName = "whatever the document had";
        return request;
    }
    std::string Work(const char* name) const { return dir.Path() + "/work/" + name; }

    ProcWorld world;
    TempDir dir;
    FakePrinterSystem printers;
    // Declared after printers, so it is built from a finished object and destroyed before it.
    FakePrinterSystemScope printerScope{printers};
    CModel* model = nullptr;
    CDivPart* part = nullptr;
    CRoughProc* rough = nullptr;
    CFinishProc* finish = nullptr;
};

TEST_F(ProjectCut, ToolPathsCuttingPositionFilesAndPreviewThroughTheProject) {
    RecordingMessageSink sink;
    EXPECT_EQ("bracket.v2", world.project.m_title);

    // Create Tool Path computes the selected process only.
    ASSERT_EQ(1, world.project.SelectProcess(rough));
    ASSERT_EQ(1, world.project.CreateToolPath());
    EXPECT_FALSE(rough->GetToolPath()->IsEmpty());
    EXPECT_TRUE(finish->GetToolPath()->IsEmpty());

    // The part's rotary state is the model's by the time anything is output;
    // a stale one would place the program on the rotary axis.
    part->m_rotaryMode = 1;
    // The model's mode is 0, so Cut has to bring both the mode and these offsets back to 0.
    part->m_rotaryOffsets = CVector(0, 7, 9);
    ASSERT_EQ(0, model->GetRotaryMode());

    // Everything Cut will ask is queued beforehand, in the order it comes up: the position, as
    // none is set yet, then the Cut dialog, then one file dialog for each of the two processes.
    QueueManualSheet(CVector(100, 50, 0));
    QueueCutDlgToFiles();
    QueueFileDlg();
    QueueFileDlg();
    // Starts with the printer as destination. Ticking the box in the dialog must turn the request
    // into one for files, which the checks below read back from the same object.
    tagOUTPUTREQUEST files = Request(OUTPUT_TO_PRINTER);
    ASSERT_EQ(1, world.project.Cut(files));
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ("Chemical wood", files.materialName);
    EXPECT_EQ(OUTPUT_TO_FILE, files.destination);
    EXPECT_EQ(0, part->m_rotaryMode);
    EXPECT_EQ(0.0, part->m_rotaryOffsets.y);
    EXPECT_EQ(0.0, part->m_rotaryOffsets.z);
    EXPECT_FALSE(finish->GetToolPath()->IsEmpty());  // made on the way
    EXPECT_EQ(1, part->m_cutPositionSet);
    for (const char* name : {"Roughing.prn", "Finishing.prn"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(Work(name));
        // The program must begin with these characters at offset 0; on failure the first 40 bytes
        // are shown.
        EXPECT_EQ(0u, bytes.find(";;^IN;")) << bytes.substr(0, 40);
        EXPECT_EQ("\r\n", bytes.substr(bytes.size() - 2));
    }
    // Although the request named a printer, nothing may have been sent to it.
    EXPECT_EQ(0u, printers.jobs.size());

    // The preview names the model's material, whatever the request held.
    ASSERT_EQ(1, world.project.SelectProcess(finish));
    tagOUTPUTREQUEST preview = Request(OUTPUT_TO_SIMULATOR);
    preview.outputName = MakeSimulatorTempFile();
    ASSERT_FALSE(preview.outputName.empty());
    // No sheet is queued this time, because the position set by the first cut is still valid.
    ASSERT_EQ(1, world.project.Cut(preview));
    std::string bytes = ReadFile(preview.outputName);
    EXPECT_NE(std::string::npos, bytes.find("DOC_NAME = bracket.v2\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("MATERIAL = Chemical wood\r\n"));
    RemoveSimulatorTempFile(preview.outputName);

    // Cutting Position: Cancel keeps the position, OK takes the new one.
    QueueManualSheet(CVector(1, 2, 0), IDCANCEL);
    EXPECT_EQ(0, world.project.EditCutPosition());
    // Still the 100 from the first cut, not the 1 typed into the cancelled sheet.
    EXPECT_EQ(100.0, part->m_cutPosition.tablePosition.x);
    QueueManualSheet(CVector(120, 60, 0));
    EXPECT_EQ(1, world.project.EditCutPosition());
    EXPECT_EQ(120.0, part->m_cutPosition.tablePosition.x);
    EXPECT_EQ(60.0, part->m_cutPosition.tablePosition.y);
    EXPECT_EQ(0u, sink.Count());
}

// Without an imported model both commands return 0, and Cut leaves the request as it was: the
// material is not replaced before the part is known to exist.
TEST(ProjectCutWithoutParts, NothingToCutOrPlace) {
    ProcWorld world;
    tagOUTPUTREQUEST request;
    request.materialName = "kept";
    EXPECT_EQ(0, world.project.Cut(request));
    EXPECT_EQ(0, world.project.EditCutPosition());
    EXPECT_EQ("kept", request.materialName);
}

}  // namespace

}  // namespace project_cut_test
