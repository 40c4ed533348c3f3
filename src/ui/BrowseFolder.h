#pragma once
// The folder picker with a folder preselected, through the file-prompt seam
// (the program shows the toolkit's folder dialog there).

#include <string>

class CWnd;

class CBrowseFolder {
public:
    virtual ~CBrowseFolder() = default;

    // folder: in, the folder selected when the picker opens (none when
    // empty); out, the chosen folder. The toolkit's picker cannot be held
    // below a root folder, so root only keeps the call's shape and is
    // ignored, as is newStyle. 1 when a non-empty folder was chosen; on 0
    // folder is unchanged.
    static int Browse(std::string& folder, CWnd* owner, const char* title, const char* root = nullptr,
                      int newStyle = 1);
};
