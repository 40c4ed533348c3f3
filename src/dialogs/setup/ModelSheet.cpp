#include "dialogs/setup/ModelSheet.h"

#include <cstdint>

#include "app/core/AppContext.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "libraries/MachineInfo.h"

CModelSheet::CModelSheet(CWnd* parent) : CPropertySheet(IDS_MODEL_SHEET, parent, 0) {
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
    const int result = CPropertySheet::DoModal();
    // A stored number outside 1..6 was shown as G54, and G54 is what OK
    // confirms: handing the number back would make the output address the
    // machine's own coordinates.
    int& number = m_workCoordPage.m_workCoordinate;
    if (result == IDOK && GetPageIndex(&m_workCoordPage) >= 0 && (number < 1 || number > 6))
        number = 1;
    return result;
}

int CModelSheet::PreTranslateMessage(const MSG& msg) {
    if ((msg.message == WM_KEYDOWN && msg.key == VK_ESCAPE) ||
        (msg.message == WM_LBUTTONDOWN && msg.controlId == IDCANCEL))
        m_cancel = 1;
    return CPropertySheet::PreTranslateMessage(msg);
}

void CModelSheet::OnSysCommand(unsigned id) {
    if (static_cast<uint16_t>(id + 4000u) < 16u)
        m_cancel = 1;
    if (id == SC_CLOSE)
        CPropertySheet::OnClose();
}

void CModelSheet::OnClose() {
    OnSysCommand(SC_CLOSE);
}
