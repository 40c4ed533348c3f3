#pragma once
// A CWnd over a wxWidgets window (the main frame, or any window the logic
// must see as an owner): enabled state and child test map to the window.

// wx/weakref.h uses std::is_base_of without including <type_traits>.
#include <type_traits>

#include <wx/weakref.h>
#include <wx/window.h>

#include "ui/Wnd.h"

class CWxWnd : public CWnd {
public:
    explicit CWxWnd(wxWindow* window) : m_window(window) { SetNativeHandle(window); }

    wxWindow* GetWindow() const { return m_window; }
    int IsWindowEnabled() const override;
    int EnableWindow(int enable) override;
    int IsChildWindow() const override;

private:
    wxWindow* m_window;
    // The control that had the keyboard when the window was disabled: the
    // toolkit takes the focus from a disabled window and does not give it
    // back when it is enabled again.
    wxWeakRef<wxWindow> m_focusWhileDisabled;
};

// The wx window behind a CWnd (its native handle), null when it has none.
wxWindow* WxWindowOf(const CWnd* wnd);
