#pragma once
// Glyphs of a wxFont rasterised into masks for Raster2D::TextOut. Masks are
// made on the UI thread when a character is first asked for and kept. A
// face that is not installed falls back to the default sans-serif face.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>

#include "view/GLViewDraw.h"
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

// The glyphs of a view font description in the desktop's fonts, at the
// density of the screen or page (pixels per inch): the font source of both
// engines in the program, so that the view's texts show every letter of
// every language.
std::unique_ptr<IGlyphProvider> WxFontGlyphs(const tagGLVIEW_FONT_DESC& desc, int pixelsPerInch);
