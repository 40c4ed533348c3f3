/*
 * Start-up installs process-wide hooks, then passes the application to the shell as its host, and
 * the host methods build the frame, the document link and the view. Commands come back from the
 * frame through a router: the recent-file range is tried first, then four commands handled here,
 * and the rest go to the document. The hooks hold raw pointers or lambdas into this object, so one
 * shutdown step clears them before what they point to is freed. That step serves both a failed
 * start and a normal exit.
 */
#include "app/main/KV4App.h"

#include <wx/display.h>
#include <wx/utils.h>

#include "app/bar/IconPickers.h"
#include "core/FileUtil.h"
#include "ui/res/AboutDlg.h"
#include "app/main/MainFrame.h"
#include "app/shell/PreferenceDlg.h"
#include "app/view/KV4View.h"
#include "app/wx/SplashWnd.h"
#include "app/wx/WxDialogLayer.h"
#include "app/wx/WxResources.h"
#include "app/wx/WxWnd.h"
#include "dialogs/setup/LibraryCommandDialogs.h"
#include "output/CutProgDlg.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Trace.h"
#include "platform/sound/SoundPlayer.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/Project.h"

namespace {

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

// Starts a program from an argument vector, never through a shell.
int StartProgram(const std::vector<std::string>& argv) {
    std::vector<wxString> texts(argv.begin(), argv.end());
    std::vector<const wchar_t*> args;
    // The pointers in args lead into the strings of texts, so texts must stay unchanged and alive
    // until wxExecute returns. The null added below marks the end of the vector.
    for (const wxString& text : texts)
        args.push_back(text.wc_str());
    args.push_back(nullptr);
    // An asynchronous wxExecute gives the process id, or 0 when the launch failed. Success means
    // started, not finished.
    return wxExecute(args.data(), wxEXEC_ASYNC) > 0 ? 1 : 0;
}

}  // namespace

// The shell is built from the context, so m_context must stay declared before m_shell.
CKV4App::CKV4App() : m_shell(m_context) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
CKV4App::~CKV4App() = default;

bool CKV4App::OnInit() {
    SetAppContext(&m_context);
    SetAppName(Utf8(m_context.GetAppTitle()));
    wxInitAllImageHandlers();
    InstallWxDialogLayer();
    InstallLibraryDialogs();
    InstallWxResourcePictures();
    InstallCutPositionCornerPicker();
    m_splashFilter = std::make_unique<CSplashEventFilter>();
    // wx keeps only the raw pointer, so the filter must be removed before it is deleted, as
    // ExitStep does.
    wxEvtHandler::AddFilter(m_splashFilter.get());

    SetFilePrompt(&m_filePrompt);
    m_shell.SetLauncher(StartProgram);
    SetSimulatorLauncher([this](const std::string& program, const std::string& file) {
        return m_shell.Launch({program, file});
    });
    m_sound = std::make_unique<CSoundPlayer>();
    SetCutSoundPlayer(
        [this](const std::string& file) { return m_sound->Play(file) == SoundResult::Playing ? 1 : 0; });
    SetCutSoundStopper([this] { m_sound->Stop(); });

    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());
    if (!m_shell.InitInstance(*this, args, m_programPath.empty() ? GetModulePath(nullptr) : m_programPath)) {
        // wx does not call OnExit after a failed OnInit.
        ExitStep();
        if (m_frame)
            m_frame->Destroy();
        return false;
    }
    return true;
}

int CKV4App::OnExit() {
    TraceDebug("exit\n");
    ExitStep();
    return wxApp::OnExit();
}

// Runs its body once. The recent files are saved first, while the document and shell are still set
// up.
void CKV4App::ExitStep() {
    if (m_exited)
        return;
    m_exited = true;
    m_doc.RecentFiles().Write(AppProfile());
    m_shell.ExitInstance();
    m_doc.SetFrame(nullptr);
    SetFilePrompt(nullptr);
    // Both lambdas dereference m_sound, so they go before the player is destroyed.
    SetCutSoundPlayer(nullptr);
    SetCutSoundStopper(nullptr);
    // Cuts a sound still playing and ends the audio library's threads.
    m_sound.reset();
    SetSimulatorLauncher(nullptr);
    if (m_splashFilter) {
        wxEvtHandler::RemoveFilter(m_splashFilter.get());
        m_splashFilter.reset();
    }
    // The global pointer is cleared before the wrapper it points to is freed.
    SetMainWnd(nullptr);
    m_mainWnd.reset();
    UninstallCutPositionCornerPicker();
    UninstallWxDialogLayer();
    SetAppContext(nullptr);
}

void CKV4App::EnableSplashScreen(int enable) {
    CSplashWnd::EnableSplashScreen(enable != 0);
}

int CKV4App::CreateMainWindow(int showCommand) {
    m_showCommand = showCommand;
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto* frame = new CMainFrame(m_context.Settings());
    if (!frame->Create({area.x, area.y, area.width, area.height})) {
        // A wx top-level window is ended with Destroy, not delete. m_frame is still null here, so
        // OnInit's failure path won't destroy it twice.
        frame->Destroy();
        return 0;
    }
    m_frame = frame;
    frame->SetDocument(&m_doc);
    m_doc.SetFrame(frame);
    m_doc.SetApp(&m_shell);
    frame->onCloseQuery = [this] { return m_doc.SaveModified() != 0; };
    SetTopWindow(frame);
    m_mainWnd = std::make_unique<CWxWnd>(frame);
    SetMainWnd(m_mainWnd.get());
    m_view = std::make_unique<CKV4View>(m_context.Settings(), m_doc);
    m_view->SetDialogParent(m_mainWnd.get());
    CreateMainViewWindow(frame, m_view.get());
    frame->SetCommandRouter({[this](int command) { return HandleCommand(command); },
                             [this](int command, bool& enabled, bool& checked) {
                                 return UpdateCommand(command, enabled, checked);
                             }});
    frame->onFirstIdle = [] { TraceDebug("main window shown\n"); };
    // The frame calls this only with at least one file, so files[0] exists.
    frame->onDropFiles = [this](const wxArrayString& files) { OpenDocumentFile(files[0].utf8_string()); };
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows also travel up to the frame, so only the frame's own may
        // clear the pointers.
        if (event.GetWindow() == frame) {
            SetMainWnd(nullptr);
            m_doc.SetFrame(nullptr);
            m_frame = nullptr;
        }
    });
    return 1;
}

// A new document is made even when a path is given, and the file is then opened over it. Failure
// of either step returns 0.
int CKV4App::OpenStartDocument(const std::string& path) {
    m_doc.RecentFiles().Read(AppProfile());
    if (m_frame)
        m_frame->RecentFilesChanged();
    if (!m_doc.OnNewDocument())
        return 0;
    if (!path.empty() && !OpenDocumentFile(path))
        return 0;
    if (m_frame)
        m_frame->DocumentTitleChanged();
    return 1;
}

void CKV4App::ShowMainWindow() {
    if (!m_frame)
        return;
    // The frame is shown first because the view's first update needs a shown window for its
    // context.
    m_frame->ShowWithCommand(m_showCommand);
    m_frame->InitialViewUpdate();
    CSplashWnd::ShowSplashScreen(m_frame);
}

void CKV4App::PostCommand(int command) {
    // The frame queues the command with CallAfter, so it runs from the event loop after this call
    // has returned.
    if (m_frame)
        m_frame->PostCommand(command);
}

void CKV4App::AcceptDroppedFiles() {
    if (m_frame)
        m_frame->DragAcceptFiles(true);
}

void CKV4App::RefreshControllerMaterials() {
    if (m_frame)
        m_frame->RefreshControllerMaterials();
}

int CKV4App::OpenDocumentFile(const std::string& path) {
    return m_doc.OpenDocumentFile(path);
}

bool CKV4App::HandleCommand(int command) {
    // The recent-file ids are consecutive: ID_FILE_MRU_FILE1 + 2 gives index 2, the third entry.
    // An id in the range counts as handled even if its entry is empty.
    const int recent = command - ID_FILE_MRU_FILE1;
    if (recent >= 0 && recent < CRecentFileList::kSize) {
        const std::string path = m_doc.RecentFiles().GetPath(recent);
        if (!path.empty())
            OpenDocumentFile(path);
        return true;
    }
    switch (command) {
        case ID_FILE_OPEN:
            m_shell.OnFileOpen([this](const std::string& path) {
                const int opened = OpenDocumentFile(path);
                // The model remembers the type it was chosen as, for its reimport.
                if (CProject* project = m_doc.GetProject())
                    if (CModel* model = project->GetModel())
                        model->m_filterIndex = m_context.Settings().FilterIndex;
                return opened;
            });
            return true;
        case ID_HELP_CONTENTS:
            m_shell.OnHelpContents();
            return true;
        case ID_PREFERENCES:
            EditPreferences(m_context.Settings(), GetMainWnd());
            return true;
        case ID_APP_ABOUT: {
            CAboutDlg about(GetMainWnd());
            about.DoModal();
            return true;
        }
        default:
            return m_doc.OnCommand(static_cast<unsigned>(command)) != 0;
    }
}

// False means no rule is known and leaves enabled as the caller set it. The frame's menu update
// then disables the item, while its RunCommand still passes the command on to HandleCommand.
bool CKV4App::UpdateCommand(int command, bool& enabled, bool& checked) {
    checked = false;
    const int recent = command - ID_FILE_MRU_FILE1;
    if (recent >= 0 && recent < CRecentFileList::kSize) {
        // With three files, indexes 0 to 2 are enabled. With none, even the first item, which
        // stays in the menu as a placeholder, is disabled.
        enabled = recent < m_doc.RecentFiles().GetSize();
        return true;
    }
    switch (command) {
        case ID_FILE_OPEN:
        case ID_HELP_CONTENTS:
        case ID_PREFERENCES:
        case ID_APP_ABOUT:
            enabled = true;
            return true;
        default:
            break;
    }
    // The answer has three states: negative for no rule, 0 for disabled, positive for enabled.
    const int rule = m_doc.IsCommandEnabled(static_cast<unsigned>(command));
    if (rule < 0)
        return false;
    enabled = rule != 0;
    return true;
}
