#pragma once
// The "Z Direction" page of the manual cutting-position sheet: the tool-up
// height and the depth of the model's top edge below the workpiece surface,
// and the resulting workpiece height. A front view shows the model at the
// position chosen on the "X and Y Directions" page, lowered by the depth;
// the page drives no machine.

#include <memory>

#include "ui/MathEdit.h"
#include "dialogs/setup/CutPositionPage.h"

class CZCutPositionViewScreen;

class CZCutPositionPage : public CCutPositionPage {
public:
    CZCutPositionPage();
    ~CZCutPositionPage() override;

    // Model box height (0 without a valid box) + top-edge depth.
    void UpdateWorkpieceHeight();

    // m_machineSeries, m_workArea, m_modelBox, m_frameRect, m_slopeRect,
    // m_resolution and m_modelPosition (CCutPositionPage); the model
    // position is taken from the XY page whenever this page becomes active.
    double m_topEdgeDepth = 0.0;                   // mm
    double m_toolUpHeight = 1.0;                   // mm
    double m_workpieceHeight = 0.0;                // model box height + top-edge depth
    CZCutPositionViewScreen* m_preview = nullptr;  // made with the page
    // m_mouseMode (CCutPositionPage): 0 pan, 1 zoom window.
    CMathEdit m_depthEdit;
    CMathEdit m_toolUpEdit;

protected:
    int OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    CXYCutPositionViewScreen* Preview() const override;
    void ReformatEdits() override;
    double ModelLowering() const override;
    void TakeFromSheet(const CManualCutPositionSheet& sheet) override;

private:
    int Leaving() const;
    void OnDepthKillFocus();
    void OnToolUpKillFocus();

    std::unique_ptr<CZCutPositionViewScreen> m_ownedPreview;
};
