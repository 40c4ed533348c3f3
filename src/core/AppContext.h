#pragma once
// What every subsystem reaches through the one application: the settings
// record, the library manager, the printer, the flag that enables NC-code
// output, the application title, the model file types of the outside
// modeller, the XVL converter and the active project.
//
// The program installs its context at start-up; tests build their own and
// install it with CAppContextScope. The context owns none of the pointers it
// holds.

#include <string>
#include <vector>

#include "core/AppPrinter.h"
#include "core/AppSettings.h"
#include "core/FileType.h"

class CMachineInfo;
class CSharedDataFolder;
class CProject;
class IXvlConverter;

class CAppContext {
public:
    CAppContext();
    CAppContext(const CAppContext&) = delete;
    CAppContext& operator=(const CAppContext&) = delete;

    CAppSettings& Settings() { return m_settings; }
    const CAppSettings& Settings() const { return m_settings; }

    // The library manager; null until the program has created it.
    CMachineInfo* GetMachineInfo() const { return m_machineInfo; }
    void SetMachineInfo(CMachineInfo* machineInfo) { m_machineInfo = machineInfo; }

    // The maker of shared library files; null until the program has one.
    CSharedDataFolder* GetSharedDataFolder() const { return m_sharedDataFolder; }
    void SetSharedDataFolder(CSharedDataFolder* folder) { m_sharedDataFolder = folder; }

    // 1 when the user interface runs with Japanese resources, which is what
    // enables NC-code output; set once at start-up.
    int IsJapanese() const { return m_japanese; }
    void SetJapanese(int japanese) { m_japanese = japanese ? 1 : 0; }

    // "Carvenna 4": the window title, the profile name and the last level of
    // the shared data folder.
    const std::string& GetAppTitle() const { return m_title; }

    // The shared data folder (the settings' DataFolder); empty when it could
    // not be made.
    const std::string& GetDataFolder() const { return m_settings.DataFolder; }
    void SetDataFolder(const std::string& folder) { m_settings.DataFolder = folder; }

    // File types the outside modeller imports; empty when it is not there.
    std::vector<tagFILE_TYPE>& RhinoFileTypes() { return m_rhinoFileTypes; }
    const std::vector<tagFILE_TYPE>& RhinoFileTypes() const { return m_rhinoFileTypes; }

    // Nothing attaches a converter; XVL files are refused while this is null.
    IXvlConverter* GetXvlConverter() const { return m_xvlConverter; }
    void SetXvlConverter(IXvlConverter* converter) { m_xvlConverter = converter; }

    // The project of the open document; null when none is open.
    CProject* GetProject() const { return m_project; }
    void SetProject(CProject* project) { m_project = project; }

    CAppPrinter& Printer() { return m_printer; }
    const CAppPrinter& Printer() const { return m_printer; }

    std::string GetMaterialName() const { return m_settings.Name; }
    std::string GetBeepFile() const { return m_settings.BeepFile; }

private:
    CAppSettings m_settings;
    CAppPrinter m_printer;
    std::string m_title;
    std::vector<tagFILE_TYPE> m_rhinoFileTypes;
    CMachineInfo* m_machineInfo = nullptr;
    CSharedDataFolder* m_sharedDataFolder = nullptr;
    IXvlConverter* m_xvlConverter = nullptr;
    CProject* m_project = nullptr;
    int m_japanese = 0;
};

// The context in force, or null when none is installed.
CAppContext* GetAppContext();
// The context in force; throws std::logic_error when none is installed.
CAppContext& AppContext();
// Installs context (not owned; null for none) and returns the previous one.
CAppContext* SetAppContext(CAppContext* context);

// Installs a context for the life of the scope and restores the previous one.
class CAppContextScope {
public:
    explicit CAppContextScope(CAppContext& context) : m_previous(SetAppContext(&context)) {}
    ~CAppContextScope() { SetAppContext(m_previous); }
    CAppContextScope(const CAppContextScope&) = delete;
    CAppContextScope& operator=(const CAppContextScope&) = delete;

private:
    CAppContext* m_previous;
};
