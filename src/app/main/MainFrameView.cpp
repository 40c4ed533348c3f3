// The main frame's side of the 3-D view: the view's window in the centre,
// the document's view refreshes, the model-size pane and the print preview.

#include <algorithm>
#include <memory>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/main/MainFrame.h"
#include "app/view/KV4View.h"
#include "app/wx/WxModalFocus.h"
#include "app/wx/WxPlacement.h"
#include "app/wx/WxResources.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/gl/GLViewEngines.h"
#include "view/gl/GLViewOpenGLDrawEngine.h"
#include "view/wx/Wx3DGLView.h"
#include "view/wx/WxGlyphProvider.h"

namespace {

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

// Asks for the key state at the moment of the call and joins the bits, so Shift and Control
// together give both flags. WXK_RAW_CONTROL is the physical Control key on macOS too, where
// WXK_CONTROL means Command.
int HeldKeys() {
    int keys = 0;
    if (wxGetKeyState(WXK_SHIFT))
        keys |= GLVIEW_MK_SHIFT;
    if (wxGetKeyState(WXK_RAW_CONTROL))
        keys |= GLVIEW_MK_CONTROL;
    return keys;
}

// The page the printer gets, shrunk to fit the window, with Print and Close.
class CViewPreviewDlg : public wxDialog {
public:
    // Expects page.pixels to match width times height, as the loop writes three bytes for each
    // pixel into an uncleared image. A pixel 0x00FF8000 becomes the bytes 255, 128, 0.
    CViewPreviewDlg(wxWindow* parent, CKV4View& view, const PrinterPageImage& page)
        : wxDialog(parent, wxID_ANY, Utf8(LoadString(IDS_KV4VIEW_PREVIEW_TITLE)), wxDefaultPosition,
                   wxSize(600, 700), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_view(view) {
        wxImage image(page.width, page.height, false);
        unsigned char* rgb = image.GetData();
        for (const uint32_t pixel : page.pixels) {
            *rgb++ = static_cast<unsigned char>((pixel >> 16) & 0xFF);
            *rgb++ = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            *rgb++ = static_cast<unsigned char>(pixel & 0xFF);
        }
        m_page = image;
        m_paper = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(400, 500));
        // OnPaintPaper fills the whole area itself, so the system's background erase is turned off
        // to avoid flicker.
        m_paper->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_paper->Bind(wxEVT_PAINT, &CViewPreviewDlg::OnPaintPaper, this);
        // The page's scale depends on the window size, so a resize must repaint everything and not
        // just the newly exposed strip.
        m_paper->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            m_paper->Refresh(false);
            e.Skip();
        });
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* print = new wxButton(this, ID_VIEW_FILE_PRINT, Utf8(LoadString(IDS_KV4VIEW_PREVIEW_PRINT)));
        // With wxID_CANCEL the Escape key works as this button.
        auto* close = new wxButton(this, wxID_CANCEL, Utf8(LoadString(IDS_KV4VIEW_PREVIEW_CLOSE)));
        buttons->Add(print, 0, wxALL, 4);
        buttons->Add(close, 0, wxALL, 4);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(buttons, 0, wxALIGN_LEFT);
        column->Add(m_paper, 1, wxEXPAND | wxALL, 4);
        SetSizer(column);
        // Close leads to Destroy, which queues a top-level window for deletion, so m_view can
        // still be read on the next line. The preview is closed before printing starts.
        print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            Close();
            m_view.PrintView();
        });
        // A wxDialog is by default just hidden when closed. Destroying it frees this modeless
        // window and raises the destroy event by which ShowPreview forgets it.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
        close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    }

private:
    // The page on a grey desk, as large as the window allows at its shape.
    void OnPaintPaper(wxPaintEvent&) {
        // The paint DC must be created even when nothing is drawn, since on some platforms it is
        // what marks the area as painted.
        wxPaintDC dc(m_paper);
        const wxSize area = m_paper->GetClientSize();
        dc.SetBackground(wxBrush(wxColour(128, 128, 128)));
        dc.Clear();
        // Eight pixels are the margins, four on each side; a smaller area would give a negative
        // scale.
        if (!m_page.IsOk() || area.x < 8 || area.y < 8)
            return;
        // The tighter direction decides. A page of 1000 x 2000 in an area of 408 x 508 gives 0.4
        // and 0.25, so it is drawn at 250 x 500 with its corner at (79, 4).
        const double scale = std::min((area.x - 8) / static_cast<double>(m_page.GetWidth()),
                                      (area.y - 8) / static_cast<double>(m_page.GetHeight()));
        const int w = std::max(1, static_cast<int>(m_page.GetWidth() * scale));
        const int h = std::max(1, static_cast<int>(m_page.GetHeight() * scale));
        // High-quality scaling is slow, so the result is kept until the target size changes. The
        // size is a sufficient key because m_page stays the same after construction.
        if (!m_shown.IsOk() || m_shown.GetWidth() != w || m_shown.GetHeight() != h)
            m_shown = wxBitmap(m_page.Scale(w, h, wxIMAGE_QUALITY_HIGH));
        dc.DrawBitmap(m_shown, (area.x - w) / 2, (area.y - h) / 2, false);
    }

    CKV4View& m_view;
    wxImage m_page;
    wxBitmap m_shown;
    wxWindow* m_paper;
};

// The print dialog of Print: the printers offered (the view's one chosen)
// and the number of copies. The toolkit's own print dialog is not used: on
// this toolkit it is the front of the toolkit's printing, which renders and
// sends a job of its own, while the view goes out as one page image through
// the program's printer system.
class CViewPrintDlg : public wxDialog {
public:
    // The choice is borrowed and must outlive the dialog; it supplies the starting values and
    // receives the answer.
    CViewPrintDlg(wxWindow* parent, tagKV4VIEW_PRINT_CHOICE* choice)
        : wxDialog(parent, wxID_ANY, Utf8(LoadString(IDS_KV4VIEW_PRINT_TITLE))), m_choice(choice) {
        auto* grid = new wxFlexGridSizer(2, 8, 8);
        grid->AddGrowableCol(1);
        m_printers = new wxChoice(this, wxID_ANY);
        for (const std::string& name : choice->printers)
            m_printers->Append(Utf8(name));
        // A printer that is not in the list falls back to the first entry.
        const auto chosen = std::find(choice->printers.begin(), choice->printers.end(), choice->printer);
        m_printers->SetSelection(chosen == choice->printers.end()
                                     ? 0
                                     : static_cast<int>(chosen - choice->printers.begin()));
        m_copies = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 1, kKV4ViewMaxCopies, std::max(1, choice->copies));
        grid->Add(new wxStaticText(this, wxID_ANY, Utf8(LoadString(IDS_KV4VIEW_PRINT_PRINTER))), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(m_printers, 1, wxEXPAND);
        grid->Add(new wxStaticText(this, wxID_ANY, Utf8(LoadString(IDS_KV4VIEW_PRINT_COPIES))), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(m_copies, 0);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(grid, 1, wxEXPAND | wxALL, 10);
        column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
        SetSizerAndFit(column);
        SetMinSize(wxSize(360, -1));
        Fit();
        // Centred over its owner from the first show on, like every other
        // window of the program (before the window manager told its border,
        // a window centred by the toolkit alone lands in the corner).
        WxPlaceOverOwner(this, parent);
        WxTakeKeyboardWhenShown(this);
        m_printers->SetFocus();
    }

    // The toolkit calls this when OK is pressed, so cancelling leaves the choice untouched. List
    // positions match choice->printers because the names were appended in that order; with no
    // selection the index is -1 and the printer stays as it was.
    bool TransferDataFromWindow() override {
        const int index = m_printers->GetSelection();
        if (index >= 0 && index < static_cast<int>(m_choice->printers.size()))
            m_choice->printer = m_choice->printers[static_cast<size_t>(index)];
        m_choice->copies = m_copies->GetValue();
        return true;
    }

private:
    tagKV4VIEW_PRINT_CHOICE* m_choice;
    wxChoice* m_printers;
    wxSpinCtrl* m_copies;
};

}  // namespace

CWx3DGLView* CreateMainViewWindow(CMainFrame* frame, CKV4View* view) {
    // Glyphs are supplied in two ways: once for the software engine class here, and for each
    // OpenGL engine as the factory makes it.
    CGLViewSoftDrawEngine::SetFontSource(WxFontGlyphs);
    view->SetEngineFactory([](int type) {
        std::unique_ptr<IGLViewDrawEngine> engine = CreateStandardDrawEngine(type);
        // The cast gives null for other engine types, and also when no engine was created, so
        // those are returned unchanged.
        if (auto* gl = dynamic_cast<CGLViewOpenGLDrawEngine*>(engine.get()))
            gl->SetFontSource(WxFontGlyphs);
        return engine;
    });
    auto* window = new CWx3DGLView(frame, view);
    frame->SetMainView(view, window);
    return window;
}

// Clearing m_viewUpdated holds back refreshes until InitialViewUpdate has run for the new view.
// The handlers capture the frame, so the view must not call them after the frame is gone.
void CMainFrame::SetMainView(CKV4View* view, CWx3DGLView* window) {
    m_mainView = view;
    m_mainViewWindow = window;
    m_viewUpdated = false;
    if (!view || !window)
        return;
    view->SetKeyState(HeldKeys);
    view->SetPreviewHandler([this] { ShowPreview(); });
    view->SetPrintDialog([this](tagKV4VIEW_PRINT_CHOICE* choice) {
        // Declared before the dialog, so it is destroyed after the dialog.
        CWxModalFocus focusBack(this);
        CViewPrintDlg dialog(this, choice);
        return dialog.ShowModal() == wxID_OK ? 1 : 0;
    });
    window->SetCursorLoader([](int id) { return LoadResourceCursor(static_cast<unsigned>(id)); });
    // Puts the window into the centre pane and destroys the one that was there.
    SetViewWindow(window);
}

// Runs once for each view set; later calls return at once.
void CMainFrame::InitialViewUpdate() {
    if (!m_mainView || !m_mainViewWindow || m_viewUpdated)
        return;
    // The canvas takes a context once the toolkit realised it: let a shown
    // frame finish that first.
    if (!m_mainViewWindow->CreateContext() && m_mainViewWindow->GetCanvas() && IsShown()) {
        // Yield may dispatch events that ask for a refresh; those do nothing yet because
        // m_viewUpdated is still false.
        wxTheApp->Yield(true);
        m_mainViewWindow->CreateContext();
    }
    // A reset asked for too early is carried out before the first update, so that update already
    // starts from the reset state.
    if (m_viewResetWaiting) {
        m_viewResetWaiting = false;
        m_mainView->ResetViewState();
    }
    // Set before InitialUpdate so that refreshes requested during it reach the view.
    m_viewUpdated = true;
    m_mainViewWindow->InitialUpdate();
    UpdateModelSizePane();
}

// A call before the initial update is dropped, not queued.
void CMainFrame::RefreshView(int full) {
    if (m_mainView && m_viewUpdated)
        m_mainView->Refresh(full);
}

void CMainFrame::DefaultView() {
    if (m_mainView && m_viewUpdated)
        m_mainView->DefaultView();
}

void CMainFrame::UpdateAllViews(int hint) {
    if (m_mainView && m_viewUpdated)
        m_mainView->OnUpdate(hint);
}

// Unlike the refreshes, an early reset is remembered and made up for in InitialViewUpdate.
void CMainFrame::ResetViewState() {
    if (!m_mainView)
        return;
    if (!m_viewUpdated) {
        m_viewResetWaiting = true;
        return;
    }
    m_mainView->ResetViewState();
}

void CMainFrame::UpdateModelSizePane() {
    wxStatusBar* bar = GetStatusBar();
    if (!bar || !m_mainView || bar->GetFieldsCount() < 2)
        return;
    const std::string text = m_mainView->GetModelSizeText();
    // An unchanged text skips both the measuring and the redraw of the status bar.
    if (text == m_statusSize)
        return;
    m_statusSize = text;
    // The pane grows for a size wider than its indicator's text (a large
    // model in millimetres) and comes back for a smaller one.
    const int width = std::max(SizePaneWidth(LoadString(ID_INDICATOR_MODEL_SIZE)), SizePaneWidth(text));
    // With an indicator text 80 pixels wide, a size of 110 widens the pane to 110, and a following
    // one of 60 brings it back to 80. The -1 lets the first field take the remaining width.
    if (width != m_sizePaneWidth) {
        m_sizePaneWidth = width;
        const int widths[2] = {-1, width};
        bar->SetStatusWidths(2, widths);
    }
    SetStatusText(Utf8(text), 1);
}

// Keeps at most one preview. An open one is raised as it stands, without rendering the page again.
void CMainFrame::ShowPreview() {
    if (!m_mainView)
        return;
    if (m_preview) {
        m_preview->Raise();
        return;
    }
    std::string machine;
    const std::string printer = m_mainView->GetPrinterName(&machine);
    PrinterPageMetrics metrics;
    // Without a usable printer name, the message names the machine if one was reported.
    if (printer.empty()) {
        if (!machine.empty())
            ShowMessage(IDS_KV4VIEW_MACHINE_PRINTER, MB_OK | MB_ICONEXCLAMATION, {machine});
        else
            ShowMessage(IDS_KV4VIEW_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    PrinterPageImage page;
    // The order matters: RenderPage needs the metrics that the first call fills in.
    if (!PrinterSystem().GetPageMetrics(printer, metrics) || !m_mainView->RenderPage(metrics, &page)) {
        ShowMessage(IDS_KV4VIEW_PRINT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The dialog copies the pixels into its own image, so the local page may go out of scope while
    // the modeless window stays open.
    auto* dialog = new CViewPreviewDlg(this, *m_mainView, page);
    m_preview = dialog;
    dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& e) {
        e.Skip();
        // Destroy events of child windows travel up to the dialog as well, so the source is
        // checked before the pointer is cleared.
        if (e.GetWindow() == dialog)
            m_preview = nullptr;
    });
    dialog->Show();
}
