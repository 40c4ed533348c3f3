/*
 * Checks when, in which order and on which thread trace text arrives at the installed sink, and
 * that numbers are formatted with a point whatever the locale. CollectingTrace records each write
 * with its thread; workers trace through a CWorkerThreads pool, and the text is compared before
 * and after Join.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Trace.h"
#include "platform/WorkerThreads.h"
#include "support/ScopedNumericLocale.h"

namespace {

// Installs itself for its lifetime and puts the former sink back at the end, so instances must be
// destroyed in reverse order of creation.
class CollectingTrace : public ITraceSink {
public:
    CollectingTrace() : m_previous(SetTraceSink(this)) {}
    ~CollectingTrace() override { SetTraceSink(m_previous); }
    void Write(const char* text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += text;
        m_threads.push_back(std::this_thread::get_id());
    }
    std::string m_text;
    std::vector<std::thread::id> m_threads;  // the thread of each write

private:
    ITraceSink* m_previous;
    std::mutex m_mutex;
};

// Lines of the owner thread reach the sink at once; those of workers after
// the join, worker by worker in start order, written by the owner thread.
TEST(Trace, LinesOfWorkersReachTheInstalledSinkOnItsThreadAfterTheJoin) {
    CollectingTrace sink;
    TraceDebug("start\n");
    // A null text adds nothing: the expected text goes straight from "start" to "waiting".
    TraceDebug(nullptr);
    CWorkerThreads pool;
    for (int w = 0; w < 2; ++w) {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        pool.Start([&done, w] {
            // One line made by two calls; its halves must stay joined in the held text.
            TraceDebugF("worker %d: facets %d,", w, 12);
            TraceDebugF(" tol %.3f\n", 0.05);
            done.set_value();
        });
        // Waiting here lets worker 0 finish tracing before worker 1 starts.
        finished.wait();
    }
    TraceDebug("waiting\n");
    EXPECT_EQ(sink.m_text, "start\nwaiting\n");
    pool.Join();
    EXPECT_EQ(sink.m_text,
              "start\nwaiting\nworker 0: facets 12, tol 0.050\nworker 1: facets 12, tol 0.050\n");
    for (std::thread::id thread : sink.m_threads)
        EXPECT_EQ(std::this_thread::get_id(), thread);
}

TEST(Trace, FormatsNumbersInTheCLocale) {
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    CollectingTrace sink;
    TraceDebugF("%.1f", 2.5);
    EXPECT_EQ(sink.m_text, "2.5");
}

}  // namespace
