/*
 * Draws lines, polygons, boxes, ellipses, arcs and text into the pixel rows of a surface, using
 * the pen, brush, font and raster mode selected beforehand. Lines are stepped pixel by pixel,
 * while filled areas become horizontal runs that PlotRow clips and combines with what is there.
 * Rectangle, Ellipse and Arc share DrawConvex and differ in the span object they give it. The row
 * writers test the clip and not the surface, so the clip has to stay within the surface: it starts
 * as the whole of it and SetClipRect can only narrow it.
 */
#include "view/Raster2D.h"

#include <algorithm>
#include <cmath>

#include "view/Utf8Text.h"

namespace {

// One full turn of the angles std::atan2 answers (not the system's pi,
// whose rounded value would leave a sliver of the circle uncovered).
constexpr double kFullTurn = 6.283185307179586;

// C++ division rounds towards zero; this rounds down, as DrawLine needs for lines whose minor
// coordinate falls. For -3 / 10 the quotient is 0 with remainder -3, the signs differ, and the
// answer is -1. b must not be zero and the result must fit 64 bits.
int64_t FloorDiv(__int128 a, __int128 b) {
    __int128 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return static_cast<int64_t>(q);
}

// Zero points right and a quarter turn points up. std::atan2 answers from minus half a turn to
// half a turn, so the negative half is moved up by one turn.
double AngleOf(double x, double y, double cx, double cy) {
    // Surface rows grow downwards; counter-clockwise is as the user sees it.
    double a = std::atan2(-(y - cy), x - cx);
    if (a < 0.0)
        a += kFullTurn;
    return a;
}

}  // namespace

uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dst) {
    // A mode outside the sixteen draws as R2_COPYPEN. Within them, R2_XORPEN (7) gives table 6,
    // binary 0110, which sets a bit just where pen and destination differ.
    if (mode < R2_BLACK || mode > R2_WHITE)
        mode = R2_COPYPEN;
    // mode - 1 is the truth table, indexed by (pen bit << 1) | destination bit.
    return ApplyTruthTable(static_cast<unsigned>(mode - 1), pen, dst);
}

Raster2D::Raster2D(RasterSurface* surface) : m_surface(surface) {
    ResetClip();
}

// Without a surface the clip is empty, and that is what stops PlotRow and SetPixel before they use
// the null pointer.
void Raster2D::ResetClip() {
    m_clip = RECT();
    m_clip.right = m_surface ? m_surface->GetWidth() : 0;
    m_clip.bottom = m_surface ? m_surface->GetHeight() : 0;
}

int Raster2D::SetRop2(int mode) {
    const int previous = m_rop2;
    m_rop2 = mode;
    return previous;
}

tagRASTER_PEN Raster2D::SelectPen(const tagRASTER_PEN& pen) {
    const tagRASTER_PEN previous = m_pen;
    m_pen = pen;
    return previous;
}

tagRASTER_BRUSH Raster2D::SelectBrush(const tagRASTER_BRUSH& brush) {
    const tagRASTER_BRUSH previous = m_brush;
    m_brush = brush;
    return previous;
}

// Intersects with the present clip: after 10 to 50, a call with 40 to 80 leaves 40 to 50. To widen
// it again, pass null first.
void Raster2D::SetClipRect(const RECT* r) {
    if (!r) {
        ResetClip();
        return;
    }
    m_clip.left = std::max(m_clip.left, r->left);
    m_clip.top = std::max(m_clip.top, r->top);
    m_clip.right = std::min(m_clip.right, r->right);
    m_clip.bottom = std::min(m_clip.bottom, r->bottom);
    // A rectangle wholly outside the clip leaves the edges crossed; they are closed up to an empty
    // range.
    if (m_clip.right < m_clip.left)
        m_clip.right = m_clip.left;
    if (m_clip.bottom < m_clip.top)
        m_clip.bottom = m_clip.top;
}

int Raster2D::GetClipBox(RECT* out) const {
    if (out)
        *out = m_clip;
    return m_clip.right > m_clip.left && m_clip.bottom > m_clip.top;
}

// Writes the colour as it is, whatever SetRop2 chose; the ink of TextOut takes this path.
void Raster2D::SetPixel(int x, int y, COLORREF color) {
    if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom)
        m_surface->Row(y)[x] = ColorToPixel(color);
}

// Covers x1 up to but not including x2. The ends are 64-bit so that callers can pass positions
// beyond int, and a reversed range draws nothing.
void Raster2D::PlotRow(int y, int64_t x1, int64_t x2, uint32_t word) {
    if (y < m_clip.top || y >= m_clip.bottom)
        return;
    const int64_t a = std::max<int64_t>(x1, m_clip.left);
    const int64_t b = std::min<int64_t>(x2, m_clip.right);
    uint32_t* row = m_surface->Row(y);
    for (int64_t x = a; x < b; ++x)
        row[x] = ApplyRop2(m_rop2, word, row[x]);
}

void Raster2D::FillRow(int y, int x1, int x2, COLORREF color) {
    PlotRow(y, x1, x2, ColorToPixel(color));
}

void Raster2D::MoveTo(int x, int y) {
    m_current.x = x;
    m_current.y = y;
}

// The position moves even when the pen draws nothing.
void Raster2D::LineTo(int x, int y) {
    DrawLine(m_current.x, m_current.y, x, y);
    MoveTo(x, y);
}

// The end point is left out, so joined segments of a thin pen do not plot their shared point
// twice, which would undo itself under R2_XORPEN. Styles other than PS_NULL draw solid.
void Raster2D::DrawLine(int x1, int y1, int x2, int y2) {
    if (m_pen.style == PS_NULL || (x1 == x2 && y1 == y2))
        return;
    const uint32_t word = ColorToPixel(m_pen.color);
    const int w = std::max(1, m_pen.width);
    // A wide line adds rows (or columns) across its main direction: width 2
    // is the line and its neighbour below (or to the right).
    const int lo = -(w - 1) / 2, hi = w / 2;
    // Widened first, since the distance between two int coordinates can exceed int.
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minorDelta = xMajor ? dy : dx;
    const int64_t m0 = xMajor ? x1 : y1, n0 = xMajor ? y1 : x1;
    const int step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    // Steps i of 0 .. major - 1 whose main coordinate lies inside the clip.
    const int64_t cLo = xMajor ? m_clip.left : m_clip.top;
    const int64_t cHi = xMajor ? m_clip.right : m_clip.bottom;
    int64_t iFirst, iEnd;
    // Only visible steps are walked. From x -1000 to 1000 with a clip of 0 to 100, steps 1000 to
    // 1099 remain. Going left from 150, step 51 is the first inside, at x 99.
    if (step > 0) {
        iFirst = std::max<int64_t>(0, cLo - m0);
        iEnd = std::min<int64_t>(major, cHi - m0);
    } else {
        iFirst = std::max<int64_t>(0, m0 - cHi + 1);
        iEnd = std::min<int64_t>(major, m0 - cLo + 1);
    }
    const int64_t nLo = xMajor ? m_clip.top : m_clip.left;
    const int64_t nHi = xMajor ? m_clip.bottom : m_clip.right;
    if (iFirst >= iEnd)
        return;
    // The minor coordinate of step i is n0 + floor((2 i minorDelta + major) /
    // (2 major)): rounded to the nearest, halves upwards. The quotient is
    // found once for the first step, then carried on with its remainder.
    const int64_t den = 2 * major;
    // The product can pass 64 bits for far-off ends, hence __int128. From (0,0) to (5,2), den is
    // 10 and q and r start at 0 and 5; adding dr = 4 per step gives rows 0, 0, 1, 1, 2 for columns
    // 0 to 4.
    int64_t q = FloorDiv(static_cast<__int128>(2) * iFirst * minorDelta + major, den);
    int64_t r = static_cast<int64_t>(static_cast<__int128>(2) * iFirst * minorDelta + major -
                                     static_cast<__int128>(q) * den);
    // Rounding down keeps dr between 0 and den - 1 for falling lines too, so one carry per step is
    // enough.
    const int64_t dq = FloorDiv(2 * minorDelta, den);
    const int64_t dr = 2 * minorDelta - dq * den;
    for (int64_t i = iFirst; i < iEnd; ++i) {
        const int64_t m = m0 + step * i;
        const int64_t n = n0 + q;
        q += dq;
        r += dr;
        if (r >= den) {
            r -= den;
            ++q;
        }
        for (int o = lo; o <= hi; ++o) {
            // The step range was clipped along the main direction only, so the minor coordinate is
            // tested here for each row or column of the pen's width.
            const int64_t nn = n + o;
            if (nn < nLo || nn >= nHi)
                continue;
            if (xMajor)
                Plot(static_cast<int>(m), static_cast<int>(nn), word);
            else
                Plot(static_cast<int>(nn), static_cast<int>(m), word);
        }
    }
}

void Raster2D::Polyline(const POINT* points, int count) {
    if (!points)
        return;
    // As DrawLine omits the end of a segment, the last point gets no pixel of its own.
    for (int i = 1; i < count; ++i)
        DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

// Fills first and then draws the closed outline over it. Two points have no area but still get
// their line, there and back.
void Raster2D::Polygon(const POINT* points, int count) {
    if (!points || count < 2)
        return;
    if (m_brush.solid && count >= 3) {
        const uint32_t word = ColorToPixel(m_brush.color);
        int64_t yMin = points[0].y, yMax = points[0].y;
        for (int i = 1; i < count; ++i) {
            yMin = std::min<int64_t>(yMin, points[i].y);
            yMax = std::max<int64_t>(yMax, points[i].y);
        }
        // Limiting the rows to the clip keeps a huge polygon from costing more than its visible
        // rows.
        yMin = std::max<int64_t>(yMin, m_clip.top);
        yMax = std::min<int64_t>(yMax, m_clip.bottom);
        for (int64_t y = yMin; y < yMax; ++y) {
            // Crossings of the row's centre line; an edge holds its upper
            // end and not its lower, so a vertex counts once.
            const double yc = static_cast<double>(y) + 0.5;
            m_crossings.clear();
            for (int i = 0; i < count; ++i) {
                const POINT& a = points[i];
                const POINT& b = points[(i + 1) % count];
                // A level edge never crosses a row's centre line, and would divide by zero below.
                if (a.y == b.y)
                    continue;
                if (y < std::min(a.y, b.y) || y >= std::max(a.y, b.y))
                    continue;
                // For an edge from (0,0) to (10,4), row 1 has its centre at 1.5 and the crossing
                // is at x 3.75.
                m_crossings.push_back(a.x + (yc - a.y) * (static_cast<double>(b.x) - a.x) /
                                                (static_cast<double>(b.y) - a.y));
            }
            // Once sorted, the crossings pair up as entering and leaving, so parts the outline
            // overlaps twice stay unfilled. Crossings 3.75 and 7.25 fill pixels 4 to 6, whose
            // centres are 4.5 to 6.5.
            std::sort(m_crossings.begin(), m_crossings.end());
            // Pixels whose centres lie from one crossing up to the next.
            for (size_t k = 0; k + 1 < m_crossings.size(); k += 2)
                PlotRow(static_cast<int>(y), static_cast<int64_t>(std::ceil(m_crossings[k] - 0.5)),
                        static_cast<int64_t>(std::ceil(m_crossings[k + 1] - 0.5)), word);
        }
    }
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        DrawLine(a.x, a.y, b.x, b.y);
    }
}

// The span gives the first and last pixel of a row, both inclusive. A pixel is interior if the
// shape also covers the pixels w columns to either side and w rows above and below; the others
// belong to the outline. With w = 1, a row from 0 to 9 in the middle of a box has outline at 0 and
// 9 and fill from 1 to 8.
template <class Span>
void Raster2D::DrawConvex(int top, int bottom, Span span, bool outline, bool fill) {
    const uint32_t penWord = ColorToPixel(m_pen.color);
    const uint32_t brushWord = ColorToPixel(m_brush.color);
    const int w = std::max(1, m_pen.width);
    const int y0 = std::max(top, m_clip.top), y1 = std::min(bottom, m_clip.bottom);
    for (int y = y0; y < y1; ++y) {
        int64_t L, R;
        if (!span(y, L, R))
            continue;
        int64_t iL = L, iR = R;
        if (outline) {
            int64_t l2, r2;
            iL = L + w;
            iR = R - w;
            for (const int64_t yy : {int64_t{y} - w, int64_t{y} + w}) {
                // Tested against the shape's own rows and not the clipped ones, so that a clip
                // cuts the shape without giving it a new edge there. Setting iL past R turns the
                // whole row into outline.
                if (yy < top || yy >= bottom || !span(static_cast<int>(yy), l2, r2)) {
                    iL = R + 1;
                    break;
                }
                iL = std::max(iL, l2);
                iR = std::min(iR, r2);
            }
            // With no interior the two sides would overlap; one run plots each pixel once, which
            // matters to modes that read the destination.
            if (iL > iR) {
                span.Outline(y, L, R + 1, penWord);
            } else {
                span.Outline(y, L, iL, penWord);
                span.Outline(y, iR + 1, R + 1, penWord);
            }
        }
        if (fill && iL <= iR)
            PlotRow(y, iL, iR + 1, brushWord);
    }
}

namespace {

// The ellipse inscribed in a box: centre, half axes and the rows it spans.
struct EllipseGeometry {
    double cx, cy, a, b;
    int top, bottom;
    // Measures at the row's centre and keeps pixels whose centres lie inside. In a 10 by 10 box at
    // 0, row 0 has t = -0.9 and a half width of about 2.18, giving columns 3 to 6. It answers
    // false if no centre fits. b must not be zero.
    bool Span(int y, int64_t& L, int64_t& R) const {
        if (y < top || y >= bottom)
            return false;
        const double t = (y + 0.5 - cy) / b;
        const double q = 1.0 - t * t;
        if (q < 0.0)
            return false;
        const double half = a * std::sqrt(q);
        L = static_cast<int64_t>(std::ceil(cx - half - 0.5));
        R = static_cast<int64_t>(std::floor(cx + half - 0.5));
        return L <= R;
    }
};

// The right and bottom edges are exclusive, so 0 to 10 has its centre at 5. Adding as double
// avoids int overflow.
EllipseGeometry EllipseInBox(int left, int top, int right, int bottom) {
    return EllipseGeometry{(double(left) + right) / 2.0,
                           (double(top) + bottom) / 2.0,
                           (double(right) - left) / 2.0,
                           (double(bottom) - top) / 2.0,
                           top,
                           bottom};
}

// The box with the corners in order; without a pen one pixel smaller.
void NormaliseBox(int& left, int& top, int& right, int& bottom, bool pen) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Done after the swaps so that the greater edges are the ones that move. A box of no width
    // ends up reversed and draws nothing.
    if (!pen) {
        --right;
        --bottom;
    }
}

}  // namespace

void Raster2D::Rectangle(int left, int top, int right, int bottom) {
    const bool pen = m_pen.style != PS_NULL;
    NormaliseBox(left, top, right, bottom, pen);
    struct Span {
        Raster2D* self;
        int64_t l, r;
        bool operator()(int, int64_t& L, int64_t& R) const {
            L = l;
            // Turns the exclusive right edge into the last pixel.
            R = r - 1;
            return L <= R;
        }
        void Outline(int y, int64_t a, int64_t b, uint32_t word) const { self->PlotRow(y, a, b, word); }
    } span{this, left, right};
    DrawConvex(top, bottom, span, pen, m_brush.solid != 0);
}

void Raster2D::Ellipse(int left, int top, int right, int bottom) {
    const bool pen = m_pen.style != PS_NULL;
    NormaliseBox(left, top, right, bottom, pen);
    // An empty box would make a half axis zero, by which Span divides.
    if (right <= left || bottom <= top)
        return;
    const EllipseGeometry e = EllipseInBox(left, top, right, bottom);
    struct Span {
        Raster2D* self;
        const EllipseGeometry* e;
        bool operator()(int y, int64_t& L, int64_t& R) const { return e->Span(y, L, R); }
        void Outline(int y, int64_t a, int64_t b, uint32_t word) const { self->PlotRow(y, a, b, word); }
    } span{this, &e};
    DrawConvex(top, bottom, span, pen, m_brush.solid != 0);
}

// Runs counter-clockwise from the direction of (xs, ys) to that of (xe, ye), both seen from the
// centre; the points need not lie on the ellipse.
void Raster2D::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    if (m_pen.style == PS_NULL)
        return;
    NormaliseBox(left, top, right, bottom, true);
    if (right <= left || bottom <= top)
        return;
    const EllipseGeometry e = EllipseInBox(left, top, right, bottom);
    const double a0 = AngleOf(xs, ys, e.cx, e.cy);
    double sweep = AngleOf(xe, ye, e.cx, e.cy) - a0;
    // From three quarters of a turn to one quarter the difference is -1/2, which becomes half a
    // turn. Equal directions give the full ellipse.
    if (sweep <= 0.0)
        sweep += kFullTurn;
    struct Span {
        Raster2D* self;
        const EllipseGeometry* e;
        double a0, sweep;
        bool operator()(int y, int64_t& L, int64_t& R) const { return e->Span(y, L, R); }
        void Outline(int y, int64_t a, int64_t b, uint32_t word) const {
            // Clipped before the loop so that the costly angle is worked out for visible pixels
            // only; DrawConvex has already clipped the row.
            a = std::max<int64_t>(a, self->m_clip.left);
            b = std::min<int64_t>(b, self->m_clip.right);
            for (int64_t x = a; x < b; ++x) {
                double d = AngleOf(x + 0.5, y + 0.5, e->cx, e->cy) - a0;
                if (d < 0.0)
                    d += kFullTurn;
                if (d <= sweep)
                    self->Plot(static_cast<int>(x), y, word);
            }
        }
    } span{this, &e, a0, sweep};
    DrawConvex(top, bottom, span, true, false);
}

COLORREF Raster2D::SetTextColor(COLORREF color) {
    // After the swap the parameter holds the old value, which the caller can use to restore it.
    std::swap(m_textColor, color);
    return color;
}

COLORREF Raster2D::SetBkColor(COLORREF color) {
    std::swap(m_bkColor, color);
    return color;
}

int Raster2D::SetBkMode(int mode) {
    std::swap(m_bkMode, mode);
    return mode;
}

int Raster2D::SetTextAlign(int align) {
    std::swap(m_align, align);
    return align;
}

// Only the pointer is kept, so the font must live as long as it is selected. With null, text draws
// nothing and measures 0.
IGlyphProvider* Raster2D::SelectFont(IGlyphProvider* font) {
    std::swap(m_font, font);
    return font;
}

// Sums advances, not ink. Characters without a glyph add nothing, matching TextOut, so aligned
// text lands where it was measured.
int Raster2D::GetTextWidth(const char* text) const {
    if (!m_font || !text)
        return 0;
    int width = 0;
    tagGLYPH g;
    for (const char* p = text; *p;)
        if (m_font->GetGlyph(NextUtf8Char(p), &g))
            width += g.advance;
    return width;
}

void Raster2D::TextOut(int x, int y, const char* text) {
    if (!m_font || !text)
        return;
    const int64_t width = GetTextWidth(text);
    const int ascent = m_font->GetAscent();
    const int height = ascent + m_font->GetDescent();
    int64_t left = x;
    // The bits of TA_CENTER include TA_RIGHT, so it is compared whole and tested first;
    // TA_BASELINE and TA_BOTTOM below are alike.
    if ((m_align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (m_align & TA_RIGHT)
        left -= width;
    int64_t cellTop = y;
    if ((m_align & TA_BASELINE) == TA_BASELINE)
        cellTop -= ascent;
    else if (m_align & TA_BOTTOM)
        cellTop -= height;
    if (m_bkMode == BK_OPAQUE) {
        // The background must replace what is there whatever the current mode, which is put back
        // afterwards.
        const int keep = SetRop2(R2_COPYPEN);
        for (int64_t row = std::max<int64_t>(cellTop, m_clip.top);
             row < std::min<int64_t>(cellTop + height, m_clip.bottom); ++row)
            PlotRow(static_cast<int>(row), left, left + width, ColorToPixel(m_bkColor));
        SetRop2(keep);
    }
    tagGLYPH g;
    int64_t pen = left;
    for (const char* p = text; *p;) {
        if (!m_font->GetGlyph(NextUtf8Char(p), &g))
            continue;
        // A glyph without a mask skips its rows but still moves the pen.
        for (int r = 0; g.mask && r < g.height; ++r) {
            const int64_t py = cellTop + g.top + r;
            if (py < m_clip.top || py >= m_clip.bottom)
                continue;
            for (int c = 0; c < g.width; ++c) {
                const int64_t px = pen + g.left + c;
                // The clip is tested while px and py are still 64-bit, so the casts cannot wrap a
                // distant position back into view.
                if (g.mask[r * g.width + c] >= 128 && px >= m_clip.left && px < m_clip.right)
                    SetPixel(static_cast<int>(px), static_cast<int>(py), m_textColor);
            }
        }
        pen += g.advance;
    }
}
