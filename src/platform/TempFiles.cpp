/*
 * Creates files and folders under random names that nothing else holds yet. MakePrivateTempFile
 * resolves the folder through CSaveTarget and passes its descriptor to MakePrivateTempFileIn,
 * which creates the file relative to it, so the folder's path is not looked up again in between.
 * MakePrivateTempDir works from a path and leaves the naming to mkdtemp.
 */
#include "platform/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/SaveTarget.h"

namespace {

std::string FolderPrefix(const std::string& dir) {
    std::string folder = dir.empty() ? SystemTempDir() : dir;
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

std::string SystemTempDir() {
    const char* env = std::getenv("TMPDIR");
    std::string dir = env ? env : "";
    struct stat st;
    if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        dir = "/tmp";
    // The size test keeps the root: "/var/tmp//" becomes "/var/tmp", but "/" stays.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string MakePrivateTempFile(const std::string& dir, const std::string& prefix, const std::string& suffix,
                                int* fd) {
    if (fd)
        *fd = -1;
    CSaveTarget folder;
    if (!folder.ResolveFolder(dir.empty() ? SystemTempDir() : dir))
        return std::string();
    std::string name = MakePrivateTempFileIn(folder.FolderFd(), prefix, suffix, fd);
    if (name.empty())
        return std::string();
    return FolderPrefix(folder.FolderPath()) + name;
}

std::string MakePrivateTempFileIn(int folderFd, const std::string& prefix, const std::string& suffix,
                                  int* fd) {
    // Set before anything can fail, so a failed call leaves -1 here.
    if (fd)
        *fd = -1;
    // A '/' would let the name lead out of folderFd's folder.
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos) {
        errno = EINVAL;
        return std::string();
    }
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            errno = EIO;
            return std::string();
        }
        std::string name = prefix;
        // The - 1 leaves out the terminating null, giving 62 letters: byte 200 gives 200 % 62 =
        // 14, 'o'.
        for (unsigned char r : random)
            name += kLetters[r % (sizeof kLetters - 1)];
        name += suffix;
        // Exclusive and never through a link: the name is ours or the
        // attempt fails.
        int handle = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (handle < 0) {
            // Only a taken name is worth another draw; other errors end the loop with openat's
            // errno for the caller.
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        // A permissive umask setting elsewhere never matters.
        ::fchmod(handle, S_IRUSR | S_IWUSR);
        if (fd)
            *fd = handle;
        else
            ::close(handle);
        return name;
    }
    errno = EEXIST;
    return std::string();
}

std::string MakePrivateTempDir(const std::string& parent, const std::string& prefix) {
    if (prefix.find('/') != std::string::npos)
        return std::string();
    std::string path = FolderPrefix(parent) + prefix + "XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return std::string();
    return std::string(name.data());
}
