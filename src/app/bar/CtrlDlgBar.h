#pragma once
// CCtrlDlgBar: the logic of the Controller bar, the panel beside the 3-D
// view from which the user drives the work: material, model and stock
// set-ups, number of cutting surfaces, new processes, the process tree
// with the cutting-surface tabs around it, tool paths, cutting position,
// preview and cut. It reaches its controls by id through the control host
// of template 102, the tree through ICtrlTree and what only a window
// shell can do (icons, moving controls) through ICtrlBarWindow. Choices go
// to the document through ICtrlBarOwner; the command buttons are posted
// as commands to the main window, whose command map runs and enables them.

#include <memory>
#include <string>
#include <vector>

#include "app/bar/CtrlTree.h"
#include "app/bar/ResizeDialogBar.h"

class CCutProc;
class CProject;

class ICtrlBarOwner {
public:
    virtual ~ICtrlBarOwner() = default;
    virtual void OnMaterialChosen(const std::string& name) = 0;
    virtual void OnSurfaceCountChosen(int count) = 0;
    virtual void OnSideChosen(int side) = 0;
    virtual void OnProcessSelected(CCutProc* process) = 0;
    virtual void OnPartSelected(int index) = 0;
    // A process was renamed in the tree.
    virtual void OnProcessRenamed() = 0;
    // Posts a command to the main window, as a menu item would.
    virtual void PostCommand(int command) = 0;
    // A control's rectangle in screen pixels (the pickers drop from it).
    virtual CBarRect ControlScreenRect(int id) = 0;
};

// What only the bar's window can do.
class ICtrlBarWindow {
public:
    virtual ~ICtrlBarWindow() = default;
    // Image index of the image list made from bitmap (cells cellWidth
    // wide, mask colour transparent) on a button or picture.
    virtual void SetControlIcon(int id, unsigned bitmapId, int cellWidth, unsigned mask, int index) = 0;
    // Moves a control (bar-client pixels).
    virtual void MoveControl(int id, const CBarRect& rect) = 0;
    // Pushes or releases a button that stays down while a choice is open.
    virtual void SetButtonPushed(int id, int pushed) = 0;
};

// The items of one process in the tree.
struct CProcItem {
    CCutProc* process = nullptr;
    HTREEITEM processItem = 0;
    std::string name;
    HTREEITEM surfaceItem = 0;
    std::string surfaceText;
    HTREEITEM areaItem = 0;
    std::string areaText;
    HTREEITEM toolItem = 0;
    std::string toolText;
    HTREEITEM pathTypeItem = 0;
    std::string pathTypeText;
    HTREEITEM paramsItem = 0;
    std::string paramsText;
};

// Anchor flags of a control that follows the bar's size.
enum : int {
    ANCHOR_MOVE_X = 0x01,
    ANCHOR_MOVE_Y = 0x02,
    ANCHOR_STRETCH_X = 0x10,
    ANCHOR_STRETCH_Y = 0x20,
};

class CCtrlDlgBar : public CResizeDialogBar, private ICtrlTreeEvents {
public:
    CCtrlDlgBar();
    ~CCtrlDlgBar() override;

    // The bar's window exists (host attached): icons, tree, anchors, the
    // empty state. 0 when a part is missing.
    int Create(ICtrlBarOwner* owner, ICtrlTree* tree, ICtrlBarWindow* window);
    // Shows project (null: none); always 1.
    int SetProject(CProject* project);
    CProject* GetProject() const { return m_project; }
    // Refills the material list; always 1.
    int RefreshMaterials();
    // The bar's client area took the size cx x cy.
    void OnSize(int cx, int cy);
    // The tree's place inside the tab's display area.
    CBarRect TreeRect() const;

    // The tab strip (drawn by the bar into control 1670).
    int GetTabCount() const { return static_cast<int>(m_tabImages.size()); }
    int GetCurTab() const { return m_curTab; }
    // The tab under a point of the tab control (its own pixels), -1 for none.
    int TabAt(int x, int y) const;
    CBarRect TabRect(int index) const;
    // The user chose a tab.
    void ChooseTab(int index);

    const std::vector<std::unique_ptr<CProcItem>>& ProcItems() const { return m_items; }
    HTREEITEM RootItem() const { return m_root; }
    HTREEITEM SelectedItem() const { return m_selected; }
    int IsEditingLabel() const { return m_editing; }
    // The surfaces button's image (0 one, 1 two, 2 four surfaces).
    int SurfaceIcon() const { return m_surfaceIcon; }
    // The recorded rectangle of an anchored control; empty when it has none.
    CBarRect AnchoredRect(int id) const;

    // The text of a process's children, as the tree shows them.
    static std::string SurfaceText(const CCutProc& process, int rotaryModel);
    static std::string AreaText(const CCutProc& process);
    static std::string PathTypeText(const CCutProc& process);

protected:
    int OnCommand(int id, int code) override;
    void OnPaint(int id) override;
    void OnMouse(MouseAction action, int id, int x, int y, unsigned flags) override;
    // A bar is never ended by Esc or Enter.
    void OnOK() override {}
    void OnCancel() override {}

private:
    // ICtrlTreeEvents
    int OnTreeSelChanging(HTREEITEM item) override;
    void OnTreeDblClk() override;
    int OnTreeBeginLabelEdit(HTREEITEM item) override;
    void OnTreeEndLabelEdit(HTREEITEM item, const std::string* text) override;
    int OnTreePreTranslateKey(int key) override;

    void SetIcons();
    void SetSurfaceIcon(int count);
    void UpdateSurfaceButton();
    void RebuildTabs();
    void RebuildTree();
    void SelectCurrent();
    void EnableControls(int enable);
    void PlaceTree();
    void OnMaterialChange();
    void OnSurfacesClick();
    int RotaryUnitAttached() const;
    int RotaryModel() const;
    CProcItem* FindByProcessItem(HTREEITEM item) const;
    CBarRect TabDisplayRect() const;  // in the tab control's pixels

    struct Anchored {
        CBarRect rect;
        int id = 0;
        int flags = 0;
    };

    ICtrlBarOwner* m_owner = nullptr;
    ICtrlTree* m_tree = nullptr;
    ICtrlBarWindow* m_window = nullptr;
    CProject* m_project = nullptr;
    HTREEITEM m_root = 0;
    std::string m_rootText;
    std::vector<std::unique_ptr<CProcItem>> m_items;
    HTREEITEM m_selected = 0;
    int m_treeBottomMargin = 0;
    int m_layoutReady = 0;
    int m_lastWidth = 0, m_lastHeight = 0;
    std::vector<Anchored> m_anchored;
    int m_updating = 0;
    int m_editing = 0;  // the tree's editing flag
    int m_surfaceIcon = 0;
    std::vector<int> m_tabImages;
    int m_curTab = -1;
};

// Registers template 102 and the pickers' templates (once).
void RegisterCtrlBarTemplates();
