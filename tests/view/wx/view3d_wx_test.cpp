// The 3-D view's window on a real display (xvfb): a project's part with a
// finishing path in four panes with either engine, switching engines, a
// splitter dragged to the edge before the window is resized, and pane
// names of every language in the desktop's fonts.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "project/DivPart.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"
#include "view/3DGLView.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/gl/GLViewEngines.h"
#include "view/gl/GLViewOpenGLDrawEngine.h"
#include "view/wx/Wx3DGLView.h"
#include "view/wx/WxGlyphProvider.h"

namespace {

constexpr COLORREF kPathColor = 0x0000FF;  // pure red

// The main view's way of showing a project, in small.
class CPartView : public C3DGLView {
public:
    explicit CPartView(CProject* project) : m_project(project) { SetEngineFactory(CreateStandardDrawEngine); }
    std::unique_ptr<IGLViewDevice> CreateDevice() override { return std::make_unique<CGLViewMultiDevice>(); }
    void BuildVertexBuffers(IGLViewVertexBufferCtrl* scene) override { m_project->Draw(scene, 1); }
    void GetDrawEngineType(int* type) override { *type = engine; }
    // Text in the desktop's fonts, as the program draws it.
    void UseDesktopFonts() {
        CGLViewSoftDrawEngine::SetFontSource(WxFontGlyphs);
        SetEngineFactory([](int type) {
            std::unique_ptr<IGLViewDrawEngine> made = CreateStandardDrawEngine(type);
            if (auto* gl = dynamic_cast<CGLViewOpenGLDrawEngine*>(made.get()))
                gl->SetFontSource(WxFontGlyphs);
            return made;
        });
    }
    int engine = GLVIEW_ENGINE_SOFT;

private:
    CProject* m_project;
};

void Settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Waits until the view's draw has completed and was painted. The bound
// only keeps a draw that never ends from hanging the run: it is far above
// any draw of these scenes, even on a busy machine.
void SettleDraw(CWx3DGLView* window) {
    const wxStopWatch watch;
    while ((window->GetView()->IsBusy() || window->GetView()->IsRedrawPending()) && watch.Time() < 120000)
        Settle(1);
    window->Refresh(false);
    window->Update();
    Settle();
}

struct Counts {
    int path = 0;   // pure red pixels
    int dark = 0;   // text and model lines (near black)
    int light = 0;  // background
};

Counts Count(const wxImage& image, const wxRect& r) {
    Counts c;
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x) {
            const int red = image.GetRed(x, y), green = image.GetGreen(x, y), blue = image.GetBlue(x, y);
            if (red > 200 && green < 60 && blue < 60)
                ++c.path;
            else if (red < 60 && green < 60 && blue < 60)
                ++c.dark;
            else if (red > 150 && red == green && green == blue)
                ++c.light;
        }
    return c;
}

struct PartScene {
    ModelWorld world;
    PartScene() {
        CModel& model = world.ImportBox(CVector(0, 0, 0), CVector(60, 40, 20));
        CDivPart* part = model.GetCurrentPart();
        AddZigZagFinishing(*part, kPathColor);
    }
};

class View3DWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WxReady())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "3-D view", wxPoint(0, 0), wxSize(640, 480));
        view = std::make_unique<CPartView>(&scene.world.project);
        if (desktopFonts)
            view->UseDesktopFonts();
        window = new CWx3DGLView(frame, view.get());
        frame->Show();
        Settle();
        window->InitialUpdate();
        SettleDraw(window);
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        Settle(5);
    }
    // Four panes: labels (dark text) in every pane and path pixels.
    void ExpectFourPanes(const std::string& name) {
        SaveScreenshot(window, name);
        const wxImage image = GrabWindow(window).ConvertToImage();
        const wxSize s = window->GetClientSize();
        const int hw = s.x / 2, hh = s.y / 2;
        const wxRect quarters[4] = {
            {0, 0, hw, hh}, {hw, 0, s.x - hw, hh}, {0, hh, hw, s.y - hh}, {hw, hh, s.x - hw, s.y - hh}};
        int path = 0;
        for (const wxRect& q : quarters) {
            // The name label in the pane's top left corner.
            const Counts label = Count(image, wxRect(q.GetLeft() + 2, q.GetTop() + 2, 90, 22));
            EXPECT_GT(label.dark, 10) << name;
            path += Count(image, q).path;
        }
        EXPECT_GT(path, 100) << name;
        // The splitter lines: a column and a row differing from their
        // neighbours over most of the window.
        int column = 0;
        for (int y = 0; y < s.y; ++y)
            column += image.GetRed(hw, y) != image.GetRed(hw - 3, y) ||
                      image.GetRed(hw - 1, y) != image.GetRed(hw - 3, y);
        EXPECT_GT(column, s.y / 2) << name;
    }

    PartScene scene;
    bool desktopFonts = false;
    wxFrame* frame = nullptr;
    std::unique_ptr<CPartView> view;
    CWx3DGLView* window = nullptr;
};

TEST_F(View3DWindow, SoftwareEngineShowsFourPanesAndThePath) {
    REQUIRE_WX();
    ASSERT_NE(view->GetDevice(), nullptr);
    EXPECT_EQ(view->GetDevice()->GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
    ExpectFourPanes("view3d_soft");
}

TEST_F(View3DWindow, EngineSwitchesKeepLabelsAndPath) {
    REQUIRE_WX();
    ASSERT_EQ(view->IsGLReady(), 1) << "no OpenGL context on the display";
    view->engine = GLVIEW_ENGINE_OPENGL;
    view->OnUpdate(GLVIEW_HINT_ENGINE);
    SettleDraw(window);
    ASSERT_EQ(view->GetDevice()->GetDrawEngineType(), GLVIEW_ENGINE_OPENGL);
    EXPECT_TRUE(window->GetCanvas()->IsShown());
    ExpectFourPanes("view3d_gl");
    view->engine = GLVIEW_ENGINE_SOFT;
    view->OnUpdate(GLVIEW_HINT_ENGINE);
    SettleDraw(window);
    EXPECT_FALSE(window->GetCanvas()->IsShown());
    ExpectFourPanes("view3d_soft_again");
}

TEST_F(View3DWindow, SplitterToTheEdgeThenResizeDoesNotHang) {
    REQUIRE_WX();
    auto* screens = dynamic_cast<CGLViewMultiScreenCtrl*>(view->GetDevice()->GetScreenCtrl());
    ASSERT_NE(screens, nullptr);
    const POINT s = screens->GetSplitterPoint();
    view->OnLButtonDown(s.x, s.y);
    const wxSize size = window->GetClientSize();
    view->OnMouseMove(size.x + 50, size.y + 50);
    window->Update();
    Settle(3);
    SaveScreenshot(window, "view3d_splitter_drag");
    view->OnLButtonUp(size.x + 50, size.y + 50);
    SettleDraw(window);
    frame->SetSize(wxSize(400, 300));
    SettleDraw(window);
    frame->SetSize(wxSize(700, 520));
    SettleDraw(window);
    SaveScreenshot(window, "view3d_splitter_edge");
    EXPECT_EQ(view->IsBusy(), 0);
    const POINT after = screens->GetSplitterPoint();
    const wxSize now = window->GetClientSize();
    EXPECT_GE(after.x, now.x - 2);
    EXPECT_GE(after.y, now.y - 2);
}

// The ink of a text: pixels, and the box around them.
struct Ink {
    int count = 0;
    wxRect box;
};

// Ink within the rectangle of the image: the pixels of the colour, or with
// a tolerance of 127 those of white at least half way from black.
Ink InkOf(const wxImage& image, const wxRect& area, const wxColour& colour, int tolerance = 48) {
    Ink ink;
    const wxRect r = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
        for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
            if (std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
                std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance) {
                ++ink.count;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (ink.count > 0)
        ink.box = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    return ink;
}

// The text as the toolkit draws it in the font: white on black, ink where
// it is at least half white (as the glyph masks take it).
Ink ToolkitInk(const std::string& text, const wxFont& font) {
    const wxString label = wxString::FromUTF8(text.c_str());
    wxCoord w = 0, h = 0;
    {
        wxBitmap probe(8, 8);
        wxMemoryDC dc(probe);
        dc.SetFont(font);
        dc.GetTextExtent(label, &w, &h);
    }
    wxBitmap bitmap(w + 4, h + 4, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(label, 2, 2);
    }
    return InkOf(bitmap.ConvertToImage(), wxRect(0, 0, w + 4, h + 4), wxColour(255, 255, 255), 127);
}

// The pane names of two languages with letters beyond ASCII, as their
// bundles have them.
struct PaneNames {
    const char* language;
    const char* names[4];
};
const PaneNames kPaneNames[] = {
    {"fr", {"Perspective", "Dessus", "Avant", "C\xC3\xB4t\xC3\xA9"}},
    {"ja",
     {"\xE9\x80\x8F\xE8\xA6\x96", "\xE4\xB8\x8A\xE9\x9D\xA2", "\xE6\xAD\xA3\xE9\x9D\xA2",
      "\xE5\x81\xB4\xE9\x9D\xA2"}},
};

class View3DDesktopFonts : public View3DWindow {
protected:
    View3DDesktopFonts() { desktopFonts = true; }
    void TearDown() override {
        View3DWindow::TearDown();
        CGLViewSoftDrawEngine::SetFontSource(
            [](const tagGLVIEW_FONT_DESC&, int) { return std::make_unique<BitmapFont>(); });
    }
    // Every pane's name in each language, held to the same text drawn by
    // the toolkit in the same font: about as much ink in a box of about
    // the same size (glyphs drawn one by one lose only kerning).
    void ExpectNamesAsTheToolkitDrawsThem(const std::string& engineName) {
        IGLViewScreenCtrl* screens = view->GetDevice()->GetScreenCtrl();
        tagGLVIEW_SCREEN_FONTS fonts;
        screens->GetTextSettings(&fonts);
        std::snprintf(fonts.nameFontDesc.face, sizeof fonts.nameFontDesc.face, "%s", "Sans");
        fonts.nameFontDesc.pointSize = 120;
        fonts.nameFontDesc.bold = 1;
        // Violet on white, a colour nothing else in the picture has.
        const COLORREF violet = 0x8000FF;
        fonts.activeText = fonts.inactiveText = violet;
        fonts.activeBack = fonts.inactiveBack = 0xFFFFFF;
        fonts.activeTransparent = fonts.inactiveTransparent = 0;
        screens->SetTextSettings(window, &fonts);
        const CWxGlyphProvider reference("Sans", 12, true);
        for (const PaneNames& language : kPaneNames) {
            for (int i = 0; i < 4; ++i) {
                tagGLVIEW_SCREEN_DECOR decor;
                screens->GetScreen(i)->GetDecoration(&decor);
                std::snprintf(decor.name, sizeof decor.name, "%s", language.names[i]);
                screens->GetScreen(i)->SetDecoration(&decor);
            }
            view->OnUpdate(GLVIEW_HINT_REDRAW);
            SettleDraw(window);
            const std::string shot = "view3d_names_" + std::string(language.language) + "_" + engineName;
            SaveScreenshot(window, shot);
            const wxImage image = GrabWindow(window).ConvertToImage();
            const int cell = reference.GetAscent() + reference.GetDescent();
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(shot + " pane " + std::to_string(i) + " " + language.names[i]);
                const RECT* r = screens->GetScreen(i)->GetRect();
                const Ink drawn = InkOf(image, wxRect(r->left, r->top, 300, cell + 6), wxColour(255, 0, 128));
                const Ink expected = ToolkitInk(language.names[i], reference.GetFont());
                ASSERT_GT(expected.count, 20);
                EXPECT_GT(drawn.count, expected.count * 3 / 4);
                EXPECT_LT(drawn.count, expected.count * 4 / 3);
                EXPECT_NEAR(drawn.box.width, expected.box.width, std::max(3, expected.box.width / 10));
                EXPECT_NEAR(drawn.box.height, expected.box.height, 3);
            }
        }
    }
};

TEST_F(View3DDesktopFonts, PaneNamesOfEveryLanguageInBothEngines) {
    REQUIRE_WX();
    ASSERT_EQ(view->GetDevice()->GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
    ExpectNamesAsTheToolkitDrawsThem("soft");
    ASSERT_EQ(view->IsGLReady(), 1) << "no OpenGL context on the display";
    view->engine = GLVIEW_ENGINE_OPENGL;
    view->OnUpdate(GLVIEW_HINT_ENGINE);
    SettleDraw(window);
    ASSERT_EQ(view->GetDevice()->GetDrawEngineType(), GLVIEW_ENGINE_OPENGL);
    ExpectNamesAsTheToolkitDrawsThem("gl");
}

}  // namespace

// The view's first update may come before the toolkit realised the canvas
// (a frame not yet shown): the software engine draws meanwhile, the view
// keeps waiting for its context instead of taking "no OpenGL", and the
// canvas's realisation brings the OpenGL engine it asks for.
TEST(View3DWindowContext, ACanvasRealisedAfterTheFirstUpdateBringsOpenGL) {
    REQUIRE_WX();
    PartScene scene;
    CPartView view(&scene.world.project);
    view.engine = GLVIEW_ENGINE_OPENGL;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "3-D view", wxPoint(0, 0), wxSize(640, 480));
    auto* window = new CWx3DGLView(frame, &view);
    ASSERT_NE(nullptr, window->GetCanvas()) << "the display offers no OpenGL visual";
    window->InitialUpdate();
    EXPECT_EQ(0, view.IsGLReady());
    EXPECT_EQ(1, view.IsGLPending());
    ASSERT_NE(nullptr, view.GetDevice());
    EXPECT_EQ(GLVIEW_ENGINE_SOFT, view.GetDevice()->GetDrawEngineType());

    frame->Show();
    for (int i = 0; i < 250 && !view.IsGLReady(); ++i)
        Settle(1);
    EXPECT_EQ(1, view.IsGLReady());
    EXPECT_EQ(0, view.IsGLPending());
    EXPECT_EQ(GLVIEW_ENGINE_OPENGL, view.GetDevice()->GetDrawEngineType());
    EXPECT_TRUE(window->GetCanvas()->IsShown());
    SettleDraw(window);
    frame->Destroy();
    Settle(5);
}
