#include "dialogs/process/SetRoughAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetRoughAreaCylDlg::CSetRoughAreaCylDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_ROUGH_AREA_CYL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
