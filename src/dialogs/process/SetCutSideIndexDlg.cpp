#include "dialogs/process/SetCutSideIndexDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetCutSideIndexDlg::CSetCutSideIndexDlg(CWnd* parent) : CPropertyPageDlg(IDD_SET_CUT_SIDE_INDEX, 0) {
    SetParentWnd(parent);
}
