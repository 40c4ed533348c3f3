// The application's start-up and shut-down, run headless against temporary
// settings and data folders with a recording host.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "app/shell/AppShell.h"
#include "app/shell/IAppHost.h"
#include "app/shell/ShellFixture.h"
#include "ui/FilePrompt.h"
#include "libraries/MachineInfo.h"
#include "platform/Profile.h"
#include "platform/Trace.h"
#include "support/FakePrinterSystem.h"
#include "support/RecordingMessageSink.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct RecordingHost : IAppHost {
    // Calls are kept as text with their arguments, so one comparison checks the order, the values
    // and the absence of further calls.
    std::vector<std::string> calls;
    int failCreate = 0;

    void EnableSplashScreen(int enable) override { calls.push_back("splash " + std::to_string(enable)); }
    int CreateMainWindow(int showCommand) override {
        calls.push_back("create " + std::to_string(showCommand));
        return failCreate ? 0 : 1;
    }
    // The path is recorded even when it is empty, so a start without a document still leaves the
    // entry "open " in the list.
    int OpenStartDocument(const std::string& path) override {
        calls.push_back("open " + path);
        return 1;
    }
    void ShowMainWindow() override { calls.push_back("show"); }
    void PostCommand(int command) override { calls.push_back("post " + std::to_string(command)); }
    void AcceptDroppedFiles() override { calls.push_back("drop"); }
    void RefreshControllerMaterials() override { calls.push_back("materials"); }
};

struct TraceLines : ITraceSink {
    std::vector<std::string> lines;
    ITraceSink* previous;
    // Members are built in the order of their declaration, so lines already exists when the sink
    // is installed and can receive text at once.
    TraceLines() : previous(SetTraceSink(this)) {}
    ~TraceLines() override { SetTraceSink(previous); }
    // The text is copied as it comes, with its line end, which is why the expected lines finish in
    // \n.
    void Write(const char* text) override { lines.emplace_back(text); }
};

// Empty settings and data folders, a profile and a context of its own.
class ShellTest : public ShellFixture {
protected:
    // The tests seed and read back the profile at this path, below the temporary folder, so a run
    // starts from what a test put there.
    std::string ProfilePath() const { return dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini"; }
    std::string LibFile(const std::string& name) const {
        return dir.File("data") + "/Veltor KS Corporation/Carvenna 4/Lib/" + name;
    }
    // One whole run: start-up and, when it succeeded, shut-down at once.
    int Run(RecordingHost& host, const std::vector<std::string>& args = {}) {
        // Each run gets a new shell but shares the fixture's context, so what one run leaves in
        // the context is seen by the next.
        CAppShell shell(context);
        const int started = shell.InitInstance(host, args, dir.File("bin/kv4"));
        // The exit is called after a failed start as well. The test with the unreadable machine
        // file depends on this to show that such an exit leaves the profile alone.
        shell.ExitInstance();
        return started;
    }
    CProfile Stored() const {
        // The profile is loaded from disk again, so the tests see what was really written and not
        // what the context still holds.
        CProfile stored(ProfilePath());
        stored.Load();
        return stored;
    }
};

TEST_F(ShellTest, AFirstStartRunsItsStepsInOrderAndStoresWhatTheExitWrites) {
    printers.AddPrinter("KRX-420", true);
    RecordingHost host;
    // The sinks have to be in place before Run, or the first steps would go unrecorded.
    TraceLines trace;
    RecordingMessageSink sink;
    ASSERT_EQ(1, Run(host));

    // The whole list is compared, so a step that is added, dropped or moved must be changed here
    // too. The exit adds no trace line.
    EXPECT_EQ(
        (std::vector<std::string>{"start-up: command line\n", "start-up: language\n", "start-up: profile\n",
                                  "start-up: data folder\n", "start-up: settings\n", "start-up: printer\n",
                                  "start-up: libraries\n", "start-up: material\n", "start-up: main window\n",
                                  "start-up: document\n", "start-up: show\n"}),
        trace.lines);
    // Without arguments the splash screen is enabled and the document path is empty. Dropped files
    // are accepted only after the window is shown.
    EXPECT_EQ((std::vector<std::string>{"splash 1", "create 1", "open ", "show", "drop", "materials"}),
              host.calls);
    EXPECT_EQ(0u, sink.Count());

    const CProfile stored = Stored();
    // Only the presence of the window entries is checked here, not their values.
    for (const char* entry : {"Left", "Top", "Right", "Bottom", "Maximize"})
        EXPECT_EQ(1, stored.HasEntry("Window", entry)) << entry;
    // The default queue became the machine printer and was remembered.
    EXPECT_EQ("KRX-420", stored.GetProfileString("Machine", "Driver"));
    EXPECT_EQ(context.Printer().GetProfileString(), stored.GetProfileString("Machine", "Printer"));
    // The comparison above would also hold for two empty texts; this rules that out.
    EXPECT_NE("", stored.GetProfileString("Machine", "Printer"));
    // The starter library's first material became the current one.
    EXPECT_EQ(1, stored.GetProfileInt("Material", "Type", 0));
    EXPECT_EQ("Styrenefoam", stored.GetProfileString("Material", "Name"));
    // The exit has released the machine data, so the context no longer points to any.
    EXPECT_EQ(nullptr, context.GetMachineInfo());
}

TEST_F(ShellTest, AFileOnTheCommandLineOpensWithoutSplashAndIsFittedAfterTheShow) {
    RecordingHost host;
    // Only the first argument is opened; the second leaves no trace in the calls. The posted
    // command must follow "show", since it works on the window once it is visible.
    ASSERT_EQ(1, Run(host, {"/models/part.stl", "ignored"}));
    EXPECT_EQ((std::vector<std::string>{"splash 0", "create 1", "open /models/part.stl", "show", "post 32810",
                                        "drop", "materials"}),
              host.calls);
}

TEST_F(ShellTest, StoredSettingsComeBackAndAMaterialWithoutCuttingParametersBecomesMaterialOne) {
    printers.AddPrinter("Other");
    printers.AddPrinter("KRX-420", true);
    {
        CProfile seed(ProfilePath());
        seed.WriteProfileInt("Window", "Maximize", 3);
        // This material has no cutting parameters, so the start replaces its name and type
        // together, giving "Styrenefoam" and 1 in place of 77.
        seed.WriteProfileString("Material", "Name", "Unobtainium");
        seed.WriteProfileInt("Material", "Type", 77);
        seed.WriteProfileString("Machine", "Driver", "Other");
        // No run has happened yet in this test, so the folder for the profile is made by hand
        // before saving.
        fs::create_directories(dir.File("config") + "/Veltor KS Corporation");
        ASSERT_EQ(1, seed.Save());
    }
    RecordingHost host;
    ASSERT_EQ(1, Run(host));
    // The stored Maximize value is passed on as the show command. It is 3 here, against 1 on a
    // first start.
    EXPECT_EQ("create 3", host.calls[1]);
    const CProfile stored = Stored();
    EXPECT_EQ(1, stored.GetProfileInt("Material", "Type", 0));
    EXPECT_EQ("Styrenefoam", stored.GetProfileString("Material", "Name"));
    // The default queue is KRX-420, so finding "Other" shows that a stored driver is preferred to
    // the default.
    EXPECT_EQ("Other", stored.GetProfileString("Machine", "Driver"));
    EXPECT_EQ(3, stored.GetProfileInt("Window", "Maximize", 0));
}

TEST_F(ShellTest, ThePrinterOfTheProfileComesBackWholeAndAShortTextFallsBackToTheDefault) {
    printers.AddPrinter("Plotter");
    printers.AddPrinter("KRX-420", true);
    // An empty expected text means that the default queue is taken. The first row also has a comma
    // inside its third part, so only the first two commas may separate. The last row has three
    // parts but names a queue that does not exist.
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"drv,Plotter,usb://x,y", "drv,Plotter,usb://x,y"},
        {"drv,Plotter", ""},  // two parts: the default queue is taken
        {"drv,Gone,lpt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            fs::create_directories(dir.File("config") + "/Veltor KS Corporation");
            CProfile seed(ProfilePath());
            // The text is seeded again for each case, because the exit of the previous run stored
            // its own printer.
            seed.WriteProfileString("Machine", "Printer", c.stored);
            ASSERT_EQ(1, seed.Save());
        }
        // The context is shared by all the cases, so the printer chosen by the previous run must
        // be cleared before the profile can decide.
        context.Printer().Clear();
        RecordingHost host;
        ASSERT_EQ(1, Run(host));
        const std::string printer = Stored().GetProfileString("Machine", "Printer");
        // For the default queue only the name is compared. From the first comma, ",KRX-420," is 9
        // characters: seven for the name and two commas.
        if (*c.expected)
            EXPECT_EQ(c.expected, printer);
        else
            EXPECT_EQ(",KRX-420,", printer.substr(printer.find(','), 9));
    }
}

TEST_F(ShellTest, AnUnreadableMachineFileEndsTheStartAndLeavesTheProfileAsItWas) {
    // A good run comes first to write the profile whose text is compared at the end.
    RecordingHost first;
    ASSERT_EQ(1, Run(first));
    const std::string before = TempDir::Read(ProfilePath());
    // A folder where the machine file should be: no user can read it.
    fs::remove(LibFile("krx420.mcn"));
    // create_directory does not replace a file, so the machine file had to be removed first.
    fs::create_directory(LibFile("krx420.mcn"));

    RecordingHost host;
    RecordingMessageSink sink;
    EXPECT_EQ(0, Run(host));
    EXPECT_EQ(std::vector<unsigned>{3001}, sink.Ids());
    // The exit has run after the failed start too, and the text of the profile is still the same.
    EXPECT_EQ(before, TempDir::Read(ProfilePath()));
    // The start stops before the main window is created, so the splash call is the only one.
    EXPECT_EQ((std::vector<std::string>{"splash 1"}), host.calls);
}

TEST_F(ShellTest, TheOpenFilterLeavesOutOutsideTypesThatTheProgramReadsItself) {
    // An outside type is dropped as soon as one of its patterns is known, in either case.
    // "*.obj;*.Stl" goes because of *.stl, although *.obj is not a type of the program. Rhino and
    // Parasolid share no pattern and stay, in their given order.
    context.RhinoFileTypes() = {{"Rhino (*.3dm)", "*.3dm"},    {"Drawings (*.DXF)", "*.DXF"},
                                {"Meshes", "*.obj;*.Stl"},     {"IGES", "*.iges;*.igs"},
                                {"IGES, long name", "*.IGES"}, {"Parasolid (*.x_t)", "*.x_t"}};
    CAppShell shell(context);
    const std::string models =
        "DXF Files (*.dxf)|*.dxf|IGES Files (*.igs;*.iges)|*.igs;*.iges|STL Files (*.stl)|*.stl|"
        "Carvenna Ver.3.x Files (*.kvo)|*.kvo|";
    const std::string outside = "Rhino (*.3dm)|*.3dm|Parasolid (*.x_t)|*.x_t|";
    EXPECT_EQ("Project Files (*.kvs)|*.kvs|" + models + outside + "All Files (*.*)|*.*||",
              shell.GetOpenFilter(0));
    // With 1 the project files are left out; the rest of the filter is the same as with 0.
    EXPECT_EQ(models + outside + "All Files (*.*)|*.*||", shell.GetOpenFilter(1));
    // Both names of IGES files, in either case, are offered by the dialog.
    EXPECT_NE(std::string::npos,
              FilterToWildcard(shell.GetOpenFilter(1)).find("|*.igs;*.IGS;*.iges;*.IGES|"));
}

// Answers the open prompt with a file and records what it was asked.
struct ScriptedPrompt : IFilePrompt {
    tagFILEPROMPT asked;
    std::string answer;
    int filterIndex = 0;
    // This installs the prompt as the object is built. It is declared last so that the other
    // members are ready before a prompt can arrive.
    IFilePrompt* previous = SetFilePrompt(this);
    ~ScriptedPrompt() override { SetFilePrompt(previous); }
    int Prompt(tagFILEPROMPT& prompt) override {
        // The copy is taken before the answer is decided, so a cancelled prompt can be examined as
        // well.
        asked = prompt;
        if (answer.empty())
            return IDCANCEL;
        prompt.path = answer;
        prompt.filterIndex = filterIndex;
        return IDOK;
    }
};

TEST_F(ShellTest, FileOpenStartsWhereTheLastOpenEndedAndRemembersTypeAndFolder) {
    CAppShell shell(context);
    context.Settings().FileOpen = "/work/models";
    context.Settings().FilterIndex = 4;
    std::vector<std::string> opened;
    // This stands in for opening a document and reports success, which OnFileOpen passes back as
    // its own 1.
    auto open = [&](const std::string& path) {
        opened.push_back(path);
        return 1;
    };
    ScriptedPrompt prompt;
    EXPECT_EQ(0, shell.OnFileOpen(open));  // cancelled: nothing changes
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ("Open", prompt.asked.title);
    EXPECT_EQ(1, prompt.asked.open);
    EXPECT_EQ(1, prompt.asked.mustExist);
    EXPECT_EQ(4, prompt.asked.filterIndex);
    EXPECT_EQ("/work/models", prompt.asked.folder);
    EXPECT_EQ("kvs", prompt.asked.defaultExt);
    EXPECT_EQ(shell.GetOpenFilter(0), prompt.asked.filter);
    EXPECT_EQ(4, context.Settings().FilterIndex);

    prompt.answer = "/data/parts/gear.stl";
    // The type differs from the remembered 4, so the change of FilterIndex to 2 can only come from
    // the prompt.
    prompt.filterIndex = 2;
    EXPECT_EQ(1, shell.OnFileOpen(open));
    EXPECT_EQ(std::vector<std::string>{"/data/parts/gear.stl"}, opened);
    EXPECT_EQ(2, context.Settings().FilterIndex);
    // The folder is the path without its last part: "/data/parts/gear.stl" gives "/data/parts".
    // For "/gear.stl" the same cut leaves nothing to remember.
    EXPECT_EQ("/data/parts", context.Settings().FileOpen);
    // A file in the root folder keeps the remembered folder.
    prompt.answer = "/gear.stl";
    EXPECT_EQ(1, shell.OnFileOpen(open));
    EXPECT_EQ("/data/parts", context.Settings().FileOpen);
}

TEST(FilterToWildcard, DropsTheClosingBarsAndMatchesEitherCase) {
    // *.kvs gains its upper-case twin, while *.* has no letters and stays single.
    EXPECT_EQ("Project Files (*.kvs)|*.kvs;*.KVS|All Files (*.*)|*.*",
              FilterToWildcard("Project Files (*.kvs)|*.kvs|All Files (*.*)|*.*||"));
    // A mixed-case pattern keeps its spelling and gains only the upper-case form, so *.Stl does
    // not lead to *.stl. A single closing bar is dropped like a double one.
    EXPECT_EQ("Meshes|*.obj;*.OBJ;*.Stl;*.STL", FilterToWildcard("Meshes|*.obj;*.Stl|"));
    EXPECT_EQ("", FilterToWildcard("||"));
}

TEST_F(ShellTest, HelpOpensTheHtmlFileBesideTheProgramOrSays3012) {
    std::vector<std::vector<std::string>> launched;
    int launchResult = 1;
    CAppShell shell(context);
    // The launcher is replaced so that no viewer is started. It reads launchResult by reference,
    // which lets the test switch to failure further down.
    shell.SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return launchResult;
    });
    fs::create_directories(dir.File("bin"));
    const struct {
        const char* program;
        const char* help;
    } paths[] = {
        {"bin/kv4", "bin/kv4.html"}, {"bin/kv4.bin", "bin/kv4.html"}, {"bin.d/kv4", "bin.d/kv4.html"}};
    // Only an extension of the file name itself is replaced: "kv4.bin" becomes "kv4.html", while
    // the dot in the folder "bin.d" is left alone.
    for (const auto& p : paths) {
        context.Settings().Path = dir.File(p.program);
        EXPECT_EQ(dir.File(p.help), shell.GetHelpFilePath()) << p.program;
    }

    // The loop left Path at its last case, so it is set back to the program beside which the help
    // file will be written.
    context.Settings().Path = dir.File("bin/kv4");
    {
        RecordingMessageSink sink;
        EXPECT_EQ(0, shell.OnHelpContents());  // no help file
        EXPECT_EQ(std::vector<unsigned>{3012}, sink.Ids());
        // The missing file is noticed before the launcher is called, so nothing is launched.
        EXPECT_TRUE(launched.empty());
    }
    dir.Write("bin/kv4.html", "<html></html>");
    {
        RecordingMessageSink sink;
        EXPECT_EQ(1, shell.OnHelpContents());
        EXPECT_EQ(0u, sink.Count());
        ASSERT_EQ(1u, launched.size());
        EXPECT_EQ((std::vector<std::string>{"xdg-open", dir.File("bin/kv4.html")}), launched[0]);
    }
    launchResult = 0;  // no viewer on the desktop
    {
        RecordingMessageSink sink;
        // The file exists now, but a failed launch gives the same message as a missing file.
        EXPECT_EQ(0, shell.OnHelpContents());
        EXPECT_EQ(std::vector<unsigned>{3012}, sink.Ids());
    }
}

TEST_F(ShellTest, TheSimulatorIsFoundInTheMachineWideProfileBeforeTheUsers) {
    CAppShell shell(context);
    // The folders are created first, as neither profile has been written before in this test.
    auto write = [](const std::string& path, const char* value) {
        fs::create_directories(fs::path(path).parent_path());
        CProfile p(path);
        p.WriteProfileString("FOLDER", "Path", value);
        ASSERT_EQ(1, p.Save());
    };
    EXPECT_EQ("", shell.GetSimulatorPath());
    // The user's profile is written first and is found while it is alone; the machine-wide one
    // written next then takes its place.
    write(CAppShell::UserSimulatorProfilePath(), "/home/u/vkarvex");
    EXPECT_EQ(dir.File("config") + "/Veltor KS Corporation/Virtual KARVEX.ini",
              CAppShell::UserSimulatorProfilePath());
    EXPECT_EQ("/home/u/vkarvex", shell.GetSimulatorPath());
    write(CAppShell::MachineSimulatorProfilePath(), "/opt/vkarvex");
    EXPECT_EQ(dir.File("etc") + "/Veltor KS Corporation/Virtual KARVEX.ini",
              CAppShell::MachineSimulatorProfilePath());
    EXPECT_EQ("/opt/vkarvex", shell.GetSimulatorPath());
    // An empty machine-wide value still wins: it was read.
    write(CAppShell::MachineSimulatorProfilePath(), "");
    EXPECT_EQ("", shell.GetSimulatorPath());
}

}  // namespace
