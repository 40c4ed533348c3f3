// The holes of a drilling process: the wizard's page and the "Hole Location
// and Depth" dialog add and delete holes, check the position and depth
// against the machine, pick holes in the preview and drag them in X and Y.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IndexedPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetDrillDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

// Two ways lead to the same hole form: Run opens the dialog on holes that the test has prepared,
// and RunWizard jumps to the wizard's page, which starts without holes.
class DrillHoles : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    int Run(CSetDrillDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        // The dialog is handed its model by the caller, whereas the wizard is built on the part.
        dlg.m_sideGeometry = part.model.get();
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }
    // Runs the wizard with a script on its drill page.
    void RunWizard(CNewProcSheet& sheet, std::function<void(CNewProcSheet&, CHeadlessHost&)> script) {
        // The script is copied into the queued lambda and so doesn't depend on this function's
        // parameter.
        DefaultHeadlessBackend().QueueSheetScript([script](CPropertySheet& s) {
            auto& wizard = dynamic_cast<CNewProcSheet&>(s);
            ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_drillPage)));
            script(wizard, *HeadlessHostOf(wizard.m_drillPage));
            // Also reached when an ASSERT inside the test's script fails, since that leaves only
            // the inner script.
            s.EndDialog(IDCANCEL);
        });
        sheet.DoModal();
    }
    // A dialog point as the control's own pixel.
    static POINT InControl(CHeadlessHost& host, POINT p) {
        // HolePoint answers in dialog coordinates while Mouse expects them from the corner of the
        // frame. With a frame starting at x = 20, a hole at 50 becomes 30.
        int l = 0, t = 0, r = 0, b = 0;
        host.GetControlRect(IDC_PREVIEW_FRAME, &l, &t, &r, &b);
        return POINT{p.x - l, p.y - t};
    }

    LibraryWorld world;  // work area Z 155
    IndexedPart part{0};
    RecordingMessageSink sink;
};

// Follows the current hole through adding and deleting. On this page the list may become empty,
// unlike in the dialog.
TEST_F(DrillHoles, NewAndDeleteOnThePage) {
    CNewProcSheet sheet(&part);
    RunWizard(sheet, [this](CNewProcSheet& wizard, CHeadlessHost& page) {
        CNewProcDrillPage& drill = wizard.m_drillPage;
        // Without a hole there is nothing to edit or delete.
        for (int id : {IDC_DRILL_X, IDC_DRILL_Y, IDC_DRILL_Z, IDC_DRILL_DEPTH, IDC_DRILL_DELETE})
            EXPECT_EQ(0, page.IsControlEnabled(id)) << id;
        EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));
        // Next is refused while the list is empty; the page stays and reports it once.
        ClickSheetButton(wizard, ID_WIZNEXT);
        EXPECT_EQ(&drill, wizard.GetActivePage());
        EXPECT_EQ(std::vector<unsigned>{3039}, sink.Ids());

        page.Click(IDC_DRILL_NEW);
        page.Type(IDC_DRILL_X, "7");
        // Adding the second hole must not lose the 7 just typed: it belongs to the first hole, and
        // the new one starts at the origin.
        page.Click(IDC_DRILL_NEW);
        ASSERT_EQ(2, drill.m_holes.GetSize());
        EXPECT_EQ(7.0, drill.m_holes[0].position.x);
        EXPECT_TRUE(drill.m_holes[1].position.IsEqual(CVector(0, 0, 0)));
        // The newest hole becomes the current one, and the tool changes from pan to edit.
        EXPECT_EQ(1, drill.m_form.GetCurrentHole());
        EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_EDIT));
        EXPECT_EQ(1, page.IsControlEnabled(IDC_DRILL_X));

        page.Click(IDC_DRILL_DELETE);
        ASSERT_EQ(1, drill.m_holes.GetSize());
        // With the last of the two deleted, the one before it becomes current and its values
        // return to the fields.
        EXPECT_EQ(0, drill.m_form.GetCurrentHole());
        EXPECT_EQ("7", page.GetText(IDC_DRILL_X));
        page.Click(IDC_DRILL_DELETE);
        EXPECT_EQ(0, drill.m_holes.GetSize());
        // -1 means that no hole is current, and Delete is disabled again.
        EXPECT_EQ(-1, drill.m_form.GetCurrentHole());
        EXPECT_EQ(0, page.IsControlEnabled(IDC_DRILL_DELETE));
    });
}

// Deletes down to one hole, then tries the depth just beyond its limit and exactly on it.
TEST_F(DrillHoles, DialogKeepsItsLastHoleAndChecksTheDepthBelowZ) {
    CSetDrillDlg dlg;
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(1, 2, 0), 3.0});
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(4, 5, 0), 6.0});
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  // Holes are already there, so the dialog opens with the edit tool and the first
                  // hole, not in pan like the empty page.
                  EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_EDIT));
                  EXPECT_EQ("1", host.GetText(IDC_DRILL_X));
                  EXPECT_EQ(1, host.IsControlEnabled(IDC_DRILL_DELETE));
                  host.Click(IDC_DRILL_DELETE);
                  // The second hole has moved up to index 0. Delete is now disabled, because the
                  // dialog doesn't give up its last hole.
                  EXPECT_EQ("4", host.GetText(IDC_DRILL_X));
                  EXPECT_EQ(0, host.IsControlEnabled(IDC_DRILL_DELETE));

                  // From Z -5 on a work area of 155 the hole may go 150 deep.
                  host.Type(IDC_DRILL_Z, "-5");
                  // Two decimals are shown, so 150.01 is the smallest step beyond 155 - 5 = 150.
                  // The limit follows the Z typed just before, not the 0 the hole was opened with.
                  host.Type(IDC_DRILL_DEPTH, "150.01");
                  host.Click(IDOK);
                  EXPECT_FALSE(host.IsEnded());
                  EXPECT_EQ(IDC_DRILL_DEPTH, host.GetFocus());
                  host.Type(IDC_DRILL_DEPTH, "150");
                  // The drag test shows Y stopping at -9999.9, a tenth of this reach.
                  host.Type(IDC_DRILL_X, "99999.9");  // X reaches further than Y
                  host.Click(IDOK);
              }));
    // Only the first OK raised a message; the second took the depth on its limit.
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("Please enter a number between 0.00 and 150.00.", sink.Messages()[0].request.text);
    ASSERT_EQ(1, dlg.m_holes.GetSize());
    // The remaining hole is the former second one, so its untouched Y of 5 is kept.
    EXPECT_TRUE(dlg.m_holes[0].position.IsEqual(CVector(99999.9, 5, -5)));
    EXPECT_EQ(150.0, dlg.m_holes[0].depth);
}

// Holes belong to one side or angle of the work. Leaving the page and returning keeps them as long
// as that stays the same; a change drops them.
TEST_F(DrillHoles, AnotherSideOrAngleEmptiesThePage) {
    const struct {
        const char* what;
        int rotary;
    } cases[] = {{"flat work, another side", 0}, {"indexed work, another angle", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        part.rotary = c.rotary;
        CNewProcSheet sheet(&part);
        sheet.m_rotary = c.rotary;
        RunWizard(sheet, [&c](CNewProcSheet& wizard, CHeadlessHost& page) {
            page.Click(IDC_DRILL_NEW);
            // Back and forth unchanged keeps the hole.
            ASSERT_EQ(1, wizard.SetActivePage(wizard.GetPageIndex(&wizard.m_toolPage)));
            ASSERT_EQ(1, wizard.SetActivePage(wizard.GetPageIndex(&wizard.m_drillPage)));
            EXPECT_EQ(1, wizard.m_drillPage.m_holes.GetSize());
            if (c.rotary) {
                ASSERT_EQ(1, wizard.SetActivePage(wizard.GetPageIndex(&wizard.m_toolPage)));
                // Set in the member while another page is active, so the drill page first meets
                // the new angle when it is entered again.
                wizard.m_cutSideIndexPage.m_indexAngle = 90.0;
            } else {
                ASSERT_EQ(1, wizard.SetActivePage(wizard.GetPageIndex(&wizard.m_cutSidePage)));
                ASSERT_EQ(1, HeadlessHostOf(wizard.m_cutSidePage)->Click(IDC_CUTSIDE_BOTTOM));
            }
            ASSERT_EQ(1, wizard.SetActivePage(wizard.GetPageIndex(&wizard.m_drillPage)));
            EXPECT_EQ(0, wizard.m_drillPage.m_holes.GetSize());
            // The emptied page falls back to the pan tool, like one opened for the first time.
            EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));
            if (c.rotary) {
                EXPECT_EQ(90.0, wizard.m_drillPage.m_form.Preview()->m_rotationX);
            }
        });
        // Both rounds share the part, and the flat one runs first, so the value is read before the
        // indexed round begins.
        if (!c.rotary) {
            EXPECT_EQ(2, part.sidesAsked);
        }
    }
}

// Measures the square around a hole that a click picks, then drags the hole a little and finally
// far past the limits.
TEST_F(DrillHoles, PickingAndDraggingAHole) {
    CSetDrillDlg dlg;
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(10, 0, -3), 4.0});
    dlg.m_holes.Add(tagHOLEPROPERTY{CVector(40, 5, -3), 4.0});
    ASSERT_EQ(IDOK, Run(dlg, [&](CHeadlessHost& host) {
                  // Taken once: the clicks below press and release on one spot, so they move
                  // neither the hole nor this point.
                  const POINT c = dlg.m_form.HolePoint(1);
                  const struct {
                      int dx, dy;
                      // The index expected to be current afterwards. Offsets up to 4 pixels pick
                      // hole 1, even diagonally at (4, 4); at 5 pixels the click misses.
                      int hit;
                  } clicks[] = {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {4, 4, 1}, {-4, 0, 1}, {0, -4, 1}};
                  const POINT first = InControl(host, dlg.m_form.HolePoint(0));
                  for (const auto& k : clicks) {
                      // Gives each click its own number in the trace: (4, 4) is 404 and (0, -4) is
                      // -4.
                      SCOPED_TRACE(k.dx * 100 + k.dy);
                      // Picks hole 0 first. A miss on hole 1 then shows as 0, which also proves
                      // that clicking beside a hole keeps the current one.
                      host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, first.x, first.y, MK_LBUTTON);
                      host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, first.x, first.y);
                      ASSERT_EQ(0, dlg.m_form.GetCurrentHole());
                      const POINT at = InControl(host, POINT{c.x + k.dx, c.y + k.dy});
                      host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, at.x, at.y, MK_LBUTTON);
                      EXPECT_EQ(k.hit, dlg.m_form.GetCurrentHole());
                      // Only a hit captures the mouse, as that is what begins a drag.
                      EXPECT_EQ(k.hit ? IDC_PREVIEW_FRAME : 0, host.GetCapture());
                      host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, at.x, at.y);
                  }
                  // The cursor square is a pixel smaller than the picking one.
                  for (const auto& k : {std::make_pair(3, 389u), std::make_pair(4, 0u)}) {
                      const POINT at = InControl(host, POINT{c.x + k.first, c.y});
                      // No button is held, so this only hovers: 3 pixels off the hole still
                      // changes the cursor, 4 no longer does, though a click there would pick.
                      host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x, at.y);
                      EXPECT_EQ(k.second, host.GetControlCursor(IDC_PREVIEW_FRAME));
                  }

                  const POINT at = InControl(host, c);
                  host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, at.x, at.y, MK_LBUTTON);
                  // Pixels count downwards, so 10 less in y moves the hole up to a larger Y.
                  host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x + 10, at.y - 10, MK_LBUTTON);
                  // A copy, because the next move changes the hole in the list. It already differs
                  // before the button is released, so the drag writes straight into the list.
                  const tagHOLEPROPERTY moved = dlg.m_holes[1];
                  // Compared by direction only, as the distance depends on the scale of the
                  // preview.
                  EXPECT_GT(moved.position.x, 40.0);
                  EXPECT_GT(moved.position.y, 5.0);
                  EXPECT_EQ(-3.0, moved.position.z);
                  EXPECT_EQ(4.0, moved.depth);
                  // The field follows while the button is still down.
                  EXPECT_EQ(CPropertyPageDlg::FormatTrimmed(moved.position.x, 2), host.GetText(IDC_DRILL_X));
                  // Far beyond the limits: it stops on them and OK takes it.
                  host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x + 3000000, at.y + 3000000,
                             MK_LBUTTON);
                  host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, at.x + 3000000, at.y + 3000000);
                  host.Click(IDOK);
              }));
    EXPECT_TRUE(sink.Messages().empty());
    EXPECT_TRUE(dlg.m_holes[1].position.IsEqual(CVector(99999.9, -9999.9, -3)));
    // Hole 0 was pressed six times without a move, and that must not shift it.
    EXPECT_TRUE(dlg.m_holes[0].position.IsEqual(CVector(10, 0, -3)));
}

}  // namespace
