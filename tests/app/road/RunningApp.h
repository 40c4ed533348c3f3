#pragma once
// The real program in the test's own process on the display of xvfb-run:
// the application object started and ended as the program does it, with
// the main frame, its view and the menus to drive. File prompts are
// answered through the file-prompt seam and messages are recorded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxDialog;
class wxWindow;

#include "app/doc/DocTestSupport.h"
#include "app/main/KV4App.h"
#include "app/main/MainFrame.h"
#include "app/view/KV4View.h"
#include "project/DivPart.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "view/wx/Wx3DGLView.h"

class RunningApp {
public:
    // The application started as the program starts it, as if it were the
    // program at programPath (the folder of the files that ship with it),
    // with these arguments after the program's name, and its window shown.
    void Start(const std::string& programPath, const std::vector<std::string>& args = {});
    // Ends the run as a close of the window does (changes are not saved),
    // then the application's exit.
    void Stop();
    // Until the view's draw completed and the window painted it.
    void Settle();

    bool MenuEnabled(int command);
    void ChooseMenu(int command);
    void PressCtrl(int key);

    // The new-process wizard that command opens (Ctrl+N or the menu): a
    // finishing process with the tool named, by scan lines, the other pages
    // as they come, the name, made later (the name page saved as the
    // screenshot named).
    void NewFinishingProcess(const std::function<void()>& command, const std::string& name,
                             const std::string& tool, const std::string& shot);
    // File > Cut with output to files into folder: the cutting-position
    // sheet, the Cut dialog (given to look when set, before its OK) and one
    // Output-to-File dialog per process and nothing else; the files
    // written. Screenshots are named after shots.
    std::vector<std::string> Cut(const std::string& folder, const std::string& shots,
                                 const std::function<void(wxDialog*)>& look = nullptr);

    CKV4Doc& Doc() { return app->Document(); }
    CDivPart* Part();

    // Messages recorded (answered by the sink) rather than shown as the
    // program's own message boxes; set before Start.
    bool recordMessages = true;
    // How long Settle lets the event loop run after it asked for a paint
    // (milliseconds; 0: only the events already waiting).
    int paintWait = 300;
    CKV4App* app = nullptr;
    CMainFrame* frame = nullptr;
    CWx3DGLView* window = nullptr;
    CKV4View* view = nullptr;
    std::unique_ptr<ScriptedFilePrompt> prompt;
    std::unique_ptr<RecordingMessageSink> sink;
    bool started = false;
    bool initialised = false;
};

namespace wxtest {

// A turned part: a cylinder of radius kShaftRadius about the X axis, from
// x = 0 to kShaftLength, as kShaftSides flat sides (ASCII STL).
constexpr double kShaftRadius = 12.0;
constexpr double kShaftLength = 50.0;
constexpr int kShaftSides = 72;
std::string ShaftStl();

// The rotary moves of a QPL-1 program ("!ZEX<x>Z<z>A<turn>;" in machine
// steps and degrees), each with the speed it runs at.
struct RotaryMove {
    double x, z, turn, speed;
};
std::vector<RotaryMove> RotaryMoves(const std::string& bytes, double stepsPerMm);

// The Model sheet: its Origin tab, the origin of that number (4: the top
// face's centre) chosen, the sheet saved as the screenshot named, then OK.
void ChooseModelOrigin(wxDialog* modelSheet, int origin, const std::string& shot);
// The View Options dialog: the drawing method "Software" chosen, then OK.
void ChooseSoftwareEngine(wxDialog* viewOptions);

}  // namespace wxtest

// The program's world: a private home, settings and data root (set in the
// environment while it lives), a folder standing for the program's own
// (bin) and a copy of the sample model.
class ProgramWorld : public RunningApp {
public:
    ProgramWorld();
    ~ProgramWorld();

    // The shared data folder under root instead of the world's own (runs
    // one after another may share one library).
    void ShareDataRoot(const std::string& root);
    // The settings file the program reads and writes.
    std::string ProfilePath() const;
    // The application started as the program in dir/bin.
    void Start(const std::vector<std::string>& args = {}) { RunningApp::Start(dir.File("bin") + "/kv4", args); }
    // The language bundle of the folder put beside the program, before Start.
    void UseLanguage(const std::string& bundleFolder);
    // The sample model opened with a finishing process as the wizard
    // proposes it (the cutting position can then be set).
    void OpenSampleWithProcess();

    TempDir dir;
    std::string dataFolder;
    std::string model;  // a copy of the sample model
};

// The name of the in-memory printer of a road's profile.
extern const char* const kRoadPrinter;

// A road's world: the program's world with an in-memory printer system
// with kRoadPrinter.
class RoadWorld : public ProgramWorld {
public:
    RoadWorld();
    ~RoadWorld();  // the run ends while its printers are there

    // The sample library and the profile (the printer, the OpenGL engine)
    // and, for NC code, an option of its machine that asks for it with the
    // Japanese language bundle beside the program (dir/bin/kv4).
    void SetUpWorld(bool ncCode = true);

    // The rotary machine of the samples folder added through File > Open,
    // chosen with its rotary unit in File > Select Machine, and its cutting
    // parameters added; each step's message recorded and checked.
    void SetUpRotaryMachine(const std::string& samples);
    // The turned part (ShaftStl) written and opened as the model.
    void OpenShaft();

    FakePrinterSystem printers;
    FakePrinterSystemScope printerScope{printers};
};

// A window centred over its owner within a few pixels, as far as the
// screen allows: it stands whole on the screen.
void ExpectCentredOver(wxWindow* owner, wxWindow* window, const std::string& what);
