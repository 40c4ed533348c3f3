// The link rule of every save: which planted links a save follows, and that
// a refused save leaves everything as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/SaveTarget.h"
#include "platform/TempFiles.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string RealPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string result = real ? real : "";
    std::free(real);
    return result;
}

std::string LinkText(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Where the walk ends, for paths made only of the saver's own links in a
// private folder: the same place the kernel reaches, or the same refusal.
TEST(SaveTarget, ResolvesPathsLikeTheKernelForOwnLinks) {
    TempDir dir;
    const std::string base = RealPath(dir.Path());
    fs::create_directories(base + "/a/b");
    dir.Write("a/b/file", "x");
    fs::create_symlink("a/b", base + "/rel");               // relative, to a folder
    fs::create_symlink(base + "/a/b/file", base + "/abs");  // absolute, to a file
    fs::create_symlink("abs", base + "/chain");             // a link to a link
    fs::create_symlink("../b/file", base + "/a/b/up");      // ".." inside a link
    fs::create_symlink("loop2", base + "/loop1");
    fs::create_symlink("loop1", base + "/loop2");

    struct Case {
        const char* path;      // below base
        const char* resolved;  // below base; null when refused
        int error;
        bool exists;
    } const cases[] = {
        {"/a/b/file", "/a/b/file", 0, true},
        {"//a/./b//file", "/a/b/file", 0, true},
        {"/a/b/../b/new", "/a/b/new", 0, false},
        {"/rel/file", "/a/b/file", 0, true},
        {"/abs", "/a/b/file", 0, true},
        {"/chain", "/a/b/file", 0, true},
        {"/a/b/up", "/a/b/file", 0, true},
        {"/loop1", nullptr, ELOOP, false},
        {"/a/b", nullptr, EISDIR, false},
        {"/a/b/file/", nullptr, ENOTDIR, false},
        {"/a/", nullptr, EISDIR, false},
        {"/missing/new", nullptr, ENOENT, false},
        {"/a/b/file/new", nullptr, ENOTDIR, false},
    };
    for (const Case& c : cases) {
        CSaveTarget target;
        errno = 0;
        const int result = target.Resolve(base + c.path);
        if (!c.resolved) {
            EXPECT_EQ(result, 0) << c.path;
            EXPECT_EQ(errno, c.error) << c.path;
            continue;
        }
        ASSERT_EQ(result, 1) << c.path << ": " << std::strerror(errno);
        EXPECT_EQ(target.Path(), base + c.resolved) << c.path;
        EXPECT_EQ(target.Exists(), c.exists) << c.path;
    }

    // Relative paths start at the working folder.
    const fs::path previous = fs::current_path();
    fs::current_path(base + "/a");
    CSaveTarget relative;
    const int result = relative.Resolve("../rel/file");
    fs::current_path(previous);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(relative.Path(), base + "/a/b/file");

    CSaveTarget folder;
    ASSERT_EQ(folder.ResolveFolder(base + "/rel"), 1);
    EXPECT_EQ(folder.FolderPath(), base + "/a/b");
    EXPECT_EQ(folder.ResolveFolder(base + "/abs"), 0);
    EXPECT_EQ(errno, ENOTDIR);
}

enum class Owner { saver, root, other };

struct LinkCase {
    const char* what;
    Owner owner;        // of the link
    mode_t folderMode;  // of the folder that holds the link
    bool dangling;      // the link's target does not exist
    bool onTheWay;      // the link stands for a folder of the path, not for the file
    bool followed;
};

// Group-writable (the shared data folder), private, writable by everyone.
constexpr mode_t kGroup = 02775;
constexpr mode_t kPrivate = 0755;
constexpr mode_t kWorld = 0777;
constexpr mode_t kStickyWorld = 01777;

const LinkCase kLinkCases[] = {
    {"the saver's link in a private folder", Owner::saver, kPrivate, false, false, true},
    {"the saver's link in the group's folder", Owner::saver, kGroup, false, false, true},
    {"root's link in the group's folder", Owner::root, kGroup, false, false, true},
    {"another member's link in the group's folder", Owner::other, kGroup, false, false, false},
    {"another user's link in a private folder", Owner::other, kPrivate, false, false, false},
    {"the saver's link in a folder everyone may write", Owner::saver, kWorld, false, false, false},
    {"root's link in a sticky folder everyone may write", Owner::root, kStickyWorld, false, false, false},
    {"the saver's dangling link", Owner::saver, kGroup, true, false, false},
    {"another member's dangling link", Owner::other, kGroup, true, false, false},
    {"the saver's link for a folder on the way", Owner::saver, kGroup, false, true, true},
    {"another member's link for a folder on the way", Owner::other, kGroup, false, true, false},
};

// A writer of the platform layer: saves "saved" to path; 1, or 0 and the
// operating system's error.
struct Writer {
    const char* name;
    std::function<int(const std::string& path, int& error)> save;
};

const Writer kWriters[] = {
    {"replacing save",
     [](const std::string& path, int& error) {
         CAtomicFile file;
         CFileException e(CFileException::none, path);
         if (!file.Open(path, CFile::modeWrite | CFile::modeCreate, &e) || (file.Write("saved", 5), false) ||
             !file.Commit(&e)) {
             error = e.m_osError;
             return 0;
         }
         return 1;
     }},
    {"plain file",
     [](const std::string& path, int& error) {
         CFile file;
         CFileException e(CFileException::none, path);
         if (!file.Open(path, CFile::modeWrite | CFile::modeCreate, &e)) {
             error = e.m_osError;
             return 0;
         }
         file.Write("saved", 5);
         file.Close();
         return 1;
     }},
    {"private temporary file",
     [](const std::string& path, int& error) {
         errno = 0;
         std::string made = MakePrivateTempFile(fs::path(path).parent_path().string(), "t", ".tmp");
         error = errno;
         return made.empty() ? 0 : 1;
     }},
};

// One fixture per case and writer: home/case<i>/ holds the link (or, on the
// way, is the folder whose "Lib" is a link); elsewhere/case<i>/ holds the
// file the link points at, which the saver may write.
struct Fixture {
    std::string linkFolder;
    std::string link;
    std::string savedPath;
    std::string targetFolder;
    std::string target;
};

Fixture Plant(const std::string& base, const LinkCase& c, int index, uid_t saver, uid_t other, gid_t group) {
    Fixture f;
    const std::string name = "case" + std::to_string(index);
    f.linkFolder = base + "/home/" + name;
    f.targetFolder = base + "/elsewhere/" + name;
    fs::create_directories(f.linkFolder);
    fs::create_directories(f.targetFolder);
    f.target = f.targetFolder + (c.dangling ? "/gone.mtl" : "/steel.mtl");
    if (!c.dangling) {
        std::ofstream(f.target) << "original";
        GiveTo(f.target, saver, group);
        ::chmod(f.target.c_str(), 0644);
    }
    if (c.onTheWay) {
        f.link = f.linkFolder + "/Lib";
        fs::create_directory_symlink(f.targetFolder, f.link);
        f.savedPath = f.link + "/steel.mtl";
    } else {
        f.link = f.linkFolder + "/steel.mtl";
        fs::create_symlink(f.target, f.link);
        f.savedPath = f.link;
    }
    GiveTo(f.linkFolder, saver, group);
    GiveTo(f.targetFolder, saver, group);
    ::chmod(f.linkFolder.c_str(), c.folderMode);
    GiveTo(f.link, c.owner == Owner::saver ? saver : c.owner == Owner::root ? 0 : other, group);
    return f;
}

void RunLinkTable(bool asNobody) {
    TempDir dir;
    const std::string base = RealPath(dir.Path());
    ASSERT_EQ(::chmod(base.c_str(), 0755), 0);  // the child must get in
    const uid_t saver = asNobody ? NobodyUid() : 0;
    const gid_t group = asNobody ? NobodyGid() : 0;
    const uid_t other = kThrowawayUid;
    std::vector<std::vector<Fixture>> fixtures(std::size(kWriters));
    std::vector<std::vector<std::string>> linkBefore(fixtures.size());
    std::vector<std::vector<size_t>> targetFolderBefore(fixtures.size());
    for (size_t w = 0; w < fixtures.size(); ++w) {
        const std::string root = base + "/writer" + std::to_string(w);
        for (size_t i = 0; i < std::size(kLinkCases); ++i) {
            fixtures[w].push_back(Plant(root, kLinkCases[i], static_cast<int>(i), saver, other, group));
            linkBefore[w].push_back(LinkText(fixtures[w].back().link));
            targetFolderBefore[w].push_back(Listing(fixtures[w].back().targetFolder).size());
        }
    }

    // The saves, as the saver: one line per writer, one word per case.
    auto saveAll = [&] {
        std::ostringstream out;
        for (size_t w = 0; w < std::size(kWriters); ++w) {
            for (const Fixture& f : fixtures[w]) {
                int error = 0;
                const int result = kWriters[w].save(f.savedPath, error);
                out << result << ':' << error << ' ';
            }
            out << '\n';
        }
        return out.str();
    };
    const std::string answer = asNobody ? RunAsNobody(saveAll) : saveAll();
    ASSERT_EQ(answer.rfind("child:", 0), std::string::npos) << answer;

    std::istringstream lines(answer);
    for (size_t w = 0; w < std::size(kWriters); ++w) {
        std::string line;
        std::getline(lines, line);
        std::istringstream words(line);
        const bool temporary = w == 2;
        for (size_t i = 0; i < std::size(kLinkCases); ++i) {
            const LinkCase& c = kLinkCases[i];
            const Fixture& f = fixtures[w][i];
            std::string word;
            words >> word;
            const std::string context = std::string(kWriters[w].name) + ", " + c.what +
                                        (asNobody ? " (saver: nobody)" : " (saver: root)");
            // A temporary file is made in the folder of the path: only a
            // link on the way can lead it elsewhere.
            if (temporary && !c.onTheWay) {
                EXPECT_EQ(word.substr(0, 2), "1:") << context;
                continue;
            }
            EXPECT_EQ(LinkText(f.link), linkBefore[w][i]) << context << ": the link stays";
            if (c.followed) {
                EXPECT_EQ(word.substr(0, 2), "1:") << context;
                if (!temporary) {
                    EXPECT_EQ(TempDir::Read(f.target), "saved") << context;
                }
                continue;
            }
            EXPECT_EQ(word, "0:" + std::to_string(EACCES)) << context;
            // Refused: the file behind the link is byte-identical, and no
            // file appeared beside the link or the target.
            if (c.dangling)
                EXPECT_FALSE(fs::exists(f.target)) << context;
            else
                EXPECT_EQ(TempDir::Read(f.target), "original") << context;
            EXPECT_EQ(Listing(f.linkFolder).size(), 1u) << context;
            EXPECT_EQ(Listing(f.targetFolder).size(), targetFolderBefore[w][i]) << context;
        }
    }
}

// Another member of the group may plant links in the shared folders; as root
// the test gives links to root, to nobody and to a throwaway user id, and
// saves once as root and once as nobody (in a child process).
TEST(SaveTarget, PlantedLinksAreFollowedOnlyWhereNobodyElseCouldHavePlantedThem) {
    if (!IsRoot())
        GTEST_SKIP() << "planting links of other users needs root (the CI runs as root)";
    {
        SCOPED_TRACE("saving as root");
        RunLinkTable(false);
    }
    {
        SCOPED_TRACE("saving as nobody");
        RunLinkTable(true);
    }
}

}  // namespace
