/*
 * Paints fills, straight lines and image-list cells into an in-memory xRGB image, clipping
 * whatever falls outside it.
 */
#include "app/bar/BarPictures.h"

#include <algorithm>

#include "ui/res/LanguageBundle.h"

// Right and bottom are exclusive. The loop bounds do the clipping, since pixels is written without
// the check in Set.
void CBarImage::FillRect(int left, int top, int right, int bottom, std::uint32_t rgb) {
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x)
            pixels[static_cast<size_t>(y) * width + x] = rgb;
}

// A slanted line draws nothing, nor does one whose ends coincide.
void CBarImage::Line(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
    if (y0 == y1) {
        const int step = x1 >= x0 ? 1 : -1;
        for (int x = x0; x != x1; x += step)
            Set(x, y0, rgb);
    } else if (x0 == x1) {
        const int step = y1 >= y0 ? 1 : -1;
        for (int y = y0; y != y1; y += step)
            Set(x0, y, rgb);
    }
}

int DrawImageListCell(CBarImage& target, int x, int y, unsigned bitmapId, int cellWidth, std::uint32_t mask,
                      int index) {
    const CResourcePicture* picture = FindResourcePicture(PictureKind::Bitmap, bitmapId);
    if (!picture || cellWidth <= 0 || index < 0)
        return 0;
    const CResourceImage& image = picture->image;
    const int x0 = index * cellWidth;
    // Only whole cells count: with width 64 and cellWidth 16, index 3 ends at 64 and passes, index
    // 4 fails.
    if (x0 + cellWidth > image.width)
        return 0;
    for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < cellWidth; ++col) {
            const std::uint32_t rgb = image.Rgb(x0 + col, row);
            // Fully transparent pixels are skipped like the mask colour; partial alpha is copied
            // unblended.
            if (rgb != mask && image.Alpha(x0 + col, row) != 0)
                target.Set(x + col, y + row, rgb);
        }
    return 1;
}
