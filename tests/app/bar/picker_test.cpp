// The icon pickers: cells, where the window drops, and what a release
// chooses, run modally through the headless dialog backend.

#include <gtest/gtest.h>

#include "app/bar/IconPickers.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"

namespace {

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterIconPickerTemplates();
        DefaultHeadlessBackend().ClearScripts();
    }
    void TearDown() override { DefaultHeadlessBackend().ClearScripts(); }

    // Runs the picker with the mouse doing what act does; the modal result.
    template <class Picker, class Act>
    int Run(Picker& picker, Act act) {
        DefaultHeadlessBackend().QueueDialogScript([&picker, act](CHeadlessHost& host) {
            EXPECT_EQ(IDC_PICKER_CELLS, host.GetCapture());  // held from the start
            act(picker);
            if (host.IsEnded()) {
                EXPECT_EQ(0, host.GetCapture());
            }
        });
        return picker.DoModal();
    }

    const CBarRect anchor{100, 200, 130, 227};
};

TEST_F(PickerTest, CellsAreTwentyFourPixelsApart) {
    CSelCutSideCountDlg picker(&anchor, nullptr);
    struct Case {
        int x, y, cell;
    } cases[] = {
        {1, 1, 0},   {23, 23, 0}, {12, 24, -1}, {12, 25, 1},  {12, 47, 1}, {12, 48, -1},
        {12, 49, 2}, {12, 90, 3}, {0, 12, -1},  {24, 12, -1}, {12, 0, -1}, {12, 97, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell, picker.CellAt(c.x, c.y)) << c.x << "," << c.y;
    CSelMoveToolPositionDlg positions(&anchor, nullptr);
    EXPECT_EQ(4, positions.CellAt(12, 110));
    EXPECT_EQ(-1, positions.CellAt(12, 121));
}

TEST_F(PickerTest, ReleaseInACellChoosesAndOutsideCancels) {
    struct Case {
        MouseAction action;
        int y;
        int result;
        int count;
    } cases[] = {
        {MouseAction::LButtonUp, 12, IDOK, 1},      {MouseAction::LButtonUp, 36, IDOK, 2},
        {MouseAction::RButtonUp, 60, IDOK, 4},  // the right button chooses too
        {MouseAction::LButtonUp, 84, IDOK, 1},  // the unseen fourth cell keeps 1
        {MouseAction::LButtonUp, 140, IDCANCEL, 1}, {MouseAction::RButtonUp, -30, IDCANCEL, 1},
    };
    for (const Case& c : cases) {
        CSelCutSideCountDlg picker(&anchor, nullptr);
        picker.m_result = 1;
        const int result = Run(picker, [&c](CSelCutSideCountDlg& p) {
            p.HandleMouse(MouseAction::MouseMove, IDC_PICKER_CELLS, 12, 36);
            p.HandleMouse(c.action, IDC_PICKER_CELLS, 12, c.y);
        });
        EXPECT_EQ(c.result, result) << c.y;
        EXPECT_EQ(c.count, picker.m_result) << c.y;
    }
    CSelMoveToolPositionDlg positions(&anchor, nullptr);
    EXPECT_EQ(IDOK, Run(positions, [](CSelMoveToolPositionDlg& p) {
                  p.HandleMouse(MouseAction::LButtonUp, IDC_PICKER_CELLS, 5, 100);
              }));
    EXPECT_EQ(4, positions.m_result);
}

TEST_F(PickerTest, HighlightFollowsThePointerAndWindowDropsFromTheAnchor) {
    CSelCutSideCountDlg picker(&anchor, nullptr);
    int x = 0, y = 0;
    Run(picker, [&](CSelCutSideCountDlg& p) {
        EXPECT_EQ(0, p.GetHighlight());  // before the pointer moves
        p.GetHost()->GetWindowOrigin(&x, &y);
        p.HandleMouse(MouseAction::MouseMove, IDC_PICKER_CELLS, 12, 55);
        EXPECT_EQ(2, p.GetHighlight());
        p.HandleMouse(MouseAction::MouseMove, IDC_PICKER_CELLS, 40, 12);  // outside: stays
        EXPECT_EQ(2, p.GetHighlight());
        p.HandleMouse(MouseAction::LButtonUp, IDC_PICKER_CELLS, 40, 12);
    });
    EXPECT_EQ(100, x);  // the anchor's left and bottom
    EXPECT_EQ(227, y);
    CSelMoveToolPositionDlg positions(&anchor, nullptr);
    Run(positions, [&](CSelMoveToolPositionDlg& p) {
        p.GetHost()->GetWindowOrigin(&x, &y);
        p.HandleMouse(MouseAction::LButtonUp, IDC_PICKER_CELLS, 99, 99);
    });
    EXPECT_EQ(130, x);  // the anchor's right and bottom
    EXPECT_EQ(227, y);
}

TEST_F(PickerTest, PaintRaisesTheHighlightedCell) {
    CSelCutSideCountDlg picker(&anchor, nullptr);
    const CBarImage image = picker.Paint(26, 100);
    // Cell 0 (1, 1, 24, 24): light top and left, shadow bottom and right.
    EXPECT_EQ(kBarButtonHighlight, image.At(5, 1));
    EXPECT_EQ(kBarButtonHighlight, image.At(1, 5));
    EXPECT_EQ(kBarButtonShadow, image.At(5, 23));
    EXPECT_EQ(kBarButtonShadow, image.At(23, 5));
    // Cell 1 is not raised: no frame at its top line.
    EXPECT_NE(kBarButtonHighlight, image.At(12, 25));
}

}  // namespace
