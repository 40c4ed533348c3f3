// Machine options (".mop" files) and the tool magazine with its profile
// sections.

#include <gtest/gtest.h>

#include <memory>

#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/Magazine.h"
#include "libraries/ToolLib.h"
#include "libraries/LibraryTestUtil.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// A new option takes its id, command mode and spindle from the machine it is built on. The rotary
// unit and the tool changer start as 0, meaning none, until a file or SetValues supplies them.
TEST(MachineOption, DefaultsComeFromTheMachine) {
    CMachineLib machine;
    CMachineOption option(&machine);
    EXPECT_EQ(option.m_machineId, 121);
    EXPECT_EQ(option.m_commandMode, 1);
    EXPECT_EQ(option.m_spindleId, 1);
    EXPECT_EQ(option.m_rotaryId, 0);
    EXPECT_EQ(option.m_atcId, 0);
    EXPECT_EQ(option.m_stockCount, 0);
    EXPECT_EQ(option.m_hasRotary, 0);
    EXPECT_EQ(option.m_hasAtc, 0);
    EXPECT_EQ(option.GetMachine(), &machine);

    // A machine without modes or spindles gives QPL-1 and no spindle.
    CMachineLib bare;
    // Only the two counts are cleared, not the arrays behind them, so this also pins that the
    // constructor goes by the counts.
    bare.m_commandModeCount = 0;
    bare.m_spindleCount = 0;
    CMachineOption bareOption(&bare);
    EXPECT_EQ(bareOption.m_commandMode, 1);
    EXPECT_EQ(bareOption.m_spindleId, 0);
}

TEST(MachineOption, SavesTheHandMadeFileByteForByteAndReadsItBack) {
    TempDir dir;
    CMachineLib machine;
    CMachineOption option(&machine);
    // The order is the order in the file: machine id, command mode (11 is NC), spindle, rotary
    // unit, tool changer, number of stocks. Reordering them would break the byte comparison below.
    const int32_t values[CMachineOption::kStoredCount] = {50, 11, 2, 1, 1, 6};
    option.SetValues(values);
    ASSERT_EQ(option.Save(dir.File("a.mop").c_str()), 1);
    EXPECT_EQ(TempDir::Read(dir.File("a.mop")), LibFixture("machineinfo/option_v1.mop"));

    // Loading starts from the stored fixture and not from the file just saved, so a mistake made
    // alike in writer and reader cannot cancel out.
    CMachineOption loaded(&machine);
    ASSERT_EQ(loaded.Load(LibFixturePath("machineinfo/option_v1.mop").c_str()), 1);
    int32_t read[CMachineOption::kStoredCount];
    loaded.GetValues(read);
    for (int i = 0; i < CMachineOption::kStoredCount; ++i)
        EXPECT_EQ(read[i], values[i]) << i;
    // The two flags are not among the six stored values; loading derives them from the unit ids,
    // here both 1.
    EXPECT_EQ(loaded.m_hasRotary, 1);
    EXPECT_EQ(loaded.m_hasAtc, 1);
    // The machine pointer is not in the file either, so loading has to leave it as the constructor
    // set it.
    EXPECT_EQ(loaded.GetMachine(), &machine);
}

TEST(MachineOption, ReadsTheFrontAndTheValuesAsOldFilesHaveThem) {
    const std::string golden = LibFixture("machineinfo/option_v1.mop");
    std::string noMarker = golden;
    // The marker is the four bytes at offset 48. Zeroing them must not stop the load.
    noMarker.replace(48, 4, std::string(4, '\0'));
    // The six values begin at offset 60 with four bytes each, so the first 60 bytes of the fixture
    // can be reused as a valid front for other values.
    std::string rotaryOnly =
        golden.substr(0, 60) + LeInt(50) + LeInt(1) + LeInt(1) + LeInt(2) + LeInt(0) + LeInt(0);
    struct Case {
        const char* name;
        std::string bytes;
        int loads;
        int32_t rotaryId, atcId, stocks;
        int hasRotary, hasAtc;
        unsigned message;
    };
    // Refused files must leave the option as it was: ids 0, flags 0 and the preset 9 stocks. The
    // cut at 77 bytes leaves 17 bytes of values: four whole numbers and the lowest byte of the
    // fifth, which is enough for an ATC id of 1.
    const Case cases[] = {
        {"marker bytes are not compared", noMarker, 1, 1, 1, 6, 1, 1, 0},
        {"rotary without tool changer", rotaryOnly, 1, 2, 0, 0, 1, 0, 0},
        // Cut inside the ATC id: its low bytes come from the file, the
        // number of stocks keeps its value.
        {"short file fills what it has", golden.substr(0, 77), 1, 1, 1, 9, 1, 1, 0},
        {"version 1.5 is refused", WithVersion(golden, 1.5), 0, 0, 0, 9, 0, 0, 61877},
        {"foreign header", "X" + golden.substr(1), 0, 0, 0, 9, 0, 0, 61877},
        {"short front", golden.substr(0, 51), 0, 0, 0, 9, 0, 0, 61875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        RecordingMessageSink sink;
        CMachineLib machine;
        CMachineOption option(&machine);
        // The 9 differs from both the default 0 and the fixture's 6, so the test can tell a stock
        // count that was read from one that was left alone.
        option.m_stockCount = 9;
        EXPECT_EQ(option.Load(dir.Write("o.mop", c.bytes).c_str()), c.loads);
        EXPECT_EQ(option.m_rotaryId, c.rotaryId);
        EXPECT_EQ(option.m_atcId, c.atcId);
        EXPECT_EQ(option.m_stockCount, c.stocks);
        EXPECT_EQ(option.m_hasRotary, c.hasRotary);
        EXPECT_EQ(option.m_hasAtc, c.hasAtc);
        // The path is remembered even when the load is refused.
        EXPECT_EQ(option.GetFilePath(), dir.File("o.mop"));
        if (c.message)
            EXPECT_EQ(sink.Ids(), std::vector<unsigned>{c.message});
        else
            EXPECT_EQ(sink.Count(), 0u);
    }
}

TEST(MachineOption, CopyKeepsVersionAndMachine) {
    CMachineLib a;
    CMachineLib b;
    CMachineOption source(&a);
    source.m_filePath = "/lib/x.mop";
    // Six different values, so that a copy which swaps two fields would show.
    const int32_t values[CMachineOption::kStoredCount] = {7, 2, 3, 4, 5, 6};
    source.SetValues(values);
    source.m_hasRotary = 1;
    source.m_hasAtc = 1;
    // A version unlike the default proves that the copy keeps its own 1.0.
    source.m_version = 9.0;
    CMachineOption copy(&b);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_filePath, "/lib/x.mop");
    EXPECT_EQ(copy.m_stockCount, 6);
    EXPECT_EQ(copy.m_machineId, 7);
    EXPECT_EQ(copy.m_hasAtc, 1);
    EXPECT_EQ(copy.m_version, 1.0);
    EXPECT_EQ(copy.GetMachine(), &b);
}

// --- Magazine --------------------------------------------------------------

class MagazineTest : public ::testing::Test {
protected:
    // Magazines load and save through the installed application profile, so each test gets a
    // private one and leaves no settings behind for the next.
    void SetUp() override { SetAppProfile(&profile); }
    // The profile is a member of the fixture, so it must be uninstalled before the fixture is
    // destroyed. The tools were added as raw pointers and are deleted here.
    void TearDown() override {
        SetAppProfile(nullptr);
        DeleteAllLibs(tools);
    }
    // Ownership passes from the unique_ptr to the array with release(); TearDown frees the tool.
    void AddTool(int id, const char* name) {
        auto tool = std::make_unique<CToolLib>();
        tool->m_toolId = id;
        SetTextField(tool->m_name, CToolLib::kNameSize, std::string(name));
        tools.Add(tool.release());
    }

    CProfile profile;
    CToolLibArray tools;
};

TEST_F(MagazineTest, ResizeKeepsTheStockersBelow) {
    CMagazine magazine;
    magazine.Resize(4);
    // Stockers are numbered from 1. Stocker 4, for example, gets tool 3504, the name "T4" and
    // length offset 14, which must survive the growth to six.
    for (int n = 1; n <= 4; ++n) {
        magazine.GetStockers()->SetToolAndName(n, 3500 + n, "T" + std::to_string(n));
        magazine.GetStockers()->SetToolLenOffset(n, 10 + n);
    }
    magazine.Resize(6);
    ASSERT_EQ(magazine.GetStockerCount(), 6);
    EXPECT_EQ(magazine.GetStockerToolName(4), "T4");
    EXPECT_EQ(magazine.GetStockers()->GetToolLenOffset(4), 14);
    for (int n = 5; n <= 6; ++n) {
        EXPECT_EQ(magazine.GetStockers()->GetTool(n), 0);
        EXPECT_EQ(magazine.GetStockerToolName(n), "");
        // An empty stocker has tool 0 and no name, but its length offset is 1, not 0.
        EXPECT_EQ(magazine.GetStockers()->GetToolLenOffset(n), 1);
    }
    magazine.Resize(6);
    EXPECT_EQ(magazine.GetStockers()->GetSize(), 6);
    magazine.Resize(2);
    EXPECT_EQ(magazine.GetStockerCount(), 2);
    EXPECT_EQ(magazine.GetStockers()->GetSize(), 2);
    EXPECT_EQ(magazine.GetStockerToolName(2), "T2");
    // Growing again brings empty stockers, not the dropped ones.
    magazine.Resize(3);
    EXPECT_EQ(magazine.GetStockerToolName(3), "");
    EXPECT_EQ(magazine.GetStockers()->GetToolLenOffset(3), 1);
}

TEST_F(MagazineTest, FindToolFindsTheFirstStockerWithTheName) {
    CMagazine magazine;
    magazine.Resize(3);
    CStockerArray& s = *magazine.GetStockers();
    s.SetToolAndName(1, 1, "A");
    s.SetToolAndName(2, 2, "B");
    s.SetToolAndName(3, 3, "A");
    EXPECT_EQ(s.FindTool("A"), 1);
    EXPECT_EQ(s.FindTool("B"), 2);
    EXPECT_EQ(s.FindTool("a"), 0);
    // Searching for an empty name looks for an empty stocker. While all three are filled the
    // answer is 0; once stocker 2 is emptied it is 2. The comparison is case-sensitive, so "a"
    // does not match "A".
    EXPECT_EQ(s.FindTool(""), 0);
    s.SetToolAndName(2, 0, "");
    EXPECT_EQ(s.FindTool(""), 2);
}

TEST_F(MagazineTest, PersistsInTheProfileSections) {
    AddTool(3503, "3mm Square");
    AddTool(3504, "4mm Ball");
    {
        CMagazine magazine;
        magazine.Resize(8);
        for (int n = 1; n <= 8; ++n)
            magazine.GetStockers()->SetToolAndName(n, 3503, "3mm Square");
        magazine.GetStockers()->SetToolAndName(2, 3504, "4mm Ball");
        magazine.GetStockers()->SetToolLenOffset(2, 7);
        EXPECT_EQ(magazine.SaveProfile(), 1);
        // The second save covers four stockers only, so sections 5 to 8 still hold what the first
        // save wrote.
        magazine.Resize(4);
        magazine.GetStockers()->SetToolAndName(1, 0, "");
        EXPECT_EQ(magazine.SaveProfile(), 1);
    }
    EXPECT_EQ(CMagazine::SectionName(3), "Magazine\\StockerState-Stocker3");
    EXPECT_EQ(profile.GetProfileInt("Magazine\\StockerState-Stocker2", "Tool", -1), 3504);
    EXPECT_EQ(profile.GetProfileString("Magazine\\StockerState-Stocker2", "ToolName"), "4mm Ball");
    EXPECT_EQ(profile.GetProfileInt("Magazine\\StockerState-Stocker2", "TolLenOfs", -1), 7);
    EXPECT_EQ(profile.GetProfileInt("Magazine\\StockerState-Stocker1", "Tool", -1), 0);
    // Sections above the new size stay until they are overwritten.
    EXPECT_EQ(profile.GetProfileString("Magazine\\StockerState-Stocker8", "ToolName"), "3mm Square");

    // A remembered tool that is no longer in the list empties its stocker.
    profile.WriteProfileString("Magazine\\StockerState-Stocker3", "ToolName", "Gone");
    profile.WriteProfileInt("Magazine\\StockerState-Stocker3", "TolLenOfs", 9);
    CMagazine loaded;
    loaded.Resize(5);
    // Stale contents are put in first, so the test sees that loading clears the stocker and does
    // not merely skip it.
    loaded.GetStockers()->SetToolAndName(3, 77, "x");
    EXPECT_EQ(loaded.LoadProfile(tools), 1);
    EXPECT_EQ(loaded.GetStockers()->GetTool(2), 3504);
    EXPECT_EQ(loaded.GetStockerToolName(2), "4mm Ball");
    EXPECT_EQ(loaded.GetStockers()->GetToolLenOffset(2), 7);
    EXPECT_EQ(loaded.GetStockers()->GetTool(3), 0);
    EXPECT_EQ(loaded.GetStockerToolName(3), "");
    EXPECT_EQ(loaded.GetStockers()->GetToolLenOffset(3), 1);
    // Loading fills as many stockers as the magazine has now. The fifth gets its tool from the
    // first save.
    EXPECT_EQ(loaded.GetStockerToolName(5), "3mm Square");
}

TEST_F(MagazineTest, SetupWorksOnACopyAndTakesItOverOnlyOnOk) {
    AddTool(3503, "3mm Square");
    CMagazine magazine;
    magazine.Resize(2);
    magazine.m_ncMode = 0;
    magazine.m_lenOffsetCount = 20;
    EXPECT_EQ(magazine.Setup(&tools), 0);  // no dialog installed

    // The runner captures this variable by reference, so one runner can play both Cancel and OK.
    int answer = IDCANCEL;
    tagMAGAZINESETUP seen;
    MagazineSetupRunner previous = SetMagazineSetupRunner([&](tagMAGAZINESETUP& setup) {
        seen.tools = setup.tools;
        seen.ncMode = setup.ncMode;
        seen.lenOffsetCount = setup.lenOffsetCount;
        // The change goes into the stockers of the setup structure. The magazine takes them over
        // only if the runner returns IDOK.
        setup.stockers.SetToolAndName(1, 3503, "3mm Square");
        return answer;
    });
    EXPECT_EQ(magazine.Setup(&tools), 0);
    EXPECT_EQ(magazine.GetStockerToolName(1), "");
    EXPECT_EQ(seen.tools, &tools);
    EXPECT_EQ(seen.ncMode, 0);
    EXPECT_EQ(seen.lenOffsetCount, 20);
    answer = IDOK;
    EXPECT_EQ(magazine.Setup(&tools), 1);
    EXPECT_EQ(magazine.GetStockerToolName(1), "3mm Square");
    // The runner is global and captures locals of this test, so the previous one must be put back
    // before they go out of scope.
    SetMagazineSetupRunner(previous);
}

}  // namespace
