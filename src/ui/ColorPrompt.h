#pragma once
// The colour chooser goes through one replaceable seam, like the file
// prompts: the program installs the toolkit's colour dialog, tests a
// scripted one. The default answers IDCANCEL.

#include <array>

#include "geometry/GeoEntity.h"

struct tagCOLORPROMPT {
    COLORREF color = 0;                 // in: preselected; out: chosen
    std::array<COLORREF, 16> custom{};  // the custom colours, in and out
    int fullOpen = 1;                   // show the full chooser with custom colours
};

class IColorPrompt {
public:
    virtual ~IColorPrompt() = default;
    // Shows the chooser; IDOK with color and custom filled, or IDCANCEL.
    virtual int Prompt(tagCOLORPROMPT& prompt) = 0;
};

// Installs a prompt (not owned); null restores the default. Returns the previous one.
IColorPrompt* SetColorPrompt(IColorPrompt* prompt);
// Shows prompt through the prompt in force.
int PromptForColor(tagCOLORPROMPT& prompt);
