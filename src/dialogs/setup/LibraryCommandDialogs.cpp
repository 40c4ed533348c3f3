/*
 * Connects the library manager's requests to the dialogs that answer them. Each runner copies a
 * request into a dialog on the stack, runs it modally and returns its answer; where the dialog
 * works on lists of its own, the results go back into the request before the dialog is destroyed.
 * Material and tool registration share RunRegistration, which differs only in the list type and
 * the accessors it is given. InstallLibraryDialogs must run before a command needs one of these
 * dialogs.
 */
#include "dialogs/setup/LibraryCommandDialogs.h"

#include <new>

#include "ui/Wnd.h"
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
    // The request's list is emptied while the dialog is open, so a record is listed in one place
    // at a time.
    select.options.RemoveAll();
    const int result = dlg.DoModal();
    if (result == IDOK) {
        select.machineId = dlg.m_machineId;
        select.driverName = dlg.m_driverName;
    }
    // Done for every answer, not just OK: after Cancel the request would otherwise be left with no
    // options.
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
    // The dialog edits its own copy of the stockers, so Cancel leaves those of the request as they
    // were. If the copy fails, the dialog is not shown.
    if (!dlg.GetStockers().Copy(setup.stockers))
        return IDCANCEL;
    const int result = dlg.DoModal();
    // A failed copy back turns OK into IDCANCEL, so the caller does not take the setup as
    // accepted.
    if (result == IDOK && !setup.stockers.Copy(dlg.GetStockers()))
        return IDCANCEL;
    return result;
}

// Nothing is copied back after DoModal: the caller gets only the dialog's answer.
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
    // Appends in order after whatever the target already holds, and empties the source only once
    // all its records are listed in the target.
    for (int i = 0; i < from.GetSize(); ++i)
        to.Add(from.GetAt(i));
    from.RemoveAll();
}

// Runs a registration dialog on copies of its list (source) and of the
// cutting parameters; on OK its working lists move into the request.
template <class Dlg, class Array>
int RunRegistration(tagREGLIBRARY& request, Dlg& dlg, const Array* source, void (Dlg::*set)(const Array&),
                    Array& (Dlg::*working)(), Array& result) {
    if (!source || !request.cutParams)
        return IDCANCEL;
    // Running out of memory while the lists are copied is reported here and ends as a cancel,
    // before the dialog appears.
    try {
        (dlg.*set)(*source);
        dlg.SetCutParams(*request.cutParams);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return IDCANCEL;
    }
    const int answer = dlg.DoModal();
    if (answer == IDOK) {
        MoveRecords(result, (dlg.*working)());
        // The machine id belongs to the array and not to its records, so MoveRecords does not
        // carry it over.
        request.resultCutParams.m_machineId = dlg.GetCutParams().m_machineId;
        MoveRecords(request.resultCutParams, dlg.GetCutParams());
    }
    return answer;
}

// The fields set here are those RunRegistration does not know; it sees to the edited list and the
// cutting parameters.
int RunRegMaterial(tagREGLIBRARY& request) {
    CRegMaterialDlg dlg;
    dlg.m_machine = request.machine;
    dlg.m_spindleId = request.spindleId;
    dlg.m_tools = request.tools;
    return RunRegistration(request, dlg, request.materials, &CRegMaterialDlg::SetMaterials,
                           &CRegMaterialDlg::GetMaterials, request.resultMaterials);
}

int RunRegTool(tagREGLIBRARY& request) {
    CRegToolDlg dlg;
    dlg.m_machine = request.machine;
    dlg.m_option = request.option;
    dlg.m_materials = request.materials;
    dlg.m_lenOffsetCount = request.lenOffsetCount;
    return RunRegistration(request, dlg, request.tools, &CRegToolDlg::SetTools, &CRegToolDlg::GetTools,
                           request.resultTools);
}

}  // namespace

void InstallLibraryDialogs() {
    SetSelectMachineRunner(RunSelectMachine);
    SetMagazineSetupRunner(RunSetMagazine);
    SetRegCutParamsRunner(RunRegCutParams);
    SetRegMaterialRunner(RunRegMaterial);
    SetRegToolRunner(RunRegTool);
}
