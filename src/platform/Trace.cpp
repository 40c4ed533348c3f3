#include "platform/Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/NumText.h"
#include "platform/WorkerThreads.h"

namespace {

std::atomic<ITraceSink*> g_sink{nullptr};
// Set during static initialisation, which runs on the program's first thread.
std::atomic<std::thread::id> g_owner{std::this_thread::get_id()};

bool DefaultEnabled() {
    // Read once: the environment must not be consulted from worker threads
    // while another thread may be changing it.
    static const bool enabled = std::getenv("KV4_TRACE") != nullptr;
    return enabled;
}

}  // namespace

ITraceSink* SetTraceSink(ITraceSink* sink) {
    g_owner = std::this_thread::get_id();
    return g_sink.exchange(sink);
}

void TraceDebug(const char* text) {
    if (!text || (!g_sink.load() && !DefaultEnabled()))
        return;
    if (HoldWorkerTrace(text))
        return;
    if (std::this_thread::get_id() == g_owner.load()) {
        if (ITraceSink* sink = g_sink.load()) {
            sink->Write(text);
            return;
        }
    }
    if (DefaultEnabled())
        std::fputs(text, stderr);
}

void TraceDebugF(const char* format, ...) {
    if (!format)
        return;
    if (!g_sink.load() && !DefaultEnabled())
        return;  // no formatting when nobody listens
    va_list args;
    va_start(args, format);
    std::string text = FormatCV(format, args);
    va_end(args);
    TraceDebug(text.c_str());
}
