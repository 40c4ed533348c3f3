// The modeling-form sheet in real windows (run under xvfb-run): its four
// pages, a drag of the D1 line in the depth preview, and the cutting area.

#include <gtest/gtest.h>

#include <string>

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/image.h>

#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "app/wx/WxResources.h"
#include "dialogs/setup/ModelFrameFixture.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "dialogs/setup/gui/SheetWxDriver.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"
#include "view/preview/PreviewVariants.h"

namespace model_frame_sheet_wx_test {

namespace {

// The modeling-form sheet runs in its modal loop while a script turns its pages, drags a line or
// clicks a button, and reads fields, labels and preview pixels into locals. After OK has ended the
// loop, the tests compare those locals with the sheet's depths, so both the display and the stored
// result are covered. The part is a fake one with a known box, from which the expected numbers
// follow. Pages have to be made active before their controls are used.
class ModelFrameSheetWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        InstallWxResourcePictures();
    }

    FrameWorld world;
    RecordingMessageSink sink;
};

std::string Label(CWnd& page, int id) {
    wxWindow* control = Child(page, id);
    return control ? control->GetLabel().ToStdString() : std::string("<none>");
}

// Pixels of the preview that are near the colour (r, g, b).
int CountInk(wxWindow* preview, int r, int g, int b) {
    // Near means less than 60 away in each channel: pure red is matched by red above 195 with
    // green and blue below 60. Red and blue lines therefore cannot be counted for each other.
    const wxImage image = GrabWindow(preview).ConvertToImage();
    int ink = 0;
    for (int j = 0; j < image.GetHeight(); ++j)
        for (int i = 0; i < image.GetWidth(); ++i)
            ink += std::abs(image.GetRed(i, j) - r) < 60 && std::abs(image.GetGreen(i, j) - g) < 60 &&
                   std::abs(image.GetBlue(i, j) - b) < 60;
    return ink;
}

TEST_F(ModelFrameSheetWxTest, DragTheFirstDepthAndReadTheCuttingArea) {
    FakeFramePart part(CVector(0, 0, 0), CVector(100, 30, 40), 2);
    CModelFrameSheet sheet(&part);
    sheet.m_autoMargin = 0;
    // With the automatic margin off, these values are used as they stand. The first two margins
    // are 0 and the others 5, which makes the width on the last page 5 + 100 + 5 = 110.
    for (int i = 0; i < FRAME_MARGIN_COUNT; ++i)
        sheet.m_margins[i] = i < 2 ? 0.0 : 5.0;
    // The part is 40 high, so depths of 25 and 20 overlap by 25 + 20 - 40 = 5. Dragging D1 up
    // makes it smaller and the overlap with it.
    sheet.m_depths[FRAME_TOP] = 25;
    sheet.m_depths[FRAME_BOTTOM] = 20;
    int pages = 0, captured = 0, red = 0, blue = 0;
    std::string before, after, overlap, width, depth;
    const int result = RunSheetInWx(sheet, [&](wxDialog* window) {
        auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetChildren().GetFirst()->GetData());
        pages = book ? static_cast<int>(book->GetPageCount()) : 0;
        ASSERT_EQ(1, sheet.SetActivePage(1));
        CFrameDepthPage& page = sheet.m_depthPage;
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        ASSERT_NE(nullptr, preview);
        before = Text(page, IDC_FRAME_D1);
        // The D1 line lies 25 below the top of the part; drag it 6 pixels up
        // (about 2.5 mm: the part is 100 wide across some 230 pixels).
        const int x = preview->GetClientSize().x / 2;
        // The top is at z 40, so the line stands at 40 - 25 = 15. Only the y of the projected
        // point is used; the x is the middle of the preview.
        const int y = page.m_preview->WorldToScreen(CVector(100, 30, 15)).y;
        Mouse(preview, wxEVT_LEFT_DOWN, x, y, true);
        // Read between press and release, because the capture is expected only for the time of the
        // drag.
        captured = page.GetHost()->GetCapture();
        Mouse(preview, wxEVT_MOTION, x, y - 3, true);
        Mouse(preview, wxEVT_MOTION, x, y - 6, true);
        Mouse(preview, wxEVT_LEFT_UP, x, y - 6, false);
        after = Text(page, IDC_FRAME_D1);
        overlap = Label(page, IDC_FRAME_OVERLAP);
        preview->Update();
        red = CountInk(preview, 255, 0, 0);
        blue = CountInk(preview, 0, 0, 255);
        EXPECT_FALSE(SaveScreenshot(window, "model_frame_depth_page").empty());
        // The labels are read after the drag and after the info page has become active, so they
        // belong to the changed sheet.
        ASSERT_EQ(1, sheet.SetActivePage(3));
        width = Label(sheet.m_infoPage, IDC_FRAME_INFO_WIDTH);
        depth = Label(sheet.m_infoPage, IDC_FRAME_INFO_DEPTH);
        EXPECT_FALSE(SaveScreenshot(window, "model_frame_info_page").empty());
        ASSERT_EQ(1, sheet.SetActivePage(0));
        EXPECT_FALSE(SaveScreenshot(window, "model_frame_margin_page").empty());
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(4, pages);
    EXPECT_EQ(IDC_PREVIEW_FRAME, captured);
    EXPECT_EQ("25", before);
    EXPECT_NE(before, after);
    const double d1 = std::stod(after);
    // The exact depth depends on the preview's size in pixels, so only a range is checked: 6
    // pixels at 100 / 230 each are about 2.6, which gives roughly 22.4.
    EXPECT_LT(d1, 25.0);
    EXPECT_GT(d1, 20.0);
    // The sheet must store exactly the number its field shows, with no hidden digits left over
    // from the mouse position.
    EXPECT_EQ(d1, sheet.m_depths[FRAME_TOP]);
    EXPECT_NE("5", overlap);
    EXPECT_GT(red, 50) << "the D1 line across the preview";
    EXPECT_GT(blue, 50) << "the D2 line";
    EXPECT_EQ("110", width);
    EXPECT_EQ("40", depth);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(ModelFrameSheetWxTest, CylinderDepthPageShowsItsCircle) {
    FrameWorld rotary({6.0, 1, 1, 20.0});
    FakeFramePart part(CVector(0, -18, -24), CVector(100, 18, 24), 1, 1);
    CModelFrameSheet sheet(&part);
    // With the rotary flag set, the page at index 1 is the cylinder's depth page instead of the
    // flat one.
    sheet.m_rotary = 1;
    sheet.m_depths[FRAME_TOP] = 5;
    std::string shown;
    int red = 0;
    const int result = RunSheetInWx(sheet, [&](wxDialog* window) {
        ASSERT_EQ(1, sheet.SetActivePage(1));
        CFrameDepthCylPage& page = sheet.m_depthCylPage;
        // The sheet starts with a depth of 5, so the 19 read afterwards can only come from this
        // button. The part's corners lie sqrt(18 * 18 + 24 * 24) = 30 from the X axis, so that
        // depth stays short of the axis.
        ClickButton(Child(page, IDC_FRAME_CYL_MAXIMUM));
        shown = Text(page, IDC_FRAME_CYL_DEPTH);
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        preview->Update();
        red = CountInk(preview, 255, 0, 0);
        EXPECT_FALSE(SaveScreenshot(window, "model_frame_cylinder_depth").empty());
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ("19", shown);
    EXPECT_GT(red, 20) << "the circle at R - D";
    EXPECT_EQ(19.0, sheet.m_depths[FRAME_TOP]);
}

}  // namespace

}  // namespace model_frame_sheet_wx_test
