// The path type page and dialog: the code a choice of radio, direction and
// start corner gives, the enable rules, and the page's fall-back when the
// kind no longer offers the chosen type.

#include <gtest/gtest.h>

#include <functional>

#include "FakeProcessPart.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/SetPathTypeDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

// Checks how the path type controls turn into one code and back. The dialog tests set the kind and
// mode as members, operate the controls in a script and read the code after OK. The wizard test
// changes the kind on another page and checks what the path type page makes of it. The two behave
// differently on options that no longer apply: the dialog keeps them, the page clears them.
class PathType : public ::testing::Test {
protected:
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }
    RecordingMessageSink sink;
};

// Scan lines give 1 plus the direction entry, so X+Y (entry 2) is 3. Up cut and down cut give 21
// and 22 for a spiral, 31 and 32 for a contour. Unidirectional codes run from 11 to 14 and depend
// on direction and start corner, but cylindrical work ignores the corner: circumferential from the
// upper right gives 13, where flat Y work gives 14.
TEST_F(PathType, ChoicesGiveTheirCodes) {
    struct Case {
        const char* what;
        int kind;
        int cylindrical;
        int radio;
        int combo;  // the direction or sense combo of the radio
        int entry;
        int corner;  // entry of the start-corner combo
        int expected;
    } cases[] = {
        {"surfacing X", 1, 0, IDC_PATH_SCAN, IDC_PATH_SCAN_DIR, 0, 0, 1},
        {"surfacing X+Y", 1, 0, IDC_PATH_SCAN, IDC_PATH_SCAN_DIR, 2, 0, 3},
        {"unidirectional Y upper right", 2, 0, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 1, 3, 14},
        {"unidirectional Y lower left", 2, 0, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 1, 0, 13},
        {"unidirectional X lower right", 2, 0, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 0, 1, 12},
        {"unidirectional X upper left", 3, 0, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 0, 2, 11},
        {"cylindrical circumferential", 2, 1, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 1, 3, 13},
        {"cylindrical axial", 2, 1, IDC_PATH_UNIDIRECTIONAL, IDC_PATH_UNI_DIR, 0, 1, 11},
        {"cylindrical scan circumferential", 3, 1, IDC_PATH_SCAN, IDC_PATH_SCAN_DIR, 1, 0, 2},
        {"contour down cut", 3, 0, IDC_PATH_CONTOUR, IDC_PATH_CONTOUR_SENSE, 1, 0, 32},
        {"spiral up cut", 3, 0, IDC_PATH_SPIRAL, IDC_PATH_SPIRAL_SENSE, 0, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSetPathTypeDlg dlg;
        dlg.m_kind = c.kind;
        dlg.m_cylindrical = c.cylindrical;
        DefaultHeadlessBackend().QueueDialogScript([&c](CHeadlessHost& host) {
            // Surfacing and cylindrical work offer neither contours nor a spiral.
            const int contour = c.kind != 1 && !c.cylindrical;
            EXPECT_EQ(contour, host.IsControlEnabled(IDC_PATH_CONTOUR));
            EXPECT_EQ(contour && c.kind == 3, host.IsControlEnabled(IDC_PATH_SPIRAL));
            // Cylindrical work has no combined X+Y direction, so the list is one entry shorter.
            EXPECT_EQ(c.cylindrical ? 2 : 3, host.GetCount(IDC_PATH_SCAN_DIR));
            // The radio comes first because the combos of the radios that are not chosen are
            // disabled. A result of 1 also proves that the kind offers this type.
            ASSERT_EQ(1, host.Click(c.radio));
            host.Select(c.combo, c.entry);
            // Selected even for types whose code does not use it, since the corner is stored
            // separately, as the entry plus one.
            host.Select(IDC_PATH_START_CORNER, c.corner);
            host.Click(IDOK);
        });
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.expected, dlg.m_pathType);
        EXPECT_EQ(c.corner + 1, dlg.m_startCorner);
    }
}

TEST_F(PathType, DialogShowsTheProcessValuesAndKeepsDisabledOptions) {
    CSetPathTypeDlg dlg;
    dlg.m_kind = 3;
    dlg.m_pathType = 22;
    dlg.m_startCorner = 4;
    dlg.m_outlineOnly = 1;
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        EXPECT_EQ(1, host.GetCheck(IDC_PATH_SPIRAL));
        // Code 22 is split back into the spiral radio and the second entry of its sense list.
        EXPECT_EQ("Down Cut", host.GetItemText(IDC_PATH_SPIRAL_SENSE, host.GetCurSel(IDC_PATH_SPIRAL_SENSE)));
        EXPECT_EQ(1, host.IsControlEnabled(IDC_PATH_SPIRAL_SENSE));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_PATH_SCAN_DIR));
        // Corners count from 1 and picture cells from 0, so corner 4 shows cell 3.
        EXPECT_EQ(ImageCell(241, 62, 3), host.GetPicture(IDC_PATH_CORNER_ICON));
        EXPECT_EQ(317u, host.GetPicture(IDC_PATH_PICTURE));
        // Outline only does not apply to a spiral, yet the process has it set. The box is disabled
        // but stays checked, and OK hands the value back unchanged.
        EXPECT_EQ(0, host.IsControlEnabled(IDC_PATH_OUTLINE_ONLY));
        EXPECT_EQ(1, host.GetCheck(IDC_PATH_OUTLINE_ONLY));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(22, dlg.m_pathType);
    EXPECT_EQ(4, dlg.m_startCorner);
    EXPECT_EQ(1, dlg.m_outlineOnly);
}

TEST_F(PathType, WizardPageClearsOptionsAndFallsBackToScanLines) {
    FakeProcessPart part;
    CNewProcSheet sheet(&part);
    DefaultHeadlessBackend().QueueSheetScript([](CPropertySheet& s) {
        auto& wizard = dynamic_cast<CNewProcSheet&>(s);
        const int pathPage = s.GetPageIndex(&wizard.m_pathTypePage);
        // Finishing is the kind that offers both the contour and the spiral, which the steps below
        // need.
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_FINISHING);
        ASSERT_EQ(1, s.SetActivePage(pathPage));
        CHeadlessHost& page = *HeadlessHostOf(wizard.m_pathTypePage);
        EXPECT_EQ(0, wizard.m_pathTypePage.m_optimizedPitch);  // the first display clears it
        // This direction is remembered while other types are chosen; both returns to scan lines
        // below must give code 2 and not 1.
        page.Select(IDC_PATH_SCAN_DIR, 1);                     // Y
        page.Click(IDC_PATH_CONTOUR);
        EXPECT_EQ(1, page.IsControlEnabled(IDC_PATH_OUTLINE_ONLY));
        page.Click(IDC_PATH_OUTLINE_ONLY);
        page.Click(IDC_PATH_OPTIMIZED_PITCH);
        EXPECT_EQ(31, wizard.m_pathTypePage.m_pathType);
        EXPECT_EQ(1, wizard.m_pathTypePage.m_outlineOnly);
        // Leaving the contour has to clear its options in the members as well as in the boxes, or
        // the process would carry options its type does not have.
        page.Click(IDC_PATH_SCAN);
        EXPECT_EQ(2, wizard.m_pathTypePage.m_pathType);
        EXPECT_EQ(0, page.GetCheck(IDC_PATH_OUTLINE_ONLY));
        EXPECT_EQ(0, wizard.m_pathTypePage.m_outlineOnly);
        EXPECT_EQ(0, wizard.m_pathTypePage.m_optimizedPitch);

        page.Click(IDC_PATH_SPIRAL);
        EXPECT_EQ(21, wizard.m_pathTypePage.m_pathType);
        ASSERT_EQ(1, s.SetActivePage(0));
        // Roughing offers no spiral, so the stored 21 is no longer valid when the path page is
        // shown again.
        HeadlessHostOf(*s.GetActivePage())->Click(IDC_NEWPROC_ROUGHING);
        ASSERT_EQ(1, s.SetActivePage(pathPage));
        EXPECT_EQ(2, wizard.m_pathTypePage.m_pathType);  // the scan choice, Y
        EXPECT_EQ(1, page.GetCheck(IDC_PATH_SCAN));
        EXPECT_EQ(0, page.IsControlEnabled(IDC_PATH_SPIRAL));
    });
    sheet.DoModal();
    // The fall-back happens silently.
    EXPECT_EQ(0u, sink.Count());
}

}  // namespace
