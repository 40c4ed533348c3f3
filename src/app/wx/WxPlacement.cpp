#include "app/wx/WxPlacement.h"

#include <algorithm>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif
#include <memory>

#include <wx/display.h>
// After the window: the weak reference must see the window derive from wxTrackable.
#include <wx/weakref.h>

namespace {

// The top-left corner that centres size over owner, inside area.
wxPoint CentredOver(const wxRect& owner, const wxSize& size, const wxRect& area) {
    wxPoint at(owner.x + (owner.width - size.x) / 2, owner.y + (owner.height - size.y) / 2);
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    return at;
}

wxRect OwnerRect(wxWindow* owner, const wxRect& area) {
    if (!owner)
        return area;
    wxWindow* top = wxGetTopLevelParent(owner);
    return top ? WxOuterRect(top) : area;
}

}  // namespace

wxRect WxOuterRect(wxWindow* top) {
#ifdef __WXGTK__
    // The toolkit's idea of a window's place follows the window manager's
    // configure notices, some of which give the place of the inside of the
    // border; the display itself knows the border's place.
    struct Rectangle {
        int x, y, width, height;
    };
    using WindowOf = void* (*)(void*);
    using FrameExtents = void (*)(void*, Rectangle*);
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto frameExtents =
        reinterpret_cast<FrameExtents>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    if (windowOf && frameExtents && top->IsShownOnScreen()) {
        if (void* window = windowOf(top->GetHandle())) {
            Rectangle r{0, 0, 0, 0};
            frameExtents(window, &r);
            if (r.width > 0 && r.height > 0)
                return wxRect(r.x, r.y, r.width, r.height);
        }
    }
#endif
    return top->GetScreenRect();
}

wxRect WxScreenAreaOf(const wxWindow* window) {
    const int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(display < 0 ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void WxPlaceOverOwner(wxTopLevelWindow* window, wxWindow* owner) {
    window->SetClientSize(window->GetClientSize());
    const wxRect area = WxScreenAreaOf(owner ? owner : window);
    window->Move(CentredOver(OwnerRect(owner, area), window->GetSize(), area));

    // The border the window manager draws round the window becomes known
    // after the window is on the screen (the first time, or when it differs
    // from the last window's), and a dialog may lay itself out anew as it
    // initialises: when the outer size changes the window is centred again.
    // Only then, so that a window the user moved stays put.
    wxWeakRef<wxWindow> weakOwner(owner);
    auto placedSize = std::make_shared<wxSize>(window->GetSize());
    window->Bind(wxEVT_SIZE, [window, weakOwner, placedSize](wxSizeEvent& event) {
        event.Skip();
        const wxSize size = window->GetSize();
        if (size == *placedSize)
            return;
        *placedSize = size;
        const wxRect screen = WxScreenAreaOf(weakOwner ? weakOwner.get() : window);
        window->Move(CentredOver(OwnerRect(weakOwner.get(), screen), size, screen));
    });
}
