#include "prepfold/Prepfold.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/SharedAccess.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned IDS_NO_ROOT_PATH = 1;
// Full access of the shared policy, and read and execute for the library
// files that nobody is meant to change.
constexpr mode_t kFullAccessBits = kSharedFileMode;
constexpr mode_t kReadExecuteBits = 0555;
const char* const kProgramFolder = "Program";
const char* const kUninstallLog = "uninst.isu";
const char* const kFolderSection = "Folder";
const char* const kFolderValues[] = {"FileOpen", "Workspace"};

bool EqualNoCase(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Paths are handled whole or not at all: one the system cannot take is
// refused, never cut to fit.
bool Fits(const std::string& path) {
    return !path.empty() && path.size() < PATH_MAX;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

bool IsSameOrInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty())
        return false;
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : std::string();
}

// The entry names of a folder in the file system's order.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return true;
}

std::string DataFolderPath() {
    return SharedDataFolderUnder(CommonDataRoot(), LoadBuiltInString(kAppTitleStringId));
}

// Copies source over target through a temporary file (a failed copy leaves
// target as it was). errno tells why it failed.
bool CopyFile(const std::string& source, const std::string& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return false;
    CAtomicFile out;
    CFileException error(CFileException::none, target);
    bool ok = out.Open(target, CFile::modeWrite | CFile::modeCreate, &error) != 0;
    if (!ok && error.m_osError)
        errno = error.m_osError;
    char buffer[1 << 16];
    try {
        while (ok) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
            } else if (n == 0) {
                break;
            } else {
                out.Write(buffer, static_cast<size_t>(n));
            }
        }
        if (ok && !out.Commit(&error)) {
            ok = false;
            errno = error.m_osError ? error.m_osError : EIO;
        }
    } catch (const CFileException& e) {
        ok = false;
        errno = e.m_osError ? e.m_osError : EIO;
    }
    const int saved = errno;
    ::close(in);
    errno = saved;
    return ok;
}

void ShowCopyError(int code, const std::string& text) {
    MessageRequest request;
    request.text = text + "\n" + std::strerror(code);
    request.type = MB_OK | MB_ICONINFORMATION;
    request.title = "Error";
    ShowMessageRequest(request);
}

class CMover {
public:
    CMover(dev_t device, std::string dataFolder, std::string userFolder)
        : m_device(device), m_dataFolder(std::move(dataFolder)), m_userFolder(std::move(userFolder)) {}

    // Moves the contents of source into target, folder by folder. A folder
    // whose copy failed keeps its remaining files and is not removed.
    void Move(const std::string& source, const std::string& target) {
        std::vector<std::string> names;
        if (!ListFolder(source, names))
            return;
        for (const std::string& name : names) {
            const std::string s = Join(source, name);
            const std::string t = Join(target, name);
            if (!Fits(s) || !Fits(t)) {
                ShowCopyError(ENAMETOOLONG, s + "->" + t);
                m_failed = true;
                return;
            }
            struct stat st;
            // Links are left where they are: following one could move or
            // open files anywhere on the system.
            if (::lstat(s.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_dev != m_device)
                continue;
            if (S_ISDIR(st.st_mode)) {
                if (EqualNoCase(name, kProgramFolder) || IsSameOrInside(RealPath(s), m_dataFolder))
                    continue;
                struct stat made;
                if (!CreateSharedFolder(t) || ::lstat(t.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) {
                    ShowCopyError(errno ? errno : ENOTDIR, s + "->" + t);
                    m_failed = true;
                    continue;
                }
                Move(s, t);
                ::rmdir(s.c_str());  // fails, as meant, while it keeps skipped files
                continue;
            }
            if (!S_ISREG(st.st_mode) || Contains(name, ".exe") || Contains(name, ".chm") ||
                EqualNoCase(name, kUninstallLog))
                continue;
            // The user's own libraries are never replaced by shipped ones.
            struct stat existing;
            if (IsSameOrInside(RealPath(target) + "/" + name, m_userFolder) && ::lstat(t.c_str(), &existing) == 0)
                continue;
            if (!CopyFile(s, t)) {
                ShowCopyError(errno, s + "->" + t);
                m_failed = true;
                return;
            }
            ::unlink(s.c_str());
        }
    }

    bool Failed() const { return m_failed; }

private:
    dev_t m_device;
    std::string m_dataFolder;
    std::string m_userFolder;
    bool m_failed = false;
};

// Replaces root by dataFolder in text wherever root stands for a whole
// folder: followed by '/' or the end. 1 when something was replaced.
bool ReplaceRoot(std::string& text, const std::string& root, const std::string& dataFolder) {
    bool replaced = false;
    size_t at = 0;
    while ((at = text.find(root, at)) != std::string::npos) {
        const size_t end = at + root.size();
        if (end == text.size() || text[end] == '/') {
            text.replace(at, root.size(), dataFolder);
            at += dataFolder.size();
            replaced = true;
        } else {
            at = end;
        }
    }
    return replaced;
}

// The "Folder" values of one profile (hive). 1 unless a changed profile
// could not be written.
int ReplaceFolderValues(const std::string& profilePath, const std::string& root, const std::string& dataFolder) {
    struct stat st;
    if (profilePath.empty() || ::stat(profilePath.c_str(), &st) != 0)
        return 1;  // no profile: nothing points anywhere yet
    CProfile profile(profilePath);
    if (!profile.Load())
        return 1;
    bool changed = false;
    for (const char* name : kFolderValues) {
        if (!profile.HasEntry(kFolderSection, name))
            continue;
        std::string value = profile.GetProfileString(kFolderSection, name);
        if (ReplaceRoot(value, root, dataFolder) && Fits(value)) {
            profile.WriteProfileString(kFolderSection, name, value);
            changed = true;
        }
    }
    return !changed || profile.Save() ? 1 : 0;
}

int GrantTreeAccess(const std::string& folder, dev_t device) {
    std::vector<std::string> names;
    if (!ListFolder(folder, names))
        return 0;
    for (const std::string& name : names) {
        const std::string path = Join(folder, name);
        if (!Fits(path))
            return 0;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return 0;
        // A link planted in the tree must not lend its target our rights.
        if (S_ISLNK(st.st_mode) || st.st_dev != device)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (!AddAccessBits(path.c_str(), kSharedFolderMode) || !GrantTreeAccess(path, device))
                return 0;
        } else if (S_ISREG(st.st_mode)) {
            if (!AddAccessBits(path.c_str(), Contains(name, ".lib") ? kReadExecuteBits : kFullAccessBits))
                return 0;
        }
    }
    return 1;
}

int ModifyAccess(const char* folder) {
    if (!folder || !*folder || !Fits(folder))
        return 0;
    struct stat st;
    if (::lstat(folder, &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return GrantTreeAccess(folder, st.st_dev);
}

}  // namespace

extern "C" unsigned char DoIt(const char* rootPath) {
    try {
        if (!rootPath || !*rootPath) {
            ShowMessage(IDS_NO_ROOT_PATH, MB_OK | MB_ICONSTOP);
            return 0;
        }
        std::string root = rootPath;
        if (!Fits(root))
            return 0;
        if (root.size() > 1 && root.back() == '/')
            root.pop_back();
        struct stat rootStat;
        const std::string realRoot = RealPath(root);
        if (realRoot.empty() || ::lstat(realRoot.c_str(), &rootStat) != 0 || !S_ISDIR(rootStat.st_mode))
            return 0;
        const std::string dataFolder = DataFolderPath();
        const std::string realData = RealPath(dataFolder);
        // Whole systems, home folders and the data itself are no installation folders.
        if (realRoot == "/" || realRoot == RealPath(HomeFolder()) ||
            IsSameOrInside(realRoot, realData.empty() ? dataFolder : realData))
            return 0;

        const std::string company = dataFolder.substr(0, dataFolder.rfind('/'));
        if (!Fits(dataFolder) || !CreateSharedFolder(company) || !CreateSharedFolder(dataFolder))
            return 0;
        const std::string data = RealPath(dataFolder);
        if (data.empty())
            return 0;

        CMover mover(rootStat.st_dev, data, Join(data, "User"));
        mover.Move(realRoot, data);
        ReplaceFolderValues(CProfile::MachinePath(), root, dataFolder);
        ReplaceFolderValues(CProfile::DefaultPath(), root, dataFolder);
        ModifyAccess(data.c_str());
        return mover.Failed() ? 0 : 1;
    } catch (...) {
        return 0;
    }
}

extern "C" unsigned char ModifyAccessPermission(const char* folder) {
    try {
        return ModifyAccess(folder) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
