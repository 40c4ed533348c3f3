// The three cylindrical area dialogs in real wx windows on a rotary form
// around a box model: the surfacing dialog's radius button, the side view
// of the finishing dialog after an angle field takes the focus, and an
// X-edge drag posted to the roughing dialog's preview. Screenshots go to
// build/screenshots.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "../LibraryWorld.h"
#include "WxDialogDriver.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/SetFinishAreaCylDlg.h"
#include "dialogs/process/SetRoughAreaCylDlg.h"
#include "dialogs/process/SetSurfAreaCylDlg.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/GeoPolyMesh.h"
#include "project/ModelFrame.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace process_wx;

// A closed box from x0 to x1 whose long edges lie at radius 25 from the X
// axis, and the rotary form around it.
class CylAreaWx : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        auto m = std::make_unique<CGeoPolyMesh>();
        // The corners in Y and Z are 15 and 20 from the axis, and 15² + 20² = 625 = 25², which
        // gives the radius the tests expect.
        const CVector lo(10, -15, -20), hi(110, 15, 20);
        // The bits of i pick low or high for x, y and z in turn: i = 5 is binary 101 and gives
        // (110, -15, 20).
        for (int i = 0; i < 8; ++i)
            m->vertices.Add(CVector(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
        // Each row goes round one side counterclockwise as seen from outside, so the normals point
        // outwards. The first row, 0 2 3 1, is the bottom at z = -20. The numbers rely on the
        // vertex order of the loop above.
        const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : quads)
            m->faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3]));
        // release gives up the mesh, so from here on the model holds it and the local pointer is
        // empty.
        model.Add(m.release());
        // The box is brought up to date after the mesh is in and before the form is built around
        // the model.
        model.UpdateBox();
        form.m_rotary = 1;
        // From x = 10 with a length of 100 the form covers 10 to 110, the same stretch as the box.
        form.m_origin = CVector(10, 0, 25);
        form.m_size = CVector(100, 50, 5);
        form.BuildDisplayFrame(&model);
    }

    // Hands a dialog its area and the surroundings it draws. The corners are cylindrical: x, angle
    // in degrees, height, so (20, 0, 10) to (90, 360, 20) is a full turn between x 20 and 90. The
    // dialog gets pointers to the fixture's form and model, which must stay alive while it is
    // open.
    void Fill(CCylAreaDlg& dlg, int areaKind, const CVector& c1, const CVector& c2) {
        dlg.m_areaKind = areaKind;
        dlg.m_corner1 = c1;
        dlg.m_corner2 = c2;
        dlg.m_frame = &form;
        dlg.m_sideGeometry = &model;
        form.GetCylRect(dlg.m_formRect);
        form.GetCylSlopeRect(dlg.m_formSlopeRect);
        dlg.m_formGeometry = form.GetDisplayGeometry();
    }
    // CallAfter queues the script, and the modal loop started by DoModal picks it up. Call this
    // before DoModal; the native window is looked up inside the script because it exists by then.
    static void WhenShown(std::function<void()> script) { wxTheApp->CallAfter(std::move(script)); }

    LibraryWorld world;
    RecordingMessageSink sink;
    CGeometry model;
    CModelFrame form;
};

TEST_F(CylAreaWx, SurfacingRadiusButtonSetsBothHeights) {
    CSetSurfAreaCylDlg dlg;
    Fill(dlg, 1, CVector(20, 0, 10), CVector(90, 360, 20));
    std::string shot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("Surface-level Area", window->GetTitle());
        EXPECT_FALSE(Child(dlg, IDC_AREA_TOOL_EDIT)->IsShown());
        // The heights start at 10 and 20, so 25 in both fields can come from nowhere but this
        // button.
        ClickButton(Child(dlg, IDC_CYL_RADIUS));
        EXPECT_EQ("25", Text(dlg, IDC_CYL_END_HEIGHT));
        EXPECT_EQ("25", Text(dlg, IDC_CYL_START_HEIGHT));
        shot = Shot(window, "cyl_surface_level_area_dialog");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(25.0, dlg.m_corner1.z);
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(CylAreaWx, FinishingShowsTheSideViewWhenAnAngleIsEntered) {
    CSetFinishAreaCylDlg dlg;
    Fill(dlg, 1, CVector(30, 45, 10), CVector(90, 270, 25));
    std::string front, side;
    int changed = 0;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        EXPECT_EQ("Cutting Area", window->GetTitle());
        // Taking the screenshot also lays the window out and lets it paint, so the preview grabbed
        // further down holds the finished front view.
        front = Shot(window, "cyl_finishing_area_front");
        // The group headings and the rows' icons, one cell each.
        for (int id : {static_cast<int>(IDC_AREA_PICTURE), static_cast<int>(IDC_CYL_ANGLE_PICTURE),
                       static_cast<int>(IDC_DEPTH_PICTURE)})
            EXPECT_EQ(15, PictureWidth(dlg, id)) << id;
        for (int id : {IDC_CYL_X_LEFT_ICON, IDC_CYL_X_RIGHT_ICON, IDC_CYL_START_ANGLE_ICON, IDC_CYL_END_ANGLE_ICON,
                       IDC_CYL_START_HEIGHT_ICON, IDC_CYL_END_HEIGHT_ICON})
            EXPECT_EQ(9, PictureWidth(dlg, id)) << id;
        const wxImage a = GrabWindow(Child(dlg, IDC_PREVIEW_FRAME)).ConvertToImage();
        EXPECT_EQ(1, dlg.m_form.IsFrontView());
        // The focus event is sent straight to the field, so the test does not depend on the
        // desktop giving the window real focus.
        wxFocusEvent focus(wxEVT_SET_FOCUS);
        Send(Child(dlg, IDC_CYL_START_ANGLE), focus);
        EXPECT_EQ(0, dlg.m_form.IsFrontView());
        EXPECT_EQ(3, dlg.m_form.m_preview->m_viewDirection);
        side = Shot(window, "cyl_finishing_area_side");
        const wxImage b = GrabWindow(Child(dlg, IDC_PREVIEW_FRAME)).ConvertToImage();
        const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3;
        // The sizes are compared first, since memcmp reads the same number of bytes from both
        // images, three per pixel. Images of different size leave the result at 0 and fail the
        // test.
        changed = a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), bytes) != 0;
        ClickButton(Child(dlg, IDCANCEL));
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(front.empty());
    EXPECT_FALSE(side.empty());
    EXPECT_EQ(1, changed);  // the preview was drawn again from the side
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(CylAreaWx, RoughingDragsTheRightEdgeToTheFormsEnd) {
    CSetRoughAreaCylDlg dlg;
    Fill(dlg, 0, CVector(10, 0, 0), CVector(110, 360, 25));
    std::string before, shot;
    WhenShown([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        Watchdog watchdog(window);
        ClickRadio(Child(dlg, IDC_CYL_PARTIAL));
        // ChangeValue sends no text event, so the dialog does not notice the 60 by itself.
        // UpdateData(1) carries it into the members, and Refresh then brings the preview and its
        // edge band in line.
        static_cast<wxTextCtrl*>(Child(dlg, IDC_CYL_X_RIGHT))->ChangeValue("60");
        ASSERT_EQ(1, dlg.UpdateData(1));
        dlg.m_form.Refresh();
        before = Text(dlg, IDC_CYL_X_RIGHT);
        wxWindow* preview = Child(dlg, IDC_PREVIEW_FRAME);
        // Copied before the drag, which moves the edge. The assertion makes sure that the band has
        // a height and can be hit.
        const tagHITRECT band = dlg.m_form.m_rightEdgeBand;
        ASSERT_GT(band.bottom, band.top);
        // The band is in the dialog's client coordinates but the mouse events need the preview's,
        // so the middle of the band is converted by way of the screen.
        const wxPoint at = preview->ScreenToClient(
            window->ClientToScreen(wxPoint((band.left + band.right) / 2, (band.top + band.bottom) / 2)));
        const struct {
            wxEventType type;
            int dx;
            bool down;
        } steps[] = {{wxEVT_LEFT_DOWN, 0, true}, {wxEVT_MOTION, 8, true}, {wxEVT_LEFT_UP, 8, false}};
        // Press on the edge, move 8 pixels right with the button held, release at the same place.
        // The motion has to report the button as down to count as a drag.
        for (const auto& s : steps) {
            wxMouseEvent e(s.type);
            e.m_x = at.x + s.dx;
            e.m_y = at.y;
            e.m_leftDown = s.down;
            Send(preview, e);
        }
        shot = Shot(window, "cyl_roughing_area_drag");
        ClickButton(Child(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("60", before);
    // How much 8 pixels are worth depends on the size of the preview, so a range is checked: past
    // the typed 60, but not beyond the form's end at 110.
    EXPECT_GT(dlg.m_corner2.x, 60.0);
    EXPECT_LE(dlg.m_corner2.x, 110.0);
    EXPECT_FALSE(shot.empty());
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
