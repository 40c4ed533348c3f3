// The off-screen surface and the 2-D raster layer: which pixels each
// primitive covers, the raster modes and the clip. The expected pixel sets
// come from the coverage rules (docs/raster.md) written out independently.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "view/GlyphProvider.h"
#include "view/Raster2D.h"
#include "view/RasterSurface.h"

namespace raster_test {

namespace {

// A COLORREF holds red in its lowest byte and blue in the third, so 0x0000FF is red.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// The tests use this helper under two conventions. RasterSurface::Create counts the right and
// bottom edges in, so (0, 0, 9, 4) makes 10 x 5 pixels, while clip and blit rectangles leave them
// out.
RECT Rect(int l, int t, int r, int b) {
    RECT rc;
    rc.left = l;
    rc.top = t;
    rc.right = r;
    rc.bottom = b;
    return rc;
}

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the surface that differ from the background.
PixelSet Painted(const RasterSurface& s, COLORREF background = 0) {
    // Pixels painted in the background colour cannot be told from untouched ones, so a test has to
    // draw in some other colour. The default of 0 matches the black of a newly created surface.
    PixelSet out;
    for (int y = 0; y < s.GetHeight(); ++y)
        for (int x = 0; x < s.GetWidth(); ++x)
            if (s.GetPixel(x, y) != background)
                out.insert({x, y});
    return out;
}

// Builds the expected set from a rule on x and y, in the same form as Painted, so that the two can
// be compared directly.
PixelSet Where(int w, int h, const std::function<bool(int, int)>& f) {
    PixelSet out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (f(x, y))
                out.insert({x, y});
    return out;
}

struct Canvas {
    RasterSurface surface;
    Raster2D dc{nullptr};
    explicit Canvas(int w, int h) : dc(nullptr) {
        // The last column and row are w - 1 and h - 1, because Create includes them.
        const RECT r = Rect(0, 0, w - 1, h - 1);
        surface.Create(nullptr, &r);
        // The drawing context is bound only once the surface has its pixels. It draws through the
        // address of this member, so a copied Canvas would still draw on the surface of the one it
        // was copied from.
        dc = Raster2D(&surface);
    }
    void Pen(COLORREF c, int width = 1, int style = PS_SOLID) {
        tagRASTER_PEN p;
        p.color = c;
        p.width = width;
        p.style = style;
        dc.SelectPen(p);
    }
    void Brush(COLORREF c) {
        tagRASTER_BRUSH b;
        b.solid = 1;
        b.color = c;
        dc.SelectBrush(b);
    }
};

}  // namespace

TEST(RasterSurface, CreateKeepsPixelsAtTheSameSizeAndRecordsTheRectangle) {
    RasterSurface s;
    RECT r = Rect(0, 0, 9, 4);
    ASSERT_EQ(1, s.Create(nullptr, &r));
    EXPECT_EQ(10, s.GetWidth());
    EXPECT_EQ(5, s.GetHeight());
    s.SetPixel(3, 2, kRed);
    // Both rectangles span 10 x 5 pixels. Only the recorded place changes, so the red pixel must
    // survive.
    r = Rect(100, 50, 109, 54);  // same size elsewhere
    ASSERT_EQ(1, s.Create(nullptr, &r));
    EXPECT_EQ(kRed, s.GetPixel(3, 2));
    EXPECT_EQ(100, s.GetRect().left);
    r = Rect(0, 0, 10, 4);  // another size: new black pixels
    ASSERT_EQ(1, s.Create(nullptr, &r));
    EXPECT_EQ(0u, s.GetPixel(3, 2));
    // The surface is now 11 pixels wide with columns 0 to 10, so x = 11 is the first one outside.
    // Reading there reports an invalid colour instead of touching memory.
    EXPECT_EQ(CLR_INVALID, s.GetPixel(11, 0));
    r = Rect(5, 0, 3, 4);  // empty
    // A right edge left of the left edge leaves no pixels. Create fails and also gives up the
    // earlier surface, so the object counts as not created afterwards.
    EXPECT_EQ(0, s.Create(nullptr, &r));
    EXPECT_EQ(0, s.IsCreated());
    RasterSurface target;
    EXPECT_EQ(0, s.BlitAll(&target));
    // Release is called here on a surface that is already empty, so it has to tolerate that.
    s.Release();
    EXPECT_EQ(nullptr, s.GetBits());
}

TEST(RasterSurface, BlitUsesTheLastRectangleWhenGivenNoneAndPrintSurfacesTheirOwnSize) {
    RasterSurface target;
    RECT big = Rect(0, 0, 19, 19);
    target.Create(nullptr, &big);
    for (RasterSurface::Kind kind : {RasterSurface::kScreen, RasterSurface::kPrint}) {
        // The target is cleared for each kind; otherwise pixels from the screen pass would be
        // counted in the print pass.
        target.Fill(0);
        RasterSurface s(kind);
        RECT r = Rect(4, 6, 8, 9);  // 5 x 4 pixels
        s.Create(&target, &r);
        s.Fill(kRed);
        // With a null rectangle the surface goes to the one recorded by Create, (4, 6, 8, 9).
        ASSERT_EQ(1, s.Blit(&target, nullptr, RASTER_SRCCOPY));
        // A screen surface copies right - left by bottom - top (4 x 3) to
        // (4, 6); a print surface its own 5 x 4.
        const int w = kind == RasterSurface::kPrint ? 5 : 4, h = kind == RasterSurface::kPrint ? 4 : 3;
        EXPECT_EQ(Where(20, 20, [&](int x, int y) { return x >= 4 && x < 4 + w && y >= 6 && y < 6 + h; }),
                  Painted(target))
            << kind;
    }
    // Clipped to the target; a pattern operation is refused.
    RasterSurface s;
    RECT r = Rect(0, 0, 9, 9);
    s.Create(nullptr, &r);
    s.Fill(kRed);
    target.Fill(0);
    // The top starts five rows above the target and the right side runs past it. Only columns 15
    // to 19 and rows 0 to 4 land, and the call still reports success.
    RECT at = Rect(15, -5, 25, 5);
    EXPECT_EQ(1, s.Blit(&target, &at, RASTER_SRCCOPY));
    EXPECT_EQ(Where(20, 20, [](int x, int y) { return x >= 15 && y < 5; }), Painted(target));
    EXPECT_EQ(0, s.Blit(&target, &at, 0x00F00021));  // pattern copy
    // The width here is 2^32 - 1, which does not fit an int, so the blit has to compute extents in
    // a wider type or clip before subtracting.
    RECT far = Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(1, s.Blit(&target, &far, RASTER_SRCCOPY));  // nothing lands, nothing overflows
    EXPECT_EQ(1, s.BlitAll(&target));
    // Pixel (9, 9) is the last corner of the 10 x 10 source. BlitAll copies it, whereas a blit by
    // right - left on a screen surface would stop at column and row 8.
    EXPECT_EQ(kRed, target.GetPixel(9, 9));
}

TEST(RasterSurface, BlitRasterOperations) {
    struct Case {
        uint32_t rop;
        COLORREF expected;  // source 0x00F0F0 (xRGB 0xF0F000) over destination 0x0F0FFF
    };
    // Between them the two colours contain all four pairings of a source bit with a destination
    // bit, so any two different bitwise operations give different results. Inverted values are
    // masked to 24 bits because ~ also sets the unused top byte.
    const COLORREF src = 0x00F0F0, dst = 0x0F0FFF;
    const Case cases[] = {
        {RASTER_SRCCOPY, src},
        {RASTER_SRCPAINT, src | dst},
        {RASTER_SRCAND, src & dst},
        {RASTER_SRCINVERT, src ^ dst},
        {RASTER_SRCERASE, src & (~dst & 0xFFFFFF)},
        {RASTER_NOTSRCCOPY, ~src & 0xFFFFFF},
        {RASTER_NOTSRCERASE, ~(src | dst) & 0xFFFFFF},
        {RASTER_DSTINVERT, ~dst & 0xFFFFFF},
        {RASTER_BLACKNESS, 0},
        {RASTER_WHITENESS, 0xFFFFFF},
    };
    // For Create this is one pixel, since the edges are included. The blit below needs (0, 0, 1,
    // 1) for the same pixel.
    RECT r = Rect(0, 0, 0, 0);
    RasterSurface a, b;
    a.Create(nullptr, &r);
    b.Create(nullptr, &r);
    for (const Case& k : cases) {
        // Both surfaces are filled again for each row, because the previous operation has
        // overwritten the destination.
        a.Fill(src);
        b.Fill(dst);
        RECT at = Rect(0, 0, 1, 1);
        ASSERT_EQ(1, a.Blit(&b, &at, k.rop));
        EXPECT_EQ(k.expected, b.GetPixel(0, 0)) << std::hex << k.rop;
    }
}

TEST(Raster2D, SixteenRasterModesOnThreeColourPairs) {
    // The oracle, from each mode's meaning on pen P and destination D.
    const std::function<uint32_t(uint32_t, uint32_t)> modes[16] = {
        [](uint32_t, uint32_t) { return 0u; },         [](uint32_t p, uint32_t d) { return ~(p | d); },
        [](uint32_t p, uint32_t d) { return ~p & d; }, [](uint32_t p, uint32_t) { return ~p; },
        [](uint32_t p, uint32_t d) { return p & ~d; }, [](uint32_t, uint32_t d) { return ~d; },
        [](uint32_t p, uint32_t d) { return p ^ d; },  [](uint32_t p, uint32_t d) { return ~(p & d); },
        [](uint32_t p, uint32_t d) { return p & d; },  [](uint32_t p, uint32_t d) { return ~(p ^ d); },
        [](uint32_t, uint32_t d) { return d; },        [](uint32_t p, uint32_t d) { return ~p | d; },
        [](uint32_t p, uint32_t) { return p; },        [](uint32_t p, uint32_t d) { return p | ~d; },
        [](uint32_t p, uint32_t d) { return p | d; },  [](uint32_t, uint32_t) { return 0xFFFFFFu; },
    };
    // The first pair already holds every combination of pen bit and destination bit; the others
    // add full-channel extremes.
    const std::pair<COLORREF, COLORREF> pairs[] = {{0x123456, 0xABCDEF}, {0xFF00FF, 0x00FF00}, {0, 0xFFFFFF}};
    Canvas c(2, 1);
    // The modes are numbered from 1, so mode m is checked against table entry m - 1. The order of
    // the table therefore has to follow the numeric values of the R2 constants.
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode)
        for (const auto& [pen, dst] : pairs) {
            c.surface.Fill(dst);
            c.Pen(pen);
            c.dc.SetRop2(mode);
            c.dc.MoveTo(0, 0);
            c.dc.LineTo(1, 0);  // sets (0, 0) only
            EXPECT_EQ(modes[mode - 1](pen, dst) & 0xFFFFFF, c.surface.GetPixel(0, 0)) << mode;
            // The neighbouring pixel is the end point of the line and must keep its colour in
            // every mode.
            EXPECT_EQ(dst, c.surface.GetPixel(1, 0)) << mode;
        }
}

TEST(Raster2D, ClipIntersectsAndIsRemoved) {
    Canvas c(10, 10);
    c.Brush(kRed);
    c.Pen(kRed);
    RECT a = Rect(2, 2, 8, 8), b = Rect(5, 0, 10, 6);
    c.dc.SetClipRect(&a);
    // A second clip narrows the first instead of replacing it: (2, 2, 8, 8) and (5, 0, 10, 6)
    // leave (5, 2, 8, 6), or 3 x 4 pixels.
    c.dc.SetClipRect(&b);
    RECT box;
    EXPECT_EQ(1, c.dc.GetClipBox(&box));
    c.dc.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(Where(10, 10, [](int x, int y) { return x >= 5 && x < 8 && y >= 2 && y < 6; }),
              Painted(c.surface));
    RECT apart = Rect(0, 0, 1, 1);
    c.dc.SetClipRect(&apart);
    // Nothing is shared with the current clip, so the box is empty and the result is 0. The output
    // pointer may be null when only that answer is wanted.
    EXPECT_EQ(0, c.dc.GetClipBox(nullptr));
    // Null is the way back to the full surface. Setting a large rectangle would not do it, since
    // it would only be intersected with the empty clip.
    c.dc.SetClipRect(nullptr);
    c.dc.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(100u, Painted(c.surface).size());
}

TEST(Raster2D, LinesLeaveOutTheirEndPoint) {
    struct Case {
        int x1, y1, x2, y2, width;
    };
    // The rows cover both directions along each axis, both diagonals, shallow and steep slopes,
    // width 2 for either major axis, and a line of no length, which must paint nothing.
    const Case cases[] = {
        {1, 1, 8, 1, 1}, {8, 1, 1, 1, 1}, {2, 0, 2, 9, 1}, {0, 0, 9, 9, 1}, {9, 0, 0, 9, 1},
        {0, 2, 9, 5, 1}, {3, 9, 1, 0, 1}, {1, 1, 8, 1, 2}, {1, 1, 5, 8, 2}, {4, 4, 4, 4, 1},
    };
    for (const Case& k : cases) {
        Canvas c(12, 12);
        c.Pen(kRed, k.width);
        c.dc.MoveTo(k.x1, k.y1);
        c.dc.LineTo(k.x2, k.y2);
        // The current position moves to the end point even though that pixel is not drawn, so a
        // following line can start there and paint it.
        EXPECT_EQ(k.x2, c.dc.GetCurrentPosition().x);
        // Oracle: one pixel per step of the longer axis, from the start up
        // to but not including the end, the other coordinate the nearest to
        // the ideal line (halves upwards); width 2 adds the next pixel across.
        PixelSet expected;
        const int dx = k.x2 - k.x1, dy = k.y2 - k.y1;
        // Equal extents count as x-major, which decides the direction in which a width-2 line
        // would grow.
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const int n = std::max(std::abs(dx), std::abs(dy));
        // For a line of no length n is 0, so the loop does not run and the division by n is never
        // reached.
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / n;
            const double ideal = xMajor ? k.y1 + t * dy : k.x1 + t * dx;
            // From (0, 2) to (9, 5), step 5 has an ideal y of 2 + 5 / 9 * 3 = 3.67, which gives
            // row 4.
            const int minor = static_cast<int>(std::floor(ideal + 0.5));
            const int major = (xMajor ? k.x1 : k.y1) + (xMajor ? (dx > 0 ? i : -i) : (dy > 0 ? i : -i));
            for (int o = 0; o < k.width; ++o)
                expected.insert(xMajor ? std::make_pair(major, minor + o) : std::make_pair(minor + o, major));
        }
        EXPECT_EQ(expected, Painted(c.surface)) << k.x1 << "," << k.y1 << " " << k.x2 << "," << k.y2;
    }
}

TEST(Raster2D, LinesEnteringTheClipLandOnTheIdealLine) {
    // Lines from far outside in every direction and slope: the pixels inside
    // are those of the whole line, each the nearest to the ideal line (halves
    // upwards), found here by exact integer rounding step by step.
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // A small generator with a fixed seed repeats the same lines on every run, so a failure
        // can be reproduced. Unsigned arithmetic wraps by definition, the shift drops the weakest
        // low bits, and the result lies between -range and range.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(2 * range + 1)) - range;
    };
    for (int k = 0; k < 300; ++k) {
        // The first half stays near the 40 x 30 canvas and crosses it often; the second half tests
        // entry after a very long run outside.
        const int range = k < 150 ? 60 : 100000;
        const int x1 = next(range), y1 = next(range), x2 = next(range), y2 = next(range);
        Canvas c(40, 30);
        c.Pen(kRed);
        c.dc.MoveTo(x1, y1);
        c.dc.LineTo(x2, y2);
        PixelSet expected;
        // 64 bits are needed because 2 * i * d can reach about 8 * 10^10 when both differences are
        // near 200000.
        const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const int64_t d = xMajor ? dy : dx;
        for (int64_t i = 0; i < n; ++i) {
            const int64_t major = (xMajor ? x1 : y1) + ((xMajor ? dx : dy) > 0 ? i : -i);
            const int64_t num = 2 * i * d + n, den = 2 * n;
            // This is the floor of i * d / n + 1/2. C++ division drops the fraction towards zero,
            // so negative values need the second form: with n = 4, d = -3 and i = 1, num is -2 and
            // den is 8, giving -(9 / 8) = -1, where plain division would give 0.
            const int64_t minor = (xMajor ? y1 : x1) + (num >= 0 ? num / den : -((-num + den - 1) / den));
            const int64_t px = xMajor ? major : minor, py = xMajor ? minor : major;
            // The oracle walks the whole line and keeps only what falls on the canvas, so a
            // clipped start that shifts the rounding would show up as a difference.
            if (px >= 0 && px < 40 && py >= 0 && py < 30)
                expected.insert({static_cast<int>(px), static_cast<int>(py)});
        }
        EXPECT_EQ(expected, Painted(c.surface)) << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

TEST(Raster2D, HugeLinesAreClippedWithoutWalkingTheirLength) {
    Canvas c(16, 16);
    c.Pen(kRed);
    // The x distance is 2^32 - 1, too large for an int, and stepping through it would take
    // billions of iterations. The clip has to jump straight to the first visible pixel.
    c.dc.MoveTo(INT_MIN, 5);
    c.dc.LineTo(INT_MAX, 5);
    EXPECT_EQ(Where(16, 16, [](int, int y) { return y == 5; }), Painted(c.surface));
    c.dc.MoveTo(-2000000000, -2000000000);
    c.dc.LineTo(2000000000, 2000000000);
    const PixelSet painted = Painted(c.surface);
    // This only requires the diagonal pixels to be present; extra ones would not fail the test.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(painted.count({i, i})) << i;
}

TEST(Raster2D, PolylineSharesItsCornersAndPolygonCloses) {
    const POINT pts[] = {{1, 1}, {8, 1}, {8, 6}};
    Canvas c(10, 10);
    c.Pen(kRed);
    // Each segment leaves out its end and the next one starts there, so every corner is drawn
    // exactly once. The very last point, (8, 6), belongs to no start and stays unpainted.
    c.dc.SetRop2(R2_XORPEN);  // a corner drawn twice would vanish
    c.dc.Polyline(pts, 3);
    PixelSet expected = Where(
        10, 10, [](int x, int y) { return (y == 1 && x >= 1 && x < 8) || (x == 8 && y >= 1 && y < 6); });
    EXPECT_EQ(expected, Painted(c.surface));
    Canvas d(10, 10);
    d.Pen(kRed);
    d.dc.SetRop2(R2_XORPEN);
    d.dc.Polygon(pts, 3);
    const PixelSet closed = Painted(d.surface);
    // The closing edge starts at (8, 6), so unlike the polyline the polygon does paint it. Its end
    // (1, 1) is left out, having been drawn already as the start of the first edge.
    EXPECT_TRUE(closed.count({8, 6}));
    EXPECT_TRUE(closed.count({1, 1}));
    EXPECT_TRUE(closed.count({4, 3}) || closed.count({5, 3}));  // the closing diagonal
}

TEST(Raster2D, PolygonFillCoversThePixelsWhoseCentresLieInside) {
    // Edges chosen to pass through no pixel centre.
    const POINT tri[] = {{1, 2}, {30, 7}, {9, 27}};
    Canvas c(32, 32);
    // Without a pen there is no outline, which would add pixels whose centres lie outside.
    c.Pen(0, 1, PS_NULL);
    c.Brush(kBlue);
    c.dc.Polygon(tri, 3);
    auto side = [](const POINT& a, const POINT& b, double x, double y) {
        // The cross product gives the side of the line a-b on which the point lies. Accepting
        // three equal signs of either kind makes the test independent of the direction in which
        // the triangle is listed.
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    const PixelSet inside = Where(32, 32, [&](int x, int y) {
        const double px = x + 0.5, py = y + 0.5;
        const double s0 = side(tri[0], tri[1], px, py), s1 = side(tri[1], tri[2], px, py),
                     s2 = side(tri[2], tri[0], px, py);
        return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
    });
    EXPECT_EQ(inside, Painted(c.surface));
    // Even-odd: the middle of a self-overlapping star stays empty.
    const POINT star[] = {{16, 1}, {25, 30}, {1, 11}, {31, 11}, {7, 30}};
    Canvas s(32, 32);
    s.Pen(0, 1, PS_NULL);
    s.Brush(kBlue);
    s.dc.Polygon(star, 5);
    // The centre lies inside the star's inner pentagon, where a ray to the outside crosses two
    // edges, so it stays empty. A tip such as (16, 5) is enclosed once and is filled.
    EXPECT_EQ(0u, s.surface.GetPixel(16, 16));
    EXPECT_EQ(kBlue, s.surface.GetPixel(16, 5));
}

TEST(Raster2D, RectangleAndEllipseByTheirBoxes) {
    // Rectangle (2, 3, 9, 8): outline on x 2..8, y 3..7, brush inside;
    // without a pen the brush alone covers one pixel less each way.
    Canvas c(12, 12);
    c.Pen(kRed);
    c.Brush(kBlue);
    // The corners are sorted first, giving the box (2, 3, 9, 8), whose right and bottom edges are
    // left out.
    c.dc.Rectangle(9, 8, 2, 3);  // corners in any order
    EXPECT_EQ(Where(12, 12, [](int x, int y) { return x >= 2 && x <= 8 && y >= 3 && y <= 7; }),
              Painted(c.surface));
    EXPECT_EQ(Where(12, 12, [](int x, int y) { return x >= 3 && x <= 7 && y >= 4 && y <= 6; }),
              Where(12, 12, [&](int x, int y) { return c.surface.GetPixel(x, y) == kBlue; }));
    Canvas n(12, 12);
    n.Pen(0, 1, PS_NULL);
    n.Brush(kBlue);
    n.dc.Rectangle(2, 3, 9, 8);
    EXPECT_EQ(Where(12, 12, [](int x, int y) { return x >= 2 && x <= 7 && y >= 3 && y <= 6; }),
              Painted(n.surface));

    // Ellipse (1, 2, 12, 9): pixels whose centres lie in the inscribed
    // ellipse; the outline is those with a 4-neighbour outside.
    const double cx = 6.5, cy = 5.5, a = 5.5, b = 3.5;
    auto in = [&](int x, int y) {
        const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
        return u * u + v * v <= 1.0;
    };
    Canvas e(14, 12);
    e.Pen(kRed);
    e.Brush(kBlue);
    e.dc.Ellipse(1, 2, 12, 9);
    EXPECT_EQ(Where(14, 12, in), Painted(e.surface));
    EXPECT_EQ(Where(14, 12,
                    [&](int x, int y) {
                        return in(x, y) && !(in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1));
                    }),
              Where(14, 12, [&](int x, int y) { return e.surface.GetPixel(x, y) == kRed; }));
    // Point sizes through the same rule: a 1 x 1 box is one pixel.
    Canvas p(4, 4);
    p.Pen(kRed);
    // The single pixel's centre (1.5, 1.5) is the centre of the ellipse, so it is inside. All its
    // neighbours are outside, which makes it outline, drawn with the pen.
    p.dc.Ellipse(1, 1, 2, 2);
    EXPECT_EQ(PixelSet({{1, 1}}), Painted(p.surface));
}

TEST(Raster2D, ArcsRunCounterClockwiseFromStartToEnd) {
    const int l = 0, t = 0, r = 20, b = 20;
    Canvas full(20, 20);
    full.Pen(kRed);
    full.dc.Ellipse(l, t, r, b);
    // The arcs are judged against the ellipse's own outline, so an arc must select from exactly
    // these pixels and may not place others.
    const PixelSet ring = Painted(full.surface);
    struct Case {
        int xs, ys, xe, ye;
        std::function<bool(double, double)> keep;  // by pixel centre relative to the centre, y up
    };
    // The start and end points only give directions from the centre (10, 10) and need not lie on
    // the ellipse: (30, 10) is on the same ray as (20, 10), which means a full turn. Pixel centres
    // are offset by a half, so none falls on an axis and the comparisons with 0 have no ties.
    const Case cases[] = {
        {20, 10, 10, 0, [](double u, double v) { return u >= 0 && v >= 0; }},   // right to top
        {10, 0, 20, 10, [](double u, double v) { return !(u > 0 && v > 0); }},  // top to right, long way
        {0, 10, 20, 10, [](double, double v) { return v <= 0; }},               // left to right: bottom half
        {20, 10, 30, 10, [](double, double) { return true; }},                  // same ray: whole ellipse
    };
    for (const Case& k : cases) {
        Canvas c(20, 20);
        c.Pen(kRed);
        c.dc.Arc(l, t, r, b, k.xs, k.ys, k.xe, k.ye);
        PixelSet expected;
        for (const auto& px : ring)
            if (k.keep(px.first + 0.5 - 10.0, 10.0 - (px.second + 0.5)))
                expected.insert(px);
        EXPECT_EQ(expected, Painted(c.surface)) << k.xs << "," << k.ys << " to " << k.xe << "," << k.ye;
    }
}

TEST(Raster2D, TextFromGlyphMasks) {
    BitmapFont font;
    struct Case {
        int align, x, y, cellLeft, cellTop;
    };
    // The cell is 6 wide per character and 9 high (ascent 7).
    const Case cases[] = {
        {TA_LEFT | TA_TOP, 2, 3, 2, 3},
        {TA_RIGHT | TA_TOP, 20, 3, 8, 3},
        {TA_CENTER | TA_BOTTOM, 14, 12, 8, 3},
        {TA_LEFT | TA_BASELINE, 2, 10, 2, 3},
    };
    // Two characters are 12 wide, so right alignment at 20 starts at 20 - 12 = 8, and centring at
    // 14 starts at 14 - 6 = 8. Vertically, bottom gives 12 - 9 = 3 and baseline 10 - 7 = 3.
    for (const Case& k : cases) {
        Canvas c(24, 16);
        c.dc.SelectFont(&font);
        c.dc.SetTextAlign(k.align);
        c.dc.SetTextColor(kRed);
        c.dc.SetBkColor(kBlue);
        c.dc.SetBkMode(BK_OPAQUE);
        c.dc.TextOut(k.x, k.y, "IL");
        // "I": rows 0x0E then 0x04 x5 then 0x0E; "L": column 0 then the base.
        const PixelSet ink = Where(24, 16, [&](int x, int y) {
            // Coordinates relative to the text cell: columns 0 to 4 belong to the first glyph, 5
            // is the gap, and 6 to 10 belong to the second.
            const int u = x - k.cellLeft, v = y - k.cellTop;
            if (v < 0 || v >= 7)
                return false;
            if (u >= 0 && u < 5)
                return (v == 0 || v == 6) ? (u >= 1 && u <= 3) : u == 2;
            if (u >= 6 && u < 11)
                return u == 6 || v == 6;
            return false;
        });
        EXPECT_EQ(ink, Where(24, 16, [&](int x, int y) { return c.surface.GetPixel(x, y) == kRed; }))
            << k.align;
        // The opaque background fills the full 12 x 9 cells, including the gap columns and the two
        // rows below the baseline.
        EXPECT_EQ(Where(24, 16,
                        [&](int x, int y) {
                            return x >= k.cellLeft && x < k.cellLeft + 12 && y >= k.cellTop &&
                                   y < k.cellTop + 9;
                        }),
                  Painted(c.surface))
            << k.align;
    }
    Canvas t(24, 16);
    t.dc.SelectFont(&font);
    t.dc.SetBkMode(BK_TRANSPARENT);
    t.dc.SetTextColor(kWhite);
    t.dc.TextOut(0, 0, "-");
    // In transparent mode only the ink is painted. No alignment was set on this canvas, so row 3
    // of the glyph landing on y = 3 also shows that left and top are the defaults.
    EXPECT_EQ(Where(24, 16, [](int x, int y) { return y == 3 && x < 5; }), Painted(t.surface));
    EXPECT_EQ(12, t.dc.GetTextWidth("ab"));
}

}  // namespace raster_test
