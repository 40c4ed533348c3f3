#pragma once
// The wizard's drill holes page: the hole list of a new drilling process,
// typed, picked and dragged on the part seen from its cutting side (flat
// work) or from above at the index angle (indexed work). The holes are
// emptied when the side or the angle has changed since they were placed.

#include "dialogs/process/DrillForm.h"
#include "dialogs/process/NewProcPages.h"

class CNewProcDrillPage : public CNewProcPageDlg {
public:
    CNewProcDrillPage();
    CHoleArray m_holes;
    int m_shownSide = 1;        // the cutting side the preview shows (flat work)
    double m_shownAngle = 0.0;  // the index angle the preview is turned to
    CDrillForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    int OnSetActive() override;
    int OnWizardNext() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;

private:
    // The wizard's side or angle: what the preview shows.
    void TakeView();
};
