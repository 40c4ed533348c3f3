#pragma once
// The picture of a capture as a complete bitmap file image in memory: file
// header, 40-byte info header, then 24-bit pixels with rows padded to 4
// bytes, the bottom row first.

#include <cstdint>
#include <vector>

// Size in bytes of one padded 24-bit row.
inline int BitmapRowBytes(int width) {
    return (width * 3 + 3) & ~3;
}

// The file image of width x height pixels given as padded BGR rows from the
// bottom (BitmapRowBytes(width) each); its size in bytes, 0 for an empty
// picture or pixels of the wrong size.
int MakeBitmapFileImage(int width, int height, const std::vector<uint8_t>& bgrRows,
                        std::vector<uint8_t>* out);
