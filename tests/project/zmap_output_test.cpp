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
#include <vector>

#include "app/ui/HeadlessBackend.h"
#include "app/ui/HeadlessHost.h"
#include "app/ui/OutputFileDlg.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "geometry/Geometry.h"
#include "output/CutDlg.h"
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
    part.m_currentProcess = part.GetProcesses()->GetSize() - 1;

    {
        RecordingMessageSink sink;
        ASSERT_EQ(1, world.project.CreateToolPath());
        EXPECT_EQ(0u, sink.Count());
    }
    ASSERT_FALSE(proc.GetToolPath()->IsEmpty());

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
        world.option->m_commandMode = c.commandMode;
        world.context.SetJapanese(c.commandMode == OUTPUT_MODE_NC);
        part.m_cutPositionSet = 0;
        const std::string file = dir.File("work/Around.prn");
        std::remove(file.c_str());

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
        DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<COutputFileDlg*>(&host.Dialog()));
            host.Click(IDOK);
        });
        tagOUTPUTREQUEST request;
        request.appName = "Carvenna 4";
        request.docTitle = "Box";
        request.printerName = kPrinter;
        request.destination = OUTPUT_TO_PRINTER;
        request.materialName = "Chemical wood";
        RecordingMessageSink sink;
        ASSERT_EQ(1, world.project.Cut(request));
        EXPECT_EQ(0u, sink.Count());
        EXPECT_NEAR(3.0, part.m_cutPosition.rotaryToolUp, 0.006);  // shown with 2 decimals

        const std::string bytes = TempDir::Read(file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(0u, bytes.find(c.head)) << bytes.substr(0, 60);
        ASSERT_GE(bytes.size(), std::string(c.tail).size());
        EXPECT_EQ(c.tail, bytes.substr(bytes.size() - std::string(c.tail).size()));
        if (c.commandMode == OUTPUT_MODE_QPL1) {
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
        } else {
            // The axis is set to the index angle at the start; Y is the turn.
            EXPECT_NE(std::string::npos, bytes.find("\r\nG90A0.0\r\n"));
            const std::vector<double> ys = Words(bytes, "X", 'Y');
            const std::vector<double> zs = Words(bytes, "X", 'Z');
            ASSERT_GT(ys.size(), 20u);
            ASSERT_EQ(ys.size(), zs.size());
            EXPECT_GE(*std::max_element(ys.begin(), ys.end()), 360000.0 - 1e-9);
            // Oracle from the geometry: the box lies centred on the axis, its
            // faces 5 mm (turn 0 and 180) and 15 mm (90 and 270) from it. Where
            // the ray of turn a meets the ball's offset of a face away from its
            // edges, the tip lies at (h + allowance + R) / cos(phi) - R from
            // the axis, phi the turn from the face's normal.
            const double kPi = 3.14159265358979323846;
            const double allowance = 0.2;
            const double radius = 3.0;
            int checked = 0;
            for (size_t i = 0; i < ys.size(); ++i) {
                const double z = zs[i] / 1000.0;
                if (z > 17.0)
                    continue;  // a move at the clearance height
                const double a = ys[i] / 1000.0;
                const struct {
                    double normal, h, within;
                } faces[] = {{0, 5, 45}, {90, 15, 10}, {180, 5, 45}, {270, 15, 10}, {360, 5, 45}};
                for (const auto& f : faces) {
                    const double phi = std::fabs(a - f.normal);
                    if (phi > f.within)
                        continue;
                    const double expected = (f.h + allowance + radius) / std::cos(phi * kPi / 180.0) - radius;
                    EXPECT_NEAR(expected, z, 0.02) << "turn " << a;
                    ++checked;
                }
            }
            EXPECT_GT(checked, 20);
        }
    }
    EXPECT_EQ(0u, printers.jobs.size());
}

}  // namespace
