#pragma once
// What every shown window of the program must hold to in every language:
// each control inside its parent's client area, no two visible controls
// overlapping unless one lies wholly inside the other (a group box round
// its fields), each text shown whole (the control's best size for its text
// fits the size it has, measured with its own font) and, in a translated
// language, no text of the English resources shown unchanged unless the
// language lists it as its own word too.

#include <set>
#include <string>
#include <vector>

#include <wx/window.h>

#include "ui/res/ResourceSet.h"

// The texts a language must not show in English.
struct CLanguageTexts {
    std::set<std::string> english;  // every text of the English resources, as shown
    std::set<std::string> same;     // the language's words that are the English ones too
    bool translated = false;        // false for English itself: nothing is checked
};

// A text as a control shows it: access marks gone ("&&" stays one "&"),
// an accelerator after a tab cut, lines joined, spaces trimmed.
std::string ShownText(const std::string& text);

// The English texts of set (strings split at line breaks, menus, dialog
// captions and control texts), as shown.
std::set<std::string> EnglishTexts(const CResourceSet& set);

// The lines of a language's same.txt (comments and blank lines left out),
// as shown; empty when there is no such file.
std::set<std::string> ReadSameTexts(const std::string& path);

// Adds a line per fault of window and everything inside it, as
// "<where>: control <id> "<text>": <what>".
void CheckWindow(wxWindow* window, const std::string& where, const CLanguageTexts& texts,
                 std::vector<std::string>& faults);
