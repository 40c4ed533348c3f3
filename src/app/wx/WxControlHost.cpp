#include "app/wx/WxControlHost.h"

#include <algorithm>
#include <cstdint>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "ui/Dialog.h"
#include "ui/UiDefs.h"
#include "app/wx/WxDrawnList.h"
#include "app/wx/WxPlacement.h"

namespace {

// A static text with room for two lines or more: its text breaks into lines.
bool IsWrappedStatic(wxWindow* window) {
    auto* label = dynamic_cast<wxStaticText*>(window);
    return label && label->GetSize().y >= 2 * label->GetCharHeight();
}

// GTK lays a check box or radio button out as its mark beside its label and
// complains of a box smaller than both (a bare radio standing on a picture
// is narrower than its mark): such a box grows to the toolkit's minimum,
// a bare mark evenly on both sides, so it stays where its picture wants it.
wxWindow* AtLeastToolkitMinimum(wxWindow* button) {
    const wxRect given = button->GetRect();
    wxSize size = given.GetSize();
    wxPoint at = given.GetPosition();
    const wxSize best = button->GetBestSize();
    if (button->GetLabel().empty()) {
        size.IncTo(best);
        at -= wxPoint((size.x - given.width) / 2, (size.y - given.height) / 2);
    } else {
        // A labelled one keeps its row: only its width can be short.
        size.IncTo(wxSize(best.x, size.y));
    }
    button->SetSize(wxRect(at, size));
    return button;
}

// The focus went from a control of a running dialog to another window (the
// message box of a check, another program): the control was not left, and
// checking it now would put up message after message. Its check runs when
// the focus moves on in the dialog, the page is left or the dialog ends.
// GTK names no window that gets the focus when the user moves it (Tab, a
// click): only the program's own moves name one. The dialog's window is
// still the active one while the focus moves inside it; it has stopped
// being so before its field hears that another window took the focus.
bool LeftForAnotherWindow(wxWindow* control, const wxFocusEvent& event) {
    if (event.GetWindow())
        return false;
    auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(control));
    return dialog && dialog->IsModal() && dialog->IsShown() && !dialog->IsActive();
}

// The text without the mnemonic marker and the marked letter's place in
// it (wxNOT_FOUND for none).
int MnemonicIndex(const wxString& text, wxString* plain) {
    return wxControl::FindAccelIndex(text, plain);
}

// text with its mnemonic moved off the letters reserved (and off those
// taken by other labels): to the first free letter from the marked one on,
// else from the start; a mark of its own such as "(&N)" goes when no
// letter of the text is free.
wxString MnemonicAwayFrom(const wxString& text, const wxString& reserved, const wxString& taken) {
    wxString plain;
    const int at = MnemonicIndex(text, &plain);
    if (at == wxNOT_FOUND || reserved.Find(wxTolower(plain[size_t(at)])) == wxNOT_FOUND)
        return text;
    auto free = [&](size_t i) {
        const wxUniChar c = plain[i];
        return c.IsAscii() && wxIsalnum(c) && reserved.Find(wxTolower(c)) == wxNOT_FOUND &&
               taken.Find(wxTolower(c)) == wxNOT_FOUND;
    };
    const bool ownMark = at >= 1 && size_t(at) + 1 < plain.size() && plain[size_t(at) - 1] == '(' &&
                         plain[size_t(at) + 1] == ')';
    for (size_t pass = 0; pass < 2 && !ownMark; ++pass)
        for (size_t i = pass ? 0 : size_t(at); i < plain.size(); ++i)
            if (free(i)) {
                wxString moved = plain;
                moved.Replace("&", "&&");
                // Literal ampersands before the place double up.
                size_t place = i;
                for (size_t k = 0; k < i; ++k)
                    if (plain[k] == '&')
                        ++place;
                return moved.insert(place, "&");
            }
    if (ownMark)
        plain.erase(size_t(at) - 1, 3);
    plain.Replace("&", "&&");
    return plain;
}

// A preview's placeholder: it takes the focus from a click on it, as the
// drawn view it stands for does, but Tab passes it by (a static frame is no
// stop of the keyboard).
class CPreviewPanel : public wxPanel {
public:
    CPreviewPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
        : wxPanel(parent, id, pos, size, wxBORDER_SUNKEN | wxFULL_REPAINT_ON_RESIZE) {}
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

// Marks a change of a list made by the program for its duration.
struct ListUpdate {
    explicit ListUpdate(int& flag) : m_flag(flag), m_previous(flag) { flag = 1; }
    ~ListUpdate() { m_flag = m_previous; }
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;
    int& m_flag;
    int m_previous;
};

// The gauge shows any int range on a fixed scale; the logic keeps the real one.
constexpr int kGaugeScale = 1000;

std::function<wxBitmap(unsigned)>& PictureLoader() {
    static std::function<wxBitmap(unsigned)> loader;
    return loader;
}

std::function<wxCursor(unsigned)>& CursorLoader() {
    static std::function<wxCursor(unsigned)> loader;
    return loader;
}

unsigned MouseFlags(const wxMouseEvent& event) {
    unsigned flags = 0;
    if (event.LeftIsDown())
        flags |= MK_LBUTTON;
    if (event.RightIsDown())
        flags |= MK_RBUTTON;
    if (event.ShiftDown())
        flags |= MK_SHIFT;
    if (event.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}

wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}
std::string FromWx(const wxString& text) {
    return std::string(text.utf8_str());
}

wxItemContainer* Items(wxWindow* window) {
    return dynamic_cast<wxItemContainer*>(window);
}

int KeyOf(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            return VK_ESCAPE;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return VK_RETURN;
        case WXK_TAB:
            return VK_TAB;
        default:
            return event.GetKeyCode();
    }
}

}  // namespace

void WxRefreshTabOrder(wxWindow* window) {
#ifdef __WXGTK__
    // GTK moves the focus on Tab along a list each container keeps of the
    // children that could take the focus when the list was made; wx makes
    // it again only when a child comes or goes. A page whose controls came
    // after its book made its list, or a control enabled or shown after
    // its page made it, was left out: Tab went past it, out of the page to
    // the window's buttons. The lists of the window and of every container
    // on the way to it are made again, from the controls as they are now,
    // when the toolkit is next idle.
    for (wxWindow* w = window; w; w = w->GetParent()) {
        w->m_dirtyTabOrder = true;
        if (w->IsTopLevel())
            break;
    }
    wxWakeUpIdle();
#else
    (void)window;
#endif
}

void SetWxPictureLoader(std::function<wxBitmap(unsigned)> loader) {
    PictureLoader() = std::move(loader);
}

void SetWxCursorLoader(std::function<wxCursor(unsigned)> loader) {
    CursorLoader() = std::move(loader);
}

CWxControlHost::CWxControlHost(const CDialogTemplate& dialogTemplate, CDialog* dialog, wxWindow* container,
                               wxDialog* top)
    : m_template(dialogTemplate),
      m_dialog(dialog),
      m_container(container),
      m_top(top),
      m_alive(std::make_shared<bool>(true)) {
    m_sysMenu = (m_template.style & DS_SYSMENU) ? 1 : 0;
}

CWxControlHost::~CWxControlHost() {
    StopRouting();
}

void CWxControlHost::StopRouting() {
    *m_alive = false;
    m_dialog = nullptr;
    // The lists' logic goes with the dialog.
    for (auto& control : m_controls) {
        if (auto* list = dynamic_cast<CWxDrawnList*>(control.second.window))
            list->SetDrawer(nullptr);
    }
}

wxSize CWxControlHost::TemplateSize() const {
    return m_container->ConvertDialogToPixels(wxSize(m_template.cx, m_template.cy));
}

void CWxControlHost::Build() {
    ControlKind previous = ControlKind::Static;
    for (const CDialogControl& control : m_template.controls) {
        bool groupStart = control.kind == ControlKind::Radio &&
                          ((control.style & CS_GROUP) || previous != ControlKind::Radio);
        previous = control.kind;
        wxWindow* window = MakeControl(control, groupStart);
        if (!window)
            continue;
        if (control.style & CS_DISABLED)
            window->Disable();
        if (control.style & CS_HIDDEN)
            window->Hide();
        if (control.kind != ControlKind::Edit &&
            CDialogTemplate::ControlText(control).find('&') != std::string::npos)
            m_labels.push_back({&control, window});
        if (control.id == IDC_STATIC)
            continue;
        Entry entry;
        entry.window = window;
        entry.kind = control.kind;
        entry.readOnly = (control.style & CS_READONLY) ? 1 : 0;
        if (control.kind == ControlKind::Static && IsWrappedStatic(window)) {
            entry.wrapped = 1;
            entry.text = CDialogTemplate::ControlText(control);
        }
        m_controls[control.id] = entry;
        BindControl(control.id, window, control.kind);
    }
    WxRefreshTabOrder(m_container);
    if (!m_top || m_top != m_container)
        return;
    m_top->SetClientSize(TemplateSize());
    m_top->SetTitle(ToWx(m_template.CaptionText()));
    std::shared_ptr<bool> alive = m_alive;
    m_top->Bind(wxEVT_CHAR_HOOK, [this, alive](wxKeyEvent& event) {
        if (!*alive || !m_dialog || !RouteKey(KeyOf(event)))
            event.Skip();
    });
    m_top->Bind(wxEVT_CLOSE_WINDOW, [this, alive](wxCloseEvent& event) {
        if (!*alive || !m_dialog) {
            event.Skip();
            return;
        }
        // The logic decides: it ends the dialog (or not) through EndModal.
        if (event.CanVeto())
            event.Veto();
        if (m_sysMenu)
            m_dialog->HandleClose();
    });
}

wxWindow* CWxControlHost::MakeControl(const CDialogControl& control, bool groupStart) {
    wxPoint pos = m_container->ConvertDialogToPixels(wxPoint(control.x, control.y));
    wxSize size = m_container->ConvertDialogToPixels(wxSize(control.cx, control.cy));
    wxWindowID id = control.id == IDC_STATIC ? wxID_ANY : control.id;
    wxString text = LabelText(control);
    switch (control.kind) {
        case ControlKind::Static: {
            long style = wxST_NO_AUTORESIZE;
            if (control.style & CS_CENTER)
                style |= wxALIGN_CENTRE_HORIZONTAL;
            if (control.style & CS_RIGHT)
                style |= wxALIGN_RIGHT;
            auto* label = new wxStaticText(m_container, id, text, pos, size, style);
            if (IsWrappedStatic(label))
                label->Wrap(size.x);
            return label;
        }
        case ControlKind::Edit: {
            auto* edit = new wxTextCtrl(m_container, id, wxEmptyString, pos, size,
                                        (control.style & CS_READONLY) ? wxTE_READONLY : 0);
            edit->ChangeValue(text);
            return edit;
        }
        case ControlKind::Button:
        case ControlKind::DefButton: {
            auto* button = new wxButton(m_container, id, text, pos, size);
            if (control.kind == ControlKind::DefButton)
                button->SetDefault();
            return button;
        }
        case ControlKind::CheckBox:
            if (control.style & CS_PUSHLIKE)
                return new wxToggleButton(m_container, id, text, pos, size);
            return AtLeastToolkitMinimum(new wxCheckBox(m_container, id, text, pos, size));
        case ControlKind::Radio:
            return AtLeastToolkitMinimum(
                new wxRadioButton(m_container, id, text, pos, size, groupStart ? wxRB_GROUP : 0));
        case ControlKind::GroupBox:
            return new wxStaticBox(m_container, id, text, pos, size);
        case ControlKind::ListBox:
            return new wxListBox(m_container, id, pos, size, 0, nullptr, wxLB_SINGLE);
        case ControlKind::ComboBox: {
            // The template's height is that of the open list; the closed
            // drop-down keeps its own one-line height at the template's top.
            auto* choice = new wxChoice(m_container, id, pos, wxSize(size.x, wxDefaultCoord));
            choice->SetSize(wxSize(size.x, choice->GetBestSize().y));
            return choice;
        }
        case ControlKind::Progress:
            return new wxGauge(m_container, id, kGaugeScale, pos, size, wxGA_HORIZONTAL);
        case ControlKind::Picture:
            return new wxStaticBitmap(m_container, id, wxNullBitmap, pos, size);
        case ControlKind::Frame:
            return new CPreviewPanel(m_container, id, pos, size);
    }
    return nullptr;
}

void CWxControlHost::BindControl(int id, wxWindow* window, ControlKind kind) {
    std::shared_ptr<bool> alive = m_alive;
    auto live = [this, alive] { return *alive && m_dialog != nullptr; };
    auto command = [this, live, id](int code) {
        if (live() && TakeLeftField(id) && live())
            m_dialog->HandleCommand(id, code);
    };
    // A capture the logic asked for went elsewhere (wx asserts when a
    // captured window has no handler for that): a caption-less pop-up ends
    // as by Esc, a drag in a dialog simply stops.
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this, live, id](wxMouseCaptureLostEvent&) {
        if (!live() || m_capture != id)
            return;
        m_capture = 0;
        if (!(m_template.style & DS_CAPTION))
            m_dialog->HandleDialogKey(VK_ESCAPE);
    });
    // The button-down is seen before the focus moves to the control.
    window->Bind(wxEVT_LEFT_DOWN, [this, live, id, kind](wxMouseEvent& event) {
        if (!live())
            return event.Skip();
        UserActs();
        MSG msg;
        msg.message = WM_LBUTTONDOWN;
        msg.controlId = id;
        msg.x = event.GetX();
        msg.y = event.GetY();
        if (m_dialog->HandlePreTranslate(msg))
            return;
        if (live() && (kind == ControlKind::Frame || kind == ControlKind::Picture)) {
            if (!TakeLeftField(id) || !live())
                return;
            const wxPoint at = ToClient(id, event.GetPosition());
            m_dialog->HandleMouse(MouseAction::LButtonDown, id, at.x, at.y, MouseFlags(event));
        }
        event.Skip();
    });
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::DefButton:
            window->Bind(wxEVT_BUTTON, [command](wxCommandEvent&) { command(BN_CLICKED); });
            break;
        case ControlKind::CheckBox:
            window->Bind(wxEVT_CHECKBOX, [command](wxCommandEvent&) { command(BN_CLICKED); });
            window->Bind(wxEVT_TOGGLEBUTTON, [command](wxCommandEvent&) { command(BN_CLICKED); });
            break;
        case ControlKind::Radio:
            window->Bind(wxEVT_RADIOBUTTON, [command](wxCommandEvent&) { command(BN_CLICKED); });
            break;
        case ControlKind::ComboBox:
            window->Bind(wxEVT_CHOICE, [this, command](wxCommandEvent&) {
                if (!m_listUpdate)
                    command(CBN_SELCHANGE);
            });
            break;
        case ControlKind::ListBox:
            // A double click may be swallowed like the button-down.
            window->Bind(wxEVT_LEFT_DCLICK, [this, live, id](wxMouseEvent& event) {
                if (!live())
                    return event.Skip();
                MSG msg;
                msg.message = WM_LBUTTONDBLCLK;
                msg.controlId = id;
                msg.x = event.GetX();
                msg.y = event.GetY();
                if (!m_dialog->HandlePreTranslate(msg))
                    event.Skip();
            });
            window->Bind(wxEVT_LISTBOX, [this, command](wxCommandEvent&) {
                if (!m_listUpdate)
                    command(LBN_SELCHANGE);
            });
            window->Bind(wxEVT_LISTBOX_DCLICK, [command](wxCommandEvent&) { command(LBN_DBLCLK); });
            break;
        case ControlKind::Edit:
            window->Bind(wxEVT_TEXT, [this, live, id](wxCommandEvent&) {
                if (!m_settingText) {
                    m_typed = id;
                    UserActs();
                }
                if (live())
                    m_dialog->HandleCommand(id, EN_CHANGE);
            });
            window->Bind(wxEVT_SET_FOCUS, [this, live, id](wxFocusEvent& event) {
                event.Skip();
                if (!live())
                    return;
                const int oldFocus = IdOf(event.GetWindow());
                auto tell = [this, live, id, oldFocus] {
                    // On the way back to a refused field nothing is told.
                    if (!live() || (m_refocus && m_refocus != id))
                        return;
                    if (m_refocus == id)
                        m_refocus = 0;
                    ++m_inFocusEvent;
                    m_dialog->HandleSetFocus(id, oldFocus);
                    --m_inFocusEvent;
                };
                // After the leaving of the field the focus came from, and
                // only while the field still has the focus (a refusal there
                // took it back).
                if (m_pendingLeave) {
                    std::shared_ptr<bool> alive = m_alive;
                    m_container->CallAfter([this, alive, tell, id] {
                        if (*alive && wxWindow::FindFocus() == Control(id))
                            tell();
                    });
                    return;
                }
                tell();
            });
            window->Bind(wxEVT_KILL_FOCUS, [this, live, id, window](wxFocusEvent& event) {
                event.Skip();
                if (!live() || LeftForAnotherWindow(window, event) || (m_refocus && m_refocus != id))
                    return;
                if (event.GetWindow()) {
                    // The program moved the focus: told at once.
                    ++m_inFocusEvent;
                    LeaveField(id, IdOf(event.GetWindow()));
                    --m_inFocusEvent;
                    return;
                }
                // The user moved it: told once the toolkit is done with the
                // move (a check's message must not run inside it, which
                // would upset a tab change under way), and in any case
                // before anything else the user did reaches the logic.
                if (m_pendingLeave && m_pendingLeave != id) {
                    // Left again before the first was told: that one first.
                    ++m_inFocusEvent;
                    TakeLeftField(0);
                    --m_inFocusEvent;
                }
                m_pendingLeave = id;
                std::shared_ptr<bool> alive = m_alive;
                m_container->CallAfter([this, alive] {
                    if (*alive)
                        TakeLeftField(0);
                });
            });
            break;
        case ControlKind::Frame: {
            // The dialog paints its preview into an image first; the
            // control then shows the image it was handed.
            window->Bind(wxEVT_PAINT, [this, live, id, window](wxPaintEvent&) {
                wxPaintDC dc(window);
                if (!live())
                    return;
                m_dialog->HandlePaint(id);
                const Entry* entry = live() ? Find(id) : nullptr;
                if (entry && entry->image.IsOk())
                    dc.DrawBitmap(entry->image, 0, 0);
            });
            auto mouse = [this, live, id](MouseAction action) {
                return [this, live, id, action](wxMouseEvent& event) {
                    event.Skip();
                    if (!live())
                        return;
                    const wxPoint at = ToClient(id, event.GetPosition());
                    m_dialog->HandleMouse(action, id, at.x, at.y, MouseFlags(event));
                };
            };
            window->Bind(wxEVT_RIGHT_UP, mouse(MouseAction::RButtonUp));
            window->Bind(wxEVT_LEFT_UP, mouse(MouseAction::LButtonUp));
            window->Bind(wxEVT_LEFT_DCLICK, mouse(MouseAction::LButtonDblClk));
            window->Bind(wxEVT_MOTION, mouse(MouseAction::MouseMove));
            window->Bind(wxEVT_RIGHT_DOWN, mouse(MouseAction::RButtonDown));
            break;
        }
        default:
            break;
    }
}

int CWxControlHost::RouteKey(int key) {
    if (!m_dialog)
        return 0;
    UserActs();
    MSG msg;
    msg.message = WM_KEYDOWN;
    msg.controlId = GetFocus();
    msg.key = key;
    if (m_dialog->HandlePreTranslate(msg))
        return 1;
    if (m_dialog && (key == VK_ESCAPE || key == VK_RETURN)) {
        m_dialog->HandleDialogKey(key);
        return 1;
    }
    return 0;
}

int CWxControlHost::LeaveField(int id, int newFocusId) {
    if (m_typed == id)
        m_typed = 0;
    const int outer = m_leaving;
    m_leaving = id;
    m_refused = 0;
    m_dialog->HandleKillFocus(id, newFocusId);
    const int refused = m_refused;
    m_leaving = outer;
    m_refused = 0;
    if (refused)
        m_refusedSinceInput = 1;
    return refused ? 0 : 1;
}

int CWxControlHost::TakeLeftField(int commandId) {
    if (!m_dialog)
        return 0;
    if (const int left = m_pendingLeave) {
        m_pendingLeave = 0;
        if (!LeaveField(left, GetFocus()))
            return 0;
    }
    if (m_refusedSinceInput)
        return 0;
    const int field = m_typed;
    if (!field || field == commandId || m_inFocusEvent || GetFocus() != field)
        return 1;
    return LeaveField(field, commandId);
}

void CWxControlHost::UserActs() {
    m_refusedSinceInput = 0;
}

wxString CWxControlHost::LabelText(const CDialogControl& control) const {
    const wxString text = ToWx(CDialogTemplate::ControlText(control));
    if (m_reservedMnemonics.empty() || control.kind == ControlKind::Edit)
        return text;
    // The letters the template's other labels mark.
    wxString taken;
    for (const CDialogControl& other : m_template.controls) {
        wxString plain;
        const int at = &other == &control ? wxNOT_FOUND
                                          : MnemonicIndex(ToWx(CDialogTemplate::ControlText(other)), &plain);
        if (other.kind != ControlKind::Edit && at != wxNOT_FOUND)
            taken += wxTolower(plain[size_t(at)]);
    }
    return MnemonicAwayFrom(text, ToWx(m_reservedMnemonics), taken);
}

void CWxControlHost::ReserveMnemonics(const std::string& letters) {
    if (letters == m_reservedMnemonics)
        return;
    std::vector<wxString> before;
    for (const auto& label : m_labels)
        before.push_back(LabelText(*label.first));
    m_reservedMnemonics = letters;
    for (size_t i = 0; i < m_labels.size(); ++i) {
        // A label whose text the dialog has set since keeps that text.
        wxWindow* window = m_labels[i].second;
        const wxString text = LabelText(*m_labels[i].first);
        if (text != before[i] && window->GetLabel() == before[i])
            window->SetLabel(text);
    }
}

void CWxControlHost::Later(std::function<void()> action) {
    if (!m_inFocusEvent) {
        action();
        return;
    }
    std::shared_ptr<bool> alive = m_alive;
    m_container->CallAfter([alive, action] {
        if (*alive)
            action();
    });
}

CWxControlHost::Entry* CWxControlHost::Find(int id) {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

const CWxControlHost::Entry* CWxControlHost::Find(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

wxWindow* CWxControlHost::Control(int id) const {
    const auto* control = Find(id);
    return control ? control->window : nullptr;
}

int CWxControlHost::IdOf(const wxWindow* window) const {
    if (!window)
        return 0;
    for (const auto& entry : m_controls) {
        if (entry.second.window == window)
            return entry.first;
    }
    return 0;
}

void CWxControlHost::SetCaption(const std::string& text) {
    if (m_top && m_top == m_container)
        m_top->SetTitle(ToWx(text));
}

std::string CWxControlHost::GetCaption() const {
    return m_top && m_top == m_container ? FromWx(m_top->GetTitle()) : std::string();
}

void CWxControlHost::ShowWindow(int show) {
    m_container->Show(show != 0);
}

int CWxControlHost::IsWindowVisible() const {
    return m_container->IsShown() ? 1 : 0;
}

void CWxControlHost::EnableWindow(int enable) {
    if (m_container->Enable(enable != 0))
        WxRefreshTabOrder(m_container);
}

int CWxControlHost::IsWindowEnabled() const {
    return m_container->IsEnabled() ? 1 : 0;
}

void CWxControlHost::SetSystemMenu(int on) {
    m_sysMenu = on ? 1 : 0;
    if (m_top && m_top == m_container)
        m_top->EnableCloseButton(on != 0);
}

int CWxControlHost::HasSystemMenu() const {
    return m_sysMenu;
}

void CWxControlHost::EndModal(int result) {
    if (m_top && m_top == m_container && m_top->IsModal())
        m_top->EndModal(result);
}

int CWxControlHost::HasControl(int id) const {
    return Find(id) ? 1 : 0;
}

std::string CWxControlHost::GetText(int id) const {
    const auto* control = Find(id);
    if (!control)
        return std::string();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control->window))
        return FromWx(edit->GetValue());
    if (auto* items = Items(control->window))
        return FromWx(items->GetStringSelection());
    if (control->wrapped || control->drawn)
        return control->text;
    return FromWx(control->window->GetLabel());
}

void CWxControlHost::SetText(int id, const std::string& text) {
    auto* control = Find(id);
    if (!control)
        return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control->window)) {
        ++m_settingText;
        edit->SetValue(ToWx(text));  // notifies the dialog (EN_CHANGE), as typing does
        --m_settingText;
        if (m_typed == id)
            m_typed = 0;
    } else if (control->drawn) {
        control->text = text;
    } else if (control->wrapped) {
        control->text = text;
        auto* label = static_cast<wxStaticText*>(control->window);
        label->SetLabel(ToWx(text));
        label->Wrap(label->GetSize().x);
    } else {
        control->window->SetLabel(ToWx(text));
    }
}

void CWxControlHost::EnableControl(int id, int enable) {
    if (auto* window = Control(id))
        if (window->Enable(enable != 0))
            WxRefreshTabOrder(window->GetParent());
}

int CWxControlHost::IsControlEnabled(int id) const {
    wxWindow* window = Control(id);
    return window && window->IsThisEnabled() ? 1 : 0;
}

void CWxControlHost::ShowControl(int id, int show) {
    if (auto* window = Control(id))
        if (window->Show(show != 0))
            WxRefreshTabOrder(window->GetParent());
}

int CWxControlHost::IsControlVisible(int id) const {
    wxWindow* window = Control(id);
    return window && window->IsShown() ? 1 : 0;
}

void CWxControlHost::SetFocus(int id) {
    // Back to the field being left: its check refused (and said so).
    if (m_leaving && id == m_leaving) {
        m_refused = 1;
        m_refocus = id;
    }
    Later([this, id] {
        wxWindow* window = Control(id);
        if (!window)
            return;
        // No focus change follows for a field that still has the focus.
        if (m_refocus == id && wxWindow::FindFocus() == window)
            m_refocus = 0;
        // GTK selects the first row of a list that gets the focus before it
        // had a cursor: the program's selection is put back, unreported.
        ListUpdate update(m_listUpdate);
        const Entry* entry = Find(id);
        wxItemContainer* list = entry && entry->kind == ControlKind::ListBox ? Items(window) : nullptr;
        const int selected = list ? list->GetSelection() : wxNOT_FOUND;
        window->SetFocus();
        if (list && selected != wxNOT_FOUND && list->GetSelection() != selected)
            list->SetSelection(selected);
    });
}

int CWxControlHost::GetFocus() const {
    return IdOf(wxWindow::FindFocus());
}

void CWxControlHost::SetSel(int id, int start, int end) {
    Later([this, id, start, end] {
        auto* edit = dynamic_cast<wxTextCtrl*>(Control(id));
        if (!edit)
            return;
        if (start == 0 && end < 0) {
            edit->SelectAll();
        } else {
            edit->SetSelection(start, end < 0 ? edit->GetLastPosition() : end);
        }
    });
}

void CWxControlHost::GetSel(int id, int* start, int* end) const {
    long from = 0, to = 0;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(id)))
        edit->GetSelection(&from, &to);
    if (start)
        *start = static_cast<int>(from);
    if (end)
        *end = static_cast<int>(to);
}

void CWxControlHost::SetReadOnly(int id, int readOnly) {
    auto* control = Find(id);
    if (!control)
        return;
    control->readOnly = readOnly ? 1 : 0;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control->window))
        edit->SetEditable(!readOnly);
}

int CWxControlHost::IsReadOnly(int id) const {
    const auto* control = Find(id);
    return control ? control->readOnly : 0;
}

void CWxControlHost::SetCheck(int id, int check) {
    wxWindow* window = Control(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(window))
        box->SetValue(check != 0);
    if (auto* toggle = dynamic_cast<wxToggleButton*>(window))
        toggle->SetValue(check != 0);
    // A radio button is unchecked by checking another of its group.
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
        if (check)
            radio->SetValue(true);
    }
}

int CWxControlHost::GetCheck(int id) const {
    wxWindow* window = Control(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(window))
        return box->GetValue() ? 1 : 0;
    if (auto* toggle = dynamic_cast<wxToggleButton*>(window))
        return toggle->GetValue() ? 1 : 0;
    if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        return radio->GetValue() ? 1 : 0;
    return 0;
}

void CWxControlHost::ResetContent(int id) {
    ListUpdate update(m_listUpdate);
    auto* control = Find(id);
    if (!control)
        return;
    if (auto* items = Items(control->window))
        items->Clear();
    control->itemData.clear();
}

int CWxControlHost::AddString(int id, const std::string& text) {
    ListUpdate update(m_listUpdate);
    auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    if (!items)
        return -1;
    int index = items->Append(ToWx(text));
    control->itemData.insert(control->itemData.begin() + index, 0);
    return index;
}

int CWxControlHost::InsertString(int id, int index, const std::string& text) {
    ListUpdate update(m_listUpdate);
    auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    if (!items)
        return -1;
    int count = static_cast<int>(items->GetCount());
    if (index < 0 || index > count)
        index = count;
    items->Insert(ToWx(text), static_cast<unsigned>(index));
    control->itemData.insert(control->itemData.begin() + index, 0);
    return index;
}

int CWxControlHost::DeleteString(int id, int index) {
    ListUpdate update(m_listUpdate);
    auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    if (!items || index < 0 || index >= static_cast<int>(items->GetCount()))
        return -1;
    items->Delete(static_cast<unsigned>(index));
    control->itemData.erase(control->itemData.begin() + index);
    return static_cast<int>(items->GetCount());
}

int CWxControlHost::GetCount(int id) const {
    const auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    return items ? static_cast<int>(items->GetCount()) : 0;
}

std::string CWxControlHost::GetItemText(int id, int index) const {
    const auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    if (!items || index < 0 || index >= static_cast<int>(items->GetCount()))
        return std::string();
    return FromWx(items->GetString(static_cast<unsigned>(index)));
}

void CWxControlHost::SetItemData(int id, int index, std::intptr_t data) {
    auto* control = Find(id);
    if (!control || index < 0 || index >= static_cast<int>(control->itemData.size()))
        return;
    control->itemData[static_cast<size_t>(index)] = data;
}

std::intptr_t CWxControlHost::GetItemData(int id, int index) const {
    const auto* control = Find(id);
    if (!control || index < 0 || index >= static_cast<int>(control->itemData.size()))
        return 0;
    return control->itemData[static_cast<size_t>(index)];
}

void CWxControlHost::SetCurSel(int id, int index) {
    ListUpdate update(m_listUpdate);
    const auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    if (!items)
        return;
    if (index < 0 || index >= static_cast<int>(items->GetCount()))
        index = wxNOT_FOUND;
    items->SetSelection(index);
}

int CWxControlHost::GetCurSel(int id) const {
    const auto* control = Find(id);
    auto* items = control ? Items(control->window) : nullptr;
    return items ? items->GetSelection() : -1;
}

void CWxControlHost::SetPicture(int id, unsigned resourceId) {
    auto* control = Find(id);
    if (!control)
        return;
    // One cell of an image-list strip, numbered as ImageCell does: the
    // strip below bit 12, the cell index and width above it; such strips
    // are cut with magenta as the see-through colour.
    if (resourceId & 0x80000000u) {
        SetPictureCell(id, resourceId & 0xFFFu, static_cast<int>((resourceId >> 12) & 0xFFu),
                       static_cast<int>((resourceId >> 20) & 0xFFu), 0xFF00FF);
        control->picture = resourceId;
        return;
    }
    control->picture = resourceId;
    auto* picture = dynamic_cast<wxStaticBitmap*>(control->window);
    if (picture && PictureLoader())
        picture->SetBitmap(PictureLoader()(resourceId));
}

void CWxControlHost::SetPictureCell(int id, unsigned stripId, int cell, int cellWidth, uint32_t maskRgb) {
    auto* control = Find(id);
    if (!control)
        return;
    control->picture = stripId;
    auto* picture = dynamic_cast<wxStaticBitmap*>(control->window);
    auto* button = dynamic_cast<wxAnyButton*>(control->window);
    if ((!picture && !button) || !PictureLoader())
        return;
    const wxBitmap strip = PictureLoader()(stripId);
    const wxRect rect(cell * cellWidth, 0, cellWidth, strip.IsOk() ? strip.GetHeight() : 0);
    wxBitmap icon;
    if (strip.IsOk() && cell >= 0 && rect.GetRight() < strip.GetWidth()) {
        icon = strip.GetSubBitmap(rect);
        icon.SetMask(
            new wxMask(icon, wxColour((maskRgb >> 16) & 0xFF, (maskRgb >> 8) & 0xFF, maskRgb & 0xFF)));
    }
    if (picture)
        picture->SetBitmap(icon.IsOk() ? icon : wxNullBitmap);
    else if (icon.IsOk()) {
        // A button with a picture shows the picture alone, as the system's
        // picture buttons do: GTK would set its text beside the picture, and
        // a translated text longer than "Fit" is then cut in the small
        // button. The text stays as the button's tool tip.
        // The picture first: a button without text gets no picture later.
        button->SetBitmap(icon);
        const wxString text = wxControl::RemoveMnemonics(button->GetLabel());
        if (!text.empty()) {
            button->SetToolTip(text);
            button->SetLabel(wxString());
        }
    }
}

namespace {
// A picture drawn by a panel, so that controls can stand on it as children.
// It reaches kMargin pixels beyond the picture on every side, so that
// controls standing on the picture's edge are not cut off.
class CPictureHolder : public wxPanel {
public:
    static constexpr int kMargin = 10;
    CPictureHolder(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, const wxBitmap& bitmap)
        : wxPanel(parent, id, pos - wxPoint(kMargin, kMargin), size + wxSize(2 * kMargin, 2 * kMargin),
                  wxTAB_TRAVERSAL),
          m_bitmap(bitmap) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            if (m_bitmap.IsOk())
                dc.DrawBitmap(m_bitmap, kMargin, kMargin, true);
        });
    }

private:
    wxBitmap m_bitmap;
};
}  // namespace

wxWindow* CWxControlHost::PictureHolder(int pictureId) {
    Entry* entry = Find(pictureId);
    if (!entry)
        return nullptr;
    if (dynamic_cast<CPictureHolder*>(entry->window))
        return entry->window;
    auto* picture = dynamic_cast<wxStaticBitmap*>(entry->window);
    if (!picture)
        return nullptr;
    auto* holder = new CPictureHolder(m_container, pictureId, picture->GetPosition(), picture->GetSize(),
                                      picture->GetBitmap());
    // The holder takes the picture's place in the keyboard order (the
    // controls standing on it come where the template puts the picture),
    // not the end of the page.
    holder->MoveAfterInTabOrder(picture);
    picture->Destroy();
    entry->window = holder;
    return holder;
}

void CWxControlHost::PlaceOnPicture(int id, int pictureId, int dx, int dy) {
    wxWindow* window = Control(id);
    wxWindow* holder = window ? PictureHolder(pictureId) : nullptr;
    if (!holder)
        return;
    if (window->GetParent() != holder) {
        window->Reparent(holder);
        WxRefreshTabOrder(holder);
    }
    // Centred on its spot, but whole inside the holder (a mark at the
    // picture's edge would be cut).
    const wxSize size = window->GetSize(), room = holder->GetClientSize();
    const int x = std::max(0, std::min(CPictureHolder::kMargin + dx, room.x - size.x));
    const int y = std::max(0, std::min(CPictureHolder::kMargin + dy - size.y / 2, room.y - size.y));
    window->Move(x, y);
    window->Show();
    window->Raise();
}

void CWxControlHost::SetCapture(int id) {
    if (!Control(id))
        return;
    if (m_capture && m_capture != id)
        ReleaseCapture();
    m_capture = id;
    // A window that is not on the screen yet cannot hold the mouse: the
    // capture follows once the modal run has shown it.
    std::shared_ptr<bool> alive = m_alive;
    auto capture = [this, alive, id] {
        wxWindow* window = *alive && m_capture == id ? Control(id) : nullptr;
        if (window && !window->HasCapture())
            window->CaptureMouse();
    };
    if (m_container->IsShownOnScreen())
        capture();
    else
        m_container->CallAfter(capture);
}

void CWxControlHost::ReleaseCapture() {
    wxWindow* window = Control(m_capture);
    m_capture = 0;
    if (window && window->HasCapture())
        window->ReleaseMouse();
}

unsigned CWxControlHost::GetPicture(int id) const {
    const auto* control = Find(id);
    return control ? control->picture : 0;
}

void CWxControlHost::SetBar(int id, int lower, int upper, int position) {
    auto* gauge = dynamic_cast<wxGauge*>(Control(id));
    if (!gauge)
        return;
    int64_t span = static_cast<int64_t>(upper) - lower;
    int64_t done = static_cast<int64_t>(position) - lower;
    int value = 0;
    if (span > 0) {
        if (done < 0)
            done = 0;
        if (done > span)
            done = span;
        value = static_cast<int>(done * kGaugeScale / span);
    }
    gauge->SetValue(value);
}

wxPoint CWxControlHost::ToClient(int id, const wxPoint& p) const {
    const wxWindow* window = Control(id);
    if (!window)
        return p;
    wxPoint at = p + window->GetPosition();
    // A control standing on a picture is placed in the picture's pixels.
    if (window->GetParent() && window->GetParent() != m_container)
        at += window->GetParent()->GetPosition();
    return at;
}

int CWxControlHost::GetControlRect(int id, int* left, int* top, int* right, int* bottom) const {
    const wxWindow* window = Control(id);
    if (!window)
        return 0;
    wxPoint pos = ToClient(id, wxPoint(0, 0));
    wxSize size = window->GetSize();
    if (dynamic_cast<const CPictureHolder*>(window)) {
        // The picture, not the margin its panel keeps around it.
        pos += wxPoint(CPictureHolder::kMargin, CPictureHolder::kMargin);
        size -= wxSize(2 * CPictureHolder::kMargin, 2 * CPictureHolder::kMargin);
    }
    *left = pos.x;
    *top = pos.y;
    *right = pos.x + size.x;
    *bottom = pos.y + size.y;
    return 1;
}

void CWxControlHost::SetControlImage(int id, int width, int height, const uint32_t* pixels) {
    Entry* entry = Find(id);
    if (!entry)
        return;
    if (!pixels || width <= 0 || height <= 0) {
        entry->image = wxBitmap();
        return;
    }
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < n; ++i) {
        rgb[3 * i] = static_cast<unsigned char>((pixels[i] >> 16) & 0xFF);
        rgb[3 * i + 1] = static_cast<unsigned char>((pixels[i] >> 8) & 0xFF);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i] & 0xFF);
    }
    entry->image = wxBitmap(image);
}

void CWxControlHost::SetControlCursor(int id, unsigned resourceId) {
    Entry* entry = Find(id);
    if (!entry || !entry->window || entry->cursor == resourceId)
        return;
    entry->cursor = resourceId;
    wxCursor cursor = resourceId && CursorLoader() ? CursorLoader()(resourceId) : wxNullCursor;
    entry->window->SetCursor(cursor.IsOk() ? cursor : wxCursor(wxCURSOR_ARROW));
}

int CWxControlHost::GetPixelsPerInch() const {
    const int ppi = m_container ? m_container->FromDIP(96) : 96;
    return ppi > 0 ? ppi : 96;
}

unsigned CWxControlHost::GetControlCursor(int id) const {
    const Entry* entry = Find(id);
    return entry ? entry->cursor : 0;
}

void CWxControlHost::MoveWindowTo(int screenX, int screenY) {
    IControlHost::MoveWindowTo(screenX, screenY);
    if (m_top && m_top == m_container) {
        WxKeepPlace(m_top);
        m_top->Move(screenX, screenY);
    }
}

void CWxControlHost::GetWindowOrigin(int* screenX, int* screenY) const {
    if (m_container && m_container != m_top) {
        const wxPoint origin = m_container->ClientToScreen(wxPoint(0, 0));
        *screenX = origin.x;
        *screenY = origin.y;
        return;
    }
    IControlHost::GetWindowOrigin(screenX, screenY);
}

void CWxControlHost::SetOwnerDrawnList(int id, IOwnerDrawnList* list) {
    Entry* entry = Find(id);
    if (!entry || entry->kind != ControlKind::ListBox)
        return;
    auto* drawn = dynamic_cast<CWxDrawnList*>(entry->window);
    if (!drawn && list) {
        // The native list cannot be owner drawn here: a drawn list takes
        // its place, entries, selection and state.
        ListUpdate update(m_listUpdate);
        wxWindow* old = entry->window;
        drawn = new CWxDrawnList(old->GetParent(), id, old->GetPosition(), old->GetSize());
        if (auto* items = Items(old)) {
            for (unsigned i = 0; i < items->GetCount(); ++i)
                drawn->Append(items->GetString(i));
            drawn->SetSelection(items->GetSelection());
        }
        drawn->Enable(old->IsThisEnabled());
        drawn->Show(old->IsShown());
        drawn->MoveAfterInTabOrder(old);
        const bool hadFocus = wxWindow::FindFocus() == old;
        old->Destroy();
        entry->window = drawn;
        BindControl(id, drawn, entry->kind);
        if (hadFocus)
            drawn->SetFocus();
    }
    if (!drawn)
        return;
    drawn->SetPictureLoader(PictureLoader());
    drawn->SetDrawer(list);
}

void CWxControlHost::Invalidate(int id) {
    wxWindow* window = id ? Control(id) : m_container;
    if (window)
        window->Refresh(false);
}

void CWxControlHost::SetStaticDrawing(int id, const DrawnStatic& drawing) {
    Entry* control = Find(id);
    if (!control || control->kind != ControlKind::Static || !control->window)
        return;
    if (!control->drawn) {
        // The toolkit's static text cannot be painted on: a plain window
        // takes its place, size, state and rank among its siblings.
        wxWindow* label = control->window;
        auto* area = new wxWindow(m_container, id, label->GetPosition(), label->GetSize(),
                                  wxFULL_REPAINT_ON_RESIZE);
        area->SetBackgroundStyle(wxBG_STYLE_PAINT);
        area->MoveAfterInTabOrder(label);
        area->Show(label->IsShown());
        area->Enable(label->IsThisEnabled());
        if (!control->wrapped)
            control->text = FromWx(label->GetLabel());
        label->Destroy();
        control->window = area;
        control->wrapped = 0;
        control->drawn = 1;
        std::shared_ptr<bool> alive = m_alive;
        area->Bind(wxEVT_PAINT, [this, alive, id, area](wxPaintEvent&) {
            // The window may outlive its host by a little (a top-level
            // window goes at idle time): nothing of the host before the check.
            wxPaintDC dc(area);
            dc.SetBackground(wxBrush(area->GetParent()->GetBackgroundColour()));
            dc.Clear();
            const Entry* entry = *alive ? Find(id) : nullptr;
            if (!entry)
                return;
            const DrawnStatic& shown = entry->drawing;
            wxRect inside(area->GetClientSize());
            inside.Deflate(shown.inset);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.DrawRectangle(inside);
            if (shown.icon != DRAWN_ICON_NONE) {
                const wxArtID art = shown.icon == DRAWN_ICON_WARNING ? wxART_WARNING : wxART_INFORMATION;
                const wxBitmap icon = wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, wxSize(32, 32));
                if (icon.IsOk())
                    dc.DrawBitmap(icon, shown.iconX, shown.iconY, true);
            }
            dc.SetFont(area->GetParent()->GetFont());
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            for (const DrawnStatic::Line& line : shown.lines)
                dc.DrawText(ToWx(line.text), line.x, line.y);
        });
    }
    control->drawing = drawing;
    control->window->Refresh();
}

int CWxControlHost::GetLineHeight() const {
    return m_container->GetCharHeight();
}
