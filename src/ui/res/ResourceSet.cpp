/*
 * Translates a resource set to and from the named files of a language bundle. ParseBundleFiles
 * picks a parser by file name; the parsers split text into lines, then into tab-separated fields,
 * and only then undo escapes, while pictures go through DecodePng. BundleFiles is the reverse path
 * and shares the name, flag and kind tables with the parsers, so a change to a table affects both
 * directions. Faults end in Fail, whose exception discards the half-built set. BundleIdDifferences
 * works on finished sets and compares ids, not contents.
 */
#include "ui/res/ResourceSet.h"

#include <charconv>
#include <set>
#include <vector>

namespace {

const char* const kStrings = "strings.txt";
const char* const kMenus = "menus.txt";
const char* const kCursors = "cursors.txt";
const char* const kVersion = "version.txt";

struct Folder {
    const char* prefix;
    const char* suffix;
};
const Folder kDialogs{"dialogs/", ".txt"};
// Used both to recognise and to build picture names. The prefixes differ, so a name matches at
// most one entry.
const std::pair<PictureKind, Folder> kPictureFolders[] = {
    {PictureKind::Bitmap, {"bitmaps/", ".png"}},
    {PictureKind::Icon, {"icons/", ".png"}},
    {PictureKind::Cursor, {"cursors/", ".png"}},
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw CBundleError(where + ": " + what);
}

// Tab separates fields and newline ends a line, so neither may appear raw inside a text. The
// backslash is doubled so that a text already holding a backslash and an n does not come back as a
// newline.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Must run after the line has been split into fields, or an unescaped tab would count as a
// separator. Raw tabs pass through unchanged, which ParseTable relies on for the cursor table.
std::string Unescape(const std::string& text, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash, so the pair is consumed together and a
        // doubled backslash cannot start another escape.
        if (++i == text.size())
            Fail(where, "a backslash ends the text");
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                Fail(where, std::string("unknown escape \\") + text[i]);
        }
    }
    return out;
}

int IsUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // lead. 0xE2 shifted right by 4 is 0xE, so 0xE2 0x82 0xAC needs two more.
        int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last continuation byte, at i + more, must exist before the loop below reads it.
        if (more < 0 || i + more >= text.size())
            return 0;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return 0;
        i += more + 1;
    }
    return 1;
}

// The lines of a text file: UTF-8, "\n" or "\r\n", the last newline optional.
std::vector<std::string> Lines(const std::string& bytes, const std::string& file) {
    if (!IsUtf8(bytes))
        Fail(file, "not UTF-8 text");
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty input gives no lines, and "a\nb" and "a\nb\n" both give two. A blank line in between
    // is kept as an empty string, so later line numbers stay right and the parsers reject it.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Gives one field more than there are tabs, empty ones included, so callers can check the shape of
// a line by the count alone. An empty line yields one empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        // At the last field tab is npos; the huge count that results is cut by substr to the rest
        // of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// T sets the accepted range: a value too large for it, or a minus sign with an unsigned T, is a
// fault. The pointer test demands that the whole text was used, so "12x" and "12 " fail;
// from_chars itself takes no leading space or plus sign.
template <typename T>
T Number(const std::string& text, const std::string& where) {
    T value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        Fail(where, "\"" + text + "\" is not a number");
    return value;
}

// Callers count lines from 0, messages from 1.
std::string Where(const std::string& file, size_t line) {
    return file + " line " + std::to_string(line + 1);
}

// id <tab> text lines, each id once.
std::map<unsigned, std::string> ParseTable(const std::string& bytes, const std::string& file) {
    std::map<unsigned, std::string> table;
    const std::vector<std::string> lines = Lines(bytes, file);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string where = Where(file, n);
        // Only the first tab splits the line. Further tabs stay in the text, which lets
        // ParseBundleFiles read "id, x, y" of the cursor table as an id with the text "x tab y".
        const size_t tab = lines[n].find('\t');
        if (tab == std::string::npos)
            Fail(where, "no tab after the id");
        const auto id = Number<unsigned>(lines[n].substr(0, tab), where);
        // emplace leaves an existing entry alone and returns false, which is how a repeated id is
        // noticed.
        if (!table.emplace(id, Unescape(lines[n].substr(tab + 1), where)).second)
            Fail(where, "id " + std::to_string(id) + " appears twice");
    }
    return table;
}

// The map is walked in ascending id order, so equal tables give equal bytes.
std::string TableText(const std::map<unsigned, std::string>& table) {
    std::string text;
    for (const auto& entry : table)
        text += std::to_string(entry.first) + "\t" + Escape(entry.second) + "\n";
    return text;
}

// Style bits by name, so that translators read "HIDDEN|DISABLED".
struct Flag {
    unsigned bit;
    const char* name;
};
const Flag kDialogFlags[] = {
    {DS_CAPTION, "CAPTION"}, {DS_SYSMENU, "SYSMENU"}, {DS_VISIBLE, "VISIBLE"}, {DS_CHILD, "CHILD"}};
const Flag kControlFlags[] = {{CS_READONLY, "READONLY"}, {CS_DISABLED, "DISABLED"}, {CS_HIDDEN, "HIDDEN"},
                              {CS_CENTER, "CENTER"},     {CS_RIGHT, "RIGHT"},       {CS_GROUP, "GROUP"},
                              {CS_PUSHLIKE, "PUSHLIKE"}};
// The names are part of the file format: renaming one makes bundles that use the old name fail to
// parse.
const std::pair<ControlKind, const char*> kKinds[] = {
    {ControlKind::Static, "STATIC"},     {ControlKind::Edit, "EDIT"},
    {ControlKind::Button, "BUTTON"},     {ControlKind::DefButton, "DEFBUTTON"},
    {ControlKind::CheckBox, "CHECKBOX"}, {ControlKind::Radio, "RADIO"},
    {ControlKind::GroupBox, "GROUPBOX"}, {ControlKind::ListBox, "LISTBOX"},
    {ControlKind::ComboBox, "COMBOBOX"}, {ControlKind::Progress, "PROGRESS"},
    {ControlKind::Picture, "PICTURE"},   {ControlKind::Frame, "FRAME"},
};

// Names appear in table order, whatever order they were read in: "HIDDEN|DISABLED" is written back
// as "DISABLED|HIDDEN". Bits without a table entry are not written. The dash keeps the field
// visible when there is nothing to name.
template <size_t N>
std::string FlagText(unsigned bits, const Flag (&flags)[N]) {
    std::string text;
    for (const Flag& flag : flags)
        if (bits & flag.bit)
            text += (text.empty() ? "" : "|") + std::string(flag.name);
    return text.empty() ? "-" : text;
}

// The names may come in any order. An empty name is unknown, so an empty field or a trailing bar
// is a fault; no style must be written as "-".
template <size_t N>
unsigned ParseFlags(const std::string& text, const Flag (&flags)[N], const std::string& where) {
    if (text == "-")
        return 0;
    unsigned bits = 0;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        const std::string name = text.substr(start, bar - start);
        bool known = false;
        for (const Flag& flag : flags)
            if (name == flag.name) {
                bits |= flag.bit;
                known = true;
            }
        if (!known)
            Fail(where, "unknown style \"" + name + "\"");
        if (bar == std::string::npos)
            return bits;
        start = bar + 1;
    }
}

// The id in a name of the form prefix<id>suffix; 0 when name is not one.
int IdInName(const std::string& name, const Folder& folder, unsigned* id) {
    const std::string prefix = folder.prefix, suffix = folder.suffix;
    // The length is tested first: it guarantees at least one character between prefix and suffix
    // and keeps the subtraction below from wrapping.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    *id = Number<unsigned>(digits, name);
    // "bitmaps/007.png" parses as 7, which prints as "7" and is refused. Otherwise 7.png and
    // 007.png would both claim picture 7 and one would replace the other.
    if (std::to_string(*id) != digits)  // one name per id: no leading zeros
        Fail(name, "not the plain number of the id");
    return 1;
}

std::string VersionText(const CResourceVersion& version) {
    if (!version.present)
        return std::string();
    const std::uint32_t ms = version.fileVersionMS, ls = version.fileVersionLS;
    return "FileVersion\t" + std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
           std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF) + "\nLegalCopyright\t" +
           Escape(version.legalCopyright) + "\n";
}

// The record counts as present because the file exists. The two kinds of line may come in either
// order; FileVersion is required, while a missing LegalCopyright leaves the text empty.
CResourceVersion ParseVersion(const std::string& bytes) {
    CResourceVersion version;
    version.present = 1;
    bool haveNumber = false;
    const std::vector<std::string> lines = Lines(bytes, kVersion);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string where = Where(kVersion, n);
        const std::vector<std::string> f = Fields(lines[n]);
        if (f.size() == 2 && f[0] == "FileVersion" && !haveNumber) {
            std::vector<unsigned> parts;
            size_t start = 0;
            for (;;) {
                const size_t dot = f[1].find('.', start);
                // Reading as 16 bits limits a part to 65535, so the packing below cannot spill
                // into the neighbouring half.
                parts.push_back(Number<std::uint16_t>(f[1].substr(start, dot - start), where));
                if (dot == std::string::npos)
                    break;
                start = dot + 1;
            }
            if (parts.size() != 4)
                Fail(where, "a file version has four numbers");
            version.fileVersionMS = parts[0] << 16 | parts[1];
            version.fileVersionLS = parts[2] << 16 | parts[3];
            haveNumber = true;
        } else if (f.size() == 2 && f[0] == "LegalCopyright") {
            version.legalCopyright = Unescape(f[1], where);
        } else {
            Fail(where, "expected FileVersion or LegalCopyright once each");
        }
    }
    if (!haveNumber)
        Fail(kVersion, "no FileVersion");
    return version;
}

}  // namespace

std::string EscapeBundleText(const std::string& text) {
    return Escape(text);
}

std::string UnescapeBundleText(const std::string& text, const std::string& where) {
    return Unescape(text, where);
}

// Gives callers outside the file the same names and table that dialog files use for controls.
std::string ControlStyleText(unsigned style) {
    return FlagText(style, kControlFlags);
}

unsigned ParseControlStyle(const std::string& text, const std::string& where) {
    return ParseFlags(text, kControlFlags, where);
}

// Null when the set has no such picture. The set owns the result; the pointer holds until that
// entry is removed or the set goes away.
const CResourcePicture* CResourceSet::FindPicture(PictureKind kind, unsigned id) const {
    auto it = pictures.find({kind, id});
    return it == pictures.end() ? nullptr : &it->second;
}

// The field order must match ParseDialogTemplateText, which reads by position: six fields in the
// first line, nine for each control. The template's id is not written, since the file name carries
// it. Escaping caption and text keeps those counts fixed.
std::string DialogTemplateText(const CDialogTemplate& t) {
    std::string text = "DIALOG\t" + std::to_string(t.captionId) + "\t" + Escape(t.caption) + "\t" +
                       std::to_string(t.cx) + "\t" + std::to_string(t.cy) + "\t" +
                       FlagText(t.style, kDialogFlags) + "\n";
    for (const CDialogControl& c : t.controls) {
        // Stays in use for a kind that kKinds does not list.
        const char* kind = "STATIC";
        for (const auto& k : kKinds)
            if (k.first == c.kind)
                kind = k.second;
        text += std::string(kind) + "\t" + std::to_string(c.id) + "\t" + std::to_string(c.textId) + "\t" +
                Escape(c.text) + "\t" + std::to_string(c.x) + "\t" + std::to_string(c.y) + "\t" +
                std::to_string(c.cx) + "\t" + std::to_string(c.cy) + "\t" + FlagText(c.style, kControlFlags) +
                "\n";
    }
    return text;
}

// The id comes from the caller because the text does not hold it. Controls are appended in file
// order, the order DialogTemplateText writes them in.
CDialogTemplate ParseDialogTemplateText(unsigned id, const std::string& text, const std::string& file) {
    CDialogTemplate t;
    t.id = id;
    const std::vector<std::string> lines = Lines(text, file);
    if (lines.empty())
        Fail(file, "empty template");
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string where = Where(file, n);
        const std::vector<std::string> f = Fields(lines[n]);
        if (n == 0) {
            if (f.size() != 6 || f[0] != "DIALOG")
                Fail(where, "expected DIALOG, caption id, caption, width, height, style");
            t.captionId = Number<unsigned>(f[1], where);
            t.caption = Unescape(f[2], where);
            t.cx = Number<int>(f[3], where);
            t.cy = Number<int>(f[4], where);
            t.style = ParseFlags(f[5], kDialogFlags, where);
            continue;
        }
        // A blank line has a single field, so it fails here too; only the final newline may be
        // followed by nothing.
        if (f.size() != 9)
            Fail(where, "expected kind, id, text id, text, x, y, width, height, style");
        CDialogControl c;
        bool known = false;
        for (const auto& k : kKinds)
            if (f[0] == k.second) {
                c.kind = k.first;
                known = true;
            }
        if (!known)
            Fail(where, "unknown control kind \"" + f[0] + "\"");
        c.id = Number<int>(f[1], where);
        c.textId = Number<unsigned>(f[2], where);
        c.text = Unescape(f[3], where);
        c.x = Number<int>(f[4], where);
        c.y = Number<int>(f[5], where);
        c.cx = Number<int>(f[6], where);
        c.cy = Number<int>(f[7], where);
        c.style = ParseFlags(f[8], kControlFlags, where);
        t.controls.push_back(std::move(c));
    }
    return t;
}

// The files may be any subset: a part without a file stays empty. Exact names are tried before
// folder patterns, and a name that fits neither is a fault. The exception leaves before set is
// returned, so the caller never sees a partial one.
CResourceSet ParseBundleFiles(const std::map<std::string, std::string>& files) {
    CResourceSet set;
    // Hot spots wait here until all pictures are read: the map sorts "cursors.txt" before
    // "cursors/5.png", because '.' comes before '/', so the cursors do not exist yet when their
    // table is parsed.
    std::map<unsigned, std::pair<int, int>> hotSpots;
    for (const auto& file : files) {
        const std::string& name = file.first;
        const std::string& bytes = file.second;
        unsigned id = 0;
        if (name == kStrings) {
            set.strings = ParseTable(bytes, name);
        } else if (name == kMenus) {
            set.menus = ParseTable(bytes, name);
        } else if (name == kVersion) {
            set.version = ParseVersion(bytes);
        } else if (name == kCursors) {
            for (const auto& entry : ParseTable(bytes, name)) {
                // The text of a cursor line still holds the tab between x and y: "5 tab 3 tab 4"
                // arrives as id 5 with two fields, 3 and 4.
                const std::vector<std::string> f = Fields(entry.second);
                const std::string where = name + " id " + std::to_string(entry.first);
                if (f.size() != 2)
                    Fail(where, "expected id, x, y");
                hotSpots[entry.first] = {Number<int>(f[0], where), Number<int>(f[1], where)};
            }
        } else if (IdInName(name, kDialogs, &id)) {
            set.templates[id] = ParseDialogTemplateText(id, bytes, name);
        } else {
            bool picture = false;
            for (const auto& folder : kPictureFolders) {
                if (!IdInName(name, folder.second, &id))
                    continue;
                // Creates the entry and decodes straight into it; if decoding fails, the entry is
                // lost with the whole set.
                CResourcePicture& p = set.pictures[{folder.first, id}];
                if (!DecodePng(bytes, p.image))
                    Fail(name, "not a PNG picture");
                picture = true;
            }
            if (!picture)
                Fail(name, "not a file of a language bundle");
        }
    }
    // A hot spot must name a cursor in the bundle and lie inside its image, so a 32 pixel wide
    // cursor takes x from 0 to 31. A cursor without a line keeps 0, 0.
    for (const auto& spot : hotSpots) {
        auto it = set.pictures.find({PictureKind::Cursor, spot.first});
        if (it == set.pictures.end())
            Fail(kCursors, "hot spot of a missing cursor " + std::to_string(spot.first));
        const CResourceImage& image = it->second.image;
        if (spot.second.first < 0 || spot.second.second < 0 || spot.second.first >= image.width ||
            spot.second.second >= image.height)
            Fail(kCursors, "hot spot outside cursor " + std::to_string(spot.first));
        it->second.hotX = spot.second.first;
        it->second.hotY = spot.second.second;
    }
    return set;
}

// The string table is written even when empty; the other text files appear only when there is
// something to put in them. File names are built from the map keys, not from ids stored in the
// values.
std::map<std::string, std::string> BundleFiles(const CResourceSet& set) {
    std::map<std::string, std::string> files;
    files[kStrings] = TableText(set.strings);
    if (!set.menus.empty())
        files[kMenus] = TableText(set.menus);
    if (set.version.present)
        files[kVersion] = VersionText(set.version);
    for (const auto& t : set.templates)
        files[kDialogs.prefix + std::to_string(t.first) + kDialogs.suffix] = DialogTemplateText(t.second);
    std::string hotSpots;
    for (const auto& p : set.pictures) {
        for (const auto& folder : kPictureFolders)
            if (folder.first == p.first.first)
                files[folder.second.prefix + std::to_string(p.first.second) + folder.second.suffix] =
                    EncodePng(p.second.image);
        // The pictures map sorts by kind and then by id, so these lines come out in ascending
        // cursor id. They are plain numbers and need no escaping.
        if (p.first.first == PictureKind::Cursor)
            hotSpots += std::to_string(p.first.second) + "\t" + std::to_string(p.second.hotX) + "\t" +
                        std::to_string(p.second.hotY) + "\n";
    }
    if (!hotSpots.empty())
        files[kCursors] = hotSpots;
    return files;
}

namespace {
// Two passes, one for each direction: ids of reference that other lacks come first, then ids that
// only other has. name turns a key into the words of the message, since pictures have a pair as
// key and the other maps a plain number.
template <typename Map, typename Name>
void CompareKeys(const Map& reference, const Map& other, Name name, std::vector<std::string>& out) {
    for (const auto& entry : reference)
        if (!other.count(entry.first))
            out.push_back("missing " + name(entry.first));
    for (const auto& entry : other)
        if (!reference.count(entry.first))
            out.push_back("extra " + name(entry.first));
}
}  // namespace

// The report runs through strings, menu texts, dialogs, pictures and the version record, each map
// in key order. Swapping the arguments turns "missing" into "extra". A dialog counts as equal when
// its id exists in both sets, whatever controls it holds.
std::vector<std::string> BundleIdDifferences(const CResourceSet& reference, const CResourceSet& other) {
    std::vector<std::string> out;
    CompareKeys(
        reference.strings, other.strings, [](unsigned id) { return "string " + std::to_string(id); }, out);
    CompareKeys(
        reference.menus, other.menus, [](unsigned id) { return "menu text " + std::to_string(id); }, out);
    CompareKeys(
        reference.templates, other.templates, [](unsigned id) { return "dialog " + std::to_string(id); },
        out);
    CompareKeys(
        reference.pictures, other.pictures,
        [](const std::pair<PictureKind, unsigned>& key) {
            const char* kind = key.first == PictureKind::Bitmap ? "bitmap "
                               : key.first == PictureKind::Icon ? "icon "
                                                                : "cursor ";
            return kind + std::to_string(key.second);
        },
        out);
    // The version record has no id, so its presence is compared instead; two different version
    // numbers are no difference.
    if (reference.version.present != other.version.present)
        out.push_back(other.version.present ? "extra version record" : "missing version record");
    return out;
}
