#pragma once
// The first page of the new-process wizard: the kind of process. A flat
// part gets CNewProcTypePage; a part on the rotary axis gets
// CNewProcTypeCylPage, which also asks for cylindrical (all around) or
// indexed work and offers no drilling for cylindrical work.

#include "ui/PropertyPage.h"

class CNewProcTypePage : public CPropertyPage {
public:
    CNewProcTypePage();
    int m_kind = 1;  // 1 surfacing, 2 roughing, 3 finishing, 4 drilling

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
};

class CNewProcTypeCylPage : public CPropertyPage {
public:
    CNewProcTypeCylPage();
    int m_cylindrical = 1;  // 1 cylindrical, 0 indexed
    int m_kind = 1;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
};
