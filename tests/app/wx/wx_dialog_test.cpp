// The dialog layer in real wx windows: a dialog made from its template,
// expression fields, the cancel protocol, progress windows and a wizard.
// User actions are sent as the wx events the toolkit delivers for them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/AppContext.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/MathEdit.h"
#include "ui/MyProgDlg.h"
#include "ui/PropertyPageDlg.h"
#include "ui/PropertySheet.h"
#include "app/wx/WxMessageSink.h"
#include "app/wx/WxPlacement.h"
#include "app/wx/WxWnd.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/RealInput.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

// kLength is used in the dialog and in the page templates alike. That is no clash, because Child
// searches inside one window at a time.
enum : int { kDlg = 9501, kPage1 = 9502, kPage2 = 9503, kLabels = 9504, kLength = 1001, kOther = 1002 };

// SetUp calls this before each test, so the same ids are registered repeatedly and the registry
// has to accept that.
void RegisterTemplates() {
    CDialogTemplate t;
    t.id = kDlg;
    t.caption = "Numbers";
    t.cx = 180;
    t.cy = 70;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Length:", 7, 9, 40, 8, 0},
        {kLength, ControlKind::Edit, 0, "", 50, 7, 60, 12, 0},
        {kOther, ControlKind::Edit, 0, "", 50, 23, 60, 12, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 35, 48, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 95, 48, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
    for (int id : {kPage1, kPage2}) {
        CDialogTemplate page;
        page.id = static_cast<unsigned>(id);
        page.style = DS_CHILD;
        page.cx = 150;
        page.cy = 40;
        page.controls = {{kLength, ControlKind::Edit, 0, "", 10, 10, 60, 12, 0}};
        RegisterDialogTemplate(page);
    }
    // Labels whose mnemonics meet the wizard's buttons (< &Back, &Next >).
    CDialogTemplate labels;
    // Labels 2001, 2003, 2004 and 2005 ask for N or B, which the wizard's buttons use. 2002 and
    // 2006 ask for free letters and must come out unchanged.
    labels.id = kLabels;
    labels.style = DS_CHILD;
    labels.cx = 150;
    labels.cy = 90;
    labels.controls = {{kLength, ControlKind::Edit, 0, "", 80, 10, 60, 12, 0},
                       {2001, ControlKind::Static, 0, "E&nd angle:", 10, 10, 60, 8, 0},
                       {2002, ControlKind::Static, 0, "&Depth:", 10, 22, 60, 8, 0},
                       {2003, ControlKind::Static, 0, "\xE7\xB5\x82\xE4\xBA\x86(&N):", 10, 34, 60, 8, 0},
                       {2004, ControlKind::Static, 0, "R&&D &notes", 10, 46, 60, 8, 0},
                       {2005, ControlKind::CheckBox, 0, "&Both", 10, 58, 60, 10, 0},
                       {2006, ControlKind::Static, 0, "&Start:", 10, 72, 60, 8, 0}};
    RegisterDialogTemplate(labels);
}

class CLengthDlg : public CPropertyPageDlg {
public:
    CLengthDlg() : CPropertyPageDlg(kDlg, 0) {
        for (int id : {kLength, kOther}) {
            // Leaving either field runs the exchange for both, because DoDataExchange covers the
            // whole dialog. The m_cancel test must come first: without it, giving up with a bad
            // number in the field would raise a range message on the way out.
            MapCommand(id, EN_KILLFOCUS, [this] {
                if (m_cancel)
                    return;
                // The values are written back and reformatted only after both fields were read
                // without an error. If reading fails, the typed text stays as it is for the user
                // to correct.
                if (UpdateData(1)) {
                    UpdateData(0);
                    m_edit.ReformatNumber();
                    m_other.ReformatNumber();
                }
            });
        }
    }
    // Lengths are held in millimetres whatever the display unit is, so 25.4 appears as 1 in inch
    // mode.
    double m_length = 25.4;
    double m_second = 1.0;
    CMathEdit m_edit;
    CMathEdit m_other;

protected:
    // The edits are attached and given their decimals before the base class call, and reformatted
    // after it, when the fields hold their first text. Swapping these steps would leave
    // ReformatNumber without a number or without its decimals.
    int OnInitDialog() override {
        m_edit.SubclassDlgItem(kLength, this);
        m_edit.SetDecimals(LengthDecimals());
        m_other.SubclassDlgItem(kOther, this);
        m_other.SetDecimals(LengthDecimals());
        CPropertyPageDlg::OnInitDialog();
        m_edit.ReformatNumber();
        m_other.ReformatNumber();
        return 1;
    }
    // The range check directly follows the exchange of the field it belongs to. Only the first
    // length has limits: 3.3333 inches is 84.67 mm and passes, 500 does not. The second field
    // takes what can be read as a length.
    void DoDataExchange(CDataExchange* pDX) override {
        CPropertyPageDlg::DoDataExchange(pDX);
        DDX_Length(pDX, kLength, m_length);
        DDV_LengthRange(pDX, m_length, 0, 100);
        DDX_Length(pDX, kOther, m_second);
    }
};

// Ends a modal loop that a broken test would leave running.
class Watchdog {
public:
    // The callback keeps the bare window pointer, so the window must outlive this object. EndModal
    // is valid only for a dialog that is running modally, hence the test before it. The result -99
    // matches none of the results the tests expect, so DoModal's own check fails as well.
    explicit Watchdog(wxDialog* window) : m_timer() {
        m_timer.Bind(wxEVT_TIMER, [window](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog did not end";
            if (window->IsModal())
                window->EndModal(-99);
        });
        m_timer.StartOnce(5000);
    }

private:
    wxTimer m_timer;
};

// Works only while the native window exists: inside a WhenShown script for modal dialogs, or after
// Create for the progress window. An unknown id gives null.
wxWindow* Child(CWnd& dialog, int id) {
    return static_cast<wxWindow*>(dialog.GetNativeHandle())->FindWindow(id);
}

// ProcessEvent runs the handlers before it returns, so a test can check the effect on the next
// line without pumping the queue.
void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Only the event is sent; the real focus does not move. The second argument is the window said to
// receive the focus, or null when there is none.
void LeaveField(wxWindow* field, wxWindow* next) {
    wxFocusEvent kill(wxEVT_KILL_FOCUS, field->GetId());
    kill.SetWindow(next);
    Send(field, kill);
}

// The hook event goes to the top level window, whichever child is passed, because that is where a
// dialog handles keys such as Escape before its controls see them.
void PressKey(wxWindow* window, int key) {
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    Send(wxGetTopLevelParent(window), hook);
}

void ClickButton(wxWindow* button) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    Send(button, down);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Send(button, click);
}

class WxDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        RegisterTemplates();
        // Inch mode is the starting point for these tests. A test that wants plain millimetres
        // sets the unit back to 0 itself.
        m_context.Settings().Unit = 1;
    }
    // Runs script inside the next modal loop.
    static void WhenShown(std::function<void()> script) { wxTheApp->CallAfter(std::move(script)); }

    CAppContext m_context;
    CAppContextScope m_scope{m_context};
    RecordingMessageSink sink;
};

TEST_F(WxDialogTest, ExpressionInInchModeShowsFourDecimalsWhenTheFieldIsLeft) {
    CLengthDlg dlg;
    std::string shownAtStart, shownAfter;
    // The script must be queued before DoModal, which blocks until the dialog ends. The native
    // handle is fetched inside it, because the window does not exist yet at this point.
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        auto* field = static_cast<wxTextCtrl*>(Child(dlg, kLength));
        shownAtStart = field->GetValue().ToStdString();
        field->SetValue("10/3");
        LeaveField(field, Child(dlg, kOther));
        shownAfter = field->GetValue().ToStdString();
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("1", shownAtStart);
    EXPECT_EQ("3.3333", shownAfter);
    // The field is read again on OK, so the stored value comes from the rounded text: 3.3333 *
    // 25.4 = 84.66582, and not 10/3 * 25.4 = 84.66667.
    EXPECT_DOUBLE_EQ(3.3333 * 25.4, dlg.m_length);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(WxDialogTest, LeavingWithAnOutOfRangeValueShowsNoMessage) {
    enum Way { kEsc, kCancelButton, kCloseBox };
    for (Way way : {kEsc, kCancelButton, kCloseBox}) {
        sink.Clear();
        CLengthDlg dlg;
        WhenShown([&] {
            auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
            Watchdog watchdog(window);
            auto* field = Child(dlg, kLength);
            static_cast<wxTextCtrl*>(field)->SetValue("500");
            // The order of events matters here. The dialog hears of the cancel first, through the
            // Escape key or the press on the button, and only then does the field lose the focus.
            // At that moment m_cancel has to be set already, or 500 would be checked and reported.
            if (way == kEsc) {
                PressKey(field, WXK_ESCAPE);
                LeaveField(field, nullptr);
            } else if (way == kCancelButton) {
                wxWindow* cancel = Child(dlg, IDCANCEL);
                wxMouseEvent down(wxEVT_LEFT_DOWN);
                Send(cancel, down);
                LeaveField(field, cancel);  // the button takes the focus
                wxCommandEvent click(wxEVT_BUTTON, IDCANCEL);
                Send(cancel, click);
            } else {
                wxCloseEvent close(wxEVT_CLOSE_WINDOW, window->GetId());
                // A user's close box sends a close event that may be refused, so the test sends
                // the same kind.
                close.SetCanVeto(true);
                Send(window, close);
            }
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal()) << way;
        EXPECT_EQ(0u, sink.Count()) << way;
        // The member keeps its first value, which shows that the rejected 500 was not stored on
        // the way out.
        EXPECT_EQ(25.4, dlg.m_length) << way;
    }
    // Leaving the field for another one does check it.
    CLengthDlg dlg;
    // The counterpart of the loop above: the focus leaves before any sign of a cancel, so exactly
    // one message appears. The Escape that follows adds no second one, although 500 is still in
    // the field.
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        auto* field = Child(dlg, kLength);
        static_cast<wxTextCtrl*>(field)->SetValue("500");
        LeaveField(field, Child(dlg, kOther));
        PressKey(field, WXK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
}

TEST_F(WxDialogTest, ProgressWindowDisablesItsOwnerAndReportsCancel) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    frame->Show();
    CWxWnd mainWnd(frame);
    // The main window becomes the owner of a progress window created with a null parent. It is a
    // local object, so the previous one is put back before the test returns.
    CWnd* previousMain = SetMainWnd(&mainWnd);
    {
        CMyProgDlg dlg(107);
        // The second argument decides whether the Cancel button is shown: 1 here, 0 in the block
        // further down.
        ASSERT_EQ(1, dlg.Create(nullptr, 1));
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(window->IsShown());
        EXPECT_EQ("Processing", window->GetTitle());
        EXPECT_FALSE(frame->IsEnabled());
        dlg.SetRange(0, 100);
        dlg.SetPos(37);
        EXPECT_EQ("37%", Child(dlg, IDC_MYPROG_PERCENT)->GetLabel());
        // A click on Cancel waiting in the queue is seen through the pump.
        auto* click = new wxCommandEvent(wxEVT_BUTTON, IDCANCEL);
        click->SetEventObject(Child(dlg, IDCANCEL));
        // wxQueueEvent takes ownership of the event, so it is made with new and not deleted here.
        wxQueueEvent(Child(dlg, IDCANCEL), click);
        // IsCancelled handles the waiting events and reports a click once: 1 for the first call, 0
        // for the next. WasCancelled keeps the answer. The window stays open meanwhile, since
        // ending it is left to the caller.
        EXPECT_EQ(1, dlg.IsCancelled());
        EXPECT_EQ(0, dlg.IsCancelled());
        EXPECT_EQ(1, dlg.WasCancelled());
        EXPECT_TRUE(window->IsShown());
        dlg.Destroy();
        EXPECT_TRUE(frame->IsEnabled());
    }
    {
        CMyProgDlg dlg(107);
        ASSERT_EQ(1, dlg.Create(nullptr, 0));
        EXPECT_FALSE(Child(dlg, IDCANCEL)->IsShown());
        // Escape counts as a cancel even when the button is hidden.
        PressKey(Child(dlg, IDC_MYPROG_TEXT), WXK_ESCAPE);
        EXPECT_EQ(1, dlg.WasCancelled());
    }
    // The second progress window was not destroyed explicitly, so its destructor has to enable the
    // owner again.
    EXPECT_TRUE(frame->IsEnabled());
    SetMainWnd(previousMain);
    frame->Destroy();
}

// The toolkit takes the keyboard from a window while it is disabled; when a
// progress window enables its owner again, the control that had the
// keyboard gets it back, so the next key a user presses is not lost.
TEST_F(WxDialogTest, ProgressWindowGivesTheKeyboardBackToItsOwner) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(100, 100), wxSize(400, 200));
    auto* field = new wxTextCtrl(frame, wxID_ANY);
    WxShowAtOnce(frame);
    CWxWnd mainWnd(frame);
    CWnd* previousMain = SetMainWnd(&mainWnd);
    // This test uses real clicks and keys, which arrive some time after they are sent. Each step
    // therefore waits for its visible effect before the next one starts.
    ASSERT_TRUE(wxtest::WaitManaged(frame));
    wxtest::ClickOn(field);
    ASSERT_TRUE(wxtest::RunUntil([&] { return wxWindow::FindFocus() == field; }, 10000));
    // This first key proves that typing reaches the field at all, so a failure with the second key
    // points to the progress window.
    wxtest::PressKey('a');
    ASSERT_TRUE(wxtest::RunUntil([&] { return field->GetValue() == "a"; }, 10000)) << "a key before";
    {
        CMyProgDlg dlg(107);
        ASSERT_EQ(1, dlg.Create(nullptr, 0));
        EXPECT_FALSE(frame->IsEnabled());
        // Lets the focus changes caused by disabling the frame take place before the owner is
        // enabled again.
        wxtest::Pump(3);
        dlg.Destroy();
    }
    EXPECT_TRUE(frame->IsEnabled());
    wxtest::PressKey('b');
    // (The field selects its text when it takes the keyboard: the key may
    // replace it.)
    EXPECT_TRUE(wxtest::RunUntil([&] { return field->GetValue().EndsWith("b"); }, 10000))
        << "the key after the progress window went: \"" << field->GetValue() << "\"";
    SetMainWnd(previousMain);
    frame->Destroy();
    // A top level window's Destroy is carried out later by the event loop, so the loop is run once
    // more to finish it within this test.
    wxtest::Pump(2);
}

class CWizPage : public CPropertyPageDlg {
public:
    explicit CWizPage(unsigned id) : CPropertyPageDlg(id, 0) {}
    double m_value = 1.0;
    int m_destroyed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CPropertyPageDlg::DoDataExchange(pDX);
        DDX_Length(pDX, kLength, m_value);
    }
    int OnSetActive() override {
        // The first page offers Next alone, and any later page offers Back and Finish. The buttons
        // are set at each activation, so they follow the user's moves between pages.
        GetSheet()->SetWizardButtons(GetSheet()->GetActiveIndex() == 0 ? PSWIZB_NEXT
                                                                       : PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPageDlg::OnSetActive();
    }
    // Leaves a mark that outlives the page's window, for the test to read after the wizard has
    // ended.
    void OnDestroy() override { m_destroyed = 1; }
};

TEST_F(WxDialogTest, WizardInABookControl) {
    // In millimetre mode the typed 12 is stored as 12.0. The inch mode from SetUp would make it
    // 304.8.
    m_context.Settings().Unit = 0;
    // The sheet works with pointers to these pages, so they are declared before it and outlive it.
    CWizPage first(kPage1), second(kPage2);
    CPropertySheet sheet(0);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.SetWizardMode();
    // Starts at -1 so that a script that did not run cannot pass for the expected 0, which says
    // that a page is created only when it is first reached.
    int secondCreatedBeforeNext = -1;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        Watchdog watchdog(window);
        secondCreatedBeforeNext = second.IsPageCreated();
        EXPECT_FALSE(window->FindWindow(ID_WIZBACK)->IsEnabled());
        static_cast<wxTextCtrl*>(Child(first, kLength))->SetValue("12");
        ClickButton(window->FindWindow(ID_WIZNEXT));
        EXPECT_EQ(1, sheet.GetActiveIndex());
        EXPECT_TRUE(window->FindWindow(ID_WIZFINISH)->IsShown());
        static_cast<wxTextCtrl*>(Child(second, kLength))->SetValue("34");
        ClickButton(window->FindWindow(ID_WIZFINISH));
    });
    // A finished wizard answers with the id of its Finish button and not with IDOK.
    EXPECT_EQ(ID_WIZFINISH, sheet.DoModal());
    EXPECT_EQ(0, secondCreatedBeforeNext);
    EXPECT_EQ(12.0, first.m_value);
    EXPECT_EQ(34.0, second.m_value);
    EXPECT_EQ(1, first.m_destroyed);
    EXPECT_EQ(1, second.m_destroyed);
}

// Alt and the letter of a wizard button press the button: a page's label
// with that letter marks another of its letters, or none.
TEST_F(WxDialogTest, PageLabelsGiveUpTheMnemonicsOfTheWizardsButtons) {
    CWizPage page(kLabels), last(kPage2);
    CPropertySheet sheet(0);
    sheet.AddPage(&page);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    std::map<int, std::string> shown;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        // A label that is not found leaves no entry in the map, so the comparison at the end fails
        // instead of the script using a null pointer.
        for (int id = 2001; id <= 2006; ++id)
            if (wxWindow* label = Child(page, id))
                shown[id] = label->GetLabel().utf8_string();
        window->EndModal(IDCANCEL);
    });
    sheet.DoModal();
    // A new mnemonic lies to the right of the lost one: n gives way to a in 2001, n to o in 2004
    // and B to o in 2005. Two changed labels may end up with the same letter. The doubled
    // ampersand in 2004 is plain text and stays.
    const std::map<int, std::string> expected = {
        {2001, "End &angle:"},  // d is the next label's
        {2002, "&Depth:"},
        {2003, "\xE7\xB5\x82\xE4\xBA\x86:"},  // no letter of its own left
        {2004, "R&&D n&otes"},
        {2005, "B&oth"},
        {2006, "&Start:"}};
    EXPECT_EQ(expected, shown);
}

TEST(WxMessageSinkTest, MapsTypesToButtonsAndAnswersBack) {
    struct Case {
        unsigned type;
        long style;
        int wxAnswer;
        int answer;
    };
    // wx has no Retry, Abort or Ignore buttons here, so OK stands for Retry, and Yes, No and
    // Cancel stand for the three of MB_ABORTRETRYIGNORE. The same wxID_CANCEL thus means IDCANCEL
    // in one box and IDIGNORE in another, which is why AnswerFromWx needs the type too.
    const Case cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, wxOK | wxICON_WARNING, wxID_OK, IDOK},
        {MB_OKCANCEL, wxOK | wxCANCEL, wxID_CANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, wxYES_NO | wxICON_QUESTION, wxID_NO, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, wxYES_NO | wxCANCEL | wxNO_DEFAULT, wxID_YES, IDYES},
        {MB_RETRYCANCEL | MB_ICONERROR, wxOK | wxCANCEL | wxICON_ERROR, wxID_OK, IDRETRY},
        {MB_ABORTRETRYIGNORE, wxYES_NO | wxCANCEL, wxID_CANCEL, IDIGNORE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style, WxMessageStyle(c.type)) << c.type;
        EXPECT_EQ(c.answer, AnswerFromWx(c.type, c.wxAnswer)) << c.type;
    }
}

}  // namespace
