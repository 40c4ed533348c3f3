/*
 * Hosts a CDrillForm built over m_holes and passes painting, mouse input, data exchange and
 * teardown on to it. The starting hole, mouse mode and geometry are handed over before the form's
 * Init, and the rotation only after Init has succeeded.
 */
#include "dialogs/process/SetDrillDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetDrillDlg::CSetDrillDlg(CWnd* parent) : CPropertyPageDlg(IDD_SET_DRILL, 0), m_form(*this, m_holes, 0) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    // The callback captures this; the form is a member, so it does not outlive the dialog.
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetDrillDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    // A process with holes opens on its first hole, ready to edit.
    m_form.SelectHole(m_holes.GetSize() > 0 ? 0 : -1);
    m_form.SetMouseMode(m_holes.GetSize() > 0 ? DRILL_MOUSE_HOLE : DRILL_MOUSE_PAN);
    m_form.SetGeometry(m_sideGeometry, m_formGeometry);
    if (!m_form.Init())
        return 0;
    // Outside rotary mode m_indexAngle is not passed on.
    if (m_rotary)
        m_form.SetRotation(m_indexAngle);
    return 1;
}

void CSetDrillDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetDrillDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetDrillDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetDrillDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
