// The cutting-parameter page and dialog: the library block shown, the
// limits by kind, rows the user cannot edit, the reload in the wizard and a
// tool the library lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeProcessPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetCutParamDlg.h"
#include "libraries/ToolLib.h"
#include "support/RecordingMessageSink.h"

namespace {

// The seven values are, in order, XY speed, Z speed, cutting-in, interval, spindle speed, margin
// and stay. Cutting-in and interval are both 3 here, so a test built on this block alone can't
// tell those two rows apart.
const tagCUTPARAM kRough{15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.0};

// Dialogs and pages receive only a material and a tool name and find the tool and its cutting
// record in the library by these, so the strings in the tests must match the ones added here
// letter for letter.
class CutParam : public ::testing::Test {
protected:
    CutParam() {
        // The diameter of 6 returns as the upper limit of the interval in the limits test.
        world.AddTool(11, "Square 6", TOOL_SQUARE, 6.0);
        world.AddTool(13, "Drill 3", TOOL_DRILL, 3.0);
        world.AddCutParam("Wax", "Square 6", kRough);
        // Differs from kRough only in its stay of 0.5.
        world.AddCutParam("Wax", "Drill 3", tagCUTPARAM{15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.5});
    }
    // Scripts wait in a shared backend, not in the fixture. A test that stops before its dialog
    // opens would otherwise leave its script to the next test's dialog.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // Runs the dialog on condition with a script; the dialog's result.
    int RunDialog(CSetCutParamDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        // Has to come before DoModal, which blocks and plays the queued script while the dialog is
        // open.
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }

    LibraryWorld world;
    // No test hands the sink to a dialog; it takes their messages simply by existing while they
    // run.
    RecordingMessageSink sink;
};

// Types a value, then leaves the page and returns twice: first with the path type unchanged, then
// with another one. Only the second return may bring the library value back.
TEST_F(CutParam, WizardPageShowsTheLibraryBlockAndReloadsOnAPathTypeChange) {
    FakeProcessPart part;
    CNewProcSheet sheet(&part);
    sheet.m_materialName = "Wax";
    // The script jumps over the tool page, so material and tool are set by hand before the sheet
    // opens.
    sheet.m_toolPage.m_toolName = "Square 6";
    DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_ROUGHING);
        // A failing ASSERT in the script leaves the lambda only; the checks after DoModal still
        // run.
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_cutParamPage)));
        CHeadlessHost& page = *HeadlessHostOf(wizard.m_cutParamPage);
        EXPECT_EQ("Wax", page.GetText(IDC_CUTPARAM_MATERIAL));
        const std::vector<std::string> shown = {
            page.GetText(IDC_CUTPARAM_XY_SPEED), page.GetText(IDC_CUTPARAM_Z_SPEED),
            page.GetText(IDC_CUTPARAM_SPINDLE),  page.GetText(IDC_CUTPARAM_CUT_IN),
            page.GetText(IDC_CUTPARAM_INTERVAL), page.GetText(IDC_CUTPARAM_MARGIN)};
        EXPECT_EQ((std::vector<std::string>{"15", "5", "6500", "3", "3", "0.2"}), shown);
        EXPECT_EQ(0, page.IsControlEnabled(IDC_CUTPARAM_STAY));
        EXPECT_EQ(0, page.IsControlEnabled(1260));  // its label too

        // 20 differs from the 15 in the library, so the later reads show whether the typed value
        // stayed or was reloaded.
        page.Type(IDC_CUTPARAM_XY_SPEED, "20");
        ASSERT_EQ(1, ClickSheetButton(s, ID_WIZBACK));
        EXPECT_EQ(&wizard.m_pathTypePage, s.GetActivePage());
        ASSERT_EQ(1, ClickSheetButton(s, ID_WIZNEXT));  // same path type: typed values stay
        EXPECT_EQ("20", page.GetText(IDC_CUTPARAM_XY_SPEED));
        ClickSheetButton(s, ID_WIZBACK);
        // Another scan direction counts as another path type: the next step forward replaces the
        // typed 20 with the 15 of the record.
        HeadlessHostOf(wizard.m_pathTypePage)->Select(IDC_PATH_SCAN_DIR, 1);
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ("15", page.GetText(IDC_CUTPARAM_XY_SPEED));
    });
    sheet.DoModal();
    // The member agrees with the reloaded field, so the 20 has not survived behind the display.
    EXPECT_EQ(15.0, sheet.m_cutParamPage.m_cutParam.xySpeed);
    EXPECT_EQ(0u, sink.Count());
}

// Each case puts one bad value into an otherwise acceptable block. OK must then keep the dialog
// open and give a single message that names both limits.
TEST_F(CutParam, ValuesOutsideTheirLimitsAreRefused) {
    struct Case {
        const char* what;
        int inch;
        int kind;
        const char* tool;
        int field;
        const char* typed;
        // Each bound only has to occur somewhere in the message, which leaves the wording around
        // it free.
        std::vector<std::string> bounds;
    } cases[] = {
        {"stay, mm", 0, 4, "Drill 3", IDC_CUTPARAM_STAY, "40", {"0.00", "32.77"}},
        {"stay, inch: seconds all the same", 1, 4, "Drill 3", IDC_CUTPARAM_STAY, "40", {"0.00", "32.77"}},
        {"interval above the diameter", 0, 2, "Square 6", IDC_CUTPARAM_INTERVAL, "7", {"0.01", "6"}},
        {"spindle", 0, 2, "Square 6", IDC_CUTPARAM_SPINDLE, "9500", {"3000", "9000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sink outlives the single case. Without this the ids would add up and the comparison
        // with exactly one id would fail from the second case on.
        sink.Clear();
        world.context.Settings().Unit = c.inch;
        CSetCutParamDlg dlg;
        dlg.m_kind = c.kind;
        dlg.m_materialName = "Wax";
        dlg.m_toolName = c.tool;
        dlg.m_cutParam = kRough;
        const int result = RunDialog(dlg, [&c](CHeadlessHost& host) {
            host.Type(c.field, c.typed);
            host.Click(IDOK);
            EXPECT_EQ(0, host.IsEnded());
            // The refused OK left the dialog open, so the script has to close it. The IDCANCEL
            // result then also shows that OK never ended it.
            host.Click(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, result);
        // ASSERT, because the next line indexes the first message.
        ASSERT_EQ(std::vector<unsigned>{3032}, sink.Ids());
        const std::string& text = sink.Messages()[0].request.text;
        for (const std::string& bound : c.bounds)
            EXPECT_NE(std::string::npos, text.find(bound)) << text;
    }
    // Leaves the unit at 0 whichever row comes last in the table. A failed ASSERT in the loop
    // skips this.
    world.context.Settings().Unit = 0;
}

// The disabled rows hold values that would be refused if they were checked, such as an interval of
// 30 for a drill of 3. OK must pass over them and hand them back unchanged.
TEST_F(CutParam, RowsTheUserCannotEditNeverBlockOk) {
    struct Case {
        const char* what;
        int kind;
        int pathType;
        const char* tool;
        tagCUTPARAM condition;
        std::vector<int> disabled;
    } cases[] = {
        // Drilling: the XY speed of the library is far beyond 0..1.
        {"drilling",
         4,
         0,
         "Drill 3",
         {15.0, 5.0, 3.0, 30.0, 6500, 0.2, 0.5},
         {IDC_CUTPARAM_XY_SPEED, IDC_CUTPARAM_INTERVAL, IDC_CUTPARAM_MARGIN}},
        // Finishing with scan lines: no cutting-in, whatever the library holds.
        {"finishing scan lines",
         3,
         1,
         "Square 6",
         {15.0, 5.0, 500.0, 3.0, 6500, 0.2, 99.0},
         {IDC_CUTPARAM_CUT_IN, IDC_CUTPARAM_STAY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSetCutParamDlg dlg;
        dlg.m_kind = c.kind;
        dlg.m_pathType = c.pathType;
        dlg.m_materialName = "Wax";
        dlg.m_toolName = c.tool;
        dlg.m_cutParam = c.condition;
        EXPECT_EQ(IDOK, RunDialog(dlg, [&c](CHeadlessHost& host) {
                      for (int id : c.disabled)
                          EXPECT_EQ(0, host.IsControlEnabled(id)) << id;
                      // An edit in an open row shows that OK really stores the fields and doesn't
                      // just close the dialog.
                      host.Type(IDC_CUTPARAM_Z_SPEED, "6");
                      host.Click(IDOK);
                  }));
        EXPECT_EQ(6.0, dlg.m_cutParam.zSpeed);
        // The cutting-in is neither cleared nor limited: in the finishing case the 500 comes back
        // as 500, though its row is disabled.
        EXPECT_EQ(c.condition.cutIn, dlg.m_cutParam.cutIn);
    }
    EXPECT_EQ(0u, sink.Count());
}

// With no tool of this name there is no record to load, so the dialog works from the block it was
// given.
TEST_F(CutParam, ALostToolShowsTheValuesReadOnlyAndInitializeKeepsThem) {
    CSetCutParamDlg dlg;
    dlg.m_kind = 2;
    dlg.m_materialName = "Wax";
    dlg.m_toolName = "Gone 4";
    // 99 instead of the library's 15 proves that the field shows the caller's value.
    dlg.m_cutParam = tagCUTPARAM{99.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.0};
    EXPECT_EQ(IDOK, RunDialog(dlg, [](CHeadlessHost& host) {
                  EXPECT_EQ("99", host.GetText(IDC_CUTPARAM_XY_SPEED));
                  EXPECT_EQ(1, host.IsReadOnly(IDC_CUTPARAM_XY_SPEED));
                  host.Click(IDC_CUTPARAM_INITIALIZE);  // no record: unchanged
                  EXPECT_EQ("99", host.GetText(IDC_CUTPARAM_XY_SPEED));
                  host.Click(IDOK);
              }));
    EXPECT_EQ(99.0, dlg.m_cutParam.xySpeed);
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
