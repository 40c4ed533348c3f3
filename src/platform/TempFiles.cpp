#include "platform/TempFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

std::string MakePrivateTempFile(const std::string& dir, const std::string& prefix, const std::string& suffix,
                                int* fd) {
    if (fd)
        *fd = -1;
    if (prefix.find('/') != std::string::npos || suffix.find('/') != std::string::npos)
        return std::string();
    std::string path = FolderPrefix(dir) + prefix + "XXXXXX" + suffix;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    int handle = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (handle < 0)
        return std::string();
    // mkostemps already creates with 0600; make sure a permissive umask
    // setting elsewhere never matters.
    ::fchmod(handle, S_IRUSR | S_IWUSR);
    if (fd)
        *fd = handle;
    else
        ::close(handle);
    return std::string(name.data());
}

std::string MakePrivateTempDir(const std::string& parent, const std::string& prefix) {
    if (prefix.find('/') != std::string::npos)
        return std::string();
    std::string path = FolderPrefix(parent) + prefix + "XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return std::string();
    return std::string(name.data());
}
