#include "app/wx/WxModalFocus.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace {

wxWindow* FirstFocusable(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        if (child->AcceptsFocus())
            return child;
        if (wxWindow* inner = FirstFocusable(child))
            return inner;
    }
    return nullptr;
}

}  // namespace

CWxModalFocus::CWxModalFocus(wxWindow* owner)
    : m_focus(wxWindow::FindFocus()), m_owner(owner ? wxGetTopLevelParent(owner) : nullptr) {}

CWxModalFocus::~CWxModalFocus() {
    wxWindow* owner = m_owner.get();
    if (!owner && m_focus)
        owner = wxGetTopLevelParent(m_focus.get());
    if (!owner || !owner->IsShown() || owner->IsBeingDeleted())
        return;
    // Brought forward, the owner gets the keyboard of the display again.
    owner->Raise();
    wxWindow* focus = m_focus.get();
    if (!focus || focus->IsBeingDeleted() || !focus->IsShownOnScreen() || wxGetTopLevelParent(focus) != owner)
        focus = FirstFocusable(owner);
    // A window without a focused control hands its keys to nobody.
    if (focus)
        focus->SetFocus();
}

void WxTakeKeyboardWhenShown(wxWindow* window) {
    wxWeakRef<wxWindow> shown(window);
    window->Bind(wxEVT_SHOW, [shown](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown())
            return;
        // After the toolkit has mapped it.
        wxTheApp->CallAfter([shown] {
            if (shown && shown->IsShownOnScreen() && !shown->IsBeingDeleted())
                shown->Raise();
        });
    });
}

wxWindow* WxModalOwner() {
    wxWindow* owner = nullptr;
    // The latest modal dialog (one opened from a modal dialog comes after
    // it) or progress window: shown without being modal, a progress window
    // holds its owner disabled while the work runs, and what the work asks
    // meanwhile (a stop's message) must stand over it, not behind it.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsShown() || dialog->IsBeingDeleted())
            continue;
        const wxWindow* parent = dialog->GetParent();
        if (dialog->IsModal() || (parent && !parent->IsEnabled()))
            owner = dialog;
    }
    if (!owner && wxTheApp)
        owner = wxTheApp->GetTopWindow();
    return owner;
}
