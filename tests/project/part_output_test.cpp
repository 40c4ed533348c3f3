// Output of a part end to end: an imported box with a roughing and a
// finishing process, their tool paths made on the way, the cutting position
// and Cut dialogs answered by scripts, and the programs that reach ".prn"
// files, the (fake) print queue and the simulator file. Also the tool
// changer check, the cutting-position flows and the mended cases: nothing
// enabled, a cancelled file, a process name that points elsewhere. Roughing
// with a sloped modeling form, layered and from a stored contour-line path
// read back from a project file, against golden programs. Contour-line
// paths of a generated terrain cut to NC files, against the terrain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/FileUtil.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/MyProgDlg.h"
#include "ui/OutputFileDlg.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/RotaryCutPositionSheet.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "libraries/Magazine.h"
#include "output/CutDlg.h"
#include "output/CutProgDlg.h"
#include "output/OutputTestSupport.h"
#include "output/OutputSettings.h"
#include "platform/NumText.h"
#include "project/DivPart.h"
#include "project/ModelFrame.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "toolpath/PathParam.h"
#include "project/PartOutput.h"
#include "project/ProjectFile.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "project/DrillProc.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace part_output_test {

namespace {

const char* const kPrinter = "KV4-Mill-on-the-workshop-network-queue";  // longer than 32 bytes

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? 1 : 0;
}

::testing::AssertionResult Same(const CVector& a, const CVector& b) {
    if (a.x == b.x && a.y == b.y && a.z == b.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Every line ends with CR LF, and there is at least one line.
::testing::AssertionResult CrLfLines(const std::string& bytes) {
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return ::testing::AssertionFailure() << "does not end with CR LF";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return ::testing::AssertionFailure() << "bare line feed at byte " << i;
    }
    return ::testing::AssertionSuccess();
}

std::string BoxStl(double x, double y, double z) {
    const CVector c[8] = {{0, 0, 0}, {x, 0, 0}, {x, y, 0}, {0, y, 0},
                          {0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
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

struct Mode {
    const char* suffix;
    int commandMode;
};

class PartOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRememberedMargins();
        world.context.Settings().TempFolder = dir.Path();
        world.context.Settings().WorkSpace = dir.Path() + "/work";
        world.context.Settings().Beep = 0;
        mkdir((dir.Path() + "/work").c_str(), 0700);
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(31, "Ball 6", TOOL_BALL, 6.0);
        printers.AddPrinter(kPrinter, true);

        CModel& model = *world.project.GetModel();
        RecordingMessageSink sink;
        ASSERT_EQ(1, model.ImportModel(dir.Write(ModelFileName(), ModelFile()).c_str()));
        ASSERT_EQ(1, model.GetPartCount());
        part = model.GetPart(0);
        ASSERT_NE(nullptr, part->GetFrame(1));

        rough = Add(std::make_unique<CRoughProc>("Roughing"), "Square 6", 5.0, 4.0, 0.5);
        finish = Add(std::make_unique<CFinishProc>("Finishing"), "Ball 6", 3.0, 2.0, 0.0);
    }
    void TearDown() override {
        DefaultHeadlessBackend().ClearScripts();
        DefaultHeadlessBackend().SetPumpHook(nullptr);
        ResetRememberedMargins();
    }

    // The model the part is made of: a 40 x 30 x 10 box.
    virtual const char* ModelFileName() const { return "box.stl"; }
    virtual std::string ModelFile() const { return BoxStl(40, 30, 10); }

    template <class Proc>
    Proc* Add(std::unique_ptr<Proc> proc, const char* tool, double cutIn, double interval, double margin) {
        return AddScanProcess(*part, world.info, std::move(proc), tool, cutIn, interval, margin);
    }

    // The flat cutting-position sheet: the part's origin at (100, 50) on
    // the table, tool up 5 mm.
    void QueueManualSheet(int button = IDOK) {
        DefaultHeadlessBackend().QueueSheetScript([button](CPropertySheet& sheet) {
            auto* manual = dynamic_cast<CManualCutPositionSheet*>(&sheet);
            ASSERT_NE(nullptr, manual) << "another sheet than the manual one";
            manual->m_xyPage.m_modelPosition = CVector(100, 50, 0);
            manual->m_xyPage.UpdateData(0);  // the page reads its fields back on OK
            manual->m_zPage.m_toolUpHeight = 5.0;
            ClickSheetButton(sheet, button);
        });
    }
    void QueueCutDlg(int toFile, int expectedCheck = -1) {
        DefaultHeadlessBackend().QueueDialogScript([toFile, expectedCheck](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<CCutDlg*>(&host.Dialog())) << "another dialog than Cut";
            if (expectedCheck >= 0) {
                EXPECT_EQ(expectedCheck, host.GetCheck(IDC_CUT_TOFILE));
            }
            if (host.GetCheck(IDC_CUT_TOFILE) != toFile)
                host.Click(IDC_CUT_TOFILE);
            host.Click(IDOK);
        });
    }
    void QueueFileDlg(std::vector<std::string>* proposed, int button = IDOK) {
        DefaultHeadlessBackend().QueueDialogScript([proposed, button](CHeadlessHost& host) {
            ASSERT_NE(nullptr, dynamic_cast<COutputFileDlg*>(&host.Dialog()))
                << "another dialog than the file";
            if (proposed)
                proposed->push_back(host.GetText(IDC_OUTPUTFILE_PATH));
            host.Click(button);
        });
    }
    tagOUTPUTREQUEST Request(int destination = OUTPUT_TO_PRINTER) {
        tagOUTPUTREQUEST request;
        request.appName = "Carvenna 4";
        request.docTitle = "Box";
        request.printerName = kPrinter;
        request.destination = destination;
        request.materialName = "Chemical wood";
        return request;
    }
    std::string Work(const char* name) const { return dir.Path() + "/work/" + name; }

    ProcWorld world;
    TempDir dir;
    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
    CDivPart* part = nullptr;
    CRoughProc* rough = nullptr;
    CFinishProc* finish = nullptr;
};

TEST_F(PartOutput, CutToFilesWritesOneProgramPerProcess) {
    struct Case {
        const char* what;
        int commandMode;
        const char* head;
        const char* tail;
    };
    const Case cases[] = {
        {"QPL-1", OUTPUT_MODE_QPL1, ";;^IN;!MC0;\r\nV85.0;^PR;Z0,0,", "!MC0;^IN;\r\n"},
        {"NC code", OUTPUT_MODE_NC, "%\r\nG90\r\nG54\r\n", "M05\r\n%\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.option->m_commandMode = c.commandMode;
        world.context.SetJapanese(c.commandMode == OUTPUT_MODE_NC);
        part->m_cutPositionSet = 0;
        rough->ResetToolPath();
        finish->ResetToolPath();
        std::remove(Work("Roughing.prn").c_str());
        std::remove(Work("Finishing.prn").c_str());

        RecordingMessageSink sink;
        std::vector<std::string> proposed;
        QueueManualSheet();
        QueueCutDlg(1);
        QueueFileDlg(&proposed);
        QueueFileDlg(&proposed);
        tagOUTPUTREQUEST request = Request();
        ASSERT_EQ(1, part->Cut(request));
        EXPECT_EQ(0u, sink.Count());

        // Paths were made on the way, the position was set and kept.
        EXPECT_FALSE(rough->GetToolPath()->IsEmpty());
        EXPECT_FALSE(finish->GetToolPath()->IsEmpty());
        EXPECT_EQ(1, part->m_cutPositionSet);
        EXPECT_TRUE(Same(part->m_cutPosition.tablePosition, CVector(100, 50, 0)));
        EXPECT_EQ(5.0, part->m_cutPosition.toolUpHeight);
        EXPECT_EQ((std::vector<std::string>{Work("Roughing.prn"), Work("Finishing.prn")}), proposed);
        EXPECT_EQ(1, world.context.Settings().OutputToFile);
        EXPECT_EQ(OUTPUT_TO_FILE, request.destination);

        for (const char* name : {"Roughing.prn", "Finishing.prn"}) {
            SCOPED_TRACE(name);
            std::string bytes = ReadFile(Work(name));
            EXPECT_TRUE(CrLfLines(bytes));
            EXPECT_EQ(0u, bytes.find(c.head)) << bytes.substr(0, 60);
            ASSERT_GE(bytes.size(), std::string(c.tail).size());
            EXPECT_EQ(c.tail, bytes.substr(bytes.size() - std::string(c.tail).size()));
        }
        EXPECT_EQ(0u, printers.jobs.size());
    }
}

// Contour-line roughing (square 6, up cut) and slope-adaptive contour
// finishing (ball 6, down cut) of the imported box, made on the way and cut
// to NC files through the output job.
TEST_F(PartOutput, ContourPathsAreMadeAndCutToNcFiles) {
    rough->m_pathType = PATH_CONTOUR_UP;
    finish->m_pathType = PATH_CONTOUR_DOWN;
    finish->m_optimizedPitch = 1;
    world.option->m_commandMode = OUTPUT_MODE_NC;
    world.context.SetJapanese(1);
    part->m_cutPositionSet = 0;
    std::remove(Work("Roughing.prn").c_str());
    std::remove(Work("Finishing.prn").c_str());

    RecordingMessageSink sink;
    std::vector<std::string> proposed;
    QueueManualSheet();
    QueueCutDlg(1);
    QueueFileDlg(&proposed);
    QueueFileDlg(&proposed);
    tagOUTPUTREQUEST request = Request();
    ASSERT_EQ(1, part->Cut(request));
    EXPECT_EQ(0u, sink.Count());

    // Both paths hold contours round the box (closed polylines), roughing
    // also its clearing chains.
    for (CCutProc* proc : {static_cast<CCutProc*>(rough), static_cast<CCutProc*>(finish)}) {
        const CGeometry& path = *proc->GetToolPath();
        int closed = 0;
        for (int e = 0; e < path.GetCount(); ++e)
            closed += static_cast<const CGeoPolyline*>(path.GetAt(e))->IsClosed();
        EXPECT_GT(closed, 0) << proc->m_name;
        EXPECT_GT(path.GetCount(), closed) << proc->m_name;
    }
    for (const char* name : {"Roughing.prn", "Finishing.prn"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(Work(name));
        EXPECT_TRUE(CrLfLines(bytes));
        EXPECT_EQ(0u, bytes.find("%\r\nG90\r\nG54\r\n")) << bytes.substr(0, 60);
        EXPECT_NE(std::string::npos, bytes.find("G01")) << "cutting moves";
        EXPECT_EQ("M05\r\n%\r\n", bytes.substr(bytes.size() - 8));
    }
}

// A generated terrain: a height field over 20 x 20 mm, two facets per 1 mm
// cell, heights 0 to 6 mm, clamped at both ends so that it has a level
// plateau and a level floor (a binary STL, as the benchmark terrains).
class TerrainOutput : public PartOutput {
protected:
    static constexpr int kCells = 20;
    static constexpr double kHeight = 6.0;

    static double Vertex(int i, int j) {
        const double x = i, y = j;
        const double h = 0.5 + 0.45 * std::sin(x / 4.0) * std::cos(y / 5.0) + 0.25 * std::sin((x + y) / 7.0);
        return kHeight * std::min(1.0, std::max(0.0, h));
    }

    const char* ModelFileName() const override { return "terrain.stl"; }
    std::string ModelFile() const override {
        std::string bytes(80, ' ');
        bytes.replace(0, 14, "kv4 terrain 20");
        auto put32 = [&bytes](uint32_t v) {
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
        };
        auto putFloat = [&put32](double v) {
            const float f = static_cast<float>(v);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            put32(u);
        };
        put32(2 * kCells * kCells);
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                const CVector a(i, j, Vertex(i, j)), b(i + 1, j, Vertex(i + 1, j)),
                    c(i + 1, j + 1, Vertex(i + 1, j + 1)), d(i, j + 1, Vertex(i, j + 1));
                const CVector* tris[2][3] = {{&a, &b, &c}, {&a, &c, &d}};
                for (const auto& t : tris) {
                    for (int k = 0; k < 3; ++k)  // the reader computes its own normals
                        putFloat(0.0);
                    for (const CVector* v : t) {
                        putFloat(v->x);
                        putFloat(v->y);
                        putFloat(v->z);
                    }
                    bytes.push_back(0);
                    bytes.push_back(0);
                }
            }
        return bytes;
    }

    // The terrain's height over (x, y) of the model (float vertices, as the
    // file holds them), or -inf off the terrain.
    static double TerrainAt(double x, double y) {
        if (x < 0 || y < 0 || x > kCells || y > kCells)
            return -HUGE_VAL;
        const int i = std::min(kCells - 1, static_cast<int>(std::floor(x)));
        const int j = std::min(kCells - 1, static_cast<int>(std::floor(y)));
        const double fx = x - i, fy = y - j;
        static const std::vector<double> heights = [] {
            std::vector<double> v;
            for (int b = 0; b <= kCells; ++b)
                for (int a = 0; a <= kCells; ++a)
                    v.push_back(static_cast<float>(Vertex(a, b)));
            return v;
        }();
        auto z = [](int a, int b) { return heights[b * (kCells + 1) + a]; };
        const double za = z(i, j), zb = z(i + 1, j), zc = z(i + 1, j + 1), zd = z(i, j + 1);
        if (fx >= fy)  // facet a b c
            return za + fx * (zb - za) + fy * (zc - zb);
        return za + fy * (zd - za) + fx * (zc - zd);  // facet a c d
    }

    // Lowest tip height of a flat end mill (ball: ball end mill) of radius r
    // at (x, y) that stays on or above the terrain, from samples of the
    // terrain under the tool: the grid vertices, the lines of the facets'
    // edges and (ball) the faces between them. Samples can only miss the
    // highest touch, so the oracle lies at or below the exact height.
    static double DropOracle(double x, double y, double r, bool ball) {
        double best = -HUGE_VAL;
        auto touch = [&](double qx, double qy) {
            const double d2 = (qx - x) * (qx - x) + (qy - y) * (qy - y);
            if (d2 > r * r)
                return;
            const double h = TerrainAt(qx, qy);
            if (h == -HUGE_VAL)
                return;
            best = std::max(best, ball ? h + std::sqrt(r * r - d2) - r : h);
        };
        const double step = ball ? 0.05 : 0.02;
        for (double gx = std::floor(x - r); gx <= x + r; gx += 1.0)
            for (double gy = std::floor(y - r); gy <= y + r; gy += 1.0)
                touch(gx, gy);
        for (double g = std::floor(x - r); g <= x + r; g += 1.0)
            for (double t = y - r; t <= y + r; t += step)
                touch(g, t);
        for (double g = std::floor(y - r); g <= y + r; g += 1.0)
            for (double t = x - r; t <= x + r; t += step)
                touch(t, g);
        for (double s = std::floor(x - y) - 2 * r; s <= x - y + 2 * r; s += 1.0)  // diagonals x - y = s
            for (double t = y - r; t <= y + r; t += step)
                touch(t + s, t);
        for (int k = 0; k < 720; ++k)
            touch(x + r * std::cos(k * M_PI / 360.0), y + r * std::sin(k * M_PI / 360.0));
        if (ball)
            for (double qx = x - r; qx <= x + r; qx += 0.1)
                for (double qy = y - r; qy <= y + r; qy += 0.1)
                    touch(qx, qy);
        return best;
    }

    // The part's points of an NC program: each line's X, Y, Z (modal), in
    // 0.001 mm, moved back by the output's offsets.
    std::vector<CVector> ProgramPoints(const std::string& bytes, CCutProc* proc) const {
        CVector offset;
        part->GetOriginOffset(offset, proc);
        offset.z -= part->GetUpperDepth(proc);
        std::vector<CVector> points;
        long pos[3] = {0, 0, 0};
        bool seen[3] = {false, false, false};
        std::istringstream in(bytes);
        std::string line;
        while (std::getline(in, line)) {
            bool moved = false;
            for (size_t k = 0; k < line.size(); ++k) {
                const size_t axis = std::string("XYZ").find(line[k]);
                if (axis == std::string::npos)
                    continue;
                pos[axis] = std::strtol(line.c_str() + k + 1, nullptr, 10);
                seen[axis] = true;
                moved = true;
            }
            if (moved && seen[0] && seen[1] && seen[2])
                points.push_back(CVector(pos[0] / 1000.0 - offset.x, pos[1] / 1000.0 - offset.y,
                                         pos[2] / 1000.0 - offset.z));
        }
        return points;
    }
};

// The terrain's part sees it from the top: origin at its lower-left top
// corner, so a model height h lies at h - 6 in the part; its form reaches
// 7 beyond the terrain on every side, so that the tools find stock to clear
// at every level beside it. Contour roughing (square 6,
// allowance 0.5, step-down 2.5, pitch 2) and slope-adaptive contour
// finishing with flat areas and bottom clearing (ball 6, step-down 1, pitch
// 1) are made by Cut and written as NC files. No point of either path or
// program lies below where the tool touches the terrain (a contour point may
// lie up to the raster's fine step and 0.01 beside it), and every level is
// cut.
TEST_F(TerrainOutput, ContourPathsFollowTheTerrainIntoNcFiles) {
    const double kAllowance = 0.5;
    rough->m_pathType = PATH_CONTOUR_UP;
    rough->m_cutParam.cutIn = 2.5;
    rough->m_cutParam.interval = 2.0;
    rough->m_cutParam.margin = kAllowance;
    finish->m_pathType = PATH_CONTOUR_DOWN;
    finish->m_optimizedPitch = 1;
    finish->m_outlineOnly = 0;
    finish->m_cutParam.cutIn = 1.0;
    finish->m_cutParam.interval = 1.0;
    for (int side : {MARGIN_FRONT, MARGIN_BACK, MARGIN_LEFT, MARGIN_RIGHT})
        part->m_margins[side] = 7.0;
    ASSERT_EQ(1, part->BuildFrames());
    for (CCutProc* proc : {static_cast<CCutProc*>(rough), static_cast<CCutProc*>(finish)}) {
        ASSERT_EQ(1, part->FitProcessArea(proc));
        ASSERT_EQ(-7.0, proc->m_corner1.x) << proc->m_name;
        ASSERT_EQ(-kHeight, proc->m_corner1.z) << proc->m_name;
        ASSERT_EQ(0.0, proc->m_corner2.z) << proc->m_name;
    }
    CGeometry* model = part->GetPartModelGeometry();
    ASSERT_NE(nullptr, model);
    model->UpdateBox();
    const TBox<double>& box = model->geometryBox;  // the terrain as read, in its own place
    EXPECT_NEAR(0.0, box.min.x, 1e-9);
    EXPECT_NEAR(0.0, box.min.y, 1e-9);
    EXPECT_NEAR(0.0, box.min.z, 1e-9);
    EXPECT_NEAR(kCells, box.max.x, 1e-9);
    EXPECT_NEAR(kCells, box.max.y, 1e-9);
    EXPECT_NEAR(kHeight, box.max.z, 1e-9);

    world.option->m_commandMode = OUTPUT_MODE_NC;
    world.context.SetJapanese(1);
    part->m_cutPositionSet = 0;
    RecordingMessageSink sink;
    QueueManualSheet();
    QueueCutDlg(1);
    QueueFileDlg(nullptr);
    QueueFileDlg(nullptr);
    tagOUTPUTREQUEST request = Request();
    ASSERT_EQ(1, part->Cut(request));
    EXPECT_EQ(0u, sink.Count());

    const double kTol = 0.01;
    const double kSlack = 0.1 + 0.01;  // fine step of the raster, and 0.01
    // Whether the tool tip at p (part coordinates) keeps clear of the terrain
    // by the allowance, there or at most kSlack beside it.
    auto clear = [&](const CVector& p, double r, bool ball, double allowance) {
        auto ok = [&](double x, double y) {
            return DropOracle(x, y, r, ball) + allowance - kTol <= p.z + kHeight;
        };
        if (ok(p.x, p.y))
            return true;
        for (int k = 0; k < 16; ++k)
            if (ok(p.x + kSlack * std::cos(k * M_PI / 8), p.y + kSlack * std::sin(k * M_PI / 8)))
                return true;
        return false;
    };
    struct Check {
        CCutProc* proc;
        const char* file;
        bool ball;
        double radius;  // the tool grown by the allowance
        double allowance;
        double bottom;
    };
    const Check checks[] = {
        {rough, "Roughing.prn", false, 3.0 + kAllowance, kAllowance, -kHeight + kAllowance},
        {finish, "Finishing.prn", true, 3.0, 0.0, -kHeight}};
    for (const Check& c : checks) {
        SCOPED_TRACE(c.proc->m_name);
        const CGeometry& path = *c.proc->GetToolPath();
        ASSERT_GT(path.GetCount(), 0);

        // The levels: the heights of the polylines that keep one height.
        std::vector<double> levels;
        std::vector<CVector> points;
        for (int e = 0; e < path.GetCount(); ++e) {
            const auto& line = *static_cast<const CGeoPolyline*>(path.GetAt(e));
            bool level = true;
            for (int i = 0; i < line.GetCount(); ++i) {
                points.push_back(line.points[i]);
                level = level && line.points[i].z == line.points[0].z;
            }
            if (level && std::find(levels.begin(), levels.end(), line.points[0].z) == levels.end())
                levels.push_back(line.points[0].z);
        }
        std::sort(levels.rbegin(), levels.rend());
        if (c.proc == rough) {
            // From the top plus the allowance, a step-down apart, to the
            // bottom plus the allowance (not a whole number of steps).
            EXPECT_EQ((std::vector<double>{0.5, -2.0, -4.5, -5.5}), levels);
        } else {
            ASSERT_GE(levels.size(), 6u);
            EXPECT_GE(levels.front(), -1.0);
            EXPECT_EQ(-kHeight, levels.back());  // the last level and its clearing
            for (size_t i = 1; i < levels.size(); ++i)
                EXPECT_LE(levels[i - 1] - levels[i], 1.0 + 1e-9) << "below " << levels[i - 1];
            // Cut from the top down, each level once, until the bottom.
            double previous = HUGE_VAL;
            for (int e = 0; e < path.GetCount() && previous > -kHeight; ++e) {
                const auto& line = *static_cast<const CGeoPolyline*>(path.GetAt(e));
                EXPECT_LE(line.points[0].z, previous) << "polyline " << e;
                previous = line.points[0].z;
            }
        }

        const std::string bytes = ReadFile(Work(c.file));
        EXPECT_TRUE(CrLfLines(bytes));
        EXPECT_EQ(0u, bytes.find("%\r\nG90\r\nG54\r\n")) << bytes.substr(0, 60);
        const std::vector<CVector> program = ProgramPoints(bytes, c.proc);
        ASSERT_GT(program.size(), points.size() / 2);
        for (double z : levels) {
            const bool cut = std::any_of(program.begin(), program.end(),
                                         [z](const CVector& p) { return std::fabs(p.z - z) < 0.0006; });
            EXPECT_TRUE(cut) << "no move at the level " << z;
        }

        // Path and program against the terrain; the drop oracle is slow, so
        // every k-th point.
        const std::vector<CVector>* sets[] = {&points, &program};
        for (const std::vector<CVector>* set : sets) {
            const size_t k = std::max<size_t>(1, set->size() / 1500);
            int bad = 0, touching = 0;
            for (size_t i = 0; i < set->size(); i += k) {
                const CVector& p = (*set)[i];
                // Touching: the tool's height there lies between the terrain's
                // touches at the point and up to kSlack beside it.
                double lo = HUGE_VAL, hi = -HUGE_VAL;
                for (int n = 0; n < 5; ++n) {
                    const double x = p.x + (n == 0 ? 0.0 : kSlack * std::cos(n * M_PI / 2));
                    const double y = p.y + (n == 0 ? 0.0 : kSlack * std::sin(n * M_PI / 2));
                    const double touch = DropOracle(x, y, c.radius, c.ball) + c.allowance - kHeight;
                    lo = std::min(lo, touch);
                    hi = std::max(hi, touch);
                }
                if (lo <= p.z + 0.02 && p.z - 0.02 <= hi)
                    ++touching;
                EXPECT_GE(p.z, c.bottom - 0.0006) << "at (" << p.x << ", " << p.y << ")";
                if (!clear(p, c.radius, c.ball, c.allowance) && ++bad <= 5)
                    ADD_FAILURE() << (set == &points ? "path" : "program") << " point (" << p.x << ", " << p.y
                                  << ", " << p.z << ") below the terrain: touch at "
                                  << DropOracle(p.x, p.y, c.radius, c.ball) + c.allowance - kHeight;
            }
            EXPECT_EQ(0, bad);
            EXPECT_GT(touching, 100) << "points where the tool touches the terrain";
        }
    }
}

TEST_F(PartOutput, CutToTheMachineStopsForTheToolAndSendsTheSameBytes) {
    // First to files, as the reference.
    QueueManualSheet();
    QueueCutDlg(1);
    QueueFileDlg(nullptr);
    QueueFileDlg(nullptr);
    tagOUTPUTREQUEST files = Request();
    ASSERT_EQ(1, part->Cut(files));

    // Then to the queue: the remembered choice shows, the user unticks it.
    std::vector<int> stops;
    CCutProgDlg* seen = nullptr;
    struct Watch : CHeadlessBackend {
        std::vector<int>* stops;
        CCutProgDlg** seen;
        int answered = 0;
        IDialogBackend* previous = nullptr;
        std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override {
            if (auto* dlg = dynamic_cast<CCutProgDlg*>(&dialog))
                *seen = dlg;
            return CHeadlessBackend::CreateModeless(dialog, parent);
        }
        void PumpMessages() override {
            CCutProgDlg* dlg = *seen;
            CHeadlessHost* host = dlg ? HeadlessHostOf(*dlg) : nullptr;
            if (!host || !dlg->IsWaiting() || dlg->GetWaitCount() == answered)
                return;
            answered = dlg->GetWaitCount();
            stops->push_back(dlg->GetMessageCtrl()->GetState());
            host->Click(IDOK);
        }
    } watch;
    watch.stops = &stops;
    watch.seen = &seen;
    watch.previous = SetDialogBackend(&watch);
    watch.QueueDialogScript([](CHeadlessHost& host) {
        EXPECT_EQ(1, host.GetCheck(IDC_CUT_TOFILE));  // as left by the last Cut
        host.Click(IDC_CUT_TOFILE);
        host.Click(IDOK);
    });
    RecordingMessageSink sink;
    tagOUTPUTREQUEST machine = Request();
    int result = part->Cut(machine);
    SetDialogBackend(watch.previous);
    ASSERT_EQ(1, result);
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(0, world.context.Settings().OutputToFile);
    // Start, the tool change between the two processes, the end.
    EXPECT_EQ((std::vector<int>{CUTSTATE_START, CUTSTATE_TOOL_CHANGE, CUTSTATE_DONE}), stops);

    ASSERT_EQ(2u, printers.jobs.size());
    EXPECT_EQ(kPrinter, printers.jobs[0]->printer);  // the whole queue name
    EXPECT_EQ("Roughing", printers.jobs[0]->title);
    EXPECT_EQ("Finishing", printers.jobs[1]->title);
    EXPECT_TRUE(printers.jobs[0]->finished);
    // The queue gets the writer's lines with bare line feeds, the files the
    // same lines with CR LF.
    EXPECT_TRUE(WithCrLf(printers.jobs[0]->bytes) == ReadFile(Work("Roughing.prn")));
    EXPECT_TRUE(WithCrLf(printers.jobs[1]->bytes) == ReadFile(Work("Finishing.prn")));
    EXPECT_EQ(std::string::npos, printers.jobs[0]->bytes.find('\r'));
}

TEST_F(PartOutput, PreviewWritesTheSimulatorFileAndStartsTheSimulator) {
    std::vector<std::string> launched;
    SimulatorLauncher previous =
        SetSimulatorLauncher([&](const std::string& program, const std::string& file) {
            launched.push_back(program + " " + file);
            return 1;
        });
    part->m_cutPositionSet = 1;
    ASSERT_EQ(1, part->SelectProcess(finish));
    tagOUTPUTREQUEST request = Request(OUTPUT_TO_SIMULATOR);
    request.printerName.clear();
    request.outputName = MakeSimulatorTempFile();
    ASSERT_FALSE(request.outputName.empty());
    struct stat st;
    ASSERT_EQ(0, stat(request.outputName.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777u);
    ASSERT_EQ(0, stat(GetFolderPart(request.outputName).c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777u);

    RecordingMessageSink sink;
    ASSERT_EQ(1, part->Cut(request));  // no dialog: only the selected process, made on the way
    EXPECT_TRUE(rough->GetToolPath()->IsEmpty());
    EXPECT_EQ(1, LaunchSimulator("/opt/simulator/bin/sim", request.outputName));
    EXPECT_EQ(std::vector<std::string>{"/opt/simulator/bin/sim " + request.outputName}, launched);

    std::string bytes = ReadFile(request.outputName);
    EXPECT_TRUE(CrLfLines(bytes));
    EXPECT_EQ(0u,
              bytes.find("Veltor integrated tool path data\r\nAPP_NAME = Carvenna 4\r\nDOC_NAME = Box\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("MATERIAL = Chemical wood\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("NEWWORKPIECE = 0\r\n"));  // surface 1 was the last one
    size_t body = bytes.find("End of Header\r\n");
    ASSERT_NE(std::string::npos, body);
    EXPECT_EQ(body + 15, bytes.find(";;^IN;"));

    RemoveSimulatorTempFile(request.outputName);
    EXPECT_EQ(0, FileExists(request.outputName));
    EXPECT_EQ(0, FileExists(GetFolderPart(request.outputName)));
    SetSimulatorLauncher(previous);
}

TEST_F(PartOutput, ToolChangerMustHoldEveryTool) {
    world.option->m_hasAtc = 1;
    world.option->m_atcId = 1;
    CMagazine& magazine = *world.info.GetMagazine();
    magazine.Resize(4);
    magazine.m_stockerCount = 4;
    magazine.GetStockers()->SetToolName(2, "Square 6");
    magazine.GetStockers()->SetToolName(3, "ball 6");  // names compare exactly
    part->m_cutPositionSet = 1;

    RecordingMessageSink sink;
    tagOUTPUTREQUEST request = Request();
    EXPECT_EQ(0, part->Cut(request));
    EXPECT_EQ(std::vector<unsigned>{3030}, sink.Ids());
    EXPECT_NE(std::string::npos, sink.Messages().at(0).request.text.find("[Ball 6]"));

    // With both tools the check passes and the Cut dialog comes (cancelled here).
    magazine.GetStockers()->SetToolName(3, "Ball 6");
    sink.Clear();
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) { host.Click(IDCANCEL); });
    EXPECT_EQ(0, part->Cut(request));
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(PartOutput, CancelledOrEmptyOutputsWriteNothing) {
    part->m_cutPositionSet = 1;
    // Every process of the side disabled: refused before any dialog.
    rough->m_enabled = 0;
    finish->m_enabled = 0;
    tagOUTPUTREQUEST request = Request();
    EXPECT_EQ(0, part->Cut(request));
    EXPECT_EQ(0, part->OutputToFiles(request));
    EXPECT_EQ(0, part->OutputToMachine(request));
    finish->m_enabled = 1;

    // The cutting-position sheet cancelled: nothing set.
    part->m_cutPositionSet = 0;
    QueueManualSheet(IDCANCEL);
    EXPECT_EQ(0, part->Cut(request));
    EXPECT_EQ(0, part->m_cutPositionSet);
    EXPECT_TRUE(Same(part->m_cutPosition.tablePosition, CVector()));
    part->m_cutPositionSet = 1;

    // A file output cancelled while it writes: no success, no message, no file.
    struct CancelWhileWriting : CHeadlessBackend {
        CDialog* progress = nullptr;
        IDialogBackend* previous = nullptr;
        std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override {
            if (dynamic_cast<CMyProgDlg*>(&dialog))
                progress = &dialog;
            return CHeadlessBackend::CreateModeless(dialog, parent);
        }
        void PumpMessages() override {
            if (CHeadlessHost* host = progress ? HeadlessHostOf(*progress) : nullptr)
                host->Click(IDCANCEL);
        }
    } cancel;
    cancel.previous = SetDialogBackend(&cancel);
    finish->m_name = "../../etc/Finishing";  // a name is never a way out of the workspace
    std::vector<std::string> proposed;
    cancel.QueueDialogScript([&](CHeadlessHost& host) {
        host.Click(IDC_CUT_TOFILE);
        host.Click(IDOK);
    });
    cancel.QueueDialogScript([&](CHeadlessHost& host) {
        proposed.push_back(host.GetText(IDC_OUTPUTFILE_PATH));
        host.Click(IDOK);
    });
    RecordingMessageSink sink;
    int result = part->Cut(request);
    SetDialogBackend(cancel.previous);
    EXPECT_EQ(0, result);
    EXPECT_EQ(0u, sink.Count());
    ASSERT_EQ(1u, proposed.size());
    EXPECT_EQ(Work(".._.._etc_Finishing.prn"), proposed[0]);
    EXPECT_EQ(0, FileExists(proposed[0]));
}

// A flat part's tool-up heights are measured from the top of its model
// turned to the process's surface. When that turned model cannot be made
// (memory runs out while it is copied) the process is refused with its
// message and nothing goes out; without the fault the same output is made.
TEST_F(PartOutput, NoModelTopRefusesTheProcessAndSendsNothing) {
    part->m_cutPositionSet = 1;
    ASSERT_EQ(1, part->CreateToolPath(finish));
    for (const int destination : {OUTPUT_TO_FILE, OUTPUT_TO_PRINTER}) {
        SCOPED_TRACE(destination);
        printers.jobs.clear();
        tagOUTPUTREQUEST request = Request(destination);
        request.outputName = dir.Path() + "/refused.prn";
        RecordingMessageSink sink;
        const AllocationFailureHook previous = SetAllocationFailureHook([] { return 1; });
        const int result = part->OutputProcess(finish, request, nullptr, 1);
        SetAllocationFailureHook(previous);
        EXPECT_EQ(0, result);
        ASSERT_FALSE(sink.Ids().empty());
        EXPECT_EQ(20102u, sink.Ids().back()) << "refused for the model top, not as a failed output";
        EXPECT_NE(std::string::npos, sink.Messages().back().request.text.find("[Finishing]"));
        EXPECT_EQ(0, FileExists(request.outputName));
        EXPECT_EQ(0u, printers.jobs.size());

        sink.Clear();
        EXPECT_EQ(1, part->OutputProcess(finish, request, nullptr, 1));
        EXPECT_EQ(0u, sink.Count());
        EXPECT_EQ(destination == OUTPUT_TO_FILE ? 1 : 0, FileExists(request.outputName));
        EXPECT_EQ(destination == OUTPUT_TO_PRINTER ? 1u : 0u, printers.jobs.size());
        std::remove(request.outputName.c_str());
    }
}

TEST_F(PartOutput, RotaryCutPositionFlows) {
    world.AddRotary(20.0, 1);
    part->m_surfaceCount = 1;
    part->m_originCode = 2;

    // Indexed work: the wizard starts at the position page with the model's
    // size as work size, and hands its values back on Finish.
    CVector shownWork;
    int startPage = -1;
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& sheet) {
        auto* wizard = dynamic_cast<CRotaryCutPositionSheet*>(&sheet);
        ASSERT_NE(nullptr, wizard);
        startPage = sheet.GetActiveIndex();
        shownWork = wizard->m_workSizePage.m_workSize;
        EXPECT_EQ(2, wizard->m_position0Page.m_originCode);
        wizard->m_position0Page.m_y = 1500;
        wizard->m_position90Page.m_z = 4200;
        wizard->m_upperDepthPage.m_upperDepth = 2.5;
        wizard->m_toolUpHeightPage.m_toolUpHeight = 7.0;
        wizard->m_position0Page.m_originCode = 9;  // not taken back
        wizard->m_position0Page.UpdateData(0);     // the open page reads its fields back
        sheet.SetWizardButtons(PSWIZB_FINISH);
        ClickSheetButton(sheet, ID_WIZFINISH);
    });
    EXPECT_EQ(1, part->EditCutPosition());
    EXPECT_EQ(1, startPage);
    EXPECT_TRUE(Same(shownWork, CVector(40, 30, 10)));
    EXPECT_TRUE(Same(part->m_cutPosition.workSize, CVector(40, 30, 10)));
    EXPECT_EQ(1500, part->m_cutPosition.reference0.y);
    EXPECT_EQ(4200, part->m_cutPosition.reference90.z);
    EXPECT_EQ(2.5, part->m_cutPosition.upperDepth);
    EXPECT_EQ(7.0, part->m_cutPosition.rotaryToolUp);
    EXPECT_EQ(2, part->m_originCode);
    EXPECT_EQ(1, part->m_cutPositionSet);

    // A work size already set is shown as stored; Cancel changes nothing.
    part->m_cutPosition.workSize = CVector(50, 40, 20);
    part->m_cutPositionSet = 0;
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& sheet) {
        auto* wizard = dynamic_cast<CRotaryCutPositionSheet*>(&sheet);
        ASSERT_NE(nullptr, wizard);
        EXPECT_TRUE(Same(wizard->m_workSizePage.m_workSize, CVector(50, 40, 20)));
        wizard->m_toolUpHeightPage.m_toolUpHeight = 99.0;
        ClickSheetButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(0, part->EditCutPosition());
    EXPECT_EQ(7.0, part->m_cutPosition.rotaryToolUp);
    EXPECT_EQ(0, part->m_cutPositionSet);

    // Cylindrical work: nothing to ask without an enabled cylindrical process.
    part->m_rotaryMode = 1;
    EXPECT_EQ(1, part->EditCutPosition());
    EXPECT_EQ(1, part->m_cutPositionSet);
    finish->m_cylindrical = 1;
    part->m_cutPositionSet = 0;
    // The dialog shows the height from the axis and hands it back from the
    // model's circumscribed circle.
    const double radius = MaxRadiusAboutX(*part->GetPartModelGeometry());
    QueueOk<CToolUpHeightCylDlg>([this, radius](CToolUpHeightCylDlg& dlg) {
        EXPECT_NEAR(7.0 + radius, dlg.m_toolUpHeight, 1e-9);
        EXPECT_EQ(part->GetPartModelGeometry(), dlg.m_partGeometry);
        dlg.m_toolUpHeight = radius + 3.0;
        dlg.UpdateData(0);
    });
    EXPECT_EQ(1, part->EditCutPosition());
    EXPECT_NEAR(3.0, part->m_cutPosition.rotaryToolUp, 0.006);  // shown with 2 decimals
    finish->m_enabled = 0;
    EXPECT_EQ(1, part->EditCutPosition());  // a disabled one asks nothing
}

TEST_F(PartOutput, SettingsFollowProcessMachineAndCuttingPosition) {
    world.AddTool(21, "Drill 3", TOOL_DRILL, 3.0);
    auto drillOwned = std::make_unique<CDrillProc>("Drilling");
    drillOwned->m_toolName = "Drill 3";
    drillOwned->m_cutParam.cutIn = 1.0;
    CDrillProc* drill = drillOwned.get();
    part->GetProcesses()->Add(drillOwned.release());
    part->m_cutPosition.toolUpHeight = 5.0;
    part->m_cutPosition.topEdgeDepth = 2.0;
    part->m_cutPosition.tablePosition = CVector(100, 50, 0);
    part->m_workCoordinate = 3;
    const double workZ = world.machine->m_workZ;

    struct Row {
        const char* what;
        CCutProc* proc;
        std::function<void()> setUp;
        int destination;
        double clearance, approach, zShift, xySpeed, boxTop;
        int boxValid, referenceReturn, legacy;
    };
    const double top = rough->m_corner2.z;
    const std::vector<Row> rows = {
        {"roughing: approach is tool-up plus cutting-in", rough, nullptr, OUTPUT_TO_PRINTER, 5, 10, -2, 30,
         top, 1, 1, 0},
        {"roughing from the workpiece top", rough, [&] { rough->m_cutFromTop = 1; }, OUTPUT_TO_FILE, 5, 10,
         -2, 30, top + 2, 1, 1, 0},
        {"finishing comes down to the roughing margin", finish, nullptr, OUTPUT_TO_PRINTER, 5, 5.5, -2, 30,
         finish->m_corner2.z, 1, 1, 0},
        {"finishing without a margin left starts at the work area's top", finish,
         [&] { rough->m_cutParam.margin = 0.0; }, OUTPUT_TO_PRINTER, 5, workZ, -2, 30, finish->m_corner2.z, 1,
         1, 0},
        {"drilling at the machine's XY speed, no shift, no box", drill, nullptr, OUTPUT_TO_PRINTER, 5, 6, 0,
         85, 0, 0, 1, 0},
        {"preview: no reference return", finish, nullptr, OUTPUT_TO_SIMULATOR, 5, 5.5, -2, 30,
         finish->m_corner2.z, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        rough->m_cutFromTop = 0;
        rough->m_cutParam.margin = 0.5;
        if (row.setUp)
            row.setUp();
        tagOUTPUTREQUEST request = Request(row.destination);
        request.outputName = "name";
        OutputSettings s;
        ASSERT_EQ(1, FillProcessOutputSettings(*part, row.proc, request, 0, s));
        EXPECT_EQ(row.clearance, s.clearanceHeight);
        EXPECT_DOUBLE_EQ(row.approach, s.approachDistance);
        EXPECT_EQ(row.zShift, s.zShift);
        EXPECT_EQ(row.xySpeed, s.xySpeed);
        EXPECT_EQ(row.boxValid, s.cutBox.valid);
        if (row.boxValid) {
            EXPECT_EQ(row.boxTop, s.cutBox.max.z);
        }
        EXPECT_EQ(row.referenceReturn, s.referenceReturn);
        EXPECT_EQ(row.legacy, s.legacyCommands);
        EXPECT_EQ(kPrinter, s.printerName);
        EXPECT_EQ(row.destination, s.destination);
        EXPECT_EQ(0, s.toolNumber);
        EXPECT_EQ(0, s.returnTool);
        EXPECT_EQ(3, s.workCoordinate);
        EXPECT_EQ(0, s.rotaryAxis);
        EXPECT_EQ(0.0, s.rotaryAngle);
        EXPECT_TRUE(Same(s.originOffset, CVector(100, 50, 0)));
    }

    // A tool changer: the stocker of the tool and its length offset.
    world.option->m_hasAtc = 1;
    world.option->m_atcId = 1;
    CMagazine& magazine = *world.info.GetMagazine();
    magazine.Resize(4);
    magazine.m_stockerCount = 4;
    magazine.GetStockers()->SetToolName(3, "Ball 6");
    magazine.GetStockers()->SetToolLenOffset(3, 7);
    OutputSettings changer;
    tagOUTPUTREQUEST request = Request();
    ASSERT_EQ(1, FillProcessOutputSettings(*part, finish, request, 1, changer));
    EXPECT_EQ(3, changer.toolNumber);
    EXPECT_EQ(7, changer.toolOffsetNumber);
    EXPECT_EQ(1, changer.returnTool);
}

// The span the processes need on each axis, from their areas: they share
// one origin, so the spans of the union count.
CVector NeededSpan(const std::vector<const CCutProc*>& procs) {
    CVector lo = procs[0]->m_corner1;
    CVector hi = procs[0]->m_corner2;
    for (const CCutProc* p : procs) {
        lo = CVector(std::min(lo.x, p->m_corner1.x), std::min(lo.y, p->m_corner1.y),
                     std::min(lo.z, p->m_corner1.z));
        hi = CVector(std::max(hi.x, p->m_corner2.x), std::max(hi.y, p->m_corner2.y),
                     std::max(hi.z, p->m_corner2.z));
    }
    return CVector(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z);
}

TEST_F(PartOutput, CutBeyondTheTravelAsksFirstAndCancelWritesNothing) {
    part->m_cutPositionSet = 1;
    part->m_cutPosition.tablePosition = CVector(100, 50, 0);
    ASSERT_EQ(0, rough->m_cutFromTop);
    const CVector need = NeededSpan({rough, finish});
    ASSERT_GT(need.z, 0.0);

    // The programs as the road writes them, without the check in front.
    auto reference = [&](CCutProc* proc) {
        tagOUTPUTREQUEST request = Request(OUTPUT_TO_FILE);
        request.outputName = dir.Path() + "/reference.prn";
        if (proc->GetToolPath()->IsEmpty()) {
            EXPECT_EQ(1, part->CreateToolPath(proc));
        }
        EXPECT_EQ(1, part->OutputProcess(proc, request, nullptr, 1));
        const std::string bytes = ReadFile(request.outputName);
        EXPECT_NE(std::string::npos, bytes.find("\r\n"));
        return bytes;
    };

    struct Row {
        const char* what;
        CVector over;          // the travel is the need minus this
        const char* overruns;  // the lines of the message; empty: no message
    } rows[] = {
        {"fits exactly", CVector(0, 0, 0), ""},
        {"X by 0.001 mm", CVector(0.001, 0, 0), "X: %.3f mm needed, %.3f mm of travel, 0.001 mm over\n"},
        {"X by 30 mm", CVector(30, 0, 0), "X: %.3f mm needed, %.3f mm of travel, 30.000 mm over\n"},
        {"Y by 0.001 mm", CVector(0, 0.001, 0), "Y: %.3f mm needed, %.3f mm of travel, 0.001 mm over\n"},
        {"Y by 30 mm", CVector(0, 30, 0), "Y: %.3f mm needed, %.3f mm of travel, 30.000 mm over\n"},
        {"Z by 0.001 mm", CVector(0, 0, 0.001), "Z: %.3f mm needed, %.3f mm of travel, 0.001 mm over\n"},
        {"Z by 30 mm", CVector(0, 0, 30), "Z: %.3f mm needed, %.3f mm of travel, 30.000 mm over\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        world.machine->m_workX = need.x - row.over.x;
        world.machine->m_workY = need.y - row.over.y;
        world.machine->m_workZ = need.z - row.over.z;
        const std::string expectedRough = reference(rough);
        const std::string expectedFinish = reference(finish);
        const bool asks = row.overruns[0] != 0;
        std::string text;
        if (asks) {
            const int axis = row.over.x > 0 ? 0 : row.over.y > 0 ? 1 : 2;
            const double needed[3] = {need.x, need.y, need.z};
            const double travel[3] = {world.machine->m_workX, world.machine->m_workY, world.machine->m_workZ};
            text = FormatC(row.overruns, needed[axis], travel[axis]);
        }

        for (int answer : {IDCANCEL, IDOK}) {
            if (!asks && answer == IDCANCEL)
                continue;
            SCOPED_TRACE(answer == IDOK ? "OK" : "Cancel");
            std::remove(Work("Roughing.prn").c_str());
            std::remove(Work("Finishing.prn").c_str());
            printers.jobs.clear();
            DefaultHeadlessBackend().ClearScripts();
            RecordingMessageSink sink;
            if (asks)
                sink.Answer(answer);
            QueueCutDlg(1);
            QueueFileDlg(nullptr);
            QueueFileDlg(nullptr);
            tagOUTPUTREQUEST request = Request();
            EXPECT_EQ(answer == IDOK ? 1 : 0, part->Cut(request));
            if (asks) {
                ASSERT_EQ(1u, sink.Count());
                const MessageRequest& shown = sink.Messages()[0].request;
                EXPECT_EQ(20100u, shown.id);
                EXPECT_EQ(unsigned(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2), shown.type);
                EXPECT_NE(std::string::npos, shown.text.find(text)) << shown.text;
                EXPECT_NE(std::string::npos, shown.text.find("divide it into parts")) << shown.text;
            } else {
                EXPECT_EQ(0u, sink.Count());
            }
            if (answer == IDCANCEL) {
                EXPECT_FALSE(FileExists(Work("Roughing.prn")));
                EXPECT_FALSE(FileExists(Work("Finishing.prn")));
            } else {
                EXPECT_TRUE(ReadFile(Work("Roughing.prn")) == expectedRough);
                EXPECT_TRUE(ReadFile(Work("Finishing.prn")) == expectedFinish);
            }
            EXPECT_EQ(0u, printers.jobs.size());
        }
    }

    // The queue is guarded alike: Cancel sends no job.
    world.machine->m_workZ = need.z - 30;
    DefaultHeadlessBackend().ClearScripts();
    RecordingMessageSink sink{IDCANCEL};
    QueueCutDlg(0);
    tagOUTPUTREQUEST request = Request();
    EXPECT_EQ(0, part->Cut(request));
    EXPECT_EQ(std::vector<unsigned>{20100u}, sink.Ids());
    EXPECT_EQ(0u, printers.jobs.size());
}

TEST_F(PartOutput, TravelOfARotaryPartCountsLengthsNotTheTurn) {
    world.AddRotary(20.0, 1);
    part->m_rotaryMode = 1;
    part->m_cutPosition.reference0 = {500, 300, 800};
    part->m_cutPosition.reference90 = {1000, 200, 3000};
    // A cylindrical finishing: X along the axis, Y the turn in degrees, Z
    // the depth below the largest radius.
    finish->m_cylindrical = 1;
    finish->m_corner1 = CVector(-5, 0, 6);
    finish->m_corner2 = CVector(45, 360, 16);
    world.machine->m_workX = 50;
    world.machine->m_workY = 100;  // less than 360: the turn is no length
    world.machine->m_workZ = 10;
    {
        RecordingMessageSink sink;
        EXPECT_EQ(1, part->CheckTravel({finish}));
        EXPECT_EQ(0u, sink.Count());
    }
    world.machine->m_workX = 20;
    world.machine->m_workZ = 9;
    RecordingMessageSink sink{IDCANCEL};
    EXPECT_EQ(0, part->CheckTravel({finish}));
    ASSERT_EQ(1u, sink.Count());
    const std::string& text = sink.Messages()[0].request.text;
    EXPECT_NE(std::string::npos, text.find("X: 50.000 mm needed, 20.000 mm of travel, 30.000 mm over\n"));
    EXPECT_EQ(std::string::npos, text.find("Y:"));
    EXPECT_NE(std::string::npos, text.find("Z: 10.000 mm needed, 9.000 mm of travel, 1.000 mm over\n"));
}

TEST_F(PartOutput, RotaryUnitTurnsTheSurfaceUpAndPlacesItByTheReferencePositions) {
    world.AddRotary(20.0, 1);
    world.info.GetCurrentRotary()->rotaryAxis = 1;
    part->m_surfaceCount = 4;
    part->m_originCode = 0;
    part->m_cutPosition.rotaryToolUp = 4.0;
    part->m_cutPosition.workSize = CVector(50, 40, 20);
    part->m_cutPosition.reference0 = {500, 300, 800};     // p = (5, 3, 8) mm
    part->m_cutPosition.reference90 = {1000, 200, 3000};  // q = (10, 2, 30) mm
    CVector m;
    part->GetModelSize(m, 1);
    ASSERT_TRUE(Same(m, CVector(40, 30, 10)));

    struct Row {
        int surface;
        double angle, upperDepth;
        CVector offset;
    };
    // Upper depth: surfaces 1, 2 (w.z - m.z) / 2; surface 3 w.y - b + a;
    // surface 4 b - (a + m.y); a = p.y, b = q.z. Offsets by surface.
    const Row rows[] = {
        {1, 0, 5, CVector(5, 3, 8)},
        {2, 180, 5, CVector(5, -(30 + 3), 20 - 8)},
        {3, 270, 40 - 30 + 3, CVector(10, -(2 + 10), 40 - 30)},
        {4, 90, 30 - (3 + 30), CVector(10, 2, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.surface);
        finish->m_cutSide = row.surface;
        EXPECT_DOUBLE_EQ(row.upperDepth, part->GetUpperDepth(finish));
        CVector offset;
        part->GetOriginOffset(offset, finish);
        EXPECT_TRUE(Same(offset, row.offset));
        OutputSettings s;
        tagOUTPUTREQUEST request = Request();
        ASSERT_EQ(1, FillProcessOutputSettings(*part, finish, request, 1, s));
        EXPECT_EQ(row.angle, s.rotaryAngle);
        EXPECT_EQ(1, s.rotaryAxis);
        EXPECT_EQ(4.0, s.clearanceHeight);
        EXPECT_DOUBLE_EQ(-row.upperDepth, s.zShift);
    }
    // Surfacing never has an upper depth; surfaces 5 and 6 cannot be turned up.
    auto surfacing = std::make_unique<CSurfProc>("s");
    EXPECT_EQ(0.0, part->GetUpperDepth(surfacing.get()));
    finish->m_cutSide = 5;
    OutputSettings s;
    tagOUTPUTREQUEST request = Request();
    EXPECT_EQ(0, FillProcessOutputSettings(*part, finish, request, 1, s));
}

// The part's stock 8 mm wider than the model on every side with walls
// leaning out by 20 degrees, the roughing process fitted to it.
void SlopeTheForm(CDivPart& part) {
    for (int i = MARGIN_FRONT; i <= MARGIN_RIGHT; ++i)
        part.m_margins[i] = 8.0;
    ASSERT_EQ(1, part.BuildFrames());
    CModelFrame* frame = part.GetFrame(1);
    ASSERT_NE(nullptr, frame);
    frame->m_slope = 20.0;
    ASSERT_EQ(1, frame->BuildDisplayFrame(nullptr));
    part.FitProcessAreas();
}

TEST_F(PartOutput, RoughingByLayersClearsTheSlopedFormBeforeEachLayer) {
    SlopeTheForm(*part);
    finish->m_enabled = 0;
    const Mode modes[] = {{"qpl1", OUTPUT_MODE_QPL1}, {"nc", OUTPUT_MODE_NC}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.suffix);
        world.option->m_commandMode = mode.commandMode;
        world.context.SetJapanese(mode.commandMode == OUTPUT_MODE_NC);
        std::string programs[2];
        for (int sloped = 0; sloped < 2; ++sloped) {
            part->GetFrame(1)->m_slope = sloped ? 20.0 : 0.0;
            ASSERT_EQ(1, part->GetFrame(1)->BuildDisplayFrame(nullptr));
            part->m_cutPositionSet = 0;
            std::remove(Work("Roughing.prn").c_str());
            RecordingMessageSink sink;
            QueueManualSheet();
            QueueCutDlg(1);
            QueueFileDlg(nullptr);
            tagOUTPUTREQUEST request = Request();
            ASSERT_EQ(1, part->Cut(request));
            EXPECT_EQ(0u, sink.Count());
            programs[sloped] = ReadFile(Work("Roughing.prn"));
        }
        ExpectGolden(std::string("part_roughing_layers_form_") + mode.suffix + ".prn", programs[1]);
        // Vertical walls leave no band to clear; the sloped ones add passes.
        EXPECT_GT(programs[1].size(), programs[0].size());
    }
}

TEST_F(PartOutput, StoredContourRoughingFromAProjectFileStartsWithThePrePass) {
    // A contour-line roughing path as a project file stores it (two levels
    // round the model, the first one cutting-in amount below the stock top,
    // which lies 2 mm above the model), read back and cut.
    SlopeTheForm(*part);
    finish->m_enabled = 0;
    rough->m_pathType = 31;
    rough->m_cutFromTop = 1;
    CGeometry* path = rough->GetToolPath();
    for (double z : {-3.0, -8.0}) {
        auto ring = std::make_unique<CGeoPolyline>();
        for (const CVector& p : {CVector(-3.5, -3.5, z), CVector(43.5, -3.5, z), CVector(43.5, 33.5, z),
                                 CVector(-3.5, 33.5, z), CVector(-3.5, -3.5, z)})
            ring->points.Add(p);
        ASSERT_EQ(1, path->Add(ring.get()));
        ring.release();
    }
    path->UpdateBox();
    const std::string file = dir.File("contours.kvs");
    ASSERT_EQ(1, SaveProjectFile(world.project, file));

    RecordingMessageSink sink;
    std::unique_ptr<CProject> loaded = OpenProjectFile(file);
    ASSERT_NE(nullptr, loaded);
    world.context.SetProject(loaded.get());
    struct Restore {
        ProcWorld& world;
        ~Restore() { world.context.SetProject(&world.project); }
    } restore{world};
    CDivPart* again = loaded->GetModel()->GetPart(0);
    CCutProc* stored = again->GetProcesses()->GetAt(0);
    ASSERT_EQ(31, stored->m_pathType);
    ASSERT_EQ(2, stored->GetToolPath()->GetCount());

    const Mode modes[] = {{"qpl1", OUTPUT_MODE_QPL1}, {"nc", OUTPUT_MODE_NC}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.suffix);
        world.option->m_commandMode = mode.commandMode;
        world.context.SetJapanese(mode.commandMode == OUTPUT_MODE_NC);
        again->m_cutPositionSet = 0;
        std::remove(Work("Roughing.prn").c_str());
        DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& sheet) {
            auto* manual = dynamic_cast<CManualCutPositionSheet*>(&sheet);
            ASSERT_NE(nullptr, manual) << "another sheet than the manual one";
            manual->m_xyPage.m_modelPosition = CVector(100, 50, 0);
            manual->m_xyPage.UpdateData(0);  // the page reads its fields back on OK
            manual->m_zPage.m_toolUpHeight = 5.0;
            manual->m_zPage.m_topEdgeDepth = 2.0;
            ClickSheetButton(sheet, IDOK);
        });
        QueueCutDlg(1);
        QueueFileDlg(nullptr);
        tagOUTPUTREQUEST request = Request();
        ASSERT_EQ(1, again->Cut(request));
        EXPECT_EQ(0u, sink.Count());
        ExpectGolden(std::string("part_roughing_contours_form_") + mode.suffix + ".prn",
                     ReadFile(Work("Roughing.prn")));
    }
}

}  // namespace

}  // namespace part_output_test
