#include "libraries/SharedDataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

const char* const CSharedDataFolder::kSubFolders[kSubFolderCount] = {"Sample", "Temp", "Lib", "User",
                                                                     "Template"};

namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates a folder with the shared rights (mode); an existing folder is left
// as it is (its rights were chosen by whoever made it).
bool EnsureSharedFolder(const std::string& path, mode_t mode = CSecurityAttr::kFolderMode) {
    return CreateSharedFolder(path, mode) != 0;
}

// Creates the missing levels of a per-user base folder, private to the user.
bool EnsurePrivateFolders(const std::string& path) {
    if (IsFolder(path))
        return true;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !EnsurePrivateFolders(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path));
}

// A single, ordinary folder name: it may not lead out of the company folder.
bool IsPlainFolderName(const char* name) {
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

}  // namespace

CSharedDataFolder::CSharedDataFolder() {
    std::memset(m_appFolderName, 0, sizeof m_appFolderName);
}

std::string CSharedDataFolder::CommonDataRoot() {
    return ::CommonDataRoot();
}

std::string CSharedDataFolder::UserDataRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return WithoutTrailingSlash(data);  // relative values are invalid
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] == '/') {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid())) {
        if (pw->pw_dir && pw->pw_dir[0] == '/')
            base = pw->pw_dir;
    }
    if (base.empty())
        return std::string();
    return WithoutTrailingSlash(base) + "/.local/share";
}

int CSharedDataFolder::CreateDataFolder(const char* appFolderName, std::string& outPath) {
    if (!appFolderName)
        return 0;
    size_t length = ::strnlen(appFolderName, kNameCapacity);
    if (length >= kNameCapacity)
        return 0;
    std::memset(m_appFolderName, 0, sizeof m_appFolderName);
    std::memcpy(m_appFolderName, appFolderName, length);
    if (!IsPlainFolderName(m_appFolderName))
        return 0;
    if (!m_security.Build())
        return 0;

    std::string path;
    std::string common = CommonDataRoot();
    if (PrepareUnder(common, false, path)) {
        outPath = path;
        return 1;
    }
    std::string user = UserDataRoot();
    if (!user.empty() && user != common && PrepareUnder(user, true, path)) {
        outPath = path;
        return 1;
    }
    return 0;
}

int CSharedDataFolder::PrepareUnder(const std::string& root, bool createRoot, std::string& outPath) const {
    if (root.empty())
        return 0;
    if (createRoot ? !EnsurePrivateFolders(root) : !IsFolder(root))
        return 0;
    // Only a data folder that is missing and cannot be made is given up. One
    // that exists is the shop's, even where this user may only read it: its
    // libraries load, and its saves fail with their own messages. An empty
    // private copy instead would hide the shop's tools and cutting data
    // without a word.
    if (!m_security.IsBuilt())
        return 0;
    std::string app = SharedDataFolderUnder(root, m_appFolderName);
    std::string company = app.substr(0, app.rfind('/'));
    if (!EnsureSharedFolder(company) || !EnsureSharedFolder(app))
        return 0;
    for (const char* sub : kSubFolders) {
        // A subfolder this user cannot make stays missing: what goes there
        // fails when it is saved, and says so.
        const bool scratch = std::strcmp(sub, kScratchFolder) == 0;
        EnsureSharedFolder(app + "/" + sub, scratch ? CSecurityAttr::kScratchFolderMode : CSecurityAttr::kFolderMode);
    }
    outPath = app;
    return 1;
}

int CSharedDataFolder::CreateSharedFile(const char* path, CAtomicFile& file, CFileException* error) {
    if (!path || !*path)
        return 0;
    return file.Open(path, CFile::modeWrite | CFile::modeCreate, error);
}

int CSharedDataFolder::ApplySharedAccess(const char* path) {
    static const CSecurityAttr security = [] {
        CSecurityAttr built;
        built.Build();
        return built;
    }();
    return security.ApplyToFile(path);
}
