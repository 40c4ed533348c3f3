/*
 * The search rebuilds the whole name for each number, because a longer suffix leaves less room:
 * "(10)" takes one more byte from the base than "(9)".
 */
#include "project/NumberedName.h"

#include <climits>

std::string NumberedName(const std::string& base, int n, size_t maxBytes) {
    const std::string suffix = "(" + std::to_string(n) + ")";
    // No byte of the base fits here, so the suffix alone fills the limit.
    if (suffix.size() >= maxBytes)
        return suffix.substr(0, maxBytes);
    size_t keep = base.size();
    if (keep + suffix.size() > maxBytes) {
        // Base "Plate" with n 2 and maxBytes 7 keeps 4 bytes: "Plat(2)".
        keep = maxBytes - suffix.size();
        // Back off to the start of the character the cut falls into.
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
    }
    return base.substr(0, keep) + suffix;
}

std::string FirstFreeNumberedName(const std::string& base, size_t maxBytes,
                                  const std::function<bool(const std::string&)>& taken) {
    std::string name;
    for (int n = 2; n < INT_MAX; ++n) {
        name = NumberedName(base, n, maxBytes);
        if (!taken(name))
            break;
    }
    return name;
}
