/*
 * Edits which library tool, and in NC mode which length-offset number, each row's stocker holds.
 * The constructor registers the template and binds one set of handlers per row. OnInitDialog fills
 * the lists from m_tools and m_stockers, so the caller sets both, with m_ncMode and
 * m_lenOffsetCount, before the dialog runs. The row handlers write each choice straight into
 * m_stockers and then call UpdateData(0), which redraws the rows from it. OnOK refuses to close
 * while two stockers name the same tool.
 */
#include "dialogs/setup/SetMagazineDlg.h"

#include "core/AppContext.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "libraries/ToolLib.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"

namespace {

constexpr double kInchPerMm = 0.03937007874015748;

// Rows count from 1, so row 3's check box is IDC_MAG_ROW_CHECK + 3. The template, the command map
// and the handlers all go through these helpers and must agree on that base.
int RowCheck(int k) {
    return IDC_MAG_ROW_CHECK + k;
}
int RowTool(int k) {
    return IDC_MAG_ROW_TOOL + k;
}
int RowSpec(int k) {
    return IDC_MAG_ROW_SPEC + k;
}
int RowOffset(int k) {
    return IDC_MAG_ROW_OFFSET + k;
}

int IsJapanese() {
    const CAppContext* context = GetAppContext();
    return context && context->IsJapanese();
}

// The text of the list's selected entry; empty without one.
std::string SelectedText(const CDialog& dialog, int id) {
    IControlHost* host = dialog.GetHost();
    const int index = host ? host->GetCurSel(id) : -1;
    return index < 0 ? std::string() : host->GetItemText(id, index);
}

}  // namespace

void RegisterSetMagazineTemplate() {
    // The constructor calls this for each dialog; the flag keeps the template from being
    // registered twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_SET_MAGAZINE;
    t.caption = "Magazine Setup";
    t.cx = 330;
    t.cy = 190;
    // The offset column serves NC code, which only the Japanese resources
    // offer: hidden and disabled here, shown by the dialog then.
    t.controls = {
        {IDC_MAG_HEAD_NO, ControlKind::Static, 0, "No.", 7, 7, 20, 8, 0},
        {IDC_MAG_HEAD_TOOL, ControlKind::Static, 0, "Tool", 32, 7, 110, 8, 0},
        {IDC_MAG_HEAD_SPEC, ControlKind::Static, 0, "Tool Specifications", 147, 7, 100, 8, 0},
        {IDC_MAG_HEAD_OFFSET, ControlKind::Static, 0, "Tool-length offset No.", 250, 7, 75, 8,
         CS_HIDDEN | CS_DISABLED},
    };
    for (int k = 1; k <= kMagazineRows; ++k) {
        // Rows are 18 units apart: row 1 starts at 20, row 3 at 56.
        const int y = 20 + (k - 1) * 18;
        t.controls.push_back(
            {RowCheck(k), ControlKind::CheckBox, 0, FormatC("%d", k), 7, y + 2, 22, 10, CS_GROUP});
        t.controls.push_back({RowTool(k), ControlKind::ComboBox, 0, "", 32, y, 110, 14, CS_GROUP});
        t.controls.push_back({RowSpec(k), ControlKind::Static, 0, "", 147, y + 3, 100, 8, 0});
        t.controls.push_back(
            {RowOffset(k), ControlKind::ComboBox, 0, "", 250, y, 50, 14, CS_GROUP | CS_HIDDEN | CS_DISABLED});
    }
    t.controls.push_back({IDOK, ControlKind::DefButton, 0, "OK", 216, 169, 50, 14, CS_GROUP});
    t.controls.push_back({IDCANCEL, ControlKind::Button, 0, "Cancel", 273, 169, 50, 14, 0});
    RegisterDialogTemplate(t);
}

CSetMagazineDlg::CSetMagazineDlg(CWnd* parent) : CDialog(IDD_SET_MAGAZINE, parent) {
    RegisterSetMagazineTemplate();
    for (int k = 1; k <= kMagazineRows; ++k) {
        // k is captured by value, so each handler keeps its own row number after the loop has
        // moved on.
        MapCommand(RowCheck(k), BN_CLICKED, [this, k] { OnClickRow(k); });
        MapCommand(RowTool(k), CBN_SELCHANGE, [this, k] { OnSelectTool(k); });
        MapCommand(RowOffset(k), CBN_SELCHANGE, [this, k] { OnSelectOffset(k); });
    }
}

int CSetMagazineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int japanese = IsJapanese();
    ShowDlgItem(IDC_MAG_HEAD_OFFSET, japanese);
    EnableDlgItem(IDC_MAG_HEAD_OFFSET, 1);
    const int n = StockerCount();
    for (int k = 1; k <= kMagazineRows; ++k) {
        ShowDlgItem(RowOffset(k), japanese);
        EnableDlgItem(RowCheck(k), k <= n);
        // m_rowEnabled counts from 0 while rows and stockers count from 1. A stocker with tool id
        // 0 is empty and starts unticked, and the test on n keeps GetTool from being asked for a
        // stocker that does not exist.
        m_rowEnabled[k - 1] = k <= n && m_stockers.GetTool(k) != 0 ? 1 : 0;
        CheckDlgButton(RowCheck(k), m_rowEnabled[k - 1]);
    }
    // With no stockers there is nothing to list, and with more than kMagazineRows the loops below
    // would address controls the template does not have.
    if (n < 1 || n > kMagazineRows)
        return 0;
    for (int k = 1; k <= n; ++k)
        FillToolList(k);
    // FillOffsetList also writes to the stocker through SelectOffset, so outside NC mode the lists
    // stay unfilled and the stored offset numbers untouched.
    if (m_ncMode)
        for (int k = 1; k <= n; ++k)
            FillOffsetList(k);
    else
        EnableDlgItem(IDC_MAG_HEAD_OFFSET, 0);
    UpdateData(0);
    return 1;
}

void CSetMagazineDlg::FillToolList(int k) {
    IControlHost& host = *GetHost();
    const int id = RowTool(k);
    host.ResetContent(id);
    int selected = -1;
    // Without a library the upper bound is -1 and the loop does not run. Tools are added from the
    // last index down, and on equal names the first one met is selected.
    for (int i = m_tools ? m_tools->GetUpperBound() : -1; i >= 0; --i) {
        const CToolLib* tool = m_tools->GetAt(i);
        if (!tool)
            continue;
        const int index = host.AddString(id, tool->GetName());
        if (selected < 0 && tool->GetName() == m_stockers.GetToolName(k))
            selected = index;
    }
    // An empty stocker matches no name, so its row shows entry 0 without storing it; ticking the
    // row later takes that entry. An empty list gets no selection.
    host.SetCurSel(id, host.GetCount(id) > 0 ? (selected < 0 ? 0 : selected) : -1);
}

void CSetMagazineDlg::FillOffsetList(int k) {
    IControlHost& host = *GetHost();
    const int id = RowOffset(k);
    host.ResetContent(id);
    // Each entry carries its number as item data, and SelectOffset searches by that data, not by
    // text or position.
    for (int number = 1; number <= m_lenOffsetCount; ++number)
        host.SetItemData(id, host.AddString(id, FormatC("%d", number)), number);
    SelectOffset(k, m_stockers.GetToolLenOffset(k));
}

void CSetMagazineDlg::SelectOffset(int k, int number) {
    IControlHost* host = GetHost();
    if (!host)
        return;
    const int id = RowOffset(k);
    const int count = host->GetCount(id);
    // Entry 0 is the fallback. With 20 offsets listed, number 35 matches nothing, so entry 0 is
    // selected and its number 1 is stored. With an empty list the number is stored as passed.
    int selected = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i)
        if (host->GetItemData(id, i) == number) {
            selected = i;
            break;
        }
    host->SetCurSel(id, selected);
    // The stocker keeps the number the row shows: one outside the list
    // would reach the machine without the user ever having seen it.
    if (selected >= 0)
        number = static_cast<int>(host->GetItemData(id, selected));
    m_stockers.SetToolLenOffset(k, number);
}

std::string CSetMagazineDlg::GetSpecText(int k) const {
    // The range test on k must stay ahead of m_rowEnabled[k - 1], which it protects from a bad
    // index.
    if (k < 1 || k > kMagazineRows || !m_rowEnabled[k - 1] || k > StockerCount() || !m_tools)
        return std::string();
    const CToolLib* tool = m_tools->FindByName(m_stockers.GetToolName(k));
    if (!tool)
        return std::string();
    // The oval type has no name in this list.
    const unsigned typeId = tool->m_type == TOOL_OVAL ? 0 : CToolLib::TypeTextId(tool->m_type);
    const std::string type = typeId ? LoadString(typeId) : std::string();
    const CAppContext* context = GetAppContext();
    // Diameters are kept in millimetres and converted for display only: 3 mm shows as 0.1181inch
    // or 3.00mm.
    if (context && context->Settings().Unit == 1)
        return FormatC("%s / %.4f%s", type.c_str(), tool->m_diameter * kInchPerMm, "inch");
    return FormatC("%s / %.2f%s", type.c_str(), tool->m_diameter, "mm");
}

void CSetMagazineDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int k = 1; k <= kMagazineRows; ++k)
        DDX_Check(pDX, RowCheck(k), m_rowEnabled[k - 1]);
    // Saving reads just the check boxes, because tools and offsets have already reached m_stockers
    // through the row handlers.
    if (pDX->m_bSaveAndValidate)
        return;
    for (int k = 1; k <= kMagazineRows; ++k) {
        const int enabled = m_rowEnabled[k - 1];
        EnableDlgItem(RowTool(k), enabled);
        EnableDlgItem(RowSpec(k), enabled);
        EnableDlgItem(RowOffset(k), enabled && m_ncMode == 1);
        SetDlgItemText(RowSpec(k), GetSpecText(k));
    }
}

void CSetMagazineDlg::TakeTool(int k, const std::string& name) {
    const CToolLib* tool = m_tools ? m_tools->FindByName(name) : nullptr;
    // A name the library does not have, including the empty text of a list without selection,
    // leaves the stocker as it was.
    if (!tool)
        return;
    m_stockers.SetToolAndName(k, tool->m_toolId, tool->GetName());
    if (m_ncMode)
        SelectOffset(k, tool->m_lenOffsetNumber);
}

void CSetMagazineDlg::OnClickRow(int k) {
    if (k > StockerCount())
        return;
    // Brings the new tick into m_rowEnabled, which the next test reads. Unticking stores id 0 and
    // an empty name, the form OnInitDialog shows as unused and OnOK skips.
    UpdateData(1);
    if (!m_rowEnabled[k - 1])
        m_stockers.SetToolAndName(k, 0, std::string());
    else
        TakeTool(k, SelectedText(*this, RowTool(k)));
    UpdateData(0);
}

void CSetMagazineDlg::OnSelectTool(int k) {
    if (k > StockerCount())
        return;
    const std::string name = SelectedText(*this, RowTool(k));
    // Choosing the same tool again must not reach TakeTool, which in NC mode would replace an
    // offset picked by hand with the tool's own number.
    if (name == m_stockers.GetToolName(k))
        return;
    // Warned, yet set: the user may be about to change the other stocker.
    if (m_stockers.FindTool(name))
        ShowMessage(IDS_SAME_TOOL_SET, MB_OK | MB_ICONEXCLAMATION);
    TakeTool(k, name);
    UpdateData(0);
}

void CSetMagazineDlg::OnSelectOffset(int k) {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(RowOffset(k)) : -1;
    if (k <= StockerCount() && index >= 0)
        m_stockers.SetToolLenOffset(k, static_cast<int>(host->GetItemData(RowOffset(k), index)));
    UpdateData(0);
}

void CSetMagazineDlg::OnOK() {
    // Each pair is compared once, since j starts after i. Empty names are skipped, so several
    // stockers may stay empty, and a duplicate returns before the base class can close the dialog.
    for (int i = 1; i <= StockerCount(); ++i) {
        const std::string name = m_stockers.GetToolName(i);
        if (name.empty())
            continue;
        for (int j = i + 1; j <= StockerCount(); ++j)
            if (m_stockers.GetToolName(j) == name) {
                ShowMessage(IDS_SAME_TOOL_SET, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
    }
    CDialog::OnOK();
}
