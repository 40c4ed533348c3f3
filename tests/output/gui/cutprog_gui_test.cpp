// The Cut dialog and the output progress dialog in real wx windows.
// The output progress dialog: the list and the message
// area are filled, Continue clicks waiting in the queue answer the stops
// and only OK ends the final wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "core/AppContext.h"
#include "app/wx/WxDrawnList.h"
#include "app/wx/WxWnd.h"
#include "output/CutDlg.h"
#include "output/CutProgDlg.h"
#include "platform/sound/SoundPlayer.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/SoundOutput.h"
#include "support/TempDir.h"
#include "platform/Messages.h"
#include "support/wx/RealInput.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

using namespace wxtest;

wxWindow* Child(CWnd& dialog, int id) {
    return static_cast<wxWindow*>(dialog.GetNativeHandle())->FindWindow(id);
}

void QueueClick(CWnd& dialog, int id) {
    auto* click = new wxCommandEvent(wxEVT_BUTTON, id);
    click->SetEventObject(Child(dialog, id));
    wxQueueEvent(Child(dialog, id), click);
}

CutProgItem Item(const char* name, int surface, const char* tool) {
    CutProgItem item;
    item.name = name;
    item.surface = surface;
    item.toolName = tool;
    item.hasTool = 1;
    item.tool.name = tool;
    item.tool.type = 2;
    item.tool.material = 1;
    item.tool.diameter = 3.0;
    return item;
}

TEST(CutProgDlgWindow, StopsAreAnsweredThroughTheWindow) {
    REQUIRE_WX();
    CAppContext context;
    context.Settings().Beep = 0;
    CAppContextScope scope(context);

    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Output in progress", window->GetTitle());
    dlg.SetProcesses({Item("Roughing", 1, "Flat 6"), Item("Finishing", 1, "Ball 3")});

    QueueClick(dlg, IDOK);
    ASSERT_EQ(1, dlg.WaitForStart());
    auto* list = dynamic_cast<CWxDrawnList*>(Child(dlg, IDC_CUTPROG_LIST));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3u, list->GetCount());
    EXPECT_EQ("Change Tool", list->GetString(1).ToStdString());

    ASSERT_EQ(1, dlg.BeginProcess(0));
    // Each step carries its mark; a click cannot move the selection.
    ASSERT_NE(nullptr, list->GetDrawer());
    for (unsigned n = 0; n < list->GetCount(); ++n) {
        const unsigned mark = list->LookOf(n).bitmapId;
        EXPECT_TRUE(mark == IDB_STEP_DONE || mark == IDB_STEP_CURRENT || mark == IDB_STEP_TODO) << n;
    }
    const int selected = list->GetSelection();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(40, 27));  // on the second step
    down.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(selected, list->GetSelection());
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    SaveScreenshot(window, "output_in_progress");
    EXPECT_FALSE(Child(dlg, IDOK)->IsEnabled());
    EXPECT_FALSE(Child(dlg, IDCANCEL)->IsEnabled());
    QueueClick(dlg, IDOK);
    ASSERT_EQ(1, dlg.BeginProcess(1));
    EXPECT_EQ(CUTSTATE_CUTTING, dlg.GetState());

    QueueClick(dlg, IDOK);
    dlg.WaitForEnd();
    EXPECT_EQ("OK", static_cast<wxButton*>(Child(dlg, IDOK))->GetLabel().ToStdString());
    EXPECT_FALSE(Child(dlg, IDCANCEL)->IsEnabled());
    dlg.Destroy();
}

// The warning sound at the stops of an output, with the program's player
// heard through the audio library's file-writing output: a sound that
// plays says nothing and is heard; a missing sound, and the shipped sound
// on a machine without any sound output, are said once for the whole
// output in the program's own words, with no toolkit error box; the window
// stays up at every stop and the output runs to its end.
TEST(CutProgDlgWindow, TheSoundAtTheStopsIsHeardOrSaidOnceAndTheOutputRunsToItsEnd) {
    REQUIRE_WX();
    TempDir dir;
    const struct Row {
        const char* name;
        std::string file;
        bool output;
        bool said;
    } rows[] = {
        {"shipped sound", KV4_SHIPPED_BEEP, true, false},
        {"missing", dir.File("beep.wav"), true, true},
        {"no sound output", KV4_SHIPPED_BEEP, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAppContext context;
        context.Settings().Beep = 1;
        context.Settings().BeepFile = row.file;
        CAppContextScope scope(context);
        HeardSound heard(dir.File("heard.raw"));
        std::unique_ptr<NoSoundOutput> none(row.output ? nullptr : new NoSoundOutput);
        CSoundPlayer player;
        const CutSoundPlayer previousPlayer = SetCutSoundPlayer(
            [&player](const std::string& file) { return player.Play(file) == SoundResult::Playing; });
        RecordingMessageSink sink;
        wxLogBuffer* log = new wxLogBuffer();
        std::unique_ptr<wxLog> previousLog(wxLog::SetActiveTarget(log));

        CCutProgDlg dlg(105);
        ASSERT_EQ(1, dlg.Create(nullptr));
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        // A tool change before each process after the first: a stop with its sound.
        dlg.SetProcesses(
            {Item("Roughing", 1, "Flat 6"), Item("Finishing", 1, "Ball 3"), Item("Pencil", 1, "Ball 1")});
        QueueClick(dlg, IDOK);
        ASSERT_EQ(1, dlg.WaitForStart());
        ASSERT_EQ(1, dlg.BeginProcess(0));
        for (int process = 1; process < 3; ++process) {
            SCOPED_TRACE(process);
            QueueClick(dlg, IDOK);
            ASSERT_EQ(1, dlg.BeginProcess(process));
            for (int i = 0; i < 10; ++i)
                wxTheApp->Yield(true);
            EXPECT_TRUE(window->IsShown());
        }
        QueueClick(dlg, IDOK);
        dlg.WaitForEnd();
        dlg.Destroy();
        EXPECT_EQ(row.said ? std::vector<unsigned>{IDS_SOUND_NOT_PLAYED} : std::vector<unsigned>{},
                  sink.Ids());
        EXPECT_EQ("", log->GetBuffer().utf8_string());
        delete wxLog::SetActiveTarget(previousLog.release());
        SetCutSoundPlayer(previousPlayer);
        if (row.said) {
            EXPECT_EQ("Can't play the sound file:\n" + row.file, sink.Messages()[0].request.text);
        } else {
            // The last stop's sound, heard to its end while the output went on.
            EXPECT_TRUE(RunUntil([&player] { return !player.IsPlaying(); }, 10000));
            EXPECT_TRUE(HeardWhole(heard.Bytes(), CanonicalWaveSamples(row.file), '\0'));
        }
    }
}

// The next message box of the run: once it is on the screen and holds the
// keyboard, answer(box) gives the user's input; a box the input does not
// end is ended by the hang guard, which the answer then shows. What the box
// saw is kept for the checks.
struct BoxSeen {
    wxWindow* owner = nullptr;
    bool focused = false;  // the keyboard was in the box
    bool covers = false;   // the output's window lay under the box's OK button
    bool guarded = false;  // the hang guard had to end it
};

class BoxAnswer {
public:
    BoxAnswer(wxWindow* output, std::function<void(wxDialog*)> answer)
        : m_output(output), m_answer(std::move(answer)) {
        // The box comes from inside the run: looked for on every turn of
        // the loops that run meanwhile.
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_poll.Start(20);
        m_guard.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (wxDialog* box = ModalDialog()) {
                seen.guarded = true;
                box->EndModal(wxID_CANCEL);
            }
        });
    }
    BoxSeen seen;

private:
    void Look() {
        wxDialog* box = ModalDialog();
        if (!box || !box->IsShownOnScreen())
            return;
        m_poll.Stop();
        seen.focused = RunUntil(
            [box] {
                wxWindow* focus = wxWindow::FindFocus();
                return focus && wxGetTopLevelParent(focus) == box;
            },
            10000);
        seen.owner = box->GetParent();
        if (wxWindow* ok = box->FindWindow(wxID_OK)) {
            const wxRect r = ok->GetScreenRect();
            seen.covers = m_output->GetScreenRect().Contains(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        }
        SaveScreenshot(box, "output_message_box");
        // Only keeps a box the input missed from hanging the run.
        m_guard.StartOnce(20000);
        m_answer(box);
    }

    wxWindow* m_output;
    std::function<void(wxDialog*)> m_answer;
    wxTimer m_poll;
    wxTimer m_guard;
};

// Messages raised while the output runs stand over its progress window and
// hold the keyboard, as a user meets them under a window manager: one is
// answered with Enter, the warning-sound message at a tool-change stop with
// a click on its OK button (which the progress window lies under), and then
// Continue is clicked in the progress window, which has the input again.
TEST(CutProgDlgWindow, MessagesDuringTheOutputStandOverItsWindowAndHoldTheKeyboard) {
    REQUIRE_WX();
    TempDir dir;
    CAppContext context;
    context.Settings().Beep = 1;
    context.Settings().BeepFile = dir.File("beep.wav");  // not there: the sound's message
    CAppContextScope scope(context);
    CSoundPlayer player;
    const CutSoundPlayer previousPlayer = SetCutSoundPlayer(
        [&player](const std::string& file) { return player.Play(file) == SoundResult::Playing; });

    // The main window as the program makes it.
    auto* main = new wxFrame(nullptr, wxID_ANY, "KV4", wxDefaultPosition, wxSize(900, 700));
    wxWindow* previousTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(main);
    CWxWnd mainWnd(main);
    CWnd* previousMain = SetMainWnd(&mainWnd);
    main->Centre();
    main->Show();
    ASSERT_TRUE(RunUntil([main] { return main->IsShownOnScreen(); }, 10000));

    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    auto* output = static_cast<wxDialog*>(dlg.GetNativeHandle());
    ASSERT_TRUE(RunUntil([output] { return output->IsShownOnScreen(); }, 10000));
    EXPECT_FALSE(main->IsEnabled());
    dlg.SetProcesses({Item("Roughing", 1, "Flat 6"), Item("Finishing", 1, "Ball 3")});
    QueueClick(dlg, IDOK);
    ASSERT_EQ(1, dlg.WaitForStart());
    ASSERT_EQ(1, dlg.BeginProcess(0));

    {
        BoxAnswer byKey(output, [](wxDialog*) { PressKey(WXK_RETURN); });
        EXPECT_EQ(IDOK, ShowMessageText("Check the cutting surface.", MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(output, byKey.seen.owner);
        EXPECT_TRUE(byKey.seen.focused);
        EXPECT_FALSE(byKey.seen.guarded) << "Enter did not reach the box";
    }

    // The progress window brought forward meanwhile (as its updates may do):
    // a box that belongs to it stays over it, one that belongs to the main
    // window goes under it and the click lands on the progress window.
    BoxAnswer byClick(output, [output](wxDialog* box) {
        output->Raise();
        ClickOn(box->FindWindow(wxID_OK));
    });
    // Continue, clicked once the box has gone and the stop waits for it.
    bool continued = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* button = Child(dlg, IDOK);
        if (ModalDialog() || !button->IsEnabled() || !button->IsShownOnScreen())
            return;
        poll.Stop();
        continued = true;
        ClickOn(button);
    });
    poll.Start(20);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { QueueClick(dlg, IDOK); });
    guard.StartOnce(60000);             // only keeps a missed click from hanging the run
    EXPECT_EQ(1, dlg.BeginProcess(1));  // the tool-change stop, answered by Continue
    guard.Stop();
    poll.Stop();
    EXPECT_EQ(output, byClick.seen.owner);
    EXPECT_TRUE(byClick.seen.covers) << "the box does not lie over the progress window";
    EXPECT_TRUE(byClick.seen.focused);
    EXPECT_FALSE(byClick.seen.guarded) << "the click did not reach the box";
    EXPECT_TRUE(continued);

    QueueClick(dlg, IDOK);
    dlg.WaitForEnd();
    dlg.Destroy();
    EXPECT_TRUE(main->IsEnabled());
    SetMainWnd(previousMain);
    wxTheApp->SetTopWindow(previousTop);
    main->Destroy();
    Pump();
    SetCutSoundPlayer(previousPlayer);
}

// The message area as the screen shows it at a stop, and whether it is
// coloured: the system's warning and information icons are, the text is not.
struct AreaSeen {
    int state = -1;
    wxImage image;
};

bool Coloured(const wxImage& image, int x, int y) {
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

int ColouredPixels(const wxImage& image, const wxRect& r) {
    int n = 0;
    for (int y = r.y; y < r.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = r.x; x < r.GetRight() && x < image.GetWidth(); ++x)
            n += Coloured(image, x, y) ? 1 : 0;
    return n;
}

int PixelsOtherThan(const wxImage& image, const wxRect& r, int red, int green, int blue) {
    int n = 0;
    for (int y = r.y; y < r.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = r.x; x < r.GetRight() && x < image.GetWidth(); ++x)
            n += std::abs(image.GetRed(x, y) - red) + std::abs(image.GetGreen(x, y) - green) +
                             std::abs(image.GetBlue(x, y) - blue) >
                         30
                     ? 1
                     : 0;
    return n;
}

// Columns [x0, x1) of rows [y0, y1) that hold a dark pixel (text).
std::vector<int> InkColumns(const wxImage& image, int x0, int x1, int y0, int y1) {
    std::vector<int> columns;
    for (int x = x0; x < x1 && x < image.GetWidth(); ++x)
        for (int y = y0; y < y1 && y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 100 && !Coloured(image, x, y)) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// An output with a surface change and a tool change, each stop answered by
// a click on Continue: the start, both stops and the end show the warning
// or information icon in the area's top-left corner with the text beside
// it, every line whole; while cutting the tool's rows stand alone.
TEST(CutProgDlgWindow, StopsShowTheirIconBesideTheText) {
    REQUIRE_WX();
    CAppContext context;
    context.Settings().Beep = 0;
    CAppContextScope scope(context);

    CCutProgDlg dlg(105);
    ASSERT_EQ(1, dlg.Create(nullptr));
    auto* output = static_cast<wxDialog*>(dlg.GetNativeHandle());
    ASSERT_TRUE(WaitManaged(output));
    dlg.SetProcesses({Item("Roughing", 1, "Flat 6"), Item("Finishing", 2, "Ball 3")});
    // The area's window as it stands now (the host may put a window of its
    // own in the static's place when it is first drawn).
    auto area = [&] { return Child(dlg, IDC_CUTPROG_MESSAGE); };
    ASSERT_NE(nullptr, area());

    std::vector<AreaSeen> seen;
    const int lineHeight = area()->GetCharHeight();
    // Each wait: once the area shows the stop's text, a picture of it, then Continue.
    auto grab = [&] {
        const int state = dlg.GetMessageCtrl()->GetState();
        wxImage image = GrabWindow(area()).ConvertToImage();
        seen.push_back({state, image});
        SaveScreenshot(output, "output_message_state_" + std::to_string(state));
    };
    int answered = 0;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxWindow* button = Child(dlg, IDOK);
        if (!dlg.IsWaiting() || dlg.GetWaitCount() <= answered || !button->IsEnabled())
            return;
        answered = dlg.GetWaitCount();
        // Painted: the text's first line has ink beside the icon's place.
        RunUntil([&] {
            const wxImage image = GrabWindow(area()).ConvertToImage();
            return !InkColumns(image, 52, image.GetWidth(), 12, 12 + lineHeight).empty();
        }, 10000);
        grab();
        ClickOn(button);
    });
    poll.Start(20);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { QueueClick(dlg, IDOK); });
    guard.Start(60000);  // only keeps a missed click from hanging the run

    ASSERT_EQ(1, dlg.WaitForStart());
    ASSERT_EQ(1, dlg.BeginProcess(0));
    RunFor(200);
    grab();  // cutting
    ASSERT_EQ(1, dlg.BeginProcess(1));  // surface change, then tool change
    dlg.WaitForEnd();
    poll.Stop();
    guard.Stop();
    dlg.Destroy();

    const std::vector<std::pair<int, int>> expected = {{CUTSTATE_START, MSGICON_WARNING},
                                                       {CUTSTATE_CUTTING, MSGICON_NONE},
                                                       {CUTSTATE_SURFACE_CHANGE, MSGICON_WARNING},
                                                       {CUTSTATE_TOOL_CHANGE, MSGICON_WARNING},
                                                       {CUTSTATE_DONE, MSGICON_INFORMATION}};
    ASSERT_EQ(expected.size(), seen.size());
    const wxRect iconPlace(2, 2, 32, 32);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(expected[i].first));
        const wxImage& image = seen[i].image;
        EXPECT_EQ(expected[i].first, seen[i].state);
        if (expected[i].second == MSGICON_NONE) {
            EXPECT_EQ(0, ColouredPixels(image, wxRect(0, 0, image.GetWidth(), image.GetHeight())));
            EXPECT_FALSE(InkColumns(image, 7, 20, 7, 7 + lineHeight).empty()) << "the tool's first row";
            continue;
        }
        // The icon: a drawing that differs from the area's face colour in
        // much of the corner (the information icon may be grey).
        EXPECT_GT(PixelsOtherThan(image, iconPlace, image.GetRed(40, 4), image.GetGreen(40, 4),
                                  image.GetBlue(40, 4)),
                  150)
            << "no icon in the corner";
        if (expected[i].second == MSGICON_WARNING)
            EXPECT_GT(ColouredPixels(image, iconPlace), 100) << "the warning icon's colour";
        // The text starts 50 pixels right of the corner, beside the icon,
        // and no line runs past the area's right edge.
        const std::vector<int> ink = InkColumns(image, 36, image.GetWidth(), 12, image.GetHeight() - 2);
        ASSERT_FALSE(ink.empty()) << "no text";
        EXPECT_GE(ink.front(), 52);
        EXPECT_LT(ink.back(), image.GetWidth() - 4) << "a line runs out of the area";
    }
}

TEST(CutDlgWindow, ShowsThePrinterAndTakesTheCheckBack) {
    REQUIRE_WX();
    FakePrinterSystem printers;
    FakePrinterSystemScope scope(printers);
    printers.AddPrinter("mill");
    printers.printers.back().driver = "Raw Queue";

    CCutDlg dlg("mill");
    std::string status, driver;
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxDialog*>(dlg.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        EXPECT_EQ("Cut", window->GetTitle());
        status = Child(dlg, IDC_CUT_STATUS)->GetLabel().ToStdString();
        driver = Child(dlg, IDC_CUT_DRIVER)->GetLabel().ToStdString();
        auto* check = static_cast<wxCheckBox*>(Child(dlg, IDC_CUT_TOFILE));
        check->SetValue(true);
        wxCommandEvent toggled(wxEVT_CHECKBOX, IDC_CUT_TOFILE);
        toggled.SetEventObject(check);
        check->GetEventHandler()->ProcessEvent(toggled);
        wxCommandEvent ok(wxEVT_BUTTON, IDOK);
        ok.SetEventObject(Child(dlg, IDOK));
        Child(dlg, IDOK)->GetEventHandler()->ProcessEvent(ok);
        if (window->IsModal())
            window->EndModal(-99);  // the click did not end it: fail below, never hang
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Ready", status);
    EXPECT_EQ("Raw Queue", driver);
    EXPECT_EQ(1, dlg.m_outputToFile);
}

}  // namespace
