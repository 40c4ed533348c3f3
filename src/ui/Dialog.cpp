/*
 * Connects a dialog's logic to a window it reaches only through an attached host. A modal run is
 * handed to the backend in force, while a modeless dialog owns its host and is initialised here.
 * Commands go to a mapped handler if there is one, otherwise to OnCommand, where OK saves through
 * UpdateData before it ends the dialog. Without a host, calls on controls do nothing or answer an
 * empty value. Subclassed edits register with the dialog by id, receive its focus events first and
 * by default hand them back as commands.
 */
#include "ui/Dialog.h"

#include <vector>

#include "ui/DataExchange.h"
#include "ui/DialogBackend.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/IControlHost.h"
#include "platform/Messages.h"

CDialog::CDialog(unsigned templateId, CWnd* parent) : m_templateId(templateId), m_parentWnd(parent) {}

CDialog::~CDialog() {
    // UnsubclassWindow calls back into UnregisterSubclass, which would erase entries from the map
    // being walked. After the swap it finds nothing to erase, and each edit drops its pointer to
    // this dialog.
    std::map<int, CEdit*> subclasses;
    subclasses.swap(m_subclasses);
    for (auto& entry : subclasses)
        entry.second->UnsubclassWindow();
    m_host = nullptr;
}

int CDialog::DoModal() {
    ResetModalState();
    return CurrentDialogBackend().RunModal(*this);
}

int CDialog::CreateModeless(unsigned templateId, CWnd* parent) {
    // An existing window is kept as it is, and the new template id and parent are ignored.
    if (m_host)
        return 1;
    m_templateId = templateId;
    m_parentWnd = parent;
    ResetModalState();
    std::unique_ptr<IControlHost> host = CurrentDialogBackend().CreateModeless(*this, parent);
    if (!host)
        return 0;
    m_ownedHost = std::move(host);
    // The host must be attached before RunInitDialog, since UpdateData refuses to load values
    // without one.
    AttachHost(m_ownedHost.get());
    RunInitDialog();
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    // m_host is tested again because the initialisation handlers may have destroyed the window.
    if (m_host && dialogTemplate && (dialogTemplate->style & DS_VISIBLE))
        m_host->ShowWindow(1);
    return 1;
}

int CDialog::DestroyWindow() {
    if (!m_ownedHost)
        return 0;
    // OnDestroy runs while the controls can still be read. The host is then detached before it is
    // freed, so m_host does not point at a dead object.
    HandleDestroy();
    DetachHost();
    m_ownedHost.reset();
    return 1;
}

void CDialog::EndDialog(int result) {
    // The result is stored even without a host, so it can still be read through IsEnded and
    // GetModalResult.
    m_ended = 1;
    m_result = result;
    if (m_host)
        m_host->EndModal(result);
}

int CDialog::UpdateData(int save) {
    // A failing exchange moves the focus back to its field, and the field
    // the focus leaves may validate on kill-focus: such a nested exchange
    // would only show the same message a second time, so it is refused.
    if (!m_host || m_inExchange)
        return 0;
    m_inExchange = 1;
    CDataExchange dx(this, save);
    int ok = 1;
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        ok = 0;
    }
    if (!save) {
        // Every value shown takes its field's display form, whichever
        // path wrote it (opening, Back, a refused OK, a recomputation).
        // Still part of the load: a change handler's exchange is refused.
        std::vector<CEdit*> edits;
        // The edits are copied first because OnTextLoaded may add or remove subclasses, which
        // would disturb a walk over the map itself.
        for (const auto& subclass : m_subclasses)
            edits.push_back(subclass.second);
        for (CEdit* edit : edits)
            if (FindSubclass(edit->GetDlgCtrlID()) == edit)
                edit->OnTextLoaded();
    }
    m_inExchange = 0;
    return ok;
}

std::string CDialog::GetDlgItemText(int id) const {
    return m_host ? m_host->GetText(id) : std::string();
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    if (m_host)
        m_host->SetText(id, text);
}

int CDialog::IsDlgButtonChecked(int id) const {
    return m_host ? m_host->GetCheck(id) : 0;
}

void CDialog::CheckDlgButton(int id, int check) {
    if (m_host)
        m_host->SetCheck(id, check);
}

void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    if (!m_host)
        return;
    // With ids 100 to 102 and checkId 101 the buttons get 0, 1, 0. A checkId outside the range
    // clears them all.
    for (int id = firstId; id <= lastId; ++id)
        m_host->SetCheck(id, id == checkId ? 1 : 0);
}

int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
    if (!m_host)
        return 0;
    for (int id = firstId; id <= lastId; ++id) {
        if (m_host->GetCheck(id))
            return id;
    }
    return 0;
}

void CDialog::EnableDlgItem(int id, int enable) {
    if (m_host)
        m_host->EnableControl(id, enable);
}

void CDialog::ShowDlgItem(int id, int show) {
    if (m_host)
        m_host->ShowControl(id, show);
}

void CDialog::GotoDlgCtrl(int id) {
    if (!m_host)
        return;
    m_host->SetFocus(id);
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    const CDialogControl* control = dialogTemplate ? dialogTemplate->FindControl(id) : nullptr;
    // Moving the focus can run handlers that close the window, so m_host is tested again. The
    // range 0 to -1 selects the whole text.
    if (m_host && control && control->kind == ControlKind::Edit)
        m_host->SetSel(id, 0, -1);
}

void CDialog::SetWindowText(const std::string& caption) {
    if (m_host)
        m_host->SetCaption(caption);
}

int CDialog::IsWindowEnabled() const {
    return m_host ? m_host->IsWindowEnabled() : CWnd::IsWindowEnabled();
}

int CDialog::EnableWindow(int enable) {
    int wasDisabled = CWnd::EnableWindow(enable);
    if (m_host) {
        // The host's state must be read before it is changed, and it takes precedence over the
        // base class's answer while a window exists.
        wasDisabled = m_host->IsWindowEnabled() ? 0 : 1;
        m_host->EnableWindow(enable);
    }
    return wasDisabled;
}

void CDialog::MapCommand(int id, int code, std::function<void()> handler) {
    // Mapping the same id and code again replaces the earlier handler.
    m_commands[{id, code}] = std::move(handler);
}

void CDialog::AttachHost(IControlHost* host) {
    m_host = host;
}

void CDialog::DetachHost() {
    m_host = nullptr;
    SetNativeHandle(nullptr);
}

int CDialog::RunInitDialog() {
    int focusDefault = OnInitDialog();
    // An OnInitDialog that places the focus itself answers 0, so that its choice is not overridden
    // here.
    if (focusDefault)
        FocusFirstControl();
    return focusDefault;
}

void CDialog::FocusFirstControl() {
    const CDialogTemplate* dialogTemplate = m_host ? FindDialogTemplate(m_templateId) : nullptr;
    if (!dialogTemplate)
        return;
    // Controls are tried in template order, and the kinds listed below are passed over because
    // they take no input.
    for (const CDialogControl& control : dialogTemplate->controls) {
        switch (control.kind) {
            case ControlKind::Static:
            case ControlKind::GroupBox:
            case ControlKind::Progress:
            case ControlKind::Picture:
            case ControlKind::Frame:
                continue;
            default:
                break;
        }
        if (m_host->IsControlEnabled(control.id) && m_host->IsControlVisible(control.id)) {
            GotoDlgCtrl(control.kind == ControlKind::Radio ? CheckedInGroup(*dialogTemplate, control) : control.id);
            return;
        }
    }
}

int CDialog::CheckedInGroup(const CDialogTemplate& dialogTemplate, const CDialogControl& first) const {
    // A group of radio buttons is entered at its chosen button, as Tab
    // enters it; the group runs to the next group mark or control of
    // another kind.
    const auto& controls = dialogTemplate.controls;
    // The start index comes from pointer arithmetic, so first must be an element of this
    // template's controls and not a copy. If it is element 3 and the button at element 5 is
    // chosen, the loop tests 3, 4 and 5 and returns the id of the last.
    for (size_t i = size_t(&first - controls.data()); i < controls.size(); ++i) {
        const CDialogControl& radio = controls[i];
        if (radio.kind != ControlKind::Radio || (&radio != &first && (radio.style & CS_GROUP)))
            break;
        if (m_host->GetCheck(radio.id) && m_host->IsControlEnabled(radio.id) && m_host->IsControlVisible(radio.id))
            return radio.id;
    }
    return first.id;
}

void CDialog::ResetModalState() {
    m_ended = 0;
    m_result = 0;
}

int CDialog::HandlePreTranslate(const MSG& msg) {
    return PreTranslateMessage(msg);
}

void CDialog::HandleCommand(int id, int code) {
    // A mapped handler takes the command completely: OnCommand is not called after it, so mapping
    // a click on IDOK bypasses OnOK.
    auto it = m_commands.find({id, code});
    if (it != m_commands.end()) {
        // Copy: the handler may map commands anew.
        std::function<void()> handler = it->second;
        handler();
        return;
    }
    OnCommand(id, code);
}

void CDialog::HandleKillFocus(int id, int newFocusId) {
    // The edit decides first what leaving the field means; its default handling sends the
    // EN_KILLFOCUS command that other controls get directly below.
    if (CEdit* edit = FindSubclass(id)) {
        edit->OnKillFocus(newFocusId);
        return;
    }
    HandleCommand(id, EN_KILLFOCUS);
}

void CDialog::HandleSetFocus(int id, int oldFocusId) {
    if (CEdit* edit = FindSubclass(id)) {
        edit->OnSetFocus(oldFocusId);
        return;
    }
    HandleCommand(id, EN_SETFOCUS);
}

void CDialog::HandleDialogKey(int key) {
    // Both keys become button clicks, so mapped handlers see them too. Other keys are ignored.
    if (key == VK_ESCAPE) {
        HandleCommand(IDCANCEL, BN_CLICKED);
    } else if (key == VK_RETURN) {
        HandleCommand(GetDefaultButton(), BN_CLICKED);
    }
}

void CDialog::HandleClose() {
    OnClose();
}

void CDialog::HandleDestroy() {
    OnDestroy();
}

void CDialog::RegisterSubclass(int id, CEdit* edit) {
    m_subclasses[id] = edit;
}

void CDialog::UnregisterSubclass(int id, CEdit* edit) {
    auto it = m_subclasses.find(id);
    // Another edit may have taken over this id since, and its registration must survive when the
    // old edit lets go.
    if (it != m_subclasses.end() && it->second == edit)
        m_subclasses.erase(it);
}

CEdit* CDialog::FindSubclass(int id) const {
    auto it = m_subclasses.find(id);
    return it == m_subclasses.end() ? nullptr : it->second;
}

int CDialog::OnInitDialog() {
    UpdateData(0);
    return 1;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // A refused exchange keeps the dialog open, with the focus already on the field that failed.
    if (!UpdateData(1))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClose() {
    // Going through HandleCommand lets a mapped Cancel handler act on closing as well.
    HandleCommand(IDCANCEL, BN_CLICKED);
}

int CDialog::PreTranslateMessage(const MSG&) {
    return 0;
}

int CDialog::OnCommand(int id, int code) {
    if (code != BN_CLICKED)
        return 0;
    if (id == IDOK) {
        OnOK();
        return 1;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return 1;
    }
    return 0;
}

void CDialog::OnPaint(int) {}

void CDialog::OnMouse(MouseAction, int, int, int, unsigned) {}

void CDialog::OnDestroy() {}

// --- CEdit ---------------------------------------------------------------

CEdit::~CEdit() {
    UnsubclassWindow();
}

int CEdit::SubclassDlgItem(int id, CDialog* parent) {
    if (!parent)
        return 0;
    // The old binding must go before m_id and m_parent change, since both are needed to find it.
    UnsubclassWindow();
    m_id = id;
    m_parent = parent;
    parent->RegisterSubclass(id, this);
    return 1;
}

void CEdit::UnsubclassWindow() {
    if (m_parent)
        m_parent->UnregisterSubclass(m_id, this);
    // Cleared so that a repeated call, such as the one from the destructor, does nothing.
    m_parent = nullptr;
}

std::string CEdit::GetWindowText() const {
    return m_parent ? m_parent->GetDlgItemText(m_id) : std::string();
}

void CEdit::SetWindowText(const std::string& text) {
    if (m_parent)
        m_parent->SetDlgItemText(m_id, text);
}

void CEdit::SetSel(int start, int end) {
    if (m_parent && m_parent->GetHost())
        m_parent->GetHost()->SetSel(m_id, start, end);
}

void CEdit::OnKillFocus(int) {
    DefaultKillFocus();
}

void CEdit::OnSetFocus(int) {
    DefaultSetFocus();
}

void CEdit::DefaultKillFocus() {
    if (m_parent)
        m_parent->HandleCommand(m_id, EN_KILLFOCUS);
}

void CEdit::DefaultSetFocus() {
    if (m_parent)
        m_parent->HandleCommand(m_id, EN_SETFOCUS);
}
