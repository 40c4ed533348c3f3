#pragma once
// The draw thread: one controller per view runs a draw request of an engine
// either on a worker thread (the software engine's full frames) or at once
// on the calling thread (interactive redraws, printing, OpenGL).
//
// The worker only reads the scene and the screens; every operation of the
// user-interface thread that changes what a draw reads calls Stop first,
// which calls the worker off, wakes it when paused, and joins it. The
// worker never touches a window: when its draw ends it posts a completion
// tagged with the controller's generation through the UI poster, and the
// completion runs on the user-interface thread only while that generation
// is still current and the controller alive. An aborted draw posts nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "view/IDrawAbort.h"
#include "view/ViewTypes.h"

class C3DGLView;
class CGLViewBaseDrawEngine;
class IGLViewHost;
class IGLViewScreenCtrl;
class IGLViewVertexBufferCtrl;

// One draw request, copied into the controller. The lighting block is a
// copy: the device reallocates its own block when it is resized.
struct tagGLVIEW_DRAW_INFO {
    C3DGLView* view = nullptr;
    IGLViewHost* target = nullptr;  // the window or printer drawn for
    int useThread = 0;              // run on the worker thread
    int printing = 0;               // the target is a printer page
    int updateHint = 0;             // the update hint's high word; nonzero: interactive redraw
    int alphaBlend = 1;
    IGLViewVertexBufferCtrl* scene = nullptr;
    IGLViewScreenCtrl* screens = nullptr;
    tagGLVIEW_LIGHT_INFO lighting;
    COLORREF backgroundTop = 0xA0A0A0;
    COLORREF backgroundBottom = 0xF0F0F0;
    CGLViewBaseDrawEngine* engine = nullptr;  // set by the engine's Draw: who renders
};

class CDrawThreadCtrl;

// The procedure a draw runs: nonzero when the draw was called off.
using GLVIEW_DRAW_PROC = int (*)(CDrawThreadCtrl* ctrl);
// Called on the user-interface thread when a draw finished (result 1).
using GLVIEW_DRAW_CALLBACK = std::function<void(int result, const tagGLVIEW_DRAW_INFO& request)>;
// Runs a task later on the user-interface thread (wx CallAfter in the
// program, a queue in tests). It may be called from any thread.
using GLVIEW_UI_POSTER = std::function<void(std::function<void()> task)>;

// Renders the request with its engine, then completes it (result 1 when
// not called off). Returns the engine's abort result.
int GLViewDrawThreadProc(CDrawThreadCtrl* ctrl);

class CDrawThreadCtrl : public IDrawAbort {
public:
    enum State : int { kIdle = 0, kRun = 1, kPaused = 2, kAbort = 3 };

    CDrawThreadCtrl();
    // Stops a running draw; completions still queued do nothing afterwards.
    ~CDrawThreadCtrl() override;
    CDrawThreadCtrl(const CDrawThreadCtrl&) = delete;
    CDrawThreadCtrl& operator=(const CDrawThreadCtrl&) = delete;

    // How worker completions reach the user-interface thread; stops a
    // running draw first. Without a poster a worker's completion is lost
    // (its image is never adopted).
    void SetPoster(GLVIEW_UI_POSTER poster);

    // Stop, then copy the request.
    void SetRequest(const tagGLVIEW_DRAW_INFO& request);
    const tagGLVIEW_DRAW_INFO& GetRequest() const { return m_request; }
    tagGLVIEW_DRAW_INFO& EditRequest() { return m_request; }

    // What an engine's Draw and Render read of the request.
    C3DGLView* GetView() const { return m_request.view; }
    IGLViewHost* GetTarget() const { return m_request.target; }
    int GetUpdateHint() const { return m_request.updateHint; }
    int IsInteractive() const { return m_request.updateHint != 0; }
    int IsPrinting() const { return m_request.printing; }
    int UsesThread() const { return m_request.useThread; }
    int GetAlphaBlend() const { return m_request.alphaBlend; }
    IGLViewVertexBufferCtrl* GetScene() const { return m_request.scene; }
    IGLViewScreenCtrl* GetScreens() const { return m_request.screens; }
    const tagGLVIEW_LIGHT_INFO* GetLighting() const { return &m_request.lighting; }
    COLORREF GetBackgroundTop() const { return m_request.backgroundTop; }
    COLORREF GetBackgroundBottom() const { return m_request.backgroundBottom; }
    CGLViewBaseDrawEngine* GetEngine() const { return m_request.engine; }

    // Runs proc for the request's engine: on a new worker thread when the
    // request asks for one (returns 0 at once), else on the calling thread
    // (returns proc's result, the callback having run when it finished).
    // Starts a new generation.
    int Start(CGLViewBaseDrawEngine* engine, GLVIEW_DRAW_PROC proc, GLVIEW_DRAW_CALLBACK callback);
    // On the user-interface thread: calls a running draw off and waits
    // until its thread has ended; cheap
    // when nothing runs. Always starts a new generation, so a completion
    // already posted is dropped.
    void Stop();
    // Holds the worker at its next poll until Resume or Stop.
    void Pause();
    void Resume();
    // The end of a draw: result nonzero hands it to the callback, on the
    // worker by posting it to the user-interface thread.
    void Complete(int result);

    // One atomic load while the draw runs; blocks while paused. Synchronous
    // draws are never called off.
    int IsAborted() override;

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    // 1 while a worker thread exists that has not been joined.
    int HasWorker() const { return m_worker.joinable() ? 1 : 0; }
    uint64_t GetGeneration() const { return m_generation.load(std::memory_order_acquire); }
    // The result the last worker published (1 finished, 0 called off).
    int GetLastResult() const { return m_lastResult.load(std::memory_order_acquire); }

private:
    // What a posted completion checks before it runs: still alive and the
    // generation it was posted for.
    struct Life {};
    void Join();
    void NewGeneration() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

    tagGLVIEW_DRAW_INFO m_request;
    GLVIEW_DRAW_CALLBACK m_callback;
    GLVIEW_UI_POSTER m_poster;
    std::atomic<int> m_state{kIdle};
    std::atomic<uint64_t> m_generation{0};
    std::atomic<int> m_lastResult{0};
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseWake;
    uint64_t m_runGeneration = 0;  // written before the worker starts
    std::thread m_worker;
    std::shared_ptr<Life> m_life;
};

// Calls Stop on the controller: every user-interface operation that changes
// what a draw reads (scene, screens, engine, lights, viewport) takes one
// first. Cheap when no draw runs; a null controller is allowed.
class CDrawStopGuard {
public:
    explicit CDrawStopGuard(CDrawThreadCtrl* ctrl) {
        if (ctrl)
            ctrl->Stop();
    }
    CDrawStopGuard(const CDrawStopGuard&) = delete;
    CDrawStopGuard& operator=(const CDrawStopGuard&) = delete;
};
