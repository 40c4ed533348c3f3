#pragma once
// The wizard's indexed cutting-side page: the index angle and the tool-up
// height of a new indexed process on the rotary axis, on a copy of the
// part model. The height is absolute while the page's window exists and
// the clearance above the model's largest radius before and after.

#include "dialogs/process/CutSideIndexForm.h"
#include "dialogs/process/NewProcPages.h"
#include "geometry/Geometry.h"

class CNewProcCutSideIndexPage : public CNewProcPageDlg {
public:
    CNewProcCutSideIndexPage();
    double m_indexAngle = 0.0;    // degrees
    double m_toolUpHeight = 1.0;  // mm above the model's largest radius
    CGeometry m_model;            // copy of the part model for the preview
    CCutSideIndexForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
