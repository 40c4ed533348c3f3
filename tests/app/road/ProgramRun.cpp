/*
 * Runs the application inside the test process against folders in a temporary directory, and
 * drives its window, menus and dialogs. The order matters: the constructor points the environment
 * at the private folders, SetUpWorld fills them, and Start brings up the toolkit and finds the
 * frame and view that Settle and the menu calls rely on. Start records how far it got in two
 * flags, so Stop undoes just those stages. Dialog scripts share one list, from which a timer poll
 * picks the script that may answer.
 */
#include "ProgramRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "app/core/AppContext.h"
#include "app/main/KV4App.h"
#include "app/main/MainFrame.h"
#include "app/res/LanguageBundle.h"
#include "app/view/KV4View.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/StarterLibrary.h"
#include "platform/Profile.h"
#include "platform/SharedAccess.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/ToolkitLog.h"
#include "support/wx/WxDrive.h"
#include "view/wx/Wx3DGLView.h"

namespace fs = std::filesystem;
using namespace wxtest;

const char* const kRoadPrinter = "Road-Mill";

namespace {

// Searches depth first, testing a child before its own descendants; null when no such window lies
// below top.
CWx3DGLView* FindViewWindow(wxWindow* top) {
    for (wxWindow* child : top->GetChildren()) {
        if (auto* found = dynamic_cast<CWx3DGLView*>(child))
            return found;
        if (CWx3DGLView* found = FindViewWindow(child))
            return found;
    }
    return nullptr;
}

}  // namespace

ProgramRun::ProgramRun() {
    for (const char* folder : {"home", "config", "data", "bin", "models", "cut1", "cut2", "projects"})
        fs::create_directories(dir.File(folder));
    setenv("HOME", dir.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("home").c_str(), 1);
    setenv("KV4_CONFIG_DIR", dir.File("config").c_str(), 1);
    setenv("KV4_DATA_ROOT", dir.File("data").c_str(), 1);
    dataFolder = SharedDataFolderUnder(dir.File("data"), "Carvenna 4");
    model = dir.File("models") + "/dome_plate.stl";
    fs::copy_file(KV4_SAMPLE_MODEL, model);
    printers.AddPrinter(kRoadPrinter, true);
}

// Stop comes first because the program's exit still needs the environment, and the folders and
// printers, which are members, go only after this body.
ProgramRun::~ProgramRun() {
    Stop();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "KV4_CONFIG_DIR", "KV4_DATA_ROOT"})
        unsetenv(name);
}

void ProgramRun::SetUpWorld() {
    const std::string lib = dataFolder + "/Lib";
    ASSERT_EQ(1, InstallStarterLibrary(lib));
    std::string machinePath, optionPath;
    ASSERT_EQ(1, MakeLibraryFilePath(lib, kStarterMachineFile, nullptr, machinePath));
    // The option takes the machine file's stem, so both share a base name and differ in extension.
    ASSERT_EQ(1,
              MakeLibraryFilePath(lib, fs::path(kStarterMachineFile).stem().string(), ".mop", optionPath));
    CMachineLib machine;
    ASSERT_EQ(1, machine.Load(machinePath.c_str()));
    CMachineOption option(&machine);
    option.m_commandMode = CMDMODE_NC;
    ASSERT_EQ(1, option.Save(optionPath.c_str()));

    CResourceSet japanese = BuiltInResourceSet();
    japanese.strings[IDS_LANGUAGE_NAME] = "Japanese";
    WriteLanguageBundle(dir.File("bin") + "/kv4.lang", japanese);

    CProfile profile(dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini");
    profile.WriteProfileString("Machine", "Driver", kRoadPrinter);
    profile.WriteProfileInt("ViewOption", "GL", 1);
    ASSERT_EQ(1, profile.Save());
}

void ProgramRun::Start() {
    // The program's release build turns the toolkit's assertions off;
    // here they are printed and the run goes on as it would.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            std::fprintf(stderr, "wx assertion %s:%d %s %s\n", file.utf8_str().data(), line,
                         cond.utf8_str().data(), msg.utf8_str().data());
        });
    FailOnToolkitWarnings();
    app = new CKV4App();
    app->SetProgramPath(dir.File("bin") + "/kv4");
    wxApp::SetInstance(app);
    // Static, because the toolkit may keep these pointers after Start returns; argc leaves out the
    // closing null.
    static char name[] = "kv4";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    // Set at once, so that a failed assertion further down still leaves Stop knowing that the
    // toolkit needs its cleanup.
    started = true;
    ASSERT_TRUE(app->CallOnInit());
    initialised = true;
    frame = app->GetMainFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(RunUntil([this] { return frame->IsShownOnScreen(); }, 10000));
    window = FindViewWindow(frame);
    ASSERT_NE(nullptr, window);
    view = static_cast<CKV4View*>(window->GetView());
    // The toolkit's file dialogs give way to the test's answers.
    prompt = std::make_unique<ScriptedFilePrompt>();
    Settle();
}

// Can be called again, as the destructor does after an explicit call: the cleared flags turn the
// second call into a no-op.
void ProgramRun::Stop() {
    if (initialised) {
        {
            // A run cut short leaves changes: they are not saved.
            RecordingMessageSink quiet;
            if (app->Document().IsModified())
                quiet.Answer(IDNO);
            if (app->GetMainFrame())
                app->GetMainFrame()->Close();
            // The toolkit destroys a closed frame later, from its event loop, so the loop has to
            // run until the frame is gone.
            RunUntil([this] { return app->GetMainFrame() == nullptr; }, 10000);
            Pump();
        }
        prompt.reset();
        app->OnExit();
    }
    if (started)
        wxEntryCleanup();
    started = initialised = false;
}

// The second wait catches a redraw set off by the paint or the menu updates. Each wait gives up
// after 20 seconds without failing the test.
void ProgramRun::Settle() {
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
    window->Refresh(false);
    window->Update();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    RunFor(300);
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
}

bool ProgramRun::MenuEnabled(int command) {
    // The qualifier is needed: the member of the same name hides the namespace's function.
    return wxtest::MenuEnabled(frame, command);
}

void ProgramRun::ChooseMenu(int command) {
    ASSERT_TRUE(MenuEnabled(command)) << command;
    wxtest::ChooseMenu(frame, command);
}

CKV4Doc& ProgramRun::Doc() {
    return app->Document();
}

CDivPart* ProgramRun::Part() {
    CProject* project = Doc().GetProject();
    CModel* m = project ? project->GetModel() : nullptr;
    return m ? m->GetCurrentPart() : nullptr;
}

std::vector<DialogScript*>& DialogScript::Scripts() {
    static std::vector<DialogScript*> scripts;
    return scripts;
}

DialogScript::DialogScript() {
    Scripts().push_back(this);
    // A modal dialog runs its own event loop while the command is blocked, and timer events still
    // arrive there.
    m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
    m_poll.Start(30);
}

DialogScript::~DialogScript() {
    Scripts().erase(std::find(Scripts().begin(), Scripts().end(), this));
}

void DialogScript::Expect(const std::string& name, int markId, std::function<void(wxDialog*)> act) {
    m_steps.push_back({name, markId, std::move(act)});
}

std::vector<std::string> DialogScript::Run(const std::function<void()>& command) {
    m_met.clear();
    command();
    // Steps left over are failures; clearing them keeps them out of the next Run.
    for (const Step& step : m_steps)
        ADD_FAILURE() << "no dialog came for " << step.name;
    m_steps.clear();
    return m_met;
}

void DialogScript::Poll() {
    // Only the latest script answers: one made inside a step waits for the
    // dialogs that step opens.
    if (Scripts().empty() || Scripts().back() != this)
        return;
    wxDialog* dialog = ModalDialog();
    if (!dialog || !dialog->IsShownOnScreen())
        return;
    // The dialog an outer script acts on, before the one this waits for.
    for (DialogScript* script : Scripts())
        if (script != this && script->m_acting == dialog)
            return;
    if (m_busy) {
        // A dialog over the one a step acts on that no script waits for:
        // it would wait for ever.
        if (dialog != m_acting) {
            ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\" over \""
                          << m_acting->GetTitle().utf8_string() << "\"";
            dialog->EndModal(wxID_CANCEL);
        }
        return;
    }
    m_busy = true;
    Pump(2);
    // Just the front step is compared. If A then B are expected and B comes first, B is cancelled
    // and A stays queued, so Run reports A as well.
    if (m_steps.empty() || !Shown(dialog, m_steps.front().markId)) {
        ADD_FAILURE() << "unexpected dialog \"" << dialog->GetTitle().utf8_string() << "\""
                      << (m_steps.empty() ? std::string() : " instead of " + m_steps.front().name);
        dialog->EndModal(wxID_CANCEL);
    } else {
        // Taken off the queue before it acts, since the act may run the event loop and poll again;
        // m_busy keeps Done false meanwhile.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_met.push_back(step.name);
        m_acting = dialog;
        step.act(dialog);
        // EndModal clears the modal state at once, so a dialog still modal here was not ended by
        // its step and would block the command.
        if (dialog->IsModal()) {
            ADD_FAILURE() << step.name << " did not end its dialog";
            dialog->EndModal(wxID_CANCEL);
        }
        m_acting = nullptr;
    }
    m_busy = false;
}
