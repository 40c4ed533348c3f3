#include "dialogs/setup/LibraryCommandDialogs.h"

#include "app/ui/Wnd.h"
#include "dialogs/setup/RegCutParamDlg.h"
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

}  // namespace

void InstallLibraryDialogs() {
    SetSelectMachineRunner(RunSelectMachine);
    SetMagazineSetupRunner(RunSetMagazine);
    SetRegCutParamsRunner(RunRegCutParams);
}
