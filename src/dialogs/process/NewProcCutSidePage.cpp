/*
 * Lets the user choose one side of flat work with radios that CutSideMapRadios ties to m_side. The
 * first choice comes from m_inputSide, the exchange shows it, and Next leads to the tool page once
 * the save exchange has succeeded.
 */
#include "dialogs/process/NewProcCutSidePage.h"

#include "ui/DataExchange.h"
#include "dialogs/process/CutSideView.h"
#include "dialogs/process/NewProcFlow.h"
#include "dialogs/process/NewProcSheet.h"

namespace {
constexpr int kAllSides = 7;
}

CNewProcCutSidePage::CNewProcCutSidePage() : CPropertyPage(IDD_NEWPROC_CUT_SIDE, 0) {
    CutSideMapRadios(*this, m_side);
}

void CNewProcCutSidePage::EnableSide(int side, int enable) {
    CutSideEnable(*this, side, enable);
}

int CNewProcCutSidePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    const CNewProcSheet* sheet = WizardOf(*this);
    CutSideInit(*this, sheet ? sheet->GetSurfaceCount() : 0);
    // Must precede UpdateData, which loads the radios from m_side. An input of 7 becomes 1, while
    // an input of 3 stays 3.
    m_side = m_inputSide == kAllSides ? 1 : m_inputSide;
    UpdateData(0);
    return 1;
}

void CNewProcCutSidePage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        CutSideLoad(*this, m_side);
}

int CNewProcCutSidePage::OnSetActive() {
    if (CPropertySheet* sheet = GetSheet())
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

int CNewProcCutSidePage::OnWizardNext() {
    if (!UpdateData(1)) {
        UpdateData(0);
        return NEWPROC_STAY;
    }
    // A default state is enough: the flow answers Next on this page without reading it.
    return NewProcFlow(IDD_NEWPROC_CUT_SIDE, NewProcMove::Next, tagNEWPROCSTATE{});
}
