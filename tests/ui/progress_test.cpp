// The progress windows: percent label, bar arithmetic, cancel flags, owner
// handling, and the headless window that works without a display.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "ui/MyProgDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/UiDefs.h"
#include "platform/ProgressWindow.h"

namespace {

// Fixture for tests that share process-wide state: the headless backend's pump hook and failure
// setting, and the main window pointer. A test creates a dialog, drives it through its own methods
// or through its headless host, and reads label and bar back from that host. The two helpers
// therefore need a dialog whose Create has succeeded.
class ProgressTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test body early. Without it a hook that captured locals,
    // or the address of a stack window, would stay registered for the next test.
    void TearDown() override {
        DefaultHeadlessBackend().SetPumpHook(nullptr);
        DefaultHeadlessBackend().SetFailModeless(0);
        SetMainWnd(nullptr);
    }
    static std::string Percent(const CDialog& dlg, int id) { return HeadlessHostOf(dlg)->GetText(id); }
    static int BarPos(const CDialog& dlg, int id) {
        // No test expects -1, so a GetBar that leaves pos unwritten fails the comparison instead
        // of passing as 0.
        int pos = -1;
        HeadlessHostOf(dlg)->GetBar(id, nullptr, nullptr, &pos);
        return pos;
    }
};

TEST_F(ProgressTest, PercentLabelRoundsAndWraps) {
    struct Case {
        int lower, upper, position;
        const char* label;
    };
    // The percentage is rounded, then shown modulo 100 except at exactly 100: 2 of 3 is 66.7, so
    // 67%; 110 gives 10% and 200 gives 0%. An empty range gives -1%. The last row spans 2^32 - 1,
    // too wide for a 32-bit difference.
    const Case cases[] = {
        {0, 100, 37, "37%"},   {0, 3, 1, "33%"},
        {0, 3, 2, "67%"},      {5, 5, 5, "-1%"},
        {0, 100, 100, "100%"}, {0, 100, 110, "10%"},
        {0, 100, 250, "50%"},  {0, 100, 200, "0%"},
        {0, 100, 0, "0%"},     {INT_MIN, INT_MAX, INT_MAX, "100%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.label, ProgressPercentText(c.position, c.lower, c.upper))
            << c.lower << ".." << c.upper << " at " << c.position;
    }
    CMyProgDlg dlg(107);
    ASSERT_EQ(1, dlg.Create(nullptr, 1));
    EXPECT_EQ("Processing", HeadlessHostOf(dlg)->GetCaption());
    // The initial label has a blank before the sign; computed labels such as "33%" have none.
    EXPECT_EQ("0 %", Percent(dlg, IDC_MYPROG_PERCENT));
    dlg.SetRange(0, 3);
    // SetPos returns the position it replaces: 0 here, 1 on the next call.
    EXPECT_EQ(0, dlg.SetPos(1));
    EXPECT_EQ("33%", Percent(dlg, IDC_MYPROG_PERCENT));
    EXPECT_EQ(1, dlg.SetPos(2));
    EXPECT_EQ("67%", Percent(dlg, IDC_MYPROG_PERCENT));
    dlg.SetRange(5, 5);
    dlg.SetPos(5);
    EXPECT_EQ("-1%", Percent(dlg, IDC_MYPROG_PERCENT));
}

TEST_F(ProgressTest, StepItLabelsPreviousPlusStepAndWrapsTheBar) {
    CMyProgDlg dlg(107);
    ASSERT_EQ(1, dlg.Create(nullptr, 1));
    dlg.SetRange(0, 100);
    dlg.SetPos(0);
    EXPECT_EQ(10, dlg.SetStep(10));  // the control's default step was 10 already
    std::vector<std::string> labels;
    std::vector<int> previous;
    for (int i = 0; i < 11; ++i) {
        // StepIt returns the position before the step, while the label read next belongs to the
        // one after it. So previous[i] is 10 * i and labels[i] stands for 10 * (i + 1).
        previous.push_back(dlg.StepIt());
        labels.push_back(Percent(dlg, IDC_MYPROG_PERCENT));
    }
    EXPECT_EQ((std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}), previous);
    EXPECT_EQ("10%", labels.front());
    EXPECT_EQ("100%", labels[9]);
    EXPECT_EQ("10%", labels[10]);               // 110 shown modulo 100
    EXPECT_EQ(0, BarPos(dlg, IDC_MYPROG_BAR));  // the bar wrapped to its minimum
}

TEST_F(ProgressTest, SetProgressMovesOnlyWhenTheIntegerPositionChanges) {
    CMyProgDlg dlg(107);
    ASSERT_EQ(1, dlg.Create(nullptr, 1));
    dlg.SetRange(0, 100);
    dlg.SetPos(0);
    // Range 100 against a total of 1000 means ten units of work per position: 9 * 100 / 1000 is
    // cut to 0, and 10 is the first value to give 1.
    dlg.SetTotal(1000);
    for (int done = 0; done < 10; ++done) {
        EXPECT_EQ(1, dlg.SetProgress(done));
        EXPECT_EQ(0, BarPos(dlg, IDC_MYPROG_BAR));
    }
    EXPECT_EQ(1, dlg.SetProgress(10));
    EXPECT_EQ(1, BarPos(dlg, IDC_MYPROG_BAR));
    EXPECT_EQ("1%", Percent(dlg, IDC_MYPROG_PERCENT));
    // Large totals do not overflow the product (range x done).
    dlg.SetRange(0, 2000000000);
    dlg.SetTotal(2000000000);
    // The product is 2000000000 * 1500000000 = 3 * 10^18, which needs 64 bits. The return value 1
    // means "go on" and is not a position.
    EXPECT_EQ(1, dlg.SetProgress(1500000000));
    EXPECT_EQ(1500000000, BarPos(dlg, IDC_MYPROG_BAR));
    EXPECT_EQ("75%", Percent(dlg, IDC_MYPROG_PERCENT));
    // A zero total or an empty range is safe.
    dlg.SetTotal(0);
    EXPECT_EQ(1, dlg.SetProgress(5));
    dlg.SetRange(7, 7);
    dlg.SetTotal(10);
    EXPECT_EQ(1, dlg.SetProgress(5));
    EXPECT_EQ(0, dlg.WasCancelled());
}

TEST_F(ProgressTest, CancelIsOneShotForQueriesAndLastingForWasCancelled) {
    enum Way { kButton, kEsc, kCloseBox };
    for (Way way : {kButton, kEsc, kCloseBox}) {
        CMyProgDlg dlg(107);
        ASSERT_EQ(1, dlg.Create(nullptr, 1));
        CHeadlessHost& host = *HeadlessHostOf(dlg);
        EXPECT_EQ(0, dlg.IsCancelled());
        // The user acts while the computation pumps the messages.
        DefaultHeadlessBackend().SetPumpHook([&] {
            // The hook runs inside IsCancelled, while it pumps messages, so the user's action
            // arrives in the middle of the query.
            if (way == kButton)
                host.Click(IDCANCEL);
            if (way == kEsc)
                host.PressKey(VK_ESCAPE);
            if (way == kCloseBox)
                host.Close();
            // Removing the hook makes the action happen once. If it stayed, the second IsCancelled
            // would pump a new cancel and answer 1 again.
            DefaultHeadlessBackend().SetPumpHook(nullptr);
        });
        EXPECT_EQ(1, dlg.IsCancelled()) << way;
        EXPECT_EQ(0, dlg.IsCancelled()) << way;
        EXPECT_EQ(1, dlg.WasCancelled()) << way;
        EXPECT_EQ(1, dlg.HasWindow()) << way;  // the window stays open
        // The first IsCancelled used up the request, so SetProgress answers 1 although
        // WasCancelled stays set.
        EXPECT_EQ(1, dlg.SetProgress(50));
        EXPECT_EQ(1, dlg.WasCancelled());
        // Enter never closes it.
        host.PressKey(VK_RETURN);
        EXPECT_EQ(1, dlg.HasWindow());
    }
    // SetProgress answers the one-shot request.
    CMyProgDlg dlg(107);
    ASSERT_EQ(1, dlg.Create(nullptr, 1));
    DefaultHeadlessBackend().SetPumpHook([&] {
        HeadlessHostOf(dlg)->Click(IDCANCEL);
        DefaultHeadlessBackend().SetPumpHook(nullptr);
    });
    // Here SetProgress is the first to ask: it pumps the click, answers 0 and uses up the request,
    // so the next call answers 1.
    EXPECT_EQ(0, dlg.SetProgress(1));
    EXPECT_EQ(1, dlg.SetProgress(2));
}

TEST_F(ProgressTest, CancelNotAllowedHidesButtonAndCloseBoxButEscStillCounts) {
    CMyProgDlg dlg(107);
    ASSERT_EQ(1, dlg.Create(nullptr, 0));
    CHeadlessHost& host = *HeadlessHostOf(dlg);
    EXPECT_EQ(0, host.IsControlVisible(IDCANCEL));
    EXPECT_EQ(0, host.HasSystemMenu());
    // The hidden button takes no click, so the cancel seen below comes from Esc.
    EXPECT_EQ(0, host.Click(IDCANCEL));
    host.PressKey(VK_ESCAPE);
    EXPECT_EQ(1, dlg.WasCancelled());

    CMyProgDlg allowed(107);
    ASSERT_EQ(1, allowed.Create(nullptr, 1));
    EXPECT_EQ(1, HeadlessHostOf(allowed)->IsControlVisible(IDCANCEL));
    EXPECT_EQ(1, HeadlessHostOf(allowed)->HasSystemMenu());
}

TEST_F(ProgressTest, OwnerIsDisabledWhileTheWindowExistsAndOnlyReenabledByItsDisabler) {
    CWnd mainWnd;
    CWnd child(&mainWnd, 1);
    SetMainWnd(&mainWnd);
    {
        // The owner of a child parent is its top-level window.
        CMyProgDlg dlg(107);
        // Create climbs from child to mainWnd and disables only that window; the child's own flag
        // stays 1.
        ASSERT_EQ(1, dlg.Create(&child, 1));
        EXPECT_EQ(0, mainWnd.IsWindowEnabled());
        EXPECT_EQ(1, child.IsWindowEnabled());
        dlg.Destroy();
        EXPECT_EQ(1, mainWnd.IsWindowEnabled());
        EXPECT_EQ(0, dlg.HasWindow());
        // Without a window the operations only keep their values.
        EXPECT_EQ(0, dlg.SetPos(10));
        // StepIt answers 0 and not the 10 passed just before, since there is no bar to report a
        // previous position.
        EXPECT_EQ(0, dlg.StepIt());
    }
    {
        // Without a parent the main window is the owner; deleting destroys.
        auto dlg = std::make_unique<CMyProgDlg>(107);
        IProgress* progress = dlg.get();
        ASSERT_EQ(1, progress->Create(nullptr));
        EXPECT_EQ(0, mainWnd.IsWindowEnabled());
        // release() gives up ownership so that the destructor runs here and its effect on the
        // owner can be checked inside the block.
        delete dlg.release();
        EXPECT_EQ(1, mainWnd.IsWindowEnabled());
    }
    {
        // An owner that was disabled already stays disabled.
        mainWnd.EnableWindow(0);
        CMyProgDlg dlg(107);
        ASSERT_EQ(1, dlg.Create(nullptr, 1));
        // The dialog notes whether it did the disabling itself. Here it did not, so Destroy must
        // leave the owner alone.
        EXPECT_EQ(0, dlg.IsOwnerDisabled());
        dlg.Destroy();
        EXPECT_EQ(0, mainWnd.IsWindowEnabled());
        mainWnd.EnableWindow(1);
    }
    {
        // A window that cannot be made leaves the owner enabled.
        DefaultHeadlessBackend().SetFailModeless(1);
        CMyProgDlg dlg(107);
        EXPECT_EQ(0, dlg.Create(nullptr, 1));
        EXPECT_EQ(1, mainWnd.IsWindowEnabled());
        EXPECT_EQ(0, dlg.SetPos(3));
        EXPECT_EQ(0, dlg.IsCancelled());
        // The failure setting is still on, so this second dialog class meets the same failed
        // creation.
        CProgressDlg small;
        EXPECT_EQ(0, small.Create(nullptr));
        EXPECT_EQ(1, mainWnd.IsWindowEnabled());
    }
}

TEST_F(ProgressTest, KernelProgressWindowThroughTheFactory) {
    CWnd mainWnd;
    SetMainWnd(&mainWnd);
    // The factory is process-wide, so the old one is kept and put back at the end.
    ProgressWindowFactory previous = SetProgressWindowFactory(&CreateProgressDlgWindow);
    {
        std::unique_ptr<IProgressWindow> window = CreateProgressWindow(0);
        auto* dlg = dynamic_cast<CProgressDlg*>(window.get());
        ASSERT_NE(nullptr, dlg);
        ASSERT_EQ(1, window->Create(nullptr));
        CHeadlessHost& host = *HeadlessHostOf(*dlg);
        EXPECT_EQ("Processing", host.GetCaption());
        EXPECT_EQ(" 0 %", host.GetText(IDC_PROGRESS_PERCENT));
        EXPECT_EQ(0, mainWnd.IsWindowEnabled());
        window->SetTextId(107);
        EXPECT_EQ("Processing", host.GetText(IDC_PROGRESS_TEXT));
        window->SetText("Copying mesh");
        EXPECT_EQ("Copying mesh", host.GetText(IDC_PROGRESS_TEXT));
        window->SetRange(0, 4);
        // Range 0 to 4 with step 1: the position goes from 0 to 1, which is 25%, and the old
        // position 0 is returned.
        EXPECT_EQ(0, window->StepIt());  // step 1
        EXPECT_EQ("25%", host.GetText(IDC_PROGRESS_PERCENT));
        EXPECT_EQ(1, window->SetPos(3));
        EXPECT_EQ("75%", host.GetText(IDC_PROGRESS_PERCENT));
        // This click comes before the query and not during its pump; the request waits until
        // IsCancelled asks.
        host.Click(IDCANCEL);
        EXPECT_EQ(1, window->IsCancelled());
        EXPECT_EQ(0, window->IsCancelled());
        EXPECT_EQ(1, dlg->HasWindow());
    }
    EXPECT_EQ(1, mainWnd.IsWindowEnabled());
    SetProgressWindowFactory(previous);
}

TEST_F(ProgressTest, SixteenBitRangeAtInitThenFullRange) {
    CMyProgDlg dlg(0);
    dlg.SetRange(0, 100000);  // before the window: stored only
    ASSERT_EQ(1, dlg.Create(nullptr, 1));
    EXPECT_EQ("", HeadlessHostOf(dlg)->GetCaption());  // caption id 0: empty
    int lower = -1, upper = -1;
    HeadlessHostOf(dlg)->GetBar(IDC_MYPROG_BAR, &lower, &upper, nullptr);
    EXPECT_EQ(100000 & 0xFFFF, upper);
    // SetRange returns the old range packed in one int, lower bound in the low word and upper in
    // the high word. The old upper bound is 100000 - 65536 = 34464; shifted by 16 it passes
    // INT_MAX, hence the shift in uint32_t.
    int previousRange = dlg.SetRange(0, 100000);
    EXPECT_EQ(static_cast<int>(static_cast<uint32_t>(100000 & 0xFFFF) << 16), previousRange);
    EXPECT_EQ(0, dlg.SetPos(75000));
    EXPECT_EQ("75%", HeadlessHostOf(dlg)->GetText(IDC_MYPROG_PERCENT));
}

}  // namespace
