#pragma once
// The recent-file list of the File menu: at most eight paths, the newest
// first, kept in the profile's section "Recent File List" as File1..File8.

#include <string>
#include <vector>

class CProfile;

class CRecentFileList {
public:
    static constexpr int kSize = 8;
    static constexpr const char* kSection = "Recent File List";

    // Puts path first; an equal entry further down is removed and the
    // ninth falls off. An empty path changes nothing.
    void Add(const std::string& path);
    // Removes the entry at index (0 the newest); out of range changes nothing.
    void Remove(int index);
    int GetSize() const { return static_cast<int>(m_paths.size()); }
    // The entry at index; empty out of range.
    std::string GetPath(int index) const;
    const std::vector<std::string>& GetPaths() const { return m_paths; }

    // Reads File1..File8 (empty and missing entries skipped).
    void Read(const CProfile& profile);
    // Writes File1..FileN and deletes the entries past the list's end.
    void Write(CProfile& profile) const;

private:
    std::vector<std::string> m_paths;
};
