#include "platform/Messages.h"

#include <cstdio>

#include "platform/StringTable.h"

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

}  // namespace

IMessageSink& CurrentMessageSink() { return g_sink ? *g_sink : g_defaultSink; }

IMessageSink* SetMessageSink(IMessageSink* sink) {
    IMessageSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

std::string FormatText(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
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
    return CurrentMessageSink().Show(request);
}

int ShowMessageText(const std::string& text, unsigned type, unsigned id) {
    MessageRequest request;
    request.id = id;
    request.text = text;
    request.type = type;
    return CurrentMessageSink().Show(request);
}
