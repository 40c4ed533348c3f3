#include "dialogs/process/SetSurfAreaIndexDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetSurfAreaIndexDlg::CSetSurfAreaIndexDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_SURF_AREA_INDEX, 0), m_machineInfo(ContextMachineInfo()) {
    SetParentWnd(parent);
}
