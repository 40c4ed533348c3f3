// Commands of a part on an imported box: the modeling-form sheet and the
// new-process wizard answered by scripts, the edits of the selected process,
// duplicating, deleting, moving and switching processes, the surface count,
// and one run of the commands through the project down to cut files.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ui/DialogBackend.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/OutputFileDlg.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetCutSideDlg.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "output/CutDlg.h"
#include "output/OutputSettings.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/ModelFrame.h"
#include "project/OutputRequest.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace part_commands_test {

namespace {

// Reported when a change to the part altered its processes, for example by discarding tool paths.
// The tests compare the whole list of ids with it, so a second or a different message fails them
// too.
constexpr unsigned kProcessesChanged = 3026;

// The dialog runner of these tests: sheets are answered by queued scripts
// that set the sheet's members and give its end result (the sheets' pages
// are not needed for that); dialogs and windows go to the headless runner.
class ScriptedSheets : public IDialogBackend {
public:
    using Script = std::function<int(CPropertySheet&)>;

    // Installing the runner returns the one that was active, which is kept to be put back. From
    // here on the global setting points at this object, which is why it must not be copied.
    ScriptedSheets() : m_previous(SetDialogBackend(this)) {}
    ~ScriptedSheets() override {
        // The earlier runner goes back first, so nothing can reach this object while it is being
        // destroyed. Scripts that a failed test left in the headless runner are dropped as well.
        SetDialogBackend(m_previous);
        DefaultHeadlessBackend().ClearScripts();
    }
    ScriptedSheets(const ScriptedSheets&) = delete;
    ScriptedSheets& operator=(const ScriptedSheets&) = delete;

    template <class Sheet>
    void Queue(std::function<int(Sheet&)> script) {
        // Wraps a script for one sheet type into one for the base type, so that a single queue can
        // hold them all. If the program opens another sheet, the test fails and the sheet ends
        // with Cancel, which lets the command return without taking any values.
        m_scripts.push_back([script](CPropertySheet& sheet) {
            auto* typed = dynamic_cast<Sheet*>(&sheet);
            EXPECT_NE(nullptr, typed) << "another sheet than expected was run";
            return typed ? script(*typed) : IDCANCEL;
        });
    }
    // Scripts not used yet; 0 at the end of a test shows that each expected sheet was really
    // opened.
    size_t Left() const { return m_scripts.size(); }
    int Runs() const { return m_runs; }

    int RunSheet(CPropertySheet& sheet) override {
        // Counted before the choice below, so sheets passed on to the headless runner are
        // included. A count of 0 therefore means that no sheet was opened at all.
        ++m_runs;
        if (m_scripts.empty())
            return DefaultHeadlessBackend().RunSheet(sheet);
        // Moved out and removed before it runs: if the script causes another sheet to open, that
        // one gets the next script and not this one again.
        Script script = std::move(m_scripts.front());
        m_scripts.pop_front();
        return script(sheet);
    }
    int RunModal(CDialog& dialog) override { return DefaultHeadlessBackend().RunModal(dialog); }
    std::unique_ptr<IControlHost> CreateModeless(CDialog& dialog, CWnd* parent) override {
        return DefaultHeadlessBackend().CreateModeless(dialog, parent);
    }
    void PumpMessages() override { DefaultHeadlessBackend().PumpMessages(); }

private:
    // Not owned; whoever installed it has to keep it alive for as long as this object lives.
    IDialogBackend* m_previous;
    std::deque<Script> m_scripts;
    int m_runs = 0;
};

// A 40 x 30 x 10 box imported by the project, the material "Chemical wood"
// with parameters for "Square 6", "Ball 3" and "Drill 3".
class CommandWorld {
public:
    CommandWorld() {
        // The margins remembered for new parts outlive a test. Without the reset, the first part
        // would start with whatever an earlier test entered.
        ResetRememberedMargins();
        world.context.Settings().TempFolder = dir.Path();
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(12, "Ball 3", TOOL_BALL, 3.0);
        world.AddTool(13, "Drill 3", TOOL_DRILL, 3.0);
        // In the tool library but without cutting parameters, as the loop below leaves it out. The
        // wizard test needs it for the refusal of a tool that exists but cannot be used with the
        // material.
        world.AddTool(14, "Unlisted 4", TOOL_SQUARE, 4.0);
        for (const char* tool : {"Square 6", "Ball 3", "Drill 3"})
            world.AddCutParam("Chemical wood", tool);
    }
    ~CommandWorld() { ResetRememberedMargins(); }
    CommandWorld(const CommandWorld&) = delete;
    CommandWorld& operator=(const CommandWorld&) = delete;

    CDivPart& Import() {
        // Takes the messages of the import, so that a sink created by the test afterwards holds
        // just what the tested command reports.
        RecordingMessageSink quiet;
        EXPECT_EQ(1, world.project.ImportModel(dir.Write("box.stl", BoxStl(40, 30, 10)).c_str()));
        model = world.project.GetModel();
        // Set by hand, as the cutting parameters are looked up by material and tool name. With
        // another name here, the commands would find no record for any of the tools.
        model->m_materialName = "Chemical wood";
        return *model->GetPart(0);
    }

    // A process of the kind named name on the side, appended to the part.
    CCutProc* Add(CDivPart& part, int kind, const std::string& name, int side = 1) {
        // Builds the process directly, without the wizard. Its area is not fitted and its path is
        // empty; a test that needs these sets them itself.
        std::unique_ptr<CCutProc> proc = CCutProcArray::CreateProcess(kind);
        proc->m_name = name;
        proc->m_cutSide = side;
        proc->m_toolName = "Square 6";
        // Name and record are set together, since a process holds both and they have to describe
        // the same tool.
        proc->SetToolRecord(*world.info.FindTool("Square 6"));
        CCutProc* raw = proc.get();
        part.GetProcesses()->Add(proc.release());
        return raw;
    }

    // The order of the list as one string, such as "Rough,Finish", so that a single comparison
    // checks order, names and number.
    static std::string Names(const CDivPart& part) {
        std::string out;
        for (int i = 0; i < part.GetProcesses()->GetSize(); ++i)
            out += (i ? "," : "") + part.GetProcesses()->GetAt(i)->m_name;
        return out;
    }

    // The order of these members matters. They are destroyed from the last to the first: the
    // dialog runner is put back, then the folder is removed, and the world that refers to the
    // folder goes last.
    ProcWorld world;
    TempDir dir;
    ScriptedSheets sheets;
    CModel* model = nullptr;
};

class PartCommands : public ::testing::Test, public CommandWorld {};

// --- Surface count ---------------------------------------------------------

TEST_F(PartCommands, FewerSurfacesDropRunoutsAndCuttingFromTheTop) {
    CDivPart& part = Import();
    {
        RecordingMessageSink quiet;
        // Starts with four surfaces so that the later change to two is a reduction. Its own
        // message is kept out of the sink that is checked.
        ASSERT_EQ(1, part.SetSurfaceCount(4));
    }
    auto* rough = dynamic_cast<CRoughProc*>(Add(part, PROC_ROUGHING, "Rough"));
    CCutProc* finish = Add(part, PROC_FINISHING, "Finish");
    // Values that do not survive the change: the flag, both runouts, a finished path and the
    // stored cutting position are set first, so the zeros expected below are real resets and not
    // defaults.
    rough->m_cutFromTop = 1;
    rough->m_runout = 0.5;
    finish->m_runout = 0.25;
    GiveToolPath(*finish->GetToolPath());
    part.m_cutPositionSet = 1;

    RecordingMessageSink sink;
    EXPECT_EQ(1, part.SetSurfaceCount(2));
    EXPECT_EQ(std::vector<unsigned>{kProcessesChanged},
              sink.Ids());  // nothing on surfaces 3 and 4: no question
    EXPECT_EQ(0.0, rough->m_runout);
    EXPECT_EQ(0.0, finish->m_runout);
    // The path was computed with the old runout and would no longer match the process.
    EXPECT_TRUE(finish->GetToolPath()->IsEmpty());
    EXPECT_EQ(0, rough->m_cutFromTop);  // no rotary unit
    EXPECT_EQ(0, part.m_cutPositionSet);
}

// --- Modeling form ---------------------------------------------------------

TEST_F(PartCommands, ModelingFormTakesBackWhatChanged) {
    CDivPart& part = Import();
    CCutProc* rough = Add(part, PROC_ROUGHING, "Rough");
    part.FitProcessArea(rough);
    GiveToolPath(*rough->GetToolPath());
    CModelFrame* top = part.GetFrame(1);
    ASSERT_NE(nullptr, top);
    top->m_slope = 12.7;  // as a stored project may hold it
    const double depth = top->m_size.z;
    // Copied by value, because the part's own margins change in the course of the test.
    const double margins[MARGIN_COUNT] = {part.m_margins[0], part.m_margins[1], part.m_margins[2],
                                          part.m_margins[3], part.m_margins[4], part.m_margins[5]};
    CAppSettings& settings = world.context.Settings();
    // Values the part does not have, so it shows exactly when an edit writes the part's margins
    // back to the settings.
    settings.MarginLeft = 99.0;
    settings.AutoMargin = 1;

    // What the sheet receives; Cancel takes nothing.
    sheets.Queue<CModelFrameSheet>([&](CModelFrameSheet& sheet) {
        EXPECT_EQ(&part, sheet.m_part);
        EXPECT_EQ(0, sheet.m_rotary);
        for (int i = 0; i < MARGIN_COUNT; ++i)
            EXPECT_EQ(margins[i], sheet.m_margins[i]);
        EXPECT_EQ(depth, sheet.m_depths[0]);
        // The sheet holds whole degrees, so 12.7 arrives as 12. The steps below depend on this
        // loss.
        EXPECT_EQ(12, sheet.m_slopes[0]);
        sheet.m_margins[MARGIN_LEFT] = 7.0;
        return IDCANCEL;
    });
    RecordingMessageSink sink;
    // The changed margin is in the sheet alone; after Cancel neither the part nor the stored 12.7
    // may differ.
    EXPECT_EQ(0, world.project.EditModelingForm());
    EXPECT_EQ(12.7, top->m_slope);
    EXPECT_EQ(margins[MARGIN_LEFT], part.m_margins[MARGIN_LEFT]);

    // Flags alone rebuild nothing, but count as a change of the document
    // (1): otherwise closing without saving would lose them.
    const CModelFrame* frameBefore = part.GetFrame(1);
    // Queued now but run inside EditModelingForm, so the stored slope can still be set to 12.0
    // below. The sheet's 12 then equals it and does not count as a change of form.
    sheets.Queue<CModelFrameSheet>([](CModelFrameSheet& sheet) {
        sheet.m_autoMargin = 0;
        sheet.m_leaveCorner = 1;
        sheet.m_makeSloped = 1;
        sheet.m_slopes[0] = 12;  // as shown, but not as stored
        return IDOK;
    });
    part.GetFrame(1)->m_slope = 12.0;
    EXPECT_EQ(1, world.project.EditModelingForm());
    // The same frame object as before shows that the form was not rebuilt.
    EXPECT_EQ(frameBefore, part.GetFrame(1));
    EXPECT_EQ(std::vector<unsigned>{}, sink.Ids());
    EXPECT_EQ(0, part.m_autoMargin);
    EXPECT_EQ(1, part.m_leaveCorner);
    EXPECT_EQ(1, part.m_makeSloped);
    EXPECT_EQ(99.0, settings.MarginLeft);  // not remembered without a change
    EXPECT_EQ(1, settings.AutoMargin);

    // A stored fraction of a degree comes back whole: a change.
    part.GetFrame(1)->m_slope = 12.7;
    // Nothing is edited here, yet OK returns the 12 the sheet was given. It differs from the
    // stored 12.7, so the form is rebuilt with 12.
    sheets.Queue<CModelFrameSheet>([](CModelFrameSheet&) { return IDOK; });
    EXPECT_EQ(1, world.project.EditModelingForm());
    // Fetched from the part again, since a rebuild may replace the frame and leave an earlier
    // pointer dangling.
    EXPECT_EQ(12.0, part.GetFrame(1)->m_slope);
    EXPECT_EQ(std::vector<unsigned>{}, sink.Ids());  // the area did not move
    EXPECT_FALSE(rough->GetToolPath()->IsEmpty());
    // A changed form passes the part's margins and flags on to the settings: 99 gives way to the
    // part's left margin, and the automatic flag becomes 0, as the edit before had left it in the
    // part.
    EXPECT_EQ(margins[MARGIN_LEFT], settings.MarginLeft);  // remembered for new parts
    EXPECT_EQ(0, settings.AutoMargin);

    // A wider margin refits the roughing area: 3026 and a fresh path.
    const CVector before = rough->m_corner1;
    sheets.Queue<CModelFrameSheet>([](CModelFrameSheet& sheet) {
        sheet.m_margins[MARGIN_LEFT] = 9.0;
        sheet.m_depths[0] = 6.0;
        return IDOK;
    });
    EXPECT_EQ(1, world.project.EditModelingForm());
    // The sink has collected since the Cancel step and was not cleared, so this also shows that
    // none of the earlier edits sent a message.
    EXPECT_EQ(std::vector<unsigned>{kProcessesChanged}, sink.Ids());
    EXPECT_EQ(9.0, part.m_margins[MARGIN_LEFT]);
    EXPECT_EQ(6.0, part.GetFrame(1)->m_size.z);
    // The left margin is the low X side of the area, so the first corner moves. A path made for
    // the old area cannot be kept.
    EXPECT_NE(before.x, rough->m_corner1.x);
    EXPECT_TRUE(rough->GetToolPath()->IsEmpty());
    EXPECT_EQ(9.0, settings.MarginLeft);
    // The margin is remembered in two places, in the settings and in the values kept for new
    // parts; both have to follow.
    EXPECT_EQ(9.0, RememberedMargins().margins[MARGIN_LEFT]);
    EXPECT_EQ(0u, sheets.Left());
}

TEST_F(PartCommands, ModelingFormOfRotaryWorkShowsTheCylindricalForm) {
    // Added before the import, because the model takes over rotary mode while it is imported.
    // Added afterwards, the assertion on the mode below would not hold.
    world.AddRotary(0.0, 1);
    CDivPart& part = Import();
    ASSERT_EQ(1, model->GetRotaryMode());
    CModelFrame* cylinder = part.GetCylFrame();
    ASSERT_NE(nullptr, cylinder);
    part.m_rotaryMode = 0;  // stale: the model's mode is taken into the part
    sheets.Queue<CModelFrameSheet>([&](CModelFrameSheet& sheet) {
        EXPECT_EQ(1, sheet.m_rotary);
        // In rotary mode the first depth stands for the cylinder's Z size and not for the frame of
        // surface 1.
        EXPECT_EQ(cylinder->m_size.z, sheet.m_depths[0]);
        sheet.m_depths[0] = 2.5;
        return IDOK;
    });
    RecordingMessageSink sink;
    EXPECT_EQ(1, world.project.EditModelingForm());
    ASSERT_NE(nullptr, part.GetCylFrame());
    EXPECT_EQ(2.5, part.GetCylFrame()->m_size.z);
}

// --- New process -----------------------------------------------------------

// Every value of the wizard's pages set to one of its own, so that each
// field of the new process shows which page it came from.
void FillWizard(CNewProcSheet& sheet, int kind, bool rotary, int cylindrical) {
    // The kind of the other mode's type page is nonsense: it must not count.
    sheet.m_typePage.m_kind = rotary ? 9 : kind;
    // The two type pages get opposite values: 9 goes to the page of the mode not in use. If the
    // wrong page were read, the kind of the new process would be 9 and the comparison would fail.
    sheet.m_typeCylPage.m_kind = rotary ? kind : 9;
    sheet.m_typeCylPage.m_cylindrical = cylindrical;
    // Set for flat and cylindrical work as well, where the test expects 0 and 1.0 instead. So
    // these values must be taken for indexed work alone.
    sheet.m_cutSideIndexPage.m_indexAngle = 30.0;
    sheet.m_cutSideIndexPage.m_toolUpHeight = 2.5;
    sheet.m_toolPage.m_toolName = kind == PROC_DRILLING    ? "Drill 3"
                                  : kind == PROC_FINISHING ? "Ball 3"
                                                           : "Square 6";
    sheet.m_toolPage.m_runout = 0.25;
    if (!rotary)
        sheet.m_cutSidePage.m_side = 3;  // the side page is shown on flat work only
    CNewProcAreaPage* areas[] = {
        &sheet.m_surfacePage,      &sheet.m_surfCylPage,    &sheet.m_surfIndexPage,    &sheet.m_roughAreaPage,
        &sheet.m_roughAreaCylPage, &sheet.m_finishAreaPage, &sheet.m_finishAreaCylPage};
    // Page i gets corners that no other page has. The flat roughing page, i = 3, holds (4, 5, -6)
    // and (23, 24, 25), while its cylindrical counterpart, i = 4, holds (5, 6, -7) and (24, 25,
    // 26). Reading a neighbouring page therefore shows at once in the corners of the process.
    for (int i = 0; i < 7; ++i) {
        areas[i]->m_corner1 = CVector(i + 1, i + 2, -(i + 3));
        areas[i]->m_corner2 = CVector(i + 20, i + 21, i + 22);
    }
    sheet.m_surfacePage.m_areaKind = 1;
    // Flat surfacing has to take this 0, while the table of cases expects 1 for indexed surfacing,
    // where this page is not the one in use.
    sheet.m_surfacePage.m_setZ0 = 0;
    sheet.m_surfCylPage.m_areaKind = 1;
    sheet.m_surfIndexPage.m_areaKind = 1;
    sheet.m_roughAreaPage.m_partial = 1;
    sheet.m_roughAreaPage.m_marginOnly = 1;
    sheet.m_roughAreaPage.m_cutFromTop = 1;
    sheet.m_roughAreaCylPage.m_partial = 1;
    sheet.m_finishAreaPage.m_partial = 1;
    sheet.m_finishAreaCylPage.m_partial = 1;
    // Two holes with different positions and depths, so the test can tell whether the whole list
    // was copied and in the right order.
    sheet.m_drillPage.m_holes.Add(tagHOLEPROPERTY{CVector(5, 6, 0), 4.0});
    sheet.m_drillPage.m_holes.Add(tagHOLEPROPERTY{CVector(15, 6, 0), 2.5});
    // Not the values a drilling process ends up with, 0 and 1, so a drilling that wrongly reads
    // this page is noticed.
    sheet.m_pathTypePage.m_pathType = 31;
    sheet.m_pathTypePage.m_startCorner = 3;
    sheet.m_pathTypePage.m_outlineOnly = 1;
    sheet.m_pathTypePage.m_optimizedPitch = 1;
    sheet.m_cutParamPage.m_cutParam.xySpeed = 12.5;
    sheet.m_cutParamPage.m_cutParam.cutIn = 0.75;
    sheet.m_cutParamPage.m_cutParam.spindle = 7500;
    sheet.m_makePathPage.m_name = "New one";
    // No path is computed unless a test sets this to 1. That matters because these values are
    // chosen to be told apart, not to be cut.
    sheet.m_makePathPage.m_createNow = 0;
}

// A roughing of the whole top with values the machine can cut.
void FillCuttableRoughing(CNewProcSheet& sheet) {
    // Starts from the distinct values and replaces those that would stop a path from being made.
    // The path is still not created here; a caller that wants it right away sets the flag itself.
    FillWizard(sheet, PROC_ROUGHING, false, 0);
    sheet.m_cutSidePage.m_side = 1;
    sheet.m_pathTypePage.m_pathType = 1;
    // The box is 40 x 30, so the area reaches 5 beyond it on all four sides. In Z it covers more
    // than the height of the box.
    sheet.m_roughAreaPage.m_corner1 = CVector(-5, -5, -10);
    sheet.m_roughAreaPage.m_corner2 = CVector(45, 35, 10);
    sheet.m_roughAreaPage.m_partial = 0;
    sheet.m_cutParamPage.m_cutParam = tagCUTPARAM{20.0, 5.0, 5.0, 4.0, 8000, 0.5, 0.0};
}

// Runs the wizard for eleven combinations of mode and kind, always with all pages filled, and
// checks that each value came from the page that belongs to the combination. A value taken from a
// page that does not apply shows up as a wrong number, not just as a missing one.
TEST(PartCommandsNewProcess, TakesTheWizardsResultsByKindAndMode) {
    using Area = const CNewProcAreaPage& (*)(const CNewProcSheet&);
    // Lambdas without captures convert to plain function pointers. The table can so name a page
    // before any sheet exists, and the function is applied to the sheet of the case later.
    const Area surface = [](const CNewProcSheet& s) -> const CNewProcAreaPage& { return s.m_surfacePage; };
    const Area surfIndex = [](const CNewProcSheet& s) -> const CNewProcAreaPage& {
        return s.m_surfIndexPage;
    };
    const Area surfCyl = [](const CNewProcSheet& s) -> const CNewProcAreaPage& { return s.m_surfCylPage; };
    const Area rough = [](const CNewProcSheet& s) -> const CNewProcAreaPage& { return s.m_roughAreaPage; };
    const Area roughCyl = [](const CNewProcSheet& s) -> const CNewProcAreaPage& {
        return s.m_roughAreaCylPage;
    };
    const Area finish = [](const CNewProcSheet& s) -> const CNewProcAreaPage& { return s.m_finishAreaPage; };
    const Area finishCyl = [](const CNewProcSheet& s) -> const CNewProcAreaPage& {
        return s.m_finishAreaCylPage;
    };
    struct Case {
        const char* what;
        bool rotary;
        int kind;
        int cylindrical;
        Area area;  // the page the area comes from; null for the holes
        int setZ0;  // surfacing afterwards
    } cases[] = {
        {"flat surfacing", false, PROC_SURFACING, 0, surface, 0},
        {"flat roughing", false, PROC_ROUGHING, 0, rough, 0},
        {"flat finishing", false, PROC_FINISHING, 0, finish, 0},
        {"flat drilling", false, PROC_DRILLING, 0, nullptr, 0},
        {"indexed surfacing", true, PROC_SURFACING, 0, surfIndex, 1},
        {"indexed roughing", true, PROC_ROUGHING, 0, rough, 0},
        {"indexed finishing", true, PROC_FINISHING, 0, finish, 0},
        {"indexed drilling", true, PROC_DRILLING, 0, nullptr, 0},
        {"cylindrical surfacing", true, PROC_SURFACING, 1, surfCyl, 0},
        {"cylindrical roughing", true, PROC_ROUGHING, 1, roughCyl, 0},
        {"cylindrical finishing", true, PROC_FINISHING, 1, finishCyl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandWorld w;  // the rotary unit stays with its case
        // The unit has to be there before the import, which decides the mode of the part.
        if (c.rotary)
            w.world.AddRotary(0.0, 1);
        CDivPart& part = w.Import();
        if (!c.rotary) {
            RecordingMessageSink quiet;
            // Flat work needs four surfaces here, because the filled wizard chooses side 3.
            ASSERT_EQ(1, part.SetSurfaceCount(4));
        }
        // With one process already present, the new one has to be appended at index 1 and become
        // the selected one; in an empty list, index 0 would prove little.
        w.Add(part, PROC_SURFACING, "First");
        // Read before the wizard runs, since finishing it changes the side on screen. The sheet
        // has to offer the old one as its starting value.
        const int sideBefore = part.m_currentSide;

        // A second sheet, filled in the same way but never run, serves as the reference. The real
        // one exists only while the command is running.
        CNewProcSheet expected(nullptr);
        FillWizard(expected, c.kind, c.rotary, c.cylindrical);
        // Capturing by reference works because the script runs within NewProcess below, while the
        // variables of this round still exist.
        w.sheets.Queue<CNewProcSheet>([&](CNewProcSheet& sheet) {
            EXPECT_EQ(&part, sheet.m_part);
            EXPECT_EQ("Chemical wood", sheet.m_materialName);
            EXPECT_EQ(c.rotary ? 1 : 0, sheet.m_rotary);
            EXPECT_EQ(sideBefore, sheet.m_cutSidePage.m_inputSide);
            FillWizard(sheet, c.kind, c.rotary, c.cylindrical);
            return ID_WIZFINISH;
        });
        RecordingMessageSink sink;
        ASSERT_EQ(1, w.world.project.NewProcess());
        EXPECT_EQ(0u, sink.Count());
        ASSERT_EQ(2, part.GetProcesses()->GetSize());
        CCutProc& proc = *part.GetProcesses()->GetAt(1);
        EXPECT_EQ(1, part.m_currentProcess);

        EXPECT_EQ(c.kind, proc.m_kind);
        EXPECT_EQ(c.cylindrical, proc.m_cylindrical);
        // Rotary work is either indexed, with the part turned to an angle and held, or
        // cylindrical. Flat and cylindrical processes have to ignore the 30.0 and 2.5 of the index
        // page.
        const bool indexed = c.rotary && !c.cylindrical;
        EXPECT_EQ(indexed ? 30.0 : 0.0, proc.m_indexAngle);
        EXPECT_EQ(indexed ? 2.5 : 1.0, proc.m_toolUpHeight);
        const std::string& toolName = expected.m_toolPage.m_toolName;
        EXPECT_EQ(toolName, proc.m_toolName);
        // The wizard returns just the tool's name; id and record have to be looked up in the
        // library and agree with it.
        EXPECT_EQ(w.world.info.FindTool(toolName)->m_toolId, proc.m_toolId);
        EXPECT_EQ(toolName, proc.m_toolRecord->GetName());
        EXPECT_EQ(0.25, proc.m_runout);
        // The side page is not shown in rotary work, so the process goes to side 1 there. Flat
        // work takes the 3 that was chosen, and the screen changes to that side so that the new
        // process is visible.
        EXPECT_EQ(c.rotary ? 1 : 3, proc.m_cutSide);
        EXPECT_EQ(c.rotary ? 7 : 3, part.m_currentSide);  // a rotary unit shows every side
        // Drilling has no area page, its place is given by the holes. For the others, three
        // coordinates suffice to tell the pages apart: flat roughing gives 4, -6 and 24.
        if (c.area) {
            const CNewProcAreaPage& area = c.area(expected);
            EXPECT_EQ(area.m_corner1.x, proc.m_corner1.x);
            EXPECT_EQ(area.m_corner1.z, proc.m_corner1.z);
            EXPECT_EQ(area.m_corner2.y, proc.m_corner2.y);
            EXPECT_EQ(1, proc.m_areaSet);
        }
        if (auto* surf = dynamic_cast<CSurfProc*>(&proc)) {
            EXPECT_EQ(1, surf->m_areaKind);
            EXPECT_EQ(c.setZ0, surf->m_setZ0);
        }
        if (auto* finish = dynamic_cast<CFinishProc*>(&proc)) {
            EXPECT_EQ(1, finish->m_partial);
            // Contour options belong to finishing on flat and indexed work.
            const int contour = c.kind == PROC_FINISHING && !c.cylindrical ? 1 : 0;
            EXPECT_EQ(contour, finish->m_outlineOnly);
            EXPECT_EQ(contour, finish->m_optimizedPitch);
        }
        if (auto* rough = dynamic_cast<CRoughProc*>(&proc)) {
            // Both options exist on the flat roughing page, which indexed work uses too. A
            // cylindrical roughing must keep 0 even though that page holds 1.
            EXPECT_EQ(c.cylindrical ? 0 : 1, rough->m_marginOnly);
            EXPECT_EQ(c.cylindrical ? 0 : 1, rough->m_cutFromTop);
        }
        if (auto* drill = dynamic_cast<CDrillProc*>(&proc)) {
            // An assertion, because the second hole is read next and must exist.
            ASSERT_EQ(2, drill->m_holes.GetSize());
            EXPECT_EQ(15.0, drill->m_holes[1].position.x);
            EXPECT_EQ(2.5, drill->m_holes[1].depth);
            EXPECT_EQ(0, proc.m_pathType);  // drilling has no path type
            EXPECT_EQ(1, proc.m_startCorner);
        } else {
            EXPECT_EQ(31, proc.m_pathType);
            EXPECT_EQ(3, proc.m_startCorner);
        }
        // The values come from the wizard's page, while the record they are based on comes from
        // the library and is found by tool and material.
        EXPECT_EQ(12.5, proc.m_cutParam.xySpeed);
        EXPECT_EQ(0.75, proc.m_cutParam.cutIn);
        EXPECT_EQ(7500, proc.m_cutParam.spindle);
        EXPECT_EQ(toolName, proc.m_cutParamRecord->m_toolName);
        EXPECT_EQ("Chemical wood", proc.m_cutParamRecord->m_materialName);
        EXPECT_EQ("New one", proc.m_name);
        EXPECT_TRUE(proc.GetToolPath()->IsEmpty());  // "Later"
    }
}

// A wizard that ends without a usable result must leave the list and the selection as they were.
// The same part then gets a valid process, which shows that the refusals left nothing behind that
// stands in the way.
TEST_F(PartCommands, NewProcessRightNowMakesThePathAndRefusalsChangeNothing) {
    CDivPart& part = Import();
    CCutProc* first = Add(part, PROC_SURFACING, "First");
    part.m_currentProcess = 0;
    struct Case {
        const char* what;
        int result;
        const char* tool;
    } refusals[] = {
        {"cancelled", IDCANCEL, "Square 6"},
        {"a tool the library lacks", ID_WIZFINISH, "Square 99"},
        {"a tool without parameters for the material", ID_WIZFINISH, "Unlisted 4"},
    };
    RecordingMessageSink sink;
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        // The sink is shared by all rounds; without clearing it, the 3001 of one refusal would be
        // counted again in the next.
        sink.Clear();
        sheets.Queue<CNewProcSheet>([&c](CNewProcSheet& sheet) {
            FillWizard(sheet, PROC_ROUGHING, false, 0);
            sheet.m_cutSidePage.m_side = 1;
            // Overrides the tool that FillWizard chose. "Square 99" is not in the library, whereas
            // "Unlisted 4" is but has no parameters for the material: two different lookups have
            // to fail properly.
            sheet.m_toolPage.m_toolName = c.tool;
            return c.result;
        });
        EXPECT_EQ(0, part.NewProcess("Chemical wood"));
        // A tool or record the library lost while the wizard ran is said.
        EXPECT_EQ(c.result == IDCANCEL ? std::vector<unsigned>{} : std::vector<unsigned>{3001}, sink.Ids());
        EXPECT_EQ(1, part.GetProcesses()->GetSize());
        EXPECT_EQ(0, part.m_currentProcess);
    }

    sink.Clear();
    // The flag is changed after the fill, which sets it to 0.
    sheets.Queue<CNewProcSheet>([](CNewProcSheet& sheet) {
        FillCuttableRoughing(sheet);
        sheet.m_makePathPage.m_createNow = 1;
        return ID_WIZFINISH;
    });
    EXPECT_EQ(1, part.NewProcess("Chemical wood"));
    ASSERT_EQ(2, part.GetProcesses()->GetSize());
    EXPECT_FALSE(part.GetProcesses()->GetAt(1)->GetToolPath()->IsEmpty());
    // The first process had no path and still has none: creating it right away concerns the new
    // process alone.
    EXPECT_TRUE(first->GetToolPath()->IsEmpty());
    EXPECT_EQ(0u, sink.Count());
}

// --- Edits of the selected process -----------------------------------------

TEST_F(PartCommands, EditsWithoutSelectionDoNothing) {
    CDivPart& part = Import();
    Add(part, PROC_ROUGHING, "Rough");
    // -1 means that no process is selected, though the list does hold one.
    part.m_currentProcess = -1;
    // Wrapped as functions, so that the same check runs over all eight commands.
    const std::function<int()> edits[] = {
        [&] { return world.project.EditCutSide(); },   [&] { return world.project.EditCutArea(); },
        [&] { return world.project.EditTool(); },      [&] { return world.project.EditPathType(); },
        [&] { return world.project.EditCutParam(); },  [&] { return world.project.DuplicateProcess(); },
        [&] { return world.project.DeleteProcess(); }, [&] { return world.project.MoveProcess(1); },
    };
    for (const auto& edit : edits)
        EXPECT_EQ(0, edit());
    // The commands must stop before they open anything, and RunSheet would have counted sheets
    // without a script as well.
    EXPECT_EQ(0, sheets.Runs());
    EXPECT_EQ(1, part.GetProcesses()->GetSize());
}

// Moving a process to another surface can take it off the screen. Showing side 1, it disappears
// and the selection becomes -1; with 7, which shows every side, it stays visible and selected.
TEST_F(PartCommands, CuttingSurfaceClearsTheSelectionUnlessEverySideIsShown) {
    CDivPart& part = Import();
    {
        RecordingMessageSink quiet;
        ASSERT_EQ(1, part.SetSurfaceCount(2));
    }
    CCutProc* proc = Add(part, PROC_ROUGHING, "Rough");
    GiveToolPath(*proc->GetToolPath());
    for (int side : {1, 7}) {
        SCOPED_TRACE(side);
        part.m_currentSide = side;
        part.m_currentProcess = 0;
        // Put back, because the first round moved the process to side 2.
        proc->m_cutSide = 1;
        // This one is a dialog and not a sheet, so it passes through RunModal to the headless
        // runner and its queue.
        QueueOk<CSetCutSideDlg>([](CSetCutSideDlg& dlg) {
            EXPECT_EQ(2, dlg.m_surfaceCount);
            dlg.m_side = 2;
        });
        RecordingMessageSink sink;
        EXPECT_EQ(1, world.project.EditCutSide());
        EXPECT_EQ(2, proc->m_cutSide);
        EXPECT_TRUE(proc->GetToolPath()->IsEmpty());
        EXPECT_EQ(side == 7 ? 0 : -1, part.m_currentProcess);
    }
    QueueCancel();
    // Follows the round with side 7, in which the process stayed selected; without a selection,
    // the 0 would not show that Cancel was the reason.
    EXPECT_EQ(0, world.project.EditCutSide());
    EXPECT_EQ(0, part.m_currentProcess);
}

// --- The process list ------------------------------------------------------

TEST_F(PartCommands, DuplicatesFollowTheirSourceUnderFreshNames) {
    CDivPart& part = Import();
    CCutProc* source = Add(part, PROC_FINISHING, "Finish");
    Add(part, PROC_ROUGHING, "Rough");
    GiveToolPath(*source->GetToolPath());
    // Copies the first process each time. A name already in use gets another "Copy of " in front:
    // the first copy is "Copy of Finish", the second "Copy of Copy of Finish". Since a copy goes
    // right after its source, the newest stands first among them.
    for (int i = 0; i < 3; ++i) {
        part.m_currentProcess = 0;
        EXPECT_EQ(1, world.project.DuplicateProcess());
        EXPECT_EQ(1, part.m_currentProcess);  // right after its source, selected
    }
    EXPECT_EQ("Finish,Copy of Copy of Copy of Finish,Copy of Copy of Finish,Copy of Finish,Rough",
              Names(part));
    // Index 3 holds the copy made first, which the two later ones pushed down.
    const CCutProc* copy = part.GetProcesses()->GetAt(3);
    EXPECT_NE(nullptr, dynamic_cast<const CFinishProc*>(copy));
    // The source has a path, but the copy has to get its own. Kind and tool are taken over.
    EXPECT_TRUE(copy->GetToolPath()->IsEmpty());
    EXPECT_EQ("Square 6", copy->m_toolName);

    part.m_currentProcess = 3;
    EXPECT_EQ(1, world.project.DeleteProcess());
    // Nothing is selected after a deletion; the process that moves up into the free place does not
    // inherit the selection, so a second Delete cannot remove it by accident.
    EXPECT_EQ(-1, part.m_currentProcess);
    EXPECT_EQ("Finish,Copy of Copy of Copy of Finish,Copy of Copy of Finish,Rough", Names(part));
}

// A move goes past the nearest process of the side on screen, not past the neighbour in the list.
// With A1,B2,C1,D2,E1 and side 1 shown, C1 moves up before A1 and skips B2, which the user does
// not see. With 7, every side is shown and C1 just changes places with B2. The selection follows
// the moved process; a move that is not possible returns 0 and changes nothing.
TEST_F(PartCommands, MovesStayOnTheSideOnScreen) {
    struct Case {
        int side;
        int selected;
        int up;
        int result;
        const char* order;
        int selectedAfter;
    } cases[] = {
        {1, 2, 1, 1, "C1,A1,B2,D2,E1", 0},  // past B of side 2
        {1, 2, 0, 1, "A1,B2,D2,E1,C1", 4},  // past D of side 2
        {1, 0, 1, 0, "A1,B2,C1,D2,E1", 0},  // the first
        {1, 4, 0, 0, "A1,B2,C1,D2,E1", 4},  // the last
        {2, 1, 1, 0, "A1,B2,C1,D2,E1", 1},  // no earlier process on side 2
        {7, 2, 1, 1, "A1,C1,B2,D2,E1", 1},  // every side: the neighbour
        {7, 2, 0, 1, "A1,B2,D2,C1,E1", 3}, {1, -1, 1, 0, "A1,B2,C1,D2,E1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + "/" + std::to_string(c.selected) + (c.up ? " up" : " down"));
        CDivPart& part = Import();
        // The project stays the same for all cases, so the list is emptied to give each one the
        // same start.
        part.GetProcesses()->DeleteAll();
        {
            RecordingMessageSink quiet;
            part.SetSurfaceCount(2);
        }
        // The digit in a name is the surface the process is put on: B2 goes to side 2.
        for (const char* name : {"A1", "B2", "C1", "D2", "E1"})
            Add(part, PROC_ROUGHING, name, name[1] - '0');
        part.m_currentSide = c.side;
        part.m_currentProcess = c.selected;
        EXPECT_EQ(c.result, world.project.MoveProcess(c.up));
        EXPECT_EQ(c.order, Names(part));
        EXPECT_EQ(c.selectedAfter, part.m_currentProcess);
    }
}

// With a selection, just that process is switched. Without one, the processes of the side on
// screen are set together: if at least one is off, all go on, and if all are on, all go off. Side
// 1 is shown, so C2 keeps its flag in all four cases.
TEST_F(PartCommands, OutputSwitchOfTheSelectionOrOfTheWholeSide) {
    struct Case {
        const char* what;
        int selected;
        std::vector<int> before;  // enabled flags of A1, B1, C2
        std::vector<int> after;
    } cases[] = {
        {"some off: all on", -1, {1, 0, 0}, {1, 1, 0}},
        {"all on: all off", -1, {1, 1, 1}, {0, 0, 1}},
        {"the selection only", 1, {1, 0, 1}, {1, 1, 1}},
        {"a selected one goes off", 0, {1, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDivPart& part = Import();
        part.GetProcesses()->DeleteAll();
        {
            RecordingMessageSink quiet;
            part.SetSurfaceCount(2);
        }
        const char* names[] = {"A1", "B1", "C2"};
        // The digit gives the side again, and the returned process gets its starting flag before
        // the command runs.
        for (int i = 0; i < 3; ++i)
            Add(part, PROC_ROUGHING, names[i], names[i][1] - '0')->m_enabled = c.before[i];
        part.m_currentSide = 1;
        part.m_currentProcess = c.selected;
        EXPECT_EQ(1, world.project.ToggleProcessOutput());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.after[i], part.GetProcesses()->GetAt(i)->m_enabled) << names[i];
    }
}

// --- Through the project ---------------------------------------------------

TEST_F(PartCommands, NewDuplicateMoveDeleteAndCutThroughTheProject) {
    // Declared before its scope object and kept to the end of the test, since the output asks the
    // installed printer system when Cut runs.
    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
    printers.AddPrinter("KV4-Mill", true);
    world.context.Settings().WorkSpace = dir.Path() + "/work";
    world.context.Settings().Beep = 0;
    // Created beforehand, as the cut file is written into this folder.
    mkdir((dir.Path() + "/work").c_str(), 0700);
    CDivPart& part = Import();
    RecordingMessageSink sink;

    sheets.Queue<CNewProcSheet>([](CNewProcSheet& sheet) {
        FillCuttableRoughing(sheet);
        // The name matters beyond the list: the output file read at the end is named after it.
        sheet.m_makePathPage.m_name = "Rough";
        return ID_WIZFINISH;
    });
    ASSERT_EQ(1, world.project.NewProcess());
    ASSERT_EQ(1, world.project.DuplicateProcess());
    // The copy is selected at index 1, right behind its source, so one step up makes it the first.
    // The deletion then removes the copy, because the selection moved with it.
    ASSERT_EQ(1, world.project.MoveProcess(1));
    EXPECT_EQ("Copy of Rough,Rough", Names(part));
    ASSERT_EQ(1, world.project.DeleteProcess());
    EXPECT_EQ("Rough", Names(part));
    // The deletion left nothing selected. The path is therefore made for the process on the part
    // without choosing it first.
    ASSERT_EQ(0, world.project.HasCurrentProcess());
    ASSERT_EQ(1, world.project.CreateToolPath());
    EXPECT_FALSE(part.GetProcesses()->GetAt(0)->GetToolPath()->IsEmpty());

    // The queue of sheet scripts is used up by now, so this sheet goes to the headless runner.
    // There its pages get controls, which the button click and the exchange of fields need.
    DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& sheet) {
        auto* manual = dynamic_cast<CManualCutPositionSheet*>(&sheet);
        ASSERT_NE(nullptr, manual);
        manual->m_xyPage.m_modelPosition = CVector(100, 50, 0);
        manual->m_xyPage.UpdateData(0);  // the page reads its fields back on OK
        manual->m_zPage.m_toolUpHeight = 5.0;
        ClickSheetButton(sheet, IDOK);
    });
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        ASSERT_NE(nullptr, dynamic_cast<CCutDlg*>(&host.Dialog()));
        // A click toggles the box, so it is clicked just when it is not checked yet; otherwise a
        // box already checked would be switched off.
        if (host.GetCheck(IDC_CUT_TOFILE) != 1)
            host.Click(IDC_CUT_TOFILE);
        host.Click(IDOK);
    });
    // Dialog scripts are used in the order they were queued: this one answers the question for the
    // file name, which follows the cut dialog, and accepts the proposed name.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        ASSERT_NE(nullptr, dynamic_cast<COutputFileDlg*>(&host.Dialog()));
        host.Click(IDOK);
    });
    tagOUTPUTREQUEST request;
    request.appName = "Carvenna 4";
    request.docTitle = world.project.m_title;
    request.printerName = "KV4-Mill";
    // The request names the printer, but the check box set in the cut dialog has the last word,
    // and the data goes to a file.
    request.destination = OUTPUT_TO_PRINTER;
    ASSERT_EQ(1, world.project.Cut(request));
    const std::string bytes = TempDir::Read(dir.Path() + "/work/Rough.prn");
    // Position 0 means that the data begins with this text and nothing was written before it. On
    // failure the first 40 bytes are shown instead of the whole file.
    EXPECT_EQ(0u, bytes.find(";;^IN;")) << bytes.substr(0, 40);
    // Covers the whole run, as the sink was created right after the import: a normal sequence of
    // commands reports nothing.
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace

}  // namespace part_commands_test
