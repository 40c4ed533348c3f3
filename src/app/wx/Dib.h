#pragma once
// A device-independent bitmap: a picture of the active resources (or any
// wx bitmap) with its size, drawn 1:1 or stretched. The displays the
// program runs on are true-colour, so a bitmap has no colour table and
// palettes are not needed: drawing never selects or realises one.

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

class CDib {
public:
    // Loads bitmap id of the active resources at its own size; 0 when they
    // have no such bitmap (the DIB is then empty).
    int Load(unsigned id);
    // Takes bitmap; 0 (and empty) when it is not valid.
    int Attach(const wxBitmap& bitmap);
    // Width and height; (0, 0) when empty.
    wxSize GetSize() const;
    int IsEmpty() const { return m_bitmap.IsOk() ? 0 : 1; }
    // Draws the source rectangle (default: all) into the destination
    // (default: the source's size at the origin): copied 1:1 when the sizes
    // agree, else stretched. Nothing when empty; 1 when drawn.
    int Draw(wxDC& dc, const wxRect* destination = nullptr, const wxRect* source = nullptr) const;
    void Free();
    // The colour table (0xRRGGBB entries); true-colour bitmaps have none,
    // so the answer is the number of entries, 0.
    int GetColorTable(std::vector<std::uint32_t>& entries) const;

    const wxBitmap& Bitmap() const { return m_bitmap; }

private:
    wxBitmap m_bitmap;
};
