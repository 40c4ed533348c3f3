#pragma once
// "Surface-level Area" of a flat surfacing process: the caller gives the area
// kind, the set-Z0 flag, the corners (corner 1 z = minus the depth), the side
// geometry and its form's slope rectangle and outline, and reads kind, flag
// and corners after IDOK.

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CModelFrame;

class CSetSurfAreaDlg : public CPropertyPageDlg {
public:
    explicit CSetSurfAreaDlg(CWnd* parent = nullptr);

    CGeometry* m_sideGeometry = nullptr;        // the caller's; not owned
    CModelFrame* m_frame = nullptr;             // the caller's; not owned
    tagRECT2D m_slopeRect;                      // of the caller's form
    const CGeometry* m_formGeometry = nullptr;  // the form's display geometry; copied
    int m_areaKind = 0;                         // 0 inside the modeling form, 1 specified area
    int m_setZ0 = 1;
    CVector m_corner1;                 // lower left; z = minus the depth
    CVector m_corner2{1.0, 1.0, 1.0};  // upper right
    CSurfAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
