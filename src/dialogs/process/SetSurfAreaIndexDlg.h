#pragma once
// "Surface-level Area" of an indexed surfacing process: the caller gives the
// area kind, the corners (in the part turned by the index angle; z the end
// and start heights from the axis), the index angle, the form of the
// process's side (its outline and its rectangle at a height) and the part
// model, and reads the kind and corners after IDOK.

#include <functional>

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/SurfIndexForm.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CModelFrame;

class CSetSurfAreaIndexDlg : public CPropertyPageDlg {
public:
    explicit CSetSurfAreaIndexDlg(CWnd* parent = nullptr);

    int m_areaKind = 0;                         // 0 inside the modeling form, 1 specified area
    double m_indexAngle = 0.0;                  // degrees
    CVector m_corner1;                          // lower left; z = end height
    CVector m_corner2{1.0, 1.0, 1.0};           // upper right; z = start height
    CModelFrame* m_frame = nullptr;             // the caller's; not owned
    const CGeometry* m_formGeometry = nullptr;  // the form's display geometry; copied
    // The form's rectangle grown by its slope up to a height; 0 without one.
    std::function<int(double z, tagRECT2D& out)> m_formRectAt;
    CGeometry* m_sideGeometry = nullptr;  // the caller's part model; not owned
    CSurfIndexForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
