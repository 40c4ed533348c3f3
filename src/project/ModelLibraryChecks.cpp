// The model's side of fitting a project to the machine and the libraries:
// the workpiece material (checked, replaced or registered) and the part
// checks run on every part with the material's name.

#include <exception>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineInfo.h"
#include "platform/Messages.h"
#include "project/DivPart.h"
#include "project/LibraryCheckIds.h"
#include "project/Model.h"
#include "project/NumberedName.h"
#include "project/ProjectErrors.h"

namespace {

// Null without a context or machine settings; callers then leave the libraries and the model's
// material alone.
CMachineInfo* LibraryManager() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

// Puts the material into the application settings, which are separate from the project; does
// nothing without a context.
void RememberMaterial(int32_t id, const std::string& name) {
    if (CAppContext* context = GetAppContext()) {
        context->Settings().Type = id;
        context->Settings().Name = name;
    }
}

// Default tools by kind: cutting, then drilling.
constexpr int kDefaultToolKinds[] = {0, 1};

}  // namespace

// Stops at the first part that fails; the parts before it have already lost their processes.
int CModel::DeleteAllProcesses() {
    for (int i = 0; i < GetPartCount(); ++i)
        if (CDivPart* part = GetPart(i); part && !part->DeleteAllProcesses())
            return 0;
    return 1;
}

// Changes only the model's own record. m_materialId and m_materialName are separate fields that
// the caller has to keep in line with it.
void CModel::SetMaterialRecord(const CMaterialLib& record) {
    m_material->CopyFrom(record);
}

// Looks only at the materials GetMaterialsWithCutParam lists, so being in the material library is
// not enough. The id is tried first, then the name, which means a material of the same name under
// another id still counts.
int CModel::IsMaterialRegistered() const {
    const CMachineInfo* info = LibraryManager();
    if (!info)
        return 0;
    std::vector<CMaterialLib*> listed;
    info->GetMaterialsWithCutParam(listed, nullptr);
    // Every user-defined material has the same id in memory: only its name
    // tells whether it is the model's.
    if (m_materialId != CMaterialLib::kUserDefinedId)
        for (const CMaterialLib* material : listed)
            if (material->m_materialId == m_materialId)
                return 1;
    for (const CMaterialLib* material : listed)
        if (material->GetName() == m_materialName)
            return 1;
    return 0;
}

// Tries three choices in turn: a listed material that is not user-defined and has the same
// hardness, then the library's material with id 1, then the first one listed. If all fail, the
// model keeps its material.
void CModel::ChooseRegisteredMaterial() {
    CMachineInfo* info = LibraryManager();
    if (!info)
        return;
    std::vector<CMaterialLib*> listed;
    info->GetMaterialsWithCutParam(listed, nullptr);
    const CMaterialLib* chosen = nullptr;
    // Id 0 marks a record that was not in the loaded file, so its hardness says nothing and the
    // comparison is skipped.
    if (m_material->m_materialId != 0) {
        for (const CMaterialLib* material : listed)
            if (!material->IsUserDefined() && material->m_hardness == m_material->m_hardness) {
                chosen = material;
                break;
            }
    }
    // The model needs some material that processes find parameters for.
    if (!chosen)
        chosen = info->GetMaterials().FindById(1);
    if (!chosen && !listed.empty())
        chosen = listed.front();
    if (!chosen)
        return;
    // Id, name and record change together, as later lookups use the first two and hardness
    // comparisons use the record.
    m_materialId = chosen->m_materialId;
    m_materialName = chosen->GetName();
    SetMaterialRecord(*chosen);
    RememberMaterial(m_materialId, m_materialName);
}

int CModel::ReplaceUnregisteredMaterial() {
    if (IsMaterialRegistered())
        return 0;
    // Shown before the choice, while m_materialName still holds the name being replaced.
    ShowMessage(IDS_MATERIAL_REPLACED, MB_OK | MB_ICONINFORMATION, {m_materialName});
    ChooseRegisteredMaterial();
    return 1;
}

// Returns 1 if the material was replaced or a part's check reported something. The material comes
// first because the parts are checked against its final name. After an exception, what was found
// up to then is still returned.
int CModel::UpdateForMachine() {
    int result = 0;
    try {
        result = ReplaceUnregisteredMaterial();
        for (int i = 0; i < GetPartCount(); ++i)
            if (CDivPart* part = GetPart(i); part && part->CheckProcessTools(m_materialName))
                result = 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
    }
    return result;
}

// Runs one check on every part, without stopping at the first that reports something. A replaced
// material alone makes the result 1 and is passed to each part as forced. Exceptions go to the
// caller, unlike in UpdateForMachine.
int CModel::CheckParts(int (CDivPart::*check)(const std::string& material, int forced)) {
    const int replaced = ReplaceUnregisteredMaterial();
    int result = replaced;
    for (int i = 0; i < GetPartCount(); ++i)
        if (CDivPart* part = GetPart(i); part && (part->*check)(m_materialName, replaced))
            result = 1;
    return result;
}

int CModel::OnMaterialLibraryChanged() {
    return CheckParts(&CDivPart::OnMaterialLibraryChanged);
}

int CModel::OnCutParamLibraryChanged() {
    return CheckParts(&CDivPart::OnCutParamLibraryChanged);
}

int CModel::OnToolLibraryChanged() {
    const int result = CheckParts(&CDivPart::OnToolLibraryChanged);
    // Every part had to see the marks before they go.
    if (CMachineInfo* info = LibraryManager()) {
        CToolLibArray& tools = info->GetTools();
        for (int i = 0; i < tools.GetSize(); ++i)
            if (CToolLib* tool = tools.GetAt(i))
                tool->m_changed = 0;
    }
    return result;
}

// Adds the model's record to the material library and, for each default tool, a cutting parameter
// record. The second step matters because IsMaterialRegistered goes by materials with cutting
// parameters.
void CModel::RegisterMaterial() {
    CMachineInfo* info = LibraryManager();
    if (!info)
        return;
    info->GetMaterials().AddCopy(*m_material);
    const CMachineOption* option = info->GetCurrentOption();
    CCutParamLibArray* library = info->GetCutParams();
    for (int kind : kDefaultToolKinds) {
        const CToolLib* tool = info->GetDefaultTool(kind);
        // A missing tool skips just its own kind; without an option or a parameter library only
        // the material is added.
        if (!tool || !option || !library)
            continue;
        CCutParamLib record;
        record.m_machineId = info->GetCurrentMachineId();
        record.m_spindleId = option->m_spindleId;
        record.m_materialId = m_materialId;
        record.m_materialName = m_materialName;
        record.m_toolId = tool->m_toolId;
        record.m_toolName = tool->GetName();
        // The machine, spindle, material and tool fields have to be filled in before this call,
        // which works on that record.
        info->FindCondition(record);
        library->AddCopy(record);
    }
    RememberMaterial(m_material->m_materialId, m_material->GetName());
}

// Brings the model's material and the library together, then lets each part do the same for its
// processes. A stored record is added to the library if unknown there, or renamed and added if a
// user-defined material differs from it. Returns 1 when the project itself has changed.
int CModel::SyncMaterialLibrary() {
    CMachineInfo* info = LibraryManager();
    if (!info)
        return 0;
    int result = 0;
    int forced = 0;
    try {
        CMaterialLibArray& materials = info->GetMaterials();
        if (m_material->m_materialId != 0) {
            const CMaterialLib* found = materials.FindById(m_materialId);
            if (!found)
                found = materials.FindByName(m_materialName);
            // Here only the library gains something; the project stays as it was, so result
            // remains 0.
            if (!found) {
                ShowMessage(IDS_MATERIAL_REGISTERED, MB_OK | MB_ICONINFORMATION, {m_materialName});
                RegisterMaterial();
            } else if (found->IsUserDefined() && !found->IsSameAs(*m_material)) {
                const std::string oldName = m_materialName;
                const std::string newName = FirstFreeNumberedName(
                    oldName, CMaterialLib::kUserNameSize - 1,
                    [info](const std::string& name) { return info->FindMaterial(name) != nullptr; });
                ShowMessage(IDS_MATERIAL_RENAMED, MB_OK | MB_ICONINFORMATION, {oldName, newName});
                // The new name goes into both the model and its record before RegisterMaterial,
                // which copies the record and uses m_materialName for the cutting parameters.
                m_materialName = newName;
                SetTextField(m_material->m_userName, CMaterialLib::kUserNameSize, newName);
                RegisterMaterial();
                // The project now names its material differently: unsaved,
                // the next load would register it once more.
                result = 1;
            }
        } else {
            // An older file stored no record: the library's stands for it.
            const CMaterialLib* record = nullptr;
            // Checked first so that a material found in the library but without cutting parameters
            // is replaced rather than taken over.
            if (IsMaterialRegistered()) {
                record = materials.FindById(m_materialId);
                if (!record)
                    record = materials.FindByName(m_materialName);
            }
            if (record) {
                // The match may have come by name alone, so the id is taken from the library too.
                m_materialId = record->m_materialId;
                m_materialName = record->GetName();
                SetMaterialRecord(*record);
            } else {
                ShowMessage(IDS_MATERIAL_REPLACED, MB_OK | MB_ICONINFORMATION, {m_materialName});
                ChooseRegisteredMaterial();
                // Tells the parts that their material was replaced; a record merely taken over
                // from the library leaves this at 0.
                forced = 1;
            }
            result = 1;
        }
        // Runs in every case, even when the material needed nothing, and after m_materialName is
        // final.
        for (int i = 0; i < GetPartCount(); ++i)
            if (CDivPart* part = GetPart(i); part && part->SyncProcessLibraries(m_materialName, forced))
                result = 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
    }
    return result;
}
