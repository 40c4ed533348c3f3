// The real program (a road's world, the sample model opened) driven by real
// input through the display: clicks on the tabs of every property sheet,
// Ctrl+PgDn / Ctrl+PgUp, a page whose check refuses the change, the main
// frame's accelerators after each kind of closing, and where the windows
// open. Messages are the program's real message boxes, answered by a click
// on their button. Before each key the pointer leaves the main window, so a
// key reaches the frame only when the frame has the keyboard, not merely
// the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "RunningApp.h"
#include "app/doc/DocCommands.h"
#include "app/main/MainFrame.h"
#include "ui/res/AboutDlg.h"
#include "app/shell/FrameLayout.h"
#include "app/shell/PreferenceDlg.h"
#include "app/shell/ViewOptionDlg.h"
#include "app/wx/WxPlacement.h"
#include "ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "project/Model.h"
#include "project/Project.h"
#include "platform/Messages.h"
#include "support/wx/DialogScript.h"
#include "support/wx/RealInput.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"

using namespace wxtest;

namespace {

// Long enough for any window to come, far beyond a normal run.
constexpr int kWait = 10000;

wxBookCtrlBase* BookOf(wxWindow* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            return book;
    return nullptr;
}

class RealInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run = new RoadWorld();
        run->SetUpWorld();
        // The program's own message boxes, answered by clicks.
        run->recordMessages = false;
        run->Start();
        if (!run->frame)
            return;
        // A main window of its own size and place, not maximised, with room
        // around it on the screen.
        run->frame->SetSize(wxRect(160, 120, 960, 780));
        RunUntil([] { return run->frame->GetScreenRect().GetPosition() == wxPoint(160, 120); }, kWait);
        run->prompt->answers.push_back(run->model);
        run->ChooseMenu(ID_FILE_OPEN);
        run->Settle();
        // A finishing process as the wizard proposes it: the cutting
        // position can then be set.
        DialogScript script;
        script.Expect("new process", IDC_NEWPROC_FINISHING, [](wxDialog* wizard) {
            ClickRadio(Shown(wizard, IDC_NEWPROC_FINISHING));
            for (int page = 0; page < 16 && !Shown(wizard, ID_WIZFINISH); ++page)
                ClickButton(wizard->FindWindow(ID_WIZNEXT));
            ClickButton(wizard->FindWindow(ID_WIZFINISH));
        });
        script.Run([] { run->ChooseMenu(ID_SET_NEW_PROCESS); });
        run->Settle();
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            FAIL() << "run under xvfb-run: the program needs a display";
        ASSERT_TRUE(run && run->frame) << "the program did not start";
    }

    // A window centred over the main window within a few pixels, as far as
    // the screen allows: it stands whole on the screen.
    static void ExpectCentredOverFrame(wxWindow* window, const std::string& what) {
        const wxRect frame = WxOuterRect(run->frame), r = WxOuterRect(window);
        const wxRect screen = wxDisplay(0u).GetClientArea();
        auto centred = [](int ownerStart, int ownerLength, int length, int screenStart, int screenLength) {
            const int at = ownerStart + (ownerLength - length) / 2;
            return std::max(screenStart, std::min(at, screenStart + screenLength - length));
        };
        EXPECT_NEAR(centred(frame.x, frame.width, r.width, screen.x, screen.width), r.x, 4) << what << " x";
        EXPECT_NEAR(centred(frame.y, frame.height, r.height, screen.y, screen.height), r.y, 4) << what << " y";
        EXPECT_TRUE(screen.Contains(r)) << what << " stands partly off the screen";
    }

    // The pointer off the main window: the next key goes where the
    // keyboard focus is.
    static void PointerAway() {
        wxUIActionSimulator input;
        input.MouseMove(wxPoint(4, 4));
        RunUntil([] { return wxGetMousePosition() == wxPoint(4, 4); }, kWait);
    }

    // Ctrl+O pressed once reaches the frame: File > Open asks for a file
    // (the prompt answers Cancel).
    static void ExpectCtrlOReachesFrame(const std::string& after) {
        PointerAway();
        const size_t asked = run->prompt->asked.size();
        PressKey('o', wxMOD_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return run->prompt->asked.size() == asked + 1; }, kWait))
            << "Ctrl+O after " << after;
    }

    // Ctrl+N pressed once reaches the frame: the New Process wizard opens
    // over the main window; Esc closes it.
    static void ExpectCtrlNReachesFrame(const std::string& after) {
        PointerAway();
        DialogScript script;
        script.Expect("new process", IDC_NEWPROC_FINISHING, [&](wxDialog* wizard) {
            ExpectCentredOverFrame(wizard, "the New Process wizard");
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Esc on the wizard";
        });
        const std::vector<std::string> met = script.Run([&] {
            PressKey('n', wxMOD_CONTROL);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        });
        EXPECT_EQ(std::vector<std::string>{"new process"}, met) << "Ctrl+N after " << after;
    }

    static RoadWorld* run;
};

RoadWorld* RealInput::run = nullptr;

struct SheetCase {
    const char* name;
    int command;
    int mark;   // a control of the first page
    int pages;  // with the NC-code option: the Model sheet has its work-coordinate page
};

const SheetCase kSheets[] = {
    {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X, 3},
    {"modeling_form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, 4},
    {"cutting_position", ID_SET_CUTTING_POSITION, IDC_CUTPOS_PROCESS, 2},
};

// Waits until the book shows page, as the sheet chose it.
bool ShowsPage(wxBookCtrlBase* book, int page) {
    return RunUntil(
        [&] { return book->GetSelection() == page && book->GetPage(size_t(page))->IsShownOnScreen(); }, kWait);
}

TEST_F(RealInput, TabClicksAndCtrlPageKeysShowEveryPageOfEverySheet) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    for (const SheetCase& sheet : kSheets) {
        SCOPED_TRACE(sheet.name);
        ASSERT_TRUE(run->MenuEnabled(sheet.command));
        DialogScript script;
        script.Expect(sheet.name, sheet.mark, [&](wxDialog* d) {
            ExpectCentredOverFrame(d, sheet.name);
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            const int pages = int(book->GetPageCount());
            EXPECT_EQ(sheet.pages, pages);
            EXPECT_EQ(0, book->GetSelection());
            // A click on each tab, then back on the first.
            for (int page = 1; page <= pages; ++page) {
                const int target = page % pages;
                const wxPoint tab = TabCentre(book, target);
                ASSERT_NE(-1, tab.x) << "no tab " << target;
                ClickAtScreen(tab);
                EXPECT_TRUE(ShowsPage(book, target)) << "click on tab " << target;
                if (target == 1) {
                    EXPECT_FALSE(SaveScreenshot(d, std::string("sheet_") + sheet.name + "_page2").empty());
                }
            }
            // Ctrl+PgDn through every page, from the last round to the
            // first; Ctrl+PgUp back the other way.
            for (int step = 1; step <= pages; ++step) {
                PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                EXPECT_TRUE(ShowsPage(book, step % pages)) << "Ctrl+PgDn " << step;
            }
            for (int step = 1; step <= pages; ++step) {
                PressKey(WXK_PAGEUP, wxMOD_CONTROL);
                EXPECT_TRUE(ShowsPage(book, (pages - step) % pages)) << "Ctrl+PgUp " << step;
            }
            ClickOn(d->FindWindow(IDCANCEL));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Cancel";
        });
        EXPECT_EQ(std::vector<std::string>{sheet.name},
                  script.Run([&] { run->ChooseMenu(sheet.command); }));
        ExpectCtrlOReachesFrame(std::string("Cancel on the ") + sheet.name + " sheet");
    }
}

TEST_F(RealInput, PageWhoseCheckRefusesKeepsItsTabAndShowsItsMessage) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    DialogScript script;
    script.Expect("model", IDC_MODEL_SIZE_X, [&](wxDialog* d) {
        wxBookCtrlBase* book = BookOf(d);
        ASSERT_NE(nullptr, book);
        auto* width = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_MODEL_SIZE_X));
        ASSERT_NE(nullptr, width);
        // A width far beyond any machine, typed into the field.
        ClickOn(width);
        ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == width; }, kWait));
        PressKey('a', wxMOD_CONTROL);
        for (char c : std::string("99999"))
            PressKey(c);
        ASSERT_TRUE(RunUntil([&] { return width->GetValue() == "99999"; }, kWait));

        // A click on the Origin tab: the size page refuses with its message,
        // answered by a click on the message box's button.
        DialogScript message;
        message.Expect("range message", wxID_OK, [&](wxDialog* box) {
            EXPECT_EQ(0, book->GetSelection()) << "the tab moved before the check";
            EXPECT_FALSE(SaveScreenshot(box, "sheet_model_refused_message").empty());
            const wxRect sheet = d->GetScreenRect(), r = box->GetScreenRect();
            EXPECT_NEAR(sheet.x + sheet.width / 2, r.x + r.width / 2, 4) << "message over its sheet";
            EXPECT_NEAR(sheet.y + sheet.height / 2, r.y + r.height / 2, 4) << "message over its sheet";
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        message.Run([&] {
            ClickAtScreen(TabCentre(book, 1));
            RunUntil([&] { return message.Done() && ModalDialog() == d; }, kWait);
        });
        // The field has the focus back, with no second message (the script
        // would report it), and the page stays.
        EXPECT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == width; }, kWait));
        EXPECT_EQ(d, ModalDialog());
        EXPECT_TRUE(ShowsPage(book, 0));
        EXPECT_FALSE(SaveScreenshot(d, "sheet_model_refused").empty());

        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Esc";
    });
    EXPECT_EQ(std::vector<std::string>{"model"}, script.Run([&] { run->ChooseMenu(ID_SET_MODEL); }));
    ExpectCtrlNReachesFrame("Esc on the Model sheet");
}

TEST_F(RealInput, AcceleratorsReachTheFrameAfterEveryKindOfClosing) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    // A sheet's OK and Esc, a dialog's Cancel; after the sheet, Ctrl+N, and
    // Ctrl+O after the wizard it opens is closed with Esc.
    struct Closing {
        const char* what;
        int command;
        int mark;
        int button;  // clicked; 0: Esc pressed
    };
    const Closing closings[] = {
        {"OK on the Modeling Form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, IDOK},
        {"Esc on the Modeling Form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT, 0},
        {"Cancel on View Options", ID_VIEW_OPTIONS, IDC_VIEWOPT_METHOD, IDCANCEL},
    };
    for (const Closing& c : closings) {
        DialogScript script;
        script.Expect(c.what, c.mark, [&](wxDialog* d) {
            if (c.button)
                ClickOn(d->FindWindow(c.button));
            else
                PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << c.what;
        });
        script.Run([&] { run->ChooseMenu(c.command); });
        if (c.command == ID_SET_MODELING_FORM) {
            ExpectCtrlNReachesFrame(c.what);
            ExpectCtrlOReachesFrame("Esc on the New Process wizard");
        } else {
            ExpectCtrlOReachesFrame(c.what);
        }
    }
    // OK on the Model sheet after another origin was clicked, then OK on
    // the message that follows: the frame's keys work at once.
    {
        CModel& model = *run->Doc().GetProject()->GetModel();
        const int origin = model.m_originCode == 4 ? 0 : 4;
        DialogScript script;
        script.Expect("model", IDC_MODEL_SIZE_X, [&](wxDialog* d) {
            wxBookCtrlBase* book = BookOf(d);
            ASSERT_NE(nullptr, book);
            ClickAtScreen(TabCentre(book, 1));
            ASSERT_TRUE(ShowsPage(book, 1)) << "the Origin tab";
            ClickOn(book->GetPage(1)->FindWindow(IDC_MODEL_ORIGIN_0 + origin));
            ClickOn(d->FindWindow(IDOK));
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "OK on the Model sheet";
        });
        // The processes were set for the old placement: a message says so.
        script.Expect("processes changed", wxID_OK, [](wxDialog* box) {
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        script.Run([&] { run->ChooseMenu(ID_SET_MODEL); });
        EXPECT_EQ(origin, model.m_originCode);
        ExpectCtrlNReachesFrame("OK on the Model sheet with a new origin");
    }
    // The button of a message box: an import error after Ctrl+O.
    {
        const std::string broken = run->dir.File("models") + "/broken.stl";
        {
            FILE* f = std::fopen(broken.c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fputs("solid broken\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n", f);
            std::fclose(f);
        }
        run->prompt->answers.push_back(broken);
        // The open asks first whether to keep the changes (No), then
        // reports the broken file.
        DialogScript script;
        script.Expect("save changes", wxID_NO, [](wxDialog* box) {
            ExpectCentredOverFrame(box, "the question");
            ClickOn(box->FindWindow(wxID_NO));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the question's No";
        });
        script.Expect("import error", wxID_OK, [](wxDialog* box) {
            ExpectCentredOverFrame(box, "the message box");
            EXPECT_FALSE(SaveScreenshot(box, "message_import_error").empty());
            ClickOn(box->FindWindow(wxID_OK));
            EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
        });
        const size_t asked = run->prompt->asked.size();
        script.Run([&] {
            PointerAway();
            PressKey('o', wxMOD_CONTROL);
            RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
        });
        EXPECT_EQ(asked + 1, run->prompt->asked.size());
        ExpectCtrlOReachesFrame("the message box's OK");
    }
}

// Dialogs that open straight from the menus, each centred over the main
// window (the sheets, the wizard and the message boxes are checked above).
TEST_F(RealInput, DialogsOpenCentredOverTheMainWindow) {
    struct DialogCase {
        const char* name;
        int command;
        int mark;
    };
    const DialogCase cases[] = {
        {"view options", ID_VIEW_OPTIONS, IDC_VIEWOPT_METHOD},
        {"preferences", ID_PREFERENCES, IDC_PREF_ROTATE_KEYS},
        {"about", ID_APP_ABOUT, IDC_ABOUT_VERSION},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        script.Expect(c.name, c.mark, [&](wxDialog* d) {
            ExpectCentredOverFrame(d, c.name);
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << c.name;
        });
        EXPECT_EQ(std::vector<std::string>{c.name}, script.Run([&] { run->ChooseMenu(c.command); }));
    }
}

// The windows a user opens again and again, with a control of their first
// page that tells them apart.
struct ReopenCase {
    const char* name;
    int command;
    int mark;
};
const ReopenCase kReopened[] = {
    {"new process", ID_SET_NEW_PROCESS, IDC_NEWPROC_FINISHING},
    {"model", ID_SET_MODEL, IDC_MODEL_SIZE_X},
    {"modeling_form", ID_SET_MODELING_FORM, IDC_FRAME_MARGIN_LEFT},
    {"cutting_position", ID_SET_CUTTING_POSITION, IDC_CUTPOS_PROCESS},
};

// A message box of the program, answered with a click on OK.
void ShowAndAnswerAMessage() {
    DialogScript script;
    script.Expect("message", wxID_OK, [](wxDialog* box) {
        ClickOn(box->FindWindow(wxID_OK));
        EXPECT_TRUE(RunUntil([&] { return !box->IsModal(); }, kWait)) << "the message's OK";
    });
    script.Run([] {
        MessageRequest request;
        request.text = "A message between two windows";
        request.type = MB_OK | MB_ICONINFORMATION;
        CurrentMessageSink().Show(request);
    });
}

// Each window opened five times, a message box in between, over a main
// window of its own size and over a maximised one: the same size every
// time, centred over the main window.
TEST_F(RealInput, WindowsOpenAtOneSizeCentredEveryTime) {
    ASSERT_NE(nullptr, run->Part()) << "the sample model";
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "maximised main window" : "main window of its own size");
        run->frame->Maximize(maximised);
        ASSERT_TRUE(RunUntil(
            [&] {
                return run->frame->IsMaximized() == maximised &&
                       WxOuterRect(run->frame).GetSize() == run->frame->GetSize();
            },
            kWait));
        run->Settle();
        for (const ReopenCase& c : kReopened) {
            SCOPED_TRACE(c.name);
            wxSize first;
            for (int time = 0; time < 5; ++time) {
                DialogScript script;
                script.Expect(c.name, c.mark, [&](wxDialog* d) {
                    ExpectCentredOverFrame(d, c.name);
                    const wxSize size = WxOuterRect(d).GetSize();
                    if (time == 0)
                        first = size;
                    EXPECT_EQ(first, size) << "open " << time + 1;
                    PressKey(WXK_ESCAPE);
                    EXPECT_TRUE(RunUntil([&] { return !d->IsModal(); }, kWait)) << "Esc";
                });
                EXPECT_EQ(std::vector<std::string>{c.name}, script.Run([&] {
                    run->ChooseMenu(c.command);
                    RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
                }));
                ShowAndAnswerAMessage();
            }
        }
    }
    run->frame->Maximize(false);
    RunUntil([] { return !run->frame->IsMaximized(); }, kWait);
}

}  // namespace
