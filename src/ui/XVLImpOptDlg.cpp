/*
 * Runs the three drop-down lists of the import options against the dialog's members. The
 * constructor registers the template and maps each list's selection change to a handler that
 * writes one member; OnInitDialog later fills the lists and selects the entry that fits each
 * member. Each entry carries an integer as item data, so the handlers read that number back and
 * the shown text is not parsed.
 */
#include "ui/XVLImpOptDlg.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "platform/StringTable.h"

namespace {

struct Entry {
    std::string text;
    std::intptr_t data;
};

std::vector<Entry> DivisionEntries() {
    std::vector<Entry> entries;
    for (int n : {1, 2, 4, 6, 8, 12, 16})
        entries.push_back({std::to_string(n), n});
    return entries;
}

std::vector<Entry> TessellationEntries() {
    std::vector<Entry> entries;
    // The string ids run parallel to the types, so type 3 takes string 213; the five ids must stay
    // consecutive.
    for (int type = 0; type <= 4; ++type)
        entries.push_back({LoadString(IDS_XVL_QUICK + type), type});
    return entries;
}

std::vector<Entry> ToleranceEntries() {
    std::vector<Entry> entries{{LoadString(IDS_XVL_NONE), 0}};
    // Item data is an integer, so a fraction is stored as minus its reciprocal: 0.05 becomes -20
    // because 1 / 20 is 0.05. Text and code are separate literals and must be changed together.
    const std::pair<const char*, std::intptr_t> values[] = {
        {"0.001", -1000}, {"0.002", -500}, {"0.005", -200}, {"0.01", -100}, {"0.02", -50},
        {"0.05", -20},    {"0.1", -10},    {"0.2", -5},     {"0.5", -2},    {"1", 1},
        {"2", 2},         {"5", 5},        {"10", 10},
    };
    for (const auto& v : values)
        entries.push_back({v.first, v.second});
    return entries;
}

// Fills list id, selects its first entry, then the first whose value
// matches; answers nothing, the member is not touched.
template <typename Match>
void Fill(IControlHost& host, int id, const std::vector<Entry>& entries, Match match) {
    host.ResetContent(id);
    // The data goes to the index AddString returns, but the selection below uses the position in
    // entries. Both agree only while the list keeps the order of insertion; a sorting list would
    // select the wrong row.
    for (const Entry& entry : entries)
        host.SetItemData(id, host.AddString(id, entry.text), entry.data);
    host.SetCurSel(id, 0);
    for (size_t i = 0; i < entries.size(); ++i)
        if (match(entries[i].data)) {
            host.SetCurSel(id, static_cast<int>(i));
            return;
        }
}

}  // namespace

void RegisterXVLImpOptTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_XVLIMPOPT;
    t.caption = "XVL Properties";
    t.cx = 160;
    t.cy = 84;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&Divide:", 7, 9, 50, 8, 0},
        // Drop-down lists: the height is the closed field's.
        {IDC_XVL_DIVIDE, ControlKind::ComboBox, 0, "", 60, 7, 93, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "&Tessellate:", 7, 26, 50, 8, 0},
        {IDC_XVL_TESSELLATE, ControlKind::ComboBox, 0, "", 60, 24, 93, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "To&lerance:", 7, 43, 50, 8, 0},
        {IDC_XVL_TOLERANCE, ControlKind::ComboBox, 0, "", 60, 41, 93, 14, CS_GROUP},
        {IDOK, ControlKind::DefButton, 0, "OK", 49, 63, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 103, 63, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CXVLImpOptDlg::CXVLImpOptDlg(CWnd* parent) : CDialog(IDD_XVLIMPOPT, parent) {
    RegisterXVLImpOptTemplate();
    MapCommand(IDC_XVL_DIVIDE, CBN_SELCHANGE,
               [this] { m_divisions = static_cast<int>(SelectedData(IDC_XVL_DIVIDE)); });
    MapCommand(IDC_XVL_TESSELLATE, CBN_SELCHANGE,
               [this] { m_tessellation = static_cast<int>(SelectedData(IDC_XVL_TESSELLATE)); });
    MapCommand(IDC_XVL_TOLERANCE, CBN_SELCHANGE,
               [this] { m_tolerance = DecodeTolerance(SelectedData(IDC_XVL_TOLERANCE)); });
}

double CXVLImpOptDlg::DecodeTolerance(std::intptr_t code) {
    return code < 0 ? 1.0 / static_cast<double>(-code) : static_cast<double>(code);
}

std::intptr_t CXVLImpOptDlg::SelectedData(int id) const {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(id) : -1;
    // Without a host or a selection the answer is 0, which the tolerance handler decodes to 0.0,
    // the value of "None".
    return index < 0 ? 0 : host->GetItemData(id, index);
}

int CXVLImpOptDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IControlHost& host = *GetHost();
    Fill(host, IDC_XVL_DIVIDE, DivisionEntries(), [this](std::intptr_t n) { return n == m_divisions; });
    Fill(host, IDC_XVL_TESSELLATE, TessellationEntries(),
         [this](std::intptr_t t) { return t == m_tessellation; });
    // The comparison is exact: -1000 decodes to 1.0 / 1000, the same double as 0.001. A member of
    // 0.003 equals no decoded code, so the list shows "None" while the member stays 0.003.
    Fill(host, IDC_XVL_TOLERANCE, ToleranceEntries(),
         [this](std::intptr_t code) { return DecodeTolerance(code) == m_tolerance; });
    return 1;
}
