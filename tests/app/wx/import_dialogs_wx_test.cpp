// The model import option dialogs and the surface approximation dialog in
// real windows made from their templates (run under xvfb-run).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/AppContext.h"
#include "ui/ApproxSurfDlg.h"
#include "ui/ReadModelDlg.h"
#include "ui/XVLImpOptDlg.h"
#include "app/wx/WxResources.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/ShownDialog.h"
#include "support/wx/WxEnvironment.h"

namespace {

class ImportDialogsWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        InstallWxResourcePictures();
    }
    // IDOK is passed as the closing command, so after this call a test can look at the dialog's
    // members and see what was read back from the controls.
    static void RunShown(CDialog& dialog, const std::string& screenshot,
                         std::function<void(wxWindow*)> check) {
        RunDialogShown(dialog, screenshot, check, IDOK);
    }
    // The result is null both when no child has the id and when the child is of another class. The
    // expectation records the failure but does not return, so a caller that goes on to use several
    // controls asserts on them first.
    template <typename T>
    static T* Control(wxWindow* window, int id) {
        auto* control = dynamic_cast<T*>(window->FindWindow(id));
        EXPECT_NE(nullptr, control) << id;
        return control;
    }

    // Members are destroyed in reverse order, so the scope ends before the context it refers to.
    // Keep the context declared first.
    CAppContext m_context;
    CAppContextScope m_scope{m_context};
    RecordingMessageSink sink;
};

TEST_F(ImportDialogsWxTest, ReadModelShowsTheRoadAsARadioGroup) {
    CReadModelDlg dlg;
    // The road counts from zero over the radio group: 0 is the own reader and 1 is Rhino, so the
    // second button must be the one that is set.
    dlg.m_road = 1;
    RunShown(dlg, "read_model_dialog", [](wxWindow* window) {
        EXPECT_EQ("Read model data", static_cast<wxDialog*>(window)->GetTitle());
        auto* own = Control<wxRadioButton>(window, IDC_READMODEL_OWN);
        auto* rhino = Control<wxRadioButton>(window, IDC_READMODEL_RHINO);
        // A failed ASSERT returns from this lambda only. The dialog still gets closed and the
        // checks after RunShown still run.
        ASSERT_TRUE(own && rhino);
        EXPECT_FALSE(own->GetValue());
        EXPECT_TRUE(rhino->GetValue());
        EXPECT_EQ("Carvenna 4", own->GetLabel());
    });
    EXPECT_EQ(1, dlg.m_road);
}

TEST_F(ImportDialogsWxTest, XvlPropertiesFillsItsThreeLists) {
    CXVLImpOptDlg dlg;
    dlg.m_divisions = 6;
    dlg.m_tessellation = 4;
    dlg.m_tolerance = 0.05;
    RunShown(dlg, "xvl_properties_dialog", [](wxWindow* window) {
        // Each row gives a list's length and the text expected for the value set above. Divisions
        // 6 and tolerance 0.05 appear as numbers, while tessellation 4 appears as a name.
        const struct {
            int id;
            unsigned count;
            const char* selected;
        } lists[] = {
            {IDC_XVL_DIVIDE, 7, "6"}, {IDC_XVL_TESSELLATE, 5, "Analytic"}, {IDC_XVL_TOLERANCE, 14, "0.05"}};
        for (const auto& list : lists) {
            auto* choice = Control<wxChoice>(window, list.id);
            ASSERT_NE(nullptr, choice);
            EXPECT_EQ(list.count, choice->GetCount()) << list.id;
            EXPECT_EQ(list.selected, choice->GetStringSelection()) << list.id;
        }
        EXPECT_EQ("None", Control<wxChoice>(window, IDC_XVL_TOLERANCE)->GetString(0));
    });
    EXPECT_EQ(6, dlg.m_divisions);
    // The comparison is exact on purpose: a trip through the list's text must give back the very
    // same double.
    EXPECT_EQ(0.05, dlg.m_tolerance);
}

TEST_F(ImportDialogsWxTest, ApproximationWithTheAngleDisabledGreysItAndHidesItsPicture) {
    CApproxSurfDlg dlg;
    dlg.m_angleEnabled = 0;
    dlg.m_tolerance = 0.5;
    // Three decimals are more than the field shows, so 12.345 appears as 12.35 and the rounding
    // can be seen again in the member after OK.
    dlg.m_angleTolerance = 12.345;
    RunShown(dlg, "approximation_dialog_angle_disabled", [](wxWindow* window) {
        EXPECT_EQ("Convert Surface to Polygons", static_cast<wxDialog*>(window)->GetTitle());
        for (int id : {IDC_APPROX_TOLERANCE_LABEL, IDC_APPROX_TOLERANCE, IDC_APPROX_TOLERANCE_UNIT})
            EXPECT_TRUE(window->FindWindow(id)->IsEnabled()) << id;
        for (int id : {IDC_APPROX_ANGLE_LABEL, IDC_APPROX_ANGLE, IDC_APPROX_ANGLE_UNIT})
            EXPECT_FALSE(window->FindWindow(id)->IsEnabled()) << id;
        auto* tolerancePicture = Control<wxStaticBitmap>(window, IDC_APPROX_TOLERANCE_PICTURE);
        auto* anglePicture = Control<wxStaticBitmap>(window, IDC_APPROX_ANGLE_PICTURE);
        ASSERT_TRUE(tolerancePicture && anglePicture);
        EXPECT_TRUE(tolerancePicture->IsShown());
        EXPECT_TRUE(tolerancePicture->GetBitmap().IsOk());
        // The picture is hidden, not greyed like the label, field and unit of the angle.
        EXPECT_FALSE(anglePicture->IsShown());
        EXPECT_EQ("0.5", Control<wxTextCtrl>(window, IDC_APPROX_TOLERANCE)->GetValue());
        EXPECT_EQ("12.35", Control<wxTextCtrl>(window, IDC_APPROX_ANGLE)->GetValue());
        EXPECT_EQ("mm", Control<wxStaticText>(window, IDC_APPROX_TOLERANCE_UNIT)->GetLabel());
    });
    // The disabled angle is read back as displayed.
    EXPECT_EQ(12.35, dlg.m_angleTolerance);
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
