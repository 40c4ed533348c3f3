// The library checks of a part's processes: after a machine change, a
// library edit, a change of the project's material or a load, every process
// is brought back to a tool and cutting parameters that exist for the
// current machine; stale tool paths are emptied and the user is told once.

#include <string>

#include "geometry/Tolerance.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineInfo.h"
#include "platform/Messages.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/LibraryCheckIds.h"
#include "project/ModelIds.h"
#include "project/NumberedName.h"
#include "project/ProjectIds.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "project/TakeChanged.h"

namespace {

// Tools of the previous program version have ids up to this one.
constexpr int32_t kLastOldToolId = CMachineInfo::kLastOldToolId;

bool HasRotaryUnit(const CMachineInfo* info) {
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    return option && option->m_hasRotary;
}

// The condition of the process's tool for the material, and a fresh path.
void Reload(CCutProc& proc, const std::string& material) {
    proc.LoadCutParam(material);
    proc.ResetToolPath();
}

// A listed tool in place of the process's one; 0 when there is none (the
// process then keeps its tool).
int TakeDefaultTool(CCutProc& proc, const std::string& material) {
    if (!proc.ChooseDefaultTool(material))
        return 0;
    Reload(proc, material);
    return 1;
}

// 1 when the machine that made the process's parameter record is of the
// current machine's series: its parameters then still suit the machine.
bool IsSameSeries(const CMachineInfo& info, const CCutProc& proc) {
    const CMachineLib* current = info.GetCurrentMachine();
    const CMachineLib* made = info.FindMachine(proc.m_cutParamRecord->m_machineId);
    return current && made && current->m_series == made->m_series;
}

// One message for a library check that does not run forced.
void ReportLibraryCheck(const std::string& material, int defaultTaken, int changed) {
    if (defaultTaken)
        ShowMessage(IDS_TOOL_UNREGISTERED, MB_OK | MB_ICONINFORMATION, {material});
    else if (changed)
        ShowMessage(IDS_PROC_CUTPARAM_RESET, MB_OK | MB_ICONINFORMATION);
}

// Gives proc the tool name and the names in its own records.
void RenameTool(CCutProc& proc, const std::string& name) {
    proc.m_toolName = name;
    SetTextField(proc.m_toolRecord->m_name, CToolLib::kNameSize, name);
    proc.m_cutParamRecord->m_toolName = name;
}

}  // namespace

int CDivPart::DeleteAllProcesses() {
    m_processes->DeleteAll();
    m_currentProcess = -1;
    return 1;
}

int CDivPart::CheckProcessTools(const std::string& material) {
    AdjustMargins();
    if (!BuildFrames())
        return 0;
    InitCutPosition();

    CMachineInfo* info = ProcMachineInfo();
    if (!info)
        return 1;
    const CMachineOption* option = info->GetCurrentOption();
    const bool rotaryUnit = HasRotaryUnit(info);
    if (rotaryUnit && m_currentSide != 7)
        SetCurrentSide(7);
    else if (!rotaryUnit && m_currentSide == 7)
        SetCurrentSide(1);
    // Setting Z0 by surfacing needs the QPL-1 output on flat work; roughing
    // from the workpiece top only means something for a workpiece held on
    // the rotary unit and cut from several sides.
    const bool keepSetZ0 = !(option && option->m_commandMode == CMDMODE_NC) && !rotaryUnit;
    const bool roughTop = rotaryUnit && m_surfaceCount != 1;
    const double maxDiameter = info->GetMaxToolDiameter();

    int changed = 0;
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (!proc)
            continue;
        const bool sameSeries = IsSameSeries(*info, *proc);
        if (IsGreaterTol(proc->m_toolRecord->m_diameter, maxDiameter)) {
            ShowMessage(IDS_TOOL_TOO_LARGE, MB_OK | MB_ICONINFORMATION, {proc->m_name, proc->m_toolName});
            TakeDefaultTool(*proc, material);
            changed = 1;
        } else if (proc->IsToolRegistered(material)) {
            if (sameSeries) {
                if (const CCutParamLib* record = info->FindCutParam(material, proc->m_toolName))
                    proc->SetCutParamRecord(*record);
            } else {
                Reload(*proc, material);
                changed = 1;
            }
        } else if (CCutParamLibArray* library = info->GetCutParams()) {
            // The process's own record becomes a record of this machine, so
            // that its tool is listed from now on. Parameters made on a
            // machine of the same series stay while the machine can run them.
            CCutParamLib record;
            record.CopyFrom(*proc->m_cutParamRecord);
            record.m_machineId = info->GetCurrentMachineId();
            if (option)
                record.m_spindleId = option->m_spindleId;
            info->FindCondition(record);
            library->AddCopy(record);
            proc->SetCutParamRecord(record);
            if (!sameSeries || !proc->IsCutParamInRange()) {
                Reload(*proc, material);
                changed = 1;
            }
        }
        if (auto* surf = dynamic_cast<CSurfProc*>(proc); surf && !keepSetZ0)
            changed |= TakeChanged(surf->m_setZ0, 0);
        if (auto* rough = dynamic_cast<CRoughProc*>(proc)) {
            if (!roughTop)
                changed |= TakeChanged(rough->m_cutFromTop, 0);
            else if (rough->m_partial == 0)
                changed |= TakeChanged(rough->m_cutFromTop, 1);
        }
    }
    if (FitProcessAreas() || changed)
        ShowMessage(IDS_PART_PROCESSES_CHANGED, MB_OK | MB_ICONINFORMATION);
    return 1;
}

int CDivPart::CheckListedTools(const std::string& material, int forced, int takeMarkedTools) {
    const CMachineInfo* info = ProcMachineInfo();
    int changed = 0;
    int defaultTaken = 0;
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (!proc)
            continue;
        if (!proc->IsToolRegistered(material)) {
            if (TakeDefaultTool(*proc, material))
                changed = defaultTaken = 1;
            continue;
        }
        if (forced) {
            Reload(*proc, material);
            changed = 1;
        }
        // The marks stay until the model has checked every part.
        const CToolLib* tool = takeMarkedTools && info ? info->FindTool(proc->m_toolName) : nullptr;
        if (tool && tool->m_changed) {
            proc->SetToolRecord(*tool);
            Reload(*proc, material);
            changed = 1;
        }
    }
    if (!forced)
        ReportLibraryCheck(material, defaultTaken, changed);
    return changed;
}

int CDivPart::OnMaterialLibraryChanged(const std::string& material, int forced) {
    return CheckListedTools(material, forced, 0);
}

int CDivPart::OnCutParamLibraryChanged(const std::string& material, int forced) {
    return CheckListedTools(material, forced, 0);
}

int CDivPart::OnToolLibraryChanged(const std::string& material, int forced) {
    return CheckListedTools(material, forced, 1);
}

int CDivPart::OnMaterialChanged(const std::string& material) {
    int defaultTaken = 0;
    for (int i = 0; i < m_processes->GetSize(); ++i) {
        CCutProc* proc = m_processes->GetAt(i);
        if (!proc)
            continue;
        if (proc->IsToolRegistered(material))
            Reload(*proc, material);
        else if (TakeDefaultTool(*proc, material))
            defaultTaken = 1;
    }
    ReportLibraryCheck(material, defaultTaken, m_processes->GetSize() > 0);
    return 1;
}

int CDivPart::SyncProcessLibraries(const std::string& material, int forced) {
    BuildFrames();
    CMachineInfo* info = ProcMachineInfo();
    if (!info)
        return 0;
    CToolLibArray& tools = info->GetTools();
    int changed = 0;
    int defaultTaken = 0;
    const int count = m_processes->GetSize();
    for (int k = 0; k < count; ++k) {
        CCutProc* proc = m_processes->GetAt(k);
        if (!proc)
            continue;

        // Tool numbers of the previous program version.
        if (proc->m_toolId <= kLastOldToolId) {
            const CToolLib* tool = info->FindToolByOldId(proc->m_toolId);
            if (tool && (tool->m_toolId != proc->m_toolId || tool->GetName() != proc->m_toolName)) {
                ShowMessage(IDS_OLD_TOOL_REPLACED, MB_OK | MB_ICONINFORMATION,
                            {proc->m_toolName, tool->GetName()});
                const int32_t oldId = proc->m_toolId;
                for (int j = k; j < count; ++j) {
                    CCutProc* later = m_processes->GetAt(j);
                    if (!later || later->m_toolId != oldId)
                        continue;
                    later->m_toolId = tool->m_toolId;
                    later->m_toolName = tool->GetName();
                    if (later->m_toolRecord->m_toolId != 0) {
                        later->SetToolRecord(*tool);
                        later->m_cutParamRecord->m_toolId = tool->m_toolId;
                        later->m_cutParamRecord->m_toolName = tool->GetName();
                    }
                }
                changed = 1;
            }
        }

        if (proc->m_toolRecord->m_toolId != 0) {
            const CToolLib* listed = tools.FindByName(proc->m_toolName);
            if (!listed) {
                ShowMessage(IDS_TOOL_REGISTERED, MB_OK | MB_ICONINFORMATION, {proc->m_toolName});
                tools.AddCopy(*proc->m_toolRecord);
            } else if (listed->IsUserDefined() && !listed->IsSameSpec(*proc->m_toolRecord)) {
                const std::string oldName = proc->m_toolName;
                const std::string newName = FirstFreeNumberedName(
                    oldName, CToolLib::kNameSize - 1,
                    [&tools](const std::string& name) { return tools.FindByName(name) != nullptr; });
                ShowMessage(IDS_TOOL_RENAMED, MB_OK | MB_ICONINFORMATION, {oldName, newName});
                for (int j = k; j < count; ++j) {
                    CCutProc* later = m_processes->GetAt(j);
                    if (later && later->m_toolName == oldName)
                        RenameTool(*later, newName);
                }
                tools.AddCopy(*proc->m_toolRecord);
                changed = 1;
            }
            if (proc->m_cutParamRecord->m_materialName != material)
                proc->m_cutParamRecord->m_materialName = material;
            if (!proc->IsToolRegistered(material))
                if (CCutParamLibArray* library = info->GetCutParams())
                    library->AddCopy(*proc->m_cutParamRecord);
        } else {
            // Older projects stored no records: the library's stand for them.
            if (!proc->IsToolRegistered(material)) {
                if (TakeDefaultTool(*proc, material))
                    defaultTaken = 1;
            } else if (forced) {
                Reload(*proc, material);
            }
            if (const CToolLib* tool = info->FindTool(proc->m_toolName))
                proc->SetToolRecord(*tool);
            if (const CCutParamLib* record = info->FindCutParam(material, proc->m_toolName))
                proc->SetCutParamRecord(*record);
            changed = 1;
        }
    }
    if (!forced && defaultTaken)
        ShowMessage(IDS_TOOL_UNREGISTERED, MB_OK | MB_ICONINFORMATION, {material});
    SetCurrentSide(HasRotaryUnit(info) ? 7 : 1);
    return changed;
}
