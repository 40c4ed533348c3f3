/*
 * Runs a CCutSideIndexForm on the page's own copy of the part model, giving it pointers to the
 * page's angle and height and passing on the exchange, paint and mouse calls.
 */
#include "dialogs/process/NewProcCutSideIndexPage.h"

#include "dialogs/process/NewProcSheet.h"

CNewProcCutSideIndexPage::CNewProcCutSideIndexPage()
    : CNewProcPageDlg(IDD_NEWPROC_CUT_SIDE_INDEX),
      m_form(*this, tagINDEXVALUES{&m_indexAngle, &m_toolUpHeight}) {
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

int CNewProcCutSideIndexPage::OnInitDialog() {
    CNewProcPageDlg::OnInitDialog();
    m_model.Reset();
    const CNewProcSheet* sheet = GetWizard();
    // The copy is filled before the form's Init gets it; without a sheet or a part model the form
    // starts on the model as Reset left it.
    if (const CGeometry* part = sheet ? sheet->GetPartGeometry() : nullptr) {
        m_model.CopyState(part);
        m_model.Copy(part);
        m_model.UpdateBox();
    }
    return m_form.Init(&m_model);
}

void CNewProcCutSideIndexPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

void CNewProcCutSideIndexPage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcCutSideIndexPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcCutSideIndexPage::OnDestroy() {
    m_form.Destroy();
    CNewProcPageDlg::OnDestroy();
    // Comes last, because the height is absolute for as long as the window exists.
    m_form.MakeRelative();
}
