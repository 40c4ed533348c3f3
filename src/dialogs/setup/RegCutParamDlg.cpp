/*
 * Edits the cutting conditions of one material, tool and spindle through a grid of edit fields.
 * Choosing a pair loads its record into m_grid, works out the state and the bounds and sends them
 * to the fields; leaving a field reads the whole grid back and checks it. The grid is a working
 * copy: Set Parameters opens it for editing and Register writes it to the borrowed list, while
 * Delete changes that list directly. m_state and m_editing together decide which fields and
 * buttons are usable, so a change to either has to be followed by Refresh.
 */
#include "dialogs/setup/RegCutParamDlg.h"

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/CutParamState.h"
#include "dialogs/setup/LoadCutParamDlg.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"
#include "platform/StringTable.h"

namespace {

// The order is that of the grid rows: the value goes into the field ids and indexes the row
// labels, units and icons, so all of them must change together.
enum Value { kXy, kZ, kSpindle, kCutIn, kInterval, kMargin, kStay };

// Ids run column by column: with seven values, column 1 and value 2 give IDC_REG_GRID + 9. The 28
// ids from IDC_REG_GRID on must stay free for the fields.
int GridId(int column, int value) {
    return IDC_REG_GRID + kGridValues * column + value;
}

// Fields that no process kind uses stay disabled as the template has them.
bool AlwaysDisabled(int column, int value) {
    // Only roughing leaves a finish margin and only drilling stays at the bottom; a drill has no
    // XY speed or path interval.
    switch (column) {
        case CCutParamLib::kSurface:
            return value == kMargin || value == kStay;
        case CCutParamLib::kRough:
            return value == kStay;
        case CCutParamLib::kFinish:
            return value == kMargin || value == kStay;
        default:
            return value == kXy || value == kInterval || value == kMargin;
    }
}

// The icon beside each value's row.
const int kRowIcons[kGridValues] = {1247, 1249, 1251, 1253, 1255, 1257, 1259};
constexpr int kRowIconWidth = 18;
constexpr int kKindIconWidth = 15;
constexpr int kStateIconWidth = 36;
constexpr uint32_t kIconMask = 0xFF00FF;

}  // namespace

// The static flag makes later calls return at once, so each constructor can call this without
// registering the template twice.
void RegisterRegCutParamTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_REG_CUTPARAM;
    t.caption = "Register Cutting Parameters";
    t.cx = 345;
    t.cy = 224;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&Material:", 7, 9, 45, 8, 0},
        {IDC_REG_MATERIAL, ControlKind::ComboBox, 0, "", 55, 7, 130, 14, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "&Tool:", 7, 26, 45, 8, 0},
        {IDC_REG_TOOL, ControlKind::ComboBox, 0, "", 55, 24, 130, 14, CS_GROUP},
        {IDC_REG_TOOL_SPEC, ControlKind::Static, 0, "", 192, 7, 110, 24, 0},
        {IDC_REG_STATE_ICON, ControlKind::Picture, 0, "", 308, 7, 30, 30, 0},
    };
    const char* const heads[kGridColumns] = {"Surfacing", "Roughing", "Finishing", "Drilling"};
    const char* const rows[kGridValues] = {"&XY Speed:",           "&Z Speed:",       "&Spindle:",
                                           "&Cutting-in Amount:",  "&Path Interval:", "Finish &Margin:",
                                           "Stay at hole &bottom:"};
    const int rowIds[kGridValues] = {1342, 1343, 1344, 1345, 1346, 1347, 1260};
    // The three length units have ids of their own because OnInitDialog replaces their text with
    // the unit in use; the other units stay as written here.
    const int unitIds[kGridValues] = {
        IDC_STATIC,          IDC_STATIC, IDC_STATIC, IDC_REG_UNIT_CUTIN, IDC_REG_UNIT_INTERVAL,
        IDC_REG_UNIT_MARGIN, IDC_STATIC};
    const char* const units[kGridValues] = {"mm/s", "mm/s", "rpm", "mm", "mm", "mm", "sec"};
    // Columns are 52 units apart: the drilling fields start at 256 and end at 304, just before the
    // unit texts at 310.
    for (int c = 0; c < kGridColumns; ++c) {
        t.controls.push_back(
            {IDC_REG_COLUMN_ICON + c, ControlKind::Picture, 0, "", 100 + 52 * c, 44, 10, 10, 0});
        t.controls.push_back(
            {IDC_STATIC, ControlKind::Static, 0, heads[c], 111 + 52 * c, 46, 37, 8, CS_CENTER});
    }
    for (int v = 0; v < kGridValues; ++v) {
        // Rows are 16 units apart: the first starts at 58, the last at 154 and ends at 166, above
        // the picture at 172.
        const int y = 58 + 16 * v;
        t.controls.push_back({kRowIcons[v], ControlKind::Picture, 0, "", 7, y - 1, 12, 12, 0});
        t.controls.push_back({rowIds[v], ControlKind::Static, 0, rows[v], 21, y + 2, 76, 8, 0});
        for (int c = 0; c < kGridColumns; ++c)
            t.controls.push_back({GridId(c, v), ControlKind::Edit, 0, "", 100 + 52 * c, y, 48, 12,
                                  AlwaysDisabled(c, v) ? CS_DISABLED : 0u});
        t.controls.push_back({unitIds[v], ControlKind::Static, 0, units[v], 310, y + 2, 30, 8, 0});
    }
    // The section that shows what the grid's values mean, under the grid.
    t.controls.push_back({IDC_REG_PICTURE, ControlKind::Picture, 0, "", 7, 172, 331, 28, 0});
    t.controls.push_back({IDC_REG_SET, ControlKind::Button, 0, "Set Parameters", 7, 204, 64, 14, CS_GROUP});
    t.controls.push_back({IDC_REG_DELETE, ControlKind::Button, 0, "Delete", 75, 204, 50, 14, 0});
    t.controls.push_back({IDC_REG_REGISTER, ControlKind::Button, 0, "Register", 129, 204, 50, 14, 0});
    t.controls.push_back({IDC_REG_IMPORT, ControlKind::Button, 0, "Import Settings...", 183, 204, 70, 14, 0});
    t.controls.push_back({IDOK, ControlKind::DefButton, 0, "Close", 288, 204, 50, 14, 0});
    RegisterDialogTemplate(t);
}

CRegCutParamDlg::CRegCutParamDlg() : CPropertyPageDlg(IDD_REG_CUTPARAM, 0) {
    RegisterRegCutParamTemplate();
    MapCommand(IDC_REG_MATERIAL, CBN_SELCHANGE, [this] { OnSelectPair(IDC_REG_MATERIAL); });
    MapCommand(IDC_REG_TOOL, CBN_SELCHANGE, [this] { OnSelectPair(IDC_REG_TOOL); });
    // All fields share one handler, which needs no id because it reads and checks the whole grid.
    for (int c = 0; c < kGridColumns; ++c)
        for (int v = 0; v < kGridValues; ++v)
            MapCommand(GridId(c, v), EN_KILLFOCUS, [this] { OnKillFocusField(); });
    MapCommand(IDC_REG_SET, BN_CLICKED, [this] { OnSetParameters(); });
    MapCommand(IDC_REG_DELETE, BN_CLICKED, [this] { OnDelete(); });
    MapCommand(IDC_REG_REGISTER, BN_CLICKED, [this] { OnRegister(); });
    MapCommand(IDC_REG_IMPORT, BN_CLICKED, [this] { OnImport(); });
}

// Looks the material up by name at each call instead of keeping a pointer, so a changed list
// cannot leave a stale one behind. Null without a list or a name.
const CMaterialLib* CRegCutParamDlg::Material() const {
    return m_materials && !m_materialName.empty() ? m_materials->FindByName(m_materialName) : nullptr;
}

const CToolLib* CRegCutParamDlg::Tool() const {
    return m_tools && !m_toolName.empty() ? m_tools->FindByName(m_toolName) : nullptr;
}

const tagSPINDLESPEC* CRegCutParamDlg::Spindle() const {
    return m_machine ? m_machine->FindSpindle(m_spindleId) : nullptr;
}

// Once this returns 1, the handlers use the machine, material and tool without further tests, so
// none of these conditions may be dropped.
int CRegCutParamDlg::PairUsable() const {
    return m_machine && m_cutParams && Material() && Tool() && Spindle() ? 1 : 0;
}

// Without a tool this gives 0, so the three cutting columns then count as the fitting ones.
int CRegCutParamDlg::IsDrill() const {
    const CToolLib* tool = Tool();
    return tool && tool->m_type == TOOL_DRILL;
}

// Fills a combo box from the end of the list, so the last entries come first. With a fixed initial
// name only its first match is added, which leaves the user no other choice. Item 0 is selected
// and has to be the name stored in current, so the box must keep the order of adding. If nothing
// matches, current stays empty and nothing is selected.
void CRegCutParamDlg::FillNames(int id, const std::string& initial, int materials, std::string& current) {
    IControlHost& host = *GetHost();
    host.ResetContent(id);
    current.clear();
    const int count =
        materials ? (m_materials ? m_materials->GetSize() : 0) : (m_tools ? m_tools->GetSize() : 0);
    for (int i = count - 1; i >= 0; --i) {
        // The cast gives both branches one type, the common base; below, the materials flag tells
        // again which derived class the record is.
        const CCutLibrary* record =
            materials ? static_cast<const CCutLibrary*>(m_materials->GetAt(i)) : m_tools->GetAt(i);
        if (!record)
            continue;
        const std::string name = materials ? static_cast<const CMaterialLib*>(record)->GetName()
                                           : static_cast<const CToolLib*>(record)->GetName();
        if (!initial.empty() && name != initial)
            continue;
        host.AddString(id, name);
        if (current.empty())
            current = name;
        if (!initial.empty())
            break;
    }
    host.SetCurSel(id, host.GetCount(id) > 0 ? 0 : -1);
}

int CRegCutParamDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    if (!m_machine)
        return 0;
    // Both names have to be set before LoadRecord, which finds the record by them.
    FillNames(IDC_REG_MATERIAL, m_initialMaterial, 1, m_materialName);
    FillNames(IDC_REG_TOOL, m_initialTool, 0, m_toolName);
    m_view.Attach(this, IDC_REG_TOOL_SPEC);
    if (IControlHost* host = GetHost()) {
        host->SetPicture(IDC_REG_PICTURE, IDB_CUTPARAM_SECTION);
        for (int v = 0; v < kGridValues; ++v)
            host->SetPictureCell(kRowIcons[v], IDB_CUTPARAM_ROW_ICONS, v, kRowIconWidth, kIconMask);
        for (int c = 0; c < kGridColumns; ++c)
            host->SetPictureCell(IDC_REG_COLUMN_ICON + c, IDB_CUTPARAM_KIND_ICONS, c, kKindIconWidth,
                                 kIconMask);
    }
    LoadRecord();
    for (int c = 0; c < kGridColumns; ++c)
        for (int v = 0; v < kGridValues; ++v) {
            // The edits are stored in the same order as the ids: column 2, value 3 is m_edits[17].
            CMathEdit& edit = m_edits[kGridValues * c + v];
            edit.SubclassDlgItem(GridId(c, v), this);
            const int length = v == kCutIn || v == kInterval || v == kMargin;
            // Lengths get the decimals of the unit in use, while speeds and the stay time show two
            // in either unit.
            edit.SetDecimals(length ? LengthDecimals() : v == kSpindle ? 1 : 2);
        }
    const std::string unit = LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : {IDC_REG_UNIT_CUTIN, IDC_REG_UNIT_INTERVAL, IDC_REG_UNIT_MARGIN})
        SetDlgItemText(id, unit);
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// Brings state, grid and bounds in line with the chosen pair. Values in the grid are lost, so
// OnSelectPair asks the user before it comes here. The bounds are set last because they depend on
// the state.
void CRegCutParamDlg::LoadRecord() {
    const CCutParamLib* record =
        PairUsable() ? m_cutParams->Find(m_spindleId, m_materialName, m_toolName) : nullptr;
    // A pair whose tool or spindle unit is missing is shown as one without
    // a record: nothing to bound it by, nothing to edit.
    m_state = record ? CutParamRecordState(m_cutParams, m_spindleId, m_materialName, m_toolName, m_materials,
                                           m_tools)
                     : CUTPARAM_NONE;
    m_editing = 0;
    for (int c = 0; c < kGridColumns; ++c)
        m_grid[c] = record ? record->m_params[c] : ZeroCutParam();
    SetBounds();
}

void CRegCutParamDlg::SetBounds() {
    // Both sets start from the default range 0 to 1, which remains for a pair without a record;
    // ExchangeColumn checks nothing in that state.
    m_bounds = ColumnBounds();
    m_drillBounds = ColumnBounds();
    const CToolLib* tool = Tool();
    const tagSPINDLESPEC* spindle = Spindle();
    if (m_state == CUTPARAM_NONE || !m_machine || !tool || !spindle)
        return;
    const CMachineLib& machine = *m_machine;
    // For a drill the cutting bounds keep their defaults, and ExchangeColumn leaves those columns
    // unchecked.
    if (tool->m_type != TOOL_DRILL) {
        m_bounds.xy = {machine.m_minXYSpeed, machine.m_maxXYSpeed};
        m_bounds.z = {machine.m_minZSpeed, machine.m_maxZSpeed};
        m_bounds.spindle = {double(spindle->minRev), double(spindle->maxRev)};
        m_bounds.cutIn = {machine.m_resolution, machine.m_workZ};
        // Paths may lie at most one tool diameter apart: a diameter of 6 allows intervals from the
        // resolution up to 6.
        m_bounds.interval = {machine.m_resolution, tool->m_diameter};
    }
    m_drillBounds.z = {machine.m_minZSpeed, machine.m_maxZSpeed};
    m_drillBounds.spindle = {double(spindle->minRev), double(spindle->maxRev)};
    // Drilling accepts a cutting-in amount of 0, while the cutting kinds need at least one step of
    // the resolution.
    m_drillBounds.cutIn = {0.0, machine.m_workZ};
    m_drillBounds.stay = {0.0, 32.767};
}

// Moves one column between m_grid and its fields, in either direction. Each check comes right
// after the exchange of its own field, as MFC-style data exchange expects, so a new value has to
// keep that pairing.
void CRegCutParamDlg::ExchangeColumn(CDataExchange* pDX, int column) {
    tagCUTPARAM& p = m_grid[column];
    const int drilling = column == CCutParamLib::kDrill;
    // A disabled column is exchanged but not checked: values it holds from
    // the other tool kind must not block Register.
    const int check = m_state != CUTPARAM_NONE && (drilling ? IsDrill() : !IsDrill());
    const ColumnBounds& b = drilling ? m_drillBounds : m_bounds;
    DDX_Real(pDX, GridId(column, kXy), p.xySpeed, 2);
    if (check && !drilling)
        DDV_RealRange(pDX, p.xySpeed, b.xy.lo, b.xy.hi, 2);
    DDX_Real(pDX, GridId(column, kZ), p.zSpeed, 2);
    if (check)
        DDV_RealRange(pDX, p.zSpeed, b.z.lo, b.z.hi, 2);
    int spindle = p.spindle;
    DDX_Int(pDX, GridId(column, kSpindle), spindle);
    if (check)
        DDV_IntRange(pDX, spindle, int(b.spindle.lo), int(b.spindle.hi));
    p.spindle = spindle;
    // Cutting-in has to be exchanged before the margin, because its new value is the margin's
    // upper bound: 0.5 typed here for roughing allows margins from 0 to 0.5 in the same pass.
    DDX_Length(pDX, GridId(column, kCutIn), p.cutIn);
    if (check)
        DDV_LengthRange(pDX, p.cutIn, b.cutIn.lo, b.cutIn.hi);
    DDX_Length(pDX, GridId(column, kInterval), p.interval);
    if (check && !drilling)
        DDV_LengthRange(pDX, p.interval, b.interval.lo, b.interval.hi);
    DDX_Length(pDX, GridId(column, kMargin), p.margin);
    // The finishing margin of roughing stays within its own cutting-in.
    if (check && column == CCutParamLib::kRough)
        DDV_LengthRange(pDX, p.margin, 0.0, p.cutIn);
    DDX_Real(pDX, GridId(column, kStay), p.stay, 2);
    if (check && drilling)
        DDV_RealRange(pDX, p.stay, b.stay.lo, b.stay.hi, 2);
}

void CRegCutParamDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    // Without both names there is no pair the grid could belong to, so the fields are left as they
    // are.
    if (!m_materialName.empty() && !m_toolName.empty())
        for (int c = 0; c < kGridColumns; ++c)
            ExchangeColumn(pDX, c);
    // Also without a pair: its buttons must not offer what cannot be done.
    if (!pDX->m_bSaveAndValidate)
        ShowState();
}

// Works out the enabled and read-only states afresh from the pair, m_state and m_editing. It runs
// at the end of each transfer to the screen, so handlers change the members and need not touch the
// controls themselves.
void CRegCutParamDlg::ShowState() {
    const CToolLib* tool = Tool();
    const CMaterialLib* material = Material();
    m_view.SetTool(tool);
    // The state is also the cell number in the bitmap, so the CUTPARAM_ values and the icons must
    // keep the same order.
    if (IControlHost* host = GetHost())
        host->SetPictureCell(IDC_REG_STATE_ICON, IDB_CUTPARAM_STATES, m_state, kStateIconWidth, kIconMask);
    const int usable = PairUsable();
    // Set Parameters and Delete need m_editing to be 0, Register and Import need it to be 1, so
    // the two groups are not usable at the same time.
    EnableDlgItem(IDC_REG_SET, usable && m_state != CUTPARAM_BUILTIN && !m_editing);
    // A user material keeps its records of the two default tools: generated
    // records depend on them.
    const int defaultTool = tool && (tool->m_toolId == CMachineInfo::kDefaultCuttingTool ||
                                     tool->m_toolId == CMachineInfo::kDefaultDrillingTool);
    const int keep = material && material->IsUserDefined() && defaultTool;
    EnableDlgItem(IDC_REG_DELETE, usable && m_state == CUTPARAM_USER && !m_editing && !keep);
    const int drill = IsDrill();
    // Keeps the spindle fields read-only even while the rest is being edited; the speeds already
    // in the grid are still registered with it.
    const int noRevolution = m_machine && m_machine->m_enableRevolution == 0;
    for (int c = 0; c < kGridColumns; ++c)
        for (int v = 0; v < kGridValues; ++v) {
            // Passed over, since the state test below would otherwise switch on fields that the
            // template has disabled for good.
            if (AlwaysDisabled(c, v))
                continue;
            const int id = GridId(c, v);
            const int kindFits = c == CCutParamLib::kDrill ? drill : !drill;
            EnableDlgItem(id, m_state != CUTPARAM_NONE && kindFits);
            // Enabled and read-only are separate: for a cutter with a registered user record the
            // surfacing fields are enabled but read-only until Set Parameters, while the drilling
            // fields are disabled throughout.
            int readOnly = m_state == CUTPARAM_BUILTIN || (m_state == CUTPARAM_USER && !m_editing);
            if (v == kSpindle && noRevolution)
                readOnly = 1;
            if (IControlHost* host = GetHost())
                host->SetReadOnly(id, readOnly);
        }
    EnableDlgItem(IDC_REG_REGISTER, usable && m_editing);
    EnableDlgItem(IDC_REG_IMPORT, usable && m_editing);
}

// Passes over edits that are not yet attached to a field and so have the control id 0.
void CRegCutParamDlg::ReformatEdits() {
    for (CMathEdit& edit : m_edits)
        if (edit.GetDlgCtrlID())
            edit.ReformatNumber();
}

// The values have to be written first, because the edits then format the text in the fields; the
// other order would format the old text.
void CRegCutParamDlg::Refresh() {
    UpdateData(0);
    ReformatEdits();
}

int CRegCutParamDlg::MayDropEdits() {
    return !m_editing || ShowMessage(IDS_UNREGISTERED_PARAMS, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CRegCutParamDlg::OnSelectPair(int id) {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(id) : -1;
    if (index < 0)
        return;
    const std::string text = host->GetItemText(id, index);
    // Refers to the member itself, so the assignment below switches the pair that LoadRecord looks
    // up.
    std::string& current = id == IDC_REG_MATERIAL ? m_materialName : m_toolName;
    // Choosing the same name again must neither ask the user nor reload, as that would drop the
    // values being edited.
    if (text == current)
        return;
    if (!MayDropEdits()) {
        // The box already shows the new name, so a refusal has to find the old one by its text and
        // select it again.
        for (int i = 0; i < host->GetCount(id); ++i)
            if (host->GetItemText(id, i) == current) {
                host->SetCurSel(id, i);
                break;
            }
        return;
    }
    m_editing = 0;
    current = text;
    LoadRecord();
    Refresh();
}

void CRegCutParamDlg::OnKillFocusField() {
    if (m_closing || m_cancel)
        return;
    // The fields are rewritten only after a good read; after a failed check this would replace the
    // text that the user still has to correct.
    if (UpdateData(1))
        Refresh();
}

// Opens the grid for editing without touching the list. A pair without a record starts from the
// conditions that FindCondition puts into a temporary record, a user record from the values
// already loaded.
void CRegCutParamDlg::OnSetParameters() {
    if (!PairUsable())
        return;
    if (m_state == CUTPARAM_NONE) {
        CCutParamLib record;
        record.m_machineId = m_machine->m_machineId;
        record.m_spindleId = m_spindleId;
        record.m_materialId = Material()->m_materialId;
        record.m_materialName = m_materialName;
        record.m_toolId = Tool()->m_toolId;
        record.m_toolName = m_toolName;
        // Taken whatever the search gives: the record's defaults where no
        // built-in record applies.
        m_cutParams->FindCondition(record, *m_machine, *m_materials, *m_tools);
        for (int c = 0; c < kGridColumns; ++c)
            m_grid[c] = record.m_params[c];
    }
    m_editing = 1;
    // The state becomes that of a user record before anything is registered. This must precede
    // SetBounds, which sets no limits for a pair without a record, and it turns on the checks in
    // ExchangeColumn.
    m_state = CUTPARAM_USER;
    SetBounds();
    Refresh();
}

void CRegCutParamDlg::OnDelete() {
    if (!PairUsable())
        return;
    m_cutParams->Remove(m_spindleId, m_materialName, m_toolName);
    // State, grid and bounds still describe the removed record until the pair is looked up again.
    LoadRecord();
    Refresh();
}

void CRegCutParamDlg::OnRegister() {
    // Reading the fields first takes in the value typed last, and a failed check returns before
    // the list is changed.
    if (!PairUsable() || !UpdateData(1))
        return;
    // An existing record is overwritten in place, so the pair does not get a second one; otherwise
    // a new record with the pair's ids and names is added.
    if (CCutParamLib* record = m_cutParams->Find(m_spindleId, m_materialName, m_toolName)) {
        for (int c = 0; c < kGridColumns; ++c)
            record->m_params[c] = m_grid[c];
    } else {
        CCutParamLib added;
        added.m_machineId = m_machine->m_machineId;
        added.m_spindleId = m_spindleId;
        added.m_materialId = Material()->m_materialId;
        added.m_materialName = m_materialName;
        added.m_toolId = Tool()->m_toolId;
        added.m_toolName = m_toolName;
        for (int c = 0; c < kGridColumns; ++c)
            added.m_params[c] = m_grid[c];
        m_cutParams->AddCopy(added);
    }
    // The state has been that of a user record since Set Parameters, so clearing this flag is
    // enough to make the fields read-only again.
    m_editing = 0;
    Refresh();
}

// Replaces the grid with conditions chosen in a second dialog; they reach the list only through
// Register. Intervals wider than the tool are cut to half its diameter: 8 with a diameter of 6
// becomes 3, while 5 is kept.
void CRegCutParamDlg::OnImport() {
    const CToolLib* tool = Tool();
    if (!PairUsable() || !tool)
        return;
    CLoadCutParamDlg dlg(this);
    dlg.m_materials = m_materials;
    dlg.m_tools = m_tools;
    dlg.m_cutParams = m_cutParams;
    dlg.m_spindleId = m_spindleId;
    dlg.m_drill = IsDrill();
    if (dlg.DoModal() == IDOK) {
        // For a drill the three cutting columns are cleared, as they do not apply to it; the
        // drilling column is taken from the dialog for either kind of tool.
        if (IsDrill()) {
            m_grid[CCutParamLib::kSurface] = ZeroCutParam();
            m_grid[CCutParamLib::kRough] = ZeroCutParam();
            m_grid[CCutParamLib::kFinish] = ZeroCutParam();
        } else {
            m_grid[CCutParamLib::kSurface] = dlg.GetSurfaceBlock();
            m_grid[CCutParamLib::kRough] = dlg.GetRoughBlock();
            m_grid[CCutParamLib::kFinish] = dlg.GetFinishBlock();
        }
        m_grid[CCutParamLib::kDrill] = dlg.GetDrillBlock();
        // A path interval wider than this tool would leave ridges.
        for (int c = CCutParamLib::kSurface; c <= CCutParamLib::kFinish; ++c)
            if (IsGreaterTol(m_grid[c].interval, tool->m_diameter))
                m_grid[c].interval = tool->m_diameter / 2.0;
    }
    Refresh();
}

int CRegCutParamDlg::PreTranslateMessage(const MSG& msg) {
    // Esc does not close this dialog.
    if (msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE)
        return 1;
    // Set before the field being edited loses the focus to Close, so its
    // check is skipped.
    if (msg.message == WM_LBUTTONDOWN && msg.controlId == IDOK)
        m_closing = 1;
    return CPropertyPageDlg::PreTranslateMessage(msg);
}

// The press on Close has set m_closing, so the field being edited may hold a value that was not
// read. If the user decides to stay, it is read and checked here, and the flag is cleared so that
// later focus changes are checked again.
void CRegCutParamDlg::OnOK() {
    if (!MayDropEdits()) {
        UpdateData(1);
        m_closing = 0;
        return;
    }
    EndDialog(IDOK);
}

void CRegCutParamDlg::OnClose() {
    // Set before the question, because the message box takes the focus from the field and would
    // start its check.
    m_closing = 1;
    // The close box drops unregistered values only when the user agrees.
    if (!MayDropEdits()) {
        // Either flag stops OnKillFocusField, so both must be cleared when the dialog stays open.
        m_closing = 0;
        m_cancel = 0;
        return;
    }
    CPropertyPageDlg::OnClose();
}
