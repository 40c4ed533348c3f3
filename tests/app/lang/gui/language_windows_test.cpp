// Each language bundle in the real windows (under xvfb-run), made active
// the way the program does at start-up: the main frame with its Controller
// bar and the view's panes, the Model sheet (every page) and the New Process
// wizard's first page in the sheet windows the program makes, each held to
// CheckWindow (every text whole and in the language, controls in place).
// Saves a screenshot of each window per language. Every template on its
// own: window_sweep_test.cpp.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>

#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "app/frame/MainFrameFixture.h"
#include "app/lang/LanguageFixture.h"
#include "app/lang/gui/WindowChecks.h"
#include "app/main/MainFrame.h"
#include "ui/res/LanguageBundle.h"
#include "app/shell/FrameLayout.h"
#include "ui/Dialog.h"
#include "ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "app/wx/WxResources.h"
#include "platform/StringTable.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

namespace {

using namespace wxtest;

// Cancel pressed on the dialog.
void ClickCancel(wxDialog* dialog) {
    wxWindow* button = dialog->FindWindow(IDCANCEL);
    ASSERT_NE(nullptr, button);
    ClickButton(button);
}

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// Each fault once (a sheet's page is checked with the sheet too).
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    std::set<std::string> seen;
    for (const std::string& line : lines)
        if (seen.insert(line.substr(line.find(':'))).second)
            text += "  " + line + "\n";
    return text;
}

// The main frame with its view, Controller bar and the document of the
// document tests' world, in the language made active before it.
class LanguageFrame : public MainViewFixture {
public:
    LanguageFrame() : MainViewFixture({1, true, false}) { Start(); }
    // The command as the menu sends it; script runs in the modal window it
    // opens and must end it.
    void RunCommandWithDialog(int command, const std::function<void(wxDialog*)>& script) {
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog did not end";
            if (wxDialog* d = ModalDialog())
                d->EndModal(wxID_CANCEL);
        });
        watchdog.StartOnce(60000);
        bool opened = false;
        wxTheApp->CallAfter([&] {
            wxDialog* dialog = ModalDialog();
            opened = dialog != nullptr;
            if (!dialog)
                return;
            // At the size the window manager gives it (a window larger
            // than the screen shrinks once the border is known).
            if (!WaitManaged(dialog)) {
                ADD_FAILURE() << "the window manager never framed \"" << dialog->GetTitle().utf8_string() << "\"";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            script(dialog);
        });
        wxCommandEvent event(wxEVT_MENU, command);
        Send(frame, event);
        watchdog.Stop();
        EXPECT_TRUE(opened) << "command " << command << " opened no dialog";
    }
};

struct LanguageCase {
    const char* code;
    const char* name;
};

class LanguageWindows : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        REQUIRE_WX();
        // Command and control ids above the toolkit's range (menus, the
        // Controller bar's buttons): say so instead of stopping at an
        // assertion box.
        LogWxAssertions();
        // As at start-up: the bundle beside the program, kept by the loader.
        bundleDir.Write("kv4.lang",
                        TempDir::Read(std::string(KV4_LANG_DIR) + "/" + GetParam().code + "/kv4.lang"));
    }
    void TearDown() override { UseBuiltInResources(); }

    TempDir bundleDir;
};

TEST_P(LanguageWindows, FrameModelSheetAndWizardShowEveryLabelWhole) {
    const std::string code = GetParam().code;
    // As the program: the language chosen first, then the windows made.
    CAppContext loader;
    ASSERT_EQ(1, LoadLanguageResources(bundleDir.File("kv4"), loader));
    ASSERT_EQ(GetParam().name, LoadString(IDS_LANGUAGE_NAME));
    LanguageFrame frame;
    frame.world.w.context.SetJapanese(loader.IsJapanese());
    RecordingMessageSink sink;
    std::vector<std::string> faults;
    CLanguageTexts texts{EnglishTexts(ExportedEnglish()),
                         ReadSameTexts(std::string(KV4_LANG_SOURCES) + "/" + code + "/same.txt"), true};

    frame.world.doc.OpenDocumentFile(frame.world.WriteBox("part.stl"));
    ASSERT_NE(nullptr, frame.world.doc.GetProject());
    frame.Settle();
    // The menu bar speaks the language.
    EXPECT_EQ(LoadString(IDS_MENU_FILE), Utf8(frame.frame->GetMenuBar()->GetMenuLabel(0)));
    // The Controller bar as the frame docks it (the frame's own tool and
    // status bars are the toolkit's).
    wxWindow* material = frame.frame->FindWindow(IDC_CTRL_MATERIAL);
    ASSERT_NE(nullptr, material);
    CheckWindow(material->GetParent(), "Controller bar", texts, faults);
    EXPECT_FALSE(SaveScreenshot(frame.frame, "lang_" + code + "_frame").empty());
    // The view's panes are named in the language.
    auto* panes = frame.view.GetDevice() ? frame.view.GetDevice()->GetScreenCtrl() : nullptr;
    ASSERT_NE(nullptr, panes);
    ASSERT_EQ(4, panes->GetScreenCount());
    for (int i = 0; i < 4; ++i) {
        tagGLVIEW_SCREEN_DECOR decor;
        panes->GetScreen(i)->GetDecoration(&decor);
        EXPECT_EQ(LoadString(GLVIEW_PANE_NAME_IDS[i]), decor.name);
        EXPECT_TRUE(!texts.english.count(decor.name) || texts.same.count(decor.name))
            << "pane " << i << " \"" << decor.name << "\" shown in English";
    }

    int pages = 0;
    frame.RunCommandWithDialog(ID_SET_MODEL, [&](wxDialog* sheet) {
        CheckWindow(sheet, "Model sheet", texts, faults);
        // On a small screen the book stands inside the sheet's scrolled area.
        std::function<wxBookCtrlBase*(wxWindow*)> bookIn = [&](wxWindow* window) -> wxBookCtrlBase* {
            for (wxWindow* child : window->GetChildren()) {
                auto* found = dynamic_cast<wxBookCtrlBase*>(child);
                if (!found && !child->IsTopLevel())
                    found = bookIn(child);
                if (found)
                    return found;
            }
            return nullptr;
        };
        wxBookCtrlBase* book = bookIn(sheet);
        pages = book ? static_cast<int>(book->GetPageCount()) : 0;
        for (int page = 0; page < pages; ++page) {
            book->SetSelection(page);
            RunUntil([] { return false; }, 150);
            CheckWindow(sheet, "Model sheet page " + std::to_string(page), texts, faults);
            EXPECT_FALSE(
                SaveScreenshot(sheet, "lang_" + code + "_model_sheet_" + std::to_string(page)).empty());
        }
        ClickCancel(sheet);
    });
    EXPECT_GE(pages, 2);

    // The wizard page by page with Next, as far as the defaults lead.
    int wizardPages = 0;
    frame.RunCommandWithDialog(ID_SET_NEW_PROCESS, [&](wxDialog* wizard) {
        for (int page = 0; page < 12; ++page) {
            CheckWindow(wizard, "New Process page " + std::to_string(page), texts, faults);
            EXPECT_FALSE(
                SaveScreenshot(wizard, "lang_" + code + "_new_process_" + std::to_string(page)).empty());
            ++wizardPages;
            wxWindow* next = wizard->FindWindow(ID_WIZNEXT);
            if (!next || !next->IsShown() || !next->IsEnabled())
                break;
            ClickButton(next);
            RunUntil([] { return false; }, 150);
        }
        ClickCancel(wizard);
    });
    EXPECT_GE(wizardPages, 3);
    EXPECT_TRUE(faults.empty()) << "faults\n" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Bundles, LanguageWindows,
                         ::testing::Values(LanguageCase{"de", "German"}, LanguageCase{"fr", "French"},
                                           LanguageCase{"it", "Italian"}, LanguageCase{"es", "Spanish"},
                                           LanguageCase{"ja", "Japanese"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.code);
                         });

}  // namespace
