// The tool page and dialog: the tools offered for material and kind, the
// runout by surface count, kind and side, the data shown for a tool type,
// the tool changer's stockers, and the dialog's own tool gone from the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeProcessPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetToolDlg.h"
#include "libraries/Magazine.h"
#include "libraries/ToolLib.h"
#include "support/RecordingMessageSink.h"

namespace {

// Runs the tool page inside the new-process wizard and the tool dialog alone, without real
// windows, over a small library of end mills and one drill. Scripts are queued first and run while
// DoModal is active: they click kinds and sides, step through pages and read controls back by id,
// and results kept in members are checked after DoModal returns. The fixture's library, message
// sink and part are shared by the sheets a test builds in a loop, so such a test has to reset what
// one round leaves behind.
class Tool : public ::testing::Test {
protected:
    // A tool is offered for a material when cut parameters join the two, so each tool here gets
    // one record. "Other wood only" is an end mill like A, B and C, but its record is for Wood,
    // and lists for Wax must leave it out.
    Tool() {
        for (const char* name : {"A", "B", "C"}) {
            world.AddTool(static_cast<int>(tools++), name, TOOL_SQUARE, 6.0);
            world.AddCutParam("Wax", name, tagCUTPARAM{});
        }
        world.AddTool(40, "Drill 3", TOOL_DRILL, 3.0);
        world.AddCutParam("Wax", "Drill 3", tagCUTPARAM{});
        world.AddTool(41, "Other wood only", TOOL_SQUARE, 3.0);
        world.AddCutParam("Wood", "Other wood only", tagCUTPARAM{});
    }
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // Reads the rows from top to bottom, so that one comparison checks content, order and count
    // together. A list without rows gives an empty vector.
    static std::vector<std::string> Items(const CHeadlessHost& host, int id) {
        std::vector<std::string> items;
        for (int i = 0; i < host.GetCount(id); ++i)
            items.push_back(host.GetItemText(id, i));
        return items;
    }

    // The end mills take the numbers 10, 11 and 12 from this counter, clear of the fixed 40 and
    // 41. It has its value before the constructor's body runs.
    unsigned tools = 10;
    LibraryWorld world;
    RecordingMessageSink sink;
    FakeProcessPart part;
};

TEST_F(Tool, WizardListsTheKindsToolsNewestFirstAndRefillsOnDrilling) {
    CNewProcSheet sheet(&part);
    // Set before DoModal, because the tool list is filtered by this material.
    sheet.m_materialName = "Wax";
    DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        const int toolPage = s.GetPageIndex(&wizard.m_toolPage);
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_ROUGHING);
        ASSERT_EQ(1, s.SetActivePage(toolPage));
        CHeadlessHost& page = *HeadlessHostOf(wizard.m_toolPage);
        EXPECT_EQ((std::vector<std::string>{"C", "B", "A"}), Items(page, IDC_TOOL_LIST));
        EXPECT_EQ(0, page.GetCurSel(IDC_TOOL_LIST));
        EXPECT_EQ("C", wizard.m_toolPage.m_toolName);
        EXPECT_EQ(6.0, wizard.m_toolPage.GetToolDiameter());
        // Row 2 is "A", not the row chosen by default, so finding "A" later proves that the choice
        // was kept and not made anew.
        page.Select(IDC_TOOL_LIST, 2);
        EXPECT_EQ("A", wizard.m_toolPage.m_toolName);

        // The kind is changed on the first page, and the tool page takes it up when it is shown
        // again. Roughing and finishing share the end mills; drilling does not.
        s.SetActivePage(0);
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_FINISHING);
        s.SetActivePage(toolPage);  // still end mills: the choice stays
        EXPECT_EQ("A", wizard.m_toolPage.m_toolName);
        s.SetActivePage(0);
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_DRILLING);
        s.SetActivePage(toolPage);
        EXPECT_EQ((std::vector<std::string>{"Drill 3"}), Items(page, IDC_TOOL_LIST));
        EXPECT_EQ("Drill 3", wizard.m_toolPage.m_toolName);
        EXPECT_EQ("Drill", page.GetText(IDC_TOOL_TYPE));
        s.SetActivePage(0);
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_ROUGHING);
        s.SetActivePage(toolPage);
        // The stay on drilling dropped the earlier choice of "A", so the refilled list begins
        // again at its newest tool.
        EXPECT_EQ("C", wizard.m_toolPage.m_toolName);
        EXPECT_EQ(0, page.GetCurSel(IDC_TOOL_LIST));
    });
    sheet.DoModal();
}

TEST_F(Tool, RunoutOnlyForFourSurfacedRoughingAndFinishing) {
    struct Case {
        int surfaces;
        int kindRadio;
        int sideRadio;
        int shown;
        double runout;
    } cases[] = {
        {4, IDC_NEWPROC_ROUGHING, IDC_CUTSIDE_FRONT, 1, 0.05},
        {4, IDC_NEWPROC_FINISHING, IDC_CUTSIDE_BACK, 1, 0.05},
        {4, IDC_NEWPROC_ROUGHING, IDC_CUTSIDE_TOP, 1, 0.0},
        {4, IDC_NEWPROC_SURFACING, IDC_CUTSIDE_FRONT, 0, 0.0},
        {2, IDC_NEWPROC_ROUGHING, IDC_CUTSIDE_BOTTOM, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.surfaces << " " << c.kindRadio << " " << c.sideRadio);
        // One part serves all cases, so its surface count is set before the sheet for the case is
        // built.
        part.surfaces = c.surfaces;
        CNewProcSheet sheet(&part);
        sheet.m_materialName = "Wax";
        DefaultHeadlessBackend().QueueSheetScript([&c](CPropertySheet& s) {
            auto& wizard = dynamic_cast<CNewProcSheet&>(s);
            HeadlessHostOf(*s.GetActivePage())->Click(c.kindRadio);
            ClickSheetButton(s, ID_WIZNEXT);
            // The side page is the active one after the first Next. The second Next has to land on
            // the tool page, which the assertion below makes sure of before any of its controls
            // are used.
            HeadlessHostOf(*s.GetActivePage())->Click(c.sideRadio);
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(&wizard.m_toolPage, s.GetActivePage());
            CHeadlessHost& page = *HeadlessHostOf(wizard.m_toolPage);
            EXPECT_EQ(c.shown, page.IsControlVisible(IDC_TOOL_RUNOUT));
            if (c.shown) {
                // The selected tool is C with diameter 6, so 6.5 is refused: Next stays on the
                // page and one message is recorded. A value in range then lets the same button
                // leave the page.
                page.Type(IDC_TOOL_RUNOUT, "6.5");  // beyond the diameter
                ClickSheetButton(s, ID_WIZNEXT);
                EXPECT_EQ(&wizard.m_toolPage, s.GetActivePage());
                page.Type(IDC_TOOL_RUNOUT, c.runout == 0.0 ? "0" : "0.05");
            }
            ClickSheetButton(s, ID_WIZNEXT);
            EXPECT_NE(&wizard.m_toolPage, s.GetActivePage());
        });
        sheet.DoModal();
        EXPECT_EQ(c.runout, sheet.m_toolPage.m_runout);
        // A shown field gives exactly one message, from the 6.5 typed first. A hidden field gives
        // none, since nothing is typed and Next passes at the first try.
        EXPECT_EQ(c.shown ? std::vector<unsigned>{3032} : std::vector<unsigned>{}, sink.Ids());
        // The sink outlives the case, so without this the next comparison would also see this
        // case's message.
        sink.Clear();
    }
}

TEST_F(Tool, DialogShowsTheToolTypeAndTheToolChanger) {
    // The library hands back the tool it added, and the data special to the type is filled in
    // through that pointer before the dialog opens.
    CToolLib* conical = world.AddTool(50, "Cone", TOOL_CONICAL, 4.0);
    conical->m_bladeAngle = 30.0;
    world.AddCutParam("Wax", "Cone", tagCUTPARAM{});
    CToolLib* radius = world.AddTool(51, "Radius", TOOL_RADIUS, 4.0);
    radius->m_cornerRadius = 0.5;
    world.AddCutParam("Wax", "Radius", tagCUTPARAM{});
    world.option->m_hasAtc = 1;
    // Stockers count from 1. With three of them and names in 1 and 3, the middle one stays empty
    // and is listed as "2. None".
    world.info.GetMagazine()->Resize(3);
    world.info.GetMagazine()->GetStockers()->SetToolName(1, "A");
    world.info.GetMagazine()->GetStockers()->SetToolName(3, "Cone");

    CSetToolDlg dlg;
    dlg.m_kind = 2;
    dlg.m_materialName = "Wax";
    dlg.m_toolName = "Cone";
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        // The newest tool comes first, so Radius is row 0 and Cone, named by the caller, is found
        // at row 1.
        EXPECT_EQ(1, host.GetCurSel(IDC_TOOL_LIST));  // Radius, Cone, C, B, A
        EXPECT_EQ("Tool Diameter [d]:", host.GetText(IDC_TOOL_DIAMETER_LABEL));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_TOOL_BLADE_ANGLE));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_TOOL_BLADE_WIDTH));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_TOOL_CORNER_RADIUS));
        EXPECT_EQ("30", host.GetText(IDC_TOOL_BLADE_ANGLE));
        EXPECT_EQ((std::vector<std::string>{"1. A", "2. None", "3. Cone"}), Items(host, IDC_TOOL_ATC_LIST));
        EXPECT_EQ("Installed", host.GetText(IDC_TOOL_ATC_TEXT));
        EXPECT_EQ(0, host.IsControlVisible(IDC_TOOL_RUNOUT));

        // Selecting another type swaps which fields are enabled: the corner radius comes on, the
        // blade angle goes off, and the diameter gets another label.
        host.Select(IDC_TOOL_LIST, 0);
        EXPECT_EQ("Flute Diameter [d]:", host.GetText(IDC_TOOL_DIAMETER_LABEL));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_TOOL_CORNER_RADIUS));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_TOOL_BLADE_ANGLE));
        EXPECT_EQ("Radius", host.GetText(IDC_TOOL_TYPE));
        host.Click(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Radius", dlg.m_toolName);
    EXPECT_EQ(0.05, dlg.m_runoutOffset);  // hidden: the caller's value
}

// Each name is missing from the list for its own reason: cut parameters for another material, a
// drill where kind 2 lists end mills, and a tool that is not in the library at all.
TEST_F(Tool, DialogClosesAsCancelledWhenTheProcessToolIsNotListed) {
    for (const char* tool : {"Other wood only", "Drill 3", "Gone"}) {
        CSetToolDlg dlg;
        dlg.m_kind = 2;
        dlg.m_materialName = "Wax";
        dlg.m_toolName = tool;
        int scriptRan = 0;
        DefaultHeadlessBackend().QueueDialogScript([&scriptRan](CHeadlessHost&) { scriptRan = 1; });
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << tool;
        EXPECT_EQ(0, scriptRan) << tool;
        // The dialog ended without running its script, which is still queued. Left there, it would
        // be waiting when the next round opens its dialog.
        DefaultHeadlessBackend().ClearScripts();
    }
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
