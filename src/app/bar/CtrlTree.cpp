/*
 * Keeps a tree's items in memory and acts out what a user does with them. Items sit in a map keyed
 * by handle; each holds its parent's handle and its children's handles in display order, while
 * top-level handles have a list of their own. Selections, label edits and keys are put to the
 * attached event sink first, and go ahead unasked when there is none. Reads and walks given an
 * unknown handle answer with a neutral value such as 0 or an empty text.
 */
#include "app/bar/CtrlTree.h"

#include <algorithm>

#include "ui/UiDefs.h"

namespace {
// The loop covers one level and the recursion goes below each item, so a level 2 item gets four
// blanks; handle 0 ends a branch.
void DumpItems(const ICtrlTree& tree, HTREEITEM item, int level, std::string& out) {
    for (; item; item = tree.GetNextSibling(item)) {
        out += std::string(static_cast<size_t>(level) * 2, ' ') + tree.GetItemText(item) + " [" +
               std::to_string(tree.GetItemImage(item)) + "/" + std::to_string(tree.GetItemState(item)) +
               "]\n";
        DumpItems(tree, tree.GetFirstChild(item), level + 1, out);
    }
}
}  // namespace

std::string DumpTree(const ICtrlTree& tree) {
    std::string out;
    DumpItems(tree, tree.GetRootItem(), 0, out);
    return out;
}

// m_next keeps counting, so a handle held from before the clearing finds nothing instead of some
// newer item. The event sink is not told that the selection is gone.
void CHeadlessTree::DeleteAllItems() {
    m_items.clear();
    m_roots.clear();
    m_selected = m_top = m_editItem = 0;
    m_editText.clear();
}

HTREEITEM CHeadlessTree::InsertItem(HTREEITEM parent, const std::string& text, int image, int stateImage) {
    Item* parentItem = parent ? Find(parent) : nullptr;
    if (parent && !parentItem)
        return 0;
    const HTREEITEM handle = m_next++;
    Item item;
    item.parent = parent;
    item.text = text;
    item.image = image;
    item.state = stateImage;
    // Adding to a std::map moves no other element, so parentItem is still valid below.
    m_items[handle] = item;
    (parentItem ? parentItem->children : m_roots).push_back(handle);
    return handle;
}

const CHeadlessTree::Item* CHeadlessTree::Find(HTREEITEM item) const {
    auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : &it->second;
}

CHeadlessTree::Item* CHeadlessTree::Find(HTREEITEM item) {
    auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : &it->second;
}

void CHeadlessTree::SetItemText(HTREEITEM item, const std::string& text) {
    if (Item* found = Find(item))
        found->text = text;
}

std::string CHeadlessTree::GetItemText(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->text : std::string();
}

int CHeadlessTree::GetItemImage(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->image : -1;
}

int CHeadlessTree::GetItemState(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->state : 0;
}

HTREEITEM CHeadlessTree::GetRootItem() const {
    return m_roots.empty() ? 0 : m_roots.front();
}

HTREEITEM CHeadlessTree::GetFirstChild(HTREEITEM item) const {
    const Item* found = Find(item);
    return found && !found->children.empty() ? found->children.front() : 0;
}

// An unknown item also gets the top-level list; GetNextSibling then fails to find it there and
// returns 0.
const std::vector<HTREEITEM>& CHeadlessTree::Siblings(HTREEITEM item) const {
    const Item* found = Find(item);
    const Item* parent = found && found->parent ? Find(found->parent) : nullptr;
    return parent ? parent->children : m_roots;
}

HTREEITEM CHeadlessTree::GetNextSibling(HTREEITEM item) const {
    const std::vector<HTREEITEM>& siblings = Siblings(item);
    auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it == siblings.end() || ++it == siblings.end())
        return 0;
    return *it;
}

void CHeadlessTree::Expand(HTREEITEM item) {
    if (Item* found = Find(item))
        found->expanded = 1;
}

int CHeadlessTree::IsExpanded(HTREEITEM item) const {
    const Item* found = Find(item);
    return found ? found->expanded : 0;
}

// Choosing the selected item again raises no event, and a refusal leaves the old selection in
// place.
void CHeadlessTree::SelectItem(HTREEITEM item) {
    if (item == m_selected)
        return;
    if (m_events && !m_events->OnTreeSelChanging(item))
        return;
    m_selected = item;
}

// A running edit is closed first, keeping its text, so the owner hears of the new label before it
// is asked about the selection.
void CHeadlessTree::Click(HTREEITEM item) {
    if (m_editItem)
        EndEditLabel(0);
    SelectItem(item);
}

void CHeadlessTree::DoubleClick(HTREEITEM item) {
    Click(item);
    if (m_events)
        m_events->OnTreeDblClk();
}

int CHeadlessTree::BeginEdit(HTREEITEM item) {
    if (!Find(item) || (m_events && !m_events->OnTreeBeginLabelEdit(item)))
        return 0;
    m_editItem = item;
    m_editText = GetItemText(item);
    return 1;
}

void CHeadlessTree::EndEditLabel(int cancel) {
    if (!m_editItem)
        return;
    // The edit state is copied and cleared before the event, so a handler sees no edit running and
    // a nested call returns at once. The text pointer is valid only during the event.
    const HTREEITEM item = m_editItem;
    const std::string text = m_editText;
    m_editItem = 0;
    m_editText.clear();
    if (m_events)
        m_events->OnTreeEndLabelEdit(item, cancel ? nullptr : &text);
}

void CHeadlessTree::PressKey(int key) {
    const int route = m_events ? m_events->OnTreePreTranslateKey(key) : ICtrlTreeEvents::KEY_PASS;
    if (route == ICtrlTreeEvents::KEY_TAKEN)
        return;
    // A passed key is recorded and still reaches the label editor below; KEY_TO_EDITOR skips only
    // the recording.
    if (route == ICtrlTreeEvents::KEY_PASS)
        frameKeys.push_back(key);
    if (m_editItem) {
        // The label editor takes every key: Enter keeps the text, Esc drops it.
        if (key == VK_RETURN)
            EndEditLabel(0);
        else if (key == VK_ESCAPE)
            EndEditLabel(1);
        else if (key == TVK_DELETE || key == TVK_BACK) {
            if (!m_editText.empty())
                m_editText.pop_back();
        }
    }
}

// The map runs in handle order, so among equal texts the item inserted earliest wins, wherever it
// stands in the tree.
HTREEITEM CHeadlessTree::FindItem(const std::string& text) const {
    for (const auto& entry : m_items)
        if (entry.second.text == text)
            return entry.first;
    return 0;
}
