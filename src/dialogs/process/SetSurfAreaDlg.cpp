/*
 * Edits a flat surfacing area through a CSurfAreaForm that works directly on the dialog's area
 * kind, Z0 flag and corners. The dialog supplies the geometry and slope rectangle on opening and
 * forwards its events to the form.
 */
#include "dialogs/process/SetSurfAreaDlg.h"

#include "dialogs/process/NewProcSheet.h"
#include "dialogs/process/ProcessDialogIds.h"

CSetSurfAreaDlg::CSetSurfAreaDlg(CWnd* parent)
    : CPropertyPageDlg(IDD_SET_SURF_AREA, 0),
      m_form(*this, tagSURFAREAVALUES{&m_areaKind, &m_setZ0, &m_corner1, &m_corner2}, 0) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CSetSurfAreaDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    // The form copies this rectangle into the corners when the user picks the form's area, so it
    // must be in place before then.
    m_form.m_slopeRect = m_slopeRect;
    // No preview exists yet, so this call only takes the copies; Init puts them on the screen.
    m_form.SetGeometry(m_sideGeometry, m_formGeometry);
    return m_form.Init();
}

void CSetSurfAreaDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CSetSurfAreaDlg::OnOK() {
    if (m_form.Validate())
        CPropertyPageDlg::OnOK();
}

void CSetSurfAreaDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CSetSurfAreaDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CSetSurfAreaDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
