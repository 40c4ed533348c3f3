// The pages of the new-process wizard run headless: the type pages, the
// cutting side page and dialog, the name page, and the cancel protocol.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeProcessPart.h"
#include "ui/DataExchange.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetCutSideDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

// Runs the new-process wizard and the cutting side dialog without a display and checks their
// controls, page changes and results. Run queues a script that works on the open sheet through
// Page and ActiveTemplate; expectations after Run read the members the pages leave behind. The
// part stands in for the document, so its surfaces, processes and rotary flag have to be set
// before the sheet is shown. A script that returns with the sheet still open ends it as cancelled.
class NewProcPages : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // Runs the wizard on the part with a script; the script's sheet is the wizard.
    int Run(CNewProcSheet& sheet, std::function<void(CNewProcSheet&)> script) {
        // The queue hands out the base class, so the script is wrapped in a cast to the wizard. A
        // failed assertion in here leaves only the script, not the test that called Run.
        DefaultHeadlessBackend().QueueSheetScript([script](CPropertySheet& s) {
            auto* wizard = dynamic_cast<CNewProcSheet*>(&s);
            ASSERT_NE(nullptr, wizard);
            script(*wizard);
        });
        return sheet.DoModal();
    }

    FakeProcessPart part;
    RecordingMessageSink sink;
};

// Looks up the active page at the moment of the call, so it has to be called again after a page
// change. The page must already have its window, as the result is dereferenced unchecked.
CHeadlessHost& Page(CPropertySheet& sheet) {
    return *HeadlessHostOf(*sheet.GetActivePage());
}

unsigned ActiveTemplate(const CPropertySheet& sheet) {
    return sheet.GetActivePage()->GetDialogTemplateId();
}

TEST_F(NewProcPages, RotaryTypePageOffersNoDrillingAllAround) {
    part.rotary = 1;
    CNewProcSheet sheet(&part);
    sheet.m_rotary = 1;
    Run(sheet, [](CNewProcSheet& s) {
        CHeadlessHost& page = Page(s);
        EXPECT_EQ(IDD_NEWPROC_TYPE_CYL, ActiveTemplate(s));
        // The first page has nowhere to go back to, so only Next is offered.
        EXPECT_EQ(static_cast<unsigned>(PSWIZB_NEXT), s.GetWizardButtons());
        // First display: cylindrical surfacing, no drilling.
        EXPECT_EQ(1, page.GetCheck(IDC_NEWPROC_CYLINDRICAL));
        EXPECT_EQ(1, page.GetCheck(IDC_NEWPROC_SURFACING));
        EXPECT_EQ(0, page.IsControlEnabled(IDC_NEWPROC_DRILLING));
        EXPECT_EQ(422u, page.GetPicture(IDC_NEWPROC_TYPE_PICTURE));

        page.Click(IDC_NEWPROC_INDEXED);
        // Drilling depends on the indexed mode: it is enabled as soon as that mode is chosen and
        // can then be clicked.
        EXPECT_EQ(1, page.IsControlEnabled(IDC_NEWPROC_DRILLING));
        page.Click(IDC_NEWPROC_DRILLING);
        EXPECT_EQ(4, s.m_typeCylPage.m_kind);
        EXPECT_EQ(454u, page.GetPicture(IDC_NEWPROC_TYPE_PICTURE));

        // Cylindrical mode withdraws drilling while it is the chosen kind. The page must not keep
        // a disabled choice, so it falls back to surfacing, and both the radio and m_kind (4 to 1)
        // have to follow.
        page.Click(IDC_NEWPROC_CYLINDRICAL);
        EXPECT_EQ(0, page.GetCheck(IDC_NEWPROC_DRILLING));
        EXPECT_EQ(0, page.IsControlEnabled(IDC_NEWPROC_DRILLING));
        EXPECT_EQ(1, page.GetCheck(IDC_NEWPROC_SURFACING));
        EXPECT_EQ(1, s.m_typeCylPage.m_kind);

        page.Click(IDC_NEWPROC_INDEXED);  // drilling back, surfacing kept
        EXPECT_EQ(1, page.IsControlEnabled(IDC_NEWPROC_DRILLING));
        EXPECT_EQ(1, page.GetCheck(IDC_NEWPROC_SURFACING));
        EXPECT_EQ(457u, page.GetPicture(IDC_NEWPROC_TYPE_PICTURE));
        // In indexed mode the angle page comes between the type and the tool, so Next lands there.
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(IDD_NEWPROC_CUT_SIDE_INDEX, ActiveTemplate(s));
        EXPECT_EQ(static_cast<unsigned>(PSWIZB_BACK | PSWIZB_NEXT), s.GetWizardButtons());
    });
    // The choices stay readable in the sheet after its windows have closed.
    EXPECT_EQ(0, sheet.m_typeCylPage.m_cylindrical);
    EXPECT_EQ(1, sheet.GetCurrentKind());
}

TEST_F(NewProcPages, CuttingSidePageOffersTheSidesOfTheSurfaceCount) {
    struct Case {
        int surfaces;
        int inputSide;
        int enabledSides;
        int checkedSide;
        unsigned countIcon;
    } cases[] = {
        {1, 1, 1, 1, ImageCell(141, 23, 4)},
        {2, 7, 2, 1, ImageCell(141, 23, 5)},  // all sides start on Top
        {4, 4, 4, 4, ImageCell(141, 23, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surfaces);
        // Set before the sheet is built, and a fresh sheet is used for each case, so no choice
        // carries over from the previous count.
        part.surfaces = c.surfaces;
        CNewProcSheet sheet(&part);
        sheet.m_cutSidePage.m_inputSide = c.inputSide;
        Run(sheet, [&c](CNewProcSheet& s) {
            EXPECT_EQ(IDD_NEWPROC_TYPE, ActiveTemplate(s));
            Page(s).Click(IDC_NEWPROC_FINISHING);
            ClickSheetButton(s, ID_WIZNEXT);
            ASSERT_EQ(IDD_NEWPROC_CUT_SIDE, ActiveTemplate(s));
            CHeadlessHost& page = Page(s);
            for (int side = 1; side <= 4; ++side) {
                const int enabled = side <= c.enabledSides ? 1 : 0;
                // The side radios and their icons have consecutive ids, so side 1 to 4 maps to the
                // first id plus side - 1.
                EXPECT_EQ(enabled, page.IsControlEnabled(IDC_CUTSIDE_TOP + side - 1)) << side;
                // Enabled sides use cells 0 to 3 and disabled ones cells 6 to 9. With two
                // surfaces, side 2 shows cell 1 and side 3 shows cell 8.
                EXPECT_EQ(ImageCell(213, 40, static_cast<unsigned>(enabled ? side - 1 : side + 5)),
                          page.GetPicture(IDC_CUTSIDE_ICON1 + side - 1));
                EXPECT_EQ(side == c.checkedSide ? 1 : 0, page.GetCheck(IDC_CUTSIDE_TOP + side - 1));
            }
            EXPECT_EQ(c.countIcon, page.GetPicture(IDC_CUTSIDE_COUNT_ICON));
            EXPECT_EQ("Number of cutting surfaces: " + std::to_string(c.surfaces),
                      page.GetText(IDC_CUTSIDE_COUNT_TEXT));
            // Going back must not reset the kind: the picture still belongs to finishing, and the
            // side is still stored when the sheet has closed.
            ClickSheetButton(s, ID_WIZBACK);  // the first page, still finishing
            EXPECT_EQ(IDD_NEWPROC_TYPE, ActiveTemplate(s));
            EXPECT_EQ(418u, Page(s).GetPicture(IDC_NEWPROC_TYPE_PICTURE));
        });
        EXPECT_EQ(3, sheet.GetCurrentKind());
        EXPECT_EQ(c.checkedSide, sheet.m_cutSidePage.m_side);
    }
}

// Counts the loads, so that a click that changes nothing shows it reloaded nothing.
class CCountingCutSideDlg : public CSetCutSideDlg {
public:
    int loads = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // With m_bSaveAndValidate false the exchange goes from the members to the controls, which
        // is a load; saves are not counted.
        if (!pDX->m_bSaveAndValidate)
            ++loads;
        CSetCutSideDlg::DoDataExchange(pDX);
    }
};

// A stored side may exceed the surface count, here side 3 of 2. It is shown checked but disabled,
// so opening the dialog does not silently change it. Once the user picks an enabled side, the old
// one cannot be chosen again.
TEST_F(NewProcPages, CuttingSideDialogKeepsASideBeyondTheCountUntilChanged) {
    CCountingCutSideDlg dlg;
    dlg.m_surfaceCount = 2;
    dlg.m_side = 3;
    DefaultHeadlessBackend().QueueDialogScript([&dlg](CHeadlessHost& host) {
        EXPECT_EQ(1, host.GetCheck(IDC_CUTSIDE_FRONT));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_CUTSIDE_FRONT));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_CUTSIDE_BOTTOM));
        // Click returns 0 when the control is disabled and nothing was sent.
        EXPECT_EQ(0, host.Click(IDC_CUTSIDE_BACK));  // disabled
        host.Click(IDC_CUTSIDE_BOTTOM);
        EXPECT_EQ(0, host.GetCheck(IDC_CUTSIDE_FRONT));
        // Taken after the first click, so that only loads caused by the repeated click would show.
        const int loads = dlg.loads;
        host.Click(IDC_CUTSIDE_BOTTOM);  // already checked: no reload
        EXPECT_EQ(loads, dlg.loads);
        host.Click(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(2, dlg.m_side);
}

// The proposed number is the count of processes of the same kind plus one, not the first free
// number. Two roughings and one surfacing give Roughing3; a lone Roughing2 gives Roughing2 again,
// which is taken, so Finish is refused with 3024. Empty names and names with a slash are refused
// with 3010.
TEST_F(NewProcPages, NamePageProposesTheNextNumberAndRefusesBadNames) {
    struct Case {
        std::vector<std::pair<std::string, int>> processes;
        const char* typed;  // null: keep the proposal
        const char* proposal;
        std::vector<unsigned> messages;
        int finished;
    } cases[] = {
        {{{"Roughing1", 2}, {"Roughing2", 2}, {"Surfacing1", 1}}, nullptr, "Roughing3", {}, 1},
        {{{"Roughing2", 2}}, nullptr, "Roughing2", {3024}, 0},
        {{{"Roughing2", 2}}, "roughing2", "Roughing2", {}, 1},   // case counts
        {{{"Roughing2", 2}}, "Roughing2 ", "Roughing2", {}, 1},  // so does a trailing blank
        {{}, "", "Roughing1", {3010}, 0},
        {{}, "a/b", "Roughing1", {3010}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.proposal);
        part.processes = c.processes;
        // The fixture's sink serves the whole loop, so the messages of the previous case must go
        // first.
        sink.Clear();
        CNewProcSheet sheet(&part);
        // Roughing, then the name page straight away.
        Run(sheet, [&c](CNewProcSheet& s) {
            Page(s).Click(IDC_NEWPROC_ROUGHING);
            ASSERT_EQ(1, s.SetActivePage(s.GetPageCount() - 1));
            CHeadlessHost& page = Page(s);
            EXPECT_EQ(static_cast<unsigned>(PSWIZB_BACK | PSWIZB_FINISH), s.GetWizardButtons());
            EXPECT_EQ(c.proposal, page.GetText(IDC_NEWPROC_NAME));
            EXPECT_EQ(1, page.GetCheck(IDC_NEWPROC_RIGHT_NOW));
            // A null pointer keeps the proposal, while an empty string is typed and clears the
            // field.
            if (c.typed)
                page.Type(IDC_NEWPROC_NAME, c.typed);
            page.Click(IDC_NEWPROC_LATER);
            ClickSheetButton(s, ID_WIZFINISH);
        });
        EXPECT_EQ(c.messages, sink.Ids());
        // After a refused Finish the sheet is still open when the script returns, and so it ends
        // as cancelled.
        EXPECT_EQ(c.finished ? static_cast<int>(ID_WIZFINISH) : static_cast<int>(IDCANCEL),
                  sheet.GetModalResult());
        // The choice of creating the path later is stored even when the name was refused.
        EXPECT_EQ(0, sheet.m_makePathPage.m_createNow);
        if (c.finished) {
            EXPECT_EQ(c.typed ? c.typed : c.proposal, sheet.m_makePathPage.m_name);
        }
    }
}

TEST_F(NewProcPages, TheNameFollowsAChangedKindOnly) {
    part.processes = {{"Surfacing1", 1}};
    CNewProcSheet sheet(&part);
    Run(sheet, [](CNewProcSheet& s) {
        const int namePage = s.GetPageCount() - 1;
        s.SetActivePage(namePage);
        Page(s).Type(IDC_NEWPROC_NAME, "Mine");
        s.SetActivePage(0);
        // Leaving and returning with the same kind keeps the typed name. Only the changed kind
        // further down replaces it, and with no drilling process on the part the new proposal is
        // number 1.
        s.SetActivePage(namePage);
        EXPECT_EQ("Mine", Page(s).GetText(IDC_NEWPROC_NAME));
        s.SetActivePage(0);
        Page(s).Click(IDC_NEWPROC_DRILLING);
        s.SetActivePage(namePage);
        EXPECT_EQ("Drilling1", Page(s).GetText(IDC_NEWPROC_NAME));
    });
}

TEST_F(NewProcPages, LeavingTheWizardSetsTheCancelFlagAndCreatesNothing) {
    enum Way { kEsc, kCancelButton, kCloseBox };
    for (Way way : {kEsc, kCancelButton, kCloseBox}) {
        CNewProcSheet sheet(&part);
        const int result = Run(sheet, [way](CNewProcSheet& s) {
            // Moves off the first page, so that the sheet is left from the middle of the flow.
            ClickSheetButton(s, ID_WIZNEXT);
            EXPECT_EQ(0, s.m_cancel);
            if (way == kEsc)
                PressSheetKey(s, VK_ESCAPE);
            if (way == kCancelButton)
                ClickSheetButton(s, IDCANCEL);
            if (way == kCloseBox)
                s.HandleClose();
        });
        EXPECT_EQ(IDCANCEL, result) << way;
        EXPECT_EQ(1, sheet.m_cancel) << way;
    }
    // None of the three ways out asks for confirmation or reports anything.
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(NewProcPages, ToolPageStaysWithoutATool) {
    CNewProcSheet sheet(&part);
    Run(sheet, [](CNewProcSheet& s) {
        // Two steps lead from the type page over the cutting side to the tool.
        ClickSheetButton(s, ID_WIZNEXT);
        ClickSheetButton(s, ID_WIZNEXT);
        ASSERT_EQ(IDD_NEWPROC_TOOL, ActiveTemplate(s));
        ClickSheetButton(s, ID_WIZNEXT);
        // Back is refused as well as Next: without a tool the page cannot be left in either
        // direction.
        ClickSheetButton(s, ID_WIZBACK);
        EXPECT_EQ(IDD_NEWPROC_TOOL, ActiveTemplate(s));
        // Writing the members directly lets the script stay on the tool page; the next move reads
        // the new tool and kind. Kind 4 leads to the holes page.
        s.m_toolPage.m_toolName = "Drill 3";
        s.m_typePage.m_kind = 4;
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(IDD_NEWPROC_DRILL, ActiveTemplate(s));
        ClickSheetButton(s, ID_WIZNEXT);  // no hole
        EXPECT_EQ(IDD_NEWPROC_DRILL, ActiveTemplate(s));
    });
    // Three moves were refused in this script, Next and Back on the tool page and Next on the
    // holes page, but only one message appeared.
    EXPECT_EQ(std::vector<unsigned>{3039}, sink.Ids());
}

}  // namespace
