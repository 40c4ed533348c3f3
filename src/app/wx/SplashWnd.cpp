/*
 * Runs the life of a single splash window through g_splash, which is set only after Create
 * succeeds and cleared as soon as hiding starts. The timer, a key or mouse press seen by the event
 * filter, and direct callers all end in HideSplashScreen. EnableSplashScreen(true) has to come
 * before ShowSplashScreen, because the flag starts false.
 */
#include "app/wx/SplashWnd.h"

#include <wx/dcclient.h>

namespace {
bool g_enabled = false;
CSplashWnd* g_splash = nullptr;
constexpr int kShowMilliseconds = 2000;
}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    g_enabled = enable;
}

CSplashWnd* CSplashWnd::Current() {
    return g_splash;
}

void CSplashWnd::ShowSplashScreen(wxWindow* parent) {
    if (!g_enabled || g_splash)
        return;
    auto* splash = new CSplashWnd(parent);
    if (!splash->Create(parent)) {
        delete splash;  // never shown: no pending destruction to wait for
        return;
    }
    g_splash = splash;
    splash->Update();
}

bool CSplashWnd::PreTranslateAppMessage(const wxEvent& event) {
    if (!g_splash)
        return false;
    const wxEventType type = event.GetEventType();
    const bool press = type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK || type == wxEVT_LEFT_DOWN ||
                       type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_LEFT_DCLICK ||
                       type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DCLICK;
    if (!press)
        return false;
    HideSplashScreen();
    return true;
}

void CSplashWnd::HideSplashScreen() {
    CSplashWnd* splash = g_splash;
    if (!splash)
        return;
    // Cleared first because Destroy on a top-level window is deferred: until the deletion, further
    // presses pass through and a second hide returns at once.
    g_splash = nullptr;
    wxWindow* parent = splash->GetParent();
    splash->m_timer.Stop();
    splash->Hide();
    splash->Destroy();
    // Repaints the area the splash covered without waiting for the next paint event.
    if (parent)
        parent->Update();
}

CSplashWnd::CSplashWnd(wxWindow*) : m_timer(this) {}

CSplashWnd::~CSplashWnd() {
    // Covers a splash destroyed without HideSplashScreen, for example along with its parent. The
    // comparison keeps a dying splash from clearing the pointer to a newer one.
    if (g_splash == this)
        g_splash = nullptr;
}

bool CSplashWnd::Create(wxWindow* parent) {
    // Loaded before the window is created, since the picture's size becomes the window's size.
    if (!m_dib.Load(IDB_SPLASH))
        return false;
    if (!wxFrame::Create(parent, wxID_ANY, wxString(), wxDefaultPosition, m_dib.GetSize(),
                         wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW))
        return false;
    // A borderless window has no frame to subtract: its size is the
    // picture's, fixed so that the toolkit cannot shrink it on showing.
    SetSizeHints(m_dib.GetSize(), m_dib.GetSize());
    SetSize(m_dib.GetSize());
    SetCursor(*wxSTANDARD_CURSOR);
    Bind(wxEVT_PAINT, &CSplashWnd::OnPaint, this);
    // The timer was constructed with this window as owner, so its event arrives here.
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { HideSplashScreen(); });
    // Over the main window, wherever that stands on the screen.
    CentreOnParent();
    Show();
    // One shot; a press before it fires stops the timer in HideSplashScreen.
    m_timer.StartOnce(kShowMilliseconds);
    return true;
}

void CSplashWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    m_dib.Draw(dc);
    dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
    // Keeps the rectangle below an outline; a filled brush would paint over the picture.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxSize size = GetClientSize();
    dc.DrawRectangle(0, 0, size.x, size.y);
}

int CSplashEventFilter::FilterEvent(wxEvent& event) {
    return CSplashWnd::PreTranslateAppMessage(event) ? Event_Processed : Event_Skip;
}
