// The draw thread's controller: start and stop storms, stop before start,
// while paused and by destruction, completions that are stale or outlive
// the controller, and the software engine rendering on the worker while
// the test thread (standing in for the user-interface thread) presents.
// scripts/test runs these under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/view/PostedQueue.h"
#include "support/view/SoftViewRig.h"

namespace {

using V3 = tagTVECTOR<float>;

// A one-way signal between threads; Wait gives up only at the hang guard.
class Signal {
public:
    void Raise() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_raised = true;
        }
        m_wake.notify_all();
    }
    bool Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_wake.wait_for(lock, CPostedQueue::kHangGuard, [this] { return m_raised; });
    }
    bool IsRaised() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_raised;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_raised = false;
};

// What a test procedure reports, reached through the request's view.
struct Probe : C3DGLView {
    Signal started;
    std::atomic<int> polls{0};
    std::atomic<int> sawAbort{0};
};

Probe* ProbeOf(CDrawThreadCtrl* c) {
    return static_cast<Probe*>(c->GetView());
}

// Draws until called off, like a long frame; posts nothing when aborted.
int SpinProc(CDrawThreadCtrl* c) {
    Probe* probe = ProbeOf(c);
    probe->started.Raise();
    for (;;) {
        ++probe->polls;
        if (c->IsAborted())
            break;
        std::this_thread::yield();
    }
    probe->sawAbort = 1;
    c->Complete(0);
    return 1;
}

// Finishes at once.
int QuickProc(CDrawThreadCtrl* c) {
    ProbeOf(c)->started.Raise();
    c->Complete(1);
    return 0;
}

tagGLVIEW_DRAW_INFO Threaded(Probe* probe) {
    tagGLVIEW_DRAW_INFO r;
    r.view = probe;
    r.useThread = 1;
    return r;
}

TEST(DrawThread, StartStopStormsLeaveNoCompletionBehind) {
    Probe probe;
    CPostedQueue ui;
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
        ui.RunPosted();
    }
    EXPECT_EQ(callbacks, 0);
    // A draw left to finish completes once.
    ctrl.SetRequest(Threaded(&probe));
    ctrl.Start(nullptr, QuickProc, count);
    ASSERT_TRUE(ui.WaitPosted(1));
    EXPECT_EQ(ui.RunPosted(), 1);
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
    ASSERT_TRUE(probe.started.Wait());
    ctrl.Pause();
    EXPECT_EQ(ctrl.GetState(), CDrawThreadCtrl::kPaused);
    // Held at its poll: the worker ends at most the poll it was in when the
    // pause came and then waits. The look below only gives a worker that
    // runs on past the pause time to show it; a held one passes whatever
    // the timing, so this is no race.
    const int polls = probe.polls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(probe.polls - polls, 1);
    EXPECT_EQ(probe.sawAbort, 0);
    ctrl.Stop();  // a Stop that did not wake the worker would never return
    EXPECT_EQ(probe.sawAbort, 1);
    EXPECT_LE(probe.polls - polls, 1) << "the poll that waited answered the stop";
    EXPECT_EQ(ctrl.HasWorker(), 0);
}

TEST(DrawThread, ResumeLetsAPausedDrawGoOn) {
    Probe probe;
    CPostedQueue ui;
    CDrawThreadCtrl ctrl;
    ctrl.SetPoster(ui.Poster());
    ctrl.SetRequest(Threaded(&probe));
    // Pausing before the worker polls holds it at its first poll.
    ctrl.Start(nullptr, SpinProc, nullptr);
    ctrl.Pause();
    ctrl.Resume();
    EXPECT_EQ(ctrl.GetState(), CDrawThreadCtrl::kRun);
    ASSERT_TRUE(probe.started.Wait());
    EXPECT_EQ(probe.sawAbort, 0);
    ctrl.Stop();
    EXPECT_EQ(probe.sawAbort, 1);
    EXPECT_EQ(ui.Posted(), 0) << "an aborted draw posts nothing";
}

TEST(DrawThread, StopGuardCallsOffARunningDraw) {
    Probe probe;
    CDrawThreadCtrl ctrl;
    ctrl.SetRequest(Threaded(&probe));
    ctrl.Start(nullptr, SpinProc, nullptr);
    ASSERT_TRUE(probe.started.Wait());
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
    ASSERT_TRUE(probe.started.Wait());
    ctrl.reset();
    EXPECT_EQ(probe.sawAbort, 1);
}

TEST(DrawThread, CompletionArrivingAfterDestructionDoesNothing) {
    Probe probe;
    CPostedQueue ui;
    int callbacks = 0;
    auto ctrl = std::make_unique<CDrawThreadCtrl>();
    ctrl->SetPoster(ui.Poster());
    ctrl->SetRequest(Threaded(&probe));
    ctrl->Start(nullptr, QuickProc, [&callbacks](int, const tagGLVIEW_DRAW_INFO&) { ++callbacks; });
    ASSERT_TRUE(ui.WaitPosted(1));
    ctrl.reset();
    EXPECT_EQ(ui.RunPosted(), 1);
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
    ASSERT_TRUE(rig.posted.WaitPosted(1));
    // A new request before the completion ran: the finished one is stale.
    rig.Draw(1);
    ASSERT_TRUE(rig.posted.WaitPosted(2));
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
    ASSERT_TRUE(rig.posted.WaitPosted(1));
    EXPECT_EQ(rig.RunPosted(), 1);
    EXPECT_EQ(rig.view.completions, 1);
    EXPECT_EQ(rig.view.lastResult, 1);
    EXPECT_EQ(rig.view.IsBusy(), 0);
    EXPECT_EQ(rig.host.repaints, 1);
    EXPECT_EQ(rig.host.cursorUpdates, 1);
    ASSERT_NE(rig.engine.GetLastImage(), nullptr);
    EXPECT_EQ(rig.Present(), 1);
}

std::vector<uint32_t> Pixels(const RasterSurface& surface) {
    std::vector<uint32_t> out;
    for (int y = 0; y < surface.GetHeight(); ++y)
        out.insert(out.end(), surface.Row(y), surface.Row(y) + surface.GetWidth());
    return out;
}

// The worker is held in the middle of a frame (at the middle one of the
// frame's abort polls, counted on a frame of the same scene) while the
// test presents, then let go; a second frame held at the same poll is
// stopped there.
TEST(DrawThread, PresentRunsWhileTheWorkerRenders) {
    CSoftViewRig rig(RECT{0, 0, 319, 239}, true);
    AddBoxes(rig, 12);
    rig.Layout();
    rig.SetStyle(GLVIEW_STYLE_RENDER);
    rig.Draw(0);  // a first image, drawn at once
    ASSERT_NE(rig.engine.GetLastImage(), nullptr);
    ASSERT_EQ(rig.Present(), 1);
    const std::vector<uint32_t> firstImage = Pixels(rig.host.shown);

    // How many polls a frame of this scene makes.
    std::atomic<int> framePolls{0};
    rig.engine.onPoll = [&framePolls](int) { ++framePolls; };
    rig.Draw(1);
    ASSERT_TRUE(rig.posted.WaitPosted(1));
    EXPECT_EQ(rig.RunPosted(), 1);
    ASSERT_GT(framePolls, 100) << "a frame of many boxes in four panes";
    const int middle = framePolls / 2;

    // Held at the middle poll.
    Signal reached, release;
    std::atomic<int> lastPoll{-1};
    rig.engine.onPoll = [&](int poll) {
        lastPoll = poll;
        if (poll == middle) {
            reached.Raise();
            release.Wait();
        }
    };
    rig.Draw(1);
    ASSERT_TRUE(reached.Wait());
    for (int i = 0; i < 3; ++i) {
        // The last whole image is shown, never the half-drawn one.
        EXPECT_EQ(rig.Present(), 1);
        EXPECT_TRUE(Pixels(rig.host.shown) == firstImage) << "present " << i;
    }
    EXPECT_EQ(rig.Posted(), 0);
    release.Raise();
    ASSERT_TRUE(rig.posted.WaitPosted(1));
    EXPECT_EQ(lastPoll + 1, framePolls.load()) << "the frame went on to its end";
    EXPECT_EQ(rig.RunPosted(), 1);
    EXPECT_EQ(rig.view.completions, 3);
    EXPECT_EQ(rig.ctrl.GetLastResult(), 1);

    // A stop in the middle of a frame: paused at the middle poll (so the
    // stop finds the worker there), it returns from that poll without
    // drawing on.
    Signal reachedAgain, releaseAgain;
    rig.engine.onPoll = [&](int poll) {
        lastPoll = poll;
        if (poll == middle) {
            reachedAgain.Raise();
            releaseAgain.Wait();
        }
    };
    rig.Draw(1);
    ASSERT_TRUE(reachedAgain.Wait());
    rig.ctrl.Pause();
    releaseAgain.Raise();
    rig.ctrl.Stop();
    EXPECT_EQ(lastPoll, middle) << "no poll after the one that answered the stop";
    EXPECT_EQ(rig.ctrl.GetLastResult(), 0);
    EXPECT_EQ(rig.RunPosted(), 0);
    EXPECT_EQ(rig.view.completions, 3);
}

}  // namespace
