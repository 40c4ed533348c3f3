#pragma once
// "Hole Location and Depth": the caller gives a copy of the process's hole
// list, the side geometry and form, the model's rotary mode and the index
// angle, and reads the hole list after IDOK.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "dialogs/process/HoleProperty.h"
#include "geometry/Geometry.h"
#include "geometry/Vector.h"

class CHoleViewScreen;
class CMachineInfo;
class CModelFrame;

class CSetDrillDlg : public CPropertyPageDlg {
public:
    explicit CSetDrillDlg(CWnd* parent = nullptr);

    CMathEdit m_xEdit;
    CMathEdit m_yEdit;
    CMathEdit m_zEdit;
    CMathEdit m_depthEdit;
    CMachineInfo* m_machineInfo;
    CHoleViewScreen* m_preview = nullptr;  // made with the preview engine's window
    int m_mouseMode = 0;
    int m_currentHole = -1;
    CVector m_position;
    double m_depth = 0.0;
    CVector m_workArea;
    CVector m_lowerLimits;
    CVector m_upperLimits{1.0, 1.0, 1.0};
    CHoleArray m_holes;
    int m_rotary = 0;                     // the model's rotary mode
    double m_indexAngle = 0.0;            // degrees
    CModelFrame* m_frame = nullptr;       // the caller's; not owned
    CGeometry* m_sideGeometry = nullptr;  // the caller's; not owned
    CGeometry m_frameGeometry;            // copy of the form's display geometry
};
