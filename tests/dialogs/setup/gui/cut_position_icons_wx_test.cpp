// The "X and Y Directions" page of the cutting position in real windows
// (run under xvfb-run): its tool buttons, picker, Fit and the moved-state
// picture carry their icons, Move turns the picture to the moved state, and
// the preview draws the boxes with their pattern brushes. The screenshot is
// looked at by the developer.

#include <gtest/gtest.h>

#include <wx/anybutton.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/statbmp.h>

#include "ui/PreviewFrame.h"
#include "dialogs/setup/CutPositionFixture.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/gui/SheetWxDriver.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

int BitmapWidth(CWnd& page, int id) {
    wxWindow* window = Child(page, id);
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(window))
        return picture->GetBitmap().IsOk() ? picture->GetBitmap().GetWidth() : 0;
    if (auto* button = dynamic_cast<wxAnyButton*>(window))
        return button->GetBitmap().IsOk() ? button->GetBitmap().GetWidth() : 0;
    return -1;
}

TEST(CutPositionWx, IconsMovedStateAndPatternBoxesShow) {
    REQUIRE_WX();
    CutPositionWorld world;
    HeadMoveRecorder recorder;
    RecordingMessageSink sink;
    CManualCutPositionSheet sheet;
    CXYCutPositionPage& xy = sheet.m_xyPage;
    xy.m_machineSeries = 1;
    xy.m_workArea = CVector(300.0, 200.0, 100.0);
    xy.m_resolution = 0.025;
    xy.m_modelBox.min = CVector(-40.0, -30.0, -20.0);
    xy.m_modelBox.max = CVector(40.0, 30.0, 0.0);
    xy.m_modelBox.valid = 1;
    xy.m_frameRect = tagRECT2D(-50.0, -40.0, 50.0, 40.0);
    xy.m_slopeRect = tagRECT2D(-60.0, -50.0, 60.0, 50.0);
    xy.m_movementUnit = 1.0;
    int before = -1, after = -1;
    int tools[4] = {0, 0, 0, 0}, picker = 0, fit = 0;
    int head = 0, unitPointer = 0, pickPointer = 0, pickPoints = 0;
    long patternInk = 0;
    const int result = RunSheetInWx(sheet, [&](wxDialog* window) {
        // Drop-downs keep their one-line height; the template's 60 units
        // are the open list's.
        for (int id : {IDC_CUTPOS_PROCESS, IDC_CUTPOS_MOVE_UNIT}) {
            wxWindow* list = Child(xy, id);
            ASSERT_NE(nullptr, list);
            EXPECT_EQ(list->GetBestSize().y, list->GetSize().y) << id;
            EXPECT_LT(list->GetSize().y, list->GetParent()->ConvertDialogToPixels(wxSize(0, 30)).y) << id;
        }
        before = BitmapWidth(xy, IDC_CUTPOS_MOVED_STATE);
        const int ids[4] = {IDC_CUTPOS_TOOL_EDIT, IDC_CUTPOS_TOOL_PAN, IDC_CUTPOS_TOOL_ZOOM,
                            IDC_CUTPOS_TOOL_RESET};
        for (int i = 0; i < 4; ++i)
            tools[i] = BitmapWidth(xy, ids[i]);
        picker = BitmapWidth(xy, IDC_CUTPOS_PICK_POSITION);
        fit = BitmapWidth(xy, IDC_CUTPOS_FIT);
        head = BitmapWidth(xy, IDC_CUTPOS_HEAD_PICTURE);
        unitPointer = BitmapWidth(xy, IDC_CUTPOS_MOVE_UNIT_POINTER);
        pickPointer = BitmapWidth(xy, IDC_CUTPOS_PICK_POINTER);
        pickPoints = BitmapWidth(xy, IDC_CUTPOS_PICK_PICTURE);
        ClickButton(Child(xy, IDC_CUTPOS_MOVE));
        after = xy.m_moved;
        window->Refresh();
        window->Update();
        EXPECT_FALSE(SaveScreenshot(window, "cutting_position_xy_page").empty());
        // The slope box's orange diagonals, only drawn by its pattern.
        const wxImage image = GrabWindow(Child(xy, IDC_PREVIEW_FRAME)).ConvertToImage();
        for (int j = 0; j < image.GetHeight(); ++j)
            for (int i = 0; i < image.GetWidth(); ++i)
                patternInk +=
                    image.GetRed(i, j) == 0xFF && image.GetGreen(i, j) == 0x80 && image.GetBlue(i, j) == 0x40;
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(79, before);  // the moved-state picture: one cell of its strip
    EXPECT_EQ(1, after);
    EXPECT_EQ(1u, recorder.moves.size());
    for (int width : tools)
        EXPECT_EQ(18, width);
    EXPECT_EQ(24, picker);
    EXPECT_EQ(25, fit);
    // The head, both pointers and the picker's points: one cell each.
    EXPECT_EQ(28, head);
    EXPECT_EQ(7, unitPointer);
    EXPECT_EQ(7, pickPointer);
    EXPECT_EQ(47, pickPoints);
    EXPECT_GT(patternInk, 20);
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
