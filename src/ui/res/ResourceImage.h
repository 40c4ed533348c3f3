#pragma once
// A picture of the resources as plain pixels (RGBA, rows top-down), and its
// PNG form in a language bundle. No GUI toolkit: the wx shell turns these
// into bitmaps, icons and cursors.

#include <cstdint>
#include <string>
#include <vector>

struct CResourceImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    CResourceImage() = default;
    CResourceImage(int w, int h, std::uint32_t rgb);  // filled opaque with 0xRRGGBB

    int IsEmpty() const { return width <= 0 || height <= 0 ? 1 : 0; }
    // 0xRRGGBB of a pixel (alpha ignored); the pixel must lie inside.
    std::uint32_t Rgb(int x, int y) const;
    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    bool operator==(const CResourceImage& other) const {
        return width == other.width && height == other.height && rgba == other.rgba;
    }
};

// PNG bytes of image (RGBA, 8 bits per channel).
std::string EncodePng(const CResourceImage& image);
// Decodes PNG bytes; 0 when they are not a PNG picture libpng can read.
int DecodePng(const std::string& bytes, CResourceImage& image);
