#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AppContext.h"
#include "libraries/MachineInfo.h"
#include "libraries/SampleFiles.h"
#include "libraries/SecurityAttr.h"
#include "libraries/SharedDataFolder.h"
#include "libraries/StarterLibrary.h"
#include "libraries/ToolLib.h"
#include "platform/Profile.h"
#include "support/OtherUser.h"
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

namespace fs = std::filesystem;

// What a user who may read but not write the shared folder meets from start
// to exit: which data folder start-up takes, whether the libraries load, what
// the exit save answers and shows, and whether anything appeared in home.
std::string StartAndExit(const std::string& home) {
    std::ostringstream out;
    std::string data;
    out << "created " << CSharedDataFolder().CreateDataFolder(kApp, data) << " " << data << "\n";
    CAppContext context;
    CAppContextScope scope(context);
    context.Settings().LibFolder = data + "/Lib";
    context.Settings().UserFolder = data + "/User";
    CProfile profile;
    SetAppProfile(&profile);
    {
        CMachineInfo info;
        const int loaded = info.Load(121, "");
        out << "loaded " << loaded << " tools " << info.GetTools().GetSize() << "\n";
        RecordingMessageSink sink;
        out << "saved " << info.Save() << " shows";
        for (unsigned id : sink.Ids())
            out << " " << id;
        out << "\n";
    }
    SetAppProfile(nullptr);
    out << "home " << (fs::is_empty(home) ? "empty" : "used") << "\n";
    return out.str();
}

// Only a shared folder that is missing and cannot be made sends a user to
// a private one.
std::string StartWithoutSharedFolder(const std::string& home) {
    std::string data;
    const int created = CSharedDataFolder().CreateDataFolder(kApp, data);
    return "created " + std::to_string(created) + " " + data + (fs::is_empty(home) ? " home empty" : "");
}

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
         {company, out, out + "/Sample", out + "/Lib", out + "/User", out + "/Template"}) {
        EXPECT_EQ(ModeOf(path), 02775u) << path;  // setgid, group-writable, never world-writable
    }
    // Scratch files: sticky as well, and applying the policy again keeps it so.
    EXPECT_EQ(ModeOf(out + "/Temp"), 03775u);
    EXPECT_EQ(ApplySharedAccessMode((out + "/Temp").c_str()), 1);
    EXPECT_EQ(ModeOf(out + "/Temp"), 03775u);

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

// The samples that ship beside the program go into an empty "Sample" of the
// data folder, whole and with the shared rights; a folder holding anything
// is the user's and stays as it is.
TEST(SharedDataFolder, SamplesGoIntoAnEmptySampleFolderOnly) {
    TempDir root;
    ScopedEnv dataRoot("KV4_DATA_ROOT", root.File("data"));
    std::filesystem::create_directories(root.File("data"));
    std::string data;
    ASSERT_EQ(CSharedDataFolder().CreateDataFolder(kApp, data), 1);
    const std::string sample = data + "/Sample";
    const std::string shipped = root.File("program/Sample");
    std::filesystem::create_directories(shipped + "/folder");
    const std::string model(70000, 's');
    root.Write("program/Sample/part.stl", model);
    root.Write("program/Sample/part.kvs", "project");

    EXPECT_EQ(0, InstallSampleFiles(root.File("program/Nothing"), sample));
    EXPECT_TRUE(std::filesystem::is_empty(sample));
    EXPECT_EQ(2, InstallSampleFiles(shipped, sample));
    EXPECT_EQ(model, TempDir::Read(sample + "/part.stl"));
    EXPECT_EQ("project", TempDir::Read(sample + "/part.kvs"));
    EXPECT_FALSE(std::filesystem::exists(sample + "/folder"));
    EXPECT_EQ(ModeOf(sample + "/part.stl"), 0664u);
    EXPECT_EQ(GroupOf(sample + "/part.stl"), GroupOf(sample));

    // The user removed one and changed the other: nothing comes back.
    std::filesystem::remove(sample + "/part.stl");
    std::ofstream(sample + "/part.kvs", std::ios::trunc) << "mine";
    EXPECT_EQ(0, InstallSampleFiles(shipped, sample));
    EXPECT_FALSE(std::filesystem::exists(sample + "/part.stl"));
    EXPECT_EQ("mine", TempDir::Read(sample + "/part.kvs"));
}

// The shop's data folder exists but this user may only read it. As root the
// test runs the user's part as nobody in a child process (root could write
// anyway); as anyone else it takes the write rights off its own folders.
TEST(SharedDataFolder, AnExistingFolderThisUserCannotWriteIsUsedAndItsSavesFail) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string home = dir.File("home");
    const std::string locked = dir.File("locked");
    ASSERT_TRUE(fs::create_directories(home));
    ASSERT_TRUE(fs::create_directories(locked));
    ASSERT_TRUE(fs::create_directories(dir.File("common")));
    // Writable by their owner only, whatever the umask: the locked root must
    // stay closed to nobody.
    for (const std::string& folder : {locked, dir.File("common")})
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
    ScopedEnv homeEnv("HOME", home);
    ScopedEnv noXdg("XDG_DATA_HOME");
    ScopedEnv configEnv("KV4_CONFIG_DIR", home + "/config");
    ScopedEnv dataRoot("KV4_DATA_ROOT", dir.File("common"));
    std::string data;
    ASSERT_EQ(CSharedDataFolder().CreateDataFolder(kApp, data), 1);
    ASSERT_EQ(InstallStarterLibrary(data + "/Lib"), 1);

    std::vector<std::string> readOnly = {locked, data};
    for (const char* sub : CSharedDataFolder::kSubFolders)
        readOnly.push_back(data + "/" + sub);
    std::string answer;
    std::string fallback;
    if (IsRoot()) {
        // Owned by root and its group; nobody is neither.
        GiveTo(home, NobodyUid(), NobodyGid());
        answer = RunAsNobody([&] { return StartAndExit(home); });
        ScopedEnv lockedRoot("KV4_DATA_ROOT", locked);
        fallback = RunAsNobody([&] { return StartWithoutSharedFolder(home); });
    } else {
        for (const std::string& folder : readOnly)
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0) << folder;
        answer = StartAndExit(home);
        ScopedEnv lockedRoot("KV4_DATA_ROOT", locked);
        fallback = StartWithoutSharedFolder(home);
        for (const std::string& folder : readOnly)
            ::chmod(folder.c_str(), 0775);
    }
    // The cutting parameters report their failed save themselves; the other
    // library files come as one list, once.
    EXPECT_EQ(answer, "created 1 " + data +
                          "\n"
                          "loaded 1 tools 3\n"
                          "saved 0 shows 3001 3090\n"
                          "home empty\n");
    EXPECT_EQ(fallback, "created 1 " + home + "/.local/share/Veltor KS Corporation/Carvenna 4");
}
