#pragma once
// "Hole Location and Depth": the caller gives a copy of the process's hole
// list, the side geometry and form, the model's rotary mode and the index
// angle, and reads the hole list after IDOK.

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/DrillForm.h"
#include "dialogs/process/HoleProperty.h"
#include "geometry/Geometry.h"

class CModelFrame;

class CSetDrillDlg : public CPropertyPageDlg {
public:
    explicit CSetDrillDlg(CWnd* parent = nullptr);

    CHoleArray m_holes;
    int m_rotary = 0;                           // the model's rotary mode
    double m_indexAngle = 0.0;                  // degrees
    CModelFrame* m_frame = nullptr;             // the caller's; not owned
    const CGeometry* m_formGeometry = nullptr;  // the form's display geometry; copied
    CGeometry* m_sideGeometry = nullptr;        // the caller's; not owned
    CDrillForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
