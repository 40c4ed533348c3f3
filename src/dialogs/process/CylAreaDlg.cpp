/*
 * Wraps the shared area form in a modal dialog and forwards set-up, exchange, painting and mouse
 * input to it. The form works through pointers on this dialog's own area kind and corners, so the
 * caller reads results from the members without a copy step. The caller must fill the members
 * before DoModal, because OnInitDialog passes them on.
 */
#include "dialogs/process/CylAreaDlg.h"

#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/NewProcSheet.h"

CCylAreaDlg::CCylAreaDlg(unsigned templateId, const tagCYLAREAWINDOW& window, CWnd* parent)
    : CPropertyPageDlg(templateId, 0),
      m_machineInfo(ContextMachineInfo()),
      m_form(*this, tagCYLAREAVALUES{&m_areaKind, &m_corner1, &m_corner2}, window) {
    RegisterNewProcTemplates();
    SetParentWnd(parent);
    m_form.m_cancelling = [this] { return IsCancelling(); };
}

int CCylAreaDlg::DoModal() {
    // Without the form there are no limits to check the area against.
    if (!m_frame)
        return IDCANCEL;
    return CPropertyPageDlg::DoModal();
}

double CCylAreaDlg::GetModelRadius() const {
    return m_sideGeometry ? MaxRadiusAboutX(*m_sideGeometry) : 0.0;
}

int CCylAreaDlg::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    tagCYLAREASOURCE source;
    source.model = m_sideGeometry;
    source.hasForm = m_frame ? 1 : 0;
    source.formRect = m_formRect;
    source.slopeRect = m_formSlopeRect;
    source.formGeometry = m_formGeometry;
    // Must come before Init, which draws the outline and uses the radius that SetSource works out.
    m_form.SetSource(source);
    return m_form.Init();
}

void CCylAreaDlg::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CCylAreaDlg::OnOK() {
    // A field that fails keeps the dialog open, as the base OnOK is then not reached.
    if (m_form.Validate())
        CPropertyPageDlg::OnOK();
}

void CCylAreaDlg::OnPaint(int id) {
    m_form.Paint(id);
}

void CCylAreaDlg::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CCylAreaDlg::OnDestroy() {
    m_form.Destroy();
    CPropertyPageDlg::OnDestroy();
}
