// Property sheets and wizards: first-time initialisation, save exchange on
// leaving with veto, the pages' Next/Back answers, wizard buttons, the end
// result, and destroy handlers that run before the caller reads members.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PropertyPageDlg.h"
#include "ui/PropertySheet.h"
#include "numdlg_support.h"
#include "support/RecordingMessageSink.h"

namespace {

enum : int { kPageA = 9101, kPageB = 9102, kPageC = 9103, kPageRadios = 9104, kField = 1001, kRadio = 2001 };

// Runs ahead of each test through SetUp, so a page id finds its template. The second edit field
// gives a script somewhere to move the focus, which makes kField lose it and run its check.
void RegisterPageTemplates() {
    for (int id : {kPageA, kPageB, kPageC}) {
        CDialogTemplate t;
        t.id = static_cast<unsigned>(id);
        t.style = DS_CHILD;
        t.cx = 200;
        t.cy = 100;
        t.controls = {{kField, ControlKind::Edit, 0, "", 10, 10, 60, 12, 0},
                      {kField + 1, ControlKind::Edit, 0, "", 10, 30, 60, 12, 0}};
        RegisterDialogTemplate(t);
    }
    // A group of two radio buttons before a field.
    CDialogTemplate t;
    t.id = kPageRadios;
    t.style = DS_CHILD;
    t.cx = 200;
    t.cy = 100;
    t.controls = {{kRadio, ControlKind::Radio, 0, "One", 10, 10, 60, 10, CS_GROUP},
                  {kRadio + 1, ControlKind::Radio, 0, "Two", 10, 22, 60, 10, 0},
                  {kField, ControlKind::Edit, 0, "", 10, 40, 60, 12, 0}};
    RegisterDialogTemplate(t);
}

// A sheet with a cancel flag of its own, set on Esc, on the button-down on
// its Cancel button and by its close box.
class CTestSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    // The page's kill-focus handler reads this, so it has to be set before the focus leaves the
    // field.
    int m_cancel = 0;
    std::vector<std::string>* log = nullptr;

protected:
    // Pressing Cancel takes the focus from the edit field, and the flag must be up by then or the
    // field would be checked. The result 0 lets the key or click go on to normal handling, which
    // ends the sheet.
    int PreTranslateMessage(const MSG& msg) override {
        if ((msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE) ||
            (msg.message == WM_LBUTTONDOWN && msg.controlId == IDCANCEL)) {
            m_cancel = 1;
        }
        return 0;
    }
    void OnClose() override {
        m_cancel = 1;
        CPropertySheet::OnClose();
    }
    void OnDestroy() override { log->push_back("destroy:sheet"); }
};

class CTestPage : public CPropertyPageDlg {
public:
    // Only kField has a kill-focus handler. When the page runs as a plain dialog there is no
    // CTestSheet; the cast then yields null and the page's own m_cancel decides.
    CTestPage(unsigned id, std::vector<std::string>* log) : CPropertyPageDlg(id, 0), m_log(log) {
        MapCommand(kField, EN_KILLFOCUS, [this] {
            auto* sheet = dynamic_cast<CTestSheet*>(GetSheet());
            if (m_cancel || (sheet && sheet->m_cancel))
                return;
            Log("validate");
            // The value is written back just when the transfer succeeded, so a refused text such
            // as 500 stays in the field for correction.
            if (UpdateData(1))
                UpdateData(0);
        });
    }

    double m_value = 1.0;
    // Answer to Next: 0 goes to the following page, -1 stays, and a page id jumps there, so kPageC
    // on page A skips B.
    int m_next = 0;
    int m_back = 0;
    unsigned m_buttons = PSWIZB_BACK | PSWIZB_NEXT;
    int m_destroyedValueSeen = 0;

    void Log(const std::string& what) {
        m_log->push_back(what + ":" + std::to_string(GetDialogTemplateId()));
    }

protected:
    int OnInitDialog() override {
        Log("init");
        return CPropertyPageDlg::OnInitDialog();
    }
    // The range check comes after the transfer because it tests m_value, which DDX_Length has just
    // filled when saving: 42 passes, 500 lies above 100 and fails the exchange.
    void DoDataExchange(CDataExchange* pDX) override {
        CPropertyPageDlg::DoDataExchange(pDX);
        DDX_Length(pDX, kField, m_value);
        DDV_LengthRange(pDX, m_value, 0, 100);
    }
    int OnSetActive() override {
        Log("set");
        if (GetSheet()->IsWizardMode())
            GetSheet()->SetWizardButtons(m_buttons);
        return CPropertyPageDlg::OnSetActive();
    }
    // Reached after the Next or Back answer, and skipped when that answer is -1. The base class
    // result is passed on, so its veto holds.
    int OnKillActive() override {
        Log("kill");
        return CPropertyPageDlg::OnKillActive();
    }
    int OnWizardNext() override {
        Log("next");
        return m_next;
    }
    int OnWizardBack() override {
        Log("back");
        return m_back;
    }
    int OnApply() override {
        Log("apply");
        return CPropertyPageDlg::OnApply();
    }
    void OnReset() override { Log("reset"); }
    void OnDestroy() override { Log("destroy"); }

private:
    std::vector<std::string>* m_log;
};

// The log and the sink outlive the pages and sheets, which are locals of the test bodies. Unit 0
// makes a typed 12 arrive as 12.0. Clearing the scripts afterwards keeps one left unplayed from
// running in the next test.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPageTemplates(); }
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    std::vector<std::string> log;
    RecordingMessageSink sink;
    UnitScope unit{0};
};

// Looks up the active page at the moment of the call, so ask again after a page change: a
// reference kept from before would still drive the page that was left.
CHeadlessHost& PageHost(CPropertySheet& sheet) {
    return *HeadlessHostOf(*sheet.GetActivePage());
}

// A wizard's page shown by Next or Back, whatever had the focus before (a
// button pressed, a later field), starts at its first control with its text
// selected, and a group of radio buttons at its chosen button.
TEST_F(SheetTest, WizardPageShownByNextOrBackStartsAtItsFirstControl) {
    CTestPage a(kPageA, &log), b(kPageB, &log);
    CPropertyPageDlg radios(kPageRadios, 0);
    CTestSheet sheet(0);
    sheet.log = &log;
    sheet.AddPage(&a);
    sheet.AddPage(&radios);
    sheet.AddPage(&b);
    sheet.SetWizardMode();
    // The script is queued first and played inside DoModal while the sheet is open, so the locals
    // it captures by reference are still alive.
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
        EXPECT_EQ(kField, PageHost(s).GetFocus()) << "the first page";
        // Moves the focus off the first field so that coming back at the end shows a real reset
        // rather than a remembered place.
        PageHost(s).Focus(kField + 1);
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(kRadio, PageHost(s).GetFocus()) << "a group with no button chosen: its first";
        PageHost(s).Click(kRadio + 1);
        // The focus leaves the group again; on return it has to follow the chosen button, neither
        // the last focus nor the first button.
        PageHost(s).Focus(kField);
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(kField, PageHost(s).GetFocus());
        PageHost(s).Focus(kField + 1);
        ClickSheetButton(s, ID_WIZBACK);
        EXPECT_EQ(kRadio + 1, PageHost(s).GetFocus()) << "the chosen button of the group";
        ClickSheetButton(s, ID_WIZBACK);
        EXPECT_EQ(kField, PageHost(s).GetFocus()) << "the first page again";
        int from = -1, to = -1;
        PageHost(s).GetSel(kField, &from, &to);
        EXPECT_EQ(0, from);
        EXPECT_EQ(int(PageHost(s).GetText(kField).size()), to) << "the whole text selected";
        ClickSheetButton(s, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(SheetTest, WizardFollowsThePagesAnswersAndInitialisesEachPageOnce) {
    CTestPage a(kPageA, &log), b(kPageB, &log), c(kPageC, &log);
    a.m_next = kPageC;  // skip B
    // Without PSWIZB_BACK the Back button is disabled, and a click on it returns 0 and leaves no
    // entry in the log.
    a.m_buttons = PSWIZB_NEXT;
    c.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    b.m_next = -1;  // stay, the first time
    CTestSheet sheet(0);
    sheet.log = &log;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    sheet.SetWizardMode();
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
        EXPECT_EQ(0, s.GetActiveIndex());
        EXPECT_EQ(0, s.IsButtonEnabled(ID_WIZBACK));
        EXPECT_EQ(0, ClickSheetButton(s, ID_WIZBACK));
        PageHost(s).Type(kField, "12");
        EXPECT_EQ(1, ClickSheetButton(s, ID_WIZNEXT));
        EXPECT_EQ(2, s.GetActiveIndex());
        EXPECT_EQ(0, s.IsButtonVisible(ID_WIZNEXT));
        EXPECT_EQ(1, s.IsButtonEnabled(ID_WIZFINISH));
        ClickSheetButton(s, ID_WIZBACK);  // 0: the previous page in order, B
        EXPECT_EQ(1, s.GetActiveIndex());
        ClickSheetButton(s, ID_WIZNEXT);  // B answers -1: stay
        EXPECT_EQ(1, s.GetActiveIndex());
        b.m_next = 0;
        // The expected log has no second validate here: the field lost the focus at the first
        // press, and staying on the page did not give it back.
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(2, s.GetActiveIndex());
        PageHost(s).Type(kField, "42");
        ClickSheetButton(s, ID_WIZFINISH);
    });
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    // For a change of page the order is field check, page answer, kill, then init on the first
    // showing, and set. Finish asks for no Next answer. The destroy entries follow the order in
    // which the pages were added, with the sheet last.
    const std::vector<std::string> expected = {
        "init:9101",     "set:9101",                   // first page
        "validate:9101", "next:9101",    "kill:9101",  // leave A for C
        "init:9103",     "set:9103",                   //
        "validate:9103", "back:9103",    "kill:9103",  // the field loses the focus to Back
        "init:9102",     "set:9102",                   // B shown the first time
        "validate:9102", "next:9102",                  // -1: no leaving
        "next:9102",     "kill:9102",    "set:9103",   // C again: no second init
        "validate:9103", "kill:9103",                  // Finish saves the last page
        "destroy:9101",  "destroy:9102", "destroy:9103", "destroy:sheet",
    };
    EXPECT_EQ(expected, log);
    EXPECT_EQ(12.0, a.m_value);
    EXPECT_EQ(42.0, c.m_value);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(SheetTest, LeavingAPageWithAnInvalidFieldIsVetoed) {
    CTestPage a(kPageA, &log), b(kPageB, &log);
    CTestSheet sheet(0);
    sheet.log = &log;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.SetWizardMode();
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
        // 500 is above the limit of 100, so the page change is refused. The id list must hold one
        // entry, so reporting the same value twice would fail too.
        PageHost(s).SetText(kField, "500");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(0, s.GetActiveIndex());
        EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
        EXPECT_EQ(kField, PageHost(s).GetFocus());
        PageHost(s).Type(kField, "50");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(1, s.GetActiveIndex());
        PressSheetKey(s, VK_RETURN);  // Enter is Next (or Finish)
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());  // never finished: closed by the runner
    EXPECT_EQ(50.0, a.m_value);
    EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
}

TEST_F(SheetTest, TabbedSheetAppliesCreatedPagesOnOk) {
    CTestPage a(kPageA, &log), b(kPageB, &log), c(kPageC, &log);
    CTestSheet sheet(0, nullptr, 2);  // opens on the third page
    sheet.log = &log;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
        EXPECT_EQ(2, s.GetActiveIndex());
        EXPECT_EQ(1, s.IsButtonVisible(ID_APPLY_NOW));
        PageHost(s).Type(kField, "7");
        EXPECT_EQ(1, s.HandleTab(0));
        PageHost(s).Type(kField, "8");
        ClickSheetButton(s, IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(8.0, a.m_value);
    EXPECT_EQ(7.0, c.m_value);
    std::vector<std::string> applied;
    // rfind with position 0 tests for a prefix. Pages are initialised in the order shown, C then
    // A, but applied in sheet order, A then C. B was never shown and has no entry.
    for (const std::string& entry : log) {
        if (entry.rfind("apply", 0) == 0 || entry.rfind("init", 0) == 0)
            applied.push_back(entry);
    }
    EXPECT_EQ((std::vector<std::string>{"init:9103", "init:9101", "apply:9101", "apply:9103"}), applied);
}

TEST_F(SheetTest, CancellingTheSheetNeverValidatesTheField) {
    enum Way { kEsc, kCancelButton, kCloseBox };
    for (Way way : {kEsc, kCancelButton, kCloseBox}) {
        // The log and the sink belong to the fixture, so the entries of the previous way have to
        // go first.
        log.clear();
        sink.Clear();
        CTestPage a(kPageA, &log), b(kPageB, &log);
        CTestSheet sheet(0);
        sheet.log = &log;
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        sheet.SetWizardMode();
        DefaultHeadlessBackend().QueueSheetScript([&](CPropertySheet& s) {
            PageHost(s).Type(kField, "500");
            if (way == kEsc)
                PressSheetKey(s, VK_ESCAPE);
            if (way == kCancelButton)
                ClickSheetButton(s, IDCANCEL);
            if (way == kCloseBox)
                s.HandleClose();
            // Checked inside the script because a sheet still open at its end is closed by the
            // runner and returns IDCANCEL as well.
            EXPECT_EQ(1, s.IsEnded());
        });
        EXPECT_EQ(IDCANCEL, sheet.DoModal()) << way;
        EXPECT_EQ(0u, sink.Count()) << way;
        EXPECT_EQ(1, sheet.m_cancel) << way;
        EXPECT_EQ(1.0, a.m_value);
        // The last three entries are the reset of page A, its destroy and the sheet's destroy.
        // Page B was never shown and adds none.
        EXPECT_EQ("reset:9101", log[log.size() - 3]) << way;
    }
}

TEST_F(SheetTest, PageRunAloneIsADialog) {
    CTestPage a(kPageA, &log);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Type(kField, "12");
        host.PressKey(VK_RETURN);
    });
    EXPECT_EQ(IDOK, a.DoModal());
    EXPECT_EQ(12.0, a.m_value);
    EXPECT_EQ("destroy:9101", log.back());
}

}  // namespace
