#include "support/wx/WxDrive.h"

#include <chrono>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include "app/wx/WxPlacement.h"

namespace wxtest {

void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxTheApp->Yield(true);
    }
}

bool RunUntil(const std::function<bool()>& done, int milliseconds) {
    bool ok = done();
    if (ok)
        return true;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        // Inside a running loop (a modal window's): its events are handled
        // here, one by one, with no loop of our own in between. The toolkit
        // ends the innermost loop when a window ends its modal run, and
        // that must be the window's own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!(ok = done()) && std::chrono::steady_clock::now() < deadline) {
            active->DispatchTimeout(20);
            wxTheApp->ProcessPendingEvents();
        }
        return ok;
    }
    wxEventLoop loop;
    wxTimer poll, limit;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // A modal window opened meanwhile (a key that opens a dialog) runs
        // its loop inside this one: only this loop may be ended here.
        if (wxEventLoopBase::GetActive() == &loop && (ok = done()))
            loop.Exit();
    });
    limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wxEventLoopBase::GetActive() == &loop)
            loop.Exit();
        else
            limit.StartOnce(20);
    });
    poll.Start(20);
    limit.StartOnce(milliseconds);
    loop.Run();
    return ok;
}

void RunFor(int milliseconds) {
    RunUntil([] { return false; }, milliseconds);
}

void Send(wxWindow* window, wxEvent& event) {
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

void ClickButton(wxWindow* button) {
    if (!button)
        return;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    Send(button, down);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    Send(button, click);
}

void ClickRadio(wxWindow* window) {
    auto* radio = dynamic_cast<wxRadioButton*>(window);
    if (!radio)
        return;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetInt(1);
    Send(radio, click);
}

void SetCheck(wxWindow* window, bool on) {
    auto* box = dynamic_cast<wxCheckBox*>(window);
    if (!box)
        return;
    box->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetInt(on ? 1 : 0);
    Send(box, click);
}

wxWindow* Shown(wxWindow* top, int id) {
    wxWindow* found = nullptr;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (found)
                return;
            if (child->GetId() == id && child->IsShownOnScreen())
                found = child;
            else
                walk(child);
        }
    };
    walk(top);
    return found;
}

bool MenuEnabled(wxFrame* frame, int command) {
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(command);
    return item && item->IsEnabled();
}

void ChooseMenu(wxWindow* frame, int command) {
    wxCommandEvent event(wxEVT_MENU, command);
    Send(frame, event);
}

void PressCtrl(wxWindow* window, int key) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.m_controlDown = true;
    Send(window, event);
}

wxDialog* ModalDialog() {
    // The latest one: a dialog a modal dialog opened comes after it.
    wxDialog* latest = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal())
            latest = dialog;
    return latest;
}

bool WaitManaged(wxTopLevelWindow* window, int milliseconds) {
    // The window manager frames a window before it maps it and hands it
    // the keyboard last; the toolkit then knows the border (a captioned
    // window is larger than its client area), and the display has the
    // window at the size the toolkit asked for once the window manager
    // configured it. What the program does on learning the border (a size
    // set again) is configured too.
    auto configured = [window] { return WxOuterRect(window).GetSize() == window->GetSize(); };
    const bool managed = RunUntil(
        [window, configured] {
            return window->IsShownOnScreen() && window->IsActive() &&
                   (!window->HasFlag(wxCAPTION) || window->GetSize() != window->GetClientSize()) && configured();
        },
        milliseconds);
    Pump(3);
    return RunUntil(configured, milliseconds) && managed;
}

int PathPixels(const wxImage& image) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsPathBlue(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                ++count;
    return count;
}

}  // namespace wxtest
