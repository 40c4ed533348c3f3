#pragma once
// Safe saving: the data goes to a private temporary file in the target's
// folder, and only a successful Commit renames it over the target. A save
// that fails half-way (full disk, exception, crash, cancel) leaves the
// previous file exactly as it was.
//
//     CAtomicFile file;
//     if (!file.Open(path)) ...
//     CArchive ar(&file, CArchive::store); ... ar.Close();
//     if (!file.Commit()) ...            // destructor alone = abandon
//
// The committed file keeps the permission bits of the file it replaces
// (a new file gets the usual 0666 less the umask). A symbolic link as target
// is followed only as CSaveTarget allows (else Open fails with
// accessDenied): the file it points to is replaced, the link stays.

#include <string>

#include "platform/File.h"

class CAtomicFile : public CFile {
public:
    CAtomicFile() = default;
    ~CAtomicFile() override;  // removes the temporary file unless committed

    // Creates the temporary file for targetPath (flags other than
    // modeReadWrite are ignored: the file is always new and empty).
    // 1 on success; 0 and, when given, *error on failure.
    int Open(const std::string& targetPath, unsigned flags = modeWrite | modeCreate,
             CFileException* error = nullptr) override;

    // Flushes to the disk, closes and renames over the target. 1 on success;
    // 0 (temporary file removed, target untouched) on failure, with *error
    // describing why when given.
    int Commit(CFileException* error = nullptr);

    // Commits; throws CFileException when that fails (so code written for a
    // plain file saves correctly).
    void Close() override;
    // Abandons the save: closes and removes the temporary file.
    void Abort() override;

    // The file that Commit replaces (links resolved), and the temporary file.
    const std::string& GetTargetPath() const { return m_path; }
    const std::string& GetTempPath() const { return m_tempPath; }

private:
    void Discard();

    int m_folderFd = -1;  // the target's folder, held from Open to Commit
    std::string m_name;   // the target's name in it
    std::string m_tempName;
    std::string m_tempPath;
};
