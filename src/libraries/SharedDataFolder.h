#pragma once
// The data folder that all users of the computer share: libraries, samples,
// templates and temporary files. It lies in the common application-data
// folder ("/var/lib", or $KV4_DATA_ROOT when set), below the company folder
// and the application folder. Only when that folder does not exist and
// cannot be created (an ordinary user on a fresh machine) is the per-user
// data folder ($XDG_DATA_HOME, default ~/.local/share) with the same subpath
// used, so that the program still starts. An existing shared folder is used
// even where this user cannot write it: saves there fail with their messages.
//
// Folders are group-shared (CSecurityAttr); "Temp" is sticky as well.
//
// Library files are written through CreateSharedFile (a temporary file that
// replaces the target only after a complete write) and then given the shared
// access rights with ApplySharedAccess.

#include <string>

#include "libraries/SecurityAttr.h"
#include "platform/File.h"

class CAtomicFile;

class CSharedDataFolder {
public:
    static constexpr const char* kCompanyFolder = kSharedCompanyFolder;
    static constexpr int kSubFolderCount = 5;
    static const char* const kSubFolders[kSubFolderCount];  // "Sample", "Temp", "Lib", "User", "Template"
    static constexpr const char* kScratchFolder = "Temp";
    static constexpr size_t kNameCapacity = 260;  // the application folder name with its terminator

    CSharedDataFolder();

    // Creates (when missing) company folder, application folder and the
    // subfolders, and returns the application folder's path without a
    // trailing '/'. 1 on success; 0 with outPath unchanged when the data
    // folder exists in neither the common nor the per-user location and can
    // be made in neither, or when the name is not a single folder name of
    // fewer than 260 bytes.
    int CreateDataFolder(const char* appFolderName, std::string& outPath);
    const char* GetAppFolderName() const { return m_appFolderName; }

    // Starts writing path: opens the temporary file beside it. 1 on success,
    // 0 when it cannot be created (error, when given, says why).
    static int CreateSharedFile(const char* path, CAtomicFile& file, CFileException* error = nullptr);
    // Gives an existing file the shared access rights; 1 or 0 (not reported).
    static int ApplySharedAccess(const char* path);

    // The locations tried, in order; empty when not known.
    static std::string CommonDataRoot();
    static std::string UserDataRoot();

private:
    int PrepareUnder(const std::string& root, bool createRoot, std::string& outPath) const;

    char m_appFolderName[kNameCapacity];
    CSecurityAttr m_security;
};
