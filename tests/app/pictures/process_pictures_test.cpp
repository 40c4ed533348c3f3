// The pictures of the new-process wizard, the process settings dialogs, the
// cutting-position page and the cut progress list: each exists, strips have
// their cell widths, and each fits the controls of the templates that show
// it.

#include <gtest/gtest.h>

#include "ui/res/LanguageBundle.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/CylAreaForm.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"
#include "dialogs/process/SurfAreaForm.h"
#include "dialogs/process/SurfIndexForm.h"
#include "dialogs/setup/CutPositionIds.h"
#include "output/CutProgDlg.h"
#include "app/pictures/PictureChecks.h"
#include "view/preview/CutPositionViewScreen.h"

using namespace picture_checks;

namespace {

constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kGreyMask = 0x808080;
constexpr std::uint32_t kTeal = 0x008080;

class ProcessPictures : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNewProcTemplates();
        RegisterXYCutPositionTemplate();
        RegisterCutDialogTemplates();
    }
};

TEST_F(ProcessPictures, IconStripsHaveTheirCellsAndFitTheirControls) {
    // Kinds beside the four radios of both type pages.
    ExpectStrip(IDB_NEWPROC_KIND_ICONS, 15, 4, kMagenta, {0, 1, 2, 3},
                {{IDD_NEWPROC_TYPE, IDC_NEWPROC_TYPE_ICON1}, {IDD_NEWPROC_TYPE_CYL, IDC_NEWPROC_TYPE_ICON4}});
    // Sides 1-4 enabled in cells 0-3 and disabled in 6-9.
    ExpectStrip(IDB_CUTSIDE_SIDES, 40, 10, kMagenta, {0, 1, 2, 3, 6, 7, 8, 9},
                {{IDD_NEWPROC_CUT_SIDE, IDC_CUTSIDE_ICON1}, {IDD_SET_CUT_SIDE, IDC_CUTSIDE_ICON1 + 3}});
    ExpectStrip(IDB_CUTSIDE_SURFACE_COUNT, 23, 8, kMagenta, {4, 5, 6},
                {{IDD_NEWPROC_CUT_SIDE, IDC_CUTSIDE_COUNT_ICON}, {IDD_SET_CUT_SIDE, IDC_CUTSIDE_COUNT_ICON}});
    ExpectStrip(IDB_PATH_CORNERS, 62, 4, kMagenta, {0, 1, 2, 3},
                {{IDD_NEWPROC_PATH_TYPE, IDC_PATH_CORNER_ICON}, {IDD_SET_PATH_TYPE, IDC_PATH_CORNER_ICON}});
    ExpectStrip(IDB_CUTPARAM_ICONS, 18, 7, kMagenta, {0, 1, 2, 3, 4, 5, 6},
                {{IDD_NEWPROC_CUT_PARAM, 1247}, {IDD_SET_CUT_PARAM, 1259}});
    // The area windows' and the cutting-position page's tool buttons: area
    // edit, rotate, pan, zoom, fit, plan, front, the rotary views.
    ExpectStrip(IDB_AREA_TOOLS, 18, 11, kMagenta, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                {{IDD_NEWPROC_SURFACE, IDC_AREA_TOOL_EDIT},
                 {IDD_SET_SURF_AREA, IDC_AREA_FIT},
                 {IDD_XY_CUT_POSITION, IDC_CUTPOS_TOOL_EDIT},
                 {IDD_XY_CUT_POSITION, IDC_CUTPOS_TOOL_PAN},
                 {IDD_XY_CUT_POSITION, IDC_CUTPOS_TOOL_ZOOM},
                 {IDD_XY_CUT_POSITION, IDC_CUTPOS_TOOL_RESET}});
    ExpectStrip(IDB_CUTPOS_MOVED_STATE, 79, 2, 0xC0C0C0, {0, 1},
                {{IDD_XY_CUT_POSITION, IDC_CUTPOS_MOVED_STATE}});
    ExpectStrip(IDB_CUTPOS_FIT, 25, 1, kMagenta, {0}, {{IDD_XY_CUT_POSITION, IDC_CUTPOS_FIT}});
    ExpectStrip(IDB_CUTPOS_PICKER, 24, 1, kMagenta, {0}, {{IDD_XY_CUT_POSITION, IDC_CUTPOS_PICK_POSITION}});
    ExpectStrip(IDB_CUTPOS_HEAD, 28, 1, kTeal, {0}, {{IDD_XY_CUT_POSITION, IDC_CUTPOS_HEAD_PICTURE}});
    ExpectStrip(IDB_CUTPOS_POINTER, 7, 1, kMagenta, {0},
                {{IDD_XY_CUT_POSITION, IDC_CUTPOS_MOVE_UNIT_POINTER}, {IDD_XY_CUT_POSITION, IDC_CUTPOS_PICK_POINTER}});
    ExpectStrip(IDB_CUTPOS_PICK_POINTS, 47, 1, kTeal, {0}, {{IDD_XY_CUT_POSITION, IDC_CUTPOS_PICK_PICTURE}});
    // The height rows of the cylindrical and indexed surfacing windows, the
    // cylindrical windows' X and angle rows.
    ExpectStrip(IDB_CYL_HEIGHT_ICONS, 9, 2, kGreyMask, {0, 1},
                {{IDD_NEWPROC_SURF_CYL, IDC_CYL_START_HEIGHT_ICON},
                 {IDD_SET_ROUGH_AREA_CYL, IDC_CYL_END_HEIGHT_ICON},
                 {IDD_NEWPROC_SURF_INDEX, IDC_SURF_INDEX_START_ICON},
                 {IDD_SET_SURF_AREA_INDEX, IDC_SURF_INDEX_END_ICON}});
    ExpectStrip(IDB_CYL_FIELD_ICONS, 9, 4, kGreyMask, {0, 1, 2, 3},
                {{IDD_NEWPROC_SURF_CYL, IDC_CYL_X_LEFT_ICON},
                 {IDD_SET_SURF_AREA_CYL, IDC_CYL_X_RIGHT_ICON},
                 {IDD_NEWPROC_ROUGH_AREA_CYL, IDC_CYL_START_ANGLE_ICON},
                 {IDD_SET_FINISH_AREA_CYL, IDC_CYL_END_ANGLE_ICON}});
    // The cut progress list: done, current and to-come rows; the list's
    // rows are as high as the mark is wide.
    for (unsigned id : {static_cast<unsigned>(IDB_STEP_DONE), static_cast<unsigned>(IDB_STEP_CURRENT),
                        static_cast<unsigned>(IDB_STEP_TODO)}) {
        ExpectStrip(id, 18, 1, 0xFFFFFF, {0}, {});
        EXPECT_EQ(18, FindResourcePicture(PictureKind::Bitmap, id)->image.height) << id;
    }
}

TEST_F(ProcessPictures, PagePicturesFitTheirControls) {
    for (unsigned id : {421u, 420u, 418u, 417u})  // flat kinds
        ExpectPicture(id, {{IDD_NEWPROC_TYPE, IDC_NEWPROC_TYPE_PICTURE}});
    for (unsigned id : {422u, 423u, 424u, 457u, 456u, 455u, 454u})  // cylindrical and indexed kinds
        ExpectPicture(id, {{IDD_NEWPROC_TYPE_CYL, IDC_NEWPROC_TYPE_PICTURE}});
    ExpectPicture(IDB_CUTSIDE_PICTURE,
                  {{IDD_NEWPROC_CUT_SIDE, IDC_CUTSIDE_PICTURE}, {IDD_SET_CUT_SIDE, IDC_CUTSIDE_PICTURE}});
    for (unsigned id : {320u, 321u, 322u, 323u, 324u})  // square, ball, radius, conical, drill
        ExpectPicture(id, {{IDD_NEWPROC_TOOL, IDC_TOOL_PICTURE}, {IDD_SET_TOOL, IDC_TOOL_PICTURE}});
    for (unsigned id :
         {static_cast<unsigned>(IDB_PATH_SCAN), static_cast<unsigned>(IDB_PATH_UNIDIRECTIONAL),
          static_cast<unsigned>(IDB_PATH_CONTOUR), static_cast<unsigned>(IDB_PATH_SPIRAL),
          static_cast<unsigned>(IDB_PATH_CYL_AXIAL), static_cast<unsigned>(IDB_PATH_CYL_CIRCUMFERENTIAL)})
        ExpectPicture(id, {{IDD_NEWPROC_PATH_TYPE, IDC_PATH_PICTURE}, {IDD_SET_PATH_TYPE, IDC_PATH_PICTURE}});
    ExpectPicture(IDB_CUTPARAM_PICTURE,
                  {{IDD_NEWPROC_CUT_PARAM, IDC_CUTPARAM_PICTURE}, {IDD_SET_CUT_PARAM, IDC_CUTPARAM_PICTURE}});
    ExpectPicture(IDB_AREA_HEADING,
                  {{IDD_NEWPROC_SURFACE, IDC_AREA_PICTURE}, {IDD_SET_SURF_AREA, IDC_AREA_PICTURE}});
    ExpectPicture(IDB_DEPTH_HEADING,
                  {{IDD_NEWPROC_SURFACE, IDC_DEPTH_PICTURE}, {IDD_SET_SURF_AREA, IDC_DEPTH_PICTURE}});
    // The cylindrical and hole windows' group headings.
    for (unsigned id : std::initializer_list<unsigned>{IDD_NEWPROC_SURF_CYL, IDD_NEWPROC_ROUGH_AREA_CYL,
                                                       IDD_NEWPROC_FINISH_AREA_CYL, IDD_SET_SURF_AREA_CYL,
                                                       IDD_SET_ROUGH_AREA_CYL, IDD_SET_FINISH_AREA_CYL}) {
        ExpectPicture(IDB_CYL_AREA_HEADING, {{id, IDC_AREA_PICTURE}});
        ExpectPicture(IDB_CYL_DEPTH_HEADING, {{id, IDC_DEPTH_PICTURE}});
        if (id != IDD_NEWPROC_SURF_CYL && id != static_cast<unsigned>(IDD_SET_SURF_AREA_CYL))
            ExpectPicture(IDB_CYL_ANGLE_HEADING, {{id, IDC_CYL_ANGLE_PICTURE}});
    }
    ExpectPicture(IDB_DRILL_POSITION,
                  {{IDD_NEWPROC_DRILL, IDC_DRILL_POSITION_PICTURE}, {IDD_SET_DRILL, IDC_DRILL_POSITION_PICTURE}});
    ExpectPicture(IDB_DRILL_DEPTH,
                  {{IDD_NEWPROC_DRILL, IDC_DRILL_DEPTH_PICTURE}, {IDD_SET_DRILL, IDC_DRILL_DEPTH_PICTURE}});
}

TEST_F(ProcessPictures, PatternBrushesAndCursorsOfThePreviews) {
    // Stipple patterns: 8 x 8, white see-through, some ink in each.
    for (unsigned id : {IDB_CUTPOS_TABLE, IDB_CUTPOS_SLOPE, IDB_CUTPOS_MODEL, IDB_CUTPOS_FORM,
                        IDB_CUTPOS_SLOPE_GREY, IDB_CUTPOS_MODEL_GREY, IDB_CUTPOS_FORM_GREY}) {
        SCOPED_TRACE(id);
        const CResourcePicture* pattern = FindResourcePicture(PictureKind::Bitmap, id);
        ASSERT_NE(nullptr, pattern);
        ASSERT_EQ(8, pattern->image.width);
        ASSERT_EQ(8, pattern->image.height);
        int ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ink += pattern->image.Rgb(x, y) != 0xFFFFFF;
        EXPECT_GE(ink, 4);
        EXPECT_LE(ink, 32);  // at most half: the boxes below stay readable
    }
    // The area's move cursor and the head/marker/hole cursor: transparent
    // around the figure, the hot spot on it.
    for (unsigned id :
         {static_cast<unsigned>(IDC_AREA_MOVE_CURSOR), static_cast<unsigned>(IDC_CURSOR_MOVE_HEAD)}) {
        SCOPED_TRACE(id);
        const CResourcePicture* cursor = FindResourcePicture(PictureKind::Cursor, id);
        ASSERT_NE(nullptr, cursor);
        EXPECT_EQ(32, cursor->image.width);
        EXPECT_EQ(0, cursor->image.Alpha(0, 0));
        EXPECT_EQ(255, cursor->image.Alpha(cursor->hotX, cursor->hotY));
    }
}

}  // namespace
