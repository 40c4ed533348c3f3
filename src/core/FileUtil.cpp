/*
 * Splits and builds paths and finds out where a loaded module lives and which version it exports.
 * The path functions work on the text alone, except CreateFolderPath, which checks the disk and
 * climbs towards the root before making folders on the way back. The module functions ask the
 * dynamic linker, and a null module stands for the running program.
 */
#include "core/FileUtil.h"

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// 1 when path names an existing folder, 0 when nothing is there, -1 when
// something else (a file) is in the way.
int FolderState(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? 1 : -1;
}

std::string ProgramPath() {
    std::vector<char> buffer(PATH_MAX + 1);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink cuts a long path silently and adds no terminator, so a result that fills the
        // buffer may be incomplete. Only a shorter one is accepted; otherwise the buffer doubles
        // and the link is read again.
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string GetFileNamePart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFolderPart(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

int CreateFolderPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return 0;
    // "/x": the folder is the root, which always exists.
    std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    int state = FolderState(folder);
    if (state == 1)
        return 1;
    if (state == -1)
        return 0;
    // Parents come first, as mkdir makes one level only. With "/a/b/c.nc" and nothing below the
    // root, the calls go down to "/a", find "/" there, then make "/a" and after it "/a/b".
    if (!CreateFolderPath(folder))
        return 0;
    if (::mkdir(folder.c_str(), 0777) == 0)
        return 1;
    // Another process may have made it meanwhile.
    return errno == EEXIST && FolderState(folder) == 1 ? 1 : 0;
}

std::string GetModulePath(void* module) {
    if (!module)
        return ProgramPath();
    struct link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return std::string();
    // The program's own entry has an empty name.
    if (!map->l_name || !map->l_name[0])
        return ProgramPath();
    return map->l_name;
}

int GetModuleVersion(void* module, std::uint32_t* majorMinor, std::uint32_t* revision, std::string* text) {
    void* handle = module ? module : ::dlopen(nullptr, RTLD_LAZY);
    if (!handle)
        return 0;
    const auto* record = static_cast<const KV4VersionResource*>(::dlsym(handle, "kv4_version_resource"));
    // This only gives back the reference taken above. The program itself stays loaded, so the
    // record found in it remains valid.
    if (!module)
        ::dlclose(handle);
    if (!record)
        return 0;
    if (majorMinor)
        *majorMinor = record->fileVersionMS;
    if (revision)
        *revision = record->fileVersionLS;
    if (!text)
        return 1;
    if (!record->legalCopyright)
        return 0;
    *text = record->legalCopyright;
    return 1;
}
