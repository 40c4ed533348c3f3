/*
 * Keeps settings as text in nested maps of section, entry and value, and moves them between memory
 * and an INI file. Load parses the whole file into a fresh map and swaps it in, the getters and
 * writers work on that map alone, and Save rebuilds the file from it, so comment lines of a
 * hand-edited file do not survive a Load followed by a Save. Numbers are stored as text and
 * checked when they are read.
 */
#include "platform/Profile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/NumText.h"

// File form: an INI file,
//     [Section]
//     Entry=value
// Names and values are stored as they are except for the bytes that would
// change how the line reads back: '%', control characters (newlines, tabs),
// a space at either end, ']' in section names, '=' and a leading '[', ';' or
// '#' in entry names. Those are written as %HH. Backslashes stay as they are,
// so "Magazine\StockerState-Stocker3" reads naturally in the file. Spaces
// around names and values are not significant when reading, which keeps a
// hand-edited "Entry = value" working.

namespace {

// Folds ASCII letters only and ignores the locale, so map keys sort the same under any setting;
// bytes of UTF-8 sequences pass unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class Kind { section, entry, value };

// Position matters as well as the byte: a space is escaped only where Trim would remove it, and
// '[', ';' or '#' only as the first byte of an entry name, where Load would take the line for a
// header or a comment.
bool NeedsEscape(const std::string& text, size_t i, Kind kind) {
    // Unsigned, since a plain char may be negative for bytes from 0x80 up and would then satisfy
    // the test for control characters.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '%' || c < 0x20 || c == 0x7F)
        return true;
    if (c == ' ' && (i == 0 || i + 1 == text.size()))
        return true;
    if (kind == Kind::section && c == ']')
        return true;
    if (kind == Kind::entry) {
        if (c == '=')
            return true;
        if (i == 0 && (c == '[' || c == ';' || c == '#'))
            return true;
    }
    return false;
}

std::string Encode(const std::string& text, Kind kind) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (NeedsEscape(text, i, kind)) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        } else {
            out += text[i];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text and be valid before anything is consumed: "%41"
        // gives 'A', while "%4" and "%zz" are copied as they stand.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // With the loop's own step this passes the two digits, so decoded bytes are not
            // decoded again: "%2541" gives "%41".
            i += 2;
        } else {
            out += text[i];  // a stray '%' from hand editing stays literal
        }
    }
    return out;
}

// Strips '\r' too, so lines with CRLF endings read the same as plain ones. Load must trim before
// decoding, or an escaped space at either end would be lost.
std::string Trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()))
        if (pw->pw_dir)
            return pw->pw_dir;
    return std::string();
}

// Creates every missing folder of path; new ones are private to the user.
bool MakeFolders(const std::string& path) {
    if (path.empty())
        return false;
    // Starts at 1 so the leading '/' is not taken for an empty name. For "/a/b" it makes "/a",
    // then "/a/b"; the pass at path.size() handles the last part, which has no slash after it.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/')
            continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes back for a plain file of that name, so this last check confirms that path
    // really is a folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The number must fill the whole trimmed text, so "42px" fails. On failure value is left
// unchanged, and GetProfileInt answers with its default.
bool ParseWholeInt(const std::string& text, int& value) {
    std::string t = Trim(text);
    if (t.empty())
        return false;
    size_t used = 0;
    int v = StrToIntC(t.c_str(), &used);
    if (used != t.size())
        return false;
    value = v;
    return true;
}

bool ParseWholeDouble(const std::string& text, double& value) {
    std::string t = Trim(text);
    if (t.empty())
        return false;
    size_t used = 0;
    double v = StrToDoubleC(t.c_str(), &used);
    if (used != t.size())
        return false;
    value = v;
    return true;
}

}  // namespace

// Both maps are ordered by this, so it also decides which names are the same: "Machine" and
// "MACHINE" share one key. A name that is a prefix of another sorts first. It must stay a strict
// ordering, or map lookups break.
bool CProfile::NoCase::operator()(const std::string& a, const std::string& b) const {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(LowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(LowerAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

std::string CProfile::DefaultPath() {
    std::string folder;
    const char* own = std::getenv("KV4_CONFIG_DIR");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (own && *own) {
        folder = own;
    } else if (xdg && xdg[0] == '/') {  // a relative value is invalid and ignored
        folder = xdg;
    } else {
        folder = HomeFolder() + "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/Veltor KS Corporation/Carvenna 4.ini";
}

std::string CProfile::MachinePath() {
    std::string dir = "/etc/xdg";
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
        std::string list = dirs;
        std::string first = list.substr(0, list.find(':'));
        if (!first.empty() && first.front() == '/')
            dir = first;
    }
    return dir + "/Veltor KS Corporation/Carvenna 4.ini";
}

int CProfile::Load() {
    const std::string path = m_path.empty() ? DefaultPath() : m_path;
    std::string text;
    try {
        CFile file;
        CFileException error(CFileException::none, path);
        if (!file.Open(path, CFile::modeRead, &error)) {
            // Only a missing file empties the profile; the other failures here return 0 before
            // m_sections is touched, so the settings in memory survive them.
            if (error.m_cause == CFileException::fileNotFound) {
                m_sections.clear();
                return 1;
            }
            return 0;
        }
        char buffer[4096];
        size_t n;
        while ((n = file.Read(buffer, sizeof buffer)) > 0)
            text.append(buffer, n);
    } catch (const CFileException&) {
        return 0;
    }

    std::map<std::string, Section, NoCase> sections;
    // Points into the map being built; std::map nodes do not move when others are added, so it
    // stays valid. Entries before the first header have no section and are skipped.
    Section* current = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) {
                current = nullptr;  // malformed header: skip its entries rather than misfile them
                continue;
            }
            // A section that appears twice, in whatever letter case, is merged into the first one,
            // and a repeated entry takes the later value.
            current = &sections[Decode(Trim(line.substr(1, close - 1)))];
            continue;
        }
        // The first '=' splits the line, so a value may hold more of them: "a=b=c" is entry "a"
        // with value "b=c".
        size_t equals = line.find('=');
        if (!current || equals == std::string::npos)
            continue;
        (*current)[Decode(Trim(line.substr(0, equals)))] = Decode(Trim(line.substr(equals + 1)));
    }
    m_sections.swap(sections);
    return 1;
}

int CProfile::Save() const {
    const std::string path = m_path.empty() ? DefaultPath() : m_path;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
        return 0;

    std::string text;
    for (const auto& section : m_sections) {
        if (!text.empty())
            text += '\n';
        text += '[' + Encode(section.first, Kind::section) + "]\n";
        for (const auto& entry : section.second)
            text += Encode(entry.first, Kind::entry) + '=' + Encode(entry.second, Kind::value) + '\n';
    }
    try {
        CAtomicFile file;
        if (!file.Open(path))
            return 0;
        file.Write(text.data(), text.size());
        return file.Commit();
    } catch (const CFileException&) {
        return 0;  // the previous file is untouched
    }
}

// A missing section, a missing entry and text that is no whole number all give defaultValue. The
// lookup uses find because operator[] would create what it did not find.
int CProfile::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const {
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return defaultValue;
    auto e = s->second.find(entry);
    if (e == s->second.end())
        return defaultValue;
    int value = 0;
    return ParseWholeInt(e->second, value) ? value : defaultValue;
}

std::string CProfile::GetProfileString(const std::string& section, const std::string& entry,
                                       const std::string& defaultValue) const {
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return defaultValue;
    auto e = s->second.find(entry);
    return e == s->second.end() ? defaultValue : e->second;
}

double CProfile::GetProfileDouble(const std::string& section, const std::string& entry,
                                  double defaultValue) const {
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return defaultValue;
    auto e = s->second.find(entry);
    if (e == s->second.end())
        return defaultValue;
    double value = 0.0;
    return ParseWholeDouble(e->second, value) ? value : defaultValue;
}

int CProfile::WriteProfileInt(const std::string& section, const std::string& entry, int value) {
    return WriteProfileString(section, entry, FormatC("%d", value));
}

int CProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                 const std::string& value) {
    // operator[] keeps the spelling under which a name was first stored.
    m_sections[section][entry] = value;
    return 1;
}

int CProfile::WriteProfileDouble(const std::string& section, const std::string& entry, double value) {
    // 17 significant digits read back to the same double.
    return WriteProfileString(section, entry, FormatC("%.17g", value));
}

int CProfile::HasEntry(const std::string& section, const std::string& entry) const {
    auto s = m_sections.find(section);
    return (s != m_sections.end() && s->second.count(entry)) ? 1 : 0;
}

// Leaves the section in place even when its last entry goes, so GetSections still lists it and
// Save writes a bare header.
int CProfile::DeleteEntry(const std::string& section, const std::string& entry) {
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return 0;
    return s->second.erase(entry) ? 1 : 0;
}

int CProfile::DeleteSection(const std::string& section) {
    return m_sections.erase(section) ? 1 : 0;
}

std::vector<std::string> CProfile::GetSections() const {
    std::vector<std::string> names;
    for (const auto& s : m_sections)
        names.push_back(s.first);
    return names;
}

std::vector<std::string> CProfile::GetEntries(const std::string& section) const {
    std::vector<std::string> names;
    auto s = m_sections.find(section);
    if (s != m_sections.end())
        for (const auto& e : s->second)
            names.push_back(e.first);
    return names;
}

namespace {
CProfile* g_appProfile = nullptr;
}

CProfile& AppProfile() {
    // An empty path means the default location, looked up when loading or
    // saving (so a test's KV4_CONFIG_DIR is honoured).
    static CProfile builtIn;
    return g_appProfile ? *g_appProfile : builtIn;
}

// The pointer is kept as it is, so the profile must outlive its use; install null or another one
// before destroying it.
void SetAppProfile(CProfile* profile) {
    g_appProfile = profile;
}
