#include "dialogs/process/SetFinishAreaDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetFinishAreaDlg::CSetFinishAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_FINISH_AREA, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
