#pragma once
// "Cutting Surface" of an indexed process on the rotary axis: the index angle
// and the tool-up height. The height is held relative to the model's largest
// radius about the X axis except while the window exists.

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/CutSideIndexForm.h"

class CGeometry;

class CSetCutSideIndexDlg : public CPropertyPageDlg {
public:
    explicit CSetCutSideIndexDlg(CWnd* parent = nullptr);

    double m_indexAngle = 0.0;             // degrees
    double m_toolUpHeight = 1.0;           // mm above the largest radius
    CGeometry* m_modelGeometry = nullptr;  // the caller's; not owned
    CCutSideIndexForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
