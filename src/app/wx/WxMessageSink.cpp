#include "app/wx/WxMessageSink.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>  // after msgdlg.h, which declares its base

#include "ui/UiStrings.h"
#include "app/wx/WxModalFocus.h"
#include "app/wx/WxPlacement.h"
#include "platform/StringTable.h"

namespace {

wxString Text(unsigned id) {
    return wxString::FromUTF8(LoadString(id).c_str());
}

}  // namespace

long WxMessageStyle(unsigned type) {
    long style = 0;
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            style = wxOK | wxCANCEL;
            break;
        case MB_YESNO:
            style = wxYES_NO;
            break;
        case MB_YESNOCANCEL:
        case MB_ABORTRETRYIGNORE:
            style = wxYES_NO | wxCANCEL;
            break;
        default:
            style = wxOK;
            break;
    }
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            style |= wxICON_ERROR;
            break;
        case MB_ICONQUESTION:
            style |= wxICON_QUESTION;
            break;
        case MB_ICONEXCLAMATION:
            style |= wxICON_WARNING;
            break;
        case MB_ICONINFORMATION:
            style |= wxICON_INFORMATION;
            break;
        default:
            break;
    }
    if (type & MB_DEFBUTTON2)
        style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
    return style;
}

int AnswerFromWx(unsigned type, int wxResult) {
    switch (type & MB_TYPEMASK) {
        case MB_RETRYCANCEL:
            return wxResult == wxID_OK ? IDRETRY : IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            // Shown as three buttons relabelled Abort, Retry, Ignore.
            return wxResult == wxID_YES ? IDABORT : wxResult == wxID_NO ? IDRETRY : IDIGNORE;
        default:
            break;
    }
    switch (wxResult) {
        case wxID_OK:
            return IDOK;
        case wxID_YES:
            return IDYES;
        case wxID_NO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

namespace {

// The message box is the toolkit's generic one: a dialog of ours, placed
// over the window the user works in and wide enough for its title (a
// window manager shortens a title wider than the box to "...").
class CWxMessageBox : public wxGenericMessageDialog {
public:
    using wxGenericMessageDialog::wxGenericMessageDialog;

    int ShowModal() override {
        if (!m_built) {
            m_built = true;
            DoCreateMsgdialog();
            wxFont bold = GetFont();
            bold.MakeBold();
            // Room for the title and the window manager's icon and buttons.
            int width = 0, height = 0;
            GetTextExtent(GetTitle(), &width, &height, nullptr, nullptr, &bold);
            const int titleWidth = width + 8 * GetCharHeight();
            if (GetClientSize().x < titleWidth) {
                SetMinClientSize(wxSize(titleWidth, GetClientSize().y));
                SetClientSize(wxSize(titleWidth, GetClientSize().y));
                Layout();
            }
            WxPlaceOverOwner(this, GetParent());
        }
        return wxDialog::ShowModal();
    }

    // The owner takes the keyboard back while the box is still there: once
    // the box has gone the display has handed the keyboard to nobody, later
    // than the click that closed it, and refuses the owner's older request.
    void EndModal(int result) override {
        if (GetParent() && GetParent()->IsShownOnScreen())
            GetParent()->Raise();
        wxGenericMessageDialog::EndModal(result);
    }

private:
    bool m_built = false;
};

}  // namespace

int CWxMessageSink::Show(const MessageRequest& request) {
    // Over the window the user works in: a message of a dialog's check
    // stands over that dialog.
    wxWindow* parent = WxModalOwner();
    CWxModalFocus focusBack(parent);
    wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (!request.title.empty())
        caption = wxString::FromUTF8(request.title.c_str());
    // The toolkit's own box labels its buttons in the system's language;
    // ours speak the interface language, from the string table.
    CWxMessageBox dialog(parent, wxString::FromUTF8(request.text.c_str()), caption,
                         WxMessageStyle(request.type));
    WxTakeKeyboardWhenShown(&dialog);
    switch (request.type & MB_TYPEMASK) {
        case MB_RETRYCANCEL:
            dialog.SetOKCancelLabels(Text(IDS_UI_RETRY), Text(IDS_UI_CANCEL));
            break;
        case MB_ABORTRETRYIGNORE:
            dialog.SetYesNoCancelLabels(Text(IDS_UI_ABORT), Text(IDS_UI_RETRY), Text(IDS_UI_IGNORE));
            break;
        default:
            dialog.SetYesNoCancelLabels(Text(IDS_UI_YES), Text(IDS_UI_NO), Text(IDS_UI_CANCEL));
            dialog.SetOKCancelLabels(Text(IDS_UI_OK), Text(IDS_UI_CANCEL));
            break;
    }
    return AnswerFromWx(request.type, dialog.ShowModal());
}
