// The draw thread's controller: start and stop storms, stop before start,
// while paused and by destruction, completions that are stale or outlive
// the controller, and the software engine rendering on the worker while
// the test thread (standing in for the user-interface thread) presents.
// scripts/test runs these under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "support/view/SoftViewRig.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using V3 = tagTVECTOR<float>;

// What a test procedure reports, reached through the request's view.
struct Probe : C3DGLView {
    std::atomic<int> started{0};
    std::atomic<int> sawAbort{0};
};

Probe* ProbeOf(CDrawThreadCtrl* c) {
    return static_cast<Probe*>(c->GetView());
}

// Draws until called off, like a long frame; posts nothing when aborted.
int SpinProc(CDrawThreadCtrl* c) {
    ProbeOf(c)->started = 1;
    while (!c->IsAborted())
        std::this_thread::yield();
    ProbeOf(c)->sawAbort = 1;
    c->Complete(0);
    return 1;
}

// Finishes at once.
int QuickProc(CDrawThreadCtrl* c) {
    ProbeOf(c)->started = 1;
    c->Complete(1);
    return 0;
}

// The user-interface thread's queue of posted completions.
struct UiQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    GLVIEW_UI_POSTER Poster() {
        return [this](std::function<void()> t) {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back(std::move(t));
        };
    }
    int Size() {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(tasks.size());
    }
    int Run() {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard<std::mutex> lock(mutex);
            run.swap(tasks);
        }
        for (auto& t : run)
            t();
        return static_cast<int>(run.size());
    }
    // Waits (up to 10 s) until n completions were posted.
    bool WaitFor(int n) {
        const auto end = Clock::now() + 10s;
        while (Size() < n && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return Size() >= n;
    }
};

tagGLVIEW_DRAW_INFO Threaded(Probe* probe) {
    tagGLVIEW_DRAW_INFO r;
    r.view = probe;
    r.useThread = 1;
    return r;
}

bool WaitUntil(const std::atomic<int>& flag) {
    const auto end = Clock::now() + 10s;
    while (!flag && Clock::now() < end)
        std::this_thread::sleep_for(100us);
    return flag != 0;
}

TEST(DrawThread, StartStopStormsLeaveNoCompletionBehind) {
    Probe probe;
    UiQueue ui;
    CDrawThreadCtrl ctrl;
    ctrl.SetPoster(ui.Poster());
    int callbacks = 0;
    auto count = [&callbacks](int, const tagGLVIEW_DRAW_INFO&) { ++callbacks; };
    for (int i = 0; i < 1000; ++i) {
        ctrl.SetRequest(Threaded(&probe));
        ctrl.Start(nullptr, (i % 2) ? SpinProc : QuickProc, count);
        if (i % 3 == 0)
            std::this_thread::yield();
        ctrl.Stop();
        EXPECT_EQ(ctrl.HasWorker(), 0);
        EXPECT_EQ(ctrl.GetState(), CDrawThreadCtrl::kIdle);
        // Whatever finished before the stop is stale now.
        ui.Run();
    }
    EXPECT_EQ(callbacks, 0);
    // A draw left to finish completes once.
    ctrl.SetRequest(Threaded(&probe));
    ctrl.Start(nullptr, QuickProc, count);
    ASSERT_TRUE(ui.WaitFor(1));
    EXPECT_EQ(ui.Run(), 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(ctrl.GetLastResult(), 1);
}

TEST(DrawThread, StopBeforeAnyStartIsHarmless) {
    CDrawThreadCtrl ctrl;
    const uint64_t g = ctrl.GetGeneration();
    ctrl.Stop();
    ctrl.Stop();
    EXPECT_EQ(ctrl.HasWorker(), 0);
    EXPECT_GT(ctrl.GetGeneration(), g);
    EXPECT_EQ(ctrl.IsAborted(), 0);
}

TEST(DrawThread, StopWakesAPausedDraw) {
    Probe probe;
    CDrawThreadCtrl ctrl;
    ctrl.SetRequest(Threaded(&probe));
    ctrl.Start(nullptr, SpinProc, nullptr);
    ASSERT_TRUE(WaitUntil(probe.started));
    ctrl.Pause();
    EXPECT_EQ(ctrl.GetState(), CDrawThreadCtrl::kPaused);
    std::this_thread::sleep_for(20ms);  // the worker is held at its poll
    EXPECT_EQ(probe.sawAbort, 0);
    const auto t0 = Clock::now();
    ctrl.Stop();
    EXPECT_LT(Clock::now() - t0, 2s);
    EXPECT_EQ(probe.sawAbort, 1);
    EXPECT_EQ(ctrl.HasWorker(), 0);
}

TEST(DrawThread, ResumeLetsAPausedDrawGoOn) {
    Probe probe;
    UiQueue ui;
    CDrawThreadCtrl ctrl;
    ctrl.SetPoster(ui.Poster());
    ctrl.SetRequest(Threaded(&probe));
    // Pausing before the worker polls holds it at its first poll.
    ctrl.Start(nullptr, SpinProc, nullptr);
    ctrl.Pause();
    ctrl.Resume();
    EXPECT_EQ(ctrl.GetState(), CDrawThreadCtrl::kRun);
    ASSERT_TRUE(WaitUntil(probe.started));
    EXPECT_EQ(probe.sawAbort, 0);
    ctrl.Stop();
    EXPECT_EQ(probe.sawAbort, 1);
    EXPECT_EQ(ui.Size(), 0) << "an aborted draw posts nothing";
}

TEST(DrawThread, StopGuardCallsOffARunningDraw) {
    Probe probe;
    CDrawThreadCtrl ctrl;
    ctrl.SetRequest(Threaded(&probe));
    ctrl.Start(nullptr, SpinProc, nullptr);
    ASSERT_TRUE(WaitUntil(probe.started));
    const uint64_t g = ctrl.GetGeneration();
    {
        CDrawStopGuard guard(&ctrl);
        EXPECT_EQ(probe.sawAbort, 1) << "stopped before the guarded change";
        EXPECT_EQ(ctrl.HasWorker(), 0);
    }
    EXPECT_GT(ctrl.GetGeneration(), g);
    CDrawStopGuard none(nullptr);  // no controller yet: nothing to stop
}

TEST(DrawThread, DestructionStopsARunningDraw) {
    Probe probe;
    auto ctrl = std::make_unique<CDrawThreadCtrl>();
    ctrl->SetRequest(Threaded(&probe));
    ctrl->Start(nullptr, SpinProc, nullptr);
    ASSERT_TRUE(WaitUntil(probe.started));
    ctrl.reset();
    EXPECT_EQ(probe.sawAbort, 1);
}

TEST(DrawThread, CompletionArrivingAfterDestructionDoesNothing) {
    Probe probe;
    UiQueue ui;
    int callbacks = 0;
    auto ctrl = std::make_unique<CDrawThreadCtrl>();
    ctrl->SetPoster(ui.Poster());
    ctrl->SetRequest(Threaded(&probe));
    ctrl->Start(nullptr, QuickProc, [&callbacks](int, const tagGLVIEW_DRAW_INFO&) { ++callbacks; });
    ASSERT_TRUE(ui.WaitFor(1));
    ctrl.reset();
    EXPECT_EQ(ui.Run(), 1);
    EXPECT_EQ(callbacks, 0);
}

TEST(DrawThread, SynchronousDrawsAreNeverCalledOff) {
    Probe probe;
    CDrawThreadCtrl ctrl;
    tagGLVIEW_DRAW_INFO r;
    r.view = &probe;
    ctrl.SetRequest(r);
    int callbacks = 0, result = -1;
    const int aborted = ctrl.Start(
        nullptr,
        [](CDrawThreadCtrl* c) {
            c->Pause();  // no worker to hold
            const int a = c->IsAborted();
            c->Complete(a ? 0 : 1);
            return a;
        },
        [&](int res, const tagGLVIEW_DRAW_INFO&) {
            ++callbacks;
            result = res;
        });
    EXPECT_EQ(aborted, 0);
    EXPECT_EQ(callbacks, 1) << "completed on the calling thread, nothing posted";
    EXPECT_EQ(result, 1);
}

// A heavier scene: a field of boxes in front of the camera.
void AddBoxes(CSoftViewRig& rig, int n) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            AddBox(rig.scene, V3(i * 10.0f, j * 10.0f, 0), V3(i * 10.0f + 8, j * 10.0f + 8, 8),
                   0x00FF00 + static_cast<COLORREF>(i * 4));
}

TEST(DrawThread, StaleCompletionKeepsBusyUntilTheCurrentDrawCompletes) {
    CSoftViewRig rig(RECT{0, 0, 159, 119}, true);
    AddBoxes(rig, 4);
    rig.Layout();
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    rig.Draw(1);
    const auto end = Clock::now() + 10s;
    while (rig.Posted() < 1 && Clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(rig.Posted(), 1);
    // A new request before the completion ran: the finished one is stale.
    rig.Draw(1);
    while (rig.Posted() < 2 && Clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(rig.Posted(), 2);
    rig.ctrl.Stop();  // joined: the counts below are final
    // Both completions run; the stale one first and the Stop made the
    // second stale as well: neither clears busy.
    EXPECT_EQ(rig.RunPosted(), 2);
    EXPECT_EQ(rig.view.completions, 0);
    EXPECT_EQ(rig.view.IsBusy(), 1);
    EXPECT_EQ(rig.engine.GetLastImage(), nullptr) << "no image adopted from a stale draw";
    // The current draw's completion clears busy, adopts the image and
    // repaints.
    rig.Draw(1);
    while (rig.Posted() < 1 && Clock::now() < end)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(rig.RunPosted(), 1);
    EXPECT_EQ(rig.view.completions, 1);
    EXPECT_EQ(rig.view.lastResult, 1);
    EXPECT_EQ(rig.view.IsBusy(), 0);
    EXPECT_EQ(rig.host.repaints, 1);
    EXPECT_EQ(rig.host.cursorUpdates, 1);
    ASSERT_NE(rig.engine.GetLastImage(), nullptr);
    EXPECT_EQ(rig.Present(), 1);
}

TEST(DrawThread, PresentRunsWhileTheWorkerRenders) {
    CSoftViewRig rig(RECT{0, 0, 319, 239}, true);
    AddBoxes(rig, 12);
    rig.Layout();
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    rig.Draw(0);  // a first image, drawn at once
    ASSERT_NE(rig.engine.GetLastImage(), nullptr);
    rig.Draw(1);
    int presents = 0;
    const auto end = Clock::now() + 20s;
    while (rig.Posted() == 0 && Clock::now() < end) {
        EXPECT_EQ(rig.Present(), 1);
        ++presents;
    }
    EXPECT_GT(presents, 0);
    EXPECT_EQ(rig.RunPosted(), 1);
    EXPECT_EQ(rig.view.completions, 2);
    // A stop in the middle of a frame comes back quickly.
    rig.Draw(1);
    const auto t0 = Clock::now();
    rig.ctrl.Stop();
    EXPECT_LT(Clock::now() - t0, 2s);
    EXPECT_EQ(rig.RunPosted(), 0);
}

}  // namespace
