#pragma once
// The last page of the new-process wizard: the process name (a proposal of
// the kind's name and a number) and whether the tool path is made at once.

#include <string>

#include "ui/PropertyPage.h"

class CNewProcMakePathPage : public CPropertyPage {
public:
    CNewProcMakePathPage();
    int m_kind = 1;
    std::string m_name;
    int m_createNow = 1;  // 1 "Right Now", 0 "Later"

    // The kind's name and 1 + the number of the part's processes of the kind.
    void MakeDefaultName();

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardFinish() override;
};
