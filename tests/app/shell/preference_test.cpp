// The Preference dialog: key assignments that must differ, the beep
// controls that follow the check box, the sound file prompt, play and stop
// through the sound seams, and the seven settings copied only on OK.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/AppSettings.h"
#include "app/shell/PreferenceDlg.h"
#include "ui/FilePrompt.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "output/CutProgDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

// Answers each file prompt with the next path (empty: Cancel) and keeps what was asked.
class FilePromptScript : public IFilePrompt {
public:
    // Installing the script hands back the prompt it replaces, and the destructor restores that
    // one. Scripts alive at the same time must therefore be destroyed in reverse order, as local
    // variables are.
    FilePromptScript() : m_previous(SetFilePrompt(this)) {}
    ~FilePromptScript() override { SetFilePrompt(m_previous); }
    int Prompt(tagFILEPROMPT& prompt) override {
        // The request is copied before the path is filled in, so asked holds what the dialog
        // passed and not the answer.
        asked.push_back(prompt);
        // front() on an empty deque is undefined, so a script that has run out yields an empty
        // string, which then counts as Cancel.
        const std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (answer.empty())
            return IDCANCEL;
        prompt.path = answer;
        return IDOK;
    }
    std::deque<std::string> answers;
    std::vector<tagFILEPROMPT> asked;

private:
    IFilePrompt* m_previous;
};

// Records what the dialog plays and how often it stops.
struct SoundRecorder {
    SoundRecorder() {
        // The file is recorded before the result is decided, so a failed play is listed too.
        // "/sounds/missing.wav" contains "missing" and returns 0, while "/sounds/old.wav" returns
        // 1.
        SetCutSoundPlayer([this](const std::string& file) {
            played.push_back(file);
            return file.find("missing") == std::string::npos ? 1 : 0;
        });
        SetCutSoundStopper([this] { ++stops; });
    }
    ~SoundRecorder() {
        // Both callbacks hold this recorder's address, so they must be cleared before it goes away
        // or a later dialog would call into a dead object.
        SetCutSoundPlayer(nullptr);
        SetCutSoundStopper(nullptr);
    }
    std::vector<std::string> played;
    int stops = 0;
};

CAppSettings Stored() {
    // The keys 2, 1 and 0 all differ, so OK is accepted without touching them. The OK and Cancel
    // test changes each of these seven values, which makes a setting that was not copied show up.
    CAppSettings s;
    s.Unit = 0;
    s.Rotate = 2;
    s.Move = 1;
    s.Zoom = 0;
    s.PauseByProc = 0;
    s.Beep = 1;
    s.BeepFile = "/sounds/old.wav";
    return s;
}

TEST(PreferenceDlgTest, EqualKeysAreRefusedWithFocusOnRotate) {
    struct Case {
        const char* what;
        int rotate, move, zoom;
        int result;
    };
    // Each refused row has just one equal pair, so the three comparisons are tested separately.
    // With rotate 0, move 2 and zoom 2, for example, only the check of move against zoom can
    // refuse.
    const Case cases[] = {
        {"rotate = move = Ctrl", 1, 1, 0, IDCANCEL},
        {"move = zoom", 0, 2, 2, IDCANCEL},
        {"rotate = zoom", 2, 1, 2, IDCANCEL},
        {"all different", 1, 0, 2, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        int focus = 0, ended = 0;
        // The script is only queued here and runs inside EditPreferences below. It writes to focus
        // and ended by reference, so both must outlive that call.
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Select(IDC_PREF_ROTATE_KEYS, c.rotate);
            host.Select(IDC_PREF_MOVE_KEYS, c.move);
            host.Select(IDC_PREF_ZOOM_KEYS, c.zoom);
            host.Click(IDOK);
            // The state is read straight after OK, because the Cancel that follows a refusal ends
            // the dialog. Without that Cancel a refused dialog would be left open by the script.
            ended = host.IsEnded();
            focus = host.GetFocus();
            if (!ended)
                host.Click(IDCANCEL);
        });
        CAppSettings settings = Stored();
        EXPECT_EQ(c.result, EditPreferences(settings, nullptr));
        if (c.result == IDOK) {
            EXPECT_TRUE(sink.Ids().empty());
            EXPECT_EQ(c.rotate, settings.Rotate);
            EXPECT_EQ(c.move, settings.Move);
            EXPECT_EQ(c.zoom, settings.Zoom);
        } else {
            // One message is expected for the refusal. The IDCANCEL result comes from the script's
            // own Cancel click, not from the refused OK.
            EXPECT_EQ(std::vector<unsigned>{3027}, sink.Ids());
            EXPECT_EQ(0, ended);
            EXPECT_EQ(IDC_PREF_ROTATE_KEYS, focus);
        }
    }
}

TEST(PreferenceDlgTest, ListsIconsAndTheStoredState) {
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        for (int id : {IDC_PREF_ROTATE_KEYS, IDC_PREF_MOVE_KEYS, IDC_PREF_ZOOM_KEYS}) {
            ASSERT_EQ(3, host.GetCount(id));
            EXPECT_EQ("Shift", host.GetItemText(id, 0));
            EXPECT_EQ("Ctrl", host.GetItemText(id, 1));
            EXPECT_EQ("Shift+Ctrl", host.GetItemText(id, 2));
        }
        // The stored key values serve directly as list positions: Rotate 2 selects "Shift+Ctrl",
        // Move 1 "Ctrl" and Zoom 0 "Shift".
        EXPECT_EQ(2, host.GetCurSel(IDC_PREF_ROTATE_KEYS));
        EXPECT_EQ(1, host.GetCurSel(IDC_PREF_MOVE_KEYS));
        EXPECT_EQ(0, host.GetCurSel(IDC_PREF_ZOOM_KEYS));
        EXPECT_EQ(0, host.GetPictureCell(IDC_PREF_ROTATE_ICON));
        EXPECT_EQ(1, host.GetPictureCell(IDC_PREF_MOVE_ICON));
        EXPECT_EQ(2, host.GetPictureCell(IDC_PREF_ZOOM_ICON));
        EXPECT_EQ(265u, host.GetPicture(IDC_PREF_ZOOM_ICON));
        EXPECT_EQ(2, host.GetPictureCell(IDC_PREF_PLAY));
        EXPECT_EQ(3, host.GetPictureCell(IDC_PREF_STOP));
        // Unit 0 shows as millimetres. The inch button stands for 1, as the OK test confirms after
        // clicking it.
        EXPECT_EQ(1, host.GetCheck(IDC_PREF_MM));
        EXPECT_EQ(0, host.GetCheck(IDC_PREF_INCH));
        EXPECT_EQ(1, host.GetCheck(IDC_PREF_BEEP));
        EXPECT_EQ("/sounds/old.wav", host.GetText(IDC_PREF_SOUND_FILE));
        host.Click(IDCANCEL);
    });
    CAppSettings settings = Stored();
    // The expectations sit in the script, so this call is what runs them. Its result is not
    // needed.
    EditPreferences(settings, nullptr);
}

TEST(PreferenceDlgTest, BeepCheckDrivesItsControlsAndIcon) {
    const int beepControls[] = {IDC_PREF_SOUND_LABEL, IDC_PREF_SOUND_FILE, IDC_PREF_BROWSE, IDC_PREF_PLAY,
                                IDC_PREF_STOP};
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ(259u, host.GetPicture(IDC_PREF_BEEP_ICON));
        EXPECT_EQ(0, host.GetPictureCell(IDC_PREF_BEEP_ICON));
        // Stored() has Beep 1, so the first click clears the box. The icon goes from cell 0 to
        // cell 1 and back with the second click.
        host.Click(IDC_PREF_BEEP);  // off
        for (int id : beepControls)
            EXPECT_EQ(0, host.IsControlEnabled(id)) << id;
        EXPECT_EQ(1, host.GetPictureCell(IDC_PREF_BEEP_ICON));
        host.Click(IDC_PREF_BEEP);  // on again
        for (int id : beepControls)
            EXPECT_EQ(1, host.IsControlEnabled(id)) << id;
        EXPECT_EQ(0, host.GetPictureCell(IDC_PREF_BEEP_ICON));
        host.Click(IDCANCEL);
    });
    CAppSettings settings = Stored();
    EditPreferences(settings, nullptr);
}

TEST(PreferenceDlgTest, OkCopiesTheSevenSettingsAndCancelNone) {
    for (int ok : {1, 0}) {
        SCOPED_TRACE(ok);
        // A new prompt script for each pass starts with an empty asked list, so the count of one
        // below holds for OK and for Cancel alike.
        FilePromptScript prompt;
        prompt.answers = {"/sounds/new.wav"};
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Click(IDC_PREF_INCH);
            host.Select(IDC_PREF_ROTATE_KEYS, 0);
            host.Select(IDC_PREF_MOVE_KEYS, 2);
            host.Select(IDC_PREF_ZOOM_KEYS, 1);
            host.Click(IDC_PREF_PAUSE_BY_PROC);
            // Browse has to come before the click on the beep box, since clearing that box
            // disables the Browse button.
            host.Click(IDC_PREF_BROWSE);
            EXPECT_EQ("/sounds/new.wav", host.GetText(IDC_PREF_SOUND_FILE));
            host.Click(IDC_PREF_BEEP);
            host.Click(ok ? IDOK : IDCANCEL);
        });
        CAppSettings settings = Stored();
        // A setting that the dialog does not edit gets a known value, which must still be there
        // after OK as well as after Cancel.
        settings.OutputToFile = 1;
        EXPECT_EQ(ok ? IDOK : IDCANCEL, EditPreferences(settings, nullptr));
        // This must stop the test on failure, because the next lines index asked[0].
        ASSERT_EQ(1u, prompt.asked.size());
        EXPECT_EQ("WAV Files (*.wav)|*.wav||", prompt.asked[0].filter);
        EXPECT_EQ("wav", prompt.asked[0].defaultExt);
        EXPECT_EQ(1, prompt.asked[0].mustExist);
        const CAppSettings old = Stored();
        EXPECT_EQ(ok ? 1 : old.Unit, settings.Unit);
        EXPECT_EQ(ok ? 0 : old.Rotate, settings.Rotate);
        EXPECT_EQ(ok ? 2 : old.Move, settings.Move);
        EXPECT_EQ(ok ? 1 : old.Zoom, settings.Zoom);
        EXPECT_EQ(ok ? 1 : old.PauseByProc, settings.PauseByProc);
        EXPECT_EQ(ok ? 0 : old.Beep, settings.Beep);
        EXPECT_EQ(ok ? "/sounds/new.wav" : old.BeepFile, settings.BeepFile);
        EXPECT_EQ(1, settings.OutputToFile);  // not one of the seven
    }
}

TEST(PreferenceDlgTest, PlayAndStopGoThroughTheSoundSeams) {
    SoundRecorder sound;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // Three Play clicks give two recorded files: the stored name, then the typed one, then
        // nothing for the empty name.
        host.Click(IDC_PREF_PLAY);
        host.Type(IDC_PREF_SOUND_FILE, "/sounds/typed.wav");
        host.Click(IDC_PREF_PLAY);  // leaving the field takes the typed name
        host.Type(IDC_PREF_SOUND_FILE, "");
        host.Click(IDC_PREF_PLAY);  // an empty name plays nothing
        host.Click(IDC_PREF_STOP);
        host.Click(IDCANCEL);
    });
    CAppSettings settings = Stored();
    EditPreferences(settings, nullptr);
    EXPECT_EQ((std::vector<std::string>{"/sounds/old.wav", "/sounds/typed.wav"}), sound.played);
    // One Stop click gives one stop, so neither the Play clicks nor closing the dialog calls the
    // stopper.
    EXPECT_EQ(1, sound.stops);
}

// A file the player cannot read is said in the program's words, naming it;
// the dialog stays open and keeps the name.
TEST(PreferenceDlgTest, PlayOfAFileThatCannotBePlayedSaysSo) {
    SoundRecorder sound;
    RecordingMessageSink sink;
    int open = 0;
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Type(IDC_PREF_SOUND_FILE, "/sounds/missing.wav");
        host.Click(IDC_PREF_PLAY);
        // This is read before OK ends the dialog; 1 means that the failed play left it open.
        open = !host.IsEnded();
        host.Click(IDOK);
    });
    CAppSettings settings = Stored();
    EXPECT_EQ(IDOK, EditPreferences(settings, nullptr));
    EXPECT_EQ(1, open);
    EXPECT_EQ(std::vector<std::string>{"/sounds/missing.wav"}, sound.played);
    ASSERT_EQ(std::vector<unsigned>{IDS_SOUND_NOT_PLAYED}, sink.Ids());
    EXPECT_EQ("Can't play the sound file:\n/sounds/missing.wav", sink.Messages()[0].request.text);
    // OK takes the name although it could not be played, so playing is no condition for storing a
    // file.
    EXPECT_EQ("/sounds/missing.wav", settings.BeepFile);
}

}  // namespace
