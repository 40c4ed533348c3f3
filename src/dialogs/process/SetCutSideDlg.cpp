#include "dialogs/process/SetCutSideDlg.h"

#include "dialogs/process/ProcessDialogIds.h"

CSetCutSideDlg::CSetCutSideDlg(CWnd* parent) : CDialog(IDD_SET_CUT_SIDE, parent) {}
