#pragma once
// Input as a user gives it: the pointer moved and clicked and keys pressed
// through the display (wxUIActionSimulator, the XTest extension under
// Xvfb), so the events come from the X server to whichever window it
// deems they belong to: the focus and the stacking are the display's, not
// the test's. Each returns at once; wait on the outcome with RunUntil.

#include <wx/bookctrl.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace wxtest {

// A left click at a point of the screen.
void ClickAtScreen(const wxPoint& at);
// A left click in the middle of a window.
void ClickOn(wxWindow* window);
// The pointer moved to the screen's top-left corner, off every window: the
// next key goes where the keyboard focus is, not where the pointer is.
void PointerAway();
// A key pressed and released with modifiers (wxMOD_CONTROL, wxMOD_SHIFT);
// letters in lower case.
void PressKey(int key, int modifiers = 0);
// Whether the keyboard is in the window as the toolkit has it: wx names no
// focus while a control made of several toolkit widgets (a drop-down's
// button) has it, so the toolkit's own focus widget is asked.
bool HasKeyboard(wxWindow* window);
// Whether the keyboard is in the window or one of the controls inside it.
bool HasKeyboardIn(wxWindow* root);
// The book control of a sheet's or wizard's window (its pages), null for none.
wxBookCtrlBase* BookOf(wxWindow* dialog);
// The middle of a book control's tab of page on the screen, as the
// toolkit's hit test finds it; (-1, -1) when it finds none.
wxPoint TabCentre(wxBookCtrlBase* book, int page);

}  // namespace wxtest
