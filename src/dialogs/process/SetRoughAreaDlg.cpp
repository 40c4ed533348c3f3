#include "dialogs/process/SetRoughAreaDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetRoughAreaDlg::CSetRoughAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_ROUGH_AREA, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
