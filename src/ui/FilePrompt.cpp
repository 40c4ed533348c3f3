/*
 * PromptForFile looks the prompt up on each call, so a replacement takes effect at once; with none
 * installed, a static fallback cancels and leaves the request, path included, unchanged.
 */
#include "ui/FilePrompt.h"

#include "platform/Messages.h"

namespace {

class CCancelFilePrompt : public IFilePrompt {
public:
    int Prompt(tagFILEPROMPT&) override { return IDCANCEL; }
};

CCancelFilePrompt g_defaultPrompt;
IFilePrompt* g_prompt = nullptr;

}  // namespace

IFilePrompt& CurrentFilePrompt() {
    return g_prompt ? *g_prompt : g_defaultPrompt;
}

IFilePrompt* SetFilePrompt(IFilePrompt* prompt) {
    IFilePrompt* previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

int PromptForFile(tagFILEPROMPT& prompt) {
    return CurrentFilePrompt().Prompt(prompt);
}
