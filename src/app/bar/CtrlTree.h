#pragma once
// The process tree as the Controller bar's logic sees it: items by handle
// with a text, a normal image and a state image, and the notifications the
// control sends back. The wx shell implements it on a real tree control;
// CHeadlessTree keeps the items in memory for tests and runs without a
// display, and acts like a user (click, double click, label edit).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using HTREEITEM = std::intptr_t;  // 0: no item

// Keys of the tree besides Esc and Enter (UiDefs.h).
enum : int { TVK_BACK = 0x08, TVK_DELETE = 0x2E };

// What the tree tells its owner (the bar).
class ICtrlTreeEvents {
public:
    virtual ~ICtrlTreeEvents() = default;
    // The selection is about to move to item; 1 allows it.
    virtual int OnTreeSelChanging(HTREEITEM item) = 0;
    virtual void OnTreeDblClk() = 0;
    // 1 allows the label of item to be edited.
    virtual int OnTreeBeginLabelEdit(HTREEITEM item) = 0;
    // The edit ended with text (null when the control cancelled it). The
    // control never applies the text itself: the owner does.
    virtual void OnTreeEndLabelEdit(HTREEITEM item, const std::string* text) = 0;
    // A key pressed in the tree or its label editor, before anything else
    // sees it: KEY_PASS goes on as usual (the frame's accelerators first),
    // KEY_TAKEN ends there, KEY_TO_EDITOR goes only to the label editor.
    enum { KEY_PASS = 0, KEY_TAKEN = 1, KEY_TO_EDITOR = 2 };
    virtual int OnTreePreTranslateKey(int key) = 0;
};

class ICtrlTree {
public:
    virtual ~ICtrlTree() = default;
    virtual void DeleteAllItems() = 0;
    // Inserts the last child of parent (0: at the top level).
    virtual HTREEITEM InsertItem(HTREEITEM parent, const std::string& text, int image, int stateImage) = 0;
    virtual void SetItemText(HTREEITEM item, const std::string& text) = 0;
    virtual std::string GetItemText(HTREEITEM item) const = 0;
    virtual int GetItemImage(HTREEITEM item) const = 0;
    virtual int GetItemState(HTREEITEM item) const = 0;
    virtual HTREEITEM GetRootItem() const = 0;
    virtual HTREEITEM GetFirstChild(HTREEITEM item) const = 0;
    virtual HTREEITEM GetNextSibling(HTREEITEM item) const = 0;
    virtual void Expand(HTREEITEM item) = 0;
    virtual int IsExpanded(HTREEITEM item) const = 0;
    // Selects item (the control notifies the change as usual).
    virtual void SelectItem(HTREEITEM item) = 0;
    virtual HTREEITEM GetSelectedItem() const = 0;
    // Scrolls item to the top of the view.
    virtual void ScrollToTop(HTREEITEM item) = 0;
    // Ends a running label edit; cancel 1 drops the text.
    virtual void EndEditLabel(int cancel) = 0;
    virtual void SetEvents(ICtrlTreeEvents* events) = 0;
    virtual void EnableTree(int enable) = 0;
    virtual int IsTreeEnabled() const = 0;
};

// The items as lines: two blanks per level, the text, then "[image/state]".
std::string DumpTree(const ICtrlTree& tree);

class CHeadlessTree : public ICtrlTree {
public:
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
    HTREEITEM GetSelectedItem() const override { return m_selected; }
    void ScrollToTop(HTREEITEM item) override { m_top = item; }
    void EndEditLabel(int cancel) override;
    void SetEvents(ICtrlTreeEvents* events) override { m_events = events; }
    void EnableTree(int enable) override { m_enabled = enable ? 1 : 0; }
    int IsTreeEnabled() const override { return m_enabled; }

    // --- what a user does ----------------------------------------------
    // A click on item: the owner may refuse the selection.
    void Click(HTREEITEM item);
    void DoubleClick(HTREEITEM item);
    // Starts a label edit of item; 0 when the owner refused it.
    int BeginEdit(HTREEITEM item);
    // Keys while the tree (or its editor) has the focus. Delete and
    // Backspace remove the character before the end of the edited text.
    void PressKey(int key);
    void TypeText(const std::string& text) { m_editText += text; }
    int IsEditing() const { return m_editItem != 0; }
    const std::string& EditText() const { return m_editText; }
    HTREEITEM TopItem() const { return m_top; }
    // The first item with the text, 0 when none.
    HTREEITEM FindItem(const std::string& text) const;
    // Keys the owner let pass on to the frame's accelerators.
    std::vector<int> frameKeys;

private:
    struct Item {
        HTREEITEM parent = 0;
        std::string text;
        int image = 0;
        int state = 0;
        int expanded = 0;
        std::vector<HTREEITEM> children;
    };
    const Item* Find(HTREEITEM item) const;
    Item* Find(HTREEITEM item);
    const std::vector<HTREEITEM>& Siblings(HTREEITEM item) const;

    std::map<HTREEITEM, Item> m_items;
    std::vector<HTREEITEM> m_roots;
    HTREEITEM m_next = 1;
    HTREEITEM m_selected = 0;
    HTREEITEM m_top = 0;
    HTREEITEM m_editItem = 0;
    std::string m_editText;
    ICtrlTreeEvents* m_events = nullptr;
    int m_enabled = 1;
};
