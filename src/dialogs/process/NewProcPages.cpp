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
    return sheet ? sheet->m_cancel : m_cancel;
}

int CNewProcPageDlg::Flow(NewProcMove move) const {
    const CNewProcSheet* sheet = GetWizard();
    return sheet ? NewProcFlow(GetDialogTemplateId(), move, sheet->GetFlowState()) : NEWPROC_STAY;
}

int CNewProcPageDlg::OnWizardNext() {
    if (!UpdateData(1)) {
        UpdateData(0);
        return NEWPROC_STAY;
    }
    return Flow(NewProcMove::Next);
}

int CNewProcPageDlg::OnWizardBack() {
    if (m_saveOnBack && !UpdateData(1)) {
        UpdateData(0);
        return NEWPROC_STAY;
    }
    return Flow(NewProcMove::Back);
}

// --- The pages -----------------------------------------------------------------

CNewProcCutSideIndexPage::CNewProcCutSideIndexPage() : CNewProcPageDlg(IDD_NEWPROC_CUT_SIDE_INDEX) {}

CNewProcSurfacePage::CNewProcSurfacePage() : CNewProcAreaPage(IDD_NEWPROC_SURFACE) {}
CNewProcSurfCylPage::CNewProcSurfCylPage() : CNewProcAreaPage(IDD_NEWPROC_SURF_CYL) {}
CNewProcSurfIndexPage::CNewProcSurfIndexPage() : CNewProcAreaPage(IDD_NEWPROC_SURF_INDEX) {}
CNewProcRoughAreaPage::CNewProcRoughAreaPage() : CNewProcAreaPage(IDD_NEWPROC_ROUGH_AREA) {}
CNewProcRoughAreaCylPage::CNewProcRoughAreaCylPage() : CNewProcAreaPage(IDD_NEWPROC_ROUGH_AREA_CYL) {}
CNewProcFinishAreaPage::CNewProcFinishAreaPage() : CNewProcAreaPage(IDD_NEWPROC_FINISH_AREA) {}
CNewProcFinishAreaCylPage::CNewProcFinishAreaCylPage() : CNewProcAreaPage(IDD_NEWPROC_FINISH_AREA_CYL) {}

// The holes and the path type keep the buttons the page before them set.
CNewProcDrillPage::CNewProcDrillPage() : CNewProcPageDlg(IDD_NEWPROC_DRILL) {
    m_wizardButtons = 0;
}

int CNewProcDrillPage::OnWizardNext() {
    if (m_holes.GetSize() == 0) {
        ShowMessage(IDS_NO_HOLE, MB_OK | MB_ICONEXCLAMATION);
        return NEWPROC_STAY;
    }
    return CNewProcPageDlg::OnWizardNext();
}
