#pragma once
// Driving a property sheet in real windows (under xvfb-run): its modal loop
// runs the test's script, which sends the events a user's keys, clicks and
// drags would.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "support/wx/WxDrive.h"
#include "ui/PropertySheet.h"

// Ends a modal loop that a broken test would leave running.
class Watchdog {
public:
    explicit Watchdog(wxDialog* window) {
        m_timer.Bind(wxEVT_TIMER, [window](wxTimerEvent&) {
            ADD_FAILURE() << "the sheet did not end";
            if (window->IsModal())
                window->EndModal(-99);
        });
        m_timer.StartOnce(10000);
    }

private:
    wxTimer m_timer;
};

inline wxWindow* Child(CWnd& page, int id) {
    return static_cast<wxWindow*>(page.GetNativeHandle())->FindWindow(id);
}

inline std::string Text(CWnd& page, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(Child(page, id));
    return field ? field->GetValue().ToStdString() : std::string("<none>");
}

inline void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

inline void LeaveField(wxWindow* field, wxWindow* next) {
    wxFocusEvent kill(wxEVT_KILL_FOCUS, field->GetId());
    kill.SetWindow(next);
    Send(field, kill);
}

inline void PressKey(wxWindow* window, int key) {
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = key;
    Send(window, hook);
}

inline void ClickButton(wxWindow* button) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    Send(button, down);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Send(button, click);
}

inline void ClickRadio(wxWindow* radio) {
    static_cast<wxRadioButton*>(radio)->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    Send(radio, click);
}

inline void Mouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = leftDown;
    Send(window, event);
}

// Runs the script inside the sheet's modal loop.
inline int RunSheetInWx(CPropertySheet& sheet, std::function<void(wxDialog*)> script) {
    bool ran = false;
    wxTheApp->CallAfter([&] {
        auto* window = static_cast<wxDialog*>(sheet.GetNativeHandle());
        ASSERT_NE(nullptr, window);
        Watchdog watchdog(window);
        // Screenshots need the window on the screen, and what is placed
        // beside a control (the corner picker) needs the window where the
        // window manager leaves it: it may move it once it has framed it.
        if (!wxtest::WaitManaged(window)) {
            ADD_FAILURE() << "the window manager never framed the sheet";
            window->EndModal(-99);
            return;
        }
        script(window);
        ran = true;
    });
    const int result = sheet.DoModal();
    EXPECT_TRUE(ran);
    return result;
}
