#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libraries/SecurityAttr.h"
#include "libraries/SharedDataFolder.h"
#include "libraries/ToolLib.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

gid_t GroupOf(const std::string& path) {
    struct stat st;
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_gid;
}

const char* const kApp = "Carvenna 4";

}  // namespace

TEST(SharedDataFolder, CreatesGroupSharedFolders) {
    TempDir root;
    ScopedEnv dataRoot("KV4_DATA_ROOT", root.Path() + "/");
    CSharedDataFolder folder;
    std::string out;
    ASSERT_EQ(folder.CreateDataFolder(kApp, out), 1);
    const std::string company = root.Path() + "/Veltor KS Corporation";
    EXPECT_EQ(out, company + "/Carvenna 4");
    EXPECT_STREQ(folder.GetAppFolderName(), kApp);
    for (const std::string& path :
         {company, out, out + "/Sample", out + "/Temp", out + "/Lib", out + "/User", out + "/Template"}) {
        EXPECT_EQ(ModeOf(path), 02775u) << path;  // setgid, group-writable, never world-writable
    }

    // Existing folders are taken as they are.
    ASSERT_EQ(::chmod(out.c_str(), 0750), 0);
    std::string again;
    ASSERT_EQ(CSharedDataFolder().CreateDataFolder(kApp, again), 1);
    EXPECT_EQ(again, out);
    EXPECT_EQ(ModeOf(out), 0750u);
}

TEST(SharedDataFolder, FallsBackToTheUserFolder) {
    TempDir temp;
    std::string notAFolder = temp.Write("plain-file", "x");
    ScopedEnv dataRoot("KV4_DATA_ROOT", notAFolder);
    ScopedEnv userRoot("XDG_DATA_HOME", temp.Path() + "/xdg/share");
    std::string out;
    ASSERT_EQ(CSharedDataFolder().CreateDataFolder(kApp, out), 1);
    EXPECT_EQ(out, temp.Path() + "/xdg/share/Veltor KS Corporation/Carvenna 4");
    EXPECT_EQ(ModeOf(temp.Path() + "/xdg"), 0700u);  // the user's base folders stay private

    // Neither location usable: 0 and out unchanged.
    ScopedEnv noUser("XDG_DATA_HOME", notAFolder);
    out = "unchanged";
    EXPECT_EQ(CSharedDataFolder().CreateDataFolder(kApp, out), 0);
    EXPECT_EQ(out, "unchanged");
}

TEST(SharedDataFolder, RefusesNamesThatAreNoSingleFolder) {
    TempDir root;
    ScopedEnv dataRoot("KV4_DATA_ROOT", root.Path());
    for (const std::string& name :
         {std::string(), std::string(".."), std::string("a/b"), std::string("x\ny"), std::string(260, 'n')}) {
        std::string out = "unchanged";
        EXPECT_EQ(CSharedDataFolder().CreateDataFolder(name.c_str(), out), 0) << name;
        EXPECT_EQ(out, "unchanged");
    }
    std::string out;
    EXPECT_EQ(CSharedDataFolder().CreateDataFolder(std::string(255, 'n').c_str(), out), 1);
}

// Every library save leaves the file group-writable, world-readable, with
// the group of its folder, whatever rights an earlier file had.
TEST(SharedDataFolder, SavedFilesGetTheSharedRights) {
    TempDir root;
    ScopedEnv dataRoot("KV4_DATA_ROOT", root.Path());
    std::string data;
    ASSERT_EQ(CSharedDataFolder().CreateDataFolder(kApp, data), 1);
    const std::string lib = data + "/Lib";
    RecordingMessageSink sink;
    for (mode_t before : {0600, 0666, 0644}) {
        std::string path = lib + "/t.tol";
        ::unlink(path.c_str());
        ASSERT_EQ(::close(::creat(path.c_str(), before)), 0);
        ASSERT_EQ(::chmod(path.c_str(), before), 0);
        CToolLib tool;
        ASSERT_EQ(tool.Save(path.c_str()), 1);
        EXPECT_EQ(ModeOf(path), 0664u) << before;
        EXPECT_EQ(GroupOf(path), GroupOf(lib));
    }
    EXPECT_EQ(sink.Count(), 0u);

    // The policy never follows a link, and refuses what is neither file nor folder.
    std::string target = root.Write("target", "x");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(target.c_str(), (lib + "/link").c_str()), 0);
    EXPECT_EQ(ApplySharedAccessMode((lib + "/link").c_str()), 0);
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(CSharedDataFolder::ApplySharedAccess(lib.c_str()), 0);  // a folder is no file
    EXPECT_EQ(ApplySharedAccessMode(nullptr), 0);
    EXPECT_EQ(CSecurityAttr().ApplyToFile(target.c_str()), 0);  // not built
}
