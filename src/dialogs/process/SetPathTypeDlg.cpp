#include "dialogs/process/SetPathTypeDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetPathTypeDlg::CSetPathTypeDlg(CWnd* parent) : CPropertyPageDlg(IDD_SET_PATH_TYPE, 0) {
    SetParentWnd(parent);
}
