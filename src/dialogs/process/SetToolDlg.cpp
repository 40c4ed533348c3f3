/*
 * Lets the user swap the tool of a process and set its runout. Choosing a list entry changes
 * m_toolName, refills m_spec from it and then reloads and reformats the fields, while the ToolView
 * helpers do the work on the controls.
 */
#include "dialogs/process/SetToolDlg.h"

#include "ui/IControlHost.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetToolDlg::CSetToolDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_TOOL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
    RegisterNewProcTemplates();
    MapCommand(IDC_TOOL_LIST, CBN_SELCHANGE, [this] {
        // The save pass comes first, so that typed input is taken in before the load pass below
        // rewrites the controls.
        UpdateData(1);
        IControlHost* host = GetHost();
        // A missing host gives -1, so the next line uses host only when there is one.
        const int sel = host ? host->GetCurSel(IDC_TOOL_LIST) : -1;
        const std::string name = sel >= 0 ? host->GetItemText(IDC_TOOL_LIST, sel) : std::string();
        if (name == m_toolName)
            return;
        m_toolName = name;
        FillSpec();
        UpdateData(0);
        ReformatEdits();
    });
    MapCommand(IDC_TOOL_RUNOUT, EN_KILLFOCUS, [this] {
        // While the dialog is being cancelled the runout is neither checked nor rewritten.
        if (m_cancel)
            return;
        // Only an accepted value is written back in its standard format; a refused one stays as
        // typed.
        if (UpdateData(1)) {
            UpdateData(0);
            ReformatEdits();
        }
    });
}

// Pointers to the dialog's own edits, in the order diameter, corner radius, blade width, blade
// angle, runout.
CToolFields CSetToolDlg::Fields() {
    return {{&m_diameterEdit, &m_cornerRadiusEdit, &m_bladeWidthEdit, &m_bladeAngleEdit, &m_runoutEdit}};
}

void CSetToolDlg::FillSpec() {
    ToolFillSpec(m_machineInfo, m_toolName, m_spec);
}

void CSetToolDlg::ReformatEdits() {
    ToolReformat(Fields());
}

int CSetToolDlg::OnInitDialog() {
    const int found = ToolFillList(*this, m_machineInfo, m_materialName, m_kind, m_toolName);
    // The process's tool is no longer offered for its material and kind:
    // there is nothing to change it from.
    if (found < 0) {
        EndDialog(IDCANCEL);
        return 1;
    }
    if (IControlHost* host = GetHost())
        host->SetCurSel(IDC_TOOL_LIST, found);
    // m_spec has to describe the listed tool by the first load pass.
    FillSpec();
    ToolInitAtc(*this, m_machineInfo);
    ToolShowRunout(*this, m_runoutEnable);
    ToolInitFields(*this, Fields());
    CPropertyPageDlg::OnInitDialog();
    ReformatEdits();
    return 1;
}

void CSetToolDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    ToolExchange(*this, pDX, m_spec, m_runoutOffset, m_toolName, m_runoutEnable);
}

void CSetToolDlg::OnOK() {
    CPropertyPageDlg::OnOK();
    // Runs whether or not the base class accepted the values.
    ReformatEdits();
}
