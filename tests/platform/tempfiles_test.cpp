/*
 * Exercises the temporary file and folder helpers on the real file system, each test in a TempDir
 * of its own. Results are judged from outside: mode bits and type through lstat, content through
 * the returned path, refusal by an empty string. The last test steers the default location through
 * TMPDIR, set by a ScopedEnv in a block of its own for each case.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TempFiles.h"
#include "support/TempDir.h"

namespace {

// Uses lstat, so a symbolic link would be seen as a link and fail the type checks. On failure the
// zeroed struct is returned, which is neither a regular file nor a directory.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(TempFiles, FilesArePrivateUniqueAndNamedAsAsked) {
    TempDir dir;
    mode_t mask = ::umask(0);  // even a permissive umask must not open them up
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        std::string path = MakePrivateTempFile(dir.Path() + "/", "$TEMP$", ".V3D");
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.rfind(dir.Path() + "/$TEMP$", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".V3D");
        struct stat st = StatOf(path);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        // Twenty calls with equal arguments: a repeated name would leave the set smaller than 20.
        names.insert(path);
    }
    std::string folder = MakePrivateTempDir(dir.Path(), "work-");
    ::umask(mask);
    EXPECT_EQ(names.size(), 20u);
    ASSERT_FALSE(folder.empty());
    struct stat st = StatOf(folder);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TempFiles, DescriptorIsHandedOverOpenAndCloseOnExec) {
    TempDir dir;
    int fd = -1;
    std::string path = MakePrivateTempFile(dir.Path(), "out", ".prn", &fd);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "G0", 2), 2);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
    EXPECT_EQ(TempDir::Read(path), "G0");
}

TEST(TempFiles, RefusesWhatCannotWork) {
    TempDir dir;
    // Starts at 5, so the -1 expected below must have been written by the failing call.
    int fd = 5;
    EXPECT_EQ(MakePrivateTempFile(dir.File("no/such"), "x", "", &fd), "");
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(MakePrivateTempFile(dir.Path(), "../escape", ""), "");  // a prefix cannot leave the folder
    EXPECT_EQ(MakePrivateTempDir(dir.Path(), "a/b"), "");
    EXPECT_EQ(MakePrivateTempDir(dir.File("no/such"), "x"), "");
}

TEST(TempFiles, SystemTempDirHonoursTmpdir) {
    TempDir dir;
    {
        ScopedEnv tmp("TMPDIR", dir.Path() + "//");
        EXPECT_EQ(SystemTempDir(), dir.Path());
        std::string path = MakePrivateTempFile("", "kv4", ".tmp");
        EXPECT_EQ(path.rfind(dir.Path() + "/kv4", 0), 0u) << path;
    }
    {
        ScopedEnv tmp("TMPDIR", dir.File("not-there"));
        EXPECT_EQ(SystemTempDir(), "/tmp");
    }
    {
        ScopedEnv tmp("TMPDIR");
        EXPECT_EQ(SystemTempDir(), "/tmp");
    }
}

}  // namespace
