#include "app/doc/RecentFileList.h"

void CRecentFileList::Add(const std::string&) {}
void CRecentFileList::Remove(int) {}
std::string CRecentFileList::GetPath(int) const {
    return {};
}
void CRecentFileList::Read(const CProfile&) {}
void CRecentFileList::Write(CProfile&) const {}
