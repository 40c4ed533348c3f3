#pragma once
// "Cutting Surface" of an indexed process on the rotary axis: the index angle
// and the tool-up height. The height is held relative to the model's largest
// radius about the X axis except while the window exists.

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"

class CCylAngleViewScreen;
class CGeometry;

class CSetCutSideIndexDlg : public CPropertyPageDlg {
public:
    explicit CSetCutSideIndexDlg(CWnd* parent = nullptr);

    CMathEdit m_angleEdit;
    CMathEdit m_heightEdit;
    CCylAngleViewScreen* m_preview = nullptr;  // made with the preview engine's window
    int m_mouseMode = 0;
    double m_largestRadius = 0.0;
    double m_apexHeight = 9999.99;  // lower limit of the height
    double m_heightUpperLimit = 9999.99;
    double m_indexAngle = 0.0;             // degrees
    double m_toolUpHeight = 1.0;           // mm
    CGeometry* m_modelGeometry = nullptr;  // the caller's; not owned
};
