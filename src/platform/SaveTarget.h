#pragma once
// Where a save may write. Every file the program saves or creates (libraries,
// projects, backups, cutting-data and simulator files, the settings) is
// reached through CSaveTarget, so one rule decides which symbolic links a
// save follows:
//
//   a link is followed only when it belongs to the saving user or to root
//   and the folder that holds it cannot be written by anyone beyond that
//   folder's owner and group.
//
// The data folder is shared by a group: any member could plant a link there
// that points at a file the saving user may write (a private file, another
// library, a system file when root saves). Such a link, or one in a folder
// everybody may write, refuses the save (EACCES) instead of redirecting it,
// and nothing is written. A link whose target does not exist is never saved
// through either. The rule holds for every link on the way, not only for the
// last name of the path.
//
// The walk holds each folder open while it looks at the next name, so a
// folder swapped for a link half-way cannot lead the save elsewhere: the
// caller gets the final folder as an open descriptor and works inside it.

#include <string>
#include <sys/stat.h>

class CSaveTarget {
public:
    CSaveTarget() = default;
    ~CSaveTarget();
    CSaveTarget(const CSaveTarget&) = delete;
    CSaveTarget& operator=(const CSaveTarget&) = delete;

    // Resolves path as a file to write. 1 on success; 0 with errno set on
    // failure (EACCES for a link the rule refuses or a dangling link,
    // EISDIR when the path names a folder).
    int Resolve(const std::string& path);
    // Resolves path as a folder to create files in; 1, or 0 with errno set.
    int ResolveFolder(const std::string& path);

    // The folder that holds the file (or the folder itself after
    // ResolveFolder), opened for lookups only; -1 before a resolve.
    int FolderFd() const { return m_folderFd; }
    // The folder's path without links, and the file's name in it.
    const std::string& FolderPath() const { return m_folderPath; }
    const std::string& Name() const { return m_name; }
    std::string Path() const;
    // Whether the file existed when it was resolved, and what it was then.
    bool Exists() const { return m_exists; }
    const struct stat& Status() const { return m_status; }

    // Hands the folder descriptor to the caller, who closes it.
    int ReleaseFolderFd();

private:
    int Walk(const std::string& path, bool wantFile);
    void Reset();

    int m_folderFd = -1;
    std::string m_folderPath;
    std::string m_name;
    bool m_exists = false;
    struct stat m_status {};
};

// Opens path for writing under the same rule, as open(2) with oflags (access
// mode, O_CREAT, O_TRUNC, O_APPEND; close-on-exec always): an existing file
// is opened without following a link; a missing one is created exclusively
// with mode 0666 less the umask. The descriptor, or -1 with errno set.
int OpenFileForSave(const std::string& path, int oflags);
