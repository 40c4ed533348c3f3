/*
 * Keeps a list of paths in newest-first order without duplicates and exchanges it with numbered
 * profile entries. Reading and writing share one numbering, so list index 0 is File1 and index 7
 * is File8.
 */
#include "app/doc/RecentFileList.h"

#include <algorithm>

#include "platform/Profile.h"

namespace {

std::string EntryName(int n) {
    return "File" + std::to_string(n);
}

}  // namespace

void CRecentFileList::Add(const std::string& path) {
    if (path.empty())
        return;
    // Paths are compared exactly: on this system two spellings that differ
    // only in case name two files.
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
    m_paths.insert(m_paths.begin(), path);
    if (m_paths.size() > static_cast<size_t>(kSize))
        m_paths.resize(kSize);
}

void CRecentFileList::Remove(int index) {
    if (index >= 0 && index < GetSize())
        m_paths.erase(m_paths.begin() + index);
}

std::string CRecentFileList::GetPath(int index) const {
    return index >= 0 && index < GetSize() ? m_paths[static_cast<size_t>(index)] : std::string();
}

void CRecentFileList::Read(const CProfile& profile) {
    m_paths.clear();
    for (int n = 1; n <= kSize; ++n) {
        std::string path = profile.GetProfileString(kSection, EntryName(n));
        // Of two equal entries the lower number, the newer one, wins. Skipped entries leave no
        // gap: File1 = a, File2 empty, File3 = b gives a, b.
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void CRecentFileList::Write(CProfile& profile) const {
    for (int n = 1; n <= kSize; ++n) {
        // With three paths File4 to File8 are deleted, or paths dropped from the list would come
        // back at the next Read.
        if (n <= GetSize())
            profile.WriteProfileString(kSection, EntryName(n), m_paths[static_cast<size_t>(n - 1)]);
        else
            profile.DeleteEntry(kSection, EntryName(n));
    }
}
