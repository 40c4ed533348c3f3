#pragma once
// Screenshots of windowed tests: the screen area of a shown window saved as
// a PNG under the build folder's "screenshots" folder, for a person to look
// at. Answers the path, empty when nothing could be saved.

#include <string>

#include <wx/bitmap.h>
#include <wx/window.h>

std::string SaveScreenshot(wxWindow* window, const std::string& name);
// The screen area of window as a bitmap (the window's pixels as shown).
wxBitmap GrabWindow(wxWindow* window);
