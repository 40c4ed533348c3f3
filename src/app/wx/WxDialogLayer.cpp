#include "app/wx/WxDialogLayer.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "ui/ColorPrompt.h"
#include "ui/Dialog.h"
#include "ui/DialogTemplate.h"
#include "ui/ProgressDlg.h"
#include "ui/PropertyPage.h"
#include "ui/PropertySheet.h"
#include "ui/UiStrings.h"
#include "platform/StringTable.h"
#include "app/wx/WxControlHost.h"
#include "app/wx/WxMessageSink.h"
#include "app/wx/WxModalFocus.h"
#include "app/wx/WxPlacement.h"
#include "app/wx/WxWnd.h"

namespace {

long DialogStyle(const CDialogTemplate& dialogTemplate) {
    // A pop-up without a caption (the icon pickers) is a bare bordered window.
    if (!(dialogTemplate.style & DS_CAPTION))
        return wxBORDER_RAISED;
    long style = wxCAPTION;
    if (dialogTemplate.style & DS_SYSMENU)
        style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    return style;
}

wxWindow* OwnerWindow(CWnd* parent) {
    wxWindow* window = WxWindowOf(GetSafeOwner(parent));
    if (!window)
        window = WxModalOwner();
    return window;
}

wxString Text(unsigned id) {
    return wxString::FromUTF8(LoadString(id).c_str());
}

// A window larger than the screen's work area keeps its layout inside a
// scrolled area as large as the screen allows: every control stays
// reachable. Windows that fit are left as they are. With part given (a
// sheet's book) only that part scrolls and the rest of the window's sizer
// (the sheet's buttons) stays whole in view below it.
void ScrollIfLargerThanScreen(wxDialog* window, wxWindow* part = nullptr) {
    const wxRect area = WxScreenAreaOf(window->GetParent() ? window->GetParent() : window);
    wxSize frame = window->GetSize() - window->GetClientSize();
    // Before the first window of its kind is shown the toolkit does not
    // know the border the window manager draws: the owner's, known since
    // it is on the screen, stands for it (a window just larger than the
    // screen less that border would lose its bottom row off the screen).
    wxWindow* owner = window->GetParent() ? wxGetTopLevelParent(window->GetParent()) : nullptr;
    if (frame == wxSize() && window->HasFlag(wxCAPTION) && owner && owner->IsShownOnScreen())
        frame = WxBorderOf(owner);
    const wxSize room(area.width - frame.x, area.height - frame.y);
    const wxSize client = window->GetClientSize();
    if (client.x <= room.x && client.y <= room.y)
        return;
    wxSizer* sizer = window->GetSizer();
    if (part && sizer && sizer->GetItem(part)) {
        const wxSize whole = part->GetSize();
        const wxSize excess(std::max(0, client.x - room.x), std::max(0, client.y - room.y));
        auto* scroller = new wxScrolledWindow(window, wxID_ANY, part->GetPosition(), whole);
        auto* holder = new wxPanel(scroller, wxID_ANY, wxPoint(0, 0), whole);
        // Moved while its new parent is hidden, as below.
        holder->Hide();
        part->Reparent(holder);
        part->SetSize(wxRect(wxPoint(0, 0), whole));
        holder->Show();
        sizer->Replace(part, scroller);
        scroller->SetVirtualSize(whole);
        scroller->SetScrollRate(10, 10);
        scroller->SetMinSize(whole - excess);
        window->SetClientSize(client - excess);
        window->Layout();
        return;
    }
    // The controls go onto one panel of the window's size inside the
    // scrolled area: scrolling moves that panel only, never a hidden control.
    auto* scroller = new wxScrolledWindow(window, wxID_ANY, wxPoint(0, 0), client);
    auto* sheet = new wxPanel(scroller, wxID_ANY, wxPoint(0, 0), client);
    // GTK hides a control moved into a shown parent until the next idle
    // time; meanwhile it has no place in the window, and neither have the
    // pages of a book control (the window showed empty). Moved into a
    // hidden panel, the controls stay shown and the panel shows them all.
    sheet->Hide();
    for (wxWindow* child : wxWindowList(window->GetChildren()))
        if (child != scroller && !child->IsTopLevel())
            child->Reparent(sheet);
    sheet->Show();
    if (sizer) {
        window->SetSizer(nullptr, false);
        sheet->SetSizer(sizer, false);
        sheet->Layout();
    }
    scroller->SetVirtualSize(client);
    scroller->SetScrollRate(10, 10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(scroller, 1, wxEXPAND);
    window->SetSizer(top);
    // Room for the scroll bars inside the screen.
    window->SetClientSize(wxSize(std::min(client.x, room.x), std::min(client.y, room.y)));
    window->Layout();
}

// A modeless window owned by its host: the window goes with the host.
class CWxModelessHost : public CWxControlHost {
public:
    CWxModelessHost(const CDialogTemplate& dialogTemplate, CDialog* dialog, wxDialog* window)
        : CWxControlHost(dialogTemplate, dialog, window, window), m_window(window) {}
    ~CWxModelessHost() override {
        StopRouting();
        m_window->Destroy();
    }

private:
    wxDialog* m_window;
};

// The window of a property sheet or wizard: the pages in a book control
// (tabs for a sheet, none for a wizard) and the sheet's buttons below.
class CWxSheetHost : public ISheetHost {
public:
    CWxSheetHost(CPropertySheet& sheet, wxWindow* parent)
        : m_sheet(sheet), m_alive(std::make_shared<bool>(true)) {
        m_window = new wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        WxTakeKeyboardWhenShown(m_window);
        sheet.SetNativeHandle(m_window);
        if (sheet.IsWizardMode()) {
            m_book = new wxSimplebook(m_window, wxID_ANY);
        } else {
            m_book = new wxNotebook(m_window, wxID_ANY);
        }
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            CPropertyPage* page = sheet.GetPage(i);
            auto* panel = new wxPanel(m_book, wxID_ANY);
            wxString title;
            if (const CDialogTemplate* t = FindDialogTemplate(page->GetDialogTemplateId())) {
                panel->SetMinSize(panel->ConvertDialogToPixels(wxSize(t->cx, t->cy)));
                title = wxString::FromUTF8(t->CaptionText().c_str());
            }
            if (page->GetCaptionId())
                title = Text(page->GetCaptionId());
            m_book->AddPage(panel, title);
            m_panels.push_back(panel);
        }
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        std::vector<std::pair<int, unsigned>> ids;
        if (sheet.IsWizardMode()) {
            ids = {{ID_WIZBACK, IDS_UI_BACK},
                   {ID_WIZNEXT, IDS_UI_NEXT},
                   {ID_WIZFINISH, IDS_UI_FINISH},
                   {IDCANCEL, IDS_UI_CANCEL}};
        } else {
            ids = {{IDOK, IDS_UI_OK}, {IDCANCEL, IDS_UI_CANCEL}, {ID_APPLY_NOW, IDS_UI_APPLY}};
        }
        std::shared_ptr<bool> alive = m_alive;
        for (const auto& entry : ids) {
            int id = entry.first;
            auto* button = new wxButton(m_window, id, Text(entry.second));
            buttons->Add(button, 0, wxLEFT, 6);
            m_buttons[id] = button;
            button->Bind(wxEVT_LEFT_DOWN, [this, alive, id](wxMouseEvent& event) {
                if (*alive)
                    if (CWxControlHost* page = PageHost())
                        page->UserActs();
                MSG msg;
                msg.message = WM_LBUTTONDOWN;
                msg.controlId = id;
                if (*alive && m_sheet.HandlePreTranslate(msg))
                    return;
                event.Skip();
            });
            button->Bind(wxEVT_BUTTON, [this, alive, id](wxCommandEvent&) {
                if (*alive && (id == IDCANCEL || FieldTaken()))
                    m_sheet.HandleButton(id);
            });
        }
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(m_book, 1, wxEXPAND | wxALL, 6);
        top->Add(new wxStaticLine(m_window), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
        top->Add(buttons, 0, wxEXPAND | wxALL, 6);
        m_window->SetSizer(top);

        m_window->Bind(wxEVT_CHAR_HOOK, [this, alive](wxKeyEvent& event) {
            if (!*alive || !(StepTab(event) || RouteKey(event)))
                event.Skip();
        });
        m_window->Bind(wxEVT_CLOSE_WINDOW, [this, alive](wxCloseEvent& event) {
            if (!*alive)
                return event.Skip();
            if (event.CanVeto())
                event.Veto();
            m_sheet.HandleClose();
        });
        if (!sheet.IsWizardMode()) {
            // The sheet changes the page itself, after the leaving page's
            // exchange and checks, which may refuse (with a message). GTK
            // drops a page change made inside its own refused switch, so
            // the sheet acts once the toolkit is done with the click or key.
            m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this, alive](wxBookCtrlEvent& event) {
                event.Veto();
                const int index = event.GetSelection();
                m_window->CallAfter([this, alive, index] {
                    if (*alive && FieldTaken())
                        m_sheet.HandleTab(index);
                });
            });
            m_book->Bind(wxEVT_LEFT_DOWN, [this, alive](wxMouseEvent& event) {
                event.Skip();
                if (*alive)
                    if (CWxControlHost* page = PageHost())
                        page->UserActs();
            });
        }
    }

    ~CWxSheetHost() override {
        *m_alive = false;
        m_sheet.SetNativeHandle(nullptr);
        m_window->Destroy();
    }

    int Run() {
        if (!m_sheet.RunStart(this)) {
            m_sheet.RunEnd();
            return -1;
        }
        m_window->Fit();
        ScrollIfLargerThanScreen(m_window, m_book);
        WxPlaceOverOwner(m_window, m_window->GetParent());
        if (!m_sheet.IsEnded())
            m_window->ShowModal();
        *m_alive = false;
        m_sheet.RunEnd();
        return m_sheet.GetModalResult();
    }

    std::unique_ptr<IControlHost> CreatePageHost(CPropertyPage& page, int index) override {
        const CDialogTemplate* dialogTemplate = FindDialogTemplate(page.GetDialogTemplateId());
        if (!dialogTemplate || index < 0 || index >= static_cast<int>(m_panels.size()))
            return nullptr;
        wxPanel* panel = m_panels[static_cast<size_t>(index)];
        auto host = std::make_unique<CWxControlHost>(*dialogTemplate, &page, panel, nullptr);
        host->ReserveMnemonics(ShownButtonLetters());
        host->Build();
        page.SetNativeHandle(panel);
        return host;
    }
    void ShowPage(int index) override {
        m_book->ChangeSelection(static_cast<size_t>(index));
        if (CWxControlHost* page = PageHost())
            page->ReserveMnemonics(ShownButtonLetters());
    }
    void UpdateButtons() override {
        int changed = 0;
        for (auto& entry : m_buttons) {
            changed |= entry.second->Show(m_sheet.IsButtonVisible(entry.first) != 0);
            changed |= entry.second->Enable(m_sheet.IsButtonEnabled(entry.first) != 0);
        }
        if (changed && !m_buttons.empty())
            WxRefreshTabOrder(m_buttons.begin()->second);
        // The page's labels give up the letters of the buttons shown now
        // and take back those of the buttons hidden.
        if (CWxControlHost* page = PageHost())
            page->ReserveMnemonics(ShownButtonLetters());
        // The buttons' row belongs to the sizer of the window that holds
        // them: the sheet's own window, or the panel inside its scrolled
        // area when it is larger than the screen.
        if (!m_buttons.empty())
            m_buttons.begin()->second->GetParent()->Layout();
        m_window->Layout();
    }
    void SetCaption(const std::string& text) override {
        m_window->SetTitle(wxString::FromUTF8(text.c_str()));
    }
    void EndModal(int result) override {
        if (m_window->IsModal())
            m_window->EndModal(result);
    }
    void FocusSheetButton(int id) override {
        auto it = m_buttons.find(id);
        if (it != m_buttons.end())
            it->second->SetFocus();
    }

    wxDialog* Window() const { return m_window; }

private:
    // The mnemonic letters of the buttons shown (Alt and the letter of
    // Next, Back or Apply press that button, not a field of the page); a
    // hidden button's letter stays with the page's labels.
    std::string ShownButtonLetters() const {
        std::string letters;
        for (const auto& entry : m_buttons) {
            if (!m_sheet.IsButtonVisible(entry.first))
                continue;
            wxString plain;
            const int at = wxControl::FindAccelIndex(entry.second->GetLabel(), &plain);
            if (at != wxNOT_FOUND)
                letters += std::string(wxString(wxTolower(plain[size_t(at)])).utf8_str());
        }
        return letters;
    }

    // Ctrl+PgDn / Ctrl+Tab and Ctrl+PgUp / Ctrl+Shift+Tab step through the
    // tabs, from any control of the sheet, the last one round to the first.
    int StepTab(const wxKeyEvent& event) {
        if (m_sheet.IsWizardMode() || !event.RawControlDown() || event.AltDown())
            return 0;
        int step = 0;
        switch (event.GetKeyCode()) {
            case WXK_PAGEDOWN:
            case WXK_NUMPAD_PAGEDOWN:
                step = event.ShiftDown() ? 0 : 1;
                break;
            case WXK_PAGEUP:
            case WXK_NUMPAD_PAGEUP:
                step = event.ShiftDown() ? 0 : -1;
                break;
            case WXK_TAB:
                step = event.ShiftDown() ? -1 : 1;
                break;
            default:
                break;
        }
        const int count = m_sheet.GetPageCount();
        if (!step || count < 2)
            return 0;
        if (CWxControlHost* page = PageHost())
            page->UserActs();
        if (FieldTaken())
            m_sheet.HandleTab((m_sheet.GetActiveIndex() + step + count) % count);
        return 1;
    }

    CWxControlHost* PageHost() const {
        CPropertyPage* page = m_sheet.GetActivePage();
        return page ? dynamic_cast<CWxControlHost*>(page->GetHost()) : nullptr;
    }

    // The field the user left on the page (or typed into) taken before a
    // button or tab of the sheet acts; 0 when its check refused.
    int FieldTaken() {
        CWxControlHost* page = PageHost();
        return page ? page->TakeLeftField(0) : 1;
    }

    int RouteKey(const wxKeyEvent& event) {
        int key = event.GetKeyCode() == WXK_NUMPAD_ENTER ? VK_RETURN : event.GetKeyCode();
        if (CWxControlHost* host = PageHost())
            return host->RouteKey(key);
        if (key == VK_ESCAPE || key == VK_RETURN) {
            m_sheet.HandleDialogKey(key);
            return 1;
        }
        return 0;
    }

    CPropertySheet& m_sheet;
    std::shared_ptr<bool> m_alive;
    wxDialog* m_window = nullptr;
    wxBookCtrlBase* m_book = nullptr;
    std::vector<wxPanel*> m_panels;
    std::map<int, wxButton*> m_buttons;
};

}  // namespace

int CWxDialogBackend::RunModal(CDialog& dialog) {
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(dialog.GetDialogTemplateId());
    if (!dialogTemplate)
        return -1;
    wxWindow* owner = OwnerWindow(dialog.GetParentWnd());
    CWxModalFocus focusBack(owner);
    auto* window = new wxDialog(owner, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                DialogStyle(*dialogTemplate));
    WxTakeKeyboardWhenShown(window);
    {
        CWxControlHost host(*dialogTemplate, &dialog, window, window);
        host.Build();
        dialog.SetNativeHandle(window);
        dialog.AttachHost(&host);
        ScrollIfLargerThanScreen(window);
        WxPlaceOverOwner(window, owner);
        dialog.RunInitDialog();
        if (!dialog.IsEnded())
            window->ShowModal();
        // The window goes: the field that has the focus loses it, with the
        // dialog's flags as they are now (a cancelling dialog skips its check).
        int focus = host.GetFocus();
        host.StopRouting();
        const CDialogControl* control = dialogTemplate->FindControl(focus);
        if (control && control->kind == ControlKind::Edit)
            dialog.HandleKillFocus(focus, 0);
        dialog.HandleDestroy();
        dialog.DetachHost();
    }
    window->Destroy();
    return dialog.GetModalResult();
}

int CWxDialogBackend::RunSheet(CPropertySheet& sheet) {
    wxWindow* owner = OwnerWindow(sheet.GetParentWnd());
    CWxModalFocus focusBack(owner);
    CWxSheetHost host(sheet, owner);
    return host.Run();
}

std::unique_ptr<IControlHost> CWxDialogBackend::CreateModeless(CDialog& dialog, CWnd* parent) {
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(dialog.GetDialogTemplateId());
    if (!dialogTemplate)
        return nullptr;
    auto* window = new wxDialog(OwnerWindow(parent), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, DialogStyle(*dialogTemplate));
    auto host = std::make_unique<CWxModelessHost>(*dialogTemplate, &dialog, window);
    host->Build();
    dialog.SetNativeHandle(window);
    ScrollIfLargerThanScreen(window);
    WxPlaceOverOwner(window, window->GetParent());
    return host;
}

void CWxDialogBackend::PumpMessages() {
    // Dispatches what is waiting and returns at once; a pump from inside a
    // pump does nothing.
    if (wxTheApp)
        wxTheApp->Yield(true);
}

namespace {
CWxDialogBackend g_backend;
CWxMessageSink g_sink;
}  // namespace

namespace {

// The toolkit's colour dialog, owned by the active window (the dialog whose
// button opened it). COLORREF holds blue in its high byte.
class CWxColorPrompt : public IColorPrompt {
public:
    int Prompt(tagCOLORPROMPT& prompt) override {
        auto toWx = [](COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
        auto fromWx = [](const wxColour& c) {
            return COLORREF(c.Red()) | COLORREF(c.Green()) << 8 | COLORREF(c.Blue()) << 16;
        };
        wxColourData data;
        data.SetChooseFull(prompt.fullOpen != 0);
        data.SetColour(toWx(prompt.color));
        for (int i = 0; i < 16; ++i)
            data.SetCustomColour(i, toWx(prompt.custom[size_t(i)]));
        wxWindow* owner = WxModalOwner();
        CWxModalFocus focusBack(owner);
        wxColourDialog dialog(owner, &data);
        if (dialog.ShowModal() != wxID_OK)
            return IDCANCEL;
        const wxColourData& chosen = dialog.GetColourData();
        prompt.color = fromWx(chosen.GetColour());
        for (int i = 0; i < 16; ++i)
            if (chosen.GetCustomColour(i).IsOk())
                prompt.custom[size_t(i)] = fromWx(chosen.GetCustomColour(i));
        return IDOK;
    }
};

CWxColorPrompt g_colorPrompt;

}  // namespace

void InstallWxDialogLayer() {
    SetColorPrompt(&g_colorPrompt);
    SetDialogBackend(&g_backend);
    SetMessageSink(&g_sink);
    SetProgressWindowFactory(&CreateProgressDlgWindow);
}

void UninstallWxDialogLayer() {
    if (&CurrentDialogBackend() == &g_backend)
        SetDialogBackend(nullptr);
    if (&CurrentMessageSink() == &g_sink)
        SetMessageSink(nullptr);
    SetProgressWindowFactory(nullptr);
    SetColorPrompt(nullptr);
}
