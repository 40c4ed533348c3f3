/*
 * Draws the marks for the values a dialog edits over the finished model picture. The base class's
 * PaintScreen calls DrawOverlay after the model objects, and each override turns its fields into
 * pixels with WorldToScreen before it strokes them. Use leaves its pen and brush selected, so each
 * shape depends on the last Use before it, and later shapes cover earlier ones. The cylindrical
 * views also extend FitView, because their marks lie at the cylinder's radius and may reach beyond
 * the model.
 */
#include "view/preview/PreviewVariants.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"
#include "view/Raster2D.h"

namespace {

// COLORREF keeps red in the low byte and blue in the high one, so 0x0000FF is red and 0xFFFF00 is
// cyan.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kMagenta = 0xFF00FF;

// Nothing is restored afterwards: the pen and brush stay in force until the next call.
void Use(Raster2D& dc, COLORREF pen, int width, int fill, COLORREF brush = 0) {
    tagRASTER_PEN p;
    p.width = width;
    p.color = pen;
    dc.SelectPen(p);
    dc.SelectBrush(tagRASTER_BRUSH{fill, brush});
}

void Line(Raster2D& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// The cross of +-8 / +9 pixels through a point.
void Cross(Raster2D& dc, const POINT& p) {
    Line(dc, p.x - 8, p.y, p.x + 9, p.y);
    Line(dc, p.x, p.y - 8, p.x, p.y + 9);
}

void SmallCross(Raster2D& dc, const POINT& p) {
    Line(dc, p.x - 1, p.y, p.x + 2, p.y);
    Line(dc, p.x, p.y - 1, p.x, p.y + 2);
}

// The marker of a centre seen along the rotary axis: a white halo, green
// circles and a black cross.
void AxisMarker(Raster2D& dc, const POINT& p) {
    // The layers go from back to front. The second circle covers the middle of the long cross, so
    // the small cross comes last to show the exact point.
    Use(dc, kWhite, 1, 0);
    dc.Rectangle(p.x - 9, p.y - 1, p.x + 10, p.y + 2);
    dc.Rectangle(p.x - 1, p.y - 9, p.x + 2, p.y + 10);
    Use(dc, kWhite, 1, 1, kGreen);
    dc.Ellipse(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
    Use(dc, kBlack, 1, 0);
    Cross(dc, p);
    Use(dc, kBlack, 1, 1, kGreen);
    dc.Ellipse(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    SmallCross(dc, p);
}

// Turns a model radius into pixels when given the projected centre and a projected point at that
// radius.
int Distance(const POINT& a, const POINT& b) {
    return static_cast<int>(std::lround(std::hypot(double(b.x - a.x), double(b.y - a.y))));
}

// Screen y grows downwards, hence the minus: with c = (100, 100) and r = 50, 90 degrees gives
// (100, 50).
POINT OnCircle(const POINT& c, int r, double degrees) {
    const double a = degrees * GEO_DEG_TO_RAD;
    return POINT{c.x + static_cast<int>(std::lround(r * std::cos(a))),
                 c.y - static_cast<int>(std::lround(r * std::sin(a)))};
}

// An arc about c of radius r from start degrees over sweep degrees
// (counter-clockwise on the screen for a positive sweep).
void ArcAbout(Raster2D& dc, const POINT& c, int r, double start, double sweep) {
    if (r <= 0)
        return;
    double from = start, to = start + sweep;
    // The arc is passed on counter-clockwise, so a start of 90 with a sweep of -30 becomes 60 to
    // 90.
    if (sweep < 0.0)
        std::swap(from, to);
    // These points only give the directions of the two ends. Lying 10 pixels outside the circle,
    // they suffer less from rounding when r is small.
    POINT s = OnCircle(c, r + 10, from), e = OnCircle(c, r + 10, to);
    // Equal end points stand for the full circle; setting them equal keeps rounding from leaving a
    // sliver instead.
    if (std::fabs(sweep) >= 360.0)
        e = s;
    dc.Arc(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1, s.x, s.y, e.x, e.y);
}

CVector BoxCentre(const CDrawObjectBuffer* objects) {
    CVector min, max;
    if (!objects || !objects->GetGeometryBox(min, max))
        return CVector();
    return (min + max) * 0.5;
}

}  // namespace

// In the heights mode red is drawn last and stays visible when both levels coincide.
void CCutAreaViewScreen::DrawOverlay(Raster2D& dc) {
    if (m_heightsMode == 1) {
        DrawLevelLine(dc, m_pointB, kBlue);
        DrawLevelLine(dc, m_pointA, kRed);
        return;
    }
    const POINT a = WorldToScreen(m_pointA), b = WorldToScreen(m_pointB);
    // The corners are combined after projection, so the outline is upright on the screen in every
    // view.
    const POINT corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    Use(dc, kRed, 2, 0);
    dc.MoveTo(corners[0].x, corners[0].y);
    for (int i = 1; i <= 4; ++i)
        dc.LineTo(corners[i % 4].x, corners[i % 4].y);
    if (m_cornerMarkers) {
        Use(dc, kBlack, 1, 1, kRed);
        for (const POINT& p : corners)
            dc.Rectangle(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
    }
}

void CHoleViewScreen::DrawOverlay(Raster2D& dc) {
    // The count alone is no list: without points there is nothing to mark.
    if (!m_holePoints)
        return;
    for (int i = 0; i < m_holeCount; ++i) {
        const POINT p = WorldToScreen(m_holePoints[i]);
        // An m_currentHole outside the list simply highlights no hole.
        if (i == m_currentHole)
            Use(dc, kBlack, 1, 1, kYellow);
        else
            Use(dc, kGrey, 1, 1, kWhite);
        Cross(dc, p);
        dc.Ellipse(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
        SmallCross(dc, p);
    }
}

void CFrameDepthViewScreen::DrawOverlay(Raster2D& dc) {
    if (m_showSecond)
        DrawLevelLine(dc, m_pointB, kBlue);
    DrawLevelLine(dc, m_pointA, kRed);
}

void CCylCenterViewScreen::DrawOverlay(Raster2D& dc) {
    const CVector c = BoxCentre(GetDrawObjects());
    // x is taken as it is, while y and z count from the box centre: with the centre at y = 20, an
    // offset of -5 marks y = 15.
    const POINT p = WorldToScreen(CVector(m_center.x, c.y + m_center.y, c.z + m_center.z));
    if (m_viewDirection == 3) {
        AxisMarker(dc, p);
        return;
    }
    Use(dc, kWhite, 1, 1, kRed);
    dc.Ellipse(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
    Use(dc, kBlack, 1, 1, kRed);
    dc.Ellipse(p.x - 4, p.y - 4, p.x + 5, p.y + 5);
    Use(dc, kWhite, 1, 0);
    SmallCross(dc, p);
}

int CCylViewScreen::FitView() {
    if (!GetCamera() || !HasSize())
        return 0;
    // The base fit comes first because the projections below are measured with the camera it
    // leaves.
    CViewScreen::FitView();
    CVector min, max;
    GetDrawObjects()->GetGeometryBox(min, max);
    CenterOn(m_viewDirection == 2 ? CVector((min.x + max.x) / 2.0, 0.0, 0.0) : CVector());
    const POINT top = WorldToScreen(CVector(0.0, 0.0, m_radius));
    const POINT pmax = WorldToScreen(max), pmin = WorldToScreen(min);
    const int w = GetWidth(), h = GetHeight();
    // The largest overhang past the right, top or left edge. With w = 400, pmax.x = 430, top.y =
    // -20 and pmin.x = 10 it is 30, so the rectangle runs from -30 to 430 across; a negative value
    // tightens it.
    const int d = std::max({pmax.x - w, -top.y, -pmin.x});
    RECT r{-d, -d, w + d, h + d};
    const int extra = std::max((r.right - r.left) / 5, (r.bottom - r.top) / 5);
    r = RECT{r.left - extra, r.top - extra, r.right + extra, r.bottom + extra};
    GetCamera()->ZoomToRect(r, nullptr);
    return 0;
}

void CCylAngleViewScreen::DrawOverlay(Raster2D& dc) {
    const double a = m_rotationX * GEO_DEG_TO_RAD;
    // This is (0, 0, radius) turned by the same rotation as in CDrawObject::Place, so the line
    // follows the model; at 90 degrees the tip is at y = -radius.
    const CVector tip(0.0, -m_radius * std::sin(a), m_radius * std::cos(a));
    const POINT o = WorldToScreen(CVector()), t = WorldToScreen(tip);
    Use(dc, kRed, 1, 0);
    Line(dc, o.x, o.y, t.x, t.y);
    AxisMarker(dc, o);
}

void CCylCutAreaViewScreen::DrawOverlay(Raster2D& dc) {
    const POINT b = WorldToScreen(m_pointB);
    if (m_angleMode == 1) {
        // The radii are the heights alone: y holds an angle, not a position.
        const POINT c = WorldToScreen(CVector());
        const int ra = Distance(c, WorldToScreen(CVector(0.0, 0.0, m_pointA.z)));
        const int rb = Distance(c, WorldToScreen(CVector(0.0, 0.0, m_pointB.z)));
        // Angles count clockwise from the top. A at 30 and B at 90 give a start of 60 and a sweep
        // of -60, ending at 0, the right-hand side.
        const double start = m_partialRange ? 90.0 - m_pointA.y : 90.0;
        const double sweep = m_partialRange ? m_pointA.y - m_pointB.y : 360.0;
        Use(dc, kBlue, 2, 0);
        ArcAbout(dc, c, rb, start, sweep);
        Use(dc, kRed, 2, 0);
        ArcAbout(dc, c, ra, start, sweep);
        if (m_partialRange) {
            // Both limit lines reach the outer circle, whichever point has the larger radius.
            const int r = std::max(ra, rb);
            const POINT s = OnCircle(c, r, start), e = OnCircle(c, r, start + sweep);
            Use(dc, kCyan, 2, 0);
            Line(dc, c.x, c.y, s.x, s.y);
            Use(dc, kMagenta, 2, 0);
            Line(dc, c.x, c.y, e.x, e.y);
        }
        return;
    }
    // The two upright lines stand at the x of A and of B and run from height -B.z to B.z; the
    // height of A is not used.
    const POINT p = WorldToScreen(CVector(m_pointA.x, m_pointA.y, -m_pointB.z));
    Use(dc, kBlue, 2, 0);
    Line(dc, p.x, p.y, p.x, b.y);
    Use(dc, kRed, 2, 0);
    Line(dc, b.x, p.y, b.x, b.y);
}

void CCylFrameDepthViewScreen::DrawOverlay(Raster2D& dc) {
    if (m_viewDirection != 3) {
        DrawLevelLine(dc, CVector(0.0, 0.0, m_radius - m_depth), kRed);
        return;
    }
    const POINT c = WorldToScreen(CVector());
    Use(dc, kGrey, 1, 0);
    // Seen along the axis, a depth is a smaller circle: radius 50 and depth 8 give a red circle of
    // 42 inside the grey one.
    ArcAbout(dc, c, Distance(c, WorldToScreen(CVector(0.0, 0.0, m_radius))), 90.0, 360.0);
    Use(dc, kRed, 2, 0);
    ArcAbout(dc, c, Distance(c, WorldToScreen(CVector(0.0, 0.0, m_radius - m_depth))), 90.0, 360.0);
}
