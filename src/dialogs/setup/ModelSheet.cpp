#include "dialogs/setup/ModelSheet.h"

#include "core/AppContext.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "libraries/MachineInfo.h"

CModelSheet::CModelSheet(CWnd* parent) : CLeavingSheet(IDS_MODEL_SHEET, parent, 0) {
    AddPage(&m_sizePage);
    const CAppContext* context = GetAppContext();
    const CMachineInfo* info = context ? context->GetMachineInfo() : nullptr;
    const tagROTARYSPEC* rotary = info ? info->GetCurrentRotary() : nullptr;
    m_workCentering = rotary ? rotary->workCentering : 0;
    if (m_workCentering == 1)
        AddPage(&m_orgCylPage);
    else
        AddPage(&m_originPage);
    const CMachineOption* option = info ? info->GetCurrentOption() : nullptr;
    if (option && option->m_commandMode == 11)
        AddPage(&m_workCoordPage);
}

CModelSheet::~CModelSheet() = default;

int CModelSheet::DoModal() {
    SetFlags(GetFlags() | PSH_NOAPPLYNOW);
    const int result = CLeavingSheet::DoModal();
    // A stored number outside 1..6 was shown as G54, and G54 is what OK
    // confirms: handing the number back would make the output address the
    // machine's own coordinates.
    int& number = m_workCoordPage.m_workCoordinate;
    if (result == IDOK && GetPageIndex(&m_workCoordPage) >= 0 && (number < 1 || number > 6))
        number = 1;
    return result;
}
