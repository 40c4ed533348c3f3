/*
 * Tests the conversion of foreign model files by driving a Rhino server, and the scan of the
 * registry for the file types that Rhino can import. In place of the two outside interfaces stand
 * a registry held in maps and a server that logs each command as text. Convert wires the server, a
 * pause that only records and an approximation page into one tagRHINOCONVERT; the tests then
 * compare the log, messages and pauses. The order of log entries is part of what is checked, so a
 * command added to the conversion shifts the indices used here.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "geometry/Geometry.h"
#include "import/3DDataMgr.h"
#include "import/RhinoBridge.h"
#include "platform/Messages.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace rhino_bridge_test {

namespace {

// These ids are compared in exact order with what the sink recorded, so an extra or repeated
// message fails a test as well.
constexpr unsigned kNot3dShape = 3011;
constexpr unsigned kDiscardRhinoDoc = 3050;
constexpr unsigned kFailedToOpen = 61697;
constexpr unsigned kFailedToSave = 61698;
constexpr unsigned kNotFound = 61858;
constexpr unsigned kRhinoMissing = 21000;
constexpr unsigned kRhinoNoAnswer = 21001;

// The key has no root such as HKEY_LOCAL_MACHINE in front, unlike the RegPath values stored in the
// registry below.
const char* const kRhino = "SOFTWARE\\McNeel\\Rhinoceros\\3.0";

// Answers registry reads from maps that a test fills beforehand. A lookup that misses returns 0
// and leaves the out argument as it was, which stands for a missing key or value.
class FakeRegistry : public IRhinoRegistry {
public:
    int ReadString(const std::string& key, const std::string& value, std::string& out) override {
        // Key and value name are joined with '|', so the text used to fill strings and numbers
        // must have the same form, for example kRhino + "|MostRecent".
        auto it = strings.find(key + "|" + value);
        if (it == strings.end())
            return 0;
        out = it->second;
        return 1;
    }
    int ReadNumber(const std::string& key, const std::string& value, uint32_t& out) override {
        auto it = numbers.find(key + "|" + value);
        if (it == numbers.end())
            return 0;
        out = it->second;
        return 1;
    }
    int EnumSubkeys(const std::string& key, std::vector<std::string>& out) override {
        auto it = subkeys.find(key);
        if (it == subkeys.end())
            return 0;
        out = it->second;
        return 1;
    }
    int EnumValues(const std::string& key, std::vector<std::pair<std::string, std::string>>& out) override {
        auto it = values.find(key);
        if (it == values.end())
            return 0;
        out = it->second;
        return 1;
    }

    std::map<std::string, std::string> strings;
    std::map<std::string, uint32_t> numbers;
    std::map<std::string, std::vector<std::string>> subkeys;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> values;
};

// A registry of an installed Rhino with three plug-ins, of which two import.
FakeRegistry InstalledRegistry() {
    FakeRegistry r;
    const std::string plugIns = std::string(kRhino) + "\\Rel7\\Plug-ins";
    // MostRecent names the subkey that holds the plug-ins, so Rel7 here has to match the one in
    // plugIns.
    r.strings[std::string(kRhino) + "|MostRecent"] = "Rel7";
    r.subkeys[plugIns] = {"{A}", "{B}", "{C}", "{D}"};
    r.numbers[plugIns + "\\{A}|Type"] = 4;
    // RegPath starts with the root HKEY_LOCAL_MACHINE, while the FileTypes key is looked up
    // without it, so the scan has to cut off that prefix to find the entry.
    r.strings[plugIns + "\\{A}|RegPath"] = "\\\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Plugs\\Step";
    r.values["SOFTWARE\\Plugs\\Step\\FileTypes"] = {{"STEP (*.stp; *.step)", "stp;step"}, {"IGES", "igs"}};
    r.numbers[plugIns + "\\{B}|Type"] = 2;  // an export plug-in
    r.strings[plugIns + "\\{B}|RegPath"] = "\\\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Plugs\\Export";
    r.values["SOFTWARE\\Plugs\\Export\\FileTypes"] = {{"never listed", "xxx"}};
    // The missing key must only skip this plug-in: {D} comes after it and is still expected in the
    // list.
    r.numbers[plugIns + "\\{C}|Type"] = 4;  // its FileTypes key is missing
    r.strings[plugIns + "\\{C}|RegPath"] = "\\\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Plugs\\Broken";
    r.numbers[plugIns + "\\{D}|Type"] = 4;
    r.strings[plugIns + "\\{D}|RegPath"] = "\\\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Plugs\\Long";
    r.values["SOFTWARE\\Plugs\\Long\\FileTypes"] = {{std::string(300, 'd'), "3ds"}};
    return r;
}

TEST(RhinoFileTypes, ScanReadsImportPlugInsOnly) {
    FakeRegistry r = InstalledRegistry();
    // The stale entry must be gone afterwards, which shows that the scan replaces the list and
    // does not append to it.
    std::vector<tagFILE_TYPE> list = {{"stale", "*.old"}};
    EXPECT_EQ(ScanRhinoFileTypes(list, &r), 1);
    // One entry for 3dm files, two from {A} and one from {D}; {B} has another type and {C} has no
    // file types.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].description, "Rhino 3D Models (*.3dm)");
    EXPECT_EQ(list[0].pattern, "*.3dm");
    EXPECT_EQ(list[1].description, "STEP (*.stp; *.step)");
    // The registry stores bare extensions separated by semicolons; the scan puts "*." in front of
    // each one.
    EXPECT_EQ(list[1].pattern, "*.stp;*.step");
    EXPECT_EQ(list[2].description, "IGES");
    EXPECT_EQ(list[2].pattern, "*.igs");
    EXPECT_EQ(list[3].description, std::string(259, 'd'));  // cut to its field
    EXPECT_EQ(list[3].pattern, "*.3ds");
}

TEST(RhinoFileTypes, MissingKeysLeaveTheListShort) {
    struct Case {
        const char* name;
        FakeRegistry registry;
        bool useRegistry;
        size_t entries;
    } cases[] = {
        {"no registry on this platform", FakeRegistry(), false, 0},
        {"no MostRecent: not even the 3dm type", FakeRegistry(), true, 0},
        {"no Plug-ins key",
         [] {
             // With MostRecent present the 3dm type is listed before the plug-ins are looked for,
             // so one entry remains even though the scan returns 0.
             FakeRegistry r;
             r.strings[std::string(kRhino) + "|MostRecent"] = "Rel7";
             return r;
         }(),
         true, 1},
    };
    // The rows are not const because the registry's read methods are not, and the scan needs a
    // pointer it can call them through.
    for (Case& c : cases) {
        std::vector<tagFILE_TYPE> list = {{"stale", "*.old"}};
        EXPECT_EQ(ScanRhinoFileTypes(list, c.useRegistry ? &c.registry : nullptr), 0) << c.name;
        EXPECT_EQ(list.size(), c.entries) << c.name;
    }
}

// A recording stand-in of the automation server. Every call is logged; the
// export command writes a small DXF of 3D faces to the path it names.
class FakeRhino : public IRhinoAutomation {
public:
    int Start() override {
        log.push_back("Start");
        return startResult;
    }
    int GetScriptObject() override {
        ++scriptPolls;
        // With readyAfter at 2, polls 1 and 2 answer 0 and poll 3 answers 1. A negative value is
        // tested first, since any poll count would exceed -1.
        return readyAfter >= 0 && scriptPolls > readyAfter ? 1 : 0;
    }
    int RunCommand(const std::string& command, int echo) override {
        // Logged before anything can fail, so the log also holds the command that was refused or
        // threw.
        log.push_back(command);
        EXPECT_EQ(echo, 0);
        // An empty throwOn equals the empty prefix of every command, so the second test is what
        // keeps the default from throwing.
        if (throwOn == command.substr(0, throwOn.size()) && !throwOn.empty())
            throw std::runtime_error("The server went away.");
        for (const std::string& f : failing)
            if (command.rfind(f, 0) == 0)
                return 0;
        // The opening text is 12 characters long, quote included, so the path runs from index 12
        // to the next quote. A failing export has returned above and writes no file.
        if (command.rfind("! _-Export \"", 0) == 0) {
            const size_t end = command.find('"', 12);
            exportPath = command.substr(12, end - 12);
            std::ofstream(exportPath) << exported;
        }
        // The second selection command adds to the first, so surfaces found by _SelSrf stay
        // selected after _SelPolysrf.
        if (command == "_SelSrf" || command == "_SelPolysrf")
            selection = selection || hasSurfaces;
        // Surfaces count as meshes here, standing for those the mesh command makes from them.
        if (command == "_SelMesh")
            selection = hasSurfaces || hasMeshes;
        if (command == "_SelNone")
            selection = false;
        return 1;
    }
    int32_t GetWindowHandle() override { return 4711; }
    int GetSelection() override {
        log.push_back(selection ? "GetSelection:some" : "GetSelection:none");
        return selection ? 1 : 0;
    }
    int IsModified() override { return modified; }
    void SetModified(int m) override {
        log.push_back("SetModified:" + std::to_string(m));
        modified = m;
    }
    void ApplyDocumentSetting(int16_t setting, int value) override {
        log.push_back("ApplyDocumentSetting:" + std::to_string(setting) + "," + std::to_string(value));
    }
    void BringWindowToTop(int32_t window) override {
        log.push_back("BringWindowToTop:" + std::to_string(window));
    }
    void Release() override { ++releases; }

    int startResult = 1;
    int readyAfter = 2;  // polls answered "not ready" first; -1 never ready
    int scriptPolls = 0;
    int modified = 0;
    bool hasSurfaces = false;
    bool hasMeshes = true;
    bool selection = false;
    std::set<std::string> failing;  // command prefixes that fail
    std::string throwOn;
    std::string exportPath;
    std::string exported =
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
        "12\n0\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n0\n21\n"
        "0\n31\n1\n12\n0\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nENDSEC\n0\nEOF\n";
    std::vector<std::string> log;
    int releases = 0;
};

// Gathers what one run leaves behind; the messages are copied here because the sink lives only
// inside Convert.
struct Conversion {
    int result = 0;
    std::string out;
    std::vector<unsigned> messages;
    std::vector<int> pauses;
    int pages = 0;
    tagRHINOCONVERT convert;
};

// Runs one conversion of source with the fake; page answers the
// approximation page (IDOK after setting the values, or IDCANCEL).
Conversion Convert(FakeRhino* rhino, const std::string& source, int page = IDOK,
                   std::initializer_list<int> answers = {}) {
    Conversion c;
    RecordingMessageSink sink(answers);
    c.convert.automation = rhino;
    c.convert.tolerance = 0.5;
    c.convert.angle = 12.0;
    // Waits are recorded and not slept, so a timeout of many seconds costs a test no time.
    c.convert.pause = [&c](int ms) { c.pauses.push_back(ms); };
    c.convert.approximationPage = [&c, page](double& tolerance, double& angle) {
        ++c.pages;
        EXPECT_EQ(tolerance, 0.5);
        EXPECT_EQ(angle, 12.0);
        // Values other than those passed in prove that the page's changes reach the convert
        // structure and the mesh command.
        tolerance = 0.05;
        angle = 7.5;
        return page;
    };
    c.result = ConvertThroughRhino(source, c.out, c.convert);
    c.messages = sink.Ids();
    return c;
}

// Counts what a run left in a directory, apart from the two dot entries. A directory that cannot
// be opened counts as 0.
size_t Entries(const std::string& dir) {
    size_t n = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            n += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
        ::closedir(d);
    }
    return n;
}

// Sources and temporary files live in separate directories, so Entries(tmp.Path()) counts only
// what the conversion left. env uses tmp.Path() and therefore has to be declared after tmp, as
// members are initialised in declaration order.
class RhinoConversion : public ::testing::Test {
protected:
    TempDir models;
    TempDir tmp;
    ScopedEnv env{"TMPDIR", tmp.Path()};
};

TEST_F(RhinoConversion, MeshesOnlyExportWithoutTheApproximationPage) {
    const std::string source = models.Write("my part.3dm", "rhino model");
    FakeRhino rhino;
    rhino.readyAfter = 3;
    Conversion c = Convert(&rhino, source);
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.messages, std::vector<unsigned>{});
    EXPECT_EQ(c.pages, 0);
    EXPECT_EQ(c.convert.approximationConfirmed, 0);
    // The export path is known only after the run, so the expected log is built from it
    // afterwards.
    const std::vector<std::string> want = {
        "Start",
        "BringWindowToTop:4711",
        "! _-Open \"" + source + "\"",
        "ApplyDocumentSetting:2,1",
        "_SelSrf",
        "_SelPolysrf",
        "GetSelection:none",
        "_SelMesh",
        "GetSelection:some",
        "! _-Export \"" + rhino.exportPath +
            "\" _WriteMeshesAs=_3DFace _WriteFacesAs=_Meshes _FileType=_DXF _AutoCADVersion=_R12 _Enter "
            "_Enter",
        "SetModified:0",
    };
    EXPECT_EQ(rhino.log, want);
    EXPECT_EQ(rhino.releases, 1);
    // Three polls of 100 ms, then a second to settle and a second before
    // the file is opened.
    EXPECT_EQ(c.pauses, (std::vector<int>{100, 100, 100, 1000, 1000}));

    // Rhino wrote into a private folder of its own; what comes back is one
    // private file, without quotes, and nothing else is left.
    EXPECT_EQ(rhino.exportPath.rfind(tmp.Path() + "/Rhi", 0), 0u);
    EXPECT_NE(rhino.exportPath.find("/Rhi.dxf"), std::string::npos);
    EXPECT_EQ(c.out.find('"'), std::string::npos);
    EXPECT_EQ(c.out.rfind(tmp.Path() + "/Rhi", 0), 0u);
    EXPECT_EQ(c.out.substr(c.out.size() - 4), ".dxf");
    struct stat st {};
    ASSERT_EQ(::stat(c.out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Entries(tmp.Path()), 1u);

    // The caller imports the export with the DXF reader and deletes it.
    CGeometry g;
    // The two 3DFACE records that the fake wrote come back as a single entity.
    EXPECT_EQ(C3DDataMgr().LoadModelFile(c.out, &g, nullptr), 1);
    EXPECT_EQ(g.GetCount(), 1);
    std::remove(c.out.c_str());
}

// The options after the path depend on the extension of the source, and LOGO.AI shows that its
// case does not matter.
TEST_F(RhinoConversion, OpenCommandByExtension) {
    struct Case {
        const char* name;
        std::string open;  // after the quoted path
    } cases[] = {
        {"scan.pix", " _Option=_PolygonMesh"},
        {"LOGO.AI", " _PreserveUnits=_Yes _AIScale=1 _Unit=_mm _RhinoScale=1 _Enter"},
        {"art.eps", " _PreserveUnits=_Yes _AIScale=1 _Unit=_mm _RhinoScale=1 _Enter"},
        {"plain.3ds", ""},
        {"folder.ai/model", ""},  // the folder's dot is not the file's
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        if (name.find('/') != std::string::npos)
            ::mkdir(models.File(name.substr(0, name.find('/'))).c_str(), 0700);
        const std::string source = models.Write(name, "data");
        FakeRhino rhino;
        Conversion conv = Convert(&rhino, source);
        EXPECT_EQ(conv.result, 1) << c.name;
        ASSERT_GE(rhino.log.size(), 3u) << c.name;
        // Index 2 is the open command because Start and BringWindowToTop come before it and an
        // unmodified document adds no SetModified.
        EXPECT_EQ(rhino.log[2], "! _-Open \"" + source + "\"" + c.open) << c.name;
        std::remove(conv.out.c_str());
    }
}

TEST_F(RhinoConversion, SurfacesAreMeshedWithTheConfirmedApproximation) {
    const std::string source = models.Write("body.igs", "iges");
    FakeRhino rhino;
    rhino.hasSurfaces = true;
    rhino.hasMeshes = false;
    Conversion c = Convert(&rhino, source);
    ASSERT_EQ(c.result, 1);
    EXPECT_EQ(c.pages, 1);
    EXPECT_EQ(c.convert.approximationConfirmed, 1);
    EXPECT_EQ(c.convert.tolerance, 0.05);
    EXPECT_EQ(c.convert.angle, 7.5);
    // Entries 0 to 6 run from Start to the GetSelection that finds surfaces; 7 to 10 are the
    // meshing, the two selection commands and the check that meshes now exist.
    const std::vector<std::string> tail(rhino.log.begin() + 7, rhino.log.begin() + 11);
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "_-Mesh _DetailedOptions _AdvancedOptions _Angle=7.5 _AspectRatio=3.0 _Distance=0.05 "
                        "_Grid=0 _MaxEdgeLength=0.0 _MinEdgeLength=0.0 _Enter _JaggedSeams=_No _Refine=_Yes "
                        "_SimplePlane=_No _Weld=_Yes _Enter",
                        "_SelNone", "_SelMesh", "GetSelection:some"}));
    std::remove(c.out.c_str());
}

TEST_F(RhinoConversion, FailuresAndRefusals) {
    const std::string good = models.Write("part.3dm", "rhino model");
    struct Case {
        const char* name;
        // Rows whose path is not good are refused before a connection is made, and the release
        // count below relies on that. Rows with good and a server expect one release, even if
        // Start failed.
        std::string source;
        std::function<void(FakeRhino&)> setUp;
        bool automation;
        // A thrown exception is expected as a message with id 0, and a cancelled approximation
        // page as no message at all, only the cancelled flag.
        std::vector<unsigned> messages;
        std::initializer_list<int> answers;
        int page;
        bool opened;     // the open command was sent
        // False for the server that goes away: after the exception the log does not end with
        // SetModified:0.
        bool saved;      // Rhino's document was marked saved at the end
        bool cancelled;  // the import-cancelled flag
    } cases[] = {
        {"missing file",
         models.File("absent.3dm"),
         nullptr,
         true,
         {kNotFound},
         {},
         IDOK,
         false,
         false,
         false},
        {"quote in the path",
         models.Write("a\"b.3dm", "x"),
         nullptr,
         true,
         {kNotFound},
         {},
         IDOK,
         false,
         false,
         false},
        {"newline in the path",
         models.Write("a\nb.3dm", "x"),
         nullptr,
         true,
         {kNotFound},
         {},
         IDOK,
         false,
         false,
         false},
        {"no Rhino on this computer", good, nullptr, false, {kRhinoMissing}, {}, IDOK, false, false, false},
        {"server cannot be made",
         good,
         [](FakeRhino& r) { r.startResult = 0; },
         true,
         {kRhinoMissing},
         {},
         IDOK,
         false,
         false,
         false},
        {"never ready",
         good,
         [](FakeRhino& r) { r.readyAfter = -1; },
         true,
         {kRhinoNoAnswer},
         {},
         IDOK,
         false,
         false,
         false},
        {"user keeps Rhino's document",
         good,
         [](FakeRhino& r) { r.modified = 1; },
         true,
         {kDiscardRhinoDoc},
         {IDNO},
         IDOK,
         false,
         false,
         false},
        {"open fails",
         good,
         [](FakeRhino& r) { r.failing = {"! _-Open"}; },
         true,
         {kFailedToOpen},
         {},
         IDOK,
         true,
         true,
         false},
        {"approximation cancelled",
         good,
         [](FakeRhino& r) { r.hasSurfaces = true; },
         true,
         {},
         {},
         IDCANCEL,
         true,
         true,
         true},
        {"nothing to export",
         good,
         [](FakeRhino& r) { r.hasMeshes = false; },
         true,
         {kNot3dShape},
         {},
         IDOK,
         true,
         true,
         false},
        {"export fails",
         good,
         [](FakeRhino& r) { r.failing = {"! _-Export"}; },
         true,
         {kFailedToSave},
         {},
         IDOK,
         true,
         true,
         false},
        {"server goes away",
         good,
         [](FakeRhino& r) { r.throwOn = "_SelSrf"; },
         true,
         {0},
         {},
         IDOK,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        FakeRhino rhino;
        if (c.setUp)
            c.setUp(rhino);
        Conversion conv = Convert(c.automation ? &rhino : nullptr, c.source, c.page, c.answers);
        EXPECT_EQ(conv.result, 0) << c.name;
        EXPECT_EQ(conv.out, "") << c.name;
        EXPECT_EQ(conv.messages, c.messages) << c.name;
        EXPECT_EQ(conv.convert.importCancelled, c.cancelled ? 1 : 0) << c.name;
        bool opened = false;
        for (const std::string& line : rhino.log)
            opened = opened || line.rfind("! _-Open", 0) == 0;
        EXPECT_EQ(opened, c.opened) << c.name;
        // back() needs a non-empty log, which a run without a server does not have.
        EXPECT_EQ(!rhino.log.empty() && rhino.log.back() == "SetModified:0", c.saved) << c.name;
        // A connection that was made is released, whatever happened.
        EXPECT_EQ(rhino.releases, c.automation && c.source == good ? 1 : 0) << c.name;
        EXPECT_EQ(Entries(tmp.Path()), 0u) << c.name;
    }
}

TEST_F(RhinoConversion, GivesUpWaitingAfterThirtySeconds) {
    const std::string source = models.Write("part.3dm", "x");
    FakeRhino rhino;
    rhino.readyAfter = -1;
    Conversion c = Convert(&rhino, source);
    EXPECT_EQ(c.result, 0);
    int waited = 0;
    for (int ms : c.pauses)
        waited += ms;
    // An exact sum means that the settling pauses of 1000 ms do not follow when the server never
    // gets ready.
    EXPECT_EQ(waited, kRhinoReadyTimeoutMs);

    // Ready on the last poll before the limit still converts.
    FakeRhino late;
    // Each negative poll is followed by a 100 ms pause: a limit of 30000 would allow 300 of them,
    // and the poll after the last pause must still count.
    late.readyAfter = kRhinoReadyTimeoutMs / 100;
    Conversion d = Convert(&late, source);
    EXPECT_EQ(d.result, 1);
    std::remove(d.out.c_str());
}

TEST_F(RhinoConversion, DiscardingRhinosChangesGoesOn) {
    const std::string source = models.Write("part.3dm", "x");
    FakeRhino rhino;
    rhino.modified = 1;
    Conversion c = Convert(&rhino, source, IDOK, {IDYES});
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.messages, std::vector<unsigned>{kDiscardRhinoDoc});
    // The user's yes marks the document as unmodified right after Start, before the source is
    // opened.
    EXPECT_EQ(rhino.log[1], "SetModified:0");
    std::remove(c.out.c_str());
}

}  // namespace

}  // namespace rhino_bridge_test
