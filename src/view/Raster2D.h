#pragma once
// Drawing on a RasterSurface with the device rules the view engine was
// designed around: pixels, lines of any width that leave out their end
// point, polylines, polygons filled by the even-odd rule, rectangles,
// ellipses and counter-clockwise arcs given by bounding boxes, the sixteen
// binary raster modes, an intersectable clip and text from glyph masks.
// docs/raster.md says which pixels each primitive covers.
//
// Coordinates are surface pixels. Everything is clipped to the surface and
// to the clip rectangle; no coordinate, however large, makes a loop run
// longer than the clipped area.

#include <cstdint>
#include <vector>

#include "view/GlyphProvider.h"
#include "view/RasterSurface.h"

// Binary raster modes: how pen or brush (P) and destination (D) combine.
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Pen styles: solid and inside-frame draw alike (shapes always keep their
// outline inside the box), null draws nothing.
enum : int { PS_SOLID = 0, PS_NULL = 5, PS_INSIDEFRAME = 6 };

// Text alignment flags and background modes.
enum : int {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_UPDATECP = 1,  // accepted, not followed: text never moves the current position
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};
enum : int { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };

struct tagRASTER_PEN {
    int style = PS_SOLID;
    int width = 1;  // 0 counts as 1
    COLORREF color = 0;
};

struct tagRASTER_BRUSH {
    int solid = 0;  // 0: the null brush, nothing is filled
    COLORREF color = 0;
};

// One raster-mode combination of pen and destination words (RGB bits only).
uint32_t ApplyRop2(int mode, uint32_t pen, uint32_t dst);

class Raster2D {
public:
    explicit Raster2D(RasterSurface* surface);
    virtual ~Raster2D() = default;

    RasterSurface* GetSurface() const { return m_surface; }

    // State; each setter returns the previous value.
    int SetRop2(int mode);
    int GetRop2() const { return m_rop2; }
    tagRASTER_PEN SelectPen(const tagRASTER_PEN& pen);
    const tagRASTER_PEN& GetPen() const { return m_pen; }
    tagRASTER_BRUSH SelectBrush(const tagRASTER_BRUSH& brush);
    const tagRASTER_BRUSH& GetBrush() const { return m_brush; }

    // The clip: r (right and bottom excluded) intersected with the present
    // clip; null removes it. Without one the whole surface is drawn.
    void SetClipRect(const RECT* r);
    // The area drawn to (right and bottom excluded); 0 when it is empty.
    int GetClipBox(RECT* out) const;

    // One pixel in the colour, clipped, raster mode ignored.
    void SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const { return m_surface->GetPixel(x, y); }

    // Lines with the pen: from the current position to (x, y), leaving out
    // (x, y), which becomes the current position.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    POINT GetCurrentPosition() const { return m_current; }
    // Lines through the points; the current position is not used or moved.
    void Polyline(const POINT* points, int count);
    // Filled with the brush (even-odd), outlined with the pen, closed.
    void Polygon(const POINT* points, int count);
    // Shapes in the box from (left, top) to (right, bottom), right and
    // bottom excluded; the outline (pen width) lies inside the box, the
    // brush fills the rest. Without a pen the filled box is one pixel
    // narrower and lower.
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // The outline of the box's ellipse from the ray through (xs, ys) to the
    // ray through (xe, ye), counter-clockwise as seen on the surface; equal
    // rays give the whole ellipse.
    void Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
    // Pixels x1 <= x < x2 of row y in the colour under the raster mode.
    void FillRow(int y, int x1, int x2, COLORREF color);

    // Text.
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    int SetTextAlign(int align);
    IGlyphProvider* SelectFont(IGlyphProvider* font);
    // The UTF-8 text's cell at (x, y) by the alignment: ink in the text colour,
    // with an opaque background the cell in the background colour first.
    // Raster mode ignored. Without a font nothing is drawn.
    void TextOut(int x, int y, const char* text);
    // Width of the text in the selected font (sum of advances).
    int GetTextWidth(const char* text) const;

private:
    // The clipped pixel at (x, y) with the word under the raster mode.
    void Plot(int x, int y, uint32_t word) {
        if (x >= m_clip.left && x < m_clip.right && y >= m_clip.top && y < m_clip.bottom) {
            uint32_t& d = m_surface->Row(y)[x];
            d = ApplyRop2(m_rop2, word, d);
        }
    }
    void PlotRow(int y, int64_t x1, int64_t x2, uint32_t word);
    void DrawLine(int x1, int y1, int x2, int y2);
    // A shape given by one pixel span per row [L(y), R(y)] that is convex:
    // outline of width w where the 4 points at distance w are not all
    // inside, brush inside.
    template <class Span>
    void DrawConvex(int top, int bottom, Span span, bool outline, bool fill);
    void ResetClip();

    RasterSurface* m_surface;
    RECT m_clip;  // right and bottom excluded, always inside the surface
    int m_rop2 = R2_COPYPEN;
    tagRASTER_PEN m_pen;
    tagRASTER_BRUSH m_brush;
    POINT m_current;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = BK_OPAQUE;
    int m_align = TA_LEFT | TA_TOP;
    IGlyphProvider* m_font = nullptr;
    std::vector<double> m_crossings;  // reused by Polygon
};
