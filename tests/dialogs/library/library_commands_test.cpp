// The library manager's Add/Remove Material and Add/Remove Tool commands
// with their dialogs run headless: what they take over, flag and delete.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LibraryFixture.h"
#include "core/AppContext.h"
#include "ui/HeadlessBackend.h"
#include "ui/HeadlessHost.h"
#include "dialogs/setup/LibraryCommandDialogs.h"
#include "dialogs/setup/LibraryDialogIds.h"
#include "libraries/LibraryDialogs.h"
#include "libraries/MachineInfo.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

using libfix::Block;

// Sets up a machine library with Mill 1 as the current machine. Entry 0 of the materials and of
// the tools is built in and has no file, while entry 1 is a user's own with a real file in the
// temporary folder. The tests count on these positions.
class LibraryCommandsTest : public ::testing::Test {
protected:
    LibraryCommandsTest() {
        // Puts the real dialogs in place as runners; a test may then replace one with its own
        // function.
        InstallLibraryDialogs();
        CMachineLib* machine = libfix::MakeMill1().release();
        info.GetMachines().Add(machine);
        auto* option = new CMachineOption(machine);
        option->m_spindleId = 1;
        info.GetOptions()->Add(option);
        // The same id as the machine's and the cutting-parameter list's, so that the commands work
        // on matching data.
        info.SetCurrentMachineId(121);
        auto wax = libfix::MakeMaterial(1, "Wax");
        auto foam = libfix::MakeMaterial(CMaterialLib::kUserDefinedId, "My Foam");
        foam->m_filePath = folder.Write("foam.mtl", "x");
        info.GetCutParams()->m_machineId = 121;
        auto square = libfix::MakeTool(3503, "3mm Square", TOOL_SQUARE, 3.0);
        auto mill = libfix::MakeTool(5011, "My Mill", TOOL_SQUARE, 3.0);
        mill->m_filePath = folder.Write("mill.tol", "x");
        // Has to come before the release() calls below: after them foam and mill are null and
        // could not be dereferenced.
        info.GetCutParams()->Add(libfix::MakeRecord(1, *foam, *mill, Block(10, 5, 8000, 1, 1.5)).release());
        info.GetMaterials().Add(wax.release());
        info.GetMaterials().Add(foam.release());
        info.GetTools().Add(square.release());
        info.GetTools().Add(mill.release());
    }
    ~LibraryCommandsTest() override {
        // Scripts and runners are global and outlive the fixture, so they are cleared here to keep
        // one test from driving the next. Some runners also capture a test's local variables by
        // reference.
        DefaultHeadlessBackend().ClearScripts();
        SetSelectMachineRunner(nullptr);
        SetMagazineSetupRunner(nullptr);
        SetRegCutParamsRunner(nullptr);
        SetRegMaterialRunner(nullptr);
        SetRegToolRunner(nullptr);
    }

    TempDir folder;
    CMachineInfo info;
    CAppContext context;
    CAppContextScope contextScope{context};
    RecordingMessageSink sink;
};

TEST_F(LibraryCommandsTest, ToolCommandFlagsChangedToolsAndDeletesTheFilesOfRemovedOnes) {
    // Cancel keeps everything and leaves no flag set.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Type(IDC_TOOL_DIAMETER, "2.5");
        host.Click(IDC_TOOL_DELETE);
        host.Click(IDCANCEL);
    });
    EXPECT_EQ(0, info.AddRemoveTool());
    ASSERT_EQ(2, info.GetTools().GetSize());
    EXPECT_EQ(3.0, info.GetTools()[1]->m_diameter);
    // Both the edit and the deletion were made on the dialog's side only, so Cancel drops them
    // together.
    EXPECT_EQ(0, info.GetTools()[1]->m_changed);

    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Type(IDC_TOOL_DIAMETER, "2.5");  // My Mill, the last tool
        host.Click(IDC_TOOL_COPY);
        host.Click(IDOK);
    });
    // Returns 1 after OK. The tools are now 3mm Square, the edited My Mill and its copy; only the
    // edited one of the first two is flagged.
    EXPECT_EQ(1, info.AddRemoveTool());
    ASSERT_EQ(3, info.GetTools().GetSize());
    EXPECT_EQ(0, info.GetTools()[0]->m_changed);
    EXPECT_EQ(1, info.GetTools()[1]->m_changed);
    EXPECT_EQ(2.5, info.GetTools()[1]->m_diameter);
    // Copying a tool also copies its cutting-parameter records under the new name.
    EXPECT_NE(nullptr, info.GetCutParams()->Find(1, "My Foam", "Copy of My Mill"));

    // Kept as a string of its own, since the tool object is gone by the time the file is checked.
    const std::string millFile = info.GetTools()[1]->GetFilePath();
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        // Selected explicitly because the last entry is now the copy, not My Mill.
        host.Select(IDC_TOOL_LIST, 1);
        host.Click(IDC_TOOL_DELETE);
        host.Click(IDOK);
    });
    EXPECT_EQ(1, info.AddRemoveTool());
    EXPECT_EQ(nullptr, info.FindTool("My Mill"));
    EXPECT_FALSE(std::filesystem::exists(millFile));
    EXPECT_EQ(nullptr, info.GetCutParams()->Find(1, "My Foam", "My Mill"));
}

TEST_F(LibraryCommandsTest, MaterialCommandTakesTheListsAndDeletesARenamedMaterialsFile) {
    const std::string foamFile = info.GetMaterials()[1]->GetFilePath();
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Type(IDC_MAT_NAME, "Foam 2");  // My Foam, the last material
        // Moving the focus to the list makes the name field give up its text; the rename is taken
        // over at that point, before New selects another material.
        host.Focus(IDC_MAT_LIST);
        host.Click(IDC_MAT_NEW);
        host.Click(IDOK);
    });
    EXPECT_EQ(1, info.AddRemoveMaterial());
    ASSERT_EQ(3, info.GetMaterials().GetSize());
    EXPECT_EQ("Foam 2", info.GetMaterials()[1]->GetName());
    EXPECT_EQ(1, info.GetMaterials()[1]->m_changed);
    EXPECT_EQ(0, info.GetMaterials()[0]->m_changed);
    // The file belonged to the old name, so the rename removes it although the material itself
    // stays.
    EXPECT_FALSE(std::filesystem::exists(foamFile));
    EXPECT_NE(nullptr, info.GetCutParams()->Find(1, "Foam 2", "My Mill"));
    // A new material gets records for the existing tools, even for 3mm Square, which had none
    // before.
    EXPECT_NE(nullptr, info.GetCutParams()->Find(1, "New material -1", "3mm Square"));

    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        host.Click(IDC_MAT_DELETE);
        host.Click(IDCANCEL);
    });
    EXPECT_EQ(0, info.AddRemoveMaterial());
    EXPECT_EQ(3, info.GetMaterials().GetSize());
    // The flag was 1 after the first command, so it reflects the latest run only and does not add
    // up over several.
    EXPECT_EQ(0, info.GetMaterials()[1]->m_changed);
}

TEST_F(LibraryCommandsTest, BladeAngleCountsAsChangedOnlyBeyondTheTolerance) {
    // A runner in place of the dialog: the text boxes cannot show such steps.
    for (const auto& c : {std::pair<double, int>{0.00001, 0}, {0.0001, 1}}) {
        SCOPED_TRACE(c.first);
        // Read again in each round, so the step is measured from the tool's current angle: 0.00001
        // must not count as a change and 0.0001 must.
        const double before = info.GetTools()[1]->m_bladeAngle;
        SetRegToolRunner([&](tagREGLIBRARY& request) {
            for (int i = 0; i < request.tools->GetSize(); ++i)
                request.resultTools.Add(new CToolLib(*request.tools->GetAt(i)));
            request.resultTools[1]->m_bladeAngle = before + c.first;
            return IDOK;
        });
        // The command returns 1 for OK even in the round in which no tool is flagged.
        EXPECT_EQ(1, info.AddRemoveTool());
        EXPECT_EQ(c.second, info.GetTools()[1]->m_changed);
        EXPECT_EQ(0, info.GetTools()[0]->m_changed);
    }
}

TEST_F(LibraryCommandsTest, RemovingAMaterialWithoutAFileTouchesNoFile) {
    const std::string foamFile = info.GetMaterials()[1]->GetFilePath();
    SetRegMaterialRunner([](tagREGLIBRARY& request) {
        // Only entry 1, My Foam, is handed back, so Wax counts as removed. It has no file path,
        // and the one file on disk must survive.
        request.resultMaterials.Add(new CMaterialLib(*request.materials->GetAt(1)));  // Wax goes
        return IDOK;
    });
    EXPECT_EQ(1, info.AddRemoveMaterial());
    ASSERT_EQ(1, info.GetMaterials().GetSize());
    EXPECT_TRUE(std::filesystem::exists(foamFile));
}

}  // namespace
