#pragma once
// A window of the user interface as the logic sees it: a thin handle with an
// enabled state, a parent and whether it is a child window. The headless
// form keeps these as plain values; a GUI host derives from it (or installs
// itself behind a dialog) and maps them to its real window.

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(CWnd* parent, int child = 0) : m_parent(parent), m_child(child ? 1 : 0) {}
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    virtual int IsWindowEnabled() const { return m_enabled; }
    // Returns 1 when the window was disabled before the call.
    virtual int EnableWindow(int enable);
    virtual CWnd* GetParent() const { return m_parent; }
    // 1 for a child window (a control or a page inside a sheet).
    virtual int IsChildWindow() const { return m_child; }
    // The pop-up window of this one that was active last; itself without one.
    virtual CWnd* GetLastActivePopup() { return this; }

    void SetParent(CWnd* parent) { m_parent = parent; }
    void SetChildWindow(int child) { m_child = child ? 1 : 0; }

    // The native window behind this handle, null when headless.
    void* GetNativeHandle() const { return m_native; }
    void SetNativeHandle(void* native) { m_native = native; }

private:
    CWnd* m_parent = nullptr;
    int m_child = 0;
    int m_enabled = 1;
    void* m_native = nullptr;
};

// The application's main window (null before it exists); the program sets it.
CWnd* GetMainWnd();
CWnd* SetMainWnd(CWnd* wnd);

// The owner a modeless or modal window takes: parent itself or its first
// ancestor that is not a child window; without a parent the most recently
// active pop-up of the main window; null when there is none.
CWnd* GetSafeOwner(CWnd* parent);
