#pragma once
// The user-interface thread's queue of draw-worker completions in tests:
// the worker posts, the test runs what was posted as the user-interface
// thread would, and may wait until a completion arrives instead of polling
// a clock.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "view/DrawThreadCtrl.h"

class CPostedQueue {
public:
    // Far above any draw of a test scene, even under a sanitizer on a busy
    // machine: the bound only keeps a lost completion from hanging the run.
    static constexpr std::chrono::seconds kHangGuard{120};

    GLVIEW_UI_POSTER Poster() {
        return [this](std::function<void()> task) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_tasks.push_back(std::move(task));
            }
            m_arrived.notify_all();
        };
    }
    // Runs the completions posted so far; how many there were.
    int RunPosted() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            tasks.swap(m_tasks);
        }
        for (auto& t : tasks)
            t();
        return static_cast<int>(tasks.size());
    }
    int Posted() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_tasks.size());
    }
    // Waits until at least n completions are queued; false only when the
    // hang guard ran out.
    bool WaitPosted(int n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, kHangGuard,
                                  [this, n] { return static_cast<int>(m_tasks.size()) >= n; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_tasks;
};
