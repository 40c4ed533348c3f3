/*
 * Sends a colour request to the installed prompt, which must outlive its installation, or cancels
 * when none is set.
 */
#include "ui/ColorPrompt.h"

#include "platform/Messages.h"

namespace {

IColorPrompt* g_prompt = nullptr;

}  // namespace

IColorPrompt* SetColorPrompt(IColorPrompt* prompt) {
    IColorPrompt* previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

int PromptForColor(tagCOLORPROMPT& prompt) {
    return g_prompt ? g_prompt->Prompt(prompt) : IDCANCEL;
}
