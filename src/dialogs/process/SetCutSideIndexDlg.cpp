#include "dialogs/process/SetCutSideIndexDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetCutSideIndexDlg::CSetCutSideIndexDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_CUT_SIDE_INDEX, 0),
      m_form(*this, tagINDEXVALUES{&m_indexAngle, &m_toolUpHeight}) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetCutSideIndexDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    return m_form.Init(m_modelGeometry);
}

void CSetCutSideIndexDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetCutSideIndexDlg::OnOK() {
    CPropertyPageDlg::OnOK();
    // Only an accepted height goes back to the caller as a clearance: after
    // a refused one the window stays and keeps working on the absolute value.
    if (IsEnded() && GetModalResult() == IDOK)
        m_form.MakeRelative();
}

void CSetCutSideIndexDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetCutSideIndexDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetCutSideIndexDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
