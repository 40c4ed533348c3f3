#include "dialogs/process/SetFinishAreaCylDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetFinishAreaCylDlg::CSetFinishAreaCylDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_FINISH_AREA_CYL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
