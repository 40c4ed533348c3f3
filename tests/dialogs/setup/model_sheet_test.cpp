// The pages of the Model sheet in the headless host, driven as a user would.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/ApproxSurfDlg.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "dialogs/setup/ModelSheetFixture.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "support/RecordingMessageSink.h"
#include "view/preview/PreviewVariants.h"

namespace model_sheet_test {

namespace {

using Script = std::function<void(CModelSheet&, CHeadlessHost&)>;

// Runs the sheet with the script acting on its first page, then the button.
int RunSheet(CModelSheet& sheet, Script script, int button = IDOK) {
    // The script has to be queued before DoModal, which does not return until the sheet has ended.
    // Script and button are captured by value, so the queued closure does not depend on this
    // function's parameters.
    DefaultHeadlessBackend().QueueSheetScript([script, button](CPropertySheet& s) {
        auto& modelSheet = static_cast<CModelSheet&>(s);
        CHeadlessHost* host = HeadlessHostOf(modelSheet.m_sizePage);
        ASSERT_NE(nullptr, host);
        if (script)
            script(modelSheet, *host);
        // Button 0 leaves the ending to the script, and a sheet that the script has already ended
        // gets no further click.
        if (!s.IsEnded() && button)
            ClickSheetButton(s, button);
    });
    return sheet.DoModal();
}

void ExpectVector(const CVector& v, double x, double y, double z) {
    EXPECT_NEAR(x, v.x, 1e-6);
    EXPECT_NEAR(y, v.y, 1e-6);
    EXPECT_NEAR(z, v.z, 1e-6);
}

// The sizes and percentages belong to the sheet's axes, not to the model's. A turn therefore moves
// both to the axis along which the model's side now lies, and the rows with a turn check exactly
// this.
TEST(ModelSizePage, EditsOrientationAndFullScaleReachTheSheetMembers) {
    struct Case {
        const char* name;
        int keepRatio;
        std::function<void(CHeadlessHost&)> act;
        CVector size, scale;
        const char* shownX;
    };
    const Case cases[] = {
        {"ratio kept, X := 200",
         1,
         [](CHeadlessHost& h) {
             // 200 / 100 gives the factor 2, and with the ratio kept it applies to all axes: Y 50
             // becomes 100 and Z 20 becomes 40.
             h.Type(IDC_MODEL_SIZE_X, "200");
             h.Focus(IDC_MODEL_SIZE_Y);
         },
         {200, 100, 40},
         {200, 200, 200},
         "200"},
        {"ratio free, scale mode, Y := 50",
         0,
         [](CHeadlessHost& h) {
             // From here on the fields hold percentages. The 50 typed for Y therefore means 50 %
             // of 50, which is 25, and the 100 that X shows is a percentage too.
             h.Click(IDC_MODEL_SCALE);
             h.Type(IDC_MODEL_SIZE_Y, "50");
             h.Focus(IDC_MODEL_SIZE_Z);
         },
         {100, 25, 20},
         {100, 50, 100},
         "100"},
        {"200 % on X, then the left face up",
         0,
         [](CHeadlessHost& h) {
             h.Click(IDC_MODEL_SCALE);
             h.Type(IDC_MODEL_SIZE_X, "200");
             // The ids count from face 1, so + 4 is face 5, which stands the model's x upright.
             // The 200 % typed for X goes along to Z, where 100 becomes 200, and X now holds the
             // model's z, 20 at 100 %.
             h.Click(IDC_MODEL_TOP_1 + 4);
         },
         {20, 50, 200},
         {100, 100, 200},
         "100"},
        {"turn 90, then 180",
         1,
         [](CHeadlessHost& h) {
             // Index 1 is the quarter turn: the two lying sizes change places and the fields show
             // it at once. Index 2, the half turn, puts them back, so nothing of the first turn
             // may remain in the result.
             h.Select(IDC_MODEL_ROTATE_Z, 1);
             EXPECT_EQ("50", h.GetText(IDC_MODEL_SIZE_X));
             EXPECT_EQ("100", h.GetText(IDC_MODEL_SIZE_Y));
             h.Select(IDC_MODEL_ROTATE_Z, 2);
         },
         {100, 50, 20},
         {100, 100, 100},
         "100"},
        {"1/1 Scale after X := 200 and a quarter turn",
         1,
         [](CHeadlessHost& h) {
             h.Type(IDC_MODEL_SIZE_X, "200");
             h.Select(IDC_MODEL_ROTATE_Z, 1);
             // Before this click the sizes are 200, 100, 40 turned to 100, 200, 40. Full scale
             // resets the percentages but keeps the turn, which leaves 50, 100, 20 and not 100,
             // 50, 20.
             h.Click(IDC_MODEL_FULL_SCALE);
         },
         {50, 100, 20},
         {100, 100, 100},
         "50"},
        {"a typed expression is shown with 2 decimals as a percentage",
         0,
         [](CHeadlessHost& h) {
             h.Click(IDC_MODEL_SCALE);
             // 100/3 is 33.333..., and the rounded 33.33 is stored as well as shown: 20 * 0.3333 =
             // 6.666. The unrounded value would give 6.6667, outside the tolerance of
             // ExpectVector.
             h.Type(IDC_MODEL_SIZE_Z, "100/3");
             h.Focus(IDC_MODEL_SIZE_X);
             EXPECT_EQ("33.33", h.GetText(IDC_MODEL_SIZE_Z));
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ("%", h.GetText(IDC_MODEL_UNIT_X + i));
         },
         {100, 50, 6.666},
         {100, 100, 33.33},
         "100"},
    };
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The world comes before the sheet, because the sheet picks its pages from the world's
        // settings. New objects for every row keep one row's scale and turn out of the next.
        ModelSheetWorld world;
        RecordingMessageSink sink;
        CModelSheet sheet;
        world.Fill(sheet, *model);
        sheet.m_sizePage.m_keepRatio = c.keepRatio;
        std::string shownX;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelSheet&, CHeadlessHost& h) {
                      c.act(h);
                      shownX = h.GetText(IDC_MODEL_SIZE_X);
                  }));
        ExpectVector(sheet.m_sizePage.m_size, c.size.x, c.size.y, c.size.z);
        ExpectVector(sheet.m_sizePage.m_scale, c.scale.x, c.scale.y, c.scale.z);
        EXPECT_EQ(c.shownX, shownX);
        EXPECT_EQ(0u, sink.Count());
    }
}

TEST(ModelSizePage, ScaleRangeAndItsMessage) {
    ModelSheetWorld world;
    RecordingMessageSink sink;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(0.5, 10, 2000));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    EXPECT_EQ(IDCANCEL, RunSheet(
                            sheet,
                            [&](CModelSheet& s, CHeadlessHost& h) {
                                h.Click(IDC_MODEL_SCALE);
                                // The smallest extent sets the lower limit and the largest the
                                // upper one, so that every side stays within 0.1 to 9999.9. The
                                // 0.5 side reaches 0.1 at 20 %, and the 2000 side reaches 9999.9
                                // at 499.995 %.
                                EXPECT_NEAR(20.0, s.m_sizePage.m_fieldMin, 1e-9);
                                EXPECT_NEAR(499.995, s.m_sizePage.m_fieldMax, 1e-9);
                                // 19.99 % of 0.5 is 0.09995, just under 0.1, so it is refused when
                                // the field loses the focus.
                                h.Type(IDC_MODEL_SIZE_X, "19.99");
                                h.Focus(IDC_MODEL_SIZE_Y);
                                ASSERT_EQ(1u, sink.Count());
                                EXPECT_EQ(3032u, sink.Ids()[0]);
                                EXPECT_EQ(IDC_MODEL_SIZE_X, h.GetFocus())
                                    << "the focus goes back to the field";
                            },
                            IDCANCEL));
    ExpectVector(sheet.m_sizePage.m_scale, 100, 100, 100);
}

// Z has no extent, so its percentage cannot be worked out as size / extent. It stays at 100 while
// the kept ratio carries the factor 2 from X to Y.
TEST(ModelSizePage, FlatModelKeepsItsZAtFullScaleWithoutDividingByZero) {
    ModelSheetWorld world;
    RecordingMessageSink sink;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 0));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost& h) {
                  EXPECT_EQ(1, h.IsReadOnly(IDC_MODEL_SIZE_Z));
                  EXPECT_EQ(0, h.IsReadOnly(IDC_MODEL_SIZE_X));
                  h.Type(IDC_MODEL_SIZE_X, "200");
                  h.Click(IDC_MODEL_SCALE);
                  // The range comes from the two axes that have an extent.
                  EXPECT_NEAR(0.2, s.m_sizePage.m_fieldMin, 1e-9);
                  // 0.1 is 0.2 % of the 50 side, and 9999.9 is 9999.9 % of the 100 side. The
                  // limits refer to the extents at full scale, not to the 200 already typed.
                  EXPECT_NEAR(9999.9, s.m_sizePage.m_fieldMax, 1e-9);
                  // Turned on its side the flat axis lies in Y.
                  h.Click(IDC_MODEL_TOP_1 + 2);
                  EXPECT_EQ(1, h.IsReadOnly(IDC_MODEL_SIZE_Y));
                  EXPECT_EQ(0, h.IsReadOnly(IDC_MODEL_SIZE_Z));
              }));
    // Face 3 up makes the extents 100, 0, 50. The factor 2 gives 200, 0, 100, and the 100 % of the
    // flat axis has moved from Z to Y.
    ExpectVector(sheet.m_sizePage.m_size, 200, 0, 100);
    ExpectVector(sheet.m_sizePage.m_scale, 200, 100, 200);
    EXPECT_EQ(0u, sink.Count());
}

TEST(ModelSizePage, EscWithAnInvalidSizeLeavesWithoutAMessage) {
    ModelSheetWorld world;
    RecordingMessageSink sink;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    EXPECT_EQ(IDCANCEL, RunSheet(
                            sheet,
                            [&](CModelSheet& s, CHeadlessHost& h) {
                                // The bad text is still in the field when Esc arrives. A check on
                                // losing the focus would report it, so the leaving has to be known
                                // before that check.
                                h.Type(IDC_MODEL_SIZE_X, "abc");
                                PressSheetKey(s, VK_ESCAPE);
                            },
                            0));
    EXPECT_EQ(1, sheet.m_cancel);
    EXPECT_EQ(0u, sink.Count());
    ExpectVector(sheet.m_sizePage.m_size, 100, 50, 20);
}

TEST(ModelSizePage, PreviewFollowsTheOrientationAndTheCurveButtonNeedsFreeForm) {
    ModelSheetWorld world;
    RecordingMessageSink sink;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    for (int freeForm : {0, 1}) {
        CModelSheet sheet;
        world.Fill(sheet, *model);
        sheet.m_sizePage.m_hasFreeForm = freeForm;
        if (freeForm) {
            // The dialog opens from inside the sheet's script, so its own script is queued before
            // the sheet runs. The pass without free form opens no dialog and therefore queues
            // nothing.
            DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& dlg) {
                EXPECT_EQ(0, dlg.IsControlEnabled(IDC_APPROX_TOLERANCE));
                dlg.Type(IDC_APPROX_ANGLE, "10");
                dlg.Click(IDOK);
            });
        }
        RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost& h) {
            EXPECT_EQ(freeForm, h.IsControlEnabled(IDC_MODEL_CURVE_CHANGE));
            EXPECT_EQ(1, h.GetPictureCell(IDC_MODEL_RATIO_ICON)) << "the linked chain";
            if (freeForm) {
                EXPECT_EQ(1, h.Click(IDC_MODEL_CURVE_CHANGE));
            }
            // Only growth is checked, not a number, so additional redraws do not break the test.
            const int before = h.GetInvalidateCount(IDC_PREVIEW_FRAME);
            h.Click(IDC_MODEL_TOP_1 + 3);  // the back face up: the model's z lies along Y
            EXPECT_GT(h.GetInvalidateCount(IDC_PREVIEW_FRAME), before);
            const TBox<double>& box = s.m_sizePage.m_previewGeometry->displayBox;
            EXPECT_NEAR(100.0, box.max.x - box.min.x, 1e-6);
            EXPECT_NEAR(20.0, box.max.y - box.min.y, 1e-6);
            EXPECT_NEAR(50.0, box.max.z - box.min.z, 1e-6);
            h.Click(IDC_MODEL_KEEP_RATIO);
            EXPECT_EQ(0, h.GetPictureCell(IDC_MODEL_RATIO_ICON)) << "the open chain";
            int width = 0, height = 0;
            // The page paints into the control's image, so this has to run before the image is
            // read. The mask below drops the top byte of a pixel and leaves the black ones to be
            // counted.
            s.m_sizePage.HandlePaint(IDC_PREVIEW_FRAME);
            const auto& image = h.GetControlImage(IDC_PREVIEW_FRAME, &width, &height);
            int ink = 0;
            for (uint32_t pixel : image)
                ink += (pixel & 0xFFFFFF) == 0 ? 1 : 0;
            EXPECT_GT(ink, 50) << "the outline of the model is drawn";
        });
        EXPECT_EQ(freeForm ? 10.0 : 5.0, sheet.m_sizePage.m_angleTolerance);
        EXPECT_EQ(1.0, sheet.m_sizePage.m_surfaceTolerance);
        EXPECT_EQ(4, sheet.m_sizePage.m_topSurface);
    }
}

TEST(ModelSheet, PagesFollowTheCommandModeAndTheRotaryUnit) {
    struct Case {
        int commandMode, workCentering;
        unsigned pages[3];
    };
    // Mode 11 adds the work coordinate page as the third. A work centering of 1 replaces the
    // origin page by the cylindrical one, while -1 and 0 both keep it. The 0 in pages marks a
    // sheet of two pages.
    const Case cases[] = {
        {1, -1, {IDD_MODEL_SIZE, IDD_MODEL_ORIGIN, 0}},
        {11, -1, {IDD_MODEL_SIZE, IDD_MODEL_ORIGIN, IDD_MODEL_WORKCOORD}},
        {1, 0, {IDD_MODEL_SIZE, IDD_MODEL_ORIGIN, 0}},
        {1, 1, {IDD_MODEL_SIZE, IDD_MODEL_ORG_CYL, 0}},
    };
    for (const Case& c : cases) {
        ModelSheetWorld world(c.commandMode, c.workCentering);
        CModelSheet sheet;
        const int count = c.pages[2] ? 3 : 2;
        ASSERT_EQ(count, sheet.GetPageCount());
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(c.pages[i], sheet.GetPage(i)->GetDialogTemplateId());
    }
}

TEST(ModelSheet, CloseCommandsOfTheWindowMenuCountAsLeaving) {
    ModelSheetWorld world;
    // Windows uses the low four bits of a system command internally, so 0xF060 to 0xF06F all mean
    // close. 0xF050 and 0xF070 are the neighbours that must not count. The handler is called
    // directly, without running the sheet.
    for (unsigned id : {0xF060u, 0xF06Fu, 0xF050u, 0xF070u}) {
        CModelSheet sheet;
        sheet.OnSysCommand(id);
        EXPECT_EQ(id <= 0xF06F && id >= 0xF060 ? 1 : 0, sheet.m_cancel) << std::hex << id;
    }
}

TEST(ModelOriginPage, ACodeOfOlderDataChecksNoPointUntilOneIsChosen) {
    ModelSheetWorld world;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    // The page offers the codes 0 to 4, so 7 matches none of its radio buttons. It must survive in
    // the member until the user picks a point.
    sheet.m_originPage.m_originCode = 7;
    EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost&) {
                  ASSERT_EQ(1, s.SetActivePage(1));
                  CHeadlessHost& h = *HeadlessHostOf(s.m_originPage);
                  for (int code = 0; code < 5; ++code)
                      EXPECT_EQ(0, h.GetCheck(IDC_MODEL_ORIGIN_0 + code)) << code;
                  EXPECT_EQ(0, h.IsControlVisible(IDC_MODEL_ORIGIN_0 + 7));
                  // The points stand on the picture of the box.
                  int pl, pt, pr, pb, l, t, r, b;
                  h.GetControlRect(IDC_MODEL_ORIGIN_PICTURE, &pl, &pt, &pr, &pb);
                  h.GetControlRect(IDC_MODEL_ORIGIN_0 + 1, &l, &t, &r, &b);
                  // Point 1 is placed relative to the picture: its left edge 140 from the
                  // picture's left, the middle of its height 47 below the picture's top.
                  EXPECT_EQ(pl + 140, l);
                  EXPECT_EQ(pt + 47, (t + b) / 2);
                  EXPECT_EQ(7, s.m_originPage.m_originCode);
                  h.Click(IDC_MODEL_ORIGIN_0 + 2);
                  EXPECT_EQ(1, h.GetCheck(IDC_MODEL_ORIGIN_0 + 2));
              }));
    EXPECT_EQ(2, sheet.m_originPage.m_originCode);
}

TEST(ModelWorkCoordPage, NumbersOutsideTheListShowG54AndOkConfirmsIt) {
    struct Case {
        int stored, pick;  // pick -1: none
        const char* shown;
        int result;
    };
    // The list starts with G54 at index 0 and the member counts from 1, so 3 shows G56 and picking
    // index 5 stores 6. 0 and 7 lie outside 1 to 6: the list shows G54, and OK stores 1 in their
    // place.
    const Case cases[] = {{0, -1, "G54", 1}, {7, -1, "G54", 1}, {3, -1, "G56", 3}, {3, 5, "G56", 6}};
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    for (const Case& c : cases) {
        ModelSheetWorld world(11);
        CModelSheet sheet;
        world.Fill(sheet, *model);
        sheet.m_workCoordPage.m_workCoordinate = c.stored;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost&) {
                      ASSERT_EQ(1, s.SetActivePage(2));
                      CHeadlessHost& h = *HeadlessHostOf(s.m_workCoordPage);
                      ASSERT_EQ(6, h.GetCount(IDC_MODEL_WORKCOORD));
                      EXPECT_EQ(c.shown, h.GetText(IDC_MODEL_WORKCOORD));
                      EXPECT_EQ(c.stored, s.m_workCoordPage.m_workCoordinate) << "unchanged until OK";
                      if (c.pick >= 0)
                          h.Select(IDC_MODEL_WORKCOORD, c.pick);
                  }));
        EXPECT_EQ(c.result, sheet.m_workCoordPage.m_workCoordinate) << c.stored;
    }
}

class ModelOrgCylPageTest : public ::testing::Test {
protected:
    // A box centred on the rotary axis, 100 long.
    std::unique_ptr<CGeometry> model = MakeBoxGeometry(CVector(0, -25, -10), CVector(100, 25, 10));
    // Mode 1 with work centering 1 makes the cylindrical origin page the second page of the sheet.
    ModelSheetWorld world{1, 1};
    RecordingMessageSink sink;
};

TEST_F(ModelOrgCylPageTest, XOriginRadiosSetTheOffsetAndShowTheFront) {
    struct Case {
        int radio;
        double x;
        int code;
    };
    // The box runs from 0 to 100 in X, which gives 0, 50 and 100. The right row clicks the radio
    // that origin code 1 has already checked, and the click must still replace the offset of 30.
    const Case cases[] = {{IDC_MODEL_X_CENTER, 50, 4}, {IDC_MODEL_X_RIGHT, 100, 1}, {IDC_MODEL_X_LEFT, 0, 0}};
    for (const Case& c : cases) {
        CModelSheet sheet;
        world.Fill(sheet, *model);
        sheet.m_orgCylPage.m_offsets = CVector(30, 2, 3);
        sheet.m_orgCylPage.m_originCode = 1;
        EXPECT_EQ(IDOK, RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost&) {
                      ASSERT_EQ(1, s.SetActivePage(1));
                      CHeadlessHost& h = *HeadlessHostOf(s.m_orgCylPage);
                      EXPECT_EQ(1, h.GetCheck(IDC_MODEL_X_RIGHT));
                      EXPECT_EQ(1, h.GetCheck(IDC_MODEL_TOOL_MOVE));
                      EXPECT_EQ(3, s.m_orgCylPage.m_preview->m_viewDirection);
                      h.Click(c.radio);
                      // The click on an X radio switches the preview from direction 3 to 2, and
                      // the view radios have to follow.
                      EXPECT_EQ(2, s.m_orgCylPage.m_preview->m_viewDirection);
                      EXPECT_EQ(1, h.GetCheck(IDC_MODEL_VIEW_FRONT));
                      EXPECT_EQ(0, h.GetCheck(IDC_MODEL_VIEW_SIDE));
                  }));
        ExpectVector(sheet.m_orgCylPage.m_offsets, c.x, 2, 3);
        EXPECT_EQ(c.code, sheet.m_orgCylPage.m_originCode);
    }
}

TEST_F(ModelOrgCylPageTest, DraggingTheMarkerMovesOnlyYAndZAndTheMarkerFollowsTheMouse) {
    CModelSheet sheet;
    world.Fill(sheet, *model);
    sheet.m_orgCylPage.m_offsets = CVector(40, 0, 0);
    EXPECT_EQ(
        IDOK, RunSheet(sheet, [&](CModelSheet& s, CHeadlessHost&) {
            ASSERT_EQ(1, s.SetActivePage(1));
            CModelOrgCylPage& page = s.m_orgCylPage;
            CHeadlessHost& h = *HeadlessHostOf(page);
            const RECT& r = page.m_preview->GetScreenRect();
            // Mouse positions count from the control's corner, so the centre is half the width and
            // height. With Y and Z at 0 the marker stands there.
            const int cx = (r.right - r.left) / 2, cy = (r.bottom - r.top) / 2;
            // Over the marker (at the centre of the side view) the cursor offers the drag.
            h.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, cx + 1, cy);
            EXPECT_EQ(IDC_MODEL_MARKER_CURSOR, h.GetControlCursor(IDC_PREVIEW_FRAME));
            h.Mouse(MouseAction::LButtonDown, IDC_PREVIEW_FRAME, cx, cy, MK_LBUTTON);
            EXPECT_EQ(IDC_PREVIEW_FRAME, h.GetCapture());
            // The moves end at cx + 30, cy - 15, where the button is released, so the release adds
            // no further distance. Both screen directions change, which puts Y and Z to the test
            // together.
            for (int step = 1; step <= 3; ++step)
                h.Mouse(MouseAction::MouseMove, IDC_PREVIEW_FRAME, cx + 10 * step, cy - 5 * step, MK_LBUTTON);
            h.Mouse(MouseAction::LButtonUp, IDC_PREVIEW_FRAME, cx + 30, cy - 15);
            EXPECT_EQ(0, h.GetCapture());
            EXPECT_NE("0", h.GetText(IDC_MODEL_OFFSET_Y));
            // The marker is drawn where the mouse let go.
            const POINT at = page.m_preview->WorldToScreen(CVector(40, page.m_offsets.y, page.m_offsets.z));
            EXPECT_NEAR(cx + 30, at.x, 1);
            EXPECT_NEAR(cy - 15, at.y, 1);
        }));
    const CVector& offsets = sheet.m_orgCylPage.m_offsets;
    // Compared exactly, because the drag must not touch X at all.
    EXPECT_EQ(40.0, offsets.x);
    EXPECT_NE(0.0, offsets.y);
    EXPECT_NE(0.0, offsets.z);
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace

}  // namespace model_sheet_test
