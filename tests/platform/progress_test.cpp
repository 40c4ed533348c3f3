#include <gtest/gtest.h>

#include <climits>

#include "platform/ProgressMath.h"
#include "platform/ProgressWindow.h"
#include "support/ScriptedProgress.h"
#include "support/ScriptedProgressWindow.h"

namespace {

TEST(ProgressMath, MulDivRoundsAndNeverOverflows) {
    struct Case {
        // The result is a*b/c, with halves rounded away from zero: -5*3/2 = -7.5 gives -8. The
        // product needs more than 32 bits, as INT_MAX*INT_MAX/INT_MAX shows. A zero divisor or a
        // result outside int gives -1, which is also a valid quotient, so callers cannot tell the
        // two apart.
        int a, b, c, expected;
    } cases[] = {
        {1, 100, 3, 33},      {2, 100, 3, 67},
        {37, 100, 100, 37},   {1, 1, 2, 1},  // half rounds up
        {-1, 1, 2, -1},       {-5, 3, 2, -8},
        {5, -3, 2, -8},       {7, 0, 3, 0},
        {1, 1, 0, -1},        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 2, 1, -1},  {INT_MIN, 1, 1, INT_MIN},
        {INT_MIN, -1, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(ProgressMath, PositionAndPercent) {
    // Expected is lower + done*(upper-lower)/total, cut off rather than rounded: 999 of 1000 gives
    // 99, so the bar is full only when the work is done.
    struct Position {
        int lower, upper, done, total, expected;
    } positions[] = {
        {0, 100, 9, 1000, 0},
        {0, 100, 10, 1000, 1},
        {0, 100, 999, 1000, 99},
        {0, 100, 1000, 1000, 100},
        {10, 20, 1, 3, 13},
        {0, 100, 5, 0, 0},
        {7, 9, 5, 0, 7},       // no total: stays at the start
        {0, -100, 1, 3, -33},  // truncated toward zero
        // byte offsets of a large file: the 32-bit product would overflow
        {0, 2000000000, 1500000000, 2000000000, 1500000000},
        {0, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const Position& p : positions)
        EXPECT_EQ(ProgressPosition(p.lower, p.upper, p.done, p.total), p.expected)
            << p.lower << ".." << p.upper << " " << p.done << "/" << p.total;

    // Unlike the position, the percentage is rounded: 2 of 3 gives 67. An empty range gives -1,
    // and 110 shows that nothing is clamped. From INT_MIN to INT_MAX the width itself no longer
    // fits an int.
    struct Percent {
        int position, lower, upper, expected;
    } percents[] = {
        {37, 0, 100, 37},
        {1, 0, 3, 33},
        {2, 0, 3, 67},
        {5, 5, 5, -1},
        {110, 0, 100, 110},
        {INT_MAX, INT_MIN, INT_MAX, 100},
        {INT_MIN, INT_MIN, INT_MAX, 0},
    };
    for (const Percent& p : percents)
        EXPECT_EQ(ProgressPercent(p.position, p.lower, p.upper), p.expected) << p.position;
}

TEST(ProgressMath, ScaleFitsFileSizesIntoTheBar) {
    struct Case {
        // A total above INT_MAX is halved until it fits, and values shrink by the same factor. 5
        // GiB needs two halvings, from 5<<30 to 5<<28, so the half-way value 5<<29 becomes 5<<27.
        uint64_t total, value;
        int upper, pos;
    } cases[] = {
        {0, 0, 0, 0},
        {1000, 250, 1000, 250},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {uint64_t(INT_MAX) + 1, uint64_t(INT_MAX) + 1, 1 << 30, 1 << 30},
        {5ull << 30, 5ull << 29, 5 << 28, 5 << 27},  // a 5 GiB file half read
        {1000, 5000, 1000, 1000},                    // past the end: clamped
        {UINT64_MAX, UINT64_MAX, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        CProgressScale scale(c.total);
        EXPECT_EQ(scale.Upper(), c.upper) << c.total;
        EXPECT_EQ(scale.Pos(c.value), c.pos) << c.total;
        EXPECT_GE(scale.Upper(), 0);
    }
}

TEST(ScriptedProgress, CancelsFromTheScriptedQueryOn) {
    ScriptedProgress progress(3);
    progress.Create(nullptr);
    progress.SetRange(0, 100);
    progress.SetTotal(1000);
    EXPECT_EQ(progress.SetProgress(9), 1);   // query 1: position stays 0
    EXPECT_EQ(progress.SetProgress(10), 1);  // query 2: moves to 1
    // WasCancelled reports what earlier queries found and is not counted as one; otherwise the
    // next call would be query 4.
    EXPECT_EQ(progress.WasCancelled(), 0);
    EXPECT_EQ(progress.IsCancelled(), 1);  // query 3
    // The answer is now 0, but the bar still moves: 500*100/1000 = 50.
    EXPECT_EQ(progress.SetProgress(500), 0);
    EXPECT_EQ(progress.WasCancelled(), 1);
    EXPECT_EQ(progress.Positions(), (std::vector<int>{1, 50}));
    EXPECT_EQ(progress.Queries(), 4);
    progress.Destroy();
    EXPECT_TRUE(progress.Destroyed());
}

TEST(ScriptedProgress, KeepsTheBarsBookkeeping) {
    ScriptedProgress progress;
    EXPECT_EQ(progress.SetRange(5, 5), (100 << 16) | 0);  // previous range 0..100, packed
    EXPECT_EQ(progress.SetProgress(3), 1);                // total 100 over an empty range: no move
    progress.SetTotal(0);
    EXPECT_EQ(progress.SetProgress(7), 1);  // a zero total is safe: the bar goes to its start
    EXPECT_EQ(progress.StepIt(), 5);        // empty range: wraps to its start
    EXPECT_EQ(progress.Pos(), 5);

    progress.SetRange(0, 100);
    progress.SetPos(0);
    EXPECT_EQ(progress.SetStep(10), 10);
    // Ten steps of 10 reach 100 exactly, which does not wrap. The next step would give 110 and
    // comes round to 10, not to 0; StepIt returns the position before the step.
    for (int i = 0; i < 10; ++i)
        progress.StepIt();
    EXPECT_EQ(progress.Pos(), 100);
    EXPECT_EQ(progress.StepIt(), 100);
    EXPECT_EQ(progress.Pos(), 10);  // passed the end: wrapped
    EXPECT_EQ(progress.WasCancelled(), 0);
    // One step on the empty range, ten in the loop and one past the end.
    EXPECT_EQ(progress.CountOf("StepIt"), 12);
}

TEST(ScriptedProgressWindow, FactoryHandsOutRecordedWindowsAndRestoresTheDefault) {
    {
        ScopedProgressWindowFactory factory(2);
        {
            std::unique_ptr<IProgressWindow> window = CreateProgressWindow(0);
            EXPECT_EQ(window->Create(nullptr), 1);
            window->SetTextId(107);
            window->SetRange(0, 3);
            EXPECT_EQ(window->SetPos(2), 0);
            EXPECT_EQ(window->IsCancelled(), 0);
            // Returns the old position 2 and moves on by one to 3.
            EXPECT_EQ(window->StepIt(), 2);
            EXPECT_EQ(window->IsCancelled(), 1);  // the press is seen once
            EXPECT_EQ(window->IsCancelled(), 0);
        }
        // The window is already gone here; its log belongs to the factory and can still be read.
        ASSERT_EQ(factory.Count(), 1u);
        const ProgressWindowLog& log = factory.Window(0);
        EXPECT_TRUE(log.created);
        EXPECT_TRUE(log.destroyed);
        EXPECT_EQ(log.text, "Processing");
        EXPECT_EQ(log.positions, (std::vector<int>{2, 3}));
        EXPECT_EQ(log.queries, 3);
    }
    {
        ScopedProgressWindowFactory failing(0, true);
        auto window = CreateProgressWindow(107);
        EXPECT_EQ(window->Create(nullptr), 0);
        EXPECT_EQ(window->SetPos(4), 0);  // no window: the previous position is not reported
        EXPECT_EQ(failing.Window(0).captionId, 107u);
    }
    // Without a factory: the window-less default never cancels.
    auto headless = CreateProgressWindow();
    headless->SetRange(0, 10);
    // Twenty steps run well past the upper end of 10, without Create having been called.
    for (int i = 0; i < 20; ++i)
        headless->StepIt();
    EXPECT_EQ(headless->IsCancelled(), 0);
}

}  // namespace
