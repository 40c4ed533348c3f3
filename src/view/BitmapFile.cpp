/*
 * Lays out a 24-bit bitmap file in one byte vector: the header fields are written at fixed
 * offsets, then the rows are copied in behind them unchanged.
 */
#include "view/BitmapFile.h"

#include <algorithm>

namespace {

// Low byte first, as bitmap files need it: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFFu);
    Put16(b, at + 2, v >> 16);
}

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

}  // namespace

int MakeBitmapFileImage(int width, int height, const std::vector<uint8_t>& bgrRows,
                        std::vector<uint8_t>* out) {
    if (width <= 0 || height <= 0)
        return 0;
    const size_t pixelBytes = static_cast<size_t>(BitmapRowBytes(width)) * static_cast<size_t>(height);
    if (bgrRows.size() != pixelBytes)
        return 0;
    const uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
    const size_t total = offset + pixelBytes;
    // Keeps the total within the int that is returned.
    if (total > 0x7FFFFFFFu)
        return 0;
    // Fields not written below stay 0, which for the compression field means uncompressed.
    out->assign(total, 0);
    std::vector<uint8_t>& b = *out;
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(total));
    Put32(b, 10, offset);
    Put32(b, 14, kInfoHeaderBytes);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);   // planes
    Put16(b, 28, 24);  // bits per pixel
    std::copy(bgrRows.begin(), bgrRows.end(), b.begin() + offset);
    return static_cast<int>(total);
}
