#pragma once
// The cutting-side page of the new-process wizard (flat work); its twin is
// CSetCutSideDlg, with which it shares CutSideView.h.

#include "ui/PropertyPage.h"

class CNewProcCutSidePage : public CPropertyPage {
public:
    CNewProcCutSidePage();
    int m_inputSide = 1;  // the part's current side (7: all), set before the wizard runs
    int m_side = 1;       // the chosen side

    void EnableSide(int side, int enable);

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
};
