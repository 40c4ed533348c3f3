// The pages of the modeling-form sheet in the headless host, driven as a
// user would: margins, slopes, the cutting area and both depth pages.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/ModelFrameFixture.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "support/RecordingMessageSink.h"
#include "view/preview/PreviewVariants.h"

namespace model_frame_sheet_test {

namespace {

using Script = std::function<void(CModelFrameSheet&)>;

// Runs the sheet with the script, then presses the button.
int RunSheet(CModelFrameSheet& sheet, Script script, int button = IDOK) {
    // The script has to be queued before DoModal, which does not return until the sheet has ended.
    // It is captured by value, so the queued copy does not depend on the parameters of this
    // function.
    DefaultHeadlessBackend().QueueSheetScript([script, button](CPropertySheet& s) {
        auto& frameSheet = static_cast<CModelFrameSheet&>(s);
        if (script)
            script(frameSheet);
        // A script may have closed the sheet itself, as the Esc test does, and then no button is
        // pressed. A button of 0 leaves the closing to the script.
        if (!s.IsEnded() && button)
            ClickSheetButton(s, button);
    });
    return sheet.DoModal();
}

// Brings the page to the front and hands out its host for typing and clicking. The page must be
// one the sheet carries, since GetPageIndex gives -1 for one it left out.
CHeadlessHost& Page(CModelFrameSheet& s, CPropertyPage& page) {
    EXPECT_EQ(1, s.SetActivePage(s.GetPageIndex(&page)));
    CHeadlessHost* host = HeadlessHostOf(page);
    EXPECT_NE(nullptr, host);
    return *host;
}

// Fills the slots from 0 on, in the order upper, lower, front, rear, left, right. A shorter list
// leaves the remaining slots as they were.
void SetMargins(CModelFrameSheet& sheet, std::initializer_list<double> margins) {
    int i = 0;
    for (double m : margins)
        sheet.m_margins[i++] = m;
}

// The second page is the cylinder depth page for rotary work on a mandrel and the flat depth page
// otherwise, also for rotary work without a mandrel. The 6.5 shown is the 6.0 tool plus 0.5.
TEST(ModelFrameSheet, PagesByRotaryUnitAndTheAutomaticMarginsShown) {
    struct Case {
        const char* name;
        FrameMachine machine;
        int surfaces, rotary;
        const char *left, *rear, *upper;
        int rearEnabled, upperVisible;
        int cylinderPage;
    };
    const Case cases[] = {
        {"flat, S = 4", {6.0, 0, 0, 0.0}, 4, 0, "6.5", "6.5", "6.5", 0, 1, 0},
        {"flat, S = 1", {6.0, 0, 0, 0.0}, 1, 0, "6.5", "6.5", "0", 0, 0, 0},
        {"rotary work, 10 mm mandrel", {6.0, 1, 1, 10.0}, 1, 1, "6.5", "0", "0", 0, 0, 1},
        {"rotary work, no mandrel", {6.0, 1, 0, 0.0}, 1, 1, "0", "0", "0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWorld world(c.machine);
        FakeFramePart part(CVector(0, -20, -20), CVector(100, 20, 20), c.surfaces, c.rotary);
        CModelFrameSheet sheet(&part);
        sheet.m_rotary = c.rotary;
        // Asked before DoModal: the choice of pages already stands by then. One depth page takes
        // index 1 and the other is absent, so the count is 4 either way.
        EXPECT_EQ(c.cylinderPage ? 1 : -1, sheet.GetPageIndex(&sheet.m_depthCylPage));
        EXPECT_EQ(c.cylinderPage ? -1 : 1, sheet.GetPageIndex(&sheet.m_depthPage));
        EXPECT_EQ(4, sheet.GetPageCount());
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                      // The margin page is the one the sheet opens with, so its host is used
                      // without switching pages.
                      CHeadlessHost& h = *HeadlessHostOf(s.m_marginPage);
                      EXPECT_EQ(c.left, h.GetText(IDC_FRAME_MARGIN_LEFT));
                      EXPECT_EQ(c.rear, h.GetText(IDC_FRAME_MARGIN_REAR));
                      EXPECT_EQ(c.upper, h.GetText(IDC_FRAME_MARGIN_UPPER));
                      EXPECT_EQ(c.rearEnabled, h.IsControlEnabled(IDC_FRAME_MARGIN_REAR));
                      EXPECT_EQ(c.upperVisible, h.IsControlVisible(IDC_FRAME_MARGIN_UPPER));
                      EXPECT_EQ(0, h.IsControlVisible(IDC_FRAME_LEAVE_CORNER));
                      // Manual: the fields open, except the rear of rotary work.
                      h.Click(IDC_FRAME_MANUAL);
                      EXPECT_EQ(!c.rotary, h.IsControlEnabled(IDC_FRAME_MARGIN_REAR));
                      EXPECT_EQ(c.surfaces == 4, h.IsControlEnabled(IDC_FRAME_MARGIN_UPPER));
                  }));
        // The click on Manual has to reach the sheet's own member once OK has closed it.
        EXPECT_EQ(0, sheet.m_autoMargin);
    }
}

// Moving the focus away is what makes the page take a typed value, so each Type is followed by a
// Focus on another field. Rotary work on a mandrel is used because the rear field is closed there
// and has to follow the front one.
TEST(ModelFrameSheet, MarginEditsCopyFrontToRearAndClearSlopesTheyNoLongerCarry) {
    FrameWorld world({6.0, 1, 1, 10.0});
    RecordingMessageSink sink;
    FakeFramePart part(CVector(0, -20, -20), CVector(100, 20, 20), 1, 1);
    CModelFrameSheet sheet(&part);
    sheet.m_rotary = 1;
    sheet.m_autoMargin = 0;
    // Front and rear start at 1 so that the copied 2.5 is a visible change; left and right at 4
    // carry the slope.
    SetMargins(sheet, {0, 0, 1, 1, 4, 4});
    sheet.m_slopes[0] = 10;
    sheet.m_makeSloped = 1;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                  CHeadlessHost& h = *HeadlessHostOf(s.m_marginPage);
                  h.Type(IDC_FRAME_MARGIN_FRONT, "2.5");
                  h.Focus(IDC_FRAME_MARGIN_LEFT);
                  EXPECT_EQ("2.5", h.GetText(IDC_FRAME_MARGIN_REAR));
                  EXPECT_EQ(10, s.m_slopes[0]) << "the end walls still stand";
                  h.Type(IDC_FRAME_MARGIN_LEFT, "0");
                  h.Focus(IDC_FRAME_MARGIN_RIGHT);
                  h.Type(IDC_FRAME_MARGIN_RIGHT, "0");
                  h.Focus(IDC_FRAME_MARGIN_LEFT);
                  // Both end margins are 0 now. Front and rear still hold 2.5, but on a mandrel
                  // they carry no slope, so the slope and make sloped are both cleared.
                  EXPECT_EQ(0, s.m_slopes[0]);
                  EXPECT_EQ(0, s.m_makeSloped);
                  // Out of range: refused with the bounds.
                  h.Type(IDC_FRAME_MARGIN_LEFT, "10000");
                  h.Focus(IDC_FRAME_MARGIN_RIGHT);
                  // ASSERT leaves the script at this point if no message came, because the next
                  // line reads the first one.
                  ASSERT_EQ(1u, sink.Messages().size());
                  EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("9999.9"));
                  // Replaces the refused 10000 so that OK finds a valid field. The focus stays
                  // here, so it is OK that has to take over the 3.
                  h.Type(IDC_FRAME_MARGIN_LEFT, "3");
              }));
    // Nothing was typed into the rear field; the value arrived as the copy of the front one.
    EXPECT_EQ(2.5, sheet.m_margins[FRAME_MARGIN_REAR]);
    EXPECT_EQ(3.0, sheet.m_margins[FRAME_MARGIN_LEFT]);
}

// Esc is pressed while the field still holds -1 and the focus, the moment at which a check on
// leaving the field could raise a message. The sheet must end as cancelled before any such check
// speaks up.
TEST(ModelFrameSheet, EscWithABadMarginLeavesWithoutAMessage) {
    FrameWorld world;
    RecordingMessageSink sink;
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 60, 30));
    CModelFrameSheet sheet(&part);
    sheet.m_autoMargin = 0;
    EXPECT_EQ(IDCANCEL, RunSheet(
                            sheet,
                            [&](CModelFrameSheet& s) {
                                CHeadlessHost& h = *HeadlessHostOf(s.m_marginPage);
                                h.Focus(IDC_FRAME_MARGIN_LEFT);
                                h.Type(IDC_FRAME_MARGIN_LEFT, "-1");
                                h.PressKey(VK_ESCAPE);
                            },
                            0));
    EXPECT_EQ(1, sheet.m_cancel);
    EXPECT_EQ(0u, sink.Count());
}

// Walks from the defaults through two refusals to an accepted slope, then shows the page with no
// margin to stand on. The part has two surfaces, so the front and back slopes stay closed
// throughout.
TEST(ModelFrameSheet, SlopePageDefaultsRangeAndTheMarginsItStandsOn) {
    FrameWorld world;
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 60, 30), 2);
    // "Make sloped" with S = 2: top and bottom 10, front and back stay 0.
    {
        RecordingMessageSink sink;
        CModelFrameSheet sheet(&part);
        sheet.m_autoMargin = 0;
        SetMargins(sheet, {0, 0, 5, 5, 5, 5});
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                      CHeadlessHost& h = Page(s, s.m_slopePage);
                      EXPECT_EQ(0, h.IsControlEnabled(IDC_FRAME_SLOPE_TOP));
                      h.Click(IDC_FRAME_MAKE_SLOPED);
                      EXPECT_EQ("10", h.GetText(IDC_FRAME_SLOPE_TOP));
                      // The four slope fields have consecutive ids from the top one on, in the
                      // order top, bottom, front, back.
                      EXPECT_EQ("10", h.GetText(IDC_FRAME_SLOPE_TOP + 1));
                      EXPECT_EQ(1, h.IsControlEnabled(IDC_FRAME_SLOPE_TOP + 1));
                      EXPECT_EQ(0, h.IsControlEnabled(IDC_FRAME_SLOPE_TOP + 2));
                      // 21 is refused naming 0 and 20; 2.5 is no integer.
                      h.Type(IDC_FRAME_SLOPE_TOP, "21");
                      h.Focus(IDC_FRAME_SLOPE_TOP + 1);
                      h.Type(IDC_FRAME_SLOPE_TOP, "2.5");
                      h.Focus(IDC_FRAME_SLOPE_TOP + 1);
                      // Left in the field without a change of focus, so OK is what stores the 12.
                      h.Type(IDC_FRAME_SLOPE_TOP, "12");
                  }));
        // One message for each refusal, in the order typed: first the 21 outside the range, then
        // the 2.5 that is no integer. The final 12 adds none.
        EXPECT_EQ((std::vector<unsigned>{61714, 61712}), sink.Ids());
        ASSERT_EQ(2u, sink.Messages().size());
        EXPECT_EQ("Please enter an integer between 0 and 20.", sink.Messages()[0].request.text);
        EXPECT_EQ(1, sheet.m_makeSloped);
        EXPECT_EQ(12, sheet.m_slopes[0]);
        EXPECT_EQ(10, sheet.m_slopes[1]);
        EXPECT_EQ(0, sheet.m_slopes[2]);
    }
    // No margin at all: the check box is disabled and a stored slope goes.
    {
        CModelFrameSheet sheet(&part);
        sheet.m_autoMargin = 0;
        SetMargins(sheet, {0, 0, 0, 0, 0, 0});
        // Stored as if margins had once allowed it, to show that the sheet drops a slope its
        // present margins cannot carry.
        sheet.m_slopes[0] = 10;
        sheet.m_makeSloped = 1;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                      CHeadlessHost& h = Page(s, s.m_slopePage);
                      EXPECT_EQ(0, h.IsControlEnabled(IDC_FRAME_MAKE_SLOPED));
                      EXPECT_EQ(0, h.GetCheck(IDC_FRAME_MAKE_SLOPED));
                  }));
        EXPECT_EQ(0, sheet.m_slopes[0]);
        EXPECT_EQ(0, sheet.m_makeSloped);
    }
}

// Same numbers as the first cutting-area case of the arithmetic test: 100 + 10 + 60 * tan 10 =
// 120.58 and 60 + 10 + 60 * tan 10 = 80.58. With one surface the page hides the height.
TEST(ModelFrameSheet, InfoPageShowsTheStockAroundThePart) {
    FrameWorld world;
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 60, 30), 1);
    CModelFrameSheet sheet(&part);
    // Manual margins, so that the 5 mm given next are the ones the page adds.
    sheet.m_autoMargin = 0;
    SetMargins(sheet, {0, 0, 5, 5, 5, 5});
    sheet.m_depths[0] = 30;
    sheet.m_slopes[0] = 10;
    sheet.m_makeSloped = 1;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                  CHeadlessHost& h = Page(s, s.m_infoPage);
                  EXPECT_EQ("120.58", h.GetText(IDC_FRAME_INFO_WIDTH));
                  EXPECT_EQ("80.58", h.GetText(IDC_FRAME_INFO_DEPTH));
                  EXPECT_EQ(0, h.IsControlVisible(IDC_FRAME_INFO_HEIGHT));
              }));
}

// Gives each depth test its own world and an empty message sink. As members they are built before
// the test body and outlive the part and sheet created in it.
class FrameDepthPageTest : public ::testing::Test {
protected:
    FrameWorld world;
    RecordingMessageSink sink;
};

// The page edits one pair of depths at a time, and the sheet must end up with all four. Top and
// bottom share the height 40, so 25 and 20 overlap by 5; front and back share 30, where 12 and 18
// just meet.
TEST_F(FrameDepthPageTest, RangesOverlapCenterAndPairs) {
    // Top/bottom height 40; the front side of the box is 30 high.
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 30, 40), 4);
    CModelFrameSheet sheet(&part);
    sheet.m_depths[FRAME_TOP] = 25;
    sheet.m_depths[FRAME_BOTTOM] = 20;
    sheet.m_depths[FRAME_FRONT] = 12;
    sheet.m_depths[FRAME_BACK] = 18;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                  CFrameDepthPage& page = s.m_depthPage;
                  CHeadlessHost& h = Page(s, page);
                  EXPECT_EQ("5", h.GetText(IDC_FRAME_OVERLAP));
                  EXPECT_EQ("Top depth [D1]:", h.GetText(IDC_FRAME_D1_LABEL));
                  // Each minimum is the height less the other depth: 40 - 20 = 20 for D1 and 40 -
                  // 25 = 15 for D2.
                  EXPECT_NEAR(20, page.m_ranges.min1, 1e-9);
                  EXPECT_NEAR(15, page.m_ranges.min2, 1e-9);
                  // Below H - D2 the first depth is refused.
                  h.Type(IDC_FRAME_D1, "19");
                  h.Focus(IDC_FRAME_D2);
                  EXPECT_EQ((std::vector<unsigned>{3032}), sink.Ids());
                  // A valid depth clears the way on: 30 + 20 - 40 gives the overlap of 10 checked
                  // below.
                  h.Type(IDC_FRAME_D1, "30");
                  h.Focus(IDC_FRAME_D2);
                  EXPECT_EQ("10", h.GetText(IDC_FRAME_OVERLAP));
                  // Front/back and back again keep each pair's values.
                  h.Click(IDC_FRAME_FRONT_BACK);
                  EXPECT_EQ("Front depth [D1]:", h.GetText(IDC_FRAME_D1_LABEL));
                  EXPECT_EQ("12", h.GetText(IDC_FRAME_D1));
                  // The height follows the chosen pair: 30 along Y for front and back instead of
                  // 40 along Z.
                  EXPECT_NEAR(30, page.PartHeight(), 1e-9);
                  // Allowed because the back depth needs at least 30 - 12 = 18.
                  h.Type(IDC_FRAME_D2, "20");
                  h.Focus(IDC_FRAME_D1);
                  h.Click(IDC_FRAME_TOP_BOTTOM);
                  EXPECT_EQ("30", h.GetText(IDC_FRAME_D1));
                  EXPECT_EQ("20", h.GetText(IDC_FRAME_D2));
                  h.Click(IDC_FRAME_FRONT_BACK);
                  EXPECT_EQ("20", h.GetText(IDC_FRAME_D2));
                  // Ends on the other pair, so the back depth of 20 reaches the sheet only if it
                  // was kept when the page switched away.
                  h.Click(IDC_FRAME_TOP_BOTTOM);
              }));
    EXPECT_EQ(30, sheet.m_depths[FRAME_TOP]);
    EXPECT_EQ(20, sheet.m_depths[FRAME_BOTTOM]);
    EXPECT_EQ(12, sheet.m_depths[FRAME_FRONT]);
    EXPECT_EQ(20, sheet.m_depths[FRAME_BACK]);
}

TEST_F(FrameDepthPageTest, CenterRoundsUpSoThatTheShownDepthsCoverThePart) {
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 30, 40.005), 2);
    CModelFrameSheet sheet(&part);
    sheet.m_depths[FRAME_TOP] = 40.005;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                  CHeadlessHost& h = Page(s, s.m_depthPage);
                  h.Click(IDC_FRAME_CENTER);
                  EXPECT_EQ("20.01", h.GetText(IDC_FRAME_D1));
                  EXPECT_EQ("20.01", h.GetText(IDC_FRAME_D2));
              }));
    EXPECT_EQ(20.01, sheet.m_depths[FRAME_TOP]);
    EXPECT_EQ(20.01, sheet.m_depths[FRAME_BOTTOM]);
    EXPECT_EQ(0u, sink.Count());
}

// Dragging up makes the first cut shallower, down to the same minimum that typing obeys: 0.01 with
// one surface, and 40 - 30 = 10 when the bottom cut is 30 deep.
TEST_F(FrameDepthPageTest, DraggingTheD1LineUpStopsAtItsMinimum) {
    struct Case {
        int surfaces;
        double d2, minimum;
    };
    const Case cases[] = {{1, 0, 0.01}, {2, 30, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.surfaces);
        FakeFramePart part(CVector(0, 0, 0), CVector(100, 30, 40), c.surfaces);
        CModelFrameSheet sheet(&part);
        sheet.m_depths[FRAME_TOP] = 20;
        sheet.m_depths[FRAME_BOTTOM] = c.d2;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                      CFrameDepthPage& page = s.m_depthPage;
                      CHeadlessHost& h = Page(s, page);
                      const RECT& r = page.m_preview->GetScreenRect();
                      const int x = (r.right - r.left) / 2;
                      // The D1 line lies at the part's top less the depth, 40 - 20 = 20, so this
                      // point starts the drag exactly on it.
                      const int y = page.m_preview->WorldToScreen(CVector(100, 30, 20)).y;
                      h.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, x, y);
                      // The resize cursor before any button is down shows that the pointer has
                      // found the line.
                      EXPECT_EQ(unsigned(IDC_SIZENS), h.GetControlCursor(IDC_PREVIEW_FRAME));
                      h.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, x, y, MK_LBUTTON);
                      // Without the capture the moves below would be no drag, so the script stops
                      // here if it is missing.
                      ASSERT_EQ(IDC_PREVIEW_FRAME, h.GetCapture());
                      EXPECT_EQ(1, page.m_draggingD1);
                      // A small step first: the depth has to follow the pointer gradually and not
                      // jump straight to the minimum.
                      h.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, x, y - 5, MK_LBUTTON);
                      EXPECT_LT(page.m_d1, 20.0);
                      EXPECT_GT(page.m_d1, c.minimum);
                      // Goes on to 200 pixels above the start, well past the point where the
                      // minimum is reached, so that the stop itself is tested.
                      for (int step = 2; step <= 40; ++step)
                          h.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, x, y - 5 * step, MK_LBUTTON);
                      h.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, x, y - 200);
                      EXPECT_EQ(0, h.GetCapture());
                      EXPECT_NEAR(c.minimum, page.m_d1, 1e-9);
                  }));
        // The dragged value has to survive OK and arrive in the sheet's depths.
        EXPECT_NEAR(c.minimum, sheet.m_depths[FRAME_TOP], 1e-9);
    }
}

// The height of 0.005 lies under the usual 0.01 minimum, so the range shrinks to the single value
// 0.005. Opening the page is enough, because OK then checks the untouched field.
TEST_F(FrameDepthPageTest, HeightBelowTheShallowestCutIsStillAccepted) {
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 30, 0.005), 1);
    CModelFrameSheet sheet(&part);
    sheet.m_depths[FRAME_TOP] = 0.005;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) { Page(s, s.m_depthPage); }));
    // Shown with two decimals the 0.005 reads 0.01, which the range takes as
    // its displayed bound.
    EXPECT_EQ(0u, sink.Count());
    // The tolerance admits both the stored 0.005 and the 0.01 read back from the field.
    EXPECT_NEAR(0.005, sheet.m_depths[FRAME_TOP], 0.005);
}

// The maximum is the radius less half the mandrel less 1: 30 - 10 - 1 = 19. For 58 mm nothing is
// left, 30 - 29 - 1 = 0, and the smallest cut of 0.01 is offered instead.
TEST_F(FrameDepthPageTest, CylinderDepthStaysOffTheMandrel) {
    struct Case {
        double mandrel;
        const char* maximum;
    };
    const Case cases[] = {{20.0, "19"}, {58.0, "0.01"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mandrel);
        // Set up for each case while the fixture's own world is still alive, because the mandrel
        // differs from case to case.
        FrameWorld rotary({6.0, 1, 1, c.mandrel});
        // R = 30: the box reaches 30 from the axis at its widest.
        FakeFramePart part(CVector(0, -18, -24), CVector(100, 18, 24), 1, 1);
        CModelFrameSheet sheet(&part);
        sheet.m_rotary = 1;
        // Differs from both maxima, so the value found at the end can only come from the click.
        sheet.m_depths[FRAME_TOP] = 5;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelFrameSheet& s) {
                      CHeadlessHost& h = Page(s, s.m_depthCylPage);
                      // The radius is the distance from the axis to a box corner, the root of 18 *
                      // 18 + 24 * 24 = 900, and not the larger half side of 24.
                      EXPECT_NEAR(30.0, s.m_depthCylPage.m_radius, 1e-9);
                      h.Click(IDC_FRAME_CYL_MAXIMUM);
                      EXPECT_EQ(c.maximum, h.GetText(IDC_FRAME_CYL_DEPTH));
                  }));
        // Compared exactly: the sheet has to store the number the field shows.
        EXPECT_EQ(std::stod(c.maximum), sheet.m_depths[FRAME_TOP]);
    }
}

}  // namespace

}  // namespace model_frame_sheet_test
