/*
 * Forwards enabling and child tests to a wx window and carries the keyboard focus across a disable
 * and the enable that follows.
 */
#include "app/wx/WxWnd.h"

#include <wx/toplevel.h>

int CWxWnd::IsWindowEnabled() const {
    return m_window && m_window->IsEnabled() ? 1 : 0;
}

int CWxWnd::EnableWindow(int enable) {
    int wasDisabled = IsWindowEnabled() ? 0 : 1;
    if (!m_window)
        return wasDisabled;
    // Runs before Enable takes the focus away; a repeated disable skips this and keeps the control
    // noted first.
    if (!enable && !wasDisabled) {
        wxWindow* focus = wxWindow::FindFocus();
        m_focusWhileDisabled = focus && wxGetTopLevelParent(focus) == m_window ? focus : nullptr;
    }
    m_window->Enable(enable != 0);
    if (enable && wasDisabled) {
        // The weak reference is null if the control was destroyed meanwhile.
        wxWindow* focus = m_focusWhileDisabled.get();
        m_focusWhileDisabled = nullptr;
        if (focus && focus->IsShownOnScreen() && focus->IsEnabled())
            focus->SetFocus();
    }
    return wasDisabled;
}

int CWxWnd::IsChildWindow() const {
    return m_window && !m_window->IsTopLevel() ? 1 : 0;
}

wxWindow* WxWindowOf(const CWnd* wnd) {
    return wnd ? static_cast<wxWindow*>(wnd->GetNativeHandle()) : nullptr;
}
