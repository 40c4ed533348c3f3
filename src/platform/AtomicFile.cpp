#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TempFiles.h"

namespace {

// The process's umask without changing it (umask() itself is not thread-safe
// to query).
mode_t CurrentUmask() {
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(status);
    }
    return mask & 0777;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A link is followed only when it cannot have been planted by someone else:
// it is our own, or it sits in a folder that others cannot write to. In a
// folder writable by all (the shared data folder) a stranger's link is
// replaced itself, so it can never redirect a save onto another file.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    struct stat folder;
    bool trusted = st.st_uid == ::geteuid() ||
                   (::stat(FolderOf(path).c_str(), &folder) == 0 && !(folder.st_mode & S_IWOTH));
    if (!trusted)
        return path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    return path;  // a dangling link: the save replaces the link
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);  // best effort: some file systems refuse it
    ::close(fd);
}

}  // namespace

CAtomicFile::~CAtomicFile() {
    Discard();
}

void CAtomicFile::Discard() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

int CAtomicFile::Open(const std::string& targetPath, unsigned, CFileException* error) {
    Discard();
    m_path = ResolveTarget(targetPath);
    std::string folder = FolderOf(m_path);
    std::string name = m_path.substr(m_path.rfind('/') == std::string::npos ? 0 : m_path.rfind('/') + 1);
    if (name.empty()) {
        if (error)
            *error = CFileException(CFileException::badPath, targetPath, EISDIR);
        return 0;
    }
    struct stat st;
    if (::stat(m_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (error)
            *error = CFileException(CFileException::accessDenied, targetPath, EISDIR);
        return 0;
    }
    // A hidden name beside the target that still tells what it belongs to;
    // long names are cut so the temporary name stays within the name limit.
    std::string prefix = "." + name.substr(0, 64) + ".";
    int fd = -1;
    errno = 0;
    std::string temp = MakePrivateTempFile(folder, prefix, ".tmp", &fd);
    if (temp.empty()) {
        int err = errno ? errno : EIO;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(err), targetPath, err);
        return 0;
    }
    m_fd = fd;
    m_tempPath = temp;
    return 1;
}

int CAtomicFile::Commit(CFileException* error) {
    if (m_fd < 0 || m_tempPath.empty()) {
        if (error)
            *error = CFileException(CFileException::invalidFile, m_path);
        return 0;
    }
    int err = 0;
    struct stat st;
    if (::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        // Replacing keeps who may read and write the file (a library shared
        // by all users stays shared); the owner can only be kept by root.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            if (::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
                // not permitted: the file becomes the saving user's
            }
        }
        if (::fchmod(m_fd, st.st_mode & 0777) != 0)
            err = errno;
    } else if (::fchmod(m_fd, 0666 & ~CurrentUmask()) != 0) {
        err = errno;
    }
    if (!err && ::fsync(m_fd) != 0 && errno != EINVAL)
        err = errno;
    int fd = m_fd;
    m_fd = -1;
    // close() may report a delayed write error (NFS, quotas): it counts.
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        err = errno;
    if (err) {
        Discard();
        if (error)
            *error = CFileException(CFileException::OsErrorToException(err), m_path, err);
        return 0;
    }
    m_tempPath.clear();
    SyncFolder(FolderOf(m_path));
    return 1;
}

void CAtomicFile::Close() {
    if (m_fd < 0 && m_tempPath.empty())
        return;
    CFileException error(CFileException::none, m_path);
    if (!Commit(&error))
        throw error;
}

void CAtomicFile::Abort() {
    Discard();
}
