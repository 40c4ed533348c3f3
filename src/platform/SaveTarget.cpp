#include "platform/SaveTarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links as the kernel follows in one lookup before it gives up.
constexpr int kMaxLinks = 40;

std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string path;
    for (const std::string& part : parts)
        path += "/" + part;
    return path.empty() ? "/" : path;
}

// Only a link nobody else can have planted is followed: the saving user's or
// root's own, in a folder that outsiders of its group cannot write to.
bool MayFollow(const struct stat& link, int folderFd) {
    if (link.st_uid != ::geteuid() && link.st_uid != 0)
        return false;
    struct stat folder;
    return ::fstat(folderFd, &folder) == 0 && !(folder.st_mode & S_IWOTH);
}

int OpenFolderAt(int folderFd, const char* name) {
    return ::openat(folderFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string ReadLink(int folderFd, const std::string& name) {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t length = ::readlinkat(folderFd, name.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) >= buffer.size()) {
        errno = ENAMETOOLONG;
        return std::string();
    }
    if (length == 0)
        errno = ENOENT;
    return std::string(buffer.data(), static_cast<size_t>(length));
}

// Closes a descriptor on every way out of the walk unless released.
class CFdGuard {
public:
    explicit CFdGuard(int fd = -1) : m_fd(fd) {}
    ~CFdGuard() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFdGuard(const CFdGuard&) = delete;
    CFdGuard& operator=(const CFdGuard&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

}  // namespace

CSaveTarget::~CSaveTarget() {
    Reset();
}

void CSaveTarget::Reset() {
    if (m_folderFd >= 0)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_folderPath.clear();
    m_name.clear();
    m_exists = false;
    m_status = {};
}

int CSaveTarget::ReleaseFolderFd() {
    int fd = m_folderFd;
    m_folderFd = -1;
    return fd;
}

std::string CSaveTarget::Path() const {
    if (m_name.empty())
        return m_folderPath;
    return (m_folderPath == "/" ? std::string() : m_folderPath) + "/" + m_name;
}

int CSaveTarget::Resolve(const std::string& path) {
    return Walk(path, true);
}

int CSaveTarget::ResolveFolder(const std::string& path) {
    return Walk(path, false);
}

int CSaveTarget::Walk(const std::string& path, bool wantFile) {
    Reset();
    if (path.empty()) {
        errno = ENOENT;
        return 0;
    }
    // The walk starts at "/" or the working folder and keeps the physical
    // path it went down, so ".." and the path reported are those of real
    // folders, never of the links met on the way.
    std::vector<std::string> where;
    CFdGuard folder;
    if (path[0] == '/') {
        folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    } else {
        folder.Reset(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (char* cwd = ::getcwd(nullptr, 0)) {
            for (const std::string& part : Components(cwd))
                where.push_back(part);
            std::free(cwd);
        }
    }
    if (folder.Get() < 0)
        return 0;

    std::deque<std::string> pending = Components(path);
    // A trailing "/" or "." names a folder, never a file.
    const bool namesFolder = path.back() == '/' || path == "." ||
                             (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0);
    int links = 0;
    bool lastFromLink = false;  // the final name came out of a link
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        const bool last = pending.empty();
        if (name == "..") {
            int parent = ::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (parent < 0)
                return 0;
            folder.Reset(parent);
            if (!where.empty())
                where.pop_back();
            continue;
        }
        struct stat st;
        if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last && wantFile && !namesFolder) {
                if (lastFromLink) {
                    errno = EACCES;  // never create a file through a dangling link
                    return 0;
                }
                m_name = name;
                break;
            }
            return 0;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return 0;
            }
            if (!MayFollow(st, folder.Get())) {
                errno = EACCES;
                return 0;
            }
            const std::string target = ReadLink(folder.Get(), name);
            if (target.empty())
                return 0;
            if (target[0] == '/') {
                folder.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (folder.Get() < 0)
                    return 0;
                where.clear();
            }
            std::deque<std::string> parts = Components(target);
            pending.insert(pending.begin(), parts.begin(), parts.end());
            if (last)
                lastFromLink = true;
            continue;
        }
        if (last && wantFile && !namesFolder) {
            if (S_ISDIR(st.st_mode)) {
                errno = EISDIR;
                return 0;
            }
            m_name = name;
            m_exists = true;
            m_status = st;
            break;
        }
        if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return 0;
        }
        int next = OpenFolderAt(folder.Get(), name.c_str());
        if (next < 0)
            return 0;
        folder.Reset(next);
        // Swapped between the look and the open: refuse rather than guess.
        struct stat opened;
        if (::fstat(folder.Get(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
            errno = EACCES;
            return 0;
        }
        where.push_back(name);
    }
    if (wantFile && m_name.empty()) {
        errno = EISDIR;
        return 0;
    }
    m_folderFd = folder.Release();
    m_folderPath = Joined(where);
    return 1;
}

int OpenFileForSave(const std::string& path, int oflags) {
    CSaveTarget target;
    if (!target.Resolve(path))
        return -1;
    int flags = (oflags & (O_ACCMODE | O_APPEND)) | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    if (target.Exists()) {
        // Truncated only once it is known to be the file that was looked at.
        fd = ::openat(target.FolderFd(), target.Name().c_str(), flags);
        if (fd < 0)
            return -1;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_dev != target.Status().st_dev ||
            st.st_ino != target.Status().st_ino) {
            ::close(fd);
            errno = EACCES;  // replaced between the look and the open
            return -1;
        }
        if ((oflags & O_TRUNC) && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
            int err = errno;
            ::close(fd);
            errno = err;
            return -1;
        }
    } else if (oflags & O_CREAT) {
        fd = ::openat(target.FolderFd(), target.Name().c_str(), flags | O_CREAT | O_EXCL, 0666);
    } else {
        errno = ENOENT;
    }
    return fd;
}
