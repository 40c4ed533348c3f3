#pragma once
// "Cutting Area" of a flat or indexed finishing process: the caller gives the
// process, its kind, the partial flag, the corners, the side geometry, the
// rotary mode, the index angle and the form of the process's side, and reads
// the partial flag and the corners after IDOK.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CCutAreaViewScreen;
class CCutProc;
class CMachineInfo;
class CModelFrame;

class CSetFinishAreaDlg : public CPropertyPageDlg {
public:
    explicit CSetFinishAreaDlg(CWnd* parent = nullptr);

    CCutAreaViewScreen* m_preview = nullptr;  // made with the preview engine's window
    CGeometry* m_sideGeometry = nullptr;      // the caller's; not owned
    CGeometry m_frameGeometry;                // copy of the form's display geometry
    CMachineInfo* m_machineInfo;
    CMathEdit m_x1Edit;
    CMathEdit m_y1Edit;
    CMathEdit m_x2Edit;
    CMathEdit m_y2Edit;
    CMathEdit m_startHeightEdit;
    CMathEdit m_endHeightEdit;
    CCutProc* m_process = nullptr;  // for its tool; not owned
    int m_kind = 0;
    int m_partial = 0;                 // 0 all, 1 partial
    int m_extendDepthLimit = 0;        // not kept by the process
    CVector m_corner1;                 // lower left; z = end height
    CVector m_corner2{1.0, 1.0, 1.0};  // upper right; z = start height
    double m_minX = 0.0;
    double m_minY = 0.0;
    double m_maxX = 0.0;
    double m_maxY = 0.0;
    double m_minHeight = 0.0;
    double m_maxHeight = 0.0;
    double m_depthLimit = 0.0;
    double m_toolDiameter = 0.0;
    double m_indexAngle = 0.0;  // degrees
    int m_rotary = 0;           // the model's rotary mode
    int m_toolMode = AREA_TOOL_PAN;
    int m_orientation = AREA_VIEW_PLAN;
    int m_dragKind = AREA_DRAG_NONE;
    tagHITRECT m_areaRect;
    tagHITRECT m_lowerLeftHandle;
    tagHITRECT m_upperRightHandle;
    tagHITRECT m_startHeightBand;
    tagHITRECT m_endHeightBand;
    CModelFrame* m_frame = nullptr;  // the caller's; not owned
};
