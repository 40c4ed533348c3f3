// A project brought into line with the machine and the libraries, on the
// small fixture library: a machine change through the project, a project
// applied after a load (machine, option, material registration), the checks
// of a part's processes after a machine change, a load and a library edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "libraries/LibraryFile.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/LibraryTestSupport.h"
#include "project/Model.h"
#include "project/NumberedName.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"

namespace {

// Ids of the messages the sink records. Tests compare them with the recorded list, so an extra,
// missing or misplaced message fails as well as a wrong one.
constexpr unsigned kMachineChanged = 3022;
constexpr unsigned kOldToolReplaced = 3025;
constexpr unsigned kProcessesChanged = 3026;
constexpr unsigned kParamsReset = 3029;
constexpr unsigned kToolUnregistered = 3034;
constexpr unsigned kMaterialReplaced = 3035;
constexpr unsigned kMaterialRegistered = 3045;
constexpr unsigned kMaterialRenamed = 3046;
constexpr unsigned kToolTooLarge = 3047;
constexpr unsigned kToolRegistered = 3048;
constexpr unsigned kToolRenamed = 3049;

using Ids = std::vector<unsigned>;

// Reads the process's own working value, not the library record kept beside it. Tests set it to
// 9.0 beforehand to tell a kept value from a reloaded one.
double RoughCutIn(const CCutProc& proc) {
    return proc.m_cutParam.cutIn;
}

// Every library record whose material has this name, in library order, as
// "tool@spindle/machine".
std::vector<std::string> RecordsOf(const CMachineInfo& info, const std::string& material) {
    // Stays empty when nothing matches. A record listed twice shows up twice, so comparing the
    // whole vector also catches duplicates.
    std::vector<std::string> out;
    const CCutParamLibArray& records = *info.GetCutParams();
    for (int i = 0; i < records.GetSize(); ++i)
        if (records[i]->m_materialName == material)
            out.push_back(records[i]->m_toolName + "@" + std::to_string(records[i]->m_spindleId) + "/" +
                          std::to_string(records[i]->m_machineId));
    return out;
}

// A process whose tool is user-defined and carried only by the project:
// its own tool record and a parameter record for it.
CCutProc* AddUserToolProcess(LibraryWorld& w, CDivPart& part, const std::string& name,
                             const std::string& tool, double diameter) {
    // Starts from a tool of the library so that the process has complete records, then overwrites
    // their identity. The cutting values stay those of the 3mm Square.
    CCutProc* proc = w.AddProcess(part, PROC_ROUGHING, name, "3mm Square");
    // The id and name go into the process, its tool record and its parameter record alike, so that
    // the three agree. Each tool made here has id 9999, so two of them differ by name, not by id.
    proc->m_toolId = 9999;
    proc->m_toolName = tool;
    proc->m_toolRecord->m_toolId = 9999;
    SetTextField(proc->m_toolRecord->m_name, CToolLib::kNameSize, tool);
    // A test gives a diameter unlike that of the library tool of the same name, which makes the
    // two clash.
    proc->m_toolRecord->m_diameter = diameter;
    proc->m_cutParamRecord->m_toolId = 9999;
    proc->m_cutParamRecord->m_toolName = tool;
    return proc;
}

// --- Machine change --------------------------------------------------------

TEST(MachineChange, EquipmentAloneRunsNoCheck) {
    // Each change keeps machine 121 and no rotary unit, and differs from the starting selection
    // only in equipment, command mode or print queue. None of these touches what a process may
    // use.
    struct Case {
        const char* what;
        std::function<void(LibraryWorld&)> change;
    } cases[] = {
        {"no tool changer", [](LibraryWorld& w) { w.SelectMachine(121, 0, 0, 0); }},
        {"more stockers", [](LibraryWorld& w) { w.SelectMachine(121, 0, 1, 6); }},
        {"NC code", [](LibraryWorld& w) { w.SelectMachine(121, 0, 1, 4, CMDMODE_NC); }},
        {"another driver", [](LibraryWorld& w) { w.info.SetDriverName("Other queue"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld w;
        w.SelectMachine(121, 0, 1, 4);
        CDivPart& part = w.ImportBoxPart();
        CCutProc* proc = w.AddProcess(part, PROC_ROUGHING, "Rough", "3mm Square");
        // Gives the check something to destroy: had the processes been refitted, this path could
        // have been deleted.
        GiveToolPath(*proc->GetToolPath());
        part.m_cutPositionSet = 1;
        c.change(w);

        RecordingMessageSink sink;
        // The result is 0 because the model and its processes stay as they were, though the
        // project's own equipment fields are updated below.
        EXPECT_EQ(0, w.project.TakeMachineSettings());
        EXPECT_EQ(Ids{}, sink.Ids());
        EXPECT_FALSE(proc->GetToolPath()->IsEmpty());
        EXPECT_EQ(1, part.m_cutPositionSet);  // the part check would have reset it
        // The expected values are read from the current option rather than written out, so the
        // same lines serve each case.
        const CMachineOption& option = *w.info.GetCurrentOption();
        EXPECT_EQ(option.m_atcId, w.project.m_atcId);
        EXPECT_EQ(option.m_stockCount, w.project.m_stockerCount);
        EXPECT_EQ(option.m_commandMode, w.project.m_commandMode);
        EXPECT_EQ(w.info.GetDriverName(), w.project.m_driverName);
    }
}

TEST(MachineChange, RotaryCentringRedividesAndDeletesEveryProcessFirst) {
    LibraryWorld w;
    // Two solids of different length give two parts, which shows that the change reaches beyond
    // the first one.
    CModel& model = w.ImportBox(CVector(40, 30, 10), CVector(20, 30, 10));
    ASSERT_EQ(2, model.GetPartCount());
    for (int i = 0; i < 2; ++i) {
        CDivPart& part = *model.GetPart(i);
        // Messages from the setup land in this sink, which is gone before the sink checked below
        // is made.
        RecordingMessageSink setup;
        // A second surface is needed for the process that cuts side 2. After the change the count
        // must be back at 1.
        ASSERT_EQ(1, part.SetSurfaceCount(2));
        w.AddProcess(part, PROC_ROUGHING, "Top", "3mm Square");
        w.AddProcess(part, PROC_FINISHING, "Bottom", "2mm Ball")->m_cutSide = 2;
    }

    // The second argument selects the rotary unit. The machine stays 121, so what follows comes
    // from the unit alone.
    w.SelectMachine(121, 1);
    RecordingMessageSink sink;
    EXPECT_EQ(1, w.project.TakeMachineSettings());
    // Refitting processes of the bottom would have asked 3033 and told 3026.
    EXPECT_EQ(Ids{}, sink.Ids());
    EXPECT_EQ(1, w.project.m_rotaryId);
    EXPECT_EQ(1, model.GetRotaryMode());
    // The box starts at x = 0 and lies evenly about zero in y and z, so the x axis runs through
    // its middle, as turning the work needs.
    const TBox<double>& box = model.GetGeometry()->displayBox;
    EXPECT_NEAR(0.0, box.min.x, 1e-9);
    EXPECT_NEAR(0.0, box.min.y + box.max.y, 1e-9);
    EXPECT_NEAR(0.0, box.min.z + box.max.z, 1e-9);
    ASSERT_EQ(2, model.GetPartCount());
    // The parts are fetched again from the model instead of being kept from before the change,
    // because the model is divided anew.
    for (int i = 0; i < 2; ++i) {
        const CDivPart& part = *model.GetPart(i);
        EXPECT_EQ(0, part.GetProcesses()->GetSize());
        // With no process left, the current index must be -1; the old index would point past the
        // end of an empty list.
        EXPECT_EQ(-1, part.m_currentProcess);
        EXPECT_EQ(1, part.m_rotaryMode);
        EXPECT_EQ(1, part.m_surfaceCount);
        EXPECT_NE(nullptr, part.GetCylFrame());
        // Side 7 goes with the rotary unit. Without one, the part check goes back to side 1.
        EXPECT_EQ(7, part.m_currentSide);
    }
}

TEST(MachineChange, UnregisteredMaterialTakesTheFirstStandardOneOfItsClass) {
    LibraryWorld w;
    // The import takes its material from the settings, so this must be set before the box is
    // imported; the assertion below makes sure it was.
    w.context.Settings().Name = "Chemical Wood";
    CModel& model = w.ImportBox(CVector(40, 30, 10));
    ASSERT_EQ("Chemical Wood", model.m_materialName);
    w.AddProcess(*model.GetPart(0), PROC_ROUGHING, "Rough", "3mm Square");

    // Chemical Wood is registered for machine 121 but not for 122, so the change of machine leaves
    // the model with a material it cannot use.
    w.SelectMachine(122);
    RecordingMessageSink sink;
    EXPECT_EQ(1, w.project.TakeMachineSettings());
    ASSERT_EQ(1u, sink.Count());
    EXPECT_EQ(kMaterialReplaced, sink.Ids()[0]);
    // The message names the material that was lost, not the one that takes its place.
    EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("[Chemical Wood]"));
    EXPECT_EQ("Modeling Wax", model.m_materialName);
    // Id, name and stored record must move together, and the settings follow, so that the next
    // import does not start from the missing material.
    EXPECT_EQ(6, model.m_materialId);
    EXPECT_EQ(6, model.GetMaterialRecord()->m_materialId);
    EXPECT_EQ("Modeling Wax", w.context.Settings().Name);
    EXPECT_EQ(122, w.project.m_machineId);
    // The process is refitted after the material is settled: its record carries both the new
    // material and the new machine.
    const CCutProc& proc = *model.GetPart(0)->GetProcesses()->GetAt(0);
    EXPECT_EQ("Modeling Wax", proc.m_cutParamRecord->m_materialName);
    EXPECT_EQ(122, proc.m_cutParamRecord->m_machineId);
}

// --- After a load ----------------------------------------------------------

// A project imported on machine 121 whose fields are then set as a file
// made elsewhere would leave them.
class AfterLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the setup's messages and ends with SetUp, so each test begins with a sink of its
        // own.
        RecordingMessageSink quiet;
        model = &w.ImportBox(CVector(40, 30, 10));
        proc = w.AddProcess(*model->GetPart(0), PROC_ROUGHING, "Rough", "3mm Square");
    }
    // A load fills three places: the id, the name and the full record. They are set together here;
    // the test of files without a record sets the fields one by one instead.
    void LoadedMaterial(const CMaterialLib& record) {
        model->m_materialId = record.m_materialId;
        model->m_materialName = record.GetName();
        model->SetMaterialRecord(record);
    }

    LibraryWorld w;
    // Both point to objects reached through w, so they are valid only while w lives and the
    // processes are not deleted.
    CModel* model = nullptr;
    CCutProc* proc = nullptr;
};

TEST_F(AfterLoad, MachineAndOptionBecomeCurrent) {
    // The command mode is the one field treated differently by language: the project's NC mode is
    // taken over when Japanese is on, while otherwise the option stays at QPL-1.
    for (int japanese : {0, 1}) {
        SCOPED_TRACE(japanese);
        w.context.SetJapanese(japanese);
        // The first pass leaves machine 122 current. Going back to 121 makes the second pass a
        // real change too.
        w.SelectMachine(121);
        w.project.m_machineId = 122;
        w.project.m_driverName = "Mill-B-queue";
        w.project.m_commandMode = CMDMODE_NC;
        w.project.m_atcId = 0;
        w.project.m_stockerCount = 3;

        RecordingMessageSink sink;
        // The result is 0 although the machine changed: the installation follows the project, and
        // the project itself needs no saving.
        EXPECT_EQ(0, w.project.ApplyMachineSettings());
        ASSERT_EQ(Ids{kMachineChanged}, sink.Ids());
        EXPECT_EQ("Machine type has changed to Mill B.", sink.Messages()[0].request.text);
        EXPECT_EQ(122, w.info.GetCurrentMachineId());
        EXPECT_EQ(122, w.context.Settings().MachineType);
        EXPECT_EQ("Mill-B-queue", w.info.GetDriverName());
        EXPECT_EQ("Mill-B-queue", w.context.Settings().Driver);
        const CMachineOption& option = *w.info.GetCurrentOption();
        EXPECT_EQ(japanese ? CMDMODE_NC : CMDMODE_QPL1, option.m_commandMode);
        EXPECT_EQ(1, option.m_spindleId);
        EXPECT_EQ(0, option.m_hasRotary);
        // The project's tool changer id of 0 becomes an option without a changer, while its three
        // stockers are kept.
        EXPECT_EQ(0, option.m_hasAtc);
        EXPECT_EQ(3, option.m_stockCount);

        // Made on the machine in use: nothing to say.
        sink.Clear();
        EXPECT_EQ(0, w.project.ApplyMachineSettings());
        EXPECT_EQ(Ids{}, sink.Ids());
    }
}

// A project saved where no print queue was known names none: opened here it
// takes this computer's queue (Cut would otherwise stop at "No driver
// specified."); a named queue stays the project's.
TEST_F(AfterLoad, AProjectWithoutAQueueTakesTheQueueInUse) {
    struct Case {
        const char* saved;
        const char* expected;
    } cases[] = {{"", "Default-Mill"}, {"Mill-B-queue", "Mill-B-queue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Both places are set again for each case, so that a queue left by the case before cannot
        // pass for the expected one.
        w.info.SetDriverName("Default-Mill");
        w.context.Settings().Driver = "Default-Mill";
        w.project.m_driverName = c.saved;
        RecordingMessageSink sink;
        w.project.ApplyMachineSettings();
        EXPECT_EQ(Ids{}, sink.Ids());
        // The queue is held in three places, the machine information, the settings and the
        // project, and they must agree afterwards.
        EXPECT_EQ(c.expected, w.info.GetDriverName());
        EXPECT_EQ(c.expected, w.context.Settings().Driver);
        EXPECT_EQ(c.expected, w.project.m_driverName);
    }
}

TEST_F(AfterLoad, UnknownUserMaterialIsRegisteredWithRecordsForTheDefaultTools) {
    // The id marks the material as user-defined, and no library entry has this name, so it can be
    // added without a clash.
    LoadedMaterial(MaterialRecord(CMaterialLib::kUserDefinedId, "Resin X", 11, "amber"));
    RecordingMessageSink sink;
    // The library gains an entry while the project keeps its material as loaded, hence 0. A rename
    // would give 1.
    EXPECT_EQ(0, w.project.ApplyMachineSettings());
    ASSERT_EQ(Ids{kMaterialRegistered}, sink.Ids());
    EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("[Resin X]"));
    const CMaterialLib* registered = w.info.FindMaterial("Resin X");
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ(1, registered->IsSameAs(*model->GetMaterialRecord()));
    // One record for each of the two default tools, on the current spindle 1 and machine 121.
    // Without them the new material would have no cutting values to offer.
    EXPECT_EQ((std::vector<std::string>{"3mm Square@1/121", "3mm Drill@1/121"}),
              RecordsOf(w.info, "Resin X"));
    EXPECT_EQ("Resin X", w.context.Settings().Name);
    // The process follows the material it is cut in.
    EXPECT_EQ("Resin X", proc->m_cutParamRecord->m_materialName);
}

TEST_F(AfterLoad, NameClashRegistersTheFirstFreeNumberedName) {
    // The last two letters stand in a literal of their own because a hex escape takes in every hex
    // digit that follows, and b is one.
    const std::string longName = std::string(27, 'a') +
                                 "\xC3\xB6"
                                 "bb";  // 31 bytes, a two-byte letter at 27
    // With 31 bytes as the limit, the suffix (2) leaves room for 28, which would end inside the
    // two-byte letter. Dropping that letter gives 27 + 3 = 30 bytes.
    ASSERT_EQ(31u, longName.size());
    struct Case {
        std::string name;
        std::vector<std::string> taken;  // also in the library, besides name
        std::string expected;
    } cases[] = {
        {"Resin X", {"Resin X(2)"}, "Resin X(3)"},
        // The suffix would cut the letter in two: the whole letter goes.
        {longName, {}, std::string(27, 'a') + "(2)"},
        {longName, {std::string(27, 'a') + "(2)"}, std::string(27, 'a') + "(3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // This world hides the fixture's, so that names registered by one case are not already
        // taken in the next.
        LibraryWorld w;
        RecordingMessageSink quiet;
        CModel& model = w.ImportBox(CVector(40, 30, 10));
        w.AddProcess(*model.GetPart(0), PROC_ROUGHING, "Rough", "3mm Square");
        // The library gets the same name with other values. The clash lies in this difference: the
        // name alone does not say that the two materials are one.
        w.AddUserMaterial(c.name, 1, "white");
        for (const std::string& name : c.taken)
            w.AddUserMaterial(name, 1, "white");
        const CMaterialLib record = MaterialRecord(CMaterialLib::kUserDefinedId, c.name, 11, "amber");
        model.m_materialId = record.m_materialId;
        model.m_materialName = c.name;
        model.SetMaterialRecord(record);
        // The sink has listened since before the import. Clearing it here leaves only what
        // applying the settings reports.
        quiet.Clear();

        // The project's material is now named differently: the document
        // must be saved, or the next load registers it once more.
        EXPECT_EQ(1, w.project.ApplyMachineSettings());
        ASSERT_EQ(Ids{kMaterialRenamed}, quiet.Ids());
        EXPECT_NE(std::string::npos, quiet.Messages()[0].request.text.find("[" + c.expected + "]"));
        EXPECT_EQ(c.expected, model.m_materialName);
        EXPECT_EQ(c.expected, model.GetMaterialRecord()->GetName());
        const CMaterialLib* registered = w.info.FindMaterial(c.expected);
        ASSERT_NE(nullptr, registered);
        // The record still has the old name, so this comparison does not depend on names: it shows
        // that the values were taken over under the new one.
        EXPECT_EQ(1, registered->IsSameAs(record));
        EXPECT_EQ(2u, RecordsOf(w.info, c.expected).size());
        EXPECT_EQ(c.expected, w.context.Settings().Name);
        // The entry that was there first keeps its own values; the project's material is added
        // beside it, not written over it.
        EXPECT_EQ(0, registered->IsSameAs(*w.info.FindMaterial(c.name)));
    }
}

TEST_F(AfterLoad, MaterialWithoutStoredRecordAlwaysMarksTheProjectModified) {
    // Older files stored the material's id and name only, and no records
    // in their processes.
    struct Case {
        int id;
        const char* name;
        Ids messages;
        const char* material;
        double roughCutIn;  // of the process afterwards
    } cases[] = {
        {4, "Chemical Wood", {}, "Chemical Wood", 2.0},                // registered: kept as it was
        {6, "Modeling Wax", {kMaterialReplaced}, "Styrenefoam", 2.0},  // material 1, processes reloaded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->m_materialId = c.id;
        model->m_materialName = c.name;
        // An id of 0 in a record means that the file stored none. The tool record of the process
        // is marked the same way below.
        model->GetMaterialRecord()->m_materialId = 0;
        proc->m_toolRecord->m_toolId = 0;
        // No library value used here is 9.0, so finding it later proves that the parameters were
        // not reloaded.
        proc->m_cutParam.cutIn = 9.0;
        RecordingMessageSink sink;
        // The result is 1 even where the material is registered and no message comes, because the
        // record missing from the project has been filled in.
        EXPECT_EQ(1, w.project.ApplyMachineSettings());
        EXPECT_EQ(c.messages, sink.Ids());
        EXPECT_EQ(c.material, model->m_materialName);
        EXPECT_EQ(c.material, model->GetMaterialRecord()->GetName());
        EXPECT_NE(0, model->GetMaterialRecord()->m_materialId);
        // Replacing the material reloads the processes without a word.
        EXPECT_EQ(c.messages.empty() ? 9.0 : c.roughCutIn, RoughCutIn(*proc));
    }
}

TEST_F(AfterLoad, MachineOrSpindleThisInstallationLacksKeepsTheCurrentOnes) {
    struct Case {
        int machine;
        int spindle;
        Ids messages;
    } cases[] = {
        {999, 1, {kMachineChanged}},
        {121, 5, {}},
    };
    // An unknown machine is reported, an unknown spindle is not. Both cases end on machine 121 and
    // spindle 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        w.project.m_machineId = c.machine;
        w.project.m_spindleId = c.spindle;
        RecordingMessageSink sink;
        // The project's own ids are corrected to those in use, so it now differs from its file and
        // the result is 1.
        EXPECT_EQ(1, w.project.ApplyMachineSettings());
        EXPECT_EQ(c.messages, sink.Ids());
        if (!c.messages.empty()) {
            // The message names the machine that stays in use, since the project's id 999 has no
            // name here.
            EXPECT_EQ("Machine type has changed to Mill A.", sink.Messages()[0].request.text);
        }
        EXPECT_EQ(121, w.info.GetCurrentMachineId());
        EXPECT_EQ(1, w.info.GetCurrentOption()->m_spindleId);
        EXPECT_EQ(121, w.project.m_machineId);
        EXPECT_EQ(1, w.project.m_spindleId);
        EXPECT_EQ(5, w.info.GetTools().GetSize());  // the libraries were not reloaded for nothing
    }
}

// --- Part checks -----------------------------------------------------------

TEST(PartChecks, MachineChangeFitsEveryProcessToTheNewMachine) {
    struct Case {
        const char* what;
        int machine;
        const char* tool;
        double xySpeed;  // the process's before the check
        Ids messages;
        const char* toolAfter;
        double xyAfter;  // 0: any value within the machine's limits
        int recordMachine;
    } cases[] = {
        {"tool above the spindle's limit",
         300,
         "6mm Square",
         20,
         {kToolTooLarge, kProcessesChanged},
         "3mm Square",
         12,
         300},
        {"listed, same series: the values stay", 122, "3mm Square", 20, {}, "3mm Square", 20, 122},
        {"listed, other series: reloaded", 300, "3mm Square", 20, {kProcessesChanged}, "3mm Square", 12, 300},
        {"unlisted, same series, in range", 122, "2mm Ball", 20, {}, "2mm Ball", 20, 122},
        {"unlisted, same series, out of range", 122, "2mm Ball", 80, {kProcessesChanged}, "2mm Ball", 0, 122},
    };
    // Each part starts on machine 121. Machine 122 is of the same series, so a speed of 20 stays
    // and only 80, out of range, is replaced. Machine 300 is of another series, so even a listed
    // tool takes the library's 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld w;
        RecordingMessageSink sink;
        CDivPart& part = w.ImportBoxPart();
        CCutProc* proc = w.AddProcess(part, PROC_ROUGHING, "Rough", c.tool);
        // Set after the process is added, because adding it fills in the library's values.
        proc->m_cutParam.xySpeed = c.xySpeed;
        GiveToolPath(*proc->GetToolPath());
        // Set by hand to what a rotary unit would have left, so that the check has a side to
        // correct.
        part.m_currentSide = 7;
        w.SelectMachine(c.machine);
        sink.Clear();

        EXPECT_EQ(1, part.CheckProcessTools("Styrenefoam"));
        EXPECT_EQ(c.messages, sink.Ids());
        EXPECT_EQ(c.toolAfter, proc->m_toolName);
        EXPECT_EQ(c.toolAfter, proc->m_toolRecord->GetName());
        if (c.xyAfter > 0) {
            EXPECT_EQ(c.xyAfter, proc->m_cutParam.xySpeed);
        }
        EXPECT_EQ(1, proc->IsCutParamInRange());
        EXPECT_EQ(c.recordMachine, proc->m_cutParamRecord->m_machineId);
        // Listed for the machine from now on.
        EXPECT_NE(nullptr, w.info.FindCutParam("Styrenefoam", c.toolAfter));
        // The tool path survives exactly in the cases without a message: once the tool or its
        // parameters change, the old path no longer fits.
        EXPECT_EQ(c.messages.empty(), !proc->GetToolPath()->IsEmpty());
        EXPECT_EQ(1, part.m_currentSide);  // no rotary unit: side 7 is gone
        if (!sink.Ids().empty() && sink.Ids()[0] == kToolTooLarge) {
            EXPECT_EQ("Cannot use tool [6mm Square] in process [Rough].\nChanging to a registered tool.",
                      sink.Messages()[0].request.text);
        }
    }
}

TEST(PartChecks, MachineChangeSettlesSetZ0AndCuttingFromTheTop) {
    struct Case {
        const char* what;
        int rotaryId;
        int commandMode;
        int surfaceCount;
        int setZ0;
        int cutFromTop;
    } cases[] = {
        {"QPL-1, flat", 0, CMDMODE_QPL1, 1, 1, 0},
        {"NC code", 0, CMDMODE_NC, 1, 0, 0},
        {"rotary unit, one surface", 1, CMDMODE_QPL1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld w;
        RecordingMessageSink sink;
        CDivPart& part = w.ImportBoxPart();
        // The two flags belong to the derived process types, so the casts must succeed before they
        // can be set.
        auto* surf = dynamic_cast<CSurfProc*>(w.AddProcess(part, PROC_SURFACING, "Level", "3mm Square"));
        auto* rough = dynamic_cast<CRoughProc*>(w.AddProcess(part, PROC_ROUGHING, "Rough", "3mm Square"));
        ASSERT_TRUE(surf && rough);
        // Both flags start switched on, so a 0 afterwards can only come from the check.
        surf->m_setZ0 = 1;
        rough->m_cutFromTop = 1;
        w.SelectMachine(121, c.rotaryId, 0, 0, c.commandMode);
        sink.Clear();
        EXPECT_EQ(1, part.CheckProcessTools("Styrenefoam"));
        // Set Z0 survives only with QPL-1 and no rotary unit; either NC code or the unit is enough
        // to clear it.
        EXPECT_EQ(c.setZ0, surf->m_setZ0);
        EXPECT_EQ(c.cutFromTop, rough->m_cutFromTop);
        EXPECT_EQ(Ids{kProcessesChanged}, sink.Ids());  // cut-from-top was cleared in every case
        EXPECT_EQ(c.rotaryId ? 7 : 1, part.m_currentSide);
    }
}

TEST(PartChecks, OldToolIdsAreReplacedInThatAndEveryLaterProcess) {
    LibraryWorld w;
    RecordingMessageSink sink;
    CDivPart& part = w.ImportBoxPart();
    CCutProc* first = w.AddProcess(part, PROC_ROUGHING, "First", "3mm Square");
    CCutProc* other = w.AddProcess(part, PROC_ROUGHING, "Other", "6mm Square");
    CCutProc* later = w.AddProcess(part, PROC_FINISHING, "Later", "3mm Square");
    for (CCutProc* proc : {first, later}) {
        // The two processes share old id 1 and still have their tool records, whereas the one
        // between them has another old id and no record.
        proc->m_toolId = 1;  // "3mm Square" of the previous version
        proc->m_toolName = "Flat 3";
        proc->m_toolRecord->m_toolId = 1;
    }
    other->m_toolId = 4;
    other->m_toolName = "Flat 6";
    other->m_toolRecord->m_toolId = 0;  // stored without its records
    sink.Clear();

    EXPECT_EQ(1, part.SyncProcessLibraries("Styrenefoam", 0));
    // Three processes but two messages: the first one's replacement also settles the later process
    // with the same old tool, and only old id 4 needs a message of its own.
    EXPECT_EQ((Ids{kOldToolReplaced, kOldToolReplaced}), sink.Ids());
    EXPECT_EQ(
        "Tool [Flat 3] changed to [3mm Square].\nThis does not cause the process tool path to be deleted or "
        "the cutting parameters to change.",
        sink.Messages()[0].request.text);
    // The new id and name must reach the process and its records alike, or the next check would
    // find the old tool again.
    for (CCutProc* proc : {first, later}) {
        EXPECT_EQ(3503, proc->m_toolId);
        EXPECT_EQ("3mm Square", proc->m_toolName);
        EXPECT_EQ(3503, proc->m_toolRecord->m_toolId);
        EXPECT_EQ("3mm Square", proc->m_cutParamRecord->m_toolName);
    }
    EXPECT_EQ(3506, other->m_toolId);
    EXPECT_EQ("6mm Square", other->m_toolRecord->GetName());  // taken from the library
    EXPECT_EQ("6mm Square", other->m_cutParamRecord->m_toolName);
}

TEST(PartChecks, ProjectToolsTheLibraryLacksAreRegisteredAndClashesRenamed) {
    LibraryWorld w;
    RecordingMessageSink sink;
    CDivPart& part = w.ImportBoxPart();
    // The library's Cutter has diameter 4.0 and the project's 5.0. As Cutter(2) is taken too, the
    // first free name is Cutter(3).
    w.AddUserTool("Cutter", TOOL_SQUARE, 4.0);
    w.AddUserTool("Cutter(2)", TOOL_SQUARE, 4.5);
    CCutProc* first = AddUserToolProcess(w, part, "First", "Cutter", 5.0);
    CCutProc* engraver = AddUserToolProcess(w, part, "Engrave", "Engraver", 0.5);
    CCutProc* later = AddUserToolProcess(w, part, "Later", "Cutter", 5.0);
    sink.Clear();

    EXPECT_EQ(1, part.SyncProcessLibraries("Styrenefoam", 0));
    // The clash is reported at the first process and the new engraver at the second. The third
    // shares the first one's tool, so it is renamed with it and adds no message.
    EXPECT_EQ((Ids{kToolRenamed, kToolRegistered}), sink.Ids());
    EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("[Cutter(3)]"));
    for (CCutProc* proc : {first, later}) {
        EXPECT_EQ("Cutter(3)", proc->m_toolName);
        EXPECT_EQ("Cutter(3)", proc->m_toolRecord->GetName());
        EXPECT_EQ("Cutter(3)", proc->m_cutParamRecord->m_toolName);
    }
    EXPECT_EQ("Engraver", engraver->m_toolName);
    const CToolLib* renamed = w.info.FindTool("Cutter(3)");
    ASSERT_NE(nullptr, renamed);
    // The project's 5.0 is found under the new name, while the library's own Cutter keeps its 4.0.
    EXPECT_EQ(5.0, renamed->m_diameter);
    EXPECT_EQ(4.0, w.info.FindTool("Cutter")->m_diameter);
    ASSERT_NE(nullptr, w.info.FindTool("Engraver"));
    // Their parameter records came along, once each.
    EXPECT_NE(nullptr, w.info.FindCutParam("Styrenefoam", "Cutter(3)"));
    EXPECT_NE(nullptr, w.info.FindCutParam("Styrenefoam", "Engraver"));
    EXPECT_EQ(nullptr, w.info.FindCutParam("Styrenefoam", "Cutter"));
}

TEST(PartChecks, LibraryEditsReplaceUnlistedToolsAndForcedChecksReloadSilently) {
    struct Case {
        const char* what;
        std::function<int(CDivPart&)> check;
        Ids messages;
        double listedCutIn;  // the listed process's rough cutting-in amount afterwards
    } cases[] = {
        {"materials",
         [](CDivPart& p) { return p.OnMaterialLibraryChanged("Wood", 0); },
         {kToolUnregistered},
         9.0},
        {"materials, forced", [](CDivPart& p) { return p.OnMaterialLibraryChanged("Wood", 1); }, {}, 1.0},
        {"cutting parameters",
         [](CDivPart& p) { return p.OnCutParamLibraryChanged("Wood", 0); },
         {kToolUnregistered},
         9.0},
        {"tools, forced", [](CDivPart& p) { return p.OnToolLibraryChanged("Wood", 1); }, {}, 1.0},
        {"material chosen",
         [](CDivPart& p) { return p.OnMaterialChanged("Wood"); },
         {kToolUnregistered},
         1.0},
    };
    // Wood lists the 3mm Square but not the 2mm Ball. An unforced library check keeps the listed
    // process's 9.0 and reports the missing ball; a forced one reloads everything to 1.0 in
    // silence. Choosing a material reloads too, but reports.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LibraryWorld w;
        RecordingMessageSink sink;
        CDivPart& part = w.ImportBoxPart();
        CCutProc* listed = w.AddProcess(part, PROC_ROUGHING, "Listed", "3mm Square");
        CCutProc* unlisted = w.AddProcess(part, PROC_FINISHING, "Unlisted", "2mm Ball");
        listed->m_cutParam.cutIn = 9.0;
        sink.Clear();

        EXPECT_EQ(1, c.check(part));
        EXPECT_EQ(c.messages, sink.Ids());
        // The forced cases record nothing, so there is no first message to look at.
        if (!sink.Ids().empty()) {
            EXPECT_NE(std::string::npos, sink.Messages()[0].request.text.find("[Wood]"));
        }
        EXPECT_EQ(c.listedCutIn, RoughCutIn(*listed));
        // No ball is listed for wood: the machine's default tool.
        EXPECT_EQ("3mm Square", unlisted->m_toolName);
        // The replaced process takes the values of its new tool as well: 1.0, the same as a
        // reloaded 3mm Square has for wood.
        EXPECT_EQ(1.0, unlisted->m_cutParam.cutIn);
    }
}

TEST(PartChecks, ParametersOnlyReloadedTellOnce) {
    LibraryWorld w;
    RecordingMessageSink sink;
    CDivPart& part = w.ImportBoxPart();
    // The result is 1 even for a part without processes, so it does not tell whether anything was
    // reloaded.
    EXPECT_EQ(1, part.OnMaterialChanged("Wood"));
    EXPECT_EQ(Ids{}, sink.Ids());  // no process: nothing to tell
    w.AddProcess(part, PROC_ROUGHING, "Rough", "3mm Square");
    EXPECT_EQ(1, part.OnMaterialChanged("Wood"));
    // The tool is listed for wood, so only its parameters change, and the message is this one
    // rather than the one about an unregistered tool.
    EXPECT_EQ(Ids{kParamsReset}, sink.Ids());
}

TEST(PartChecks, ToolChangedInTheLibraryReachesEveryPart) {
    LibraryWorld w;
    RecordingMessageSink sink;
    CModel& model = w.ImportBox(CVector(40, 30, 10), CVector(20, 30, 10));
    ASSERT_EQ(2, model.GetPartCount());
    std::vector<CCutProc*> procs;
    for (int i = 0; i < 2; ++i) {
        procs.push_back(w.AddProcess(*model.GetPart(i), PROC_ROUGHING, "Rough", "3mm Square"));
        GiveToolPath(*procs.back()->GetToolPath());
    }
    // The pointer leads to the library's own entry, so the edit below changes the library while
    // the processes still hold the earlier values.
    CToolLib* tool = w.info.FindTool("3mm Square");
    tool->m_lenOffsetNumber = 7;
    // This flag tells the check which tools were edited.
    tool->m_changed = 1;
    sink.Clear();

    EXPECT_EQ(1, w.project.OnToolLibraryChanged());
    // One message from each of the two parts: the first part must not use up the change before the
    // second has seen it.
    EXPECT_EQ((Ids{kParamsReset, kParamsReset}), sink.Ids());
    for (CCutProc* proc : procs) {
        EXPECT_EQ(7, proc->m_toolRecord->m_lenOffsetNumber);
        EXPECT_TRUE(proc->GetToolPath()->IsEmpty());
    }
    // The flags are cleared once the parts are done. If one stayed set, the second call below
    // would reset the parameters again.
    for (int i = 0; i < w.info.GetTools().GetSize(); ++i)
        EXPECT_EQ(0, w.info.GetTools()[i]->m_changed);
    sink.Clear();
    EXPECT_EQ(0, w.project.OnToolLibraryChanged());
    EXPECT_EQ(Ids{}, sink.Ids());
}

TEST(NumberedNames, SuffixFitsTheFieldAndNeverSplitsALetter) {
    struct Case {
        std::string base;
        int n;
        size_t max;
        std::string expected;
    } cases[] = {
        {"Cutter", 2, 31, "Cutter(2)"},
        {std::string(31, 'x'), 2, 31, std::string(28, 'x') + "(2)"},
        {std::string(30, 'x'), 10, 31, std::string(27, 'x') + "(10)"},
        {std::string(27, 'x') + "\xE2\x82\xAC", 2, 31, std::string(27, 'x') + "(2)"},  // a three-byte letter
        {"\xC3\xB6\xC3\xB6", 2, 5, "\xC3\xB6(2)"},
        {"\xC3\xB6\xC3\xB6", 2, 4, "(2)"},
    };
    // Lengths are in bytes. For 30 letters with (10), 31 - 4 leaves 27. For two two-byte letters
    // with a limit of 5, 5 - 3 leaves 2, just one letter; with a limit of 4 a single byte is left,
    // so no letter fits and the suffix stands alone.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, NumberedName(c.base, c.n, c.max)) << c.base;
        EXPECT_LE(NumberedName(c.base, c.n, c.max).size(), c.max);
    }
    // The search counts up from 2: (2) and (3) are taken, so (4) is returned. The plain name is
    // not in the list, yet it is not offered.
    const std::vector<std::string> taken = {"Cutter(2)", "Cutter(3)"};
    EXPECT_EQ("Cutter(4)", FirstFreeNumberedName("Cutter", 31, [&](const std::string& name) {
                  return std::find(taken.begin(), taken.end(), name) != taken.end();
              }));
}

}  // namespace
