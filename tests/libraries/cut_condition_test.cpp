// Derivation of cutting conditions from the built-in records: equal
// diameters, straight lines through two records, the machine's bounds,
// drills, radius tools served by ball records and user materials served by
// the first built-in material of their hardness class.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryFile.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

namespace {

struct P {
    double xy, z, cutIn, interval;
    int spindle;
    double margin, stay;
};

tagCUTPARAM ToParam(const P& p) {
    return {p.xy, p.z, p.cutIn, p.interval, p.spindle, p.margin, p.stay};
}

// A small library: the built-in machine (spindle 1: 3000-12000 rpm, spindle
// 2: 3200-12000 rpm; speeds 0.5-85 mm/s; work area Z 155; resolution 0.01).
class CutConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddMaterial(9, "Wood", 21, false);
        AddMaterial(1, "Styrenefoam", 1, false);
        AddMaterial(11, "Cork", 1, false);
        AddMaterial(9999, "MyFoam", 1, true);

        AddTool(3503, "sq3", TOOL_SQUARE, 3.0);
        AddTool(3504, "sq4", TOOL_SQUARE, 4.0);
        AddTool(3505, "sq5", TOOL_SQUARE, 5.0);
        AddTool(3506, "sq6", TOOL_SQUARE, 6.0);
        AddTool(3512, "sq12", TOOL_SQUARE, 12.0);
        AddTool(3002, "ball2", TOOL_BALL, 2.0);
        AddTool(3003, "ball3", TOOL_BALL, 3.0);
        AddTool(3103, "rad3", TOOL_RADIUS, 3.0);
        AddTool(3104, "rad4", TOOL_RADIUS, 4.0);
        AddTool(3202, "con2", TOOL_CONICAL, 2.0);
        AddTool(3204, "con4", TOOL_CONICAL, 4.0);
        AddTool(2503, "drill3", TOOL_DRILL, 3.0);
        AddTool(2506, "drill6", TOOL_DRILL, 6.0);
        AddTool(2512, "drill12", TOOL_DRILL, 12.0);

        records.m_machineId = 121;
        // Spindle 1, Styrenefoam: square records of 3, 6 and 4 mm in this order.
        AddRecord(1, "Styrenefoam", 1, "sq3", 3503, {10, 4, 1.0, 1.0, 8000, 0.3, 0.5});
        AddRecord(1, "Styrenefoam", 1, "sq6", 3506, {100, 50, 50, 50, 15000, 5, 5});
        AddRecord(1, "Styrenefoam", 1, "sq4", 3504, {14, 5, 1.5, 1.4, 7000, 0.6, 0.5});
        AddRecord(1, "Styrenefoam", 1, "ball2", 3002, {10, 4, 1, 1, 8000, 0.2, 0});
        AddRecord(1, "Styrenefoam", 1, "rad4", 3104, {20, 6, 2, 2, 9000, 0.4, 0});
        AddRecord(1, "Styrenefoam", 1, "con2", 3202, {1, 2, 3, 4, 2000, 0.1, 0.2});
        AddRecord(1, "Styrenefoam", 1, "drill3", 2503, {7, 2, 1, 9, 7000, 3, 2});
        AddRecord(1, "Styrenefoam", 1, "drill12", 2512, {9, 3, 2, 9, 7500, 3, 2});
        // A later built-in of the same hardness class must not stand in.
        AddRecord(1, "Cork", 11, "sq6", 3506, {33, 33, 33, 33, 3333, 3, 3});
        // Records of a user material are user-defined: never candidates.
        AddRecord(1, "MyFoam", 9999, "sq6", 3506, {44, 44, 44, 44, 4444, 4, 4});

        // Spindle 2, Styrenefoam: 3 and 6 mm only, one condition per kind.
        CCutParamLib& r3 = AddRecord(2, "Styrenefoam", 1, "sq3", 3503, {});
        r3.m_params[0] = ToParam({60, 30, 3, 2, 9000, 0.5, 0.7});
        r3.m_params[1] = ToParam({20, 10, 4, 2, 5000, 0.5, 0});
        r3.m_params[2] = ToParam({10, 5, 5, 1, 6000, 0, 0});
        r3.m_params[3] = ToParam({7, 2, 1, 9, 7000, 3, 2});
        CCutParamLib& r6 = AddRecord(2, "Styrenefoam", 1, "sq6", 3506, {});
        r6.m_params[0] = ToParam({80, 40, 60, 6, 11000, 0, 0});
        r6.m_params[1] = ToParam({30, 15, 6, 3, 4000, 8, 0});
        r6.m_params[2] = ToParam({5, 3, 3, 1.5, 6000, 0, 0});
        r6.m_params[3] = ToParam({9, 3, 2, 9, 7500, 3, 2});
    }

    void TearDown() override {
        DeleteAllLibs(records);
        DeleteAllLibs(materials);
        DeleteAllLibs(tools);
    }

    void AddMaterial(int id, const char* name, int hardness, bool user) {
        auto m = std::make_unique<CMaterialLib>();
        m->m_materialId = id;
        m->m_hardness = hardness;
        if (user)
            SetTextField(m->m_userName, CMaterialLib::kUserNameSize, std::string(name));
        else
            m->m_displayName = name;
        materials.Add(m.release());
    }

    void AddTool(int id, const char* name, int type, double diameter) {
        auto t = std::make_unique<CToolLib>();
        t->m_toolId = id;
        SetTextField(t->m_name, CToolLib::kNameSize, std::string(name));
        t->m_type = type;
        t->m_diameter = diameter;
        tools.Add(t.release());
    }

    CCutParamLib& AddRecord(int spindle, const char* material, int materialId, const char* tool, int toolId,
                            const P& p) {
        auto r = std::make_unique<CCutParamLib>();
        r->m_machineId = 121;
        r->m_spindleId = spindle;
        r->m_materialName = material;
        r->m_materialId = materialId;
        r->m_toolName = tool;
        r->m_toolId = toolId;
        for (tagCUTPARAM& c : r->m_params)
            c = ToParam(p);
        CCutParamLib& ref = *r;
        records.Add(r.release());
        return ref;
    }

    static CCutParamLib Target(int spindle, const char* material, const char* tool) {
        CCutParamLib t;
        t.m_machineId = 121;
        t.m_spindleId = spindle;
        t.m_materialName = material;
        t.m_toolName = tool;
        return t;
    }

    CMachineLib machine;
    CMaterialLibArray materials;
    CToolLibArray tools;
    CCutParamLibArray records;
};

void ExpectParam(const tagCUTPARAM& got, const P& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_DOUBLE_EQ(got.xySpeed, want.xy);
    EXPECT_DOUBLE_EQ(got.zSpeed, want.z);
    EXPECT_DOUBLE_EQ(got.cutIn, want.cutIn);
    EXPECT_DOUBLE_EQ(got.interval, want.interval);
    EXPECT_EQ(got.spindle, want.spindle);
    EXPECT_DOUBLE_EQ(got.margin, want.margin);
    EXPECT_DOUBLE_EQ(got.stay, want.stay);
}

struct DerivedCase {
    const char* name;
    int spindle;
    const char* material;
    const char* tool;
    P surface, rough, finish, drill;
};

TEST_F(CutConditionTest, DerivesConditionsFromTheBuiltInRecords) {
    const DerivedCase cases[] = {
        // An equal diameter is copied as it stands, beyond the machine's limits.
        {"equal diameter",
         1,
         "Styrenefoam",
         "sq6",
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5}},
        // 3, 6, 4 in this order: the line goes through 3 and 4, read at 5.
        {"first and last differing",
         1,
         "Styrenefoam",
         "sq5",
         {18, 6, 2.0, 1.8, 6000, 0, 0},
         {18, 6, 2.0, 1.8, 6000, 0.9, 0},
         {18, 6, 2.0, 1.8, 6000, 0, 0},
         {0, 6, 2.0, 0, 6000, 0, 0}},
        // Extrapolated to 12 from 3 and 6, then bounded: speeds to 0.5-85,
        // cutting-in to 0-155, interval to 0.01-12, spindle to 3200-12000,
        // rough margin to the rough cutting-in.
        {"extrapolated and bounded",
         2,
         "Styrenefoam",
         "sq12",
         {85, 60, 155, 12, 12000, 0, 0},
         {50, 25, 10, 5, 3200, 10, 0},
         {0.5, 0.5, 0, 2.5, 6000, 0, 0},
         {0, 5, 4, 0, 8500, 0, 0}},
        // A single candidate of another diameter is copied unbounded.
        {"single other diameter",
         1,
         "Styrenefoam",
         "con4",
         {1, 2, 3, 4, 2000, 0.1, 0.2},
         {1, 2, 3, 4, 2000, 0.1, 0.2},
         {1, 2, 3, 4, 2000, 0.1, 0.2},
         {1, 2, 3, 4, 2000, 0.1, 0.2}},
        // Ball and radius tools serve each other.
        {"ball from ball and radius",
         1,
         "Styrenefoam",
         "ball3",
         {15, 5, 1.5, 1.5, 8500, 0, 0},
         {15, 5, 1.5, 1.5, 8500, 0.3, 0},
         {15, 5, 1.5, 1.5, 8500, 0, 0},
         {0, 5, 1.5, 0, 8500, 0, 0}},
        {"radius from ball and radius",
         1,
         "Styrenefoam",
         "rad3",
         {15, 5, 1.5, 1.5, 8500, 0, 0},
         {15, 5, 1.5, 1.5, 8500, 0.3, 0},
         {15, 5, 1.5, 1.5, 8500, 0, 0},
         {0, 5, 1.5, 0, 8500, 0, 0}},
        // A drill gets no milling conditions and a drilling condition
        // without XY speed, interval or stay.
        {"drill",
         1,
         "Styrenefoam",
         "drill6",
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         {0, 7.0 / 3.0, 4.0 / 3.0, 0, 7167, 0, 0}},
        // A user material is cut like the first built-in of its class.
        {"user material",
         1,
         "MyFoam",
         "sq6",
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5},
         {100, 50, 50, 50, 15000, 5, 5}},
    };
    for (const DerivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCutParamLib target = Target(c.spindle, c.material, c.tool);
        ASSERT_EQ(records.FindCondition(target, machine, materials, tools), 1);
        ExpectParam(target.m_params[0], c.surface, "surface");
        ExpectParam(target.m_params[1], c.rough, "rough");
        ExpectParam(target.m_params[2], c.finish, "finish");
        ExpectParam(target.m_params[3], c.drill, "drill");
        EXPECT_EQ(target.m_materialName, c.material);
        EXPECT_EQ(target.m_toolName, c.tool);
        EXPECT_EQ(target.m_spindleId, c.spindle);
    }
}

TEST_F(CutConditionTest, RefusesWithoutChangingTheTarget) {
    struct Refused {
        const char* name;
        int machineId;
        int spindle;
        const char* material;
        const char* tool;
    };
    const Refused cases[] = {
        {"other machine", 101, 1, "Styrenefoam", "sq6"},
        {"unknown material", 121, 1, "Glass", "sq6"},
        {"unknown tool", 121, 1, "Styrenefoam", "sq7"},
        {"no conical record on spindle 2", 121, 2, "Styrenefoam", "con4"},
        // Wood is the first built-in of its class and has no records.
        {"no record in the hardness class", 121, 1, "Wood", "sq6"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        CCutParamLib target = Target(c.spindle, c.material, c.tool);
        target.m_machineId = c.machineId;
        const CCutParamLib before = target;
        EXPECT_EQ(records.FindCondition(target, machine, materials, tools), 0);
        EXPECT_EQ(std::memcmp(target.m_params, before.m_params, sizeof target.m_params), 0);
    }
}

TEST_F(CutConditionTest, InterpolationNeedsTheTargetSpindleOnTheMachine) {
    // Spindle 3 does not exist: the bounds are unknown, so nothing is derived.
    AddRecord(3, "Styrenefoam", 1, "sq3", 3503, {10, 4, 1, 1, 8000, 0.3, 0});
    AddRecord(3, "Styrenefoam", 1, "sq4", 3504, {14, 5, 1.5, 1.4, 7000, 0.6, 0});
    CCutParamLib target = Target(3, "Styrenefoam", "sq5");
    EXPECT_EQ(records.FindCondition(target, machine, materials, tools), 0);
    // An equal diameter needs no bounds.
    CCutParamLib equal = Target(3, "Styrenefoam", "sq4");
    EXPECT_EQ(records.FindCondition(equal, machine, materials, tools), 1);
    EXPECT_EQ(equal.m_params[0].spindle, 7000);
}

}  // namespace
