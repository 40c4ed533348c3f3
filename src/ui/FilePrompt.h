#pragma once
// The file prompts (open and save dialogs) go through one replaceable seam,
// as messages do: the program installs the toolkit's dialogs, tests install
// a scripted prompt. The default answers IDCANCEL, since nobody can choose
// a file in a run without a display.

#include <string>

struct tagFILEPROMPT {
    int open = 1;  // 1 choose a file to open, 0 a file to save
    std::string title;
    // Pairs of description and patterns: "STL Files (*.stl)|*.stl|All Files (*.*)|*.*||".
    std::string filter;
    int filterIndex = 1;      // 1-based; in: the type shown first, out: the type chosen
    std::string defaultExt;   // without the dot; added to a typed name that has none
    std::string folder;       // the folder shown first; empty: the prompt's own choice
    std::string fileName;     // the name proposed (may hold a folder)
    int mustExist = 0;        // open: only an existing file may be chosen
    int folderMustExist = 0;  // save: the chosen file's folder must exist
    int chooseFolder = 0;     // 1: pick a folder (starting at folder); path is the folder
    std::string path;         // out: the full path chosen
};

class IFilePrompt {
public:
    virtual ~IFilePrompt() = default;
    // Shows the prompt; IDOK with path and filterIndex filled, or IDCANCEL.
    virtual int Prompt(tagFILEPROMPT& prompt) = 0;
};

// The prompt in force; never null.
IFilePrompt& CurrentFilePrompt();
// Installs a prompt (not owned); null restores the default. Returns the previous one.
IFilePrompt* SetFilePrompt(IFilePrompt* prompt);
// Shows prompt through the prompt in force.
int PromptForFile(tagFILEPROMPT& prompt);
