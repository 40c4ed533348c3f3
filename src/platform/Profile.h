#pragma once
// The profile: the program's settings store in place of the registry. Values
// live in sections ("Machine", "Magazine\StockerState-Stocker3", ...) under
// case-insensitive names, and are kept as an INI file under the user's config
// folder ($KV4_CONFIG_DIR, else $XDG_CONFIG_HOME or ~/.config, then
// "Veltor KS Corporation/Carvenna 4.ini"). Saving writes a temporary file and
// renames it into place. Numbers are written in the C locale. Values keep
// newlines and spaces at either end (they are escaped in the file).
//
// A profile without a path uses DefaultPath(), looked up at each Load and
// Save. Changes stay in memory until Save.

#include <map>
#include <string>
#include <utility>
#include <vector>

class CProfile {
public:
    CProfile() = default;
    explicit CProfile(std::string path) : m_path(std::move(path)) {}

    // The default location described above.
    static std::string DefaultPath();
    // The machine-wide profile the administrator (or the setup) keeps: the
    // first absolute folder of $XDG_CONFIG_DIRS, else "/etc/xdg", then
    // "Veltor KS Corporation/Carvenna 4.ini".
    static std::string MachinePath();

    const std::string& GetPath() const { return m_path; }
    void SetPath(const std::string& path) { m_path = path; }

    // Reads the file; a missing file gives an empty profile and 1; 0 on a read error.
    int Load();
    // Writes the file atomically (temporary file + rename); 0 on failure.
    int Save() const;

    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue = std::string()) const;
    double GetProfileDouble(const std::string& section, const std::string& entry, double defaultValue) const;
    int WriteProfileInt(const std::string& section, const std::string& entry, int value);
    int WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    int WriteProfileDouble(const std::string& section, const std::string& entry, double value);

    int HasEntry(const std::string& section, const std::string& entry) const;
    int DeleteEntry(const std::string& section, const std::string& entry);
    int DeleteSection(const std::string& section);
    std::vector<std::string> GetSections() const;
    std::vector<std::string> GetEntries(const std::string& section) const;

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, std::string, NoCase>;
    std::map<std::string, Section, NoCase> m_sections;
    std::string m_path;
};

// The application's profile (the one the program loads at start-up and saves
// at exit). Tests may replace it; never null.
CProfile& AppProfile();
void SetAppProfile(CProfile* profile);  // not owned; null restores the built-in one
