/*
 * Shows the cutting side as a group of radio buttons. The constructor ties them to m_side, and the
 * surface count is applied when the window opens.
 */
#include "dialogs/process/SetCutSideDlg.h"

#include "ui/DataExchange.h"
#include "dialogs/process/CutSideView.h"
#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetCutSideDlg::CSetCutSideDlg(CWnd* parent) : CDialog(IDD_SET_CUT_SIDE, parent) {
    RegisterNewProcTemplates();
    CutSideMapRadios(*this, m_side);
}

void CSetCutSideDlg::EnableSide(int side, int enable) {
    CutSideEnable(*this, side, enable);
}

int CSetCutSideDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CutSideInit(*this, m_surfaceCount);
    UpdateData(0);
    return 1;
}

void CSetCutSideDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A save pass reads nothing here, so m_side must already be current by then.
    if (!pDX->m_bSaveAndValidate)
        CutSideLoad(*this, m_side);
}
