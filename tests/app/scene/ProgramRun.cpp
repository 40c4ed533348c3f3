#include "app/scene/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/treectrl.h>

#include "core/AppContext.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/KV4App.h"
#include "app/main/MainFrame.h"
#include "app/shell/ViewOptionDlg.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "app/view/KV4View.h"
#include "libraries/LibraryPath.h"
#include "libraries/StarterLibrary.h"
#include "platform/Profile.h"
#include "platform/SharedAccess.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/wx/Screenshot.h"
#include "support/wx/ToolkitLog.h"
#include "support/wx/WxDrive.h"
#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

namespace fs = std::filesystem;

namespace wxtest {

namespace {

const char* const kEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "KV4_CONFIG_DIR", "KV4_DATA_ROOT"};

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

void ChooseSoftwareEngine(wxDialog* d) {
    auto* method = dynamic_cast<wxControlWithItems*>(Shown(d, IDC_VIEWOPT_METHOD));
    ASSERT_NE(nullptr, method);
    const int software = method->FindString("Software");
    ASSERT_GE(software, 0);
    method->SetSelection(software);
    wxCommandEvent choose(dynamic_cast<wxChoice*>(method) ? wxEVT_CHOICE : wxEVT_COMBOBOX,
                          IDC_VIEWOPT_METHOD);
    choose.SetInt(software);
    Send(method, choose);
    ClickButton(d->FindWindow(IDOK));
}

void ChooseModelOrigin(wxDialog* d, int origin, const std::string& shot) {
    auto* book = dynamic_cast<wxBookCtrlBase*>(d->GetChildren().GetFirst()->GetData());
    ASSERT_NE(nullptr, book);
    // The Origin tab, as a click on it does.
    book->SetSelection(1);
    // The radios stand on the page's picture: found on the page shown.
    wxWindow* radio = nullptr;
    RunUntil([&] { return (radio = book->GetCurrentPage()->FindWindow(IDC_MODEL_ORIGIN_0 + origin)); }, 2000);
    ASSERT_NE(nullptr, radio) << "the origin page";
    ClickRadio(radio);
    EXPECT_FALSE(SaveScreenshot(d, shot).empty());
    ClickButton(d->FindWindow(IDOK));
}

ProgramRun::ProgramRun() {
    for (const char* folder : {"home", "config", "data", "bin", "models"})
        fs::create_directories(dir.File(folder));
    setenv("HOME", dir.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("home").c_str(), 1);
    setenv("KV4_CONFIG_DIR", dir.File("config").c_str(), 1);
    setenv("KV4_DATA_ROOT", dir.File("data").c_str(), 1);
    dataFolder = SharedDataFolderUnder(dir.File("data"), "Carvenna 4");
    model = dir.File("models") + "/dome_plate.stl";
    fs::copy_file(KV4_SAMPLE_MODEL, model);
}

ProgramRun::~ProgramRun() {
    Stop();
    for (const char* name : kEnvironment)
        unsetenv(name);
}

void ProgramRun::ShareDataRoot(const std::string& root) {
    fs::create_directories(root);
    setenv("KV4_DATA_ROOT", root.c_str(), 1);
    dataFolder = SharedDataFolderUnder(root, "Carvenna 4");
}

void ProgramRun::SetUpWorld(int gl, long wireColour) {
    if (!fs::exists(dataFolder + "/Lib"))
        ASSERT_EQ(1, InstallStarterLibrary(dataFolder + "/Lib"));
    CProfile profile(dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini");
    profile.Load();
    profile.WriteProfileInt("ViewOption", "GL", gl);
    if (wireColour >= 0)
        profile.WriteProfileInt("ViewOption", "WireColor", static_cast<int>(wireColour));
    ASSERT_EQ(1, profile.Save());
}

void ProgramRun::Start(const std::vector<std::string>& args) {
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
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    words.assign(1, "kv4");
    words.insert(words.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    ASSERT_TRUE(wxEntryStart(argc, argv.data()));
    m_started = true;
    ASSERT_TRUE(app->CallOnInit());
    m_initialised = true;
    frame = app->GetMainFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(RunUntil([this] { return frame->IsShownOnScreen(); }, 10000));
    window = FindViewWindow(frame);
    ASSERT_NE(nullptr, window);
    view = static_cast<CKV4View*>(window->GetView());
    // The toolkit's dialogs of the program give way to the test's answers.
    prompt = std::make_unique<ScriptedFilePrompt>();
    sink = std::make_unique<RecordingMessageSink>();
    Settle();
}

void ProgramRun::Stop() {
    if (m_initialised) {
        // A run cut short leaves changes: they are not saved.
        if (sink && app->Document().IsModified())
            sink->Answer(IDNO);
        if (app->GetMainFrame())
            app->GetMainFrame()->Close();
        RunUntil([this] { return app->GetMainFrame() == nullptr; }, 10000);
        Pump();
        sink.reset();
        prompt.reset();
        app->OnExit();
    }
    if (m_started)
        wxEntryCleanup();
    m_started = m_initialised = false;
    frame = nullptr;
    window = nullptr;
    view = nullptr;
}

void ProgramRun::Settle() {
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
    window->Refresh(false);
    window->Update();
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Pump();
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
}

ViewPicture ProgramRun::Picture(const std::string& shot) {
    ViewPicture picture;
    std::vector<uint8_t> bmp;
    IGLViewDevice* device = view->GetDevice();
    EXPECT_NE(nullptr, device) << shot;
    if (!device)
        return picture;
    EXPECT_GT(device->Capture(view->GetHost(), &bmp), 0) << shot;
    wxMemoryInputStream stream(bmp.data(), bmp.size());
    EXPECT_TRUE(!bmp.empty() && picture.image.LoadFile(stream, wxBITMAP_TYPE_BMP)) << shot;
    if (!shot.empty() && picture.image.IsOk()) {
        fs::create_directories(KV4_SCREENSHOT_DIR);
        picture.image.SaveFile(std::string(KV4_SCREENSHOT_DIR) + "/" + shot + ".png", wxBITMAP_TYPE_PNG);
    }
    CGLViewScreenIterator panes(device->GetScreenCtrl());
    while (panes.HasNext()) {
        IGLViewScreen* pane = panes.Next();
        const int type = pane->GetType();
        if (type >= 0 && type < 4 && IsScreenDrawable(pane))
            picture.pane[type] = *pane->GetRect();
    }
    return picture;
}

CKV4Doc& ProgramRun::Doc() {
    return app->Document();
}

CDivPart* ProgramRun::Part() {
    CProject* project = Doc().GetProject();
    CModel* m = project ? project->GetModel() : nullptr;
    return m ? m->GetCurrentPart() : nullptr;
}

wxTreeItemId ProgramRun::TreeItem(const std::string& processName) {
    wxTreeCtrl* tree = frame->ControllerBar()->TreeControl();
    if (!tree)
        return wxTreeItemId();
    if (processName.empty())
        return tree->GetRootItem();
    std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId item) -> wxTreeItemId {
        if (tree->GetItemText(item).utf8_string() == processName)
            return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
             c = tree->GetNextChild(item, cookie))
            if (wxTreeItemId found = find(c); found.IsOk())
                return found;
        return wxTreeItemId();
    };
    return find(tree->GetRootItem());
}

bool RunInChild(const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        const bool failed = ::testing::Test::HasFailure();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(failed ? 1 : 0);
    }
    if (pid < 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace wxtest
