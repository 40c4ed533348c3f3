/*
 * Runs the real program inside a test process and works it through its menus and dialogs. Start
 * brings up the toolkit and the application by hand, Stop takes them down again as far as Start
 * got, and Settle waits until the view is idle between steps. Modal dialogs are answered by a
 * script registered before the command that opens them, while file prompts and messages go through
 * the prompt and sink objects that Start creates. ProgramWorld puts a private folder tree and
 * environment around such a run, and RoadWorld adds a printer, a machine library and the helpers
 * for rotary work. The environment and settings have to be in place before Start.
 */
#include "RunningApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "ui/res/LanguageBundle.h"
#include "ui/OutputFileDlg.h"
#include "ui/UiDefs.h"
#include "app/shell/ViewOptionDlg.h"
#include "app/wx/WxPlacement.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/StarterLibrary.h"
#include "output/CutDlg.h"
#include "platform/Profile.h"
#include "platform/SharedAccess.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/wx/DialogScript.h"
#include "support/wx/Screenshot.h"
#include "support/wx/ToolkitLog.h"
#include "support/wx/WxDrive.h"

using namespace wxtest;

namespace {

// Controls of the machine selection (their header's names clash with the
// process dialogs' in one file).
constexpr int kSelectMachineModel = 1020;
constexpr int kSelectMachineRotary = 1314;

// Searches depth first in child order, so the first view found wins; null means there is none
// below this window.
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

// A failed ASSERT leaves just this function, so the caller has to check for fatal failures before
// it uses frame, window or view. The started and initialised flags record how far the start got,
// and Stop undoes that much.
void RunningApp::Start(const std::string& programPath, const std::vector<std::string>& args) {
    // The program's release build turns the toolkit's assertions off; here
    // they are printed and the run goes on as it would.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString&, const wxString& cond, const wxString& msg) {
            std::fprintf(stderr, "wx assertion %s:%d %s %s\n", file.utf8_str().data(), line,
                         cond.utf8_str().data(), msg.utf8_str().data());
        });
    FailOnToolkitWarnings();
    app = new CKV4App();
    app->SetProgramPath(programPath);
    // Must come before wxEntryStart, which takes the instance already set instead of creating an
    // application itself.
    wxApp::SetInstance(app);
    // Static, because the toolkit may keep the argument pointers after this function returns. argv
    // points into the strings of words, so words must be complete before the first pointer is
    // taken.
    static std::vector<std::string> words;
    static std::vector<char*> argv;
    words.assign(1, "kv4");
    words.insert(words.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& word : words)
        argv.push_back(word.data());
    // The closing null is not counted in argc: without extra arguments argv holds two entries and
    // argc is 1.
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    ASSERT_TRUE(wxEntryStart(argc, argv.data()));
    started = true;
    ASSERT_TRUE(app->CallOnInit());
    initialised = true;
    frame = app->GetMainFrame();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(WaitManaged(frame));
    window = FindViewWindow(frame);
    ASSERT_NE(nullptr, window);
    // The cast is unchecked: the view window must belong to a CKV4View.
    view = static_cast<CKV4View*>(window->GetView());
    // The toolkit's dialogs of the program give way to the test's answers.
    prompt = std::make_unique<ScriptedFilePrompt>();
    // Without recordMessages the sink stays null, so helpers that read it, such as
    // SetUpRotaryMachine, need the flag set before Start.
    if (recordMessages)
        sink = std::make_unique<RecordingMessageSink>();
    Settle();
}

// Can be called more than once: both flags are false after the first call, so a later one just
// clears the pointers again. The destructors of RoadWorld and ProgramWorld rely on this.
void RunningApp::Stop() {
    if (initialised) {
        {
            // A run cut short leaves changes: they are not saved.
            std::unique_ptr<RecordingMessageSink> quiet;
            // A run that records no messages still needs something to answer the question about
            // saving, so a temporary sink stands in until the frame has gone.
            if (!sink)
                quiet = std::make_unique<RecordingMessageSink>();
            // The answer is queued before Close, since the question would come up while Close is
            // running.
            if (app->Document().IsModified())
                (sink ? sink : quiet)->Answer(IDNO);
            if (app->GetMainFrame())
                app->GetMainFrame()->Close();
            // A top-level window is destroyed later from the event loop, not inside Close, so the
            // loop has to run until the application gives up its main frame, for at most ten
            // seconds.
            RunUntil([this] { return app->GetMainFrame() == nullptr; }, 10000);
            Pump();
        }
        sink.reset();
        prompt.reset();
        app->OnExit();
    }
    // Reached alone when OnInit failed after a good wxEntryStart. wxEntryCleanup also deletes the
    // application object, which is why app is not deleted here.
    if (started)
        wxEntryCleanup();
    started = initialised = false;
    frame = nullptr;
    window = nullptr;
    view = nullptr;
}

// Waits twice because the forced repaint in between can start new work in the view. Needs the
// view, window and frame that Start sets, and each wait is limited to 20 seconds.
void RunningApp::Settle() {
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
    window->Refresh(false);
    window->Update();
    // Sends the update events down the whole window tree, so that enabled and ticked states follow
    // the current document before a test looks at them.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    if (paintWait > 0)
        RunFor(paintWait);
    else
        Pump();
    RunUntil([this] { return !view->IsBusy() && !view->IsRedrawPending(); }, 20000);
}

bool RunningApp::MenuEnabled(int command) {
    return wxtest::MenuEnabled(frame, command);
}

// A disabled command is a fatal failure and is not sent; the command number is printed with it.
void RunningApp::ChooseMenu(int command) {
    ASSERT_TRUE(MenuEnabled(command)) << command;
    wxtest::ChooseMenu(frame, command);
}

void RunningApp::PressCtrl(int key) {
    wxtest::PressCtrl(frame, key);
}

// Null when there is no project or no model, which Cut counts as zero processes.
CDivPart* RunningApp::Part() {
    CProject* project = Doc().GetProject();
    CModel* m = project ? project->GetModel() : nullptr;
    return m ? m->GetCurrentPart() : nullptr;
}

// The command opens the wizard modally, so the handler is registered first and runs while the
// command has not yet returned. The clicks follow the fixed page order of the wizard; a page added
// or moved there has to be matched here.
void RunningApp::NewFinishingProcess(const std::function<void()>& command, const std::string& name,
                                     const std::string& tool, const std::string& shot) {
    DialogScript script;
    script.Expect("new process", IDC_NEWPROC_FINISHING, [&](wxDialog* wizard) {
        ClickRadio(Shown(wizard, IDC_NEWPROC_FINISHING));
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the cutting side
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the tool
        auto* tools = dynamic_cast<wxChoice*>(Shown(wizard, IDC_TOOL_LIST));
        ASSERT_NE(nullptr, tools);
        // Fails when no entry has this text, which ends the handler before the later pages are
        // touched.
        ASSERT_TRUE(tools->SetStringSelection(wxString::FromUTF8(tool.c_str())));
        // Selecting an entry from code sends no event, so the wizard would not learn of the tool
        // without this one.
        wxCommandEvent choose(wxEVT_CHOICE, IDC_TOOL_LIST);
        choose.SetInt(tools->GetSelection());
        Send(tools, choose);
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the area
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the path type
        ClickRadio(Shown(wizard, IDC_PATH_SCAN));
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the cutting parameters
        ClickButton(wizard->FindWindow(ID_WIZNEXT));  // the name and when to make it
        auto* edit = dynamic_cast<wxTextCtrl*>(Shown(wizard, IDC_NEWPROC_NAME));
        ASSERT_NE(nullptr, edit);
        edit->SetValue(wxString::FromUTF8(name.c_str()));
        ClickRadio(Shown(wizard, IDC_NEWPROC_LATER));
        wizard->Layout();
        // Gives the new name and layout time to be painted before the picture is taken.
        RunFor(200);
        EXPECT_FALSE(SaveScreenshot(wizard, shot).empty());
        ClickButton(wizard->FindWindow(ID_WIZFINISH));
    });
    // Run reports the dialogs it met, so a wizard that did not open, or an extra dialog, fails
    // here.
    EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run(command));
}

// Returns the output files in the order their dialogs came up, one for each process of the current
// part. The dialogs must appear in the order they are registered here.
std::vector<std::string> RunningApp::Cut(const std::string& folder, const std::string& shots,
                                         const std::function<void(wxDialog*)>& look) {
    std::vector<std::string> files;
    DialogScript script;
    script.Expect("cutting position", IDC_CUTPOS_PROCESS, [&](wxDialog* d) {
        EXPECT_FALSE(SaveScreenshot(d, shots + "_cut_position").empty());
        ClickButton(d->FindWindow(IDOK));
    });
    script.Expect("cut", IDC_CUT_TOFILE, [&](wxDialog* d) {
        SetCheck(Shown(d, IDC_CUT_TOFILE), true);
        RunFor(100);  // the box painted ticked
        EXPECT_FALSE(SaveScreenshot(d, shots + "_cut_dialog").empty());
        // The optional callback sees the dialog with output to file already ticked, and before OK
        // closes it.
        if (look)
            look(d);
        ClickButton(d->FindWindow(IDOK));
    });
    // Counted before the command runs, because the number of output dialogs must be known when the
    // script is built.
    const int processes = Part() ? Part()->GetProcesses()->GetSize() : 0;
    for (int i = 0; i < processes; ++i)
        script.Expect("output file", IDC_OUTPUTFILE_PATH, [&files, folder](wxDialog* d) {
            auto* path = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_OUTPUTFILE_PATH));
            ASSERT_NE(nullptr, path);
            const std::string proposed = path->GetValue().utf8_string();
            // Keeps the proposed file name and replaces its folder: with folder /tmp/cut1, a
            // proposal of /data/part.out becomes /tmp/cut1/part.out.
            const std::string file = folder + "/" + std::filesystem::path(proposed).filename().string();
            path->SetValue(wxString::FromUTF8(file.c_str()));
            files.push_back(file);
            ClickButton(d->FindWindow(IDOK));
        });
    std::vector<std::string> expected{"cutting position", "cut"};
    // Two processes, for example, give the sequence cutting position, cut, output file, output
    // file.
    expected.insert(expected.end(), processes, "output file");
    EXPECT_EQ(expected, script.Run([this] { ChooseMenu(ID_FILE_CUT); }));
    return files;
}

// Expects the book to be the first child of the dialog. The origin is an offset from
// IDC_MODEL_ORIGIN_0, so the radio ids have to be consecutive.
void wxtest::ChooseModelOrigin(wxDialog* d, int origin, const std::string& shot) {
    auto* book = dynamic_cast<wxBookCtrlBase*>(d->GetChildren().GetFirst()->GetData());
    ASSERT_NE(nullptr, book);
    // The Origin tab, as a click on it does (the clicks themselves are
    // the real-input test's).
    book->SetSelection(1);
    // The radios stand on the page's picture: found on the page shown.
    wxWindow* radio = nullptr;
    // The assignment inside the condition keeps the last result, so radio is still null if the
    // control has not appeared within two seconds.
    RunUntil([&] { return (radio = book->GetCurrentPage()->FindWindow(IDC_MODEL_ORIGIN_0 + origin)); }, 2000);
    ASSERT_NE(nullptr, radio) << "the origin page";
    ClickRadio(radio);
    EXPECT_FALSE(SaveScreenshot(d, shot).empty());
    ClickButton(d->FindWindow(IDOK));
}

void wxtest::ChooseSoftwareEngine(wxDialog* d) {
    auto* method = dynamic_cast<wxControlWithItems*>(Shown(d, IDC_VIEWOPT_METHOD));
    ASSERT_NE(nullptr, method);
    // FindString gives -1 for a missing entry, which the next check turns into a failure.
    const int software = method->FindString("Software");
    ASSERT_GE(software, 0);
    method->SetSelection(software);
    wxCommandEvent choose(dynamic_cast<wxChoice*>(method) ? wxEVT_CHOICE : wxEVT_COMBOBOX,
                          IDC_VIEWOPT_METHOD);
    choose.SetInt(software);
    Send(method, choose);
    ClickButton(d->FindWindow(IDOK));
}

const char* const kRoadPrinter = "Road-Mill";

namespace {

// The destructor removes the variables in this list, so one added to the constructor belongs here
// too.
const char* const kWorldEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "KV4_CONFIG_DIR", "KV4_DATA_ROOT"};

}  // namespace

// Runs before Start can be called, so the program sees this environment from its first moment. A
// failed folder creation or copy throws and no object is made.
ProgramWorld::ProgramWorld() {
    namespace fs = std::filesystem;
    for (const char* folder : {"home", "config", "data", "bin", "models"})
        fs::create_directories(dir.File(folder));
    setenv("HOME", dir.File("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.File("home").c_str(), 1);
    setenv("KV4_CONFIG_DIR", dir.File("config").c_str(), 1);
    setenv("KV4_DATA_ROOT", dir.File("data").c_str(), 1);
    dataFolder = SharedDataFolderUnder(dir.File("data"), "Carvenna 4");
    model = dir.File("models") + "/dome_plate.stl";
    // The tests open a private copy, so whatever is written beside the model stays out of the
    // sample's folder.
    fs::copy_file(KV4_SAMPLE_MODEL, model);
}

// The program has to close before its environment goes and before the members, among them the
// folder tree, are destroyed.
ProgramWorld::~ProgramWorld() {
    Stop();
    for (const char* name : kWorldEnvironment)
        unsetenv(name);
}

// Changes the variable and dataFolder together, since both must name the same root. Two worlds
// given the same root share their data; an existing folder is accepted.
void ProgramWorld::ShareDataRoot(const std::string& root) {
    std::filesystem::create_directories(root);
    setenv("KV4_DATA_ROOT", root.c_str(), 1);
    dataFolder = SharedDataFolderUnder(root, "Carvenna 4");
}

// Replaces the bundle that SetUpWorld writes to the same path, so the later of the two calls
// decides.
void ProgramWorld::UseLanguage(const std::string& bundleFolder) {
    std::filesystem::copy_file(bundleFolder + "/kv4.lang", dir.File("bin") + "/kv4.lang",
                               std::filesystem::copy_options::overwrite_existing);
}

void ProgramWorld::OpenSampleWithProcess() {
    // Queued before the menu command, because the file prompt takes its answer while the command
    // is running.
    prompt->answers.push_back(model);
    ChooseMenu(ID_FILE_OPEN);
    Settle();
    DialogScript script;
    script.Expect("new process", IDC_NEWPROC_FINISHING, [](wxDialog* wizard) {
        ClickRadio(Shown(wizard, IDC_NEWPROC_FINISHING));
        // Presses Next until Finish is shown, leaving the defaults of the pages in between. The
        // limit of 16 keeps a wizard that never shows Finish from looping forever.
        for (int page = 0; page < 16 && !Shown(wizard, ID_WIZFINISH); ++page)
            ClickButton(wizard->FindWindow(ID_WIZNEXT));
        ClickButton(wizard->FindWindow(ID_WIZFINISH));
    });
    script.Run([this] { ChooseMenu(ID_SET_NEW_PROCESS); });
    Settle();
}

std::string ProgramWorld::ProfilePath() const {
    return dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini";
}

RoadWorld::RoadWorld() {
    for (const char* folder : {"cut1", "cut2", "projects"})
        std::filesystem::create_directories(dir.File(folder));
    printers.AddPrinter(kRoadPrinter, true);
}

// Stops the program here because RoadWorld's own members are destroyed before the base destructor
// runs; its Stop would come too late for them.
RoadWorld::~RoadWorld() {
    Stop();
}

// Prepares the files a run starts from, so it belongs before Start. The first failed step ends it
// and leaves the later files unwritten.
void RoadWorld::SetUpWorld(bool ncCode) {
    namespace fs = std::filesystem;
    const std::string lib = dataFolder + "/Lib";
    ASSERT_EQ(1, InstallStarterLibrary(lib));
    std::string machinePath, optionPath;
    ASSERT_EQ(1, MakeLibraryFilePath(lib, kStarterMachineFile, nullptr, machinePath));
    // The option file shares the machine file's stem: a machine file with the stem mill is paired
    // with mill.mop.
    ASSERT_EQ(1,
              MakeLibraryFilePath(lib, fs::path(kStarterMachineFile).stem().string(), ".mop", optionPath));
    CMachineLib machine;
    ASSERT_EQ(1, machine.Load(machinePath.c_str()));
    if (ncCode) {
        // Built from the machine just loaded, so Load has to come first; apart from the command
        // mode it keeps what the constructor gives it.
        CMachineOption option(&machine);
        option.m_commandMode = CMDMODE_NC;
        ASSERT_EQ(1, option.Save(optionPath.c_str()));

        CResourceSet japanese = BuiltInResourceSet();
        // Just the language name differs from the built-in set, so all other texts stay as they
        // are there.
        japanese.strings[IDS_LANGUAGE_NAME] = "Japanese";
        WriteLanguageBundle(dir.File("bin") + "/kv4.lang", japanese);
    }

    CProfile profile(ProfilePath());
    // Names the printer that the constructor has added.
    profile.WriteProfileString("Machine", "Driver", kRoadPrinter);
    profile.WriteProfileInt("ViewOption", "GL", 1);
    ASSERT_EQ(1, profile.Save());
}


// Builds a text STL of a closed prism around the x axis, from x = 0 to kShaftLength. Each side
// gives four triangles, two on the wall and one at each end, so 36 sides would give 144.
std::string wxtest::ShaftStl() {
    const double pi = 3.14159265358979323846;
    auto at = [&](double x, int i) {
        // The remainder brings the last corner back to index 0. Computed at the full circle, the
        // sine would be a tiny rounding error instead of 0 and the seam would not close exactly.
        const double a = 2.0 * pi * (i % kShaftSides) / kShaftSides;
        return std::array<double, 3>{x, kShaftRadius * std::cos(a), kShaftRadius * std::sin(a)};
    };
    std::ostringstream out;
    // Seventeen significant digits bring a double back unchanged when the text is read.
    out.precision(17);
    auto facet = [&](const std::array<double, 3>& a, const std::array<double, 3>& b,
                     const std::array<double, 3>& c) {
        out << " facet normal 0 0 0\n  outer loop\n";
        for (const auto* v : {&a, &b, &c})
            out << "   vertex " << (*v)[0] << ' ' << (*v)[1] << ' ' << (*v)[2] << '\n';
        out << "  endloop\n endfacet\n";
    };
    out << "solid shaft\n";
    const std::array<double, 3> left{0.0, 0.0, 0.0}, right{kShaftLength, 0.0, 0.0};
    for (int i = 0; i < kShaftSides; ++i) {
        facet(at(0.0, i), at(kShaftLength, i), at(kShaftLength, i + 1));
        facet(at(0.0, i), at(kShaftLength, i + 1), at(0.0, i + 1));
        facet(left, at(0.0, i + 1), at(0.0, i));
        facet(right, at(kShaftLength, i), at(kShaftLength, i + 1));
    }
    out << "endsolid shaft\n";
    return out.str();
}

// Reads plotted moves back in millimetres; stepsPerMm must not be zero. With 100 steps per mm, the
// lines !VZ15 and !ZEX100Z-200A50 give x 1, z -2, turn 50 and speed 15. The turn is not scaled.
std::vector<wxtest::RotaryMove> wxtest::RotaryMoves(const std::string& bytes, double stepsPerMm) {
    std::vector<RotaryMove> moves;
    std::istringstream in(bytes);
    std::string line;
    double speed = 0.0;
    while (std::getline(in, line)) {
        // The speed holds for all following moves until the next !VZ, and is 0 before the first.
        // It is read ahead of the move, so one on the same line already counts.
        if (const size_t v = line.find("!VZ"); v != std::string::npos)
            speed = std::strtod(line.c_str() + v + 3, nullptr);
        const size_t at = line.find("!ZEX");
        if (at == std::string::npos)
            continue;
        const char* p = line.c_str() + at + 4;
        char* end = nullptr;
        RotaryMove move{};
        move.x = std::strtod(p, &end) / stepsPerMm;
        // A move without a Z straight after the X number is left out.
        if (*end != 'Z')
            continue;
        move.z = std::strtod(end + 1, &end) / stepsPerMm;
        // A move without an A part counts as a turn of 0.
        move.turn = *end == 'A' ? std::strtod(end + 1, nullptr) : 0.0;
        move.speed = speed;
        moves.push_back(move);
    }
    return moves;
}

// Needs a started program that records messages. The order matters: the machine is added, then
// selected, and then its cutting parameters are merged. The sink is emptied after each step so
// that each count covers one step.
void RoadWorld::SetUpRotaryMachine(const std::string& samples) {
    // The machine: added with its own message.
    prompt->answers.push_back(std::string(samples) + "/rotary_mill.csv");
    ChooseMenu(ID_FILE_OPEN);
    // Fatal rather than EXPECT, because the next line reads the first message.
    ASSERT_EQ(1u, sink->Count());
    EXPECT_NE(std::string::npos, sink->Messages()[0].request.text.find("Rotary Mill"));
    sink->Clear();

    // File > Select Machine: the new model with its rotary unit.
    {
        DialogScript script;
        script.Expect("select machine", kSelectMachineModel, [](wxDialog* d) {
            auto* models = dynamic_cast<wxControlWithItems*>(Shown(d, kSelectMachineModel));
            ASSERT_NE(nullptr, models);
            const int rotaryMill = models->FindString("Rotary Mill");
            ASSERT_GE(rotaryMill, 0);
            models->SetSelection(rotaryMill);
            wxCommandEvent choose(dynamic_cast<wxChoice*>(models) ? wxEVT_CHOICE : wxEVT_COMBOBOX, kSelectMachineModel);
            choose.SetInt(rotaryMill);
            Send(models, choose);
            SetCheck(Shown(d, kSelectMachineRotary), true);
            EXPECT_FALSE(SaveScreenshot(d, "road_rotary_select_machine").empty());
            ClickButton(d->FindWindow(IDOK));
        });
        EXPECT_EQ(std::vector<std::string>{"select machine"},
                  script.Run([&] { ChooseMenu(ID_FILE_SELECT_MACHINE); }));
    }
    // The new machine has no cutting parameters yet: said once.
    EXPECT_EQ(std::vector<unsigned>{3001u}, sink->Ids());
    sink->Clear();

    // Its cutting parameters, merged with their own message.
    prompt->answers.push_back(std::string(samples) + "/rotary_mill_cutting.csv");
    ChooseMenu(ID_FILE_OPEN);
    ASSERT_EQ(1u, sink->Count());
    EXPECT_EQ("切削条件が更新されました。", sink->Messages()[0].request.text);
    sink->Clear();
}

void RoadWorld::OpenShaft() {
    // The turned part, opened as a model.
    const std::string shaft = dir.File("models") + "/shaft.stl";
    {
        // Binary mode keeps the line ends as written. The surrounding block closes the stream, so
        // the file is complete on disk before the program opens it.
        std::ofstream out(shaft, std::ios::binary);
        out << ShaftStl();
    }
    prompt->answers.push_back(shaft);
    ChooseMenu(ID_FILE_OPEN);
    ASSERT_NE(nullptr, Part());
    Settle();
}

// Compares outer rectangles with a tolerance of 4 pixels on each axis, against the usable area of
// the first display.
void ExpectCentredOver(wxWindow* owner, wxWindow* window, const std::string& what) {
    const wxRect frame = WxOuterRect(owner), r = WxOuterRect(window);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    auto centred = [](int ownerStart, int ownerLength, int length, int screenStart, int screenLength) {
        const int at = ownerStart + (ownerLength - length) / 2;
        // On a screen from 0 to 1920, a 300 wide window over an owner at 100 and 800 wide belongs
        // at 350. Over an owner at 1700 and 400 wide, 1750 is pulled back to 1620. The start limit
        // is applied last, so a window larger than the screen begins at its edge.
        return std::max(screenStart, std::min(at, screenStart + screenLength - length));
    };
    EXPECT_NEAR(centred(frame.x, frame.width, r.width, screen.x, screen.width), r.x, 4) << what << " x";
    EXPECT_NEAR(centred(frame.y, frame.height, r.height, screen.y, screen.height), r.y, 4) << what << " y";
    EXPECT_TRUE(screen.Contains(r)) << what << " stands partly off the screen";
}
