#pragma once
// Glyphs of a wxFont rasterised into masks for Raster2D::TextOut. Masks are
// made on the UI thread when a character is first asked for and kept. A
// face that is not installed falls back to the default sans-serif face.

#include <map>
#include <string>
#include <vector>

#include <wx/font.h>

#include "view/GlyphProvider.h"

class CWxGlyphProvider : public IGlyphProvider {
public:
    CWxGlyphProvider(const std::string& faceName, int pointSize, bool bold = false);

    int GetAscent() const override { return m_ascent; }
    int GetDescent() const override { return m_descent; }
    int GetGlyph(unsigned ch, tagGLYPH* out) override;

    const wxFont& GetFont() const { return m_font; }
    int IsFallback() const { return m_fallback; }

private:
    struct Glyph {
        tagGLYPH info;
        std::vector<uint8_t> mask;
    };

    wxFont m_font;
    int m_fallback = 0;
    int m_ascent = 0;
    int m_descent = 0;
    std::map<unsigned, Glyph> m_glyphs;
};
