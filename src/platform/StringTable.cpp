/*
 * Answers text lookups by number from an installed map or, while the atomic pointer to it is null,
 * from the array compiled in from kv4_strings.inc. Each lookup loads the pointer once and stays
 * with that map to its end. The map itself is neither copied nor locked, so it must not change
 * while lookups run.
 */
#include "platform/StringTable.h"

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

struct Entry {
    unsigned id;
    const char* text;
};

const Entry kEntries[] = {
#include "kv4_strings.inc"
};

// Atomic so that a worker reading a text never sees a torn pointer.
std::atomic<const std::map<unsigned, std::string>*> g_active{nullptr};

// Scans in array order, so the first of two entries with the same id wins.
const Entry* FindBuiltIn(unsigned id) {
    for (const Entry& e : kEntries)
        if (e.id == id)
            return &e;
    return nullptr;
}

}  // namespace

std::string LoadString(unsigned id) {
    if (const auto* table = g_active.load()) {
        auto it = table->find(id);
        return it == table->end() ? std::string() : it->second;
    }
    return LoadBuiltInString(id);
}

int HasString(unsigned id) {
    if (const auto* table = g_active.load())
        return table->count(id) ? 1 : 0;
    return FindBuiltIn(id) ? 1 : 0;
}

std::string LoadBuiltInString(unsigned id) {
    const Entry* e = FindBuiltIn(id);
    return e ? std::string(e->text) : std::string();
}

std::vector<std::pair<unsigned, std::string>> BuiltInStrings() {
    std::vector<std::pair<unsigned, std::string>> all;
    all.reserve(std::size(kEntries));
    for (const Entry& e : kEntries)
        all.emplace_back(e.id, e.text);
    // Pairs sort by id, then text; duplicate ids are kept.
    std::sort(all.begin(), all.end());
    return all;
}

void SetActiveStringTable(const std::map<unsigned, std::string>* table) {
    g_active.store(table);
}
