#pragma once
// "Surface-level Area" of a flat surfacing process: the caller gives the area
// kind, the set-Z0 flag, the corners (corner 1 z = minus the depth), the side
// geometry and the modeling form, and reads kind, flag and corners after IDOK.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CCutAreaViewScreen;
class CMachineInfo;
class CModelFrame;

class CSetSurfAreaDlg : public CPropertyPageDlg {
public:
    explicit CSetSurfAreaDlg(CWnd* parent = nullptr);

    CCutAreaViewScreen* m_preview = nullptr;  // made with the preview engine's window
    CGeometry* m_sideGeometry = nullptr;      // the caller's; not owned
    CGeometry m_frameGeometry;                // copy of the form's display geometry
    CMachineInfo* m_machineInfo;
    CMathEdit m_x1Edit;
    CMathEdit m_y1Edit;
    CMathEdit m_x2Edit;
    CMathEdit m_y2Edit;
    CMathEdit m_depthEdit;
    int m_areaKind = 0;  // 0 inside the modeling form, 1 specified area
    int m_setZ0 = 1;
    CVector m_corner1;                 // lower left; z = minus the depth
    CVector m_corner2{1.0, 1.0, 1.0};  // upper right
    double m_minX = -9999.9;
    double m_minY = -9999.9;
    double m_maxX = 9999.9;
    double m_maxY = 9999.9;
    double m_minHeight = 0.0;
    double m_maxHeight = 0.0;  // the machine's work-area height
    int m_toolMode = AREA_TOOL_PAN;
    int m_dragKind = AREA_DRAG_NONE;
    tagHITRECT m_areaRect;
    tagHITRECT m_lowerLeftHandle;
    tagHITRECT m_upperRightHandle;
    tagHITRECT m_startHeightBand;
    tagHITRECT m_endHeightBand;
    CModelFrame* m_frame = nullptr;  // the caller's; not owned
};
