/*
 * Lets the user pick one registered set of cutting parameters, or two sets to be averaged, and
 * hands out the resulting values. A change of mode or name is stored in m_mode or m_set, then
 * UpdateStates looks up whether the sets are registered, and UpdateData(0) shows the outcome
 * through DoDataExchange; the states must be fresh before that call. After the dialog closes,
 * GetBlock works from the same stored names and states, so it needs no controls, but the lists the
 * dialog points to must still exist.
 */
#include "dialogs/setup/LoadCutParamDlg.h"

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/CutParamState.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

namespace {
constexpr int kStateIconWidth = 36;
constexpr uint32_t kIconMask = 0xFF00FF;
}  // namespace

void RegisterLoadCutParamTemplate() {
    // The template is registered once per run, however many dialogs are constructed.
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_LOAD_CUTPARAM;
    t.caption = "Import Cutting Parameters";
    t.cx = 250;
    t.cy = 214;
    t.controls = {
        {IDC_LOAD_REGISTERED, ControlKind::Radio, 0, "&Registered set of parameters", 7, 7, 200, 10,
         CS_GROUP},
        {IDC_LOAD_INTERPOLATED, ControlKind::Radio, 0, "&Interpolated cutting parameters", 7, 20, 200, 10, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Cutting Parameters 1", 7, 34, 236, 78, 0},
        {IDC_STATIC, ControlKind::Static, 0, "&Material:", 14, 48, 40, 8, 0},
        {IDC_LOAD_MATERIAL1, ControlKind::ComboBox, 0, "", 56, 46, 140, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "&Tool:", 14, 65, 40, 8, 0},
        {IDC_LOAD_TOOL1, ControlKind::ComboBox, 0, "", 56, 63, 140, 14, CS_GROUP},
        {IDC_LOAD_STATE1, ControlKind::Picture, 0, "", 205, 46, 30, 30, 0},
        {IDC_LOAD_SPEC1, ControlKind::Static, 0, "", 14, 82, 220, 24, 0},
        {IDC_LOAD_GROUP2, ControlKind::GroupBox, 0, "Cutting Parameters 2", 7, 116, 236, 78, 0},
        {IDC_LOAD_MATERIAL2_LABEL, ControlKind::Static, 0, "M&aterial:", 14, 130, 40, 8, 0},
        {IDC_LOAD_MATERIAL2, ControlKind::ComboBox, 0, "", 56, 128, 140, 14, CS_GROUP},
        {IDC_LOAD_TOOL2_LABEL, ControlKind::Static, 0, "Too&l:", 14, 147, 40, 8, 0},
        {IDC_LOAD_TOOL2, ControlKind::ComboBox, 0, "", 56, 145, 140, 14, CS_GROUP},
        {IDC_LOAD_STATE2, ControlKind::Picture, 0, "", 205, 128, 30, 30, 0},
        {IDC_LOAD_SPEC2, ControlKind::Static, 0, "", 14, 164, 220, 24, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 136, 196, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 193, 196, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CLoadCutParamDlg::CLoadCutParamDlg(CWnd* parent) : CDialog(IDD_LOAD_CUTPARAM, parent) {
    RegisterLoadCutParamTemplate();
    // Both radio buttons share one handler that reads the state of the second, so it does not
    // matter which was clicked. The mode is stored first because UpdateStates depends on it.
    for (int id : {IDC_LOAD_REGISTERED, IDC_LOAD_INTERPOLATED})
        MapCommand(id, BN_CLICKED, [this] {
            m_mode = IsDlgButtonChecked(IDC_LOAD_INTERPOLATED) ? 1 : 0;
            UpdateStates();
            UpdateData(0);
        });
    // The handlers pass the name in m_set by reference, so OnSelectName can write the choice
    // straight into the set the list belongs to.
    MapCommand(IDC_LOAD_MATERIAL1, CBN_SELCHANGE,
               [this] { OnSelectName(IDC_LOAD_MATERIAL1, m_set[0].material); });
    MapCommand(IDC_LOAD_TOOL1, CBN_SELCHANGE, [this] { OnSelectName(IDC_LOAD_TOOL1, m_set[0].tool); });
    MapCommand(IDC_LOAD_MATERIAL2, CBN_SELCHANGE,
               [this] { OnSelectName(IDC_LOAD_MATERIAL2, m_set[1].material); });
    MapCommand(IDC_LOAD_TOOL2, CBN_SELCHANGE, [this] { OnSelectName(IDC_LOAD_TOOL2, m_set[1].tool); });
}

int CLoadCutParamDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IControlHost& host = *GetHost();
    for (int id : {IDC_LOAD_MATERIAL1, IDC_LOAD_MATERIAL2}) {
        host.ResetContent(id);
        // Runs from the back, so the last material of the list comes first in the combo box. A
        // null list starts at -1 and adds nothing.
        for (int i = m_materials ? m_materials->GetUpperBound() : -1; i >= 0; --i)
            if (const CMaterialLib* material = m_materials->GetAt(i))
                host.AddString(id, material->GetName());
        host.SetCurSel(id, host.GetCount(id) > 0 ? 0 : -1);
    }
    for (int id : {IDC_LOAD_TOOL1, IDC_LOAD_TOOL2}) {
        host.ResetContent(id);
        for (int i = m_tools ? m_tools->GetUpperBound() : -1; i >= 0; --i) {
            const CToolLib* tool = m_tools->GetAt(i);
            // Drills and other tools are never offered together: with m_drill set only drills
            // pass, otherwise only tools that are not drills.
            if (tool && (tool->m_type == TOOL_DRILL) == (m_drill != 0))
                host.AddString(id, tool->GetName());
        }
        // An empty list gets -1, no selection, since there is no entry 0 to select.
        host.SetCurSel(id, host.GetCount(id) > 0 ? 0 : -1);
    }
    // Both sets start with the first entries: the last material and the
    // last fitting tool of the lists.
    for (int s = 0; s < 2; ++s) {
        const int materialId = s ? IDC_LOAD_MATERIAL2 : IDC_LOAD_MATERIAL1;
        const int toolId = s ? IDC_LOAD_TOOL2 : IDC_LOAD_TOOL1;
        // The names are read back from the controls, so they match the entry selected above; an
        // empty list gives an empty name.
        m_set[s].material = host.GetCount(materialId) > 0 ? host.GetItemText(materialId, 0) : std::string();
        m_set[s].tool = host.GetCount(toolId) > 0 ? host.GetItemText(toolId, 0) : std::string();
    }
    // The views are attached before UpdateData(0) below, because DoDataExchange gives them their
    // tools.
    m_view[0].Attach(this, IDC_LOAD_SPEC1);
    m_view[1].Attach(this, IDC_LOAD_SPEC2);
    UpdateStates();
    UpdateData(0);
    return 1;
}

// Outside interpolated mode the second set counts as unregistered, whatever its lists show.
// Record(1) then gives null, and GetBlock uses the first set alone instead of averaging in a
// choice the user can no longer change.
void CLoadCutParamDlg::UpdateStates() {
    for (int s = 0; s < 2; ++s)
        m_set[s].state = s == 1 && m_mode != 1
                             ? CUTPARAM_NONE
                             : CutParamRecordState(m_cutParams, m_spindleId, m_set[s].material, m_set[s].tool,
                                                   m_materials, m_tools);
}

void CLoadCutParamDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Data flows only towards the controls here; the choices were already stored by the command
    // handlers.
    if (pDX->m_bSaveAndValidate)
        return;
    // While all four names are empty there is no choice to show, and the controls stay as they
    // are.
    if (m_set[0].material.empty() && m_set[0].tool.empty() && m_set[1].material.empty() &&
        m_set[1].tool.empty())
        return;
    CheckRadioButton(IDC_LOAD_REGISTERED, IDC_LOAD_INTERPOLATED,
                     m_mode == 1 ? IDC_LOAD_INTERPOLATED : IDC_LOAD_REGISTERED);
    for (int id : {IDC_LOAD_GROUP2, IDC_LOAD_MATERIAL2_LABEL, IDC_LOAD_TOOL2_LABEL, IDC_LOAD_MATERIAL2,
                   IDC_LOAD_TOOL2, IDC_LOAD_STATE2})
        EnableDlgItem(id, m_mode == 1);
    if (IControlHost* host = GetHost()) {
        // The state itself is the cell number, so the order of the CUTPARAM states must match the
        // order of the pictures in the bitmap.
        host->SetPictureCell(IDC_LOAD_STATE1, IDB_CUTPARAM_STATES, m_set[0].state, kStateIconWidth,
                             kIconMask);
        host->SetPictureCell(IDC_LOAD_STATE2, IDB_CUTPARAM_STATES, m_set[1].state, kStateIconWidth,
                             kIconMask);
    }
    m_view[0].SetTool(m_tools ? m_tools->FindByName(m_set[0].tool) : nullptr);
    // A null tool is passed outside interpolated mode, so the second view does not go on
    // describing a tool that is not in use.
    m_view[1].SetTool(m_mode == 1 && m_tools ? m_tools->FindByName(m_set[1].tool) : nullptr);
}

// Here name is the member of m_set that belongs to the list id. Without a selection, or without a
// host, it keeps its old value, and the states and controls are refreshed all the same.
void CLoadCutParamDlg::OnSelectName(int id, std::string& name) {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(id) : -1;
    if (index >= 0)
        name = host->GetItemText(id, index);
    UpdateStates();
    UpdateData(0);
}

// One registered set is enough for IDOK, even in interpolated mode; GetBlock then returns that set
// unaveraged.
void CLoadCutParamDlg::OnOK() {
    // Nothing registered for either set: there is nothing to take over.
    EndDialog(m_set[0].state == CUTPARAM_NONE && m_set[1].state == CUTPARAM_NONE ? IDCANCEL : IDOK);
}

// The result points into m_cutParams and is not a copy. It relies on the state from the last
// UpdateStates, so a change to m_set or m_mode has to be followed by that call.
const CCutParamLib* CLoadCutParamDlg::Record(int set) const {
    if (!m_cutParams || m_set[set].state == CUTPARAM_NONE)
        return nullptr;
    return m_cutParams->Find(m_spindleId, m_set[set].material, m_set[set].tool);
}

// With both sets present each value is the mean of the two: XY speeds of 10 and 20 give 15, and
// spindle speeds of 7000 and 8001 give 7500 by integer division. With one set its values come back
// unchanged, and with none the block is ZeroCutParam(). The kind is used as an index without a
// check, so it must be valid for m_params.
tagCUTPARAM CLoadCutParamDlg::GetBlock(int kind) const {
    const CCutParamLib* first = Record(0);
    const CCutParamLib* second = Record(1);
    if (first && second) {
        const tagCUTPARAM& a = first->m_params[kind];
        const tagCUTPARAM& b = second->m_params[kind];
        tagCUTPARAM mean;
        mean.xySpeed = (a.xySpeed + b.xySpeed) * 0.5;
        mean.zSpeed = (a.zSpeed + b.zSpeed) * 0.5;
        mean.cutIn = (a.cutIn + b.cutIn) * 0.5;
        mean.interval = (a.interval + b.interval) * 0.5;
        mean.spindle = (a.spindle + b.spindle) / 2;  // toward zero
        mean.margin = (a.margin + b.margin) * 0.5;
        mean.stay = (a.stay + b.stay) * 0.5;
        return mean;
    }
    if (first)
        return first->m_params[kind];
    if (second)
        return second->m_params[kind];
    return ZeroCutParam();
}
