/*
 * Turns the tab-separated translation files of a language into a resource set, and regenerates
 * those files when the English texts change. Both directions rest on TranslatableTexts, which
 * gives each replaceable text a string key and a pointer to it inside the set. Building copies the
 * English set, checks each row against the text still in that copy, overwrites it, and applies the
 * optional layout last. Updating goes the other way: it makes fresh rows from the English set,
 * carries over translations that still fit, and writes the files. Faults surface as CBundleError,
 * where possible with file and line.
 */
#include "ui/res/LanguageSources.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include "platform/AtomicFile.h"

const char* const kLayoutFileName = "layout.tsv";

namespace {

// The order in which building and updating go through the files, and so which file's fault is
// reported first. The layout file is not listed because it is optional and is never generated.
const SourceFile kSourceFiles[] = {SourceFile::Strings, SourceFile::Menus, SourceFile::Dialogs};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw CBundleError(where + ": " + what);
}

std::string Where(const std::string& file, int line) {
    return file + " line " + std::to_string(line);
}

// n separators give n + 1 fields, empty ones included, so the result has at least one field even
// for an empty line. In the last round end is npos, and substr cuts the oversized length down to
// the rest of the line.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// The lines of a text file, without their "\n" or "\r\n"; no line after a
// final newline.
std::vector<std::string> TextLines(const std::string& bytes) {
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped. An empty file gives a single
    // empty field and so ends up with no lines, while blank lines in the middle are kept and line
    // numbers stay right.
    std::vector<std::string> lines = Split(bytes, '\n');
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

// Accepts text only when the number uses all of it: "12x", " 12", "+12" and values too large for T
// give 0. After a 0 the value is not to be relied on, since "12x" still stores 12.
template <typename T>
int ParseNumber(const std::string& text, T* value) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <typename T>
T Number(const std::string& text, const std::string& where) {
    T value{};
    if (!ParseNumber(text, &value))
        Fail(where, "\"" + text + "\" is not a number");
    return value;
}

std::string DialogKey(unsigned dialogId, size_t line) {
    return std::to_string(dialogId) + ":" + std::to_string(line);
}

// Splits "<dialog id>:<n>"; 0 when key is not of that form.
int ParseDialogKey(const std::string& key, unsigned* dialogId, size_t* line) {
    // Rebuilding the key and comparing admits one spelling per position: "166:04" parses as 166
    // and 4 but rebuilds as "166:4", so it is refused. Checks for repeated keys can therefore
    // compare plain strings.
    const size_t colon = key.find(':');
    return colon != std::string::npos && ParseNumber(key.substr(0, colon), dialogId) &&
           ParseNumber(key.substr(colon + 1), line) && DialogKey(*dialogId, *line) == key;
}

// The texts a language replaces, by key, each pointing into set (Set is
// CResourceSet or const CResourceSet).
template <typename Set>
auto TranslatableTexts(Set& set, SourceFile file) {
    using Text = std::conditional_t<std::is_const_v<Set>, const std::string, std::string>;
    // The pointers stay valid as long as no entries or controls are added to or removed from set;
    // assigning new text through them is fine.
    std::map<std::string, Text*> texts;
    switch (file) {
        case SourceFile::Strings:
            for (auto& entry : set.strings)
                texts[std::to_string(entry.first)] = &entry.second;
            break;
        case SourceFile::Menus:
            for (auto& entry : set.menus)
                texts[std::to_string(entry.first)] = &entry.second;
            break;
        case SourceFile::Dialogs:
            for (auto& entry : set.templates) {
                auto& t = entry.second;
                // A caption with a captionId, like a control with a textId below, is not held by
                // the template itself and gets no key here. Empty texts get none either, so there
                // is nothing to translate for them.
                if (t.captionId == 0 && !t.caption.empty())
                    texts[DialogKey(entry.first, 0)] = &t.caption;
                for (size_t i = 0; i < t.controls.size(); ++i)
                    if (t.controls[i].textId == 0 && !t.controls[i].text.empty())
                        texts[DialogKey(entry.first, i + 1)] = &t.controls[i].text;
            }
            break;
    }
    return texts;
}

// Numeric keys sort by number, dialog keys by template and line.
std::vector<std::string> KeysInFileOrder(const CResourceSet& english, SourceFile file) {
    // The text map sorts its keys as strings, which puts "1000" before "999". Sorting again by the
    // pair of id and line gives numeric order; line stays 0 for strings and menus.
    std::vector<std::string> keys;
    std::map<std::pair<unsigned, size_t>, std::string> ordered;
    for (const auto& entry : TranslatableTexts(english, file)) {
        unsigned id = 0;
        size_t line = 0;
        if (file == SourceFile::Dialogs)
            ParseDialogKey(entry.first, &id, &line);
        else
            ParseNumber(entry.first, &id);
        ordered[{id, line}] = entry.first;
    }
    for (const auto& entry : ordered)
        keys.push_back(entry.second);
    return keys;
}

// Through exists the caller can tell an absent file from an empty one, as both return an empty
// string. Only a read error after opening throws.
std::string ReadWholeFile(const std::string& path, int* exists) {
    std::ifstream in(path, std::ios::binary);
    *exists = in.is_open() ? 1 : 0;
    if (!in)
        return std::string();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw CBundleError(path + ": cannot be read");
    return bytes.str();
}

// The three steps report failure differently, two by their result and Write by an exception;
// callers see CBundleError for each of them.
void WriteWholeFile(const std::string& path, const std::string& bytes) {
    CAtomicFile file;
    if (!file.Open(path))
        throw CBundleError(path + ": cannot be written");
    try {
        file.Write(bytes.data(), bytes.size());
    } catch (...) {
        throw CBundleError(path + ": cannot be written");
    }
    if (!file.Commit())
        throw CBundleError(path + ": cannot be written");
}

}  // namespace

const char* SourceFileName(SourceFile file) {
    switch (file) {
        case SourceFile::Strings:
            return "strings.tsv";
        case SourceFile::Menus:
            return "menus.tsv";
        case SourceFile::Dialogs:
            break;
    }
    return "dialogs.tsv";
}

CSourceRows EnglishSourceRows(const CResourceSet& english, SourceFile file) {
    CSourceRows rows;
    const auto texts = TranslatableTexts(english, file);
    for (const std::string& key : KeysInFileOrder(english, file)) {
        CSourceRow row;
        row.key = key;
        // at cannot fail here, since the keys were derived from the same set and file kind as the
        // map.
        row.english = *texts.at(key);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Escaping keeps tabs and newlines inside a text from being taken for separators. An untranslated
// row still ends with its second tab, as in "166:4", tab, "OK", tab, because the parser insists on
// three fields.
std::string SourceText(const CSourceRows& rows) {
    std::string text;
    for (const CSourceRow& row : rows)
        text +=
            row.key + "\t" + EscapeBundleText(row.english) + "\t" + EscapeBundleText(row.translation) + "\n";
    return text;
}

// Every line must be a row: a blank line splits into one field and is refused, and comments are
// not recognised as they are in the layout file. Keys are not checked here but in ApplySourceRows.
CSourceRows ParseSourceText(const std::string& bytes, const std::string& file) {
    CSourceRows rows;
    const std::vector<std::string> lines = TextLines(bytes);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string where = Where(file, static_cast<int>(n + 1));
        const std::vector<std::string> f = Split(lines[n], '\t');
        if (f.size() != 3)
            Fail(where, "expected key, English and translation separated by two tabs");
        CSourceRow row;
        row.key = f[0];
        row.english = UnescapeBundleText(f[1], where);
        row.translation = UnescapeBundleText(f[2], where);
        row.line = static_cast<int>(n + 1);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The result has exactly the keys and order of fresh; old rows whose key is gone disappear. If the
// English of a key changed from "Open" to "Open file", its translation comes back empty and has to
// be made anew.
CSourceRows UpdateSourceRows(const CSourceRows& fresh, const CSourceRows& old) {
    std::map<std::string, const CSourceRow*> byKey;
    for (const CSourceRow& row : old)
        byKey.emplace(row.key, &row);
    CSourceRows rows = fresh;
    for (CSourceRow& row : rows) {
        auto it = byKey.find(row.key);
        if (it != byKey.end() && it->second->english == row.english)
            row.translation = it->second->translation;
    }
    return rows;
}

// Works in two passes: all rows are checked and collected first, and only then is set written. The
// English comparison needs the untouched texts, and a throw leaves set as it was. For the same
// reason it can't be run twice for one kind on the same set once texts have changed.
void ApplySourceRows(CResourceSet& set, SourceFile kind, const CSourceRows& rows, const std::string& file,
                     int draft) {
    const auto texts = TranslatableTexts(set, kind);
    std::map<std::string, std::string> translations;
    for (const CSourceRow& row : rows) {
        const std::string where = Where(file, row.line);
        auto it = texts.find(row.key);
        if (it == texts.end())
            Fail(where, "unknown key \"" + row.key + "\"");
        if (*it->second != row.english)
            Fail(where, "the English text of " + row.key + " is now \"" + EscapeBundleText(*it->second) +
                            "\": update the translation");
        if (row.translation.empty() && !draft)
            Fail(where, "no translation of " + row.key);
        if (!translations.emplace(row.key, row.translation).second)
            Fail(where, "key " + row.key + " appears twice");
    }
    // Going through the keys in file order makes the first text without a row the one reported.
    // The error names just the file, since a missing row has no line.
    for (const std::string& key : KeysInFileOrder(set, kind))
        if (!translations.count(key) && !draft)
            Fail(file, "no row for " + key + " \"" + EscapeBundleText(*texts.at(key)) + "\"");
    // Empty translations get this far only in a draft, where skipping them leaves the English text
    // in place.
    for (const auto& entry : translations)
        if (!entry.second.empty())
            *texts.at(entry.first) = entry.second;
}

// Lines take effect one by one, so a throw leaves the earlier ones applied; BuildLanguageSet works
// on its own copy, which is then lost with the exception.
void ApplyLayout(CResourceSet& set, const std::string& bytes, const std::string& file) {
    const std::vector<std::string> lines = TextLines(bytes);
    std::set<std::string> seen;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = Where(file, static_cast<int>(n + 1));
        const std::vector<std::string> f = Split(line, '\t');
        unsigned dialogId = 0;
        size_t index = 0;
        if (!ParseDialogKey(f[0], &dialogId, &index))
            Fail(where, "\"" + f[0] + "\" is not <dialog id>:<line>");
        // The canonical form enforced by ParseDialogKey makes this string comparison enough to
        // catch a second line for the same control or dialog.
        if (!seen.insert(f[0]).second)
            Fail(where, f[0] + " appears twice");
        auto t = set.templates.find(dialogId);
        if (t == set.templates.end())
            Fail(where, "unknown dialog " + std::to_string(dialogId));
        CDialogTemplate& dialog = t->second;
        if (index == 0) {
            const std::vector<std::string> size =
                f.size() == 3 ? Split(f[2], ' ') : std::vector<std::string>();
            if (f[1] != "DIALOG" || size.size() != 2)
                Fail(where, "expected " + f[0] + ", DIALOG and the size \"<w> <h>\"");
            dialog.cx = Number<int>(size[0], where);
            dialog.cy = Number<int>(size[1], where);
            continue;
        }
        if (index > dialog.controls.size())
            Fail(where, "dialog " + std::to_string(dialogId) + " has no line " + std::to_string(index));
        CDialogControl& control = dialog.controls[index - 1];
        if (f.size() != 3 && f.size() != 4)
            Fail(where, "expected key, control id, \"<x> <y> <w> <h>\" or \"=\", and styles");
        // The id is a cross-check on the position: when controls are added or reordered in the
        // template, a stale layout line is reported instead of moving the wrong control.
        if (Number<int>(f[1], where) != control.id)
            Fail(where, "line " + std::to_string(index) + " of dialog " + std::to_string(dialogId) +
                            " is control " + std::to_string(control.id) + ", not " + f[1]);
        if (f[2] != "=") {
            const std::vector<std::string> rect = Split(f[2], ' ');
            if (rect.size() != 4)
                Fail(where, "expected \"<x> <y> <w> <h>\" or \"=\"");
            control.x = Number<int>(rect[0], where);
            control.y = Number<int>(rect[1], where);
            control.cx = Number<int>(rect[2], where);
            control.cy = Number<int>(rect[3], where);
        }
        // The fourth field may be left out, which means the same as "=": the control keeps its
        // English styles.
        if (f.size() == 4 && f[3] != "=")
            control.style = ParseControlStyle(f[3], where);
    }
}

// english itself is never changed. Applying the files one after another into the same copy works
// because each kind compares and replaces only its own texts, so the later ones still find their
// English in place.
CResourceSet BuildLanguageSet(const CResourceSet& english, const std::string& folder, int draft) {
    CResourceSet set = english;
    for (SourceFile file : kSourceFiles) {
        const std::string path = folder + "/" + SourceFileName(file);
        int exists = 0;
        const std::string bytes = ReadWholeFile(path, &exists);
        if (!exists)
            throw CBundleError(path + ": missing");
        ApplySourceRows(set, file, ParseSourceText(bytes, path), path, draft);
    }
    const std::string layout = folder + "/" + kLayoutFileName;
    int exists = 0;
    const std::string bytes = ReadWholeFile(layout, &exists);
    // Layout lines address controls by position and id, not by text, so they can follow the
    // translations.
    if (exists)
        ApplyLayout(set, bytes, layout);
    return set;
}

// mkdir makes only the last folder of the path, so its parent must exist; a path that exists
// already is accepted.
void UpdateLanguageSources(const CResourceSet& english, const std::string& folder) {
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        throw CBundleError(folder + ": cannot be created");
    for (SourceFile file : kSourceFiles) {
        const std::string path = folder + "/" + SourceFileName(file);
        int exists = 0;
        const std::string bytes = ReadWholeFile(path, &exists);
        // An existing file that does not parse throws here, before it could be overwritten, so its
        // translations are not lost. Files handled earlier in the loop stay updated.
        const CSourceRows old = exists ? ParseSourceText(bytes, path) : CSourceRows();
        const std::string text = SourceText(UpdateSourceRows(EnglishSourceRows(english, file), old));
        // An unchanged file is left alone. The comparison is byte for byte, so a file with "\r\n"
        // line ends is rewritten with "\n" even when its rows are the same.
        if (!exists || text != bytes)
            WriteWholeFile(path, text);
    }
}
