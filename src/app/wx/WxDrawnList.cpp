/*
 * Keeps the entries' texts and client data in two parallel vectors, while wxVListBox scrolls,
 * selects and paints by index. Inserting, deleting and clearing change the vectors first and the
 * base's count after, because the base then asks back for heights and looks by index. In a paint
 * the base calls OnDrawBackground and then OnDrawItem, and both take their colours from LookOf.
 * LookOf and OnMeasureItem ask the drawer if one is set, else use system colours and the font
 * height.
 */
#include "app/wx/WxDrawnList.h"

#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

// An entry without logic to measure it: one text line and a little air.
constexpr int kPlainTextPadding = 4;
constexpr int kPlainTextLeft = 2;

// Red sits in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
wxColour FromColorRef(uint32_t bgr) {
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

uint32_t ToColorRef(const wxColour& colour) {
    return static_cast<uint32_t>(colour.Red()) | (static_cast<uint32_t>(colour.Green()) << 8) |
           (static_cast<uint32_t>(colour.Blue()) << 16);
}

}  // namespace

CWxDrawnList::CWxDrawnList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, id, pos, size, wxBORDER_SUNKEN | wxWANTS_CHARS) {
    // This colour shows below the last entry, where no row is painted.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

void CWxDrawnList::SetDrawer(IOwnerDrawnList* drawer) {
    // The pointer is borrowed and never deleted here, so the drawer must outlive the list or be
    // replaced with null first.
    m_drawer = drawer;
    // Heights may differ from the plain ones: measure again.
    SetItemCount(m_texts.size());
    RefreshAll();
}

void CWxDrawnList::SetPictureLoader(std::function<wxBitmap(unsigned)> loader) {
    m_loader = std::move(loader);
    // The cached pictures came from the previous loader.
    m_bitmaps.clear();
}

wxString CWxDrawnList::GetString(unsigned int n) const {
    return n < m_texts.size() ? m_texts[n] : wxString();
}

void CWxDrawnList::SetString(unsigned int n, const wxString& text) {
    if (n >= m_texts.size())
        return;
    m_texts[n] = text;
    RefreshRow(n);
}

int CWxDrawnList::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                                wxClientDataType type) {
    const int selected = wxVListBox::GetSelection();
    if (pos > m_texts.size())
        pos = static_cast<unsigned int>(m_texts.size());
    for (unsigned int i = 0; i < items.GetCount(); ++i) {
        // Adding i keeps the given order: A, B inserted at 1 into X, Y gives X, A, B, Y. The data
        // vector grows in step, so the slots exist when client data is assigned below.
        m_texts.insert(m_texts.begin() + pos + i, items[i]);
        m_data.insert(m_data.begin() + pos + i, nullptr);
    }
    SetItemCount(m_texts.size());
    if (clientData) {
        for (unsigned int i = 0; i < items.GetCount(); ++i)
            AssignNewItemClientData(pos + i, clientData, i, type);
    }
    // The selected entry stays selected where it went.
    if (selected != wxNOT_FOUND && static_cast<unsigned int>(selected) >= pos)
        wxVListBox::SetSelection(selected + static_cast<int>(items.GetCount()));
    RefreshAll();
    // The index of the last new entry: three items at position 2 return 4.
    return static_cast<int>(pos + items.GetCount()) - 1;
}

void CWxDrawnList::DoSetItemClientData(unsigned int n, void* clientData) {
    if (n < m_data.size())
        m_data[n] = clientData;
}

void* CWxDrawnList::DoGetItemClientData(unsigned int n) const {
    return n < m_data.size() ? m_data[n] : nullptr;
}

void CWxDrawnList::DoClear() {
    m_texts.clear();
    m_data.clear();
    // The base's Clear must be named: the class's own Clear goes through wxItemContainer back to
    // DoClear and would recurse without end.
    wxVListBox::Clear();
}

void CWxDrawnList::DoDeleteOneItem(unsigned int pos) {
    if (pos >= m_texts.size())
        return;
    const int selected = wxVListBox::GetSelection();
    m_texts.erase(m_texts.begin() + pos);
    m_data.erase(m_data.begin() + pos);
    // As a native list: the deleted entry's selection goes, a later one moves up.
    int keep = selected;
    if (selected == static_cast<int>(pos))
        keep = wxNOT_FOUND;
    else if (selected > static_cast<int>(pos))
        keep = selected - 1;
    // Dropped while the old count still holds, so no index past the end survives the shrinking.
    // With entry 3 selected and entry 1 deleted, 2 is selected afterwards.
    wxVListBox::SetSelection(wxNOT_FOUND);
    SetItemCount(m_texts.size());
    wxVListBox::SetSelection(keep);
    RefreshAll();
}

// Runs for the background and again for the content of one paint, so the drawer is asked twice per
// entry.
OwnerDrawnItem CWxDrawnList::LookOf(size_t n) const {
    const int selected = IsSelected(n) ? 1 : 0;
    if (m_drawer)
        return m_drawer->DrawListItem(static_cast<int>(n), selected);
    OwnerDrawnItem item;
    item.background =
        ToColorRef(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW));
    item.text = ToColorRef(
        wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    item.textLeft = kPlainTextLeft;
    return item;
}

const wxBitmap& CWxDrawnList::BitmapOf(unsigned id, uint32_t transparentRgb) const {
    auto it = m_bitmaps.find(id);
    if (it != m_bitmaps.end())
        return it->second;
    wxBitmap bitmap = m_loader ? m_loader(id) : wxNullBitmap;
    if (bitmap.IsOk() && !bitmap.GetMask()) {
        // Here red is the high byte, the reverse of the text and background colours. A bitmap that
        // brings its own mask keeps it.
        bitmap.SetMask(new wxMask(bitmap, wxColour((transparentRgb >> 16) & 0xFF,
                                                   (transparentRgb >> 8) & 0xFF, transparentRgb & 0xFF)));
    }
    // A failed load is cached too, so the loader is asked once per number. The returned reference
    // stays valid as the map grows, until the loader is replaced.
    return m_bitmaps.emplace(id, bitmap).first->second;
}

wxCoord CWxDrawnList::OnMeasureItem(size_t n) const {
    if (m_drawer)
        return m_drawer->MeasureListItem(static_cast<int>(n));
    return GetCharHeight() + kPlainTextPadding;
}

void CWxDrawnList::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const {
    const OwnerDrawnItem look = LookOf(n);
    const wxColour background = FromColorRef(look.background);
    dc.SetBrush(wxBrush(background));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

void CWxDrawnList::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
    if (n >= m_texts.size())
        return;
    const OwnerDrawnItem look = LookOf(n);
    if (look.bitmapId) {
        const wxBitmap& bitmap = BitmapOf(look.bitmapId, look.transparentRgb);
        if (bitmap.IsOk())
            dc.DrawBitmap(bitmap, rect.x, rect.y, true);
    }
    // One line, centred vertically, beside the picture.
    const wxString& text = m_texts[n];
    const wxSize extent = dc.GetTextExtent(text);
    // A row at y 40, 20 high, with text 16 high puts the text at 40 + 10 - 8 = 42.
    const wxRect textRect(rect.x + look.textLeft, rect.y + rect.height / 2 - extent.y / 2, extent.x,
                          extent.y);
    dc.SetTextForeground(FromColorRef(look.text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(text, textRect.x, textRect.y);
    if (HasFocus() && IsCurrent(n))
        wxRendererNative::Get().DrawFocusRect(const_cast<CWxDrawnList*>(this), dc, textRect);
}
