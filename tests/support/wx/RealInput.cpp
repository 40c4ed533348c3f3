/*
 * Drives the pointer and keyboard through wxUIActionSimulator and reads back where the focus and
 * the tabs really are. Simulated input arrives asynchronously, so the pointer functions spin the
 * event loop with RunUntil until the display reports the position asked for. PressKey does not
 * wait, so its caller must.
 */
#include "support/wx/RealInput.h"

#include <dlfcn.h>

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "support/wx/WxDrive.h"

namespace wxtest {

void ClickAtScreen(const wxPoint& at) {
    wxUIActionSimulator input;
    // The press goes where the toolkit has seen the pointer arrive: a
    // window just shown learns of the pointer from its motion.
    wxWindow* target = wxFindWindowAtPoint(at);
    bool seen = false;
    auto motion = [&](wxMouseEvent& event) {
        seen = true;
        event.Skip();
    };
    if (target)
        target->Bind(wxEVT_MOTION, motion);
    // Stops at the first motion the target reports. The offsets run 0, 1, 0 pixels in x, because a
    // move to where the pointer already stands yields no motion event. With no target, seen stays
    // false and each round waits its full 2000 ms.
    for (int nudge = 0; nudge < 3 && !seen; ++nudge) {
        input.MouseMove(at + wxPoint(nudge % 2, 0));
        RunUntil([&] { return seen && wxGetMousePosition() == at + wxPoint(nudge % 2, 0); }, 2000);
    }
    // The handler captures locals by reference, so it must go before they do; Unbind needs the
    // same functor object that Bind got.
    if (target)
        target->Unbind(wxEVT_MOTION, motion);
    // The second nudge may have left the pointer one pixel to the right.
    input.MouseMove(at);
    RunUntil([&] { return wxGetMousePosition() == at; }, 10000);
    input.MouseClick();
}

void ClickOn(wxWindow* window) {
    if (!window)
        return;
    const wxRect r = window->GetScreenRect();
    ClickAtScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

void PointerAway() {
    wxUIActionSimulator input;
    input.MouseMove(wxPoint(4, 4));
    RunUntil([] { return wxGetMousePosition() == wxPoint(4, 4); }, 10000);
}

void PressKey(int key, int modifiers) {
    wxUIActionSimulator input;
    input.Char(key, modifiers);
}

bool HasKeyboard(wxWindow* window) {
    if (!window)
        return false;
    if (wxWindow::FindFocus() == window)
        return true;
    // The toolkit's calls, found in the running program (the tests build
    // without its headers).
    using FocusOf = void* (*)(void*);
    using IsAncestor = int (*)(void*, void*);
    static auto focusOf = reinterpret_cast<FocusOf>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    static auto isAncestor = reinterpret_cast<IsAncestor>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    if (!focusOf || !isAncestor || !top || !top->IsActive())
        return false;
    void* focus = focusOf(top->GetHandle());
    // The focus widget may be nested in the window's own widget, as a drop-down's button is.
    return focus && (focus == window->GetHandle() || isAncestor(focus, window->GetHandle()));
}

bool HasKeyboardIn(wxWindow* root) {
    if (HasKeyboard(root))
        return true;
    // Dialogs owned by root are also its children, but have a keyboard focus of their own.
    for (wxWindow* child : root->GetChildren())
        if (!child->IsTopLevel() && HasKeyboardIn(child))
            return true;
    return false;
}

wxBookCtrlBase* BookOf(wxWindow* dialog) {
    for (wxWindow* child : dialog->GetChildren())
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child))
            return book;
    return nullptr;
}

wxPoint TabCentre(wxBookCtrlBase* book, int page) {
    // The tabs stand along the top: the box of the points the hit test
    // gives to the page's label.
    const wxSize size = book->GetSize();
    wxRect box;
    for (int y = 0; y < size.y / 2; y += 2)
        for (int x = 0; x < size.x; x += 2) {
            long flags = 0;
            // The first hit starts the box and later hits widen it. Hits from x = 10 to 48 give a
            // width of 39 and a centre of 10 + 19 = 29.
            if (book->HitTest(wxPoint(x, y), &flags) == page && (flags & wxBK_HITTEST_ONLABEL))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
        }
    if (box.IsEmpty())
        return wxPoint(-1, -1);
    return book->ClientToScreen(wxPoint(box.x + box.width / 2, box.y + box.height / 2));
}

}  // namespace wxtest
