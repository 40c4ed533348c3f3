#include "dialogs/setup/LibraryNames.h"

#include "dialogs/setup/LibraryDialogIds.h"
#include "platform/NumText.h"

unsigned CheckLibraryName(const std::string& name) {
    if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return IDS_BAD_NAME_CHARS;
    if (name.size() > kMaxLibraryName)
        return IDS_NAME_TOO_LONG;
    return 0;
}

std::string NewLibraryName(const std::string& base, const std::function<bool(const std::string&)>& taken) {
    for (int n = 1;; ++n) {
        const std::string name = FormatC("%s -%d", base.c_str(), n);
        if (!taken(name))
            return name;
    }
}

std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max)
        return text;
    size_t end = max;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string CopyLibraryName(const std::string& prefix, const std::string& name,
                            const std::function<bool(const std::string&)>& taken) {
    std::string full = prefix + name;
    std::string candidate = CutUtf8(full, kMaxLibraryName);
    // Once the prefixes alone fill the field every candidate is the same:
    // number the rest instead of looping for ever.
    while (taken(candidate)) {
        full = prefix + full;
        const std::string next = CutUtf8(full, kMaxLibraryName);
        if (next == candidate) {
            // The base gives way to the number, however many digits it has.
            for (int n = 1;; ++n) {
                const std::string suffix = FormatC(" -%d", n);
                const std::string numbered = CutUtf8(prefix + name, kMaxLibraryName - suffix.size()) + suffix;
                if (!taken(numbered))
                    return numbered;
            }
        }
        candidate = next;
    }
    return candidate;
}
