// Output channels: the print queue (through the fake printer system), the
// file and the simulator file; the settings record and progress reports of
// the writer base.

#include <gtest/gtest.h>

#include <string>

#include "OutputTestSupport.h"
#include "output/CutData.h"
#include "output/PrintSpool.h"
#include "output/PrintToFile.h"
#include "output/PrintToVKarvex.h"
#include "output/Qpl1.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/ScopedNumericLocale.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace {

// Three lines ending in bare line feeds, so any line-end conversion by a channel shows up in a
// byte comparison. The first line alone is 12 bytes, longer than the 10-byte limit the cancel test
// sets.
const char kLines[] = ";;^IN;!MC0;\nV85.0;^PR;Z0,0,10000;^PA;\n!MC1;\n";

}  // namespace

// "Mill" is the default printer and "Other" is the one asked for, so a channel that ignored
// SetPrinterName would put its job on the wrong printer and fail here.
TEST(PrintSpool, SendsTheBytesAsGivenToTheNamedPrinter) {
    FakePrinterSystem fake;
    fake.AddPrinter("Mill", true);
    fake.AddPrinter("Other");
    // Declared after the fake and before the spool: destruction runs in reverse, so the spool's
    // destructor still finds the fake installed. The other spool tests keep the same order.
    FakePrinterSystemScope scope(fake);

    CPrintSpool spool;
    spool.SetPrinterName("Other");
    ASSERT_EQ(spool.Open("Part 1 - Roughing"), 1);
    EXPECT_EQ(spool.WriteString(kLines), 1);
    EXPECT_EQ(spool.Close(), 1);
    EXPECT_EQ(spool.Close(), 1);  // nothing left to close

    ASSERT_EQ(fake.jobs.size(), 1u);
    EXPECT_EQ(fake.jobs[0]->printer, "Other");
    EXPECT_EQ(fake.jobs[0]->title, "Part 1 - Roughing");
    EXPECT_EQ(fake.jobs[0]->bytes, kLines);  // bare line feeds
    EXPECT_TRUE(fake.jobs[0]->finished);
}

// Each row gets a fresh fake, so the job count after Open belongs to that row alone. An empty
// printer name falls back to the default printer, and a null or empty document name becomes
// "OutputData".
TEST(PrintSpool, OpenFindsThePrinter) {
    struct Case {
        const char* what;
        const char* printerName;
        const char* documentName;
        bool hasDefault;
        // Expected answer of both Open and IsOpen; the two must agree whether or not a printer was
        // found.
        int opened;
        // Read only when opened is 1; the rows that fail leave printer and title empty.
        const char* printer;
        const char* title;
    } const cases[] = {
        {"named printer", "Mill", "Doc", true, 1, "Mill", "Doc"},
        {"no document name", "Mill", nullptr, true, 1, "Mill", "OutputData"},
        {"empty document name", "Mill", "", true, 1, "Mill", "OutputData"},
        {"default printer", "", "Doc", true, 1, "Mill", "Doc"},
        {"no default printer", "", "Doc", false, 0, "", ""},
        {"unknown printer", "Lathe", "Doc", true, 0, "", ""},
    };
    for (const Case& c : cases) {
        FakePrinterSystem fake;
        // The "unknown printer" row has a default printer too, which shows that a wrong name is
        // refused and not quietly replaced by the default.
        fake.AddPrinter("Mill", c.hasDefault);
        FakePrinterSystemScope scope(fake);
        CPrintSpool spool;
        spool.SetPrinterName(c.printerName);
        EXPECT_EQ(spool.Open(c.documentName), c.opened) << c.what;
        EXPECT_EQ(spool.IsOpen(), c.opened) << c.what;
        if (c.opened) {
            // Must be an ASSERT, because the next lines index jobs[0]. A failure here leaves the
            // whole test, including the remaining rows.
            ASSERT_EQ(fake.jobs.size(), 1u) << c.what;
            EXPECT_EQ(fake.jobs[0]->printer, c.printer) << c.what;
            EXPECT_EQ(fake.jobs[0]->title, c.title) << c.what;
        } else {
            EXPECT_TRUE(fake.jobs.empty()) << c.what;
        }
    }
}

TEST(PrintSpool, EmptyWriteSucceedsWithoutTouchingTheQueue) {
    FakePrinterSystem fake;
    fake.AddPrinter("Mill", true);
    FakePrinterSystemScope scope(fake);
    CPrintSpool spool;
    ASSERT_EQ(spool.Open("Doc"), 1);
    EXPECT_EQ(spool.WriteString(""), 1);
    // A null pointer is accepted together with a count of 0.
    EXPECT_EQ(spool.Write(nullptr, 0), 1);
    // Counts the calls that reached the queue, so an empty write passed on as a zero-length one
    // would fail here even though no bytes were added.
    EXPECT_EQ(fake.jobs[0]->writeCalls, 0);
}

// Writing while no document is open is an error, and the machine data are
// not shown to the user instead.
TEST(PrintSpool, WriteWithoutOpenDocumentFails) {
    FakePrinterSystem fake;
    fake.AddPrinter("Mill", true);
    FakePrinterSystemScope scope(fake);
    RecordingMessageSink sink;
    CPrintSpool spool;
    // Tried in both closed states: here before any Open, and below after a Close.
    EXPECT_EQ(spool.WriteString(kLines), 0);
    ASSERT_EQ(spool.Open("Doc"), 1);
    ASSERT_EQ(spool.Close(), 1);
    EXPECT_EQ(spool.WriteString(kLines), 0);
    EXPECT_EQ(sink.Count(), 0u);
    // The document was opened and closed empty, so any bytes in it would have come from the
    // refused write after Close.
    EXPECT_EQ(fake.jobs[0]->bytes, "");
}

// A channel deleted without Close holds an unfinished program (a write or
// the tail failed): the job is cancelled, not handed to the machine.
TEST(PrintSpool, UnfinishedDocumentIsCancelled) {
    FakePrinterSystem fake;
    fake.AddPrinter("Mill", true);
    // The limit falls inside the first line of kLines, so the write fails partway through the
    // program.
    fake.failAfterBytes = 10;
    FakePrinterSystemScope scope(fake);
    {
        CPrintSpool spool;
        ASSERT_EQ(spool.Open("Doc"), 1);
        EXPECT_EQ(spool.WriteString(kLines), 0);
    }
    ASSERT_EQ(fake.jobs.size(), 1u);
    EXPECT_TRUE(fake.jobs[0]->cancelled);
    EXPECT_FALSE(fake.jobs[0]->finished);

    // Second case: the limit is lifted so that the write succeeds and only finishing the document
    // fails. Close then answers 0 but still leaves the channel closed.
    fake.failAfterBytes = -1;
    fake.failFinish = true;
    CPrintSpool spool;
    ASSERT_EQ(spool.Open("Doc"), 1);
    EXPECT_EQ(spool.WriteString(kLines), 1);
    EXPECT_EQ(spool.Close(), 0);  // the queue did not take the document
    EXPECT_EQ(spool.IsOpen(), 0);
}

TEST(PrintToFile, StoresLinesWithCarriageReturnAndLineFeed) {
    TempDir dir;
    const std::string path = dir.File("part1.prn");
    CPrintToFile file;
    ASSERT_EQ(file.Open(path.c_str()), 1);
    EXPECT_EQ(file.WriteString("A;\nB;\n"), 1);
    EXPECT_EQ(file.WriteString(""), 1);
    // Each line feed is converted by itself, so the empty line becomes a second carriage return
    // and line feed pair.
    EXPECT_EQ(file.WriteString("C;\n\n"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(file.Close(), 1);  // a second close does nothing
    // Refused after Close; the comparison below also shows that "D;" never reached the file.
    EXPECT_EQ(file.WriteString("D;\n"), 0);
    EXPECT_EQ(TempDir::Read(path), "A;\r\nB;\r\nC;\r\n\r\n");

    // Opening again truncates.
    ASSERT_EQ(file.Open(path.c_str()), 1);
    EXPECT_EQ(file.WriteString("E;\n"), 1);
    EXPECT_EQ(file.Close(), 1);
    EXPECT_EQ(TempDir::Read(path), "E;\r\n");
}

TEST(PrintToFile, OpenFailsWithoutAFolderOrName) {
    TempDir dir;
    CPrintToFile file;
    // Open does not create a missing folder.
    EXPECT_EQ(file.Open(dir.File("missing/part1.prn").c_str()), 0);
    EXPECT_EQ(file.Open(""), 0);
    EXPECT_EQ(file.Open(nullptr), 0);
    EXPECT_EQ(file.WriteString("A;\n"), 0);
}

// The opposite of the print queue: a spool dropped without Close cancels its job, while a file
// keeps what was written.
TEST(PrintToFile, DestructorClosesAndKeepsTheData) {
    TempDir dir;
    const std::string path = dir.File("part1.prn");
    {
        CPrintToFile file;
        ASSERT_EQ(file.Open(path.c_str()), 1);
        ASSERT_EQ(file.WriteString("A;\n"), 1);
    }
    EXPECT_EQ(TempDir::Read(path), "A;\r\n");
}

namespace {

// Base record of the simulator tests, an oval tool (type 4) with an outline. Tests change single
// fields of their own copy, but the golden files depend on these values, so changing one here
// means regenerating them.
tagSIMULATORDATA OvalToolRecord() {
    tagSIMULATORDATA d;
    d.appName = "KV4";
    d.docName = "Bracket";
    d.toolType = 4;
    d.toolDiameter = 6.0;
    d.tipDiameter = 0.32;
    d.tipAngle = 30.0;
    d.materialName = "Modeling wax";
    d.size = CVector(120.5, 80.25, 30.125);
    d.origin = CVector(-60.25, -40.125, -30.0);
    d.originShift = CVector(0.5, 0.25, 1.0);
    d.machineName = "KRX-420";
    d.resolution = 0.01;
    d.acceleration = 1.0;
    d.maxSpeed = 85.0;
    d.newWorkpiece = 1;
    d.toolOutline = {CVector(0.0, 0.0, 0.0), CVector(2.0, 0.0, 0.5), CVector(3.0, 0.0, 2.0),
                     CVector(3.0, 0.0, 20.0)};
    return d;
}

// Returns the finished file's bytes, read before the temporary folder goes away. When Open
// refuses, nothing is written and the result is empty; opened, if given, receives Open's answer.
std::string SimulatorFile(const tagSIMULATORDATA& d, int* opened = nullptr) {
    TempDir dir;
    const std::string path = dir.File("preview.prn");
    CPrintToVKarvex sim;
    // Has to come before Open, which already judges the record: a resolution of 0.0 makes it
    // answer 0.
    sim.SimulatorData() = d;
    const int result = sim.Open(path.c_str());
    if (opened)
        *opened = result;
    if (result) {
        sim.WriteString("!MC1;\n");
        sim.Close();
    }
    return TempDir::Read(path);
}

}  // namespace

TEST(SimulatorFile, HeaderForAnOvalToolWithItsOutline) {
    ExpectGolden("simulator_oval.prn", SimulatorFile(OvalToolRecord()));
    // The same golden file serves both passes, so a header that followed the locale and wrote 0,32
    // for 0.32 would fail the second.
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    ExpectGolden("simulator_oval.prn", SimulatorFile(OvalToolRecord()));
}

// The whole header of every tool type, one after the other: the tool line
// (0 flat, 1 ball, 2 conical, 3 with outline) and the outline block only for
// radius and oval tools; the program follows the header.
TEST(SimulatorFile, HeaderOfEveryToolType) {
    std::string all;
    for (int toolType : {1, 2, 3, 4, 21, 31}) {
        tagSIMULATORDATA d = OvalToolRecord();
        // The outline stays filled for every type, so a header without the outline block owes that
        // to the tool type and not to missing points.
        d.toolType = toolType;
        // Odd types (1, 3, 21, 31) get 1 and even ones (2, 4) get 0, so the golden file covers
        // both values.
        d.newWorkpiece = toolType % 2;
        all += SimulatorFile(d);
    }
    ExpectGolden("simulator_tool_types.prn", all);
}

TEST(SimulatorFile, StepsPerInchAndRefusedResolution) {
    tagSIMULATORDATA d = OvalToolRecord();
    d.resolution = 0.025;
    // 25.4 mm per inch / 0.025 mm = 1016 steps. The line ends on both sides make the search match
    // the whole header line.
    EXPECT_NE(SimulatorFile(d).find("\r\nRESO = 1016\r\n"), std::string::npos);

    d.resolution = 0.0;
    // Starts at a value Open is not expected to give, so the 0 below must have come from the call.
    int opened = -1;
    EXPECT_EQ(SimulatorFile(d, &opened), "");
    EXPECT_EQ(opened, 0);
}

// Names are written into one header line each: a line break in a document
// title cannot start a header line of its own, and a long name keeps the
// simulator's 31 characters.
TEST(SimulatorFile, NamesStayOnTheirLine) {
    tagSIMULATORDATA d = OvalToolRecord();
    // Each control character becomes one space: the lone line feed gives one, the carriage return
    // and line feed pair gives two before the "G".
    d.docName = "a\nEnd of Header\r\nG";
    d.materialName = std::string(40, 'M');
    // 30 letters plus a two-byte character make 32 bytes. A cut at 31 would leave half a
    // character, so the whole character is dropped and 30 letters remain.
    d.appName = std::string(30, 'x') + "\xC3\xA9";  // an accented e cut in the middle
    const std::string bytes = SimulatorFile(d);
    EXPECT_NE(bytes.find("\r\nDOC_NAME = a End of Header  G\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nMATERIAL = " + std::string(31, 'M') + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nAPP_NAME = " + std::string(30, 'x') + "\r\n"), std::string::npos);
}

TEST(OutputSettingsRecord, CopyMarksTheCuttingBoxValid) {
    OutputSettings s;
    s.cutBox.min = CVector(1, 2, 3);
    s.cutBox.max = CVector(4, 5, 6);
    // Deliberately invalid in the source, so the 1 seen in the copies is set by copying and not
    // carried over.
    s.cutBox.valid = 0;
    s.printerName = "Mill";
    s.margins[5] = 2.5;
    s.cuttingSurface = 4;
    OutputSettings copy(s);
    EXPECT_EQ(copy.cutBox.valid, 1);
    EXPECT_EQ(copy.cutBox.max.z, 6.0);
    EXPECT_EQ(copy.printerName, "Mill");
    EXPECT_EQ(copy.margins[5], 2.5);
    EXPECT_EQ(copy.cuttingSurface, 4);
    // Declared first and assigned on its own line so that the assignment operator runs; an
    // initializer would use the copy constructor again.
    OutputSettings assigned;
    assigned = s;
    EXPECT_EQ(assigned.cutBox.valid, 1);
    EXPECT_EQ(assigned.cutBox.min.y, 2.0);
}

TEST(CutDataBase, ProgressReportsAndCancel) {
    CQpl1 w;
    EXPECT_EQ(w.SimulatorData().machineName, "KRX-420");
    // With no progress object attached, reports answer 1 and nothing counts as aborted.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.ReportProgress(i), 1);
    EXPECT_EQ(w.IsAborted(), 0);

    ScriptedProgress progress(2);  // cancel seen at the second query
    w.SetProgress(&progress);
    w.SetProgressRange(7);
    EXPECT_EQ(progress.Upper(), 7);
    EXPECT_EQ(w.ReportProgress(1), 1);
    EXPECT_EQ(w.IsAborted(), 0);
    // The second query sees the cancel: the report answers 0 and IsAborted turns to 1. The
    // position 2 checked below was still passed on to the progress object.
    EXPECT_EQ(w.ReportProgress(2), 0);
    EXPECT_EQ(w.IsAborted(), 1);
    EXPECT_EQ(progress.Pos(), 2);
}
