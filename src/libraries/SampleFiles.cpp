/*
 * Fills an empty sample folder with copies of the shipped files. Each file is read whole, written
 * through an atomic file and then given the shared rights; the first failed copy ends the run with
 * 0.
 */
#include "libraries/SampleFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "libraries/SharedDataFolder.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

int CopyShared(const fs::path& from, const fs::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return 0;
    // Reading everything first means a read error is noticed before the target is created.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return 0;
    CAtomicFile file;
    if (!CSharedDataFolder::CreateSharedFile(to.c_str(), file))
        return 0;
    try {
        file.Write(bytes.data(), bytes.size());
    } catch (const CFileException&) {
        return 0;
    }
    if (!file.Commit())
        return 0;
    // Comes after Commit because the rights are set by path, which must already name a regular
    // file. A failure here does not count as a failed copy.
    CSharedDataFolder::ApplySharedAccess(to.c_str());
    return 1;
}

}  // namespace

int InstallSampleFiles(const std::string& shippedFolder, const std::string& sampleFolder) {
    if (shippedFolder.empty() || sampleFolder.empty())
        return 0;
    std::error_code ec;
    if (!fs::is_directory(shippedFolder, ec) || !fs::is_directory(sampleFolder, ec) ||
        !fs::is_empty(sampleFolder, ec) || ec)
        return 0;
    int copied = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(shippedFolder, ec)) {
        // Subfolders are skipped, not copied.
        if (!entry.is_regular_file(ec))
            continue;
        if (!CopyShared(entry.path(), fs::path(sampleFolder) / entry.path().filename()))
            return 0;
        ++copied;
    }
    // If the shipped folder cannot be listed, the loop does not run and ec makes the result 0.
    return ec ? 0 : copied;
}
