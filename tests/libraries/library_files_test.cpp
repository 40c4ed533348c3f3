/*
 * Checks reading and writing of the binary library files with hand-made fixtures of each format
 * version. Files are loaded, saved again and compared byte for byte, or first damaged in one
 * chosen place to see how the load fails. Load and Save report 1 or 0, and what the user would be
 * told is collected by a RecordingMessageSink created before the calls it watches, so most failure
 * tests check the result, the messages and the unchanged data together. Machines, materials and
 * tools are single records, whereas cutting parameters are loaded and saved as an array.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <functional>
#include <memory>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryIds.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"
#include "libraries/LibraryTestUtil.h"
#include "platform/Archive.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

enum Kind { kMachine, kMaterial, kTool, kCutParams };

// Gives null for kCutParams, which has no single-record file; callers have to branch on that kind
// before they use the result.
std::unique_ptr<CCutLibrary> NewRecord(Kind kind) {
    switch (kind) {
        case kMachine:
            return std::make_unique<CMachineLib>();
        case kMaterial:
            return std::make_unique<CMaterialLib>();
        case kTool:
            return std::make_unique<CToolLib>();
        default:
            return nullptr;
    }
}

// Loads in, saves to out; returns the results of both.
std::pair<int, int> LoadAndSave(Kind kind, const std::string& in, const std::string& out) {
    if (kind == kCutParams) {
        CCutParamLibArray array;
        int loaded = array.Load(in.c_str());
        // Save runs even when Load has failed, so its result means little unless the first one is
        // checked too.
        int saved = array.Save(out.c_str());
        DeleteAllLibs(array);
        return {loaded, saved};
    }
    std::unique_ptr<CCutLibrary> record = NewRecord(kind);
    int loaded = record->Load(in.c_str());
    return {loaded, record->Save(out.c_str())};
}

// Returns an empty list when the folder cannot be opened. The order is whatever readdir delivers,
// so comparing with a fixed list is reliable only for a single entry.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

}  // namespace

// Every kind and every version read: loading the hand-made file and saving
// it again gives exactly the current layout of the same content.
TEST(LibraryFiles, LoadAndSaveAgainstFixtures) {
    // The third field names the file that the saved bytes must equal. For a current format that is
    // the input itself; for an older one it is a separate fixture in the newest layout. Loading
    // machine_v2_as_v3.mcn as well shows that a converted file no longer changes when it is saved
    // again.
    struct Case {
        const char* fixture;
        Kind kind;
        const char* saved;
    } cases[] = {
        {"builtin_v3.mcn", kMachine, "builtin_v3.mcn"},
        {"machine_v2.mcn", kMachine, "machine_v2_as_v3.mcn"},
        {"machine_v1.mcn", kMachine, "machine_v1_as_v3.mcn"},
        {"machine_v2_as_v3.mcn", kMachine, "machine_v2_as_v3.mcn"},
        {"material_v2.mtl", kMaterial, "material_v2.mtl"},
        {"user_material_v2.mtl", kMaterial, "user_material_v2.mtl"},
        {"material_v01.mtl", kMaterial, "material_v01_as_v2.mtl"},
        {"tool_v2.tol", kTool, "tool_v2.tol"},
        {"tool_v1.tol", kTool, "tool_v1_as_v2.tol"},
        {"cutparam_v2.cpr", kCutParams, "cutparam_v2.cpr"},
        {"cutparam_v1.cpm", kCutParams, "cutparam_v1_as_v2.cpr"},
    };
    RecordingMessageSink sink;
    TempDir dir;
    for (const Case& c : cases) {
        std::string out = dir.File(std::string("saved-") + c.fixture);
        auto [loaded, saved] = LoadAndSave(c.kind, LibFixturePath(c.fixture), out);
        EXPECT_EQ(loaded, 1) << c.fixture;
        EXPECT_EQ(saved, 1) << c.fixture;
        EXPECT_EQ(TempDir::Read(out), LibFixture(c.saved)) << c.fixture;
    }
    // Converting an old version is not worth a message, so nothing may have been reported over the
    // whole table.
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(LibraryFiles, NewMachineIsTheBuiltInMachine) {
    CMachineLib machine;
    EXPECT_EQ(machine.m_machineId, 121);
    EXPECT_EQ(machine.GetName(), "KRX-420");
    EXPECT_EQ(machine.GetCutParamFileName(), "krx420.cpm");
    ASSERT_NE(machine.FindSpindle(2), nullptr);
    EXPECT_EQ(machine.FindSpindle(2)->maxDiameter, 10.0);
    ASSERT_NE(machine.FindRotary(1), nullptr);
    EXPECT_STREQ(machine.FindRotary(1)->name, "RTU-420");
    // No tool changer: one empty entry that the count leaves out.
    EXPECT_EQ(machine.m_atcCount, 0);
    EXPECT_EQ(machine.m_atcs.GetSize(), 1);
    EXPECT_EQ(machine.FindAtc(0), nullptr);

    TempDir dir;
    ASSERT_EQ(machine.Save(dir.File("krx420.mcn").c_str()), 1);
    // The defaults set by the constructor must match the built-in file in each byte, so a change
    // to one of them needs the fixture changed too.
    EXPECT_EQ(TempDir::Read(dir.File("krx420.mcn")), LibFixture("builtin_v3.mcn"));
    EXPECT_EQ(machine.GetFilePath(), "");  // Save does not change the stored path
}

TEST(LibraryFiles, OlderVersionsConvert) {
    RecordingMessageSink sink;
    CMachineLib v2;
    ASSERT_EQ(v2.Load(LibFixturePath("machine_v2.mcn").c_str()), 1);
    // The version in memory is raised to the current one during the load, not at the next save.
    EXPECT_EQ(v2.m_version, 3.0);
    EXPECT_EQ(v2.m_enableDirectRev, 0);
    EXPECT_EQ(v2.m_speedLimit3D, 1);
    ASSERT_NE(v2.FindRotary(1), nullptr);
    // After conversion the rotary unit's largest work diameter equals the machine's own m_workZ.
    EXPECT_EQ(v2.FindRotary(1)->maxWorkDiameter, v2.m_workZ);
    EXPECT_EQ(v2.FindRotary(1)->autoRotate, 1);

    // A version between the known ones reads like 2.0.
    TempDir dir;
    CMachineLib v25;
    // Only the version number is altered; the bytes behind it keep the 2.0 layout. That is why the
    // saved result must equal the fixture converted from 2.0.
    std::string path = dir.Write("v25.mcn", WithVersion(LibFixture("machine_v2.mcn"), 2.5));
    ASSERT_EQ(v25.Load(path.c_str()), 1);
    ASSERT_EQ(v25.Save(dir.File("v25-saved.mcn").c_str()), 1);
    EXPECT_EQ(TempDir::Read(dir.File("v25-saved.mcn")), LibFixture("machine_v2_as_v3.mcn"));

    // Series from the id in the first format; an unknown id takes only the id.
    struct SeriesCase {
        int32_t id;
        int32_t series;
    } series[] = {{11, 1}, {12, 1}, {101, 11}, {121, 11}};
    for (const SeriesCase& c : series) {
        // The id takes the four bytes at offset 60. Replacing it with one of equal length keeps
        // later offsets valid and the name in the file unchanged.
        std::string bytes = LibFixture("machine_v1.mcn").replace(60, 4, LeInt(c.id));
        CMachineLib machine;
        // -1 is none of the expected series, so a load that forgets to set the field is noticed.
        machine.m_series = -1;
        ASSERT_EQ(machine.Load(dir.Write("series.mcn", bytes).c_str()), 1) << c.id;
        // The series is not simply the id divided by ten: 11 and 12 give 1, but 101 and 121 both
        // give 11.
        EXPECT_EQ(machine.m_series, c.series) << c.id;
        EXPECT_EQ(machine.GetName(), "MX-12");
    }
    CMachineLib unknown;
    ASSERT_EQ(unknown.Load(LibFixturePath("machine_v1_id50.mcn").c_str()), 1);
    EXPECT_EQ(unknown.m_machineId, 50);
    // Putting the built-in id back makes the saved file equal the built-in one, which proves that
    // the load had changed no other stored field.
    unknown.m_machineId = 121;
    ASSERT_EQ(unknown.Save(dir.File("id50.mcn").c_str()), 1);
    EXPECT_EQ(TempDir::Read(dir.File("id50.mcn")), LibFixture("builtin_v3.mcn"));

    // Version-0.1 materials take their hardness class from the id.
    struct HardnessCase {
        int32_t id;
        int32_t hardness;
    } hardness[] = {{22, 11}, {202, 31}, {5, 21}, {62, 1}};
    for (const HardnessCase& c : hardness) {
        // The old material layout also has its id at offset 60, so the same patch works here.
        std::string bytes = LibFixture("material_v01.mtl").replace(60, 4, LeInt(c.id));
        CMaterialLib material;
        ASSERT_EQ(material.Load(dir.Write("old.mtl", bytes).c_str()), 1) << c.id;
        EXPECT_EQ(material.m_hardness, c.hardness) << c.id;
        EXPECT_EQ(material.m_version, 2.0);
    }

    // The oldest cutting parameters: the array's machine id, the default
    // names and the extra block that is never written.
    CCutParamLibArray params;
    // Has to be set before Load, because records of the oldest format take their machine id from
    // the array that reads them. 777 differs from the defaults, so its source is plain.
    params.m_machineId = 777;
    ASSERT_EQ(params.Load(LibFixturePath("cutparam_v1.cpm").c_str()), 1);
    ASSERT_EQ(params.GetSize(), 1);
    const CCutParamLib* record = params[0];
    EXPECT_EQ(record->m_machineId, 777);
    EXPECT_EQ(record->GetMaterialName(), "Stylenform");
    EXPECT_EQ(record->GetToolName(), "3mm Square");
    EXPECT_EQ(record->m_common.number, 5);
    EXPECT_EQ(record->m_common.value3, 3.5);
    EXPECT_EQ(record->m_params[CCutParamLib::kDrill].stay, 1.25);
    EXPECT_EQ(params.m_version, 2.0);
    DeleteAllLibs(params);
    EXPECT_EQ(sink.Count(), 0u);
}

// Fronts and versions that are refused, with the message the user sees; the
// material and tool kinds do not look at the header text.
TEST(LibraryFiles, FrontAndVersionChecks) {
    // The changes take their string by value and return the altered copy. One replaces a single
    // byte of the header text, the next overwrites all 52 bytes of it but leaves the version
    // behind it readable, and the third cuts the file one byte before the header is complete.
    auto header32 = [](std::string b) { return b.replace(32, 1, "X"); };
    auto garbage = [](std::string b) { return b.replace(0, 52, std::string(52, '#')); };
    auto shortFile = [](std::string b) { return b.substr(0, 51); };
    // Builds a change for one given version, so that the table below can list plain numbers.
    auto version = [](double v) { return [v](std::string b) { return WithVersion(b, v); }; };
    // A message id of 0 means that the load succeeds silently. Machines take in-between versions
    // such as 2.5 but refuse 0.9 and 3.5, which lie outside the known range. The other kinds are
    // stricter: a material with 1.0 is refused although 0.1 and 2.0 both load, and so are cutting
    // parameters with 1.5.
    struct Case {
        const char* fixture;
        Kind kind;
        std::function<std::string(std::string)> change;
        int result;
        unsigned messageId;
    } cases[] = {
        {"builtin_v3.mcn", kMachine, header32, 0, IDP_ARCH_BADFORMAT},
        {"cutparam_v2.cpr", kCutParams, header32, 0, IDP_ARCH_BADFORMAT},
        {"material_v2.mtl", kMaterial, garbage, 1, 0},
        {"tool_v2.tol", kTool, garbage, 1, 0},
        {"material_v2.mtl", kMaterial, shortFile, 0, IDP_ARCH_ENDOFFILE},
        {"builtin_v3.mcn", kMachine, shortFile, 0, IDP_ARCH_ENDOFFILE},
        {"builtin_v3.mcn", kMachine, version(3.5), 0, IDP_ARCH_BADFORMAT},
        {"builtin_v3.mcn", kMachine, version(0.9), 0, IDP_ARCH_BADFORMAT},
        {"material_v2.mtl", kMaterial, version(1.0), 0, IDP_ARCH_BADFORMAT},
        {"tool_v2.tol", kTool, version(3.0), 0, IDP_ARCH_BADFORMAT},
        {"cutparam_v2.cpr", kCutParams, version(1.5), 0, IDP_ARCH_BADFORMAT},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // A new sink for each case, so that the count below covers this load alone.
        RecordingMessageSink sink;
        std::string path = dir.Write("case.lib", c.change(LibFixture(c.fixture)));
        int result;
        if (c.kind == kCutParams) {
            CCutParamLibArray array;
            result = array.Load(path.c_str());
            // Holds for refused files only because both array cases in the table are failures.
            EXPECT_EQ(array.GetSize(), 0) << c.fixture;
            DeleteAllLibs(array);
        } else {
            // The record is a temporary that is freed at the end of this statement; the branch
            // above has already dealt with the kind for which NewRecord gives null.
            result = NewRecord(c.kind)->Load(path.c_str());
        }
        EXPECT_EQ(result, c.result) << c.fixture;
        if (c.messageId == 0) {
            EXPECT_EQ(sink.Count(), 0u) << c.fixture;
            continue;
        }
        // Stops the test when there is no message, because the following lines read the first one.
        ASSERT_EQ(sink.Count(), 1u) << c.fixture;
        EXPECT_EQ(sink.Messages()[0].request.id, c.messageId);
        std::string expected = c.messageId == IDP_ARCH_ENDOFFILE
                                   ? "An attempt was made to access " + path + " past its end."
                                   : path + " has a bad format.";
        EXPECT_EQ(sink.Messages()[0].request.text, expected);
    }
    // A file that cannot be opened fails silently; the path is still taken.
    RecordingMessageSink sink;
    // A single record takes the path even when the load fails, unlike the cutting-parameter array,
    // whose path stays empty in that case.
    CToolLib tool;
    EXPECT_EQ(tool.Load(dir.File("missing.tol").c_str()), 0);
    EXPECT_EQ(tool.GetFilePath(), dir.File("missing.tol"));
    EXPECT_EQ(sink.Count(), 0u);
}

// A load that fails half-way leaves the record or array as it was, and a
// count is never trusted beyond the bytes that follow it.
TEST(LibraryFiles, FailedLoadChangesNothing) {
    TempDir dir;
    RecordingMessageSink sink;
    std::string v2 = LibFixture("machine_v2.mcn");
    CMachineLib machine;
    // The last six bytes are missing, so the load gets through most of the machine before it
    // fails. Saving afterwards must still give the built-in file, which no partly filled machine
    // would do.
    ASSERT_EQ(machine.Load(dir.Write("cut.mcn", v2.substr(0, v2.size() - 6)).c_str()), 0);
    ASSERT_EQ(machine.Save(dir.File("after.mcn").c_str()), 1);
    EXPECT_EQ(TempDir::Read(dir.File("after.mcn")), LibFixture("builtin_v3.mcn"));

    std::string huge = LibFixture("builtin_v3.mcn");
    // The sum is 167. Two of its terms depend on text: a name is stored as one length byte plus
    // its characters, so "KRX-420" takes 8 bytes and "krx420.cpm" takes 11.
    const size_t modeCountAt = 60 + 8 + 8 + 32 + 32 + 16 + 11;  // ids, name, reals, flags, file name
    // Confirms that the offset really points at the mode count, so that a change of layout stops
    // the test here instead of damaging another field.
    ASSERT_EQ(huge.substr(modeCountAt, 4), LeInt(2));
    // 2147483647 modes could never follow in this small file. The load has to notice that from the
    // bytes left and not reserve memory for the count.
    huge.replace(modeCountAt, 4, LeInt(0x7FFFFFFF));
    EXPECT_EQ(machine.Load(dir.Write("huge.mcn", huge).c_str()), 0);
    EXPECT_EQ(machine.m_commandModeCount, 2);

    std::string params = LibFixture("cutparam_v2.cpr");
    CCutParamLibArray array;
    EXPECT_EQ(array.Load(dir.Write("cut.cpr", params.substr(0, params.size() - 1)).c_str()), 0);
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.GetFilePath(), "");  // taken only on success
    // The string is still complete here, since substr above worked on a copy. The record count
    // lies at offset 64 and is raised to 1073741824.
    EXPECT_EQ(array.Load(dir.Write("huge.cpr", params.replace(64, 4, LeInt(1 << 30))).c_str()), 0);
    EXPECT_EQ(array.GetSize(), 0);

    std::string tool = LibFixture("tool_v2.tol");
    CToolLib record;
    EXPECT_EQ(record.Load(dir.Write("cut.tol", tool.substr(0, tool.size() - 2)).c_str()), 0);
    EXPECT_EQ(record.m_toolId, 0);
    EXPECT_EQ(record.GetName(), "");

    // A count beyond the bytes left is a file that ends early.
    std::vector<unsigned> expected(5, IDP_ARCH_ENDOFFILE);
    EXPECT_EQ(sink.Ids(), expected);
}

namespace {

// A record whose write fails after part of the file was written.
class CFailingRecord : public CToolLib {
public:
    // The complete record is written first and the error comes after it, which is the worst moment
    // for the file on disk. Loading is not disturbed, as the exception is limited to storing.
    void Serialize(CArchive& ar) override {
        CToolLib::Serialize(ar);
        if (ar.IsStoring())
            throw CFileException(CFileException::diskFull, GetFilePath());
    }
};

}  // namespace

TEST(LibraryFiles, FailedSaveKeepsThePreviousFile) {
    TempDir dir;
    std::string path = dir.Write("tool.tol", LibFixture("tool_v2.tol"));
    RecordingMessageSink sink;
    CFailingRecord record;
    // Gives the record content of its own, so that writing it over the old file would change the
    // bytes compared below.
    record.m_toolId = 42;
    EXPECT_EQ(record.Save(path.c_str()), 0);
    // The old content can survive only if Save does not write straight into the target file.
    EXPECT_EQ(TempDir::Read(path), LibFixture("tool_v2.tol"));
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"tool.tol"});  // no temporary file left
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "There is not enough space on the disk.");

    // A folder that does not exist: 0 without a message.
    CToolLib tool;
    EXPECT_EQ(tool.Save(dir.File("no/such/folder.tol").c_str()), 0);
    EXPECT_EQ(tool.Save(nullptr), 0);  // no stored path
    // Still the one message from the full disk, so neither of the two calls above reported
    // anything.
    EXPECT_EQ(sink.Count(), 1u);
}

// Text fields keep their capacity whatever a file or line holds, and never
// end inside a multi-byte character.
TEST(LibraryFiles, TextFieldsAreCutToCapacity) {
    // A field of 32 bytes holds at most 31 bytes of text and a terminator. The two-byte é fits
    // after 29 letters, since 29 + 2 = 31, and then the x is dropped. After 30 letters it would
    // need 32, so it is left out as a whole. An embedded zero ends the text.
    struct Case {
        std::string text;
        std::string stored;
    } cases[] = {
        {"short", "short"},
        {std::string(31, 'a'), std::string(31, 'a')},
        {std::string(40, 'b'), std::string(31, 'b')},
        {std::string(30, 'c') + "\xC3\xA9", std::string(30, 'c')},  // é would end at byte 32
        {std::string(29, 'd') + "\xC3\xA9" + "x", std::string(29, 'd') + "\xC3\xA9"},  // fits exactly
        {std::string("nul\0inside", 10), "nul"},
    };
    for (const Case& c : cases) {
        char field[32];
        // Filled with a value other than zero, so that the loop below can tell bytes cleared by
        // SetTextField from bytes it never touched.
        std::memset(field, 0x55, sizeof field);
        SetTextField(field, sizeof field, c.text);
        EXPECT_EQ(GetTextField(field, sizeof field), c.stored);
        // The whole rest of the field must be zero, not only the terminator, so no remains of
        // earlier content stay behind a shorter text.
        for (size_t i = c.stored.size(); i < sizeof field; ++i)
            EXPECT_EQ(field[i], 0) << i;
    }

    // From files: a long archive string, and an old raw name without terminator.
    TempDir dir;
    std::string tool = LibFixture("tool_v2.tol");
    // Replaces a length byte and ten characters with the length 0x28, which is 40, and forty
    // characters. The load must consume all forty to find the next field at the right place,
    // although it keeps only 31.
    tool.replace(64, 11, std::string(1, '\x28') + std::string(40, 'N'));
    CToolLib record;
    ASSERT_EQ(record.Load(dir.Write("long.tol", tool).c_str()), 1);
    EXPECT_EQ(record.GetName(), std::string(31, 'N'));

    std::string material = LibFixture("material_v01.mtl");
    // The old format stores the name as 256 raw bytes. With none of them zero, a reader that looks
    // for a terminator would run past the field.
    material.replace(68, 256, std::string(256, 'M'));
    CMaterialLib old;
    ASSERT_EQ(old.Load(dir.Write("long.mtl", material).c_str()), 1);
    EXPECT_EQ(GetTextField(old.m_userName, sizeof old.m_userName), std::string(31, 'M'));
}

TEST(LibraryFiles, MaterialNames) {
    RecordingMessageSink sink;
    CMaterialLib builtIn;
    ASSERT_EQ(builtIn.Load(LibFixturePath("material_v2.mtl").c_str()), 1);
    EXPECT_EQ(builtIn.GetName(), "Modeling Board");
    EXPECT_EQ(builtIn.IsUserDefined(), 0);

    CMaterialLib user;
    ASSERT_EQ(user.Load(LibFixturePath("user_material_v2.mtl").c_str()), 1);
    EXPECT_EQ(user.m_displayName, "Chemical Wood");  // from the string id
    EXPECT_EQ(user.GetName(), "My Board");           // but shown by its user name
    EXPECT_EQ(user.IsUserDefined(), 1);

    // Id 9999 keeps the display name it had.
    TempDir dir;
    // Same content with a different id, so the string id that gave "Chemical Wood" above is still
    // in the file but must not be used.
    std::string bytes = LibFixture("user_material_v2.mtl").replace(60, 4, LeInt(9999));
    CMaterialLib kept;
    kept.m_displayName = "as before";
    ASSERT_EQ(kept.Load(dir.Write("9999.mtl", bytes).c_str()), 1);
    EXPECT_EQ(kept.m_displayName, "as before");

    CMaterialLib copy;
    copy.CopyFrom(user);
    // The copy gets the name the source shows, "My Board", and not the source's own m_displayName,
    // which is "Chemical Wood". The file path is carried over as well.
    EXPECT_EQ(copy.m_displayName, "My Board");
    EXPECT_EQ(copy.GetFilePath(), user.GetFilePath());
}
