// The main view in the real main frame on the display (xvfb), with the
// OpenGL engine and with the software engine (GL 0): a fixture project in
// four panes with model pixels in each, the layout commands' marks in the
// View menu, Rendering on the active pane only, the status bar's model
// size, and the print preview of the page. Saves screenshots.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/evtloop.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/bar/BarTestSupport.h"
#include "core/AppContext.h"
#include "project/ProjectTestSupport.h"
#include "app/frame/MainFrameFixture.h"
#include "app/main/MainFrame.h"
#include "ui/DialogBackend.h"
#include "app/view/KV4View.h"
#include "app/wx/WxResources.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/wx/Wx3DGLView.h"

namespace {

using namespace wxtest;

// A wire colour no decoration uses: RGB(255, 0, 128).
constexpr std::uint32_t kWire = 0x8000FF;

class ViewFrame : public MainViewFixture {
public:
    explicit ViewFrame(int gl) : MainViewFixture({gl, false, true}) {
        world.w.context.Settings().WireColor = kWire;
        Start();
    }
    void Open() {
        IDialogBackend* wx = SetDialogBackend(nullptr);
        BuildFourKindsProject(world);
        SetDialogBackend(wx);
        frame->SetControllerProject(world.doc.GetProject());
        view.Refresh(1);
        Settle();
    }
    bool Checked(int command) {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(command);
        return item && item->IsChecked();
    }
    // Pixels of the wire colour in each quarter of the view's window.
    std::vector<int> WirePixels(const std::string& shot) {
        EXPECT_FALSE(SaveScreenshot(frame, shot).empty());
        const wxImage image = GrabWindow(window).ConvertToImage();
        const wxSize s = window->GetClientSize();
        const int hw = s.x / 2, hh = s.y / 2;
        std::vector<int> counts(4, 0);
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x) {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (r > 230 && g < 40 && b > 100 && b < 160)
                    ++counts[(y >= hh ? 2 : 0) + (x >= hw ? 1 : 0)];
            }
        return counts;
    }
};

class MainViewFrame : public ::testing::TestWithParam<int> {};

TEST_P(MainViewFrame, FourPanesWithTheModelMarksAndStatus) {
    REQUIRE_WX();
    const int gl = GetParam();
    const std::string tag = gl ? "gl" : "soft";
    ViewFrame f(gl);
    ASSERT_NE(nullptr, f.view.GetDevice());
    // Without a project: no model size, the layout marks already follow the view.
    EXPECT_EQ("", f.frame->GetStatusBar()->GetStatusText(1).utf8_string());
    f.Open();
    EXPECT_EQ(gl, f.view.GetDevice()->GetDrawEngineType());
    EXPECT_EQ(gl, f.window->GetCanvas() && f.window->GetCanvas()->IsShown() ? 1 : 0);
    EXPECT_EQ(" 40.00 x 30.00 x 10.00 [mm]", f.frame->GetStatusBar()->GetStatusText(1).utf8_string());

    // The first view shows the perspective pane alone; Split shows all four.
    EXPECT_TRUE(f.Checked(ID_VIEW_PERSPECTIVE));
    EXPECT_FALSE(f.Checked(ID_VIEW_SPLIT));
    EXPECT_TRUE(f.frame->RunCommand(ID_VIEW_SPLIT));
    f.Settle();
    EXPECT_TRUE(f.Checked(ID_VIEW_SPLIT));
    EXPECT_FALSE(f.Checked(ID_VIEW_PERSPECTIVE));
    EXPECT_TRUE(f.Checked(ID_VIEW_WIREFRAME));
    const std::vector<int> wires = f.WirePixels("mainview_split_" + tag);
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(wires[q], 30) << tag << " pane " << q;

    // Rendering changes the active pane only: it loses its wire lines.
    IGLViewScreen* active = f.view.GetDevice()->GetScreenCtrl()->GetActiveScreen();
    const RECT a = *active->GetRect();
    const wxSize client = f.window->GetClientSize();
    const int activeQuarter = ((a.top + a.bottom) / 2 >= client.y / 2 ? 2 : 0) +
                              ((a.left + a.right) / 2 >= client.x / 2 ? 1 : 0);
    EXPECT_TRUE(f.frame->RunCommand(ID_VIEW_RENDERING));
    f.Settle();
    EXPECT_TRUE(f.Checked(ID_VIEW_RENDERING));
    EXPECT_FALSE(f.Checked(ID_VIEW_WIREFRAME));
    CGLViewScreenIterator panes(f.view.GetDevice()->GetScreenCtrl());
    while (panes.HasNext()) {
        IGLViewScreen* pane = panes.Next();
        EXPECT_EQ(pane == active ? GLVIEW_STYLE_RENDER : GLVIEW_STYLE_WIRE, pane->GetDrawStyle());
    }
    const std::vector<int> rendered = f.WirePixels("mainview_rendered_" + tag);
    for (int q = 0; q < 4; ++q) {
        if (q == activeQuarter)
            EXPECT_LT(rendered[q], wires[q] / 2) << tag;
        else
            EXPECT_EQ(wires[q], rendered[q]) << tag << " pane " << q;
    }

    // Top alone.
    EXPECT_TRUE(f.frame->RunCommand(ID_VIEW_TOP));
    f.Settle();
    EXPECT_TRUE(f.Checked(ID_VIEW_TOP));
    EXPECT_FALSE(f.Checked(ID_VIEW_SPLIT));
    EXPECT_FALSE(SaveScreenshot(f.frame, "mainview_top_" + tag).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, MainViewFrame, ::testing::Values(1, 0));

TEST(MainViewFrameTest, PrintPreviewShowsThePageAndPrints) {
    REQUIRE_WX();
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    printers.AddPrinter("Office", true);
    ViewFrame f(0);
    f.world.w.context.Printer().Clear();
    f.Open();
    f.frame->RunCommand(ID_VIEW_SPLIT);
    f.Settle();
    EXPECT_TRUE(f.frame->RunCommand(ID_VIEW_FILE_PRINT_PREVIEW));
    wxWindow* preview = f.frame->PreviewWindow();
    ASSERT_NE(nullptr, preview);
    RunUntil([preview] { return preview->IsShownOnScreen(); }, 2000);
    RunUntil([] { return false; }, 300);
    EXPECT_FALSE(SaveScreenshot(preview, "mainview_preview").empty());
    // Print in the preview sends the page and closes it.
    wxWindow* print = preview->FindWindow(ID_VIEW_FILE_PRINT);
    ASSERT_NE(nullptr, print);
    wxCommandEvent click(wxEVT_BUTTON, ID_VIEW_FILE_PRINT);
    click.SetEventObject(print);
    print->GetEventHandler()->ProcessEvent(click);
    RunUntil([&f] { return f.frame->PreviewWindow() == nullptr; }, 2000);
    EXPECT_EQ(nullptr, f.frame->PreviewWindow());
    ASSERT_EQ(1u, printers.pages.size());
    EXPECT_EQ(800, printers.pages[0].image.width);
}

// The size pane shows a large model's size whole (the toolkit would cut it
// with "..." where the pane is too narrow) and goes back to its own width
// for a small model.
TEST(MainViewFrameTest, SizePaneShowsTheWholeSizeOfALargeModel) {
    REQUIRE_WX();
    ViewFrame f(0);
    wxStatusBar* bar = f.frame->GetStatusBar();
    ASSERT_NE(nullptr, bar);
    const int ownWidth = bar->GetStatusWidth(1);
    const struct Row {
        double x, y, z;
        const char* text;
    } rows[] = {
        {38431.35, 20000, 5000, " 38431.35 x 20000.00 x 5000.00 [mm]"},
        {40, 30, 10, " 40.00 x 30.00 x 10.00 [mm]"},
    };
    int model = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::string name = "model" + std::to_string(++model) + ".stl";
        f.world.doc.SetModifiedFlag(0);  // nothing to save before the next model
        ASSERT_EQ(1, f.world.doc.OpenDocumentFile(f.world.w.dir.Write(name, BoxStl(row.x, row.y, row.z))));
        f.Settle();
        bar->Refresh();
        bar->Update();
        EXPECT_EQ(row.text, bar->GetStatusText(1).utf8_string());
        EXPECT_FALSE(bar->GetField(1).IsEllipsized());
        EXPECT_FALSE(SaveScreenshot(bar, "mainview_size_pane_" + std::to_string(model)).empty());
    }
    EXPECT_EQ(ownWidth, bar->GetStatusWidth(1));
}

// The printer field and the copies field of a dialog.
template <class Control>
Control* FindControl(wxWindow* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* control = dynamic_cast<Control*>(child))
            return control;
    return nullptr;
}

// Ctrl+P asks first: the accelerator, pressed on the keyboard, opens the
// print dialog (printer, copies); its Cancel button, clicked with the
// mouse, prints nothing; OK prints one job, of the copies typed in.
TEST(MainViewFrameTest, CtrlPShowsThePrintDialogFirst) {
    REQUIRE_WX();
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    printers.AddPrinter("Office", true);
    printers.AddPrinter("Plotter");
    ViewFrame f(0);
    f.world.w.context.Printer().Clear();
    f.Open();
    // Far above any normal run: only keeps a dialog that never comes or
    // never goes from hanging the run.
    constexpr int kHangGuardMs = 120000;

    struct Row {
        const char* what;
        int button;
        const char* copies;  // typed into the copies field first (null: none)
        size_t pages;
    };
    const Row rows[] = {
        {"cancel", wxID_CANCEL, nullptr, 0},
        {"ok", wxID_OK, "2", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        printers.pages.clear();
        wxUIActionSimulator input;
        bool acted = false;
        std::vector<std::string> offered;
        // The dialog's part, run by a timer inside the dialog's own loop
        // once the dialog is on the screen.
        wxTimer script;
        script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxDialog* dialog = ModalDialog();
            if (acted || !dialog || !dialog->IsShownOnScreen())
                return;
            acted = true;
            script.Stop();
            if (auto* choice = FindControl<wxChoice>(dialog))
                for (unsigned i = 0; i < choice->GetCount(); ++i)
                    offered.push_back(choice->GetString(i).utf8_string());
            EXPECT_FALSE(SaveScreenshot(dialog, std::string("print_dialog_") + row.what).empty());
            if (row.copies) {
                // A click into the copies field's text, all of it chosen
                // and the number typed over it.
                wxWindow* copies = FindControl<wxSpinCtrl>(dialog);
                ASSERT_NE(nullptr, copies);
                const wxRect c = copies->GetScreenRect();
                input.MouseMove(c.x + 12, c.y + c.height / 2);
                input.MouseClick();
                input.Char('a', wxMOD_CONTROL);
                input.Text(row.copies);
            }
            wxWindow* button = dialog->FindWindow(row.button);
            ASSERT_NE(nullptr, button);
            const wxRect r = button->GetScreenRect();
            input.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
            input.MouseClick();
        });
        script.Start(20);
        // Ctrl+P on the keyboard with the main view focused.
        f.frame->Raise();
        f.window->SetFocus();
        const wxRect view = f.window->GetScreenRect();
        input.MouseMove(view.x + view.width / 2, view.y + view.height / 2);
        Pump();
        input.Char('p', wxMOD_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return acted && ModalDialog() == nullptr; }, kHangGuardMs))
            << "the print dialog did not come or did not go";
        script.Stop();
        EXPECT_EQ((std::vector<std::string>{"Office", "Plotter"}), offered);
        ASSERT_EQ(row.pages, printers.pages.size());
        if (row.pages) {
            EXPECT_EQ("Office", printers.pages[0].printer);
            EXPECT_EQ(2, printers.pages[0].copies);
        }
    }
}

}  // namespace
