#include "dialogs/process/SetToolDlg.h"

#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetToolDlg::CSetToolDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_TOOL, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
