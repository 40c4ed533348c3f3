#include "dialogs/process/SetDrillDlg.h"

#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetDrillDlg::CSetDrillDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_DRILL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
