/*
 * Starts the program step by step and shuts it down again, leaving the windows to an IAppHost.
 * InitInstance hands results on through the shared CAppContext: the settings need the data folder,
 * the library manager needs the machine type and driver from the settings, and the material check
 * needs the loaded libraries, so these steps can't trade places. Two flags record how far the
 * start got, and ExitInstance reads them to decide what may be written back. The open prompt and
 * the help file work from the same settings.
 */
#include "app/shell/AppShell.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "core/AppContext.h"
#include "core/FileUtil.h"
#include "app/doc/DocIds.h"
#include "ui/FilePrompt.h"
#include "ui/res/LanguageBundle.h"
#include "app/shell/IAppHost.h"
#include "libraries/MachineInfo.h"
#include "libraries/SampleFiles.h"
#include "libraries/StarterLibrary.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Trace.h"

namespace {

// Called before the work it names, so the last trace line tells which step a failed start was in.
void Step(const char* name) {
    TraceDebugF("start-up: %s\n", name);
}

// The lambda takes unsigned char because tolower is undefined for negative values, which plain
// char gives for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A folder gives 0 even though stat succeeds; a link counts as what it points to.
int FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

// The folder of a profile path, with its trailing '/'.
std::string Beside(const std::string& profilePath, const std::string& name) {
    return GetFolderPart(profilePath) + "/" + name;
}

}  // namespace

CCommandLineInfo ParseCommandLine(const std::vector<std::string>& args) {
    CCommandLineInfo info;
    if (!args.empty())
        info.fileName = args.front();
    return info;
}

// Splits at '|' first, then takes the parts in pairs of text and patterns. "Models|*.stl;*.dxf||"
// becomes the parts "Models" and "*.stl;*.dxf", and then "Models|*.stl;*.STL;*.dxf;*.DXF".
std::string FilterToWildcard(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < filter.size()) {
        const size_t bar = filter.find('|', start);
        const std::string part =
            filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (part.empty())
            break;  // "||" ends the filter
        parts.push_back(part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string out;
    // A last text without patterns has no partner and is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        size_t from = 0;
        const std::string& list = parts[i + 1];
        // from may equal the size after a closing ';'. substr then gives an empty pattern, which
        // is skipped.
        while (from <= list.size()) {
            const size_t semi = list.find(';', from);
            const std::string pattern =
                list.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
            if (!pattern.empty()) {
                std::string upper = pattern;
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                patterns += (patterns.empty() ? "" : ";") + pattern;
                // "*.*" has no letters, so it isn't listed twice.
                if (upper != pattern)
                    patterns += ";" + upper;
            }
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        out += (out.empty() ? "" : "|") + parts[i] + "|" + patterns;
    }
    return out;
}

// The context is kept by reference and used again in the destructor, so it must outlive the shell.
CAppShell::CAppShell(CAppContext& context) : m_context(context) {}

// The context holds plain pointers to objects this shell owns. Each is withdrawn only while it
// still points here, so one set by somebody else survives.
CAppShell::~CAppShell() {
    if (m_context.GetMachineInfo() == m_machineInfo.get())
        m_context.SetMachineInfo(nullptr);
    if (m_context.GetSharedDataFolder() == &m_dataFolder)
        m_context.SetSharedDataFolder(nullptr);
}

int CAppShell::InitInstance(IAppHost& host, const std::vector<std::string>& args,
                            const std::string& programPath) {
    // Nothing stands for the object-linking, control-container, 3-D look
    // and shell-registration steps of other desktops.
    Step("command line");
    m_commandLine = ParseCommandLine(args);
    host.EnableSplashScreen(m_commandLine.ShowSplash());

    Step("language");
    LoadLanguageResources(programPath, m_context);

    Step("profile");
    AppProfile().Load();

    Step("data folder");
    m_context.SetSharedDataFolder(&m_dataFolder);
    std::string dataFolder;
    // The result is not tested: without a data folder every folder of the
    // settings stays empty and the libraries fail to load with their message.
    if (m_dataFolder.CreateDataFolder(m_context.GetAppTitle().c_str(), dataFolder)) {
        m_context.SetDataFolder(dataFolder);
        // A first start finds the samples that ship beside the program where
        // File > Open starts.
        const size_t slash = programPath.rfind('/');
        // "/opt/app/prog" gives "/opt/app/Sample". A path without '/' names no folder, so no
        // samples are copied.
        if (slash != std::string::npos)
            InstallSampleFiles(programPath.substr(0, slash + 1) + "Sample", dataFolder + "/Sample");
    }

    Step("settings");
    CAppSettings& settings = m_context.Settings();
    settings.Load();
    m_settingsLoaded = 1;
    // A stored value other than 3 opens the window at normal size.
    const int showCommand = settings.Maximize == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;

    Step("printer");
    m_context.Printer().SetFromProfile(AppProfile().GetProfileString("Machine", "Printer", ""));
    // Must be settled before StartLibraries, which loads the libraries for this driver.
    if (settings.Driver.empty())
        settings.Driver = m_context.Printer().GetDefaultPrinterName();

    Step("libraries");
    if (!StartLibraries())
        return 0;

    Step("material");
    if (!CheckMaterial())
        return 0;

    Step("main window");
    if (!host.CreateMainWindow(showCommand))
        return 0;
    Step("document");
    if (!host.OpenStartDocument(m_commandLine.fileName))
        return 0;

    Step("show");
    host.ShowMainWindow();
    // A new, empty document gets no fit command. It is posted, not called, because it has to run
    // once the window shows.
    if (!m_commandLine.fileName.empty())
        host.PostCommand(ID_VIEW_FIT_TO_SCREEN);
    host.AcceptDroppedFiles();
    host.RefreshControllerMaterials();
    return 1;
}

// The starter library goes in before Load so that Load can find it. When Load fails, the manager
// stays in place but m_librariesLoaded stays 0, so ExitInstance deletes it without saving.
int CAppShell::StartLibraries() {
    CAppSettings& settings = m_context.Settings();
    // A first start on an empty data folder gets the sample library, so the
    // program opens before a real library is installed.
    if (!settings.LibFolder.empty())
        InstallStarterLibrary(settings.LibFolder);
    m_machineInfo = std::make_unique<CMachineInfo>();
    m_context.SetMachineInfo(m_machineInfo.get());
    if (!m_machineInfo->Load(settings.MachineType, settings.Driver.c_str()))
        return 0;
    m_librariesLoaded = 1;
    return 1;
}

// Keeps the stored material if one with cut parameters still has its name; the stored type is then
// left alone. Otherwise it falls back to the material with id 1, and without that one the start
// fails. Needs the manager made by StartLibraries.
int CAppShell::CheckMaterial() {
    CAppSettings& settings = m_context.Settings();
    if (!settings.Name.empty()) {
        std::vector<CMaterialLib*> materials;
        m_machineInfo->GetMaterialsWithCutParam(materials, nullptr);
        for (const CMaterialLib* material : materials)
            if (material->GetName() == settings.Name)
                return 1;
    }
    const CMaterialLib* first = m_machineInfo->GetMaterials().FindById(1);
    if (!first)
        return 0;
    settings.Type = first->m_materialId;
    settings.Name = first->GetName();
    return 1;
}

int CAppShell::ExitInstance() {
    // A start that failed before its libraries loaded leaves the stored
    // settings, printer and libraries exactly as they were.
    if (m_settingsLoaded && m_librariesLoaded) {
        // The printer string has to be in the profile before the profile itself is saved below.
        AppProfile().WriteProfileString("Machine", "Printer", m_context.Printer().GetProfileString());
        m_context.Settings().Save();
        AppProfile().Save();
    }
    if (m_machineInfo) {
        if (m_librariesLoaded)
            m_machineInfo->Save();
        // The context lets go of the manager before it is deleted, so it never holds a dangling
        // pointer.
        if (m_context.GetMachineInfo() == m_machineInfo.get())
            m_context.SetMachineInfo(nullptr);
        m_machineInfo.reset();
    }
    // With the flags cleared and the manager gone, a second call writes nothing.
    m_librariesLoaded = 0;
    m_settingsLoaded = 0;
    return 0;
}

// The pieces are simply joined, so each filter string must end with its own '|'. The text for all
// files has none, and its patterns and the closing "||" are added here. Leaving out the projects
// moves the later entries up, so a filter index fits only the list it came from.
std::string CAppShell::GetOpenFilter(int withoutProjects) {
    std::string filter;
    if (!withoutProjects)
        filter += LoadString(IDS_FILTER_PROJECT);
    filter += LoadString(IDS_FILTER_MODELS);
    filter += LoadString(IDS_FILTER_OLD_VERSION);
    // Types the program reads itself are not listed twice.
    for (const tagFILE_TYPE& type : m_context.RhinoFileTypes()) {
        const std::string pattern = Lower(type.pattern);
        // One match drops the whole entry: "*.DXF;*.DWG" is skipped because it contains ".dxf" in
        // lower case.
        if (pattern.find(".dxf") != std::string::npos || pattern.find(".stl") != std::string::npos ||
            pattern.find(".igs") != std::string::npos || pattern.find(".iges") != std::string::npos)
            continue;
        filter += std::string(type.description) + "|" + type.pattern + "|";
    }
    filter += LoadString(IDS_ALL_FILES);
    filter += "|*.*||";
    return filter;
}

// The result of open is not passed on: 1 means that a file was chosen, not that it could be read.
// A cancelled prompt leaves the settings as they were.
int CAppShell::OnFileOpen(const std::function<int(const std::string& path)>& open) {
    CAppSettings& settings = m_context.Settings();
    tagFILEPROMPT prompt;
    prompt.open = 1;
    prompt.title = LoadString(IDS_DOC_OPEN);
    prompt.filter = GetOpenFilter(0);
    prompt.filterIndex = settings.FilterIndex;
    // The prompt takes the extension without its dot: ".kvs" becomes "kvs".
    prompt.defaultExt = m_defaultExtension.substr(1);
    prompt.folder = settings.FileOpen;
    prompt.mustExist = 1;
    if (PromptForFile(prompt) != IDOK)
        return 0;
    settings.FilterIndex = prompt.filterIndex;
    open(prompt.path);
    const size_t slash = prompt.path.rfind('/');
    // "/home/a/x.stl" stores "/home/a". A file directly under "/" leaves the stored folder
    // unchanged.
    if (slash != std::string::npos && slash > 0)
        settings.FileOpen = prompt.path.substr(0, slash);
    return 1;
}

std::string CAppShell::MachineSimulatorProfilePath() {
    return Beside(CAppSettings::MachineProfilePath(), std::string(kSimulatorName) + ".ini");
}

std::string CAppShell::UserSimulatorProfilePath() {
    return Beside(CProfile::DefaultPath(), std::string(kSimulatorName) + ".ini");
}

// Both profiles are read afresh on each call. An entry in the machine-wide profile wins even when
// its value is empty; the user's profile is then not read.
std::string CAppShell::GetSimulatorPath() {
    m_simulatorPath.clear();
    CProfile machine(MachineSimulatorProfilePath());
    if (machine.Load() && machine.HasEntry("FOLDER", "Path")) {
        m_simulatorPath = machine.GetProfileString("FOLDER", "Path");
        return m_simulatorPath;
    }
    CProfile user(UserSimulatorProfilePath());
    if (user.Load())
        m_simulatorPath = user.GetProfileString("FOLDER", "Path");
    return m_simulatorPath;
}

std::string CAppShell::GetHelpFilePath() const {
    const std::string& path = m_context.Settings().Path;
    if (path.empty())
        return std::string();
    const std::string name = GetFileNamePart(path);
    // The dot is looked for in the file name alone, so one in a folder name can't cut the path.
    // For "/opt/app/prog.exe" the name has 8 characters with the dot at 4, so 4 are cut and
    // "/opt/app/prog.html" results.
    const size_t dot = name.rfind('.');
    const std::string stem =
        dot == std::string::npos ? path : path.substr(0, path.size() - (name.size() - dot));
    return stem + ".html";
}

int CAppShell::OnHelpContents() {
    const std::string help = GetHelpFilePath();
    if (help.empty())
        return 0;
    // The file is checked first because the launcher only reports whether the viewer started, not
    // whether it found the file. An empty path has already returned without a message.
    if (!FileExists(help) || !Launch({"xdg-open", help})) {
        ShowMessage(IDS_HELP_NOT_FOUND, MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
}

// Calling an empty std::function would throw, so a missing launcher counts as a failed start.
int CAppShell::Launch(const std::vector<std::string>& argv) const {
    if (!m_launcher || argv.empty())
        return 0;
    return m_launcher(argv) ? 1 : 0;
}
