#include "dialogs/setup/LibraryCommandDialogs.h"

#include <new>

#include "app/ui/Wnd.h"
#include "geometry/GeoMemory.h"
#include "dialogs/setup/RegCutParamDlg.h"
#include "dialogs/setup/RegMaterialDlg.h"
#include "dialogs/setup/RegToolDlg.h"
#include "dialogs/setup/SelMachineDlg.h"
#include "dialogs/setup/SetMagazineDlg.h"
#include "libraries/LibraryDialogs.h"
#include "libraries/Magazine.h"

namespace {

int RunSelectMachine(tagSELECTMACHINE& select) {
    CSelMachineDlg dlg(GetMainWnd());
    dlg.m_machineId = select.machineId;
    dlg.m_driverName = select.driverName;
    dlg.m_processesExist = select.processesExist;
    // The dialog takes the copies over; the request gets them back after OK.
    CMachineOptArray& options = dlg.GetOptions();
    for (int i = 0; i < select.options.GetSize(); ++i)
        options.Add(select.options.GetAt(i));
    select.options.RemoveAll();
    const int result = dlg.DoModal();
    if (result == IDOK) {
        select.machineId = dlg.m_machineId;
        select.driverName = dlg.m_driverName;
    }
    for (int i = 0; i < options.GetSize(); ++i)
        select.options.Add(options.GetAt(i));
    options.RemoveAll();
    return result;
}

int RunSetMagazine(tagMAGAZINESETUP& setup) {
    CSetMagazineDlg dlg(GetMainWnd());
    dlg.m_tools = setup.tools;
    dlg.m_ncMode = setup.ncMode;
    dlg.m_lenOffsetCount = setup.lenOffsetCount;
    if (!dlg.GetStockers().Copy(setup.stockers))
        return IDCANCEL;
    const int result = dlg.DoModal();
    if (result == IDOK && !setup.stockers.Copy(dlg.GetStockers()))
        return IDCANCEL;
    return result;
}

int RunRegCutParams(tagREGCUTPARAMS& request) {
    CRegCutParamDlg dlg;
    dlg.m_machine = request.machine;
    dlg.m_spindleId = request.spindleId;
    dlg.m_materials = request.materials;
    dlg.m_tools = request.tools;
    dlg.m_cutParams = request.cutParams;
    return dlg.DoModal();
}

// The records of from move to to.
template <class Array>
void MoveRecords(Array& to, Array& from) {
    for (int i = 0; i < from.GetSize(); ++i)
        to.Add(from.GetAt(i));
    from.RemoveAll();
}

int RunRegMaterial(tagREGLIBRARY& request) {
    if (!request.materials || !request.cutParams)
        return IDCANCEL;
    CRegMaterialDlg dlg;
    try {
        dlg.SetMaterials(*request.materials);
        dlg.SetCutParams(*request.cutParams);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return IDCANCEL;
    }
    dlg.m_machine = request.machine;
    dlg.m_spindleId = request.spindleId;
    dlg.m_tools = request.tools;
    const int result = dlg.DoModal();
    if (result == IDOK) {
        MoveRecords(request.resultMaterials, dlg.GetMaterials());
        request.resultCutParams.m_machineId = dlg.GetCutParams().m_machineId;
        MoveRecords(request.resultCutParams, dlg.GetCutParams());
    }
    return result;
}

int RunRegTool(tagREGLIBRARY& request) {
    if (!request.tools || !request.cutParams)
        return IDCANCEL;
    CRegToolDlg dlg;
    try {
        dlg.SetTools(*request.tools);
        dlg.SetCutParams(*request.cutParams);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return IDCANCEL;
    }
    dlg.m_machine = request.machine;
    dlg.m_option = request.option;
    dlg.m_materials = request.materials;
    dlg.m_lenOffsetCount = request.lenOffsetCount;
    const int result = dlg.DoModal();
    if (result == IDOK) {
        MoveRecords(request.resultTools, dlg.GetTools());
        request.resultCutParams.m_machineId = dlg.GetCutParams().m_machineId;
        MoveRecords(request.resultCutParams, dlg.GetCutParams());
    }
    return result;
}

}  // namespace

void InstallLibraryDialogs() {
    SetSelectMachineRunner(RunSelectMachine);
    SetMagazineSetupRunner(RunSetMagazine);
    SetRegCutParamsRunner(RunRegCutParams);
    SetRegMaterialRunner(RunRegMaterial);
    SetRegToolRunner(RunRegTool);
}
