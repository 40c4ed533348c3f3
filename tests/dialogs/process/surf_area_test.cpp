// The "Surface-level Area" dialog: the area kind with the tool it selects,
// the depth, the set-Z0 rule of the machine option, the two-pass checks and
// dragging the area in the preview.

#include <gtest/gtest.h>

#include <string>

#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "FakeProcessPart.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetSurfAreaDlg.h"
#include "support/RecordingMessageSink.h"

namespace surf_area_test {

namespace {

// "Please enter a number between %1 and %2."
constexpr unsigned kRangeMessage = 3032;

// Exercises the area, depth and set-Z0 settings of surface-level work, in the dialog and on the
// wizard page. Most tests call Fill for a known area, then Run with a script that edits fields or
// sends mouse events, and afterwards read the corners or the collected messages. The depth has no
// member of its own in these tests: it is the z of the first corner with the sign turned, so z =
// -2 shows as 2. Area kind 0 takes its corners from the slope rectangle, kind 1 from the fields.
class SurfArea : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // A dialog on a specified area of 10..60 x 10..30 at depth 2.
    static void Fill(CSetSurfAreaDlg& dlg, int kind = 1) {
        dlg.m_areaKind = kind;
        dlg.m_corner1 = CVector(10, 10, -2);
        dlg.m_corner2 = CVector(60, 30, 0);
        // Larger than the specified area on each side, so a test can tell from any corner value
        // which of the two is in use.
        dlg.m_slopeRect = tagRECT2D(-5, -6, 105, 56);
    }
    // Queued first, because DoModal returns only after the dialog has ended. The result is the id
    // that ended it.
    int Run(CSetSurfAreaDlg& dlg, std::function<void(CHeadlessHost&)> script) {
        DefaultHeadlessBackend().QueueDialogScript(std::move(script));
        return dlg.DoModal();
    }
    RecordingMessageSink sink;
};

TEST_F(SurfArea, AreaKindSetsFieldsToolAndDepth) {
    // Declared before the dialog, so it is built first and destroyed last.
    LibraryWorld world;
    CSetSurfAreaDlg dlg;
    Fill(dlg, 0);
    ASSERT_EQ(IDOK, Run(dlg, [&dlg](CHeadlessHost& host) {
                  // The whole form: fixed corners, no area edit, pan.
                  EXPECT_EQ(1, host.GetCheck(IDC_SURF_AREA_FORM));
                  EXPECT_EQ(1, host.IsReadOnly(IDC_AREA_X1));
                  EXPECT_EQ(0, host.IsControlEnabled(IDC_AREA_TOOL_EDIT));
                  EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_PAN));
                  // The stored depth is shown on opening, even for the whole form; only choosing
                  // the form again resets it.
                  EXPECT_EQ("2", host.GetText(IDC_SURF_DEPTH));
                  EXPECT_EQ(0, host.IsReadOnly(IDC_SURF_DEPTH));

                  host.Click(IDC_SURF_AREA_SPECIFIED);
                  // Choosing a specified area selects the edit tool for the user, and the engine
                  // and the buttons must agree on it.
                  EXPECT_EQ(AREA_TOOL_EDIT, dlg.m_form.Engine().GetToolMode());
                  EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_EDIT));
                  EXPECT_EQ(0, host.GetCheck(IDC_AREA_TOOL_PAN));
                  EXPECT_EQ(0, host.IsReadOnly(IDC_AREA_X1));
                  host.Type(IDC_AREA_X1, "20");

                  // Back to the form: the slope rectangle, pan, and the dialog's depth 0.
                  host.Click(IDC_SURF_AREA_FORM);
                  EXPECT_EQ(AREA_TOOL_PAN, dlg.m_form.Engine().GetToolMode());
                  // The 20 typed above is dropped: the corners are taken from the slope rectangle
                  // again.
                  EXPECT_EQ("-5", host.GetText(IDC_AREA_X1));
                  EXPECT_EQ("56", host.GetText(IDC_AREA_Y2));
                  EXPECT_EQ("0", host.GetText(IDC_SURF_DEPTH));
                  host.Click(IDOK);
              }));
    EXPECT_EQ(0, dlg.m_areaKind);
    EXPECT_TRUE(dlg.m_corner1.IsEqual(CVector(-5, -6, 0)));
    EXPECT_TRUE(sink.Messages().empty());
}

// Each field is first held against its fixed bounds and only then are the corners compared. That
// is why X1 = 10000 reports the bound of 9999.90 although it is also right of X2 = 60, while 61
// reports 60 as the upper limit. Equal corners pass, so an area may have no size.
TEST_F(SurfArea, ChecksLimitsThenOrder) {
    struct Case {
        const char* what;
        int field;
        const char* text;
        const char* message;  // empty: accepted
        int focus;            // the field the message sends the user to
    } cases[] = {
        {"depth equal to the work height", IDC_SURF_DEPTH, "155", "", 0},
        {"negative depth", IDC_SURF_DEPTH, "-1", "Please enter a number between 0.00 and 155.00.",
         IDC_SURF_DEPTH},
        {"zero-size area", IDC_AREA_X1, "60", "", 0},
        {"far corner within the bound", IDC_AREA_X2, "9999.9", "", 0},
        {"beyond the bound before the order", IDC_AREA_X1, "10000",
         "Please enter a number between -9999.90 and 9999.90.", IDC_AREA_X1},
        {"lower left right of upper right", IDC_AREA_X1, "61",
         "Please enter a number between -9999.90 and 60.00.", IDC_AREA_X1},
        // The order is checked lower left first: y1 is the field named.
        {"upper right below lower left", IDC_AREA_Y2, "9", "Please enter a number between -9999.90 and 9.00.",
         IDC_AREA_Y1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld world;
        // A sink for each case, so the count below is 0 or 1 for that case alone.
        RecordingMessageSink messages;
        CSetSurfAreaDlg dlg;
        Fill(dlg);
        const int result = Run(dlg, [&c](CHeadlessHost& host) {
            host.Type(c.field, c.text);
            host.Click(IDOK);
            // A refused OK leaves the dialog open. The script then cancels it, so IDCANCEL stands
            // for a refusal in the check below.
            if (!host.IsEnded()) {
                EXPECT_EQ(c.focus, host.GetFocus());
                host.Click(IDCANCEL);
            }
        });
        const std::string expected = c.message;
        EXPECT_EQ(expected.empty() ? IDOK : IDCANCEL, result);
        ASSERT_EQ(expected.empty() ? 0u : 1u, messages.Messages().size());
        if (!expected.empty()) {
            EXPECT_EQ(expected, messages.Messages()[0].request.text);
        }
    }
}

TEST_F(SurfArea, EscWithAnInvalidFieldClosesSilently) {
    LibraryWorld world;
    CSetSurfAreaDlg dlg;
    Fill(dlg);
    EXPECT_EQ(IDCANCEL, Run(dlg, [](CHeadlessHost& host) {
                  // The invalid field has the focus when Esc arrives, so closing must not run the
                  // check that leaving or accepting a field would.
                  host.Focus(IDC_SURF_DEPTH);
                  host.Type(IDC_SURF_DEPTH, "-3");
                  host.PressKey(VK_ESCAPE);
              }));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(SurfArea, NcOrRotaryOptionHidesSetZ0AndStoresZero) {
    const struct {
        const char* what;
        int commandMode;
        int rotary;
        int shown;
    } cases[] = {{"QPL-1", 1, 0, 1}, {"NC code", 11, 0, 0}, {"rotary unit", 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld world;
        // The option is changed before the dialog opens, as the visibility is expected from the
        // start.
        world.option->m_commandMode = c.commandMode;
        world.option->m_hasRotary = c.rotary;
        CSetSurfAreaDlg dlg;
        Fill(dlg);
        ASSERT_EQ(IDOK, Run(dlg, [&c](CHeadlessHost& host) {
                      EXPECT_EQ(c.shown, host.IsControlVisible(IDC_SURF_SET_Z0));
                      host.Click(IDOK);
                  }));
        // The same flag serves for both checks: a visible box hands back 1 and a hidden one must
        // store 0, so no setting the user cannot see gets through.
        EXPECT_EQ(c.shown, dlg.m_setZ0);
    }
}

TEST_F(SurfArea, UnitDecimals) {
    for (int inch : {0, 1}) {
        LibraryWorld world(inch);
        CSetSurfAreaDlg dlg;
        Fill(dlg);
        // The member is in millimetres in both runs; only the display is converted. 10.123456 is
        // cut to two decimals as 10.12, and in inches 10.123456 / 25.4 = 0.39856 is shown with
        // four as 0.3986.
        dlg.m_corner1.x = 10.123456;
        Run(dlg, [inch](CHeadlessHost& host) {
            EXPECT_EQ(inch ? "0.3986" : "10.12", host.GetText(IDC_AREA_X1));
            EXPECT_EQ(inch ? "inch" : "mm", host.GetText(IDC_AREA_X1_UNIT));
            host.Click(IDCANCEL);
        });
    }
}

// A point of the preview in its own pixels, from a dialog point.
POINT InPreview(CHeadlessHost& host, int x, int y) {
    int l = 0, t = 0, r = 0, b = 0;
    host.GetControlRect(IDC_PREVIEW_FRAME, &l, &t, &r, &b);
    // The engine's rectangles count from the dialog's corner but Mouse expects positions inside
    // the control, so the control's own corner is taken off.
    return POINT{x - l, y - t};
}

TEST_F(SurfArea, DraggingTheLowerLeftHandleUpdatesTheFieldsAndStopsOnTheOtherCorner) {
    LibraryWorld world;
    CSetSurfAreaDlg dlg;
    Fill(dlg);
    ASSERT_EQ(IDOK, Run(dlg, [&dlg](CHeadlessHost& host) {
                  // A copy from before the drag: the handle moves with the corner, while the
                  // positions below must stay relative to where it was grabbed.
                  const tagHITRECT h = dlg.m_form.Engine().m_lowerLeftHandle;
                  const POINT at = InPreview(host, (h.left + h.right) / 2, (h.top + h.bottom) / 2);
                  host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x, at.y);
                  // Hovering alone, with no button down, already shows the diagonal resize cursor.
                  EXPECT_EQ(IDC_SIZENESW, host.GetControlCursor(IDC_PREVIEW_FRAME));
                  host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, at.x, at.y, MK_LBUTTON);
                  // Capture shows that the drag has started; without it the moves below would
                  // prove nothing.
                  ASSERT_EQ(IDC_PREVIEW_FRAME, host.GetCapture());
                  // Screen y grows downwards, so y - 1 moves the corner up and its model y
                  // increases.
                  host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x + 2, at.y - 1, MK_LBUTTON);
                  // Right and up: both grow, and the fields show it at once.
                  EXPECT_GT(dlg.m_corner1.x, 10.0);
                  EXPECT_GT(dlg.m_corner1.y, 10.0);
                  EXPECT_EQ(CPropertyPageDlg::FormatTrimmed(dlg.m_corner1.x, 2), host.GetText(IDC_AREA_X1));
                  // Far past the upper right corner. The dragged corner stops on it at (60, 30)
                  // instead of crossing over, which keeps the corners in order.
                  host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, at.x + 400, at.y - 400, MK_LBUTTON);
                  EXPECT_EQ("60", host.GetText(IDC_AREA_X1));
                  EXPECT_EQ("30", host.GetText(IDC_AREA_Y1));
                  host.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, at.x + 400, at.y - 400);
                  EXPECT_EQ(0, host.GetCapture());
                  host.Click(IDOK);  // a zero-size area passes
              }));
    // The drag changes x and y only; z, and with it the depth of 2, stays.
    EXPECT_TRUE(dlg.m_corner1.IsEqual(CVector(60, 30, -2)));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(SurfArea, ClicksThatStartNothing) {
    LibraryWorld world;
    CSetSurfAreaDlg dlg;
    Fill(dlg);
    Run(dlg, [&dlg](CHeadlessHost& host) {
        const tagHITRECT a = dlg.m_form.Engine().m_areaRect;
        // Eight pixels to the right of the area and above it, clear of its upper right corner.
        const POINT outside = InPreview(host, a.right + 8, a.top - 8);
        host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, outside.x, outside.y, MK_LBUTTON);
        EXPECT_EQ(0, host.GetCapture());
        // With no drag started, a move with the button held must leave the fields as they were.
        host.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, outside.x + 30, outside.y, MK_LBUTTON);
        EXPECT_EQ("10", host.GetText(IDC_AREA_X1));

        // An invalid field: its message, and the area does not move.
        host.Type(IDC_SURF_DEPTH, "-1");
        const POINT inside = InPreview(host, (a.left + a.right) / 2, (a.top + a.bottom) / 2);
        // Pressing the button inside the area checks the fields first, and a refused depth
        // prevents the drag from starting.
        host.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, inside.x, inside.y, MK_LBUTTON);
        EXPECT_EQ(0, host.GetCapture());
        host.Click(IDCANCEL);
    });
    // The one message comes from the press; Cancel does not check the field again.
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ(kRangeMessage, sink.Messages()[0].request.id);
}

}  // namespace

namespace {

// The wizard's page: the side's slope rectangle at depth 0, the depth kept
// when the form is chosen again, a new side starting afresh, and Next
// refused on reversed corners.
TEST_F(SurfArea, WizardPageKeepsTheDepthAndFollowsTheSide) {
    LibraryWorld world;
    FakeProcessPart part;
    part.surfaces = 2;
    // Indexed by side, 1 for the top and 2 for the bottom. The two rectangles share no edge value,
    // so each field shows which side it came from.
    part.slopeRects[1] = tagRECT2D(-1, -2, 41, 32);
    part.slopeRects[2] = tagRECT2D(0, 0, 5, 6);
    CNewProcSheet sheet(&part);
    DefaultHeadlessBackend().QueueSheetScript([this](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_surfacePage)));
        CHeadlessHost& page = *HeadlessHostOf(wizard.m_surfacePage);
        EXPECT_EQ("-1", page.GetText(IDC_AREA_X1));
        EXPECT_EQ("32", page.GetText(IDC_AREA_Y2));
        EXPECT_EQ("0", page.GetText(IDC_SURF_DEPTH));
        EXPECT_EQ(1, page.IsReadOnly(IDC_AREA_X1));
        EXPECT_EQ(0, page.IsControlEnabled(IDC_AREA_TOOL_EDIT));
        EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));

        page.Click(IDC_SURF_AREA_SPECIFIED);
        page.Type(IDC_SURF_DEPTH, "3");
        page.Click(IDC_SURF_AREA_FORM);
        // Unlike the dialog, which goes back to depth 0, the page keeps the typed depth when the
        // form is chosen again.
        EXPECT_EQ("3", page.GetText(IDC_SURF_DEPTH));
        EXPECT_EQ(-3.0, wizard.m_surfacePage.m_corner1.z);

        page.Click(IDC_SURF_AREA_SPECIFIED);
        // The second corner still has x = 41 from the form, so 50 puts the corners in the wrong
        // order and Next has to stay on the page with one message.
        page.Type(IDC_AREA_X1, "50");
        ClickSheetButton(s, ID_WIZNEXT);
        EXPECT_EQ(&wizard.m_surfacePage, s.GetActivePage());
        ASSERT_EQ(1u, sink.Messages().size());
        EXPECT_EQ(kRangeMessage, sink.Messages()[0].request.id);
        // Makes the corners valid again before the page is left.
        page.Type(IDC_AREA_X1, "0");

        // Another side: its own form at depth 0.
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_cutSidePage)));
        // Possible only because the part has two surfaces; with one, this side would be disabled
        // and the click would return 0.
        ASSERT_EQ(1, HeadlessHostOf(wizard.m_cutSidePage)->Click(IDC_CUTSIDE_BOTTOM));
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&wizard.m_surfacePage)));
        EXPECT_EQ("6", page.GetText(IDC_AREA_Y2));
        // The new side discards both the typed area and the depth of 3.
        EXPECT_EQ("0", page.GetText(IDC_SURF_DEPTH));
        s.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
}

}  // namespace

}  // namespace surf_area_test
