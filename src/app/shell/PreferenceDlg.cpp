/*
 * Lets the user edit units, mouse key assignments and output options in a modal dialog.
 * EditPreferences copies the settings into the dialog's members and copies them back only after
 * OK, so the members are the working state in between. The key lists write their member as soon as
 * a choice changes; the other controls pass through DoDataExchange, which also updates the
 * controls that depend on the beep. Handlers that redraw must therefore read the controls first.
 */
#include "app/shell/PreferenceDlg.h"

#include "core/AppSettings.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/FilePrompt.h"
#include "ui/IControlHost.h"
#include "output/CutProgDlg.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

enum : unsigned {
    IDS_WAV_FILTER = 130,
    IDS_KEY_SHIFT = 171,
    IDS_KEY_CTRL = 172,
    IDS_KEY_SHIFT_CTRL = 173,
    IDS_SAME_KEY = 3027,
};

enum : unsigned { IDB_KEY_ICONS = 265, IDB_BEEP_ICONS = 259 };
constexpr int kKeyIconWidth = 19;
constexpr int kBeepIconWidth = 18;
constexpr uint32_t kMagentaMask = 0xFF00FF;
// Cells of the one bitmap IDB_BEEP_ICONS, so the numbers must follow the order of its pictures.
enum : int { kBeepOnCell = 0, kBeepOffCell = 1, kPlayCell = 2, kStopCell = 3 };

// The controls that only matter while the beep is on.
constexpr int kBeepControls[] = {IDC_PREF_SOUND_LABEL, IDC_PREF_SOUND_FILE, IDC_PREF_BROWSE, IDC_PREF_PLAY,
                                 IDC_PREF_STOP};

// Runs its body once per process, however many dialogs are made. The pictures and the Play and
// Stop buttons have no text here because they get their bitmap cells at run time.
void RegisterPreferenceTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_PREFERENCE;
    t.caption = "Preference";
    t.cx = 230;
    t.cy = 208;
    t.controls = {
        {IDC_STATIC, ControlKind::GroupBox, 0, "Unit", 7, 7, 216, 28, 0},
        {IDC_PREF_MM, ControlKind::Radio, 0, "&mm", 17, 19, 50, 10, CS_GROUP},
        {IDC_PREF_INCH, ControlKind::Radio, 0, "&inch", 80, 19, 50, 10, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Key Assignments", 7, 40, 216, 64, 0},
        {IDC_PREF_ROTATE_ICON, ControlKind::Picture, 0, "", 17, 52, 13, 13, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Rotate:", 36, 54, 50, 8, 0},
        {IDC_PREF_ROTATE_KEYS, ControlKind::ComboBox, 0, "", 90, 52, 120, 14, 0},
        {IDC_PREF_MOVE_ICON, ControlKind::Picture, 0, "", 17, 68, 13, 13, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Mo&ve:", 36, 70, 50, 8, 0},
        {IDC_PREF_MOVE_KEYS, ControlKind::ComboBox, 0, "", 90, 68, 120, 14, 0},
        {IDC_PREF_ZOOM_ICON, ControlKind::Picture, 0, "", 17, 84, 13, 13, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Zoom:", 36, 86, 50, 8, 0},
        {IDC_PREF_ZOOM_KEYS, ControlKind::ComboBox, 0, "", 90, 84, 120, 14, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Output Settings", 7, 109, 216, 74, 0},
        {IDC_PREF_PAUSE_BY_PROC, ControlKind::CheckBox, 0, "Output for &each process", 17, 121, 150, 10, 0},
        {IDC_PREF_BEEP, ControlKind::CheckBox, 0, "&Warning Beep", 17, 135, 150, 10, 0},
        {IDC_PREF_SOUND_LABEL, ControlKind::Static, 0, "Sound Name:", 27, 151, 50, 8, 0},
        {IDC_PREF_SOUND_FILE, ControlKind::Edit, 0, "", 80, 149, 90, 12, 0},
        {IDC_PREF_BROWSE, ControlKind::Button, 0, "&Browse...", 173, 148, 44, 14, 0},
        {IDC_PREF_BEEP_ICON, ControlKind::Picture, 0, "", 27, 165, 12, 12, 0},
        {IDC_PREF_PLAY, ControlKind::Button, 0, "", 80, 164, 20, 14, 0},
        {IDC_PREF_STOP, ControlKind::Button, 0, "", 103, 164, 20, 14, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 119, 188, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 173, 188, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

}  // namespace

// Registers the template here so that it exists before the dialog is shown. Each key list is bound
// to its own member by reference.
CPreferenceDlg::CPreferenceDlg(CWnd* parent) : CDialog(IDD_PREFERENCE, parent) {
    RegisterPreferenceTemplate();
    MapCommand(IDC_PREF_ROTATE_KEYS, CBN_SELCHANGE, [this] { OnSelectKeys(IDC_PREF_ROTATE_KEYS, m_rotate); });
    MapCommand(IDC_PREF_MOVE_KEYS, CBN_SELCHANGE, [this] { OnSelectKeys(IDC_PREF_MOVE_KEYS, m_move); });
    MapCommand(IDC_PREF_ZOOM_KEYS, CBN_SELCHANGE, [this] { OnSelectKeys(IDC_PREF_ZOOM_KEYS, m_zoom); });
    MapCommand(IDC_PREF_BEEP, BN_CLICKED, [this] { Refresh(); });
    // Play uses m_beepFile without reading the edit field itself, so a typed name has to be taken
    // over when the field loses the focus.
    MapCommand(IDC_PREF_SOUND_FILE, EN_KILLFOCUS, [this] { Refresh(); });
    MapCommand(IDC_PREF_MM, BN_CLICKED, [this] { Refresh(); });
    MapCommand(IDC_PREF_INCH, BN_CLICKED, [this] { Refresh(); });
    MapCommand(IDC_PREF_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
    MapCommand(IDC_PREF_PLAY, BN_CLICKED, [this] {
        if (!PlayCutSound(m_beepFile))
            ShowMessage(IDS_SOUND_NOT_PLAYED, MB_OK | MB_ICONEXCLAMATION, {m_beepFile});
    });
    MapCommand(IDC_PREF_STOP, BN_CLICKED, [] { StopCutSound(); });
}

CPreferenceDlg::~CPreferenceDlg() = default;

int CPreferenceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IControlHost* host = GetHost();
    const int icons[] = {IDC_PREF_ROTATE_ICON, IDC_PREF_MOVE_ICON, IDC_PREF_ZOOM_ICON};
    const int lists[] = {IDC_PREF_ROTATE_KEYS, IDC_PREF_MOVE_KEYS, IDC_PREF_ZOOM_KEYS};
    // The arrays icons, lists and values run in parallel: rotate, move, zoom. The names array is
    // indexed by key value instead: 0 Shift, 1 Ctrl, 2 both.
    const int values[] = {m_rotate, m_move, m_zoom};
    const unsigned names[] = {IDS_KEY_SHIFT, IDS_KEY_CTRL, IDS_KEY_SHIFT_CTRL};
    for (int i = 0; i < 3; ++i) {
        host->SetPictureCell(icons[i], IDB_KEY_ICONS, i, kKeyIconWidth, kMagentaMask);
        host->ResetContent(lists[i]);
        for (int keys = 0; keys < 3; ++keys) {
            const int index = host->AddString(lists[i], LoadString(names[keys]));
            // The key value travels with the item, so OnSelectKeys doesn't depend on the position
            // at which the list placed it.
            host->SetItemData(lists[i], index, keys);
            // DoDataExchange doesn't handle these lists, so the stored choice has to be selected
            // here. A value outside 0 to 2 leaves the list without a selection.
            if (keys == values[i])
                host->SetCurSel(lists[i], index);
        }
    }
    host->SetPictureCell(IDC_PREF_PLAY, IDB_BEEP_ICONS, kPlayCell, kBeepIconWidth, kMagentaMask);
    host->SetPictureCell(IDC_PREF_STOP, IDB_BEEP_ICONS, kStopCell, kBeepIconWidth, kMagentaMask);
    UpdateData(0);
    return 1;
}

// Works in both directions. When reading, it stops after the unit; when writing, it goes on to set
// the radio buttons, enable or disable the sound controls and pick the beep icon.
void CPreferenceDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_PREF_PAUSE_BY_PROC, m_pauseByProc);
    DDX_Check(pDX, IDC_PREF_BEEP, m_beep);
    DDX_Text(pDX, IDC_PREF_SOUND_FILE, m_beepFile);
    IControlHost* host = GetHost();
    if (pDX->m_bSaveAndValidate) {
        // The inch button alone decides the unit: 1 when it is set, 0 for mm.
        m_unit = host->GetCheck(IDC_PREF_INCH);
        return;
    }
    host->SetCheck(IDC_PREF_MM, m_unit == 0);
    host->SetCheck(IDC_PREF_INCH, m_unit == 1);
    for (int id : kBeepControls)
        host->EnableControl(id, m_beep);
    host->SetPictureCell(IDC_PREF_BEEP_ICON, IDB_BEEP_ICONS, m_beep == 1 ? kBeepOnCell : kBeepOffCell,
                         kBeepIconWidth, kMagentaMask);
}

// keys is the dialog's own member. Without a selection it keeps its old value.
void CPreferenceDlg::OnSelectKeys(int id, int& keys) {
    IControlHost* host = GetHost();
    const int index = host->GetCurSel(id);
    if (index >= 0)
        keys = int(host->GetItemData(id, index));
}

// Reads the controls into the members, then writes them back so that dependent controls follow.
// The other way round would overwrite what the user just changed.
void CPreferenceDlg::Refresh() {
    UpdateData(1);
    UpdateData(0);
}

void CPreferenceDlg::OnBrowse() {
    // Takes over edits not yet read; otherwise the closing UpdateData(0) would put the old values
    // back, even after a cancelled prompt.
    UpdateData(1);
    // One existing file only: a multiple selection would hand back a folder
    // followed by names, which is no sound file.
    tagFILEPROMPT prompt;
    prompt.open = 1;
    prompt.defaultExt = "wav";
    prompt.filter = LoadString(IDS_WAV_FILTER);
    prompt.mustExist = 1;
    prompt.fileName = m_beepFile;
    if (PromptForFile(prompt) == IDOK)
        m_beepFile = prompt.path;
    UpdateData(0);
}

// Two actions on the same keys could not be told apart, so each pair is compared. Rotate 0, move 1
// and zoom 0 fails on the second test; the dialog then stays open because the base OnOK is not
// reached. The members can be compared directly, since OnSelectKeys keeps them current.
void CPreferenceDlg::OnOK() {
    if (m_rotate == m_move || m_rotate == m_zoom || m_move == m_zoom) {
        ShowMessage(IDS_SAME_KEY, MB_OK | MB_ICONEXCLAMATION);
        GetHost()->SetFocus(IDC_PREF_ROTATE_KEYS);
        return;
    }
    CDialog::OnOK();
}

// A new preference needs a line in both copy blocks: without the first the dialog doesn't show the
// stored value, without the second the change is lost. Nothing is saved to disk here.
int EditPreferences(CAppSettings& settings, CWnd* parent) {
    CPreferenceDlg dlg(parent);
    dlg.m_unit = settings.Unit;
    dlg.m_rotate = settings.Rotate;
    dlg.m_move = settings.Move;
    dlg.m_zoom = settings.Zoom;
    dlg.m_pauseByProc = settings.PauseByProc;
    dlg.m_beep = settings.Beep;
    dlg.m_beepFile = settings.BeepFile;
    const int result = dlg.DoModal();
    // Leaving by anything but OK returns before the first assignment, so the settings stay
    // untouched.
    if (result != IDOK)
        return result;
    settings.Unit = dlg.m_unit;
    settings.Rotate = dlg.m_rotate;
    settings.Move = dlg.m_move;
    settings.Zoom = dlg.m_zoom;
    settings.PauseByProc = dlg.m_pauseByProc;
    settings.Beep = dlg.m_beep;
    settings.BeepFile = dlg.m_beepFile;
    return result;
}
