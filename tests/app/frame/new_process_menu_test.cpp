// The New Process wizard reached the way the user reaches it: the real main
// frame with its main view and Controller bar on the display (xvfb), an STL
// hemisphere opened by File > Open (answered through the file prompt), then
// Ctrl+N for a finishing process by scan lines with the 6 mm ball made
// "Right Now", and the menu's New Process for a roughing made "Later". The
// wizard's real pages are driven by control id. Saves screenshots.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/bar/BarTestSupport.h"
#include "core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "app/frame/MainFrameFixture.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/MainFrame.h"
#include "app/shell/AppShell.h"
#include "app/shell/FrameLayout.h"
#include "ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "app/wx/WxResources.h"
#include "dialogs/process/CutAreaForm.h"
#include "dialogs/process/NewProcIds.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Hemisphere.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"
#include "view/wx/Wx3DGLView.h"

namespace {

using namespace wxtest;

// The pixels of the default path colour (pure blue) in the view's window.
int PathPixels(CWx3DGLView* window) {
    return wxtest::PathPixels(GrabWindow(window).ConvertToImage());
}

class MenuFrame : public MainViewFixture {
public:
    MenuFrame() : shell(world.w.context) {
        world.w.context.Settings().FaceColor = 0x00C000;  // green faces: no pixel of the model counts as path
        Start();
    }
    ~MenuFrame() override { DestroyFrame(); }
    bool MenuEnabled(int command) { return wxtest::MenuEnabled(frame, command); }
    // The menu item chosen, as the toolkit reports it.
    void ChooseMenu(int command) { wxtest::ChooseMenu(frame, command); }
    // Ctrl and the key pressed while the frame has the focus.
    void PressCtrl(int key) { wxtest::PressCtrl(frame, key); }

    CAppShell shell;

protected:
    // File > Open as the program routes it: the shell's prompt, then the document.
    bool RouteCommand(int command) override {
        if (command == ID_FILE_OPEN)
            return shell.OnFileOpen([this](const std::string& path) {
                       return world.doc.OpenDocumentFile(path);
                   }) != 0;
        return MainViewFixture::RouteCommand(command);
    }
};

// Walks the shown wizard: the kind, then Next to the tool page (the tool
// chosen by name when given), Next through area, path type and cutting
// parameters to the last page, the making choice, Finish.
void DriveWizard(int kindButton, const std::string& tool, int makeButton, const std::string& shot,
                 std::vector<std::string>& seen) {
    wxDialog* wizard = ModalDialog();
    ASSERT_NE(nullptr, wizard);
    seen.push_back(wizard->GetTitle().ToStdString());
    ClickRadio(Shown(wizard, kindButton));
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the cutting side
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the tool
    if (!tool.empty()) {
        auto* tools = dynamic_cast<wxChoice*>(Shown(wizard, IDC_TOOL_LIST));
        ASSERT_NE(nullptr, tools);
        ASSERT_TRUE(tools->SetStringSelection(tool)) << tool;
        wxCommandEvent choose(wxEVT_CHOICE, IDC_TOOL_LIST);
        choose.SetInt(tools->GetSelection());
        Send(tools, choose);
    }
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the area: the whole part
    auto* all = dynamic_cast<wxRadioButton*>(Shown(wizard, IDC_CUT_AREA_ALL));
    ASSERT_NE(nullptr, all);
    EXPECT_TRUE(all->GetValue());
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the path type
    auto* scan = dynamic_cast<wxRadioButton*>(Shown(wizard, IDC_PATH_SCAN));
    ASSERT_NE(nullptr, scan);
    ClickRadio(scan);
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the cutting parameters
    ClickButton(wizard->FindWindow(ID_WIZNEXT));  // to the name and the making choice
    ClickRadio(Shown(wizard, makeButton));
    wizard->Layout();
    RunUntil([] { return false; }, 200);
    EXPECT_FALSE(SaveScreenshot(wizard, shot).empty());
    ClickButton(wizard->FindWindow(ID_WIZFINISH));
}

TEST(NewProcessMenu, HemisphereGetsItsPathThroughCtrlNAndARoughingLaterThroughTheMenu) {
    REQUIRE_WX();
    MenuFrame f;
    RecordingMessageSink sink;
    // The model's material comes from the profile: Styrenefoam, with
    // cutting parameters for every fixture tool on machine A.
    f.world.prompt.answers.push_back(f.world.w.dir.Write("dome.stl", StlText(HemisphereFacets(10.0, 6.0))));
    EXPECT_FALSE(f.MenuEnabled(ID_SET_NEW_PROCESS));
    f.ChooseMenu(ID_FILE_OPEN);
    ASSERT_NE(nullptr, f.world.doc.GetProject());
    CModel* model = f.world.doc.GetProject()->GetModel();
    ASSERT_NE(nullptr, model);
    CDivPart& part = *model->GetPart(0);
    f.Settle();
    const int pathBefore = PathPixels(f.window);
    EXPECT_FALSE(SaveScreenshot(f.frame, "newprocess_menu_opened").empty());
    ASSERT_TRUE(f.MenuEnabled(ID_SET_NEW_PROCESS));
    // The menu item names the key the first run presses.
    const wxString label = f.frame->GetMenuBar()->FindItem(ID_SET_NEW_PROCESS)->GetItemLabel();
    EXPECT_TRUE(label.EndsWith("Ctrl+N")) << label.utf8_string();

    // Ctrl+N: finishing, scan lines, the 6 mm ball, right now.
    std::vector<std::string> titles;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        ADD_FAILURE() << "the wizard did not end";
        if (wxDialog* d = ModalDialog())
            d->EndModal(wxID_CANCEL);
    });
    watchdog.StartOnce(60000);
    wxTheApp->CallAfter([&] {
        DriveWizard(IDC_NEWPROC_FINISHING, "6mm Ball", IDC_NEWPROC_RIGHT_NOW, "newprocess_menu_finishing_name",
                    titles);
    });
    f.PressCtrl('N');
    watchdog.Stop();
    ASSERT_EQ(1, part.GetProcesses()->GetSize());
    const CCutProc& finishing = *part.GetProcesses()->GetAt(0);
    EXPECT_EQ(PROC_FINISHING, finishing.m_kind);
    EXPECT_EQ("6mm Ball", finishing.m_toolName);
    EXPECT_EQ(1, finishing.m_pathType);
    EXPECT_FALSE(finishing.GetToolPath()->IsEmpty());
    EXPECT_EQ(1, f.world.doc.IsModified());

    // The view shows the path; the Controller bar lists the process.
    f.Settle();
    const int pathAfter = PathPixels(f.window);
    EXPECT_FALSE(SaveScreenshot(f.frame, "newprocess_menu_finishing_path").empty());
    // Before: only the blue axis at the origin.
    EXPECT_LT(pathBefore, 500);
    EXPECT_GT(pathAfter, pathBefore + 2000);
    const std::string tree = DumpTree(f.frame->ControllerBar()->Tree());
    EXPECT_NE(std::string::npos, tree.find(finishing.m_name)) << tree;

    // The menu's New Process: roughing, "Later": the process holds no path.
    watchdog.StartOnce(60000);
    wxTheApp->CallAfter([&] {
        DriveWizard(IDC_NEWPROC_ROUGHING, "6mm Square", IDC_NEWPROC_LATER, "newprocess_menu_roughing_name", titles);
    });
    f.ChooseMenu(ID_SET_NEW_PROCESS);
    watchdog.Stop();
    ASSERT_EQ(2, part.GetProcesses()->GetSize());
    const CCutProc& roughing = *part.GetProcesses()->GetAt(1);
    EXPECT_EQ(PROC_ROUGHING, roughing.m_kind);
    EXPECT_EQ("6mm Square", roughing.m_toolName);
    EXPECT_TRUE(roughing.GetToolPath()->IsEmpty());
    EXPECT_FALSE(finishing.GetToolPath()->IsEmpty());
    // The view follows the new, selected roughing: no path is shown.
    f.Settle();
    EXPECT_LT(PathPixels(f.window), 500);
    EXPECT_FALSE(SaveScreenshot(f.frame, "newprocess_menu_roughing_later").empty());
    const std::string both = DumpTree(f.frame->ControllerBar()->Tree());
    EXPECT_NE(std::string::npos, both.find(finishing.m_name)) << both;
    EXPECT_NE(std::string::npos, both.find(roughing.m_name)) << both;

    EXPECT_EQ((std::vector<std::string>{"New Process Creation", "New Process Creation"}), titles);
    EXPECT_TRUE(sink.Messages().empty());
}

}  // namespace
