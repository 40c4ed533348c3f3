// Tool-path runs of a part: what a process hands to the generators (the
// parameter block and the cutter), the progress window that names it, the
// drilling road, the runs over a side's processes with their failures, and
// finishing runs over an imported hemisphere checked against the exact
// height of a ball, a corner-radius and a conical cutter resting on a
// sphere.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/MyProgDlg.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/CutAreaForm.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/DivPartPaths.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/Hemisphere.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "toolpath/SphereDrops.h"
#include "toolpath/ToolShape.h"

namespace {

// The headless backend with an eye on the progress windows: it keeps the
// last one made, notes its text whenever the run pumps messages and can
// press its Cancel at the n-th pump.
class WatchingBackend : public CHeadlessBackend {
public:
    WatchingBackend() { m_previous = SetDialogBackend(this); }
    ~WatchingBackend() override { SetDialogBackend(m_previous); }

    std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override {
        m_dialog = &dialog;
        ++windows;
        return CHeadlessBackend::CreateModeless(dialog, parent);
    }
    void PumpMessages() override {
        ++pumps;
        CHeadlessHost* host = m_dialog ? HeadlessHostOf(*m_dialog) : nullptr;
        if (!host)
            return;
        text = host->GetText(IDC_MYPROG_TEXT);
        if (cancelAtPump > 0 && pumps >= cancelAtPump)
            host->Click(IDCANCEL);
    }

    int windows = 0;
    int pumps = 0;
    int cancelAtPump = 0;
    std::string text;

private:
    IDialogBackend* m_previous = nullptr;
    CDialog* m_dialog = nullptr;
};

// ProcWorld with a folder for model files and the margins of new parts at zero.
class PathWorld : public ProcWorld {
public:
    PathWorld() {
        ResetRememberedMargins();
        context.Settings().TempFolder = dir.Path();
    }
    ~PathWorld() { ResetRememberedMargins(); }

    // The project's model read from an ASCII STL of the facets.
    CModel& Import(const std::vector<std::vector<CVector>>& facets) {
        std::ostringstream out;
        out.precision(17);
        out << "solid part\n";
        for (const auto& f : facets) {
            out << " facet normal 0 0 0\n  outer loop\n";
            for (const CVector& v : f)
                out << "   vertex " << v.x << ' ' << v.y << ' ' << v.z << '\n';
            out << "  endloop\n endfacet\n";
        }
        out << "endsolid part\n";
        CModel& model = *project.GetModel();
        RecordingMessageSink sink;
        EXPECT_EQ(1, model.ImportModel(dir.Write("part.stl", out.str()).c_str()));
        return model;
    }

    TempDir dir;
};

std::vector<std::vector<CVector>> BoxFacets(const CVector& lo, const CVector& hi) {
    const CVector c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<std::vector<CVector>> facets;
    for (const auto& f : faces)
        facets.push_back({c[f[0]], c[f[1]], c[f[2]]});
    return facets;
}

// A flat form of surface 1 whose plan is (x0, y0)-(x0 + w, y0 + d), top at
// top and depth depth.
std::unique_ptr<CModelFrame> FlatFrame(double x0, double y0, double w, double d, double top, double depth) {
    auto frame = std::make_unique<CModelFrame>();
    frame->m_type = 1;
    frame->m_origin = CVector(x0, y0, top);
    frame->m_size = CVector(w, d, depth);
    EXPECT_EQ(1, frame->BuildDisplayFrame(nullptr));
    return frame;
}

template <class Proc>
std::unique_ptr<Proc> MakeProc(const char* name, const CVector& lo, const CVector& hi) {
    auto proc = std::make_unique<Proc>(name);
    proc->m_corner1 = lo;
    proc->m_corner2 = hi;
    proc->m_pathType = 1;
    proc->m_startCorner = 2;
    proc->m_cutParam.cutIn = 1.5;
    proc->m_cutParam.interval = 0.75;
    proc->m_cutParam.margin = 0.3;
    proc->m_runout = 0.05;
    return proc;
}

TEST(PartPaths, ParameterBlockFollowsTheProcess) {
    PathWorld world;
    // Form: plan (-5, -4)-(45, 36), top 0, bottom -10.
    auto frame = FlatFrame(-5, -4, 50, 40, 0.0, 10.0);
    const tagRECT2D formRect(-5, -4, 45, 36);
    const tagRECT2D noLimit(0, 0, 0, 0);
    const CVector lo(0, 0, -10), hi(40, 32, 0);
    struct Row {
        const char* name;
        std::unique_ptr<CCutProc> proc;
        int surfaces;
        int offsetMode;
        tagRECT2D limit;
        double runout, ballRunout;
        int slopeAdaptive, contoursOnly, bottomClearing;
    };
    std::vector<Row> rows;
    auto add = [&](const char* name, std::unique_ptr<CCutProc> proc, int surfaces, int offsetMode,
                   const tagRECT2D& limit, double runout, double ballRunout, int adaptive, int contours,
                   int bottom) {
        rows.push_back({name, std::move(proc), surfaces, offsetMode, limit, runout, ballRunout, adaptive,
                        contours, bottom});
    };
    {
        // Surfacing levels the top wherever the area says: no limit.
        add("surfacing inside the form", MakeProc<CSurfProc>("s", lo, hi), 1, 0, noLimit, 0, 0, 1, 0, 0);
        auto s = MakeProc<CSurfProc>("s", lo, hi);
        s->m_areaKind = 1;
        add("surfacing a specified area", std::move(s), 4, 1, noLimit, 0.05, 0, 1, 0, 0);
    }
    {
        add("roughing the whole form", MakeProc<CRoughProc>("r", lo, hi), 1, 0, formRect, 0, 0, 1, 0, 0);
        auto r = MakeProc<CRoughProc>("r", lo, hi);
        r->m_partial = 1;
        r->m_toolRecord->m_type = TOOL_BALL;
        add("roughing, ball tool, two surfaces: no runout", std::move(r), 2, 1, formRect, 0, 0, 1, 0, 0);
        auto r4 = MakeProc<CRoughProc>("r", lo, hi);
        r4->m_toolRecord->m_type = TOOL_BALL;
        // Roughing is not finishing: the contour options keep their fixed values.
        r4->m_outlineOnly = 1;
        r4->m_optimizedPitch = 0;
        add("roughing, ball tool, four surfaces", std::move(r4), 4, 0, formRect, 0.05, 0.05, 1, 0, 0);
        auto r4s = MakeProc<CRoughProc>("r", lo, hi);
        r4s->m_toolRecord->m_type = TOOL_SQUARE;
        add("roughing, square tool, four surfaces", std::move(r4s), 4, 0, formRect, 0.05, 0, 1, 0, 0);
    }
    {
        add("finishing down to the form's bottom", MakeProc<CFinishProc>("f", lo, hi), 1, 0, formRect, 0, 0,
            0, 0, 1);
        add("finishing below the form's bottom", MakeProc<CFinishProc>("f", CVector(0, 0, -12), hi), 1, 0,
            formRect, 0, 0, 0, 0, 1);
        add("finishing ending above the form's bottom", MakeProc<CFinishProc>("f", CVector(0, 0, -9.9), hi),
            1, 0, formRect, 0, 0, 0, 0, 0);
        add("finishing within the tolerance of the bottom",
            MakeProc<CFinishProc>("f", CVector(0, 0, -9.99999), hi), 1, 0, formRect, 0, 0, 0, 0, 1);
        auto outline = MakeProc<CFinishProc>("f", lo, hi);
        outline->m_outlineOnly = 1;
        outline->m_optimizedPitch = 1;
        add("finishing outlines only: never the bottom", std::move(outline), 1, 0, formRect, 0, 0, 1, 1, 0);
        auto cyl = MakeProc<CFinishProc>("f", lo, hi);
        cyl->m_cylindrical = 1;
        cyl->m_optimizedPitch = 0;
        cyl->m_outlineOnly = 1;
        add("cylindrical finishing keeps the fixed options", std::move(cyl), 1, 0, formRect, 0, 0, 1, 0, 0);
    }
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDivPart part;
        part.m_surfaceCount = row.surfaces;
        tagPATHPARAM param;
        ASSERT_EQ(1, FillPathParam(part, *row.proc, *frame, param));
        EXPECT_EQ(0, param.rotaryPart);
        EXPECT_EQ(1, param.pathType);
        EXPECT_EQ(row.proc->m_kind, param.passKind);
        EXPECT_EQ(2, param.startCorner);
        EXPECT_EQ(row.offsetMode, param.offsetMode);
        EXPECT_EQ(1.5, param.stepDown);
        EXPECT_EQ(0.75, param.pitch);
        EXPECT_EQ(0.3, param.allowance);  // every kind carries the margin
        EXPECT_EQ(row.runout, param.runoutOffset);
        EXPECT_EQ(row.ballRunout, param.ballRunoutOffset);
        EXPECT_EQ(15.0, param.flatSlopeLimit);
        EXPECT_EQ(row.slopeAdaptive, param.slopeAdaptive);
        EXPECT_EQ(row.contoursOnly, param.contoursOnly);
        EXPECT_EQ(row.bottomClearing, param.bottomClearing);
        EXPECT_EQ(row.proc->m_corner1.z, param.area.min.z);
        EXPECT_EQ(40.0, param.area.max.x);
        EXPECT_EQ(1, param.area.valid);
        EXPECT_EQ(row.limit.x0, param.limitRect.x0);
        EXPECT_EQ(row.limit.y0, param.limitRect.y0);
        EXPECT_EQ(row.limit.x1, param.limitRect.x1);
        EXPECT_EQ(row.limit.y1, param.limitRect.y1);
        EXPECT_EQ(0, param.zmap);
    }
}

TEST(PartPaths, RotaryPartLimitsByTheCylinderAndUsesTheHeightGridForCylindricalWork) {
    PathWorld world;
    auto frame = std::make_unique<CModelFrame>();
    frame->m_rotary = 1;
    frame->m_origin = CVector(-2, 0, 15);
    frame->m_size = CVector(60, 30, 5);
    const struct {
        const char* name;
        int kind;
        int cylindrical;
        tagRECT2D limit;
        int zmap;
    } rows[] = {
        {"indexed roughing", PROC_ROUGHING, 0, {-2, -15, 58, 15}, 0},
        {"cylindrical finishing", PROC_FINISHING, 1, {-2, -15, 58, 15}, 1},
        {"cylindrical surfacing: no limit", PROC_SURFACING, 1, {0, 0, 0, 0}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDivPart part;
        part.m_rotaryMode = 1;
        part.m_rotaryOffsets = CVector(0, 1.5, -2.5);
        std::unique_ptr<CCutProc> proc;
        if (row.kind == PROC_ROUGHING)
            proc = MakeProc<CRoughProc>("r", CVector(0, 0, 0), CVector(50, 360, 15));
        else if (row.kind == PROC_FINISHING)
            proc = MakeProc<CFinishProc>("f", CVector(0, 0, 0), CVector(50, 360, 15));
        else
            proc = MakeProc<CSurfProc>("s", CVector(0, 0, 0), CVector(50, 360, 15));
        proc->m_cylindrical = row.cylindrical;
        tagPATHPARAM param;
        ASSERT_EQ(1, FillPathParam(part, *proc, *frame, param));
        EXPECT_EQ(1, param.rotaryPart);
        EXPECT_EQ(row.zmap, param.zmap);
        EXPECT_EQ(1.5, param.zmapReference.y);
        EXPECT_EQ(-2.5, param.zmapReference.z);
        EXPECT_EQ(row.limit.x0, param.limitRect.x0);
        EXPECT_EQ(row.limit.y0, param.limitRect.y0);
        EXPECT_EQ(row.limit.x1, param.limitRect.x1);
        EXPECT_EQ(row.limit.y1, param.limitRect.y1);
        EXPECT_EQ(1, param.slopeAdaptive);
        EXPECT_EQ(0, param.bottomClearing);
    }
}

TEST(PartPaths, CutterComesFromTheToolLibrary) {
    PathWorld world;
    world.AddTool(11, "Ball 4", TOOL_BALL, 4.0);
    world.AddTool(12, "Square 6", TOOL_SQUARE, 6.0);
    world.AddTool(13, "Radius 6", TOOL_RADIUS, 6.0);
    const struct {
        const char* name;
        int kind;
        const char* tool;
        int surfaces;
        bool made;
        double radius, allowance, runout, ballRunout;
    } rows[] = {
        {"finishing, ball, four surfaces", PROC_FINISHING, "Ball 4", 4, true, 2.0, 0.3, 0.05, 0.05},
        {"roughing, ball, one surface", PROC_ROUGHING, "Ball 4", 1, true, 2.0, 0.3, 0, 0},
        {"roughing, square, four surfaces", PROC_ROUGHING, "Square 6", 4, true, 3.0, 0.3, 0.05, 0},
        // Surfacing leaves no allowance.
        {"surfacing, four surfaces", PROC_SURFACING, "Square 6", 4, true, 3.0, 0, 0.05, 0},
        {"tool not in the library", PROC_FINISHING, "Gone", 1, false, 0, 0, 0, 0},
        // The record's corner radius is 0: the allowance alone rounds it.
        {"corner radius tool, finishing", PROC_FINISHING, "Radius 6", 1, true, 3.0, 0.3, 0, 0},
        {"corner radius 0 without allowance: refused", PROC_SURFACING, "Radius 6", 1, false, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDivPart part;
        part.m_surfaceCount = row.surfaces;
        std::unique_ptr<CCutProc> proc;
        if (row.kind == PROC_ROUGHING)
            proc = MakeProc<CRoughProc>("r", CVector(), CVector(10, 10, 0));
        else if (row.kind == PROC_FINISHING)
            proc = MakeProc<CFinishProc>("f", CVector(), CVector(10, 10, 0));
        else
            proc = MakeProc<CSurfProc>("s", CVector(), CVector(10, 10, 0));
        proc->m_toolName = row.tool;
        if (const CToolLib* tool = world.info.FindTool(row.tool))
            proc->SetToolRecord(*tool);
        std::unique_ptr<CToolShape> cutter = MakeProcessCutter(part, *proc);
        ASSERT_EQ(row.made, cutter != nullptr);
        if (!cutter)
            continue;
        EXPECT_EQ(std::string(row.tool), cutter->toolBlock.name);
        EXPECT_EQ(row.radius, cutter->GetRadius());
        EXPECT_EQ(row.allowance, cutter->allowance);
        EXPECT_EQ(row.runout, cutter->runoutOffset);
        EXPECT_EQ(row.ballRunout, cutter->ballRunoutOffset);
    }
}

TEST(PartPaths, ProgressNameIsCutAfterFourteenCharacters) {
    const struct {
        const char* name;
        const char* shown;
    } rows[] = {
        {"Finishing ball 2 mm, pass", "Finishing ball..."},
        {"Fourteen chars", "Fourteen chars"},
        {"Fifteen chars!!", "Fifteen chars!..."},
        {"", ""},
        // Characters, not bytes: a two-byte letter is never split.
        {"\xC3\xA9"
         "bauche gross\xC3\xA8xyz",
         "\xC3\xA9"
         "bauche gross\xC3\xA8..."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.shown, PathRunName(row.name)) << row.name;
}

// Part with an imported 40 x 30 x 10 box, one form of surface 1 fitted to it.
class PartRuns : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(21, "Drill 3", TOOL_DRILL, 3.0);
        CModel& model = world.Import(BoxFacets(CVector(0, 0, 0), CVector(40, 30, 10)));
        ASSERT_EQ(1, model.GetPartCount());
        part = model.GetPart(0);
        ASSERT_NE(nullptr, part->GetFrame(1));
        backend.windows = 0;  // the import's own progress window
    }

    // A surfacing process over the whole form, owned by the part.
    CSurfProc* AddSurfacing(const char* name, const char* tool = "Square 6") {
        auto proc = std::make_unique<CSurfProc>(name);
        proc->m_toolName = tool;
        proc->m_pathType = 1;
        proc->m_cutParam.interval = 5.0;
        part->FitProcessArea(proc.get());
        CSurfProc* raw = proc.get();
        part->GetProcesses()->Add(proc.release());
        return raw;
    }

    CDrillProc* AddDrilling(const char* name, double peck) {
        auto proc = std::make_unique<CDrillProc>(name);
        proc->m_toolName = "Drill 3";
        proc->m_cutParam.cutIn = peck;
        proc->AddHole(tagHOLEPROPERTY{CVector(10, 10, 0), 2.0});
        proc->AddHole(tagHOLEPROPERTY{CVector(20, 10, 0), 1.0});
        CDrillProc* raw = proc.get();
        part->GetProcesses()->Add(proc.release());
        return raw;
    }

    PathWorld world;
    WatchingBackend backend;
    CDivPart* part = nullptr;
};

TEST_F(PartRuns, SurfacingRunFillsThePathUnderANamedProgressWindow) {
    CSurfProc* proc = AddSurfacing("Surfacing of the whole top");
    GiveToolPath(*proc->GetToolPath());
    ASSERT_EQ(1, part->CreateToolPath(proc));
    EXPECT_EQ(1, backend.windows);
    EXPECT_EQ("Creating tool path for [Surfacing of t...]...", backend.text);

    // The pattern lies at the area's bottom inside the form shrunk by the
    // tool radius; the old path is gone.
    CGeometry& path = *proc->GetToolPath();
    ASSERT_EQ(1, path.GetCount());
    const auto* line = dynamic_cast<const CGeoPolyline*>(path.GetAt(0));
    ASSERT_NE(nullptr, line);
    ASSERT_LT(2, line->GetCount());
    const CModelFrame* frame = part->GetFrame(1);
    tagRECT2D rect;
    frame->GetSlopeRect(rect);
    EXPECT_DOUBLE_EQ(rect.x0 + 3.0, line->points[0].x);
    EXPECT_DOUBLE_EQ(rect.y0 + 3.0, line->points[0].y);
    EXPECT_DOUBLE_EQ(proc->m_corner1.z, line->points[0].z);
    EXPECT_EQ(static_cast<COLORREF>(CCutProc::kDefaultPathColor), path.colour1);
}

TEST_F(PartRuns, RunsOverTheSideStopAtTheFirstFailure) {
    CSurfProc* first = AddSurfacing("First");
    CSurfProc* broken = AddSurfacing("No tool", "Not in the library");
    CSurfProc* third = AddSurfacing("Third");
    GiveToolPath(*broken->GetToolPath());
    GiveToolPath(*third->GetToolPath());
    const std::string thirdBefore = std::to_string(third->GetToolPath()->GetCount());

    EXPECT_EQ(0, part->CreateToolPath(nullptr));
    EXPECT_EQ(1, first->GetToolPath()->GetCount());  // made and kept
    // A process without its tool cannot be run and keeps what it had; the
    // loop ends there and the next process is not run.
    EXPECT_EQ(1, broken->GetToolPath()->GetCount());
    const auto* old = dynamic_cast<const CGeoPolyline*>(third->GetToolPath()->GetAt(0));
    ASSERT_NE(nullptr, old);
    EXPECT_EQ(2, old->GetCount());

    // With a selection only the selected process runs.
    first->GetToolPath()->Reset();
    ASSERT_EQ(1, part->SelectProcess(third));
    EXPECT_EQ(1, part->CreateToolPath(nullptr));
    EXPECT_EQ(0, first->GetToolPath()->GetCount());
    const auto* made = dynamic_cast<const CGeoPolyline*>(third->GetToolPath()->GetAt(0));
    ASSERT_NE(nullptr, made);
    EXPECT_LT(2, made->GetCount());

    // A side without processes has nothing to fail.
    part->SelectProcess(nullptr);
    part->SetCurrentSide(2);
    EXPECT_EQ(1, part->CreateToolPath(nullptr));
}

TEST_F(PartRuns, DrillingRunPecksEveryHole) {
    CDrillProc* drill = AddDrilling("Drilling", 1.0);
    ASSERT_EQ(1, part->CreateToolPath(drill));
    CGeometry& path = *drill->GetToolPath();
    ASSERT_EQ(2, path.GetCount());
    const auto* hole = dynamic_cast<const CGeoPolyline*>(path.GetAt(0));
    ASSERT_NE(nullptr, hole);
    const double heights[] = {0, 1, -1, 1, -2, 1};
    ASSERT_EQ(6, hole->GetCount());
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(10.0, hole->points[k].x);
        EXPECT_EQ(heights[k], hole->points[k].z) << k;
    }
    EXPECT_EQ(static_cast<COLORREF>(CCutProc::kDefaultPathColor), path.colour1);
    EXPECT_EQ("Creating tool path for [Drilling]...", backend.text);
}

TEST_F(PartRuns, DrillingPeckBelowTheMachineResolutionIsRefused) {
    // The machine moves in steps of 0.01 mm.
    const struct {
        double peck;
        int result;
    } rows[] = {{0.01, 1}, {0.009, 0}, {1e-9, 0}, {0.0, 0}, {-1.0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.peck);
        CDrillProc* drill = AddDrilling("Drilling", row.peck);
        GiveToolPath(*drill->GetToolPath());
        EXPECT_EQ(row.result, part->CreateToolPath(drill));
        EXPECT_EQ(row.result ? 2 : 0, drill->GetToolPath()->GetCount());
    }
}

// --- End to end: a ball finishing an imported hemisphere ------------------

// Height of the path over x on the X line at y, between neighbouring points
// that both lie on that line; NaN where none covers x.
double PathHeight(const CGeometry& path, double y, double x) {
    for (int e = 0; e < path.GetCount(); ++e) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(path.GetAt(e));
        if (!line)
            continue;
        for (int i = 0; i + 1 < line->GetCount(); ++i) {
            const CVector& a = line->points[i];
            const CVector& b = line->points[i + 1];
            if (std::fabs(a.y - y) > 1e-9 || std::fabs(b.y - y) > 1e-9 || a.x == b.x)
                continue;
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x))
                continue;
            return a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x);
        }
    }
    return std::nan("");
}

class HemisphereRun : public ::testing::Test {
protected:
    static constexpr double S = 10.0;     // sphere radius
    static constexpr double R = 3.0;      // ball radius
    static constexpr double kMargin = 5;  // form beyond the model on every side

    void SetUp() override {
        world.AddTool(31, "Ball 6", TOOL_BALL, 2 * R);
        CModel& model = world.Import(HemisphereFacets(S, 2.0));
        ASSERT_EQ(1, model.GetPartCount());
        part = model.GetPart(0);
        for (int side : {MARGIN_FRONT, MARGIN_BACK, MARGIN_LEFT, MARGIN_RIGHT})
            part->m_margins[side] = kMargin;
        ASSERT_EQ(1, part->BuildFrames());

        // Scan lines along X, pitch 1, over the whole form, no allowance.
        auto proc = std::make_unique<CFinishProc>("Hemisphere finishing");
        proc->m_toolName = "Ball 6";
        proc->SetToolRecord(*world.info.FindTool("Ball 6"));
        proc->m_pathType = PATH_SCAN_X;
        proc->m_startCorner = CORNER_LOWER_LEFT;
        proc->m_cutParam.interval = 1.0;
        proc->m_cutParam.cutIn = 1.0;
        proc->m_cutParam.margin = 0.0;
        ASSERT_EQ(1, part->FitProcessArea(proc.get()));
        finishing = proc.get();
        part->GetProcesses()->Add(proc.release());
        ASSERT_EQ(1, part->SelectProcess(finishing));
    }

    PathWorld world;
    WatchingBackend backend;
    CDivPart* part = nullptr;
    CFinishProc* finishing = nullptr;
};

// The part sees the model from the top with its origin at the model's
// lower-left top corner: the sphere's centre lies at (S, S, -S) and the
// form's bottom, the floor of the path, at -S. The ball's centre rests on
// the sphere of radius S + R, its tip R below; the tip never goes below the
// floor. Facets and the ball's arcs are polygons a few thousandths inside
// the true surfaces; on the steep flanks that error is magnified in the
// height, so there the path is held to the offset sphere along its normal.
TEST_F(HemisphereRun, BallFinishingFollowsTheOffsetSphere) {
    ASSERT_EQ(1, part->CreateToolPath(nullptr));
    const CGeometry& path = *finishing->GetToolPath();
    ASSERT_EQ(1, path.GetCount());
    EXPECT_EQ(static_cast<COLORREF>(CCutProc::kDefaultPathColor), path.colour1);

    const double lo = -kMargin + R, hi = 2 * S + kMargin - R;
    const double kink = std::sqrt((S + R) * (S + R) - R * R);  // the ball leaves the sphere for the floor
    int heights = 0, flanks = 0;
    for (double y = lo; y <= hi; y += 3.0) {
        for (double x = lo; x <= hi; x += 0.5) {
            const double d = std::hypot(x - S, y - S);
            if (std::fabs(d - kink) < 0.5)
                continue;
            const double z = PathHeight(path, y, x);
            ASSERT_FALSE(std::isnan(z)) << "no path over (" << x << ", " << y << ")";
            const double centre = d < S + R ? std::sqrt((S + R) * (S + R) - d * d) : 0.0;
            if (d < kink && centre < (S + R) / 2) {
                // Steeper than 60 degrees: the ball centre's distance from the sphere's centre.
                EXPECT_NEAR(S + R, std::hypot(d, z + S + R), 0.01) << "at (" << x << ", " << y << ")";
                ++flanks;
            } else {
                EXPECT_NEAR(-S + std::max(centre - R, 0.0), z, 0.01) << "at (" << x << ", " << y << ")";
                ++heights;
            }
        }
    }
    EXPECT_GT(heights, 300);
    EXPECT_GT(flanks, 20);
}

// Cancel in the progress window: the run fails and leaves no path, not
// even the part computed before the cancel.
TEST_F(HemisphereRun, CancelLeavesTheProcessWithoutAPath) {
    GiveToolPath(*finishing->GetToolPath());
    backend.cancelAtPump = 3;
    EXPECT_EQ(0, part->CreateToolPath(nullptr));
    EXPECT_EQ(1, finishing->GetToolPath()->IsEmpty());
    EXPECT_EQ("Creating tool path for [Hemisphere fin...]...", backend.text);
}

// Contour-line finishing of the imported hemisphere with the ball,
// slope-adaptive, contours only: every contour lies on the circle where the
// ball, tip at the contour's height, touches the sphere: its centre R above
// the tip on the sphere of radius S + R around (S, S, -S), within the
// raster's fine step (0.1) and 0.01. The area (the form shrunk by the ball)
// reaches 12 from the centre: circles inside it are closed contours.
TEST_F(HemisphereRun, ContourFinishingFollowsTheOffsetSphere) {
    finishing->m_pathType = PATH_CONTOUR_UP;
    finishing->m_optimizedPitch = 1;
    finishing->m_outlineOnly = 1;
    finishing->m_cutParam.cutIn = 2.0;
    ASSERT_EQ(1, part->CreateToolPath(nullptr));
    const CGeometry& path = *finishing->GetToolPath();
    ASSERT_GT(path.GetCount(), 5);
    std::vector<double> levels;
    for (int e = 0; e < path.GetCount(); ++e) {
        const auto& line = *static_cast<const CGeoPolyline*>(path.GetAt(e));
        const double z = line.points[0].z;
        levels.push_back(z);
        const double up = z + S + R;
        const double rho = std::sqrt((S + R) * (S + R) - up * up);
        if (rho < 12.0 - 0.11) {
            EXPECT_TRUE(line.IsClosed()) << "contour " << e;
        }
        for (int i = 0; i < line.GetCount(); ++i) {
            EXPECT_EQ(z, line.points[i].z);
            EXPECT_NEAR(rho, std::hypot(line.points[i].x - S, line.points[i].y - S), 0.11)
                << "contour " << e << " point " << i;
        }
    }
    // From the top down, closer together where the sphere flattens.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LE(levels[i], levels[i - 1]);
    EXPECT_LT(levels.front() - levels[1], 2.0 - 1e-6);
}

// Contour-line roughing of the same hemisphere with a flat end mill of 6,
// allowance 0.2, step-down 2: levels 0.2, -1.8, -3.8, ...; the body grown by
// the tool is a circle of radius 3 + sqrt(100 - (z - 0.2 + 10)^2) at level
// z, inside the area (12 from the centre) at -1.8 and -3.8 only. Every level
// clears before it contours.
TEST_F(HemisphereRun, ContourRoughingClearsAndContours) {
    world.AddTool(32, "Flat 6", TOOL_SQUARE, 6.0);
    auto proc = std::make_unique<CRoughProc>("Hemisphere roughing");
    proc->m_toolName = "Flat 6";
    proc->SetToolRecord(*world.info.FindTool("Flat 6"));
    proc->m_pathType = PATH_CONTOUR_UP;
    proc->m_startCorner = CORNER_LOWER_LEFT;
    proc->m_cutParam.interval = 1.0;
    proc->m_cutParam.cutIn = 2.0;
    proc->m_cutParam.margin = 0.2;
    ASSERT_EQ(1, part->FitProcessArea(proc.get()));
    CRoughProc* roughing = proc.get();
    part->GetProcesses()->Add(proc.release());
    ASSERT_EQ(1, part->SelectProcess(roughing));
    ASSERT_EQ(1, part->CreateToolPath(nullptr));
    const CGeometry& path = *roughing->GetToolPath();
    int contours = 0;
    double z = 1e9;
    bool contoured = false;
    for (int e = 0; e < path.GetCount(); ++e) {
        const auto& line = *static_cast<const CGeoPolyline*>(path.GetAt(e));
        if (line.points[0].z != z) {
            z = line.points[0].z;
            contoured = false;
        }
        if (line.IsClosed()) {
            contoured = true;
            ++contours;
        } else {
            EXPECT_FALSE(contoured) << "a clearing chain after a contour at " << z;
        }
    }
    EXPECT_EQ(contours, 2);
}

// The corner-radius and the conical cutter finish the same hemisphere
// (sphere radius 10, its centre at (S, S, -S), the floor at -S) from tool
// records of the library: the tip against the exact drop of each profile.
// Where the torus holds the corner-radius cutter on the flanks, the path is
// held to the torus along its normal, as the ball's is to its sphere.
TEST(HemisphereRuns, CornerRadiusAndConicalFinishingFollowTheExactDrop) {
    const double S = 10.0;
    const double R = 3.0;
    struct Case {
        const char* name;
        int type;
        double tip;    // corner radius or tip diameter
        double angle;  // cone half angle
        std::function<double(double)> exact;
    };
    const double H = (R - 0.5) / std::tan(30.0 * M_PI / 180.0);
    const Case cases[] = {
        {"corner radius 1", TOOL_RADIUS, 1.0, 0.0,
         [&](double rho) { return CornerOnSphere(S, R, 1.0, rho); }},
        {"cone 30 degrees, tip 1", TOOL_CONICAL, 1.0, 30.0,
         [&](double rho) { return ConeOnSphere(S, R, 0.5, H, rho); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathWorld world;
        WatchingBackend backend;
        CToolLib* tool = world.AddTool(41, c.name, c.type, 2 * R);
        tool->m_cornerRadius = c.type == TOOL_RADIUS ? c.tip : 0.0;
        tool->m_bladeWidth = c.type == TOOL_CONICAL ? c.tip : 0.0;
        tool->m_bladeAngle = c.angle;
        CModel& model = world.Import(HemisphereFacets(S, 2.0));
        ASSERT_EQ(1, model.GetPartCount());
        CDivPart* part = model.GetPart(0);
        for (int side : {MARGIN_FRONT, MARGIN_BACK, MARGIN_LEFT, MARGIN_RIGHT})
            part->m_margins[side] = 5.0;
        ASSERT_EQ(1, part->BuildFrames());
        auto proc = std::make_unique<CFinishProc>("Hemisphere finishing");
        proc->m_toolName = c.name;
        proc->SetToolRecord(*tool);
        proc->m_pathType = PATH_SCAN_X;
        proc->m_startCorner = CORNER_LOWER_LEFT;
        proc->m_cutParam.interval = 1.0;
        proc->m_cutParam.cutIn = 1.0;
        proc->m_cutParam.margin = 0.0;
        ASSERT_EQ(1, part->FitProcessArea(proc.get()));
        CFinishProc* finishing = proc.get();
        part->GetProcesses()->Add(proc.release());

        ASSERT_EQ(1, part->CreateToolPath(finishing));
        const CGeometry& path = *finishing->GetToolPath();
        ASSERT_EQ(1, path.GetCount());
        int heights = 0, flanks = 0;
        for (double y = -2.0; y <= 2 * S + 2.0; y += 3.0) {
            for (double x = -2.0; x <= 2 * S + 2.0; x += 0.5) {
                const double rho = std::hypot(x - S, y - S);
                // Away from the kink where the tool leaves the sphere for
                // the floor.
                if ((c.exact(rho - 0.5) > 0.0) != (c.exact(rho + 0.5) > 0.0))
                    continue;
                const double z = PathHeight(path, y, x);
                ASSERT_FALSE(std::isnan(z)) << "no path over (" << x << ", " << y << ")";
                const double off =
                    c.type == TOOL_RADIUS ? CornerTorusOffset(S, R, c.tip, rho, z + S) : std::nan("");
                if (std::isnan(off)) {
                    EXPECT_NEAR(-S + std::max(c.exact(rho), 0.0), z, 0.01) << "at (" << x << ", " << y << ")";
                    ++heights;
                } else {
                    EXPECT_NEAR(0.0, off, 0.01) << "flank at (" << x << ", " << y << ")";
                    ++flanks;
                }
            }
        }
        EXPECT_GT(heights, 60);
        if (c.type == TOOL_RADIUS) {
            EXPECT_GT(flanks, 20);
        }
    }
}

// Tip values that the cutter's set-up refuses end the run as any run that
// cannot make its cutter: result 0, and the new process has no path.
TEST_F(PartRuns, ToolsWhoseTipTheCutterRefusesGiveNoPath) {
    const struct {
        const char* name;
        int type;
        double cornerRadius, tipDiameter, tipAngle;
    } rows[] = {
        {"corner radius above the radius", TOOL_RADIUS, 3.5, 0.0, 0.0},
        {"corner radius 0", TOOL_RADIUS, 0.0, 0.0, 0.0},
        {"cone of 0 degrees", TOOL_CONICAL, 0.0, 0.5, 0.0},
        {"cone of 90 degrees", TOOL_CONICAL, 0.0, 0.5, 90.0},
        {"cone without a tip", TOOL_CONICAL, 0.0, 0.0, 30.0},
    };
    int id = 60;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CToolLib* tool = world.AddTool(id++, row.name, row.type, 6.0);
        tool->m_cornerRadius = row.cornerRadius;
        tool->m_bladeWidth = row.tipDiameter;
        tool->m_bladeAngle = row.tipAngle;
        CSurfProc* proc = AddSurfacing(row.name, row.name);
        EXPECT_EQ(0, part->CreateToolPath(proc));
        EXPECT_EQ(0, proc->GetToolPath()->GetCount());
    }
}

// --- End to end: the New Process wizard over an imported hemisphere --------

// The wizard walked page by page as a user does, on a flat part: the kind,
// the side, the first tool listed, the whole form, scan lines, the
// library's condition and the name page's choice.
void WalkWizard(CPropertySheet& s, int kindButton, int createNow) {
    auto& wizard = dynamic_cast<CNewProcSheet&>(s);
    auto next = [&s](unsigned from) {
        ASSERT_EQ(from, s.GetActivePage()->GetDialogTemplateId());
        ASSERT_EQ(1, ClickSheetButton(s, ID_WIZNEXT));
    };
    ASSERT_EQ(1, HeadlessHostOf(wizard.m_typePage)->Click(kindButton));
    next(IDD_NEWPROC_TYPE);
    next(IDD_NEWPROC_CUT_SIDE);
    next(IDD_NEWPROC_TOOL);
    const unsigned area =
        kindButton == IDC_NEWPROC_ROUGHING ? IDD_NEWPROC_ROUGH_AREA : IDD_NEWPROC_FINISH_AREA;
    CHeadlessHost& areaPage = *HeadlessHostOf(*s.GetActivePage());
    EXPECT_EQ(1, areaPage.GetCheck(IDC_CUT_AREA_ALL));
    next(area);
    next(IDD_NEWPROC_PATH_TYPE);
    next(IDD_NEWPROC_CUT_PARAM);
    ASSERT_EQ(IDD_NEWPROC_MAKE_PATH, s.GetActivePage()->GetDialogTemplateId());
    ASSERT_EQ(
        1,
        HeadlessHostOf(wizard.m_makePathPage)->Click(createNow ? IDC_NEWPROC_RIGHT_NOW : IDC_NEWPROC_LATER));
    ASSERT_EQ(1, ClickSheetButton(s, ID_WIZFINISH));
}

TEST(HemisphereWizard, FinishingRightNowHasAPathRoughingLaterHasNone) {
    const double S = 10.0;
    const struct {
        const char* what;
        int kindButton;
        int createNow;
        int kind;
        const char* tool;
    } cases[] = {{"finishing, right now", IDC_NEWPROC_FINISHING, 1, PROC_FINISHING, "Ball 6"},
                 {"roughing, later", IDC_NEWPROC_ROUGHING, 0, PROC_ROUGHING, "Square 6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PathWorld world;
        world.AddTool(31, c.tool, c.kind == PROC_FINISHING ? TOOL_BALL : TOOL_SQUARE, 6.0);
        CCutParamLib* record = world.AddCutParam("Wax", c.tool, 1.0);
        for (tagCUTPARAM& p : record->m_params) {
            p.xySpeed = 20.0;
            p.zSpeed = 5.0;
            p.spindle = 6000;
        }
        RecordingMessageSink quiet;
        ASSERT_EQ(1, world.project.ImportModel(
                         world.dir.Write("dome.stl", StlText(HemisphereFacets(S, 6.0))).c_str()));
        CModel& model = *world.project.GetModel();
        model.m_materialName = "Wax";
        CDivPart& part = *model.GetPart(0);
        const CModelFrame* form = part.GetFrame(1);
        ASSERT_NE(nullptr, form);

        DefaultHeadlessBackend().QueueSheetScript(
            [&c](CPropertySheet& s) { WalkWizard(s, c.kindButton, c.createNow); });
        ASSERT_EQ(1, world.project.NewProcess());
        ASSERT_EQ(1, part.GetProcesses()->GetSize());
        const CCutProc& proc = *part.GetProcesses()->GetAt(0);
        EXPECT_EQ(c.kind, proc.m_kind);
        EXPECT_EQ(c.tool, proc.m_toolName);
        EXPECT_EQ(1, proc.m_areaSet);
        // The whole form: its plan rectangle from its bottom to its top.
        const CVector& o = form->m_origin;
        const CVector& sz = form->m_size;
        EXPECT_TRUE(proc.m_corner1.IsEqual(CVector(o.x, o.y, o.z - sz.z)));
        EXPECT_TRUE(proc.m_corner2.IsEqual(CVector(o.x + sz.x, o.y + sz.y, o.z)));
        const auto& finish = dynamic_cast<const CFinishProc&>(proc);
        EXPECT_EQ(0, finish.m_partial);
        if (const auto* rough = dynamic_cast<const CRoughProc*>(&proc)) {
            EXPECT_EQ(1, rough->m_cutFromTop);
        }
        EXPECT_EQ(c.createNow ? 0 : 1, proc.GetToolPath()->IsEmpty());
        EXPECT_TRUE(quiet.Messages().empty());
        DefaultHeadlessBackend().ClearScripts();
    }
}

}  // namespace
