// The cutting-position dialogs in real windows (run under xvfb-run): the
// "X and Y Directions" page drives the head through the fake printer and
// places the head with the corner picker, the "Z Direction" page shows the
// workpiece height, the rotary wizard walks to Finish and the cylindrical
// dialog's radius button.

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "app/bar/IconPickers.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "app/wx/WxResources.h"
#include "dialogs/setup/CutPositionFixture.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/ModelSheetFixture.h"
#include "dialogs/setup/RotaryCutPositionSheet.h"
#include "dialogs/setup/ToolUpHeightCylDlg.h"
#include "dialogs/setup/gui/SheetWxDriver.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/ShownDialog.h"
#include "support/wx/WxEnvironment.h"

namespace cut_position_wx_test {

namespace {

// Real dialogs run modally here while a queued script sends them clicks, typed values and focus
// changes. DoModal blocks the test, so the script is queued first, copies what it sees into locals
// captured by reference, and ends the dialog through a button. The expectations then compare those
// locals and the dialog's own members. Head moves are observed as jobs in the fixture's fake
// printer system, and the message sink has to stay empty throughout.
class CutPositionWxTest : public ::testing::Test {
protected:
    // The environment check stands first because the picture installation and the dialogs need a
    // running toolkit. The printer is added before a dialog exists, so a head move has somewhere
    // to go and shows up in printers.jobs.
    void SetUp() override {
        REQUIRE_WX();
        InstallWxResourcePictures();
        printers.AddPrinter("Mill on USB", true);
    }

    CutPositionWorld world;
    FakePrinterSystem printers;
    // Holds a reference to printers, so it has to be declared after it: members are destroyed in
    // reverse order, and the scope ends while the fake system is still alive.
    FakePrinterSystemScope printerScope{printers};
    RecordingMessageSink sink;
};

std::string Label(CWnd& page, int id) {
    wxWindow* control = Child(page, id);
    return control ? control->GetLabel().ToStdString() : std::string("<none>");
}

// Pixels of the window that are near the colour (r, g, b).
int CountInk(wxWindow* window, int r, int g, int b) {
    // A pixel counts when each channel is less than 40 away from the wanted one. For the table's
    // 0x80, 0x80, 0x00 that means red and green from 89 to 167 and blue from 0 to 39.
    const wxImage image = GrabWindow(window).ConvertToImage();
    int ink = 0;
    for (int j = 0; j < image.GetHeight(); ++j)
        for (int i = 0; i < image.GetWidth(); ++i)
            ink += std::abs(image.GetRed(i, j) - r) < 40 && std::abs(image.GetGreen(i, j) - g) < 40 &&
                   std::abs(image.GetBlue(i, j) - b) < 40;
    return ink;
}

// The sheet as the part fills it: a model 40 x 60 x 30 with its origin
// at (50, 40) on a table of 300 x 200 x 100.
void Fill(CManualCutPositionSheet& sheet) {
    TBox<double> box(0.0);
    box.min = CVector(-10.0, -20.0, -30.0);
    box.max = CVector(30.0, 40.0, 0.0);
    box.valid = 1;
    const MachineSpec spec;
    // The two pages keep their own copies of the machine's data, so both are filled from the same
    // MachineSpec; otherwise they would describe different tables.
    for (auto* series : {&sheet.m_xyPage.m_machineSeries, &sheet.m_zPage.m_machineSeries})
        *series = spec.series;
    sheet.m_xyPage.m_workArea = sheet.m_zPage.m_workArea = spec.work;
    sheet.m_xyPage.m_resolution = sheet.m_zPage.m_resolution = spec.resolution;
    sheet.m_xyPage.m_modelBox = sheet.m_zPage.m_modelBox = box;
    // The frame is the model box grown by 5 on each side (-10 - 5 = -15, 40 + 5 = 45), and the
    // slope rectangle below is the box grown by 10.
    sheet.m_xyPage.m_frameRect = sheet.m_zPage.m_frameRect = tagRECT2D(-15, -25, 35, 45);
    sheet.m_xyPage.m_slopeRect = sheet.m_zPage.m_slopeRect = tagRECT2D(-20, -30, 40, 50);
    sheet.m_xyPage.m_modelPosition = CVector(50, 40, 0);
    // The tool starts away from the model's centre, which lies at (60, 50) on the table, so a pick
    // of the centre has to change both coordinates.
    sheet.m_xyPage.m_toolPosition = CVector(100, 80, 0);
    sheet.m_xyPage.m_movementUnit = 0.1;
    tagCUTPOSPROCESS roughing;
    roughing.name = "Roughing";
    roughing.kind = 2;
    roughing.corner1 = CVector(-10, -20, -30);
    roughing.corner2 = CVector(30, 40, 0);
    sheet.m_processViews = {roughing};
}

// A modal pop-up other than the sheet: the corner picker.
wxDialog* OtherModal(wxWindow* sheetWindow) {
    // Walks the toolkit's list of top-level windows and takes the first modal dialog that is not
    // the sheet. The result is null while no pop-up is open, so callers check it.
    for (wxWindow* top : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(top);
        if (dialog && dialog != sheetWindow && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

TEST_F(CutPositionWxTest, XYPageMovesTheHeadAndPlacesItWithThePicker) {
    // The picker is installed before the sheet runs and removed after it. An ASSERT inside the
    // script leaves only the script's lambda, so the removal further down is still reached.
    InstallCutPositionCornerPicker();
    CManualCutPositionSheet sheet;
    Fill(sheet);
    size_t afterMove = 0, afterDoubleClick = 0;
    int black = 0, table = 0, movedAfterPick = -1, pickerNearButton = 0;
    CVector picked;
    const int result = RunSheetInWx(sheet, [&](wxDialog* window) {
        CXYCutPositionPage& page = sheet.m_xyPage;
        ClickButton(Child(page, IDC_CUTPOS_MOVE));
        afterMove = printers.jobs.size();

        // A double-click on the tool marker, queued like the system's.
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        ASSERT_NE(nullptr, preview);
        // The marker's pixel comes from the preview's own projection, so the test does not depend
        // on the window's size. The click lands 3 pixels right and 3 up of it, which the page must
        // still accept as a hit.
        const POINT t = page.m_preview->WorldToScreen(page.m_toolPosition);
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.m_x = t.x + 3;
        click.m_y = t.y - 3;
        click.SetEventObject(preview);
        // QueueEvent takes ownership of a heap event, hence the clone of the local one. Processing
        // the pending events right after delivers it before the jobs are counted.
        preview->GetEventHandler()->QueueEvent(click.Clone());
        wxTheApp->ProcessPendingEvents();
        afterDoubleClick = printers.jobs.size();

        // Forces the outstanding repaint, so the pixels counted next show the current state.
        preview->Update();
        black = CountInk(preview, 0, 0, 0);           // the model box's pen
        table = CountInk(preview, 0x80, 0x80, 0x00);  // the table's pen
        EXPECT_FALSE(SaveScreenshot(window, "cut_position_xy_page").empty());

        // The picker opens below the button; a release on the centre cell
        // puts the head over the model's centre without moving it.
        wxWindow* button = Child(page, IDC_CUTPOS_PICK_POSITION);
        // Queued before the click because the click opens the picker's own modal loop and returns
        // only when that loop ends. The lambda runs inside the nested loop, while the locals it
        // refers to are still alive.
        wxTheApp->CallAfter([&, window, button] {
            wxDialog* picker = OtherModal(window);
            ASSERT_NE(nullptr, picker);
            // Where it stands once the window manager has framed it: until
            // then the toolkit may report no place at all.
            EXPECT_TRUE(wxtest::WaitManaged(picker));
            const wxRect anchor = button->GetScreenRect();
            const wxPoint at = picker->GetPosition();
            // Both places are in screen coordinates: the picker's top left corner must lie within
            // 8 pixels of the button's bottom right corner, across and down.
            pickerNearButton =
                std::abs(at.x - anchor.GetRight()) < 8 && std::abs(at.y - anchor.GetBottom()) < 8;
            EXPECT_FALSE(SaveScreenshot(picker, "cut_position_corner_picker").empty());
            wxWindow* cells = picker->FindWindow(1208);
            ASSERT_NE(nullptr, cells);
            // The y is 1 + 96 + 11 = 108: four rows of 24 are passed and the point falls about the
            // middle of the fifth. The left button is given as up, as it is at the moment of a
            // release.
            Mouse(cells, wxEVT_LEFT_UP, 12, 1 + 24 * 4 + 11, false);
        });
        ClickButton(button);
        picked = page.m_toolPosition;
        movedAfterPick = page.m_moved;
        ClickButton(window->FindWindow(IDOK));
    });
    UninstallCutPositionCornerPicker();
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(1u, afterMove);
    // One job came from the Move button and one from the double-click. The count is still 2 at the
    // end, so the pick changed the tool position without sending a job.
    EXPECT_EQ(2u, afterDoubleClick);
    EXPECT_GT(black, 40) << "the model box";
    EXPECT_GT(table, 40) << "the machine table";
    EXPECT_EQ(1, pickerNearButton);
    EXPECT_EQ(60.0, picked.x);  // 50 + (-10 + 30) / 2
    EXPECT_EQ(50.0, picked.y);  // 40 + (-20 + 40) / 2
    EXPECT_EQ(0, movedAfterPick);
    EXPECT_EQ(2u, printers.jobs.size());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(CutPositionWxTest, ZPageShowsTheWorkpieceHeightAfterTheDepth) {
    CManualCutPositionSheet sheet;
    Fill(sheet);
    std::string before, after;
    int black = 0;
    const int result = RunSheetInWx(sheet, [&](wxDialog* window) {
        // SetActivePage returns 1 on success. The Z page has to be active before its controls are
        // looked up and used.
        ASSERT_EQ(1, sheet.SetActivePage(1));
        CZCutPositionPage& page = sheet.m_zPage;
        before = Label(page, IDC_CUTPOS_WORK_HEIGHT);
        auto* depth = dynamic_cast<wxTextCtrl*>(Child(page, IDC_CUTPOS_DEPTH));
        ASSERT_NE(nullptr, depth);
        depth->SetValue("2.5");
        // The typed depth is applied when the field loses the focus. Pending events are then run
        // so the label is read after the page has reacted.
        LeaveField(depth, Child(page, IDC_CUTPOS_TOOL_UP));
        wxTheApp->ProcessPendingEvents();
        after = Label(page, IDC_CUTPOS_WORK_HEIGHT);
        wxWindow* preview = Child(page, IDC_PREVIEW_FRAME);
        preview->Update();
        black = CountInk(preview, 0, 0, 0);
        EXPECT_FALSE(SaveScreenshot(window, "cut_position_z_page").empty());
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, result);
    // The model reaches from -30 to 0 in z, which gives 30; the depth of 2.5 is added on top and
    // gives 32.5.
    EXPECT_EQ("30", before);
    EXPECT_EQ("32.5", after);
    EXPECT_EQ(2.5, sheet.m_zPage.m_topEdgeDepth);
    EXPECT_GT(black, 40) << "the model box in the front view";
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(CutPositionWxTest, RotaryWizardOfFourSurfacesWalksToFinish) {
    CRotaryCutPositionSheet wizard;
    wizard.m_sheetMode = 4;
    wizard.m_workSizePage.m_modelSize = CVector(40, 30, 40);
    wizard.m_workSizePage.m_workSize = CVector(60, 50, 60);
    wizard.m_position90Page.m_resolution = 0.01;
    std::vector<unsigned> pages;
    const int result = RunSheetInWx(wizard, [&](wxDialog* window) {
        auto next = [&] {
            // Notes the page being left, before the click changes it. The last page is never left
            // through Next, so the script adds its id by hand.
            pages.push_back(wizard.GetActivePage()->GetDialogTemplateId());
            ClickButton(window->FindWindow(ID_WIZNEXT));
        };
        EXPECT_FALSE(SaveScreenshot(window, "rotary_wizard_work_size").empty());
        next();
        auto* z = dynamic_cast<wxTextCtrl*>(Child(wizard.m_position0Page, IDC_CUTPOS_STEP_Z));
        ASSERT_NE(nullptr, z);
        // The field is not left by a focus event here: the click on Next has to carry the typed
        // text into the page's member, as the checks of m_z show.
        z->SetValue("3000");
        EXPECT_FALSE(SaveScreenshot(window, "rotary_wizard_position").empty());
        next();
        auto* height = dynamic_cast<wxTextCtrl*>(Child(wizard.m_position90Page, IDC_CUTPOS_STEP_Z));
        ASSERT_NE(nullptr, height);
        height->SetValue("4500");
        EXPECT_FALSE(SaveScreenshot(window, "rotary_wizard_height").empty());
        next();
        pages.push_back(wizard.GetActivePage()->GetDialogTemplateId());
        EXPECT_FALSE(window->FindWindow(ID_WIZNEXT)->IsShown());
        EXPECT_FALSE(SaveScreenshot(window, "rotary_wizard_tool_up").empty());
        ClickButton(window->FindWindow(ID_WIZFINISH));
    });
    EXPECT_EQ(ID_WIZFINISH, result);
    EXPECT_EQ(
        (std::vector<unsigned>{IDD_WORK_SIZE, IDD_CUT_POSITION_0, IDD_CUT_POSITION_90, IDD_TOOL_UP_HEIGHT}),
        pages);
    EXPECT_EQ(3000, wizard.m_position0Page.m_z);
    EXPECT_EQ(4500, wizard.m_position90Page.m_z);
    // The script types no Y, so this value is the page's own result. At a resolution of 0.01,
    // -2000 steps are a distance of -20.
    EXPECT_EQ(-2000, wizard.m_position90Page.m_y);  // W 60, H 40, r 0.01, origin code 0
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(CutPositionWxTest, CylindricalDialogsRadiusButtonPutsTheToolOnTheCircle) {
    const auto model = MakeBoxGeometry(CVector(0, -15, -20), CVector(100, 15, 20));  // radius 25
    CToolUpHeightCylDlg dlg;
    dlg.m_toolUpHeight = 1.0;
    // The dialog gets a raw pointer, so the model is declared before it and outlives it.
    dlg.m_partGeometry = model.get();
    std::string shown, onCircle;
    bool ran = false;
    // RunSheetInWx takes a property sheet, so this plain dialog gets the same arrangement by hand:
    // queue the script, then block in DoModal.
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        Watchdog watchdog(window);
        shown = Text(dlg, IDC_CUTPOS_TOOL_UP_ROTARY);
        ClickButton(Child(dlg, IDC_CUTPOS_CIRCUMSCRIBED_RADIUS));
        onCircle = Text(dlg, IDC_CUTPOS_TOOL_UP_ROTARY);
        EXPECT_FALSE(SaveScreenshot(window, "tool_up_height_cylindrical").empty());
        ran = true;
        ClickButton(window->FindWindow(IDOK));
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(ran);
    // The box's corners lie sqrt(15 * 15 + 20 * 20) = 25 from the X axis, and the tool-up height
    // of 1 makes 26. The button sets the field to 25 itself, which leaves a height of 0 once OK
    // stores it.
    EXPECT_EQ("26", shown);
    EXPECT_EQ("25", onCircle);
    EXPECT_EQ(0.0, dlg.m_toolUpHeight);
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace

}  // namespace cut_position_wx_test
