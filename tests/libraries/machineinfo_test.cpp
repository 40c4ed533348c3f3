// The library manager on small data folders written with the libraries' own
// writers: loading and its filters, migration and generation of cutting
// parameters, saving at exit, switching machines and the sample library.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "core/AppContext.h"
#include "libraries/LibraryFile.h"
#include "libraries/LibraryIds.h"
#include "libraries/LibraryTestUtil.h"
#include "libraries/MachineInfo.h"
#include "libraries/StarterLibrary.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// One id covers missing files and also data a load cannot do without, such as a spindle, a
// material or a default tool.
constexpr unsigned kRequiredFileMissing = 3001;
// Carries a list of the files that could not be written, gathered into one message.
constexpr unsigned kSaveFailed = 3090;

// A data folder with "Lib" and "User", installed as the settings in force
// together with a private profile.
class DataFolder {
public:
    // The paths are built from dir and the scope takes the context, so the order in which the
    // members are declared matters: each must follow what it uses.
    DataFolder() : lib(dir.File("Lib")), user(dir.File("User")), scope(context) {
        fs::create_directories(lib);
        fs::create_directories(user);
        context.Settings().LibFolder = lib;
        context.Settings().UserFolder = user;
        SetAppProfile(&profile);
    }
    // Uninstalls the profile while it still exists; the members are destroyed after this body.
    ~DataFolder() { SetAppProfile(nullptr); }

    // Builds a path only; the file need not exist.
    std::string Lib(const std::string& name) const { return lib + "/" + name; }
    std::string User(const std::string& name) const { return user + "/" + name; }

    TempDir dir;
    std::string lib;
    std::string user;
    CAppContext context;
    // Puts the context in force for as long as the folder object lives, so code under test finds
    // these folders through the settings.
    CAppContextScope scope;
    CProfile profile;
};

void SaveMachine(CMachineLib& machine, const std::string& path) {
    // ASSERT macros return from the function they stand in, which is why these helpers return
    // void. A failure here leaves the helper but not the calling test.
    ASSERT_EQ(machine.Save(path.c_str()), 1);
}

void SaveMaterial(const std::string& path, int id, int hardness, unsigned stringId,
                  const char* userName = "") {
    CMaterialLib material;
    material.m_materialId = id;
    material.m_hardness = hardness;
    // A built-in material takes its name from the string table. A user material passes 0 here and
    // carries its name in the user name field.
    material.m_nameStringId = static_cast<int32_t>(stringId);
    SetTextField(material.m_userName, CMaterialLib::kUserNameSize, std::string(userName));
    ASSERT_EQ(material.Save(path.c_str()), 1);
}

void SaveTool(const std::string& folder, int id, const char* name, int type, double diameter) {
    CToolLib tool;
    tool.m_toolId = id;
    SetTextField(tool.m_name, CToolLib::kNameSize, std::string(name));
    tool.m_type = type;
    tool.m_diameter = diameter;
    // The file is named after the tool, so tests can remove or look for a tool's file by the
    // tool's name.
    ASSERT_EQ(tool.Save((folder + "/" + name + ".tol").c_str()), 1);
}

// Built-in records leave both names empty and are matched by their ids, while user records carry
// the names. The speed serves as a fingerprint: later checks tell by it which record was found.
struct RecordSpec {
    int spindle;
    int materialId;
    const char* materialName;
    int toolId;
    const char* toolName;
    double xySpeed;
};

void SaveRecords(const std::string& path, int machineId, const std::vector<RecordSpec>& specs) {
    CCutParamLibArray list;
    list.m_machineId = machineId;
    for (const RecordSpec& s : specs) {
        auto r = std::make_unique<CCutParamLib>();
        r->m_machineId = machineId;
        r->m_spindleId = s.spindle;
        r->m_materialId = s.materialId;
        r->m_materialName = s.materialName;
        r->m_toolId = s.toolId;
        r->m_toolName = s.toolName;
        // The one speed goes into each parameter set of the record, so a check may look at
        // whichever set it likes.
        for (tagCUTPARAM& p : r->m_params)
            p.xySpeed = s.xySpeed;
        list.Add(r.release());
    }
    // The result is kept and checked last, because a failing ASSERT returns at once and would leak
    // the records.
    const int saved = list.Save(path.c_str());
    DeleteAllLibs(list);
    ASSERT_EQ(saved, 1);
}

// Machines: the built-in one (121, "krx420.cpm"), 50 (file b_mill.mcn, one
// spindle up to 4 mm, NC and QPL-1 modes, a tool changer, "mill50.cpr") and
// 300 (file a_mill.mcn, no spindle). Materials: Styrenefoam (1, class 1),
// Wood (9, class 21), user material MyFoam (1500, class 1). Tools: the two
// default tools, an old tool 2100, an 8 mm tool, two tools at the edge of
// the 6 mm limit and a user tool with id 2100.
void WriteLibrary(const DataFolder& data) {
    // An untouched CMachineLib already is machine 121, with spindle 1 up to 6 mm and spindle 2 up
    // to 10 mm.
    CMachineLib builtIn;
    SaveMachine(builtIn, data.Lib("krx420.mcn"));

    CMachineLib mill;
    mill.m_machineId = 50;
    SetTextField(mill.m_name, CMachineLib::kNameSize, std::string("Mill 50"));
    SetTextField(mill.m_cutParamFile, CMachineLib::kCutParamFileSize, std::string("mill50.cpr"));
    // The default modes are dropped first. NC has to come first, because a machine without an
    // option file starts with its first mode.
    mill.m_commandModes.SetSize(0);
    mill.m_commandModes.Add(CMDMODE_NC);
    mill.m_commandModes.Add(CMDMODE_QPL1);
    // The count is a field of its own beside the array, so both must be set together. The same
    // holds for the spindles and tool changers below.
    mill.m_commandModeCount = 2;
    mill.m_spindles.SetSize(1);
    mill.m_spindleCount = 1;
    mill.m_spindles[0].maxDiameter = 4.0;
    mill.m_spindles[0].id = 1;
    mill.m_spindles[0].minRev = 1000;
    mill.m_spindles[0].maxRev = 9000;
    // Zeroed first, as only three of its fields are set here.
    tagATCSPEC atc = {};
    atc.id = 1;
    atc.stocker = 4;
    atc.lenOffsetCount = 12;
    mill.m_atcs.SetSize(0);
    mill.m_atcs.Add(atc);
    mill.m_atcCount = 1;
    SaveMachine(mill, data.Lib("b_mill.mcn"));

    CMachineLib bare;
    bare.m_machineId = 300;
    bare.m_spindleCount = 0;
    SetTextField(bare.m_cutParamFile, CMachineLib::kCutParamFileSize, std::string("bare.cpr"));
    // The file names sort differently from the ids: a_mill is 300 and b_mill is 50. A list in
    // folder order would therefore fail the check for sorting by id.
    SaveMachine(bare, data.Lib("a_mill.mcn"));

    SaveMaterial(data.Lib("Wood.mtl"), 9, 21, 2008);
    SaveMaterial(data.Lib("Styrenefoam.mtl"), 1, 1, 2000);
    // The id 1500 stays in the file, but once loaded the material goes by 9999, the id for
    // user-defined items.
    SaveMaterial(data.User("MyFoam.mtl"), 1500, 1, 0, "MyFoam");

    SaveTool(data.lib, 3503, "3mm Square", TOOL_SQUARE, 3.0);
    SaveTool(data.lib, 2503, "3mm Drill", TOOL_DRILL, 3.0);
    // Has the right size but an id that is not above 2100, so it is filtered out, while the user
    // tool with the same id below is kept.
    SaveTool(data.lib, 2100, "Old Square", TOOL_SQUARE, 3.0);
    SaveTool(data.lib, 3508, "8mm Square", TOOL_SQUARE, 8.0);
    // This tool and the next lie on either side of the tolerance at 6 mm: 0.000015 over is
    // accepted, 0.00004 over is not.
    SaveTool(data.lib, 3506, "6mm Square", TOOL_SQUARE, 6.000015);
    SaveTool(data.lib, 3507, "6mm Wide", TOOL_SQUARE, 6.00004);
    SaveTool(data.user, 2100, "User Old", TOOL_SQUARE, 3.0);

    // The speeds encode the origin: 11 to 14 belong to spindle 1 and 21 and 22 to spindle 2. The
    // standard file of machine 50 uses 51 and 52.
    const std::vector<RecordSpec> records = {
        {1, 1, "", 3503, "", 11.0},
        {1, 1, "", 2503, "", 12.0},
        {1, 9, "", 3503, "", 13.0},
        {2, 1, "", 3503, "", 21.0},
        {2, 1, "", 2503, "", 22.0},
        // Its tool is not loaded: the record is dropped.
        {1, 1, "", 3508, "", 14.0},
    };
    SaveRecords(data.Lib("krx420.cpm"), 121, records);
    SaveRecords(data.Lib("mill50.cpr"), 50, {{1, 1, "", 3503, "", 51.0}, {1, 1, "", 2503, "", 52.0}});
}

// Returns the ids in list order, so that comparing with a vector checks the sorting as well as the
// contents.
std::vector<int> MachineIds(CMachineInfo& info) {
    std::vector<int> ids;
    for (int i = 0; i < info.GetMachines().GetSize(); ++i)
        ids.push_back(info.GetMachines()[i]->m_machineId);
    return ids;
}

std::vector<int> ToolIds(CMachineInfo& info) {
    std::vector<int> ids;
    for (int i = 0; i < info.GetTools().GetSize(); ++i)
        ids.push_back(info.GetTools()[i]->m_toolId);
    return ids;
}

// Names tell tools apart where ids cannot, such as the library tool and the user tool that both
// have id 2100.
std::vector<std::string> ToolNames(CMachineInfo& info) {
    std::vector<std::string> names;
    for (int i = 0; i < info.GetTools().GetSize(); ++i)
        names.push_back(info.GetTools()[i]->GetName());
    return names;
}

TEST(MachineInfo, LoadsTheCurrentMachineWithItsLibraries) {
    DataFolder data;
    WriteLibrary(data);
    RecordingMessageSink sink;
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, "Mill printer"), 1);
    EXPECT_EQ(sink.Count(), 0u);
    EXPECT_EQ(info.GetDriverName(), "Mill printer");

    // Machines sorted by id; one option per machine, in the same order.
    EXPECT_EQ(MachineIds(info), (std::vector<int>{50, 121, 300}));
    ASSERT_EQ(info.GetOptions()->GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(info.GetOptions()->GetAt(i)->GetMachine(), info.GetMachines()[i]);
    // The option's path is the machine file's path with another extension. It is set although no
    // .mop file exists yet, so that a later save knows where to write.
    EXPECT_EQ(info.GetOptions()->GetAt(0)->GetFilePath(), data.Lib("b_mill.mop"));
    EXPECT_EQ(info.GetCurrentMachine()->m_machineId, 121);
    EXPECT_EQ(info.GetCurrentSpindle()->id, 1);
    EXPECT_DOUBLE_EQ(info.GetMaxToolDiameter(), 6.0);

    // Library tools need an id above 2100 and a diameter within the spindle's
    // 6 mm (within the tolerance, 0.000015 over still counts as 6); user
    // tools only the diameter.
    EXPECT_EQ(ToolNames(info),
              (std::vector<std::string>{"User Old", "3mm Drill", "3mm Square", "6mm Square"}));
    // Of the arguments tried here, 1 gives the drill, and 0 and 4 both give the square end mill.
    EXPECT_EQ(info.GetDefaultTool(1)->GetName(), "3mm Drill");
    EXPECT_EQ(info.GetDefaultTool(0)->GetName(), "3mm Square");
    EXPECT_EQ(info.GetDefaultTool(4)->GetName(), "3mm Square");

    // Materials sorted by id; the user material is found by name only.
    ASSERT_EQ(info.GetMaterials().GetSize(), 3);
    EXPECT_EQ(info.GetMaterials()[0]->GetName(), "Styrenefoam");
    CMaterialLib* myFoam = info.FindMaterial("MyFoam");
    ASSERT_NE(myFoam, nullptr);
    // The file says 1500. After loading, the id no longer identifies the material, so lookups must
    // use the name.
    EXPECT_EQ(myFoam->m_materialId, 9999);

    // Built-in records take their names from the ids; the 8 mm record is gone.
    const CCutParamLib* square = info.FindCutParam("Styrenefoam", "3mm Square");
    ASSERT_NE(square, nullptr);
    // The 11.0 is the record for spindle 1. The same pair also exists for spindle 2 with 21.0, so
    // the lookup has to respect the current spindle.
    EXPECT_DOUBLE_EQ(square->m_params[0].xySpeed, 11.0);
    EXPECT_NE(info.FindCutParam("Wood", "3mm Square"), nullptr);
    EXPECT_EQ(info.FindCutParam("Styrenefoam", "8mm Square"), nullptr);
    // The user material got one record per default tool, derived from the
    // first built-in material of its hardness class.
    const CCutParamLib* generated = info.FindCutParam("MyFoam", "3mm Square");
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->m_materialId, 9999);
    EXPECT_EQ(generated->m_toolId, 3503);
    EXPECT_DOUBLE_EQ(generated->m_params[0].xySpeed, 11.0);
    const CCutParamLib* generatedDrill = info.FindCutParam("MyFoam", "3mm Drill");
    ASSERT_NE(generatedDrill, nullptr);
    // The generated drilling record copies the drill's own record for Styrenefoam, whose speed is
    // 12.0, and not the end mill's 11.0. The last parameter set is checked here, the first one
    // above.
    EXPECT_DOUBLE_EQ(generatedDrill->m_params[3].xySpeed, 12.0);
    // Six records in the standard file, less the one for the 8 mm tool, plus two generated for
    // MyFoam make 7. The records of spindle 2 stay in the list.
    EXPECT_EQ(info.GetCutParams()->GetSize(), 7);
    // A finishing cut without cutting-in takes the path interval.
    EXPECT_DOUBLE_EQ(square->m_params[2].cutIn, square->m_params[2].interval);

    std::vector<CToolLib*> tools;
    // Wood has a record for the square end mill only. With null as the material, the result is the
    // tools with a record for some material: square and drill, although four tools are loaded.
    EXPECT_EQ(info.GetToolsWithCutParam(tools, "Wood"), 1);
    EXPECT_EQ(info.GetToolsWithCutParam(tools, nullptr), 2);
    std::vector<CMaterialLib*> materials;
    // The drill has records for Styrenefoam and, generated, for MyFoam. With null as the tool,
    // Wood joins them.
    EXPECT_EQ(info.GetMaterialsWithCutParam(materials, "3mm Drill"), 2);
    EXPECT_EQ(info.GetMaterialsWithCutParam(materials, nullptr), 3);
}

// Machine 50 offers NC (11) before QPL-1 (1). Without the flag the option must fall back to QPL-1
// instead of taking the first mode.
TEST(MachineInfo, CommandModeNcNeedsTheNcEnableFlag) {
    const struct {
        int ncEnabled;
        int mode;
    } cases[] = {{0, 1}, {1, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ncEnabled);
        DataFolder data;
        WriteLibrary(data);
        // NC output is tied to this setting, so tests that need the NC mode switch it on. It has
        // to be set before Load, which chooses the mode.
        data.context.SetJapanese(c.ncEnabled);
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        // Machine 50 has no option file: its first mode, NC, is the default.
        EXPECT_EQ(info.GetOptions()->GetAt(0)->m_commandMode, c.mode);
    }
}

TEST(MachineInfo, LibraryErrorsEndTheLoad) {
    struct Case {
        const char* name;
        int machineId;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // folder as their argument.
        void (*spoil)(const DataFolder&);
        // The ids are compared in order. An unreadable user file gives two: one from reading the
        // file and one for its bad format.
        std::vector<unsigned> messages;
    };
    const Case cases[] = {
        {"no machine file with the id", 999, [](const DataFolder&) {}, {kRequiredFileMissing}},
        {"machine without spindles", 300, [](const DataFolder&) {}, {kRequiredFileMissing}},
        {"option names a spindle the machine lacks",
         121,
         [](const DataFolder& d) {
             CMachineLib machine;
             CMachineOption option(&machine);
             // The built-in machine has spindles 1 and 2 only. The option is saved next to
             // krx420.mcn under the same base name, so loading picks it up for machine 121.
             option.m_spindleId = 7;
             option.Save(d.Lib("krx420.mop").c_str());
         },
         {kRequiredFileMissing}},
        {"no material in the library folder",
         121,
         [](const DataFolder& d) {
             // MyFoam in the user folder remains, which shows that user materials alone do not
             // satisfy the load.
             fs::remove(d.Lib("Wood.mtl"));
             fs::remove(d.Lib("Styrenefoam.mtl"));
         },
         {kRequiredFileMissing}},
        {"no usable tool in the library folder",
         121,
         [](const DataFolder& d) {
             // These are the library tools that pass the filters. The tools that are too old or
             // too wide are still there, as is the user tool, but none of them counts.
             for (const char* name : {"3mm Square.tol", "3mm Drill.tol", "6mm Square.tol"})
                 fs::remove(d.Lib(name));
         },
         {kRequiredFileMissing}},
        {"missing standard cutting parameters",
         121,
         [](const DataFolder& d) { fs::remove(d.Lib("krx420.cpm")); },
         {kRequiredFileMissing}},
        {"unreadable user cutting parameters",
         121,
         [](const DataFolder& d) { d.dir.Write("User/krx420.cpm", "not a library"); },
         {61875, 61728}},
        {"default drilling tool missing for a user material",
         121,
         [](const DataFolder& d) { fs::remove(d.Lib("3mm Drill.tol")); },
         {kRequiredFileMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder data;
        WriteLibrary(data);
        // The folder is complete first and then damaged in one place, so a failure can be put down
        // to that one change.
        c.spoil(data);
        RecordingMessageSink sink;
        CMachineInfo info;
        EXPECT_EQ(info.Load(c.machineId, ""), 0);
        EXPECT_EQ(sink.Ids(), c.messages);
    }
}

TEST(MachineInfo, BuiltInCuttingParametersSurviveLoadSaveAndExit) {
    DataFolder data;
    WriteLibrary(data);
    const std::string shipped = TempDir::Read(data.Lib("krx420.cpm"));
    // The second run starts from the user file that the first run's Save wrote, so it covers
    // reading those records back as well as generating them.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RecordingMessageSink sink;
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        EXPECT_EQ(info.Save(), 1);
        EXPECT_EQ(sink.Count(), 0u);
        ASSERT_TRUE(fs::exists(data.Lib("krx420.cpm")));
        // The file still holds the record for the 8 mm tool, which loading drops from the list.
        // Writing the filtered list back to the standard file would lose it and fail here.
        EXPECT_EQ(TempDir::Read(data.Lib("krx420.cpm")), shipped);
    }
    // The user's records went to the user file, and come back as they were.
    CCutParamLibArray user;
    ASSERT_EQ(user.Load(data.User("krx420.cpm").c_str()), 1);
    EXPECT_EQ(user.m_machineId, 121);
    // One MyFoam record for each of the two default tools, both generated at the first load.
    EXPECT_EQ(user.GetSize(), 2);
    DeleteAllLibs(user);
    EXPECT_TRUE(fs::exists(data.User("MyFoam.mtl")));
}

// One record of a legacy cutting-parameter file, in its oldest layout.
std::string OldRecord(int spindle, int material, int tool, double xy) {
    // This layout holds ids and no names, so migration has to find both the material and the tool
    // by their old ids.
    std::string r = LeInt(spindle) + LeInt(material) + LeInt(tool);
    // Four parameter sets of equal values. Only the speed varies between records, and it marks
    // which record arrived.
    for (int k = 0; k < 4; ++k)
        r += LeDouble(xy) + LeDouble(5) + LeDouble(1) + LeDouble(1) + LeInt(6000) + LeInt(0) + LeDouble(0) +
             LeDouble(0);
    return r + LeInt(0) + LeInt(0) + LeDouble(0) + LeDouble(0) + LeDouble(0);
}

TEST(MachineInfo, MigratesLegacyUserRecordsOnceAndDeletesTheLegacyFile) {
    DataFolder data;
    WriteLibrary(data);
    // Legacy file of machine 50: the oldest layout, a user material and old
    // tool ids; one record names a tool that no longer exists, one a missing
    // material, one is built-in (never migrated).
    std::string legacy = LibFront(1.0) + LeInt(4);
    // The first record is the one that may come over: material 1500 is MyFoam and tool 221 is now
    // 3503. Then follow an unknown tool, an unknown material and a built-in material.
    legacy += OldRecord(1, 1500, 221, 31.0) + OldRecord(1, 1500, 2999, 32.0) + OldRecord(1, 1700, 221, 33.0) +
              OldRecord(1, 1, 1, 34.0);
    // The legacy name is the machine's parameter file name with the extension .cpm: mill50.cpr
    // gives mill50.cpm.
    data.dir.Write("Lib/mill50.cpm", legacy);

    RecordingMessageSink sink;
    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(50, ""), 1);
        const CCutParamLib* migrated = info.FindCutParam("MyFoam", "3mm Square");
        ASSERT_NE(migrated, nullptr);
        EXPECT_EQ(migrated->m_toolId, 3503);
        EXPECT_EQ(migrated->m_materialId, 9999);
        EXPECT_DOUBLE_EQ(migrated->m_params[0].xySpeed, 31.0);
        // Only the drilling record was generated; nothing else came over.
        EXPECT_NE(info.FindCutParam("MyFoam", "3mm Drill"), nullptr);
        // Two standard records, one migrated and one generated for the drill. Had one of the other
        // legacy records come over, there would be more.
        EXPECT_EQ(info.GetCutParams()->GetSize(), 4);
        EXPECT_EQ(info.Save(), 1);
    }
    // Once the user's records are saved in the new file, the legacy file goes. The standard .cpr
    // file beside it must stay.
    EXPECT_FALSE(fs::exists(data.Lib("mill50.cpm")));
    EXPECT_TRUE(fs::exists(data.Lib("mill50.cpr")));
    // With the legacy file gone, 31.0 can now come only from the user file that the first run
    // wrote. A record generated anew would have 51.0.
    CMachineInfo again;
    ASSERT_EQ(again.Load(50, ""), 1);
    EXPECT_DOUBLE_EQ(again.FindCutParam("MyFoam", "3mm Square")->m_params[0].xySpeed, 31.0);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(MachineInfo, DropsUserRecordsWhoseMaterialIsGone) {
    DataFolder data;
    WriteLibrary(data);
    // The records to drop stand before and after the one to keep, and the last two are neighbours,
    // so a removal loop that skips an entry after deleting one would be caught.
    SaveRecords(data.User("krx420.cpm"), 121,
                {{1, 9999, "Gone", 3503, "3mm Square", 1.0},
                 {1, 9999, "MyFoam", 3503, "3mm Square", 2.0},
                 {1, 9999, "Gone", 3503, "3mm Square", 3.0},
                 {2, 9999, "Gone", 3503, "3mm Square", 4.0}});
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // The speed 2.0 shows that the user's own record was kept; a generated one would have 11.0.
    EXPECT_DOUBLE_EQ(info.FindCutParam("MyFoam", "3mm Square")->m_params[0].xySpeed, 2.0);
    for (int i = 0; i < info.GetCutParams()->GetSize(); ++i)
        EXPECT_NE(info.GetCutParams()->GetAt(i)->m_materialName, "Gone");
}

TEST(MachineInfo, SwitchingMachinesKeepsEachMachinesUserFile) {
    DataFolder data;
    WriteLibrary(data);
    data.context.SetJapanese(1);
    // The speed 77.0 is unlike the 51.0 that a generated record for machine 50 would get, so it
    // identifies the user's own record.
    SaveRecords(data.User("mill50.cpr"), 50, {{1, 9999, "MyFoam", 3503, "3mm Square", 77.0}});

    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // This only selects the machine; the lists still belong to machine 121. SaveAndReload must
    // write them to the old machine's files before it reads the new machine's.
    info.SetCurrentMachineId(50);
    ASSERT_EQ(info.SaveAndReload(), 1);
    // The list carries the id of the machine it was read for, and that id has to follow the
    // switch.
    EXPECT_EQ(info.GetCutParams()->m_machineId, 50);
    EXPECT_DOUBLE_EQ(info.FindCutParam("MyFoam", "3mm Square")->m_params[0].xySpeed, 77.0);
    // 4 mm spindle: the 6 mm tool is gone.
    EXPECT_EQ(ToolIds(info), (std::vector<int>{2100, 2503, 3503}));

    // The old machine's user records stayed with the old machine.
    CCutParamLibArray old;
    ASSERT_EQ(old.Load(data.User("krx420.cpm").c_str()), 1);
    EXPECT_EQ(old.m_machineId, 121);
    // The two records generated for MyFoam on machine 121. None of machine 50's records may have
    // slipped into this file.
    ASSERT_EQ(old.GetSize(), 2);
    EXPECT_EQ(old.GetAt(0)->m_machineId, 121);
    // The list's first record has 11.0, so it derives from machine 121's standard record and was
    // written before the reload.
    EXPECT_DOUBLE_EQ(old.GetAt(0)->m_params[0].xySpeed, 11.0);
    DeleteAllLibs(old);

    info.SetCurrentMachineId(121);
    ASSERT_EQ(info.SaveAndReload(), 1);
    CCutParamLibArray mill;
    ASSERT_EQ(mill.Load(data.User("mill50.cpr").c_str()), 1);
    EXPECT_EQ(mill.m_machineId, 50);
    // At least one, because a drilling record generated for MyFoam may follow the one that was
    // read.
    ASSERT_GE(mill.GetSize(), 1);
    EXPECT_DOUBLE_EQ(mill.GetAt(0)->m_params[0].xySpeed, 77.0);
    DeleteAllLibs(mill);
    EXPECT_DOUBLE_EQ(info.FindCutParam("MyFoam", "3mm Square")->m_params[0].xySpeed, 11.0);
}

TEST(MachineInfo, AFailedSwitchNeverWritesOverTheUnreadUserFile) {
    DataFolder data;
    WriteLibrary(data);
    data.context.SetJapanese(1);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // The file is spoiled after the first load, so it is the switch that meets it.
    data.dir.Write("User/mill50.cpr", "not a library");
    RecordingMessageSink sink;
    info.SetCurrentMachineId(50);
    // The reload fails after machine 50 was selected. From here on the manager must remember that
    // it holds no records read from that machine's user file.
    EXPECT_EQ(info.SaveAndReload(), 0);
    EXPECT_EQ(sink.Ids(), (std::vector<unsigned>{61875, 61728}));
    // Back to the first machine: machine 50's records were never read, so
    // its file is left for the user to rescue.
    info.SetCurrentMachineId(121);
    // This call saves before it loads. Writing machine 50's list now would replace the user's
    // unread file, so that part has to be left out.
    EXPECT_EQ(info.SaveAndReload(), 1);
    // The save at exit must hold back in the same way, so the bytes are compared after both.
    EXPECT_EQ(info.Save(), 1);
    EXPECT_EQ(TempDir::Read(data.User("mill50.cpr")), "not a library");
    EXPECT_NE(info.FindCutParam("MyFoam", "3mm Square"), nullptr);
}

TEST(MachineInfo, ExitThatCannotWriteReportsTheFilesOnce) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // The folders are gone by the time the program ends.
    data.context.Settings().UserFolder = data.dir.File("missing/User");
    data.context.Settings().LibFolder = data.dir.File("missing/Lib");
    // The options remember full paths from loading and would still save to the real folder, so
    // their paths are changed one by one.
    for (int i = 0; i < info.GetOptions()->GetSize(); ++i)
        info.GetOptions()->GetAt(i)->m_filePath = data.dir.File("missing/Lib/x.mop");
    // Without a path, a tool's file is named from the folder in force and the tool's name. That
    // gives the "missing/Lib/3mm Square.tol" expected below.
    for (int i = 0; i < info.GetTools().GetSize(); ++i)
        info.GetTools()[i]->m_filePath.clear();
    RecordingMessageSink sink;
    EXPECT_EQ(info.Save(), 0);
    // The cutting parameters report themselves; the rest comes as one list.
    ASSERT_EQ(sink.Ids(), (std::vector<unsigned>{kRequiredFileMissing, kSaveFailed}));
    // The second message is the list. It must name files of different kinds: an option, a user
    // material and tools.
    const std::string& text = sink.Messages()[1].request.text;
    EXPECT_NE(text.find("missing/Lib/x.mop"), std::string::npos);
    EXPECT_NE(text.find("missing/User/MyFoam.mtl"), std::string::npos);
    EXPECT_NE(text.find("missing/Lib/3mm Square.tol"), std::string::npos);
    // A tool of the user folder with a built-in id counts as built-in.
    EXPECT_NE(text.find("missing/Lib/User Old.tol"), std::string::npos);
}

TEST(MachineInfo, KeepsTheMagazineInTheProfile) {
    DataFolder data;
    WriteLibrary(data);
    data.context.SetJapanese(1);
    CMachineLib mill;
    ASSERT_EQ(mill.Load(data.Lib("b_mill.mcn").c_str()), 1);
    CMachineOption option(&mill);
    // The option asks for three stocks although the machine's tool changer has four. The magazine
    // takes its size from the option.
    const int32_t values[CMachineOption::kStoredCount] = {50, 11, 1, 0, 1, 3};
    option.SetValues(values);
    ASSERT_EQ(option.Save(data.Lib("b_mill.mop").c_str()), 1);
    // The sections are written before the load because Load fills the magazine from the profile.
    data.profile.WriteProfileInt(CMagazine::SectionName(1), "Tool", 3503);
    data.profile.WriteProfileString(CMagazine::SectionName(1), "ToolName", "3mm Square");
    data.profile.WriteProfileInt(CMagazine::SectionName(1), "TolLenOfs", 5);
    // This section has a name but no tool id and no length offset. The tool exists, yet at 6 mm it
    // is too wide for the machine's spindle.
    data.profile.WriteProfileString(CMagazine::SectionName(2), "ToolName", "6mm Square");

    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(50, ""), 1);
        CMagazine* magazine = info.GetMagazine();
        ASSERT_EQ(magazine->GetStockerCount(), 3);
        // The number of length offsets comes from the machine's tool changer, unlike the number of
        // stockers.
        EXPECT_EQ(magazine->m_lenOffsetCount, 12);
        EXPECT_EQ(magazine->GetStockerToolName(1), "3mm Square");
        EXPECT_EQ(magazine->GetStockers()->GetToolLenOffset(1), 5);
        // Not a tool of this machine's 4 mm spindle: emptied.
        EXPECT_EQ(magazine->GetStockerToolName(2), "");
        magazine->GetStockers()->SetToolAndName(3, 2503, "3mm Drill");
        EXPECT_EQ(info.Save(), 1);
    }
    EXPECT_EQ(data.profile.GetProfileString(CMagazine::SectionName(3), "ToolName"), "3mm Drill");
    EXPECT_EQ(data.profile.GetProfileInt(CMagazine::SectionName(3), "Tool", 0), 2503);
    // No offset was written for stocker 2 beforehand, so the 1 was put there by Save. The default
    // of 0 would show a missing entry.
    EXPECT_EQ(data.profile.GetProfileInt(CMagazine::SectionName(2), "TolLenOfs", 0), 1);
}

TEST(MachineInfo, LegacyFileNames) {
    // The part from the last dot on is replaced, so inner dots survive as in "a.b.cpr". A name
    // without a dot keeps nothing of itself and gives ".cpm".
    EXPECT_EQ(CMachineInfo::LegacyFileName("mill.cpr"), "mill.cpm");
    EXPECT_EQ(CMachineInfo::LegacyFileName("a.b.cpr"), "a.b.cpm");
    EXPECT_EQ(CMachineInfo::LegacyFileName("mill"), ".cpm");
    EXPECT_EQ(CMachineInfo::LegacyFileName("krx420.cpm"), "krx420.cpm");
}

TEST(MachineInfo, OldToolIdsMapToTheirSuccessors) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // A null name stands for an id without a successor in the loaded list. Ids already in use
    // today, such as 3503, map to themselves.
    const struct {
        int oldId;
        const char* name;
    } cases[] = {{1, "3mm Square"},   {203, "3mm Square"}, {221, "3mm Square"}, {3503, "3mm Square"},
                 {2503, "3mm Drill"}, {2, nullptr},        {2001, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldId);
        const CToolLib* tool = info.FindToolByOldId(c.oldId);
        // The lookup may return null, so the name is read only after a check. A missing tool then
        // fails the comparison instead of crashing the test.
        if (c.name)
            EXPECT_EQ(tool ? tool->GetName() : "", c.name);
        else
            EXPECT_EQ(tool, nullptr);
    }
}

// --- Tools hidden by the spindle's diameter limit -----------------------------

// Writes the option of machine machineId: command mode QPL-1, spindle, no
// rotary unit, the tool changer (0: none) with its number of stocks.
void SaveOption(const DataFolder& data, const std::string& machineFile, int machineId, int spindle, int atc,
                int stocks) {
    CMachineLib machine;
    // The machine is read from its file, so the option is built on the same machine that the
    // manager will pair it with.
    ASSERT_EQ(machine.Load(data.Lib(machineFile + ".mcn").c_str()), 1);
    CMachineOption option(&machine);
    const int32_t values[CMachineOption::kStoredCount] = {machineId, CMDMODE_QPL1, spindle, 0, atc, stocks};
    option.SetValues(values);
    // Option and machine file share their base name, which is how a load finds the option for a
    // machine.
    ASSERT_EQ(option.Save(data.Lib(machineFile + ".mop").c_str()), 1);
}

// The bytes of records as the cutting-parameter file holds them (the file
// without its front, machine id and count).
std::string RecordBytes(const DataFolder& data, const std::vector<RecordSpec>& specs) {
    // A file with no records consists of the front, the machine id and the count only. Its size is
    // therefore the offset at which the records begin in the second file.
    SaveRecords(data.dir.File("empty.cpr"), 121, {});
    SaveRecords(data.dir.File("records.cpr"), 121, specs);
    return TempDir::Read(data.dir.File("records.cpr")).substr(TempDir::Read(data.dir.File("empty.cpr")).size());
}

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size is compared first, since the subtraction is unsigned and would wrap around for a
    // text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void SwitchSpindle(CMachineInfo& info, int spindle) {
    // Changing the option alone leaves the lists as they are. Tools and records are filtered by
    // the spindle's diameter during the reload, so both steps are needed.
    info.GetCurrentOption()->m_spindleId = spindle;
    ASSERT_EQ(info.SaveAndReload(), 1);
}

bool Listed(CMachineInfo& info, const std::string& materialName, const std::string& toolName) {
    // Walks the list directly and not through FindCutParam, so a hidden record that lookups skip
    // but the list still shows would be noticed.
    for (int i = 0; i < info.GetCutParams()->GetSize(); ++i)
        if (const CCutParamLib* r = info.GetCutParams()->GetAt(i);
            r->m_materialName == materialName && r->m_toolName == toolName)
            return true;
    return false;
}

TEST(SpindleLimit, UserRecordsOfHiddenToolsWaitForALargerSpindle) {
    DataFolder data;
    WriteLibrary(data);
    // The built-in machine: spindle 1 takes tools up to 6 mm, spindle 2 up to 10 mm.
    SaveOption(data, "krx420", 121, 2, 0, 0);
    SaveTool(data.lib, 3510, "10mm Square", TOOL_SQUARE, 10.0);
    // The file has id 5010, but the records refer to the tool by 9999 and its name, as
    // user-defined items are.
    SaveTool(data.user, 5010, "My 10mm", TOOL_BALL, 10.0);

    const RecordSpec libraryTool = {2, 9999, "MyFoam", 3510, "10mm Square", 31.0};
    const RecordSpec userTool = {2, 9999, "MyFoam", 9999, "My 10mm", 32.0};
    const RecordSpec deletedTool = {2, 9999, "MyFoam", 3511, "Deleted 10mm", 33.0};
    const RecordSpec goneMaterial = {2, 9999, "Gone", 3510, "10mm Square", 34.0};
    // The record of the deleted tool lies between the two that must survive, so keeping their
    // order is tested across a removal.
    SaveRecords(data.User("krx420.cpm"), 121, {libraryTool, deletedTool, userTool, goneMaterial});
    // The expected tail of the user file: the two surviving records in their original order, with
    // nothing of the other two.
    const std::string hiddenBytes = RecordBytes(data, {libraryTool, userTool});

    const struct {
        const RecordSpec& record;
        bool kept;  // listed on the 10 mm spindle
    } cases[] = {
        {libraryTool, true},
        {userTool, true},
        // No file holds this tool any more: gone like the tool.
        {deletedTool, false},
        // Hidden tool or not, a record of a material that is gone goes.
        {goneMaterial, false},
    };
    auto check = [&](CMachineInfo& info, bool visible, const char* when) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(when) + ": " + c.record.materialName + " / " + c.record.toolName);
            // A record is expected only if the spindle is large enough and its tool and material
            // both still exist.
            const bool expected = visible && c.kept;
            EXPECT_EQ(Listed(info, c.record.materialName, c.record.toolName), expected);
            const CCutParamLib* found = info.FindCutParam(c.record.materialName, c.record.toolName);
            EXPECT_EQ(found != nullptr, expected);
            if (found) {
                EXPECT_DOUBLE_EQ(found->m_params[0].xySpeed, c.record.xySpeed);
            }
            // Asks for a condition for another material with the same tool. While the tool is
            // hidden, its waiting records must not serve as a source for deriving one.
            CCutParamLib target;
            target.m_machineId = 121;
            target.m_spindleId = info.GetCurrentOption()->m_spindleId;
            target.m_materialName = "Styrenefoam";
            target.m_toolName = c.record.toolName;
            // With the large spindle the answer is left open here, so only the hidden state is
            // checked.
            if (!visible) {
                EXPECT_EQ(info.FindCondition(target), 0);
            }
        }
    };

    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        check(info, true, "10 mm spindle");

        // The reload drops the 10 mm tools from the list, but their records have to be carried
        // along and written by later saves.
        SwitchSpindle(info, 1);
        EXPECT_EQ(info.FindTool("10mm Square"), nullptr);
        check(info, false, "6 mm spindle");
        std::vector<CToolLib*> tools;
        info.GetToolsWithCutParam(tools, "MyFoam");
        for (const CToolLib* tool : tools)
            EXPECT_LT(tool->m_diameter, 10.0);
        // A second save under the small spindle, after the one in SwitchSpindle. Saving repeatedly
        // must neither lose nor double the hidden records.
        ASSERT_EQ(info.Save(), 1);
        // The hidden records close the file, as they were read and in their order.
        EXPECT_TRUE(EndsWith(TempDir::Read(data.User("krx420.cpm")), hiddenBytes));
    }
    {
        // A new run under the small spindle, saved again: still nothing lost.
        CMachineInfo info;
        // The new object has nothing in memory, so the hidden records can now come only from the
        // user file.
        ASSERT_EQ(info.Load(121, ""), 1);
        // The spindle chosen in the previous run was saved with the option, so this run really
        // starts with the 6 mm limit.
        ASSERT_EQ(info.GetCurrentOption()->m_spindleId, 1);
        check(info, false, "restart on 6 mm");
        ASSERT_EQ(info.Save(), 1);
        EXPECT_TRUE(EndsWith(TempDir::Read(data.User("krx420.cpm")), hiddenBytes));

        SwitchSpindle(info, 2);
        check(info, true, "back to 10 mm");
    }
}

// A legacy file is read once and then removed: its records of tools that
// only the spindle's limit hides must come over with the others.
TEST(SpindleLimit, LegacyRecordsOfHiddenToolsComeOverAndWait) {
    DataFolder data;
    WriteLibrary(data);
    // Machine 50's spindle takes tools up to 4 mm: 6mm Square (old id 4)
    // and 8mm Square are hidden, 3mm Square (old id 221) is not.
    std::string legacy = LibFront(1.0) + LeInt(3);
    // One visible tool and two hidden ones. Old id 4 has to be translated to 3506 although that
    // tool is not in the filtered list, while 3508 is already a current id.
    legacy += OldRecord(1, 1500, 221, 31.0) + OldRecord(1, 1500, 4, 35.0) + OldRecord(1, 1500, 3508, 36.0);
    data.dir.Write("Lib/mill50.cpm", legacy);
    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(50, ""), 1);
        ASSERT_NE(info.FindCutParam("MyFoam", "3mm Square"), nullptr);
        EXPECT_EQ(info.FindCutParam("MyFoam", "6mm Square"), nullptr);
        EXPECT_EQ(info.FindCutParam("MyFoam", "8mm Square"), nullptr);
        ASSERT_EQ(info.Save(), 1);
    }
    // From here on the user file is the only place that can still hold the two hidden records.
    ASSERT_FALSE(fs::exists(data.Lib("mill50.cpm")));

    // A larger spindle: the records are there, with their tools' new ids.
    CMachineLib mill;
    ASSERT_EQ(mill.Load(data.Lib("b_mill.mcn").c_str()), 1);
    // Raising the limit in the machine file stands in for a larger spindle, since this machine has
    // just one.
    mill.m_spindles[0].maxDiameter = 10.0;
    SaveMachine(mill, data.Lib("b_mill.mcn"));
    CMachineInfo info;
    ASSERT_EQ(info.Load(50, ""), 1);
    const struct {
        const char* tool;
        int id;
        double xySpeed;
    } cases[] = {{"3mm Square", 3503, 31.0}, {"6mm Square", 3506, 35.0}, {"8mm Square", 3508, 36.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const CCutParamLib* record = info.FindCutParam("MyFoam", c.tool);
        ASSERT_NE(record, nullptr);
        // The ids were translated during the first run, when the tools were hidden. The record
        // that came as 4 must now say 3506.
        EXPECT_EQ(record->m_toolId, c.id);
        EXPECT_DOUBLE_EQ(record->m_params[0].xySpeed, c.xySpeed);
    }
}

TEST(MachineInfo, UserRecordsOfBuiltInMaterialsSurviveALanguageChange) {
    // Built-in materials take their names from the texts of the interface's
    // language; the user's records store the name they were saved under.
    DataFolder data;
    WriteLibrary(data);
    // Records are generated for user materials and the default tools only. With this tool, a lost
    // record therefore cannot be hidden by a generated one.
    SaveTool(data.user, 5003, "My 3mm", TOOL_BALL, 3.0);
    // Material id 9 is built in, so the record can be matched by id when the stored name "Wood" no
    // longer fits the language.
    const RecordSpec english = {1, 9, "Wood", 9999, "My 3mm", 41.0};
    const RecordSpec userMaterial = {1, 9999, "MyFoam", 3503, "3mm Square", 42.0};
    SaveRecords(data.User("krx420.cpm"), 121, {english, userMaterial});

    // A full copy of the built-in texts with a single change, so other texts looked up during the
    // load are still found.
    std::map<unsigned, std::string> german;
    for (const auto& [id, text] : BuiltInStrings())
        german[id] = text;
    // 2008 is the string id that Wood was saved with in WriteLibrary.
    german[2008] = "Holz";
    SetActiveStringTable(&german);
    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        // The record was stored as "Wood" but has to answer to the name now in force.
        const CCutParamLib* wood = info.FindCutParam("Holz", "My 3mm");
        ASSERT_NE(wood, nullptr);
        EXPECT_DOUBLE_EQ(wood->m_params[0].xySpeed, 41.0);
        ASSERT_NE(info.FindCutParam("MyFoam", "3mm Square"), nullptr);
        ASSERT_EQ(info.Save(), 1);
    }
    // The table is a local map, so the active pointer is reset before the map goes out of scope.
    // It also brings back the English names for the second half.
    SetActiveStringTable(nullptr);
    // Saved under the German name, found again in English.
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    const CCutParamLib* wood = info.FindCutParam("Wood", "My 3mm");
    ASSERT_NE(wood, nullptr);
    EXPECT_DOUBLE_EQ(wood->m_params[0].xySpeed, 41.0);
    EXPECT_NE(info.FindCutParam("MyFoam", "3mm Square"), nullptr);
}

TEST(SpindleLimit, StockersOfHiddenToolsShowEmptyAndComeBack) {
    DataFolder data;
    WriteLibrary(data);
    data.context.SetJapanese(1);
    // Machine 60: spindle 1 up to 6 mm, spindle 2 up to 10 mm, a tool changer.
    CMachineLib mill;
    // The two spindles are the defaults of CMachineLib and need not be set here.
    mill.m_machineId = 60;
    SetTextField(mill.m_cutParamFile, CMachineLib::kCutParamFileSize, std::string("mill60.cpr"));
    tagATCSPEC atc = {};
    atc.id = 1;
    atc.stocker = 3;
    atc.lenOffsetCount = 12;
    mill.m_atcs.SetSize(0);
    mill.m_atcs.Add(atc);
    mill.m_atcCount = 1;
    SaveMachine(mill, data.Lib("c_mill.mcn"));
    // A load needs the standard file. It covers both spindles, so switching between them finds
    // built-in records either way.
    SaveRecords(data.Lib("mill60.cpr"), 60,
                {{1, 1, "", 3503, "", 1.0}, {1, 1, "", 2503, "", 2.0}, {2, 1, "", 3503, "", 3.0},
                 {2, 1, "", 2503, "", 4.0}});
    SaveOption(data, "c_mill", 60, 2, 1, 3);
    SaveTool(data.lib, 3510, "10mm Square", TOOL_SQUARE, 10.0);
    // One tool that only the large spindle takes, one that both take and one that no file holds.
    const struct {
        int tool;
        const char* name;
        int offset;
    } profile[] = {{3510, "10mm Square", 5}, {3503, "3mm Square", 2}, {3599, "Deleted Tool", 7}};
    for (int n = 1; n <= 3; ++n) {
        // Sections are numbered from 1, the array from 0.
        data.profile.WriteProfileInt(CMagazine::SectionName(n), "Tool", profile[n - 1].tool);
        data.profile.WriteProfileString(CMagazine::SectionName(n), "ToolName", profile[n - 1].name);
        data.profile.WriteProfileInt(CMagazine::SectionName(n), "TolLenOfs", profile[n - 1].offset);
    }
    // What each stocker shows, as "id name offset".
    auto stockers = [](CMachineInfo& info) {
        std::vector<std::string> shown;
        const CStockerArray& s = *info.GetMagazine()->GetStockers();
        for (int n = 1; n <= s.GetSize(); ++n)
            shown.push_back(std::to_string(s.GetTool(n)) + " " + s.GetToolName(n) + " " +
                            std::to_string(s.GetToolLenOffset(n)));
        return shown;
    };
    auto profileName = [&](int n) { return data.profile.GetProfileString(CMagazine::SectionName(n), "ToolName"); };
    const std::vector<std::string> large = {"3510 10mm Square 5", "3503 3mm Square 2", "0  1"};
    // Stocker 1 looks just as empty as stocker 3, yet its tool is only hidden. The profile checks
    // below tell the two apart.
    const std::vector<std::string> small = {"0  1", "3503 3mm Square 2", "0  1"};

    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(60, ""), 1);
        EXPECT_EQ(stockers(info), large);
        // The switch saves and reloads, so the hidden tool has to survive a save at which its
        // stocker shows as empty.
        SwitchSpindle(info, 1);
        EXPECT_EQ(stockers(info), small);
        ASSERT_EQ(info.Save(), 1);
    }
    EXPECT_EQ(profileName(1), "10mm Square");
    // The offset waits together with the tool. Writing what the stocker shows would have stored 1.
    EXPECT_EQ(data.profile.GetProfileInt(CMagazine::SectionName(1), "TolLenOfs", 0), 5);
    // A tool that no longer exists leaves its stocker for good.
    EXPECT_EQ(profileName(3), "");
    {
        // A new run that begins under the small spindle knows the hidden tool from the profile
        // alone, and has to write it back unchanged.
        CMachineInfo info;
        ASSERT_EQ(info.Load(60, ""), 1);
        EXPECT_EQ(stockers(info), small);
        ASSERT_EQ(info.Save(), 1);
        EXPECT_EQ(profileName(1), "10mm Square");
        SwitchSpindle(info, 2);
        EXPECT_EQ(stockers(info), large);

        // A stocker the user fills under the small spindle keeps the new tool.
        SwitchSpindle(info, 1);
        // Stands in for the dialog. It puts a tool into the very stocker that is holding back the
        // 10 mm tool.
        MagazineSetupRunner previous = SetMagazineSetupRunner([](tagMAGAZINESETUP& setup) {
            setup.stockers.SetToolAndName(1, 2503, "3mm Drill");
            return IDOK;
        });
        EXPECT_EQ(info.SetupMagazine(), 1);
        SetMagazineSetupRunner(previous);
        SwitchSpindle(info, 2);
        // The new tool wins over the waiting one, and the waiting offset 5 is gone as well: the
        // offset is now 1.
        EXPECT_EQ(stockers(info)[0], "2503 3mm Drill 1");
        ASSERT_EQ(info.Save(), 1);
    }
    EXPECT_EQ(profileName(1), "3mm Drill");
}

// --- Library CSV import ------------------------------------------------------

constexpr unsigned kBadFileFormat = 61728;
// Expected when the front of the CSV is accepted but the record reader then refuses a line. The
// other id is for files turned away earlier.
constexpr unsigned kArchiveBadFormat = 61877;

std::string CsvFront(const char* kind, const char* version) {
    // The kind selects the record reader. These lines end in CR LF while the bodies below use LF
    // alone, so the reader has to cope with both in one file.
    return std::string("HEADER,Veltor KS Corporation CutLibrary,\r\nLIBRARYTYPE,") + kind + ",\r\nVERSION," +
           version + ",\r\n";
}

std::string ToolCsvBody(int id, const char* name) {
    // A complete tool of 2 mm, narrow enough for the 6 mm spindle. Only id and name vary, as the
    // tests need no more.
    return "ID," + std::to_string(id) + ",\nNAME," + name +
           ",\nTYPE,1,\nMATERIAL,1,\nDIAMETER,2.0,\nTIPRADIUS,0,\nTIPDIAMETER,0,\nTIPANGLE,0,\n"
           "LENOFFSETNUMBER,3,\n";
}

// One command mode (NC), spindles 4 and 5, no rotary unit, no tool changer.
std::string MachineCsvBody(int id, const char* name) {
    // The lines after ROTARYCOUNT and ATCCOUNT are fillers without a key. The import has to get
    // past them although both counts are 0.
    return "MACHINEID," + std::to_string(id) + ",\nMACHINENAME," + name +
           ",\nWORKAREAX,650.1,\nRESOLUTION,0.005,\n3DSPEEDLIMIT,0,\n"
           "COMMANDMODECOUNT,1,\nCOMMANDMODE,11,\n"
           "SPINDLECOUNT,2,\nSPINDLEID,4,\nSPINDLENAME,Low,\nMINDIAMETER,1,\nMAXDIAMETER,6,\nMINSPINDLEREV,"
           "1000,\n"
           "MAXSPINDLEREV,8000,\nSPINDLEID,5,\nSPINDLENAME,High,\nMAXSPINDLEREV,20000,\n"
           "ROTARYCOUNT,0,\n1\n2\n3\n4\n5\n6\n7\nATCCOUNT,0,\na\nb\nc\nd\n";
}

TEST(LibraryImport, FileNameAndFrontDecideWhetherTheRecordReaderRuns) {
    const std::string tool = ToolCsvBody(3610, "2mm Flat");
    const struct {
        const char* name;
        std::string text;
        int result;
        unsigned message;   // id of the first message, 0 for a fixed text
        const char* text0;  // the fixed text, when message is 0
        // The written file takes its name from the CSV file, not from the tool: PARTS.CSV gives
        // PARTS.tol.
        const char* written;
    } cases[] = {
        {"PARTS.CSV", CsvFront("tol", "2") + tool, 1, 0, "2mm Flat が追加されました。", "PARTS.tol"},
        {"parts.txt", CsvFront("tol", "2") + tool, 0, kBadFileFormat, nullptr, nullptr},
        {"parts", CsvFront("tol", "2") + tool, 0, kBadFileFormat, nullptr, nullptr},
        {".csv", CsvFront("tol", "2") + tool, 0, kBadFileFormat, nullptr, nullptr},
        {"extra.csv",
         "HEADER,Veltor KS Corporation CutLibrary,more,text\nLIBRARYTYPE,tol,\nVERSION,2,\n" + tool, 1, 0,
         "2mm Flat が追加されました。", "extra.tol"},
        // Without commas the lines are taken from their start: the front
        // passes and the tool reader itself refuses the lines.
        {"bare.csv", "Veltor KS Corporation CutLibrary\ntol\n" + tool, 0, kArchiveBadFormat, nullptr,
         nullptr},
        {"header.csv", "HEADER,Veltor KS Corporation CutLibrar,\nLIBRARYTYPE,tol,\n" + tool, 0,
         kBadFileFormat, nullptr, nullptr},
        {"kind.csv", CsvFront("xyz", "2") + tool, 0, kBadFileFormat, nullptr, nullptr},
        {"short.csv", "HEADER,Veltor KS Corporation CutLibrary,\n", 0, kBadFileFormat, nullptr, nullptr},
        {"incomplete.csv", CsvFront("tol", "2") + "ID,3610,\n", 0, 0, nullptr, nullptr},
    };
    // A fresh folder and manager for each case, so a tool imported by one case cannot count as
    // already registered in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder data;
        WriteLibrary(data);
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        const std::string csv = data.dir.Write(c.name, c.text);
        RecordingMessageSink sink;
        EXPECT_EQ(info.ImportLibraryCsv(csv), c.result);
        // With neither an id nor a text, the case expects silence: the incomplete tool is refused
        // without a message.
        if (c.message || c.text0) {
            ASSERT_EQ(sink.Count(), 1u);
            // A message with a fixed text has id 0, so this comparison holds for both kinds.
            EXPECT_EQ(sink.Messages()[0].request.id, c.message);
            if (c.text0) {
                EXPECT_EQ(sink.Messages()[0].request.text, c.text0);
            }
        } else {
            EXPECT_EQ(sink.Count(), 0u);
        }
        EXPECT_EQ(info.FindTool("2mm Flat") != nullptr, c.result == 1);
        if (c.written) {
            EXPECT_TRUE(fs::exists(data.Lib(c.written)));
        }
        // Four tools pass the filters at the load, and a successful import, whose result is 1,
        // adds exactly one.
        EXPECT_EQ(info.GetTools().GetSize(), 4 + c.result);
    }

    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    RecordingMessageSink sink;
    EXPECT_EQ(info.ImportLibraryCsv(data.dir.File("missing.csv")), 0);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "ファイルが開けません。");
}

TEST(LibraryImport, SameToolIdReplacesOnlyWhenTheUserAgrees) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // The id is that of 3mm Square but the name is new, so it is the id that makes the import a
    // replacement.
    const std::string csv = data.dir.Write("t1.csv", CsvFront("tol", "2") + ToolCsvBody(3503, "New Square"));

    RecordingMessageSink sink{IDNO};
    EXPECT_EQ(info.ImportLibraryCsv(csv), 0);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "New Square は登録済みです。置き換えますか？");
    // After a refusal nothing may have changed: neither the list nor the new file nor the old one.
    EXPECT_EQ(ToolNames(info),
              (std::vector<std::string>{"User Old", "3mm Drill", "3mm Square", "6mm Square"}));
    EXPECT_FALSE(fs::exists(data.Lib("t1.tol")));
    EXPECT_TRUE(fs::exists(data.Lib("3mm Square.tol")));

    sink.Clear();
    sink.Answer(IDYES);
    EXPECT_EQ(info.ImportLibraryCsv(csv), 1);
    // The question and then the report of success.
    ASSERT_EQ(sink.Count(), 2u);
    EXPECT_EQ(sink.Messages()[1].request.text, "New Square が追加されました。");
    // The replaced tool is removed and the new one goes to the end, after 3506, although its id is
    // 3503. The next load sorts the list again.
    EXPECT_EQ(ToolNames(info),
              (std::vector<std::string>{"User Old", "3mm Drill", "6mm Square", "New Square"}));
    EXPECT_TRUE(fs::exists(data.Lib("t1.tol")));
    // The replaced tool's file goes: the next start loads one tool 3503.
    EXPECT_FALSE(fs::exists(data.Lib("3mm Square.tol")));
    CMachineInfo next;
    ASSERT_EQ(next.Load(121, ""), 1);
    EXPECT_EQ(ToolIds(next), (std::vector<int>{2100, 2503, 3503, 3506}));
    EXPECT_EQ(next.FindTool("New Square")->m_toolId, 3503);
}

TEST(LibraryImport, AFailedSaveKeepsListsAndFolder) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // A folder where the new file would go: the save cannot replace it.
    fs::create_directories(data.Lib("t1.tol"));
    fs::create_directories(data.Lib("m1.mcn"));
    // The user agrees to replace, so the save itself is the only step that can stop the import.
    RecordingMessageSink sink{IDYES};

    const std::string tool = data.dir.Write("t1.csv", CsvFront("tol", "2") + ToolCsvBody(3503, "New Square"));
    EXPECT_EQ(info.ImportLibraryCsv(tool), 0);
    EXPECT_EQ(ToolNames(info),
              (std::vector<std::string>{"User Old", "3mm Drill", "3mm Square", "6mm Square"}));
    // The old tool's file may be deleted only after the new one has been written. Deleting first
    // would leave the user with neither.
    EXPECT_TRUE(fs::exists(data.Lib("3mm Square.tol")));

    // Id 50 is already taken by b_mill.mcn, so this too is a replacement and not an addition.
    const std::string mcn =
        data.dir.Write("m1.csv", CsvFront("mcn", "3") + MachineCsvBody(50, "Mill 50 new"));
    sink.Clear();
    sink.Answer(IDYES);
    EXPECT_EQ(info.ImportLibraryCsv(mcn), 0);
    ASSERT_FALSE(sink.Messages().empty());
    // Only the last message is compared, since the question about replacing may come before it.
    EXPECT_EQ(sink.Messages().back().request.text, "Mill 50 new の追加に失敗しました。");
    EXPECT_EQ(MachineIds(info), (std::vector<int>{50, 121, 300}));
    // The name shows that the list still holds the old machine, not an unsaved new one with the
    // same id.
    EXPECT_EQ(info.FindMachine(50)->GetName(), "Mill 50");
    EXPECT_EQ(info.GetOptions()->GetSize(), 3);
    EXPECT_TRUE(fs::exists(data.Lib("b_mill.mcn")));
}

TEST(LibraryImport, AnImportedMachineGetsAnOptionOfItsFirstMode) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    const std::string mcn = data.dir.Write("Mill7.csv", CsvFront("mcn", "3") + MachineCsvBody(7, "Mill 7"));
    RecordingMessageSink sink;
    ASSERT_EQ(info.ImportLibraryCsv(mcn), 1);
    EXPECT_EQ(sink.Messages()[0].request.text, "Mill 7 が追加されました。");
    // Appended, the list is not sorted again.
    EXPECT_EQ(MachineIds(info), (std::vector<int>{50, 121, 300, 7}));
    EXPECT_EQ(info.FindMachine(7)->GetFilePath(), data.Lib("Mill7.mcn"));
    ASSERT_EQ(info.GetOptions()->GetSize(), 4);
    // The option sits at the same index as its machine. Lists that drift apart would pair options
    // with the wrong machines.
    const CMachineOption* option = info.GetOptions()->GetAt(3);
    EXPECT_EQ(option->GetMachine(), info.FindMachine(7));
    // NC output is disabled here, yet the mode stays until the next load.
    EXPECT_EQ(option->m_commandMode, CMDMODE_NC);
    // 4 is the id of the first spindle in the CSV, not its position in the list.
    EXPECT_EQ(option->m_spindleId, 4);
    EXPECT_TRUE(option->GetFilePath().empty());
    EXPECT_TRUE(fs::exists(data.Lib("Mill7.mcn")));
}

TEST(LibraryImport, CuttingParametersMergeIntoTheCurrentMachine) {
    DataFolder data;
    WriteLibrary(data);
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    // Rewrites the same CSV for the given machine. Spindle and material lines apply to the tools
    // that follow, so the file holds three records: one for 1/3503, one for 1/9999 and one for
    // 9999/3503.
    auto cpr = [&](int machineId) {
        return data.dir.Write("krx.csv",
                              CsvFront("cpr", "2") + "MACHINEID," + std::to_string(machineId) +
                                  ",\nSPINDLEID,1,\nMATERIALID,1,\n"
                                  "TOOLID,3503,\nSURFACE,77,6,8000,2,2.5,0,0,\nDRILL,0,4,7000,1.5,0,0,0.5,\n"
                                  "TOOLID,9999,\nDRILL,0,4,7000,1.5,0,0,0.5,\n"
                                  "MATERIALID,9999,\nTOOLID,3503,\nDRILL,0,4,7000,1.5,0,0,0.5,\n"
                                  "END,\n");
    };
    RecordingMessageSink sink;
    // The file names another machine than the current one and is refused before anything is
    // merged.
    EXPECT_EQ(info.ImportLibraryCsv(cpr(50)), 0);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "機種が異なります。\n読み込む機種を設定してください。");
    EXPECT_EQ(info.GetCutParams()->GetSize(), 7);

    sink.Clear();
    EXPECT_EQ(info.ImportLibraryCsv(cpr(121)), 1);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Messages()[0].request.text, "切削条件が更新されました。");
    // One record replaced, the two for user-defined items (id 9999) dropped.
    EXPECT_EQ(info.GetCutParams()->GetSize(), 7);
    // The imported speed replaces the 11.0 of the standard record.
    EXPECT_DOUBLE_EQ(info.FindCutParam("Styrenefoam", "3mm Square")->m_params[0].xySpeed, 77.0);
    // The MyFoam record was once derived from the record just replaced, but an import does not
    // derive it again.
    EXPECT_DOUBLE_EQ(info.FindCutParam("MyFoam", "3mm Square")->m_params[0].xySpeed, 11.0);
    // The standard file holds the built-in records only, the new one among them.
    CCutParamLibArray standard;
    ASSERT_EQ(standard.Load(data.Lib("krx420.cpm").c_str()), 1);
    // The 7 records in memory less the two of MyFoam, which belong in the user file.
    EXPECT_EQ(standard.GetSize(), 5);
    int merged = 0;
    // Counts the imported record: none would mean that the merge was not saved, two that the old
    // record was not replaced.
    for (int i = 0; i < standard.GetSize(); ++i)
        merged += standard[i]->m_params[0].xySpeed == 77.0 ? 1 : 0;
    EXPECT_EQ(merged, 1);
    DeleteAllLibs(standard);

    // A standard file that cannot be written: no success message, 0; the
    // merge stays in memory.
    fs::remove(data.Lib("krx420.cpm"));
    // A folder in place of the file makes the write fail while everything else stays usable.
    fs::create_directories(data.Lib("krx420.cpm"));
    sink.Clear();
    EXPECT_EQ(info.ImportLibraryCsv(cpr(121)), 0);
    // Other messages about the failed write are allowed; only the report of success must be
    // missing.
    for (const auto& shown : sink.Messages())
        EXPECT_NE(shown.request.text, "切削条件が更新されました。");
    EXPECT_DOUBLE_EQ(info.FindCutParam("Styrenefoam", "3mm Square")->m_params[0].xySpeed, 77.0);
    EXPECT_EQ(info.GetCutParams()->GetSize(), 7);
}

TEST(StarterLibrary, FirstStartFillsAnEmptyLibraryFolderThatLoadsAndCuts) {
    DataFolder data;
    // The folder exists but is empty, which is the condition for installing.
    ASSERT_EQ(InstallStarterLibrary(data.lib), 1);
    SaveMaterial(data.User("MyFoam.mtl"), 1500, 1, 0, "MyFoam");
    RecordingMessageSink sink;
    {
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        // The count includes MyFoam from the user folder.
        EXPECT_EQ(info.GetMaterials().GetSize(), 20);
        EXPECT_EQ(info.GetMaterials()[0]->GetName(), "Styrenefoam");
        EXPECT_EQ(info.GetMaterials()[0]->m_materialId, 1);
        const CCutParamLib* record = info.FindCutParam("Aluminum", "3mm Square");
        ASSERT_NE(record, nullptr);
        // The starter records are expected to hold the parameters a new record is constructed
        // with, so a default object serves as the reference.
        const CCutParamLib defaults;
        EXPECT_EQ(std::memcmp(record->m_params, defaults.m_params, sizeof defaults.m_params), 0);
        // The starter tools and materials must also be enough to generate records for user
        // materials.
        EXPECT_NE(info.FindCutParam("MyFoam", "3mm Drill"), nullptr);
        EXPECT_EQ(info.Save(), 1);
    }
    EXPECT_EQ(sink.Count(), 0u);
    // The other spindle has its records too.
    CMachineInfo second;
    ASSERT_EQ(second.Load(121, ""), 1);
    // The load above used spindle 1. The records of spindle 2 are reached by changing the option
    // and reloading.
    second.GetCurrentOption()->m_spindleId = 2;
    ASSERT_EQ(second.SaveAndReload(), 1);
    EXPECT_NE(second.FindCutParam("Wood", "3mm Drill"), nullptr);
    EXPECT_NE(second.FindCutParam("MyFoam", "3mm Square"), nullptr);

    // A folder with anything in it is left alone.
    const std::string before = TempDir::Read(data.Lib("krx420.cpm"));
    // The folder now holds a library, so a second call must do nothing and say so with 0.
    EXPECT_EQ(InstallStarterLibrary(data.lib), 0);
    fs::create_directories(data.dir.File("Other"));
    // A single unrelated file is enough to count as not empty.
    data.dir.Write("Other/note.txt", "x");
    EXPECT_EQ(InstallStarterLibrary(data.dir.File("Other")), 0);
    EXPECT_FALSE(fs::exists(data.dir.File("Other/krx420.mcn")));
    EXPECT_EQ(TempDir::Read(data.Lib("krx420.cpm")), before);
}

TEST(StarterLibrary, BallEndMillHasRecordsForEveryMaterialOnBothSpindles) {
    DataFolder data;
    ASSERT_EQ(InstallStarterLibrary(data.lib), 1);
    RecordingMessageSink sink;
    CMachineInfo info;
    ASSERT_EQ(info.Load(121, ""), 1);
    const CToolLib* ball = info.FindTool(kStarterBallToolName);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->m_type, TOOL_BALL);
    EXPECT_EQ(ball->m_diameter, 3.0);
    // The ball end mill has to count as built-in, so that its records are matched by id and kept
    // in the standard file.
    EXPECT_EQ(ball->IsUserDefined(), 0);

    const CMachineLib* machine = info.GetCurrentMachine();
    ASSERT_NE(machine, nullptr);
    // The record count and the loop over spindles below rely on this number, so the test stops
    // here if it differs.
    ASSERT_EQ(machine->m_spindleCount, 2);
    const CCutParamLib defaults;
    int records = 0;
    for (int i = 0; i < info.GetCutParams()->GetSize(); ++i) {
        const CCutParamLib* record = info.GetCutParams()->GetAt(i);
        if (record->m_toolName != kStarterBallToolName)
            continue;
        ++records;
        EXPECT_EQ(record->m_toolId, kStarterBallToolId);
        EXPECT_EQ(std::memcmp(record->m_params, defaults.m_params, sizeof defaults.m_params), 0);
    }
    // Both ends of the id range are included, hence the 1. No user material is installed in this
    // test, so the range covers the materials in the list.
    const int materials = IDS_MATERIAL_LAST - IDS_MATERIAL_FIRST + 1;
    // One record per material and spindle. A lower number means a gap, a higher one a duplicate.
    EXPECT_EQ(records, materials * machine->m_spindleCount);

    // Derived conditions for the ball come from its own records.
    for (int s = 0; s < machine->m_spindleCount; ++s) {
        for (int m = 0; m < info.GetMaterials().GetSize(); ++m) {
            // The target is addressed by machine, spindle and the two names. It is new in each
            // round, so no result of an earlier search can carry over.
            CCutParamLib target;
            target.m_machineId = machine->m_machineId;
            // Both spindles are asked for without a reload, since the list holds the records of
            // both.
            target.m_spindleId = machine->m_spindles[s].id;
            target.m_materialName = info.GetMaterials()[m]->GetName();
            target.m_toolName = kStarterBallToolName;
            EXPECT_EQ(info.FindCondition(target), 1)
                << target.m_materialName << " spindle " << target.m_spindleId;
        }
    }
    // Neither the load nor any of the searches may have reported a problem.
    EXPECT_EQ(sink.Count(), 0u);
}

}  // namespace
