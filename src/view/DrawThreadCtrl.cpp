/*
 * Runs a draw on a worker or on the calling thread and brings its result back to the user
 * interface. Start launches the procedure, which renders while the engine can poll IsAborted, and
 * ends in Complete. The atomic state carries run, pause and abort to the worker; the generation
 * number decides whether a posted completion still counts.
 */
#include "view/DrawThreadCtrl.h"

#include <utility>

#include "view/GLViewBaseDrawEngine.h"

int GLViewDrawThreadProc(CDrawThreadCtrl* ctrl) {
    CGLViewBaseDrawEngine* engine = ctrl->GetEngine();
    const int aborted = engine ? engine->Render(ctrl) : 0;
    ctrl->Complete(aborted ? 0 : 1);
    return aborted;
}

CDrawThreadCtrl::CDrawThreadCtrl() : m_life(std::make_shared<Life>()) {}

CDrawThreadCtrl::~CDrawThreadCtrl() {
    Stop();
    // Completions still queued on the user-interface thread see the life
    // token gone and do nothing.
    m_life.reset();
}

void CDrawThreadCtrl::SetPoster(GLVIEW_UI_POSTER poster) {
    Stop();
    m_poster = std::move(poster);
}

void CDrawThreadCtrl::SetRequest(const tagGLVIEW_DRAW_INFO& request) {
    Stop();
    m_request = request;
}

int CDrawThreadCtrl::Start(CGLViewBaseDrawEngine* engine, GLVIEW_DRAW_PROC proc,
                           GLVIEW_DRAW_CALLBACK callback) {
    Stop();
    m_request.engine = engine;
    m_callback = std::move(callback);
    // Taken before the thread starts, because the worker reads it in Complete.
    m_runGeneration = GetGeneration();
    if (!m_request.useThread)
        return proc(this);
    // Set before the worker exists, so its first poll already sees a running draw. A synchronous
    // draw leaves the state idle.
    m_state.store(kRun, std::memory_order_release);
    m_worker = std::thread([this, proc] { proc(this); });
    return 0;
}

void CDrawThreadCtrl::Stop() {
    NewGeneration();
    if (!m_worker.joinable())
        return;
    {
        // A worker in IsAborted holds this mutex between testing the state and going to sleep.
        // Without the lock the wake-up could fall into that gap, and Join would wait forever.
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        m_state.store(kAbort, std::memory_order_release);
    }
    m_pauseWake.notify_all();
    Join();
}

void CDrawThreadCtrl::Join() {
    m_worker.join();
    m_state.store(kIdle, std::memory_order_release);
}

void CDrawThreadCtrl::Pause() {
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    // Only a running draw can be paused; an idle or aborted state stays as it is.
    int expected = kRun;
    m_state.compare_exchange_strong(expected, kPaused, std::memory_order_acq_rel);
}

void CDrawThreadCtrl::Resume() {
    {
        std::lock_guard<std::mutex> lock(m_pauseMutex);
        int expected = kPaused;
        m_state.compare_exchange_strong(expected, kRun, std::memory_order_acq_rel);
    }
    m_pauseWake.notify_all();
}

int CDrawThreadCtrl::IsAborted() {
    int state = m_state.load(std::memory_order_acquire);
    if (state == kPaused) {
        std::unique_lock<std::mutex> lock(m_pauseMutex);
        m_pauseWake.wait(lock, [this] { return m_state.load(std::memory_order_acquire) != kPaused; });
        state = m_state.load(std::memory_order_acquire);
    }
    // Idle while a synchronous draw runs: those are never called off.
    return state == kAbort ? 1 : 0;
}

void CDrawThreadCtrl::Complete(int result) {
    // A synchronous draw calls back directly, before Start returns, and leaves m_lastResult alone.
    if (!m_request.useThread) {
        if (result && m_callback)
            m_callback(result, m_request);
        return;
    }
    m_lastResult.store(result, std::memory_order_release);
    if (!result || !m_poster)
        return;
    const uint64_t generation = m_runGeneration;
    // A weak pointer, so that a queued task does not keep the life token alive itself.
    std::weak_ptr<Life> life = m_life;
    m_poster([this, life, generation, result] {
        // On the user-interface thread: the controller may be gone, or a
        // Stop or a newer draw may have made this completion stale.
        if (!life.lock() || GetGeneration() != generation)
            return;
        if (m_callback)
            m_callback(result, m_request);
    });
}
