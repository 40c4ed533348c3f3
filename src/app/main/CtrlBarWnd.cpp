/*
 * Puts the Controller bar on wxWidgets: the bar object m_bar decides, and the code here builds its
 * window, feeds it events and carries out its requests. Create builds the template's controls
 * through the control host, adds a tree behind an adapter, and binds the window's events only once
 * the bar has accepted both. Tree events go through the adapter to the bar's event interface,
 * which can refuse selection changes and label edits. Mouse events on the window drive the resize
 * drag, whose state stays in m_bar while the line is drawn over the parent frame. Teardown cuts
 * these links before the members go.
 */
#include "app/main/CtrlBarWnd.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "app/bar/CtrlBarIds.h"
#include "app/doc/DocCommands.h"
#include "ui/DialogTemplate.h"
#include "ui/UiDefs.h"
#include "app/wx/WxControlHost.h"
#include "app/wx/WxResources.h"
#include "platform/StringTable.h"

namespace {

constexpr int kTreeCell = 18;

wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

// A handle is the wx item's own pointer stored as a number, so it is good only while that item
// exists. Handle() is the reverse and gives 0 for an invalid id.
wxTreeItemId ItemId(HTREEITEM item) {
    return wxTreeItemId(reinterpret_cast<void*>(item));
}

HTREEITEM Handle(const wxTreeItemId& id) {
    return id.IsOk() ? reinterpret_cast<HTREEITEM>(id.GetID()) : 0;
}

// Cuts the strip into square cells: 54 pixels of width give 3 images, and a remainder narrower
// than a cell is dropped. A bitmap that fails to load gives an empty list. The caller must take
// ownership of the result.
wxImageList* MakeImageList(unsigned bitmapId) {
    auto* list = new wxImageList(kTreeCell, kTreeCell, true);
    const wxBitmap strip = LoadResourceBitmap(bitmapId);
    const int cells = strip.IsOk() ? strip.GetWidth() / kTreeCell : 0;
    for (int i = 0; i < cells; ++i)
        list->Add(ImageListCell(bitmapId, kTreeCell, 0xFF00FF, i));
    return list;
}

// Translates wx key codes into the codes the tree's event interface compares with; the keypad's
// Delete and Enter count as the main keys. Other keys keep their wx code.
int KeyOf(const wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            return TVK_DELETE;
        case WXK_BACK:
            return TVK_BACK;
        case WXK_ESCAPE:
            return VK_ESCAPE;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return VK_RETURN;
        default:
            return event.GetKeyCode();
    }
}

// A control's string holds its status prompt and, after a line break, its tip.
wxString TipOf(int id) {
    const std::string text = LoadString(static_cast<unsigned>(id));
    const size_t tip = text.find('\n');
    return tip == std::string::npos ? wxString() : ToWx(text.substr(tip + 1));
}

}  // namespace

// Cuts one cell out of a horizontal strip and makes the mask colour, given as 0xRRGGBB,
// transparent. The cell must lie wholly inside the strip: index 2 at width 18 covers pixels 36 to
// 53 and needs a strip at least 54 wide. Otherwise the result is wxNullBitmap, which callers test
// with IsOk.
wxBitmap ImageListCell(unsigned bitmapId, int cellWidth, unsigned mask, int index) {
    const wxBitmap strip = LoadResourceBitmap(bitmapId);
    if (!strip.IsOk() || cellWidth <= 0 || index < 0 || (index + 1) * cellWidth > strip.GetWidth())
        return wxNullBitmap;
    wxImage cell =
        strip.ConvertToImage().GetSubImage(wxRect(index * cellWidth, 0, cellWidth, strip.GetHeight()));
    cell.SetMaskColour((mask >> 16) & 0xFF, (mask >> 8) & 0xFF, mask & 0xFF);
    return wxBitmap(cell);
}

// --- the tree ------------------------------------------------------------

CWxCtrlTree::CWxCtrlTree(wxTreeCtrl* tree) : m_tree(tree) {
    // Without an event sink a selection change goes through, while the label edit further down is
    // refused.
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, [this](wxTreeEvent& event) {
        if (m_events && !m_events->OnTreeSelChanging(Handle(event.GetItem())))
            event.Veto();
    });
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
        event.Skip();  // the tree still expands or collapses the item
        if (m_events)
            m_events->OnTreeDblClk();
    });
    m_tree->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, [this](wxTreeEvent& event) {
        if (!m_events || !m_events->OnTreeBeginLabelEdit(Handle(event.GetItem())))
            event.Veto();
    });
    m_tree->Bind(wxEVT_TREE_END_LABEL_EDIT, [this](wxTreeEvent& event) {
        // The control never applies the text: the bar does, when it accepts it.
        event.Veto();
        if (!m_events)
            return;
        const std::string text(event.GetLabel().utf8_str());
        // A null text tells the bar that the edit was cancelled, as distinct from a label edited
        // to an empty string.
        m_events->OnTreeEndLabelEdit(Handle(event.GetItem()), event.IsEditCancelled() ? nullptr : &text);
    });
}

void CWxCtrlTree::DeleteAllItems() {
    m_tree->DeleteAllItems();
}

// Parent 0 creates the root. A wx tree has a single root, so the old items must be deleted before
// another is inserted that way. State image 0 or below means no state image, so cell 0 of the
// state list is never shown.
HTREEITEM CWxCtrlTree::InsertItem(HTREEITEM parent, const std::string& text, int image, int stateImage) {
    wxTreeItemId id =
        parent ? m_tree->AppendItem(ItemId(parent), ToWx(text), image) : m_tree->AddRoot(ToWx(text), image);
    m_tree->SetItemState(id, stateImage > 0 ? stateImage : wxTREE_ITEMSTATE_NONE);
    return Handle(id);
}

void CWxCtrlTree::SetItemText(HTREEITEM item, const std::string& text) {
    m_tree->SetItemText(ItemId(item), ToWx(text));
}

std::string CWxCtrlTree::GetItemText(HTREEITEM item) const {
    return std::string(m_tree->GetItemText(ItemId(item)).utf8_str());
}

int CWxCtrlTree::GetItemImage(HTREEITEM item) const {
    return m_tree->GetItemImage(ItemId(item));
}

// Folds wx's negative "no state" value into 0, matching what InsertItem accepts for it.
int CWxCtrlTree::GetItemState(HTREEITEM item) const {
    const int state = m_tree->GetItemState(ItemId(item));
    return state > 0 ? state : 0;
}

HTREEITEM CWxCtrlTree::GetRootItem() const {
    return Handle(m_tree->GetRootItem());
}

HTREEITEM CWxCtrlTree::GetFirstChild(HTREEITEM item) const {
    // The cookie serves only wx's own child iteration; callers here walk on with GetNextSibling
    // instead.
    wxTreeItemIdValue cookie;
    return Handle(m_tree->GetFirstChild(ItemId(item), cookie));
}

HTREEITEM CWxCtrlTree::GetNextSibling(HTREEITEM item) const {
    return Handle(m_tree->GetNextSibling(ItemId(item)));
}

void CWxCtrlTree::Expand(HTREEITEM item) {
    m_tree->Expand(ItemId(item));
}

int CWxCtrlTree::IsExpanded(HTREEITEM item) const {
    return m_tree->IsExpanded(ItemId(item)) ? 1 : 0;
}

void CWxCtrlTree::SelectItem(HTREEITEM item) {
    m_tree->SelectItem(ItemId(item));
}

HTREEITEM CWxCtrlTree::GetSelectedItem() const {
    return Handle(m_tree->GetSelection());
}

void CWxCtrlTree::ScrollToTop(HTREEITEM item) {
    m_tree->ScrollTo(ItemId(item));
}

void CWxCtrlTree::EndEditLabel(int cancel) {
    // Does nothing unless a label editor is open; a non-zero cancel discards the typed text.
    if (m_tree->GetEditControl())
        m_tree->EndEditLabel(m_tree->GetFocusedItem(), cancel != 0);
}

// --- the bar's window -----------------------------------------------------

CCtrlBarWnd::CCtrlBarWnd() = default;

// Routing stops and the bar lets go of the host while both objects still exist.
CCtrlBarWnd::~CCtrlBarWnd() {
    if (m_host)
        m_host->StopRouting();
    m_bar.DetachHost();
    // The tree's handlers call its adapter: the control goes before it.
    if (m_tree) {
        // Events raised while the control is being deleted then find no sink and do not reach the
        // bar.
        m_tree->SetEvents(nullptr);
        delete m_tree->Control();
    }
}

// Gives 1 when the bar is ready, and 0 when the template is missing, the panel cannot be created
// or the bar refuses. The order matters: templates are registered before the lookup, the owner
// callbacks are set before m_bar receives them, and the host is built and attached before the bar
// is created.
int CCtrlBarWnd::Create(wxWindow* parent, std::function<void(int)> postCommand, CommandRule rule) {
    RegisterCtrlBarTemplates();
    const CDialogTemplate* dialogTemplate = FindDialogTemplate(IDD_CTRL_BAR);
    if (!dialogTemplate || !wxPanel::Create(parent, ID_CTRL_BAR))
        return 0;
    m_rule = std::move(rule);
    m_owner.postCommand = std::move(postCommand);
    m_owner.screenRect = [this](int id) {
        CBarRect rect;
        if (wxWindow* control = m_host ? m_host->Control(id) : nullptr) {
            const wxRect r = control->GetScreenRect();
            // Right and bottom are exclusive: a control at left 10 with width 20 gives right 30,
            // where wxRect::GetRight would give 29. An unknown control leaves the default
            // rectangle.
            rect = {r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()};
        }
        return rect;
    };
    m_host = std::make_unique<CWxControlHost>(*dialogTemplate, &m_bar, this, nullptr);
    m_host->Build();
    m_templateSize = m_host->TemplateSize();
    SetClientSize(m_templateSize);
    SetMinClientSize(m_templateSize);
    m_bar.SetNativeHandle(this);
    m_bar.AttachHost(m_host.get());
    for (const CDialogControl& control : dialogTemplate->controls) {
        wxWindow* window = control.id > 0 ? m_host->Control(control.id) : nullptr;
        if (window && !TipOf(control.id).empty())
            window->SetToolTip(TipOf(control.id));
    }

    auto* tree = new wxTreeCtrl(
        this, IDC_CTRL_TREE, wxDefaultPosition, wxDefaultSize,
        wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_SUNKEN);
    tree->SetToolTip(TipOf(IDC_CTRL_TREE));
    // The Assign calls hand the lists to the tree, which deletes them; the Set variants would
    // leave that to this class.
    tree->AssignImageList(MakeImageList(IDB_CTRL_TREE_IMAGES));
    tree->AssignStateImageList(MakeImageList(IDB_CTRL_TREE_STATES));
    m_tree = std::make_unique<CWxCtrlTree>(tree);

    m_bar.OnCreateBar(m_templateSize.x, m_templateSize.y);
    if (!m_bar.Create(&m_owner, m_tree.get(), this))
        return 0;

    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize size = GetClientSize();
        m_bar.OnSize(size.x, size.y);
    });
    Bind(wxEVT_UPDATE_UI, &CCtrlBarWnd::OnUpdateUI, this);
    Bind(wxEVT_CHAR_HOOK, &CCtrlBarWnd::OnCharHook, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        OnStripDown(event.GetPosition());
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        OnStripMove(event.GetPosition());
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnStripUp();
    });
    // The system can take the mouse away in mid-drag, and wx requires a window that captures to
    // handle this. The drag is cancelled and no new width is reported.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_bar.CancelTrack();
        DrawTrackLine();
    });
    return 1;
}

// Buttons and static pictures are supported. A missing control or cell leaves the present picture
// alone.
void CCtrlBarWnd::SetControlIcon(int id, unsigned bitmapId, int cellWidth, unsigned mask, int index) {
    wxWindow* control = m_host ? m_host->Control(id) : nullptr;
    const wxBitmap cell = ImageListCell(bitmapId, cellWidth, mask, index);
    if (!control || !cell.IsOk())
        return;
    if (auto* button = dynamic_cast<wxButton*>(control))
        button->SetBitmap(cell);
    else if (auto* picture = dynamic_cast<wxStaticBitmap*>(control))
        picture->SetBitmap(cell);
}

void CCtrlBarWnd::MoveControl(int id, const CBarRect& rect) {
    // The tree is created outside the control host, so it is looked up separately. An unknown id
    // gives null, and every step below then does nothing.
    wxWindow* control = id == IDC_CTRL_TREE ? TreeControl() : (m_host ? m_host->Control(id) : nullptr);
    if (control)
        control->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    // In a short bar (the first window of 640 x 480) the tree is only a
    // row or two tall: shorter than GTK's least scroll bar, which the
    // toolkit refuses. There the tree scrolls by keys alone.
    if (auto* scrolled = dynamic_cast<wxScrollHelper*>(control)) {
        // With a character height of 16, a tree under 48 pixels high loses its vertical scroll
        // bar; it returns once the height reaches 48.
        const bool tooShort = rect.Height() < 3 * control->GetCharHeight();
        scrolled->ShowScrollbars(wxSHOW_SB_DEFAULT, tooShort ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT);
    }
    if (id == IDC_CTRL_TABS && control)
        control->Refresh(false);
}

void CCtrlBarWnd::SetButtonPushed(int, int) {
    // A wx push button shows no lasting pressed state; the picker's window
    // drops right under it while the choice is open.
}

void CCtrlBarWnd::OnUpdateUI(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    // -1 stands for "not decided here": no rule was given or the id is no document command. Such
    // events, and those from objects other than buttons, are skipped so that other handlers can
    // answer them.
    const int rule = m_rule && FindDocCommand(static_cast<unsigned>(id)) ? m_rule(id) : -1;
    if (rule < 0 || !dynamic_cast<wxButton*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    // A command button: enabled by the document's rule, like its menu item.
    event.Enable(rule != 0);
}

// Offers a key to the tree's event sink before normal handling when the focus is in the tree, its
// label editor or another direct child. KEY_PASS lets the key travel on as usual, KEY_TO_EDITOR
// sends it to the focused control only, and any other answer consumes it.
void CCtrlBarWnd::OnCharHook(wxKeyEvent& event) {
    wxTreeCtrl* tree = TreeControl();
    // The key's window: the one that has the focus when it was pressed.
    wxWindow* focus = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!focus)
        focus = FindFocus();
    const bool inTree =
        tree && focus && (focus == tree || focus == tree->GetEditControl() || focus->GetParent() == tree);
    const int route = inTree && m_tree->Events() ? m_tree->Events()->OnTreePreTranslateKey(KeyOf(event))
                                                 : ICtrlTreeEvents::KEY_PASS;
    if (route == ICtrlTreeEvents::KEY_PASS) {
        event.Skip();
        return;
    }
    if (route == ICtrlTreeEvents::KEY_TO_EDITOR)
        event.DoAllowNextEvent();  // the editor gets the key; the frame's keys never see it
}

// The bar's rectangle in the parent's client coordinates, the system in which hit tests and
// tracking work. Right and bottom are exclusive.
CBarRect CCtrlBarWnd::WindowRectInFrame() const {
    const wxWindow* frame = GetParent();
    const wxPoint origin = frame->ScreenToClient(GetScreenPosition());
    const wxSize size = GetSize();
    return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

CBarRect CCtrlBarWnd::FrameClient() const {
    const wxSize size = GetParent()->GetClientSize();
    return {0, 0, size.x, size.y};
}

// Without a callback both values stay 0, so callers need no check of their own.
void CCtrlBarWnd::DockState(int* floating, int* alignedLeft) const {
    *floating = 0;
    *alignedLeft = 0;
    if (dockState)
        dockState(floating, alignedLeft);
}

void CCtrlBarWnd::OnStripDown(const wxPoint& at) {
    const CBarRect window = WindowRectInFrame();
    // Mouse positions arrive relative to this window: with the bar at left 300, a press at x 2
    // becomes 302.
    const wxPoint p = at + wxPoint(window.left, window.top);
    int floating = 0, alignedLeft = 0;
    DockState(&floating, &alignedLeft);
    if (m_bar.HitTest(p.x, p.y, window, floating, alignedLeft) != BAR_HIT_SIZE)
        return;
    m_bar.BeginTrack(window, window, alignedLeft);
    // Capture keeps the moves and the release coming when the pointer leaves the bar.
    if (!HasCapture())
        CaptureMouse();
    DrawTrackLine();
}

void CCtrlBarWnd::OnStripMove(const wxPoint& at) {
    const CBarRect window = WindowRectInFrame();
    // Outside a drag a move only updates the cursor, showing the resize arrows where a press would
    // start one.
    if (!m_bar.IsTracking()) {
        int floating = 0, alignedLeft = 0;
        DockState(&floating, &alignedLeft);
        const int hit = m_bar.HitTest(at.x + window.left, at.y + window.top, window, floating, alignedLeft);
        SetCursor(hit == BAR_HIT_SIZE ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
        return;
    }
    m_bar.TrackTo(at.x + window.left, FrameClient());
    DrawTrackLine();
}

void CCtrlBarWnd::OnStripUp() {
    if (!m_bar.IsTracking())
        return;
    // The drag ends before the line is redrawn, because DrawTrackLine erases or draws according to
    // IsTracking. The docked width is reported last, after EndTrack has run.
    m_bar.EndTrack(FrameClient());
    if (HasCapture())
        ReleaseMouse();
    DrawTrackLine();
    if (onDockedWidth)
        onDockedWidth(m_bar.m_dockedWidth);
}

void CCtrlBarWnd::DrawTrackLine() {
    // GTK has no inverting pen: the line is an overlay over the frame.
    wxWindow* frame = GetParent();
    if (!m_bar.IsTracking()) {
        // Dropping the saved pixels and repainting the frame removes the last line.
        m_overlay.Reset();
        frame->Refresh(false);
        return;
    }
    wxClientDC dc(frame);
    wxDCOverlay overlay(m_overlay, &dc);
    // Restores what the previous line covered before the new one is drawn, so a drag leaves no
    // trail.
    overlay.Clear();
    const CBarRect line = m_bar.TrackLine();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(64, 64, 64)));
    dc.DrawRectangle(line.left, line.top, line.Width(), line.Height());
}
