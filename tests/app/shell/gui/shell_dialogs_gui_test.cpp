// The Preference, View Options and Output to File dialogs in real windows
// made from their templates (run under xvfb-run), each saved as a picture;
// the Preference dialog's Play clicked as a user does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "core/AppContext.h"
#include "app/shell/PreferenceDlg.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/IControlHost.h"
#include "ui/OutputFileDlg.h"
#include "app/wx/WxResources.h"
#include "app/wx/WxSoundPlayer.h"
#include "output/CutProgDlg.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"
#include "support/wx/RealInput.h"
#include "support/wx/ShownDialog.h"
#include "support/wx/WxDrive.h"
#include "support/wx/WxEnvironment.h"

namespace {

using wxtest::Pump;
using wxtest::RunUntil;

class ShellDialogsGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_WX();
        InstallWxResourcePictures();
    }
    static void RunShown(CDialog& dialog, const std::string& screenshot,
                         std::function<void(wxWindow*)> check) {
        RunDialogShown(dialog, screenshot, check, IDCANCEL);
    }

    CAppContext m_context;
    CAppContextScope m_scope{m_context};
    RecordingMessageSink sink;
};

TEST_F(ShellDialogsGuiTest, PreferenceShowsKeysAndBeepState) {
    CPreferenceDlg dlg;
    dlg.m_rotate = 2;
    dlg.m_move = 1;
    dlg.m_zoom = 0;
    dlg.m_beep = 0;
    dlg.m_beepFile = "/sounds/stop.wav";
    RunShown(dlg, "preference_dialog", [&](wxWindow* window) {
        EXPECT_EQ("Preference", static_cast<wxDialog*>(window)->GetTitle());
        auto* rotate = dynamic_cast<wxChoice*>(window->FindWindow(IDC_PREF_ROTATE_KEYS));
        ASSERT_NE(nullptr, rotate);
        EXPECT_EQ(3u, rotate->GetCount());
        EXPECT_EQ("Shift+Ctrl", rotate->GetStringSelection());
        auto* file = window->FindWindow(IDC_PREF_SOUND_FILE);
        ASSERT_NE(nullptr, file);
        EXPECT_FALSE(file->IsEnabled());
    });
}

// Play clicked in the dialog with the program's player: a sound that
// cannot be heard (a file that is not there; the shipped sound where the
// machine has no sound device) is said in the program's words, naming the
// file, and the dialog stays; a sound that plays says nothing.
TEST_F(ShellDialogsGuiTest, PlayOfASoundThatCannotBeHeardSaysSo) {
    const CutSoundPlayer previous = SetCutSoundPlayer(PlayWaveFile);
    TempDir dir;
    const struct Row {
        std::string file;
        bool heard;
    } rows[] = {{dir.File("missing.wav"), false}, {KV4_SHIPPED_BEEP, HasWaveDevice() == 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        sink.Clear();
        CPreferenceDlg dlg;
        dlg.m_beep = 1;
        dlg.m_beepFile = row.file;
        bool stayed = false;
        RunShown(dlg, "preference_play", [&](wxWindow* window) {
            wxWindow* play = window->FindWindow(IDC_PREF_PLAY);
            ASSERT_NE(nullptr, play);
            // Framed and placed for good: a window the manager still moves
            // takes the click where it stood.
            ASSERT_TRUE(wxtest::WaitManaged(static_cast<wxDialog*>(window)));
            ASSERT_TRUE(RunUntil([play] { return play->IsShownOnScreen() && play->IsEnabled(); }, 10000));
            bool clicked = false;
            play->Bind(wxEVT_BUTTON, [&clicked](wxCommandEvent& event) {
                clicked = true;
                event.Skip();
            });
            wxtest::ClickOn(play);
            EXPECT_TRUE(RunUntil([&clicked] { return clicked; }, 10000)) << "the click did not reach Play";
            Pump();
            stayed = window->IsShown();
        });
        StopWaveFile();
        EXPECT_TRUE(stayed);
        if (row.heard) {
            EXPECT_TRUE(sink.Ids().empty());
        } else {
            ASSERT_EQ(std::vector<unsigned>{IDS_SOUND_NOT_PLAYED}, sink.Ids());
            EXPECT_EQ("Can't play the sound file:\n" + row.file, sink.Messages()[0].request.text);
        }
    }
    SetCutSoundPlayer(previous);
}

TEST_F(ShellDialogsGuiTest, ViewOptionsShowsSwatchesWithoutGl) {
    CViewOptionDlg dlg;
    dlg.m_glAvailable = 0;
    dlg.m_method = 1;
    dlg.m_wireColor = 0x0000FF;
    dlg.m_renderColor = 0x00FF00;
    dlg.m_formColor = 0xFF0000;
    dlg.m_backTop = 0x404040;
    dlg.m_backBottom = 0xFFFFFF;
    RunShown(dlg, "view_options_dialog", [&](wxWindow* window) {
        EXPECT_EQ("View Options", static_cast<wxDialog*>(window)->GetTitle());
        auto* method = dynamic_cast<wxChoice*>(window->FindWindow(IDC_VIEWOPT_METHOD));
        ASSERT_NE(nullptr, method);
        EXPECT_EQ(1u, method->GetCount());
        EXPECT_EQ("Software", method->GetStringSelection());
        EXPECT_NE(nullptr, window->FindWindow(IDC_VIEWOPT_WIRE));
    });
    EXPECT_EQ(0, dlg.m_method);
}

TEST_F(ShellDialogsGuiTest, OutputToFileShowsThePath) {
    COutputFileDlg dlg;
    dlg.m_path = "/work/space/Roughing.prn";
    RunShown(dlg, "output_file_dialog", [&](wxWindow* window) {
        auto* path = dynamic_cast<wxTextCtrl*>(window->FindWindow(IDC_OUTPUTFILE_PATH));
        ASSERT_NE(nullptr, path);
        EXPECT_EQ("/work/space/Roughing.prn", path->GetValue());
    });
}

}  // namespace
