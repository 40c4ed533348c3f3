// The project in every pane of the view, with the OpenGL engine and the
// software one: the real program started with the sample model on its
// command line and driven by real input through the display (keys, menus
// by their letters, accelerators, clicks in the Controller bar and the
// view, Ctrl and the wheel). After each command the engine's own picture
// is read back and each pane counted: the model's wire colour, the stock
// (frame colour) and the path's blue. A Ctrl+wheel zoom ends in the pane's
// drawing method, and twenty starts per engine each show the first view.
// Every start of the program is a child process of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "app/doc/KV4Doc.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/MainFrame.h"
#include "app/scene/ProgramRun.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/UiDefs.h"
#include "app/view/KV4View.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "view/3DTransform.h"
#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

// Last: Xlib's macros (None, Bool, Status) clash with the test framework.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace fs = std::filesystem;
using namespace wxtest;

namespace {

// A wire colour nothing else draws: RGB(255, 0, 128).
constexpr long kWire = 0x8000FF;
const char* const kPaneNames[4] = {"perspective", "top", "front", "side"};

bool Near(int a, int b, int tolerance = 24) {
    return a - b < tolerance && b - a < tolerance;
}

// What one pane of a picture shows.
struct PaneCount {
    int wire = 0;    // the model's lines
    int stock = 0;   // the stock's lines (the frame colour)
    int blue = 0;    // the path
    int shaded = 0;  // lit faces of the face colour
};

PaneCount CountPane(const ViewPicture& picture, int type) {
    PaneCount count;
    if (!picture.Shown(type) || !picture.image.IsOk())
        return count;
    const CAppSettings& settings = GetAppContext()->Settings();
    const auto rgb = [](unsigned colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
    const unsigned frame = settings.FrameColor;
    const RECT& r = picture.pane[type];
    const wxImage& image = picture.image;
    for (int y = std::max(0, int(r.top)); y < std::min(image.GetHeight(), int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(image.GetWidth(), int(r.right)); ++x) {
            const int red = image.GetRed(x, y), green = image.GetGreen(x, y), blue = image.GetBlue(x, y);
            if (Near(red, 255) && Near(green, 0) && Near(blue, 128))
                ++count.wire;
            if (Near(red, rgb(frame, 0)) && Near(green, rgb(frame, 8)) && Near(blue, rgb(frame, 16)))
                ++count.stock;
            if (IsPathBlue(red, green, blue))
                ++count.blue;
            // The face colour RGB(0, 128, 255) lit and shaded: blue leads,
            // green follows, red least (lines are single colours).
            if (blue > 120 && blue > red + 60 && green > red + 10 && green < blue - 20)
                ++count.shaded;
        }
    return count;
}

// The pixels of a pane that differ between two pictures of the same size
// by more than a shade, as a part of the pane.
double PaneDifference(const ViewPicture& a, const ViewPicture& b, int type) {
    const RECT& r = a.pane[type];
    long differ = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++all)
            if (!Near(a.image.GetRed(x, y), b.image.GetRed(x, y), 48) ||
                !Near(a.image.GetGreen(x, y), b.image.GetGreen(x, y), 48) ||
                !Near(a.image.GetBlue(x, y), b.image.GetBlue(x, y), 48))
                ++differ;
    return all ? double(differ) / double(all) : 1.0;
}

// Real input through the display (XTest under Xvfb).
class Input {
public:
    explicit Input(ProgramRun& run) : m_run(run) {
        m_run.frame->Bind(wxEVT_MENU_OPEN, &Input::OnMenuOpen, this);
        m_run.frame->Bind(wxEVT_MENU, &Input::OnMenuCommand, this);
    }
    ~Input() {
        if (m_run.frame) {
            m_run.frame->Unbind(wxEVT_MENU_OPEN, &Input::OnMenuOpen, this);
            m_run.frame->Unbind(wxEVT_MENU, &Input::OnMenuCommand, this);
        }
    }
    // The last menu command the frame received (0: none since the last call).
    int TakeCommand() { return std::exchange(m_command, 0); }

    // The pointer over the frame's window and the frame active, so that
    // the keys reach it.
    void Focus() {
        MoveTo(m_run.window, m_run.window->GetClientSize().x / 2, 4);
        m_run.frame->Raise();
        RunUntil([this] { return m_run.frame->IsActive(); }, 2000);
    }
    // A menu opened by Alt and its letter, then the item's letter pressed.
    void Menu(int menuKey, int itemKey) {
        Focus();
        m_menuOpened = false;
        m_sim.Char(menuKey, wxMOD_ALT);
        ASSERT_TRUE(RunUntil([this] { return m_menuOpened; }, 5000)) << "menu " << char(menuKey);
        m_sim.Char(itemKey);
    }
    void Ctrl(int key) {
        Focus();
        m_sim.Char(key, wxMOD_CONTROL);
    }
    void Key(int key) {
        Focus();
        m_sim.Char(key);
    }
    // The pointer moved to a point of window (client pixels), waited for.
    void MoveTo(wxWindow* window, int x, int y) {
        const wxPoint target = window->ClientToScreen(wxPoint(x, y));
        m_sim.MouseMove(target);
        RunUntil([&] { return wxGetMousePosition() == target; }, 2000);
    }
    void Click(wxWindow* window, int x, int y) {
        MoveTo(window, x, y);
        m_sim.MouseClick();
    }
    // Ctrl held while the wheel turns forward one notch at a point.
    void CtrlWheel(wxWindow* window, int x, int y, const std::function<bool()>& arrived) {
        MoveTo(window, x, y);
        m_sim.KeyDown(WXK_CONTROL);
        RunUntil([] { return wxGetKeyState(WXK_RAW_CONTROL); }, 2000);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(nullptr, display);
        // wx simulates no wheel: X reports it as buttons 4 (forward) and 5.
        XTestFakeButtonEvent(display, 4, True, CurrentTime);
        XTestFakeButtonEvent(display, 4, False, CurrentTime);
        XFlush(display);
        EXPECT_TRUE(RunUntil(arrived, 5000)) << "the wheel did not reach the view";
        m_sim.KeyUp(WXK_CONTROL);
        XCloseDisplay(display);
        RunUntil([] { return !wxGetKeyState(WXK_RAW_CONTROL); }, 2000);
    }

private:
    void OnMenuOpen(wxMenuEvent& event) {
        m_menuOpened = true;
        event.Skip();
    }
    void OnMenuCommand(wxCommandEvent& event) {
        m_command = event.GetId();
        event.Skip();
    }

    ProgramRun& m_run;
    wxUIActionSimulator m_sim;
    bool m_menuOpened = false;
    int m_command = 0;
};

class SceneRun : public ProgramRun {
public:
    explicit SceneRun(int gl) : gl(gl), engine(gl ? "gl" : "soft") {}

    // Started with the sample model on the command line, the view in four panes.
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(SetUpWorld(gl, kWire));
        ASSERT_NO_FATAL_FAILURE(Start({model}));
        input = std::make_unique<Input>(*this);
        ASSERT_NE(nullptr, Part());
        if (view->GetLayout() != -1) {
            ASSERT_NO_FATAL_FAILURE(
                Command([&] { input->Menu('v', 'i'); }, [&] { return view->GetLayout() == -1; }));
        }
    }

    // Input, then the event loop until done holds and no dialog is open,
    // then the view settled.
    void Command(const std::function<void()>& act, const std::function<bool()>& done) {
        act();
        ASSERT_TRUE(RunUntil([&] { return done() && !ModalDialog(); }, 60000));
        Settle();
    }

    int Processes() { return Part() ? Part()->GetProcesses()->GetSize() : 0; }
    CCutProc* Current() { return Doc().GetProject() ? Doc().GetProject()->GetCurrentProcess() : nullptr; }

    // Ctrl+N: a surfacing process made at once ("Right Now"), the other
    // pages as they come.
    void NewSurfacing() {
        const int before = Processes();
        DialogScript script;
        script.Expect("new process", IDC_NEWPROC_SURFACING, [](wxDialog* wizard) {
            ClickRadio(Shown(wizard, IDC_NEWPROC_SURFACING));
            for (int page = 0; page < 10 && !Shown(wizard, IDC_NEWPROC_RIGHT_NOW); ++page) {
                ClickButton(wizard->FindWindow(ID_WIZNEXT));
                Pump(2);
            }
            ASSERT_NE(nullptr, Shown(wizard, IDC_NEWPROC_RIGHT_NOW)) << "no page asks when to make the path";
            ClickRadio(Shown(wizard, IDC_NEWPROC_RIGHT_NOW));
            ClickButton(wizard->FindWindow(ID_WIZFINISH));
        });
        ASSERT_NO_FATAL_FAILURE(Command([&] { input->Ctrl('n'); },
                                        [&] {
                                            return script.Done() && Processes() == before + 1 && Current() &&
                                                   !Current()->GetToolPath()->IsEmpty();
                                        }));
    }

    // The tree item of the process named, or the root for an empty name,
    // clicked with the mouse.
    void ClickInTree(const std::string& processName) {
        wxTreeCtrl* tree = frame->ControllerBar()->TreeControl();
        ASSERT_NE(nullptr, tree);
        const wxTreeItemId target = TreeItem(processName);
        ASSERT_TRUE(target.IsOk()) << processName;
        // The bar is short: its tree scrolls, as a user would, to the item.
        tree->EnsureVisible(target);
        Pump(2);
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(target, rect, true));
        ASSERT_NO_FATAL_FAILURE(
            Command([&] { input->Click(tree, rect.x + rect.width / 2, rect.y + rect.height / 2); },
                    [&] { return tree->GetSelection() == target; }));
    }

    // A button of the Controller bar clicked with the mouse.
    void ClickBarButton(int id, const std::function<bool()>& done) {
        wxWindow* button = Shown(frame->ControllerBar(), id);
        ASSERT_NE(nullptr, button) << id;
        const wxSize s = button->GetClientSize();
        ASSERT_NO_FATAL_FAILURE(Command([&] { input->Click(button, s.x / 2, s.y / 2); }, done));
    }

    // The picture, saved, and every pane counted.
    std::vector<PaneCount> Counts(const std::string& step) {
        const ViewPicture picture = Picture("scene_" + engine + "_" + step);
        std::vector<PaneCount> counts;
        for (int type = 0; type < 4; ++type) {
            EXPECT_TRUE(picture.Shown(type)) << step << ": " << kPaneNames[type];
            counts.push_back(CountPane(picture, type));
            std::printf("%s %-16s %-11s wire %6d stock %6d blue %6d shaded %6d\n", engine.c_str(),
                        step.c_str(), kPaneNames[type], counts.back().wire, counts.back().stock,
                        counts.back().blue, counts.back().shaded);
        }
        return counts;
    }
    // Every pane shows the model, the stock when asked and the path's blue
    // when asked. The first call (no process yet) gives each pane's own blue:
    // the Z axis is drawn in the path's colour.
    void ExpectEveryPane(const std::string& step, bool stock, bool path) {
        const std::vector<PaneCount> counts = Counts(step);
        if (axisBlue.empty())
            for (const PaneCount& c : counts)
                axisBlue.push_back(c.blue);
        for (int type = 0; type < 4; ++type) {
            const PaneCount& c = counts[type];
            const std::string where = engine + " " + step + ": ";
            EXPECT_GT(c.wire, 300) << where << "the model in " << kPaneNames[type];
            if (path)
                EXPECT_GT(c.blue, axisBlue[type] + 100) << where << "the path in " << kPaneNames[type];
            else
                EXPECT_LE(c.blue, axisBlue[type] + 10) << where << "a path in " << kPaneNames[type];
            if (stock)
                EXPECT_GT(c.stock, 50) << where << "the stock in " << kPaneNames[type];
            else
                EXPECT_EQ(0, c.stock) << where << "the stock in " << kPaneNames[type];
        }
    }

    int gl;
    std::string engine;
    std::unique_ptr<Input> input;
    std::vector<int> axisBlue;
};

class SceneView : public ::testing::TestWithParam<int> {};

// New Process, the Controller bar's tree and buttons, Delete, a layout
// change between them and (OpenGL run) the switch to the software engine:
// every pane follows each of them.
TEST_P(SceneView, EveryPaneShowsTheProjectAfterEachCommand) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    const int gl = GetParam();
    EXPECT_TRUE(RunInChild([gl] {
        SceneRun run(gl);
        ASSERT_NO_FATAL_FAILURE(run.Begin());
        run.ExpectEveryPane("opened", false, false);

        ASSERT_NO_FATAL_FAILURE(run.NewSurfacing());
        EXPECT_FALSE(SaveScreenshot(run.frame, "scene_" + run.engine + "_new_process_window").empty());
        run.ExpectEveryPane("new_process", true, true);
        const std::string first = run.Current()->m_name;

        // The tree's root: no process is current, nothing of one is drawn.
        ASSERT_NO_FATAL_FAILURE(run.ClickInTree(""));
        EXPECT_EQ(nullptr, run.Current());
        run.ExpectEveryPane("root", false, false);
        ASSERT_NO_FATAL_FAILURE(run.ClickInTree(first));
        run.ExpectEveryPane("selected", true, true);

        // A process made while one pane fills the view shows in all four
        // once they are split again.
        ASSERT_NO_FATAL_FAILURE(
            run.Command([&] { run.input->Menu('v', 'p'); }, [&] { return run.view->GetLayout() == 0; }));
        ASSERT_NO_FATAL_FAILURE(run.ClickInTree(""));
        ASSERT_NO_FATAL_FAILURE(run.NewSurfacing());
        ASSERT_NO_FATAL_FAILURE(
            run.Command([&] { run.input->Menu('v', 'i'); }, [&] { return run.view->GetLayout() == -1; }));
        run.ExpectEveryPane("made_maximised", true, true);

        // Duplicate from the Controller bar: the copy is current, its stock
        // shown, its path still to be made.
        const int before = run.Processes();
        ASSERT_NO_FATAL_FAILURE(
            run.ClickBarButton(IDC_CTRL_DUPLICATE, [&] { return run.Processes() == before + 1; }));
        ASSERT_NE(nullptr, run.Current());
        EXPECT_TRUE(run.Current()->GetToolPath()->IsEmpty());
        run.ExpectEveryPane("duplicated", true, false);

        // Delete (the Del key) until no process is left.
        while (run.Processes() > 0) {
            const int left = run.Processes();
            ASSERT_NO_FATAL_FAILURE(run.ClickInTree(run.Part()->GetProcesses()->GetAt(0)->m_name));
            ASSERT_NO_FATAL_FAILURE(run.Command([&] { run.input->Key(WXK_DELETE); },
                                                [&] { return run.Processes() == left - 1; }));
        }
        const ViewPicture deleted = run.Picture("");
        run.ExpectEveryPane("deleted", false, false);

        // Set > Model...: the origin moves to the top face's centre, and
        // with it the model against the axes in every pane.
        {
            DialogScript script;
            script.Expect("model sheet", IDC_MODEL_SIZE_X, [&](wxDialog* d) {
                ChooseModelOrigin(d, 4, "scene_" + run.engine + "_model_origin");
            });
            CModel* model = run.Doc().GetProject()->GetModel();
            ASSERT_NO_FATAL_FAILURE(run.Command([&] { run.input->Menu('s', 'm'); },
                                                [&] { return script.Done() && model->m_originCode == 4; }));
        }
        const ViewPicture placed = run.Picture("scene_" + run.engine + "_placed");
        for (int type = 0; type < 4; ++type)
            EXPECT_GT(PaneDifference(placed, deleted, type), 0.001)
                << run.engine << ": " << kPaneNames[type] << " is the same after the model moved";
        run.ExpectEveryPane("placed", false, false);

        if (gl) {
            // View Options: the software engine draws every pane.
            DialogScript script;
            script.Expect("view options", IDC_VIEWOPT_METHOD, ChooseSoftwareEngine);
            ASSERT_NO_FATAL_FAILURE(run.Command(
                [&] { run.input->Menu('v', 'o'); },
                [&] { return script.Done() && run.view->GetDevice()->GetDrawEngineType() == 0; }));
            run.engine = "gl_to_soft";
            run.ExpectEveryPane("engine", false, false);
        }
        for (const auto& shown : run.sink->Messages())
            ADD_FAILURE() << "message " << shown.request.id << ": " << shown.request.text;
    }));
}

// A Ctrl+wheel zoom has no button-up to end its fast drawing: the pane
// comes back in its drawing method (Rendering: shaded faces).
TEST_P(SceneView, CtrlWheelZoomEndsInTheDrawingMethod) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    const int gl = GetParam();
    EXPECT_TRUE(RunInChild([gl] {
        SceneRun run(gl);
        ASSERT_NO_FATAL_FAILURE(run.Begin());
        // A wheel notch zooms by 100 pixels on each side: the perspective
        // pane alone is wide enough for it.
        ASSERT_NO_FATAL_FAILURE(
            run.Command([&] { run.input->Menu('v', 'p'); }, [&] { return run.view->GetLayout() == 0; }));
        IGLViewScreen* pane = run.view->GetDevice()->GetScreenCtrl()->GetActiveScreen();
        ASSERT_NE(nullptr, pane);
        const int type = pane->GetType();
        ASSERT_NO_FATAL_FAILURE(run.Command([&] { run.input->Menu('v', 'r'); },
                                            [&] { return pane->GetDrawStyle() == GLVIEW_STYLE_RENDER; }));
        const int before = CountPane(run.Picture("wheel_" + run.engine + "_rendering"), type).shaded;
        EXPECT_GT(before, 2000) << "the rendered pane";
        // The zoom reaches the pane's projection or, panning, its view.
        const tagTMATRIX projection = pane->GetTransform()->GetProjectionMatrix();
        const tagTMATRIX viewMatrix = pane->GetTransform()->GetViewMatrix();
        const RECT r = *pane->GetRect();
        ASSERT_NO_FATAL_FAILURE(
            run.input->CtrlWheel(run.window, (r.left + r.right) / 2, (r.top + r.bottom) / 2, [&] {
                const C3DTransform* t = pane->GetTransform();
                return std::memcmp(t->GetProjectionMatrix().m, projection.m, sizeof projection.m) != 0 ||
                       std::memcmp(t->GetViewMatrix().m, viewMatrix.m, sizeof viewMatrix.m) != 0;
            }));
        run.Settle();
        const ViewPicture zoomed = run.Picture("wheel_" + run.engine + "_zoomed");
        EXPECT_GT(CountPane(zoomed, type).shaded, before) << "after the wheel: lines only";
        EXPECT_EQ(0, run.view->GetUpdateHint()) << "the view stays in its fast drawing";
        EXPECT_FALSE(SaveScreenshot(run.frame, "wheel_" + run.engine + "_window").empty());
    }));
}

// How many times the program starts with the sample model, per engine.
constexpr int kStarts = 20;

// The box of the wire colour's pixels in a pane, in the pane's pixels.
struct WireBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
    double Aspect() const { return double(right - left + 1) / double(bottom - top + 1); }
};

WireBox FindWireBox(const ViewPicture& picture, int type) {
    WireBox box;
    const RECT& r = picture.pane[type];
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Near(picture.image.GetRed(x, y), 255) && Near(picture.image.GetGreen(x, y), 0) &&
                Near(picture.image.GetBlue(x, y), 128)) {
                box.left = std::min(box.left, x - int(r.left));
                box.right = std::max(box.right, x - int(r.left));
                box.top = std::min(box.top, y - int(r.top));
                box.bottom = std::max(box.bottom, y - int(r.top));
            }
    return box;
}

// A picture of a start: each pane shown its own view of the whole model.
// The plate's extents give each plan's shape (60 x 40 from above, 60 x 20
// from the front, 40 x 20 from the side); a fitted model fills most of its
// pane in one direction and touches no edge.
void ExpectFramedPanes(const ViewPicture& picture, const std::string& start) {
    const double aspects[4] = {0.0, 60.0 / 40.0, 60.0 / 20.0, 40.0 / 20.0};
    for (int type = 0; type < 4; ++type) {
        if (!picture.Shown(type))
            continue;
        const RECT& r = picture.pane[type];
        const int width = r.right - r.left, height = r.bottom - r.top;
        const WireBox box = FindWireBox(picture, type);
        ASSERT_FALSE(box.Empty()) << start << ": no model in " << kPaneNames[type];
        EXPECT_TRUE(box.left >= 2 && box.top >= 2 && box.right < width - 2 && box.bottom < height - 2)
            << start << ": the model runs out of " << kPaneNames[type] << " (" << box.left << "," << box.top
            << ")-(" << box.right << "," << box.bottom << ") in " << width << " x " << height;
        EXPECT_TRUE(box.right - box.left > width * 6 / 10 || box.bottom - box.top > height * 6 / 10)
            << start << ": the model is not fitted in " << kPaneNames[type];
        if (aspects[type] > 0.0) {
            EXPECT_NEAR(aspects[type], box.Aspect(), aspects[type] * 0.12)
                << start << ": the plan of " << kPaneNames[type];
        }
    }
}

// Started with the sample model on its command line, the program shows
// the perspective pane with the whole model, and View > Split shows the
// four panes each with its own view of it, on every start: the picture
// View > Default View gives each pane.
TEST_P(SceneView, EveryStartShowsEachPaneItsOwnFittedView) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    const int gl = GetParam();
    const std::string engine = gl ? "gl" : "soft";
    TempDir shared;
    const std::string reference = shared.File("reference.png");
    const auto begin = std::chrono::steady_clock::now();
    int failed = 0;
    for (int start = 0; start < kStarts; ++start) {
        const bool ok = RunInChild([&] {
            const std::string name = engine + " start " + std::to_string(start + 1);
            const std::string shot = start == 0 ? "start_" + engine : std::string();
            SceneRun run(gl);
            run.ShareDataRoot(shared.File("data"));
            ASSERT_NO_FATAL_FAILURE(run.SetUpWorld(gl, kWire));
            ASSERT_NO_FATAL_FAILURE(run.Start({run.model}));
            run.input = std::make_unique<Input>(run);
            const ViewPicture first = run.Picture(shot.empty() ? shot : shot + "_first");
            EXPECT_TRUE(first.Shown(GLVIEW_VIEW_PERSPECTIVE)) << name;
            ASSERT_NO_FATAL_FAILURE(ExpectFramedPanes(first, name + " (perspective alone)"));
            ASSERT_NO_FATAL_FAILURE(
                run.Command([&] { run.input->Menu('v', 'i'); }, [&] { return run.view->GetLayout() == -1; }));
            const ViewPicture split = run.Picture(shot.empty() ? shot : shot + "_split");
            for (int type = 0; type < 4; ++type)
                ASSERT_TRUE(split.Shown(type)) << name << ": " << kPaneNames[type];
            ASSERT_NO_FATAL_FAILURE(ExpectFramedPanes(split, name));
            if (start == 0) {
                // Each pane made active by a click and given View > Default View.
                // The perspective pane, active at the start, last, so that
                // the names' marks are the same.
                IGLViewScreenCtrl* screens = run.view->GetDevice()->GetScreenCtrl();
                for (const int type :
                     {GLVIEW_VIEW_TOP, GLVIEW_VIEW_FRONT, GLVIEW_VIEW_SIDE, GLVIEW_VIEW_PERSPECTIVE}) {
                    const RECT& r = split.pane[type];
                    run.input->Click(run.window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    ASSERT_TRUE(RunUntil([&] { return screens->GetActiveScreen()->GetType() == type; }, 5000))
                        << kPaneNames[type];
                    run.Settle();
                    run.input->TakeCommand();
                    ASSERT_NO_FATAL_FAILURE(
                        run.Command([&] { run.input->Menu('v', 'v'); },
                                    [&] { return run.input->TakeCommand() == ID_VIEW_DEFAULT; }));
                }
                const ViewPicture defaults = run.Picture(shot + "_default_view");
                ASSERT_TRUE(defaults.image.SaveFile(reference, wxBITMAP_TYPE_PNG));
            }
            ViewPicture defaults = split;
            ASSERT_TRUE(defaults.image.LoadFile(reference, wxBITMAP_TYPE_PNG));
            ASSERT_EQ(split.image.GetSize(), defaults.image.GetSize()) << name;
            for (int type = 0; type < 4; ++type) {
                // A perspective fit starts from the camera it finds, so a
                // second fit lands a few pixels off the first: there the
                // model's box is compared, elsewhere every pixel.
                const WireBox box = FindWireBox(split, type), wanted = FindWireBox(defaults, type);
                const RECT& r = split.pane[type];
                const int dx = 2 + (r.right - r.left) * 3 / 100, dy = 2 + (r.bottom - r.top) * 3 / 100;
                EXPECT_TRUE(
                    std::abs(box.left - wanted.left) <= dx && std::abs(box.right - wanted.right) <= dx &&
                    std::abs(box.top - wanted.top) <= dy && std::abs(box.bottom - wanted.bottom) <= dy)
                    << name << ": the model in " << kPaneNames[type] << " at (" << box.left << "," << box.top
                    << ")-(" << box.right << "," << box.bottom << "), its default view at (" << wanted.left
                    << "," << wanted.top << ")-(" << wanted.right << "," << wanted.bottom << ")";
                if (type != GLVIEW_VIEW_PERSPECTIVE) {
                    EXPECT_LT(PaneDifference(split, defaults, type), 0.02)
                        << name << ": " << kPaneNames[type] << " differs from its default view";
                }
                for (int other = type + 1; other < 4; ++other)
                    EXPECT_NE(FindWireBox(split, type).Aspect(), FindWireBox(split, other).Aspect())
                        << name << ": " << kPaneNames[type] << " and " << kPaneNames[other]
                        << " show the same";
            }
            if (::testing::Test::HasFailure())
                run.Picture("start_" + engine + "_failed_" + std::to_string(start + 1));
        });
        failed += ok ? 0 : 1;
        if (!ok && start == 0)
            break;  // no reference to compare with
    }
    EXPECT_EQ(0, failed) << "starts without the first view";
    std::printf("%s: %d starts in %.1f s\n", engine.c_str(), kStarts,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
}

INSTANTIATE_TEST_SUITE_P(Engines, SceneView, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "OpenGL" : "Software";
                         });

}  // namespace
