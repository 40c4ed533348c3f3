#pragma once
// The five language bundles the build made, and the English set they are
// made from (exported by the tool the build uses).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/res/LanguageBundle.h"
#include "support/TempDir.h"

struct CLanguage {
    const char* code;  // folder under resources/lang and the build's lang
    const char* name;  // string 102
};

inline const std::vector<CLanguage>& Languages() {
    static const std::vector<CLanguage> languages{
        {"de", "German"}, {"fr", "French"}, {"it", "Italian"}, {"es", "Spanish"}, {"ja", "Japanese"}};
    return languages;
}

// The bundle the build made for code.
inline std::string BuiltBundlePath(const std::string& code) {
    return std::string(KV4_LANG_DIR) + "/" + code + "/kv4.lang";
}

// The built-in English set with every template the program registers.
inline const CResourceSet& ExportedEnglish() {
    static const CResourceSet english = [] {
        TempDir dir;
        const std::string path = dir.File("en.lang");
        if (std::system(("\"" KV4_EXPORT_LANG "\" \"" + path + "\"").c_str()) != 0)
            throw CBundleError("the export tool failed");
        return ReadLanguageBundle(path);
    }();
    return english;
}
