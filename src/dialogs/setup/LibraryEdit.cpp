/*
 * Edits lists of record pointers in place; the member pointer chooses which name is compared, and
 * null entries are skipped.
 */
#include "dialogs/setup/LibraryEdit.h"

void RemoveCutParams(CCutParamLibArray& list, std::string CCutParamLib::*field, const std::string& name) {
    // Goes backwards because RemoveAt shifts the later records down, and a forward loop would skip
    // one.
    for (int i = list.GetUpperBound(); i >= 0; --i)
        if (list[i] && list[i]->*field == name) {
            delete list[i];
            list.RemoveAt(i);
        }
}

void RenameInCutParams(CCutParamLibArray& list, std::string CCutParamLib::*field, const std::string& from,
                       const std::string& to) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] && list[i]->*field == from)
            list[i]->*field = to;
}
