#pragma once
// The "Z Direction" page of the manual cutting-position sheet: the tool-up
// height and the depth of the model's top edge below the workpiece surface,
// and the resulting workpiece height.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "geometry/Box.h"
#include "geometry/Rect2D.h"
#include "geometry/Vector.h"

class CZCutPositionViewScreen;

class CZCutPositionPage : public CPropertyPageDlg {
public:
    CZCutPositionPage();
    ~CZCutPositionPage() override;

    int m_machineSeries = 1;
    CVector m_workArea;
    TBox<double> m_modelBox{0.0};
    tagRECT2D m_frameRect;
    tagRECT2D m_slopeRect;
    double m_topEdgeDepth = 0.0;  // mm
    double m_toolUpHeight = 1.0;  // mm
    double m_resolution = 0.025;
    CVector m_modelPosition;                       // from the XY page whenever this page becomes active
    double m_workpieceHeight = 0.0;                // model box height + top-edge depth
    CZCutPositionViewScreen* m_preview = nullptr;  // made with the preview engine's window
    int m_mouseMode = 0;                           // 0 pan, 1 zoom window
    CMathEdit m_depthEdit;
    CMathEdit m_toolUpEdit;
};
