/*
 * Keeps the plain enabled state and the main window pointer, and picks owner windows.
 */
#include "ui/Wnd.h"

namespace {
CWnd* g_mainWnd = nullptr;
}

int CWnd::EnableWindow(int enable) {
    int wasDisabled = m_enabled ? 0 : 1;
    m_enabled = enable ? 1 : 0;
    return wasDisabled;
}

CWnd* GetMainWnd() {
    return g_mainWnd;
}

CWnd* SetMainWnd(CWnd* wnd) {
    CWnd* previous = g_mainWnd;
    g_mainWnd = wnd;
    return previous;
}

CWnd* GetSafeOwner(CWnd* parent) {
    if (parent) {
        CWnd* wnd = parent;
        // A chain of child windows without a top ends in null, and the main window is not tried
        // then.
        while (wnd && wnd->IsChildWindow())
            wnd = wnd->GetParent();
        return wnd;
    }
    CWnd* main = GetMainWnd();
    return main ? main->GetLastActivePopup() : nullptr;
}
