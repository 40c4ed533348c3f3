/*
 * Runs saves through CAtomicFile in temporary folders and checks what lies on disk before and
 * after the commit. Open starts a temporary file beside the target, Write or a CArchive fills it,
 * and Commit or Close moves it into the target's place. Abort, or destruction without a commit,
 * discards it and leaves the old file alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

// Sorted because directory_iterator promises no order. Hidden names are listed too, so a leftover
// temporary file shows up whatever it is called.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// stat follows links, so a link reports the mode of its target. The mask drops the file type,
// set-id and sticky bits.
mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Closing the archive flushes its buffer but leaves the file open, since the caller still has to
// commit it. A commit before that flush would miss the buffered bytes.
void SaveThroughArchive(CAtomicFile& file, const std::string& text) {
    CArchive ar(&file, CArchive::store);
    ar << text << int32_t(7);
    ar.Close();
}

TEST(AtomicFile, CommitReplacesTheTargetAndLeavesNothingBehind) {
    TempDir dir;
    const std::string target = dir.Write("lib.tol", "old contents");
    CAtomicFile file;
    ASSERT_EQ(file.Open(target), 1);
    EXPECT_EQ(ModeOf(file.GetTempPath()), 0600u);  // private while being written
    EXPECT_EQ(std::filesystem::path(file.GetTempPath()).parent_path(), std::filesystem::path(dir.Path()));
    SaveThroughArchive(file, "new");
    EXPECT_EQ(TempDir::Read(target), "old contents");  // nothing visible before the commit
    ASSERT_EQ(file.Commit(), 1);
    // One length byte, three characters and a four-byte little-endian 7 make 8 bytes. The explicit
    // length is needed because the literal contains NULs.
    EXPECT_EQ(TempDir::Read(target), std::string("\x03new\x07\0\0\0", 8));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"lib.tol"});
}

TEST(AtomicFile, AnAbandonedOrFailingSaveKeepsThePreviousFile) {
    TempDir dir;
    const std::string target = dir.Write("project.kvs", "previous");
    // An exception half-way through a save.
    try {
        // Declared inside the try block so that unwinding destroys it before the target is read
        // again.
        CAtomicFile file;
        ASSERT_EQ(file.Open(target), 1);
        file.Write("partial", 7);
        throw std::runtime_error("save failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TempDir::Read(target), "previous");
    // An explicit abort.
    {
        CAtomicFile file;
        ASSERT_EQ(file.Open(target), 1);
        file.Write("partial", 7);
        file.Abort();
        EXPECT_EQ(file.Commit(), 0);  // nothing left to commit
    }
    EXPECT_EQ(TempDir::Read(target), "previous");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"project.kvs"});
}

TEST(AtomicFile, FailuresAreReportedWithTheirCause) {
    TempDir dir;
    CAtomicFile file;
    CFileException error(CFileException::none, "");
    EXPECT_EQ(file.Open(dir.File("missing/x.kvs"), CFile::modeWrite | CFile::modeCreate, &error), 0);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(file.Open(dir.Path(), CFile::modeWrite | CFile::modeCreate, &error), 0);
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    // The rename fails when the target turned into a folder meanwhile: the
    // temporary file goes, Commit answers 0 and Close throws.
    const std::string target = dir.File("turns-into-folder");
    // Open has to come before the folder is created, because it refuses a path that is already a
    // folder. The same object is usable again after two failed opens.
    ASSERT_EQ(file.Open(target), 1);
    file.Write("x", 1);
    ASSERT_TRUE(std::filesystem::create_directory(target));
    dir.Write("turns-into-folder/keep", "k");
    EXPECT_EQ(file.Commit(&error), 0);
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"turns-into-folder"});

    CAtomicFile closing;
    const std::string second = dir.File("second");
    ASSERT_EQ(closing.Open(second), 1);
    ASSERT_TRUE(std::filesystem::create_directory(second));
    dir.Write("second/keep", "k");
    EXPECT_THROW(closing.Close(), CFileException);
    EXPECT_EQ(TempDir::Read(second + "/keep"), "k");
}

TEST(AtomicFile, CloseCommitsLikeAPlainFile) {
    TempDir dir;
    CAtomicFile file;
    ASSERT_EQ(file.Open(dir.File("a.mtl")), 1);
    file.Write("abc", 3);
    file.Close();
    file.Close();  // a second close does nothing
    EXPECT_EQ(TempDir::Read(dir.File("a.mtl")), "abc");
}

TEST(AtomicFile, ReplacingKeepsPermissionsAndFollowsLinks) {
    TempDir dir;
    // A library shared with all users stays shared after a save.
    const std::string shared = dir.Write("shared.cpm", "1");
    // Set explicitly because the umask narrows the mode of new files. With two different modes, a
    // save that applied one fixed mode would fail for at least one file.
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    const std::string own = dir.Write("own.cpm", "1");
    ASSERT_EQ(::chmod(own.c_str(), 0640), 0);
    for (const std::string& path : {shared, own}) {
        mode_t before = ModeOf(path);
        CAtomicFile file;
        ASSERT_EQ(file.Open(path), 1);
        file.Write("2", 1);
        ASSERT_EQ(file.Commit(), 1);
        EXPECT_EQ(ModeOf(path), before) << path;
    }

    // A new file gets the ordinary mode: 0666 less the umask.
    mode_t mask = ::umask(022);
    {
        CAtomicFile file;
        ASSERT_EQ(file.Open(dir.File("new.mop")), 1);
        ASSERT_EQ(file.Commit(), 1);
    }
    ::umask(mask);
    // The 0600 of the temporary file must not survive the commit: 0666 without the bits of 022 is
    // 0644.
    EXPECT_EQ(ModeOf(dir.File("new.mop")), 0644u);

    // Saving through the saver's own link replaces the file it points to;
    // the link stays. (Which links a save follows: savetarget_test.)
    ASSERT_EQ(::symlink("own.cpm", dir.File("link.cpm").c_str()), 0);
    CAtomicFile file;
    ASSERT_EQ(file.Open(dir.File("link.cpm")), 1);
    file.Write("3", 1);
    ASSERT_EQ(file.Commit(), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.cpm")));
    // The loop above left "2" here, so "3" can only have come through the link.
    EXPECT_EQ(TempDir::Read(own), "3");
}

}  // namespace
