// Register Cutting Parameters and Import Cutting Parameters, driven through
// the headless host on a few hand-made records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/CutParamState.h"
#include "dialogs/setup/LoadCutParamDlg.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "dialogs/setup/ToolSummaryView.h"
#include "support/RecordingMessageSink.h"

namespace {

using libfix::Block;

// The grid's control ids run consecutively, column after column with kGridValues ids in each, so
// Grid(kRough, kSpindle) is IDC_REG_GRID + kGridValues + 2. The tests reach the fields through
// this formula, so a change to the id layout has to be matched here.
int Grid(int column, int value) {
    return IDC_REG_GRID + kGridValues * column + value;
}
// Offsets within one grid column. They are added straight to a control id in Grid, so their order
// is part of the layout: kXy is 0 and kStay is 6.
enum { kXy, kZ, kSpindle, kCutIn, kInterval, kMargin, kStay };
// These numbers serve twice: as the column in Grid and as the index into a record's m_params. That
// is how a test types into Grid(kFinish, kXy) and then reads m_params[kFinish].xySpeed back.
enum { kSurf, kRough, kFinish, kDrill };

// Selects the first item with exactly this text and passes on what Select returns. The result is 0
// both when no item matches and when the host refuses the selection, as it does for a disabled
// list, so tests compare it with 1 to show that the choice really took place.
int SelectText(CHeadlessHost& host, int id, const std::string& text) {
    for (int i = 0; i < host.GetCount(id); ++i)
        if (host.GetItemText(id, i) == text)
            return host.Select(id, i);
    return 0;
}
// A list without a selection has a negative index, which must not reach GetItemText; the empty
// string stands for that case.
std::string Selected(CHeadlessHost& host, int id) {
    const int index = host.GetCurSel(id);
    return index < 0 ? std::string() : host.GetItemText(id, index);
}

// Materials "Wax" (built-in) and "My Foam" (user); tools "3mm Square"
// (the default cutting tool), "Square B" (3 mm, no records), "6mm Ball",
// "My Mill" (user, 3 mm) and "My Drill" (user drill, 1 mm). Records on
// spindle 1: Wax with 3mm Square (built-in), My Foam with 3mm Square, Wax
// with My Mill and Wax with My Drill (user records).
class CutParamFixture : public ::testing::Test {
protected:
    // The arrays take over the raw pointers given up by release(), and the destructor frees them.
    // The order of the Add calls matters: tests and the records below refer to tools[0] to
    // tools[4] by position, and the dialogs list the tools from the last one added back to the
    // first.
    CutParamFixture() {
        materials.Add(libfix::MakeMaterial(12, "Wax").release());
        materials.Add(libfix::MakeMaterial(CMaterialLib::kUserDefinedId, "My Foam").release());
        tools.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
        tools.Add(libfix::MakeTool(3011, "Square B", TOOL_SQUARE, 3.0).release());
        tools.Add(libfix::MakeTool(3010, "6mm Ball", TOOL_BALL, 6.0).release());
        tools.Add(libfix::MakeTool(5011, "My Mill", TOOL_SQUARE, 3.0).release());
        tools.Add(libfix::MakeTool(5012, "My Drill", TOOL_DRILL, 1.0).release());
        cutParams.m_machineId = 121;
        const CMaterialLib& wax = *materials[0];
        cutParams.Add(libfix::MakeRecord(1, wax, *tools[0], builtIn).release());
        cutParams.Add(
            libfix::MakeRecord(1, *materials[1], *tools[0], Block(20, 4, 9000, 0.5, 1.0)).release());
        // Block takes its values in the order of the value enum: here XY speed 30, Z speed 6,
        // spindle 7000, cutting-in 2.0, interval 1.2 and margin 0.1. RangesOfTheGrid depends on
        // the cutting-in of 2.0, and LeavingUnregisteredValuesAsksFirst on the speed of 30.
        cutParams.Add(libfix::MakeRecord(1, wax, *tools[3], Block(30, 6, 7000, 2.0, 1.2, 0.1)).release());
        // The end-mill columns of a drill's record hold what no end-mill bound allows.
        auto drill = libfix::MakeRecord(1, wax, *tools[4], Block(500, 900, 90000, 500, 500, 500, 50));
        // MakeRecord puts the one block into all columns, so the drilling column has to be
        // overwritten afterwards with usable values. The 5000 and the 1.5 are then found only
        // there, which tells a test which column a value came from.
        drill->m_params[kDrill] = Block(0, 3, 5000, 4.0, 0, 0, 1.5);
        cutParams.Add(drill.release());
    }
    // The backend outlives the fixture, and queued scripts hold references to a test's locals.
    // Scripts left over from a test that stopped early are dropped first, so that they can't run
    // in the next test's dialog.
    ~CutParamFixture() override {
        DefaultHeadlessBackend().ClearScripts();
        DeleteAllLibs(materials);
        DeleteAllLibs(tools);
        DeleteAllLibs(cutParams);
    }
    // The dialog gets pointers to the fixture's own arrays, so Register and Delete show up
    // directly in cutParams, where the tests look after the dialog has closed. Fields not set
    // here, such as m_spindleId, keep what the caller gave them before Run.
    void Prepare(CRegCutParamDlg& dlg, const std::string& material = "", const std::string& tool = "") {
        dlg.m_machine = mill.get();
        dlg.m_materials = &materials;
        dlg.m_tools = &tools;
        dlg.m_cutParams = &cutParams;
        dlg.m_initialMaterial = material;
        dlg.m_initialTool = tool;
    }
    // Runs the registration dialog on the pair with script acting in it.
    int Run(const std::string& material, const std::string& tool, std::function<void(CHeadlessHost&)> script,
            CRegCutParamDlg* out = nullptr) {
        // Used when the caller has no dialog of its own. A test that must preset a field passes
        // one through out instead.
        CRegCutParamDlg local;
        CRegCutParamDlg& dlg = out ? *out : local;
        Prepare(dlg, material, tool);
        // The script has to be queued before DoModal, because that call returns only once the
        // dialog has ended, and it is the script that ends it.
        DefaultHeadlessBackend().QueueDialogScript(script);
        return dlg.DoModal();
    }
    // The cast is unchecked, so this may be used only on the host of a registration dialog. In the
    // nested import scripts the host belongs to a CLoadCutParamDlg.
    static CRegCutParamDlg& Dlg(CHeadlessHost& host) { return static_cast<CRegCutParamDlg&>(host.Dialog()); }

    // Conditions of the Wax / 3mm Square record. The values 8000, 1.5 and 10 turn up again in the
    // tests for Set, Import and interpolation, so changing them here means changing those
    // expectations too.
    const tagCUTPARAM builtIn = Block(10, 5, 8000, 1.0, 1.5, 0.2);
    std::unique_ptr<CMachineLib> mill = libfix::MakeMill1();
    CMaterialLibArray materials;
    CToolLibArray tools;
    CCutParamLibArray cutParams;
    CAppContext context;
    // Declared after context because it is built from a reference to it; members are destroyed in
    // reverse order, so the scope also ends before the context does.
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

using RegCutParamTest = CutParamFixture;

// Opens the dialog on one pair per case and reads the controls without starting an edit. Set is
// refused only for the built-in record; Delete needs a user record that is not a user material's
// record for the default tool.
TEST_F(RegCutParamTest, RecordStatesDecideWhatCanBeDone) {
    const struct {
        const char *material, *tool;
        int state, set, del;
        // Enabled and read-only are separate: a stored end-mill record is shown enabled but
        // read-only, a pair without a record is disabled without being read-only, and a drill's
        // end-mill fields are both disabled and read-only.
        int endMillEnabled, endMillReadOnly, drillEnabled;
    } cases[] = {
        {"Wax", "3mm Square", CUTPARAM_BUILTIN, 0, 0, 1, 1, 0},
        {"My Foam", "3mm Square", CUTPARAM_USER, 1, 0, 1, 1, 0},  // a user material's default-tool record
        {"Wax", "My Mill", CUTPARAM_USER, 1, 1, 1, 1, 0},
        {"Wax", "6mm Ball", CUTPARAM_NONE, 1, 0, 0, 0, 0},
        {"Wax", "My Drill", CUTPARAM_USER, 1, 1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.material) + " / " + c.tool);
        Run(c.material, c.tool, [&](CHeadlessHost& host) {
            EXPECT_EQ(c.state, Dlg(host).m_state);
            // The state icon is the state's cell of the state strip.
            EXPECT_EQ(static_cast<unsigned>(IDB_CUTPARAM_STATES), host.GetPicture(IDC_REG_STATE_ICON));
            // The cell number equals the state value itself, so the order of the CUTPARAM_
            // constants and the order of the pictures in the strip have to agree.
            EXPECT_EQ(c.state, host.GetPictureCell(IDC_REG_STATE_ICON));
            EXPECT_EQ(static_cast<unsigned>(IDB_CUTPARAM_SECTION), host.GetPicture(IDC_REG_PICTURE));
            EXPECT_EQ(c.set, host.IsControlEnabled(IDC_REG_SET));
            EXPECT_EQ(c.del, host.IsControlEnabled(IDC_REG_DELETE));
            // Register and Import belong to an edit in progress. No case has clicked Set, so both
            // stay disabled whatever the state is.
            EXPECT_EQ(0, host.IsControlEnabled(IDC_REG_REGISTER));
            EXPECT_EQ(0, host.IsControlEnabled(IDC_REG_IMPORT));
            // The margin is left out because the surfacing column doesn't use it; that field is
            // checked with the unused ones further down.
            for (int v : {kXy, kZ, kSpindle, kCutIn, kInterval}) {
                EXPECT_EQ(c.endMillEnabled, host.IsControlEnabled(Grid(kSurf, v))) << v;
                EXPECT_EQ(c.endMillReadOnly, host.IsReadOnly(Grid(kRough, v))) << v;
            }
            EXPECT_EQ(c.drillEnabled, host.IsControlEnabled(Grid(kDrill, kStay)));
            // Fields no process kind uses stay disabled.
            for (int id : {Grid(kSurf, kMargin), Grid(kDrill, kXy), Grid(kFinish, kStay)})
                EXPECT_EQ(0, host.IsControlEnabled(id));
            host.Click(IDOK);
        });
    }
    EXPECT_EQ(0u, sink.Count());
}

// Follows one pair through its whole life: no record, edited, registered, overwritten, deleted.
// The array size is compared with its starting value, so a second record for the same pair would
// be noticed.
TEST_F(RegCutParamTest, SetRegisterAndDeleteWalkTheStates) {
    const size_t before = cutParams.GetSize();
    Run("Wax", "Square B", [&](CHeadlessHost& host) {
        CRegCutParamDlg& dlg = Dlg(host);
        // Square B has no record, so Set has to find starting values elsewhere. It shows those of
        // the built-in record for 3mm Square, which has the same shape, diameter and material:
        // spindle 8000 and interval 1.5.
        host.Click(IDC_REG_SET);
        // The conditions of the built-in record for a square 3 mm tool in Wax.
        EXPECT_EQ("8000", host.GetText(Grid(kSurf, kSpindle)));
        EXPECT_EQ("1.5", host.GetText(Grid(kRough, kInterval)));
        EXPECT_EQ(CUTPARAM_USER, dlg.m_state);
        EXPECT_EQ(1, dlg.m_editing);
        EXPECT_EQ(0, host.IsReadOnly(Grid(kSurf, kXy)));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_REG_REGISTER));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_REG_SET));
        // Only this value differs from the borrowed conditions, so finding 12.5 in the record
        // proves that the grid was stored and not the built-in record copied.
        host.Type(Grid(kFinish, kXy), "12.5");
        host.Click(IDC_REG_REGISTER);
        EXPECT_EQ(0, dlg.m_editing);
        EXPECT_EQ(before + 1, size_t(cutParams.GetSize()));
        const CCutParamLib* added = cutParams.Find(1, "Wax", "Square B");
        ASSERT_NE(nullptr, added);
        EXPECT_EQ(12.5, added->m_params[kFinish].xySpeed);
        // The id must be that of Square B, 3011, and not the 3503 of the tool whose conditions
        // were borrowed.
        EXPECT_EQ(3011, added->m_toolId);
        EXPECT_EQ(1, host.IsControlEnabled(IDC_REG_DELETE));
        // Again: the record is overwritten, not added.
        host.Click(IDC_REG_SET);
        host.Type(Grid(kFinish, kXy), "14");
        host.Click(IDC_REG_REGISTER);
        EXPECT_EQ(before + 1, size_t(cutParams.GetSize()));
        EXPECT_EQ(14.0, cutParams.Find(1, "Wax", "Square B")->m_params[kFinish].xySpeed);
        host.Click(IDC_REG_DELETE);
        EXPECT_EQ(CUTPARAM_NONE, dlg.m_state);
        // Deleting also resets the grid, so the 8000 of the removed record is no longer shown.
        EXPECT_EQ("0", host.GetText(Grid(kSurf, kSpindle)));
        host.Click(IDOK);
    });
    EXPECT_EQ(before, size_t(cutParams.GetSize()));
    EXPECT_EQ(nullptr, cutParams.Find(1, "Wax", "Square B"));
    EXPECT_EQ(0u, sink.Count());
}

// Tries three ways of leaving an edit, each with the answers No and Yes. No keeps the tool, the
// edit and the typed text; Yes drops the edit and lets the action go on.
TEST_F(RegCutParamTest, LeavingUnregisteredValuesAsksFirst) {
    const struct {
        const char* what;
        int answer;
        std::function<void(CHeadlessHost&)> leave;
        int ended;              // the dialog closed
        const char* toolAfter;  // the tool selected afterwards
    } cases[] = {
        {"tool change, no", IDNO, [](CHeadlessHost& h) { SelectText(h, IDC_REG_TOOL, "6mm Ball"); }, 0,
         "My Mill"},
        {"tool change, yes", IDYES, [](CHeadlessHost& h) { SelectText(h, IDC_REG_TOOL, "6mm Ball"); }, 0,
         "6mm Ball"},
        {"Close, no", IDNO, [](CHeadlessHost& h) { h.Click(IDOK); }, 0, "My Mill"},
        {"Close, yes", IDYES, [](CHeadlessHost& h) { h.Click(IDOK); }, 1, "My Mill"},
        {"close box, no", IDNO, [](CHeadlessHost& h) { h.Close(); }, 0, "My Mill"},
        {"close box, yes", IDYES, [](CHeadlessHost& h) { h.Close(); }, 1, "My Mill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink is shared by the cases. Without clearing it, the messages of earlier cases
        // would still be in Ids() and the comparison with a single question would fail.
        sink.Clear();
        sink.Answer(c.answer);
        // Only the material is passed. The tool list then holds all the tools, so the script can
        // pick My Mill itself and later try to move to another one.
        Run("Wax", "", [&](CHeadlessHost& host) {
            SelectText(host, IDC_REG_TOOL, "My Mill");
            host.Click(IDC_REG_SET);
            host.Type(Grid(kSurf, kXy), "44");
            c.leave(host);
            EXPECT_EQ(std::vector<unsigned>{IDS_UNREGISTERED_PARAMS}, sink.Ids());
            EXPECT_EQ(c.ended, host.IsEnded());
            // A closed dialog has no selection or edit left to compare, so toolAfter counts only
            // in the cases where the dialog stays open.
            if (host.IsEnded())
                return;
            EXPECT_EQ(c.toolAfter, Selected(host, IDC_REG_TOOL));
            EXPECT_EQ(c.answer == IDNO, Dlg(host).m_editing);
            if (c.answer == IDNO) {
                EXPECT_EQ("44", host.GetText(Grid(kSurf, kXy)));
            }
            // A refused close must take its mark back. The tool changes never set out to close, so
            // they too have to end with 0 here.
            EXPECT_EQ(0, Dlg(host).m_closing);
            // After the answer No the edit is still open, and the closing OK below asks the same
            // question again. It needs a Yes this time, otherwise the dialog would stay open.
            if (Dlg(host).m_editing)
                sink.Answer(IDYES);  // drops what was typed
            host.Click(IDOK);
        });
        // Nothing was registered.
        EXPECT_EQ(30.0, cutParams.Find(1, "Wax", "My Mill")->m_params[kSurf].xySpeed);
    }
}

// The key is sent while a grid field has the focus, the place where a user would press it. The
// dialog must still be open afterwards and end only through the button.
TEST_F(RegCutParamTest, EscIsSwallowed) {
    Run("Wax", "My Mill", [&](CHeadlessHost& host) {
        host.Focus(Grid(kSurf, kXy));
        host.PressKey(VK_ESCAPE);
        EXPECT_EQ(0, host.IsEnded());
        host.Click(IDOK);
    });
}

// Tests limits on both sides: 32.767 passes and 32.78 doesn't, and a spindle speed of 12001 is
// refused. Two limits depend on other data: the roughing margin may reach the cutting-in of 2.0 in
// the same column, and the interval may reach the tool's 3 mm diameter, but 2.01 and 3.01 go too
// far.
TEST_F(RegCutParamTest, RangesOfTheGrid) {
    // Each case: a value typed into a field of a user record being edited,
    // then Register; refused values leave the record as it was.
    const struct {
        const char* tool;
        int column, value;
        const char* text;
        int accepted;
    } cases[] = {
        {"My Drill", kDrill, kStay, "32.767", 1},
        {"My Drill", kDrill, kStay, "0", 1},
        {"My Drill", kDrill, kStay, "32.78", 0},
        {"My Mill", kRough, kMargin, "2", 1},  // equal to the roughing cutting-in
        {"My Mill", kRough, kMargin, "2.01", 0},
        {"My Mill", kSurf, kInterval, "3", 1},  // the tool's diameter
        {"My Mill", kSurf, kInterval, "3.01", 0},
        {"My Mill", kSurf, kSpindle, "12001", 0},
        {"My Mill", kFinish, kCutIn, "155", 1},
    };
    // The cases share the records, so an accepted value remains for the cases after it. The
    // roughing margin of 2, for example, is already stored when 2.01 is tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.text);
        sink.Clear();
        Run("Wax", c.tool, [&](CHeadlessHost& host) {
            host.Click(IDC_REG_SET);
            host.Type(Grid(c.column, c.value), c.text);
            host.Click(IDC_REG_REGISTER);
            // Register ends the edit only when it accepts the grid; after a refusal the dialog
            // goes on editing, so the user can correct the value.
            EXPECT_EQ(!c.accepted, Dlg(host).m_editing);
            if (Dlg(host).m_editing)
                sink.Answer(IDYES);  // drops what was typed
            host.Click(IDOK);
        });
        // A refusal gives two messages because the edit is still open when OK is clicked. An
        // accepted value leaves nothing to ask about, so the count is 0.
        EXPECT_EQ(c.accepted ? 0u : 2u, sink.Count());  // 3032, then the Close question
        if (!c.accepted) {
            // The range message comes first, as Register runs before the close question; checking
            // only the count would not tell the two apart.
            EXPECT_EQ(3032u, sink.Ids().front());
        }
    }
}

TEST_F(RegCutParamTest, MaterialFixedByTheCallerListsOnlyIt) {
    Run("My Foam", "", [&](CHeadlessHost& host) {
        EXPECT_EQ(1, host.GetCount(IDC_REG_MATERIAL));
        EXPECT_EQ("My Foam", Selected(host, IDC_REG_MATERIAL));
        // The tools are not narrowed along with the material: all five are offered, including
        // those that have no record with My Foam.
        EXPECT_EQ(5, host.GetCount(IDC_REG_TOOL));
        EXPECT_EQ("My Drill", Selected(host, IDC_REG_TOOL));  // the last tool first
        host.Click(IDOK);
    });
}

// Import puts a chosen record into the grid of the tool being edited, and Register then stores it.
// The tool decides what is taken over, so an end mill and a drill are both tried.
TEST_F(RegCutParamTest, ImportFillsTheGridForTheToolBeingEdited) {
    const struct {
        const char* tool;
        const char* importTool;  // the set chosen in the import dialog
        // For the drill both surfacing values are expected to be 0, although its record started
        // with 500 there: an import clears the end-mill columns. Registering without an import
        // leaves them alone, as PairsThatCannotBeEditedOfferNothing shows.
        double surfInterval;
        double surfXy;
        int drillSpindle;
    } cases[] = {
        // My Mill (3 mm) from Wax / 3mm Square: its 1.5 mm interval stays.
        {"My Mill", "3mm Square", 1.5, 10, 8000},
        // A drill takes only the drilling block.
        {"My Drill", "My Drill", 0, 0, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        CRegCutParamDlg dlg;
        Run(
            "Wax", c.tool,
            [&](CHeadlessHost& host) {
                host.Click(IDC_REG_SET);
                // The import dialog opens inside the click on Import and runs before that click
                // returns. Its script must already be queued by then, although the script of the
                // outer dialog is still in the middle of its work.
                DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& import) {
                    // The results are checked because an item that isn't listed would leave the
                    // default choice in place, and the test would then import some other record.
                    EXPECT_EQ(1, SelectText(import, IDC_LOAD_MATERIAL1, "Wax"));
                    EXPECT_EQ(1, SelectText(import, IDC_LOAD_TOOL1, c.importTool));
                    import.Click(IDOK);
                });
                host.Click(IDC_REG_IMPORT);
                // Importing alone doesn't finish the edit. The values are only in the grid until
                // Register stores them.
                EXPECT_EQ(1, Dlg(host).m_editing);
                host.Click(IDC_REG_REGISTER);
                host.Click(IDOK);
            },
            &dlg);
        const CCutParamLib* record = cutParams.Find(1, "Wax", c.tool);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.surfXy, record->m_params[kSurf].xySpeed);
        EXPECT_EQ(c.surfInterval, record->m_params[kSurf].interval);
        EXPECT_EQ(c.drillSpindle, record->m_params[kDrill].spindle);
    }
    EXPECT_EQ(0u, sink.Count());
}

// A cutting interval wider than the tool is replaced by half the tool's diameter. The source here
// has 4.0 mm and My Mill measures 3 mm, so 1.5 is expected; half of the source's interval would be
// 2.
TEST_F(RegCutParamTest, ImportHalvesAnIntervalWiderThanTheTool) {
    // The fixture has no record for 6mm Ball, so the test adds one. The fixture's array owns it
    // from here on and frees it with the others.
    cutParams.Add(
        libfix::MakeRecord(1, *materials[0], *tools[2], Block(10, 5, 8000, 1.0, 4.0, 0.2)).release());
    Run("Wax", "My Mill", [&](CHeadlessHost& host) {
        host.Click(IDC_REG_SET);
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& import) {
            SelectText(import, IDC_LOAD_MATERIAL1, "Wax");
            SelectText(import, IDC_LOAD_TOOL1, "6mm Ball");
            import.Click(IDOK);
        });
        host.Click(IDC_REG_IMPORT);
        // The source holds 4.0 in all three end-mill columns, so the limit has to be applied to
        // each of them and not just to surfacing.
        for (int column : {kSurf, kRough, kFinish})
            EXPECT_EQ("1.5", host.GetText(Grid(column, kInterval))) << column;
        host.Click(IDC_REG_REGISTER);
        host.Click(IDOK);
    });
    EXPECT_EQ(1.5, cutParams.Find(1, "Wax", "My Mill")->m_params[kRough].interval);
}

TEST_F(RegCutParamTest, PairsThatCannotBeEditedOfferNothing) {
    // A drill's end-mill columns hold values outside every end-mill bound:
    // they are not checked, so its drilling block can be registered.
    Run("Wax", "My Drill", [&](CHeadlessHost& host) {
        host.Click(IDC_REG_SET);
        host.Type(Grid(kDrill, kStay), "2");
        host.Click(IDC_REG_REGISTER);
        EXPECT_EQ(0, Dlg(host).m_editing);
        host.Click(IDOK);
    });
    EXPECT_EQ(2.0, cutParams.Find(1, "Wax", "My Drill")->m_params[kDrill].stay);
    // Registering a drill must leave its end-mill values as they were. The 500 is still there,
    // even though an end mill could not have registered it.
    EXPECT_EQ(500.0, cutParams.Find(1, "Wax", "My Drill")->m_params[kSurf].xySpeed);

    const struct {
        const char* what;
        const char* material;
        const char* tool;
        int spindle;
    } cases[] = {
        {"unknown tool", "Wax", "No Such Tool", 1},
        {"unknown material", "No Such Material", "My Mill", 1},
        {"spindle the machine lacks", "Wax", "My Mill", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the spindle 7 case a matching record. The state must still be CUTPARAM_NONE there,
        // so it is the machine's lack of that spindle that decides and not a failed search for a
        // record.
        cutParams.Add(libfix::MakeRecord(7, *materials[0], *tools[3], builtIn).release());
        CRegCutParamDlg dlg;
        // Set before Run, which doesn't touch this field.
        dlg.m_spindleId = c.spindle;
        Run(
            c.material, c.tool,
            [&](CHeadlessHost& host) {
                EXPECT_EQ(CUTPARAM_NONE, Dlg(host).m_state);
                for (int id : {IDC_REG_SET, IDC_REG_DELETE, IDC_REG_REGISTER, IDC_REG_IMPORT})
                    EXPECT_EQ(0, host.IsControlEnabled(id)) << id;
                // A click on the disabled button must have no effect either; the edit flag shows
                // whether it got through.
                host.Click(IDC_REG_SET);
                EXPECT_EQ(0, Dlg(host).m_editing);
                host.Click(IDOK);
            },
            &dlg);
    }
    EXPECT_EQ(0u, sink.Count());
}

using LoadCutParamTest = CutParamFixture;

// Reads one or two sets and checks the block that results. Two sets with records are averaged; if
// only one has a record it is used unchanged; if neither has, OK ends the dialog with IDCANCEL.
TEST_F(LoadCutParamTest, SetsAndTheirMeans) {
    // Two more Wax records for interpolation: spindles 6500, 8000 and 6501.
    auto ball = libfix::MakeRecord(1, *materials[0], *tools[2], Block(20, 6, 6500, 2, 2, 0.4, 1));
    ball->m_toolName = "6mm Ball";
    cutParams.Add(ball.release());
    // Only the roughing speeds are fixed here, since that is the column whose spindle is compared.
    // Together with the ball's 6500 they give one pair with a whole mean and one without.
    cutParams.Find(1, "Wax", "3mm Square")->m_params[kRough].spindle = 8000;
    cutParams.Find(1, "My Foam", "3mm Square")->m_params[kRough].spindle = 6501;

    const struct {
        const char* what;
        int mode;
        const char *material1, *tool1, *material2, *tool2;
        int drill;
        int result;
        // The mean of 6500 and 8000 is 7250. For 6500 and 6501 it would be 6500.5, and the integer
        // result drops the half and stays at 6500.
        int spindle;  // roughing spindle speed of the result
        // The surfacing XY speeds are averaged in the same way: 20 and 10 give 15, while 20 and 20
        // stay 20. In the case with only set 2 the result is that set's own 20, not half of it.
        double xy;
        int state2;
    } cases[] = {
        {"6500 and 8000", 1, "Wax", "6mm Ball", "Wax", "3mm Square", 0, IDOK, 7250, 15, CUTPARAM_BUILTIN},
        {"6500 and 6501", 1, "Wax", "6mm Ball", "My Foam", "3mm Square", 0, IDOK, 6500, 20, CUTPARAM_USER},
        {"only set 2", 1, "My Foam", "Square B", "Wax", "6mm Ball", 0, IDOK, 6500, 20, CUTPARAM_BUILTIN},
        {"mode 0 ignores set 2", 0, "Wax", "6mm Ball", "Wax", "3mm Square", 0, IDOK, 6500, 20, CUTPARAM_NONE},
        {"neither", 1, "My Foam", "Square B", "My Foam", "6mm Ball", 0, IDCANCEL, 0, 0, CUTPARAM_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CLoadCutParamDlg dlg;
        dlg.m_materials = &materials;
        dlg.m_tools = &tools;
        dlg.m_cutParams = &cutParams;
        dlg.m_drill = c.drill;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            EXPECT_EQ(0, host.IsControlEnabled(IDC_LOAD_TOOL2));
            if (c.mode == 1)
                host.Click(IDC_LOAD_INTERPOLATED);
            // The mode value doubles as the expected enabled flag: 0 leaves the second set
            // disabled, 1 makes it available.
            EXPECT_EQ(c.mode, host.IsControlEnabled(IDC_LOAD_TOOL2));
            EXPECT_EQ(1, SelectText(host, IDC_LOAD_MATERIAL1, c.material1));
            EXPECT_EQ(1, SelectText(host, IDC_LOAD_TOOL1, c.tool1));
            if (c.mode == 1) {
                EXPECT_EQ(1, SelectText(host, IDC_LOAD_MATERIAL2, c.material2));
                EXPECT_EQ(1, SelectText(host, IDC_LOAD_TOOL2, c.tool2));
            } else {
                // Disabled: the user cannot pick there; the state stays "none".
                EXPECT_EQ(0, SelectText(host, IDC_LOAD_TOOL2, c.tool2));
            }
            // The state is compared both in the dialog's data and in the picture shown, so a set
            // that was looked up again without redrawing its icon would be caught.
            EXPECT_EQ(c.state2, dlg.m_set[1].state);
            EXPECT_EQ(c.state2, host.GetPictureCell(IDC_LOAD_STATE2));
            EXPECT_EQ(dlg.m_set[0].state, host.GetPictureCell(IDC_LOAD_STATE1));
            host.Click(IDOK);
        });
        EXPECT_EQ(c.result, dlg.DoModal());
        // A cancelled dialog has no result block to compare, so the zeros in the last case only
        // fill the table.
        if (c.result == IDOK) {
            EXPECT_EQ(c.spindle, dlg.GetRoughBlock().spindle);
            EXPECT_EQ(c.xy, dlg.GetSurfaceBlock().xySpeed);
        }
    }
}

TEST_F(LoadCutParamTest, DrillFlagListsOnlyDrills) {
    // Both values of the flag are tried on the same tools: each listing leaves out exactly what
    // the other one shows.
    for (int drill : {0, 1}) {
        SCOPED_TRACE(drill);
        CLoadCutParamDlg dlg;
        dlg.m_materials = &materials;
        dlg.m_tools = &tools;
        dlg.m_cutParams = &cutParams;
        dlg.m_drill = drill;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            for (int id : {IDC_LOAD_TOOL1, IDC_LOAD_TOOL2}) {
                std::string names;
                for (int i = 0; i < host.GetCount(id); ++i)
                    names += host.GetItemText(id, i) + ";";
                // The names come in reverse order of their Add calls in the fixture, so the last
                // tool added is at the top. Joining them into one string checks the order and the
                // count together.
                EXPECT_EQ(drill ? "My Drill;" : "My Mill;6mm Ball;Square B;3mm Square;", names);
            }
            // Both sets start with the last material and the first tool listed.
            EXPECT_EQ("My Foam", dlg.m_set[0].material);
            EXPECT_EQ(drill ? "My Drill" : "My Mill", dlg.m_set[1].tool);
            host.Click(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
}

TEST_F(LoadCutParamTest, ToolSummaryInMillimetresAndInches) {
    // This tool is not part of the fixture's array, so the unique_ptr owns it and must outlive the
    // views that are given its pointer.
    auto conical = libfix::MakeTool(5020, "Cone", TOOL_CONICAL, 6.0);
    const struct {
        const CToolLib* tool;
        int unit;
        const char *first, *second;
    } cases[] = {
        {tools[0], 0, "Tool Type : Square", "Flute Diameter : 3.00 mm"},
        {tools[0], 1, "Tool Type : Square", "Flute Diameter : 0.1181 inch"},
        {conical.get(), 0, "Tool Type : Conical", "Tool Diameter : 6.00 mm"},
        {tools[4], 1, "Tool Type : Drill", "Flute Diameter : 0.0394 inch"},
    };
    for (const auto& c : cases) {
        // The view takes its unit from the application context and not from a parameter, so the
        // setting is changed before the view is created and filled.
        context.Settings().Unit = c.unit;
        CToolSpecViewCtrl view;
        view.SetTool(c.tool);
        EXPECT_EQ(c.first, view.GetLine(0));
        EXPECT_EQ(c.second, view.GetLine(1));
    }
    // A view that was never given a tool must return empty text and not fail.
    CToolSpecViewCtrl empty;
    EXPECT_EQ("", empty.GetLine(0));
}

}  // namespace
