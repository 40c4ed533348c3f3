#pragma once
// The "Depth" pages of the "Modeling Form" sheet. The flat page edits a pair
// of opposite surfaces (top and bottom, or front and back) as a depth D1 cut
// down from the first and D2 cut up from the second, shows their overlap
// over the part height and draws both as lines the user can drag. The rotary
// page edits the one depth cut in from the part's outermost radius, drawn as
// a circle about the axis.

#include <memory>

#include "dialogs/setup/ModelFramePages.h"
#include "geometry/Geometry.h"
#include "view/ViewTypes.h"

class CFrameDepthViewScreen;
class CViewScreen;
class CCylFrameDepthViewScreen;

// The mouse handling both depth pages share: the tool buttons, capture, and
// the preview's own rotate, pan and zoom; the page says what a drag with
// the move tool does.
class CFrameDepthPageBase : public CFrameSheetPage {
public:
    using CFrameSheetPage::CFrameSheetPage;

    virtual void UpdateRanges() = 0;
    virtual void ReformatEdits() = 0;
    void InvalidatePreview();

    int m_mouseTool = 1;  // 3 move the line, 0 rotate, 1 pan, 2 zoom window

protected:
    virtual CViewScreen* Preview() const = 0;
    // The press with the move tool grabs the line; 0 when it misses.
    virtual int GrabLine(const POINT& p) = 0;
    virtual void DragLine(const POINT& last, const POINT& p) = 0;
    // Over the line the cursor offers the drag.
    virtual int IsOverLine(const POINT& p) = 0;

    void SetToolIcons(int withRotate);
    void Refresh();
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    void OnDestroy() override;
    void OnMouseTool(int id);
    void OnFitView();
    void OnDepthKillFocus();

private:
    int HasCapture() const;
    POINT m_last{};  // the last mouse point of a drag
};

class CFrameDepthPage : public CFrameDepthPageBase {
public:
    CFrameDepthPage();
    ~CFrameDepthPage() override;

    void UpdateRanges() override;
    void ReformatEdits() override;
    // The preview geometry's height (0 when it has none).
    double PartHeight() const;

    CMathEdit m_edits[2];
    int m_pair = 1;  // 1 top/bottom, 0 front/back
    double m_d1 = 0.01, m_overlap = 0.0, m_d2 = 0.0;
    tagDEPTHRANGES m_ranges;
    double m_radius = 0.0;  // rotary mode: the part's largest distance from the X axis
    int m_sharedGeometry = 0;
    std::unique_ptr<CGeometry> m_ownGeometry;
    CGeometry* m_geometry = nullptr;  // what the preview draws
    std::unique_ptr<CFrameDepthViewScreen> m_preview;
    RECT m_hit[2]{};  // bands of +-5 pixels around the D1 and D2 lines
    int m_draggingD1 = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;
    int OnKillActive() override;
    void OnPaint(int id) override;
    CViewScreen* Preview() const override;
    int GrabLine(const POINT& p) override;
    void DragLine(const POINT& last, const POINT& p) override;
    int IsOverLine(const POINT& p) override;

private:
    void OnPair();
    void OnCenter();
    void StoreDepths();
    void LoadDepths();
    void FillGeometry();
    // The line points as drawn and their hit bands.
    void PlaceLines();
};

class CFrameDepthCylPage : public CFrameDepthPageBase {
public:
    CFrameDepthCylPage();
    ~CFrameDepthCylPage() override;

    void UpdateRanges() override;
    void ReformatEdits() override;

    CMathEdit m_edit;
    double m_max = 1.0, m_min = 0.0;
    CGeometry* m_geometry = nullptr;  // the part model; not owned
    std::unique_ptr<CCylFrameDepthViewScreen> m_preview;
    double m_radius = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnInitDialog() override;
    int OnSetActive() override;
    void OnPaint(int id) override;
    CViewScreen* Preview() const override;
    int GrabLine(const POINT& p) override;
    void DragLine(const POINT& last, const POINT& p) override;
    int IsOverLine(const POINT& p) override;

private:
    void OnMaximum();
    // The distances from the axis of the model points under p - reach and p + reach.
    void AxisDistances(const POINT& p, int reach, double& a, double& b) const;
    // The depth edited: the sheet's cylinder depth in rotary mode, else a
    // value of the page's own that nobody reads.
    double& Depth();
    double m_ownDepth = 0.01;
};
