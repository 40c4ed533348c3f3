#pragma once
// The shared data folder's place and access policy, in one place for the
// program and for the setup support library (Prepfold), so that the two can
// never disagree about where the data lives or who may change it.
//
// Place: the common application-data folder ($KV4_DATA_ROOT, else
// "/var/lib"), then the company folder, then the application folder.
//
// Policy: group-shared, never world-writable (modes in FolderModes.h):
//   folders  rwxrwsr-x (setgid: new files and folders take the folder's
//            group whoever creates them)
//   files    rw-rw-r-- with the group of the folder that holds them
// Symbolic links are never followed when a mode is set.

#include <string>
#include <sys/types.h>

#include "platform/FolderModes.h"

constexpr const char* kSharedCompanyFolder = "Veltor KS Corporation";
// The string of the application's title, which is also the last level of the
// data folder.
constexpr unsigned kAppTitleStringId = 57344;

// The common application-data folder without a trailing '/'.
std::string CommonDataRoot();
// root + company folder + application folder ("/" as root gives no "//").
std::string SharedDataFolderUnder(const std::string& root, const std::string& appFolderName);

// Makes one folder level with mode (the umask does not apply); an existing
// folder is left as it is. 1 when path is a folder afterwards.
int CreateSharedFolder(const std::string& path, mode_t mode = kSharedFolderMode);

// Applies the policy to one existing folder or regular file: the exact modes
// above (a sticky folder stays sticky) and, for a file, its folder's group.
// 1 when set; 0 otherwise.
int ApplySharedAccessMode(const char* path);
// Sets a folder's mode exactly (sticky kept); a link is not followed.
int ApplySharedFolderMode(const char* path, mode_t mode);

// Adds bits to the mode of an existing folder or regular file, never taking
// any away and never following a link. 1 when done; 0 for a link, another
// kind of file, or a failed change.
int AddAccessBits(const char* path, mode_t bits);
