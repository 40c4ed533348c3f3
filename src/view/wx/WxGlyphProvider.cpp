/*
 * Measures and draws characters of one wxFont in memory bitmaps and hands them out as coverage
 * masks with their placement. The constructor fixes the font and its ascent and descent, which the
 * first request for a character uses to set that glyph's top. Later requests are answered from the
 * map.
 */
#include "view/wx/WxGlyphProvider.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/image.h>

CWxGlyphProvider::CWxGlyphProvider(const std::string& faceName, int pointSize, bool bold) {
    const wxFontWeight weight = bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
    const wxString face = wxString::FromUTF8(faceName.c_str());
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) {
        m_font = wxFont(pointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, weight, false, face);
    } else {
        m_font = wxFont(pointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight);
        m_fallback = 1;
    }
    // The bitmap only gives the DC something to measure on; its size does not limit the text
    // extent.
    wxBitmap probe(8, 8);
    wxMemoryDC dc(probe);
    dc.SetFont(m_font);
    wxCoord w = 0, h = 0, descent = 0;
    dc.GetTextExtent("Xg", &w, &h, &descent);
    m_descent = descent;
    m_ascent = h - descent;
}

int CWxGlyphProvider::GetGlyph(unsigned ch, tagGLYPH* out) {
    auto it = m_glyphs.find(ch);
    if (it == m_glyphs.end()) {
        Glyph g;
        const wxString text(static_cast<wxUniChar>(ch));
        wxBitmap probe(8, 8);
        wxCoord w = 0, h = 0, descent = 0;
        {
            wxMemoryDC dc(probe);
            dc.SetFont(m_font);
            dc.GetTextExtent(text, &w, &h, &descent);
        }
        g.info.advance = w;
        // A character the face lacks comes from a fallback face with a line
        // of its own height: its baseline goes on the face's.
        g.info.top = m_ascent - (h - descent);
        if (w > 0 && h > 0) {
            wxBitmap bitmap(w, h, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(*wxBLACK_BRUSH);
                dc.Clear();
                dc.SetFont(m_font);
                dc.SetTextForeground(*wxWHITE);
                dc.DrawText(text, 0, 0);
            }
            // The inner block has ended by now, so the DC has released the bitmap before its
            // pixels are read.
            const wxImage image = bitmap.ConvertToImage();
            g.mask.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            const unsigned char* rgb = image.GetData();
            // White text on black makes a colour channel the coverage, 0 to 255; the green byte is
            // taken.
            for (size_t i = 0; i < g.mask.size(); ++i)
                g.mask[i] = rgb[3 * i + 1];
            g.info.width = w;
            g.info.height = h;
        }
        it = m_glyphs.emplace(ch, std::move(g)).first;
    }
    *out = it->second.info;
    // The pointer stays good while the provider lives: map entries do not move and none is
    // removed.
    out->mask = it->second.mask.empty() ? nullptr : it->second.mask.data();
    return 1;
}

std::unique_ptr<IGlyphProvider> WxFontGlyphs(const tagGLVIEW_FONT_DESC& desc, int pixelsPerInch) {
    const wxSize screen = wxGetDisplayPPI();
    const int base = screen.y > 0 ? screen.y : 96;
    // Sizes are in tenths of a point: 90 at 192 pixels per inch on a 96 screen gives 180, hence 18
    // points.
    const int tenths = pixelsPerInch > 0 ? desc.pointSize * pixelsPerInch / base : desc.pointSize;
    return std::make_unique<CWxGlyphProvider>(desc.face, std::max(1, (tenths + 5) / 10), desc.bold != 0);
}
