/*
 * Drives the tool choice of a wizard page: a tool name taken from a combo, the specification
 * looked up for it and a runout value. Choosing another tool refills the specification, loads it
 * into the controls and reformats the edits. Each activation compares the sheet's process kind and
 * cut side with those of the previous one, then decides whether the tool list and the runout start
 * afresh or keep what the user set.
 */
#include "ui/IControlHost.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/NewProcSheet.h"
#include "libraries/MachineInfo.h"
#include "libraries/ToolLib.h"

namespace {
constexpr int kDrilling = 4;
}

CNewProcToolPage::CNewProcToolPage() : CNewProcPageDlg(IDD_NEWPROC_TOOL) {
    MapCommand(IDC_TOOL_LIST, CBN_SELCHANGE, [this] {
        IControlHost* host = GetHost();
        const int sel = host ? host->GetCurSel(IDC_TOOL_LIST) : -1;
        const std::string name = sel >= 0 ? host->GetItemText(IDC_TOOL_LIST, sel) : std::string();
        // Choosing the same tool again changes nothing; without a host or a selection the name is
        // empty and counts as a change only if a tool was set.
        if (name == m_toolName)
            return;
        m_toolName = name;
        ToolFillSpec(ContextMachineInfo(), m_toolName, m_spec);
        UpdateData(0);
        ToolReformat(Fields());
    });
    MapCommand(IDC_TOOL_RUNOUT, EN_KILLFOCUS, [this] {
        // Leaving the field while the wizard is being cancelled must not check a value that is
        // about to be dropped.
        if (IsWizardCancelling())
            return;
        if (UpdateData(1)) {
            UpdateData(0);
            ToolReformat(Fields());
        }
    });
}

CToolFields CNewProcToolPage::Fields() {
    return {{&m_edits[0], &m_edits[1], &m_edits[2], &m_edits[3], &m_edits[4]}};
}

double CNewProcToolPage::GetToolDiameter() const {
    const CMachineInfo* info = ContextMachineInfo();
    const CToolLib* tool = info ? info->FindTool(m_toolName) : nullptr;
    return tool ? tool->m_diameter : 0.0;
}

// The first tool listed is taken; none leaves no tool.
void CNewProcToolPage::FillList(int kind) {
    const CNewProcSheet* sheet = GetWizard();
    ToolFillList(*this, ContextMachineInfo(), sheet ? sheet->GetMaterialName() : std::string(), kind, "");
    IControlHost* host = GetHost();
    if (host && host->GetCount(IDC_TOOL_LIST) > 0) {
        host->SetCurSel(IDC_TOOL_LIST, 0);
        m_toolName = host->GetItemText(IDC_TOOL_LIST, 0);
    } else {
        if (host)
            host->SetCurSel(IDC_TOOL_LIST, -1);
        m_toolName.clear();
    }
    // Cleared first, so nothing of the former tool remains in a field the fill does not write.
    m_spec = tagTOOLSPEC{};
    ToolFillSpec(ContextMachineInfo(), m_toolName, m_spec);
}

int CNewProcToolPage::IsRunoutShown() const {
    const CNewProcSheet* sheet = GetWizard();
    if (!sheet || sheet->GetSurfaceCount() != 4)
        return 0;
    const int kind = sheet->GetCurrentKind();
    return kind == 2 || kind == 3 ? 1 : 0;
}

// Must run before the caller updates m_lastKind and m_lastSide, since it compares against them.
// Going from side 1 to side 3 sets 0.05; coming back with the same kind and side keeps the typed
// value. While the field is hidden the runout is held at 0.0.
void CNewProcToolPage::ApplyRunoutRule(int kind, int side, int force) {
    const int shown = IsRunoutShown();
    ToolShowRunout(*this, shown);
    if (!shown) {
        m_runout = 0.0;
        return;
    }
    // Front and back are cut with the tool's runout allowed for.
    if (force || kind != m_lastKind || side != m_lastSide)
        m_runout = side == 3 || side == 4 ? 0.05 : 0.0;
}

int CNewProcToolPage::OnInitDialog() {
    const CNewProcSheet* sheet = GetWizard();
    const int kind = sheet ? sheet->GetCurrentKind() : 1;
    const int side = sheet ? sheet->m_cutSidePage.m_side : 1;
    FillList(kind);
    ToolInitAtc(*this, ContextMachineInfo());
    // Forced, because no earlier kind and side exist to compare with yet.
    ApplyRunoutRule(kind, side, 1);
    m_lastKind = kind;
    m_lastSide = side;
    ToolInitFields(*this, Fields());
    CNewProcPageDlg::OnInitDialog();
    ToolReformat(Fields());
    return 1;
}

void CNewProcToolPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcPageDlg::DoDataExchange(pDX);
    ToolExchange(*this, pDX, m_spec, m_runout, m_toolName, IsRunoutShown());
}

int CNewProcToolPage::OnSetActive() {
    const int ok = CNewProcPageDlg::OnSetActive();
    const CNewProcSheet* sheet = GetWizard();
    const int kind = sheet ? sheet->GetCurrentKind() : 1;
    const int side = sheet ? sheet->m_cutSidePage.m_side : 1;
    // A tool chosen earlier stays while the drill or end-mill choice does.
    if ((kind == kDrilling) != (m_lastKind == kDrilling))
        FillList(kind);
    ApplyRunoutRule(kind, side, 0);
    // Updated last: both tests above need the values of the previous visit. Kind 1 to 3 keeps the
    // tool, 3 to 4 refills the list.
    m_lastKind = kind;
    m_lastSide = side;
    UpdateData(0);
    ToolReformat(Fields());
    return ok;
}

int CNewProcToolPage::OnWizardNext() {
    return m_toolName.empty() ? static_cast<int>(NEWPROC_STAY) : CNewProcPageDlg::OnWizardNext();
}

int CNewProcToolPage::OnWizardBack() {
    return m_toolName.empty() ? static_cast<int>(NEWPROC_STAY) : CNewProcPageDlg::OnWizardBack();
}
