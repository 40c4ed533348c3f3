/*
 * Adds, copies, renames and deletes user-defined materials together with the cutting records that
 * refer to them by name. It works on its own lists of materials and cutting parameters, which
 * SetMaterials and SetCutParams fill before the dialog opens and the destructor frees. m_current
 * points into the material list, and after a change the list box and the name field are filled
 * again from it. Because records are found by material name, each operation has to keep both lists
 * in step.
 */
#include "dialogs/setup/RegMaterialDlg.h"

#include <memory>
#include <new>

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/LibraryEdit.h"
#include "dialogs/setup/LibraryNames.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "geometry/GeoMemory.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/ToolLib.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kUserBitmap = 298;
constexpr unsigned kBuiltInBitmap = 300;
constexpr int kFirstMaterialId = 1;

}  // namespace

void RegisterRegMaterialTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_REG_MATERIAL;
    t.caption = "Add/Remove Material";
    t.cx = 300;
    t.cy = 190;
    t.controls = {
        {IDC_MAT_LIST, ControlKind::ListBox, 0, "", 7, 7, 130, 155, CS_GROUP},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Material &Name", 144, 7, 149, 32, 0},
        {IDC_MAT_NAME, ControlKind::Edit, 0, "", 151, 19, 135, 13, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Tools with set cutting parameters", 144, 45, 149, 8, 0},
        {IDC_MAT_TOOLS, ControlKind::Static, 0, "", 148, 58, 141, 66, 0},
        {IDC_MAT_NEW, ControlKind::Button, 0, "New", 144, 132, 45, 14, CS_GROUP},
        {IDC_MAT_COPY, ControlKind::Button, 0, "Copy", 196, 132, 45, 14, 0},
        {IDC_MAT_DELETE, ControlKind::Button, 0, "Delete", 248, 132, 45, 14, 0},
        {IDC_LIB_CUTPARAMS, ControlKind::Button, 0, "Cutting Parameters...", 144, 150, 149, 14, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 186, 170, 50, 14, CS_GROUP},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 243, 170, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

CRegMaterialDlg::CRegMaterialDlg(CWnd* parent) : CDialog(IDD_REG_MATERIAL, parent) {
    RegisterRegMaterialTemplate();
    MapCommand(IDC_MAT_LIST, LBN_SELCHANGE, [this] { OnSelectMaterial(); });
    // A rename takes effect when the name field loses the focus, so code that moves the focus
    // itself has to set m_refilling around it.
    MapCommand(IDC_MAT_NAME, EN_KILLFOCUS, [this] { OnRename(); });
    MapCommand(IDC_MAT_NEW, BN_CLICKED, [this] { OnNew(); });
    MapCommand(IDC_MAT_COPY, BN_CLICKED, [this] { OnCopy(); });
    MapCommand(IDC_MAT_DELETE, BN_CLICKED, [this] { OnDelete(); });
    MapCommand(IDC_LIB_CUTPARAMS, BN_CLICKED, [this] { OnCutParams(); });
}

// The lists hold plain pointers, so their objects are deleted here; the machine and the tool list
// are left alone.
CRegMaterialDlg::~CRegMaterialDlg() {
    DeleteAllLibs(m_materials);
    DeleteAllLibs(m_cutParams);
}

void CRegMaterialDlg::SetMaterials(const CMaterialLibArray& materials) {
    m_materials.Copy(materials);
}

void CRegMaterialDlg::SetCutParams(const CCutParamLibArray& cutParams) {
    m_cutParams.Copy(cutParams);
}

// Searches built-in and user-defined materials alike, so a new name can repeat neither.
int CRegMaterialDlg::IsTaken(const std::string& name) const {
    return m_materials.FindByName(name) != nullptr;
}

int CRegMaterialDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // An empty list closes the dialog at once, because the code below takes the last entry as the
    // current material.
    if (m_materials.GetSize() == 0) {
        EndDialog(IDCANCEL);
        return 0;
    }
    m_list.Attach(this, IDC_MAT_LIST);
    m_current = m_materials[m_materials.GetUpperBound()];
    ShowMaterialInfo();
    FillMaterialList();
    UpdateData(0);
    return 1;
}

// Rebuilds the list box and finds the current material again by its name, as the rows are new.
// Without a current material or a match, row 0 is selected.
void CRegMaterialDlg::FillMaterialList() {
    m_list.ResetContent();
    int selected = 0;
    for (int i = 0; i < m_materials.GetSize(); ++i) {
        const CMaterialLib* material = m_materials[i];
        if (!material)
            continue;
        const int index = m_list.AddItem(material->GetName().c_str(), GetSysColor(COLOR_WINDOWTEXT),
                                         material->IsUserDefined() ? kUserBitmap : kBuiltInBitmap);
        if (m_current && material->GetName() == m_current->GetName() && index >= 0 && selected == 0)
            selected = index;
    }
    // The name field may still show the name of the entry that was current
    // before: losing the focus now is no rename.
    m_refilling = 1;
    GotoDlgCtrl(IDC_MAT_LIST);
    m_refilling = 0;
    m_list.SetCurSel(selected);
}

// Sets m_name from the current material, so a name typed but not taken over is lost here. Each
// tool is looked up by name among the records of this spindle, and those found are listed one per
// line. Without a current material both texts come out empty.
void CRegMaterialDlg::ShowMaterialInfo() {
    m_name = m_current ? m_current->GetName() : std::string();
    std::string tools;
    for (int i = 0; m_current && m_tools && i < m_tools->GetSize(); ++i)
        if (const CToolLib* tool = m_tools->GetAt(i);
            tool && m_cutParams.Find(m_spindleId, m_name, tool->GetName()))
            tools += tool->GetName() + "\n";
    SetDlgItemText(IDC_MAT_TOOLS, tools);
}

void CRegMaterialDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAT_NAME, m_name);
    if (pDX->m_bSaveAndValidate || !m_current)
        return;
    // Built-in materials can be neither renamed nor deleted; OnRename and OnDelete test this again
    // for themselves.
    if (IControlHost* host = GetHost())
        host->SetReadOnly(IDC_MAT_NAME, !m_current->IsUserDefined());
    EnableDlgItem(IDC_MAT_DELETE, m_current->IsUserDefined());
}

// The order matters: m_name is set first, the list box is rebuilt next, and UpdateData then writes
// m_name to the field and sets the states for the current material.
void CRegMaterialDlg::Refresh() {
    ShowMaterialInfo();
    FillMaterialList();
    UpdateData(0);
}

void CRegMaterialDlg::OnSelectMaterial() {
    UpdateData(1);
    const int index = m_list.GetCurSel();
    // Without a valid row the current material stays as it was.
    if (index >= 0 && index < m_materials.GetSize()) {
        m_current = m_materials[index];
        ShowMaterialInfo();
    }
    UpdateData(0);
}

void CRegMaterialDlg::OnRename() {
    if (m_refilling)
        return;
    if (!m_current || !m_current->IsUserDefined())
        return;
    UpdateData(1);
    // A copy of the text, because SetTextField below overwrites the name it comes from.
    const std::string old = m_current->GetName();
    // Leaving the field without a change ends here; otherwise IsTaken would find the material
    // itself and refuse its own name.
    if (m_name == old)
        return;
    // The string id doubles as the result: 0 accepts the name, anything else is the message to
    // show. A name in use is tested first and gets its own message.
    unsigned refused = IsTaken(m_name) ? IDS_MATERIAL_NAME_TAKEN : CheckLibraryName(m_name);
    if (refused) {
        ShowMessage(refused, MB_OK | MB_ICONEXCLAMATION);
        m_name = old;
        UpdateData(0);
        return;
    }
    // The records are found by the old name, so they have to change together with the material or
    // they would no longer belong to it.
    RenameInCutParams(m_cutParams, &CCutParamLib::m_materialName, old, m_name);
    SetTextField(m_current->m_userName, sizeof m_current->m_userName, m_name);
    // The manager tells the project which materials changed.
    m_current->m_changed = 1;
    FillMaterialList();
    UpdateData(0);
}

// Gives a new material its record for one default tool. Nothing is added if that tool or the
// machine is missing.
void CRegMaterialDlg::AddDefaultRecord(const CMaterialLib& material, int toolId) {
    const CToolLib* tool = m_tools ? m_tools->FindById(toolId) : nullptr;
    if (!tool || !m_machine)
        return;
    CCutParamLib record;
    record.m_machineId = m_machine->m_machineId;
    record.m_spindleId = m_spindleId;
    // The user materials made here all share this id, so it is the name that tells their records
    // apart.
    record.m_materialId = CMaterialLib::kUserDefinedId;
    record.m_materialName = material.GetName();
    record.m_toolId = tool->m_toolId;
    record.m_toolName = tool->GetName();
    // Added whatever the search gives: the record's defaults otherwise.
    m_cutParams.FindCondition(record, *m_machine, m_materials, *m_tools);
    m_cutParams.AddCopy(record);
}

void CRegMaterialDlg::OnNew() {
    UpdateData(1);
    try {
        auto material = std::make_unique<CMaterialLib>();
        const std::string name =
            NewLibraryName(LoadString(IDS_NEW_MATERIAL), [this](const std::string& n) { return IsTaken(n); });
        material->m_materialId = CMaterialLib::kUserDefinedId;
        material->m_hardness = 1;
        material->m_nameStringId = 0;
        SetTextField(material->m_userName, sizeof material->m_userName, name);
        material->m_changed = 1;
        // release() empties the smart pointer, so the address is kept for the records and for
        // m_current.
        CMaterialLib* added = material.get();
        m_materials.Add(material.release());
        // Comes after the material was added, so that the list handed to FindCondition already
        // contains it.
        AddDefaultRecord(*added, CMachineInfo::kDefaultCuttingTool);
        AddDefaultRecord(*added, CMachineInfo::kDefaultDrillingTool);
        // Set last, so running out of memory on the way leaves the previous material current.
        m_current = added;
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
    Refresh();
}

// Copies the current material with its cutting records. Those of ordinary tools come from the
// material itself, those of the two default tools from the first material: with records for three
// ordinary tools, the copy gets five.
void CRegMaterialDlg::OnCopy() {
    UpdateData(1);
    if (!m_current)
        return;
    // A copy takes the default-tool conditions of the first material: they
    // must all be there before anything is added.
    const CMaterialLib* first = m_materials.FindById(kFirstMaterialId);
    const CToolLib* defaults[2] = {m_tools ? m_tools->FindById(CMachineInfo::kDefaultCuttingTool) : nullptr,
                                   m_tools ? m_tools->FindById(CMachineInfo::kDefaultDrillingTool) : nullptr};
    const CCutParamLib* defaultRecords[2] = {};
    for (int k = 0; k < 2; ++k)
        defaultRecords[k] = first && defaults[k]
                                ? m_cutParams.Find(m_spindleId, first->GetName(), defaults[k]->GetName())
                                : nullptr;
    if (!defaultRecords[0] || !defaultRecords[1]) {
        ShowMessage(IDS_MATERIAL_COPY_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    try {
        const std::string source = m_current->GetName();
        auto copy = std::make_unique<CMaterialLib>();
        copy->CopyFrom(*m_current);
        const std::string name = CopyLibraryName(LoadString(IDS_COPY_OF), source,
                                                 [this](const std::string& n) { return IsTaken(n); });
        SetTextField(copy->m_userName, sizeof copy->m_userName, name);
        copy->m_materialId = CMaterialLib::kUserDefinedId;
        // The copy would otherwise go on naming the file of its source.
        copy->m_filePath.clear();
        copy->m_changed = 1;
        // Records appended below: take the sources first, then add.
        CCutParamLibArray added;
        for (int i = 0; m_tools && i < m_tools->GetSize(); ++i) {
            const CToolLib* tool = m_tools->GetAt(i);
            // The default tools are left to the loop below; taking them here as well would give
            // the copy two records for each.
            if (!tool || tool->m_toolId == CMachineInfo::kDefaultCuttingTool ||
                tool->m_toolId == CMachineInfo::kDefaultDrillingTool)
                continue;
            if (const CCutParamLib* record = m_cutParams.Find(m_spindleId, source, tool->GetName()))
                added.AddCopy(*record);
        }
        for (int k = 0; k < 2; ++k) {
            added.AddCopy(*defaultRecords[k]);
            CCutParamLib* record = added[added.GetUpperBound()];
            record->m_spindleId = m_spindleId;
            record->m_toolId = defaults[k]->m_toolId;
            record->m_toolName = defaults[k]->GetName();
        }
        // The records still carry the id and name of their sources and have to be given those of
        // the copy before they join the list.
        for (int i = 0; i < added.GetSize(); ++i) {
            added[i]->m_materialId = CMaterialLib::kUserDefinedId;
            added[i]->m_materialName = name;
            m_cutParams.Add(added[i]);
        }
        // The same objects now belong to m_cutParams, so this list must let go of them without
        // deleting them.
        added.RemoveAll();
        // Has to be read before release() empties the smart pointer.
        m_current = copy.get();
        m_materials.Add(copy.release());
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
    }
    Refresh();
}

void CRegMaterialDlg::OnDelete() {
    UpdateData(1);
    if (!m_current || !m_current->IsUserDefined())
        return;
    const std::string name = m_current->GetName();
    // The records go with the material; left behind, they would be taken over by a later material
    // of the same name.
    RemoveCutParams(m_cutParams, &CCutParamLib::m_materialName, name);
    // The result replaces the pointer at once, since the deleted material must not be used again,
    // not even by Refresh.
    m_current = DeleteFromList(m_materials, m_current);
    Refresh();
}

void CRegMaterialDlg::OnCutParams() {
    if (!m_current)
        return;
    CRegCutParamDlg dlg;
    // Fixes the material in the dialog, while the tool stays open to choice because m_initialTool
    // is left empty.
    dlg.m_initialMaterial = m_current->GetName();
    dlg.m_machine = m_machine;
    dlg.m_spindleId = m_spindleId;
    dlg.m_materials = &m_materials;
    dlg.m_tools = m_tools;
    dlg.m_cutParams = &m_cutParams;
    dlg.DoModal();
    // The dialog works directly on m_cutParams, so a record registered or deleted there can change
    // the tools listed here, however it was closed.
    ShowMaterialInfo();
    UpdateData(0);
}
