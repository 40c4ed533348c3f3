// The Controller bar on a headless host: material list, surfaces button,
// tabs, the process tree with its selection, double clicks and renames,
// the enable states and the layout that follows the bar's size.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/bar/BarTestSupport.h"
#include "app/bar/CtrlBarIds.h"
#include "core/AppContext.h"
#include "app/doc/DocCommands.h"
#include "ui/HeadlessBackend.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineOption.h"
#include "libraries/MaterialLib.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"

namespace {

// Binary mode keeps the line ends as they are stored. A file that can't be opened yields an empty
// string, so the comparison fails instead of the reading.
std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(KV4_TEST_DATA_DIR) + "/app/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Needs an open project, because neither the project nor the part is tested for null.
CDivPart& Part(BarWorld& b) {
    return *b.world.doc.GetProject()->GetModel()->GetPart(0);
}

// Compares with the present name, so a renamed process is found under its new name only. The first
// match wins, and null means that no process of the part has the name, whichever side it is on.
CCutProc* Process(BarWorld& b, const std::string& name) {
    CCutProcArray* all = Part(b).GetProcesses();
    for (int i = 0; i < all->GetSize(); ++i)
        if (all->GetAt(i)->m_name == name)
            return all->GetAt(i);
    return nullptr;
}

// The golden file holds three dumps joined in this order: side 1, side 2, then the rotary project.
// Changing the order of the steps changes the expected text.
TEST(CtrlBar, TreeOfEveryKindOnBothSidesMatchesTheGoldenFile) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    b.Show();
    std::string dump = b.Tree();
    b.bar.ChooseTab(1);  // the document rebuilds the bar for side 2
    dump += b.Tree();
    BarWorld rotary;
    BuildRotaryProject(rotary.world);
    rotary.Show();
    dump += rotary.Tree();
    EXPECT_EQ(ReadGolden("ctrlbar_tree.txt"), dump);
    // The roughing was current: its item is selected and scrolled to the top.
    BarWorld again;
    // A fresh world is needed because the first one was switched to side 2, which doesn't show the
    // roughing's selection as the builder left it.
    BuildFourKindsProject(again.world);
    again.Show();
    EXPECT_EQ(again.tree.FindItem("Roughing"), again.tree.GetSelectedItem());
    EXPECT_EQ(again.tree.FindItem("Roughing"), again.tree.TopItem());
    EXPECT_EQ(1, again.tree.IsExpanded(again.tree.GetRootItem()));
}

TEST(CtrlBar, WithoutProjectOnlyUntitledAndEverythingDisabled) {
    BarWorld b;
    EXPECT_EQ("Untitled [-1/1]\n", b.Tree());
    EXPECT_EQ(0, b.bar.GetTabCount());
    EXPECT_GT(b.host->GetCount(IDC_CTRL_MATERIAL), 0);  // filled, but disabled
    EXPECT_EQ(0, b.host->IsControlEnabled(IDC_CTRL_MATERIAL));
    EXPECT_EQ(0, b.host->IsControlEnabled(IDC_CTRL_NEW_PROCESS));
    EXPECT_EQ(0, b.tree.IsTreeEnabled());
    EXPECT_EQ(1, b.host->IsControlEnabled(IDC_CTRL_MODELING_FORM));  // left to the command rules
    EXPECT_EQ("Controller", b.host->GetCaption());
    BuildFourKindsProject(b.world);
    b.Show();
    EXPECT_EQ(1, b.host->IsControlEnabled(IDC_CTRL_MATERIAL));
    EXPECT_EQ(1, b.tree.IsTreeEnabled());
    // Only the bar loses its project here; the document keeps its own. The bar must therefore go
    // back to the empty state by itself, disabling what the Show above had enabled.
    b.bar.SetProject(nullptr);
    EXPECT_EQ("Untitled [-1/1]\n", b.Tree());
    EXPECT_EQ(0, b.host->IsControlEnabled(IDC_CTRL_CUT));
}

// Row i shows materials[count - 1 - i], so materials[1] is expected at row count - 2. With five
// materials that is row 3.
TEST(CtrlBar, MaterialsListedInReverseWithTheSettingsChoiceSelected) {
    BarWorld b;
    std::vector<CMaterialLib*> materials;
    b.world.info.GetMaterialsWithCutParam(materials, nullptr);
    // At least three are needed: with two, count - 2 would be 0, the same row that an unknown name
    // falls back to, and the two cases could not be told apart.
    ASSERT_GE(materials.size(), 3u);
    const int count = static_cast<int>(materials.size());
    AppContext().Settings().Name = materials[1]->GetName();
    b.bar.RefreshMaterials();
    ASSERT_EQ(count, b.host->GetCount(IDC_CTRL_MATERIAL));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(materials[static_cast<size_t>(count - 1 - i)]->GetName(),
                  b.host->GetItemText(IDC_CTRL_MATERIAL, i));
    EXPECT_EQ(count - 2, b.host->GetCurSel(IDC_CTRL_MATERIAL));
    AppContext().Settings().Name = "No such material";
    b.bar.RefreshMaterials();
    EXPECT_EQ(0, b.host->GetCurSel(IDC_CTRL_MATERIAL));

    // Choosing one stores it in the settings and gives it to the document.
    BuildFourKindsProject(b.world);
    b.Show();
    // The last row is the first material of the library list, as the rows run backwards.
    b.host->Select(IDC_CTRL_MATERIAL, count - 1);
    EXPECT_EQ(materials[0]->GetName(), AppContext().Settings().Name);
    EXPECT_EQ(materials[0]->GetName(), b.world.doc.GetProject()->GetModel()->m_materialName);
}

TEST(CtrlBar, TabsFollowTheSurfaceCountAndForwardTheSide) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    // Set before Show so that the bar reads side 2 when it builds its tabs. Sides count from 1 and
    // tabs from 0, so side 2 is tab 1.
    Part(b).m_currentSide = 2;
    b.Show();
    EXPECT_EQ(2, b.bar.GetTabCount());
    EXPECT_EQ(1, b.bar.GetCurTab());
    EXPECT_EQ(1, b.window.icons[IDC_CTRL_SURFACES].index);  // two surfaces
    // A click on the first tab makes side 1 current.
    const CBarRect tab = b.bar.TabRect(0);
    int left = 0, top = 0, right = 0, bottom = 0;
    // TabRect is relative to the tab control while HandleMouse gets host coordinates, so the
    // control's corner is added. The extra 3 pixels put the point inside the tab rather than on
    // its edge.
    b.host->GetControlRect(IDC_CTRL_TABS, &left, &top, &right, &bottom);
    b.bar.HandleMouse(MouseAction::LButtonDown, IDC_CTRL_TABS, left + tab.left + 3, top + tab.top + 3);
    EXPECT_EQ(1, Part(b).m_currentSide);
    EXPECT_EQ(0, b.bar.GetCurTab());
    EXPECT_EQ("Top Surface [1/3]", b.Tree().substr(0, b.Tree().find('\n')));

    // A rotary unit on the machine: no tabs.
    CMachineOption* option = b.world.info.GetCurrentOption();
    ASSERT_NE(nullptr, option);
    const int hadRotary = option->m_hasRotary;
    option->m_hasRotary = 1;
    // The part still has two surfaces, so it is the machine option alone that takes the tabs away.
    // The bar needs another Show to take notice of it.
    b.Show();
    EXPECT_EQ(0, b.bar.GetTabCount());
    option->m_hasRotary = hadRotary;
}

// The expected cylinder icon, 7, is the number BuildRotaryProject puts in m_currentSide. The host
// refuses a click on the hidden button with 0, so the second attempt calls HandleCommand directly
// to get past that check.
TEST(CtrlBar, RotaryModelShowsTheCylinderInPlaceOfTheSurfacesButton) {
    BarWorld b;
    BuildRotaryProject(b.world);
    b.Show();
    EXPECT_EQ(0, b.host->IsControlVisible(IDC_CTRL_SURFACES));
    EXPECT_EQ(1, b.host->IsControlVisible(IDC_CTRL_ROTARY));
    EXPECT_EQ(7, b.window.icons[IDC_CTRL_ROTARY].index);
    EXPECT_EQ(0, b.host->Click(IDC_CTRL_SURFACES));
    // A click that comes anyway only releases the button: no picker opens.
    b.bar.HandleCommand(IDC_CTRL_SURFACES, BN_CLICKED);
    // In pushes a positive id is a button pressed in and a negative one a button released. One
    // negative entry means that the button was never drawn as pressed.
    EXPECT_EQ(std::vector<int>{-IDC_CTRL_SURFACES}, b.window.pushes);
}

TEST(CtrlBar, SurfacesButtonOpensThePickerUnderItself) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    b.Show();
    // The script has to be queued before the click, because the picker is modal and Click doesn't
    // come back until it has ended. The expected origin is the left and bottom of the rectangle
    // {100, 200, 130, 227} that BarWorld's owner reports for a control.
    DefaultHeadlessBackend().QueueDialogScript([](CHeadlessHost& host) {
        int x = 0, y = 0;
        host.GetWindowOrigin(&x, &y);
        EXPECT_EQ(100, x);
        EXPECT_EQ(227, y);
        // Cells are 24 pixels apart starting at 1, so y = 60 falls in the third one, 49 to 72.
        // That is cell index 2, which is also the icon expected on the button afterwards.
        host.Dialog().HandleMouse(MouseAction::LButtonUp, 1208, 12, 60);  // four surfaces
    });
    b.host->Click(IDC_CTRL_SURFACES);
    EXPECT_EQ((std::vector<int>{IDC_CTRL_SURFACES, -IDC_CTRL_SURFACES}), b.window.pushes);
    EXPECT_EQ(2, b.bar.SurfaceIcon());
    EXPECT_EQ(4, Part(b).m_surfaceCount);
    EXPECT_EQ(4, b.bar.GetTabCount());  // the document gave the bar its project again
}

TEST(CtrlBar, SelectionAndDoubleClicksGoToTheDocument) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    b.Show();
    CCutProc* drilling = Process(b, "Drilling");
    const auto& items = b.bar.ProcItems();
    // The part has four processes, but the finishing is cut from side 2, so side 1 lists
    // surfacing, roughing and drilling, in that order.
    ASSERT_EQ(3u, items.size());
    const CProcItem& drill = *items[2];
    ASSERT_EQ(drilling, drill.process);
    // A drilling has no path type child, in step with the command map, which disables
    // ID_SET_PATH_TYPE for it.
    EXPECT_EQ(0, drill.pathTypeItem);
    // Selecting the tool child makes its process current; a double click opens the tool dialog.
    b.tree.DoubleClick(drill.toolItem);
    EXPECT_EQ(drilling, Part(b).GetCurrentProcess());
    EXPECT_EQ(std::vector<int>{ID_SET_TOOL}, b.posted);
    struct Case {
        HTREEITEM item;
        int command;
    } cases[] = {
        {items[0]->surfaceItem, ID_SET_CUTTING_SURFACE},
        {items[0]->areaItem, ID_SET_CUTTING_AREA},
        {items[1]->pathTypeItem, ID_SET_PATH_TYPE},
        {items[1]->paramsItem, ID_SET_CUTTING_PARAMETERS},
        {items[1]->processItem, 0},
        {b.bar.RootItem(), 0},
    };
    // Command 0 stands for an item whose double click posts nothing. The root has to stay the last
    // case, since the check after the loop relies on it having cleared the current process.
    for (const Case& c : cases) {
        b.posted.clear();
        b.tree.DoubleClick(c.item);
        EXPECT_EQ(c.command ? std::vector<int>{c.command} : std::vector<int>{}, b.posted) << c.command;
    }
    // The root clears the selection.
    EXPECT_EQ(nullptr, Part(b).GetCurrentProcess());
    // The buttons post their commands as the menu does.
    b.posted.clear();
    // Both commands are posted although no process is current by now: the bar passes them on, and
    // the owner here merely records them without running anything.
    b.host->Click(IDC_CTRL_NEW_PROCESS);
    b.host->Click(IDC_CTRL_CUT);
    EXPECT_EQ((std::vector<int>{ID_SET_NEW_PROCESS, ID_FILE_CUT}), b.posted);
}

TEST(CtrlBar, RenameRefusalsAndSuccess) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    b.Show();
    const HTREEITEM roughing = b.tree.FindItem("Roughing");
    // Children and the root are not renamed.
    EXPECT_EQ(0, b.tree.BeginEdit(b.bar.ProcItems()[1]->toolItem));
    EXPECT_EQ(0, b.tree.BeginEdit(b.bar.RootItem()));
    // The refused texts come first and leave the name alone, so each case starts from "Roughing".
    // The accepted one has to be last, because the Esc check below expects "Roughing 2". An empty
    // text is refused without a message.
    struct Case {
        std::string text;
        unsigned message;  // 0: none
        std::string name;
    } cases[] = {
        {"", 0, "Roughing"},
        {"Finishing", 3024, "Roughing"},  // a name of side 2
        {"Rough?ing", 3010, "Roughing"},
        {"Rough/1", 3010, "Roughing"},
        {"Roughing 2", 0, "Roughing 2"},
    };
    for (const Case& c : cases) {
        // A new sink for each case keeps the ids of one refusal out of the next comparison.
        RecordingMessageSink sink;
        b.world.doc.SetModifiedFlag(0);
        ASSERT_EQ(1, b.tree.BeginEdit(roughing));
        EXPECT_EQ(1, b.bar.IsEditingLabel());
        // Twenty is more than the eight letters of "Roughing", so the field is empty before the
        // text is typed; the surplus presses do nothing.
        for (size_t i = 0; i < 20; ++i)
            b.tree.PressKey(TVK_BACK);
        b.tree.TypeText(c.text);
        b.tree.PressKey(VK_RETURN);
        EXPECT_EQ(0, b.bar.IsEditingLabel());
        EXPECT_EQ(c.message ? std::vector<unsigned>{c.message} : std::vector<unsigned>{}, sink.Ids())
            << c.text;
        EXPECT_EQ(c.name, b.tree.GetItemText(roughing));
        EXPECT_EQ(c.name, Part(b).GetProcesses()->GetAt(1)->m_name);
        // Only an accepted name may mark the document, hence the flag is cleared before each case.
        EXPECT_EQ(c.name == "Roughing" ? 0 : 1, b.world.doc.IsModified()) << c.text;
    }
    // Esc ends the edit and keeps the old name.
    ASSERT_EQ(1, b.tree.BeginEdit(roughing));
    b.tree.TypeText("X");
    b.tree.PressKey(VK_ESCAPE);
    EXPECT_EQ("Roughing 2", b.tree.GetItemText(roughing));
    EXPECT_EQ(0, b.tree.IsEditing());
}

TEST(CtrlBar, DeleteWhileEditingEditsTheTextThenDeletesTheProcess) {
    BarWorld b;
    BuildFourKindsProject(b.world);
    b.Show();
    const HTREEITEM drilling = b.tree.FindItem("Drilling");
    // The click makes the drilling current, which both the name check through GetCurrentProcess
    // and the delete command below depend on.
    b.tree.Click(drilling);
    ASSERT_EQ(1, b.tree.BeginEdit(drilling));
    b.tree.PressKey(TVK_DELETE);
    EXPECT_EQ("Drillin", b.tree.EditText());
    EXPECT_TRUE(b.tree.frameKeys.empty());  // the frame's Del never saw it
    b.tree.PressKey(VK_RETURN);
    EXPECT_EQ("Drillin", Part(b).GetCurrentProcess()->m_name);
    // Afterwards Del reaches the frame, whose accelerator deletes the process.
    b.tree.PressKey(TVK_DELETE);
    ASSERT_EQ(std::vector<int>{TVK_DELETE}, b.tree.frameKeys);
    // The fake frame only records the key, so the command that the accelerator would send is given
    // to the document by hand. It removes one of the four processes.
    EXPECT_EQ(1, b.world.doc.OnCommand(ID_EDIT_DELETE));
    EXPECT_EQ(3, Part(b).GetProcesses()->GetSize());
    EXPECT_EQ(nullptr, Process(b, "Drillin"));
    EXPECT_EQ(1, b.world.doc.IsModified());
}

// Growing by 40 and 100 shifts the Cut button down by 100 with its size unchanged, while tabs and
// tree keep their top left corner and stretch by both amounts.
TEST(CtrlBar, ResizeKeepsTheBottomRowsAtTheirDistance) {
    BarWorld b;
    const CBarRect cut = b.bar.AnchoredRect(IDC_CTRL_CUT);
    const CBarRect tab = b.bar.AnchoredRect(IDC_CTRL_TABS);
    const CBarRect tree = b.bar.TreeRect();
    ASSERT_EQ(0, cut.IsEmpty());
    b.bar.OnSize(b.bar.m_minWidth + 40, b.bar.m_minHeight + 100);
    // The map holds the last place given to each control. A control that was not moved would give
    // a default rectangle here and fail the comparison.
    const CBarRect cut2 = b.window.moved[IDC_CTRL_CUT];
    EXPECT_EQ((CBarRect{cut.left, cut.top + 100, cut.right, cut.bottom + 100}), cut2);
    EXPECT_EQ((CBarRect{tab.left, tab.top, tab.right + 40, tab.bottom + 100}), b.window.moved[IDC_CTRL_TABS]);
    const CBarRect tree2 = b.window.moved[IDC_CTRL_TREE];
    EXPECT_EQ((CBarRect{tree.left, tree.top, tree.right + 40, tree.bottom + 100}), tree2);
    // The material list does not move.
    EXPECT_EQ(0u, b.window.moved.count(IDC_CTRL_MATERIAL));
    // Back to the template's size: back to the recorded places.
    b.bar.OnSize(b.bar.m_minWidth, b.bar.m_minHeight);
    EXPECT_EQ(cut, b.window.moved[IDC_CTRL_CUT]);
}

}  // namespace
