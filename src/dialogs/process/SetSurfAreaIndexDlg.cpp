/*
 * Edits the surfacing area of an indexed process through a CSurfIndexForm, which holds pointers to
 * the dialog's area kind and corners. Geometry, index angle and the rectangle function are all
 * handed over before the form's Init, and window events are then forwarded to it.
 */
#include "dialogs/process/SetSurfAreaIndexDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetSurfAreaIndexDlg::CSetSurfAreaIndexDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_SURF_AREA_INDEX, 0),
      m_form(*this, tagSURFINDEXVALUES{&m_areaKind, &m_corner1, &m_corner2}) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetSurfAreaIndexDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    m_form.SetGeometry(m_sideGeometry, m_formGeometry);
    m_form.SetAngle(m_indexAngle);
    // The form receives the function as it stands now, so the caller has to set it before the
    // window opens.
    m_form.m_formRectAt = m_formRectAt;
    return m_form.Init();
}

void CSetSurfAreaIndexDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetSurfAreaIndexDlg::OnOK() {
    // While a field is refused the base OnOK is not reached.
    if (m_form.Validate())
        CPropertyPageDlg::OnOK();
}

void CSetSurfAreaIndexDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetSurfAreaIndexDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetSurfAreaIndexDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
