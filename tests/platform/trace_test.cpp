#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/Trace.h"
#include "support/ScopedNumericLocale.h"

namespace {

class CollectingTrace : public ITraceSink {
public:
    CollectingTrace() : m_previous(SetTraceSink(this)) {}
    ~CollectingTrace() override { SetTraceSink(m_previous); }
    void Write(const char* text) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += text;
    }
    std::string m_text;

private:
    ITraceSink* m_previous;
    std::mutex m_mutex;
};

TEST(Trace, LinesReachTheInstalledSinkFromAnyThread) {
    CollectingTrace sink;
    TraceDebug("start\n");
    TraceDebug(nullptr);
    std::thread worker([] { TraceDebugF("facets %d, tol %.3f\n", 12, 0.05); });
    worker.join();
    EXPECT_EQ(sink.m_text, "start\nfacets 12, tol 0.050\n");
}

TEST(Trace, FormatsNumbersInTheCLocale) {
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    CollectingTrace sink;
    TraceDebugF("%.1f", 2.5);
    EXPECT_EQ(sink.m_text, "2.5");
}

}  // namespace
