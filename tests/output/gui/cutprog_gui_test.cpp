// The Cut dialog and the output progress dialog in real wx windows.
// The output progress dialog: the list and the message
// area are filled, Continue clicks waiting in the queue answer the stops
// and only OK ends the final wait.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/stattext.h>

#include "core/AppContext.h"
#include "app/wx/WxDrawnList.h"
#include "app/wx/WxSoundPlayer.h"
#include "output/CutDlg.h"
#include "output/CutProgDlg.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/Screenshot.h"
#include "support/wx/WxEnvironment.h"

namespace {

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

// A warning sound that is missing, with the program's player: one message
// of the program's own for the whole output, no toolkit error box, the
// window stays up at every stop and the output runs to its end.
TEST(CutProgDlgWindow, AMissingSoundWarnsOnceAndTheOutputRunsToItsEnd) {
    REQUIRE_WX();
    TempDir dir;
    CAppContext context;
    context.Settings().Beep = 1;
    context.Settings().BeepFile = dir.File("beep.wav");
    CAppContextScope scope(context);
    const CutSoundPlayer previousPlayer = SetCutSoundPlayer(PlayWaveFile);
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
    EXPECT_EQ(std::vector<unsigned>{IDS_SOUND_NOT_PLAYED}, sink.Ids());
    EXPECT_EQ("", log->GetBuffer().utf8_string());
    delete wxLog::SetActiveTarget(previousLog.release());
    SetCutSoundPlayer(previousPlayer);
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
