// The "Z Direction" page in the headless host: the heights it takes (range,
// grid, workpiece height), the model it shows where the "X and Y
// Directions" page put it, the process both pages show, and leaving the
// sheet with Esc from a field of either page.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/CutPositionFixture.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "support/RecordingMessageSink.h"
#include "view/preview/CutPositionViewScreen.h"

namespace cut_position_z_test {

namespace {

using Script = std::function<void(CManualCutPositionSheet&)>;

// Fills both pages as the part does (a model 30 mm high on the given
// machine) and runs the sheet with the script, then the button.
int RunSheet(CManualCutPositionSheet& sheet, const MachineSpec& spec, Script script, int button = IDOK) {
    // The model's top lies at Z 0 and its bottom at -30. That gives the height of 30 to which the
    // page adds the depth.
    TBox<double> box(0.0);
    box.min = CVector(-10.0, -20.0, -30.0);
    box.max = CVector(30.0, 40.0, 0.0);
    box.valid = 1;
    CXYCutPositionPage& xy = sheet.m_xyPage;
    xy.m_machineSeries = spec.series;
    xy.m_workArea = spec.work;
    xy.m_resolution = spec.resolution;
    xy.m_modelBox = box;
    CZCutPositionPage& z = sheet.m_zPage;
    z.m_machineSeries = spec.series;
    z.m_workArea = spec.work;
    z.m_resolution = spec.resolution;
    z.m_modelBox = box;
    // The frame lies 5 mm outside the model on each side and the slope 10 mm, so the three
    // outlines never coincide.
    z.m_frameRect = tagRECT2D(-15, -25, 35, 45);
    z.m_slopeRect = tagRECT2D(-20, -30, 40, 50);
    DefaultHeadlessBackend().QueueSheetScript([script, button](CPropertySheet& s) {
        auto& cut = static_cast<CManualCutPositionSheet&>(s);
        if (script)
            script(cut);
        // A script that has ended the sheet itself, with Enter or Esc, gets no further click.
        if (!s.IsEnded() && button)
            ClickSheetButton(s, button);
    });
    return sheet.DoModal();
}

// Page 1 is made the active one before its host is looked up, so a script can call this first
// thing. When the page is already active the tab is left alone, and nothing that hangs on a change
// of page happens twice.
CHeadlessHost& ZHost(CManualCutPositionSheet& sheet) {
    if (sheet.GetActiveIndex() != 1)
        sheet.HandleTab(1);
    return *HeadlessHostOf(sheet.m_zPage);
}

tagCUTPOSPROCESS Process(const char* name) {
    tagCUTPOSPROCESS p;
    p.name = name;
    return p;
}

}  // namespace

TEST(ZCutPositionPage, HeightsAreCheckedSnappedAndAddUpToTheWorkpiece) {
    struct Case {
        const char* name;
        double resolution;
        const char* depth;
        const char* toolUp;
        double storedDepth, storedToolUp;
        const char* shownHeight;  // static 1675 after the field lost the focus
        unsigned message;         // 0 none
    };
    // The shown height is 30 plus the stored depth, so 2.5 gives 32.5; the tool-up height does not
    // count in it. The range is checked before the snapping: 100.01 is 4000.4 steps and would snap
    // to 100, but it is refused and the depth stays 0.
    const Case cases[] = {
        {"defaults", 0.025, nullptr, nullptr, 0.0, 1.0, "30", 0},
        {"depth 2.5", 0.025, "2.5", nullptr, 2.5, 1.0, "32.5", 0},
        {"depth snapped down", 0.025, "1.01", nullptr, 1.0, 1.0, "31", 0},     // 40.4 steps
        {"tool-up snapped up", 0.025, nullptr, "2.013", 0.0, 2.025, "30", 0},  // 80.52 steps
        {"depth at the travel", 0.025, "100", nullptr, 100.0, 1.0, "130", 0},
        {"depth beyond the travel", 0.025, "100.01", nullptr, 0.0, 1.0, "30", 3032},
        {"negative tool-up", 0.025, nullptr, "-1", 0.0, 1.0, "30", 3032},
        {"no grid: kept as typed", 0.0, "1.01", "2.013", 1.01, 2.013, "31.01", 0},
    };
    for (const auto& c : cases) {
        MachineSpec spec;
        spec.resolution = c.resolution;
        CutPositionWorld world(spec);
        PrinterGuard guard;
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        std::string shown;
        double depth = -1.0, toolUp = -1.0;
        RunSheet(
            sheet, spec,
            [&](CManualCutPositionSheet& s) {
                CHeadlessHost& h = ZHost(s);
                // A null text leaves the field untouched, so its default is what gets compared.
                if (c.depth) {
                    h.Type(IDC_CUTPOS_DEPTH, c.depth);
                    // The depth is taken, and the height worked out again, when the field loses
                    // the focus.
                    h.Focus(IDC_CUTPOS_TOOL_UP);
                }
                // Read before the tool-up height is typed, as Enter may close the sheet.
                shown = h.GetText(IDC_CUTPOS_WORK_HEIGHT);
                if (c.toolUp) {
                    // Enter in the field: the page's exchange reads the text
                    // as typed, before the field reformats it.
                    h.Focus(IDC_CUTPOS_TOOL_UP);
                    h.Type(IDC_CUTPOS_TOOL_UP, c.toolUp);
                    // If Enter ends the sheet, the Cancel given to RunSheet is not clicked. If the
                    // sheet stays open, Cancel closes it.
                    h.PressKey(VK_RETURN);
                }
            },
            IDCANCEL);
        // Taken from the page after the sheet has closed, since Enter is the last thing the script
        // does.
        depth = sheet.m_zPage.m_topEdgeDepth;
        toolUp = sheet.m_zPage.m_toolUpHeight;
        EXPECT_NEAR(c.storedDepth, depth, 1e-12) << c.name;
        EXPECT_NEAR(c.storedToolUp, toolUp, 1e-12) << c.name;
        EXPECT_EQ(c.shownHeight, shown) << c.name;
        if (c.message) {
            ASSERT_EQ(1u, sink.Count()) << c.name;
            EXPECT_EQ(c.message, sink.Ids()[0]) << c.name;
        } else {
            EXPECT_EQ(0u, sink.Count()) << c.name;
        }
    }
}

TEST(ZCutPositionPage, ShowsTheModelWhereTheXYPagePutItAndTheSameProcess) {
    CutPositionWorld world;
    PrinterGuard guard;
    HeadMoveRecorder recorder;
    RecordingMessageSink sink;
    CManualCutPositionSheet sheet;
    sheet.m_processViews = {Process("Surfacing"), Process("Roughing"), Process("Finishing")};
    sheet.m_xyPage.m_modelPosition = CVector(5, 6, 7);
    sheet.m_zPage.m_topEdgeDepth = 2.5;
    CVector zModel, origin;
    TBox<double> modelBox(0.0);
    int zSelected = -1, zPreviewSelected = -1, xySelected = -1, sheetSelected = -1;
    const int result = RunSheet(sheet, MachineSpec(), [&](CManualCutPositionSheet& s) {
        CHeadlessHost* xy = HeadlessHostOf(s.m_xyPage);
        xy->Type(IDC_CUTPOS_TOOL_X, "120");
        xy->Type(IDC_CUTPOS_TOOL_Y, "80");
        // Makes the Y field give up its text before Fit uses the tool position.
        xy->Focus(IDC_CUTPOS_MODEL_X);
        xy->Click(IDC_CUTPOS_FIT);
        // Index 2 differs from the first entry, so the Z page cannot match it by simply starting
        // at the top.
        xy->Select(IDC_CUTPOS_PROCESS, 2);

        CHeadlessHost& z = ZHost(s);
        // The switch to the Z page has to carry over the model position that Fit has just set.
        zModel = s.m_zPage.m_modelPosition;
        zSelected = z.GetCurSel(IDC_CUTPOS_PROCESS);
        zPreviewSelected = s.m_zPage.m_preview->m_selectedProcess;
        // The preview's origin and box are read after a paint, so that they hold what is drawn and
        // not an earlier state.
        z.Dialog().HandlePaint(IDC_PREVIEW_FRAME);
        origin = s.m_zPage.m_preview->m_modelOrigin;
        modelBox = s.m_zPage.m_preview->m_modelBox;

        // The way back: a choice made on the Z page has to show on the XY page and in the sheet
        // once the tab changes.
        z.Select(IDC_CUTPOS_PROCESS, 1);
        s.HandleTab(0);
        xySelected = xy->GetCurSel(IDC_CUTPOS_PROCESS);
        sheetSelected = s.m_selectedProcess;
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(recorder.moves.empty());
    EXPECT_EQ(0u, sink.Count());
    // Fit put the part origin under the head; its height stays.
    EXPECT_EQ(120.0, zModel.x);
    EXPECT_EQ(80.0, zModel.y);
    EXPECT_EQ(7.0, zModel.z);
    // The front view lowers the model by the depth.
    EXPECT_EQ(120.0, origin.x);
    EXPECT_EQ(80.0, origin.y);
    EXPECT_EQ(7.0 - 2.5, origin.z);
    // The box is moved by the model position in X and Y: -10 + 120 = 110 and 40 + 80 = 120. In Z
    // it takes the depth alone, so -30 becomes -32.5 and 0 becomes -2.5, while the origin above
    // also carries the height of 7.
    EXPECT_EQ(110.0, modelBox.min.x);
    EXPECT_EQ(120.0, modelBox.max.y);
    EXPECT_EQ(-32.5, modelBox.min.z);
    EXPECT_EQ(-2.5, modelBox.max.z);
    EXPECT_EQ(2, zSelected);
    EXPECT_EQ(2, zPreviewSelected);
    EXPECT_EQ(1, xySelected);
    EXPECT_EQ(1, sheetSelected);
}

TEST(ManualCutPositionSheet, EscInAFieldLeavesWithoutTheFieldsMessage) {
    struct Case {
        const char* name;
        int page;
        int field;
    };
    const Case cases[] = {
        {"tool X on the XY page", 0, IDC_CUTPOS_TOOL_X},
        {"model Y on the XY page", 0, IDC_CUTPOS_MODEL_Y},
        {"depth on the Z page", 1, IDC_CUTPOS_DEPTH},
        {"tool-up height on the Z page", 1, IDC_CUTPOS_TOOL_UP},
    };
    for (const auto& c : cases) {
        CutPositionWorld world;
        PrinterGuard guard;
        RecordingMessageSink sink;
        CManualCutPositionSheet sheet;
        // Values other than the defaults, so that the check at the end can tell kept values from
        // reset ones.
        sheet.m_zPage.m_toolUpHeight = 4.0;
        sheet.m_xyPage.m_toolPosition = CVector(1, 2, 0);
        int apply = -1;
        const int result = RunSheet(
            sheet, MachineSpec(),
            [&](CManualCutPositionSheet& s) {
                apply = s.IsButtonVisible(ID_APPLY_NOW);
                // The Z page has to be opened first, while the XY page is the one the sheet starts
                // with.
                CHeadlessHost* h = c.page ? &ZHost(s) : HeadlessHostOf(s.m_xyPage);
                h->Focus(c.field);
                // Out of range for each of the four fields, so leaving the field in the ordinary
                // way would bring up the range message.
                h->Type(c.field, "99999");
                // Esc has to close the sheet by itself: the button passed to RunSheet is 0, so
                // nothing else would.
                h->PressKey(VK_ESCAPE);
            },
            0);
        EXPECT_EQ(IDCANCEL, result) << c.name;
        EXPECT_EQ(0u, sink.Count()) << c.name;
        // The sheet also records the cancel in its own flag, next to the result of DoModal.
        EXPECT_EQ(1, sheet.m_cancel) << c.name;
        EXPECT_EQ(0, apply) << c.name;
        // Both pages are checked whichever field was typed in, so the refused text may not have
        // reached either of these values.
        EXPECT_EQ(4.0, sheet.m_zPage.m_toolUpHeight) << c.name;
        EXPECT_EQ(1.0, sheet.m_xyPage.m_toolPosition.x) << c.name;
    }
}

}  // namespace cut_position_z_test
