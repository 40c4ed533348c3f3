#pragma once
// Where Raster2D's text comes from: one ink mask per character of a font.
// The built-in bitmap font serves tests and headless runs; the windowed
// program rasterises its toolkit's fonts into the same masks.

#include <cstdint>

struct tagGLYPH {
    int width = 0;                  // mask columns
    int height = 0;                 // mask rows
    int left = 0;                   // first mask column relative to the pen position
    int top = 0;                    // first mask row below the cell's top
    int advance = 0;                // pen movement to the next character
    const uint8_t* mask = nullptr;  // width x height, row by row; 128 and above is ink
};

class IGlyphProvider {
public:
    virtual ~IGlyphProvider() = default;
    // Rows above the baseline and below it; the cell is their sum high.
    virtual int GetAscent() const = 0;
    virtual int GetDescent() const = 0;
    // The glyph of ch; 0 when the font has none (the character is skipped).
    virtual int GetGlyph(unsigned ch, tagGLYPH* out) = 0;
};

// A fixed 5 x 7 font in a 6 x 9 cell (ascent 7, descent 2): space,
// punctuation, digits and capitals; small letters show as capitals and
// other characters as '?'.
class BitmapFont : public IGlyphProvider {
public:
    enum : int { kAdvance = 6, kGlyphWidth = 5, kGlyphHeight = 7, kAscent = 7, kDescent = 2 };
    BitmapFont();
    int GetAscent() const override { return kAscent; }
    int GetDescent() const override { return kDescent; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override;

private:
    // 64 glyphs (32 to 95), each kGlyphWidth x kGlyphHeight mask bytes.
    uint8_t m_masks[64][kGlyphWidth * kGlyphHeight];
};
