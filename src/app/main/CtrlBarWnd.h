#pragma once
// The Controller bar's window: a panel with the controls of template 102
// (the wx control host), the process tree on a wxTreeCtrl and the sizing
// strip along its inner edge. Everything it shows and decides is the
// logic's (CCtrlDlgBar); the panel only turns wx events into the logic's
// calls and draws the tracking line of a drag as an overlay on the frame.

#include <functional>
#include <memory>

#include <wx/overlay.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "app/bar/CtrlBarOwner.h"
#include "app/bar/CtrlDlgBar.h"

class CWxControlHost;

// ICtrlTree on a wxTreeCtrl: handles are the control's item ids.
class CWxCtrlTree : public ICtrlTree {
public:
    explicit CWxCtrlTree(wxTreeCtrl* tree);
    void DeleteAllItems() override;
    HTREEITEM InsertItem(HTREEITEM parent, const std::string& text, int image, int stateImage) override;
    void SetItemText(HTREEITEM item, const std::string& text) override;
    std::string GetItemText(HTREEITEM item) const override;
    int GetItemImage(HTREEITEM item) const override;
    int GetItemState(HTREEITEM item) const override;
    HTREEITEM GetRootItem() const override;
    HTREEITEM GetFirstChild(HTREEITEM item) const override;
    HTREEITEM GetNextSibling(HTREEITEM item) const override;
    void Expand(HTREEITEM item) override;
    int IsExpanded(HTREEITEM item) const override;
    void SelectItem(HTREEITEM item) override;
    HTREEITEM GetSelectedItem() const override;
    void ScrollToTop(HTREEITEM item) override;
    void EndEditLabel(int cancel) override;
    void SetEvents(ICtrlTreeEvents* events) override { m_events = events; }
    void EnableTree(int enable) override { m_tree->Enable(enable != 0); }
    int IsTreeEnabled() const override { return m_tree->IsThisEnabled() ? 1 : 0; }

    ICtrlTreeEvents* Events() const { return m_events; }
    wxTreeCtrl* Control() const { return m_tree; }

private:
    wxTreeCtrl* m_tree;
    ICtrlTreeEvents* m_events = nullptr;
};

class CCtrlBarWnd : public wxPanel, public ICtrlBarWindow {
public:
    // Asks the command rules of the frame: 1 enabled, 0 disabled, -1 no rule.
    using CommandRule = std::function<int(int command)>;

    CCtrlBarWnd();
    ~CCtrlBarWnd() override;

    // Makes the panel and its controls inside parent (the frame); 0 on failure.
    int Create(wxWindow* parent, std::function<void(int)> postCommand, CommandRule rule);
    CCtrlDlgBar& Bar() { return m_bar; }
    CDocBarOwner& Owner() { return m_owner; }
    CWxCtrlTree& Tree() { return *m_tree; }
    wxTreeCtrl* TreeControl() const { return m_tree ? m_tree->Control() : nullptr; }
    CWxControlHost* Host() const { return m_host.get(); }
    // The template's size in pixels (the smallest the bar gets).
    wxSize TemplateSize() const { return m_templateSize; }

    // Asks the dock site whether the bar floats and whether it is docked
    // at the frame's left side (else the right).
    std::function<void(int* floating, int* alignedLeft)> dockState;
    // A drag of the strip ended with a new docked width.
    std::function<void(int dockedWidth)> onDockedWidth;

    // ICtrlBarWindow
    void SetControlIcon(int id, unsigned bitmapId, int cellWidth, unsigned mask, int index) override;
    void MoveControl(int id, const CBarRect& rect) override;
    void SetButtonPushed(int id, int pushed) override;

    // The strip as the mouse sees it, in this panel's pixels.
    void OnStripDown(const wxPoint& at);
    void OnStripMove(const wxPoint& at);
    void OnStripUp();

private:
    CBarRect WindowRectInFrame() const;
    CBarRect FrameClient() const;
    void DockState(int* floating, int* alignedLeft) const;
    void DrawTrackLine();
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CDocBarOwner m_owner;
    std::unique_ptr<CWxControlHost> m_host;
    std::unique_ptr<CWxCtrlTree> m_tree;
    CommandRule m_rule;
    wxSize m_templateSize;
    wxOverlay m_overlay;
    // Last: the logic goes first, while the host and the tree it uses still exist.
    CCtrlDlgBar m_bar;
};

// Cell index of an image-list bitmap of the resources, its mask colour
// transparent; an invalid bitmap when the resources lack it.
wxBitmap ImageListCell(unsigned bitmapId, int cellWidth, unsigned mask, int index);
