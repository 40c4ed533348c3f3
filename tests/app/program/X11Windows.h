#pragma once
// Top-level windows of the display found by title and asked to close, as a
// window manager would: shared by the program's tests and the start check
// of scripts/test (kv4_window_check).

#include <string>

// Last: Xlib's macros (None, Bool, Status) clash with much else.
#include <X11/Xlib.h>

// The window's UTF-8 title (_NET_WM_NAME); empty when it has none.
std::string WindowName(Display* display, Window window);
// The first window at or below parent titled title; 0 when none.
Window FindWindow(Display* display, Window parent, const std::string& title);
// The close request a window manager sends (WM_DELETE_WINDOW).
void SendCloseRequest(Display* display, Window window);
