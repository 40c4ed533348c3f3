// The road a newcomer takes, through the real program in this process (the
// application object with its start-up and shut-down) on the display of
// xvfb-run: a private home, settings and data root with the sample library
// and an NC-code machine option, a Japanese language bundle beside the
// program, and a printer named in the profile. Every step goes through a
// menu command, an accelerator or the controls of the real windows: File >
// Open of the sample model, Set > Model... (origin code), Ctrl+N (a
// finishing process, made later), Create Tool Path, the view's pictures
// with both engines, Cut to files, Save As, the recent list, Cut again and
// Save. File prompts are answered through the file-prompt seam, messages
// are recorded (none may come), and the printer is an in-memory one.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/KV4App.h"
#include "app/main/MainFrame.h"
#include "ui/res/LanguageBundle.h"
#include "app/shell/FrameLayout.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/OutputFileDlg.h"
#include "ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/StarterLibrary.h"
#include "output/CutDlg.h"
#include "platform/Profile.h"
#include "platform/SharedAccess.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "RunningApp.h"
#include "support/wx/DialogScript.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

namespace fs = std::filesystem;
using namespace wxtest;

namespace {

const char* const kProcessName = "Dome Finish";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts of one engine's picture, per pane type (perspective, top, front,
// side).
struct PaneCounts {
    int blue[4] = {0, 0, 0, 0};
    int model[4] = {0, 0, 0, 0};
};

bool Near(int a, int b) {
    return a - b < 24 && b - a < 24;
}

class Road : public RoadWorld {
public:
    // Chooses the tree item of the process named, or the root for an empty name.
    void SelectInTree(const std::string& processName) {
        wxTreeCtrl* tree = frame->ControllerBar()->TreeControl();
        ASSERT_NE(nullptr, tree);
        wxTreeItemId target = tree->GetRootItem();
        if (!processName.empty()) {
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
            target = find(tree->GetRootItem());
        }
        ASSERT_TRUE(target.IsOk()) << processName;
        tree->SelectItem(target);
        Settle();
    }

    // The engine's own picture of the view (read back from the engine),
    // saved as an artefact, and its pixels counted per pane.
    PaneCounts Picture(const std::string& shot) {
        PaneCounts counts;
        std::vector<uint8_t> bmp;
        IGLViewDevice* device = view->GetDevice();
        EXPECT_NE(nullptr, device);
        if (!device)
            return counts;
        EXPECT_GT(device->Capture(view->GetHost(), &bmp), 0) << shot;
        wxMemoryInputStream stream(bmp.data(), bmp.size());
        wxImage image;
        EXPECT_TRUE(!bmp.empty() && image.LoadFile(stream, wxBITMAP_TYPE_BMP)) << shot;
        if (!image.IsOk())
            return counts;
        fs::create_directories(KV4_SCREENSHOT_DIR);
        image.SaveFile(std::string(KV4_SCREENSHOT_DIR) + "/" + shot + ".png", wxBITMAP_TYPE_PNG);
        EXPECT_FALSE(SaveScreenshot(frame, shot + "_window").empty());
        const CAppSettings& settings = GetAppContext()->Settings();
        const int wr = settings.WireColor & 0xFF, wg = (settings.WireColor >> 8) & 0xFF,
                  wb = (settings.WireColor >> 16) & 0xFF;
        CGLViewScreenIterator panes(device->GetScreenCtrl());
        while (panes.HasNext()) {
            IGLViewScreen* pane = panes.Next();
            const int type = pane->GetType();
            if (type < 0 || type > 3 || !IsScreenDrawable(pane))
                continue;
            const RECT r = *pane->GetRect();
            for (int y = std::max(0, int(r.top)); y < std::min(image.GetHeight(), int(r.bottom)); ++y)
                for (int x = std::max(0, int(r.left)); x < std::min(image.GetWidth(), int(r.right)); ++x) {
                    const int red = image.GetRed(x, y), green = image.GetGreen(x, y),
                              blue = image.GetBlue(x, y);
                    if (IsPathBlue(red, green, blue))
                        ++counts.blue[type];
                    if (Near(red, wr) && Near(green, wg) && Near(blue, wb))
                        ++counts.model[type];
                }
        }
        return counts;
    }

};

int PathPointCount(const CCutProc& process) {
    const CGeometry* path = process.GetToolPath();
    int points = 0;
    for (int e = 0; path && e < path->GetCount(); ++e) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(path->GetAt(e));
        EXPECT_NE(nullptr, line) << "entity " << e << " of the path";
        if (line)
            points += line->points.GetSize();
    }
    return points;
}

// What the NC files of one cut hold: the program start, absolute moves, the
// first work coordinates and CR LF line ends only.
void ExpectNcProgram(const std::string& bytes, const std::string& file) {
    ASSERT_FALSE(bytes.empty()) << file;
    EXPECT_EQ('%', bytes[0]) << file;
    EXPECT_NE(std::string::npos, bytes.find("G90")) << file;
    EXPECT_NE(std::string::npos, bytes.find("G54")) << file;
    int lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++lines;
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << ": a line feed alone at " << i;
            if (i == 0 || bytes[i - 1] != '\r')
                break;
        } else if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << file << ": a return alone at " << i;
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n')
                break;
        }
    }
    EXPECT_GT(lines, 100) << file;
    EXPECT_EQ('\n', bytes.back()) << file;
}

TEST(Road, NewcomerCutsTheSampleModelSavesReopensAndCutsTheSame) {
    if (!std::getenv("DISPLAY"))
        FAIL() << "run under xvfb-run: the road needs a display";
    Road road;
    ASSERT_NO_FATAL_FAILURE(road.SetUpWorld());
    struct StopAtEnd {
        Road& road;
        ~StopAtEnd() { road.Stop(); }
    } stopAtEnd{road};
    ASSERT_NO_FATAL_FAILURE(road.Start());
    EXPECT_EQ("Untitled - Carvenna 4", road.frame->GetTitle().utf8_string());
    // The bundle beside the program reads "Japanese": NC code is offered.
    ASSERT_EQ(1, GetAppContext()->IsJapanese());
    EXPECT_FALSE(road.MenuEnabled(ID_SET_NEW_PROCESS));

    // File > Open: the sample model.
    road.prompt->answers.push_back(road.model);
    road.ChooseMenu(ID_FILE_OPEN);
    ASSERT_EQ(1u, road.prompt->asked.size());
    EXPECT_NE(std::string::npos, road.prompt->asked[0].filter.find("*.stl"));
    ASSERT_NE(nullptr, road.Part());
    road.Settle();
    CModel& model = *road.Doc().GetProject()->GetModel();
    EXPECT_NEAR(60.0, model.m_size.x, 1e-3);
    EXPECT_NEAR(40.0, model.m_size.y, 1e-3);
    EXPECT_NEAR(20.0, model.m_size.z, 1e-3);
    EXPECT_EQ(" 60.00 x 40.00 x 20.00 [mm]", road.frame->GetStatusBar()->GetStatusText(1).utf8_string());
    EXPECT_FALSE(SaveScreenshot(road.frame, "road_opened").empty());

    // Set > Model...: the origin moves to the centre of the top face.
    ASSERT_EQ(0, model.m_originCode);
    {
        DialogScript script;
        script.Expect("model sheet", IDC_MODEL_SIZE_X,
                      [](wxDialog* d) { ChooseModelOrigin(d, 4, "road_model_origin"); });
        EXPECT_EQ(std::vector<std::string>{"model sheet"},
                  script.Run([&] { road.ChooseMenu(ID_SET_MODEL); }));
    }
    EXPECT_EQ(4, model.m_originCode);
    EXPECT_EQ(1, road.Doc().IsModified());

    // Ctrl+N: a finishing process with the 3 mm ball end mill by scan
    // lines, the other pages as they come, a name, made later.
    ASSERT_TRUE(road.MenuEnabled(ID_SET_NEW_PROCESS));
    road.NewFinishingProcess([&] { road.PressCtrl('N'); }, kProcessName, kStarterBallToolName,
                             "road_new_process_name");
    ASSERT_EQ(1, road.Part()->GetProcesses()->GetSize());
    CCutProc* process = road.Part()->GetProcesses()->GetAt(0);
    EXPECT_EQ(PROC_FINISHING, process->m_kind);
    EXPECT_EQ(kStarterBallToolName, process->m_toolName);
    EXPECT_EQ(kProcessName, process->m_name);
    EXPECT_EQ(1, process->m_pathType);
    EXPECT_TRUE(process->GetToolPath()->IsEmpty());

    // Create Tool Path.
    road.ChooseMenu(ID_SET_CREATE_TOOL_PATH);
    road.Settle();
    ASSERT_FALSE(process->GetToolPath()->IsEmpty());
    const int pathPoints = PathPointCount(*process);
    EXPECT_GT(pathPoints, 100);

    // The four panes with each engine, with the tree's root and with the
    // process selected: only the selected process's path is drawn.
    road.ChooseMenu(ID_VIEW_SPLIT);
    road.Settle();
    for (const int gl : {1, 0}) {
        const std::string engine = gl ? "gl" : "soft";
        if (!gl) {
            DialogScript script;
            script.Expect("view options", IDC_VIEWOPT_METHOD, ChooseSoftwareEngine);
            EXPECT_EQ(std::vector<std::string>{"view options"},
                      script.Run([&] { road.ChooseMenu(ID_VIEW_OPTIONS); }));
            road.Settle();
        }
        ASSERT_EQ(gl, road.view->GetDevice()->GetDrawEngineType()) << engine;
        road.SelectInTree("");
        EXPECT_EQ(nullptr, road.Doc().GetProject()->GetCurrentProcess()) << engine;
        const PaneCounts root = road.Picture("road_" + engine + "_root");
        road.SelectInTree(kProcessName);
        EXPECT_EQ(process, road.Doc().GetProject()->GetCurrentProcess()) << engine;
        const PaneCounts selected = road.Picture("road_" + engine + "_process");
        const char* const paneNames[4] = {"perspective", "top", "front", "side"};
        for (int pane = 0; pane < 4; ++pane) {
            std::printf("%s %s: blue %d -> %d, model %d / %d\n", engine.c_str(), paneNames[pane],
                        root.blue[pane], selected.blue[pane], root.model[pane], selected.model[pane]);
            EXPECT_GT(root.model[pane], 500) << engine << " " << paneNames[pane] << ": the model";
            EXPECT_GT(selected.model[pane], 500) << engine << " " << paneNames[pane] << ": the model";
        }
        for (const int pane : {GLVIEW_VIEW_PERSPECTIVE, GLVIEW_VIEW_TOP})
            EXPECT_GE(selected.blue[pane] - root.blue[pane], 500) << engine << " " << paneNames[pane];
    }

    // Cut: NC code into files, one per process.
    const std::vector<std::string> first = road.Cut(road.dir.File("cut1"), "road");
    ASSERT_EQ(1u, first.size());
    const std::string firstBytes = ReadBytes(first[0]);
    ExpectNcProgram(firstBytes, first[0]);
    EXPECT_TRUE(road.printers.jobs.empty()) << "output to files sends nothing to the machine";

    // Save As into the temporary folder.
    const std::string saved = road.dir.File("projects") + "/dome_road.kvs";
    road.prompt->answers.push_back(saved);
    const auto saveAsStart = std::chrono::steady_clock::now();
    road.ChooseMenu(ID_FILE_SAVE_AS);
    const double saveAsSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - saveAsStart).count();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(0, road.Doc().IsModified());
    EXPECT_EQ("dome_road.kvs - Carvenna 4", road.frame->GetTitle().utf8_string());
    const CVector size = model.m_size;
    const std::string name = process->m_name;

    // The recent list's first entry is the saved project: choosing it
    // closes the document and reads the file anew.
    ASSERT_EQ(saved, road.Doc().RecentFiles().GetPath(0));
    wxMenuItem* recent = road.frame->GetMenuBar()->FindItem(ID_FILE_MRU_FILE1);
    ASSERT_NE(nullptr, recent);
    EXPECT_NE(std::string::npos, recent->GetItemLabel().utf8_string().find("dome_road.kvs"));
    road.ChooseMenu(ID_FILE_MRU_FILE1);
    road.Settle();
    ASSERT_NE(nullptr, road.Part());
    EXPECT_EQ(saved, road.Doc().GetPathName());
    CModel& reopened = *road.Doc().GetProject()->GetModel();
    EXPECT_EQ(size.x, reopened.m_size.x);
    EXPECT_EQ(size.y, reopened.m_size.y);
    EXPECT_EQ(size.z, reopened.m_size.z);
    EXPECT_EQ(4, reopened.m_originCode);
    ASSERT_EQ(1, road.Part()->GetProcesses()->GetSize());
    const CCutProc* again = road.Part()->GetProcesses()->GetAt(0);
    EXPECT_EQ(name, again->m_name);
    EXPECT_EQ(PROC_FINISHING, again->m_kind);
    EXPECT_EQ(kStarterBallToolName, again->m_toolName);
    EXPECT_EQ(pathPoints, PathPointCount(*again));
    EXPECT_FALSE(SaveScreenshot(road.frame, "road_reopened").empty());

    // Cut again: the same bytes.
    const std::vector<std::string> second = road.Cut(road.dir.File("cut2"), "road");
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(fs::path(first[0]).filename(), fs::path(second[0]).filename());
    EXPECT_TRUE(firstBytes == ReadBytes(second[0])) << "the files cut after reopening differ";

    // Save: the file is written anew (a new file renamed over the old
    // one) with the same bytes.
    const std::string savedBytes = ReadBytes(saved);
    struct stat before {};
    ASSERT_EQ(0, ::stat(saved.c_str(), &before));
    const auto saveStart = std::chrono::steady_clock::now();
    road.ChooseMenu(ID_FILE_SAVE);
    // For the record: the first save after reopening against the first save.
    std::printf("Save As %.3f s, Save after reopening %.3f s\n", saveAsSeconds,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - saveStart).count());
    EXPECT_EQ(0, road.Doc().IsModified());
    struct stat after {};
    ASSERT_EQ(0, ::stat(saved.c_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino) << "Save wrote nothing";
    EXPECT_TRUE(savedBytes == ReadBytes(saved)) << "saving the reopened project changed the file";

    for (const auto& shown : road.sink->Messages())
        ADD_FAILURE() << "message " << shown.request.id << ": " << shown.request.text;
}

// A machine whose rotary unit centres the work, brought in as a user does
// from the example files under samples/: the machine's CSV through File >
// Open, chosen with its rotary unit in File > Select Machine, its cutting
// parameters through File > Open; then a turned part, a cylindrical
// finishing process made by the wizard, Create Tool Path and Cut to QPL-1
// files. Every cutting move keeps the ball's tip outside the shaft.
TEST(Road, RotaryMachineFromTheSamplesCutsATurnedPartAllAround) {
    if (!std::getenv("DISPLAY"))
        FAIL() << "run under xvfb-run: the road needs a display";
    Road road;
    ASSERT_NO_FATAL_FAILURE(road.SetUpWorld(false));
    struct StopAtEnd {
        Road& road;
        ~StopAtEnd() { road.Stop(); }
    } stopAtEnd{road};
    ASSERT_NO_FATAL_FAILURE(road.Start());
    ASSERT_EQ(0, GetAppContext()->IsJapanese());

    // The machine, its cutting parameters and the turned part.
    ASSERT_NO_FATAL_FAILURE(road.SetUpRotaryMachine(KV4_SAMPLES_DIR));
    ASSERT_NO_FATAL_FAILURE(road.OpenShaft());
    EXPECT_EQ(1, road.Doc().GetProject()->GetModel()->GetRotaryMode());

    // Ctrl+N: cylindrical finishing with the ball end mill, made at once.
    {
        DialogScript script;
        script.Expect("new process", IDC_NEWPROC_CYLINDRICAL, [](wxDialog* wizard) {
            ClickRadio(Shown(wizard, IDC_NEWPROC_CYLINDRICAL));
            ClickRadio(Shown(wizard, IDC_NEWPROC_FINISHING));
            for (int page = 0; page < 10 && wizard->IsModal(); ++page) {
                RunFor(100);
                if (auto* tools = dynamic_cast<wxChoice*>(Shown(wizard, IDC_TOOL_LIST))) {
                    ASSERT_TRUE(tools->SetStringSelection(kStarterBallToolName));
                    wxCommandEvent choose(wxEVT_CHOICE, IDC_TOOL_LIST);
                    choose.SetInt(tools->GetSelection());
                    Send(tools, choose);
                }
                if (auto* name = dynamic_cast<wxTextCtrl*>(Shown(wizard, IDC_NEWPROC_NAME))) {
                    name->SetValue("Around");
                    ClickRadio(Shown(wizard, IDC_NEWPROC_LATER));
                    EXPECT_FALSE(SaveScreenshot(wizard, "road_rotary_new_process").empty());
                    ClickButton(wizard->FindWindow(ID_WIZFINISH));
                    break;
                }
                EXPECT_FALSE(SaveScreenshot(wizard, "road_rotary_page_" + std::to_string(page)).empty());
                ClickButton(wizard->FindWindow(ID_WIZNEXT));
            }
        });
        EXPECT_EQ(std::vector<std::string>{"new process"}, script.Run([&] { road.PressCtrl('N'); }));
    }
    ASSERT_EQ(1, road.Part()->GetProcesses()->GetSize());
    CCutProc* process = road.Part()->GetProcesses()->GetAt(0);
    EXPECT_EQ(PROC_FINISHING, process->m_kind);
    EXPECT_EQ(1, process->m_cylindrical);
    EXPECT_EQ(kStarterBallToolName, process->m_toolName);

    road.ChooseMenu(ID_SET_CREATE_TOOL_PATH);
    road.Settle();
    ASSERT_FALSE(process->GetToolPath()->IsEmpty());
    EXPECT_FALSE(SaveScreenshot(road.frame, "road_rotary_path").empty());

    // Cut to QPL-1 files: the tool-up height from the axis, the Cut dialog
    // and the file.
    std::vector<std::string> files;
    {
        DialogScript script;
        script.Expect("tool-up height", IDC_CUTPOS_TOOL_UP_ROTARY, [](wxDialog* d) {
            EXPECT_FALSE(SaveScreenshot(d, "road_rotary_tool_up").empty());
            ClickButton(d->FindWindow(IDOK));
        });
        script.Expect("cut", IDC_CUT_TOFILE, [](wxDialog* d) {
            SetCheck(Shown(d, IDC_CUT_TOFILE), true);
            ClickButton(d->FindWindow(IDOK));
        });
        const std::string folder = road.dir.File("cut1");
        script.Expect("output file", IDC_OUTPUTFILE_PATH, [&files, folder](wxDialog* d) {
            auto* path = dynamic_cast<wxTextCtrl*>(Shown(d, IDC_OUTPUTFILE_PATH));
            ASSERT_NE(nullptr, path);
            const std::string file = folder + "/" + fs::path(path->GetValue().utf8_string()).filename().string();
            path->SetValue(wxString::FromUTF8(file.c_str()));
            files.push_back(file);
            ClickButton(d->FindWindow(IDOK));
        });
        EXPECT_EQ((std::vector<std::string>{"tool-up height", "cut", "output file"}),
                  script.Run([&] { road.ChooseMenu(ID_FILE_CUT); }));
    }
    ASSERT_EQ(1u, files.size());
    const std::string bytes = ReadBytes(files[0]);
    ASSERT_FALSE(bytes.empty());
    // The rotary cutting mode (Z the distance from the axis, A the turn).
    const size_t rotaryMode = bytes.find("!ZEY0;");
    ASSERT_NE(std::string::npos, rotaryMode);
    const std::vector<RotaryMove> moves = RotaryMoves(bytes.substr(rotaryMode), 100.0);
    ASSERT_GT(moves.size(), 200u);
    // Oracle from the shaft: no tip inside the cylinder by more than the
    // sag of its flat sides (and half a machine step of rounding), and none
    // beyond its ends.
    const double pi = 3.14159265358979323846;
    const double sag = kShaftRadius * (1.0 - std::cos(pi / kShaftSides));
    double lowest = 1e9, minTurn = 1e9, maxTurn = -1e9;
    for (const RotaryMove& move : moves) {
        EXPECT_GE(move.z, kShaftRadius - sag - 0.005) << "x " << move.x << " turn " << move.turn;
        EXPECT_GE(move.x, -0.005);
        EXPECT_LE(move.x, kShaftLength + 0.005);
        lowest = std::min(lowest, move.z);
        minTurn = std::min(minTurn, move.turn);
        maxTurn = std::max(maxTurn, move.turn);
    }
    // It does cut the shaft all the way round.
    EXPECT_LE(lowest, kShaftRadius + 0.005);
    EXPECT_LE(minTurn, 0.0);
    EXPECT_GE(maxTurn, 360.0 - 1e-9);

    for (const auto& shown : road.sink->Messages())
        ADD_FAILURE() << "message " << shown.request.id << ": " << shown.request.text;
}

}  // namespace
