#pragma once
// "Surface-level Area" of an indexed surfacing process: the caller gives the
// area kind, the corners (in the part turned by the index angle; z the end
// and start heights from the axis), the index angle, the form of the
// process's side and the part model, and reads the kind and corners after IDOK.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CCutAreaViewScreen;
class CMachineInfo;
class CModelFrame;

class CSetSurfAreaIndexDlg : public CPropertyPageDlg {
public:
    explicit CSetSurfAreaIndexDlg(CWnd* parent = nullptr);

    CMathEdit m_x1Edit;
    CMathEdit m_y1Edit;
    CMathEdit m_x2Edit;
    CMathEdit m_y2Edit;
    CMathEdit m_startHeightEdit;
    CMathEdit m_endHeightEdit;
    CMachineInfo* m_machineInfo;
    int m_areaKind = 0;         // 0 inside the modeling form, 1 specified area
    double m_indexAngle = 0.0;  // degrees
    double m_radius = 0.0;
    double m_minX = -9999.9;
    double m_minY = -9999.9;
    double m_maxX = 9999.9;
    double m_maxY = 9999.9;
    double m_minHeight = 0.0;
    double m_maxHeight = 0.0;
    CCutAreaViewScreen* m_preview = nullptr;  // made with the preview engine's window
    CGeometry m_frameGeometry;                // copy of the form's display geometry
    int m_toolMode = AREA_TOOL_PAN;
    int m_orientation = AREA_VIEW_PLAN;
    int m_dragKind = AREA_DRAG_NONE;
    tagHITRECT m_areaRect;
    tagHITRECT m_lowerLeftHandle;
    tagHITRECT m_upperRightHandle;
    tagHITRECT m_startHeightBand;
    tagHITRECT m_endHeightBand;
    CVector m_corner1;                    // lower left; z = end height
    CVector m_corner2{1.0, 1.0, 1.0};     // upper right; z = start height
    CModelFrame* m_frame = nullptr;       // the caller's; not owned
    CGeometry* m_sideGeometry = nullptr;  // the caller's part model; not owned
};
