#pragma once
// The splash window: bitmap 353 of the active resources in a borderless,
// stay-on-top window without a task-bar entry, centred on the screen over
// the main frame at start-up. It goes after two seconds, or at the first
// key or mouse-button press anywhere in the program, and that press is
// eaten (the application's event filter asks PreTranslateAppMessage).
// At most one exists.

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/wx/Dib.h"

enum : unsigned { IDB_SPLASH = 353 };

class CSplashWnd : public wxFrame {
public:
    // Set by the start-up: only a run that opens no file shows the splash.
    static void EnableSplashScreen(bool enable);
    // Shows the splash over parent when enabled and none exists yet.
    static void ShowSplashScreen(wxWindow* parent);
    // true (the event is eaten) when a splash shows and event is a key or
    // mouse-button press; the splash is then hidden.
    static bool PreTranslateAppMessage(const wxEvent& event);
    static void HideSplashScreen();
    // The splash that shows, or null.
    static CSplashWnd* Current();

    ~CSplashWnd() override;

private:
    explicit CSplashWnd(wxWindow* parent);
    bool Create(wxWindow* parent);
    void OnPaint(wxPaintEvent& event);

    CDib m_dib;
    wxTimer m_timer;
};

// The application's event filter: lets the splash eat the press that
// hides it. The program adds one with wxEvtHandler::AddFilter.
class CSplashEventFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override;
};
