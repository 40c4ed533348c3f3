/*
 * Edits the hole list through a CDrillForm that shows the part as the earlier side or angle page
 * left it. TakeView records which side or angle the preview was built for, and each activation
 * compares that record with the wizard's present choice. Next needs at least one hole.
 */
#include "dialogs/process/NewProcDrillPage.h"

#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/NewProcSheet.h"
#include "geometry/Tolerance.h"
#include "platform/Messages.h"

// The holes keep the buttons the page before them set.
CNewProcDrillPage::CNewProcDrillPage() : CNewProcPageDlg(IDD_NEWPROC_DRILL), m_form(*this, m_holes, 1) {
    m_wizardButtons = 0;
    m_form.m_cancelling = [this] { return IsWizardCancelling(); };
}

void CNewProcDrillPage::TakeView() {
    const CNewProcSheet* sheet = GetWizard();
    IProcessPart* part = sheet ? sheet->m_part : nullptr;
    // Indexed work shows the whole part model turned to the angle; flat work shows the geometry
    // the part gives for one side. Without a part the form gets a null form geometry in both
    // cases.
    if (sheet && sheet->m_rotary) {
        m_shownAngle = sheet->m_cutSideIndexPage.m_indexAngle;
        m_form.SetGeometry(part ? part->GetPartGeometry() : nullptr,
                           part ? part->GetFormGeometry(PROC_FORM_ROTARY) : nullptr);
        m_form.SetRotation(m_shownAngle);
        return;
    }
    m_shownSide = sheet ? sheet->m_cutSidePage.m_side : 1;
    CGeometry side;
    if (part)
        part->GetSideGeometry(m_shownSide, side);
    m_form.SetGeometry(&side, part ? part->GetFormGeometry(m_shownSide) : nullptr);
}

int CNewProcDrillPage::OnInitDialog() {
    CNewProcPageDlg::OnInitDialog();
    TakeView();
    if (!m_form.Init())
        return 0;
    // The preview exists now: turn it as the copies were.
    const CNewProcSheet* sheet = GetWizard();
    if (sheet && sheet->m_rotary)
        m_form.SetRotation(m_shownAngle);
    return 1;
}

void CNewProcDrillPage::DoDataExchange(CDataExchange* pDX) {
    CNewProcPageDlg::DoDataExchange(pDX);
    m_form.Exchange(pDX);
}

int CNewProcDrillPage::OnSetActive() {
    const CNewProcSheet* sheet = GetWizard();
    // Before the window exists there is nothing to compare, as OnInitDialog takes the view itself.
    // Example for flat work: with holes placed on side 1, choosing side 2 gives 2 != 1, so the
    // view is rebuilt and the list emptied; returning with side 1 keeps the holes. Angles are
    // compared with a tolerance because they are doubles.
    if (HasWindow() && sheet) {
        // Holes placed on another side or at another angle mean nothing here.
        const int changed = sheet->m_rotary
                                ? !IsEqualTol(sheet->m_cutSideIndexPage.m_indexAngle, m_shownAngle)
                                : sheet->m_cutSidePage.m_side != m_shownSide;
        if (changed) {
            TakeView();
            m_form.ClearHoles();
        }
        m_form.Refresh();
    }
    return CNewProcPageDlg::OnSetActive();
}

int CNewProcDrillPage::OnWizardNext() {
    // Checked ahead of the base's exchange and flow, since the flow would also stay for an empty
    // list but without telling the user why.
    if (m_holes.GetSize() == 0) {
        ShowMessage(IDS_NO_HOLE, MB_OK | MB_ICONEXCLAMATION);
        return NEWPROC_STAY;
    }
    return CNewProcPageDlg::OnWizardNext();
}

void CNewProcDrillPage::OnPaint(int id) {
    m_form.Paint(id);
}

void CNewProcDrillPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    m_form.Mouse(action, id, x, y, flags);
}

void CNewProcDrillPage::OnDestroy() {
    m_form.Destroy();
    CNewProcPageDlg::OnDestroy();
}
