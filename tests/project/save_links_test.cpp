// Every writer of the program against symbolic links planted in the group's
// shared folder: each one writes through a link only where the link rule of
// saves allows, and otherwise fails the way it always fails, leaving the
// file behind the link byte-identical.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "libraries/ToolLib.h"
#include "output/PrintToVKarvex.h"
#include "platform/FolderModes.h"
#include "platform/Profile.h"
#include "project/ModelTestSupport.h"
#include "project/Model.h"
#include "project/ProjectFile.h"
#include "support/OtherUser.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Writer {
    const char* name;
    // Whether the writer itself shows a message when it fails; the others
    // answer 0 and their callers report (the library files at exit in one
    // list, the cutting data by the failed output).
    bool reports;
    std::function<int(ModelWorld& world, const std::string& path)> save;
};

int WriteChannel(CPrintToFile& channel, const std::string& path) {
    return channel.Open(path.c_str()) && channel.WriteString("G0 X1\n") && channel.Close() ? 1 : 0;
}

const Writer kWriters[] = {
    {"library file", false,
     [](ModelWorld&, const std::string& path) {
         CToolLib tool;
         return tool.Save(path.c_str());
     }},
    {"project", true,
     [](ModelWorld& world, const std::string& path) { return SaveProjectFile(world.project, path); }},
    {"model backup", true,
     [](ModelWorld& world, const std::string& path) {
         // The backup's own private name, taken over by the planted link.
         CModel& model = *world.project.GetModel();
         model.m_backupPath = path;
         return model.BackupGeometry();
     }},
    {"cutting-data file", false,
     [](ModelWorld&, const std::string& path) {
         CPrintToFile channel;
         return WriteChannel(channel, path);
     }},
    {"simulator file", false,
     [](ModelWorld&, const std::string& path) {
         CPrintToVKarvex channel;
         return WriteChannel(channel, path);
     }},
    {"settings", false,
     [](ModelWorld&, const std::string& path) {
         CProfile profile(path);
         profile.WriteProfileString("Machine", "Driver", "KX-50");
         return profile.Save();
     }},
};

enum class Planted { otherMembersLink, ownLink, ownDanglingLink };

struct LinkCase {
    const char* what;
    Planted planted;
    bool written;
};

const LinkCase kCases[] = {
    {"another member's link", Planted::otherMembersLink, false},
    {"the saver's own link", Planted::ownLink, true},
    {"the saver's own dangling link", Planted::ownDanglingLink, false},
};

// As root, the other member of the group is a throwaway user id: the test
// gives the planted link to it.
TEST(SaveLinks, EveryWriterFollowsOnlyLinksTheRuleAllows) {
    if (!IsRoot())
        GTEST_SKIP() << "planting another user's link needs root (the CI runs as root)";
    ModelWorld world;
    world.ImportBox(CVector(0, 0, 0), CVector(40, 30, 10));
    const std::string shared = world.dir.File("Lib");
    const std::string elsewhere = world.dir.File("elsewhere");
    ASSERT_TRUE(fs::create_directories(shared));
    ASSERT_TRUE(fs::create_directories(elsewhere));
    ASSERT_EQ(::chmod(shared.c_str(), kSharedFolderMode), 0);

    for (const Writer& writer : kWriters) {
        for (const LinkCase& c : kCases) {
            const std::string context = std::string(writer.name) + ", " + c.what;
            const std::string name = std::string(writer.name) + " " + c.what;
            const std::string target = elsewhere + "/" + name;
            const std::string link = shared + "/" + name;
            if (c.planted != Planted::ownDanglingLink)
                world.dir.Write("elsewhere/" + name, "original");
            fs::create_symlink(target, link);
            if (c.planted == Planted::otherMembersLink)
                GiveTo(link, kThrowawayUid, 0);
            const size_t filesBefore =
                std::distance(fs::directory_iterator(shared), fs::directory_iterator());

            RecordingMessageSink sink;
            const int result = writer.save(world, link);
            std::error_code noLink;
            EXPECT_EQ(fs::read_symlink(link, noLink), target) << context << ": the link stays";
            if (c.written) {
                EXPECT_EQ(result, 1) << context;
                EXPECT_NE(TempDir::Read(target), "original") << context;
                EXPECT_EQ(sink.Count(), 0u) << context;
                continue;
            }
            EXPECT_EQ(result, 0) << context;
            if (c.planted == Planted::ownDanglingLink)
                EXPECT_FALSE(fs::exists(target)) << context;
            else
                EXPECT_EQ(TempDir::Read(target), "original") << context;
            EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), filesBefore)
                << context;
            if (writer.reports) {
                EXPECT_EQ(sink.Count(), 1u) << context;
                if (sink.Count() == 1) {
                    EXPECT_NE(sink.Messages()[0].request.text.find("denied"), std::string::npos) << context;
                }
            } else {
                EXPECT_EQ(sink.Count(), 0u) << context;
            }
        }
    }
}

}  // namespace
