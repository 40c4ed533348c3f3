#include "platform/WorkerThreads.h"

#include <cassert>
#include <mutex>
#include <new>
#include <string>
#include <system_error>

#include "platform/StringTable.h"
#include "platform/Trace.h"

struct CWorkerThreads::Held {
    std::mutex mutex;
    bool hasMessage = false;
    MessageRequest message;
    // One text per worker, in start order; each is written only by its own
    // worker while the run lasts.
    std::vector<std::unique_ptr<std::string>> traces;
};

namespace {

struct WorkerContext {
    CWorkerThreads::Held* held = nullptr;
    std::string* trace = nullptr;
};

thread_local WorkerContext t_worker;

}  // namespace

CWorkerThreads::CWorkerThreads() : m_held(std::make_unique<Held>()) {}

CWorkerThreads::~CWorkerThreads() {
    Join();
}

int CWorkerThreads::Start(std::function<void()> work) {
    Held* held = m_held.get();
    std::string* trace = nullptr;
    try {
        // Reserved first, so that a failed start leaves the lists as they were.
        m_threads.reserve(m_threads.size() + 1);
        held->traces.push_back(std::make_unique<std::string>());
        trace = held->traces.back().get();
        m_threads.emplace_back([held, trace, work = std::move(work)] {
            t_worker.held = held;
            t_worker.trace = trace;
            work();
            t_worker = WorkerContext();
        });
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const std::system_error&) {
        return 0;
    }
    return 1;
}

int CWorkerThreads::Join() {
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
    // The workers are gone: what they held belongs to this thread alone.
    for (const std::unique_ptr<std::string>& text : m_held->traces)
        if (!text->empty())
            TraceDebug(text->c_str());
    m_held->traces.clear();
    if (!m_held->hasMessage)
        return 0;
    MessageRequest message = std::move(m_held->message);
    m_held->hasMessage = false;
    m_held->message = MessageRequest();
    if (message.text.empty() && message.id != 0)
        message.text = LoadString(message.id);
    ShowMessageRequest(message);
    return 1;
}

int HoldWorkerMessage(const MessageRequest& request) {
    CWorkerThreads::Held* held = t_worker.held;
    if (held == nullptr)
        return 0;
    assert((request.type & MB_TYPEMASK) == MB_OK && "a worker thread cannot ask the user a question");
    std::lock_guard<std::mutex> lock(held->mutex);
    if (held->hasMessage)
        return 1;
    held->hasMessage = true;
    held->message.id = request.id;
    held->message.type = request.type;
    try {
        held->message.text = request.text;
    } catch (const std::bad_alloc&) {
        // Join takes the text from the string table again.
    }
    return 1;
}

int HoldWorkerTrace(const char* text) {
    if (t_worker.trace == nullptr)
        return 0;
    try {
        t_worker.trace->append(text);
    } catch (const std::bad_alloc&) {
        // A diagnostic line is not worth failing the work for.
    }
    return 1;
}
