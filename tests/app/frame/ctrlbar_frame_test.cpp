// The Controller bar docked in the real main frame: the tree and lists a
// fixture project gives, the buttons' enable states after the update-UI
// pass, the rename keys, the sizing strip, command 103, and the sizes and
// docking state that a restart keeps. Saves screenshots of the frame.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/bar/BarTestSupport.h"
#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "app/frame/MainFrameFixture.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/MainFrame.h"
#include "ui/DialogBackend.h"
#include "app/wx/WxControlHost.h"
#include "app/wx/WxDialogLayer.h"
#include "platform/Profile.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace wxtest;

// Runs a real event loop for a while, so that the toolkit paints.
void RunLoop(int milliseconds) {
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(milliseconds);
    loop.Run();
}

// What the display shows of a window, after the toolkit had time to paint;
// saved as build/screenshots/<name>.png.
std::string ScreenShot(wxWindow* window, const std::string& name) {
    RunLoop(200);
    return SaveScreenshot(window, name);
}

std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(KV4_TEST_DATA_DIR) + "/app/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The document world with the real main frame as the document's frame.
class FrameWorld : public MainFrameFixture {
public:
    explicit FrameWorld(bool show = true) { Open(show); }
    // The frame of a (next) start on the world's settings and profile.
    void Open(bool show = true) {
        CreateFrame();
        frame->RefreshControllerMaterials();
        frame->SetSize(900, 700);
        if (show)
            Show();
    }
    void Show() {
        frame->Show();
        RunLoop(400);
    }
    // Builds a project with the headless dialog layer (no window may block).
    template <class Build>
    void BuildProject(Build build) {
        IDialogBackend* wx = SetDialogBackend(nullptr);
        build(world);
        SetDialogBackend(wx);
        // The fixture changed the project behind the document: show it again.
        frame->SetControllerProject(world.doc.GetProject());
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);  // what wx does at idle
        Pump();
    }
    CCtrlBarWnd& Bar() { return *frame->ControllerBar(); }
    wxWindow* Control(int id) { return Bar().Host()->Control(id); }
    // Closes the frame as the user would; the settings and profile keep its state.
    void Close() {
        frame->Close(true);
        Pump();
        frame = nullptr;
    }
};

CDivPart& Part(DocWorld& world) {
    return *world.doc.GetProject()->GetModel()->GetPart(0);
}

TEST(CtrlBarFrame, DockedAtTheRightShowingTheFixtureProject) {
    REQUIRE_WX();
    FrameWorld f;
    // No project: only "Untitled", and a filled but disabled material list.
    EXPECT_EQ("Untitled [-1/1]\n", DumpTree(f.Bar().Tree()));
    auto* materials = dynamic_cast<wxChoice*>(f.Control(IDC_CTRL_MATERIAL));
    ASSERT_NE(nullptr, materials);
    EXPECT_GT(materials->GetCount(), 0u);
    EXPECT_FALSE(materials->IsEnabled());
    EXPECT_FALSE(f.Control(IDC_CTRL_NEW_PROCESS)->IsEnabled());
    // Tips: the part after the line break of each control's string.
    EXPECT_EQ("Cut", f.Control(IDC_CTRL_CUT)->GetToolTipText().utf8_string());
    EXPECT_EQ("Process List", f.Bar().TreeControl()->GetToolTipText().utf8_string());
    ScreenShot(f.frame, "ctrlbar_empty");

    f.BuildProject(BuildFourKindsProject);
    const std::string golden = ReadGolden("ctrlbar_tree.txt");
    const std::string side1 = golden.substr(0, golden.find("Bottom Surface [0/4]"));
    EXPECT_EQ(side1, DumpTree(f.Bar().Tree()));
    EXPECT_TRUE(materials->IsEnabled());
    EXPECT_EQ(2, f.Bar().Bar().GetTabCount());
    // Docked at the right edge of the frame's client area, at least the template's width.
    const wxRect bar = f.Bar().GetRect();
    EXPECT_EQ(f.frame->GetClientSize().x, bar.GetRight() + 1);
    EXPECT_GE(bar.GetWidth(), f.Bar().TemplateSize().x);
    // After the update-UI pass the command buttons follow the document's rules.
    EXPECT_TRUE(f.Control(IDC_CTRL_NEW_PROCESS)->IsEnabled());
    EXPECT_TRUE(f.Control(IDC_CTRL_DELETE)->IsEnabled());
    EXPECT_TRUE(f.Control(IDC_CTRL_CUT)->IsEnabled());
    Part(f.world).SelectProcess(nullptr);
    f.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(f.Control(IDC_CTRL_DELETE)->IsEnabled());

    // The second tab: side 2's tree.
    f.Bar().Bar().ChooseTab(1);
    Pump();
    EXPECT_EQ(2, Part(f.world).m_currentSide);
    EXPECT_EQ(golden.substr(side1.size(), golden.find("rotary [") - side1.size()), DumpTree(f.Bar().Tree()));
    f.frame->Hide();

    // Pictures of both sides, each frame shown once the project is there.
    for (int side : {1, 2}) {
        FrameWorld g(false);
        g.BuildProject(BuildFourKindsProject);
        if (side == 2)
            g.Bar().Bar().ChooseTab(1);
        g.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        g.Show();
        const std::string shot = ScreenShot(g.frame, side == 1 ? "ctrlbar_docked" : "ctrlbar_side2");
        EXPECT_FALSE(shot.empty());
        g.frame->Hide();
    }
}

TEST(CtrlBarFrame, RenameKeysStayWithTheEditorUntilTheEditEnds) {
    REQUIRE_WX();
    FrameWorld f;
    f.BuildProject(BuildFourKindsProject);
    wxTreeCtrl* tree = f.Bar().TreeControl();
    const HTREEITEM roughing = f.Bar().Bar().ProcItems()[1]->processItem;
    const wxTreeItemId item(reinterpret_cast<void*>(roughing));
    f.world.doc.SetModifiedFlag(0);

    // A name of the other side is refused with 3024.
    {
        RecordingMessageSink sink;
        tree->EditLabel(item);
        Pump();
        wxTextCtrl* edit = tree->GetEditControl();
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(1, f.Bar().Bar().IsEditingLabel());
        edit->SetValue("Finishing");
        tree->EndEditLabel(item, false);
        Pump();
        EXPECT_EQ(std::vector<unsigned>{3024}, sink.Ids());
        EXPECT_EQ("Roughing", tree->GetItemText(item).utf8_string());
        EXPECT_EQ(0, f.world.doc.IsModified());
    }
    // Del while editing: the editor's key; the frame's Delete never runs.
    const int before = Part(f.world).GetProcesses()->GetSize();
    tree->EditLabel(item);
    Pump();
    wxTextCtrl* edit = tree->GetEditControl();
    ASSERT_NE(nullptr, edit);
    edit->SetValue("Roughing 2");
    wxKeyEvent del(wxEVT_CHAR_HOOK);
    del.m_keyCode = WXK_DELETE;
    del.SetEventObject(edit);
    edit->ProcessWindowEvent(del);
    EXPECT_TRUE(del.IsNextEventAllowed());
    Pump();
    EXPECT_EQ(before, Part(f.world).GetProcesses()->GetSize());
    tree->EndEditLabel(item, false);
    Pump();
    EXPECT_EQ("Roughing 2", tree->GetItemText(item).utf8_string());
    EXPECT_EQ("Roughing 2", Part(f.world).GetProcesses()->GetAt(1)->m_name);
    EXPECT_EQ(1, f.world.doc.IsModified());  // a close asks to save the new name
    EXPECT_EQ(0, f.Bar().Bar().IsEditingLabel());

    // Afterwards Del in the tree deletes the selected process.
    wxKeyEvent del2(wxEVT_CHAR_HOOK);
    del2.m_keyCode = WXK_DELETE;
    del2.SetEventObject(tree);
    tree->ProcessWindowEvent(del2);
    Pump();
    EXPECT_EQ(before - 1, Part(f.world).GetProcesses()->GetSize());
}

TEST(CtrlBarFrame, CommandOneHundredThreeTogglesTheBarWithACheckMark) {
    REQUIRE_WX();
    FrameWorld f;
    wxMenuItem* item = f.frame->GetMenuBar()->FindItem(ID_CTRL_BAR);
    ASSERT_NE(nullptr, item);
    EXPECT_TRUE(item->IsCheckable());
    f.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(item->IsChecked());
    wxCommandEvent toggle(wxEVT_MENU, ID_CTRL_BAR);
    f.frame->ProcessWindowEvent(toggle);
    Pump();
    EXPECT_FALSE(f.Bar().IsShown());
    f.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(item->IsChecked());
    f.frame->ProcessWindowEvent(toggle);
    Pump();
    EXPECT_TRUE(f.Bar().IsShown());
    f.frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(item->IsChecked());
}

TEST(CtrlBarFrame, StripDragAndSizesSurviveARestart) {
    REQUIRE_WX();
    int floatWidth = 0, floatHeight = 0;
    {
        FrameWorld f;
        // A drag of the strip released 300 pixels left of the frame's right edge.
        CCtrlBarWnd& bar = f.Bar();
        const int right = f.frame->GetClientSize().x;
        const wxPoint barOrigin = bar.GetPosition();
        bar.OnStripDown(wxPoint(2, 100));
        ASSERT_EQ(1, bar.Bar().IsTracking());
        bar.OnStripMove(wxPoint(right - 300 - barOrigin.x, 100));
        bar.OnStripUp();
        Pump();
        EXPECT_EQ(304, bar.Bar().m_dockedWidth);
        EXPECT_EQ(304, bar.GetSize().x);
        EXPECT_EQ(right, bar.GetRect().GetRight() + 1);
        f.Close();
        CAppSettings& settings = f.world.w.context.Settings();
        EXPECT_EQ(304, settings.CtrlDockWidth);
        EXPECT_FALSE(AppProfile().GetProfileString("CtrlBar", "BarState", "").empty());

        // The next start docks it as wide; floated, it keeps a floating size.
        f.Open();
        EXPECT_EQ(304, f.Bar().GetSize().x);
        ScreenShot(f.frame, "ctrlbar_wide");
        wxAuiPaneInfo& pane = f.frame->DockManager().GetPane(&f.Bar());
        pane.Float().FloatingPosition(100, 100).FloatingSize(420, 560);
        f.frame->DockManager().Update();
        Pump();
        ASSERT_TRUE(pane.IsFloating());
        ASSERT_NE(nullptr, pane.frame);
        EXPECT_FALSE(pane.frame->HasFlag(wxCLOSE_BOX));  // no close box
        floatWidth = pane.frame->GetSize().x;
        floatHeight = pane.frame->GetSize().y;
        ScreenShot(pane.frame, "ctrlbar_floating");
        f.Close();
        EXPECT_EQ(floatWidth, settings.CtrlFloatSizeX);
        EXPECT_EQ(floatHeight, settings.CtrlFloatSizeY);
        EXPECT_EQ(304, settings.CtrlDockWidth);

        // And the start after that shows it floating at that size.
        f.Open();
        const wxAuiPaneInfo& again = f.frame->DockManager().GetPane(&f.Bar());
        EXPECT_TRUE(again.IsFloating());
        ASSERT_NE(nullptr, again.frame);
        EXPECT_EQ(floatWidth, again.frame->GetSize().x);
        EXPECT_EQ(floatHeight, again.frame->GetSize().y);
    }
}

TEST(CtrlBarFrame, StoredSizesWithAZeroAreNotTaken) {
    REQUIRE_WX();
    FrameWorld f;
    f.Close();
    CAppSettings& settings = f.world.w.context.Settings();
    settings.CtrlDockWidth = 0;
    settings.CtrlFloatSizeX = 500;
    settings.CtrlFloatSizeY = 0;
    f.Open(false);
    const CCtrlDlgBar& bar = f.Bar().Bar();
    const wxSize natural = f.Bar().TemplateSize();
    EXPECT_EQ(natural.x, bar.m_floatWidth);
    EXPECT_EQ(natural.y, bar.m_floatHeight);
    EXPECT_EQ(natural.x, bar.m_dockedWidth);
}

TEST(CtrlBarFrame, SurfacesPickerDropsUnderTheButtonAndChooses) {
    REQUIRE_WX();
    FrameWorld f;
    f.BuildProject(BuildFourKindsProject);
    wxWindow* button = f.Control(IDC_CTRL_SURFACES);
    const wxRect anchor = button->GetScreenRect();
    wxPoint origin;
    std::string shot;
    // The picker's window comes up modal: look at it, then release on the third cell.
    wxTheApp->CallAfter([&] {
        wxWindow* popup = nullptr;
        for (wxWindow* top : wxTopLevelWindows)
            if (dynamic_cast<wxDialog*>(top) && top->IsShown())
                popup = top;
        if (!popup)
            return;
        Pump();
        origin = popup->GetScreenPosition();
        shot = SaveScreenshot(popup, "ctrlbar_picker");
        wxWindow* cells = popup->FindWindow(1208);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(12, 60));
        up.SetEventObject(cells);
        cells->ProcessWindowEvent(up);
    });
    wxCommandEvent click(wxEVT_BUTTON, IDC_CTRL_SURFACES);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    Pump();
    EXPECT_EQ(anchor.GetLeft(), origin.x);
    EXPECT_EQ(anchor.GetBottom() + 1, origin.y);
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(4, Part(f.world).m_surfaceCount);
    EXPECT_EQ(4, f.Bar().Bar().GetTabCount());
    EXPECT_EQ(2, f.Bar().Bar().SurfaceIcon());
}

}  // namespace
