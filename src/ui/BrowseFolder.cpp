/*
 * Asks the file prompt for an existing folder; an OK that brings back an empty path is treated
 * like a cancel.
 */
#include "ui/BrowseFolder.h"

#include "ui/FilePrompt.h"
#include "platform/Messages.h"

int CBrowseFolder::Browse(std::string& folder, CWnd*, const char* title, const char*, int) {
    tagFILEPROMPT prompt;
    prompt.open = 1;
    prompt.chooseFolder = 1;
    prompt.mustExist = 1;
    prompt.title = title ? title : "";
    prompt.folder = folder;
    if (PromptForFile(prompt) != IDOK || prompt.path.empty())
        return 0;
    folder = prompt.path;
    return 1;
}
