// The project's machine settings kept in step with the library manager:
// taken from it after the user chose a machine, given to it after a load,
// and the library-change notifications handed to the model.

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "platform/Messages.h"
#include "project/LibraryCheckIds.h"
#include "project/Project.h"
#include "project/TakeChanged.h"

namespace {

CMachineOption* FindOption(const CMachineInfo& info, int machineId) {
    const CMachineOptArray* options = info.GetOptions();
    for (int i = 0; options && i < options->GetSize(); ++i)
        if (CMachineOption* option = options->GetAt(i); option && option->m_machineId == machineId)
            return option;
    return nullptr;
}

void ShowMachineChanged(const CMachineInfo& info) {
    const CMachineLib* machine = info.GetCurrentMachine();
    ShowMessage(IDS_MACHINE_CHANGED, MB_OK | MB_ICONINFORMATION,
                {machine ? machine->GetName() : std::string()});
}

}  // namespace

int CProject::TakeMachineSettings() {
    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    if (!info || !m_model)
        return 0;
    int changed = TakeChanged(m_machineId, info->GetCurrentMachineId());
    m_driverName = info->GetDriverName();
    const CMachineOption* option = info->GetCurrentOption();
    if (option) {
        m_commandMode = option->m_commandMode;
        changed |= TakeChanged(m_spindleId, option->m_spindleId);
        changed |= TakeChanged(m_rotaryId, option->m_rotaryId);
        m_atcId = option->m_atcId;
        m_stockerCount = option->m_stockCount;
    }
    const tagROTARYSPEC* rotary = option && option->m_hasRotary ? info->GetCurrentRotary() : nullptr;
    const int rotaryMode = rotary ? rotary->workCentering : 0;
    if (rotaryMode != m_model->GetRotaryMode()) {
        // The processes were made for the other kind of work. They go before
        // the model is divided again, so that refitting them neither asks
        // nor reports anything.
        m_model->DeleteAllProcesses();
        m_model->SetRotaryMode(rotaryMode);
        m_model->CenterOnRotaryAxis();
        m_model->Divide();
        m_model->UpdateForMachine();
        return 1;
    }
    if (!changed)
        return 0;
    return m_model->UpdateForMachine();
}

int CProject::ApplyMachineSettings() {
    CAppContext* context = GetAppContext();
    CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    if (!info || !m_model)
        return 0;
    // A machine, option or spindle this installation lacks cannot become
    // current: the libraries would be reloaded for nothing.
    const CMachineLib* machine = info->FindMachine(m_machineId);
    CMachineOption* option = FindOption(*info, m_machineId);
    if (!machine || !option || !machine->FindSpindle(m_spindleId))
        return FitToCurrentMachine(*info);

    CAppSettings& settings = context->Settings();
    if (info->GetCurrentMachineId() != m_machineId) {
        info->SetCurrentMachineId(m_machineId);
        settings.MachineType = m_machineId;
        ShowMachineChanged(*info);
    }
    // A project saved where no print queue was known names none: it takes
    // this computer's queue instead of leaving Cut without one.
    if (m_driverName.empty())
        m_driverName = info->GetDriverName();
    info->SetDriverName(m_driverName);
    settings.Driver = m_driverName;
    // NC code is offered only with the Japanese user interface.
    option->m_commandMode = context->IsJapanese() == 1 ? m_commandMode : CMDMODE_QPL1;
    option->m_spindleId = m_spindleId;
    option->m_hasRotary = m_rotaryId != 0 ? 1 : 0;
    option->m_rotaryId = m_rotaryId;
    option->m_hasAtc = m_atcId != 0 ? 1 : 0;
    option->m_atcId = m_atcId;
    option->m_stockCount = m_stockerCount;
    info->SaveAndReload();
    return m_model->SyncMaterialLibrary();
}

int CProject::FitToCurrentMachine(CMachineInfo& info) {
    if (info.GetCurrentMachineId() != m_machineId)
        ShowMachineChanged(info);
    // What the file carries is registered first, as after every load; then
    // the project is fitted as a machine change fits it.
    m_model->SyncMaterialLibrary();
    TakeMachineSettings();
    return 1;
}

int CProject::OnMaterialLibraryChanged() {
    return m_model ? m_model->OnMaterialLibraryChanged() : 0;
}

int CProject::OnToolLibraryChanged() {
    return m_model ? m_model->OnToolLibraryChanged() : 0;
}

int CProject::OnCutParamLibraryChanged() {
    return m_model ? m_model->OnCutParamLibraryChanged() : 0;
}
