#pragma once
// "Origin" of the Model sheet when the rotary unit centres the work: the
// offsets of the rotary axis from the model centre and the X position of the
// origin (left edge, centre or right edge). The axis marker of the preview
// can be dragged; the preview draws the size page's turned copy of the model.

#include <memory>

#include "ui/MathEdit.h"
#include "ui/PropertyPageDlg.h"
#include "geometry/Box.h"
#include "geometry/Vector.h"

class CCylCenterViewScreen;
class CModelSheet;
struct POINT;  // view/ViewTypes.h

class CModelOrgCylPage : public CPropertyPageDlg {
public:
    CModelOrgCylPage();
    ~CModelOrgCylPage() override;

    void ReformatEdits();

    unsigned m_centerPicture = 0;
    unsigned m_xOriginPicture = 0;
    std::unique_ptr<CCylCenterViewScreen> m_preview;  // null when it could not be made
    int m_mouseTool = 2;                              // 0 pan, 1 zoom window, 2 move the axis marker
    CMathEdit m_offsetYEdit;
    CMathEdit m_offsetZEdit;
    TBox<double> m_modelBox;
    CVector m_offsets;     // io: x the X origin on the model; y, z the axis offsets
    int m_originCode = 0;  // io: 0 left edge, 4 centre, 1 right edge

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;

private:
    CModelSheet* Sheet() const;
    void OnOffsetKillFocus();
    void OnMouseTool(int id);
    void OnFitView();
    void OnViewDirection(int id);
    void OnXOrigin(int id);
    void OnLButtonDown(int id, const POINT& p, unsigned flags);
    void OnMouseMove(const POINT& p, unsigned flags);
    void OnButtonUp(MouseAction action, const POINT& p, unsigned flags);
    void OnRButtonDown(int id, const POINT& p, unsigned flags);
    void UpdateCursor(const POINT& p, unsigned flags);
    int HasCapture() const;
    void Refresh();

    int m_lastX = 0, m_lastY = 0;  // the last mouse point of a drag
};
