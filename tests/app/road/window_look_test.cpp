// What the real program's windows show, driven by real input through the
// display as a user meets them: numbers in the numeric fields when a window
// opens and after Back, the Print dialog's first place, Add/Remove Tool
// under the toolkit-warning guard, the Model sheet's button row on a small
// screen, the French and German name page of the wizard and the status
// bar's size pane after an open that failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "RunningApp.h"
#include "app/doc/DocCommands.h"
#include "app/view/KV4View.h"
#include "app/wx/SplashWnd.h"
#include "app/wx/WxPlacement.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "ui/UiDefs.h"
#include "support/wx/DialogScript.h"
#include "support/wx/RealInput.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"

using namespace wxtest;

namespace window_look_test {

// Long enough for any window to come, far beyond a normal run.
constexpr int kWait = 10000;

// The tool list of Add/Remove Tool (its header's names clash with the
// process dialogs').
constexpr int kToolList = 1372;

void StartOrFail(RoadWorld& run) {
    if (!std::getenv("DISPLAY"))
        FAIL() << "run under xvfb-run: the program needs a display";
    run.Start();
    ASSERT_TRUE(run.frame) << "the program did not start";
    // The splash of a start without a file eats the first press: gone first.
    ASSERT_TRUE(RunUntil([] { return CSplashWnd::Current() == nullptr; }, kWait)) << "the splash stays";
}

void OpenSample(RoadWorld& run) {
    run.prompt->answers.push_back(run.model);
    run.ChooseMenu(ID_FILE_OPEN);
    run.Settle();
    ASSERT_NE(nullptr, run.Part()) << "the sample model";
}

// The dialog that the user's action opens (a menu command, a key), known
// by a control only it shows, handed to act, which must end it.
void OnDialogOf(const std::function<void()>& action, const std::string& name, int mark,
                const std::function<void(wxDialog*)>& act) {
    DialogScript script;
    script.Expect(name, mark, act);
    EXPECT_EQ(std::vector<std::string>{name}, script.Run([&] {
        action();
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
}

void OnDialogOf(RunningApp& run, int command, const std::string& name, int mark,
                const std::function<void(wxDialog*)>& act) {
    OnDialogOf([&] { run.ChooseMenu(command); }, name, mark, act);
}

// A click on the window's button id, and the window gone.
void ClickToEnd(wxDialog* window, int id) {
    ClickOn(window->FindWindow(id));
    EXPECT_TRUE(RunUntil([&] { return !window->IsModal(); }, kWait)) << "a click on " << id;
}

// A number as the numeric field shows one: no zero ends its decimals and
// no point stands last ("12.5", "3", "0", "-5"; never "12.50", "3.", "0.00").
bool ShownTrimmed(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || text.find('.') == std::string::npos)
        return true;  // no number with decimals
    return text.back() != '0' && text.back() != '.';
}

// The shown edit fields of window whose number is not shown trimmed, as
// "id: text".
std::vector<std::string> UntrimmedFields(wxWindow* window) {
    std::vector<std::string> found;
    std::function<void(wxWindow*)> walk = [&](wxWindow* parent) {
        for (wxWindow* child : parent->GetChildren()) {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            if (auto* field = dynamic_cast<wxTextCtrl*>(child)) {
                const std::string text = field->GetValue().utf8_string();
                if (!ShownTrimmed(text))
                    found.push_back(std::to_string(field->GetId()) + ": " + text);
            }
            walk(child);
        }
    };
    walk(window);
    return found;
}

// The New Process wizard with the kind's radios clicked, walked by clicks
// on Next to the name page (a hole added on the drilling page) and by
// clicks on Back to the first page; look(wizard, page, back) on every page.
void WalkWizardThereAndBack(RunningApp& run, const std::vector<int>& kind,
                            const std::function<void(wxDialog*, int, bool)>& look) {
    OnDialogOf(run, ID_SET_NEW_PROCESS, "new process", kind.front(), [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        for (int radio : kind)
            ClickOn(Shown(wizard, radio));
        int page = 0;
        for (; page < 16; ++page) {
            ASSERT_TRUE(WaitManaged(wizard));
            look(wizard, page, false);
            if (Shown(wizard, ID_WIZFINISH))
                break;
            if (wxWindow* add = Shown(wizard, IDC_DRILL_NEW)) {
                // A hole: its fields and Delete come alive.
                ClickOn(add);
                EXPECT_TRUE(RunUntil(
                    [&] {
                        wxWindow* remove = wizard->FindWindow(IDC_DRILL_DELETE);
                        return remove && remove->IsEnabled();
                    },
                    kWait))
                    << "New on the drilling page";
            }
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            ASSERT_TRUE(RunUntil([&] { return book->GetSelection() != shown; }, kWait)) << "Next on page " << page + 1;
        }
        ASSERT_NE(nullptr, Shown(wizard, ID_WIZFINISH)) << "the name page";
        for (; page > 0; --page) {
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZBACK));
            ASSERT_TRUE(RunUntil([&] { return book->GetSelection() != shown; }, kWait)) << "Back on page " << page + 1;
            ASSERT_TRUE(RunUntil([&] { return book->GetCurrentPage()->IsShownOnScreen(); }, kWait));
            look(wizard, page - 1, true);
        }
        ClickToEnd(wizard, IDCANCEL);
    });
}

void ExpectEveryFieldTrimmed(wxDialog* wizard, const std::string& walk, int page, bool back) {
    const std::vector<std::string> untrimmed = UntrimmedFields(wizard);
    EXPECT_TRUE(untrimmed.empty()) << walk << ", page " << page + 1 << (back ? " after Back" : "")
                                   << ": " << ::testing::PrintToString(untrimmed);
    if (!untrimmed.empty())
        SaveScreenshot(wizard, "untrimmed_" + walk + "_" + std::to_string(page + 1) + (back ? "_back" : ""));
}

// Every page of the sheet opened by command, shown by a click on its tab:
// every numeric field trimmed as the page opens.
void ExpectSheetTrimmed(RunningApp& run, const std::string& name, int command, int mark) {
    OnDialogOf(run, command, name, mark, [&](wxDialog* sheet) {
        ASSERT_TRUE(WaitManaged(sheet));
        wxBookCtrlBase* book = BookOf(sheet);
        ASSERT_NE(nullptr, book);
        for (int page = 0; page < int(book->GetPageCount()); ++page) {
            if (page > 0) {
                ClickAtScreen(TabCentre(book, page));
                ASSERT_TRUE(RunUntil(
                    [&] { return book->GetSelection() == page && book->GetPage(size_t(page))->IsShownOnScreen(); },
                    kWait))
                    << "tab " << page + 1;
            }
            const std::vector<std::string> untrimmed = UntrimmedFields(sheet);
            EXPECT_TRUE(untrimmed.empty())
                << name << ", page " << page + 1 << " at open: " << ::testing::PrintToString(untrimmed);
        }
        ClickToEnd(sheet, IDCANCEL);
    });
}

// The drilling and roughing wizards there and back, and the Model sheet at
// open: every number shows as a field the user left shows it.
TEST(WindowLook, NumbersShowTrimmedAtOpenAndAfterBack) {
    RoadWorld run;
    run.SetUpWorld();
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    ASSERT_NO_FATAL_FAILURE(OpenSample(run));
    for (const auto& walk : std::vector<std::pair<std::string, int>>{{"drilling", IDC_NEWPROC_DRILLING},
                                                                      {"roughing", IDC_NEWPROC_ROUGHING}}) {
        SCOPED_TRACE(walk.first);
        WalkWizardThereAndBack(run, {walk.second}, [&](wxDialog* wizard, int page, bool back) {
            ExpectEveryFieldTrimmed(wizard, walk.first, page, back);
        });
    }
    ExpectSheetTrimmed(run, "model", ID_SET_MODEL, IDC_MODEL_SIZE_X);
}

// On the rotary machine with the turned part: the indexed pages there and
// back, and the Model sheet's rotary offsets at open.
TEST(WindowLook, RotaryNumbersShowTrimmedAtOpenAndAfterBack) {
    RoadWorld run;
    run.SetUpWorld(false);
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    run.SetUpRotaryMachine(KV4_SAMPLES_DIR);
    run.OpenShaft();
    ASSERT_NE(nullptr, run.Part()) << "the turned part";
    ExpectSheetTrimmed(run, "model", ID_SET_MODEL, IDC_MODEL_SIZE_X);
    for (const auto& walk : std::vector<std::pair<std::string, int>>{{"indexed_drilling", IDC_NEWPROC_DRILLING},
                                                                      {"indexed_surfacing", IDC_NEWPROC_SURFACING}}) {
        SCOPED_TRACE(walk.first);
        WalkWizardThereAndBack(run, {IDC_NEWPROC_INDEXED, walk.second}, [&](wxDialog* wizard, int page, bool back) {
            ExpectEveryFieldTrimmed(wizard, walk.first, page, back);
        });
    }
}

// The first Print dialog of a start, opened by Ctrl+P, and a second one:
// both centred over the main window, which stands off the screen's centre.
TEST(WindowLook, FirstPrintDialogOfAStartOpensCentred) {
    RoadWorld run;
    run.SetUpWorld();
    run.printers.AddPrinter("Office");  // a printer besides the machine's queue
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    run.frame->SetSize(wxRect(60, 40, 900, 700));
    ASSERT_TRUE(RunUntil([&] { return WxOuterRect(run.frame).GetPosition() == wxPoint(60, 40); }, kWait));
    ASSERT_NO_FATAL_FAILURE(OpenSample(run));
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE("print " + std::to_string(time + 1));
        const auto ctrlP = [] {
            PointerAway();
            PressKey('p', wxMOD_CONTROL);
        };
        OnDialogOf(ctrlP, "print", wxID_OK, [&](wxDialog* print) {
            ASSERT_TRUE(WaitManaged(print));
            ExpectCentredOver(run.frame, print, "the Print dialog");
            SaveScreenshot(print, "print_dialog_" + std::to_string(time + 1));
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(RunUntil([&] { return !print->IsModal(); }, kWait)) << "Esc";
        });
    }
    EXPECT_TRUE(run.printers.jobs.empty());
}

// Add/Remove Tool through the menu, under the guard that fails the test on
// any warning of the toolkit.
TEST(WindowLook, AddRemoveToolOpensWithoutToolkitWarnings) {
    RoadWorld run;
    run.SetUpWorld();
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    for (int time = 0; time < 2; ++time) {
        OnDialogOf(run, ID_OPTIONS_TOOL, "add/remove tool", kToolList, [&](wxDialog* tools) {
            ASSERT_TRUE(WaitManaged(tools));
            SaveScreenshot(tools, "add_remove_tool_" + std::to_string(time + 1));
            ClickToEnd(tools, IDCANCEL);
        });
    }
}

// The Model sheet as it opens, before anything scrolled it: OK and Cancel
// stand whole in the part of the window that shows. On a screen it fits
// on this holds at once; the ctest entry WindowLookSmallScreen runs it on
// a screen of 1024 x 600, where the sheet scrolls inside the screen.
TEST(WindowLookSmallScreen, ModelSheetOpensWithItsButtonsWhole) {
    RoadWorld run;
    run.SetUpWorld();
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    ASSERT_NO_FATAL_FAILURE(OpenSample(run));
    OnDialogOf(run, ID_SET_MODEL, "model", IDC_MODEL_SIZE_X, [&](wxDialog* sheet) {
        ASSERT_TRUE(WaitManaged(sheet));
        const wxRect visible =
            wxRect(sheet->ClientToScreen(wxPoint(0, 0)), sheet->GetClientSize()).Intersect(wxDisplay(0u).GetGeometry());
        SaveScreenshot(sheet, "model_sheet_at_open");
        for (const int id : {IDOK, IDCANCEL}) {
            wxWindow* button = sheet->FindWindow(id);
            ASSERT_NE(nullptr, button);
            const wxRect r = button->GetScreenRect();
            EXPECT_TRUE(visible.Contains(r))
                << "button " << id << " at (" << r.x << ", " << r.y << ") " << r.width << "x" << r.height
                << ", the window shows (" << visible.x << ", " << visible.y << ") " << visible.width << "x"
                << visible.height;
        }
        ClickToEnd(sheet, IDCANCEL);
    });
}

// The size pane of the status bar: empty on a first start, empty again
// after an open that failed (its message answered by a click), the size
// of the model once one is open.
TEST(WindowLook, SizePaneIsEmptyAfterAFailedOpen) {
    RoadWorld run;
    run.SetUpWorld();
    run.recordMessages = false;  // the program's own message box
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    wxStatusBar* bar = run.frame->GetStatusBar();
    ASSERT_NE(nullptr, bar);
    ASSERT_GE(bar->GetFieldsCount(), 2);
    EXPECT_EQ("", bar->GetStatusText(1).utf8_string()) << "first start";

    const std::string broken = run.dir.File("broken.stl");
    std::ofstream(broken) << "solid broken\nthis is no facet\n";
    run.prompt->answers.push_back(broken);
    OnDialogOf(run, ID_FILE_OPEN, "message", wxID_OK, [&](wxDialog* box) {
        ASSERT_TRUE(WaitManaged(box));
        // The frame's idle time has come and gone while the box came up.
        EXPECT_EQ("", bar->GetStatusText(1).utf8_string()) << "while the failed open's message shows";
        ClickToEnd(box, wxID_OK);
    });
    EXPECT_EQ(nullptr, run.Doc().GetProject());
    run.Settle();
    EXPECT_EQ("", bar->GetStatusText(1).utf8_string()) << "after the failed open";

    ASSERT_NO_FATAL_FAILURE(OpenSample(run));
    EXPECT_TRUE(RunUntil([&] { return bar->GetStatusText(1).Contains("60"); }, kWait))
        << "the sample's size: " << bar->GetStatusText(1).utf8_string();
}

// The wizard's name page in French, German, Italian and Spanish: the question stands apart
// from the name field, as in English, and the "[Later]" text keeps the
// button's name together on one line, every line within its control.
class WindowLookLanguage : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowLookLanguage, NamePageKeepsItsQuestionApartAndTheButtonNameWhole) {
    RoadWorld run;
    run.SetUpWorld(false);
    std::filesystem::copy_file(std::string(KV4_LANG_DIR) + "/" + GetParam() + "/kv4.lang",
                               run.dir.File("bin") + "/kv4.lang",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(StartOrFail(run));
    ASSERT_NO_FATAL_FAILURE(OpenSample(run));
    OnDialogOf(run, ID_SET_NEW_PROCESS, "new process", IDC_NEWPROC_FINISHING, [&](wxDialog* wizard) {
        wxBookCtrlBase* book = BookOf(wizard);
        ASSERT_NE(nullptr, book);
        for (int page = 0; page < 16 && !Shown(wizard, ID_WIZFINISH); ++page) {
            const int shown = book->GetSelection();
            ClickOn(wizard->FindWindow(ID_WIZNEXT));
            ASSERT_TRUE(RunUntil([&] { return book->GetSelection() != shown; }, kWait)) << "Next";
        }
        ASSERT_TRUE(RunUntil([&] { return Shown(wizard, ID_WIZFINISH) && Shown(wizard, IDC_NEWPROC_NAME); }, kWait));
        SaveScreenshot(wizard, "name_page_" + GetParam());
        wxWindow* page = book->GetCurrentPage();
        const wxRect name = Shown(wizard, IDC_NEWPROC_NAME)->GetScreenRect();
        const wxString later = wxControl::RemoveMnemonics(Shown(wizard, IDC_NEWPROC_LATER)->GetLabel());
        // The page's texts under the name field, top down: the question, then the "[Later]" text.
        std::vector<wxStaticText*> texts;
        for (wxWindow* child : page->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                if (text->IsShown() && text->GetScreenRect().y > name.GetBottom())
                    texts.push_back(text);
        std::sort(texts.begin(), texts.end(),
                  [](wxStaticText* a, wxStaticText* b) { return a->GetScreenRect().y < b->GetScreenRect().y; });
        ASSERT_EQ(2u, texts.size());
        EXPECT_GE(texts[0]->GetScreenRect().y - name.GetBottom(), name.height / 2)
            << "the question sits right under the name field";
        for (wxStaticText* text : texts) {
            wxString label = text->GetLabel();
            label.Replace(wxString(wxUniChar(0xA0)), " ");
            const wxArrayString lines = wxSplit(label, '\n', '\0');
            for (const wxString& line : lines)
                EXPECT_LE(text->GetTextExtent(line).x, text->GetSize().x)
                    << "\"" << line.utf8_string() << "\" is wider than its control";
            EXPECT_LE(int(lines.size()) * text->GetCharHeight(), text->GetSize().y)
                << "\"" << label.utf8_string() << "\" has no room for its lines";
        }
        wxString reminder = texts[1]->GetLabel();
        reminder.Replace(wxString(wxUniChar(0xA0)), " ");
        bool whole = false;
        for (wxString line : wxSplit(reminder, '\n', '\0'))
            whole = whole || (line.Contains("[" + later + "]") && line.Trim().Trim(false) != "[" + later + "].");
        EXPECT_TRUE(whole) << "\"[" << later.utf8_string() << "]\" broken off in \"" << reminder.utf8_string() << "\"";
        ClickToEnd(wizard, IDCANCEL);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLookLanguage, ::testing::Values("fr", "de", "it", "es"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace window_look_test
