#pragma once
// "Cutting Area" of a cylindrical finishing process: the caller gives the
// process, its kind, the partial flag (area kind), the corners, the rotary
// form, the part model and the rotary offsets, and reads the flag and the
// corners after IDOK.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CCutProc;
class CCylCutAreaViewScreen;
class CMachineInfo;
class CModelFrame;

class CSetFinishAreaCylDlg : public CPropertyPageDlg {
public:
    explicit CSetFinishAreaCylDlg(CWnd* parent = nullptr);

    CMathEdit m_xLeftEdit;
    CMathEdit m_xRightEdit;
    CMathEdit m_startAngleEdit;
    CMathEdit m_endAngleEdit;
    CMathEdit m_startHeightEdit;
    CMathEdit m_endHeightEdit;
    CMachineInfo* m_machineInfo;
    CCylCutAreaViewScreen* m_preview = nullptr;  // made with the preview engine's window
    int m_frontView = 1;                         // 1 front view, 0 side view
    int m_toolMode = AREA_TOOL_PAN;
    tagHITRECT m_leftEdgeBand;
    tagHITRECT m_rightEdgeBand;
    int m_dragTarget = AREA_DRAG_NONE;
    CGeometry m_frameGeometry;  // copy of the rotary form's display geometry
    double m_minX = 0.0;
    double m_maxX = 0.0;
    double m_minAngle = 0.0;  // degrees
    double m_maxAngle = 0.0;
    double m_minHeight = 0.0;
    double m_maxHeight = 0.0;
    double m_radius = 0.0;  // circumscribed radius of the model about the axis
    int m_areaKind = 0;
    // x along the axis, y the angle in degrees, z the distance from the axis.
    CVector m_corner1{0.0, -720.0, 0.0};
    CVector m_corner2{1.0, 720.0, 1.0};
    CModelFrame* m_frame = nullptr;       // the caller's rotary form; not owned
    CGeometry* m_sideGeometry = nullptr;  // the caller's part model; not owned
    CCutProc* m_process = nullptr;        // not owned
    int m_kind = 0;
    CVector m_rotaryOffsets;  // the model's
};
