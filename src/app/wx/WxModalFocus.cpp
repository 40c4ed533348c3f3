#include "app/wx/WxModalFocus.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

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
    if (m_focus && !m_focus->IsBeingDeleted() && wxGetTopLevelParent(m_focus.get()) == owner)
        m_focus->SetFocus();
    else
        owner->SetFocus();
}

wxWindow* WxModalOwner() {
    wxWindow* owner = nullptr;
    // The latest modal dialog: one opened from a modal dialog comes after it.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal() && dialog->IsShown())
            owner = dialog;
    if (!owner && wxTheApp)
        owner = wxTheApp->GetTopWindow();
    return owner;
}
