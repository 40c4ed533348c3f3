/*
 * Lets the user pick a machine, its command set, spindle, rotary and tool-changer units, stock
 * count and output printer. Each machine in m_options has its own option object, and m_current
 * points at the one being edited. The selection handlers write straight into that object, then
 * call UpdateData(0), which sends the option back to the controls and settles which of them are
 * enabled. Where a choice changes what the lists offer, FillUnitLists has to run before that call.
 * OK reads the command-set radios and asks for confirmation if the rotary unit's work centering
 * differs from the value noted when the dialog opened.
 */
#include "dialogs/setup/SelMachineDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "core/AppContext.h"
#include "core/PrinterUtil.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "platform/NumText.h"
#include "platform/PrinterSystem.h"
#include "platform/StringTable.h"

namespace {

// The usable units of a list: its count, never more than it holds.
template <class Unit>
int UnitCount(int32_t count, const TArray<Unit, Unit>& units) {
    // A negative count gives 0, and a count of 5 over a list holding 3 gives 3, so callers can
    // index up to the result without a further check.
    return std::max(0, std::min<int>(count, units.GetSize()));
}

// One entry per unit (name, id as item data); the unit with selectedId is
// selected, else the first entry.
template <class Unit>
void FillUnits(IControlHost& host, int id, int32_t count, const TArray<Unit, Unit>& units, int selectedId) {
    host.ResetContent(id);
    int selected = -1;
    for (int i = 0; i < UnitCount(count, units); ++i) {
        const Unit& unit = units[i];
        // The name is a fixed-size array that may be filled to its last byte without a terminator,
        // so its length is bounded by the array size.
        const int index = host.AddString(id, std::string(unit.name, strnlen(unit.name, sizeof unit.name)));
        host.SetItemData(id, index, unit.id);
        if (unit.id == selectedId && selected < 0)
            selected = index;
    }
    // The fallback to the first entry changes only what is shown: the option keeps its id. An
    // option whose unit is off (id 0) therefore shows a unit that takes effect once the box is
    // checked or the entry is picked. An empty list gets no selection (-1).
    host.SetCurSel(id, host.GetCount(id) > 0 ? std::max(selected, 0) : -1);
}

// Scans the machine's usable command modes and answers 1 at the first match, 0 for none or an
// empty list.
int HasMode(const CMachineLib& machine, int mode) {
    for (int i = 0; i < UnitCount(machine.m_commandModeCount, machine.m_commandModes); ++i)
        if (machine.m_commandModes[i] == mode)
            return 1;
    return 0;
}

// Stocks for a tool-changer id, as the unit lists and handlers set them.
int StocksForAtc(int atcId, int otherwise) {
    // The fallback differs by caller: OnClickAtc passes the present count, so an unfamiliar
    // changer keeps it, while OnSelectAtc passes 0. For changer 1 with a stocker of 4, the 4 given
    // here matches the first of the entries 4 and 8 that FillUnitLists offers.
    return atcId == 1 ? 4 : atcId == 2 ? 8 : otherwise;
}

}  // namespace

void RegisterSelMachineTemplate() {
    // Each dialog constructed calls this function; the flag keeps the template from being built
    // and registered again.
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_SEL_MACHINE;
    t.caption = "Machine Selection";
    t.cx = 262;
    t.cy = 216;
    // Labels that the code never touches share IDC_STATIC. The QPL-1 text and the spindle and
    // stocks labels have ids of their own because they are shown, hidden or enabled at run time.
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&Model Name:", 7, 9, 100, 8, 0},
        {IDC_SEL_MODEL, ControlKind::ComboBox, 0, "", 110, 7, 145, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "&Command Set:", 7, 26, 100, 8, 0},
        // NC code is offered only with the Japanese resources; the dialog
        // shows these radios then and the fixed text otherwise.
        {IDC_SEL_QPL1, ControlKind::Radio, 0, "QPL-1", 110, 25, 50, 10, CS_GROUP | CS_HIDDEN | CS_DISABLED},
        {IDC_SEL_NC, ControlKind::Radio, 0, "NC Code", 165, 25, 60, 10, CS_HIDDEN | CS_DISABLED},
        {IDC_SEL_QPL1_TEXT, ControlKind::Static, 0, "QPL-1", 110, 26, 60, 8, 0},
        {IDC_SEL_SPINDLE_LABEL, ControlKind::Static, 0, "&Spindle Unit:", 7, 43, 100, 8, 0},
        {IDC_SEL_SPINDLE, ControlKind::ComboBox, 0, "", 110, 41, 145, 14, CS_GROUP},
        {IDC_SEL_ROTARY_CHECK, ControlKind::CheckBox, 0, "&Rotary Axis Unit:", 7, 59, 100, 10, CS_GROUP},
        {IDC_SEL_ROTARY, ControlKind::ComboBox, 0, "", 110, 58, 145, 14, CS_GROUP},
        {IDC_SEL_ATC_CHECK, ControlKind::CheckBox, 0, "&ATC (Auto Tool Changer):", 7, 76, 100, 10, CS_GROUP},
        {IDC_SEL_ATC, ControlKind::ComboBox, 0, "", 110, 75, 145, 14, CS_GROUP},
        {IDC_SEL_STOCKS_LABEL, ControlKind::Static, 0, "No. of S&tocks:", 7, 94, 100, 8, 0},
        {IDC_SEL_STOCKS, ControlKind::ComboBox, 0, "", 110, 92, 50, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Printer", 7, 111, 248, 78, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Printer &Name:", 14, 124, 90, 8, 0},
        {IDC_SEL_PRINTER, ControlKind::ComboBox, 0, "", 110, 122, 138, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "Status:", 14, 140, 90, 8, 0},
        {IDC_SEL_PRINTER_STATUS, ControlKind::Static, 0, "", 110, 140, 138, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Type:", 14, 151, 90, 8, 0},
        {IDC_SEL_PRINTER_TYPE, ControlKind::Static, 0, "", 110, 151, 138, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Where:", 14, 162, 90, 8, 0},
        {IDC_SEL_PRINTER_WHERE, ControlKind::Static, 0, "", 110, 162, 138, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Comment:", 14, 173, 90, 8, 0},
        {IDC_SEL_PRINTER_COMMENT, ControlKind::Static, 0, "", 110, 173, 138, 8, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 148, 196, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 205, 196, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CSelMachineDlg::CSelMachineDlg(CWnd* parent) : CDialog(IDD_SEL_MACHINE, parent) {
    RegisterSelMachineTemplate();
    MapCommand(IDC_SEL_MODEL, CBN_SELCHANGE, [this] { OnSelectModel(); });
    MapCommand(IDC_SEL_SPINDLE, CBN_SELCHANGE, [this] {
        // With no options loaded there is no current one, so the choice is dropped.
        if (m_current)
            m_current->m_spindleId = SelectedData(IDC_SEL_SPINDLE);
        UpdateData(0);
    });
    MapCommand(IDC_SEL_ROTARY_CHECK, BN_CLICKED, [this] { OnClickRotary(); });
    MapCommand(IDC_SEL_ROTARY, CBN_SELCHANGE, [this] {
        if (m_current)
            m_current->m_rotaryId = SelectedData(IDC_SEL_ROTARY);
        UpdateData(0);
    });
    MapCommand(IDC_SEL_ATC_CHECK, BN_CLICKED, [this] { OnClickAtc(); });
    MapCommand(IDC_SEL_ATC, CBN_SELCHANGE, [this] { OnSelectAtc(); });
    MapCommand(IDC_SEL_PRINTER, CBN_SELCHANGE, [this] { OnSelectPrinter(); });
    MapCommand(IDC_SEL_STOCKS, CBN_SELCHANGE, [this] { OnSelectStocks(); });
    for (int id : {IDC_SEL_QPL1, IDC_SEL_NC})
        MapCommand(id, BN_CLICKED, [this] {
            // Saving first moves the clicked radio into the option; loading first would set the
            // radios back to the stored mode and lose the click.
            UpdateData(1);
            UpdateData(0);
        });
}

CSelMachineDlg::~CSelMachineDlg() {
    // The dialog owns the options, and m_current only points into them, so neither may be used
    // once the dialog is gone.
    DeleteAllLibs(m_options);
}

// Returns the unit or machine id stored as item data of the selected entry. Without a host or a
// selection the answer is 0, the same id the handlers store for a unit that is switched off.
int CSelMachineDlg::SelectedData(int id) const {
    IControlHost* host = GetHost();
    if (!host)
        return 0;
    const int index = host->GetCurSel(id);
    return index < 0 ? 0 : static_cast<int>(host->GetItemData(id, index));
}

// Looks at the rotary id alone, not at m_hasRotary. That works because OnClickRotary sets the id
// to 0 when the box is cleared. A missing machine or an id not found counts as centering 0.
int CSelMachineDlg::WorkCenteringOf(const CMachineOption& option) const {
    const CMachineLib* machine = option.GetMachine();
    const tagROTARYSPEC* rotary = machine ? machine->FindRotary(option.m_rotaryId) : nullptr;
    return rotary ? rotary->workCentering : 0;
}

int CSelMachineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The command-set radios serve NC output, which only the Japanese
    // resources offer; they are filled and read the same way either way.
    const CAppContext* context = GetAppContext();
    const int japanese = context && context->IsJapanese();
    ShowDlgItem(IDC_SEL_QPL1, japanese);
    ShowDlgItem(IDC_SEL_NC, japanese);
    ShowDlgItem(IDC_SEL_QPL1_TEXT, !japanese);

    m_current = nullptr;
    for (int i = 0; i < m_options.GetSize() && !m_current; ++i)
        if (m_options[i] && m_options[i]->m_machineId == m_machineId)
            m_current = m_options[i];
    // An unknown machine id falls back to the last option. If there is none, initialisation stops
    // here with the lists unfilled, and the handlers rely on their own checks of m_current.
    if (!m_current && m_options.GetSize() > 0)
        m_current = m_options[m_options.GetUpperBound()];
    if (!m_current)
        return 0;

    IControlHost& host = *GetHost();
    host.ResetContent(IDC_SEL_MODEL);
    int selected = 0;
    for (int i = 0; i < m_options.GetSize(); ++i) {
        const CMachineOption* option = m_options[i];
        if (!option)
            continue;
        const CMachineLib* machine = option->GetMachine();
        // The list index can lag behind i because empty slots are skipped: with slots {null, A,
        // B}, B has i = 2 but list index 1. Hence the index AddString returns is the one kept.
        const int index = host.AddString(IDC_SEL_MODEL, machine ? machine->GetName() : std::string());
        host.SetItemData(IDC_SEL_MODEL, index, option->m_machineId);
        if (option == m_current)
            selected = index;
    }
    host.SetCurSel(IDC_SEL_MODEL, selected);
    // Comes before the final UpdateData(0): this step enables the unit lists by whether the
    // machine has such units, and the load then narrows that by the option's settings.
    FillUnitLists();
    FillPrinters();

    const CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    const tagROTARYSPEC* rotary = info ? info->GetCurrentRotary() : nullptr;
    // The reference value comes from the application's current machine, not from m_current, which
    // may be the fallback option. OnOK compares against it.
    m_workCenteringAtStart = rotary ? rotary->workCentering : 0;
    UpdateData(0);
    return 1;
}

// Lists the printers in sorted order and makes m_driverName the full name of the selected one,
// which UpdatePrinterFields then looks up.
void CSelMachineDlg::FillPrinters() {
    IControlHost& host = *GetHost();
    host.ResetContent(IDC_SEL_PRINTER);
    std::vector<std::string> names;
    for (const PrinterInfo& printer : PrinterSystem().EnumPrinters())
        names.push_back(printer.name);
    if (names.empty()) {
        // A desktop without printers is normal here: say so once and let
        // the user still change the machine. The Cut command refuses an
        // empty driver.
        ShowMessage(IDS_NO_DRIVER_INFO, MB_OK | MB_ICONEXCLAMATION);
        // The empty name makes UpdatePrinterFields return quietly, so later refreshes do not
        // repeat the message.
        m_driverName.clear();
        return;
    }
    // Sorted as a sorted drop-down list sorts: case-insensitively.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    for (const std::string& name : names)
        host.AddString(IDC_SEL_PRINTER, name);
    // The first entry that begins with the driver name, ignoring case.
    int selected = -1;
    // With the stored name "Cut", the sorted names "Alpha", "cutter A" and "Cutter B" give index
    // 1. An empty stored name matches the first printer, and a name without a match falls back to
    // it as well.
    for (size_t i = 0; i < names.size() && selected < 0; ++i)
        if (names[i].size() >= m_driverName.size() &&
            strncasecmp(names[i].c_str(), m_driverName.c_str(), m_driverName.size()) == 0)
            selected = static_cast<int>(i);
    if (selected < 0)
        selected = 0;
    // The index into names doubles as the list index, so the entries must stay in the order in
    // which they were added.
    host.SetCurSel(IDC_SEL_PRINTER, selected);
    // The driver becomes the printer shown: a stored prefix alone names no
    // printer, and the Cut command would find none.
    m_driverName = names[static_cast<size_t>(selected)];
}

// Rebuilds the unit and stock lists from the current option and enables them by what its machine
// offers. Handlers must store new ids in the option first, because the entries to select are found
// by those ids.
void CSelMachineDlg::FillUnitLists() {
    IControlHost* hostPtr = GetHost();
    if (!m_current || !hostPtr || !m_current->GetMachine())
        return;
    IControlHost& host = *hostPtr;
    CMachineOption& option = *m_current;
    CMachineLib& machine = *option.GetMachine();

    FillUnits(host, IDC_SEL_SPINDLE, machine.m_spindleCount, machine.m_spindles, option.m_spindleId);
    FillUnits(host, IDC_SEL_ROTARY, machine.m_rotaryCount, machine.m_rotaries, option.m_rotaryId);
    FillUnits(host, IDC_SEL_ATC, machine.m_atcCount, machine.m_atcs, option.m_atcId);

    host.ResetContent(IDC_SEL_STOCKS);
    if (option.m_atcId == 1) {
        const tagATCSPEC* atc = machine.FindAtc(1);
        const int stocker = atc ? atc->stocker : 0;
        int selected = -1;
        // Changer 1 offers one or two sets of stocks: a stocker of 4 gives 4 and 8. A stored 8
        // selects the second entry unless rotary unit 1 is chosen, which holds the selection at
        // the first. A missing changer record gives two entries of 0.
        for (int count : {stocker, 2 * stocker}) {
            const int index = host.AddString(IDC_SEL_STOCKS, FormatC("%d", count));
            host.SetItemData(IDC_SEL_STOCKS, index, count);
            if (count == option.m_stockCount && option.m_rotaryId != 1 && selected < 0)
                selected = index;
        }
        host.SetCurSel(IDC_SEL_STOCKS, std::max(selected, 0));
    } else {
        // Other changers leave no choice, so the list has a single entry: 8 for changer 2,
        // otherwise 0.
        const int stocks = option.m_atcId == 2 ? 8 : 0;
        host.SetItemData(IDC_SEL_STOCKS, host.AddString(IDC_SEL_STOCKS, FormatC("%d", stocks)), stocks);
        host.SetCurSel(IDC_SEL_STOCKS, 0);
    }

    // Either QPL-1 variant enables the one QPL-1 radio. Enabling does not show it: visibility was
    // settled in OnInitDialog.
    EnableDlgItem(IDC_SEL_QPL1, HasMode(machine, CMDMODE_QPL1) || HasMode(machine, CMDMODE_QPL1_2));
    EnableDlgItem(IDC_SEL_NC, HasMode(machine, CMDMODE_NC));
    const int spindles = UnitCount(machine.m_spindleCount, machine.m_spindles) > 0;
    EnableDlgItem(IDC_SEL_SPINDLE_LABEL, spindles);
    EnableDlgItem(IDC_SEL_SPINDLE, spindles);
    const int rotaries = UnitCount(machine.m_rotaryCount, machine.m_rotaries) > 0;
    EnableDlgItem(IDC_SEL_ROTARY_CHECK, rotaries);
    EnableDlgItem(IDC_SEL_ROTARY, rotaries);
    const int atcs = UnitCount(machine.m_atcCount, machine.m_atcs) > 0;
    // Tool changer 2 cannot be taken off: its box is forced on.
    if (atcs && option.m_atcId == 2)
        option.m_hasAtc = 1;
    EnableDlgItem(IDC_SEL_ATC_CHECK, atcs && option.m_atcId != 2);
    EnableDlgItem(IDC_SEL_ATC, atcs && option.m_atcId != 2);
}

// Saving takes over just the command set, since the other handlers have already stored their
// values. Loading sets check marks and enabled states from the option, then refreshes the printer
// fields.
void CSelMachineDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!m_current)
        return;
    CMachineOption& option = *m_current;
    if (pDX->m_bSaveAndValidate) {
        // Only QPL-1 (1) or NC code (11) come back.
        option.m_commandMode = IsDlgButtonChecked(IDC_SEL_QPL1) ? CMDMODE_QPL1 : CMDMODE_NC;
        return;
    }
    // Both QPL-1 variants show as the same radio, so an option that starts with CMDMODE_QPL1_2
    // holds CMDMODE_QPL1 after a save.
    const int qpl1 = option.m_commandMode == CMDMODE_QPL1 || option.m_commandMode == CMDMODE_QPL1_2;
    // Clears every button in the id range before checking one, so no other control's id may lie
    // between these two.
    CheckRadioButton(IDC_SEL_QPL1, IDC_SEL_NC, qpl1 ? IDC_SEL_QPL1 : IDC_SEL_NC);
    // Tool changer 1 works only with spindle 2.
    const CMachineLib* machine = option.GetMachine();
    const int spindles = machine && UnitCount(machine->m_spindleCount, machine->m_spindles) > 0;
    // The handlers set spindle 2 when changer 1 is chosen; disabling the list keeps the user from
    // undoing that.
    EnableDlgItem(IDC_SEL_SPINDLE, spindles && option.m_atcId != 1);
    CheckDlgButton(IDC_SEL_ROTARY_CHECK, option.m_hasRotary == 1);
    EnableDlgItem(IDC_SEL_ROTARY, option.m_hasRotary == 1);
    if (option.m_atcId == 2) {
        option.m_hasAtc = 1;
        CheckDlgButton(IDC_SEL_ATC_CHECK, 1);
        EnableDlgItem(IDC_SEL_ATC, 0);
    } else {
        CheckDlgButton(IDC_SEL_ATC_CHECK, option.m_hasAtc == 1);
        EnableDlgItem(IDC_SEL_ATC, option.m_hasAtc == 1);
    }
    // The count is open to choice only with changer 1 and no rotary unit. Changer 2 has a fixed 8,
    // and a rotary unit locks the list at its present entry.
    const int stocks = option.m_hasAtc == 1 && option.m_atcId == 1 && option.m_hasRotary == 0;
    EnableDlgItem(IDC_SEL_STOCKS_LABEL, stocks);
    EnableDlgItem(IDC_SEL_STOCKS, stocks);
    UpdatePrinterFields();
}

void CSelMachineDlg::UpdatePrinterFields() {
    // Without a printer there is nothing to read; the missing printer was
    // reported when the list was filled.
    if (m_driverName.empty())
        return;
    PrinterInfo info;
    // When the lookup fails, the fields keep the texts of the printer shown before.
    if (!GetPrinterInfo(m_driverName, &info)) {
        ShowMessage(IDS_NO_DRIVER_INFO, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetDlgItemText(IDC_SEL_PRINTER_STATUS,
                   LoadString(info.state == 0 ? IDS_PRINTER_READY : IDS_PRINTER_PROCESSING));
    SetDlgItemText(IDC_SEL_PRINTER_TYPE, info.driver);
    SetDlgItemText(IDC_SEL_PRINTER_WHERE, info.port);
    SetDlgItemText(IDC_SEL_PRINTER_COMMENT, info.comment);
}

// Switches m_current to the chosen machine's option. Since each option keeps its own units and
// command mode, going back to an earlier machine brings back what was set for it.
void CSelMachineDlg::OnSelectModel() {
    m_machineId = SelectedData(IDC_SEL_MODEL);
    for (int i = 0; i < m_options.GetSize(); ++i)
        if (m_options[i] && m_options[i]->m_machineId == m_machineId) {
            m_current = m_options[i];
            break;
        }
    FillUnitLists();
    UpdateData(0);
}

void CSelMachineDlg::OnClickRotary() {
    if (!m_current)
        return;
    CMachineOption& option = *m_current;
    // The check mark is read straight from the control, as a save through UpdateData(1) does not
    // cover it.
    const int checked = IsDlgButtonChecked(IDC_SEL_ROTARY_CHECK);
    if (checked) {
        option.m_rotaryId = SelectedData(IDC_SEL_ROTARY);
        // Rotary unit 1 leaves room for only the single set of stocks.
        const tagATCSPEC* atc = option.GetMachine() ? option.GetMachine()->FindAtc(1) : nullptr;
        // Lowers the stored count and the shown entry together, since this handler does not refill
        // the lists. With a stocker of 4, a count of 8 becomes 4 and the entry carrying 4 is
        // selected.
        if (option.m_rotaryId == 1 && option.m_atcId == 1 && atc) {
            option.m_stockCount = atc->stocker;
            IControlHost& host = *GetHost();
            for (int i = 0; i < host.GetCount(IDC_SEL_STOCKS); ++i)
                if (host.GetItemData(IDC_SEL_STOCKS, i) == atc->stocker) {
                    host.SetCurSel(IDC_SEL_STOCKS, i);
                    break;
                }
        }
    } else {
        option.m_rotaryId = 0;
    }
    option.m_hasRotary = checked ? 1 : 0;
    UpdateData(0);
}

// Turning the changer on takes the entry showing in its list; turning it off clears both the id
// and the stock count. The id, count and spindle must be settled before FillUnitLists, which
// selects entries by them.
void CSelMachineDlg::OnClickAtc() {
    if (!m_current)
        return;
    CMachineOption& option = *m_current;
    const int checked = IsDlgButtonChecked(IDC_SEL_ATC_CHECK);
    if (checked) {
        option.m_atcId = SelectedData(IDC_SEL_ATC);
        option.m_stockCount = StocksForAtc(option.m_atcId, option.m_stockCount);
    } else {
        option.m_atcId = 0;
        option.m_stockCount = 0;
    }
    option.m_hasAtc = checked ? 1 : 0;
    if (option.m_atcId == 1)
        option.m_spindleId = 2;
    FillUnitLists();
    UpdateData(0);
}

void CSelMachineDlg::OnSelectAtc() {
    if (!m_current)
        return;
    CMachineOption& option = *m_current;
    option.m_atcId = SelectedData(IDC_SEL_ATC);
    // Changing the changer resets the count to its default, so a choice of 8 stocks made earlier
    // under changer 1 becomes 4 when changer 1 is picked again.
    option.m_stockCount = StocksForAtc(option.m_atcId, 0);
    if (option.m_atcId == 1)
        option.m_spindleId = 2;
    FillUnitLists();
    UpdateData(0);
}

void CSelMachineDlg::OnSelectPrinter() {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_SEL_PRINTER) : -1;
    // The full printer name replaces the stored one, and the UpdateData(0) below reads that
    // printer's status, type, port and comment.
    if (index >= 0)
        m_driverName = host->GetItemText(IDC_SEL_PRINTER, index);
    UpdateData(0);
}

void CSelMachineDlg::OnSelectStocks() {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_SEL_STOCKS) : -1;
    // The entry's text is the plain decimal number FillUnitLists wrote, so parsing it gives the
    // same value as the item data.
    if (m_current && index >= 0)
        m_current->m_stockCount = std::atoi(host->GetItemText(IDC_SEL_STOCKS, index).c_str());
    UpdateData(0);
}

void CSelMachineDlg::OnOK() {
    // A failed save keeps the dialog open. Anything but Yes to the question below does so too,
    // with the edits still in the option so the user can pick another unit. For example, a
    // centering of 0 at the start and 1 now asks, but only if processes exist.
    if (!UpdateData(1))
        return;
    // A change of the rotary unit's work centering re-divides the model,
    // which deletes every process.
    if (m_processesExist == 1 && m_current && WorkCenteringOf(*m_current) != m_workCenteringAtStart &&
        ShowMessage(IDS_EQUIPMENT_CHANGED, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}
