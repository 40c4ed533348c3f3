#include "dialogs/process/SetSurfAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetSurfAreaCylDlg::CSetSurfAreaCylDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_SURF_AREA_CYL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
