// The command map: the enable rules over the states a document can be in,
// the refreshes each kind of result brings, Cut and Preview Cutting, the
// library commands and the Controller-bar notifications.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "app/doc/DocCommands.h"
#include "app/doc/DocTestSupport.h"
#include "libraries/MaterialLib.h"
#include "project/CutProc.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/Project.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Steps = std::vector<std::string>;

// Takes the current part, not the first one, so the result changes after OnSelectPart. A project
// has to be open.
CDivPart& Part(CKV4Doc& doc) {
    return *doc.GetProject()->GetModel()->GetCurrentPart();
}

// Left out of the preview: files of the simulator left in the folder.
int PreviewFilesIn(const std::string& folder) {
    // rfind with position 0 can match at the very start only, which makes it a prefix test. The
    // two prefixes exclude each other, the search goes into subfolders, and a folder that doesn't
    // exist makes the iterator throw.
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().rfind("kv4-preview-", 0) == 0 ||
            entry.path().filename().string().rfind("preview-", 0) == 0)
            ++count;
    return count;
}

// Every state is recorded as a column of digits first and compared by rows at the end, so a
// failure shows one command's behaviour in all seven states at once.
TEST(DocCommands, EnableRulesOverTheDocumentStates) {
    // One row per command, one column per state: no project, a project
    // without processes, a selected process, a selected drilling process,
    // a process on a model in rotary mode, a hand-over document, and no
    // project on a machine option with a tool changer.
    struct Row {
        unsigned id;
        // One digit per state in the order given here. ID_SET_PATH_TYPE with "0010100" is enabled
        // for a selected process and in rotary mode, but not for a drilling.
        const char* states;  // none project process drilling rotary handover changer
    };
    const Row golden[] = {
        {ID_FILE_REIMPORT, "0111100"},
        {ID_FILE_SAVE, "0111110"},
        {ID_FILE_SAVE_AS, "0111110"},
        {ID_FILE_CUT, "0011100"},
        {ID_FILE_PREVIEW_CUTTING, "0011000"},
        {ID_FILE_SELECT_MACHINE, "1111111"},
        {ID_EDIT_DUPLICATE, "0011100"},
        {ID_EDIT_DELETE, "0011100"},
        {ID_SET_MODEL, "0111110"},
        {ID_SET_MODELING_FORM, "0111110"},
        {ID_SET_NEW_PROCESS, "0111110"},
        {ID_SET_CUTTING_SURFACE, "0011100"},
        {ID_SET_CUTTING_AREA, "0011100"},
        {ID_SET_TOOL, "0011100"},
        {ID_SET_PATH_TYPE, "0010100"},
        {ID_SET_CUTTING_PARAMETERS, "0011100"},
        {ID_SET_CREATE_TOOL_PATH, "0011100"},
        {ID_SET_CUTTING_POSITION, "0011100"},
        {ID_OPTIONS_MATERIAL, "1111111"},
        {ID_OPTIONS_TOOL, "1111111"},
        {ID_OPTIONS_CUT_PARAMS, "1111111"},
        {ID_OPTIONS_MAGAZINE, "0000001"},
        {ID_CTRL_OUTPUT_PROCESS, "0011100"},
        {ID_CTRL_MOVE_UP, "0011100"},
        {ID_CTRL_MOVE_DOWN, "0011100"},
        {ID_CTRL_SURFACE_COUNT, "0111110"},
        {ID_EDIT_UNDO, "0000000"},
        {ID_EDIT_REDO, "0000000"},
        {ID_EDIT_COPY, "0000000"},
        {ID_EDIT_PASTE, "0000000"},
        {ID_RESERVED_RESUME_CUT, "0000000"},
        {ID_RESERVED_DELETE_PROJECT, "0000000"},
        {ID_RESERVED_SAVE_TEMPLATE, "0000000"},
        {ID_RESERVED_APPROACH, "0000000"},
        {ID_RESERVED_JIG, "0000000"},
    };
    std::size_t count = 0;
    const tagDOCCOMMAND* map = DocCommandMap(&count);
    // Has to be fatal: the loop below runs to the map's count and would read past the end of
    // golden if the map had more commands. Rows must also keep the order of the map.
    ASSERT_EQ(std::size(golden), count) << "a command without a row";
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(golden[i].id, map[i].id) << "row " << i;

    std::string columns[7];
    auto take = [&](int column, const CKV4Doc& doc) {
        // The result 0 or 1 becomes the digit '0' or '1'. An id the map doesn't know gives -1 and
        // so the character '/', which matches no row.
        for (const Row& row : golden)
            columns[column] += static_cast<char>('0' + doc.IsCommandEnabled(row.id));
    };
    RecordingMessageSink sink;
    {
        // The states build on one another and are not taken in column order; the first argument of
        // take says where each belongs. Every field set for one state is put back before the next,
        // or the tool changer and the rotary mode would leak into later columns.
        DocWorld d;
        take(0, d.doc);
        d.info.GetCurrentOption()->m_hasAtc = 1;
        take(6, d.doc);
        d.info.GetCurrentOption()->m_hasAtc = 0;
        ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("box.stl")));
        take(1, d.doc);
        d.OpenBoxWithProcess();
        take(2, d.doc);
        d.doc.GetProject()->GetModel()->m_rotaryMode = 1;
        take(4, d.doc);
        d.doc.GetProject()->GetModel()->m_rotaryMode = 0;
        CCutProc* drill = d.AddProcess(Part(d.doc), PROC_DRILLING, "Drilling", "3mm Drill");
        // Selecting is a step of its own, because the column is about the current process and not
        // about which processes the part holds.
        ASSERT_EQ(1, d.doc.GetProject()->SelectProcess(drill));
        take(3, d.doc);
    }
    {
        // A world of its own, so that nothing from the box project can influence the hand-over
        // column.
        DocWorld d;
        ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteTetrahedron("$TEMP$.V3D")));
        take(5, d.doc);
    }
    const char* names[7] = {"none", "project", "process", "drilling", "rotary", "handover", "changer"};
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        std::string row;
        // Turns columns into rows: character i of each of the seven strings belongs to command i.
        for (const std::string& column : columns)
            row += column[i];
        EXPECT_EQ(golden[i].states, row)
            << "command " << golden[i].id << " (columns: " << names[0] << " .. " << names[6] << ")";
    }
}

TEST(DocCommands, UnknownAndDisabledCommandsDoNothing) {
    DocWorld d;
    // -1 tells an id outside the map from a disabled command, which gives 0. OnCommand likewise
    // returns 0 for an id it doesn't route and 1 for one it does, even when the command is
    // disabled and nothing runs.
    EXPECT_EQ(-1, d.doc.IsCommandEnabled(57601));  // File Open belongs to the application
    EXPECT_EQ(0, d.doc.OnCommand(57601));
    // Routed, but without a project nothing runs (no prompt, no refresh).
    EXPECT_EQ(1, d.doc.OnCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(1, d.doc.OnCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(d.prompt.asked.empty());
    EXPECT_TRUE(d.frame.steps.empty());
}

TEST(DocCommands, ProjectCommandsRefreshOnlyAfterAChange) {
    DocWorld d;
    RecordingMessageSink sink;
    d.OpenBoxWithProcess();
    // Opening and adding a process may leave the flag set, so it is cleared to make the later
    // checks speak for the commands alone.
    d.doc.SetModifiedFlag(0);

    // Dialogs answer Cancel without a script: nothing changed, nothing refreshed.
    for (unsigned id : {ID_SET_MODEL, ID_SET_MODELING_FORM, ID_SET_NEW_PROCESS, ID_SET_TOOL,
                        ID_SET_CUTTING_PARAMETERS, ID_SET_CUTTING_POSITION})
        EXPECT_EQ(1, d.doc.OnCommand(id)) << id;
    EXPECT_EQ(Steps{}, d.frame.steps);
    EXPECT_EQ(0, d.doc.IsModified());

    // Create Tool Path refreshes and marks the document whatever happened.
    d.doc.OnCommand(ID_SET_CREATE_TOOL_PATH);
    // "view0" is a RefreshView call with full = 0. No "bar" step comes with it.
    EXPECT_EQ((Steps{"view0"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());

    d.doc.SetModifiedFlag(0);
    d.frame.steps.clear();
    d.doc.OnCommand(ID_EDIT_DUPLICATE);
    // The copy adds a process, so the bar is refreshed as well as the view.
    EXPECT_EQ((Steps{"bar", "view0"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());
    EXPECT_EQ(2, Part(d.doc).GetProcesses()->GetSize());

    d.doc.SetModifiedFlag(0);
    d.frame.steps.clear();
    d.doc.OnCommand(ID_CTRL_OUTPUT_PROCESS);
    // Here the bar is refreshed and the view is left alone, yet the document still counts as
    // modified.
    EXPECT_EQ((Steps{"bar"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());
}

// The process is selected, so the command is enabled and gets as far as the check for a printer
// driver. It ends there with one message and no refresh.
TEST(DocCommands, CutNeedsAMachinePrinter) {
    DocWorld d;
    d.OpenBoxWithProcess();
    d.w.context.Settings().Driver.clear();
    RecordingMessageSink sink;
    d.doc.OnCommand(ID_FILE_CUT);
    EXPECT_EQ(std::vector<unsigned>{3006u}, sink.Ids());
    EXPECT_EQ(Steps{}, d.frame.steps);
}

TEST(DocCommands, PreviewCutting) {
    TempDir tmp;
    // Sends temporary files to a folder of this test, so PreviewFilesIn counts nothing from
    // elsewhere. The folder is declared first and therefore outlives this setting.
    ScopedEnv tmpdir("TMPDIR", tmp.Path());
    DocWorld d;
    d.OpenBoxWithProcess();
    std::vector<std::pair<std::string, std::string>> launched;
    int launchResult = 1;
    // The launcher records its arguments and answers with launchResult, which it holds by
    // reference, so each case below can choose the outcome by assigning the variable.
    SimulatorLauncher previous =
        SetSimulatorLauncher([&](const std::string& program, const std::string& file) {
            launched.emplace_back(program, file);
            return launchResult;
        });

    // No simulator installed.
    {
        RecordingMessageSink sink;
        d.doc.OnCommand(ID_FILE_PREVIEW_CUTTING);
        EXPECT_EQ(std::vector<unsigned>{3005u}, sink.Ids());
        EXPECT_EQ(Steps{}, d.frame.steps);
    }
    d.app.simulatorPath = "/opt/simulator/bin/sim";

    // The part asks for the cutting position first; Cancel fails the
    // output, and the file made for it goes.
    {
        RecordingMessageSink sink;
        d.doc.OnCommand(ID_FILE_PREVIEW_CUTTING);
        EXPECT_TRUE(launched.empty());
        EXPECT_EQ(0, PreviewFilesIn(tmp.Path()));
        EXPECT_EQ(Steps{}, d.frame.steps);
    }

    // With the position already set the output no longer asks for it, and the cases below get as
    // far as the launcher.
    Part(d.doc).m_cutPositionSet = 1;
    struct Case {
        int launchResult;
        std::vector<unsigned> messages;
        // 1 for some file left, 0 for none; the comparison below reduces the count to that. The
        // first case leaves a file that the test doesn't remove, so the second passes only if that
        // file has gone too.
        int filesLeft;
    };
    const Case cases[] = {
        {1, {}, 1},             // started: the simulator reads the file
        {-ENOMEM, {3000u}, 0},  // no memory to start it
        {0, {3005u}, 0},        // any other failure
        {-ENOENT, {3005u}, 0},
    };
    for (const Case& c : cases) {
        launched.clear();
        d.frame.steps.clear();
        launchResult = c.launchResult;
        RecordingMessageSink sink;
        d.doc.OnCommand(ID_FILE_PREVIEW_CUTTING);
        ASSERT_EQ(1u, launched.size()) << c.launchResult;
        EXPECT_EQ("/opt/simulator/bin/sim", launched[0].first);
        // Position 0 means that the file's path begins with the temporary folder.
        EXPECT_EQ(0u, launched[0].second.rfind(tmp.Path() + "/", 0)) << launched[0].second;
        EXPECT_EQ(c.messages, sink.Ids()) << c.launchResult;
        EXPECT_EQ(c.filesLeft, PreviewFilesIn(tmp.Path()) > 0 ? 1 : 0) << c.launchResult;
        // The view is refreshed once the output was made, whether or not the simulator started.
        EXPECT_EQ(Steps{"view0"}, d.frame.steps) << c.launchResult;
    }
    // The launcher refers to local variables of this test, so it must not stay installed after
    // they are gone.
    SetSimulatorLauncher(previous);
}

TEST(DocCommands, ControllerChoicesMarkOnlyProjectChanges) {
    DocWorld d;
    RecordingMessageSink sink;
    ASSERT_EQ(1, d.doc.OpenDocumentFile(d.WriteBox("box.stl")));
    CModel* model = d.doc.GetProject()->GetModel();
    // The box is 40 x 30 x 10, so a part size of 20 x 30 x 10 divides it into two along x and
    // gives OnSelectPart(1) a part to choose.
    model->m_partSize = CVector(20, 30, 10);
    ASSERT_EQ(1, model->Divide());
    d.doc.SetModifiedFlag(0);
    d.frame.steps.clear();

    EXPECT_EQ(1, d.doc.OnSelectPart(1));
    EXPECT_EQ((Steps{"bar", "view1"}), d.frame.steps);
    // Which part or side is shown is a choice of view, not a change to the project, so both
    // refresh without marking the document. The surface count and the material below do mark it.
    EXPECT_EQ(0, d.doc.IsModified());

    d.frame.steps.clear();
    d.doc.OnSetCurrentSide(2);
    EXPECT_EQ((Steps{"bar", "view0"}), d.frame.steps);
    EXPECT_EQ(0, d.doc.IsModified());

    d.frame.steps.clear();
    EXPECT_EQ(1, d.doc.OnSetSurfaceCount(2));
    EXPECT_EQ((Steps{"bar", "view0"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());

    d.doc.SetModifiedFlag(0);
    d.frame.steps.clear();
    EXPECT_EQ(1, d.doc.OnSetMaterial("Chemical Wood"));
    EXPECT_EQ((Steps{"bar", "view0"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());

    // The same material again changes nothing.
    d.doc.SetModifiedFlag(0);
    d.frame.steps.clear();
    // The return value is 1 here as well; only the missing refresh and the clear flag show that
    // nothing changed.
    EXPECT_EQ(1, d.doc.OnSetMaterial("Chemical Wood"));
    EXPECT_EQ(Steps{}, d.frame.steps);
    EXPECT_EQ(0, d.doc.IsModified());
}

TEST(DocCommands, LibraryCommandsRefreshOnlyWhenTheDialogChangedSomething) {
    DocWorld d;
    RecordingMessageSink sink;
    d.OpenBoxWithProcess();
    d.doc.SetModifiedFlag(0);

    d.info.result = 0;  // cancelled
    // The magazine command is left out because the map disables it on a machine option without a
    // tool changer.
    for (unsigned id : {ID_OPTIONS_MATERIAL, ID_OPTIONS_TOOL, ID_OPTIONS_CUT_PARAMS})
        d.doc.OnCommand(id);
    EXPECT_EQ((std::vector<std::string>{"material", "tool", "cutparams"}), d.info.calls);
    EXPECT_EQ(Steps{}, d.frame.steps);

    // Changed libraries that leave the project as it was: the material list only.
    d.info.result = 1;
    d.doc.OnCommand(ID_OPTIONS_TOOL);
    EXPECT_EQ(Steps{"materials"}, d.frame.steps);
    EXPECT_EQ(0, d.doc.IsModified());

    // The project's material removed from the library: the project follows.
    d.frame.steps.clear();
    // A copy, not a reference: the command replaces the model's material name, while the action
    // and the last check still need the old one.
    const std::string material = d.doc.GetProject()->GetModel()->m_materialName;
    d.info.action = [&](ScriptedMachineInfo& info) {
        CMaterialLibArray& materials = info.GetMaterials();
        for (int i = 0; i < materials.GetSize(); ++i)
            if (materials[i]->GetName() == material) {
                // The unique_ptr takes over the material and deletes it at the end of this block,
                // after RemoveAt has taken the pointer out of the array. The loop must stop there,
                // since the remaining indexes have shifted.
                std::unique_ptr<CMaterialLib> removed(materials[i]);
                materials.RemoveAt(i);
                break;
            }
    };
    d.doc.OnCommand(ID_OPTIONS_MATERIAL);
    EXPECT_EQ((Steps{"materials", "bar", "view0"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());
    EXPECT_NE(material, d.doc.GetProject()->GetModel()->m_materialName);
}

TEST(DocCommands, SelectMachineTellsWhetherProcessesWouldBeLost) {
    DocWorld d;
    RecordingMessageSink sink;
    d.doc.OnCommand(ID_FILE_SELECT_MACHINE);
    // The field starts at -1, so 0 proves that the document passed its answer on before the dialog
    // was asked.
    EXPECT_EQ(0, d.info.processesExistSeen);

    d.OpenBoxWithProcess();
    d.doc.SetModifiedFlag(0);
    d.doc.OnCommand(ID_FILE_SELECT_MACHINE);
    EXPECT_EQ(1, d.info.processesExistSeen);
    EXPECT_EQ(Steps{}, d.frame.steps);  // cancelled

    d.info.result = 1;
    // The fixture library is loaded for machine 121, so 122 is a real switch. It refreshes the
    // material list, the bar and the full view, and the project takes over the new machine's id.
    d.info.selectMachineId = 122;
    d.doc.OnCommand(ID_FILE_SELECT_MACHINE);
    EXPECT_EQ((Steps{"materials", "bar", "view1"}), d.frame.steps);
    EXPECT_EQ(1, d.doc.IsModified());
    EXPECT_EQ(122, d.doc.GetProject()->m_machineId);
}

}  // namespace
