// The indexed cutting-surface, hole and indexed surface-level dialogs in
// real wx windows: an angle dragged in the side view, a hole picked with
// the mouse and a specified area. Screenshots go to build/screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "../IndexedPart.h"
#include "../LibraryWorld.h"
#include "WxDialogDriver.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/SetCutSideIndexDlg.h"
#include "dialogs/process/SetDrillDlg.h"
#include "dialogs/process/SetSurfAreaIndexDlg.h"
#include "dialogs/process/SurfAreaForm.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

using process_wx::Child;
using process_wx::PictureWidth;
using process_wx::Text;
using process_wx::Watchdog;

// Events go through the window's queue, as the system delivers them.
void Post(wxWindow* window, wxEvent& event) {
    // AddPendingEvent queues a copy, so the caller's event may go out of scope. The yields let the
    // handlers run, along with events they queue in turn, and callers can check the result right
    // after this returns.
    event.SetEventObject(window);
    window->GetEventHandler()->AddPendingEvent(event);
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(false);
}

// The position is in the client coordinates of the window. leftDown is the button state the
// handler sees, true for a press or a drag and false for the release.
void PostMouse(wxWindow* window, wxEventType type, POINT at, bool leftDown) {
    wxMouseEvent e(type);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_leftDown = leftDown;
    Post(window, e);
}

void ClickButton(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Post(button, click);
}

void Toggle(wxWindow* button) {
    // SetValue changes the button without sending an event, and the event alone would not change
    // the button, so both are needed to act like a user's click.
    static_cast<wxToggleButton*>(button)->SetValue(true);
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, button->GetId());
    click.SetInt(1);
    Post(button, click);
}

void ClickRadio(wxWindow* window) {
    // As with the toggle, the state is set by hand before the event reports it.
    static_cast<wxRadioButton*>(window)->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, window->GetId());
    click.SetInt(1);
    Post(window, click);
}

std::string Shot(wxWindow* window, const std::string& name) {
    // Waits up to a second, 100 times 10 ms, for the window to appear. The loop after the refresh
    // gives it another 300 ms to paint.
    for (int i = 0; i < 100 && !window->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    window->Refresh();
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(false);
        wxMilliSleep(30);
    }
    return SaveScreenshot(window, name);
}

// Pixels of the preview that are near the colour (r, g, b).
int CountInk(wxWindow* preview, int r, int g, int b) {
    // Each channel may be off by less than 60: for pure red that takes red above 195 with green
    // and blue below 60. Blended pixels along a line count when they are close enough.
    const wxImage image = GrabWindow(preview).ConvertToImage();
    int ink = 0;
    for (int j = 0; j < image.GetHeight(); ++j)
        for (int i = 0; i < image.GetWidth(); ++i)
            ink += std::abs(image.GetRed(i, j) - r) < 60 && std::abs(image.GetGreen(i, j) - g) < 60 &&
                   std::abs(image.GetBlue(i, j) - b) < 60;
    return ink;
}

class IndexDrillWx : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_WX(); }
    // Runs script inside the next modal loop.
    static void WhenShown(CDialog& dlg, std::function<void(wxDialog*)> script) {
        // The script is copied into the callback because the parameter is gone by the time it
        // runs. The dialog is held by reference and has to live until its modal loop ends. The
        // watchdog gets 10 seconds, since posting and yielding take longer than direct calls.
        wxTheApp->CallAfter([&dlg, script] {
            auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
            Watchdog watchdog(window, 10000);
            script(window);
        });
    }

    LibraryWorld world;
    IndexedPart part;
    RecordingMessageSink sink;
};

TEST_F(IndexDrillWx, CuttingSurfaceDialogTakesTheDraggedAngle) {
    CSetCutSideIndexDlg dlg;
    dlg.m_modelGeometry = part.model.get();
    std::string shot;
    WhenShown(dlg, [&](wxDialog* window) {
        EXPECT_EQ("Cutting Surface", window->GetTitle());
        EXPECT_EQ("0", Text(dlg, IDC_INDEX_ANGLE));
        EXPECT_EQ("21", Text(dlg, IDC_INDEX_HEIGHT));
        // The edit tool is switched on first, so that the mouse turns the angle.
        Toggle(Child(dlg, IDC_AREA_TOOL_EDIT));
        wxWindow* preview = Child(dlg, IDC_PREVIEW_FRAME);
        // From straight above to the -Y side: 90 degrees.
        const CCylAngleViewScreen* screen = dlg.m_form.Preview();
        // The points are given in model units and converted by the preview itself, so the drag
        // fits any window size. The point halfway, (0, -18, 9), lies about 63 degrees from the
        // top, and the last one lies level with the axis at 90.
        PostMouse(preview, wxEVT_LEFT_DOWN, screen->WorldToScreen(CVector(0, 0, 18)), true);
        PostMouse(preview, wxEVT_MOTION, screen->WorldToScreen(CVector(0, -18, 9)), true);
        PostMouse(preview, wxEVT_MOTION, screen->WorldToScreen(CVector(0, -18, 0)), true);
        PostMouse(preview, wxEVT_LEFT_UP, screen->WorldToScreen(CVector(0, -18, 0)), false);
        // Whole pixels cannot hit the angle exactly, hence the tolerance of 1.5 degrees.
        EXPECT_NEAR(90.0, std::stod(Text(dlg, IDC_INDEX_ANGLE)), 1.5);
        shot = Shot(window, "cutting_surface_index_dialog");
        EXPECT_GT(CountInk(preview, 255, 0, 0), 20);  // the radius towards the angle
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_NEAR(90.0, dlg.m_indexAngle, 1.5);
    EXPECT_EQ(1.0, dlg.m_toolUpHeight);  // the apex at 90 degrees (12) is below 21
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(IndexDrillWx, HoleDialogPicksAHoleWithTheMouse) {
    CSetDrillDlg dlg;
    dlg.m_sideGeometry = part.model.get();
    // Two holes that differ in position and depth, so the fields tell which one is current. The
    // dialog opens on the first, with 10 in the X field.
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(10, 0, 0), 4.0});
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(40, 8, 0), 6.0});
    std::string shot;
    WhenShown(dlg, [&](wxDialog* window) {
        EXPECT_EQ("Hole Location and Depth", window->GetTitle());
        EXPECT_EQ("10", Text(dlg, IDC_DRILL_X));
        wxWindow* preview = Child(dlg, IDC_PREVIEW_FRAME);
        const POINT hole = dlg.m_form.Preview()->WorldToScreen(CVector(40, 8, 0));
        // The click lands 3 pixels left and 2 below the centre, so a near hit has to be enough.
        // Press and release share one point, which keeps it a click and not a drag.
        PostMouse(preview, wxEVT_LEFT_DOWN, POINT{hole.x - 3, hole.y + 2}, true);
        PostMouse(preview, wxEVT_LEFT_UP, POINT{hole.x - 3, hole.y + 2}, false);
        // Holes count from 0, so 1 is the second hole, and the fields now show its 40 and 6.
        EXPECT_EQ(1, dlg.m_form.GetCurrentHole());
        EXPECT_EQ("40", Text(dlg, IDC_DRILL_X));
        EXPECT_EQ("6", Text(dlg, IDC_DRILL_DEPTH));
        shot = Shot(window, "hole_location_dialog");
        EXPECT_EQ(15, PictureWidth(dlg, IDC_DRILL_POSITION_PICTURE));
        EXPECT_EQ(15, PictureWidth(dlg, IDC_DRILL_DEPTH_PICTURE));
        EXPECT_GT(CountInk(preview, 255, 255, 0), 5);  // the current hole
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(IndexDrillWx, IndexedSurfaceLevelAreaTakesASpecifiedArea) {
    CSetSurfAreaIndexDlg dlg;
    dlg.m_sideGeometry = part.model.get();
    dlg.m_indexAngle = 30.0;
    dlg.m_corner1 = CVector(5, -5, 10);
    dlg.m_corner2 = CVector(45, 5, 16);
    // Gives the dialog the form's outline at a height it asks for. It captures the fixture, whose
    // part has to stay alive while the dialog is open.
    dlg.m_formRectAt = [this](double z, tagRECT2D& out) {
        return part.GetFormRectAt(PROC_FORM_ROTARY, z, out);
    };
    std::string shot;
    WhenShown(dlg, [&](wxDialog* window) {
        EXPECT_EQ("Surface-level Area", window->GetTitle());
        EXPECT_TRUE(static_cast<wxToggleButton*>(Child(dlg, IDC_AREA_TOOL_PAN))->GetValue());
        // Choosing a specified area moves the tool from pan to edit and opens the corner fields
        // for typing, all within this one click.
        ClickRadio(Child(dlg, IDC_SURF_AREA_SPECIFIED));
        EXPECT_TRUE(static_cast<wxToggleButton*>(Child(dlg, IDC_AREA_TOOL_EDIT))->GetValue());
        EXPECT_TRUE(static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_X1))->IsEditable());
        // SetValue sends a text event, as typing would, so the dialog hears of the new 8.
        static_cast<wxTextCtrl*>(Child(dlg, IDC_AREA_X1))->SetValue("8");
        shot = Shot(window, "surface_level_area_index_dialog");
        EXPECT_GT(CountInk(Child(dlg, IDC_PREVIEW_FRAME), 255, 0, 0), 100);  // outline and handles
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_areaKind);
    // Only x differs from the corner handed in: -5 and 10 come through the change of area kind and
    // OK untouched.
    EXPECT_TRUE(dlg.m_corner1.IsEqual(CVector(8, -5, 10)));
    EXPECT_FALSE(shot.empty());
    EXPECT_TRUE(sink.Messages().empty());
}

}  // namespace
