#pragma once
// The application object's logic: start-up and shut-down in their fixed
// order, the command line, the open filter, the help file and the
// simulator's location. The wx application (CKV4App) owns one and gives it
// an IAppHost for the windows; everything here runs without a display.
//
// Start-up order: command line, language resources, profile, shared data
// folder, settings, printer, library manager, material, main window and
// document, first show. Each step writes a trace line ("start-up: <step>"),
// so a test can check the order.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/doc/DocFrame.h"
#include "libraries/SharedDataFolder.h"

class CAppContext;
class CMachineInfo;
class IAppHost;

enum : unsigned {
    IDS_HELP_NOT_FOUND = 3012,  // "Help file not found."
    IDS_FILTER_PROJECT = 120,
    IDS_FILTER_MODELS = 121,
    IDS_FILTER_OLD_VERSION = 122,
    IDS_ALL_FILES = 61442,
};

enum : int {
    ID_VIEW_FIT_TO_SCREEN = 32810,
    SW_SHOWNORMAL = 1,
    SW_SHOWMAXIMIZED = 3,
};

// Starts a program with an argument vector (argv[0] is looked up in PATH;
// no shell). 1 when it started.
using ProgramLauncher = std::function<int(const std::vector<std::string>& argv)>;

// The command line: at most one file to open (the first argument); the
// others are ignored.
struct CCommandLineInfo {
    std::string fileName;
    int ShowSplash() const { return fileName.empty() ? 1 : 0; }
};
CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// An open filter ("text|patterns|...||") in the form of the toolkit's file
// dialogs: no closing "|"s, and each pattern also in upper case, since the
// desktop's dialogs match names case-sensitively ("*.stl" -> "*.stl;*.STL").
std::string FilterToWildcard(const std::string& filter);

class CAppShell : public IDocApp {
public:
    static constexpr const char* kSimulatorName = "Virtual KARVEX";

    explicit CAppShell(CAppContext& context);
    ~CAppShell() override;
    CAppShell(const CAppShell&) = delete;
    CAppShell& operator=(const CAppShell&) = delete;

    // The start-up; 0 ends the program (ExitInstance must still run, as
    // it must after a successful start). args: the command line without
    // the program; programPath: the program's full path.
    int InitInstance(IAppHost& host, const std::vector<std::string>& args, const std::string& programPath);
    // Writes printer, settings and libraries (only what a start-up loaded
    // successfully) and deletes the library manager. The exit code, 0.
    int ExitInstance();

    // The file types of the open dialogs, as "text|patterns|...||".
    std::string GetOpenFilter(int withoutProjects) override;
    // ".kvs"
    const std::string& GetDefaultExtension() const { return m_defaultExtension; }

    // The simulator program: "Path" of group "FOLDER" of the machine-wide
    // simulator profile, else of the user's; empty when neither has it.
    std::string GetSimulatorPath() override;
    // The profiles read by GetSimulatorPath: "Virtual KARVEX.ini" beside
    // the program's machine-wide profile and beside the user's profile.
    static std::string MachineSimulatorProfilePath();
    static std::string UserSimulatorProfilePath();

    // The help file: the program's path with ".html" as its extension.
    std::string GetHelpFilePath() const;
    // Opens the help file with the desktop's viewer; message 3012 when the
    // file is missing or no viewer starts. 1 when opened.
    int OnHelpContents();

    // File > Open: the open prompt (the settings' folder and file type
    // first), then open with the chosen path; the settings keep the type
    // and the folder. 1 when a file was chosen.
    int OnFileOpen(const std::function<int(const std::string& path)>& open);

    // How programs are started (the desktop opener, the simulator).
    void SetLauncher(ProgramLauncher launcher) { m_launcher = std::move(launcher); }
    int Launch(const std::vector<std::string>& argv) const;

    CAppContext& Context() { return m_context; }
    CMachineInfo* GetMachineInfo() const { return m_machineInfo.get(); }
    const CCommandLineInfo& CommandLine() const { return m_commandLine; }

private:
    int StartLibraries();
    int CheckMaterial();

    CAppContext& m_context;
    CSharedDataFolder m_dataFolder;
    std::unique_ptr<CMachineInfo> m_machineInfo;
    CCommandLineInfo m_commandLine;
    ProgramLauncher m_launcher;
    std::string m_defaultExtension = ".kvs";
    std::string m_simulatorPath;
    int m_settingsLoaded = 0;
    int m_librariesLoaded = 0;
};
