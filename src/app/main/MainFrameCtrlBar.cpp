// The main frame's part in the Controller bar: the dock site (AUI) with
// the bar at the right and the view in the centre, the bar's sizes and
// docking state from the settings and the profile, and the document's
// refreshes passed on to the bar.

#include "app/bar/BarState.h"
#include "app/bar/CtrlBarIds.h"
#include "core/AppSettings.h"
#include "app/main/CtrlBarWnd.h"
#include "app/main/MainFrame.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {
wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}
const char kCtrlBarPane[] = "CtrlBar";
const char kBarStateSection[] = "CtrlBar";
const char kBarStateEntry[] = "BarState";
}  // namespace

// Both panes must be registered before the saved layout is loaded, because wxAUI matches a stored
// perspective to its managed panes by name. The layout is applied once, by the last call.
bool CMainFrame::CreateControllerBar() {
    m_aui.SetManagedWindow(this);
    // A plain window holds the centre until SetViewWindow replaces it.
    m_view = new wxWindow(this, wxID_ANY);
    m_aui.AddPane(m_view, wxAuiPaneInfo().Name("View").CenterPane());

    m_ctrlBar = new CCtrlBarWnd;
    // Answers in three states: 1 enabled, 0 disabled, -1 when no update handler is set or it does
    // not handle the command. The checked flag is dropped.
    auto rule = [this](int command) {
        bool enabled = false, checked = false;
        if (m_router.update && m_router.update(command, enabled, checked))
            return enabled ? 1 : 0;
        return -1;
    };
    if (!m_ctrlBar->Create(
            this, [this](int command) { PostCommand(command); }, rule))
        return false;
    CCtrlDlgBar& bar = m_ctrlBar->Bar();
    // A stored size of zero or less leaves the bar's own default in place; the floating size is
    // taken over as a pair or not at all.
    if (m_settings.CtrlDockWidth > 0)
        bar.m_dockedWidth = m_settings.CtrlDockWidth;
    if (m_settings.CtrlFloatSizeX > 0 && m_settings.CtrlFloatSizeY > 0) {
        bar.m_floatWidth = m_settings.CtrlFloatSizeX;
        bar.m_floatHeight = m_settings.CtrlFloatSizeY;
    }
    const wxSize minimum = m_ctrlBar->TemplateSize();
    m_aui.AddPane(m_ctrlBar, wxAuiPaneInfo()
                                 .Name(kCtrlBarPane)
                                 .Caption(Utf8(LoadString(IDS_CTRL_CAPTION)))
                                 .Right()
                                 .Layer(0)
                                 .Row(0)
                                 .LeftDockable(true)
                                 .RightDockable(true)
                                 .TopDockable(false)
                                 .BottomDockable(false)
                                 .Floatable(true)
                                 .CloseButton(false)
                                 .CaptionVisible(false)
                                 .Gripper(true)
                                 .GripperTop(true)
                                 .PaneBorder(false)
                                 .Fixed()
                                 .MinSize(minimum)
                                 .BestSize(bar.m_dockedWidth, minimum.y)
                                 .FloatingSize(bar.m_floatWidth, bar.m_floatHeight));
    // Passing false postpones the layout update, so the corrections below take effect before
    // anything is arranged.
    const std::string state = AppProfile().GetProfileString(kBarStateSection, kBarStateEntry, "");
    if (!state.empty())
        m_aui.LoadPerspective(Utf8(state), false);
    // The perspective string carries minimum sizes too, so a layout saved with another template
    // size would otherwise override the current one.
    m_aui.GetPane(m_ctrlBar).MinSize(minimum);
    // The pane is looked up at each call, so the answer follows later docking. The two flags are
    // independent: a floating pane can still report left as its dock side.
    m_ctrlBar->dockState = [this](int* floating, int* alignedLeft) {
        const wxAuiPaneInfo& pane = m_aui.GetPane(m_ctrlBar);
        *floating = pane.IsFloating() ? 1 : 0;
        *alignedLeft = pane.dock_direction == wxAUI_DOCK_LEFT ? 1 : 0;
    };
    m_ctrlBar->onDockedWidth = [this](int width) { SetControllerDockWidth(width); };
    SetControllerDockWidth(bar.m_dockedWidth);  // also applies the layout
    return true;
}

// wxAUI keeps a dock's size apart from its panes, so a new BestSize alone does not resize an
// existing dock. The layout is therefore written to text, given the width for the pane's
// direction, layer and row, and loaded again.
void CMainFrame::SetControllerDockWidth(int width) {
    if (!m_ctrlBar)
        return;
    m_ctrlBar->Bar().m_dockedWidth = width;
    wxAuiPaneInfo& pane = m_aui.GetPane(m_ctrlBar);
    // While the bar floats, the width is just remembered in m_dockedWidth.
    if (pane.IsFloating()) {
        m_aui.Update();
        return;
    }
    pane.BestSize(width, pane.best_size.y);
    const std::string layout = SetDockSizeInLayout(m_aui.SavePerspective().utf8_string(), pane.dock_direction,
                                                   pane.dock_layer, pane.dock_row, width);
    m_aui.LoadPerspective(Utf8(layout), true);
}

// Reads live window sizes, so it must run while the bar and its floating frame still exist.
void CMainFrame::StoreControllerBar() {
    if (!m_ctrlBar)
        return;
    CCtrlDlgBar& bar = m_ctrlBar->Bar();
    const wxAuiPaneInfo& pane = m_aui.GetPane(m_ctrlBar);
    if (pane.IsFloating()) {
        if (pane.frame) {
            bar.m_floatWidth = pane.frame->GetSize().x;
            bar.m_floatHeight = pane.frame->GetSize().y;
        }
    } else if (pane.IsShown()) {
        // A hidden docked pane keeps the last known width instead of its current window size.
        bar.m_dockedWidth = m_ctrlBar->GetSize().x;
    }
    m_settings.CtrlDockWidth = bar.m_dockedWidth;
    m_settings.CtrlFloatSizeX = bar.m_floatWidth;
    m_settings.CtrlFloatSizeY = bar.m_floatHeight;
    AppProfile().WriteProfileString(kBarStateSection, kBarStateEntry, m_aui.SavePerspective().utf8_string());
}

// Takes over the window and destroys the previous one. Passing the current view again must do
// nothing, or it would be destroyed and then added back.
void CMainFrame::SetViewWindow(wxWindow* view) {
    if (!view || view == m_view)
        return;
    if (m_view) {
        // Detaching comes first so that the manager holds no pointer to a destroyed window.
        m_aui.DetachPane(m_view);
        m_view->Destroy();
    }
    m_view = view;
    m_aui.AddPane(m_view, wxAuiPaneInfo().Name("View").CenterPane());
    m_aui.Update();
}

// The document is kept even without a bar, but the bar receives it just when it exists at the time
// of the call.
void CMainFrame::SetDocument(CKV4Doc* doc) {
    m_doc = doc;
    if (m_ctrlBar)
        m_ctrlBar->Owner().SetDocument(doc);
}

void CMainFrame::SetControllerProject(CProject* project) {
    if (m_ctrlBar)
        m_ctrlBar->Bar().SetProject(project);
}

void CMainFrame::RefreshControllerMaterials() {
    if (m_ctrlBar)
        m_ctrlBar->Bar().RefreshMaterials();
}
