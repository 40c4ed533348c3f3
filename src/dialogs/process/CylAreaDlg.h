#pragma once
// What the three cylindrical area dialogs share: the members their callers
// fill and read (area kind, corners, the rotary form with its rectangles
// and outline, the part model) and the forwarding to the shared body. A
// part without a rotary form has no such area: the dialog is then not
// shown and ends as cancelled.

#include "ui/PropertyPageDlg.h"
#include "dialogs/process/CylAreaForm.h"
#include "geometry/Geometry.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CMachineInfo;
class CModelFrame;

class CCylAreaDlg : public CPropertyPageDlg {
public:
    CCylAreaDlg(unsigned templateId, const tagCYLAREAWINDOW& window, CWnd* parent);

    // IDCANCEL at once without a rotary form.
    int DoModal() override;
    // The circumscribed radius of the part model about the axis.
    double GetModelRadius() const;

    CMachineInfo* m_machineInfo;
    int m_areaKind = 0;  // surfacing: 0 inside the form, 1 specified; else 0 All, 1 Partial
    // x along the axis, y the angle in degrees, z the distance from the axis.
    CVector m_corner1{0.0, -720.0, 0.0};
    CVector m_corner2{1.0, 720.0, 1.0};
    CModelFrame* m_frame = nullptr;       // the caller's rotary form; not owned
    CGeometry* m_sideGeometry = nullptr;  // the caller's part model; not owned
    tagRECT2D m_formRect;                 // of the caller's form: x along the axis
    tagRECT2D m_formSlopeRect;            // the same grown by depth x tan(slope)
    const CGeometry* m_formGeometry = nullptr;  // the form's display geometry; copied
    CCylAreaForm m_form;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
};
