/*
 * Reads and rewrites one dock's size inside the layout text and leaves its other records as they
 * are. The setter and the getter build the same key and leave the search to FindRecord, so what
 * one writes the other finds again.
 */
#include "app/bar/BarState.h"

#include <cstdlib>

namespace {
std::string DockKey(int direction, int layer, int row) {
    return "dock_size(" + std::to_string(direction) + "," + std::to_string(layer) + "," +
           std::to_string(row) + ")=";
}

// The start of the record with key (at the layout's start or after a '|').
size_t FindRecord(const std::string& layout, const std::string& key) {
    size_t at = 0;
    while ((at = layout.find(key, at)) != std::string::npos) {
        // A hit in the middle of a record does not count: in "xdock_size(1,0,0)=50" the character
        // before the key is 'x', so the search goes on behind it.
        if (at == 0 || layout[at - 1] == '|')
            return at;
        at += key.size();
    }
    return std::string::npos;
}
}  // namespace

std::string SetDockSizeInLayout(const std::string& layout, int direction, int layer, int row, int size) {
    const std::string key = DockKey(direction, layer, row);
    const std::string record = key + std::to_string(size);
    const size_t at = FindRecord(layout, key);
    if (at == std::string::npos) {
        std::string out = layout;
        if (!out.empty() && out.back() != '|')
            out += '|';
        return out + record + "|";
    }
    // end is the '|' itself, so the separator survives the replacement.
    const size_t end = layout.find('|', at);
    return layout.substr(0, at) + record + (end == std::string::npos ? std::string() : layout.substr(end));
}

int DockSizeInLayout(const std::string& layout, int direction, int layer, int row) {
    const std::string key = DockKey(direction, layer, row);
    const size_t at = FindRecord(layout, key);
    return at == std::string::npos ? 0 : std::atoi(layout.c_str() + at + key.size());
}
