#include "dialogs/process/SetCutParamDlg.h"

#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetCutParamDlg::CSetCutParamDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_CUT_PARAM, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
