#pragma once
// The focus handed back when a modal window (dialog, sheet, wizard, message
// box, the toolkit's own dialogs) closes: to the control that had it, else
// to the owner window, which is brought forward again. Without it the
// closing window's focus may go nowhere (no window manager, or one that
// activates another window), and the main frame's accelerators wait for a
// click into it.

#include <type_traits>

#include <wx/window.h>
// After the window: the weak reference must see the window derive from wxTrackable.
#include <wx/weakref.h>

class CWxModalFocus {
public:
    // owner: the window the modal one belongs to.
    explicit CWxModalFocus(wxWindow* owner);
    ~CWxModalFocus();
    CWxModalFocus(const CWxModalFocus&) = delete;
    CWxModalFocus& operator=(const CWxModalFocus&) = delete;

private:
    wxWeakRef<wxWindow> m_focus;
    wxWeakRef<wxWindow> m_owner;
};

// The window takes the keyboard of the display once it is on the screen, as
// a window manager hands it to a new window (without one it would stay
// with the window under the pointer).
void WxTakeKeyboardWhenShown(wxWindow* window);

// The window a modal window opened now belongs to: the innermost modal
// dialog or progress window (a modeless dialog whose owner it disabled) on
// the screen, else the application's main window.
wxWindow* WxModalOwner();
