#pragma once
// CProject: the document's data: title, the machine settings the project was
// made for and the model. The open document's project is the one of the
// application context (CAppContext::GetProject).
//
// The document sends every project command here; the project hands it to the
// model, which hands the part commands to its current part. Each step returns
// the callee's result unchanged: 1 when something changed, else 0.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libraries/Magazine.h"
#include "project/Model.h"

class CArchive;
class CMachineInfo;
class CCutProc;
class CDivPart;
class IGLViewVertexBufferCtrl;
struct tagOUTPUTREQUEST;

class CProject {
public:
    static constexpr int32_t kVersion = 200;
    static constexpr int32_t kOldestVersion = 90;
    // First version with the 44-byte header and stocker names.
    static constexpr int32_t kHeaderVersion = 100;
    static constexpr size_t kHeaderSize = 44;
    // The header's text field; its last four bytes are 'I'.
    static constexpr size_t kHeaderTextSize = 40;
    static constexpr const char* kHeaderText = "Veltor KS Corporation KV4 Project";
    // Most stockers a tool changer can have; a larger count is damage.
    static constexpr int32_t kMaxStockers = 999;

    CProject();
    virtual ~CProject();
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    CModel* GetModel() const { return m_model.get(); }

    // Starts the project from a 3-D model file with the current machine's
    // settings; the title becomes the file name without folder and extension.
    int ImportModel(const char* path);

    // The project file in both directions. A load reads into this project
    // and touches the library manager's magazine and the settings record
    // only after the whole file was read. Shows, and deletes, its own
    // progress window. Archive and file exceptions of the project record and
    // the model block pass to the caller; format errors are reported here
    // and give 0.
    int Serialize(CArchive& ar);

    // After the user selected a machine or changed its equipment: the
    // project takes the current machine and option; a new rotary mode
    // re-centres and re-divides the model and deletes every process. 0 (no
    // check run) when only the driver, command mode or tool changer changed.
    int TakeMachineSettings();
    // After a load: the project's machine and option become current (and
    // remembered), the libraries are saved and reloaded, and the model's
    // material and processes are brought into line with them. A machine,
    // option or spindle this installation lacks keeps the current ones and
    // fits the project to them instead (result 1).
    int ApplyMachineSettings();
    int OnMaterialLibraryChanged();
    int OnToolLibraryChanged();
    int OnCutParamLibraryChanged();

    // Commands forwarded to the model (and from there to its current part).
    int EditModel();
    int SetMaterial(const std::string& name);
    int SelectPart(int index);
    int SetSurfaceCount(int count);
    void SetCurrentSide(int side);
    int SelectProcess(CCutProc* proc);
    int EditModelingForm();
    int NewProcess();
    int EditCutSide();
    int EditCutArea();
    int EditTool();
    int EditPathType();
    int EditCutParam();
    int ToggleProcessOutput();
    int DuplicateProcess();
    int DeleteProcess();
    // 1 up, any other value down.
    int MoveProcess(int up);
    int CreateToolPath();
    // The current part into the view's buffers; the model's rotary mode
    // follows the current machine's rotary unit first.
    void Draw(IGLViewVertexBufferCtrl* buffers, int rebuild);
    int EditCutPosition();
    int Cut(tagOUTPUTREQUEST& request);

    // Queries and settings forwarded the same way.
    CDivPart* GetCurrentPart() const;
    CCutProc* GetCurrentProcess() const;
    int HasCurrentProcess() const;
    int IsSideEmpty() const;
    int HasEnabledProcess() const;
    int CanSetCutPosition() const;
    void SetModelColors(int colour1, int colour2);
    void SetFrameColor(int colour);
    CVector& GetModelSize(CVector& out) const;

    int32_t m_version = kVersion;
    std::string m_title;
    std::unique_ptr<CModel> m_model;
    int32_t m_machineId = 11;
    std::string m_driverName;
    int32_t m_commandMode = 1;
    int32_t m_spindleId = 1;
    int32_t m_rotaryId = 0;  // 0 = none
    int32_t m_atcId = 0;     // 0 = none
    int32_t m_stockerCount = 0;

private:
    int Load(CArchive& ar, class IProgress& progress);
    void Store(CArchive& ar, class IProgress& progress);
    // Reads the stocker table into m_pendingStockers (the magazine is
    // filled only after the whole file was read).
    int ReadStockers(CArchive& ar);
    void CommitLoad();
    // ApplyMachineSettings for a project whose machine cannot be made current.
    int FitToCurrentMachine(CMachineInfo& info);

    std::vector<tagSTOCKER> m_pendingStockers;
    int m_pendingLenOffsetCount = 0;  // 0: keep the magazine's
};

// The model of the application context's project; null when no context,
// project or model is there.
CModel* ActiveModel();

// The title a project takes from a model file: the text after the last
// folder separator, up to its last '.' (the whole name when it has none).
std::string ProjectTitleFromPath(const std::string& path);
