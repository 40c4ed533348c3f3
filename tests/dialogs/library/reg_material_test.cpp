// Add/Remove Material on working copies, driven through the headless host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "dialogs/setup/RegMaterialDlg.h"
#include "support/RecordingMessageSink.h"

namespace {

using libfix::Block;

// Materials: "Wax" (id 1), "Foam" (built-in), "My Foam" (user). Tools: the
// default cutting tool "3mm Square", the default drilling tool "2mm Drill"
// and "6mm Ball". Every material has records for all three on spindle 1;
// My Foam also one on spindle 2.
class RegMaterialTest : public ::testing::Test {
protected:
    // The positions matter: the loops below and the tests refer to materials and tools by index,
    // and the dialog starts on the material added last. The arrays own what is added to them until
    // the destructor frees it.
    RegMaterialTest() {
        source.Add(libfix::MakeMaterial(1, "Wax").release());
        source.Add(libfix::MakeMaterial(12, "Foam").release());
        source.Add(libfix::MakeMaterial(CMaterialLib::kUserDefinedId, "My Foam").release());
        tools.Add(libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0).release());
        tools.Add(libfix::MakeTool(2503, "2mm Drill", TOOL_DRILL, 2.0).release());
        tools.Add(libfix::MakeTool(3010, "6mm Ball", TOOL_BALL, 6.0).release());
        sourceParams.m_machineId = 121;
        // Numbers the records so that each speed names its origin: Wax gets 10 to 12, Foam 13 to
        // 15 and My Foam 16 to 18, in the order square, drill, ball. A copied record can be traced
        // back by this value.
        double xy = 10;
        for (int m = 0; m < 3; ++m)
            for (int t = 0; t < 3; ++t, xy += 1)
                sourceParams.Add(
                    libfix::MakeRecord(1, *source[m], *tools[t], Block(xy, 5, 8000, 1, 1)).release());
        // The tenth record is on another spindle, so that deleting or renaming My Foam can be seen
        // to reach beyond spindle 1.
        sourceParams.Add(libfix::MakeRecord(2, *source[2], *tools[2], Block(99, 5, 8000, 1, 1)).release());
    }
    // Scripts still queued refer to locals of the finished test, so they are dropped before the
    // next dialog could run them.
    ~RegMaterialTest() override {
        DefaultHeadlessBackend().ClearScripts();
        DeleteAllLibs(source);
        DeleteAllLibs(tools);
        DeleteAllLibs(sourceParams);
    }
    // Materials and records go in through setters, and the tests read the outcome from the
    // dialog's getters, as its edits don't touch source. The rename cases depend on that: they
    // open the dialog on My Foam again after an earlier case has renamed it. Machine and tools are
    // passed as plain pointers.
    void Prepare(CRegMaterialDlg& dlg) {
        dlg.SetMaterials(source);
        dlg.SetCutParams(sourceParams);
        dlg.m_machine = mill.get();
        dlg.m_tools = &tools;
    }
    // Finds a row by name, so the tests don't depend on the order in which the list shows the
    // materials; -1 means the name isn't listed.
    static int Index(CHeadlessHost& host, const std::string& name) {
        for (int i = 0; i < host.GetCount(IDC_MAT_LIST); ++i)
            if (host.GetItemText(IDC_MAT_LIST, i) == name)
                return i;
        return -1;
    }
    static std::string Names(const CMaterialLibArray& materials) {
        std::string names;
        for (int i = 0; i < materials.GetSize(); ++i)
            names += materials[i]->GetName() + ";";
        return names;
    }
    // Counts across all spindles, since only the material name is compared; each match adds 1.
    static int Records(const CCutParamLibArray& list, const std::string& material) {
        int count = 0;
        for (int i = 0; i < list.GetSize(); ++i)
            count += list[i]->m_materialName == material;
        return count;
    }

    std::unique_ptr<CMachineLib> mill = libfix::MakeMill1();
    CMaterialLibArray source;
    CToolLibArray tools;
    CCutParamLibArray sourceParams;
    CAppContext context;
    // Must follow context, which it is constructed from and has to be destroyed before.
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(RegMaterialTest, NewNumbersItsNameAndGetsTheDefaultToolRecords) {
    CRegMaterialDlg dlg;
    Prepare(dlg);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        EXPECT_EQ("My Foam", host.GetText(IDC_MAT_NAME));  // the last material is current
        host.Click(IDC_MAT_NEW);
        EXPECT_EQ("New material -1", host.GetText(IDC_MAT_NAME));
        EXPECT_EQ("3mm Square\n2mm Drill\n", host.GetText(IDC_MAT_TOOLS));
        EXPECT_EQ(Index(host, "New material -1"), host.GetCurSel(IDC_MAT_LIST));
        // The name ending in -1 is taken by now, so the number moves on to -2.
        host.Click(IDC_MAT_NEW);
        EXPECT_EQ("New material -2", host.GetText(IDC_MAT_NAME));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Wax;Foam;My Foam;New material -1;New material -2;", Names(dlg.GetMaterials()));
    for (const char* name : {"New material -1", "New material -2"}) {
        SCOPED_TRACE(name);
        const CMaterialLib* material = dlg.GetMaterials().FindByName(name);
        EXPECT_EQ(CMaterialLib::kUserDefinedId, material->m_materialId);
        EXPECT_EQ(1, material->m_changed);
        // Only the default cutting tool and the default drilling tool get a record; 6mm Ball gets
        // none, which is why the count is 2 and not 3.
        EXPECT_EQ(2, Records(dlg.GetCutParams(), name));
        const CCutParamLib* drill = dlg.GetCutParams().Find(1, name, "2mm Drill");
        ASSERT_NE(nullptr, drill);
        EXPECT_EQ(2503, drill->m_toolId);
        // The machine id comes from the record list, where the fixture set it to 121.
        EXPECT_EQ(121, drill->m_machineId);
    }
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(RegMaterialTest, CopyTakesDefaultToolConditionsFromTheFirstMaterial) {
    CRegMaterialDlg dlg;
    Prepare(dlg);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Select(IDC_MAT_LIST, Index(host, "Foam"));
        host.Click(IDC_MAT_COPY);
        EXPECT_EQ("Copy of Foam", host.GetText(IDC_MAT_NAME));
        // Copy makes the new material current, so Foam has to be selected again. Its first copy
        // already uses the plain name, and the prefix is therefore added a second time.
        host.Select(IDC_MAT_LIST, Index(host, "Foam"));
        host.Click(IDC_MAT_COPY);
        EXPECT_EQ("Copy of Copy of Foam", host.GetText(IDC_MAT_NAME));
        host.Click(IDC_MAT_COPY);  // of the copy
        EXPECT_EQ("Copy of Copy of Copy of Foam", host.GetText(IDC_MAT_NAME));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    const CCutParamLibArray& params = dlg.GetCutParams();
    // Foam's own ball record (xy 15); Wax's default-tool records (10, 11).
    EXPECT_EQ(15.0, params.Find(1, "Copy of Foam", "6mm Ball")->m_params[0].xySpeed);
    // Foam's own records for these two tools have 13 and 14. Finding 10 and 11 shows that the
    // default-tool conditions come from the material with id 1.
    EXPECT_EQ(10.0, params.Find(1, "Copy of Foam", "3mm Square")->m_params[0].xySpeed);
    EXPECT_EQ(11.0, params.Find(1, "Copy of Foam", "2mm Drill")->m_params[0].xySpeed);
    // Foam has id 12, but its copy counts as a user material, and the copied records must carry
    // the same id as the copy.
    EXPECT_EQ(CMaterialLib::kUserDefinedId, params.Find(1, "Copy of Foam", "2mm Drill")->m_materialId);
    EXPECT_EQ(3, Records(params, "Copy of Foam"));
    EXPECT_EQ(3, Records(params, "Copy of Copy of Copy of Foam"));
    EXPECT_EQ(1, dlg.GetMaterials().FindByName("Copy of Foam")->m_changed);
    EXPECT_EQ(0u, sink.Count());
}

TEST_F(RegMaterialTest, CopyWithoutTheFirstMaterialIsRefused) {
    // Wax is still there under its name and in first place; only its id differs. The refusal
    // therefore shows that the source of the default conditions is looked up by id. The change is
    // made before Prepare hands the materials over.
    source[0]->m_materialId = 2;  // no material 1 any more
    CRegMaterialDlg dlg;
    Prepare(dlg);
    const int records = sourceParams.GetSize();
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        host.Click(IDC_MAT_COPY);
        EXPECT_EQ(3, host.GetCount(IDC_MAT_LIST));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(std::vector<unsigned>{IDS_MATERIAL_COPY_REFUSED}, sink.Ids());
    EXPECT_EQ(3, dlg.GetMaterials().GetSize());
    // A refused copy must leave nothing half done: neither a material nor any of its records may
    // have been added.
    EXPECT_EQ(records, dlg.GetCutParams().GetSize());
}

TEST_F(RegMaterialTest, DeleteRemovesEveryRecordOfTheMaterial) {
    CRegMaterialDlg dlg;
    Prepare(dlg);
    DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
        // Built-in: name read-only, Delete disabled.
        host.Select(IDC_MAT_LIST, Index(host, "Foam"));
        EXPECT_EQ(1, host.IsReadOnly(IDC_MAT_NAME));
        EXPECT_EQ(0, host.IsControlEnabled(IDC_MAT_DELETE));
        host.Select(IDC_MAT_LIST, Index(host, "My Foam"));
        EXPECT_EQ(0, host.IsReadOnly(IDC_MAT_NAME));
        host.Click(IDC_MAT_DELETE);
        // The deleted one was last: the new last one is current.
        EXPECT_EQ("Foam", host.GetText(IDC_MAT_NAME));
        EXPECT_EQ(2, host.GetCount(IDC_MAT_LIST));
        host.Click(IDOK);
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Wax;Foam;", Names(dlg.GetMaterials()));
    EXPECT_EQ(0, Records(dlg.GetCutParams(), "My Foam"));  // both spindles
    // Of the ten records four belonged to My Foam, three on spindle 1 and one on spindle 2, so six
    // remain.
    EXPECT_EQ(6, dlg.GetCutParams().GetSize());
}

// A message of 0 marks a name that is accepted. The two long names differ by one byte and sit on
// either side of the limit: 31 bytes pass, 32 don't.
TEST_F(RegMaterialTest, RenameChecksTheNameAndFollowsItInTheRecords) {
    const struct {
        const char* typed;
        unsigned message;
        const char* nameAfter;
    } cases[] = {
        {"Foam", IDS_MATERIAL_NAME_TAKEN, "My Foam"},
        {"a/b", IDS_BAD_NAME_CHARS, "My Foam"},
        {"", IDS_BAD_NAME_CHARS, "My Foam"},
        {"A name longer than thirty-one b", 0, "A name longer than thirty-one b"},  // 31 bytes
        {"A name longer than thirty-one by", IDS_NAME_TOO_LONG, "My Foam"},
        {"Fresh Foam", 0, "Fresh Foam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sink.Clear();
        CRegMaterialDlg dlg;
        Prepare(dlg);
        DefaultHeadlessBackend().QueueDialogScript([&](CHeadlessHost& host) {
            host.Type(IDC_MAT_NAME, c.typed);
            // The name is checked when the edit field loses the focus, so moving to the list is
            // what triggers the rename. A refused name is replaced at once by the old one.
            host.Focus(IDC_MAT_LIST);
            EXPECT_EQ(c.nameAfter, host.GetText(IDC_MAT_NAME));
            host.Click(IDOK);
        });
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{}, sink.Ids());
        // Renaming keeps the material's place, so it is still the third in the array.
        const CMaterialLib* material = dlg.GetMaterials()[2];
        EXPECT_EQ(c.nameAfter, material->GetName());
        // The change mark is set only by a rename that went through; a refused attempt must not
        // leave the material marked.
        EXPECT_EQ(c.message ? 0 : 1, material->m_changed);
        EXPECT_EQ(4, Records(dlg.GetCutParams(), c.nameAfter));  // every spindle
    }
}

}  // namespace
