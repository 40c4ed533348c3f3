#pragma once
// Access rights of the shared data folder and the library files in it.
//
// Every user of the computer who may run the program must be able to change
// the libraries, but nobody outside that circle may: machine and tool data
// drive a spindle. So the policy is "group-shared", never world-writable:
//   folders  rwxrwsr-x (setgid, so new files and folders take the folder's
//            group whoever creates them)
//   files    rw-rw-r-- with the group of the folder that holds them
// An administrator puts the users who may change the libraries into that
// group. The policy itself lives in platform/SharedAccess.h, which the setup
// support library uses too.

#include <sys/types.h>

#include "platform/FolderModes.h"
#include "platform/SharedAccess.h"

class CSecurityAttr {
public:
    static constexpr mode_t kFolderMode = kSharedFolderMode;
    static constexpr mode_t kScratchFolderMode = ::kScratchFolderMode;  // "Temp"
    static constexpr mode_t kFileMode = kSharedFileMode;

    CSecurityAttr() = default;
    virtual ~CSecurityAttr() = default;

    // Readies the policy; 1 on success (nothing can fail here on this
    // platform, but callers keep testing the result).
    int Build();
    int IsBuilt() const { return m_built; }

    // The policy for a file: mode kFileMode and the group of its folder.
    // 0 when not built, when path is null or names no regular file, or when
    // the group or mode cannot be set.
    int ApplyToFile(const char* path) const;
    // The policy for a folder: mode kFolderMode (or kScratchFolderMode), the
    // group unchanged.
    int ApplyToFolder(const char* path, mode_t mode = kFolderMode) const;

private:
    int m_built = 0;
};
