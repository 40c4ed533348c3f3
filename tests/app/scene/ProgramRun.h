#pragma once
// The real program in the test's own process, as its entry point starts
// it (RunningApp), on a private world with the sample library and a
// command line. Modal dialogs of a command are answered by a script
// polled from the event loop. The toolkit allows one application start per
// process: RunInChild gives each further start a process of its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/treebase.h>

#include "RunningApp.h"
#include "support/wx/DialogScript.h"
#include "view/ViewTypes.h"

namespace wxtest {

// The view's own picture (read back from its engine) and the rectangles of
// the panes shown, by pane type (perspective, top, front, side; empty
// rectangle: not shown).
struct ViewPicture {
    wxImage image;
    RECT pane[4] = {};
    bool Shown(int type) const {
        return pane[type].right > pane[type].left && pane[type].bottom > pane[type].top;
    }
};

// The program's world with the view options of the profile, started with
// a command line; the view's picture and the Controller bar's tree.
class ProgramRun : public ProgramWorld {
public:
    ProgramRun() { paintWait = 0; }

    // The sample library in the data folder (unless it is there) and the
    // profile's view options: the engine (GL) and, when not negative, the
    // wire colour.
    void SetUpWorld(int gl, long wireColour = -1);

    ViewPicture Picture(const std::string& shot);
    // The Controller bar's tree item of the process named, or its root for
    // an empty name; not valid when there is none.
    wxTreeItemId TreeItem(const std::string& processName);
};

// Runs body in a child process (fork) and answers whether it ended without
// a test failure; the child's failures are printed where they happen.
bool RunInChild(const std::function<void()>& body);

}  // namespace wxtest
