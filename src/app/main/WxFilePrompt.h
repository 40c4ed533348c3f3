#pragma once
// The file prompts of the program: the toolkit's open and save dialogs.

#include "ui/FilePrompt.h"

class CWxFilePrompt : public IFilePrompt {
public:
    int Prompt(tagFILEPROMPT& prompt) override;
};
