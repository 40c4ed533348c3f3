#pragma once
// Worker threads of one run, and the rule that keeps them away from the
// user: only the thread that installed the message sink shows messages, and
// only the thread that installed the trace sink writes trace lines to it.
//
// A message raised on a worker is held for the run instead: the first one
// wins, later ones (the other workers failing the same way) are dropped, and
// the worker gets the answer of an OK box, so its work fails as it would on
// the user's thread. A worker cannot ask a question; a message with buttons
// other than OK raised there is a programming error (a debug assertion; in
// a release build it is held like any other and the worker gets the answer
// that stops: Cancel, No or Abort). Trace lines of a worker are held in the
// order it wrote them. Join waits for every worker and then, on the calling
// thread, writes the held trace lines (worker by worker, in start order) and
// shows the held message once, with its id, text and buttons. A run started
// on a worker of another run passes what it held on to that run.
//
// Workers never call a progress object either: the calling thread reports
// progress and answers cancel while it waits for them.
//
// Every place that starts threads uses this class.

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Messages.h"

class CWorkerThreads {
public:
    CWorkerThreads();
    // Joins the workers still running (what they held is shown as in Join).
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Starts work on a new worker. work must not let an exception escape
    // (as with any thread, that ends the program). 0 when no thread could
    // be started; the workers already running go on.
    int Start(std::function<void()> work);
    int Count() const { return static_cast<int>(m_threads.size()); }

    // Waits for every worker, then writes their trace lines and shows the
    // message a worker raised. 1 when there was such a message. Later calls
    // do nothing until new workers are started.
    int Join();

    struct Held;

private:
    std::unique_ptr<Held> m_held;
    std::vector<std::thread> m_threads;
};

// For the message and trace services: on a worker thread of a run they hold
// the message or the text for the run and answer 1; elsewhere 0.
int HoldWorkerMessage(const MessageRequest& request);
int HoldWorkerTrace(const char* text);
