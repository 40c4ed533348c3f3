// The new-process wizard and the cutting-surface dialog in real wx windows:
// the page flow through the sheet's buttons, Esc, the name check and a
// side chosen with the mouse. Screenshots go to build/screenshots.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include "../FakeProcessPart.h"
#include "../LibraryWorld.h"
#include "WxDialogDriver.h"
#include "core/AppContext.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetCutParamDlg.h"
#include "dialogs/process/SetCutSideDlg.h"
#include "dialogs/process/SetPathTypeDlg.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/SetFinishAreaDlg.h"
#include "dialogs/process/SetRoughAreaDlg.h"
#include "dialogs/process/SetSurfAreaDlg.h"
#include "geometry/GeoPolyMesh.h"
#include "dialogs/process/SetToolDlg.h"
#include "libraries/ToolLib.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace process_wx;

// Sends wxEVT_CHAR_HOOK straight to the top-level window that holds the given control, so any
// child of the dialog will do as the argument. The key code is set on the event by hand, since no
// real keyboard input takes part.
void PressKey(wxWindow* window, int key) {
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    Send(wxGetTopLevelParent(window), hook);
}

// Each test has two halves. The script given to WhenShown is only queued, so it must be queued
// before DoModal, whose event loop then runs it against the open window. The script must end by
// closing the dialog, with OK or Esc, or DoModal does not return to the checks after it. Locals
// captured by reference stay valid because DoModal is still on the stack while the script runs.
class NewProcWx : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_WX(); }
    // Runs script inside the next modal loop.
    static void WhenShown(std::function<void()> script) { wxTheApp->CallAfter(std::move(script)); }

    // Declared before m_scope, which refers to it: members are built in this order and destroyed
    // in reverse, so the context outlives its scope.
    CAppContext m_context;
    CAppContextScope m_scope{m_context};
    RecordingMessageSink sink;
    FakeProcessPart part;
};

TEST_F(NewProcWx, WizardGoesToTheSidePageAndBackAndEscCreatesNothing) {
    // The surface count shows twice on the side page: the label reads 2, and the front side cannot
    // be chosen.
    part.surfaces = 2;
    CNewProcSheet sheet(&part);
    // Side 2 is the bottom, so the page must come up with that radio button set although nobody
    // clicked it.
    sheet.m_cutSidePage.m_inputSide = 2;
    std::string typeShot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("New Process Creation", window->GetTitle());
        // The first page has nothing before it, so Back is disabled here and enabled once Next has
        // been clicked.
        EXPECT_FALSE(window->FindWindow(ID_WIZBACK)->IsEnabled());
        ClickRadio(Child(sheet.m_typePage, IDC_NEWPROC_ROUGHING));
        typeShot = Shot(window, "new_process_type_page");
        ClickButton(window->FindWindow(ID_WIZNEXT));
        EXPECT_EQ(IDD_NEWPROC_CUT_SIDE, sheet.GetActivePage()->GetDialogTemplateId());
        EXPECT_TRUE(window->FindWindow(ID_WIZBACK)->IsEnabled());
        EXPECT_TRUE(static_cast<wxRadioButton*>(Child(sheet.m_cutSidePage, IDC_CUTSIDE_BOTTOM))->GetValue());
        EXPECT_FALSE(Child(sheet.m_cutSidePage, IDC_CUTSIDE_FRONT)->IsEnabled());
        EXPECT_EQ("Number of cutting surfaces: 2",
                  Child(sheet.m_cutSidePage, IDC_CUTSIDE_COUNT_TEXT)->GetLabel());
        // Going back before Esc checks both directions of the page flow and has the sheet
        // cancelled from its first page.
        ClickButton(window->FindWindow(ID_WIZBACK));
        EXPECT_EQ(IDD_NEWPROC_TYPE, sheet.GetActivePage()->GetDialogTemplateId());
        PressKey(Child(sheet.m_typePage, IDC_NEWPROC_ROUGHING), WXK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_EQ(1, sheet.m_cancel);
    // The click on Roughing gives kind 2, and the page keeps it even though the sheet was
    // cancelled.
    EXPECT_EQ(2, sheet.m_typePage.m_kind);
    EXPECT_FALSE(typeShot.empty());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(NewProcWx, SidePagePicture) {
    part.surfaces = 2;
    CNewProcSheet sheet(&part);
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        Watchdog watchdog(window);
        // Jumps to the page at index 1 without the Next button; the call answers 1 when the page
        // was changed. A failed ASSERT inside the script leaves only the script, not the test
        // around it.
        ASSERT_EQ(1, sheet.SetActivePage(1));
        EXPECT_FALSE(Shot(window, "new_process_side_page").empty());
        PressKey(Child(sheet.m_cutSidePage, IDC_CUTSIDE_TOP), WXK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST_F(NewProcWx, NamePageRefusesAForbiddenCharacter) {
    CNewProcSheet sheet(&part);
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        Watchdog watchdog(window);
        // The name page is the last one, so it is reached through the page count and not a fixed
        // index.
        ASSERT_EQ(1, sheet.SetActivePage(sheet.GetPageCount() - 1));
        auto* name = static_cast<wxTextCtrl*>(Child(sheet.m_makePathPage, IDC_NEWPROC_NAME));
        EXPECT_EQ("Surfacing1", name->GetValue());
        name->SetValue("a/b");
        Shot(window, "new_process_name_page");
        // Finish must be refused because of the slash: the name page stays active and the sheet
        // stays open, which is why Esc is still needed to end it.
        ClickButton(window->FindWindow(ID_WIZFINISH));
        EXPECT_EQ(IDD_NEWPROC_MAKE_PATH, sheet.GetActivePage()->GetDialogTemplateId());
        PressKey(name, WXK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // The whole list is compared, so the refusal must report 3010 once and the Esc after it must
    // add no message.
    EXPECT_EQ(std::vector<unsigned>{3010}, sink.Ids());
}

TEST_F(NewProcWx, CuttingSideDialogAnswersTheClickedSide) {
    CSetCutSideDlg dlg;
    // With four surfaces the back side can be picked. The start value 1 differs from the expected
    // answer 4, so the final check proves that the click and OK changed m_side.
    dlg.m_surfaceCount = 4;
    dlg.m_side = 1;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("Cutting Surface", window->GetTitle());
        ClickRadio(Child(dlg, IDC_CUTSIDE_BACK));
        Shot(window, "cutting_side_dialog");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(4, dlg.m_side);
}

// The settings dialogs of a process in real windows, on a small library.
// A 40 x 30 form from -2 to 10 over a side of the same extent, as the area
// dialogs get it from their part.
struct FormOnSide {
    // The dialogs receive bare pointers to these two geometries, so a FormOnSide must outlive the
    // dialog it is given to. The tests declare it before the dialog for that reason.
    CGeometry outline;
    CGeometry side;

    FormOnSide() {
        // Emptied first, so that the two corners alone set the box: 0 to 40 in X, 0 to 30 in Y, -2
        // to 10 in Z. The outline has this box but no mesh.
        outline.displayBox.MakeEmpty();
        outline.displayBox.Extend(CVector(0, 0, -2));
        outline.displayBox.Extend(CVector(40, 30, 10));
        auto mesh = std::make_unique<CGeoPolyMesh>();
        // Four points without faces are enough here: their smallest and largest coordinates give
        // the same extent as the outline's box.
        for (const CVector& p : {CVector(0, 0, -2), CVector(40, 30, 10), CVector(0, 30, 10), CVector(40, 0, -2)})
            mesh->vertices.Add(p);
        // Add takes over the mesh, hence the release.
        side.Add(mesh.release());
    }
    // A template, so it fits any dialog that has m_formInfo and m_sideGeometry; no common base
    // class is needed.
    template <class Dialog>
    void Give(Dialog& dlg) {
        dlg.m_formInfo.rect = tagRECT2D(0, 0, 40, 30);
        // Bottom and top repeat the Z range of the outline; the values must be changed together
        // with the constructor's.
        dlg.m_formInfo.bottom = -2;
        dlg.m_formInfo.top = 10;
        dlg.m_formInfo.geometry = &outline;
        dlg.m_sideGeometry = &side;
    }
};

class ProcessDialogsWx : public ::testing::Test {
protected:
    // Fills the library before each test: square tools A, B and C get the numbers 10, 11 and 12,
    // the drill gets 13. Each tool also gets cutting parameters under "Wax", the material name
    // that the tool and parameter tests use.
    void SetUp() override {
        REQUIRE_WX();
        for (const char* name : {"A", "B", "C"}) {
            world.AddTool(next++, name, TOOL_SQUARE, 6.0);
            world.AddCutParam("Wax", name, tagCUTPARAM{15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.5});
        }
        world.AddTool(next++, "Drill 3", TOOL_DRILL, 3.0);
        world.AddCutParam("Wax", "Drill 3", tagCUTPARAM{15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.5});
    }
    static void WhenShown(std::function<void()> script) { wxTheApp->CallAfter(std::move(script)); }

    int next = 10;
    LibraryWorld world;
    RecordingMessageSink sink;
};

// One window per test: the virtual screen's grab shows only the first
// window a test program paints.
TEST_F(ProcessDialogsWx, ToolDialogListsTheToolsNewestFirst) {
    CSetToolDlg tool;
    // Kind 2 leaves the drill out, so three of the four tools in the library are listed.
    tool.m_kind = 2;
    tool.m_materialName = "Wax";
    tool.m_toolName = "B";
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(tool.GetNativeHandle());
        Watchdog watchdog(window);
        // wxItemContainerImmutable is not derived from wxWindow, so only a dynamic_cast can get
        // from the control to its list interface; it gives null if the control has none.
        auto* list = dynamic_cast<wxItemContainerImmutable*>(Child(tool, IDC_TOOL_LIST));
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(3u, list->GetCount());
        EXPECT_EQ("C", list->GetString(0));
        EXPECT_EQ("A", list->GetString(2));
        // The order is C, B, A, the reverse of adding, so the preset tool B is selected at index
        // 1.
        EXPECT_EQ(1, list->GetSelection());
        Shot(window, "tool_dialog");
        ClickButton(Child(tool, IDOK));
    });
    EXPECT_EQ(IDOK, tool.DoModal());
    EXPECT_EQ("B", tool.m_toolName);
}

TEST_F(ProcessDialogsWx, PathTypeDialogShowsSpiralDownCut) {
    CSetPathTypeDlg path;
    path.m_kind = 3;
    // The single number 22 stands for two controls, the spiral button and its "Down Cut" sense. OK
    // without a change must put the two together to 22 again.
    path.m_pathType = 22;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(path.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_TRUE(static_cast<wxRadioButton*>(Child(path, IDC_PATH_SPIRAL))->GetValue());
        auto* sense = dynamic_cast<wxItemContainerImmutable*>(Child(path, IDC_PATH_SPIRAL_SENSE));
        ASSERT_NE(nullptr, sense);
        EXPECT_EQ("Down Cut", sense->GetStringSelection());
        Shot(window, "path_type_dialog");
        ClickButton(Child(path, IDOK));
    });
    EXPECT_EQ(IDOK, path.DoModal());
    EXPECT_EQ(22, path.m_pathType);
}

TEST_F(ProcessDialogsWx, CuttingParametersRefuseALongStay) {
    CSetCutParamDlg param;
    // Kind 4 goes with the drill: the XY speed is disabled, while the stay field can be edited and
    // shows the last value of m_cutParam, 0.5.
    param.m_kind = 4;
    param.m_materialName = "Wax";
    param.m_toolName = "Drill 3";
    param.m_cutParam = tagCUTPARAM{15.0, 5.0, 3.0, 3.0, 6500, 0.2, 0.5};
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(param.GetNativeHandle());
        Watchdog watchdog(window);
        auto* stay = static_cast<wxTextCtrl*>(Child(param, IDC_CUTPARAM_STAY));
        EXPECT_EQ("0.5", stay->GetValue());
        EXPECT_FALSE(Child(param, IDC_CUTPARAM_XY_SPEED)->IsEnabled());
        stay->SetValue("40");
        Shot(window, "cutting_parameters_dialog");
        ClickButton(Child(param, IDOK));
        EXPECT_TRUE(window->IsModal());  // refused: the dialog stays
        PressKey(stay, WXK_ESCAPE);
    });
    // The refused OK did not end the dialog, so the result comes from Esc.
    EXPECT_EQ(IDCANCEL, param.DoModal());
    EXPECT_EQ(std::vector<unsigned>{3032}, sink.Ids());
}

TEST_F(ProcessDialogsWx, SurfaceLevelAreaDragOfTheLowerLeftHandleFillsTheFields) {
    CSetSurfAreaDlg dlg;
    dlg.m_corner1 = CVector(10, 10, 0);
    dlg.m_corner2 = CVector(60, 30, 0);
    std::string before, after, shot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("Surface-level Area", window->GetTitle());
        // The area is switched to "Specified" before the field and the handle are read, so both
        // belong to the state in which the drag takes place.
        ClickRadio(Child(dlg, IDC_SURF_AREA_SPECIFIED));
        wxWindow* preview = Child(dlg, IDC_PREVIEW_FRAME);
        ASSERT_NE(nullptr, preview);
        before = static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_X1))->GetValue().ToStdString();
        // The handle's centre in the preview's own pixels.
        const tagHITRECT h = dlg.m_form.Engine().m_lowerLeftHandle;
        // The hit rectangle is in client pixels of the dialog, but the mouse events go to the
        // preview, so the centre is converted by way of the screen. With the preview's client area
        // at (100, 50) in the dialog, a centre at (130, 90) becomes (30, 40).
        const wxPoint at = preview->ScreenToClient(
            window->ClientToScreen(wxPoint((h.left + h.right) / 2, (h.top + h.bottom) / 2)));
        // One press, two moves and a release, in the order a real drag has. The offset is added to
        // x and taken from y; as y grows downwards on the screen, the handle goes right and up, by
        // 2 pixels in all. The button counts as down until the release.
        for (auto [type, dx, down] :
             {std::tuple{wxEVT_LEFT_DOWN, 0, true}, std::tuple{wxEVT_MOTION, 1, true},
              std::tuple{wxEVT_MOTION, 2, true}, std::tuple{wxEVT_LEFT_UP, 2, false}}) {
            wxMouseEvent e(type);
            e.m_x = at.x + dx;
            e.m_y = at.y - dx;
            e.m_leftDown = down;
            Send(preview, e);
        }
        after = static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_X1))->GetValue().ToStdString();
        shot = Shot(window, "surface_level_area_dialog");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("10", before);
    EXPECT_NE(before, after);
    // Dragging to the right must raise X1 above its start value 10, yet keep it left of the
    // opposite corner at 60.
    EXPECT_GT(dlg.m_corner1.x, 10.0);
    EXPECT_LT(dlg.m_corner1.x, 60.0);
    EXPECT_FALSE(shot.empty());
}

// The roughing dialog on a 40 x 30 form from -2 to 10: "Partial", the end
// height entered (the preview turns to the front view), and its line
// dragged down by posted mouse events: the field follows.
TEST_F(ProcessDialogsWx, RoughingAreaDragOfTheEndHeightLineFillsTheField) {
    FormOnSide form;
    CSetRoughAreaDlg dlg;
    dlg.m_toolName = "A";
    // The Z of the first corner is the end height, so its field starts at "4"; the Z of the second
    // corner is the upper limit, 10.
    dlg.m_corner1 = CVector(5, 5, 4);
    dlg.m_corner2 = CVector(30, 20, 10);
    form.Give(dlg);
    std::string before, after, shot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("Cutting Area", window->GetTitle());
        ClickRadio(Child(dlg, IDC_CUT_AREA_PARTIAL));
        // The focus event is sent directly, so the field's handler runs whether or not the window
        // holds the real input focus.
        wxFocusEvent focus(wxEVT_SET_FOCUS, IDC_AREA_END_HEIGHT);
        Send(Child(dlg, IDC_AREA_END_HEIGHT), focus);
        EXPECT_EQ(AREA_VIEW_FRONT, dlg.m_form.Engine().GetOrientation());
        EXPECT_TRUE(static_cast<wxToggleButton*>(Child(dlg, IDC_AREA_VIEW_FRONT))->GetValue());
        wxWindow* preview = Child(dlg, IDC_PREVIEW_FRAME);
        ASSERT_NE(nullptr, preview);
        before = static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_END_HEIGHT))->GetValue().ToStdString();
        // Read after the turn to the front view, so that the point pressed belongs to the view in
        // which the line is dragged.
        const tagHITRECT band = dlg.m_form.Engine().m_endHeightBand;
        const wxPoint at = preview->ScreenToClient(
            window->ClientToScreen(wxPoint((band.left + band.right) / 2, (band.top + band.bottom) / 2)));
        // The x stays fixed and y grows by 3 and then 6 pixels, which is downwards on the screen,
        // so the end height must fall below 4.
        for (auto [type, dy, down] :
             {std::tuple{wxEVT_LEFT_DOWN, 0, true}, std::tuple{wxEVT_MOTION, 3, true},
              std::tuple{wxEVT_MOTION, 6, true}, std::tuple{wxEVT_LEFT_UP, 6, false}}) {
            wxMouseEvent e(type);
            e.m_x = at.x;
            e.m_y = at.y + dy;
            e.m_leftDown = down;
            Send(preview, e);
        }
        after = static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_END_HEIGHT))->GetValue().ToStdString();
        shot = Shot(window, "roughing_area_dialog_front");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("4", before);
    EXPECT_NE(before, after);
    EXPECT_LT(dlg.m_corner1.z, 4.0);
    // The drag may not take the end height below the form's bottom at -2, and the upper height
    // must stay at 10.
    EXPECT_GE(dlg.m_corner1.z, -2.0);
    EXPECT_EQ(10.0, dlg.m_corner2.z);
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(0u, sink.Count());
}

// The finishing dialog's "All" and "Partial" in the real radio buttons:
// the fields open up and close again on the whole form.
TEST_F(ProcessDialogsWx, FinishingAreaAllAndPartialInTheRealControls) {
    FormOnSide form;
    CSetFinishAreaDlg dlg;
    dlg.m_toolName = "A";
    // Starts as "Partial" with corners inside the form, so that the switch to "All" has visible
    // values to replace.
    dlg.m_partial = 1;
    dlg.m_corner1 = CVector(5, 5, 0);
    dlg.m_corner2 = CVector(30, 20, 8);
    form.Give(dlg);
    std::string shot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        auto* x1 = static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_X1));
        EXPECT_TRUE(x1->IsEditable());
        EXPECT_TRUE(Child(dlg, IDC_AREA_EXTEND_DEPTH)->IsEnabled());
        EXPECT_TRUE(static_cast<wxToggleButton*>(Child(dlg, IDC_AREA_TOOL_EDIT))->GetValue());
        shot = Shot(window, "finishing_area_dialog_partial");
        // "All" locks the fields and fills them with the whole form: X1 goes from 5 to 0 and the
        // end height from 0 to -2.
        ClickRadio(Child(dlg, IDC_CUT_AREA_ALL));
        EXPECT_FALSE(x1->IsEditable());
        EXPECT_EQ("0", x1->GetValue());
        EXPECT_EQ("-2", static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_END_HEIGHT))->GetValue());
        EXPECT_FALSE(Child(dlg, IDC_AREA_EXTEND_DEPTH)->IsEnabled());
        // The edit tool was the pressed one; with nothing left to edit it is disabled and the pan
        // tool takes its place.
        EXPECT_FALSE(Child(dlg, IDC_AREA_TOOL_EDIT)->IsEnabled());
        EXPECT_TRUE(static_cast<wxToggleButton*>(Child(dlg, IDC_AREA_TOOL_PAN))->GetValue());
        ClickRadio(Child(dlg, IDC_CUT_AREA_PARTIAL));
        EXPECT_TRUE(x1->IsEditable());
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_partial);
    // Going back to "Partial" unlocks the fields but does not bring back the first corners (5, 5,
    // 0) and (30, 20, 8): the values filled in by "All" remain and are what OK hands out.
    EXPECT_TRUE(dlg.m_corner1.IsEqual(CVector(0, 0, -2)));
    EXPECT_TRUE(dlg.m_corner2.IsEqual(CVector(40, 30, 10)));
    EXPECT_FALSE(shot.empty());
}

}  // namespace
