/*
 * Runs the dialog that edits a library of cutting tools on its own deep copies of the tool list
 * and the cutting-parameter records. m_current points at the chosen tool inside m_tools;
 * ShowToolInfo loads its numbers into the dialog's members, and DoDataExchange moves them between
 * the members, the controls and, for user-defined tools, the tool itself. A typical handler reads
 * the controls back, changes the tool, then calls Refresh or RefreshList to show the result.
 * Records refer to a tool by name, so renaming, copying or deleting a tool changes m_cutParams as
 * well. The borrowed pointers must be set before the dialog is initialised.
 */
#include "dialogs/setup/RegToolDlg.h"

#include <memory>
#include <new>

#include "core/AppContext.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/LibraryEdit.h"
#include "dialogs/setup/LibraryNames.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/MaterialLib.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kUserBitmap = 298;
constexpr unsigned kBuiltInBitmap = 300;
// Given to tools made by New and by Copy alike, so this id does not tell them apart; the names,
// checked with IsTaken, do.
constexpr int kNewToolId = 9999;
// The size a new tool starts with, and the size OnTypeChange goes back to when the type changes.
constexpr double kNewToolDiameter = 6.0;

struct TypeEntry {
    int type;
    unsigned bitmap;  // the tool's picture
};
// Serves both the type list and the picture. The list keeps the type as item data, so the order
// here is only the order on screen and may be changed freely.
const TypeEntry kTypes[] = {
    {TOOL_SQUARE, 320}, {TOOL_BALL, 321}, {TOOL_RADIUS, 322}, {TOOL_CONICAL, 323}, {TOOL_DRILL, 324}};

// The type's name as a built-in tool shows it; the oval is shown as conical.
std::string TypeName(int type) {
    // A type without a text id gives an empty name instead of a lookup of string 0.
    const unsigned id = CToolLib::TypeTextId(type == TOOL_OVAL ? TOOL_CONICAL : type);
    return id ? LoadString(id) : std::string();
}

}  // namespace

// The flag makes later calls return at once, so each constructor may call this without registering
// the template twice.
void RegisterRegToolTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_REG_TOOL;
    t.caption = "Add/Remove Tool";
    t.cx = 340;
    t.cy = 252;
    t.controls = {
        {IDC_TOOL_LIST, ControlKind::ListBox, 0, "", 7, 7, 120, 216, CS_GROUP},
        {IDC_STATIC, ControlKind::Static, 0, "Tool &Name:", 134, 9, 70, 8, 0},
        {IDC_TOOL_NAME, ControlKind::Edit, 0, "", 208, 7, 125, 13, 0},
        {IDC_TOOL_PICTURE, ControlKind::Picture, 0, "", 134, 24, 60, 60, 0},
        {1375, ControlKind::Static, 0, "Tool Type:", 200, 27, 60, 8, 0},
        {IDC_TOOL_TYPE, ControlKind::ComboBox, 0, "", 263, 25, 70, 14, CS_GROUP},
        // Built-in tools show their type and material as text in place of
        // the disabled lists.
        {IDC_TOOL_TYPE_TEXT, ControlKind::Edit, 0, "", 263, 25, 70, 13, CS_READONLY | CS_HIDDEN},
        {1376, ControlKind::Static, 0, "Tool Material:", 200, 45, 60, 8, 0},
        {IDC_TOOL_MATERIAL, ControlKind::ComboBox, 0, "", 263, 43, 70, 14, CS_GROUP},
        {IDC_TOOL_MATERIAL_TEXT, ControlKind::Edit, 0, "", 263, 43, 70, 13, CS_READONLY | CS_HIDDEN},
        {IDC_TOOL_DIAMETER_LABEL, ControlKind::Static, 0, "Flute Diameter [d]:", 134, 92, 80, 8, 0},
        {IDC_TOOL_DIAMETER, ControlKind::Edit, 0, "", 218, 90, 60, 13, 0},
        {IDC_TOOL_DIAMETER_UNIT, ControlKind::Static, 0, "mm", 283, 92, 30, 8, 0},
        {IDC_TOOL_RADIUS_LABEL, ControlKind::Static, 0, "Corner Radius [r]:", 134, 108, 80, 8, 0},
        {IDC_TOOL_RADIUS, ControlKind::Edit, 0, "", 218, 106, 60, 13, 0},
        {IDC_TOOL_RADIUS_UNIT, ControlKind::Static, 0, "mm", 283, 108, 30, 8, 0},
        {IDC_TOOL_WIDTH_LABEL, ControlKind::Static, 0, "Blade Width [w]:", 134, 124, 80, 8, 0},
        {IDC_TOOL_WIDTH, ControlKind::Edit, 0, "", 218, 122, 60, 13, 0},
        {IDC_TOOL_WIDTH_UNIT, ControlKind::Static, 0, "mm", 283, 124, 30, 8, 0},
        {IDC_TOOL_ANGLE_LABEL, ControlKind::Static, 0, "Blade Angle[a] :", 134, 140, 80, 8, 0},
        {IDC_TOOL_ANGLE, ControlKind::Edit, 0, "", 218, 138, 60, 13, 0},
        {IDC_TOOL_ANGLE_UNIT, ControlKind::Static, 0, "deg.", 283, 140, 30, 8, 0},
        {IDC_TOOL_OFFSET_LABEL, ControlKind::Static, 0, "Tool-length offset No.:", 134, 156, 80, 8,
         CS_HIDDEN | CS_DISABLED},
        {IDC_TOOL_OFFSET, ControlKind::ComboBox, 0, "", 218, 154, 60, 14, CS_GROUP | CS_HIDDEN | CS_DISABLED},
        {IDC_STATIC, ControlKind::Static, 0, "Materials with set cutting parameters:", 134, 172, 199, 8, 0},
        // Tall enough for the toolkit's least scroll bar once the list of
        // a real library needs one.
        {IDC_TOOL_MATERIALS, ControlKind::ListBox, 0, "", 134, 182, 199, 45, 0},
        {IDC_TOOL_NEW, ControlKind::Button, 0, "New", 7, 231, 38, 14, CS_GROUP},
        {IDC_TOOL_COPY, ControlKind::Button, 0, "Copy", 48, 231, 38, 14, 0},
        {IDC_TOOL_DELETE, ControlKind::Button, 0, "Delete", 89, 231, 38, 14, 0},
        {IDC_LIB_CUTPARAMS, ControlKind::Button, 0, "Cutting Parameters...", 134, 231, 85, 14, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 226, 231, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 283, 231, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

// The template has to be registered before the window is created from IDD_REG_TOOL, so the
// constructor does it. The handlers capture this and run only on notifications from the controls.
CRegToolDlg::CRegToolDlg(CWnd* parent) : CPropertyPageDlg(IDD_REG_TOOL, 0) {
    SetParentWnd(parent);
    RegisterRegToolTemplate();
    MapCommand(IDC_TOOL_LIST, LBN_SELCHANGE, [this] { OnSelectTool(); });
    MapCommand(IDC_TOOL_NAME, EN_KILLFOCUS, [this] { OnRename(); });
    MapCommand(IDC_TOOL_TYPE, CBN_SELCHANGE, [this] { OnTypeChange(); });
    MapCommand(IDC_TOOL_MATERIAL, CBN_SELCHANGE, [this] { OnMaterialChange(); });
    MapCommand(IDC_TOOL_OFFSET, CBN_SELCHANGE, [this] { OnOffsetChange(); });
    // The four number fields share one handler because an exchange reads and checks all of them
    // together, whichever one lost the focus.
    for (int id : {IDC_TOOL_DIAMETER, IDC_TOOL_RADIUS, IDC_TOOL_WIDTH, IDC_TOOL_ANGLE})
        MapCommand(id, EN_KILLFOCUS, [this] { OnKillFocusNumber(); });
    MapCommand(IDC_TOOL_NEW, BN_CLICKED, [this] { OnNew(); });
    MapCommand(IDC_TOOL_COPY, BN_CLICKED, [this] { OnCopy(); });
    MapCommand(IDC_TOOL_DELETE, BN_CLICKED, [this] { OnDelete(); });
    MapCommand(IDC_LIB_CUTPARAMS, BN_CLICKED, [this] { OnCutParams(); });
}

// Both arrays own their elements here, so the references from GetTools and GetCutParams, and the
// pointer from GetCurrent, end with the dialog. The caller has to take what it needs before that.
CRegToolDlg::~CRegToolDlg() {
    DeleteAllLibs(m_tools);
    DeleteAllLibs(m_cutParams);
}

void CRegToolDlg::SetTools(const CToolLibArray& tools) {
    m_tools.Copy(tools);
}

void CRegToolDlg::SetCutParams(const CCutParamLibArray& cutParams) {
    m_cutParams.Copy(cutParams);
}

// Records are looked up by spindle, material name and tool name. This supplies the first part of
// that key, or 0 when no option is set.
int CRegToolDlg::SpindleId() const {
    return m_option ? m_option->m_spindleId : 0;
}

// Offset numbers matter only with an automatic tool changer and NC code; either one alone keeps
// the field disabled.
int CRegToolDlg::OffsetShown() const {
    return m_option && m_option->m_hasAtc == 1 && m_option->m_commandMode == CMDMODE_NC;
}

// The current tool counts too, so a caller must first rule out that the name is simply unchanged,
// as OnRename does.
int CRegToolDlg::IsTaken(const std::string& name) const {
    return m_tools.FindByName(name) != nullptr;
}

// Returns the item data of the selected entry, not its index. Without a host or a selection the
// result is 0.
int CRegToolDlg::SelectedData(int id) const {
    IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(id) : -1;
    return index < 0 ? 0 : static_cast<int>(host->GetItemData(id, index));
}

// The order matters: the lists are filled before ShowToolInfo selects in them, and the limits and
// decimals are set before the first exchange that uses them.
int CRegToolDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    // Without a machine or an option m_current stays null, so the exchange stops after the base
    // class's part and the page shows no tool.
    if (!m_machine || !m_option)
        return 0;
    const tagSPINDLESPEC* spindle = m_machine->FindSpindle(m_option->m_spindleId);
    // Without its spindle unit there is no largest diameter to check tools
    // against: refused rather than guessed.
    if (m_tools.GetSize() == 0 || !spindle) {
        // An empty tool list closes the dialog silently; the message is only for the case where
        // tools exist but the spindle named by the option is not found.
        if (!spindle && m_tools.GetSize() > 0)
            ShowMessage(IDS_NO_SPINDLE_UNIT, MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return 0;
    }
    IControlHost& host = *GetHost();
    m_list.Attach(this, IDC_TOOL_LIST);
    // The dialog opens on the last tool of the list. The check above has made sure that the list
    // is not empty.
    m_current = m_tools[m_tools.GetUpperBound()];
    FillToolList();
    host.ResetContent(IDC_TOOL_TYPE);
    for (const TypeEntry& entry : kTypes)
        host.SetItemData(IDC_TOOL_TYPE, host.AddString(IDC_TOOL_TYPE, TypeName(entry.type)), entry.type);
    host.SetCurSel(IDC_TOOL_TYPE, 0);
    host.ResetContent(IDC_TOOL_MATERIAL);
    for (int material : {TOOLMAT_HSS, TOOLMAT_CARBIDE})
        host.SetItemData(IDC_TOOL_MATERIAL,
                         host.AddString(IDC_TOOL_MATERIAL, LoadString(CToolLib::MaterialTextId(material))),
                         material);
    host.SetCurSel(IDC_TOOL_MATERIAL, 0);
    host.ResetContent(IDC_TOOL_OFFSET);
    for (int number = 1; number <= m_lenOffsetCount; ++number)
        host.SetItemData(IDC_TOOL_OFFSET, host.AddString(IDC_TOOL_OFFSET, FormatC("%d", number)), number);
    // With m_lenOffsetCount at 0 the list is empty and index 0 would not exist, so -1 leaves
    // nothing selected.
    host.SetCurSel(IDC_TOOL_OFFSET, host.GetCount(IDC_TOOL_OFFSET) > 0 ? 0 : -1);
    // NC code, and with it the offsets, only with the Japanese resources.
    const CAppContext* context = GetAppContext();
    const int showOffset = context && context->IsJapanese() && OffsetShown();
    ShowDlgItem(IDC_TOOL_OFFSET_LABEL, showOffset);
    ShowDlgItem(IDC_TOOL_OFFSET, showOffset);
    const std::string unit = LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    for (int id : {IDC_TOOL_DIAMETER_UNIT, IDC_TOOL_RADIUS_UNIT, IDC_TOOL_WIDTH_UNIT})
        SetDlgItemText(id, unit);
    // The order must match m_edits: index 3 is the angle, which has one decimal in either unit,
    // while the three lengths follow the unit's own number of decimals.
    const int ids[4] = {IDC_TOOL_DIAMETER, IDC_TOOL_RADIUS, IDC_TOOL_WIDTH, IDC_TOOL_ANGLE};
    for (int i = 0; i < 4; ++i) {
        m_edits[i].SubclassDlgItem(ids[i], this);
        m_edits[i].SetDecimals(i == 3 ? 1 : LengthDecimals());
    }
    ShowToolInfo();
    // Must come before UpdateData(0), because DoDataExchange uses it as the upper limit of the
    // diameter; until now it held only its default.
    m_maxDiameter = spindle->maxDiameter;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

// Rebuilds the list from m_tools and selects m_current again. When m_current is null or not found,
// the first row is selected.
void CRegToolDlg::FillToolList() {
    m_list.ResetContent();
    int selected = 0;
    for (int i = 0; i < m_tools.GetSize(); ++i) {
        const CToolLib* tool = m_tools[i];
        if (!tool)
            continue;
        const int index = m_list.AddItem(tool->GetName().c_str(), GetSysColor(COLOR_WINDOWTEXT),
                                         tool->IsUserDefined() ? kUserBitmap : kBuiltInBitmap);
        if (m_current && tool == m_current && index >= 0)
            selected = index;
    }
    // The name field may still show the name of the entry that was current
    // before: losing the focus now is no rename.
    m_refilling = 1;
    GotoDlgCtrl(IDC_TOOL_LIST);
    m_refilling = 0;
    // Selected only after all rows are in, since ResetContent has dropped the earlier selection.
    m_list.SetCurSel(selected);
}

// Loads the current tool in two ways: the four numbers go only into members and appear with the
// next UpdateData(0), while the material list and the offset selection are written straight to the
// controls.
void CRegToolDlg::ShowToolInfo() {
    if (!m_current)
        return;
    m_diameter = m_current->m_diameter;
    m_cornerRadius = m_current->m_cornerRadius;
    m_bladeWidth = m_current->m_bladeWidth;
    m_bladeAngle = m_current->m_bladeAngle;
    IControlHost* host = GetHost();
    if (!host)
        return;
    // One material a line, in a list that scrolls: a library may hold more
    // materials than the dialog has room for.
    host->ResetContent(IDC_TOOL_MATERIALS);
    for (int i = 0; m_materials && i < m_materials->GetSize(); ++i) {
        const CMaterialLib* material = m_materials->GetAt(i);
        if (material && m_cutParams.Find(SpindleId(), material->GetName(), m_current->GetName()))
            host->AddString(IDC_TOOL_MATERIALS, material->GetName());
    }
    // A number that is not in the list, such as 120 with only 100 offsets, falls back to the first
    // entry on screen; the tool's own number is not changed here.
    int selected = 0;
    for (int i = 0; i < host->GetCount(IDC_TOOL_OFFSET); ++i)
        if (host->GetItemData(IDC_TOOL_OFFSET, i) == m_current->m_lenOffsetNumber)
            selected = i;
    host->SetCurSel(IDC_TOOL_OFFSET, host->GetCount(IDC_TOOL_OFFSET) > 0 ? selected : -1);
}

// Edits get a control id only when subclassed in OnInitDialog, so the test lets this run before
// that point.
void CRegToolDlg::ReformatEdits() {
    for (CMathEdit& edit : m_edits)
        if (edit.GetDlgCtrlID())
            edit.ReformatNumber();
}

// Runs in both directions. The shared part handles the four numbers; after it, saving copies them
// into a user-defined tool and returns, while loading goes on to set up every control that depends
// on the tool's type and owner.
void CRegToolDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    if (!m_current)
        return;
    const int conical = m_current->m_type == TOOL_CONICAL;
    DDX_Length(pDX, IDC_TOOL_DIAMETER, m_diameter);
    DDV_LengthRange(pDX, m_diameter, 0.1, m_maxDiameter);
    DDX_Length(pDX, IDC_TOOL_RADIUS, m_cornerRadius);
    DDV_LengthRange(pDX, m_cornerRadius, 0.0, 5.0);
    DDX_Length(pDX, IDC_TOOL_WIDTH, m_bladeWidth);
    // A conical blade must stay at least 0.1 narrower than the diameter: with a diameter of 6.0
    // the width may run from 0.01 to 5.9. Other types get a narrow range that includes 0, the
    // value OnTypeChange gives them. The diameter has to be read first, as the limit uses it.
    if (conical)
        DDV_LengthRange(pDX, m_bladeWidth, 0.01, m_diameter - 0.1);
    else
        DDV_LengthRange(pDX, m_bladeWidth, 0.0, 1.0);
    DDX_Real(pDX, IDC_TOOL_ANGLE, m_bladeAngle, 1);
    if (conical)
        DDV_RealRange(pDX, m_bladeAngle, 1.0, 50.0, 1);
    else
        DDV_RealRange(pDX, m_bladeAngle, 0.0, 1.0, 1);

    // The tool is written only below the range checks, so they come between what was typed and the
    // library.
    const int user = m_current->IsUserDefined();
    if (pDX->m_bSaveAndValidate) {
        // Built-in tools are never changed.
        if (user) {
            m_current->m_diameter = m_diameter;
            m_current->m_cornerRadius = m_cornerRadius;
            m_current->m_bladeWidth = m_bladeWidth;
            m_current->m_bladeAngle = m_bladeAngle;
        }
        return;
    }
    IControlHost& host = *GetHost();
    SetDlgItemText(IDC_TOOL_NAME, m_current->GetName());
    host.SetReadOnly(IDC_TOOL_NAME, !user);
    // A disabled list cannot show an edit on top of it in every toolkit:
    // built-in tools show a read-only text in its place instead.
    const struct {
        int list, text, value;
        std::string name;
    } choices[] = {
        {IDC_TOOL_TYPE, IDC_TOOL_TYPE_TEXT, m_current->m_type, TypeName(m_current->m_type)},
        {IDC_TOOL_MATERIAL, IDC_TOOL_MATERIAL_TEXT, m_current->m_material,
         CToolLib::MaterialTextId(m_current->m_material)
             ? LoadString(CToolLib::MaterialTextId(m_current->m_material))
             : std::string()},
    };
    // For a user-defined tool the entry is found by item data and selected. For a built-in tool
    // the list is hidden, so its selection is left alone and the text field carries the name.
    for (const auto& choice : choices) {
        if (user)
            for (int i = 0; i < host.GetCount(choice.list); ++i)
                if (host.GetItemData(choice.list, i) == choice.value)
                    host.SetCurSel(choice.list, i);
        SetDlgItemText(choice.text, choice.name);
        ShowDlgItem(choice.list, user);
        EnableDlgItem(choice.list, user);
        ShowDlgItem(choice.text, !user);
    }
    SetDlgItemText(IDC_TOOL_DIAMETER_LABEL,
                   LoadString(conical ? IDS_TOOL_DIAMETER_LABEL : IDS_FLUTE_DIAMETER_LABEL));
    for (int id : {IDC_TOOL_DIAMETER, IDC_TOOL_RADIUS, IDC_TOOL_WIDTH, IDC_TOOL_ANGLE})
        host.SetReadOnly(id, !user);
    // The corner radius can be edited only for the radius type, and the blade width and angle only
    // for the conical type. Enabling is separate from read-only, which depends on who defined the
    // tool.
    const int radius = m_current->m_type == TOOL_RADIUS;
    for (int id : {IDC_TOOL_RADIUS_LABEL, IDC_TOOL_RADIUS, IDC_TOOL_RADIUS_UNIT})
        EnableDlgItem(id, radius);
    for (int id : {IDC_TOOL_WIDTH_LABEL, IDC_TOOL_WIDTH, IDC_TOOL_WIDTH_UNIT, IDC_TOOL_ANGLE_LABEL,
                   IDC_TOOL_ANGLE, IDC_TOOL_ANGLE_UNIT})
        EnableDlgItem(id, conical);
    EnableDlgItem(IDC_TOOL_OFFSET_LABEL, OffsetShown());
    EnableDlgItem(IDC_TOOL_OFFSET, OffsetShown());
    for (const TypeEntry& entry : kTypes)
        if (entry.type == m_current->m_type)
            host.SetPicture(IDC_TOOL_PICTURE, entry.bitmap);
    EnableDlgItem(IDC_TOOL_DELETE, user);
}

// Works on records of the current spindle only. Built-in tools and drills are left out, and
// nothing happens without a material list. Returns 1 when an interval was changed, so that callers
// can tell the user.
int CRegToolDlg::ApplyIntervalRule(const CToolLib& tool) {
    if (!tool.IsUserDefined() || tool.m_type == TOOL_DRILL || !m_materials)
        return 0;
    int changed = 0;
    for (int i = 0; i < m_materials->GetSize(); ++i) {
        const CMaterialLib* material = m_materials->GetAt(i);
        CCutParamLib* record =
            material ? m_cutParams.Find(SpindleId(), material->GetName(), tool.GetName()) : nullptr;
        if (!record)
            continue;
        for (int k = CCutParamLib::kSurface; k <= CCutParamLib::kFinish; ++k)
            if (IsGreaterTol(record->m_params[k].interval, tool.m_diameter)) {
                // A diameter of 6.0 with an interval of 7.0 gives 6.0 * 0.5 * 1.2 = 3.6, while an
                // interval of 5.0 stays, as it does not exceed 6.0. The result lies below the
                // diameter, so a second run finds nothing more to change.
                record->m_params[k].interval = tool.m_diameter * 0.5 * 1.2;
                changed = 1;
            }
    }
    return changed;
}

// The exchange writes the plain values first; the reformatting then works on that text, so the two
// calls cannot be swapped.
void CRegToolDlg::Refresh() {
    UpdateData(0);
    ReformatEdits();
}

// For changes to the set of tools or to m_current. ShowToolInfo comes before Refresh because
// Refresh shows the members that ShowToolInfo loads.
void CRegToolDlg::RefreshList() {
    ShowToolInfo();
    FillToolList();
    Refresh();
}

// The values typed so far belong to the tool that is still current, so they are read before
// m_current moves. ShowToolInfo then replaces the members, which also drops a value that was
// refused.
void CRegToolDlg::OnSelectTool() {
    UpdateData(1);  // a refused value is reported; the choice still goes on
    const int index = m_list.GetCurSel();
    if (index >= 0 && index < m_tools.GetSize())
        m_current = m_tools[index];
    ShowToolInfo();
    Refresh();
}

void CRegToolDlg::OnRename() {
    if (m_refilling)
        return;
    // Leaving the dialog also takes the focus from the name field; m_cancel keeps that from
    // counting as a rename. Built-in names are fixed.
    if (m_cancel || !m_current || !m_current->IsUserDefined())
        return;
    // Keeps numbers that were typed but not yet stored, since Refresh writes all fields again. The
    // name is not part of the exchange and is read separately below.
    UpdateData(1);
    const std::string old = m_current->GetName();
    const std::string name = GetDlgItemText(IDC_TOOL_NAME);
    // Has to come before IsTaken, which would find the tool itself under its unchanged name.
    if (name == old)
        return;
    const unsigned refused = IsTaken(name) ? IDS_TOOL_NAME_TAKEN : CheckLibraryName(name);
    if (refused) {
        ShowMessage(refused, MB_OK | MB_ICONEXCLAMATION);
        SetDlgItemText(IDC_TOOL_NAME, old);
        Refresh();
        return;
    }
    // Records are tied to the tool by this name. If only one side were renamed, Find would no
    // longer match the tool with its parameters.
    RenameInCutParams(m_cutParams, &CCutParamLib::m_toolName, old, name);
    SetTextField(m_current->m_name, sizeof m_current->m_name, name);
    FillToolList();
    Refresh();
}

// Changes the type of a user-defined tool and resets its sizes to values that fit the new type.
// Crossing between drill and any other type also costs the tool its records, after a question.
void CRegToolDlg::OnTypeChange() {
    if (!m_current || !m_current->IsUserDefined())
        return;
    const int type = SelectedData(IDC_TOOL_TYPE);
    const int old = m_current->m_type;
    if (type == old)
        return;
    // Conditions of an end mill mean nothing for a drill and the reverse.
    if ((type == TOOL_DRILL) != (old == TOOL_DRILL) && m_materials) {
        // Set once the user has agreed, so the question comes at the first record found and not
        // again. Nothing has been removed by then, so refusing leaves every record in place.
        int asked = 0;
        for (int i = 0; i < m_materials->GetSize(); ++i) {
            const CMaterialLib* material = m_materials->GetAt(i);
            if (!material || !m_cutParams.Find(SpindleId(), material->GetName(), m_current->GetName()))
                continue;
            if (!asked && ShowMessage(IDS_DRILL_TYPE_CHANGE, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                Refresh();  // the old type selected again
                return;
            }
            asked = 1;
            m_cutParams.Remove(SpindleId(), material->GetName(), m_current->GetName());
        }
    }
    // Sizes of the old type could lie outside the ranges of the new one. Going from conical to
    // square, for example, sets the angle from 30.0 to 0.0, because other types allow at most 1.0.
    m_current->m_type = type;
    m_current->m_material = TOOLMAT_HSS;
    m_current->m_diameter = kNewToolDiameter;
    m_current->m_cornerRadius = type == TOOL_RADIUS ? 0.5 : 0.0;
    m_current->m_bladeWidth = type == TOOL_CONICAL ? 0.2 : 0.0;
    m_current->m_bladeAngle = type == TOOL_CONICAL ? 30.0 : 0.0;
    // Brings the new sizes into the members before Refresh shows them; Refresh alone would put the
    // old numbers back on screen.
    ShowToolInfo();
    Refresh();
}

void CRegToolDlg::OnMaterialChange() {
    const int material = SelectedData(IDC_TOOL_MATERIAL);
    if (m_current && m_current->IsUserDefined() && material != m_current->m_material)
        m_current->m_material = material;
    Refresh();
}

void CRegToolDlg::OnOffsetChange() {
    const int number = SelectedData(IDC_TOOL_OFFSET);
    if (m_current && m_current->IsUserDefined() && number != m_current->m_lenOffsetNumber)
        m_current->m_lenOffsetNumber = number;
    Refresh();
}

// After a successful read the fields are written again in their set number of decimals. After a
// refused one they are left as typed, so that the user can correct them.
void CRegToolDlg::OnKillFocusNumber() {
    if (m_cancel)
        return;
    if (UpdateData(1))
        Refresh();
}

// Unlike Copy and Delete, New stops when a field is refused, and the current tool stays selected
// for correction.
void CRegToolDlg::OnNew() {
    if (!UpdateData(1))
        return;
    try {
        auto tool = std::make_unique<CToolLib>();
        // The name is settled before the tool joins m_tools, so the check for taken names sees
        // only the other tools.
        const std::string name =
            NewLibraryName(LoadString(IDS_NEW_TOOL), [this](const std::string& n) { return IsTaken(n); });
        tool->m_toolId = kNewToolId;
        SetTextField(tool->m_name, sizeof tool->m_name, name);
        tool->m_type = TOOL_SQUARE;
        tool->m_material = TOOLMAT_HSS;
        tool->m_diameter = kNewToolDiameter;
        tool->m_lenOffsetNumber = 1;
        m_current = tool.get();
        m_tools.Add(tool.release());
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
    RefreshList();
}

// Adds a copy of the current tool under a new name, together with copies of its records for the
// current spindle. A refused field does not stop it: the copy is made from the values stored in
// the tool.
void CRegToolDlg::OnCopy() {
    UpdateData(1);
    if (!m_current)
        return;
    try {
        const std::string source = m_current->GetName();
        auto copy = std::make_unique<CToolLib>();
        copy->CopyFrom(*m_current);
        const std::string name = CopyLibraryName(LoadString(IDS_COPY_OF), source,
                                                 [this](const std::string& n) { return IsTaken(n); });
        SetTextField(copy->m_name, sizeof copy->m_name, name);
        copy->m_toolId = kNewToolId;
        // A path taken over from the source would tie the copy to the file of another tool.
        copy->m_filePath.clear();
        // Walks the materials and not the records, so adding to m_cutParams inside the loop does
        // not disturb the walk. The lookup uses the source's name, since the copy has no records
        // yet.
        for (int i = 0; m_materials && i < m_materials->GetSize(); ++i) {
            const CMaterialLib* material = m_materials->GetAt(i);
            const CCutParamLib* record =
                material ? m_cutParams.Find(SpindleId(), material->GetName(), source) : nullptr;
            if (!record)
                continue;
            CCutParamLib added;
            added.CopyFrom(*record);
            added.m_toolId = kNewToolId;
            added.m_toolName = name;
            m_cutParams.AddCopy(added);
        }
        m_current = copy.get();
        m_tools.Add(copy.release());
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
    RefreshList();
}

void CRegToolDlg::OnDelete() {
    UpdateData(1);
    if (!m_current || !m_current->IsUserDefined())
        return;
    // Taken as a copy because the tool is gone after DeleteFromList. Its records go first, so none
    // is left behind under the name of a deleted tool.
    const std::string name = m_current->GetName();
    RemoveCutParams(m_cutParams, &CCutParamLib::m_toolName, name);
    // The old pointer is invalid from here on; the returned tool takes its place and RefreshList
    // shows it.
    m_current = DeleteFromList(m_tools, m_current);
    RefreshList();
}

// Opens the parameters dialog on this dialog's own arrays, so its edits land in the working
// copies. Intervals are corrected beforehand, so it starts with values that fit the diameter.
void CRegToolDlg::OnCutParams() {
    if (!m_current)
        return;
    if (ApplyIntervalRule(*m_current))
        ShowMessage(IDS_INTERVAL_CHANGED, MB_OK | MB_ICONINFORMATION);
    CRegCutParamDlg dlg;
    dlg.m_initialTool = m_current->GetName();
    dlg.m_machine = m_machine;
    dlg.m_spindleId = SpindleId();
    dlg.m_materials = m_materials;
    dlg.m_tools = &m_tools;
    dlg.m_cutParams = &m_cutParams;
    dlg.DoModal();
    // Records may have been added or removed in the other dialog, so the list of materials with
    // set parameters is built again, whatever way it was closed.
    ShowToolInfo();
    Refresh();
}

// Checks every tool and not just the current one, as any of them may have had its diameter changed
// since its records were made.
void CRegToolDlg::OnOK() {
    if (!UpdateData(1)) {
        Refresh();
        return;
    }
    // The results are joined with |= so that the rule runs for each tool; a logical or would stop
    // at the first change and leave the others uncorrected.
    int changed = 0;
    for (int i = 0; i < m_tools.GetSize(); ++i)
        if (m_tools[i])
            changed |= ApplyIntervalRule(*m_tools[i]);
    if (changed) {
        // The corrected values are shown; a second OK closes.
        ShowMessage(IDS_INTERVAL_CHANGED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CPropertyPageDlg::OnOK();
}
