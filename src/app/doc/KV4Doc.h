#pragma once
// CKV4Doc: the one document of the program run. It holds at most one
// project, opens files by their extension (a project, a previous-version
// data file, a library CSV import or a 3-D model), saves projects,
// re-imports the model, keeps the recent-file list and runs the project and
// library commands of its command map (DocCommands.h).
//
// The same object serves the whole run: a new document empties it, an open
// reads into it. It reaches the windows only through IDocFrame and the
// application through IDocApp; file choices go through the file-prompt seam
// (ui/FilePrompt.h) and questions through the message sink.

#include <functional>
#include <memory>
#include <string>

#include "app/doc/RecentFileList.h"

class CArchive;
class CCutProc;
class CMachineInfo;
class CProject;
class IGLViewVertexBufferCtrl;
class IDocApp;
class IDocFrame;

class CKV4Doc {
public:
    static constexpr const char* kProjectExtension = ".kvs";

    CKV4Doc();
    virtual ~CKV4Doc();
    CKV4Doc(const CKV4Doc&) = delete;
    CKV4Doc& operator=(const CKV4Doc&) = delete;

    // Surroundings (not owned; null for none: nothing is refreshed, there is
    // no simulator and the open filter is built from the built-in types).
    void SetFrame(IDocFrame* frame) { m_frame = frame; }
    IDocFrame* GetFrame() const { return m_frame; }
    void SetApp(IDocApp* app) { m_app = app; }
    IDocApp* GetApp() const { return m_app; }

    // --- the framework's document ------------------------------------------
    // Empties the document (no project, no path, title "Untitled", not
    // modified) and resets the view. 1 on success.
    int OnNewDocument();
    // The application's open: asks to save changes (Cancel: nothing opens,
    // 0), empties the document so the same path is read again from disk,
    // reads path (OnOpenDocument) and on success names the document after
    // it (SetPathName, adding it to the recent-file list). 1 when opened.
    int OpenDocumentFile(const std::string& path);
    // When modified, asks whether to save ("Save changes to <title>?"):
    // Yes saves (a failed or cancelled save gives 0), No gives 1, Cancel 0.
    // 1 at once when not modified.
    int SaveModified();

    int IsModified() const { return m_modified; }
    void SetModifiedFlag(int modified = 1) { m_modified = modified ? 1 : 0; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title);
    // The path File > Save writes to; empty for a document never saved.
    const std::string& GetPathName() const { return m_pathName; }
    // Sets the document path for path (see the model-file rules in the
    // source); addToRecent adds the path given to the recent-file list.
    void SetPathName(const std::string& path, int addToRecent = 1);
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const CRecentFileList& RecentFiles() const { return m_recentFiles; }

    // --- open, save, reimport ----------------------------------------------
    void DeleteContents();
    int OnOpenDocument(const std::string& path);
    int OpenProject(const std::string& path);
    int OpenKvoFile(const std::string& path);
    int ImportModelFile(const std::string& path);
    // 1 also after a failed import (the previous model is kept then).
    int ReimportModelFile(const std::string& path);
    // Writes the project to path atomically; 1 on success. A failure leaves
    // the old file, the modified flag, the document path and the settings'
    // WorkSpace as they were.
    int OnSaveDocument(const std::string& path);
    // Storing: writes the project (titled after the file) and on success
    // sets the settings' WorkSpace to the file's folder. 1 on success.
    int Serialize(CArchive& ar);
    int StoreProject(CArchive& ar);
    // Save (path given) or Save As (path empty: the save prompt). replace 1
    // renames the document after a successful save. 1 when saved.
    int DoSave(const std::string& path, int replace = 1);

    static int IsHandOverFile(const std::string& path);
    int IsHandOver() const { return m_handOver; }
    int IsImportCancelled() const { return m_importCancelled; }
    void SetImportCancelled(int cancelled) { m_importCancelled = cancelled ? 1 : 0; }

    // Converts a model file that only the outside modeller reads into a
    // temporary model file (the caller deletes it); 0 on failure, after the
    // converter's own messages.
    int ConvertThroughRhino(const std::string& path, std::string& tempPath);

    // --- the project --------------------------------------------------------
    CProject* GetProject() const { return m_project.get(); }
    const std::string& GetProjectPath() const { return m_projectPath; }
    void SetModelColors(int wireColour, int faceColour);
    void SetFrameColor(int colour);
    // The project's current part into the view's scene (full 1: the model
    // too; 0: the model's buffers kept); nothing without a project.
    void DrawProject(IGLViewVertexBufferCtrl* scene, int full);
    // The current part's model size; 0, 0, 0 without a project.
    void GetModelSize(double& x, double& y, double& z) const;

    // --- commands (DocCommands.h) -------------------------------------------
    // 1 or 0 by the command's update rule; -1 when the map lacks id.
    int IsCommandEnabled(unsigned id) const;
    // Runs the handler of id when its rule enables it. 1 when the map has
    // id (the frame then stops routing it), 0 otherwise.
    int OnCommand(unsigned id);

    void OnReimportModel();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileCut();
    void OnFilePreviewCutting();
    void OnSelectMachine();
    void OnDuplicateProcess();
    void OnDeleteProcess();
    void OnEditModel();
    void OnEditModelingForm();
    void OnNewProcess();
    void OnEditCutSide();
    void OnEditCutArea();
    void OnEditTool();
    void OnEditPathType();
    void OnEditCutParam();
    void OnCreateToolPath();
    void OnEditCutPosition();
    void OnAddRemoveMaterial();
    void OnAddRemoveTool();
    void OnRegisterCutParams();
    void OnSetupMagazine();
    void OnToggleProcessOutput();
    void OnMoveProcessUp();
    void OnMoveProcessDown();

    // Controller-bar notifications (forwarded by the frame). The first four
    // return 1 to the Controller bar.
    int OnSelectPart(int index);
    int OnSetSurfaceCount(int count);
    int OnSetMaterial(const std::string& name);
    int OnSelectProcess(CCutProc* process);
    void OnSetCurrentSide(int side);

private:
    // Refresh steps after a command (a mask of the kRefresh values).
    enum : unsigned { kBar = 1, kView0 = 2, kView1 = 4, kModified = 8, kDefaultView = 16 };
    void Refresh(unsigned steps);
    // A project command: runs op when there is a project; the steps follow
    // a result of 1 (anyChange 0) or any non-zero result (anyChange 1).
    void ProjectCommand(int (CProject::*op)(), unsigned steps, int anyChange = 0);
    void LibraryCommand(int (CMachineInfo::*run)(), int (CProject::*followUp)());
    void Bar();
    void Materials();
    void View(int full);
    void SetProject(std::unique_ptr<CProject> project);
    // File > Save: the document path, or the save prompt; 1 when saved.
    int SaveDocument();
    // The import road of a model file: 0 the program's readers, 1 the
    // outside modeller; -1 when the user cancelled the choice.
    int ChooseRoad(const std::string& ext, int startRoad, int handOver) const;
    int ImportByRoad(const std::string& path, int road);
    void SetDocumentPath(const std::string& path, int confirmed);
    void AddRecentFile(const std::string& path);

    std::unique_ptr<CProject> m_project;
    std::string m_projectPath;
    int m_handOver = 0;
    int m_importCancelled = 0;

    std::string m_pathName;
    std::string m_title;
    int m_modified = 0;
    // 1 when the document path names a file this document read or wrote;
    // 0 when it was made from a model's name (saving there must not
    // overwrite an unrelated project silently).
    int m_pathConfirmed = 0;
    CRecentFileList m_recentFiles;
    // The project last handed to the Controller bar.
    CProject* m_barProject = nullptr;
    // The last preview's simulator file, removed at the next preview.
    std::string m_previewFile;

    IDocFrame* m_frame = nullptr;
    IDocApp* m_app = nullptr;
};

// A replacement of the outside modeller's conversion behind
// CKV4Doc::ConvertThroughRhino: (model path, out: temporary file) -> 1 on
// success. Without one the document drives the modeller's bridge, which on
// this system finds no modeller, says so and gives 0. Returns the previous
// converter.
using RhinoConverter = std::function<int(const std::string& path, std::string& tempPath)>;
RhinoConverter SetRhinoConverter(RhinoConverter converter);

// 1 when some file type of the outside modeller (the application context's
// list) has the extension (with or without its dot) in its pattern.
int IsRhinoFileType(const std::string& ext);
