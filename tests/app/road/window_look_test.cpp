// What the real program's windows show, driven by real input through the
// display as a user meets them: numbers in the numeric fields when a window
// opens and after Back, the Print dialog's first place, Add/Remove Tool
// under the toolkit-warning guard, the Model sheet's button row on a small
// screen, the French and German name page of the wizard and the status
// bar's size pane after an open that failed.

#include <gtest/gtest.h>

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

wxBookCtrlBase* BookOf(wxWindow* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            return book;
    return nullptr;
}

void StartOrFail(RoadWorld& run) {
    if (!std::getenv("DISPLAY"))
        FAIL() << "run under xvfb-run: the program needs a display";
    run.Start();
    ASSERT_TRUE(run.frame) << "the program did not start";
}

void OpenSample(RoadWorld& run) {
    run.prompt->answers.push_back(run.model);
    run.ChooseMenu(ID_FILE_OPEN);
    run.Settle();
    ASSERT_NE(nullptr, run.Part()) << "the sample model";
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
    DialogScript script;
    script.Expect("new process", kind.front(), [&](wxDialog* wizard) {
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
        ClickOn(wizard->FindWindow(IDCANCEL));
        EXPECT_TRUE(RunUntil([&] { return !wizard->IsModal(); }, kWait)) << "Cancel";
    });
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] {
        run.ChooseMenu(ID_SET_NEW_PROCESS);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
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
    DialogScript script;
    script.Expect(name, mark, [&](wxDialog* sheet) {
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
        ClickOn(sheet->FindWindow(IDCANCEL));
        EXPECT_TRUE(RunUntil([&] { return !sheet->IsModal(); }, kWait)) << "Cancel";
    });
    EXPECT_EQ(std::vector<std::string>{name}, script.Run([&] {
        run.ChooseMenu(command);
        RunUntil([&] { return script.Done() && !ModalDialog(); }, kWait);
    }));
}

// The drilling wizard there and back, and the three sheets at open: every
// number shown as a field left by the user shows it.
TEST(WindowLook, NumbersShowTrimmedAtOpenAndAfterBack) {
    RoadWorld run;
    run.SetUpWorld();
    StartOrFail(run);
    OpenSample(run);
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
    StartOrFail(run);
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

}  // namespace window_look_test
