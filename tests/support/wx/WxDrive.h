#pragma once
// Driving real windows from a windowed test the way the toolkit reports a
// user's actions: events posted to controls by id, the event loop run until
// a condition holds, the modal dialog on the screen found, and the pixels of
// the path colour counted.

#include <functional>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace wxtest {

// Handles what is pending and idle a few rounds.
void Pump(int rounds = 5);
// Runs the event loop until done() holds or the time is up (ms); whether it
// held. done() is asked only while no modal dialog's loop runs inside.
bool RunUntil(const std::function<bool()>& done, int milliseconds);
// Lets the loop run for the time given (ms), waiting on a timer.
void RunFor(int milliseconds);

void Send(wxWindow* window, wxEvent& event);
// A press on a push button and its click.
void ClickButton(wxWindow* button);
// A radio button chosen.
void ClickRadio(wxWindow* radio);
// A check box set to checked (on) or cleared.
void SetCheck(wxWindow* box, bool on);
// The control of that id shown on the screen below top (hidden pages of a
// wizard or sheet hold controls of the same ids); null when none.
wxWindow* Shown(wxWindow* top, int id);
// Whether the menu bar's item of the command is enabled after the
// update-UI pass.
bool MenuEnabled(wxFrame* frame, int command);
// The menu item chosen, as the toolkit reports it.
void ChooseMenu(wxWindow* frame, int command);
// Ctrl and the key pressed while the window has the focus.
void PressCtrl(wxWindow* window, int key);
// The dialog running modally (the innermost one), null when none.
wxDialog* ModalDialog();
// Waits until the window manager has the window on the screen as a user
// sees it: mapped, framed (its border known, so its size and place are
// final) and given the keyboard. Whether that came within the time (ms):
// a window never framed is a fault, never measured as it happens to stand.
[[nodiscard]] bool WaitManaged(wxTopLevelWindow* window, int milliseconds = 10000);

// Pixels of the default path colour, pure blue within the tolerance of the
// drawing: red and green below 40, blue above 200.
inline bool IsPathBlue(unsigned char r, unsigned char g, unsigned char b) {
    return r < 40 && g < 40 && b > 200;
}
// The path-blue pixels of an image.
int PathPixels(const wxImage& image);

}  // namespace wxtest
