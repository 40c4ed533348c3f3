#include "libraries/SecurityAttr.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;  // "dir/" names dir itself
    size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Opens path without following a link at its last component: in a
// group-writable folder another user could otherwise plant a link that
// redirects the mode change to a file of theirs or ours.
int OpenNoFollow(const char* path, int extra) {
    return ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | extra);
}

int ApplyFolderMode(int fd, mode_t mode) {
    // Re-applying the policy never takes the sticky bit off the scratch folder.
    struct stat st;
    if (::fstat(fd, &st) == 0 && (st.st_mode & S_ISVTX))
        mode |= S_ISVTX;
    return ::fchmod(fd, mode) == 0 ? 1 : 0;
}

int ApplyModeToFolder(const char* path, mode_t mode) {
    int fd = OpenNoFollow(path, O_DIRECTORY);
    if (fd < 0)
        return 0;
    int result = ApplyFolderMode(fd, mode);
    ::close(fd);
    return result;
}

int ApplyFileMode(int fd, const char* path) {
    int result = 1;
    struct stat folder;
    struct stat file;
    if (::fstat(fd, &file) != 0)
        return 0;
    if (::stat(FolderOf(path).c_str(), &folder) != 0) {
        result = 0;
    } else if (file.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
        result = 0;  // not a member of the folder's group: the mode still applies
    }
    if (::fchmod(fd, CSecurityAttr::kFileMode) != 0)
        result = 0;
    return result;
}

}  // namespace

int ApplySharedAccessMode(const char* path) {
    if (!path || !*path)
        return 0;
    struct stat st;
    if (::lstat(path, &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return ApplyModeToFolder(path, CSecurityAttr::kFolderMode);
    if (!S_ISREG(st.st_mode))
        return 0;
    int fd = OpenNoFollow(path, 0);
    if (fd < 0)
        return 0;
    struct stat opened;
    int result = 0;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
        result = ApplyFileMode(fd, path);
    ::close(fd);
    return result;
}

int CSecurityAttr::Build() {
    m_built = 1;
    return 1;
}

int CSecurityAttr::ApplyToFile(const char* path) const {
    if (!m_built || !path)
        return 0;
    struct stat st;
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
    return ApplyModeToFolder(path, mode);
}
