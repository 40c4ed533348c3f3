#include "platform/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

const Entry kEntries[] = {
#include "kv4_strings.inc"
};

const Entry* Find(unsigned id) {
    for (const Entry& e : kEntries)
        if (e.id == id) return &e;
    return nullptr;
}

}  // namespace

std::string LoadString(unsigned id) {
    const Entry* e = Find(id);
    return e ? std::string(e->text) : std::string();
}

int HasString(unsigned id) { return Find(id) ? 1 : 0; }
