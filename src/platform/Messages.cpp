/*
 * Builds message requests and decides who answers them. ShowMessage and ShowMessageText both end
 * in ShowMessageRequest, which first offers the request to the worker hold, then compares the
 * calling thread with g_owner, and reaches the installed sink only on the owner thread. Held
 * messages and those from foreign threads get StopAnswer at once. SetMessageSink changes the sink
 * and its owner together.
 */
#include "platform/Messages.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/StringTable.h"
#include "platform/WorkerThreads.h"

namespace {

class StderrSink : public IMessageSink {
public:
    int Show(const MessageRequest& request) override {
        std::fprintf(stderr, "KV4 message %u: %s\n", request.id, request.text.c_str());
        switch (request.type & MB_TYPEMASK) {
            case MB_YESNO:
            case MB_YESNOCANCEL: return IDYES;
            case MB_ABORTRETRYIGNORE: return IDABORT;
            case MB_RETRYCANCEL: return IDRETRY;
            default: return IDOK;
        }
    }
};

StderrSink g_defaultSink;
IMessageSink* g_sink = nullptr;
// Set during static initialisation, which runs on the program's first thread.
std::atomic<std::thread::id> g_owner{std::this_thread::get_id()};

}  // namespace

IMessageSink& CurrentMessageSink() { return g_sink ? *g_sink : g_defaultSink; }

IMessageSink* SetMessageSink(IMessageSink* sink) {
    IMessageSink* previous = g_sink;
    g_sink = sink;
    g_owner = std::this_thread::get_id();
    return previous;
}

int StopAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
        case MB_RETRYCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_ABORTRETRYIGNORE: return IDABORT;
        default: return IDOK;
    }
}

// The hold is tried before the owner check because a held message must not go to standard error as
// a foreign thread's would.
int ShowMessageRequest(const MessageRequest& request) {
    if (HoldWorkerMessage(request))
        return StopAnswer(request.type);
    if (std::this_thread::get_id() != g_owner.load()) {
        // A thread outside any run: nobody there can be asked.
        g_defaultSink.Show(request);
        // The default sink's own answer is dropped: it would say IDYES to an MB_YESNO box, while
        // the caller here gets IDNO.
        return StopAnswer(request.type);
    }
    return CurrentMessageSink().Show(request);
}

std::string FormatText(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Only one digit is read, so "%12" is the first argument followed by "2". A number beyond
        // the arguments vanishes, and inserted text is not scanned again.
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < args.size()) out += args[n];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

int ShowMessage(unsigned id, unsigned type, const std::vector<std::string>& args) {
    MessageRequest request;
    request.id = id;
    request.text = FormatText(LoadString(id), args);
    request.type = type;
    return ShowMessageRequest(request);
}

int ShowMessageText(const std::string& text, unsigned type, unsigned id) {
    MessageRequest request;
    request.id = id;
    request.text = text;
    request.type = type;
    return ShowMessageRequest(request);
}
