#include "dialogs/process/SetSurfAreaDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetSurfAreaDlg::CSetSurfAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_SURF_AREA, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
