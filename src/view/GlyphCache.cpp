#include "view/GlyphCache.h"

CGlyphCache::CGlyphCache(IGlyphProvider& source)
    : m_ascent(source.GetAscent()), m_descent(source.GetDescent()) {
    for (unsigned ch = 0; ch < 256; ++ch) {
        tagGLYPH g;
        if (!source.GetGlyph(ch, &g))
            continue;
        Glyph& mine = m_glyphs[ch];
        mine.present = 1;
        mine.info = g;
        if (g.mask && g.width > 0 && g.height > 0)
            mine.mask.assign(g.mask, g.mask + static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        mine.info.mask = mine.mask.empty() ? nullptr : mine.mask.data();
    }
}

int CGlyphCache::GetGlyph(unsigned ch, tagGLYPH* out) {
    if (ch >= 256 || !m_glyphs[ch].present)
        return 0;
    *out = m_glyphs[ch].info;
    return 1;
}
