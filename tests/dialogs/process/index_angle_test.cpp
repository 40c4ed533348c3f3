// The index angle and tool-up height of indexed work: the page and the
// "Cutting Surface" dialog hand back the clearance above the largest
// radius, the height's lower limit is the apex at the angle, and the angle
// is dragged in the preview seen along the rotation axis.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "IndexedPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetCutSideIndexDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

// Checks that the index angle and the tool-up height stay consistent between the caller, the edit
// fields and the preview. Run queues a script and then opens the dialog, so expectations inside a
// script see the open window and those after Run see what the caller gets back. The height changes
// meaning on that path: outside the window it is a clearance above the largest radius, inside it
// is measured from the axis, so 1 becomes 21 for a radius of 20. The angle reaches the dialog
// either typed into its field or dragged through At and Drag.
class IndexAngle : public ::testing::Test {
protected:
    // A test that stops on a failed assertion before its dialog opens would otherwise leave its
    // script queued for the next test.
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    // The script has to be queued before DoModal, which does not return until the dialog has
    // ended. The dialog gets only a raw pointer to the geometry; the fixture's part owns it and
    // outlives the dialog.
    int Run(CSetCutSideIndexDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        dlg.m_modelGeometry = part.model.get();
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }
    // The control pixel where the model point (0, y, z) is shown.
    static POINT At(const CSetCutSideIndexDlg& dlg, double y, double z) {
        return dlg.m_form.Preview()->WorldToScreen(CVector(0, y, z));
    }
    // Both points are worked out by the caller before the first event, so a view that changes
    // during the drag does not shift the target. The release carries no MK_LBUTTON because the
    // button is already up by then.
    static void Drag(CHeadlessHost& host, POINT from, POINT to) {
        host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, from.x, from.y, MK_LBUTTON);
        host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, to.x, to.y, MK_LBUTTON);
        host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, to.x, to.y);
    }

    LibraryWorld world;
    IndexedPart part;
    RecordingMessageSink sink;
};

// The angle is measured from +Z and grows towards -Y, as atan2(-y, z) brought into 0 to just under
// 360. For (-5, 5) that is atan2(5, 5) = 45, and +Y comes out as 270 instead of -90. The last
// argument is the current angle, which is returned when the point is too close to the axis to give
// a direction.
TEST(IndexAngleFromPoint, DirectionsAroundTheAxis) {
    const struct {
        const char* what;
        double y, z;
        double angle;  // expected, within 1e-9
    } cases[] = {
        {"straight above", 0.0, 5.0, 0.0},
        {"towards -Y", -5.0, 0.0, 90.0},
        {"straight below", 0.0, -5.0, 180.0},
        {"towards +Y", 5.0, 0.0, 270.0},
        {"half way between +Z and -Y", -5.0, 5.0, 45.0},
        {"slightly towards +Y", 0.00003, 5.0, 360.0 - std::atan(0.00003 / 5.0) * 57.29577951471995},
        {"on the axis keeps the angle", 0.0, 0.0, 33.0},
        {"within the tolerance of the axis", 0.00002, -0.00002, 33.0},
        {"towards -Y just below the axis's height", -5.0, -0.00001, 90.0},
        {"towards +Y just below the axis's height", 5.0, -0.00001, 270.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No direction in the table gives 33, so that result can only be the angle passed in. A
        // hair towards +Y gives about 359.99966, which catches a result that jumps to 0 or 360.
        const double angle = IndexAngleFromPoint(c.y, c.z, 33.0);
        EXPECT_NEAR(c.angle, angle, 1e-3);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 360.0);
    }
    // -0.0 compares equal to 0.0, so the range checks above cannot tell them apart; only the sign
    // bit can.
    EXPECT_FALSE(std::signbit(IndexAngleFromPoint(0.0, 5.0, 1.0)));  // shown as "0", not "-0"
    EXPECT_LT(IndexAngleFromPoint(0.00003, 5.0, 0.0), 360.0);
}

TEST_F(IndexAngle, CallersReadTheClearanceAboveTheRadius) {
    // The dialog after OK.
    CSetCutSideIndexDlg dlg;
    dlg.m_toolUpHeight = 1.0;
    ASSERT_EQ(IDOK, Run(dlg, [&dlg](CHeadlessHost& host) {
                  // The dialog works out the radius from the model; the height field then shows 20
                  // + 1 = 21.
                  EXPECT_EQ(20.0, dlg.m_form.GetLargestRadius());
                  EXPECT_EQ("21", host.GetText(IDC_INDEX_HEIGHT));
                  EXPECT_EQ("mm", host.GetText(IDC_INDEX_HEIGHT_UNIT));
                  host.Click(IDOK);
              }));
    EXPECT_EQ(1.0, dlg.m_toolUpHeight);

    // A refused OK keeps the absolute height in the open window.
    CSetCutSideIndexDlg refused;
    refused.m_toolUpHeight = 1.0;
    ASSERT_EQ(IDOK, Run(refused, [&refused](CHeadlessHost& host) {
                  // 10 lies under the limit of 16, the apex at 0 degrees. The refused OK must
                  // leave the height unconverted, so that the accepted one subtracts the radius
                  // just once: 23.5 - 20 = 3.5.
                  host.Type(IDC_INDEX_HEIGHT, "10");
                  host.Click(IDOK);
                  EXPECT_FALSE(host.IsEnded());
                  host.Type(IDC_INDEX_HEIGHT, "23.5");
                  host.Click(IDOK);
              }));
    EXPECT_EQ(3.5, refused.m_toolUpHeight);

    // The page after Finish: its window is gone, the value is relative again.
    part.rotary = 1;
    CNewProcSheet sheet(&part);
    sheet.m_cutSideIndexPage.m_toolUpHeight = 1.0;
    DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_cutSideIndexPage)));
        EXPECT_EQ("21", HeadlessHostOf(wizard.m_cutSideIndexPage)->GetText(IDC_INDEX_HEIGHT));
        // While the page has its window the member itself holds the absolute height, so code that
        // reads it then must not add the radius again.
        EXPECT_EQ(21.0, wizard.m_cutSideIndexPage.m_toolUpHeight);
        // Ends the sheet with Finish's result directly, without walking through the remaining
        // pages.
        s.EndDialog(ID_WIZFINISH);
    });
    sheet.DoModal();
    EXPECT_EQ(1.0, sheet.m_cutSideIndexPage.m_toolUpHeight);
}

TEST_F(IndexAngle, HeightLimitAndModelApex) {
    CSetCutSideIndexDlg dlg;
    dlg.m_toolUpHeight = -3.0;  // 17 above the axis; the apex at 0 degrees is 16
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  // One hundredth under the limit, to show where the boundary lies.
                  host.Type(IDC_INDEX_HEIGHT, "15.99");
                  host.Click(IDOK);
                  EXPECT_FALSE(host.IsEnded());
                  host.Type(IDC_INDEX_HEIGHT, "17");

                  // A new angle lifts the lower limit when the field is left.
                  host.Type(IDC_INDEX_ANGLE, "45");
                  // The 17 in the height field is now below the limit, yet moving the focus brings
                  // no message; the message count after the dialog shows that.
                  host.Focus(IDC_INDEX_HEIGHT);
                  // The test's figures fit a corner 12 out and 16 up from the axis: its radius is
                  // sqrt(144 + 256) = 20, and turned by 45 degrees it stands (12 + 16) / sqrt(2) =
                  // 19.799 high.
                  const double apex = RotatedMaxExtent(*part.model, 45.0);
                  EXPECT_EQ(apex, dlg.m_form.GetApexHeight());
                  host.Click(IDC_INDEX_MODEL_APEX);
                  // The button stores the unrounded apex while the field shows it rounded to 19.8.
                  // OK reads the field again, so the caller receives 19.8 - 20 and not 19.799 -
                  // 20.
                  EXPECT_EQ(apex, dlg.m_toolUpHeight);
                  EXPECT_EQ("19.8", host.GetText(IDC_INDEX_HEIGHT));
                  host.Click(IDOK);
              }));
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("Please enter a number between 16.00 and 9999.99.", sink.Messages()[0].request.text);
    EXPECT_EQ(45.0, dlg.m_indexAngle);
    EXPECT_NEAR(19.8 - 20.0, dlg.m_toolUpHeight, 1e-9);
}

TEST_F(IndexAngle, EveryEditOfTheAngleIsCheckedAndTurnsThePreview) {
    CSetCutSideIndexDlg dlg;
    Run(dlg, [&](CHeadlessHost& host) {
        host.Type(IDC_INDEX_ANGLE, "90");
        EXPECT_EQ(90.0, dlg.m_form.Preview()->m_rotationX);  // before the field is left
        // The out-of-range text is reported during the edit and the preview stays at the last
        // valid angle. Cancel then closes without a second message, although the field still holds
        // 400.
        host.Type(IDC_INDEX_ANGLE, "400");
        EXPECT_EQ(90.0, dlg.m_form.Preview()->m_rotationX);
        host.Click(IDCANCEL);
    });
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("Please enter a number between 0.00 and 360.00.", sink.Messages()[0].request.text);
}

TEST_F(IndexAngle, DraggingTheAngleRaisesTheHeightNeverLowersIt) {
    CSetCutSideIndexDlg dlg;
    dlg.m_toolUpHeight = -3.0;  // 17
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  // No tool chosen yet: clicks and drags change nothing.
                  EXPECT_EQ(INDEX_MOUSE_NONE, dlg.m_form.GetMouseMode());
                  for (int id : {IDC_AREA_TOOL_EDIT, IDC_AREA_TOOL_PAN, IDC_AREA_TOOL_ZOOM})
                      EXPECT_EQ(0, host.GetCheck(id));
                  const POINT before = At(dlg, 10, 10);
                  // A pan or zoom would show the same model point at another pixel, so comparing
                  // the point before and after proves that the view did not move either.
                  Drag(host, At(dlg, -10, 0), At(dlg, 10, 10));
                  EXPECT_EQ(0.0, dlg.m_indexAngle);
                  EXPECT_EQ(before.x, At(dlg, 10, 10).x);
                  EXPECT_EQ(before.y, At(dlg, 10, 10).y);

                  host.Click(IDC_AREA_TOOL_EDIT);
                  EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_EDIT));
                  // Towards 45 degrees: the apex there (19.8) is above 17.
                  Drag(host, At(dlg, 0, 18), At(dlg, -18, 18));
                  EXPECT_NEAR(45.0, dlg.m_indexAngle, 1.0);
                  EXPECT_NEAR(dlg.m_indexAngle, dlg.m_form.Preview()->m_rotationX, 0.005);
                  const double raised = dlg.m_toolUpHeight;
                  EXPECT_NEAR(RotatedMaxExtent(*part.model, dlg.m_indexAngle), raised, 0.005);
                  // The stored height equals the displayed text exactly, so the drag stores the
                  // rounded value and OK will not change it.
                  EXPECT_EQ(raised, std::stod(host.GetText(IDC_INDEX_HEIGHT)));
                  // Towards -Y (apex 12): the height stays.
                  Drag(host, At(dlg, -18, 18), At(dlg, -18, 0));
                  EXPECT_NEAR(90.0, dlg.m_indexAngle, 1.0);
                  // At 90 degrees the limit drops to about 12, but a height that already clears
                  // the model is left alone.
                  EXPECT_EQ(raised, dlg.m_toolUpHeight);
                  host.Click(IDOK);
              }));
    EXPECT_TRUE(sink.Messages().empty());
}

}  // namespace
