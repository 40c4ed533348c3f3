#pragma once
// Just enough raster drawing to make the built-in pictures from code:
// pixels, lines, rectangles, filled polygons and ellipses, all clipped to
// the image. Colours are 0xRRGGBB (opaque) unless a call takes an alpha.

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/res/ResourceImage.h"

class CPictureCanvas {
public:
    explicit CPictureCanvas(CResourceImage& image) : m_image(image) {}

    void Pixel(int x, int y, std::uint32_t rgb, std::uint8_t alpha = 255);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb);
    void Rect(int x, int y, int w, int h, std::uint32_t rgb);  // outline
    void FillRect(int x, int y, int w, int h, std::uint32_t rgb, std::uint8_t alpha = 255);
    // Scan-line fill of a closed polygon (even-odd), then its outline when
    // outline is not kNone.
    void Polygon(const std::vector<std::pair<int, int>>& points, std::uint32_t fill,
                 std::uint32_t outline = kNone);
    void Ellipse(int x, int y, int w, int h, std::uint32_t fill, std::uint32_t outline = kNone);
    // Vertical blend from top to bottom colour.
    void Gradient(int x, int y, int w, int h, std::uint32_t top, std::uint32_t bottom);

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

private:
    CResourceImage& m_image;
};

// Picture mask colours: the cells of image lists are cut with one of them.
enum : std::uint32_t {
    kMaskMagenta = 0xFF00FF,
    kMaskWhite = 0xFFFFFF,
    kMaskTeal = 0x008080,
    kMaskGrey = 0x808080,
};
