// Prepfold as the installer uses it: prepfold-setup loads libprepfold.so and
// calls one export on a temporary installation folder, a temporary common
// data root and temporary profiles (user and machine-wide).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// POSIX leaves this declaration to the program. Run reads it to pass the test's own environment on
// to the child.
extern char** environ;

namespace {

// Status stays -1 when the fork fails or the child ends by a signal, so it differs from every real
// exit status.
struct RunResult {
    int status = -1;  // exit status of prepfold-setup
    std::string errors;
};

// An installation folder, a data root and both profiles in one temporary folder.
class Install {
public:
    // Only the parent folders are made here. The data folder named below does not exist until a
    // run or a test creates it.
    Install() : root(dir.File("inst")), home(dir.File("home")) {
        for (const char* folder : {"inst", "data", "home", "cfg", "etc"})
            fs::create_directories(dir.File(folder));
        data = dir.File("data/Veltor KS Corporation/Carvenna 4");
    }

    // Writes name below the installation folder.
    void Put(const std::string& name, const std::string& bytes = "x") const {
        // Creates the parents first, so a nested name such as "Lib/sub/deep.mtl" needs no
        // preparation by the test.
        fs::create_directories(fs::path(dir.File("inst/" + name)).parent_path());
        dir.Write("inst/" + name, bytes);
    }
    // Asks for the status of the entry itself: a symbolic link counts as present even when its
    // target is gone.
    bool Installed(const std::string& name) const { return fs::exists(fs::symlink_status(root + "/" + name)); }
    bool Moved(const std::string& name) const { return fs::exists(fs::symlink_status(data + "/" + name)); }

    std::string UserProfile() const { return dir.File("cfg/Veltor KS Corporation/Carvenna 4.ini"); }
    std::string MachineProfile() const { return dir.File("etc/Veltor KS Corporation/Carvenna 4.ini"); }

    // Runs prepfold-setup in a child process and waits for it, so each call starts with fresh
    // process state and its exit status and error output can be checked.
    RunResult Run(const std::vector<std::string>& args) const {
        // These four settings lead the child to the temporary folders instead of the real data and
        // profiles of whoever runs the tests.
        std::vector<std::string> env = {"KV4_DATA_ROOT=" + dir.File("data"), "KV4_CONFIG_DIR=" + dir.File("cfg"),
                                        "XDG_CONFIG_DIRS=" + dir.File("etc"), "HOME=" + home};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            // The inherited values of the four are left out, since a name given twice in an
            // environment has no dependable winner.
            if (name != "KV4_DATA_ROOT" && name != "KV4_CONFIG_DIR" && name != "XDG_CONFIG_DIRS" && name != "HOME")
                env.push_back(entry);
        }
        // Becomes a[0], which execve takes as a path; it does not search PATH.
        std::vector<std::string> argv = {PREPFOLD_SETUP};
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string errorFile = dir.File("stderr.txt");
        RunResult result;
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The pointers refer into argv and env, which stay unchanged until execve. Both arrays
            // must end with a null pointer.
            std::vector<char*> a;
            std::vector<char*> e;
            for (std::string& s : argv)
                a.push_back(s.data());
            a.push_back(nullptr);
            for (std::string& s : env)
                e.push_back(s.data());
            e.push_back(nullptr);
            // Exit status 126 means that stderr could not be redirected, 127 that execve failed.
            // _exit ends the child without running the exit handlers or flushing the stdio buffers
            // copied from the test process.
            if (!std::freopen(errorFile.c_str(), "w", stderr))
                ::_exit(126);
            ::execve(a[0], a.data(), e.data());
            ::_exit(127);
        }
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
        // The file is missing if the child never got as far as opening it; the errors are then
        // empty.
        result.errors = fs::exists(errorFile) ? TempDir::Read(errorFile) : std::string();
        return result;
    }
    // DoIt on the installation folder (with a trailing '/' when asked): 1 or 0.
    int DoIt(bool trailingSlash = false) const {
        // Turns the exit status round: 0 gives 1, and everything else, -1 for an abnormal end
        // included, gives 0.
        const RunResult r = Run({root + (trailingSlash ? "/" : "")});
        return r.status == 0 ? 1 : 0;
    }

    // Declared before root and home because their initializers call dir.File, and members are
    // initialized in order of declaration.
    TempDir dir;
    std::string root;
    std::string home;
    std::string data;
};

// Permission bits with setuid, setgid and sticky, of a link itself rather than its target. A path
// that cannot be examined gives 0.
mode_t Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Paths relative to folder, sorted because directory iteration has no fixed order; two trees under
// different temporary folders can thus be compared. A missing folder gives an empty list.
std::vector<std::string> Tree(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().string().substr(folder.size()));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Prepfold, ExportsExactlyTheTwoCalls) {
    // Lists only the dynamic symbols the library defines itself, so a helper exported by accident
    // makes the comparison fail.
    const std::string command = std::string("nm -D --defined-only '") + PREPFOLD_LIBRARY + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        // The symbol is the last word of the line: "0000 T DoIt" gives "DoIt". For a line of
        // nothing but line ends, npos + 1 wraps to 0 and the text becomes empty.
        text.erase(text.find_last_not_of("\r\n") + 1);
        names.push_back(text.substr(text.rfind(' ') + 1));
    }
    ASSERT_EQ(::pclose(pipe), 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DoIt", "ModifyAccessPermission"}));
}

TEST(Prepfold, MovesTheDataFilesAndLeavesTheProgramsBehind) {
    // The near misses matter: "a.exe" stays but "A.EXE" moves, while "Uninst.isu" stays in both
    // spellings. "program/run" stays, yet "Program2/notes.txt" moves.
    const struct {
        const char* name;
        bool stays;
    } files[] = {
        {"a.exe", true},       {"manual.chm", true},   {"Uninst.isu", true},
        {"UNINST.ISU", true},  {"program/run", true},  {"Program2/notes.txt", false},
        {"A.EXE", false},      {"sample.kvs", false},  {"Lib/tools.tol", false},
        {"Lib/sub/deep.mtl", false},
    };
    std::vector<std::string> trees[2];
    for (bool trailing : {false, true}) {
        SCOPED_TRACE(trailing ? "root with a trailing '/'" : "root without one");
        // A fresh installation for each spelling of the root, so the second run does not find the
        // files already moved by the first.
        Install install;
        // Each file holds its own name, so a mix-up of contents during the move would show.
        for (const auto& f : files)
            install.Put(f.name, f.name);
        ASSERT_EQ(install.DoIt(trailing), 1);
        for (const auto& f : files) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(install.Installed(f.name), f.stays);
            EXPECT_EQ(install.Moved(f.name), !f.stays);
            if (!f.stays) {
                EXPECT_EQ(TempDir::Read(install.data + "/" + f.name), f.name);
            }
        }
        // Emptied folders go; the program folder stays with its contents.
        EXPECT_FALSE(install.Installed("Lib"));
        EXPECT_TRUE(install.Installed("program"));
        // The leading 2 is setgid: on Linux, new entries in the folder take over its group.
        EXPECT_EQ(Mode(install.data) & 07777, 02775u);
        trees[trailing ? 1 : 0] = Tree(install.data);
    }
    EXPECT_EQ(trees[0], trees[1]);
}

TEST(Prepfold, PointsTheFolderValuesOfBothProfilesAtTheDataFolder) {
    Install install;
    install.Put("Sample/a.kvs");
    const std::string root = install.root;
    // Written as the program writes them; the setup names one "Workspace".
    for (const std::string& path : {install.UserProfile(), install.MachineProfile()}) {
        CProfile profile(path);
        profile.WriteProfileString("Folder", "FileOpen", root + "/Sample");
        profile.WriteProfileString("Folder", "WorkSpace", root);
        profile.WriteProfileString("Folder", "Path", root + "/program");
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_EQ(profile.Save(), 1);
    }
    {
        // A value elsewhere and a folder whose name only starts like the root.
        CProfile user(install.UserProfile());
        // Loaded before the change so that saving keeps the other values; FileOpen is still
        // expected in this profile at the end.
        ASSERT_EQ(user.Load(), 1);
        // With root "/t/inst" this is "/t/inst2/Work". A bare prefix comparison would take it for
        // a folder below the root and rewrite it.
        user.WriteProfileString("Folder", "WorkSpace", root + "2/Work");
        ASSERT_EQ(user.Save(), 1);
    }
    ASSERT_EQ(install.DoIt(true), 1);

    CProfile machine(install.MachineProfile());
    ASSERT_EQ(machine.Load(), 1);
    EXPECT_EQ(machine.GetProfileString("Folder", "FileOpen"), install.data + "/Sample");
    EXPECT_EQ(machine.GetProfileString("Folder", "WorkSpace"), install.data);
    // The program folder is not moved, so a value pointing there must keep the old root.
    EXPECT_EQ(machine.GetProfileString("Folder", "Path"), root + "/program");
    CProfile user(install.UserProfile());
    ASSERT_EQ(user.Load(), 1);
    EXPECT_EQ(user.GetProfileString("Folder", "FileOpen"), install.data + "/Sample");
    EXPECT_EQ(user.GetProfileString("Folder", "WorkSpace"), root + "2/Work");
}

TEST(Prepfold, OpensAccessWithoutMakingAnythingWorldWritableOrFollowingLinks) {
    Install install;
    install.Put("x.lib");
    install.Put("Lib/tools.tol");
    install.Put("Lib/base.lib");
    ASSERT_EQ(install.DoIt(), 1);
    // The mask tests that the bits are present and lets others be set too: read and execute for
    // the .lib files, at least 0664 for the .tol file.
    EXPECT_EQ(Mode(install.data + "/x.lib") & 0555, 0555u);
    EXPECT_EQ(Mode(install.data + "/Lib/base.lib") & 0555, 0555u);
    EXPECT_EQ(Mode(install.data + "/Lib/tools.tol") & 0664, 0664u);
    EXPECT_EQ(Mode(install.data + "/Lib") & 02775, 02775u);

    // A link planted in the data folder does not lend its target any rights.
    const std::string secret = install.dir.Write("secret.txt", "s");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    // Two links, one to a file and one to a folder, cover both ways a recursive grant could leave
    // the data folder. The targets get 0600 and 0700, so any added right would show.
    fs::create_symlink(secret, install.data + "/Lib/planted.tol");
    fs::create_directory_symlink(install.dir.File("home"), install.data + "/planted");
    ASSERT_EQ(::chmod(install.home.c_str(), 0700), 0);
    const RunResult modify = install.Run({"--modify", install.data});
    EXPECT_EQ(modify.status, 0);
    EXPECT_EQ(Mode(secret), 0600u);
    EXPECT_EQ(Mode(install.home), 0700u);

    for (const auto& entry : fs::recursive_directory_iterator(install.data)) {
        // A link's own mode is skipped because Linux reports it as 0777. The iterator does not
        // enter linked folders by default.
        if (entry.is_symlink())
            continue;
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(Mode(entry.path().string()) & S_IWOTH, 0u);
    }
    // Grants only add: a file the administrator closed further keeps its other bits.
    ASSERT_EQ(::chmod((install.data + "/Lib/tools.tol").c_str(), 0640 | S_ISUID), 0);
    EXPECT_EQ(install.Run({"--modify", install.data}).status, 0);
    // 0640 joined with the granted 0664 is 0664, and the setuid bit set beforehand must survive.
    EXPECT_EQ(Mode(install.data + "/Lib/tools.tol"), static_cast<mode_t>(0664 | S_ISUID));
    EXPECT_EQ(install.Run({"--modify"}).status, 1);
    EXPECT_EQ(install.Run({"--modify", install.dir.File("missing")}).status, 1);
}

TEST(Prepfold, RefusesRootsThatAreNoInstallationFolder) {
    Install install;
    install.Put("sample.kvs");
    // No root at all: the message and 0.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        const RunResult r = install.Run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.errors.find("No root path name is specified."), std::string::npos) << r.errors;
    }
    fs::create_directories(install.data + "/Inside");
    // Over 5000 characters, which is beyond the 4096 bytes Linux allows for a path.
    const std::string tooLong = install.root + "/" + std::string(5000, 'a');
    // The file system root, the home folder in both spellings, the data folder and a folder inside
    // it, an overlong path and a missing one.
    for (const std::string& root : {std::string("/"), install.home, install.home + "/", install.data,
                                    install.data + "/Inside", tooLong, install.dir.File("missing")}) {
        SCOPED_TRACE(root.substr(0, 200));
        EXPECT_EQ(install.Run({root}).status, 1);
    }
    // The refused runs must also leave the valid installation beside them untouched.
    EXPECT_TRUE(install.Installed("sample.kvs"));
    EXPECT_FALSE(install.Moved("sample.kvs"));
}

TEST(Prepfold, NeverReplacesTheUsersFilesAndReportsAFailedCopy) {
    Install install;
    install.Put("User/mine.tol", "shipped");
    install.Put("User/new.tol", "new");
    install.Put("Lib/tools.tol", "shipped");
    install.Put("Lib/other.tol", "other");
    fs::create_directories(install.data + "/User");
    // The user's own file is there before the run, under the same name as a shipped one but with
    // other content.
    install.dir.Write("data/Veltor KS Corporation/Carvenna 4/User/mine.tol", "user");
    // Something that cannot be replaced by a file stands where a library goes.
    fs::create_directories(install.data + "/Lib/tools.tol");
    // A link in the installation folder is neither moved nor followed.
    fs::create_symlink(install.dir.File("home"), install.root + "/linked");

    const RunResult r = install.Run({install.root});
    EXPECT_EQ(r.status, 1);
    // The message names source and destination joined by "->", so the failing file can be told
    // from the others.
    EXPECT_NE(r.errors.find(install.root + "/Lib/tools.tol->" + install.data + "/Lib/tools.tol"), std::string::npos)
        << r.errors;
    EXPECT_EQ(TempDir::Read(install.data + "/User/mine.tol"), "user");
    // The shipped file that gave way to the user's stays in the installation folder instead of
    // being deleted.
    EXPECT_EQ(TempDir::Read(install.root + "/User/mine.tol"), "shipped");
    // Sits beside the kept file and is still moved: the protection works per file, not per folder.
    EXPECT_EQ(TempDir::Read(install.data + "/User/new.tol"), "new");
    // A source whose copy failed must remain, or its content would be lost.
    EXPECT_TRUE(install.Installed("Lib/tools.tol"));
    EXPECT_TRUE(install.Installed("linked"));
    EXPECT_FALSE(install.Moved("linked"));
}

}  // namespace
