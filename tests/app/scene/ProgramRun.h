#pragma once
// The real program in the test's own process, as its entry point starts
// it: a private home, settings and data root with the sample library, the
// application object's start-up with a command line, its frame and view,
// and the shut-down. Modal dialogs of a command are answered by a script
// polled from the event loop. The toolkit allows one application start per
// process: RunInChild gives each further start a process of its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/treebase.h>

#include "app/doc/DocTestSupport.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/DialogScript.h"
#include "support/TempDir.h"
#include "view/ViewTypes.h"

class CKV4App;
class CMainFrame;
class CWx3DGLView;
class CKV4View;
class CDivPart;

namespace wxtest {

// The View Options dialog: the drawing method "Software" chosen, then OK.
void ChooseSoftwareEngine(wxDialog* viewOptions);

// The Model sheet: its Origin tab, the origin of that number (4: the top
// face's centre) chosen, the sheet saved as the screenshot named, then OK.
void ChooseModelOrigin(wxDialog* modelSheet, int origin, const std::string& shot);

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

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();

    // The shared data folder under root instead of the run's own (runs one
    // after another may share one library).
    void ShareDataRoot(const std::string& root);
    // The sample library in the data folder (unless it is there) and the
    // profile's view options: the engine (GL) and, when not negative, the
    // wire colour.
    void SetUpWorld(int gl, long wireColour = -1);
    // The application started as the program starts it, with these
    // arguments after the program's name, and its window shown.
    void Start(const std::vector<std::string>& args = {});
    // Ends the run as a close of the window does, then the application's exit.
    void Stop();

    // Until the view's draw completed and the window painted it.
    void Settle();
    ViewPicture Picture(const std::string& shot);

    CKV4Doc& Doc();
    CDivPart* Part();
    // The Controller bar's tree item of the process named, or its root for
    // an empty name; not valid when there is none.
    wxTreeItemId TreeItem(const std::string& processName);

    TempDir dir;
    std::string dataFolder;
    std::string model;  // a copy of the sample model
    CKV4App* app = nullptr;
    CMainFrame* frame = nullptr;
    CWx3DGLView* window = nullptr;
    CKV4View* view = nullptr;
    std::unique_ptr<ScriptedFilePrompt> prompt;
    std::unique_ptr<RecordingMessageSink> sink;

private:
    bool m_started = false;
    bool m_initialised = false;
};

// Runs body in a child process (fork) and answers whether it ended without
// a test failure; the child's failures are printed where they happen.
bool RunInChild(const std::function<void()>& body);

}  // namespace wxtest
