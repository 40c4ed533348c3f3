/*
 * Keeps one record per list entry beside the host's own strings and answers the host when it
 * measures or draws an entry. Attach registers this object as the list's drawer and must come
 * before AddItem, which needs a host that has the control. A record's index here equals its
 * entry's index in the host, and measuring, drawing and lookup rest on that. Bitmap sizes are
 * filled in on first use.
 */
#include "ui/BmpListCtrl.h"

#include "ui/Dialog.h"
#include "ui/IControlHost.h"

namespace {

// Every bitmap of the lists is an 18 x 18 picture; its size is recorded
// when it is first needed, as the resource would report it.
constexpr int kListBitmapSize = 18;
constexpr int kHeightWithoutRecord = 26;
constexpr int kTextGap = 5;

}  // namespace

COLORREF GetSysColor(int index) {
    // A COLORREF holds red in its lowest byte: 0xD77800 is red 0x00, green 0x78, blue 0xD7, a
    // blue. An index not listed gives 0, black.
    switch (index) {
        case COLOR_WINDOW:
            return 0xFFFFFF;
        case COLOR_WINDOWTEXT:
            return 0x000000;
        case COLOR_HIGHLIGHT:
            return 0xD77800;
        case COLOR_HIGHLIGHTTEXT:
            return 0xFFFFFF;
        case COLOR_GRAYTEXT:
            return 0x6D6D6D;
        case COLOR_BTNFACE:
            return 0xF0F0F0;
        case COLOR_BTNSHADOW:
            return 0xA0A0A0;
        case COLOR_BTNTEXT:
            return 0x000000;
        case COLOR_BTNHIGHLIGHT:
            return 0xFFFFFF;
        case COLOR_3DDKSHADOW:
            return 0x696969;
        case COLOR_3DLIGHT:
            return 0xE3E3E3;
        default:
            return 0;
    }
}

CBmpListCtrl::~CBmpListCtrl() {
    Detach();
}

void CBmpListCtrl::Attach(CDialog* dialog, int id) {
    Detach();
    m_dialog = dialog;
    m_id = id;
    m_entries.clear();
    if (IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr)
        host->SetOwnerDrawnList(m_id, this);
}

void CBmpListCtrl::Detach() {
    // The host is reached through m_dialog, so the list is unhooked before that pointer is
    // cleared. The destructor relies on this too: the host must not keep the address of a dead
    // object.
    if (IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr)
        host->SetOwnerDrawnList(m_id, nullptr);
    m_dialog = nullptr;
    m_entries.clear();
}

int CBmpListCtrl::AddItem(const char* text, COLORREF textColor, unsigned bitmapId) {
    IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr;
    if (!host || !host->HasControl(m_id))
        return -1;
    auto entry = std::make_unique<Entry>();
    entry->text = text ? text : "";
    entry->textColor = textColor;
    entry->bitmapId = bitmapId;
    int index = host->AddString(m_id, entry->text);
    // Records match entries by position, so the new string must land at the end: with three
    // records only index 3 is accepted, and an insertion elsewhere, as in a sorted list, gives -1.
    if (index < 0 || index != static_cast<int>(m_entries.size()))
        return -1;
    // The host holds the record's bare address. It stays good when the vector grows, since the
    // unique_ptrs move and the records do not.
    host->SetItemData(m_id, index, reinterpret_cast<std::intptr_t>(entry.get()));
    m_entries.push_back(std::move(entry));
    return index;
}

void CBmpListCtrl::ResetContent() {
    // The host's entries go first, since their item data points at the records freed below.
    if (IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr)
        host->ResetContent(m_id);
    m_entries.clear();
}

int CBmpListCtrl::GetCount() const {
    return static_cast<int>(m_entries.size());
}

int CBmpListCtrl::GetCurSel() const {
    IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr;
    return host ? host->GetCurSel(m_id) : -1;
}

void CBmpListCtrl::SetCurSel(int index) {
    if (IControlHost* host = m_dialog ? m_dialog->GetHost() : nullptr)
        host->SetCurSel(m_id, index);
}

const CBmpListCtrl::Entry* CBmpListCtrl::GetEntry(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].get();
}

void CBmpListCtrl::LoadBitmap(Entry& entry) const {
    if (entry.bitmapLoaded)
        return;
    entry.bitmapLoaded = 1;
    entry.bitmapWidth = kListBitmapSize;
    entry.bitmapHeight = kListBitmapSize;
}

int CBmpListCtrl::MeasureItem(int index) {
    if (index < 0 || index >= GetCount())
        return kHeightWithoutRecord;
    Entry& entry = *m_entries[static_cast<size_t>(index)];
    LoadBitmap(entry);
    // The width can serve as the height because the bitmaps are square: a row is 18 pixels high.
    return entry.bitmapWidth;
}

CBmpListCtrl::ItemLook CBmpListCtrl::DrawItem(int index, int selected) {
    ItemLook look;
    if (index < 0 || index >= GetCount())
        return look;
    Entry& entry = *m_entries[static_cast<size_t>(index)];
    LoadBitmap(entry);
    look.background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    look.text = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : entry.textColor;
    // With an 18-pixel bitmap the text starts at 18 + 5 = 23.
    look.textLeft = entry.bitmapWidth + kTextGap;
    return look;
}

OwnerDrawnItem CBmpListCtrl::DrawListItem(int index, int selected) {
    OwnerDrawnItem item;
    // DrawItem is virtual, so a derived list's colours reach the host through this call.
    const ItemLook look = DrawItem(index, selected);
    item.background = look.background;
    item.text = look.text;
    item.textLeft = look.textLeft;
    if (const Entry* entry = GetEntry(index))
        item.bitmapId = entry->bitmapId;
    item.transparentRgb = 0xFFFFFF;
    return item;
}

int CBmpListCtrl::FilterMessage(const MSG& msg) const {
    if (m_selectable || msg.controlId != m_id)
        return 0;
    return (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) ? 1 : 0;
}
