// The Preference, View Options and Output to File dialogs in real windows
// made from their templates (run under xvfb-run), each saved as a picture;
// the Preference dialog's Play clicked as a user does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
#include "output/CutProgDlg.h"
#include "platform/sound/SoundPlayer.h"
#include "support/RecordingMessageSink.h"
#include "support/SoundOutput.h"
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

// Play and Stop clicked in the dialog with the program's player, heard
// through the audio library's file-writing output: the shipped sound is
// heard whole and nothing is said; a long sound is cut off by Stop; a file
// that is missing or no sound, and the shipped sound on a machine without
// any sound output, are said once in the program's words, naming the file,
// and the dialog stays.
TEST_F(ShellDialogsGuiTest, PlayAndStopReachTheSoundOutput) {
    TempDir dir;
    std::string tone;
    for (int i = 0; i < 8000 * 10; ++i)  // 10 s of 8-bit mono at 8000 Hz
        tone += static_cast<char>(i % 2 ? 0x30 : 0xD0);
    const std::string longSound = dir.Write("long.wav", CanonicalWave(8000, 1, 8, tone));
    const std::string text = dir.Write("notes.wav", "not a sound at all\n");
    enum class Then { Said, Heard, StopCuts };
    const struct Row {
        const char* name;
        std::string file;
        bool output;
        Then then;
    } rows[] = {
        {"missing", dir.File("missing.wav"), true, Then::Said},
        {"not a sound", text, true, Then::Said},
        {"no sound output", KV4_SHIPPED_BEEP, false, Then::Said},
        {"shipped sound", KV4_SHIPPED_BEEP, true, Then::Heard},
        {"long sound, stopped", longSound, true, Then::StopCuts},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sink.Clear();
        HeardSound heard(dir.File("heard.raw"));
        std::unique_ptr<NoSoundOutput> none(row.output ? nullptr : new NoSoundOutput);
        CSoundPlayer player;
        SetCutSoundPlayer(
            [&player](const std::string& file) { return player.Play(file) == SoundResult::Playing; });
        SetCutSoundStopper([&player] { player.Stop(); });
        CPreferenceDlg dlg;
        dlg.m_beep = 1;
        dlg.m_beepFile = row.file;
        bool stayed = false;
        RunShown(dlg, "preference_play", [&](wxWindow* window) {
            wxWindow* play = window->FindWindow(IDC_PREF_PLAY);
            wxWindow* stop = window->FindWindow(IDC_PREF_STOP);
            ASSERT_TRUE(play && stop);
            // Clicked once the window manager has placed the window.
            ASSERT_TRUE(wxtest::WaitManaged(static_cast<wxDialog*>(window), 10000));
            ASSERT_TRUE(play->IsEnabled());
            wxtest::ClickOn(play);
            if (row.then == Then::Said) {
                EXPECT_TRUE(RunUntil([this] { return !sink.Ids().empty(); }, 10000)) << "nothing said";
            } else {
                const char silence = row.file == longSound ? '\x80' : '\0';  // 8 or 16 bits
                EXPECT_TRUE(
                    RunUntil([&] { return !WithoutLeadingSilence(heard.Bytes(), silence).empty(); }, 10000))
                    << "the output heard nothing";
            }
            if (row.then == Then::StopCuts) {
                wxtest::ClickOn(stop);
                EXPECT_TRUE(RunUntil([&player] { return !player.IsPlaying(); }, 10000))
                    << "Stop did not end it";
            }
            if (row.then == Then::Heard) {
                EXPECT_TRUE(RunUntil([&player] { return !player.IsPlaying(); }, 10000));
            }
            Pump();
            stayed = window->IsShown();
        });
        EXPECT_TRUE(stayed);
        if (row.then == Then::Said) {
            ASSERT_EQ(std::vector<unsigned>{IDS_SOUND_NOT_PLAYED}, sink.Ids());
            EXPECT_EQ("Can't play the sound file:\n" + row.file, sink.Messages()[0].request.text);
        } else {
            EXPECT_TRUE(sink.Ids().empty());
        }
        if (row.then == Then::Heard) {
            EXPECT_TRUE(HeardWhole(heard.Bytes(), CanonicalWaveSamples(row.file), '\0'));
        }
        if (row.then == Then::StopCuts) {
            const std::string cut = WithoutLeadingSilence(heard.Bytes(), '\x80');
            EXPECT_FALSE(cut.empty());
            EXPECT_LT(cut.size(), tone.size() / 2) << "Stop did not cut the sound off";
            EXPECT_TRUE(tone.compare(0, cut.size(), cut) == 0) << "not the file's samples";
        }
        SetCutSoundPlayer(nullptr);
        SetCutSoundStopper(nullptr);
    }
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
