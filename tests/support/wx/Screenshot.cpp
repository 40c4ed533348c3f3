#include "support/wx/Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace {

// One colour channel of a pixel, scaled to 8 bits, whatever the screen's
// depth and channel layout.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    unsigned long value = pixel & mask;
    while (!(mask & 1)) {
        mask >>= 1;
        value >>= 1;
    }
    return static_cast<unsigned char>(value * 255 / mask);
}

// The pixels of a screen rectangle as the X server holds them. Read through
// a connection of our own: a screen device context of the toolkit can hand
// back what it drew before rather than what the server shows now.
wxImage ReadScreen(const wxRect& rect) {
    wxImage image(rect.width > 0 ? rect.width : 1, rect.height > 0 ? rect.height : 1);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return image;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    // Only the part of the rectangle that lies on the screen can be read.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, attributes.width);
    const int y1 = std::min(rect.y + rect.height, attributes.height);
    if (x1 > x0 && y1 > y0) {
        if (XImage* shot = XGetImage(display, root, x0, y0, static_cast<unsigned>(x1 - x0),
                                     static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap)) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned long p = XGetPixel(shot, x - x0, y - y0);
                    image.SetRGB(x - rect.x, y - rect.y, Channel(p, shot->red_mask), Channel(p, shot->green_mask),
                                 Channel(p, shot->blue_mask));
                }
            XDestroyImage(shot);
        }
    }
    XCloseDisplay(display);
    return image;
}

}  // namespace

wxBitmap GrabWindow(wxWindow* window) {
    // Let the window paint before its pixels are read.
    window->Refresh();
    window->Update();
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return wxBitmap(ReadScreen(window->GetScreenRect()));
}

std::string SaveScreenshot(wxWindow* window, const std::string& name) {
    wxInitAllImageHandlers();
    const std::string folder = KV4_SCREENSHOT_DIR;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = folder + "/" + name + ".png";
    return GrabWindow(window).SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}
