// Every window of the program in each of the six languages (English as the
// program has it built in, and the five bundles), under xvfb-run in the
// real toolkit: every dialog template the program registers (each page of
// the sheets and wizards, each dialog, the Controller bar) opened as a
// dialog the way the program opens it, and the message boxes with each set
// of buttons. Each must hold to CheckWindow (WindowChecks.h); a failure
// names language, window and control, and the window is saved as a
// screenshot. A few windows are saved in every language for a person to
// look at: the cutting parameters with the dwell row, the cutting-position
// legend and the Tool dialog's material list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/scrolwin.h>

#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "app/frame/MainFrameFixture.h"
#include "app/lang/LanguageFixture.h"
#include "app/lang/gui/WindowChecks.h"
#include "ui/res/LanguageBundle.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "ui/PropertyPage.h"
#include "ui/PropertySheet.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace wxtest;

// Windows saved in every language whatever the checks find.
const unsigned kShownAlways[] = {
    IDD_NEWPROC_CUT_PARAM,  // New Process: cutting parameters, the seventh row the dwell at the hole's bottom
    IDD_SET_CUT_PARAM,      // the process's cutting parameters
    IDD_REG_CUTPARAM,       // Register Cutting Parameters
    IDD_REG_TOOL,           // Tool, with its list of materials
    IDD_XY_CUT_POSITION,    // cutting-position set-up with its legend
};

bool ShownAlways(unsigned id) {
    for (unsigned always : kShownAlways)
        if (always == id)
            return true;
    return false;
}

// What the program fills in at run time where the sweep must see it: the
// Tool dialog lists every built-in material (more than its box shows).
void FillAsTheProgramDoes(unsigned id, IControlHost* host) {
    if (id != IDD_REG_TOOL || !host)
        return;
    for (unsigned material = 2000; material <= 2016; ++material)
        host->AddString(IDC_TOOL_MATERIALS, LoadString(material));
}

// The pages of the two wizards (New Process, the rotary cutting-position
// set-up); every other page lives in a sheet with tabs.
bool IsWizardPage(unsigned id) {
    static const std::set<unsigned> ids{IDD_NEWPROC_TYPE,
                                        IDD_NEWPROC_TOOL,
                                        IDD_NEWPROC_CUT_SIDE,
                                        IDD_NEWPROC_SURFACE,
                                        IDD_NEWPROC_ROUGH_AREA,
                                        IDD_NEWPROC_FINISH_AREA,
                                        IDD_NEWPROC_DRILL,
                                        IDD_NEWPROC_PATH_TYPE,
                                        IDD_NEWPROC_CUT_PARAM,
                                        IDD_NEWPROC_MAKE_PATH,
                                        IDD_NEWPROC_TYPE_CYL,
                                        IDD_NEWPROC_CUT_SIDE_INDEX,
                                        IDD_NEWPROC_SURF_CYL,
                                        IDD_NEWPROC_ROUGH_AREA_CYL,
                                        IDD_NEWPROC_FINISH_AREA_CYL,
                                        IDD_NEWPROC_SURF_INDEX,
                                        IDD_WORK_SIZE,
                                        IDD_CUT_POSITION_0,
                                        IDD_CUT_POSITION_90,
                                        IDD_UPPER_DEPTH,
                                        IDD_TOOL_UP_HEIGHT,
                                        IDD_TOOL_UP_HEIGHT_CYL};
    return ids.count(id) != 0;
}

struct MessageCase {
    unsigned type;
    const char* name;
};
const MessageCase kMessageBoxes[] = {
    {MB_OK | MB_ICONINFORMATION, "ok"},
    {MB_OKCANCEL | MB_ICONQUESTION, "okcancel"},
    {MB_YESNO | MB_ICONQUESTION, "yesno"},
    {MB_YESNOCANCEL | MB_ICONEXCLAMATION, "yesnocancel"},
    {MB_RETRYCANCEL | MB_ICONERROR, "retrycancel"},
    {MB_ABORTRETRYIGNORE | MB_ICONERROR, "abortretryignore"},
};

class WindowSweep : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        REQUIRE_WX();
        // Control ids above the toolkit's range: said on stderr instead of
        // stopping at an assertion box.
        LogWxAssertions();
        const std::string code = GetParam();
        // English through a bundle of the built-in set with every template
        // the program registers (this process registers only some).
        const CResourceSet& english = ExportedEnglish();
        if (code == "en")
            WriteLanguageBundle(bundleDir.File("kv4.lang"), english);
        else
            bundleDir.Write("kv4.lang", TempDir::Read(BuiltBundlePath(code)));
        texts.english = EnglishTexts(english);
        texts.same = ReadSameTexts(std::string(KV4_LANG_SOURCES) + "/" + code + "/same.txt");
        texts.translated = code != "en";
    }
    void TearDown() override { UseBuiltInResources(); }

    // window checked as where; saved when it has faults (or always).
    void Check(wxWindow* window, const std::string& where, const std::string& name, bool always) {
        const size_t before = faults.size();
        CheckWindow(window, std::string(GetParam()) + " " + where, texts, faults);
        if (always || faults.size() > before) {
            EXPECT_FALSE(SaveScreenshot(window, std::string("sweep_") + GetParam() + "_" + name).empty());
        }
    }

    TempDir bundleDir;
    CLanguageTexts texts;
    std::vector<std::string> faults;
};

TEST_P(WindowSweep, EveryWindowFitsAndSpeaksItsLanguage) {
    CAppContext loader;
    ASSERT_EQ(1, LoadLanguageResources(bundleDir.File("kv4"), loader));
    const CResourceSet* bundle = ActiveLanguageBundle();
    ASSERT_NE(nullptr, bundle);
    ASSERT_EQ(ExportedEnglish().templates.size(), bundle->templates.size());

    int shown = 0;
    for (const auto& entry : bundle->templates) {
        const unsigned id = entry.first;
        const std::string name = std::to_string(id);
        // The Controller bar is docked in the frame as it stands, like a dialog.
        if (!(entry.second.style & DS_CHILD) || id == IDD_CTRL_BAR) {
            CDialog dialog(id);
            wxTheApp->CallAfter([&] {
                if (auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle())) {
                    FillAsTheProgramDoes(id, dialog.GetHost());
                    if (WaitManaged(static_cast<wxTopLevelWindow*>(window)))
                        Check(window, "dialog " + name, "dialog_" + name, ShownAlways(id));
                    else
                        ADD_FAILURE() << "dialog " << name << " never framed";
                    ++shown;
                }
                dialog.EndDialog(IDCANCEL);
            });
            dialog.DoModal();
            continue;
        }
        // A page in the sheet window the program shows it in.
        const bool wizard = IsWizardPage(id);
        CPropertySheet sheet;
        CPropertyPage page(id);
        sheet.AddPage(&page);
        if (wizard)
            sheet.SetWizardMode();
        wxTheApp->CallAfter([&] {
            if (wxDialog* window = ModalDialog()) {
                if (WaitManaged(window))
                    Check(window, (wizard ? "wizard page " : "sheet page ") + name, "page_" + name,
                          ShownAlways(id));
                else
                    ADD_FAILURE() << "page " << name << " never framed";
                ++shown;
            }
            sheet.EndDialog(IDCANCEL);
        });
        sheet.DoModal();
    }
    EXPECT_EQ(bundle->templates.size(), static_cast<size_t>(shown));

    // Message boxes: a question of the program with each set of buttons,
    // answered with the last button.
    for (const MessageCase& box : kMessageBoxes) {
        bool seen = false;
        wxTheApp->CallAfter([&] {
            wxDialog* dialog = ModalDialog();
            seen = dialog != nullptr;
            if (!dialog)
                return;
            if (WaitManaged(dialog))
                Check(dialog, std::string("message box ") + box.name, std::string("message_") + box.name, true);
            else
                ADD_FAILURE() << "message box " << box.name << " never framed";
            wxButton* last = nullptr;
            std::function<void(wxWindow*)> find = [&](wxWindow* w) {
                for (wxWindow* child : w->GetChildren()) {
                    if (auto* button = dynamic_cast<wxButton*>(child))
                        last = button;
                    find(child);
                }
            };
            find(dialog);
            if (last)
                ClickButton(last);
            else
                dialog->EndModal(wxID_CANCEL);
        });
        MessageRequest request;
        request.text = LoadString(3052);  // a question the program asks
        request.type = box.type;
        CurrentMessageSink().Show(request);
        EXPECT_TRUE(seen) << box.name << " showed no window";
    }

    std::string text;
    for (const std::string& fault : faults)
        text += "  " + fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults\n" << text;
}

// A template larger than the screen: the window fits the screen and
// scrolls to its farthest control.
TEST(WindowSweepScrolling, AWindowLargerThanTheScreenScrollsToEveryControl) {
    REQUIRE_WX();
    LogWxAssertions();
    CDialogTemplate t;
    t.id = 64999;
    t.caption = "Large";
    t.cx = 900;  // dialog units: about 1800 x 1500 pixels with the default font
    t.cy = 700;
    t.controls = {{IDC_STATIC, ControlKind::Static, 0, "First", 7, 7, 60, 8, 0},
                  {IDCANCEL, ControlKind::Button, 0, "Last", 843, 679, 50, 14, 0}};
    RegisterDialogTemplate(t);
    CDialog dialog(t.id);
    bool checked = false;
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxWindow*>(dialog.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(WaitManaged(static_cast<wxTopLevelWindow*>(window))) << "never framed";
        const wxRect screen = wxDisplay(0u).GetClientArea();
        EXPECT_LE(window->GetSize().x, screen.width);
        EXPECT_LE(window->GetSize().y, screen.height);
        wxWindow* last = window->FindWindow(IDCANCEL);
        ASSERT_NE(nullptr, last);
        wxScrolledWindow* scroller = nullptr;
        for (wxWindow* w = last->GetParent(); w && !scroller; w = w->GetParent())
            scroller = dynamic_cast<wxScrolledWindow*>(w);
        ASSERT_NE(nullptr, scroller);
        auto inView = [&] { return scroller->GetScreenRect().Contains(last->GetScreenRect()); };
        scroller->Scroll(0, 0);
        RunUntil([&] { return !inView(); }, 2000);
        EXPECT_FALSE(inView());
        // Scrolled to the end, the last control lies in view.
        scroller->Scroll(scroller->GetVirtualSize().x, scroller->GetVirtualSize().y);
        RunUntil(inView, 2000);
        EXPECT_TRUE(inView());
        SaveScreenshot(window, "sweep_scrolled_to_end");
        std::vector<std::string> faults;
        CheckWindow(window, "large", CLanguageTexts{}, faults);
        EXPECT_TRUE(faults.empty()) << faults.front();
        checked = true;
        ClickButton(last);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowSweep, ::testing::Values("en", "de", "fr", "it", "es", "ja"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
