// End to end for cutting around the rotary axis: a box imported while a
// rotary unit that centres the work is current, a cylindrical finishing
// process made through the process factory, Create Tool Path (which takes
// the height-table generator), and Cut to files in both command languages.
// The programs must be in the rotary form: X and the depth with the turn
// of the axis, never a Y travel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/OutputFileDlg.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "geometry/Geometry.h"
#include "output/CutDlg.h"
#include "output/OutputTestSupport.h"
#include "output/OutputSettings.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/ProjectTestSupport.h"
#include "toolpath/PathParam.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace zmap_output_test {

namespace {

const char* const kPrinter = "KV4-Rotary";

std::string BoxStl(double x, double y, double z) {
    const double c[8][3] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                            {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::ostringstream out;
    out << "solid box\n";
    for (const auto& f : faces) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (int k : f)
            out << "   vertex " << c[k][0] << ' ' << c[k][1] << ' ' << c[k][2] << '\n';
        out << "  endloop\n endfacet\n";
    }
    out << "endsolid box\n";
    return out.str();
}

bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The numbers after letter in every line that has one ("A" of "!ZEX..A..;").
std::vector<double> Words(const std::string& bytes, const std::string& lineStart, char letter) {
    std::vector<double> values;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, lineStart.size(), lineStart) != 0)
            continue;
        const size_t at = line.find(letter, lineStart.size());
        if (at != std::string::npos)
            values.push_back(std::strtod(line.c_str() + at + 1, nullptr));
    }
    return values;
}

TEST(ZMapOutput, CylindricalFinishingReachesFilesInRotaryForm) {
    ProcWorld world;
    TempDir dir;
    ::mkdir(dir.File("work").c_str(), 0700);
    world.context.Settings().TempFolder = dir.Path();
    world.context.Settings().WorkSpace = dir.File("work");
    world.context.Settings().Beep = 0;
    world.AddTool(31, "Ball 6", TOOL_BALL, 6.0);
    world.AddRotary(0.0, 1);
    world.info.GetCurrentRotary()->rotaryAxis = 1;  // the unit turns about X: "A"
    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
    printers.AddPrinter(kPrinter, true);

    {
        RecordingMessageSink quiet;
        ASSERT_EQ(1, world.project.ImportModel(dir.Write("box.stl", BoxStl(40, 30, 10)).c_str()));
    }
    CModel& model = *world.project.GetModel();
    ASSERT_EQ(1, model.GetRotaryMode());
    CDivPart& part = *model.GetPart(0);

    std::unique_ptr<CCutProc> created = CCutProcArray::CreateProcess(PROC_FINISHING);
    ASSERT_NE(nullptr, created);
    CCutProc& proc = *created;
    proc.m_name = "Around";
    proc.m_cylindrical = 1;
    proc.m_toolName = "Ball 6";
    proc.SetToolRecord(*world.info.FindTool("Ball 6"));
    proc.m_pathType = PATH_ONEWAY_X_LEFT;  // passes around the axis, stepping along X
    proc.m_startCorner = 1;
    proc.m_cutParam.xySpeed = 30.0;
    proc.m_cutParam.zSpeed = 10.0;
    proc.m_cutParam.cutIn = 1.0;
    proc.m_cutParam.interval = 2.0;
    proc.m_cutParam.margin = 0.2;
    proc.m_cutParam.spindle = 8000;
    part.FitProcessArea(&proc);
    part.GetProcesses()->Add(created.release());

    // Indexed work on the same part: the axis stays at 0, the top is cut flat.
    std::unique_ptr<CCutProc> createdFlat = CCutProcArray::CreateProcess(PROC_FINISHING);
    ASSERT_NE(nullptr, createdFlat);
    CCutProc& flat = *createdFlat;
    flat.m_name = "Indexed";
    flat.m_cylindrical = 0;
    flat.m_indexAngle = 0.0;
    flat.m_toolName = "Ball 6";
    flat.SetToolRecord(*world.info.FindTool("Ball 6"));
    flat.m_pathType = PATH_SCAN_X;
    flat.m_startCorner = 1;
    flat.m_cutParam = proc.m_cutParam;
    flat.m_cutParam.interval = 4.0;
    part.FitProcessArea(&flat);
    part.GetProcesses()->Add(createdFlat.release());

    for (int index : {0, 1}) {
        part.m_currentProcess = index;
        RecordingMessageSink sink;
        ASSERT_EQ(1, world.project.CreateToolPath());
        EXPECT_EQ(0u, sink.Count());
    }
    ASSERT_FALSE(proc.GetToolPath()->IsEmpty());
    ASSERT_FALSE(flat.GetToolPath()->IsEmpty());

    struct Case {
        const char* what;
        int commandMode;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        // On the rotary unit the program starts and ends in its own mode.
        {"QPL-1", OUTPUT_MODE_QPL1, ";;^DF;!MC0;\r\n", "!MC0;^DF;\r\n"},
        {"NC code", OUTPUT_MODE_NC, "%\r\nG90\r\nG54\r\n", "M05\r\n%\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool nc = c.commandMode == OUTPUT_MODE_NC;
        world.option->m_commandMode = c.commandMode;
        world.context.SetJapanese(nc);
        part.m_cutPositionSet = 0;
        const std::string file = dir.File("work/Around.prn");
        const std::string flatFile = dir.File("work/Indexed.prn");
        std::remove(file.c_str());
        std::remove(flatFile.c_str());

        // The cylindrical work asks only for its tool-up height.
        // The field shows the height from the axis.
        QueueOk<CToolUpHeightCylDlg>([](CToolUpHeightCylDlg& dlg) {
            dlg.m_toolUpHeight = MaxRadiusAboutX(*dlg.m_partGeometry) + 3.0;
            dlg.UpdateData(0);
        });
        DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<CCutDlg*>(&host.Dialog()));
            if (host.GetCheck(IDC_CUT_TOFILE) != 1)
                host.Click(IDC_CUT_TOFILE);
            host.Click(IDOK);
        });
        // One file prompt per process written: NC code asks only for the
        // indexed one.
        std::vector<std::string> prompted;
        for (int k = nc ? 1 : 0; k < 2; ++k) {
            DefaultHeadlessBackend().QueueDialogScript([&prompted](CHeadlessHost& host) {
                auto* fileDlg = dynamic_cast<COutputFileDlg*>(&host.Dialog());
                ASSERT_NE(nullptr, fileDlg);
                prompted.push_back(fileDlg->m_path);
                host.Click(IDOK);
            });
        }
        tagOUTPUTREQUEST request;
        request.appName = "Carvenna 4";
        request.docTitle = "Box";
        request.printerName = kPrinter;
        request.destination = OUTPUT_TO_PRINTER;
        request.materialName = "Chemical wood";
        RecordingMessageSink sink;
        ASSERT_EQ(1, world.project.Cut(request));
        if (nc) {
            // Said once, before the Cut dialog, naming the process.
            EXPECT_EQ(std::vector<unsigned>{20101u}, sink.Ids());
            for (const auto& shown : sink.Messages()) {
                EXPECT_NE(std::string::npos, shown.request.text.find("[Around]"));
                EXPECT_EQ(std::string::npos, shown.request.text.find("[Indexed]"));
            }
            EXPECT_EQ(std::vector<std::string>{flatFile}, prompted);
            EXPECT_FALSE(FileExists(file));
        } else {
            EXPECT_EQ(0u, sink.Count());
            EXPECT_EQ((std::vector<std::string>{file, flatFile}), prompted);
            EXPECT_NEAR(3.0, part.m_cutPosition.rotaryToolUp, 0.006);  // shown with 2 decimals
        }

        // The indexed process is written as before the refusal existed.
        ExpectGolden(nc ? "zmap_indexed_nc.prn" : "zmap_indexed_qpl1.prn", TempDir::Read(flatFile));
        if (nc)
            continue;

        const std::string bytes = TempDir::Read(file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(0u, bytes.find(c.head)) << bytes.substr(0, 60);
        ASSERT_GE(bytes.size(), std::string(c.tail).size());
        EXPECT_EQ(c.tail, bytes.substr(bytes.size() - std::string(c.tail).size()));
        // The rotary cutting mode is switched on, and every move carries
        // the turn of the axis in degrees; the passes go all the way round.
        EXPECT_NE(std::string::npos, bytes.find("!ZEY0;\r\n"));
        const std::vector<double> turns = Words(bytes, "!ZEX", 'A');
        ASSERT_GT(turns.size(), 20u);
        EXPECT_LE(*std::min_element(turns.begin(), turns.end()), 0.0 + 1e-9);
        EXPECT_GE(*std::max_element(turns.begin(), turns.end()), 360.0 - 1e-9);
        // No flat-work move ("Z x,y,z;") after the rotary mode is on.
        const std::string body = bytes.substr(bytes.find("!ZEY0;"));
        EXPECT_EQ(std::string::npos, body.find("\nZ")) << body.substr(0, 200);
    }

    // Every process refused: nothing is asked and nothing written.
    flat.m_enabled = 0;
    part.m_cutPositionSet = 0;
    {
        tagOUTPUTREQUEST request;
        request.printerName = kPrinter;
        request.destination = OUTPUT_TO_PRINTER;
        std::remove(dir.File("work/Around.prn").c_str());
        RecordingMessageSink sink;
        EXPECT_EQ(0, world.project.Cut(request));
        EXPECT_EQ(std::vector<unsigned>{20101u}, sink.Ids());
        EXPECT_FALSE(FileExists(dir.File("work/Around.prn")));
    }
    EXPECT_EQ(0u, printers.jobs.size());
}

}  // namespace

}  // namespace zmap_output_test
