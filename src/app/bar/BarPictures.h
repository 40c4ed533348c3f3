#pragma once
// Small pictures the bar's logic paints itself (the pickers' cells, the
// tab strip): cells of the image-list bitmaps of the active resources
// copied into an xRGB image with their mask colour left transparent.

#include <cstddef>
#include <cstdint>
#include <vector>

// Mask colours the image lists cut their bitmaps with.
enum : std::uint32_t {
    kBarMaskMagenta = 0xFF00FF,
    kBarMaskWhite = 0xFFFFFF,
    kBarMaskTeal = 0x008080,
};

// An xRGB image, rows top down.
struct CBarImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    CBarImage() = default;
    CBarImage(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, std::uint32_t rgb) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * width + x] = rgb;
    }
    void FillRect(int left, int top, int right, int bottom, std::uint32_t rgb);
    // A line that leaves out its end point (horizontal or vertical only).
    void Line(int x0, int y0, int x1, int y1, std::uint32_t rgb);
};

// Draws cell index of bitmap (cells cellWidth pixels wide) at (x, y); the
// mask colour stays transparent. 0 when the resources lack the bitmap or
// the cell.
int DrawImageListCell(CBarImage& target, int x, int y, unsigned bitmapId, int cellWidth, std::uint32_t mask,
                      int index);

// The system colours the bar draws with.
enum : std::uint32_t {
    kBarButtonFace = 0xEFEFEF,
    kBarButtonShadow = 0xA0A0A0,
    kBarButtonHighlight = 0xFFFFFF,
    kBarButtonText = 0x000000,
};
