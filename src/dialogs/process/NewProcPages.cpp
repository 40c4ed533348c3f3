/*
 * Gives the wizard's dialog-based pages their common navigation and implements the surfacing area
 * page and the cylindrical area pages on top of it. Next and Back first save or validate the
 * fields, then Flow asks NewProcFlow for the target with the sheet's current state. The area pages
 * leave editing and drawing to a form that works through pointers to their values; they give it
 * the part's geometry before its Init and refresh it on activation.
 */
#include "dialogs/process/NewProcPages.h"

#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "platform/Messages.h"

// --- The shared base ---------------------------------------------------------

CNewProcPageDlg::CNewProcPageDlg(unsigned templateId) : CPropertyPageDlg(templateId, 0) {}

CNewProcSheet* CNewProcPageDlg::GetWizard() const {
    return WizardOf(*this);
}

int CNewProcPageDlg::PreTranslateMessage(const MSG& msg) {
    // The base handles the message first, so a cancel it notes in m_cancel reaches the sheet
    // during the same message. The sheet's flag is set but not cleared here.
    const int eaten = CPropertyPageDlg::PreTranslateMessage(msg);
    if (m_cancel)
        if (CNewProcSheet* sheet = GetWizard())
            sheet->m_cancel = 1;
    return eaten;
}

int CNewProcPageDlg::OnSetActive() {
    if (m_wizardButtons)
        if (CPropertySheet* sheet = GetSheet())
            sheet->SetWizardButtons(m_wizardButtons);
    return CPropertyPageDlg::OnSetActive();
}

int CNewProcPageDlg::IsWizardCancelling() const {
    const CNewProcSheet* sheet = GetWizard();
    // The forms ask this through their m_cancelling callback. The sheet's flag counts for all
    // pages, so a cancel seen by one page is known to the others.
    return sheet ? sheet->m_cancel : m_cancel;
}

int CNewProcPageDlg::Flow(NewProcMove move) const {
    const CNewProcSheet* sheet = GetWizard();
    // Without a sheet there is no state to decide from, so the page stays.
    return sheet ? NewProcFlow(GetDialogTemplateId(), move, sheet->GetFlowState()) : NEWPROC_STAY;
}

int CNewProcPageDlg::OnWizardNext() {
    if (!UpdateData(1)) {
        // A failed save reloads the controls from the members before the page stays.
        UpdateData(0);
        return NEWPROC_STAY;
    }
    return Flow(NewProcMove::Next);
}

int CNewProcPageDlg::OnWizardBack() {
    // With m_saveOnBack at 0 the page is left without a save exchange, so invalid input does not
    // hold the user there.
    if (m_saveOnBack && !UpdateData(1)) {
        UpdateData(0);
        return NEWPROC_STAY;
    }
    return Flow(NewProcMove::Back);
}

// --- The pages -----------------------------------------------------------------


// --- Surfacing area ----------------------------------------------------------

CNewProcSurfacePage::CNewProcSurfacePage()
    : CNewProcAreaPage(IDD_NEWPROC_SURFACE),
      m_form(*this, tagSURFAREAVALUES{&m_areaKind, &m_setZ0, &m_corner1, &m_corner2}, 1) {
    m_saveOnBack = 1;
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

// Records the side and rebuilds the area for it, which discards the corners of the side before.
// Without a sheet it takes side 1.
void CNewProcSurfacePage::TakeSide() {
    const CNewProcSheet* sheet = GetWizard();
    m_side = sheet ? sheet->m_cutSidePage.m_side : 1;
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    CGeometry side;
    if (part)
        part->GetSideGeometry(m_side, side);
    // Cleared first so that the slope rectangle of an earlier side cannot remain when there is no
    // part to supply one.
    m_form.m_slopeRect = tagRECT2D();
    if (part)
        part->GetFormSlopeRect(m_side, m_form.m_slopeRect);
    m_form.SetGeometry(&side, part ? part->GetFormGeometry(m_side) : nullptr);
    // Comes after the geometry and the slope rectangle, so that the whole area is set for the new
    // side.
    m_form.SetFullArea();
}

int CNewProcSurfacePage::OnInitDialog() {
    CNewProcAreaPage::OnInitDialog();
    TakeSide();
    return m_form.Init();
}

void CNewProcSurfacePage::DoDataExchange(CDataExchange* pDX) {
    CNewProcAreaPage::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

int CNewProcSurfacePage::OnSetActive() {
    const CNewProcSheet* sheet = GetWizard();
    // A new cutting side starts from its own form at depth 0.
    if (HasWindow() && sheet && sheet->m_cutSidePage.m_side != m_side)
        TakeSide();
    const int shown = CNewProcAreaPage::OnSetActive();
    m_form.Refresh();
    return shown;
}

int CNewProcSurfacePage::OnWizardNext() {
    // The form's Validate takes the place of the base's save exchange, here and in OnWizardBack.
    return m_form.Validate() ? Flow(NewProcMove::Next) : NEWPROC_STAY;
}

int CNewProcSurfacePage::OnWizardBack() {
    return m_form.Validate() ? Flow(NewProcMove::Back) : NEWPROC_STAY;
}

void CNewProcSurfacePage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcSurfacePage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcSurfacePage::OnDestroy() {
    // The form goes before the base handles the destruction, as on the cylindrical pages.
    m_form.Destroy();
    CNewProcAreaPage::OnDestroy();
}

// --- Cylindrical areas ---------------------------------------------------------

namespace {

tagCYLAREAWINDOW CylPage(int kind) {
    tagCYLAREAWINDOW w;
    w.kind = kind;
    w.page = 1;
    return w;
}

}  // namespace

// areaKind points into the derived page, whose members are initialized after this constructor has
// run. The address may be stored here, but the value must not be read yet.
CNewProcCylAreaPage::CNewProcCylAreaPage(unsigned templateId, int* areaKind, const tagCYLAREAWINDOW& window)
    : CNewProcAreaPage(templateId), m_form(*this, tagCYLAREAVALUES{areaKind, &m_corner1, &m_corner2}, window) {
    // Starting corners before any form is known: 0 to 1 along the axis, -720 to 720 in angle,
    // which is four full turns, and 0 to 1 in distance from the axis.
    m_corner1 = CVector(0.0, -720.0, 0.0);
    m_corner2 = CVector(1.0, 720.0, 1.0);
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

int CNewProcCylAreaPage::OnInitDialog() {
    CNewProcAreaPage::OnInitDialog();
    const CNewProcSheet* sheet = GetWizard();
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    // Without a part the source keeps its defaults and is still handed over, so the form has a
    // source before Init in either case.
    tagCYLAREASOURCE source;
    if (part) {
        source.model = part->GetPartGeometry();
        source.hasForm = part->GetFormRect(PROC_FORM_ROTARY, source.formRect);
        part->GetFormSlopeRect(PROC_FORM_ROTARY, source.slopeRect);
        source.formGeometry = part->GetFormGeometry(PROC_FORM_ROTARY);
    }
    m_form.SetSource(source);
    return m_form.Init();
}

void CNewProcCylAreaPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcAreaPage::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

int CNewProcCylAreaPage::OnSetActive() {
    const int shown = CNewProcAreaPage::OnSetActive();
    m_form.Refresh();
    return shown;
}

int CNewProcCylAreaPage::OnWizardNext() {
    // A missing rotary form is reported before the fields are checked, since correcting them would
    // not let the user go on.
    if (!m_form.HasForm()) {
        ShowMessage(IDS_NO_ROTARY_FORM, MB_OK | MB_ICONEXCLAMATION);
        return NEWPROC_STAY;
    }
    return m_form.Validate() ? Flow(NewProcMove::Next) : NEWPROC_STAY;
}

void CNewProcCylAreaPage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcCylAreaPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcCylAreaPage::OnDestroy() {
    m_form.Destroy();
    CNewProcAreaPage::OnDestroy();
}

CNewProcSurfCylPage::CNewProcSurfCylPage()
    : CNewProcCylAreaPage(IDD_NEWPROC_SURF_CYL, &m_areaKind, CylPage(CYL_AREA_SURFACING)) {}
// Roughing and finishing pass m_partial where surfacing passes m_areaKind; in all three 0 means
// the whole area and 1 a chosen one, so one form serves them.
CNewProcRoughAreaCylPage::CNewProcRoughAreaCylPage()
    : CNewProcCylAreaPage(IDD_NEWPROC_ROUGH_AREA_CYL, &m_partial, CylPage(CYL_AREA_ROUGHING)) {}
CNewProcFinishAreaCylPage::CNewProcFinishAreaCylPage()
    : CNewProcCylAreaPage(IDD_NEWPROC_FINISH_AREA_CYL, &m_partial, CylPage(CYL_AREA_FINISHING)) {}
