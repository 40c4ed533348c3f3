#pragma once
// Where and how large a dialog, sheet or wizard opens: laid out from its
// content before it is shown, whole on the screen (scrolling inside when
// the screen is too small), centred over its owner, at the same size and
// place every time it opens.

#include <functional>

#include <wx/toplevel.h>
#include <wx/window.h>

// Fixes window's client size as it stands (its content laid out), keeps
// it on the owner's screen and centres it over owner. The toolkit would
// otherwise hold the first show of a window back until the window manager
// told its border and then shrink the client area by that border, losing
// the place asked for; with a fixed client size the border adds to the
// outer size instead, and the window is centred again once it is known.
void WxPlaceOverOwner(wxTopLevelWindow* window, wxWindow* owner);
// Prepares a window not shown before to show at once, at its place and
// size, so that the toolkit does not hold the show back until the window
// manager told the border (meanwhile laying the content out in a window one
// pixel high, with warnings of negative sizes, and losing the place). A
// fixed-size window gets its client size fixed; a resizable one is laid
// out at once. The border then adds to the outer size: borderKnown is told
// by how much.
void WxFixSizeForFirstShow(wxTopLevelWindow* window,
                           std::function<void(const wxSize&)> borderKnown = nullptr);
// The same, and the window shown.
void WxShowAtOnce(wxTopLevelWindow* window);

// The window's own logic placed it (a pop-up under its button): it stays
// there whatever its size does.
void WxKeepPlace(wxTopLevelWindow* window);

// The screen area (work area of the display) window stands on.
wxRect WxScreenAreaOf(const wxWindow* window);

// The border the window manager draws round a shown top-level window, as
// the display has it (none when it cannot be told).
wxSize WxBorderOf(wxWindow* top);

// Where a shown top-level window stands on the screen with the border the
// window manager draws round it, as the display has it.
wxRect WxOuterRect(wxWindow* top);
