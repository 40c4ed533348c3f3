#pragma once
// A font for drawing on any thread. The glyphs of the first 256 characters
// are copied out of another provider when the cache is made, on the thread
// that made it; any other character is asked of that provider when the
// making thread first draws it (the pane names of every language, drawn on
// the user-interface thread) and kept. Providers that rasterise with the
// toolkit (which only the user-interface thread may call) can then serve the
// draw worker, which finds there what is already kept and skips the rest.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "view/GlyphProvider.h"

class CGlyphCache : public IGlyphProvider {
public:
    explicit CGlyphCache(std::unique_ptr<IGlyphProvider> source);
    ~CGlyphCache() override;

    int GetAscent() const override { return m_ascent; }
    int GetDescent() const override { return m_descent; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override;

private:
    struct Glyph {
        int present = 0;
        tagGLYPH info;
        std::vector<uint8_t> mask;
    };
    static void Copy(IGlyphProvider& source, unsigned ch, Glyph* into);

    std::unique_ptr<IGlyphProvider> m_source;
    std::thread::id m_maker;
    int m_ascent = 0;
    int m_descent = 0;
    Glyph m_glyphs[256];
    // Characters beyond the first 256; a kept glyph never changes, so its
    // mask stays where it is while the map grows.
    std::mutex m_lock;
    std::map<unsigned, Glyph> m_more;
};
