#pragma once
// Edits the tool and material dialogs make to their working lists: a
// record leaves its list, and the cutting parameters follow a name.

#include <string>

#include "libraries/CutParamLib.h"

// Deletes every record whose field (material or tool name) is name.
void RemoveCutParams(CCutParamLibArray& list, std::string CCutParamLib::*field, const std::string& name);
// Gives every record whose field is from the name to.
void RenameInCutParams(CCutParamLibArray& list, std::string CCutParamLib::*field, const std::string& from,
                       const std::string& to);

// Deletes record from list; the record now at its place, or the new last
// one, null when the list is empty or record was not in it.
template <class Array, class Record>
Record* DeleteFromList(Array& list, Record* record) {
    int index = 0;
    while (index < list.GetSize() && list[index] != record)
        ++index;
    if (index >= list.GetSize())
        return nullptr;
    delete list[index];
    list.RemoveAt(index);
    if (index >= list.GetSize())
        index = list.GetUpperBound();
    return index >= 0 ? list[index] : nullptr;
}
