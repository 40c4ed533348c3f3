#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SaveTarget.h"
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

void SyncFolder(int folderFd) {
    int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (m_folderFd >= 0) {
        if (!m_tempName.empty())
            ::unlinkat(m_folderFd, m_tempName.c_str(), 0);
        ::close(m_folderFd);
    }
    m_folderFd = -1;
    m_tempName.clear();
    m_tempPath.clear();
}

int CAtomicFile::Open(const std::string& targetPath, unsigned, CFileException* error) {
    Discard();
    m_path = targetPath;
    CSaveTarget target;
    if (!target.Resolve(targetPath)) {
        int err = errno ? errno : EIO;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(err), targetPath, err);
        return 0;
    }
    m_path = target.Path();
    // A hidden name beside the target that still tells what it belongs to;
    // long names are cut so the temporary name stays within the name limit.
    std::string prefix = "." + target.Name().substr(0, 64) + ".";
    int fd = -1;
    errno = 0;
    std::string temp = MakePrivateTempFileIn(target.FolderFd(), prefix, ".tmp", &fd);
    if (temp.empty()) {
        int err = errno ? errno : EIO;
        if (error)
            *error = CFileException(CFileException::OsErrorToException(err), targetPath, err);
        return 0;
    }
    m_fd = fd;
    m_folderFd = target.ReleaseFolderFd();
    m_name = target.Name();
    m_tempName = temp;
    m_tempPath = (target.FolderPath() == "/" ? std::string() : target.FolderPath()) + "/" + temp;
    return 1;
}

int CAtomicFile::Commit(CFileException* error) {
    if (m_fd < 0 || m_tempName.empty()) {
        if (error)
            *error = CFileException(CFileException::invalidFile, m_path);
        return 0;
    }
    int err = 0;
    struct stat st;
    if (::fstatat(m_folderFd, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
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
    // The rename works inside the folder resolved at Open: whatever was put
    // at the name since (a link, another file) is replaced, never followed.
    if (!err && ::renameat(m_folderFd, m_tempName.c_str(), m_folderFd, m_name.c_str()) != 0)
        err = errno;
    if (err) {
        Discard();
        if (error)
            *error = CFileException(CFileException::OsErrorToException(err), m_path, err);
        return 0;
    }
    m_tempName.clear();
    m_tempPath.clear();
    SyncFolder(m_folderFd);
    ::close(m_folderFd);
    m_folderFd = -1;
    return 1;
}

void CAtomicFile::Close() {
    if (m_fd < 0 && m_tempName.empty())
        return;
    CFileException error(CFileException::none, m_path);
    if (!Commit(&error))
        throw error;
}

void CAtomicFile::Abort() {
    Discard();
}
