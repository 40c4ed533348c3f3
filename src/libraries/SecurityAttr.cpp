/*
 * Applies the shared access policy to a single file or folder; until Build has run, both methods
 * return 0.
 */
#include "libraries/SecurityAttr.h"

#include <sys/stat.h>

int CSecurityAttr::Build() {
    m_built = 1;
    return 1;
}

int CSecurityAttr::ApplyToFile(const char* path) const {
    if (!m_built || !path)
        return 0;
    struct stat st;
    // lstat does not follow symbolic links, so a link to a regular file is refused too.
    if (::lstat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return ApplySharedAccessMode(path);
}

int CSecurityAttr::ApplyToFolder(const char* path, mode_t mode) const {
    if (!m_built || !path)
        return 0;
    struct stat st;
    if (::lstat(path, &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return ApplySharedFolderMode(path, mode);
}
