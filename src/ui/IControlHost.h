#pragma once
// What a dialog's logic may do with its window and controls, by control id.
// A host is made from the dialog's template; the headless host keeps the
// states in memory, the wx host maps every call to a real control. Ids that
// the template lacks are ignored (getters answer empty or 0).

#include <cstdint>
#include <string>
#include <vector>

// How one entry of an owner-drawn list looks, as the list's logic decides.
struct OwnerDrawnItem {
    uint32_t background = 0;             // 0x00BBGGRR
    uint32_t text = 0;                   // 0x00BBGGRR
    int textLeft = 0;                    // pixels from the entry's left edge
    unsigned bitmapId = 0;               // drawn at the entry's top-left corner, 0 for none
    uint32_t transparentRgb = 0xFFFFFF;  // the bitmap's see-through colour (0xRRGGBB)
};

// The logic of an owner-drawn list: the host asks it for each entry's
// height and look whenever it draws the entry.
class IOwnerDrawnList {
public:
    virtual ~IOwnerDrawnList() = default;
    virtual int MeasureListItem(int index) = 0;
    virtual OwnerDrawnItem DrawListItem(int index, int selected) = 0;
};

// What a static control drawn by its dialog's logic shows: a stock icon of
// the system and lines of text, each at a place in the control's client
// pixels, on the button-face colour in the dialog's font.
enum : int {
    DRAWN_ICON_NONE = 0,
    DRAWN_ICON_WARNING = 1,
    DRAWN_ICON_INFORMATION = 2,
};
struct DrawnStatic {
    struct Line {
        int x = 0, y = 0;  // top-left corner of the text
        std::string text;
    };
    int icon = DRAWN_ICON_NONE;
    int iconX = 0, iconY = 0;  // top-left corner of the icon
    int inset = 0;             // the background fills the control less this on every side
    std::vector<Line> lines;
};

class IControlHost {
public:
    virtual ~IControlHost() = default;

    // The window itself.
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string GetCaption() const = 0;
    virtual void ShowWindow(int show) = 0;
    virtual int IsWindowVisible() const = 0;
    virtual void EnableWindow(int enable) = 0;
    virtual int IsWindowEnabled() const = 0;
    // System menu with its close box (caption bar).
    virtual void SetSystemMenu(int on) = 0;
    virtual int HasSystemMenu() const = 0;
    // Ends a modal run with result (the modal loop returns it).
    virtual void EndModal(int result) = 0;

    // Every control.
    virtual int HasControl(int id) const = 0;
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    virtual void EnableControl(int id, int enable) = 0;
    virtual int IsControlEnabled(int id) const = 0;
    virtual void ShowControl(int id, int show) = 0;
    virtual int IsControlVisible(int id) const = 0;

    // Focus and selection of edit fields.
    virtual void SetFocus(int id) = 0;
    virtual int GetFocus() const = 0;                     // control id, 0 when none
    virtual void SetSel(int id, int start, int end) = 0;  // end -1 = to the end
    virtual void GetSel(int id, int* start, int* end) const = 0;
    virtual void SetReadOnly(int id, int readOnly) = 0;
    virtual int IsReadOnly(int id) const = 0;

    // Check boxes and radio buttons (0, 1).
    virtual void SetCheck(int id, int check) = 0;
    virtual int GetCheck(int id) const = 0;

    // List boxes and combo boxes.
    virtual void ResetContent(int id) = 0;
    virtual int AddString(int id, const std::string& text) = 0;  // index
    virtual int InsertString(int id, int index, const std::string& text) = 0;
    virtual int DeleteString(int id, int index) = 0;  // remaining count, -1 on a bad index
    virtual int GetCount(int id) const = 0;
    virtual std::string GetItemText(int id, int index) const = 0;
    virtual void SetItemData(int id, int index, std::intptr_t data) = 0;
    virtual std::intptr_t GetItemData(int id, int index) const = 0;
    virtual void SetCurSel(int id, int index) = 0;  // -1 = none
    virtual int GetCurSel(int id) const = 0;

    // Pictures by resource number; progress bars by range and position.
    virtual void SetPicture(int id, unsigned resourceId) = 0;
    virtual unsigned GetPicture(int id) const = 0;
    // One cell of a strip picture (the icons of an image list): cells are
    // cellWidth pixels wide and maskRgb (0xRRGGBB) is see-through.
    virtual void SetPictureCell(int id, unsigned stripId, int cell, int cellWidth, uint32_t maskRgb) = 0;
    // Places a control over a picture control: its left edge at dx and its
    // vertical centre at dy from the picture's top-left corner, shown and
    // in front of the picture; it keeps its size.
    virtual void PlaceOnPicture(int id, int pictureId, int dx, int dy) = 0;
    virtual void SetBar(int id, int lower, int upper, int position) = 0;

    // Repaint a control (previews) or the whole window (id 0).
    virtual void Invalidate(int id) = 0;

    // Previews drawn by the dialog's logic. A control's rectangle in the
    // dialog's client pixels (right and bottom excluded); 0 without it.
    virtual int GetControlRect(int id, int* left, int* top, int* right, int* bottom) const = 0;
    // A finished image for a control: width x height xRGB words, rows top
    // down, copied; the host shows it when the control paints.
    virtual void SetControlImage(int id, int width, int height, const uint32_t* pixels) = 0;
    // The cursor over a control by resource number (0: the standard arrow).
    virtual void SetControlCursor(int id, unsigned resourceId) = 0;
    // Mouse capture: the control receives every mouse event until it is
    // released or the system takes the capture away. GetCapture answers
    // the control holding it, 0 when none.
    virtual void SetCapture(int id) = 0;
    virtual void ReleaseCapture() = 0;
    virtual int GetCapture() const = 0;
    // Pixels per logical inch of the screen the dialog is on.
    virtual int GetPixelsPerInch() const = 0;

    // Pop-ups that follow the mouse (the icon pickers) hold the capture
    // too; a caption-less pop-up that loses it ends its modal run like Esc.
    // MoveWindowTo places the window's top-left corner in screen pixels.
    // Hosts without a screen keep the calls as state.
    virtual void MoveWindowTo(int screenX, int screenY) {
        m_windowX = screenX;
        m_windowY = screenY;
    }
    virtual void GetWindowOrigin(int* screenX, int* screenY) const {
        *screenX = m_windowX;
        *screenY = m_windowY;
    }

    // Static id shows drawing from now on, in place of its text (the text
    // the dialog sets is still kept and answered). Hosts without a screen
    // keep it as state.
    virtual void SetStaticDrawing(int id, const DrawnStatic& drawing) {
        (void)id;
        (void)drawing;
    }
    // The height of one line of the dialog's font in pixels.
    virtual int GetLineHeight() const { return 13; }

    // Makes list id owner-drawn by list (null: back to plain text). The
    // host keeps the pointer until it is replaced; hosts without a screen
    // draw nothing and ignore it.
    virtual void SetOwnerDrawnList(int id, IOwnerDrawnList* list) {
        (void)id;
        (void)list;
    }

private:
    int m_windowX = 0, m_windowY = 0;
};
