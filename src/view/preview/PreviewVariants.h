#pragma once
// The previews of the setup and process dialogs: each marks the values its
// dialog edits on top of the model. The dialog writes the fields directly
// before it repaints; points are model coordinates.

#include "view/preview/ViewScreen.h"

// The cutting area (outline, corner squares) or its two heights.
class CCutAreaViewScreen : public CViewScreen {
public:
    using CViewScreen::CViewScreen;
    CVector m_pointA, m_pointB;
    int m_heightsMode = 0;  // 1: level lines at A (red) and B (blue)
    int m_cornerMarkers = 0;

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The holes of a drilling process; the point list is borrowed.
class CHoleViewScreen : public CViewScreen {
public:
    using CViewScreen::CViewScreen;
    int m_holeCount = 0;
    int m_currentHole = 0;
    const CVector* m_holePoints = nullptr;

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The modeling form's depth (A) and second level (B).
class CFrameDepthViewScreen : public CViewScreen {
public:
    explicit CFrameDepthViewScreen(CDialog* page = nullptr) : CViewScreen(page) {}
    CVector m_pointA, m_pointB;
    int m_showSecond = 0;

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The rotary model centre, offset from the middle of the model's box.
class CCylCenterViewScreen : public CViewScreen {
public:
    using CViewScreen::CViewScreen;
    void SetCenter(const CVector& p) { m_center = p; }
    CVector m_center;

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The cylindrical previews keep the cylinder's radius in view.
class CCylViewScreen : public CViewScreen {
public:
    using CViewScreen::CViewScreen;
    double m_radius = 0.0;
    int FitView() override;
};

// The indexed angle: a radius turned about X by the screen's rotation.
class CCylAngleViewScreen : public CCylViewScreen {
public:
    using CCylViewScreen::CCylViewScreen;
    double m_second = 0.0;  // kept for the dialog

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The cylindrical cutting area: in the angle mode arcs at the radii of A and
// B over the angle range, else the x limits. Two flags have other names in
// the dialogs that set them: their "side-view flag" is m_angleMode, their
// "angle flag" (draw the angle range, not full circles) is m_partialRange.
class CCylCutAreaViewScreen : public CCylViewScreen {
public:
    using CCylViewScreen::CCylViewScreen;
    CVector m_pointA, m_pointB;
    int m_angleMode = 0;
    int m_cornerMarkers = 0;  // nothing is drawn for them here
    int m_partialRange = 1;   // 0: full circles

protected:
    void DrawOverlay(Raster2D& dc) override;
};

// The cylindrical modeling form's depth below the radius.
class CCylFrameDepthViewScreen : public CCylViewScreen {
public:
    explicit CCylFrameDepthViewScreen(CDialog* page = nullptr) : CCylViewScreen(page) {}
    double m_depth = 0.0;

protected:
    void DrawOverlay(Raster2D& dc) override;
};
