#pragma once
// A list box the program draws itself (GTK list boxes cannot be owner
// drawn): each entry's height and look come from the list's logic
// (IOwnerDrawnList), a picture beside a coloured text. It holds its texts
// and item data like a native list box, so the host reaches it through
// wxItemContainer; selection, keyboard and the list events are those of
// wxVListBox (events only for the user's changes).

#include <functional>
#include <map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/ctrlsub.h>
#include <wx/vlbox.h>

#include "ui/IControlHost.h"

class CWxDrawnList : public wxVListBox, public wxItemContainer {
public:
    CWxDrawnList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The logic that draws the entries (null: plain text in the system colours).
    void SetDrawer(IOwnerDrawnList* drawer);
    IOwnerDrawnList* GetDrawer() const { return m_drawer; }
    // Turns a bitmap number into a picture.
    void SetPictureLoader(std::function<wxBitmap(unsigned)> loader);

    // wxItemContainer.
    unsigned int GetCount() const override { return static_cast<unsigned int>(m_texts.size()); }
    wxString GetString(unsigned int n) const override;
    void SetString(unsigned int n, const wxString& text) override;
    void SetSelection(int n) override { wxVListBox::SetSelection(n); }
    int GetSelection() const override { return wxVListBox::GetSelection(); }
    void Clear() override { wxItemContainer::Clear(); }
    bool IsEmpty() const { return m_texts.empty(); }

    // The entry's look as drawn now (selected as the list shows it).
    OwnerDrawnItem LookOf(size_t n) const;

protected:
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;
    void DoSetItemClientData(unsigned int n, void* clientData) override;
    void* DoGetItemClientData(unsigned int n) const override;
    void DoClear() override;
    void DoDeleteOneItem(unsigned int pos) override;

    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;

private:
    const wxBitmap& BitmapOf(unsigned id, uint32_t transparentRgb) const;

    std::vector<wxString> m_texts;
    std::vector<void*> m_data;
    IOwnerDrawnList* m_drawer = nullptr;
    std::function<wxBitmap(unsigned)> m_loader;
    mutable std::map<unsigned, wxBitmap> m_bitmaps;
};
