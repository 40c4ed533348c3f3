#pragma once
// An off-screen image of the view engine: xRGB32 pixels (0x00RRGGBB per
// 32-bit word, rows top-down, no padding) the size of a pixel rectangle.
// The software engine draws its panes into one and the dialog previews paint
// through one; one call copies the result to another surface. A surface made
// for printing keeps its own width and height when it is copied.
//
// There is no palette and no 8-bit layout: the desktop is true colour.

#include <cstdint>
#include <vector>

#include "view/ViewTypes.h"

// Raster operations of Blit that do not read a brush pattern.
enum : uint32_t {
    RASTER_SRCCOPY = 0x00CC0020,
    RASTER_SRCPAINT = 0x00EE0086,
    RASTER_SRCAND = 0x008800C6,
    RASTER_SRCINVERT = 0x00660046,
    RASTER_SRCERASE = 0x00440328,
    RASTER_NOTSRCCOPY = 0x00330008,
    RASTER_NOTSRCERASE = 0x001100A6,
    RASTER_DSTINVERT = 0x00550009,
    RASTER_BLACKNESS = 0x00000042,
    RASTER_WHITENESS = 0x00FF0062,
};

// A COLORREF (0x00BBGGRR) as a pixel word and back.
inline uint32_t ColorToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF PixelToColor(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}

// Two pixel words combined bit by bit through a 4-bit truth table indexed
// by (a bit << 1) | b bit; the colour bits of the result.
inline uint32_t ApplyTruthTable(unsigned table, uint32_t a, uint32_t b) {
    uint32_t r = 0;
    if (table & 1u)
        r |= ~a & ~b;
    if (table & 2u)
        r |= ~a & b;
    if (table & 4u)
        r |= a & ~b;
    if (table & 8u)
        r |= a & b;
    return r & 0x00FFFFFFu;
}

class RasterSurface {
public:
    enum Kind { kScreen = 0, kPrint = 1 };

    explicit RasterSurface(Kind kind = kScreen) : m_kind(kind) {}
    virtual ~RasterSurface() { Release(); }
    RasterSurface(const RasterSurface&) = delete;
    RasterSurface& operator=(const RasterSurface&) = delete;

    // Keeps rect (right and bottom inclusive) and makes the pixels
    // (right - left + 1) x (bottom - top + 1), all black. When pixels of
    // exactly that size exist they stay as they are. 0, and no pixels, for
    // an empty or too large rectangle or when memory runs out. The target
    // is the surface this one will be copied to; any surface, or null, will
    // do, since every surface has the same layout.
    virtual int Create(const RasterSurface* target, const RECT* rect);
    virtual void Release();
    // The whole image to target at (0, 0) with source copy; 0 without
    // pixels.
    int BlitAll(RasterSurface* target) const;
    // From (0, 0) of this image to target at (rect.left, rect.top), rect
    // right - left wide and bottom - top high (a print surface: its own
    // width and height), with the raster operation rop; rect null means the
    // rectangle of the last Create. 0 without pixels, for a null target or a
    // rop that reads a brush pattern; the copy is clipped to both images.
    virtual int Blit(RasterSurface* target, const RECT* rect, uint32_t rop) const;

    Kind GetKind() const { return m_kind; }
    int IsCreated() const { return m_width > 0; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const RECT& GetRect() const { return m_rect; }

    // Pixel words, row by row from the top; null without pixels.
    uint32_t* GetBits() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    const uint32_t* GetBits() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    uint32_t* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width); }
    const uint32_t* Row(int y) const {
        return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
    }
    // The colour at (x, y), or CLR_INVALID outside the image.
    COLORREF GetPixel(int x, int y) const;
    // Sets (x, y) when it lies inside; no raster mode, no clip.
    void SetPixel(int x, int y, COLORREF color);
    // Every pixel to color.
    void Fill(COLORREF color);

private:
    Kind m_kind;
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    RECT m_rect;
};

// What GetPixel answers outside the image.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
