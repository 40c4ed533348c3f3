// The program's wx shell over the resources: pictures as wx objects, the
// device-independent bitmap, the About box from a language bundle and the
// splash window, in real windows (run under xvfb-run).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "core/AppContext.h"
#include "ui/res/AboutDlg.h"
#include "ui/res/LanguageBundle.h"
#include "app/wx/Dib.h"
#include "app/wx/SplashWnd.h"
#include "app/wx/WxPlacement.h"
#include "app/wx/WxResources.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

// Runs the event loop for ms milliseconds (timers fire, windows paint).
void RunEvents(long ms) {
    // The wait is a minimum, since the time is tested only between passes. Yield(true) returns
    // quietly when a yield is already running, and the short sleep keeps the loop from spinning
    // while the queue is empty.
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Compares channel by channel with rgb packed as 0xRRGGBB, not in COLORREF order. For example
// 0x1E3C72 splits into 30, 60 and 114, so at the default tolerance a red of 6 to 54 passes.
int Near(const wxColour& colour, std::uint32_t rgb, int tolerance = 24) {
    return std::abs(colour.Red() - static_cast<int>(rgb >> 16)) <= tolerance &&
           std::abs(colour.Green() - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(colour.Blue() - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

// The colour at (x, y); black when the bitmap has no such pixel.
wxColour PixelOf(const wxBitmap& bitmap, int x, int y) {
    wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
    // Only the upper bounds are tested, so x and y must not be negative.
    if (!image.IsOk() || x >= image.GetWidth() || y >= image.GetHeight())
        return *wxBLACK;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class AppWxTest : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_WX(); }
    // The loaded resource set outlives a test, so the built-in one is put back for tests that
    // follow one that loaded a language bundle.
    void TearDown() override { UseBuiltInResources(); }
    CAppContext m_context;
    // Must stay declared after m_context: members are destroyed in reverse order, so the scope
    // ends while its context still exists.
    CAppContextScope m_scope{m_context};
};

TEST_F(AppWxTest, PicturesOfTheActiveResourcesAsWxObjects) {
    EXPECT_EQ(wxSize(100, 102), LoadResourceBitmap(404).GetSize());
    EXPECT_FALSE(LoadResourceBitmap(9999).IsOk());
    EXPECT_TRUE(LoadResourceIcon(128).IsOk());
    EXPECT_FALSE(LoadResourceIcon(129).IsOk());
    for (unsigned id : {203u, 204u, 205u, 206u})
        EXPECT_TRUE(LoadResourceCursor(id).IsOk()) << id;

    // The splash bitmap drawn 1:1 and stretched to half its size.
    CDib dib;
    ASSERT_EQ(1, dib.Load(IDB_SPLASH));
    const wxSize size = dib.GetSize();
    EXPECT_EQ(wxSize(400, 260), size);
    // Starts with two entries so that the empty check below shows that the call clears the vector.
    std::vector<std::uint32_t> table{1, 2};
    EXPECT_EQ(0, dib.GetColorTable(table));  // true colour: no table, no palette
    EXPECT_TRUE(table.empty());
    wxBitmap canvas(size.x, size.y, 24);
    {
        // The inner block ends the device context, which releases the canvas; a bitmap still
        // selected into a context must not be read back.
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EXPECT_EQ(1, dib.Draw(dc));
        // Both rectangles are 200 x 130, so nothing is scaled. The one named right covers x 200 to
        // 399 and y 0 to 129: of the points checked below, only (399, 0) lies in it and is read
        // after the second Draw has covered it.
        const wxRect half(0, 0, size.x / 2, size.y / 2);
        const wxRect right(size.x / 2, 0, size.x / 2, size.y / 2);
        EXPECT_EQ(1, dib.Draw(dc, &right, &half));  // the top-left quarter, 1:1
    }
    const wxImage source = dib.Bitmap().ConvertToImage();
    for (const wxPoint& p : {wxPoint(3, 3), wxPoint(200, 250), wxPoint(399, 0)})
        EXPECT_TRUE(Near(
            PixelOf(canvas, p.x, p.y),
            (source.GetRed(p.x, p.y) << 16) | (source.GetGreen(p.x, p.y) << 8) | source.GetBlue(p.x, p.y), 2))
            << p.x << "," << p.y;
    dib.Free();
    EXPECT_EQ(wxSize(0, 0), dib.GetSize());
    wxMemoryDC dc(canvas);
    EXPECT_EQ(0, dib.Draw(dc));
}

TEST_F(AppWxTest, AboutShowsTheVersionOfTheBundle) {
    TempDir dir;
    CResourceSet set = BuiltInResourceSet();
    // Each word holds two 16-bit parts, here 1, 2 and 3, 4. The box is expected to show the first
    // three as "1.23" and to leave out the 4.
    set.version.fileVersionMS = 0x00010002;
    set.version.fileVersionLS = 0x00030004;
    set.version.legalCopyright = "Copyright (C) Test Translators";
    WriteLanguageBundle(dir.File("kv4.lang"), set);
    // The loader gets the path without the .lang extension under which the bundle was written.
    ASSERT_EQ(1, LoadLanguageResources(dir.File("kv4"), m_context));

    CAboutDlg dlg;
    std::string version, legal, shot;
    // Queued before DoModal, which blocks, so this runs inside the modal loop while the window
    // exists. The texts are copied out here for checking afterwards, and EndDialog supplies the
    // value DoModal returns.
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxWindow*>(dlg.GetNativeHandle());
        version = static_cast<wxStaticText*>(window->FindWindow(IDC_ABOUT_VERSION))->GetLabel().ToStdString();
        legal = static_cast<wxStaticText*>(window->FindWindow(IDC_ABOUT_LEGAL))->GetLabel().ToStdString();
        shot = SaveScreenshot(window, "about_box");
        dlg.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Ver. 1.23", version);
    EXPECT_EQ("Copyright (C) Test Translators", legal);
    EXPECT_FALSE(shot.empty());
}

class SplashTest : public AppWxTest {
protected:
    void SetUp() override {
        AppWxTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it is tested
        // here. m_frame then stays null, which tells TearDown that there is nothing to undo.
        if (HasFatalFailure() || IsSkipped())
            return;
        m_frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(900, 700));
        m_frame->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent&) { ++m_keys; });
        m_frame->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { ++m_clicks; });
        WxShowAtOnce(m_frame);
        ASSERT_TRUE(wxtest::WaitManaged(m_frame)) << "the window manager never framed the frame";
        // wx keeps only the pointer, so TearDown must remove the filter before the fixture is
        // destroyed. Filters see an event before the frame's handlers, so an eaten press leaves
        // both counters at 0.
        wxEvtHandler::AddFilter(&m_filter);
        CSplashWnd::EnableSplashScreen(true);
    }
    void TearDown() override {
        if (m_frame) {
            wxEvtHandler::RemoveFilter(&m_filter);
            CSplashWnd::HideSplashScreen();
            CSplashWnd::EnableSplashScreen(false);
            m_frame->Destroy();
            // Destroy only schedules a top-level window for deletion; the event loop needs a turn
            // to carry it out before the next test.
            RunEvents(50);
        }
        AppWxTest::TearDown();
    }
    // Sends the event straight through the frame's handler, so the filter has acted by the time
    // this returns and no real input or focus is needed. The event is not moved from; the caller
    // still owns it.
    void Press(wxEvent&& event) {
        event.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    CSplashEventFilter m_filter;
    int m_keys = 0;
    int m_clicks = 0;
};

TEST_F(SplashTest, ShowsCentredOverTheMainWindowAndGoesAfterTwoSeconds) {
    // Started before the splash is shown, so the measured time includes the whole life of its
    // timer and the lower bound of 2000 holds.
    wxStopWatch sinceShown;
    CSplashWnd::ShowSplashScreen(m_frame);
    CSplashWnd* splash = CSplashWnd::Current();
    ASSERT_NE(nullptr, splash);
    RunEvents(200);
    // Checked again before the pointer is used, because the splash can go away while events run.
    ASSERT_EQ(splash, CSplashWnd::Current());
    EXPECT_TRUE(splash->IsShown());
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(splash->HasFlag(wxFRAME_NO_TASKBAR));
    const wxRect rect = splash->GetScreenRect();
    EXPECT_EQ(wxSize(400, 260), rect.GetSize());
    // Over the main window, wherever that stands.
    const wxRect frame = WxOuterRect(m_frame);
    EXPECT_NEAR(frame.x + frame.width / 2, rect.x + rect.width / 2, 2);
    EXPECT_NEAR(frame.y + frame.height / 2, rect.y + rect.height / 2, 2);
    // What shows: the grey frame and the picture inside it.
    EXPECT_FALSE(SaveScreenshot(splash, "splash").empty());
    const wxBitmap shown = GrabWindow(splash);
    EXPECT_EQ(wxSize(400, 260), shown.GetSize());
    EXPECT_TRUE(Near(PixelOf(shown, 0, 0), 0x808080, 8));
    EXPECT_TRUE(Near(PixelOf(shown, 200, 0), 0x808080, 8));
    EXPECT_TRUE(Near(PixelOf(shown, 399, 259), 0x808080, 8));
    EXPECT_TRUE(Near(PixelOf(shown, 5, 5), 0x1E3C72));  // top of the sky

    // Only one at a time.
    CSplashWnd::ShowSplashScreen(m_frame);
    EXPECT_EQ(splash, CSplashWnd::Current());

    // It goes by its timer, not before two seconds (a loaded machine may
    // deliver the timer late, never early).
    while (CSplashWnd::Current() && sinceShown.Time() < 30000)
        RunEvents(10);
    // The loop also ends after 30 seconds; this tells a splash that went by itself from one that
    // never did.
    EXPECT_EQ(nullptr, CSplashWnd::Current());
    EXPECT_GE(sinceShown.Time(), 2000);
    EXPECT_EQ(0, m_keys + m_clicks);
}

TEST_F(SplashTest, APressHidesItAndIsEaten) {
    const struct {
        const char* what;
        std::function<wxEvent*()> make;
        int keys, clicks;  // delivered to the frame once the splash is gone
    } cases[] = {
        {"key", [] { return new wxKeyEvent(wxEVT_KEY_DOWN); }, 1, 0},
        {"left button", [] { return new wxMouseEvent(wxEVT_LEFT_DOWN); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_keys = m_clicks = 0;
        CSplashWnd::ShowSplashScreen(m_frame);
        ASSERT_NE(nullptr, CSplashWnd::Current());
        RunEvents(100);
        // A paint or a mouse move passes.
        Press(wxMouseEvent(wxEVT_MOTION));
        ASSERT_NE(nullptr, CSplashWnd::Current());

        // The factory hands over a new event, owned here. Each press gets its own, because
        // processing changes the state kept in an event object.
        std::unique_ptr<wxEvent> first(c.make());
        Press(std::move(*first));
        EXPECT_EQ(nullptr, CSplashWnd::Current());
        EXPECT_EQ(0, m_keys + m_clicks);  // eaten
        RunEvents(50);
        std::unique_ptr<wxEvent> second(c.make());
        Press(std::move(*second));
        // The filter is still installed, but with no splash up it lets the same kind of press
        // through: a key gives counts 1 and 0, a click 0 and 1.
        EXPECT_EQ(c.keys, m_keys);
        EXPECT_EQ(c.clicks, m_clicks);
    }
    // Disabled (a file on the command line): no splash.
    CSplashWnd::EnableSplashScreen(false);
    CSplashWnd::ShowSplashScreen(m_frame);
    EXPECT_EQ(nullptr, CSplashWnd::Current());
}

}  // namespace
