// Whole outputs through the output job: golden programs of every process
// kind and path type in QPL-1 and NC code as the ".prn" files hold them,
// the simulator file, the print queue, and requests that produce nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "OutputJobTestSupport.h"
#include "OutputTestSupport.h"
#include "geometry/GeoFrame.h"
#include "output/NcCode.h"
#include "output/OutputJob.h"
#include "output/Qpl1.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/ScopedNumericLocale.h"
#include "support/ScriptedProgress.h"
#include "support/TempDir.h"

namespace {

// Settings shared by the scenarios, which then add process kind, box and step. Command mode and
// destination are left at their defaults, and tests here rely on those being QPL-1 and the file:
// the simulator and print queue tests compare with QPL-1 golden files without setting a mode.
OutputSettings BaseSettings() {
    OutputSettings s;
    s.resolution = 0.01;
    s.moveSpeed = 85.0;
    s.xySpeed = 30.0;
    s.zSpeed = 10.0;
    s.workArea = CVector(300.0, 200.0, 100.0);
    s.clearanceHeight = 5.0;
    s.approachDistance = 2.0;
    s.spindleSpeed = 6000;
    // An offset that differs in X and Y makes a lost or swapped offset show up in the golden
    // bytes.
    s.originOffset = CVector(20.0, 10.0, 0.0);
    return s;
}

// Rows over the plan 0..10 x 0..6.
const std::vector<PointList> kRows = {{{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {0, 3, 0}, {0, 6, 0}, {10, 6, 0}}};

// A modeling form over the rows' plan: foot -4..14 x -4..9, its top at
// height top, walls leaning out by 0.4 mm per mm; with margins of 4 all
// round and a tool of radius 1.
std::unique_ptr<CGeometry> SlopedForm(double top, double height) {
    auto g = std::make_unique<CGeometry>();
    auto frame = std::make_unique<CGeoFrame>();
    // The origin is the foot of the form, so it lies one height below the top: a top of 1 with a
    // height of 2 puts the foot at -1.
    frame->origin = CVector(-4, -4, top - height);
    frame->width = 18;
    frame->depth = 13;
    frame->height = height;
    frame->sideAngle = std::atan(0.4);
    // The geometry takes over the frame here, so its fields have to be set before this call.
    AddEntity(*g, std::move(frame));
    return g;
}

void FormMargins(OutputSettings& s) {
    // The loop variable must be a reference; a copy would leave the margins in the settings
    // unchanged.
    for (double& m : s.margins)
        m = 4.0;
    s.cuttingSurface = 1;
    s.toolRadius = 1.0;
}

// One golden program per command mode. The adjust function runs after BaseSettings and may
// override it, as the contour roughing does with the clearance. A scenario without a form function
// runs with a null modeling form.
struct Scenario {
    const char* name;
    std::vector<PointList> path;
    void (*adjust)(OutputSettings&);
    std::unique_ptr<CGeometry> (*form)() = nullptr;
};

// The names are part of the golden file names, and other tests pick entries by position: 0 for the
// simulator file, the refused requests and the programs without moves, 2 for the print queue. Add
// new scenarios at the end, or adapt those indexes.
const Scenario kScenarios[] = {
    {"surfacing_two_layers", kRows,
     [](OutputSettings& s) {
         s.processKind = 1;
         s.pathType = 1;
         s.startCorner = 1;
         s.zStep = 1.0;
         s.cutBox.min.z = -0.5;  // shorter than one step
         s.cutBox.max.z = 0.0;
     }},
    {"surfacing_reversed_corner2", kRows,
     [](OutputSettings& s) {
         s.processKind = 1;
         s.pathType = 12;
         s.startCorner = 2;
         s.zStep = 1.0;
         // The box is one and a half steps high, so the last layer is a partial one: 0, -1 and
         // then the bottom at -1.5.
         s.cutBox.min.z = -1.5;
         s.cutBox.max.z = 0.0;
     }},
    // Into a valley and up again, a part above the top layer that the
    // layers skip, and a second row wholly above the box.
    {"roughing_layers",
     {{{0, 0, 1.5}, {3, 0, 1.5}, {5, 0, -2.5}, {7, 0, -2.5}, {10, 0, -1}, {10, 3, -1}, {0, 3, -0.5}},
      {{0, 5, 2}, {10, 5, 2}}},
     [](OutputSettings& s) {
         s.processKind = 2;
         s.pathType = 1;
         s.startCorner = 1;
         s.zStep = 1.0;
         // The finishing margin holds the layers off the bottom of the box: with -2.5 and 0.5 they
         // end at -2, giving 0, -1 and -2.
         s.finishMargin = 0.5;
         s.zShift = 0.25;
         s.cutBox.min.z = -2.5;
         s.cutBox.max.z = 0.0;
         FormMargins(s);
     },
     [] { return SlopedForm(0.0, 2.5); }},
    // The first contour one step below the box top, as contour roughing
    // starts: the pre-pass clears the area above it. The clearance is the
    // height it would be with the box top at the first contour.
    {"roughing_contours",
     {{{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}},
      {{1, 1, -1}, {9, 1, -1}, {9, 5, -1}, {1, 5, -1}, {1, 1, -1}}},
     [](OutputSettings& s) {
         s.processKind = 2;
         s.pathType = 31;
         s.zStep = 1.0;
         s.cutBox.min.z = -1.0;
         s.cutBox.max.z = 1.0;
         // Clearance counts from the box top, so 4 above a top of 1 is height 5, the same as the
         // base value of 5 above a top of 0.
         s.clearanceHeight = 4.0;
         FormMargins(s);
     },
     [] { return SlopedForm(1.0, 2.0); }},
    {"finishing_clipped",
     {{{0, 0, -1}, {4, 0, 1}, {8, 0, -1}, {8, 2, -1}, {4, 2, 0.5}, {0, 2, -2}}},
     [](OutputSettings& s) {
         s.processKind = 3;
         s.pathType = 2;
         s.cutBox.min.z = -2.0;
         // The rows rise to 1 and 0.5, so the clipping has work to do. The first row is left at x
         // = 2 and resumed at x = 6; the second is left at x = 5.333 and resumed at x = 3.2.
         s.cutBox.max.z = 0.0;
     }},
    {"finishing_contours",
     {{{0, 0, -1}, {10, 0, -1}, {10, 6, -1}, {0, 6, -1}, {0, 0, -1}}},
     [](OutputSettings& s) {
         s.processKind = 3;
         s.pathType = 32;
         s.cutBox.min.z = -2.0;
         s.cutBox.max.z = 0.0;
     }},
    {"drilling",
     {{{5, 5, 2}, {5, 5, -3}, {5, 5, 2}}, {{15, 5, 2}, {15, 5, -4}, {15, 5, 2}}},
     [](OutputSettings& s) {
         s.processKind = 4;
         s.pathType = 0;
         // The dwell belongs at the bottom of a hole. The two holes have different depths, -3 and
         // -4, so a bottom taken from the box instead of from the hole would change the program.
         s.dwellTime = 0.5;
         s.cutBox.min.z = -4.0;
         s.cutBox.max.z = 0.0;
     }},
};

struct Mode {
    const char* suffix;
    int commandMode;
};
// QPL-1 has to stay first, because the print queue test takes kModes[0] for its golden file.
const Mode kModes[] = {{"qpl1", OUTPUT_MODE_QPL1}, {"nc", OUTPUT_MODE_NC}};

// Runs the job into a file of dir; the file's bytes, or "<none>" when the
// job created no file.
std::string RunToFile(OutputJob& job, CGeometry* path, const TempDir& dir, int& result,
                      IProgress* progress = nullptr, CGeometry* form = nullptr) {
    const std::string file = dir.File("out.prn");
    // For the print queue the output name is the title of the document and not a file, so it is
    // left as the test set it.
    if (job.settings.destination != OUTPUT_TO_PRINTER)
        job.settings.outputName = file;
    result = job.Run(path, form, progress);
    std::ifstream probe(file, std::ios::binary);
    return probe ? ReadBytes(file) : std::string("<none>");
}

// For example, the drilling scenario in NC code gives "job_drilling_nc.prn".
std::string GoldenName(const Scenario& sc, const Mode& mode) {
    return std::string("job_") + sc.name + "_" + mode.suffix + ".prn";
}

// Seven scenarios in two command modes make fourteen golden files. The function is shared so that
// the same comparison can run under another numeric locale.
void ExpectGoldenPrograms() {
    for (const Scenario& sc : kScenarios) {
        for (const Mode& mode : kModes) {
            const std::string name = GoldenName(sc, mode);
            SCOPED_TRACE(name);
            TempDir dir;
            // Path, form and job are built anew for each mode, so nothing that one run changes in
            // them can reach the next.
            auto path = MakePath(sc.path);
            auto form = sc.form ? sc.form() : nullptr;
            OutputJob job;
            job.settings = BaseSettings();
            job.settings.commandMode = mode.commandMode;
            // This comes after the base settings, because the scenario has to win where both set a
            // value.
            sc.adjust(job.settings);
            int result = 0;
            const std::string bytes = RunToFile(job, path.get(), dir, result, nullptr, form.get());
            EXPECT_EQ(result, 1);
            ExpectGolden(name, bytes);
        }
    }
}

// The text lines of a file program: line ends as the writer gave them.
std::string WithoutCarriageReturns(std::string s) {
    // The print queue gets bare line feeds while the golden files hold CR LF, so the carriage
    // returns are dropped before the two are compared.
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

// Head and tail of a program alone, made by the writer itself.
std::string HeadAndTail(const OutputSettings& settings) {
    std::unique_ptr<CCutData> w;
    if (settings.commandMode == OUTPUT_MODE_NC)
        w = std::make_unique<CNcCode>();
    else
        w = std::make_unique<CQpl1>();
    // The settings must be in place before Begin, since the head depends on them.
    w->Settings() = settings;
    CMemoryStream out;
    w->SetStream(&out);
    EXPECT_EQ(w->Begin(), 1);
    EXPECT_EQ(w->End(), 1);
    // The memory stream holds bare line feeds; a file has CR LF, so the text is converted before
    // it is compared with file bytes.
    return WithCrLf(out.text);
}

}  // namespace

TEST(OutputJob, GoldenProgramsOfEveryProcessKind) {
    ExpectGoldenPrograms();
}

TEST(OutputJob, DecimalCommaLocaleGivesTheSameBytes) {
    // Under such a locale, number formatting from the C library would write "V85,0" for "V85.0".
    // The object has to live until the programs have been written.
    ScopedNumericLocale comma;
    KV4_REQUIRE_COMMA_LOCALE(comma);
    ExpectGoldenPrograms();
}

TEST(OutputJob, SimulatorFileHasTheHeaderBeforeTheProgram) {
    TempDir dir;
    auto path = MakePath(kScenarios[0].path);
    OutputJob job;
    // Checks the default name before any simulator data is set, because the golden header depends
    // on it.
    EXPECT_EQ(job.simulatorData.machineName, "KRX-420");
    job.settings = BaseSettings();
    kScenarios[0].adjust(job.settings);
    job.settings.destination = OUTPUT_TO_SIMULATOR;
    job.simulatorData.appName = "KV4";
    job.simulatorData.docName = "Bracket";
    job.simulatorData.toolType = 3;
    job.simulatorData.toolOutline = {{0, 0, 0}, {3, 0, 1}, {3, 0, 20}};
    job.simulatorData.size = CVector(10, 6, 5);
    int result = 0;
    const std::string bytes = RunToFile(job, path.get(), dir, result);
    EXPECT_EQ(result, 1);
    ExpectGolden("job_surfacing_simulator.prn", bytes);
    // The program after the header is the file program.
    const std::string program = ReadBytes(GoldenPath("job_surfacing_two_layers_qpl1.prn"));
    // Sizes are unsigned, so a shorter output would make the subtraction below wrap round. The
    // assertion stops the test before that.
    ASSERT_GE(bytes.size(), program.size());
    EXPECT_EQ(bytes.substr(bytes.size() - program.size()), program);
}

// A path without entities is a success with no output, in contrast to a null path, which is
// refused. For the printer this means that not even a document is started.
TEST(OutputJob, AnEmptyPathCreatesNothingAndSucceeds) {
    for (int destination : {OUTPUT_TO_PRINTER, OUTPUT_TO_FILE, OUTPUT_TO_SIMULATOR}) {
        SCOPED_TRACE(destination);
        FakePrinterSystem fake;
        fake.AddPrinter("Mill", true);
        FakePrinterSystemScope scope(fake);
        TempDir dir;
        CGeometry empty;
        OutputJob job;
        job.settings = BaseSettings();
        job.settings.destination = destination;
        int result = 0;
        EXPECT_EQ(RunToFile(job, &empty, dir, result), "<none>");
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(fake.jobs.empty());
    }
}

// Refused requests return 0 without a message of their own and leave no file behind, so the caller
// can tell the user once.
TEST(OutputJob, RequestsThatCannotBeWrittenProduceNothing) {
    struct Case {
        const char* what;
        bool noPath;
        int commandMode;
        int destination;
        const char* folder;  // a folder that does not exist, for the file
    } const cases[] = {
        {"no path", true, OUTPUT_MODE_QPL1, OUTPUT_TO_FILE, nullptr},
        {"command mode 0", false, 0, OUTPUT_TO_FILE, nullptr},
        {"negative command mode", false, -1, OUTPUT_TO_FILE, nullptr},
        {"unknown command mode", false, 3, OUTPUT_TO_FILE, nullptr},
        {"unknown destination", false, OUTPUT_MODE_QPL1, 3, nullptr},
        {"file that cannot be created", false, OUTPUT_MODE_NC, OUTPUT_TO_FILE, "missing"},
        {"simulator file that cannot be created", false, OUTPUT_MODE_QPL1, OUTPUT_TO_SIMULATOR, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingMessageSink sink;
        TempDir dir;
        auto path = MakePath(kScenarios[0].path);
        OutputJob job;
        job.settings = BaseSettings();
        job.settings.commandMode = c.commandMode;
        job.settings.destination = c.destination;
        // The folder is named but never created, so opening the file in it fails.
        const std::string file = c.folder ? dir.File(c.folder) + "/out.prn" : dir.File("out.prn");
        job.settings.outputName = file;
        // No form and no progress are passed, which the job accepts; only the path is ever null as
        // the fault under test.
        EXPECT_EQ(job.Run(c.noPath ? nullptr : path.get(), nullptr, nullptr), 0);
        std::ifstream probe(dir.File("out.prn"));
        EXPECT_FALSE(static_cast<bool>(probe));
        EXPECT_EQ(sink.Count(), 0u);  // the caller tells the user
    }
}

// An unknown process kind has no walk but still succeeds, while a layered process with a step of 0
// fails. In both cases the file exists and holds a complete head and tail, so the result alone
// tells them apart.
TEST(OutputJob, ProgramWithHeadAndTailOnly) {
    struct Case {
        const char* what;
        int commandMode;
        int kind;
        double zStep;
        int result;
    } const cases[] = {
        {"unknown process kind", OUTPUT_MODE_QPL1, 7, 1.0, 1},
        {"unknown process kind, NC code", OUTPUT_MODE_NC, 0, 1.0, 1},
        {"surfacing without a step", OUTPUT_MODE_QPL1, 1, 0.0, 0},
        {"layered roughing without a step", OUTPUT_MODE_NC, 2, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto path = MakePath(kScenarios[0].path);
        OutputJob job;
        job.settings = BaseSettings();
        job.settings.commandMode = c.commandMode;
        job.settings.processKind = c.kind;
        job.settings.zStep = c.zStep;
        // Starts at a value that no case expects, so a result that was never set cannot pass.
        int result = -1;
        const std::string bytes = RunToFile(job, path.get(), dir, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bytes, HeadAndTail(job.settings));
    }
}

// A document is finished once the program has its tail, even after a cancel, and cancelled when a
// write fails, so the queue never gets a program cut off in the middle. In the cases, -1 means no
// write limit and 0 means no cancel.
TEST(OutputJob, PrintQueueGetsTheProgramOnlyWhenItWasEnded) {
    const Scenario& sc = kScenarios[2];  // layered roughing
    const std::string program = WithoutCarriageReturns(ReadBytes(GoldenPath(GoldenName(sc, kModes[0]))));
    struct Case {
        const char* what;
        long failAfterBytes;
        bool failFinish;
        int cancelAt;
        int result;
        bool finished;  // the document reached the queue; else it was cancelled
    } const cases[] = {
        {"complete", -1, false, 0, 1, true},
        {"a write refused", 200, false, 0, 0, false},
        {"the queue refuses the finished document", -1, true, 0, 0, true},
        {"cancelled after the first layer", -1, false, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePrinterSystem fake;
        fake.AddPrinter("Mill", true);
        fake.AddPrinter("Karvex");
        fake.failAfterBytes = c.failAfterBytes;
        fake.failFinish = c.failFinish;
        FakePrinterSystemScope scope(fake);
        ScriptedProgress progress(c.cancelAt);
        auto path = MakePath(sc.path);
        auto form = sc.form();
        OutputJob job;
        job.settings = BaseSettings();
        sc.adjust(job.settings);
        // The command mode stays at its default, QPL-1, which is what the golden program above was
        // read for.
        job.settings.destination = OUTPUT_TO_PRINTER;
        job.settings.printerName = "Karvex";
        job.settings.outputName = "Part 1 - Roughing";
        EXPECT_EQ(job.Run(path.get(), form.get(), &progress), c.result);
        // The test stops here if there is no document, since the next line dereferences the first
        // one.
        ASSERT_EQ(fake.jobs.size(), 1u);
        const FakePrinterSystem::Job& printed = *fake.jobs[0];
        EXPECT_EQ(printed.printer, "Karvex");
        EXPECT_EQ(printed.title, "Part 1 - Roughing");
        // When the queue itself refuses the document, its final state is not checked; only the
        // result of 0 counts.
        if (!c.failFinish) {
            EXPECT_EQ(printed.finished, c.finished);
            EXPECT_EQ(printed.cancelled, !c.finished);
        }
        if (c.result == 1) {
            EXPECT_EQ(printed.bytes, program);
        }
        // The cancel comes between layers, so the program is shorter than the golden one yet ends
        // with the full tail.
        if (c.cancelAt) {
            // The program still ends with the spindle off and the head up.
            const std::string tail = "!VZ85.0;!ZM0;\n!MC0;^IN;\n";
            ASSERT_GT(printed.bytes.size(), tail.size());
            EXPECT_EQ(printed.bytes.substr(printed.bytes.size() - tail.size()), tail);
            EXPECT_LT(printed.bytes.size(), program.size());
        }
    }
}
