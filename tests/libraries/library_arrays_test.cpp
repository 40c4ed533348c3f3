/*
 * Checks the in-memory side of the cutting libraries: sorting, lookup, copying and removal in the
 * record arrays, the rules for equal and user-defined records, and the filter for names that
 * become file names. The arrays hold plain pointers to heap records, so each array filled here is
 * handed to DeleteAllLibs before its test ends. Paths are only built and compared as strings; no
 * library file is opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "libraries/CutParamLib.h"
#include "libraries/LibraryPath.h"
#include "libraries/MachineLib.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

namespace {

// Returns a heap record that its caller must hand to an array; DeleteAllLibs on that array frees
// it later.
CToolLib* NewTool(int id, double diameter, const char* name = "") {
    auto* tool = new CToolLib();
    tool->m_toolId = id;
    tool->m_diameter = diameter;
    std::snprintf(tool->m_name, sizeof tool->m_name, "%s", name);
    return tool;
}

// Reads through each pointer without a null check, so it must not be given an array with an empty
// position.
std::vector<int> Ids(const CToolLibArray& array) {
    std::vector<int> ids;
    for (int i = 0; i < array.GetSize(); ++i)
        ids.push_back(array[i]->m_toolId);
    return ids;
}

}  // namespace

TEST(LibraryArrays, SortById) {
    // Random key sets, many duplicates: the result is ordered and a
    // permutation of the input.
    std::mt19937 random(7);
    // Sizes 0 and 1 cover the arrays that have nothing to exchange.
    for (int n : {0, 1, 2, 3, 5, 17, 100, 1000}) {
        CToolLibArray array;
        std::vector<int> expected;
        for (int i = 0; i < n; ++i) {
            // Only ids 0 to 49 occur, so from n = 100 on repeated keys are certain. None is
            // negative, so the signed order of std::sort agrees with the unsigned order of
            // SortById.
            int id = static_cast<int>(random() % 50);
            expected.push_back(id);
            array.Add(NewTool(id, 0.0));
        }
        array.SortById();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Ids(array), expected) << n;
        DeleteAllLibs(array);
    }
    // Equal keys keep their order (no swap between equal keys).
    CToolLibArray same;
    CToolLib* a = NewTool(4, 0.0, "a");
    CToolLib* b = NewTool(4, 0.0, "b");
    CToolLib* c = NewTool(4, 0.0, "c");
    same.Add(a);
    same.Add(b);
    same.Add(c);
    same.SortById();
    // The ids are all 4, so only comparing the pointers can show that the order was kept.
    EXPECT_EQ(same[0], a);
    EXPECT_EQ(same[1], b);
    EXPECT_EQ(same[2], c);
    DeleteAllLibs(same);

    // Keys are unsigned: a negative id sorts last. Diameter keys are in
    // thousandths, truncated.
    CToolLibArray tools;
    // Read as unsigned, -1 becomes 4294967295 and lands behind 3.
    tools.Add(NewTool(-1, 0.0));
    tools.Add(NewTool(3, 6.0));
    tools.Add(NewTool(2, 3.0009));
    tools.Add(NewTool(1, 3.0001));
    tools.SortById();
    EXPECT_EQ(Ids(tools), (std::vector<int>{1, 2, 3, -1}));
    tools.SortByDiameter();
    // The keys are now 0, 3000, 3000 and 6000. The sum on the next line accepts the two tied tools
    // in either order.
    EXPECT_EQ(tools[0]->m_toolId, -1);
    EXPECT_EQ(tools[1]->m_toolId + tools[2]->m_toolId, 1 + 2);  // 3.0001 and 3.0009 share the key 3000
    EXPECT_EQ(tools[3]->m_toolId, 3);
    DeleteAllLibs(tools);
    // DeleteAllLibs also empties the array, so no dangling pointers stay in it.
    EXPECT_EQ(tools.GetSize(), 0);
}

TEST(LibraryArrays, FindCopyRemove) {
    CToolLibArray tools;
    tools.Add(NewTool(9999, 1.0, "user"));
    tools.Add(NewTool(3503, 3.0, "3mm Square"));
    tools.SetSize(3);  // an empty position: skipped by the finds and DeleteAllLibs
    // The tool at position 0 has this id, yet the lookup by id does not return it; such a record
    // is found by its name.
    EXPECT_EQ(tools.FindById(9999), nullptr);
    EXPECT_EQ(tools.FindById(3503), tools[1]);
    EXPECT_EQ(tools.FindByName("user"), tools[0]);
    // Names are matched with regard to case.
    EXPECT_EQ(tools.FindByName("3MM SQUARE"), nullptr);

    CToolLibArray copy;
    copy.Copy(tools);
    ASSERT_EQ(copy.GetSize(), 3);
    // The copy owns records of its own. With shared pointers the two DeleteAllLibs calls below
    // would free the same tool twice.
    EXPECT_NE(copy[1], tools[1]);
    EXPECT_EQ(copy[1]->GetName(), "3mm Square");
    EXPECT_EQ(copy[2], nullptr);
    DeleteAllLibs(copy);
    DeleteAllLibs(tools);

    CMaterialLibArray materials;
    CMaterialLib user;
    user.m_materialId = 9999;
    std::snprintf(user.m_userName, sizeof user.m_userName, "Foam X");
    // The array stores a duplicate, so the local record stays with the test and is not what
    // DeleteAllLibs frees.
    materials.AddCopy(user);
    EXPECT_EQ(materials.FindById(9999), nullptr);
    EXPECT_EQ(materials.FindByName("Foam X"), materials[0]);
    DeleteAllLibs(materials);

    CCutParamLibArray params;
    // A default record has spindle 1, so the three additions give the spindles 1, 2, 1 under the
    // same material and tool names.
    CCutParamLib record;
    params.AddCopy(record);
    record.m_spindleId = 2;
    params.AddCopy(record);
    params.AddCopy(CCutParamLib());
    EXPECT_EQ(params.Find(2, "Stylenform", "3mm Square"), params[1]);
    params.Remove(1, "Stylenform", "3mm Square");
    // One call to Remove takes out both records for spindle 1, not just the first match.
    ASSERT_EQ(params.GetSize(), 1);
    EXPECT_EQ(params[0]->m_spindleId, 2);
    EXPECT_EQ(params.Find(1, "Stylenform", "3mm Square"), nullptr);
    DeleteAllLibs(params);
}

TEST(LibraryArrays, SameSpecAndUserDefined) {
    // Diameters count as equal within a small tolerance in both directions: a difference of
    // 0.000015 still passes, 0.00003 does not.
    struct Case {
        double diameterDelta;
        int same;
    } cases[] = {{0.0, 1}, {0.000015, 1}, {-0.000015, 1}, {0.00003, 0}};
    for (const Case& c : cases) {
        CToolLib a;
        CToolLib b;
        a.m_type = b.m_type = TOOL_BALL;
        a.m_diameter = 3.0;
        b.m_diameter = 3.0 + c.diameterDelta;
        EXPECT_EQ(a.IsSameSpec(b), c.same) << c.diameterDelta;
    }
    CToolLib a;
    CToolLib b;
    b.m_material = TOOLMAT_HSS;
    EXPECT_EQ(a.IsSameSpec(b), 0);

    CMaterialLib m1;
    CMaterialLib m2;
    // Different ids and name strings do not matter to IsSameAs; a different hardness does.
    m1.m_materialId = 2;
    m2.m_materialId = 1500;
    m2.m_nameStringId = 2010;
    std::snprintf(m1.m_appearance, sizeof m1.m_appearance, "pale");
    std::snprintf(m2.m_appearance, sizeof m2.m_appearance, "pale");
    EXPECT_EQ(m1.IsSameAs(m2), 1);
    m2.m_hardness = 1;
    EXPECT_EQ(m1.IsSameAs(m2), 0);

    // Either id is enough to make a record user-defined. Material 1000 and tool 5000 are the last
    // built-in ids tried, 1001 and 5001 the first user ones.
    struct IdCase {
        int material;
        int tool;
        int user;
    } ids[] = {{1, 3503, 0}, {1000, 5000, 0}, {1001, 3503, 1}, {9999, 3503, 1}, {1, 5001, 1}, {1, 9999, 1}};
    for (const IdCase& c : ids) {
        CCutParamLib record;
        record.m_materialId = c.material;
        record.m_toolId = c.tool;
        EXPECT_EQ(record.IsUserDefined(), c.user) << c.material << " " << c.tool;
    }
}

// Names that become file names never lead out of their folder.
TEST(LibraryArrays, SafeLibraryNames) {
    // The name is a std::string so that the case with an embedded zero keeps all five bytes; a
    // char pointer would end it at "nul", which holds nothing to refuse.
    struct Case {
        std::string name;
        int safe;
    } cases[] = {
        {"krx420.cpm", 1},
        {"Wood (Hard)", 1},
        {"\xE6\x9C\xA8", 1},
        {"", 0},
        {".", 0},
        {"..", 0},
        {"../x.cpm", 0},
        {"a/b", 0},
        {"a\\b", 0},
        {"tab\there", 0},
        {std::string("nul\0x", 5), 0},
        {"del\x7F", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeLibraryName(c.name), c.safe) << c.name;

    std::string out = "unchanged";
    CMachineLib machine;
    ASSERT_EQ(machine.GetCutParamFilePath("/data/Lib", out), 1);
    EXPECT_EQ(out, "/data/Lib/krx420.cpm");
    std::snprintf(machine.m_cutParamFile, sizeof machine.m_cutParamFile, "../../etc/x");
    // Reset so that the check below can tell an untouched output from one left over from the
    // successful call.
    out = "unchanged";
    EXPECT_EQ(machine.GetCutParamFilePath("/data/Lib", out), 0);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(machine.GetCutParamFileName(), "../../etc/x");  // the stored name stays
    EXPECT_EQ(MakeLibraryFilePath("/data/User", "My Tool", ".tol", out), 1);
    EXPECT_EQ(out, "/data/User/My Tool.tol");
}
