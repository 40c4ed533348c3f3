#include "platform/SharedAccess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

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

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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
    if (::fchmod(fd, kSharedFileMode) != 0)
        result = 0;
    return result;
}

}  // namespace

std::string CommonDataRoot() {
    const char* root = std::getenv("KV4_DATA_ROOT");
    if (root && *root)
        return WithoutTrailingSlash(root);
    return "/var/lib";
}

std::string SharedDataFolderUnder(const std::string& root, const std::string& appFolderName) {
    return (root == "/" ? std::string() : root) + "/" + kSharedCompanyFolder + "/" + appFolderName;
}

int CreateSharedFolder(const std::string& path, mode_t mode) {
    if (IsFolder(path))
        return 1;
    if (::mkdir(path.c_str(), mode & 0777) != 0)
        return errno == EEXIST && IsFolder(path) ? 1 : 0;
    // mkdir applies the umask and drops the setgid bit: set the mode itself.
    ApplySharedFolderMode(path.c_str(), mode);
    return 1;
}

int ApplySharedFolderMode(const char* path, mode_t mode) {
    if (!path)
        return 0;
    int fd = OpenNoFollow(path, O_DIRECTORY);
    if (fd < 0)
        return 0;
    int result = ApplyFolderMode(fd, mode);
    ::close(fd);
    return result;
}

int ApplySharedAccessMode(const char* path) {
    if (!path || !*path)
        return 0;
    struct stat st;
    if (::lstat(path, &st) != 0)
        return 0;
    if (S_ISDIR(st.st_mode))
        return ApplySharedFolderMode(path, kSharedFolderMode);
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

int AddAccessBits(const char* path, mode_t bits) {
    if (!path || !*path)
        return 0;
    int fd = OpenNoFollow(path, 0);
    if (fd < 0)
        return 0;
    struct stat st;
    int result = 0;
    if (::fstat(fd, &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)))
        result = ::fchmod(fd, (st.st_mode & 07777) | bits) == 0 ? 1 : 0;
    ::close(fd);
    return result;
}
