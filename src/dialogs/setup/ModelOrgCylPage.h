#pragma once
// "Origin" of the Model sheet when the rotary unit centres the work: the
// offsets of the rotary axis from the model centre and the X position of the
// origin (left edge, centre or right edge).

#include "app/ui/MathEdit.h"
#include "app/ui/PropertyPageDlg.h"
#include "geometry/Box.h"
#include "geometry/Vector.h"

class CCylCenterViewScreen;

class CModelOrgCylPage : public CPropertyPageDlg {
public:
    CModelOrgCylPage();
    ~CModelOrgCylPage() override;

    unsigned m_centerPicture = 0;
    unsigned m_xOriginPicture = 0;
    CCylCenterViewScreen* m_preview = nullptr;  // made with the preview engine's window
    int m_mouseTool = 2;  // 0 pan, 1 zoom window, 2 move the axis marker
    CMathEdit m_offsetYEdit;
    CMathEdit m_offsetZEdit;
    TBox<double> m_modelBox;
    CVector m_offsets;     // io: x the X origin on the model; y, z the axis offsets
    int m_originCode = 0;  // io: 0 left edge, 4 centre, 1 right edge
};
