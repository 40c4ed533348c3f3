#pragma once
// The real program in the test's own process (the application object with
// its start-up and shut-down) on the display of xvfb-run: a private home,
// settings and data root with the sample library and an NC-code machine
// option, a Japanese language bundle beside the program, and a printer
// named in the profile. File prompts are answered through the file-prompt
// seam and the printer is an in-memory one. DialogScript answers the modal
// dialogs a command opens.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/doc/DocTestSupport.h"
#include "support/FakePrinterSystem.h"
#include "support/TempDir.h"

class CKV4App;
class CKV4Doc;
class CKV4View;
class CDivPart;
class CMainFrame;
class CWx3DGLView;

class ProgramRun {
public:
    ProgramRun();
    virtual ~ProgramRun();

    // The sample library with an option of its machine that asks for NC
    // code, the language bundle and the profile.
    void SetUpWorld();
    // The application started as the program starts it, its frame on the
    // screen and the view's first draw done.
    void Start();
    // Ends the run as a close of the window does, then the application's exit.
    void Stop();

    // Until the view's draw completed and the window painted it.
    void Settle();
    bool MenuEnabled(int command);
    // The menu item chosen, as the toolkit reports it (it must be enabled).
    void ChooseMenu(int command);

    CKV4Doc& Doc();
    CDivPart* Part();

    TempDir dir;
    std::string dataFolder;
    std::string model;  // a copy of the sample model
    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
    CKV4App* app = nullptr;
    CMainFrame* frame = nullptr;
    CWx3DGLView* window = nullptr;
    CKV4View* view = nullptr;
    std::unique_ptr<ScriptedFilePrompt> prompt;
    bool started = false;
    bool initialised = false;
};

// The name of the printer in the profile.
extern const char* const kRoadPrinter;

// The modal dialogs a command opens, answered in order: each step names the
// control that tells its dialog apart and acts on the shown window; its act
// must end the dialog. A dialog that comes when no step waits for it, or
// that is not the one expected, fails the test and is cancelled. A script
// made inside a step answers the dialogs that step opens.
class DialogScript {
public:
    struct Step {
        std::string name;
        int markId;  // a control only this dialog shows
        std::function<void(wxDialog*)> act;
    };
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;
    void Expect(const std::string& name, int markId, std::function<void(wxDialog*)> act);
    // Runs the command and answers its dialogs; the steps met, in order.
    // A command that only starts something (a key pressed) waits with
    // RunUntil on Done().
    std::vector<std::string> Run(const std::function<void()>& command);
    // Whether every step was met and no step is acting.
    bool Done() const { return m_steps.empty() && !m_busy; }

private:
    static std::vector<DialogScript*>& Scripts();
    void Poll();

    wxTimer m_poll;
    std::deque<Step> m_steps;
    std::vector<std::string> m_met;
    bool m_busy = false;
    wxDialog* m_acting = nullptr;  // the dialog a step acts on
};
