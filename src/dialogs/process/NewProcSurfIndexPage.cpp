/*
 * Runs the indexed surfacing step by passing exchange, painting and mouse input to a
 * CSurfIndexForm set up with pointers to this page's area kind and corners. OnInitDialog supplies
 * the part's geometry and the angle, and each activation compares that angle with the cutting-side
 * page's current one. Both Next and Back need the form's validation, and a failure keeps the page.
 */
#include "dialogs/process/NewProcSurfIndexPage.h"

#include "dialogs/process/NewProcSheet.h"
#include "geometry/Tolerance.h"

CNewProcSurfIndexPage::CNewProcSurfIndexPage()
    : CNewProcAreaPage(IDD_NEWPROC_SURF_INDEX),
      m_form(*this, tagSURFINDEXVALUES{&m_areaKind, &m_corner1, &m_corner2}) {
    m_corner2 = CVector(1.0, 1.0, 1.0);
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

double CNewProcSurfIndexPage::WizardAngle() const {
    const CNewProcSheet* sheet = GetWizard();
    // Outside the wizard the form's own angle comes back, so OnSetActive sees no change and keeps
    // the area.
    return sheet ? sheet->m_cutSideIndexPage.m_indexAngle : m_form.GetAngle();
}

int CNewProcSurfIndexPage::OnInitDialog() {
    CNewProcAreaPage::OnInitDialog();
    const CNewProcSheet* sheet = GetWizard();
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    m_form.SetGeometry(part ? part->GetPartGeometry() : nullptr,
                       part ? part->GetFormGeometry(PROC_FORM_ROTARY) : nullptr);
    // The callback holds the bare part pointer, so the part must outlive the form's use of it.
    if (part)
        m_form.m_formRectAt = [part](double z, tagRECT2D& out) {
            return part->GetFormRectAt(PROC_FORM_ROTARY, z, out);
        };
    // The whole-form area depends on the geometry and the angle, so both are set before
    // SetFullArea.
    m_form.SetAngle(WizardAngle());
    m_form.SetFullArea();
    return m_form.Init();
}

void CNewProcSurfIndexPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcAreaPage::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

int CNewProcSurfIndexPage::OnSetActive() {
    const int shown = CNewProcAreaPage::OnSetActive();
    if (!HasWindow())
        return shown;
    // Lifts a height below the limit by more than the tolerance: with minHeight 2.0, a z of 1.5
    // becomes 2.0.
    if (IsGreaterTol(m_form.m_limits.minHeight, m_corner1.z))
        m_corner1.z = m_form.m_limits.minHeight;
    // Another angle turns another face up: the area starts afresh from the
    // whole form, whatever kind was chosen.
    const double angle = WizardAngle();
    if (!IsEqualTol(angle, m_form.GetAngle())) {
        m_form.SetAngle(angle);
        m_form.SetFullArea();
    }
    if (m_form.Preview())
        m_form.Preview()->FitView();
    m_form.Refresh();
    return shown;
}

int CNewProcSurfIndexPage::OnWizardNext() {
    return m_form.Validate() ? Flow(NewProcMove::Next) : NEWPROC_STAY;
}

int CNewProcSurfIndexPage::OnWizardBack() {
    return m_form.Validate() ? Flow(NewProcMove::Back) : NEWPROC_STAY;
}

void CNewProcSurfIndexPage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcSurfIndexPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcSurfIndexPage::OnDestroy() {
    m_form.Destroy();
    CNewProcAreaPage::OnDestroy();
}
