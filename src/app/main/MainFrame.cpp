#include "app/main/MainFrame.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/dialog.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/combobox.h>

#include <wx/utils.h>

#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "core/AppSettings.h"
#include "app/doc/KV4Doc.h"
#include "app/main/CtrlBarWnd.h"
#include "app/view/KV4View.h"
#include "ui/res/LanguageBundle.h"
#include "app/shell/AppShell.h"
#include "app/wx/WxPlacement.h"
#include "app/wx/WxResources.h"
#include "platform/StringTable.h"
#include "platform/Trace.h"

namespace {

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

// The item's label with the shortcut it names shown after it, but not
// bound: the accelerator table alone binds keys (a "\t" would make the
// toolkit bind the key the text names, and the Cut item names Ctrl+P).
wxString MenuLabel(int command) {
    const CMenuText text = SplitMenuText(LoadMenuText(command));
    wxString label = Utf8(text.label);
    if (!text.shortcut.empty())
        label += "    " + Utf8(text.shortcut);
    return label;
}

int KeyOf(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            return kKeyDelete;
        case WXK_INSERT:
        case WXK_NUMPAD_INSERT:
            return kKeyInsert;
        case WXK_BACK:
            return kKeyBack;
        case WXK_F6:
            return kKeyF6;
        default:
            return event.GetKeyCode();
    }
}

int ModifiersOf(const wxKeyEvent& event) {
    int modifiers = 0;
    if (event.RawControlDown())
        modifiers |= kModCtrl;
    if (event.ShiftDown())
        modifiers |= kModShift;
    if (event.AltDown())
        modifiers |= kModAlt;
    return modifiers;
}

// Commands shown with a mark (styles, mouse modes, layouts).
bool IsMarkedViewCommand(int command) {
    return command >= ID_VIEW_PERSPECTIVE && command <= ID_VIEW_FITAREA;
}

bool IsTextField(wxWindow* window) {
    return wxDynamicCast(window, wxTextCtrl) || wxDynamicCast(window, wxComboBox);
}

}  // namespace

CMainFrame::CMainFrame(CAppSettings& settings) : m_settings(settings) {}

CMainFrame::~CMainFrame() {
    m_aui.UnInit();
}

bool CMainFrame::Create(const CWindowRect& workArea) {
    const CWindowRect r =
        ClampToWorkArea(m_settings.Left, m_settings.Top, m_settings.Right, m_settings.Bottom, workArea);
    if (!wxFrame::Create(nullptr, wxID_ANY, wxString(), wxPoint(r.x, r.y), wxSize(r.width, r.height)))
        return false;
    m_normalRect = wxRect(r.x, r.y, r.width, r.height);
    const wxIcon icon = LoadResourceIcon(IDR_MAINFRAME);
    if (icon.IsOk())
        SetIcon(icon);
    BuildMenuBar();
    if (!BuildToolBar())
        return false;
    BuildStatusBar();
    if (!CreateControllerBar())
        return false;

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnMoveOrSize, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    return true;
}

void CMainFrame::BuildMenuBar() {
    auto* bar = new wxMenuBar;
    for (const CMenuDef& def : MainMenuLayout()) {
        auto* menu = new wxMenu;
        for (int command : def.commands) {
            if (command == 0) {
                menu->AppendSeparator();
                continue;
            }
            wxItemKind kind = wxITEM_NORMAL;
            if (command == ID_VIEW_TOOLBAR || command == ID_VIEW_STATUS_BAR || command == ID_VIEW_CONTROLLER ||
                IsMarkedViewCommand(command))
                kind = wxITEM_CHECK;
            menu->Append(command, MenuLabel(command), wxString(), kind);
        }
        bar->Append(menu, Utf8(LoadString(def.title)));
    }
    SetMenuBar(bar);
}

bool CMainFrame::BuildToolBar() {
    wxToolBar* bar =
        CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, Utf8(LoadString(IDS_TOOLBAR_TITLE)));
    if (!bar)
        return false;
    const wxBitmap strip = LoadResourceBitmap(IDR_MAINFRAME);
    bar->SetToolBitmapSize(wxSize(kToolBarButtonWidth, kToolBarButtonHeight));
    int cell = 0;
    for (int command : ToolBarLayout()) {
        if (command == 0) {
            bar->AddSeparator();
            continue;
        }
        wxBitmap bitmap;
        const wxRect rect(cell * kToolBarButtonWidth, 0, kToolBarButtonWidth, kToolBarButtonHeight);
        if (strip.IsOk() && rect.GetRight() < strip.GetWidth()) {
            bitmap = strip.GetSubBitmap(rect);
            // The cells are drawn on magenta, the tool bar's mask colour.
            if (!bitmap.GetMask())
                bitmap.SetMask(new wxMask(bitmap, wxColour(255, 0, 255)));
        } else
            bitmap = wxBitmap(kToolBarButtonWidth, kToolBarButtonHeight);
        ++cell;
        const wxString tip = Utf8(ToolTipText(LoadMenuText(command)));
        bar->AddTool(command, tip, bitmap, tip, IsMarkedViewCommand(command) ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    bar->Realize();
    return true;
}

int CMainFrame::SizePaneWidth(const std::string& text) const {
    wxStatusBar* bar = GetStatusBar();
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    // The toolkit keeps a margin on both sides of the text and, in the
    // last pane, the room of the size grip (as wide as the bar is high).
    const int grip = std::max(bar->GetSize().y, bar->GetBestSize().y);
    return dc.GetTextExtent(Utf8(text)).GetWidth() + 8 + grip;
}

void CMainFrame::BuildStatusBar() {
    wxStatusBar* bar = CreateStatusBar(2);
    m_sizePaneWidth = SizePaneWidth(LoadString(ID_INDICATOR_MODEL_SIZE));
    const int widths[2] = {-1, m_sizePaneWidth};
    bar->SetStatusWidths(2, widths);
    SetStatusText(Utf8(LoadString(IDS_IDLE_MESSAGE)), 0);
}

void CMainFrame::ShowWithCommand(int showCommand) {
    Show(true);
    if (showCommand == SW_SHOWMAXIMIZED)
        Maximize(true);
    Update();
}

bool CMainFrame::Show(bool show) {
    // Left alone, the toolkit would hold the first show back until the
    // window manager told the border's size, meanwhile lay the bars out in a
    // window one pixel high (warning of their negative sizes) and lose the
    // window's place. Shown at once, the border adds to the size asked for:
    // what is stored is the size asked for, so that it does not grow at
    // every start.
    if (show)
        WxFixSizeForFirstShow(this, [this](const wxSize& border) { m_borderAdded = border; });
    return wxFrame::Show(show);
}

void CMainFrame::TrackNormalRect() {
    if (!IsShown() || IsMaximized() || IsIconized() || IsFullScreen())
        return;
    // The place where the display has the window (the toolkit's own idea of
    // it may be the inside of the border's, and would creep at every start)
    // and the size the window was given, less the border added at the show.
    m_normalRect = wxRect(WxOuterRect(this).GetPosition(), GetSize() - m_borderAdded);
}

void CMainFrame::OnMoveOrSize(wxEvent& event) {
    TrackNormalRect();
    event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    TraceDebug("main window closing\n");
    TrackNormalRect();
    m_settings.Left = m_normalRect.GetLeft();
    m_settings.Top = m_normalRect.GetTop();
    m_settings.Right = m_normalRect.GetLeft() + m_normalRect.GetWidth();
    m_settings.Bottom = m_normalRect.GetTop() + m_normalRect.GetHeight();
    m_settings.Maximize = IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    StoreControllerBar();
    if (onCloseQuery && !onCloseQuery() && event.CanVeto()) {
        event.Veto();  // the document kept its changes: the user cancelled
        return;
    }
    Destroy();
}

bool CMainFrame::RunCommand(int command) {
    if (m_mainView && m_mainView->OnCommand(command))
        return true;
    bool enabled = true, checked = false;
    if (m_router.update && m_router.update(command, enabled, checked) && !enabled)
        return false;
    return m_router.handle && m_router.handle(command);
}

void CMainFrame::PostCommand(int command) {
    CallAfter([this, command] { RunCommand(command); });
}

void CMainFrame::OnMenu(wxCommandEvent& event) {
    const int command = event.GetId();
    if (command == ID_VIEW_TOOLBAR) {
        GetToolBar()->Show(!GetToolBar()->IsShown());
        SendSizeEvent();
        return;
    }
    if (command == ID_VIEW_STATUS_BAR) {
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        return;
    }
    if (command == ID_APP_EXIT) {
        Close();
        return;
    }
    if (command == ID_VIEW_CONTROLLER && m_ctrlBar) {
        wxAuiPaneInfo& pane = m_aui.GetPane(m_ctrlBar);
        pane.Show(!pane.IsShown());
        m_aui.Update();
        return;
    }
    if (m_mainView && m_mainView->OnCommand(command))
        return;
    if (!(m_router.handle && m_router.handle(command)))
        event.Skip();
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const int command = event.GetId();
    // Windows ask for themselves too (the frame and its bars, by window
    // id): only commands are ruled here, never the window's own state.
    const wxWindow* asking = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (asking && asking->GetId() == command) {
        event.Skip();
        return;
    }
    if (command == ID_VIEW_TOOLBAR) {
        event.Check(GetToolBar() && GetToolBar()->IsShown());
        return;
    }
    if (command == ID_VIEW_STATUS_BAR) {
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
        return;
    }
    if (command == ID_VIEW_CONTROLLER) {
        event.Check(m_ctrlBar && m_aui.GetPane(m_ctrlBar).IsShown());
        return;
    }
    if (command == ID_APP_EXIT)
        return;
    if (m_mainView) {
        int viewEnabled = 0, viewChecked = 0;
        if (m_mainView->OnUpdateCommand(command, &viewEnabled, &viewChecked)) {
            event.Enable(viewEnabled != 0);
            if (IsMarkedViewCommand(command))
                event.Check(viewChecked != 0);
            return;
        }
    }
    bool enabled = false, checked = false;
    if (m_router.update && m_router.update(command, enabled, checked)) {
        event.Enable(enabled);
        if (checked)
            event.Check(true);
        return;
    }
    event.Enable(false);  // no handler: disabled, as the framework does
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    const int command = FindAccelerator(KeyOf(event), ModifiersOf(event), IsTextField(FindFocus()));
    if (command == 0) {
        event.Skip();
        return;
    }
    RunCommand(command);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    UpdateModelSizePane();
    // When the last modal window has gone and the frame holds the keyboard,
    // its focus is given again: the control that had it may have been
    // hidden, disabled or remade meanwhile (the view when a document closed)
    // and the toolkit would hand the keys to no handler. A control that
    // cannot take it any more leaves the focus to the view, as the frame's
    // active view takes it.
    bool modal = false;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal())
            modal = true;
    if (m_modalSeen && !modal && IsActive() && m_view && m_view->IsShownOnScreen()) {
        wxWindow* focus = FindFocus();
        if (!focus || wxGetTopLevelParent(focus) != this || !focus->IsEnabled() || !focus->IsShownOnScreen())
            focus = m_view;
        focus->SetFocus();
    }
    m_modalSeen = modal;
    if (m_idleSeen || !IsShown())
        return;
    m_idleSeen = true;
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Update();
    if (onFirstIdle)
        onFirstIdle();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    if (event.GetNumberOfFiles() < 1 || !onDropFiles)
        return;
    wxArrayString files;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        files.Add(event.GetFiles()[i]);
    onDropFiles(files);
}

void CMainFrame::DocumentTitleChanged() {
    if (!m_doc)
        return;
    const CAppContext* context = GetAppContext();
    const std::string app = context ? context->GetAppTitle() : std::string();
    SetTitle(Utf8(m_doc->GetTitle() + " - " + app));
}

void CMainFrame::RecentFilesChanged() {
    wxMenuBar* bar = GetMenuBar();
    if (!m_doc || !bar)
        return;
    wxMenu* menu = nullptr;
    wxMenuItem* first = bar->FindItem(ID_FILE_MRU_FILE1, &menu);
    if (!first || !menu)
        return;
    // The items after the first one of the list, then the first again.
    for (int id = ID_FILE_MRU_FILE1 + 1; id < ID_FILE_MRU_FILE1 + 16; ++id)
        if (menu->FindItem(id))
            menu->Destroy(id);
    const CRecentFileList& files = m_doc->RecentFiles();
    if (files.GetSize() == 0) {
        first->SetItemLabel(Utf8(LoadMenuText(ID_FILE_MRU_FILE1)));
        return;
    }
    size_t position = 0;
    menu->FindChildItem(ID_FILE_MRU_FILE1, &position);
    for (int i = 0; i < files.GetSize(); ++i) {
        const wxString label = wxString::Format("&%d ", i + 1) + Utf8(files.GetPath(i));
        if (i == 0)
            first->SetItemLabel(label);
        else
            menu->Insert(position + i, ID_FILE_MRU_FILE1 + i, label);
    }
}

void CMainFrame::SetWaitCursor(int on) {
    if (on) {
        if (m_waitDepth++ == 0)
            wxBeginBusyCursor();
    } else if (m_waitDepth > 0 && --m_waitDepth == 0) {
        wxEndBusyCursor();
    }
}
