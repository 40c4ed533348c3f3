// Each language bundle in the real windows (under xvfb-run), made active
// the way the program does at start-up: the main frame with its Controller
// bar, the Model sheet (every page) and the New Process wizard's first page,
// then every template of the bundle as a plain dialog. No static text,
// button, check box, radio button or group box label may be wider than its
// control, measured with the control's own font. Saves a screenshot of each
// window per language.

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
#include <wx/renderer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/tokenzr.h>

#include "app/core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "app/frame/MainFrameFixture.h"
#include "app/main/MainFrame.h"
#include "app/res/LanguageBundle.h"
#include "app/shell/FrameLayout.h"
#include "app/ui/Dialog.h"
#include "app/ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "app/wx/WxResources.h"
#include "platform/StringTable.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"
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

// Every label of window's controls that is wider than its control, as
// "<where>: control <id> "<label>" needs <n> px (<m> dialog units), has <w>".
// Controls hidden by their template are not shown and not measured; the
// controls of a sheet's other pages are.
void CheckLabels(wxWindow* window, const std::string& where, std::vector<std::string>& faults) {
    for (wxWindow* child : window->GetChildren()) {
        CheckLabels(child, where, faults);
        if (!child->IsShown())
            continue;
        auto* control = dynamic_cast<wxControl*>(child);
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr;
        const bool button = dynamic_cast<wxButton*>(child) || dynamic_cast<wxToggleButton*>(child);
        const bool mark = dynamic_cast<wxCheckBox*>(child) || dynamic_cast<wxRadioButton*>(child);
        const bool box = dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!control || !(text || button || mark || box))
            continue;
        const wxString label = control->GetLabelText();
        int needed = 0, lineCount = 0;
        wxStringTokenizer lines(label, "\n", wxTOKEN_RET_EMPTY_ALL);
        while (lines.HasMoreTokens()) {
            needed = std::max(needed, child->GetTextExtent(lines.GetNextToken()).x);
            ++lineCount;
        }
        if (needed == 0)
            continue;
        // A text broken into lines must have room for all of them.
        if (text && lineCount > 1 && lineCount * child->GetCharHeight() > child->GetSize().y)
            faults.push_back(where + ": control " + std::to_string(child->GetId() < 0 ? -1 : child->GetId()) +
                             " \"" + Utf8(label) + "\" has " + std::to_string(lineCount) +
                             " lines, room for " +
                             std::to_string(child->GetSize().y / child->GetCharHeight()));
        // A check mark or radio circle stands before the text; a group
        // box's title is inset from its frame.
        if (mark)  // the toolkit's own spacing when it asks for more
            needed = std::max(needed + wxRendererNative::Get().GetCheckBoxSize(child).x + 2,
                              child->GetBestSize().x);
        if (box)
            needed += 12;
        const int width = child->GetSize().x;
        if (needed > width) {
            // Where the template has it, in dialog units, to find its line.
            wxWindow* parent = child->GetParent();
            const wxSize units = parent->ConvertPixelsToDialog(wxSize(needed, 0));
            const wxPoint at = parent->ConvertPixelsToDialog(child->GetPosition());
            const int id = child->GetId() < 0 ? -1 : child->GetId();
            faults.push_back(where + ": control " + std::to_string(id) + " at " + std::to_string(at.x) + "," +
                             std::to_string(at.y) + " \"" + Utf8(label) + "\" needs " +
                             std::to_string(needed) + " px (" + std::to_string(units.x + 1) +
                             " dialog units), has " + std::to_string(width));
        }
    }
}

// Each fault once (a sheet's page is measured with the sheet too).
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
            RunUntil([&] { return dialog->IsShownOnScreen(); }, 2000);
            RunUntil([] { return false; }, 200);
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

    frame.world.doc.OpenDocumentFile(frame.world.WriteBox("part.stl"));
    ASSERT_NE(nullptr, frame.world.doc.GetProject());
    frame.Settle();
    // The menu bar speaks the language.
    EXPECT_EQ(LoadString(IDS_MENU_FILE), Utf8(frame.frame->GetMenuBar()->GetMenuLabel(0)));
    CheckLabels(frame.frame, "main frame", faults);
    EXPECT_FALSE(SaveScreenshot(frame.frame, "lang_" + code + "_frame").empty());

    int pages = 0;
    frame.RunCommandWithDialog(ID_SET_MODEL, [&](wxDialog* sheet) {
        CheckLabels(sheet, "Model sheet", faults);
        wxBookCtrlBase* book = nullptr;
        for (wxWindow* child : sheet->GetChildren())
            if (!book)
                book = dynamic_cast<wxBookCtrlBase*>(child);
        pages = book ? static_cast<int>(book->GetPageCount()) : 0;
        for (int page = 0; page < pages; ++page) {
            book->SetSelection(page);
            RunUntil([] { return false; }, 150);
            CheckLabels(sheet, "Model sheet page " + std::to_string(page), faults);
            EXPECT_FALSE(
                SaveScreenshot(sheet, "lang_" + code + "_model_sheet_" + std::to_string(page)).empty());
        }
        ClickCancel(sheet);
    });
    EXPECT_GE(pages, 2);

    frame.RunCommandWithDialog(ID_SET_NEW_PROCESS, [&](wxDialog* wizard) {
        CheckLabels(wizard, "New Process", faults);
        EXPECT_FALSE(SaveScreenshot(wizard, "lang_" + code + "_new_process").empty());
        ClickCancel(wizard);
    });
    EXPECT_TRUE(faults.empty()) << "labels wider than their controls\n" << Joined(faults);
}

// Every template of the bundle as a plain dialog: the texts the template
// holds (what a dialog fills in at run time is not measured here).
TEST_P(LanguageWindows, EveryTemplateShowsItsLabelsWhole) {
    CAppContext loader;
    ASSERT_EQ(1, LoadLanguageResources(bundleDir.File("kv4"), loader));
    const CResourceSet* bundle = ActiveLanguageBundle();
    ASSERT_NE(nullptr, bundle);
    RecordingMessageSink sink;
    std::vector<std::string> faults;
    int shown = 0;
    for (const auto& entry : bundle->templates) {
        const unsigned id = entry.first;
        CDialog dialog(id);
        wxTheApp->CallAfter([&] {
            auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle());
            if (window) {
                CheckLabels(window, "dialog " + std::to_string(id), faults);
                SaveScreenshot(window,
                               std::string("lang_") + GetParam().code + "_dialog_" + std::to_string(id));
                ++shown;
            }
            dialog.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
    EXPECT_EQ(bundle->templates.size(), static_cast<size_t>(shown));
    EXPECT_TRUE(faults.empty()) << "labels wider than their controls\n" << Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Bundles, LanguageWindows,
                         ::testing::Values(LanguageCase{"de", "German"}, LanguageCase{"fr", "French"},
                                           LanguageCase{"it", "Italian"}, LanguageCase{"es", "Spanish"},
                                           LanguageCase{"ja", "Japanese"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             return std::string(info.param.code);
                         });

}  // namespace
