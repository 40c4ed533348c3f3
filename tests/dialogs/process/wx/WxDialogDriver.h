#pragma once
// Driving a dialog of this folder in its real wx window: a watchdog for the
// modal loop, its controls by id and events sent straight to them, and a
// screenshot once the window has painted.

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "ui/Wnd.h"
#include "support/wx/Screenshot.h"

namespace process_wx {

// Ends a modal loop that a broken test would leave running.
class Watchdog {
public:
    explicit Watchdog(wxDialog* window, int milliseconds = 5000) {
        if (!window)
            return;
        m_timer.Bind(wxEVT_TIMER, [window](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog did not end";
            if (window->IsModal())
                window->EndModal(-99);
        });
        m_timer.StartOnce(milliseconds);
    }

private:
    wxTimer m_timer;
};

inline wxWindow* Window(CWnd& wnd) {
    return static_cast<wxWindow*>(wnd.GetNativeHandle());
}

inline wxWindow* Child(CWnd& dialog, int id) {
    return Window(dialog)->FindWindow(id);
}

inline std::string Text(CWnd& dialog, int id) {
    return static_cast<wxTextCtrl*>(Child(dialog, id))->GetValue().ToStdString();
}

// Width of the picture a static shows; 0 when it shows none.
inline int PictureWidth(CWnd& dialog, int id) {
    auto* picture = dynamic_cast<wxStaticBitmap*>(Child(dialog, id));
    return picture && picture->GetBitmap().IsOk() ? picture->GetBitmap().GetWidth() : 0;
}

inline void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

inline void ClickButton(wxWindow* button) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    Send(button, down);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Send(button, click);
}

inline void ClickRadio(wxWindow* window) {
    auto* radio = static_cast<wxRadioButton*>(window);
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetInt(1);
    Send(radio, click);
}

inline std::string Shot(wxWindow* window, const std::string& name) {
    window->Layout();
    window->Refresh();
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(false);
        wxMilliSleep(30);
    }
    return SaveScreenshot(window, name);
}

}  // namespace process_wx
