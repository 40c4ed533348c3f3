#include "platform/Trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/NumText.h"

namespace {

std::atomic<ITraceSink*> g_sink{nullptr};

bool DefaultEnabled() {
    // Read once: the environment must not be consulted from worker threads
    // while another thread may be changing it.
    static const bool enabled = std::getenv("KV4_TRACE") != nullptr;
    return enabled;
}

}  // namespace

ITraceSink* SetTraceSink(ITraceSink* sink) {
    return g_sink.exchange(sink);
}

void TraceDebug(const char* text) {
    if (!text)
        return;
    if (ITraceSink* sink = g_sink.load()) {
        sink->Write(text);
        return;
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
