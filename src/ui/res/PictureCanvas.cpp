/*
 * Draws shapes into a picture's RGBA bytes. The shapes work out which pixels they cover and hand
 * them to Pixel, directly or through Line and FillRect, and Pixel alone tests the bounds and
 * writes memory, so a shape may lie partly or wholly outside the image. Nothing is blended: a
 * later call overwrites colour and alpha, so the order of calls is the stacking order.
 */
#include "ui/res/PictureCanvas.h"

#include <algorithm>
#include <cstdlib>

void CPictureCanvas::Pixel(int x, int y, std::uint32_t rgb, std::uint8_t alpha) {
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height)
        return;
    // The cast comes first so that the whole offset is computed in size_t and not in int.
    std::uint8_t* p = &m_image.rgba[(static_cast<size_t>(y) * m_image.width + x) * 4];
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
    p[3] = alpha;
}

// Bresenham's line in integers, both end points included. dy is kept negative so that err weighs
// the two directions in one sum. From (0,0) to (3,1), dx is 3, dy is -1 and err starts at 2; the
// pixels are (0,0), (1,0), (2,1), (3,1).
void CPictureCanvas::Line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Pixel(x0, y0, rgb);
        if (x0 == x1 && y0 == y1)
            break;
        // Taken once, before err changes, because both tests must judge the same error. When both
        // hold, the step is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void CPictureCanvas::Rect(int x, int y, int w, int h, std::uint32_t rgb) {
    if (w <= 0 || h <= 0)
        return;
    // The -1 turns a width into the last column, since Line includes its end points. Corners are
    // drawn twice with the same colour, which changes nothing.
    Line(x, y, x + w - 1, y, rgb);
    Line(x, y + h - 1, x + w - 1, y + h - 1, rgb);
    Line(x, y, x, y + h - 1, rgb);
    Line(x + w - 1, y, x + w - 1, y + h - 1, rgb);
}

void CPictureCanvas::FillRect(int x, int y, int w, int h, std::uint32_t rgb, std::uint8_t alpha) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Pixel(i, j, rgb, alpha);
}

void CPictureCanvas::Polygon(const std::vector<std::pair<int, int>>& points, std::uint32_t fill,
                             std::uint32_t outline) {
    if (points.size() < 2)
        return;
    int top = points[0].second, bottom = top;
    for (const auto& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    // Sample each row at its centre so that edges shared by two polygons
    // are filled once.
    for (int y = top; y <= bottom; ++y) {
        // Vertices have whole coordinates, so a row centre never meets one. Horizontal edges are
        // thus skipped below, the division never sees a zero height, and a closed outline is
        // crossed an even number of times.
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            if ((a.second <= sy) == (b.second <= sy))
                continue;
            xs.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        std::sort(xs.begin(), xs.end());
        // Between a pair of crossings the right end is left out: crossings at 0 and 4 fill columns
        // 0 to 3, and a neighbour starting at 4 does not overlap.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int x = static_cast<int>(xs[k] + 0.5); x < static_cast<int>(xs[k + 1] + 0.5); ++x)
                Pixel(x, y, fill);
    }
    if (outline != kNone)
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            Line(a.first, a.second, b.first, b.second, outline);
        }
}

void CPictureCanvas::Ellipse(int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline) {
    if (w <= 0 || h <= 0)
        return;
    const double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // The pixel centre in units of the radii, so d is at most 1 inside. With w = h = 10
            // the ring starts above 0.8 * 0.8 = 0.64: in the fifth row the first pixel has d =
            // 0.82 and is outline, the second has 0.50 and is fill.
            const double u = (i + 0.5 - cx) / rx, v = (j + 0.5 - cy) / ry;
            const double d = u * u + v * v;
            if (d > 1.0)
                continue;
            // The outer ring of about one pixel is the outline.
            const double inner = (1.0 - 1.0 / std::min(rx, ry));
            if (outline != kNone && d > inner * inner)
                Pixel(i, j, outline);
            else if (fill != kNone)
                Pixel(i, j, fill);
        }
}

void CPictureCanvas::Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom) {
    for (int j = 0; j < h; ++j) {
        auto mix = [&](int shift) {
            const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            // Signed channels let the blend fall as well as rise. Dividing by h - 1 makes the last
            // row exactly bottom: 0 to 255 over five rows gives 0, 63, 127, 191, 255. The max
            // keeps a single row from dividing by zero.
            return static_cast<std::uint32_t>(a + (b - a) * j / std::max(1, h - 1)) << shift;
        };
        FillRect(x, y + j, w, 1, mix(16) | mix(8) | mix(0));
    }
}
