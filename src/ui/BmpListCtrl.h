#pragma once
// A list box whose entries carry a small bitmap and a text colour. The
// control is reached through its dialog's host by id; the entry records
// (text, bitmap number, colour, the bitmap's size once loaded) are owned
// here and freed with their entries. While "selectable" is 0 the list
// swallows left-button presses and double clicks, so only the program (or
// the keyboard) moves the selection.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/IControlHost.h"
#include "ui/UiDefs.h"
#include "geometry/GeoEntity.h"

class CDialog;

// System colour indexes of the owner-drawn controls.
enum : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
};
// The colour the desktop uses for index (the classic defaults).
COLORREF GetSysColor(int index);

// The host draws the entries by asking the list (MeasureItem, DrawItem):
// bitmap at the entry's top-left corner with white see-through, the text
// vertically centred beside it.
class CBmpListCtrl : private IOwnerDrawnList {
public:
    struct Entry {
        std::string text;
        unsigned bitmapId = 0;
        COLORREF textColor = 0;
        int bitmapLoaded = 0;
        int bitmapWidth = 0;
        int bitmapHeight = 0;
    };
    // What DrawItem paints for one entry.
    struct ItemLook {
        COLORREF background = 0;
        COLORREF text = 0;
        int textLeft = 0;  // pixels from the entry's left edge
    };

    CBmpListCtrl() = default;
    virtual ~CBmpListCtrl();
    CBmpListCtrl(const CBmpListCtrl&) = delete;
    CBmpListCtrl& operator=(const CBmpListCtrl&) = delete;

    void Attach(CDialog* dialog, int id);
    void Detach();
    int IsAttached() const { return m_dialog != nullptr; }
    int GetDlgCtrlID() const { return m_id; }

    // The new entry's index, or -1 when the list refused it (the record is freed).
    int AddItem(const char* text, COLORREF textColor, unsigned bitmapId);
    // Empties the list and frees every record.
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);
    // The record of an entry; null for a bad index.
    const Entry* GetEntry(int index) const;

    // The entry's height: its bitmap's width, 26 without a record.
    virtual int MeasureItem(int index);
    // Colours and text position of an entry as drawn (selected or not).
    virtual ItemLook DrawItem(int index, int selected);

    // The dialog's pre-translation calls this for messages of the list: 1
    // when the message is swallowed (a click while not selectable).
    int FilterMessage(const MSG& msg) const;

    int m_selectable = 1;

private:
    void LoadBitmap(Entry& entry) const;
    // IOwnerDrawnList: what the host draws.
    int MeasureListItem(int index) override { return MeasureItem(index); }
    OwnerDrawnItem DrawListItem(int index, int selected) override;

    CDialog* m_dialog = nullptr;
    int m_id = 0;
    std::vector<std::unique_ptr<Entry>> m_entries;  // parallel to the list's entries
};
