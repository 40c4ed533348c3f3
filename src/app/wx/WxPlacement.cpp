#include "app/wx/WxPlacement.h"

#include <algorithm>
#include <functional>
#include <memory>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <wx/clntdata.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
// After the window: the weak reference must see the window derive from wxTrackable.
#include <wx/weakref.h>

namespace {

// The size a window was centred at, and whether its logic placed it since.
struct CPlacement : wxClientData {
    explicit CPlacement(const wxSize& placedSize) : size(placedSize) {}
    wxSize size;
    bool kept = false;
};

// The top-left corner that centres size over owner, inside area.
wxPoint CentredOver(const wxRect& owner, const wxSize& size, const wxRect& area) {
    wxPoint at(owner.x + (owner.width - size.x) / 2, owner.y + (owner.height - size.y) / 2);
    at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
    at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
    return at;
}

// Makes the toolkit's window of a top-level window now, before it is
// shown: the toolkit then lays the content out at the window's size and
// shows it at once. Whether that could be done.
bool RealizeNow(wxTopLevelWindow* window) {
#ifdef __WXGTK__
    using Realize = void (*)(void*);
    static const auto realize = reinterpret_cast<Realize>(dlsym(RTLD_DEFAULT, "gtk_widget_realize"));
    if (realize && window->GetHandle()) {
        realize(window->GetHandle());
        return true;
    }
#endif
    (void)window;
    return false;
}

bool Scrolls(wxWindow* window) {
    for (wxWindow* child : window->GetChildren())
        if (dynamic_cast<wxScrolledWindow*>(child))
            return true;
    return false;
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

wxSize WxBorderOf(wxWindow* top) {
#ifdef __WXGTK__
    using WindowOf = void* (*)(void*);
    using Extent = int (*)(void*);
    static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto widthOf = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_width"));
    static const auto heightOf = reinterpret_cast<Extent>(dlsym(RTLD_DEFAULT, "gdk_window_get_height"));
    if (windowOf && widthOf && heightOf && top->IsShownOnScreen()) {
        if (void* window = windowOf(top->GetHandle())) {
            const wxSize outer = WxOuterRect(top).GetSize();
            const wxSize inner(widthOf(window), heightOf(window));
            if (inner.x > 0 && inner.y > 0 && outer.x >= inner.x && outer.y >= inner.y)
                return outer - inner;
        }
    }
#endif
    (void)top;
    return wxSize();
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
    // initialises: when the outer size changes the window is centred again,
    // unless its own logic has placed it since.
    auto* placement = new CPlacement(window->GetSize());
    window->SetClientObject(placement);
    wxWeakRef<wxWindow> weakOwner(owner);
    window->Bind(wxEVT_SIZE, [window, weakOwner](wxSizeEvent& event) {
        event.Skip();
        auto* placed = dynamic_cast<CPlacement*>(window->GetClientObject());
        const wxSize size = window->GetSize();
        if (!placed || placed->kept || size == placed->size)
            return;
        placed->size = size;
        const wxRect screen = WxScreenAreaOf(weakOwner ? weakOwner.get() : window);
        // A window whose content scrolls had the screen's room less a
        // border guessed before it was known: it shrinks to fit.
        const wxSize excess(std::max(0, size.x - screen.width), std::max(0, size.y - screen.height));
        if (excess != wxSize() && Scrolls(window)) {
            window->SetClientSize(window->GetClientSize() - excess);
            return;
        }
        window->Move(CentredOver(OwnerRect(weakOwner.get(), screen), size, screen));
    });
}

void WxFixSizeForFirstShow(wxTopLevelWindow* window, std::function<void(const wxSize&)> borderKnown) {
    if (window->IsShown())
        return;
    if (!window->HasFlag(wxRESIZE_BORDER) || !RealizeNow(window)) {
        window->SetClientSize(window->GetClientSize());
        return;
    }
    if (!borderKnown)
        return;
    // The border adds to the outer size once the window manager told it;
    // resizing the window back then would leave its content laid out for
    // the larger one.
    const wxSize outer = window->GetSize();
    auto told = std::make_shared<bool>(false);
    window->Bind(wxEVT_SIZE, [window, outer, told, borderKnown](wxSizeEvent& event) {
        event.Skip();
        if (*told || !window->IsShown() || window->IsMaximized() || window->IsFullScreen() ||
            window->IsIconized() || window->GetSize() == outer)
            return;
        *told = true;
        borderKnown(window->GetSize() - outer);
    });
}

void WxShowAtOnce(wxTopLevelWindow* window) {
    WxFixSizeForFirstShow(window);
    window->Show();
}

void WxKeepPlace(wxTopLevelWindow* window) {
    if (auto* placed = dynamic_cast<CPlacement*>(window->GetClientObject()))
        placed->kept = true;
}
