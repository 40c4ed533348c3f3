#pragma once
// The wizard's indexed surfacing page: the area and the start and end
// heights of a new surfacing process at the index angle of the indexed
// cutting-side page. A changed angle replaces the area by the whole form
// at the new angle.

#include "dialogs/process/NewProcPages.h"
#include "dialogs/process/SurfIndexForm.h"

class CNewProcSurfIndexPage : public CNewProcAreaPage {
public:
    CNewProcSurfIndexPage();
    int m_areaKind = 0;  // 0 inside the modeling form, 1 specified area
    CSurfIndexForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;

private:
    double WizardAngle() const;
};
