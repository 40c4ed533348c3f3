/*
 * Holds one wxBitmap and paints it through a temporary memory DC; Load goes through Attach, and an
 * invalid m_bitmap is what the methods treat as empty.
 */
#include "app/wx/Dib.h"

#include <wx/dcmemory.h>

#include "app/wx/WxResources.h"

int CDib::Load(unsigned id) {
    return Attach(LoadResourceBitmap(id));
}

int CDib::Attach(const wxBitmap& bitmap) {
    // Dropped before the check, so a failed Attach or Load leaves the object empty instead of
    // keeping the previous picture.
    Free();
    if (!bitmap.IsOk())
        return 0;
    m_bitmap = bitmap;
    return 1;
}

wxSize CDib::GetSize() const {
    return m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0);
}

int CDib::Draw(wxDC& dc, const wxRect* destination, const wxRect* source) const {
    if (!m_bitmap.IsOk())
        return 0;
    const wxRect from = source ? *source : wxRect(wxPoint(0, 0), m_bitmap.GetSize());
    // With a 40x30 source and no destination, this gives (0, 0, 40, 30), so the unscaled branch
    // runs.
    const wxRect to = destination ? *destination : wxRect(wxPoint(0, 0), from.GetSize());
    wxMemoryDC memory;
    memory.SelectObjectAsSource(m_bitmap);
    if (from.GetSize() == to.GetSize())
        dc.Blit(to.GetPosition(), to.GetSize(), &memory, from.GetPosition());
    else
        dc.StretchBlit(to.GetPosition(), to.GetSize(), &memory, from.GetPosition(), from.GetSize());
    memory.SelectObject(wxNullBitmap);
    return 1;
}

void CDib::Free() {
    m_bitmap = wxNullBitmap;
}

int CDib::GetColorTable(std::vector<std::uint32_t>& entries) const {
    entries.clear();
    return 0;
}
