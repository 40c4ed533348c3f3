#pragma once
// A font frozen for drawing on any thread: the glyphs of the first 256
// characters copied out of another provider once, on the thread that made
// it. Providers that rasterise on demand with the toolkit (which only the
// user-interface thread may call) can then serve the draw worker.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "view/GlyphProvider.h"

class CGlyphCache : public IGlyphProvider {
public:
    explicit CGlyphCache(IGlyphProvider& source);

    int GetAscent() const override { return m_ascent; }
    int GetDescent() const override { return m_descent; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override;

private:
    struct Glyph {
        int present = 0;
        tagGLYPH info;
        std::vector<uint8_t> mask;
    };

    int m_ascent = 0;
    int m_descent = 0;
    Glyph m_glyphs[256];
};
