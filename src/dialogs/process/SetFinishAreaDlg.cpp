/*
 * Edits a finishing area through a CCutAreaForm that holds pointers to the partial flag, the
 * extension flag and the two corners, so the results end up in the dialog's members. The caller
 * fills the members before the window opens, because OnInitDialog hands them to the form once.
 */
#include "dialogs/process/SetFinishAreaDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetFinishAreaDlg::CSetFinishAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_FINISH_AREA, 0),
      m_machineInfo(ContextMachineInfo()),
      m_form(*this, tagCUTAREAVALUES{&m_partial, &m_extendDepthLimit, &m_corner1, &m_corner2}, 0) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetFinishAreaDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    // Has to precede Init. It also overwrites m_extendDepthLimit, so a value set by the caller
    // does not survive.
    SetUpCutAreaDialog(m_form, m_formInfo, m_sideGeometry, m_rotary, m_indexAngle, m_toolName,
                       m_extendDepthLimit, m_corner1);
    return m_form.Init();
}

void CSetFinishAreaDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetFinishAreaDlg::OnOK() {
    // A refused field skips the base OnOK.
    if (m_form.Validate())
        CPropertyPageDlg::OnOK();
}

void CSetFinishAreaDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetFinishAreaDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetFinishAreaDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
