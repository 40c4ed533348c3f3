/*
 * Guides the operator through a run of cutting processes: it shows the list of steps, tells what
 * to do at each stop and holds the output until the user continues or cancels. WaitForStart comes
 * first, then BeginProcess before each process, then WaitForEnd. The waits pump messages in a loop
 * until the OK handler has set a flag, so the caller simply blocks. The current index and the
 * state drive both displays: the message control turns the state into text and icon, and the list
 * is rebuilt from it at each change.
 */
#include "output/CutProgDlg.h"

#include <cstdlib>

#include "core/AppContext.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"

namespace {

enum : unsigned {
    IDS_CUTTING_SURFACE = 144,
    IDS_MM = 145,
    IDS_INCH = 146,
    IDS_SURFACE_FIRST = 151,
    IDS_PAUSE = 181,
    IDS_CHANGE_SURFACE = 182,
    IDS_CHANGE_TOOL = 183,
    IDS_START_CUTTING = 208,
    IDS_OUTPUT_DONE = 209,
    IDS_TOOL_SQUARE = 300,
    IDS_TOOL_BALL = 301,
    IDS_TOOL_RADIUS = 302,
    IDS_TOOL_CONICAL = 303,
    IDS_TOOL_DRILL = 304,
    IDS_TOOL_OVAL = 305,
    IDS_TOOL_HSS = 306,
    IDS_TOOL_CARBIDE = 307,
    IDS_TOOL_NAME = 308,
    IDS_TOOL_TYPE = 309,
    IDS_TOOL_MATERIAL = 310,
    IDS_FLUTE_DIAMETER = 311,
    IDS_TOOL_DIAMETER = 313,
    IDS_WAIT_TOOL_CHANGE = 3020,
    IDS_WAIT_SURFACE_CHANGE = 3040,
};

constexpr int kConicalTool = 21;
constexpr double kInchPerMm = 0.03937007874015748;

// The player lives in a function-local static, so it is constructed on first use, whatever the
// order in which other static objects start up.
CutSoundPlayer& SoundPlayer() {
    static CutSoundPlayer player;
    return player;
}

// Splits at each newline and keeps empty pieces, so the result has at least one entry: an empty
// text gives one empty line, and "a\n" gives "a" and an empty line. GetLines relies on this when
// it computes 2n - 1.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

std::string Row(unsigned labelId, const std::string& text) {
    return LoadString(labelId) + " : " + text;
}

// An unknown type gives an empty text; the row built from it still appears, with its label alone.
std::string ToolTypeText(int type) {
    switch (type) {
        case 1:
            return LoadString(IDS_TOOL_SQUARE);
        case 2:
            return LoadString(IDS_TOOL_BALL);
        case 3:
            return LoadString(IDS_TOOL_RADIUS);
        case 4:
            return LoadString(IDS_TOOL_OVAL);
        case kConicalTool:
            return LoadString(IDS_TOOL_CONICAL);
        case 31:
            return LoadString(IDS_TOOL_DRILL);
        default:
            return std::string();
    }
}

std::string ToolMaterialText(int material) {
    if (material == 1)
        return LoadString(IDS_TOOL_HSS);
    if (material == 2)
        return LoadString(IDS_TOOL_CARBIDE);
    return std::string();
}

// Diameters are held in mm and converted only for display. With Unit 1, 6 mm becomes 6 * 0.03937 =
// "0.2362" and the inch label; any other unit, or no application context, gives "6.00" and the mm
// label.
std::string DiameterText(double diameter) {
    const CAppContext* context = GetAppContext();
    if (context && context->Settings().Unit == 1)
        return FormatC("%.4f %s", diameter * kInchPerMm, LoadString(IDS_INCH).c_str());
    return FormatC("%.2f %s", diameter, LoadString(IDS_MM).c_str());
}

}  // namespace

// Installs a new player and hands back the previous one, so a caller can put it back later.
CutSoundPlayer SetCutSoundPlayer(CutSoundPlayer player) {
    CutSoundPlayer previous = std::move(SoundPlayer());
    SoundPlayer() = std::move(player);
    return previous;
}

namespace {

CutSoundStopper& SoundStopper() {
    static CutSoundStopper stopper;
    return stopper;
}

}  // namespace

CutSoundStopper SetCutSoundStopper(CutSoundStopper stopper) {
    CutSoundStopper previous = std::move(SoundStopper());
    SoundStopper() = std::move(stopper);
    return previous;
}

// With no file or no player there is nothing to play, and that counts as success; 0 means that a
// player was called and failed. WaitForUser warns only on that 0.
int PlayCutSound(const std::string& file) {
    if (file.empty() || !SoundPlayer())
        return 1;
    return SoundPlayer()(file) ? 1 : 0;
}

void StopCutSound() {
    if (SoundStopper())
        SoundStopper()();
}

// --- COutputMessageCtrl ------------------------------------------------------

COutputMessageCtrl::COutputMessageCtrl(CDialog* dialog, int id, int hasFont)
    : m_dialog(dialog), m_id(id), m_hasFont(hasFont) {}

// Keeps a copy of the tool, so the caller's record need not outlive the call. Nothing is repainted
// here: call this and SetSurface before SetState, which draws the new content. A null tool leaves
// the control blank.
void COutputMessageCtrl::SetTool(const CutToolInfo* tool) {
    m_hasTool = tool ? 1 : 0;
    m_tool = tool ? *tool : CutToolInfo();
}

void COutputMessageCtrl::SetState(int state) {
    m_state = state;
    Paint();
}

// Builds the text for the current state, one entry per display line, with the icon as an optional
// second result. Paint and GetDrawing both take their lines from here, so the control's text and
// its drawing agree.
std::vector<std::string> COutputMessageCtrl::GetLines(int* icon) const {
    std::vector<std::string> lines;
    if (icon)
        *icon = MSGICON_NONE;
    // Without a font or a tool there are no lines and no icon in any state, the start and done
    // messages included.
    if (!m_hasFont || !m_hasTool)
        return lines;
    const std::string name = m_tool.name;
    const std::string type = ToolTypeText(m_tool.type);
    const std::string material = ToolMaterialText(m_tool.material);
    const std::string diameter = DiameterText(m_tool.diameter);
    // A stop message is followed by its rows from line 2n - 1 on (n message lines).
    auto message = [&lines](unsigned id) {
        lines = SplitLines(LoadString(id));
        size_t n = lines.size();
        // Pads the message with n - 1 blank entries. A message of 2 lines grows to 3 entries, so
        // the first row added after it has index 3; a message of 1 line gets no gap.
        lines.resize(2 * n - 1);
    };
    switch (m_state) {
        case CUTSTATE_START:
            if (icon)
                *icon = MSGICON_WARNING;
            lines.push_back(LoadString(IDS_START_CUTTING));
            break;
        case CUTSTATE_TOOL_CHANGE:
            if (icon)
                *icon = MSGICON_WARNING;
            message(IDS_WAIT_TOOL_CHANGE);
            lines.push_back(Row(IDS_TOOL_NAME, name));
            lines.push_back(Row(IDS_TOOL_TYPE, type));
            lines.push_back(Row(IDS_TOOL_MATERIAL, material));
            lines.push_back(
                Row(m_tool.type == kConicalTool ? IDS_TOOL_DIAMETER : IDS_FLUTE_DIAMETER, diameter));
            break;
        case CUTSTATE_SURFACE_CHANGE: {
            if (icon)
                *icon = MSGICON_WARNING;
            message(IDS_WAIT_SURFACE_CHANGE);
            std::string surface;
            // The names of surfaces 1 to 6 have consecutive string ids, so surface 3 loads 151 + 2
            // = 153. Any other number leaves the name blank but keeps the row.
            if (m_surface >= 1 && m_surface <= 6)
                surface = LoadString(IDS_SURFACE_FIRST + static_cast<unsigned>(m_surface - 1));
            lines.push_back(Row(IDS_CUTTING_SURFACE, surface));
            break;
        }
        case CUTSTATE_DONE:
            if (icon)
                *icon = MSGICON_INFORMATION;
            lines.push_back(LoadString(IDS_OUTPUT_DONE));
            break;
        // Cutting and pause give the same rows and no icon. BeginProcess depends on this when it
        // goes from a pause to cutting without repainting the message.
        case CUTSTATE_CUTTING:
        case CUTSTATE_PAUSE:
            lines.push_back(Row(IDS_TOOL_NAME, name));
            lines.push_back(Row(IDS_TOOL_TYPE, type));
            lines.push_back(Row(IDS_TOOL_MATERIAL, material));
            lines.push_back(Row(IDS_TOOL_DIAMETER, diameter));
            break;
        default:
            break;
    }
    return lines;
}

DrawnStatic COutputMessageCtrl::GetDrawing(int lineHeight) const {
    // Inside the control's edge of 2 pixels; the icon takes the corner and
    // the text stands 50 pixels to its right, one line per font height.
    constexpr int kEdge = 2;
    constexpr int kTextX = kEdge + 50, kTextY = kEdge + 10;
    DrawnStatic drawing;
    drawing.inset = kEdge;
    int icon = MSGICON_NONE;
    const std::vector<std::string> lines = GetLines(&icon);
    drawing.icon = icon;
    drawing.iconX = kEdge;
    drawing.iconY = kEdge;
    const int h = lineHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An empty line is not drawn but still counts in the index, which is what makes the gap
        // below a stop message visible.
        if (lines[i].empty())
            continue;
        const int k = static_cast<int>(i);
        // With a line height of 13, row 2 stands at y = 7 + 2 * 15 = 37 without an icon, and at y
        // = 12 + 2 * 13 = 38 beside one.
        if (icon == MSGICON_NONE)  // the tool's rows while cutting, 2 pixels apart
            drawing.lines.push_back({kEdge + 5, kEdge + 5 + k * (h + 2), lines[i]});
        else
            drawing.lines.push_back({kTextX, kTextY + k * h, lines[i]});
    }
    return drawing;
}

void COutputMessageCtrl::Paint() {
    // State changes made before the window exists or after it is gone are kept in the members but
    // draw nothing; the host is used only past this check.
    if (!m_dialog || !m_dialog->HasWindow())
        return;
    std::string text;
    for (const std::string& line : GetLines()) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    IControlHost* host = m_dialog->GetHost();
    m_dialog->SetDlgItemText(m_id, text);
    host->SetStaticDrawing(m_id, GetDrawing(host->GetLineHeight()));
    host->Invalidate(m_id);
}

// --- CCutProgDlg -------------------------------------------------------------

CCutProgDlg::CCutProgDlg(unsigned captionId) : CProgressDialog(IDD_CUTPROGDLG, captionId) {
    RegisterCutDialogTemplates();
}

CCutProgDlg::~CCutProgDlg() {
    // Destroy is named with its class because a destructor runs this class's version in any case:
    // the parts of a derived object are already gone.
    if (HasWindow())
        CCutProgDlg::Destroy();
}

int CCutProgDlg::Create(CWnd* parent) {
    return CProgressDialog::Create(parent);
}

void CCutProgDlg::Destroy() {
    // The list is emptied while its window still exists and detached only after the base has
    // destroyed the window. Dropping the message control last makes later state changes skip it
    // through the null checks.
    m_list.ResetContent();
    CProgressDialog::Destroy();
    m_list.Detach();
    m_message.reset();
}

int CCutProgDlg::OnInitDialog() {
    // The base comes first so that the dialog is set up before the list attaches to its control.
    CProgressDialog::OnInitDialog();
    m_list.Attach(this, IDC_CUTPROG_LIST);
    // The user follows the output; only the program moves the selection.
    m_list.m_selectable = 0;
    m_message = std::make_unique<COutputMessageCtrl>(this, IDC_CUTPROG_MESSAGE);
    return 1;
}

int CCutProgDlg::PreTranslateMessage(const MSG& msg) {
    // The list sees each message before the dialog does; one that it filters goes no further.
    if (m_list.FilterMessage(msg))
        return 1;
    return CProgressDialog::PreTranslateMessage(msg);
}

// Only records the press and leaves the dialog open. Wait and WaitForEnd pick the flag up after
// pumping messages and clear it, so one press answers one wait.
void CCutProgDlg::OnOK() {
    m_okPressed = 1;
}

void CCutProgDlg::EnableButtons(int ok, int cancel) {
    EnableDlgItem(IDOK, ok);
    EnableDlgItem(IDCANCEL, cancel);
}

// The index must be valid, as it is not checked here. The message control is only loaded, not
// repainted; the SetState that follows does that.
void CCutProgDlg::ShowProcess(int index) {
    const CutProgItem& item = m_processes[static_cast<size_t>(index)];
    if (m_message) {
        m_message->SetTool(item.hasTool ? &item.tool : nullptr);
        m_message->SetSurface(item.surface);
    }
}

// Returns 1 when the user continues, 0 on a cancel or when the window is gone. Messages are pumped
// inside the loop, so handlers run while the caller is blocked here.
int CCutProgDlg::Wait() {
    ++m_waitCount;
    m_waiting = 1;
    // The destructor clears the waiting flag on every way out, including an exception thrown by a
    // message handler.
    struct Clear {
        int& flag;
        ~Clear() { flag = 0; }
    } clear{m_waiting};
    for (;;) {
        if (IsCancelled())
            return 0;
        // A window that is gone can be answered no more.
        if (!HasWindow())
            return 0;
        PumpMessages();
        int pressed = m_okPressed;
        m_okPressed = 0;
        if (pressed)
            return 1;
    }
}

// Shows the first enabled process and waits for the user to start. Returns 0 without waiting when
// no process is enabled. The start state goes to the message control only; m_state, which the list
// reads, stays as it was.
int CCutProgDlg::WaitForStart() {
    SetPos(0);
    int first = -1;
    for (size_t i = 0; i < m_processes.size(); ++i) {
        if (m_processes[i].enabled) {
            first = static_cast<int>(i);
            break;
        }
    }
    if (first < 0)
        return 0;
    m_currentIndex = first;
    ShowProcess(first);
    UpdateList();
    EnableButtons(1, 1);
    if (m_message)
        m_message->SetState(CUTSTATE_START);
    return Wait();
}

// Sounds the beep if the settings ask for it, then waits with both buttons enabled. The buttons
// stay enabled on return; BeginProcess disables them once all its stops are answered.
int CCutProgDlg::WaitForUser() {
    const CAppContext* context = GetAppContext();
    if (context && context->Settings().Beep == 1) {
        const std::string file = context->GetBeepFile();
        // The stop waits for the user anyway: one warning, then the output
        // goes on as if the sound had played.
        if (!PlayCutSound(file) && !m_soundReported) {
            m_soundReported = 1;
            ShowMessage(IDS_SOUND_NOT_PLAYED, MB_OK | MB_ICONEXCLAMATION, {file});
        }
    }
    EnableButtons(1, 1);
    return Wait();
}

// Makes the stops needed before a process and leaves the dialog in the cutting state. Returns 0
// for an index out of range or a stop that was not answered; m_previous then keeps the last
// process that really began.
int CCutProgDlg::BeginProcess(int index) {
    if (index < 0 || index >= static_cast<int>(m_processes.size()))
        return 0;
    m_currentIndex = index;
    const CutProgItem& item = m_processes[static_cast<size_t>(index)];
    // The new process is loaded before any state is set, so a stop already names the tool or
    // surface to change to.
    ShowProcess(index);
    SetPos(0);
    auto setState = [this](int state) {
        // The state is stored before UpdateList runs, because the list chooses its marks and its
        // selection by it.
        m_state = state;
        if (m_message)
            m_message->SetState(state);
        UpdateList();
    };
    // The first process has nothing to be compared with, and WaitForStart has already asked the
    // user, so it begins without a stop.
    if (m_previous < 0) {
        setState(CUTSTATE_CUTTING);
        EnableButtons(0, 0);
        m_previous = index;
        return 1;
    }
    const CutProgItem& previous = m_processes[static_cast<size_t>(m_previous)];
    // The surface is turned before the tool is changed: the operator must
    // reach the new surface's origin with the old tool out of the way.
    if (!m_rotary && item.surface != previous.surface) {
        setState(CUTSTATE_SURFACE_CHANGE);
        if (!WaitForUser())
            return 0;
    }
    if (!m_changer && item.toolName != previous.toolName) {
        setState(CUTSTATE_TOOL_CHANGE);
        if (!WaitForUser())
            return 0;
    }
    // A stop for a surface or a tool also serves as the pause. If both differ, the user answers
    // two stops and cutting follows; if neither differs and the pause option is set, there is one
    // pause stop instead.
    if (m_state == CUTSTATE_TOOL_CHANGE || m_state == CUTSTATE_SURFACE_CHANGE)
        setState(CUTSTATE_CUTTING);
    else
        setState(m_pauseOption ? CUTSTATE_PAUSE : CUTSTATE_CUTTING);
    if (m_state == CUTSTATE_PAUSE) {
        if (!WaitForUser())
            return 0;
        // The message control is left in the pause state, since its rows are the same for cutting;
        // only the list has to show the change.
        m_state = CUTSTATE_CUTTING;
        UpdateList();
    }
    EnableButtons(0, 0);
    m_previous = index;
    return 1;
}

// Shows the done message and returns when the user presses OK or the window is gone. Cancel is
// disabled and a cancellation is not looked at, so an earlier one does not cut this wait short.
void CCutProgDlg::WaitForEnd() {
    EnableDlgItem(IDOK, 1);
    SetDlgItemText(IDOK, "OK");
    EnableDlgItem(IDCANCEL, 0);
    if (m_message)
        m_message->SetState(CUTSTATE_DONE);
    ++m_waitCount;
    m_waiting = 1;
    struct Clear {
        int& flag;
        ~Clear() { flag = 0; }
    } clear{m_waiting};
    for (;;) {
        if (!HasWindow())
            return;
        PumpMessages();
        int pressed = m_okPressed;
        m_okPressed = 0;
        if (pressed)
            return;
    }
}

// Adds the row of a stop that comes before process index. Stops of earlier processes are done and
// those of later ones still to do; for the process in hand the state decides. While it waits for a
// surface change, its surface row is current and its tool row still to do; during the tool change,
// the surface row is done and the tool row current.
void CCutProgDlg::AddStopRow(unsigned textId, int stopState, int index, int toolRowInSurfaceStop) {
    std::string text = LoadString(textId);
    if (index < m_currentIndex) {
        m_list.AddItem(text.c_str(), GetSysColor(COLOR_GRAYTEXT), IDB_STEP_DONE);
    } else if (index > m_currentIndex) {
        m_list.AddItem(text.c_str(), 0x0000FF, IDB_STEP_TODO);
    } else if (m_state == stopState) {
        int row = m_list.AddItem(text.c_str(), 0x0000FF, IDB_STEP_CURRENT);
        m_list.SetCurSel(row);
        SetText(text.c_str());
    } else if (toolRowInSurfaceStop && m_state == CUTSTATE_SURFACE_CHANGE) {
        m_list.AddItem(text.c_str(), 0x0000FF, IDB_STEP_TODO);
    } else {
        m_list.AddItem(text.c_str(), GetSysColor(COLOR_GRAYTEXT), IDB_STEP_DONE);
    }
}

// Rebuilds the whole list from the processes, the current index and the state. The stop rows
// follow the same tests as BeginProcess, in the same order, so a change to one must be made in the
// other.
void CCutProgDlg::UpdateList() {
    if (!m_list.IsAttached())
        return;
    m_list.ResetContent();
    int previous = -1;  // nearest enabled process before the one in hand
    for (size_t k = 0; k < m_processes.size(); ++k) {
        const CutProgItem& item = m_processes[k];
        // A disabled process gets no row and does not become the one to compare with. If tools A,
        // B, A follow each other and the middle process is disabled, no tool change is listed.
        if (!item.enabled)
            continue;
        int i = static_cast<int>(k);
        if (previous >= 0) {
            const CutProgItem& before = m_processes[static_cast<size_t>(previous)];
            int stopped = 0;
            if (!m_rotary && item.surface != before.surface) {
                AddStopRow(IDS_CHANGE_SURFACE, CUTSTATE_SURFACE_CHANGE, i, 0);
                stopped = 1;
            }
            if (!m_changer && item.toolName != before.toolName) {
                AddStopRow(IDS_CHANGE_TOOL, CUTSTATE_TOOL_CHANGE, i, 1);
                stopped = 1;
            }
            // The pause row appears only where no other stop does, as in BeginProcess.
            if (m_pauseOption && !stopped)
                AddStopRow(IDS_PAUSE, CUTSTATE_PAUSE, i, 0);
        }
        if (i < m_currentIndex) {
            m_list.AddItem(item.name.c_str(), GetSysColor(COLOR_GRAYTEXT), IDB_STEP_DONE);
        } else if (i > m_currentIndex) {
            m_list.AddItem(item.name.c_str(), GetSysColor(COLOR_WINDOWTEXT), IDB_STEP_TODO);
        } else {
            // While the process in hand waits at a stop, its own row is still to do and the
            // selection stays on the stop's row; once cutting, this row takes over the selection
            // and the text line.
            int row = m_list.AddItem(item.name.c_str(), GetSysColor(COLOR_WINDOWTEXT),
                                     m_state == CUTSTATE_CUTTING ? IDB_STEP_CURRENT : IDB_STEP_TODO);
            if (m_state == CUTSTATE_CUTTING) {
                m_list.SetCurSel(row);
                SetText(item.name.c_str());
            }
        }
        previous = i;
    }
    if (IControlHost* host = GetHost())
        host->Invalidate(0);
}

// --- Templates ---------------------------------------------------------------

void RegisterCutDialogTemplates() {
    // Both dialog constructors call this, and the flag makes the registration happen once.
    static bool done = false;
    if (done)
        return;
    done = true;

    CDialogTemplate prog;
    prog.id = IDD_CUTPROGDLG;
    prog.captionId = 105;
    // The message area is as wide as the longest line of a stop's message
    // in any language beside the icon: each line is drawn as it stands.
    prog.cx = 341;
    prog.cy = 190;
    prog.style = DS_CAPTION | DS_VISIBLE;
    prog.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "Processed Items:", 7, 7, 120, 8, 0},
        {IDC_CUTPROG_LIST, ControlKind::ListBox, 0, "", 7, 18, 120, 120, 0},
        {IDC_CUTPROG_MESSAGE, ControlKind::Static, 0, "", 134, 18, 200, 120, 0},
        {IDC_CUTPROG_TEXT, ControlKind::Static, 0, "", 7, 143, 327, 8, 0},
        {IDC_CUTPROG_PERCENT, ControlKind::Static, 0, "0 %", 7, 153, 327, 8, CS_CENTER},
        {IDC_CUTPROG_BAR, ControlKind::Progress, 0, "", 7, 163, 271, 10, 0},
        {IDOK, ControlKind::DefButton, 0, "Continue", 7, 174, 60, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 274, 174, 60, 14, 0},
    };
    RegisterDialogTemplate(prog);

    CDialogTemplate cut;
    // This id and the control ids 1013 to 1018 below are the values of IDD_CUTDLG and the IDC_CUT
    // constants in CutDlg.h. They must change together, or the dialog's data exchange no longer
    // finds its controls.
    cut.id = 165;  // the "Cut" dialog
    cut.caption = "Cut";
    cut.cx = 240;
    cut.cy = 110;
    cut.controls = {
        {IDC_STATIC, ControlKind::GroupBox, 0, "Printer", 7, 7, 226, 74, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Name:", 14, 19, 40, 8, 0},
        {1015, ControlKind::Static, 0, "", 58, 19, 170, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Status:", 14, 30, 40, 8, 0},
        {1016, ControlKind::Static, 0, "", 58, 30, 170, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Type:", 14, 41, 40, 8, 0},
        {1014, ControlKind::Static, 0, "", 58, 41, 170, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Where:", 14, 52, 40, 8, 0},
        {1017, ControlKind::Static, 0, "", 58, 52, 170, 8, 0},
        {1018, ControlKind::Static, 0, "", 58, 63, 170, 8, 0},
        {1013, ControlKind::CheckBox, 0, "Output to fi&le", 7, 88, 100, 10, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 128, 88, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 183, 88, 50, 14, 0},
    };
    RegisterDialogTemplate(cut);
}
