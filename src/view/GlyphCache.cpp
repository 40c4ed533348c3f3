/*
 * Serves glyphs from two stores: an array the constructor fills, which can be read without a lock
 * because nothing writes to it afterwards, and a map that grows behind a mutex. Copy fills both,
 * so the masks handed out point into the cache's own memory.
 */
#include "view/GlyphCache.h"

#include <utility>

CGlyphCache::CGlyphCache(std::unique_ptr<IGlyphProvider> source)
    : m_source(std::move(source)), m_maker(std::this_thread::get_id()) {
    if (!m_source)
        return;
    m_ascent = m_source->GetAscent();
    m_descent = m_source->GetDescent();
    for (unsigned ch = 0; ch < 256; ++ch)
        Copy(*m_source, ch, &m_glyphs[ch]);
}

CGlyphCache::~CGlyphCache() = default;

void CGlyphCache::Copy(IGlyphProvider& source, unsigned ch, Glyph* into) {
    tagGLYPH g;
    if (!source.GetGlyph(ch, &g))
        return;
    into->present = 1;
    into->info = g;
    if (g.mask && g.width > 0 && g.height > 0)
        into->mask.assign(g.mask, g.mask + static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    // Null for a glyph without ink, such as a space, which is still present and keeps its advance.
    into->info.mask = into->mask.empty() ? nullptr : into->mask.data();
}

int CGlyphCache::GetGlyph(unsigned ch, tagGLYPH* out) {
    if (ch < 256) {
        if (!m_glyphs[ch].present)
            return 0;
        *out = m_glyphs[ch].info;
        return 1;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_more.find(ch);
    if (it == m_more.end()) {
        if (!m_source || std::this_thread::get_id() != m_maker)
            return 0;
        // A character the source lacks is kept too, with present 0, so it is asked for once.
        Glyph g;
        Copy(*m_source, ch, &g);
        // Moving the glyph moves its mask's storage with it.
        it = m_more.emplace(ch, std::move(g)).first;
    }
    if (!it->second.present)
        return 0;
    *out = it->second.info;
    return 1;
}
