// Jog programs: the one-move programs that move the machine head while the
// cutting position is set, as exact bytes in QPL-1 (commands without line
// feeds) and NC code, through the file, the print queue and the simulator
// file; refused resolutions, failed writes and command modes without a
// program.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "OutputTestSupport.h"
#include "output/CursorKey.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// Top of travel 100 mm, resolution 0.01 mm, move speed 85 mm/s, Z speed
// 42.5 mm/s, spindle unit 3000..9000 rpm at 6000 rpm.
CCursorKey MakeKey(int commandMode) {
    CCursorKey key;
    OutputSettings& s = key.settings;
    s.commandMode = commandMode;
    s.destination = OUTPUT_TO_FILE;
    s.workArea = CVector(300, 200, 100);
    s.resolution = 0.01;
    s.moveSpeed = 85.0;
    s.xySpeed = 85.0;
    s.zSpeed = 42.5;
    s.spindleMin = 3000;
    s.spindleMax = 9000;
    s.spindleSpeed = 6000;
    return key;
}

// Moves the key's head to target through a file; the file's bytes, or
// "<none>" when no file was made.
std::string MoveToFile(CCursorKey& key, const CVector& target, int& result) {
    TempDir dir;
    key.settings.outputName = dir.File("jog.prn");
    result = key.Move(target);
    std::ifstream probe(key.settings.outputName, std::ios::binary);
    return probe ? ReadBytes(key.settings.outputName) : std::string("<none>");
}

void Apply(CCursorKey& key, int legacy, int rotaryAxis, int raise, int spindle, int spindleMax = 9000) {
    key.settings.legacyCommands = legacy;
    key.settings.rotaryAxis = rotaryAxis;
    key.settings.spindleMax = spindleMax;
    key.raiseTool = raise;
    key.spindleOn = spindle;
}

}  // namespace

TEST(JogProgram, ConstructedForARaisedMoveWithTheSpindleOff) {
    CCursorKey key;
    EXPECT_EQ(key.raiseTool, 1);
    EXPECT_EQ(key.spindleOn, 0);
    EXPECT_EQ(key.settings.approachDistance, 1.0);
    EXPECT_EQ(key.settings.commandMode, OUTPUT_MODE_QPL1);
    EXPECT_EQ(key.settings.destination, OUTPUT_TO_FILE);
}

TEST(JogProgram, Qpl1ProgramsAreOneLineOfCommands) {
    // Target (10, 20, -1) mm: X 1000, Y 2000, Z -100 steps; top 10000;
    // approach 100 steps above the target, at 0.
    const std::string raisedMove = "V85.0;Z1000,2000,10000;Z1000,2000,0;V42.5;Z1000,2000,-100;";
    struct Case {
        const char* what;
        int legacy, rotaryAxis, raise, spindle, spindleMax;
        std::string bytes;
    } const cases[] = {
        {"plain", 0, 0, 1, 0, 9000, "^DF;!MC0;V85.0;^PR;Z0,0,10000;^PA;!PZ0,0;" + raisedMove},
        {"legacy commands", 1, 0, 1, 0, 9000, "!0;V85.0;Z0,0,10000;!PZ0,0;" + raisedMove},
        {"rotary unit", 0, 1, 1, 0, 9000, "^DF;!MC0;V85.0;^PA;!ZM0;!PZ0,0;" + raisedMove},
        {"spindle on: level 8 of 15", 0, 0, 1, 1, 9000,
         "^DF;!RC8;!MC1;V85.0;^PR;Z0,0,10000;^PA;!PZ0,0;" + raisedMove + "!MC0;"},
        {"spindle on, a range of zero width", 0, 0, 1, 1, 3000,
         "^DF;!RC0;!MC1;V85.0;^PR;Z0,0,10000;^PA;!PZ0,0;" + raisedMove + "!MC0;"},
        {"spindle on, legacy commands", 1, 0, 1, 1, 9000, "!1;V85.0;Z0,0,10000;!PZ0,0;" + raisedMove + "!0;"},
        {"direct move", 0, 0, 0, 0, 9000, "^DF;!MC0;!PZ0,0;V85.0;Z1000,2000,-100;"},
        {"direct move, legacy commands", 1, 0, 0, 0, 9000, "!0;!PZ0,0;V85.0;Z1000,2000,-100;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCursorKey key = MakeKey(OUTPUT_MODE_QPL1);
        Apply(key, c.legacy, c.rotaryAxis, c.raise, c.spindle, c.spindleMax);
        int result = 0;
        EXPECT_EQ(MoveToFile(key, CVector(10, 20, -1), result), c.bytes);
        EXPECT_EQ(result, 1);
    }
}

TEST(JogProgram, NcProgramsComeDownToTheApproachAboveTheTarget) {
    // The approach line of a raised move goes to the target plus the
    // approach distance, but never below the approach distance as a height:
    // a target at -1 approaches at 1 (Z1000), a target at 5 at 6 (Z6000),
    // never dipping below it before the feed move.
    const std::string head = "%\nG90\nG54\nG01\n";
    struct Case {
        const char* what;
        CVector target;
        int raise, spindle, workCoordinate;
        std::string program;
    } const cases[] = {
        {"raised, below the approach",
         {10, 20, -1},
         1,
         0,
         1,
         head + "M05\nF5100.0\nZ100000\nX10000Y20000Z100000\nZ1000\nF2550.0\nZ-1000\n%\n"},
        {"raised, above the approach",
         {10, 20, 5},
         1,
         0,
         1,
         head + "M05\nF5100.0\nZ100000\nX10000Y20000Z100000\nZ6000\nF2550.0\nZ5000\n%\n"},
        {"raised, spindle on",
         {10, 20, -1},
         1,
         1,
         1,
         head + "M03S6000\nF5100.0\nZ100000\nX10000Y20000Z100000\nZ1000\nF2550.0\nZ-1000\nM05\n%\n"},
        {"direct", {10, 20, -1}, 0, 0, 1, head + "M05\nF5100.0\nX10000Y20000Z-1000\n%\n"},
        {"work coordinate 6",
         {10.0004, -20.0005, 0},
         0,
         0,
         6,
         "%\nG90\nG59\nG01\nM05\nF5100.0\nX10000Y-20001Z0\n%\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCursorKey key = MakeKey(OUTPUT_MODE_NC);
        Apply(key, 0, 0, c.raise, c.spindle);
        key.settings.workCoordinate = c.workCoordinate;
        int result = 0;
        EXPECT_EQ(MoveToFile(key, c.target, result), WithCrLf(c.program));
        EXPECT_EQ(result, 1);
    }
}

TEST(JogProgram, RefusedBeforeAnythingIsWritten) {
    // A resolution at the tolerance would give steps without bound, and a
    // work coordinate outside G54..G59 selects no work offset: the channel
    // gets nothing. A command mode without a jog program moves nothing and
    // says so; no file is made.
    struct Case {
        const char* what;
        int commandMode;
        double resolution;
        int workCoordinate;
        const char* bytes;
    } const cases[] = {
        {"QPL-1, resolution at the tolerance", OUTPUT_MODE_QPL1, 0.00001, 1, ""},
        {"QPL-1 (2), resolution 0", OUTPUT_MODE_QPL1_2, 0.0, 1, ""},
        {"NC code, work coordinate 0", OUTPUT_MODE_NC, 0.01, 0, ""},
        {"NC code, work coordinate 7", OUTPUT_MODE_NC, 0.01, 7, ""},
        {"command mode 0", 0, 0.01, 1, "<none>"},
        {"command mode 3", 3, 0.01, 1, "<none>"},
        {"negative command mode", -1, 0.01, 1, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        CCursorKey key = MakeKey(c.commandMode);
        key.settings.resolution = c.resolution;
        key.settings.workCoordinate = c.workCoordinate;
        int result = -1;
        EXPECT_EQ(MoveToFile(key, CVector(10, 20, -1), result), c.bytes);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(sink.Count(), 0u);  // the page says "Output failed."
    }
}

TEST(JogProgram, ThePrintQueueGetsOneDocumentOnlyWhenItIsComplete) {
    const std::string program =
        "^DF;!MC0;V85.0;^PR;Z0,0,10000;^PA;!PZ0,0;V85.0;Z1000,2000,10000;"
        "Z1000,2000,0;V42.5;Z1000,2000,-100;";
    struct Case {
        const char* what;
        long failAfterBytes;
        bool failFinish;
        int result;
        bool finished;
    } const cases[] = {
        {"complete", -1, false, 1, true},
        {"a write refused", 30, false, 0, false},
        {"the queue refuses the finished document", -1, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrinterSystem fake;
        fake.AddPrinter("Mill", true);
        fake.AddPrinter("Karvex");
        fake.failAfterBytes = c.failAfterBytes;
        fake.failFinish = c.failFinish;
        FakePrinterSystemScope scope(fake);
        CCursorKey key = MakeKey(OUTPUT_MODE_QPL1);
        key.settings.destination = OUTPUT_TO_PRINTER;
        key.settings.printerName = "Karvex";
        EXPECT_EQ(key.Move(CVector(10, 20, -1)), c.result);
        ASSERT_EQ(fake.jobs.size(), 1u);
        EXPECT_EQ(fake.jobs[0]->printer, "Karvex");
        EXPECT_EQ(fake.jobs[0]->title, "OutputData");
        if (!c.failFinish) {
            EXPECT_EQ(fake.jobs[0]->finished, c.finished);
            EXPECT_EQ(fake.jobs[0]->cancelled, !c.finished);
        }
        if (c.result == 1) {
            EXPECT_EQ(fake.jobs[0]->bytes, program);
        }
    }

    // No such printer: nothing started.
    FakePrinterSystem fake;
    fake.AddPrinter("Mill", true);
    FakePrinterSystemScope scope(fake);
    CCursorKey key = MakeKey(OUTPUT_MODE_NC);
    key.settings.destination = OUTPUT_TO_PRINTER;
    key.settings.printerName = "Karvex";
    EXPECT_EQ(key.Move(CVector(10, 20, -1)), 0);
    EXPECT_TRUE(fake.jobs.empty());
}

TEST(JogProgram, SimulatorFileHasTheHeaderBeforeTheMove) {
    CCursorKey key = MakeKey(OUTPUT_MODE_NC);
    key.settings.destination = OUTPUT_TO_SIMULATOR;
    key.raiseTool = 0;
    int result = 0;
    const std::string bytes = MoveToFile(key, CVector(10, 20, -1), result);
    EXPECT_EQ(result, 1);
    const std::string program = WithCrLf("%\nG90\nG54\nG01\nM05\nF5100.0\nX10000Y20000Z-1000\n%\n");
    EXPECT_EQ(bytes.rfind("Veltor integrated tool path data\r\n", 0), 0u);
    ASSERT_GT(bytes.size(), program.size());
    EXPECT_EQ(bytes.substr(bytes.size() - program.size()), program);
    EXPECT_NE(bytes.find("End of Header\r\n"), std::string::npos);
}
