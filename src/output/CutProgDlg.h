#pragma once
// The progress window of an output to the machine. It lists the processes
// in output order with the operator stops between them and stops before the
// first process, before a process on another cutting surface (unless the
// machine turns the work itself), before a process with another tool
// (unless a tool changer swaps it) and, on request, before every process;
// at a stop it waits for Continue or Cancel. During the writing of a
// process both buttons are disabled, so a process is never cut off half way
// from here. The message area shows the current step and the tool in use.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/BmpListCtrl.h"
#include "ui/IControlHost.h"
#include "ui/ProgressDialog.h"

enum : int {
    IDD_CUTPROGDLG = 199,
    IDC_CUTPROG_BAR = 1168,
    IDC_CUTPROG_TEXT = 1171,
    IDC_CUTPROG_PERCENT = 1450,
    IDC_CUTPROG_LIST = 1452,
    IDC_CUTPROG_MESSAGE = 1546,
};

// Bitmaps of the list rows: done, current, to come.
enum : unsigned {
    IDB_STEP_DONE = 296,
    IDB_STEP_CURRENT = 297,
    IDB_STEP_TODO = 298,
};

// Steps of an output to the machine.
enum : int {
    CUTSTATE_START = 0,  // message area only: before the first process
    CUTSTATE_CUTTING = 1,
    CUTSTATE_PAUSE = 2,
    CUTSTATE_TOOL_CHANGE = 3,
    CUTSTATE_SURFACE_CHANGE = 4,
    CUTSTATE_DONE = 5,
};

// The tool of the library that a process uses, as the message area shows it.
struct CutToolInfo {
    std::string name;
    int type = 0;      // 1 square, 2 ball, 3 radius, 4 oval, 21 conical, 31 drill
    int material = 0;  // 1 high speed steel, 2 cemented carbide
    double diameter = 0.0;
};

// One process of the output list, as the caller found it.
struct CutProgItem {
    std::string name;
    int enabled = 1;
    int surface = 1;  // cutting surface 1..6
    std::string toolName;
    int hasTool = 0;  // 0 when the tool is not in the library
    CutToolInfo tool;
};

// Plays a sound file asynchronously (the output's stops). The default does
// nothing; the program installs a real player, tests a recording one. The
// player answers 0 when the file is missing or is no sound it can read, and
// when no sound output at all could be opened; 1 once the sound plays.
using CutSoundPlayer = std::function<int(const std::string& file)>;
CutSoundPlayer SetCutSoundPlayer(CutSoundPlayer player);
// Stops what the player started; the program installs it beside the player.
using CutSoundStopper = std::function<void()>;
CutSoundStopper SetCutSoundStopper(CutSoundStopper stopper);
// Plays a file through the player in force; nothing for an empty name or
// without a player. 0 when the player could not play it.
int PlayCutSound(const std::string& file);

// "Can't play the sound file %1." (a warning; the output goes on).
constexpr unsigned IDS_SOUND_NOT_PLAYED = 3095;
void StopCutSound();

// The message area (static 1546): state, tool and surface; painted as text
// lines through the dialog's host.
class COutputMessageCtrl {
public:
    // font: the dialog's font (nothing is painted without one).
    COutputMessageCtrl(CDialog* dialog, int id, int hasFont = 1);

    void SetTool(const CutToolInfo* tool);
    void SetSurface(int surface) { m_surface = surface; }
    // Stores the state and paints the area again.
    void SetState(int state);
    int GetState() const { return m_state; }
    int GetSurface() const { return m_surface; }
    const CutToolInfo* GetTool() const { return m_hasTool ? &m_tool : nullptr; }

    // The lines painted for the current state, top to bottom (empty lines
    // keep the spacing of the rows); the icon of the state in icon.
    std::vector<std::string> GetLines(int* icon = nullptr) const;
    // The area as it is painted with lines lineHeight pixels apart: the
    // state's icon at the top-left corner with the message beside it, or
    // the tool's rows alone while cutting.
    DrawnStatic GetDrawing(int lineHeight) const;
    void Paint();

private:
    CDialog* m_dialog;
    int m_id;
    int m_state = 0;
    int m_hasFont;
    int m_hasTool = 0;
    CutToolInfo m_tool;
    int m_surface = 1;
};

// Icons of the message area.
enum : int {
    MSGICON_NONE = DRAWN_ICON_NONE,
    MSGICON_WARNING = DRAWN_ICON_WARNING,
    MSGICON_INFORMATION = DRAWN_ICON_INFORMATION,
};

class CCutProgDlg : public CProgressDialog {
public:
    explicit CCutProgDlg(unsigned captionId);
    ~CCutProgDlg() override;

    int Create(CWnd* parent) override;
    void Destroy() override;

    // The current side's processes in output order (copied).
    void SetProcesses(std::vector<CutProgItem> processes) { m_processes = std::move(processes); }
    void SetOptions(int rotary, int changer, int pauseOption) {
        m_rotary = rotary ? 1 : 0;
        m_changer = changer ? 1 : 0;
        m_pauseOption = pauseOption ? 1 : 0;
    }

    // Shows the first enabled process and waits: 1 on Continue, 0 on Cancel
    // (and when the list holds no enabled process).
    int WaitForStart();
    // The stops before the process at index; 1 to go on, 0 when cancelled.
    int BeginProcess(int index);
    // "Output done": only OK ends the wait.
    void WaitForEnd();
    // Sound, both buttons enabled, then the wait; 1 on Continue, 0 on Cancel.
    int WaitForUser();
    void UpdateList();

    unsigned GetTemplateId() override { return IDD_CUTPROGDLG; }
    int GetTextId() override { return IDC_CUTPROG_TEXT; }
    int GetPercentId() override { return IDC_CUTPROG_PERCENT; }
    int GetProgressId() override { return IDC_CUTPROG_BAR; }

    int GetState() const { return m_state; }
    int GetCurrentIndex() const { return m_currentIndex; }
    // 1 while a stop waits for the user; the number of waits begun so far.
    int IsWaiting() const { return m_waiting; }
    int GetWaitCount() const { return m_waitCount; }
    CBmpListCtrl& GetList() { return m_list; }
    COutputMessageCtrl* GetMessageCtrl() const { return m_message.get(); }

protected:
    int OnInitDialog() override;
    void OnOK() override;  // Continue
    int PreTranslateMessage(const MSG& msg) override;

private:
    int Wait();
    void ShowProcess(int index);
    void EnableButtons(int ok, int cancel);
    void AddStopRow(unsigned textId, int stopState, int index, int toolRowInSurfaceStop);

    int m_currentIndex = 0;
    std::vector<CutProgItem> m_processes;
    int m_rotary = 0;
    int m_changer = 0;
    int m_pauseOption = 0;
    int m_previous = -1;  // index of the process output last
    int m_okPressed = 0;
    std::unique_ptr<COutputMessageCtrl> m_message;
    int m_state = CUTSTATE_CUTTING;
    CBmpListCtrl m_list;
    int m_waiting = 0;
    int m_waitCount = 0;
    int m_soundReported = 0;  // an unplayable sound is reported once per output
};

// The templates of the output dialogs (registered on first use).
void RegisterCutDialogTemplates();
