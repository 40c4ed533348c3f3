// Magazine Setup, driven through the headless host, and the manager's
// command that runs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryCommandDialogs.h"
#include "dialogs/setup/SetMagazineDlg.h"
#include "libraries/LibraryDialogs.h"
#include "libraries/MachineInfo.h"
#include "support/RecordingMessageSink.h"

namespace {

// Most tests prepare a CSetMagazineDlg, queue a script on the default headless backend and call
// DoModal, which runs that script against the open dialog, so the script has to be queued first.
// Checks inside the script read the controls; checks after DoModal read the stocker array the
// dialog leaves behind. Control ids are a base id plus a row number, and rows and stockers both
// count from 1. The last test reaches the same dialog through CMachineInfo and looks at the
// manager's magazine instead.
int Check(int k) {
    return IDC_MAG_ROW_CHECK + k;
}
int Tool(int k) {
    return IDC_MAG_ROW_TOOL + k;
}
int Spec(int k) {
    return IDC_MAG_ROW_SPEC + k;
}
int Offset(int k) {
    return IDC_MAG_ROW_OFFSET + k;
}

class SetMagazineTest : public ::testing::Test {
protected:
    // The array takes the released pointers, and the destructor deletes them. The order of adding
    // matters: the dialog lists it backwards, so Tool C is index 0, Tool B index 1 and Tool A
    // index 2 in the tests below.
    SetMagazineTest() {
        tools.Add(libfix::MakeTool(5001, "Tool A", TOOL_SQUARE, 3.0, 2).release());
        tools.Add(libfix::MakeTool(5002, "Tool B", TOOL_BALL, 6.0, 3).release());
        tools.Add(libfix::MakeTool(5003, "Tool C", TOOL_DRILL, 1.5, 7).release());
    }
    ~SetMagazineTest() override {
        // The backend outlives the test, so a script left over from an aborted test would
        // otherwise run in the next one's dialog.
        DefaultHeadlessBackend().ClearScripts();
        DeleteAllLibs(tools);
    }
    // A dialog on count stockers; stocker 1 holds "Tool A" with offset 2.
    void Prepare(CSetMagazineDlg& dlg, int count, int ncMode) {
        dlg.m_tools = &tools;
        dlg.m_ncMode = ncMode;
        // Gives offset lists of 1 to 5; Tool C's own offset of 7 lies outside on purpose.
        dlg.m_lenOffsetCount = 5;
        CStockerArray& stockers = dlg.GetStockers();
        stockers.SetSize(count);
        // With a count of 0 there is no stocker 1 to fill.
        if (count > 0) {
            stockers.SetToolAndName(1, 5001, "Tool A");
            stockers.SetToolLenOffset(1, 2);
        }
        // The other stockers stay empty but get offset 4, which no tool has, so a test can tell an
        // untouched offset from one taken from a tool.
        for (int n = 2; n <= count; ++n)
            stockers.SetToolLenOffset(n, 4);
    }
    static std::string Selected(CHeadlessHost& host, int id) {
        // A negative index means no selection and becomes an empty string, so it can be compared
        // like any text.
        const int index = host.GetCurSel(id);
        return index < 0 ? std::string() : host.GetItemText(id, index);
    }

    CToolLibArray tools;
    CAppContext context;
    // Declared after the context it refers to, so it is destroyed first.
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(SetMagazineTest, CheckingAndUncheckingRows) {
    CSetMagazineDlg dlg;
    Prepare(dlg, 4, 0);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // Lists from the last tool to the first; an empty stocker shows the first entry.
        EXPECT_EQ("Tool C", host.GetItemText(Tool(1), 0));
        EXPECT_EQ("Tool A", Selected(host, Tool(1)));
        EXPECT_EQ("Square / 3.00mm", host.GetText(Spec(1)));
        EXPECT_EQ("Tool C", Selected(host, Tool(2)));
        EXPECT_EQ(0, host.IsControlEnabled(Tool(2)));
        EXPECT_EQ("", host.GetText(Spec(2)));

        host.Click(Check(2));  // takes what its list shows
        EXPECT_EQ(1, host.IsControlEnabled(Tool(2)));
        EXPECT_EQ("Drill / 1.50mm", host.GetText(Spec(2)));
        host.Click(Check(1));  // empties stocker 1
        EXPECT_EQ("", host.GetText(Spec(1)));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    const CStockerArray& stockers = dlg.GetStockers();
    // Row 2 was checked without choosing a tool, so the entry its disabled list already showed,
    // Tool C with id 5003, is what gets stored.
    EXPECT_EQ(5003, stockers.GetTool(2));
    EXPECT_EQ("Tool C", stockers.GetToolName(2));
    EXPECT_EQ(4, stockers.GetToolLenOffset(2));  // not NC: the offset is left alone
    EXPECT_EQ(0, stockers.GetTool(1));
    EXPECT_EQ("", stockers.GetToolName(1));
    EXPECT_EQ(2, stockers.GetToolLenOffset(1));  // unchecking keeps the offset
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(SetMagazineTest, NcModeSelectsTheToolsOffsetAndKeepsWhatItShows) {
    // Tool B has offset 3 (in the list of 1..5), Tool C offset 7 (outside).
    const struct {
        const char* tool;
        int toolIndex;
        const char* shown;
        // For Tool C the list cannot show 7, so it falls to its first entry and 1 is stored: what
        // the list shows wins over the tool's own offset.
        int stored;
    } cases[] = {{"Tool B", 1, "3", 3}, {"Tool C", 0, "1", 1}};
    // The offset column is visible only in Japanese, yet the lists are filled and the offset is
    // stored in both languages.
    for (int japanese : {0, 1})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.tool << " japanese " << japanese);
            context.SetJapanese(japanese);
            CSetMagazineDlg dlg;
            Prepare(dlg, 2, 1);
            DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
                EXPECT_EQ(japanese, host.IsControlVisible(Offset(1)));
                EXPECT_EQ(japanese, host.IsControlVisible(IDC_MAG_HEAD_OFFSET));
                EXPECT_EQ("2", Selected(host, Offset(1)));
                EXPECT_EQ(5, host.GetCount(Offset(1)));
                // Stocker 2 holds no tool, so its offset cannot be chosen.
                EXPECT_EQ(0, host.IsControlEnabled(Offset(2)));
                host.Select(Tool(1), c.toolIndex);
                EXPECT_EQ(c.shown, Selected(host, Offset(1)));
                host.Click(IDOK);
            });
            ASSERT_EQ(IDOK, dlg.DoModal());
            EXPECT_EQ(c.tool, dlg.GetStockers().GetToolName(1));
            EXPECT_EQ(c.stored, dlg.GetStockers().GetToolLenOffset(1));
        }
}

TEST_F(SetMagazineTest, OffsetListChoiceIsStored) {
    context.SetJapanese(1);
    CSetMagazineDlg dlg;
    Prepare(dlg, 1, 1);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // The index counts from 0 and the offsets from 1, so index 4 is offset 5; the prepared
        // offset was 2.
        host.Select(Offset(1), 4);
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(5, dlg.GetStockers().GetToolLenOffset(1));
}

TEST_F(SetMagazineTest, SameToolTwiceIsWarnedThenRefusedOnOk) {
    CSetMagazineDlg dlg;
    Prepare(dlg, 4, 0);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Click(Check(3));  // Tool C, no warning on the check box
        EXPECT_EQ(0u, sink.Count());
        host.Select(Tool(3), 2);  // Tool A, already in stocker 1
        EXPECT_EQ(std::vector<unsigned>{IDS_SAME_TOOL_SET}, sink.Ids());
        EXPECT_EQ("Tool A", dlg.GetStockers().GetToolName(3));  // set anyway
        host.Click(IDOK);
        // OK repeats the check, adds a second message and leaves the dialog open while the
        // duplicate remains.
        EXPECT_EQ(0, host.IsEnded());
        EXPECT_EQ(2u, sink.Count());
        // Tool B is in no other stocker, so the count stays at 2 and the next OK can end the
        // dialog.
        host.Select(Tool(3), 1);
        EXPECT_EQ(2u, sink.Count());
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Tool B", dlg.GetStockers().GetToolName(3));
}

// A count of 4 enables check boxes 1 to 4 and disables those from 5 on. With 9 stockers the boxes
// below row 9 are enabled, but row 1's list stays empty, just as it does with none.
TEST_F(SetMagazineTest, RowsFollowTheNumberOfStockers) {
    const struct {
        int count;
        int firstDisabled;  // first row whose check box is disabled
        int filled;         // 1 when row 1's list is filled
    } cases[] = {{4, 5, 1}, {8, 9, 1}, {1, 2, 1}, {0, 1, 0}, {9, 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CSetMagazineDlg dlg;
        Prepare(dlg, c.count, 0);
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            for (int k = 1; k <= kMagazineRows; ++k)
                EXPECT_EQ(k < c.firstDisabled, host.IsControlEnabled(Check(k))) << k;
            // The three entries are the fixture's three tools.
            EXPECT_EQ(c.filled ? 3 : 0, host.GetCount(Tool(1)));
            host.Click(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
}

TEST_F(SetMagazineTest, ToolDataInInch) {
    context.Settings().Unit = 1;
    CSetMagazineDlg dlg;
    Prepare(dlg, 1, 0);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // Tool A's 3.0 mm divided by 25.4 is 0.11811, shown with four decimals instead of the two
        // used for mm.
        EXPECT_EQ("Square / 0.1181inch", host.GetText(Spec(1)));
        host.Click(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(SetMagazineTest, ManagerRunsTheDialogInTheModeOfTheCurrentOption) {
    InstallLibraryDialogs();
    CMachineInfo info;
    CMachineLib* machine = libfix::MakeMill1().release();
    info.GetMachines().Add(machine);
    // The raw pointer is kept so that the loop can change the mode of the option already in the
    // list.
    auto* option = new CMachineOption(machine);
    option->m_commandMode = CMDMODE_QPL1;
    info.GetOptions()->Add(option);
    info.SetCurrentMachineId(121);
    info.GetTools().Add(libfix::MakeTool(5002, "Tool B", TOOL_BALL, 6.0, 3).release());
    info.GetMagazine()->Resize(2);
    for (int mode : {CMDMODE_QPL1, CMDMODE_NC}) {
        SCOPED_TRACE(mode);
        option->m_commandMode = mode;
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            // The host hands out the dialog as its base type; the cast relies on SetupMagazine
            // opening a CSetMagazineDlg.
            auto& dlg = static_cast<CSetMagazineDlg&>(host.Dialog());
            EXPECT_EQ(mode == CMDMODE_NC, dlg.m_ncMode);
            host.Click(Check(2));
            host.Click(IDOK);
        });
        EXPECT_EQ(1, info.SetupMagazine());
        EXPECT_EQ("Tool B", info.GetMagazine()->GetStockerToolName(2));
        // Empties the stocker again, since a click on a row that is already filled would uncheck
        // it in the next round.
        info.GetMagazine()->GetStockers()->SetToolAndName(2, 0, "");
    }
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Click(Check(2));
        host.Click(IDCANCEL);
    });
    // Cancel returns 0, and the tool set by the check box never reaches the manager's magazine.
    EXPECT_EQ(0, info.SetupMagazine());
    EXPECT_EQ("", info.GetMagazine()->GetStockerToolName(2));
    // The runners are global, so they are reset to keep later tests from finding them.
    SetMagazineSetupRunner(nullptr);
    SetSelectMachineRunner(nullptr);
}

}  // namespace
