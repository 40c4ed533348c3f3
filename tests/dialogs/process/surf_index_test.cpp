// Indexed surfacing: the page's area of the whole rotary form at the top of
// the part turned by the index angle, recomputed for another angle, the
// limits of the heights, and the dialog's start in pan.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "IndexedPart.h"
#include "LibraryWorld.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetSurfAreaIndexDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

class SurfIndex : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    void ShowPage(CPropertySheet& s, CPropertyPage& page) {
        ASSERT_EQ(1, s.SetActivePage(s.GetPageIndex(&page)));
    }

    LibraryWorld world;  // work area Z 155
    IndexedPart part;    // R 20; top 16 at 0 degrees, 12 at 90
    RecordingMessageSink sink;
};

TEST_F(SurfIndex, PageFollowsTheIndexAngle) {
    CNewProcSheet sheet(&part);
    sheet.m_rotary = 1;
    DefaultHeadlessBackend().QueueSheetScript([this](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        CNewProcSurfIndexPage& surf = wizard.m_surfIndexPage;
        ShowPage(s, surf);
        CHeadlessHost& page = *HeadlessHostOf(surf);
        // The whole form at the top (16): x -2.6..52.6, y -2..18, both heights 16.
        const struct {
            int id;
            const char* text;
        } fresh[] = {{IDC_AREA_X1, "-2.6"}, {IDC_AREA_Y1, "-2"},          {IDC_AREA_X2, "52.6"},
                     {IDC_AREA_Y2, "18"},   {IDC_SURF_INDEX_START, "16"}, {IDC_SURF_INDEX_END, "16"}};
        for (const auto& f : fresh)
            EXPECT_EQ(f.text, page.GetText(f.id)) << f.id;
        EXPECT_EQ(1, page.IsReadOnly(IDC_AREA_X1));
        EXPECT_EQ(0, page.IsReadOnly(IDC_SURF_INDEX_END));
        EXPECT_EQ(1, page.GetCheck(IDC_AREA_TOOL_PAN));

        // Typed values stay while the angle does.
        page.Click(IDC_SURF_AREA_SPECIFIED);
        page.Type(IDC_AREA_X1, "3");
        page.Type(IDC_SURF_INDEX_END, "10");
        ShowPage(s, wizard.m_toolPage);
        ShowPage(s, surf);
        EXPECT_EQ("3", page.GetText(IDC_AREA_X1));
        EXPECT_EQ("10", page.GetText(IDC_SURF_INDEX_END));

        // 0 to 90 and back: the area is the whole form again at each top,
        // also with a specified area.
        for (double angle : {90.0, 0.0}) {
            ShowPage(s, wizard.m_toolPage);
            wizard.m_cutSideIndexPage.m_indexAngle = angle;
            ShowPage(s, surf);
            const double top = angle == 90.0 ? 12.0 : 16.0;
            EXPECT_EQ(angle, surf.m_form.Preview()->m_rotationX);
            EXPECT_TRUE(surf.m_corner1.IsEqual(CVector(-1 - top / 10, -2, top)));
            EXPECT_TRUE(surf.m_corner2.IsEqual(CVector(51 + top / 10, 2 + top, top)));
            EXPECT_EQ(1, surf.m_areaKind);
        }
        s.EndDialog(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(SurfIndex, HeightsBetweenMinusTheRadiusAndTheWorkArea) {
    const struct {
        int field;
        const char* text;
        const char* message;  // empty: accepted
    } cases[] = {
        {IDC_SURF_INDEX_END, "-20", ""},
        {IDC_SURF_INDEX_END, "-20.01", "Please enter a number between -20.00 and 155.00."},
        {IDC_SURF_INDEX_START, "155.01", "Please enter a number between -20.00 and 155.00."},
        // The order names the start height first.
        {IDC_SURF_INDEX_END, "5.01", "Please enter a number between 5.01 and 155.00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingMessageSink messages;
        CSetSurfAreaIndexDlg dlg;
        dlg.m_areaKind = 1;
        dlg.m_corner1 = CVector(0, 0, 0);
        dlg.m_corner2 = CVector(10, 10, 5);
        dlg.m_sideGeometry = part.model.get();
        DefaultHeadlessBackend().QueueDialogScript([&c](CHeadlessHost& host) {
            // A specified area, yet the dialog starts in pan.
            EXPECT_EQ(1, host.GetCheck(IDC_AREA_TOOL_PAN));
            EXPECT_EQ(1, host.IsControlEnabled(IDC_AREA_TOOL_EDIT));
            host.Type(c.field, c.text);
            host.Click(IDOK);
            if (!host.IsEnded())
                host.Click(IDCANCEL);
        });
        const std::string expected = c.message;
        EXPECT_EQ(expected.empty() ? IDOK : IDCANCEL, dlg.DoModal());
        ASSERT_EQ(expected.empty() ? 0u : 1u, messages.Messages().size());
        if (!expected.empty()) {
            EXPECT_EQ(expected, messages.Messages()[0].request.text);
        }
    }
}

TEST_F(SurfIndex, DialogsFormAreaAtTheTurnedTop) {
    CSetSurfAreaIndexDlg dlg;
    dlg.m_areaKind = 1;
    dlg.m_corner1 = CVector(0, 0, 0);
    dlg.m_corner2 = CVector(10, 10, 5);
    dlg.m_indexAngle = 90.0;
    dlg.m_sideGeometry = part.model.get();
    dlg.m_formRectAt = [this](double z, tagRECT2D& out) {
        return part.GetFormRectAt(PROC_FORM_ROTARY, z, out);
    };
    DefaultHeadlessBackend().QueueDialogScript([&dlg](CHeadlessHost& host) {
        host.Click(IDC_SURF_AREA_SPECIFIED);
        EXPECT_EQ(AREA_TOOL_EDIT, dlg.m_form.Engine().GetToolMode());
        host.Click(IDC_SURF_AREA_FORM);
        EXPECT_EQ(AREA_TOOL_PAN, dlg.m_form.Engine().GetToolMode());
        EXPECT_EQ("12", host.GetText(IDC_SURF_INDEX_START));
        // Entering a height shows the front view, a corner the plan.
        host.Focus(IDC_SURF_INDEX_END);
        EXPECT_EQ(AREA_VIEW_FRONT, dlg.m_form.Engine().GetOrientation());
        host.Focus(IDC_AREA_X1);
        EXPECT_EQ(AREA_VIEW_PLAN, dlg.m_form.Engine().GetOrientation());
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(0, dlg.m_areaKind);
    EXPECT_TRUE(dlg.m_corner1.IsEqual(CVector(-2.2, -2, 12)));
    EXPECT_TRUE(dlg.m_corner2.IsEqual(CVector(52.2, 14, 12)));
}

}  // namespace
