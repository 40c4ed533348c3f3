// The Model sheet in real windows (run under xvfb-run): the pages in a
// book control, the size fields following each other when a field is left,
// Esc with a bad size, a drag on the rotary origin page and the whole road
// from an imported box to a model twice its size.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "app/wx/WxResources.h"
#include "dialogs/setup/ModelSheetFixture.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "dialogs/setup/gui/SheetWxDriver.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

// Model sheets are run modally with a script that types, leaves fields, clicks and drags, and the
// results are checked once the loop has ended. Most tests fill a sheet directly from a box
// geometry and inspect its pages' members. The last one goes through the project's edit command
// instead, so it has to find the open sheet among the top-level windows and then checks the model
// and its part. The message sink shows whether a dialog complained.
class ModelSheetWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        InstallWxResourcePictures();
    }
    static int Run(CModelSheet& sheet, std::function<void(wxDialog*)> script) {
        return RunSheetInWx(sheet, std::move(script));
    }

    RecordingMessageSink sink;
};

TEST_F(ModelSheetWxTest, SizePageFollowsTheRatioAndShowsThePreview) {
    ModelSheetWorld world(11);
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    sheet.m_sizePage.m_topSurface = 1;
    int pages = 0, previewInk = 0;
    std::string y, z;
    const int result = Run(sheet, [&](wxDialog* window) {
        auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetChildren().GetFirst()->GetData());
        pages = book ? static_cast<int>(book->GetPageCount()) : 0;
        CModelSizePage& page = sheet.m_sizePage;
        // Setting the text alone is not enough: the other sizes follow when the field is left.
        // Doubling X from 100 to 200 must turn 50 into 100 and 20 into 40.
        static_cast<wxTextCtrl*>(Child(page, IDC_MODEL_SIZE_X))->SetValue("200");
        LeaveField(Child(page, IDC_MODEL_SIZE_X), Child(page, IDC_MODEL_SIZE_Y));
        y = Text(page, IDC_MODEL_SIZE_Y);
        z = Text(page, IDC_MODEL_SIZE_Z);
        // A turn of the model shows in the preview; the picture is looked at.
        ClickRadio(Child(page, IDC_MODEL_TOP_1 + 2));
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        EXPECT_FALSE(SaveScreenshot(window, "model_sheet_size_page").empty());
        const wxImage image = GrabWindow(preview).ConvertToImage();
        // A rim of 2 pixels is left out on each side so that the preview's border is not counted.
        // Dark means below 64 in all three channels.
        for (int j = 2; j < image.GetHeight() - 2; ++j)
            for (int i = 2; i < image.GetWidth() - 2; ++i)
                previewInk +=
                    image.GetRed(i, j) < 64 && image.GetGreen(i, j) < 64 && image.GetBlue(i, j) < 64;
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(3, pages);
    EXPECT_EQ("100", y);
    EXPECT_EQ("40", z);
    EXPECT_GT(previewInk, 100) << "the outline of the model";
    // The third radio button stands for surface 3, counted from 1. The page's scale is in percent,
    // so twice the size reads 200 here.
    EXPECT_EQ(3, sheet.m_sizePage.m_topSurface);
    EXPECT_NEAR(200.0, sheet.m_sizePage.m_scale.x, 1e-6);
    EXPECT_NEAR(40.0, sheet.m_sizePage.m_size.y, 1e-6);  // the model's z now lies along Y
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(ModelSheetWxTest, OriginPointsStandOnThePictureOfTheBox) {
    ModelSheetWorld world;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    sheet.m_originPage.m_originCode = 1;
    // The page is chosen before the modal loop starts, so the sheet has to open on it.
    sheet.SetActivePage(1);
    const int result = Run(sheet, [&](wxDialog* window) {
        CModelOriginPage& page = sheet.m_originPage;
        wxWindow* picture = Child(page, IDC_MODEL_ORIGIN_PICTURE);
        auto* frontRight = dynamic_cast<wxRadioButton*>(Child(page, IDC_MODEL_ORIGIN_0 + 1));
        ASSERT_TRUE(picture && frontRight);
        // The radio buttons are children of the picture, so they are placed relative to it and
        // show on top of it.
        EXPECT_EQ(picture, frontRight->GetParent());
        EXPECT_TRUE(frontRight->GetValue());
        int pl, pt, pr, pb, l, t, r, b;
        // Both rectangles come from the same call and share its coordinates, so their differences
        // give the button's place within the picture: 140 from the left edge, and a centre 47
        // down, with 1 pixel allowed for rounding.
        page.GetHost()->GetControlRect(IDC_MODEL_ORIGIN_PICTURE, &pl, &pt, &pr, &pb);
        page.GetHost()->GetControlRect(IDC_MODEL_ORIGIN_0 + 1, &l, &t, &r, &b);
        EXPECT_EQ(140, l - pl);
        EXPECT_NEAR(47, (t + b) / 2 - pt, 1);
        EXPECT_FALSE(SaveScreenshot(window, "model_sheet_origin_page").empty());
        // The origin code is the button's distance from the first id: the fifth button gives code
        // 4, where the sheet started with 1.
        ClickRadio(Child(page, IDC_MODEL_ORIGIN_0 + 4));
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(4, sheet.m_originPage.m_originCode);
}

// A click on a tab shows its page: the toolkit's page switch is vetoed so
// that the sheet can leave its page first, and the sheet's change must not
// be undone with the vetoed switch.
TEST_F(ModelSheetWxTest, ClickedTabShowsItsPage) {
    ModelSheetWorld world;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    int selection = -1;
    bool radioOnPage = false;
    const int result = Run(sheet, [&](wxDialog* window) {
        auto* book = dynamic_cast<wxBookCtrlBase*>(window->GetChildren().GetFirst()->GetData());
        ASSERT_NE(nullptr, book);
        // What a click on the Origin tab does, from the toolkit's loop.
        wxTimer click;
        // SetSelection sends the page-changing events that a real click causes, which
        // ChangeSelection would not. The timer makes it run from the event loop and not from the
        // script itself.
        click.Bind(wxEVT_TIMER, [book](wxTimerEvent&) { book->SetSelection(1); });
        click.StartOnce(50);
        // Twenty rounds of at least 10 ms are 200 ms, well past the timer's 50, so the switch has
        // been asked for before the search begins.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        wxWindow* centre = nullptr;
        // The page may appear a little later, so it is polled for about a second at most and the
        // loop ends as soon as the button is found on the current page. A null result is reported
        // by the checks at the end.
        for (int i = 0; i < 100 && !centre; ++i) {
            wxTheApp->Yield(true);
            centre = book->GetCurrentPage()->FindWindow(IDC_MODEL_ORIGIN_0 + 4);
            if (!centre)
                wxMilliSleep(10);
        }
        selection = book->GetSelection();
        radioOnPage = centre != nullptr;
        if (centre)
            ClickRadio(centre);
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1, selection);
    EXPECT_TRUE(radioOnPage);
    EXPECT_EQ(4, sheet.m_originPage.m_originCode);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(ModelSheetWxTest, EscWithAnInvalidSizeClosesWithoutAMessage) {
    ModelSheetWorld world;
    const auto model = MakeBoxGeometry(CVector(0, 0, 0), CVector(100, 50, 20));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    const int result = Run(sheet, [&](wxDialog* window) {
        wxWindow* field = Child(sheet.m_sizePage, IDC_MODEL_SIZE_X);
        static_cast<wxTextCtrl*>(field)->SetValue("-5");
        // The key goes to the window as a character hook, ahead of the field. The focus loss sent
        // afterwards is what closing causes for a field in use; once the sheet is cancelled it
        // must not check the -5 and put up a message.
        PressKey(window, WXK_ESCAPE);
        LeaveField(field, nullptr);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(1, sheet.m_cancel);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(ModelSheetWxTest, DragOnTheRotaryOriginPageMovesTheMarkerAndTheFields) {
    ModelSheetWorld world(1, 1);
    const auto model = MakeBoxGeometry(CVector(0, -25, -10), CVector(100, 25, 10));
    CModelSheet sheet;
    world.Fill(sheet, *model);
    std::string before, after;
    int capturedDuringDrag = 0;
    const int result = Run(sheet, [&](wxDialog* window) {
        ASSERT_EQ(1, sheet.SetActivePage(1));
        CModelOrgCylPage& page = sheet.m_orgCylPage;
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        ASSERT_NE(nullptr, preview);
        before = Text(page, IDC_MODEL_OFFSET_Y);
        const wxSize size = preview->GetClientSize();
        // The box is centred on the X axis, so the drag starts in the middle of the preview, where
        // the marker is expected. It ends 24 pixels to the right and 16 up, in two steps like a
        // moving mouse.
        const int cx = size.x / 2, cy = size.y / 2;
        Mouse(preview, wxEVT_LEFT_DOWN, cx, cy, true);
        // Asked for while the button is down, since the capture belongs to the running drag.
        capturedDuringDrag = page.GetHost()->GetCapture();
        Mouse(preview, wxEVT_MOTION, cx + 12, cy - 8, true);
        Mouse(preview, wxEVT_MOTION, cx + 24, cy - 16, true);
        Mouse(preview, wxEVT_LEFT_UP, cx + 24, cy - 16, false);
        after = Text(page, IDC_MODEL_OFFSET_Y);
        EXPECT_FALSE(SaveScreenshot(window, "model_sheet_rotary_origin").empty());
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(IDC_PREVIEW_FRAME, capturedDuringDrag);
    EXPECT_NE(before, after);
    // The preview looks along X, so a drag can change Y and Z but must leave the X offset at
    // exactly 0.
    EXPECT_EQ(0.0, sheet.m_orgCylPage.m_offsets.x);
    EXPECT_NE(0.0, sheet.m_orgCylPage.m_offsets.y);
    EXPECT_NE(0.0, sheet.m_orgCylPage.m_offsets.z);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(ModelSheetWxTest, ImportedBoxAtTwoHundredPercentDoublesModelAndPart) {
    ModelWorld world;
    CModel& model = world.ImportBox(CVector(0, 0, 0), CVector(100, 50, 20));
    bool shown = false;
    wxTheApp->CallAfter([&] {
        // The sheet the command opened is the modal window.
        wxDialog* window = nullptr;
        // The command creates the sheet itself, so the test has no object to ask for its window
        // and looks for a modal dialog instead.
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (dialog && dialog->IsModal())
                window = dialog;
        }
        ASSERT_NE(nullptr, window);
        Watchdog watchdog(window);
        wxWindow* scale = window->FindWindow(IDC_MODEL_SCALE);
        wxWindow* x = window->FindWindow(IDC_MODEL_SIZE_X);
        ASSERT_TRUE(scale && x);
        // Switched to scale before typing, so that 200 is taken as a percentage and not as a
        // length.
        ClickRadio(scale);
        static_cast<wxTextCtrl*>(x)->SetValue("200");
        LeaveField(x, window->FindWindow(IDC_MODEL_SIZE_Y));
        ClickButton(window->FindWindow(IDOK));
        shown = true;
    });
    // The call blocks until the script has pressed OK, and its result of 1 reports the accepted
    // edit.
    EXPECT_EQ(1, world.project.EditModel());
    EXPECT_TRUE(shown);
    // The model keeps its scale as a factor, so 200 percent arrives as 2. The sizes follow: 20
    // becomes 40 in z, and the part's 50 becomes 100 in y.
    EXPECT_NEAR(2.0, model.m_scale.x, 1e-9);
    EXPECT_NEAR(2.0, model.m_scale.z, 1e-9);
    EXPECT_NEAR(200.0, model.m_size.x, 1e-6);
    EXPECT_NEAR(40.0, model.m_size.z, 1e-6);
    EXPECT_NEAR(100.0, model.m_partSize.y, 1e-6);
    EXPECT_TRUE(BoxNear(model.GetGeometry()->displayBox, MakeBox(CVector(0, 0, 0), CVector(200, 100, 40))));
    // Checked with an ASSERT because the current part is dereferenced right after. Its geometry
    // must have the same doubled box as the model's.
    ASSERT_EQ(1, model.GetPartCount());
    EXPECT_TRUE(BoxNear(model.GetCurrentPart()->GetPartModelGeometry()->displayBox,
                        MakeBox(CVector(0, 0, 0), CVector(200, 100, 40))));
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
