#pragma once
// The library manager: the current machine and everything loaded for it.
// It owns the machine, material and tool records, the cutting-parameter
// records of the current machine, one option per machine and the
// tool-changer magazine. One instance per program run: created at start-up,
// loaded once, saved once at exit.
//
// The library and user folders, the NC-enable flag and the profile come
// from the application context in force (CAppContext, AppProfile) when the
// loaders and savers run.

#include <memory>
#include <string>
#include <vector>

#include "libraries/CutParamLib.h"
#include "libraries/MachineLib.h"
#include "libraries/MachineOption.h"
#include "libraries/Magazine.h"
#include "libraries/MaterialLib.h"
#include "libraries/ToolLib.h"

struct tagLIBRARYLISTS;

class CMachineInfo {
public:
    // Ids of the tools every machine needs for generated records.
    static constexpr int kDefaultCuttingTool = 3503;
    static constexpr int kDefaultDrillingTool = 2503;
    // Tools of the library folder with ids up to this one belong to the
    // previous program version and are never loaded.
    static constexpr int kLastOldToolId = 2100;

    CMachineInfo();
    virtual ~CMachineInfo();
    CMachineInfo(const CMachineInfo&) = delete;
    CMachineInfo& operator=(const CMachineInfo&) = delete;

    // Stores both, then loads machines, options, materials, tools and the
    // cutting parameters, then the magazine. 0 at the first failure (each
    // loader shows its own message); the program cannot go on then.
    int Load(int machineId, const char* driverName);
    // Writes options, user cutting parameters, user materials, tools and the
    // magazine. 0, after one message naming the files, when a file could not
    // be written, or when the magazine could not be saved.
    int Save();

    int LoadMachines();
    int LoadOptions();
    int SaveOptions();
    int LoadMaterials();
    int SaveMaterials();
    // Also notes the tools left out only by the spindle's diameter limit.
    int LoadTools();
    int SaveTools();
    int LoadCutParams();
    // Writes the user records to the user file of the machine they were
    // loaded for, those whose tool the spindle limit hides last and as read
    // (and deletes its legacy file). 1 without writing when no
    // load has brought the user records into memory.
    int SaveCutParams();
    // After the current machine id or option changed: saves and reloads
    // materials, tools and cutting parameters, stopping at the first 0. The
    // user cutting parameters in memory are saved to the file of the machine
    // they were loaded for, never to the new machine's.
    int SaveAndReload();

    // Lookups; borrowed pointers, null when absent.
    CMachineLib* GetCurrentMachine() const;
    CMachineLib* FindMachine(int id) const;
    CMachineOption* GetCurrentOption() const;
    tagSPINDLESPEC* GetCurrentSpindle() const;
    tagROTARYSPEC* GetCurrentRotary() const;
    tagATCSPEC* GetCurrentAtc() const;
    // The current spindle's largest tool, mm; 0 without a current spindle.
    double GetMaxToolDiameter() const;
    int IsCenteringWithoutMandrel() const;
    std::string GetDriverName() const { return m_driverName; }
    CMaterialLib* FindMaterial(const std::string& name) const;
    CToolLib* FindTool(const std::string& name) const;
    // The record of the current option's spindle for these names.
    CCutParamLib* FindCutParam(const std::string& materialName, const std::string& toolName) const;
    // Tools (in list order) with a record of the current spindle for the
    // material (any material when null); the count.
    int GetToolsWithCutParam(std::vector<CToolLib*>& out, const char* materialName) const;
    // Materials with a record of the current spindle for the tool (any when null).
    int GetMaterialsWithCutParam(std::vector<CMaterialLib*>& out, const char* toolName) const;
    // Fills target's conditions from the current machine's built-in records.
    int FindCondition(CCutParamLib& target);
    // Kind 1: the default drilling tool; any other kind: the default cutting tool.
    CToolLib* GetDefaultTool(int kind) const;
    // The tool standing for a tool id of the previous program version.
    CToolLib* FindToolByOldId(int oldToolId) const;
    // The id that took over an old tool id (the id itself when none did).
    static int SuccessorToolId(int oldToolId);

    int GetCurrentMachineId() const { return m_machineId; }
    // Only ids of loaded machines: the lookups rely on it.
    void SetCurrentMachineId(int id) { m_machineId = id; }
    void SetDriverName(const std::string& name) { m_driverName = name; }
    // The library commands; each runs its dialog (the runner installed in
    // LibraryDialogs.h or Magazine.h) and gives 1 when the libraries
    // changed, 0 when cancelled or without a dialog. ImportLibraryCsv adds
    // the machine, material or tool of a library CSV file to the library
    // folder and the lists, or merges its cutting parameters into the
    // current machine's: 1 when something was added or merged.
    virtual int SelectMachine();
    virtual int AddRemoveMaterial();
    virtual int AddRemoveTool();
    virtual int RegisterCutParams();
    virtual int SetupMagazine();
    virtual int ImportLibraryCsv(const std::string& path);

    int GetProcessesExist() const { return m_processesExist; }
    void SetProcessesExist(int exist) { m_processesExist = exist; }

    CMachineLibArray& GetMachines() { return m_machines; }
    CMaterialLibArray& GetMaterials() { return m_materials; }
    CToolLibArray& GetTools() { return m_tools; }
    CCutParamLibArray* GetCutParams() const { return m_cutParams.get(); }
    CMachineOptArray* GetOptions() const { return m_options.get(); }
    CMagazine* GetMagazine() const { return m_magazine.get(); }

    // The folders of the settings in force ("Lib" and "User" of the data
    // folder); empty without an application context.
    static std::string LibFolder();
    static std::string UserFolder();
    // The legacy cutting-parameter file of a cutting-parameter file name:
    // the name up to its last '.' followed by ".cpm".
    static std::string LegacyFileName(const std::string& cutParamFile);

private:
    // The current machine, spindle and the lists, for a library dialog.
    void FillLibraryLists(tagLIBRARYLISTS& lists);
    int ImportCutParamsCsv(const std::string& path);
    void SaveOptions(std::vector<std::string>& failed);
    void SaveMaterials(std::vector<std::string>& failed);
    void SaveTools(std::vector<std::string>& failed);

    int m_machineId = 0;
    std::string m_driverName;
    CMachineLibArray m_machines;
    CMaterialLibArray m_materials;
    CToolLibArray m_tools;
    std::unique_ptr<CCutParamLibArray> m_cutParams;
    std::unique_ptr<CMachineOptArray> m_options;
    std::unique_ptr<CMagazine> m_magazine;
    int m_processesExist = 0;
    // The machine whose user cutting parameters the list holds in full; 0
    // while none does (a load that stopped before them must not be saved
    // over the user's file).
    int m_userRecordsMachineId = 0;
    // Names of the tools of the library files that only the current
    // spindle's diameter limit leaves out of the tool list (LoadTools).
    std::vector<std::string> m_hiddenToolNames;
    // Their ids as their files hold them, in the same order.
    std::vector<int> m_hiddenToolIds;
    // User cutting-parameter records of the machine above whose tool is
    // hidden by the limit: owned, seen by no lookup, and written back
    // unchanged after the visible records, so that a smaller spindle never
    // costs the user the records of the larger tools.
    CCutParamLibArray m_hiddenCutParams;
};
