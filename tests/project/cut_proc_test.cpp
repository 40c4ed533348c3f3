// Processes in memory: defaults, duplicates, tool choice, range checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "libraries/StarterLibrary.h"
#include "platform/Profile.h"
#include "project/CutProcArray.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ProjectTestSupport.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

// Drives the surfacing, roughing, finishing and drilling processes directly, without dialogs. Most
// tests build a ProcWorld first, add tools and cutting records to it, and let a process look these
// up by material and tool name. ChooseDefaultTool picks a tool, LoadCutParam fetches the matching
// condition, and IsCutParamInRange then judges what was loaded, so the starter library test calls
// them in that order. FillBase and ExpectBaseCopied hold the same literal values and have to be
// changed together. The last tests cover who deletes the processes held in a CCutProcArray.
struct KindCase {
    int kind;
    const char* defaultName;
};

TEST(CutProc, DefaultsOfEveryKind) {
    ProcWorld world;
    const KindCase cases[] = {{1, "Surfacing"}, {2, "Roughing"}, {3, "Finishing"}, {4, "Drilling"}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The check on the next line guards the dereferences below it, since a kind outside 1 to 4
        // gives an empty pointer, as shown for 0 and 5 after the loop.
        std::unique_ptr<CCutProc> p = CCutProcArray::CreateProcess(c.kind);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_kind, c.kind);
        EXPECT_EQ(p->GetName(), c.defaultName);
        EXPECT_EQ(p->m_version, 230);
        EXPECT_EQ(p->m_enabled, 1);
        EXPECT_EQ(p->m_cutSide, 1);
        EXPECT_EQ(p->m_areaSet, 0);
        EXPECT_EQ(p->m_startCorner, 1);
        EXPECT_EQ(p->m_pathType, 0);
        EXPECT_EQ(p->m_pathColor, 0xFF0000);
        EXPECT_EQ(p->m_cylindrical, 0);
        EXPECT_EQ(p->m_indexAngle, 0.0);
        EXPECT_EQ(p->m_toolUpHeight, 1.0);
        EXPECT_EQ(p->m_cutParam.spindle, 0);
        EXPECT_EQ(p->m_cutParam.cutIn, 0.0);
        EXPECT_TRUE(p->GetToolPath()->IsEmpty());
    }
    EXPECT_FALSE(CCutProcArray::CreateProcess(0));
    EXPECT_FALSE(CCutProcArray::CreateProcess(5));

    CSurfProc surf;
    EXPECT_EQ(surf.m_areaKind, 0);
    EXPECT_EQ(surf.m_setZ0, 1);
    // A name given to the constructor replaces the default, here "Finishing".
    CFinishProc finish("Mine");
    EXPECT_EQ(finish.GetName(), "Mine");
    EXPECT_EQ(finish.m_partial, 0);
    EXPECT_EQ(finish.m_outlineOnly, 0);
    EXPECT_EQ(finish.m_reserved, 15.0);
    EXPECT_EQ(finish.m_optimizedPitch, 0);
    CRoughProc rough;
    EXPECT_EQ(rough.m_kind, 2);
    EXPECT_EQ(rough.m_reserved, 15.0);
    EXPECT_EQ(rough.m_marginOnly, 0);
    EXPECT_EQ(rough.m_cutFromTop, 0);
    CDrillProc drill;
    EXPECT_EQ(drill.m_holes.GetSize(), 0);
}

// Fills every field of the base with values that differ from the defaults.
void FillBase(CCutProc& p) {
    // A value equal to the default would hide a field that CopyFrom forgets, so m_enabled goes
    // from 1 to 0 and m_cutSide from 1 to 3. A new base field needs a line here and one in
    // ExpectBaseCopied.
    p.m_enabled = 0;
    p.m_cutSide = 3;
    p.m_corner1 = CVector(1, 2, -3);
    p.m_corner2 = CVector(4, 5, 6);
    p.m_toolId = 3610;
    p.m_toolName = "6mm Ball";
    p.m_runout = 0.05;
    p.m_pathType = 31;
    p.m_pathColor = 0x00FF00;
    p.m_startCorner = 4;
    // The values are positional: the fifth is the spindle and the seventh is stay, which
    // ExpectBaseCopied reads back as 7000 and 0.5.
    p.m_cutParam = tagCUTPARAM{10, 4, 1.5, 2.5, 7000, 0.2, 0.5};
    p.m_common = tagCUTPARAMCOMMON{3, 1.0, 2.0, 3.0};
    p.m_toolRecord->m_toolId = 3610;
    p.m_toolRecord->m_diameter = 6.0;
    p.m_cutParamRecord->m_materialName = "Wax";
    p.m_cylindrical = 1;
    p.m_indexAngle = 45.0;
    p.m_toolUpHeight = 2.5;
    // The source needs a path of its own, or the check that the copy has none would prove nothing.
    GiveToolPath(*p.m_toolPath);
}

void ExpectBaseCopied(const CCutProc& copy, const CCutProc& src) {
    // The copy doesn't keep the source's name: "Level" becomes "Copy of Level".
    EXPECT_EQ(copy.GetName(), "Copy of " + src.GetName());
    EXPECT_EQ(copy.m_kind, src.m_kind);
    EXPECT_EQ(copy.m_enabled, 0);
    EXPECT_EQ(copy.m_cutSide, 3);
    EXPECT_TRUE(copy.m_corner1.IsEqual(src.m_corner1));
    EXPECT_TRUE(copy.m_corner2.IsEqual(src.m_corner2));
    // FillBase doesn't touch m_areaSet and a new process starts with 0, so the 1 is set by
    // CopyFrom and is not the source's value.
    EXPECT_EQ(copy.m_areaSet, 1);
    EXPECT_EQ(copy.m_toolId, 3610);
    EXPECT_EQ(copy.m_toolName, "6mm Ball");
    EXPECT_EQ(copy.m_runout, 0.05);
    EXPECT_EQ(copy.m_pathType, 31);
    EXPECT_EQ(copy.m_pathColor, 0x00FF00);
    EXPECT_EQ(copy.m_startCorner, 4);
    EXPECT_EQ(copy.m_cutParam.spindle, 7000);
    EXPECT_EQ(copy.m_cutParam.stay, 0.5);
    EXPECT_EQ(copy.m_common.number, 3);
    EXPECT_EQ(copy.m_toolRecord->m_diameter, 6.0);
    EXPECT_EQ(copy.m_cutParamRecord->m_materialName, "Wax");
    EXPECT_EQ(copy.m_cylindrical, 1);
    EXPECT_EQ(copy.m_indexAngle, 45.0);
    EXPECT_EQ(copy.m_toolUpHeight, 2.5);
    EXPECT_TRUE(copy.GetToolPath()->IsEmpty());
    EXPECT_FALSE(src.GetToolPath()->IsEmpty());
    // The records must be equal in content but separate objects, otherwise choosing another tool
    // in one process would change the other as well.
    EXPECT_NE(copy.m_toolRecord.get(), src.m_toolRecord.get());
}

TEST(CutProc, DuplicateCopiesEverythingButThePath) {
    ProcWorld world;
    {
        CSurfProc src("Level");
        FillBase(src);
        src.m_areaKind = 1;
        src.m_setZ0 = 0;
        CSurfProc copy;
        // The target gets a path beforehand, so the copy can only end up empty if CopyFrom clears
        // it.
        GiveToolPath(*copy.m_toolPath);
        copy.CopyFrom(src);
        ExpectBaseCopied(copy, src);
        EXPECT_EQ(copy.m_areaKind, 1);
        EXPECT_EQ(copy.m_setZ0, 0);
    }
    {
        CRoughProc src("Rough");
        FillBase(src);
        src.m_partial = 1;
        src.m_outlineOnly = 1;
        src.m_reserved = 7.0;
        src.m_optimizedPitch = 1;
        src.m_marginOnly = 1;
        src.m_cutFromTop = 1;
        CRoughProc copy;
        copy.CopyFrom(src);
        ExpectBaseCopied(copy, src);
        EXPECT_EQ(copy.m_partial, 1);
        EXPECT_EQ(copy.m_outlineOnly, 1);
        EXPECT_EQ(copy.m_reserved, 7.0);
        EXPECT_EQ(copy.m_optimizedPitch, 1);
        EXPECT_EQ(copy.m_marginOnly, 1);
        EXPECT_EQ(copy.m_cutFromTop, 1);
    }
    {
        CDrillProc src("Holes");
        FillBase(src);
        src.AddHole({CVector(1, 2, 3), 4.0});
        src.AddHole({CVector(5, 6, 7), 8.0});
        CDrillProc copy;
        copy.CopyFrom(src);
        ExpectBaseCopied(copy, src);
        ASSERT_EQ(copy.m_holes.GetSize(), 2);
        EXPECT_EQ(copy.m_holes[1].depth, 8.0);
    }
}

// Each row gets its own ProcWorld. Some rows list the larger tool first, so the result can't
// depend on the order of the list.
struct ToolChoiceCase {
    const char* what;
    double current;
    std::vector<double> listed;  // diameters of the listed tools of the same type
    double expected;
};

TEST(CutProc, ChooseDefaultToolTakesTheNearestDiameter) {
    // With 4.0 current and 3.0 and 6.0 listed, the distances are 1 and 2, so 3.0 wins. With 3.0
    // and 5.0 both distances are 1 and the larger tool is taken.
    const ToolChoiceCase cases[] = {
        {"a tie goes to the larger tool", 4.0, {3.0, 5.0}, 5.0},
        {"the nearer smaller tool", 4.0, {3.0, 6.0}, 3.0},
        {"the nearer larger tool", 4.0, {2.0, 4.5}, 4.5},
        {"equal within the tolerance", 4.0, {3.0, 4.000015, 6.0}, 4.000015},
        {"all smaller: the largest", 10.0, {6.0, 3.0}, 6.0},
        {"all larger: the smallest", 1.0, {6.0, 3.0}, 3.0},
        {"a single tool", 4.0, {8.0}, 8.0},
    };
    for (const ToolChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProcWorld world;
        int id = 4000;
        for (double d : c.listed) {
            // The name is built before id is incremented, so tool 4000 is "T4000". The cutting
            // record refers to the tool by this name.
            const std::string name = "T" + std::to_string(id);
            world.AddTool(id++, name, TOOL_BALL, d);
            world.AddCutParam("Wax", name);
        }
        // A tool of another type, nearer than all, never counts.
        world.AddTool(100, "Square", TOOL_SQUARE, c.current);
        // With a Wax record in place, only its type can rule this tool out.
        world.AddCutParam("Wax", "Square");
        // A tool without a record for the material never counts either.
        world.AddTool(101, "Other", TOOL_BALL, c.current);
        // Type and diameter match exactly, so only the material can rule this tool out.
        world.AddCutParam("Acrylic", "Other");

        CFinishProc p;
        p.m_toolRecord->m_type = TOOL_BALL;
        p.m_toolRecord->m_diameter = c.current;
        GiveToolPath(*p.m_toolPath);
        ASSERT_EQ(p.ChooseDefaultTool("Wax"), 1);
        EXPECT_EQ(p.m_toolRecord->m_diameter, c.expected);
        // Name, id and tool record must change together, because later lookups go by the name.
        EXPECT_EQ(p.m_toolName, p.m_toolRecord->GetName());
        EXPECT_EQ(p.m_toolId, p.m_toolRecord->m_toolId);
        // The base version keeps the condition and the path.
        EXPECT_FALSE(p.GetToolPath()->IsEmpty());
        EXPECT_EQ(p.m_cutParam.cutIn, 0.0);
    }
}

TEST(CutProc, ChooseDefaultToolFallsBackToTheMachinesDefaultTools) {
    ProcWorld world;
    // This tool has no Wax record and is still given to the roughing process, so the fallback
    // doesn't ask for one.
    world.AddTool(3503, "3mm Square", TOOL_SQUARE, 3.0);
    world.AddTool(2503, "3mm Drill", TOOL_DRILL, 3.0);
    world.AddCutParam("Wax", "3mm Drill", 2.0);

    CRoughProc rough;
    rough.m_toolRecord->m_type = TOOL_BALL;  // no ball listed
    ASSERT_EQ(rough.ChooseDefaultTool("Wax"), 1);
    EXPECT_EQ(rough.m_toolId, 3503);
    EXPECT_EQ(rough.m_toolName, "3mm Square");

    CDrillProc drill;
    // No conical tool is listed either, but drilling falls back to the drill and not to the square
    // tool: the fallback depends on the kind of process.
    drill.m_toolRecord->m_type = TOOL_CONICAL;
    GiveToolPath(*drill.m_toolPath);
    ASSERT_EQ(drill.ChooseDefaultTool("Wax"), 1);
    EXPECT_EQ(drill.m_toolId, 2503);
    // Drilling reloads its condition (the DRILL block) and empties its path.
    EXPECT_EQ(drill.m_cutParam.cutIn, 2.0 + 3);
    EXPECT_EQ(drill.m_common.number, 9);
    EXPECT_TRUE(drill.GetToolPath()->IsEmpty());
}

TEST(CutProc, FirstStartLibraryFinishesWithABall) {
    TempDir dir;
    const std::string lib = dir.File("Lib");
    const std::string user = dir.File("User");
    ASSERT_EQ(InstallStarterLibrary(lib), 1);
    ASSERT_TRUE(std::filesystem::create_directories(user));
    CAppContext context;
    // The folders, profile and machine set below are shared state that the processes read, so they
    // have to be in place before a tool is chosen.
    CAppContextScope scope(context);
    context.Settings().LibFolder = lib;
    context.Settings().UserFolder = user;
    CProfile profile;
    SetAppProfile(&profile);
    RecordingMessageSink sink;
    {
        // The context only gets a pointer to this local object, so it is reset to null before the
        // block ends and the object is destroyed.
        CMachineInfo info;
        ASSERT_EQ(info.Load(121, ""), 1);
        context.SetMachineInfo(&info);
        ASSERT_GT(info.GetMaterials().GetSize(), 0);
        for (int m = 0; m < info.GetMaterials().GetSize(); ++m) {
            const std::string material = info.GetMaterials()[m]->GetName();
            std::unique_ptr<CCutProc> p = CCutProcArray::CreateProcess(PROC_FINISHING);
            // A 3 mm ball is the starting point, and every material must lead from it to the
            // starter ball tool.
            p->m_toolRecord->m_type = TOOL_BALL;
            p->m_toolRecord->m_diameter = 3.0;
            ASSERT_EQ(p->ChooseDefaultTool(material), 1) << material;
            EXPECT_EQ(p->m_toolName, kStarterBallToolName) << material;
            EXPECT_EQ(p->m_toolRecord->m_type, TOOL_BALL) << material;
            EXPECT_EQ(p->IsToolRegistered(material), 1) << material;
            // This has to run before the range check, which judges the condition loaded here.
            EXPECT_EQ(p->LoadCutParam(material), 1) << material;
            EXPECT_EQ(p->IsCutParamInRange(), 1) << material;
        }
        context.SetMachineInfo(nullptr);
    }
    SetAppProfile(nullptr);
    EXPECT_EQ(sink.Count(), 0u);
}

TEST(CutProc, ChooseDefaultToolWithoutAnyToolKeepsTheTool) {
    ProcWorld world;
    CSurfProc p;
    p.m_toolId = 77;
    p.m_toolName = "Mine";
    p.m_toolRecord->m_type = TOOL_SQUARE;
    // The answer 0 means that nothing was found, and id and name keep their old values.
    EXPECT_EQ(p.ChooseDefaultTool("Wax"), 0);
    EXPECT_EQ(p.m_toolId, 77);
    EXPECT_EQ(p.m_toolName, "Mine");
}

TEST(CutProc, LoadCutParamTakesTheBlockOfTheKind) {
    ProcWorld world;
    world.AddTool(3610, "6mm Ball", TOOL_BALL, 6.0);
    // The returned record stays in the world, so the id set on it next can be recognised in what
    // each process loads.
    CCutParamLib* record = world.AddCutParam("Wax", "6mm Ball", 1.0);
    record->m_toolId = 3610;
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CCutProc> p = CCutProcArray::CreateProcess(kind);
        p->m_toolName = "6mm Ball";
        GiveToolPath(*p->m_toolPath);
        ASSERT_EQ(p->LoadCutParam("Wax"), 1);
        // Kinds count from 1 and blocks from 0: finishing, kind 3, reads block 2 and gets 1.0 + 2
        // = 3.0.
        EXPECT_EQ(p->m_cutParam.cutIn, 1.0 + (kind - 1));  // block k holds base + k
        EXPECT_EQ(p->m_common.number, 9);
        EXPECT_EQ(p->m_cutParamRecord->m_toolId, 3610);
        // Loading a condition keeps the path even for drilling, although ChooseDefaultTool empties
        // it there.
        EXPECT_FALSE(p->GetToolPath()->IsEmpty());
        EXPECT_EQ(p->LoadCutParam("Acrylic"), 0);
    }
}

TEST(CutProc, ToolRegistrationAndBallRunout) {
    ProcWorld world;
    world.AddTool(3610, "6mm Ball", TOOL_BALL, 6.0);
    world.AddCutParam("Wax", "6mm Ball");
    CFinishProc p;
    p.m_toolName = "6mm Ball";
    EXPECT_EQ(p.IsToolRegistered("Wax"), 1);
    EXPECT_EQ(p.IsToolRegistered("Acrylic"), 0);

    p.m_runout = 0.05;
    p.m_toolRecord->m_type = TOOL_BALL;
    // The runout counts only for a ball tool in a finishing process; a square tool, or a ball in
    // surfacing, gives 0.
    EXPECT_EQ(p.GetBallRunout(), 0.05);
    p.m_toolRecord->m_type = TOOL_SQUARE;
    EXPECT_EQ(p.GetBallRunout(), 0.0);
    CSurfProc s;
    s.m_runout = 0.05;
    s.m_toolRecord->m_type = TOOL_BALL;
    EXPECT_EQ(s.GetBallRunout(), 0.0);
}

// Each case changes one field of a condition that is otherwise in range, so a failure points to
// that field.
struct RangeCase {
    const char* what;
    std::function<void(tagCUTPARAM&)> change;
    int base;   // expected of a cutting process
    int drill;  // expected of a drilling process
};

TEST(CutProc, RangeCheckAgainstMachineSpindleAndTool) {
    ProcWorld world;
    // The two expected columns differ only where the XY speed or the interval is out of range, as
    // drilling checks neither.
    const RangeCase cases[] = {
        {"all inside", [](tagCUTPARAM&) {}, 1, 1},
        {"XY speed low", [](tagCUTPARAM& p) { p.xySpeed = 0.4; }, 0, 1},
        {"XY speed high", [](tagCUTPARAM& p) { p.xySpeed = 85.1; }, 0, 1},
        {"XY speed over within the tolerance", [](tagCUTPARAM& p) { p.xySpeed = 85.00001; }, 1, 1},
        {"Z speed low", [](tagCUTPARAM& p) { p.zSpeed = 0.4; }, 0, 0},
        {"Z speed high", [](tagCUTPARAM& p) { p.zSpeed = 90.0; }, 0, 0},
        {"spindle low", [](tagCUTPARAM& p) { p.spindle = 2999; }, 0, 0},
        {"spindle high", [](tagCUTPARAM& p) { p.spindle = 9001; }, 0, 0},
        {"spindle at the bounds", [](tagCUTPARAM& p) { p.spindle = 9000; }, 1, 1},
        {"cutting-in below the resolution", [](tagCUTPARAM& p) { p.cutIn = 0.005; }, 0, 0},
        {"cutting-in above the work area", [](tagCUTPARAM& p) { p.cutIn = 156.0; }, 0, 0},
        {"interval above the tool diameter", [](tagCUTPARAM& p) { p.interval = 6.1; }, 0, 1},
        {"interval equal to the tool diameter", [](tagCUTPARAM& p) { p.interval = 6.0; }, 1, 1},
        {"interval below the resolution", [](tagCUTPARAM& p) { p.interval = 0.0; }, 0, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        tagCUTPARAM param{20.0, 5.0, 1.0, 2.0, 6000, 0.0, 0.0};
        c.change(param);
        CFinishProc finish;
        CDrillProc drill;
        // The casts give both pointers one common type, which the braced list needs.
        for (CCutProc* p : {static_cast<CCutProc*>(&finish), static_cast<CCutProc*>(&drill)}) {
            p->m_cutParam = param;
            p->m_toolRecord->m_diameter = 6.0;
        }
        EXPECT_EQ(finish.IsCutParamInRange(), c.base);
        EXPECT_EQ(drill.IsCutParamInRange(), c.drill);
    }
}

TEST(CutProc, RangeCheckWithoutASpindleFails) {
    ProcWorld world;
    // The condition below is the one that passes as "all inside", so only the missing spindle can
    // make the check fail.
    world.option->m_spindleId = 5;  // names no spindle of the machine
    CFinishProc p;
    p.m_cutParam = tagCUTPARAM{20.0, 5.0, 1.0, 2.0, 6000, 0.0, 0.0};
    p.m_toolRecord->m_diameter = 6.0;
    EXPECT_EQ(p.IsCutParamInRange(), 0);
}

TEST(CutProcArray, DeleteAtDeleteAllAndSwap) {
    CCutProcArray list;
    // The list takes raw pointers; release() hands over ownership, and DeleteAt and DeleteAll
    // destroy the objects.
    list.Add(std::make_unique<CSurfProc>("a").release());
    list.Add(std::make_unique<CFinishProc>("b").release());
    list.Add(nullptr);
    list.Add(std::make_unique<CDrillProc>("c").release());
    list.Swap(0, 1);
    EXPECT_EQ(list[0]->GetName(), "b");
    EXPECT_EQ(list[1]->GetName(), "a");
    list.DeleteAt(7);  // past the end: nothing
    EXPECT_EQ(list.GetSize(), 4);
    // After the swap "a" is at index 1. Removing it closes the gap, which leaves "b", the null
    // slot and "c".
    list.DeleteAt(1);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0]->GetName(), "b");
    EXPECT_EQ(list[1], nullptr);
    list.DeleteAll();  // skips the null slot
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(CutProcArray, BorrowingListsNeverDeleteTheProcesses) {
    // The list's destructor must leave its processes alone, or owned would dangle here and be
    // deleted a second time at the end.
    auto owned = std::make_unique<CSurfProc>("kept");
    {
        CCutProcArray side;
        side.Add(owned.get());
    }
    EXPECT_EQ(owned->GetName(), "kept");
}

}  // namespace
