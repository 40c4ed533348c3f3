/*
 * Edits the pointer vector behind the typed library arrays, leaving record lifetime alone except
 * in DeleteAllLibs.
 */
#include "libraries/LibArray.h"

void CLibPtrArray::RemoveAt(int index, int count) {
    if (index < 0 || count <= 0 || index >= GetSize())
        return;
    auto first = m_items.begin() + index;
    // Comparing with the remaining size keeps the range inside the vector: with 5 items, index 3
    // and count 10 erase positions 3 and 4.
    auto last = count >= GetSize() - index ? m_items.end() : first + count;
    m_items.erase(first, last);
}

int CLibPtrArray::AddItem(CCutLibrary* record) {
    m_items.push_back(record);
    return GetSize() - 1;
}

void CLibPtrArray::InsertItem(int index, CCutLibrary* record) {
    if (index < 0)
        index = 0;
    // Inserting at 5 into 2 items first pads positions 2 to 4 with null.
    if (index > GetSize())
        SetSize(index);
    m_items.insert(m_items.begin() + index, record);
}

void DeleteAllLibs(CLibPtrArray& array) {
    for (CCutLibrary* record : array.m_items)
        delete record;  // virtual destructor; null is skipped
    array.m_items.clear();
    array.m_items.shrink_to_fit();
}
