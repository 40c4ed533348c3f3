/*
 * Runs a document's life: it opens, imports, saves, cuts and previews one owned CProject and
 * carries out menu and Controller-bar commands on it. Opening picks a reader by extension; a model
 * file goes through ChooseRoad and ImportByRoad, either directly or by way of a converter that
 * leaves a temporary file. Commands arrive through OnCommand, call an operation of the project or
 * the machine libraries, and refresh the frame according to its result. The application context
 * holds a plain pointer to the project, so changes of project go through SetProject to keep both
 * in step.
 */
#include "app/doc/KV4Doc.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <sys/stat.h>

#include "core/AppContext.h"
#include "core/FileUtil.h"
#include "app/doc/DocCommands.h"
#include "app/doc/DocFrame.h"
#include "app/doc/DocIds.h"
#include "app/doc/DocReaders.h"
#include "ui/ApproxSurfDlg.h"
#include "ui/FilePrompt.h"
#include "ui/ReadModelDlg.h"
#include "ui/XVLImpOptDlg.h"
#include "import/RhinoBridge.h"
#include "libraries/MachineInfo.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/Model.h"
#include "project/OutputRequest.h"
#include "project/Project.h"
#include "project/ProjectErrors.h"
#include "project/ProjectFile.h"

namespace {

CAppContext* Context() {
    return GetAppContext();
}

// Null when there is no application context; callers then skip remembering values or use defaults.
CAppSettings* Settings() {
    CAppContext* context = GetAppContext();
    return context ? &context->Settings() : nullptr;
}

CMachineInfo* MachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

int FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 ? 1 : 0;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The extension of the file name, from its last dot (dot included),
// lower-cased; empty when the name has no dot. A dot in a folder name is no
// extension. ".iges" is the long name of ".igs" and is given as it.
std::string Extension(const std::string& path) {
    // For example "/a.b/part" gives an empty text, "/w/PART.STL" gives ".stl" and "/w/x.IGES"
    // gives ".igs", so the comparisons in this code need lower case only.
    const std::string name = GetFileNamePart(path);
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : Lower(name.substr(dot));
    return ext == ".iges" ? std::string(".igs") : ext;
}

// The title of a project stored as path: its file name up to the first dot.
std::string StoredTitle(const std::string& path) {
    // The first dot counts here, unlike in Extension: "/w/part.v2.kvs" gives "part". Without a
    // dot, find returns npos and the whole name is kept.
    const std::string name = GetFileNamePart(path);
    return name.substr(0, name.find('.'));
}

// The wait cursor for a scope.
class CWaitCursor {
public:
    // The frame may be null, and then nothing is switched. Otherwise the destructor undoes the
    // constructor on each way out of the scope, early returns and exceptions included.
    explicit CWaitCursor(IDocFrame* frame) : m_frame(frame) {
        if (m_frame)
            m_frame->SetWaitCursor(1);
    }
    ~CWaitCursor() {
        if (m_frame)
            m_frame->SetWaitCursor(0);
    }
    // A copy would switch the cursor off a second time and upset the nesting count.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    IDocFrame* m_frame;
};

// One converter for the whole program, made on first use. While it is empty, the member
// ConvertThroughRhino falls back to the bridge.
RhinoConverter& Converter() {
    static RhinoConverter converter;
    return converter;
}

}  // namespace

// Hands back the converter that was installed before, so that a caller can put it back later.
RhinoConverter SetRhinoConverter(RhinoConverter converter) {
    RhinoConverter previous = std::move(Converter());
    Converter() = std::move(converter);
    return previous;
}

int IsRhinoFileType(const std::string& ext) {
    const CAppContext* context = GetAppContext();
    // The extension may come with or without its dot and in either case: ".3DM" is looked for as
    // "3dm". It has to occur somewhere within a lower-cased pattern, so one pattern can serve
    // several extensions.
    std::string wanted = Lower(ext);
    if (!wanted.empty() && wanted[0] == '.')
        wanted.erase(0, 1);
    if (!context || wanted.empty())
        return 0;
    for (const tagFILE_TYPE& type : context->RhinoFileTypes())
        if (Lower(type.pattern).find(wanted) != std::string::npos)
            return 1;
    return 0;
}

CKV4Doc::CKV4Doc() : m_title(LoadString(IDS_DOC_UNTITLED)) {}

CKV4Doc::~CKV4Doc() {
    // The last preview's file outlives its command and is removed here at the latest.
    RemoveSimulatorTempFile(m_previewFile);
    CAppContext* context = Context();
    // The context is cleared only if it still points to this document's project; another document
    // may have put its own there. This runs before the member m_project is destroyed, so no
    // dangling pointer is left.
    if (context && m_project && context->GetProject() == m_project.get())
        context->SetProject(nullptr);
}

// --- the framework's document ----------------------------------------------

int CKV4Doc::OnNewDocument() {
    // The contents go first. SetDocumentPath then gives the untitled name, and the flag is cleared
    // last so that the empty document does not ask to be saved.
    DeleteContents();
    SetDocumentPath(std::string(), 0);
    SetModifiedFlag(0);
    if (m_frame)
        m_frame->ResetViewState();
    return 1;
}

// Returns 0 if the user keeps the present document or if the open fails. After a failed open the
// document is empty and untitled; the former contents are gone by then.
int CKV4Doc::OpenDocumentFile(const std::string& path) {
    if (!SaveModified())
        return 0;
    // Emptied first, so that the document's own file is read again from the
    // disk rather than kept as it is in memory.
    OnNewDocument();
    if (!OnOpenDocument(path)) {
        DeleteContents();
        SetDocumentPath(std::string(), 0);
        SetModifiedFlag(0);
        return 0;
    }
    // The modified flag is left as the reader set it: an imported model counts as unsaved, since
    // no project file holds it yet.
    SetPathName(path, 1);
    // The view starts over on the opened document: its scene is built anew
    // from the model and the initial view taken.
    View(1);
    return 1;
}

// Returns 1 when the caller may discard the contents. After Yes that depends on the save, so a
// failed or cancelled save keeps the document open; any answer other than Yes or No counts as
// Cancel.
int CKV4Doc::SaveModified() {
    if (!m_modified)
        return 1;
    const std::string name = m_pathName.empty() ? m_title : GetFileNamePart(m_pathName);
    switch (ShowMessage(IDS_DOC_SAVE_CHANGES, MB_YESNOCANCEL | MB_ICONEXCLAMATION, {name})) {
        case IDYES:
            return SaveDocument();
        case IDNO:
            return 1;
        default:
            return 0;
    }
}

void CKV4Doc::SetTitle(const std::string& title) {
    m_title = title;
    if (m_frame)
        m_frame->DocumentTitleChanged();
}

// A confirmed path names a file that this document read or wrote. SaveDocument overwrites such a
// file without asking, but asks first when the path is unconfirmed and a file is there. The title
// becomes the file name with its extension.
void CKV4Doc::SetDocumentPath(const std::string& path, int confirmed) {
    m_pathName = path;
    m_pathConfirmed = confirmed;
    SetTitle(path.empty() ? LoadString(IDS_DOC_UNTITLED) : GetFileNamePart(path));
}

void CKV4Doc::AddRecentFile(const std::string& path) {
    m_recentFiles.Add(path);
    if (m_frame)
        m_frame->RecentFilesChanged();
}

// Settles the path that Save will use. A hand-over file gives an untitled project in its folder, a
// model gives a project name beside it, and another path is kept and confirmed. For example
// "/w/part.stl" becomes "/w/part" plus the project extension, unconfirmed.
void CKV4Doc::SetPathName(const std::string& path, int addToRecent) {
    const std::string folder = GetFolderPart(path);
    // The root folder already ends in a slash, so adding one would give "//name".
    const std::string prefix = folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/");
    // Tested before the recent list is touched: a hand-over file is deleted after its import, so
    // an entry for it would lead nowhere.
    if (IsHandOverFile(path)) {
        SetDocumentPath(prefix + LoadString(IDS_DOC_UNTITLED) + kProjectExtension, 0);
        return;
    }
    const std::string name = GetFileNamePart(path);
    // Used below only when model is true. That needs a non-empty extension and therefore a dot, so
    // npos cannot reach the substr call.
    const size_t dot = name.rfind('.');
    const std::string ext = Extension(path);
    const CAppContext* context = Context();
    const bool xvl = context && context->GetXvlConverter();
    const bool model = !ext.empty() && (ext == ".dxf" || ext == ".stl" || ext == ".igs" || ext == ".v3d" ||
                                        ext == ".kvo" || (ext == ".xv3" && xvl) || IsRhinoFileType(ext));
    if (addToRecent)
        AddRecentFile(path);
    if (model) {
        // The recent-file list names the model; Save writes a project
        // beside it, which must not replace an unrelated file unasked.
        SetDocumentPath(prefix + name.substr(0, dot) + kProjectExtension, 0);
        return;
    }
    SetDocumentPath(path, 1);
}

// --- open ---------------------------------------------------------------------

void CKV4Doc::DeleteContents() {
    CWaitCursor wait(m_frame);
    // The Controller bar must not keep a project that is deleted here.
    const bool barHoldsIt = m_project && m_barProject == m_project.get();
    // Destroys the project, so the comparison with m_barProject had to be made before. Bar then
    // runs last, to pass the null project to the frame.
    SetProject(nullptr);
    m_projectPath.clear();
    m_handOver = 0;
    SetTitle(LoadString(IDS_DOC_UNTITLED));
    if (barHoldsIt)
        Bar();
}

// Takes ownership of the new project, or of null, and destroys the old one.
void CKV4Doc::SetProject(std::unique_ptr<CProject> project) {
    CAppContext* context = Context();
    // The context is switched before the move: afterwards project is null, and the old object is
    // already destroyed. A null project clears the context only if it held this document's
    // project, so emptying one document does not take away another's.
    if (context && (context->GetProject() == m_project.get() || project))
        context->SetProject(project.get());
    m_project = std::move(project);
}

// The comparison is exact, upper and lower case included: "$temp$.v3d" is an ordinary model file.
int CKV4Doc::IsHandOverFile(const std::string& path) {
    const std::string name = GetFileNamePart(path);
    return name == "$karvex$.dxf" || name == "$TEMP$.V3D" ? 1 : 0;
}

// Returns 0 to read the file directly, 1 to go through the outside modeller and -1 if the user
// cancels the choice. The user is asked only for .dxf and .igs files that are also listed as Rhino
// types, with startRoad preselected.
int CKV4Doc::ChooseRoad(const std::string& ext, int startRoad, int handOver) const {
    // Hand-over files, .stl and .v3d are read directly even if the Rhino list names them.
    if (handOver || !IsRhinoFileType(ext) || ext == ".stl" || ext == ".v3d")
        return 0;
    if (ext != ".dxf" && ext != ".igs")
        return 1;  // only the outside modeller reads it
    CReadModelDlg dlg;
    dlg.m_road = startRoad ? 1 : 0;
    if (dlg.DoModal() != IDOK)
        return -1;
    return dlg.m_road ? 1 : 0;
}

int CKV4Doc::ImportByRoad(const std::string& path, int road) {
    if (road == 0)
        return ImportModelFile(path);
    std::string tempPath;
    int imported = 0;
    {
        // The cursor covers the conversion only and is back to normal before the import starts.
        CWaitCursor wait(m_frame);
        if (!ConvertThroughRhino(path, tempPath))
            return 0;
    }
    // The reader is chosen by the extension of the converted file, not by that of the user's file.
    imported = ImportModelFile(tempPath);
    // A temporary file that cannot be removed counts as a failed import.
    if (std::remove(tempPath.c_str()) != 0)
        imported = 0;
    // The project is named after the user's file, not the converter's.
    if (imported && m_project)
        m_project->m_title = ProjectTitleFromPath(path);
    return imported;
}

// Returns 1 only if the conversion reports success and also names a file. An installed converter
// takes the place of the bridge entirely.
int CKV4Doc::ConvertThroughRhino(const std::string& path, std::string& tempPath) {
    // Cleared first, so that an old value cannot pass for a result.
    tempPath.clear();
    if (Converter())
        return Converter()(path, tempPath) == 1 && !tempPath.empty() ? 1 : 0;

    // The bridge, with no automation server: this system has no outside
    // modeller, and the bridge says so.
    CModel* model = m_project ? m_project->GetModel() : nullptr;
    tagRHINOCONVERT convert;
    convert.automation = nullptr;
    // Called back by the bridge to ask for the surface approximation. Both values are passed by
    // reference and change only on OK, so a cancelled page leaves them as they were.
    convert.approximationPage = [](double& tolerance, double& angle) {
        CApproxSurfDlg dlg;
        dlg.m_tolerance = tolerance;
        dlg.m_angleTolerance = angle;
        const int answer = dlg.DoModal();
        if (answer == IDOK) {
            tolerance = dlg.m_tolerance;
            angle = dlg.m_angleTolerance;
        }
        return answer;
    };
    // Starts from the model's own tolerances. Without a model the defaults of tagRHINOCONVERT
    // stay.
    if (model) {
        convert.tolerance = model->m_chordTolerance;
        convert.angle = model->m_angleTolerance;
    }
    // The leading :: is needed: the member function of the same name hides the free one.
    const int converted = ::ConvertThroughRhino(path, tempPath, convert);
    // Confirmed values are kept even if the conversion then fails, in the model for its next
    // import and in the settings.
    if (convert.approximationConfirmed) {
        if (model) {
            model->m_chordTolerance = convert.tolerance;
            model->m_angleTolerance = convert.angle;
        }
        if (CAppSettings* settings = Settings()) {
            settings->SurfTol = convert.tolerance;
            settings->SurfAngle = convert.angle;
        }
    }
    // Lets ReimportModelFile tell a cancel from a failure and leave out its error message.
    if (convert.importCancelled)
        m_importCancelled = 1;
    return converted == 1 && !tempPath.empty() ? 1 : 0;
}

// Reads one file into an emptied document, choosing the reader by extension. Path and recent list
// are left to OpenDocumentFile. The result is 0 for a failure, for a cancelled choice and for a
// library import.
int CKV4Doc::OnOpenDocument(const std::string& path) {
    DeleteContents();
    try {
        // Made before the extension is looked at, because the model and .kvo readers fill an
        // existing project. OpenProject puts its own in place of it.
        SetProject(std::make_unique<CProject>());
    } catch (const std::exception& e) {
        ReportProjectException(e);
        SetProject(nullptr);
        return 0;
    }

    int result = 0;
    const std::string ext = Extension(path);
    if (ext.empty()) {
        ShowMessage(AFX_IDP_UNEXPECTED_FORMAT);
    } else if (ext == ".kvs") {
        result = OpenProject(path);
    } else if (ext == ".kvo") {
        result = OpenKvoFile(path);
    } else if (ext == ".csv") {
        // A library import: the document stays empty whatever its result.
        if (CMachineInfo* info = MachineInfo())
            info->ImportLibraryCsv(path);
    } else {
        // Must be set before the import: ImportModelFile reads it to skip the extension list and
        // to delete the file afterwards.
        m_handOver = IsHandOverFile(path);
        CAppSettings* settings = Settings();
        const int road = ChooseRoad(ext, settings ? settings->ReadByRhino : 0, m_handOver);
        // A road of -1 means that the user cancelled, and nothing is read. The road is remembered
        // only after a successful import.
        if (road >= 0 && ImportByRoad(path, road)) {
            if (settings)
                settings->ReadByRhino = road;
            CModel* model = m_project->GetModel();
            // A hand-over file no longer exists at this point, so no source path is recorded for
            // it.
            model->m_sourcePath = m_handOver ? std::string() : path;
            model->m_readByRhino = road;
            result = 1;
        }
    }

    // Throws away the blank or half-filled project, then has the view start over without one.
    if (!result) {
        DeleteContents();
        View(1);
    }
    Bar();
    // The flag belongs to a single import and must not carry over into the next one.
    m_importCancelled = 0;
    return result;
}

int CKV4Doc::OpenProject(const std::string& path) {
    // The project is read on its own and installed only when complete. On failure the caller
    // empties the document.
    std::unique_ptr<CProject> project = OpenProjectFile(path);
    if (!project)
        return 0;
    SetProject(std::move(project));
    m_projectPath = path;
    // A result of 1 means that the machine's settings changed the project, so it no longer matches
    // its file.
    if (m_project->ApplyMachineSettings() == 1)
        SetModifiedFlag();
    Materials();
    return 1;
}

int CKV4Doc::OpenKvoFile(const std::string& path) {
    if (!m_project)
        return 0;
    // The reader has already told the user about a failure, so its result is passed on without
    // another message.
    const int read = ReadKvoFile(*m_project, path);
    if (read == 1) {
        Materials();
        // The data is not stored as a project yet, so closing must offer to save it.
        SetModifiedFlag();
    }
    return read;
}

// Reads a model file directly into the present project. Hand-over files skip the list of known
// extensions, but a reader must exist in either case.
int CKV4Doc::ImportModelFile(const std::string& path) {
    if (!m_project)
        return 0;
    const std::string ext = Extension(path);
    CAppContext* context = Context();
    // Without a converter in the context, .xv3 is refused here just like an unknown format.
    const bool xvl = context && context->GetXvlConverter();
    if (!m_handOver) {
        const bool known =
            ext == ".igs" || ext == ".stl" || ext == ".dxf" || ext == ".v3d" || (ext == ".xv3" && xvl);
        if (!known) {
            ShowMessage(AFX_IDP_UNEXPECTED_FORMAT);
            return 0;
        }
    }
    if (!HasModelReader(ext)) {
        ShowMessage(AFX_IDP_UNEXPECTED_FORMAT);
        return 0;
    }
    CModel* model = m_project->GetModel();
    // The options come from the model and go back to it on OK, before the import uses them; the
    // settings keep them too. Cancel changes none of these values and leaves the geometry
    // untouched.
    if (ext == ".xv3") {
        CXVLImpOptDlg dlg;
        dlg.m_divisions = model->m_xvlDivisions;
        dlg.m_tessellation = model->m_xvlTessellation;
        dlg.m_tolerance = model->m_xvlTolerance;
        if (dlg.DoModal() != IDOK) {
            m_importCancelled = 1;
            return 0;
        }
        model->m_xvlDivisions = dlg.m_divisions;
        model->m_xvlTessellation = dlg.m_tessellation;
        model->m_xvlTolerance = dlg.m_tolerance;
        if (CAppSettings* settings = Settings()) {
            settings->XvlNDiv = dlg.m_divisions;
            settings->XvlTsType = dlg.m_tessellation;
            settings->XvlTol = dlg.m_tolerance;
        }
    }
    if (!m_project->ImportModel(path.c_str()))
        return 0;
    // The hand-over file is used up by the import. If it cannot be deleted, the open counts as
    // failed although the model was read.
    if (m_handOver) {
        if (std::remove(path.c_str()) != 0) {
            // Saved at once, because later calls may overwrite errno.
            const int osError = errno;
            ReportProjectException(
                CFileException(CFileException::OsErrorToException(osError), path, osError));
            return 0;
        }
        m_project->m_title = LoadString(IDS_DOC_UNTITLED);
    }
    SetModifiedFlag();
    return 1;
}

// Replaces the geometry of the present project. Returns 0 if no import was tried, and 1 once one
// was, even if it failed and the old geometry was put back.
int CKV4Doc::ReimportModelFile(const std::string& path) {
    if (!m_project)
        return 0;
    const std::string ext = Extension(path);
    // Project, data and library files are not models. They are refused here, before a backup is
    // made.
    if (ext.empty() || ext == ".kvs" || ext == ".kvo" || ext == ".csv") {
        ShowMessage(AFX_IDP_UNEXPECTED_FORMAT);
        return 0;
    }
    CModel* model = m_project->GetModel();
    const int road = ChooseRoad(ext, model->m_readByRhino, 0);
    if (road < 0)
        return 0;
    // Without a backup a failed import would lose the model: keep it and
    // import nothing.
    if (!model->BackupGeometry()) {
        ShowMessage(IDS_DOC_REIMPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Cleared so that the test below sees a cancel of this import only.
    m_importCancelled = 0;
    const int imported = ImportByRoad(path, road);
    // A cancel happens before ImportModel is called, while converting or in the options dialog, so
    // the old geometry is still in place and needs neither message nor restore.
    if (!imported && !m_importCancelled) {
        ShowMessage(IDS_DOC_REIMPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        model->RestoreGeometry();
    }
    // Follows the restore, which needs the backup, and runs for success, failure and cancel alike.
    model->DeleteGeometryBackup();
    if (imported) {
        model->m_sourcePath = path;
        model->m_readByRhino = road;
        if (CAppSettings* settings = Settings())
            settings->ReadByRhino = road;
    }
    return 1;
}

// --- save ---------------------------------------------------------------------

int CKV4Doc::StoreProject(CArchive& ar) {
    if (!m_project)
        return 0;
    const CFile* file = ar.GetFile();
    // An atomic file is asked for its target, so that the title comes from the name the project
    // will finally have.
    const auto* atomic = dynamic_cast<const CAtomicFile*>(file);
    const std::string path = atomic ? atomic->GetTargetPath() : (file ? file->GetFilePath() : std::string());
    m_project->m_title = StoredTitle(path);
    return m_project->Serialize(ar);
}

int CKV4Doc::Serialize(CArchive& ar) {
    // Projects are read by OpenProject.
    return ar.IsLoading() ? 1 : StoreProject(ar);
}

int CKV4Doc::OnSaveDocument(const std::string& path) {
    if (!m_project)
        return 0;
    // The new title must be set before writing so that the file holds it. The old one is kept to
    // be put back if the save fails.
    const std::string oldTitle = m_project->m_title;
    m_project->m_title = StoredTitle(path);
    // The old file is replaced only after the whole project was written, so
    // that a failed save loses nothing.
    if (!SaveProjectFile(*m_project, path)) {
        m_project->m_title = oldTitle;
        return 0;
    }
    // From here on the save has succeeded. A failed one leaves m_projectPath, the modified flag
    // and the remembered folder as they were.
    m_projectPath = path;
    Bar();
    SetModifiedFlag(0);
    if (CAppSettings* settings = Settings())
        settings->WorkSpace = GetFolderPart(path);
    return 1;
}

// An empty path asks the user for a name. With replace 1 the document takes the new name; with 0 a
// copy is written and the document keeps its path.
int CKV4Doc::DoSave(const std::string& path, int replace) {
    std::string target = path;
    if (target.empty()) {
        tagFILEPROMPT prompt;
        prompt.open = 0;
        prompt.title = LoadString(replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY);
        prompt.filter = LoadString(IDS_DOC_PROJECT_FILTER);
        // The prompt takes the extension without its dot, hence substr(1).
        prompt.defaultExt = std::string(kProjectExtension).substr(1);
        const CAppSettings* settings = Settings();
        const std::string workSpace = settings ? settings->WorkSpace : std::string();
        // Proposes the present title in the folder of the last save: "/w" and "part" give
        // "/w/part". Without a remembered folder the title stands alone.
        prompt.fileName = workSpace.empty() ? m_title : workSpace + "/" + m_title;
        prompt.folderMustExist = 1;
        // Cancelling counts as not saved, which also stops a close or open that asked for the
        // save.
        if (PromptForFile(prompt) != IDOK || prompt.path.empty())
            return 0;
        target = prompt.path;
    }
    {
        CWaitCursor wait(m_frame);
        // The save is atomic: after a failure there is no partial file to
        // delete, and the file that was there before is still the user's.
        if (!OnSaveDocument(target))
            return 0;
    }
    // SetPathName confirms a project path, so the next save to the same file does not ask about
    // overwriting.
    if (replace)
        SetPathName(target, 1);
    return 1;
}

// A document without a path asks for a name. One with an unconfirmed path asks before it
// overwrites a file, and No leads to the name prompt rather than giving up the save.
int CKV4Doc::SaveDocument() {
    if (m_pathName.empty())
        return DoSave(std::string(), 1);
    if (!m_pathConfirmed && FileExists(m_pathName)) {
        // The name was made from the model's: the file there is not one this
        // document read or wrote.
        if (ShowMessage(IDS_DOC_FILE_EXISTS, MB_YESNO | MB_ICONEXCLAMATION, {m_pathName}) != IDYES)
            return DoSave(std::string(), 1);
    }
    return DoSave(m_pathName, 1);
}

void CKV4Doc::OnFileSave() {
    SaveDocument();
}

void CKV4Doc::OnFileSaveAs() {
    DoSave(std::string(), 1);
}

// --- the project ----------------------------------------------------------------

void CKV4Doc::SetModelColors(int wireColour, int faceColour) {
    if (m_project)
        m_project->SetModelColors(wireColour, faceColour);
}

void CKV4Doc::SetFrameColor(int colour) {
    if (m_project)
        m_project->SetFrameColor(colour);
}

void CKV4Doc::DrawProject(IGLViewVertexBufferCtrl* scene, int full) {
    // Reduces any non-zero full to 1 for the project.
    if (m_project)
        m_project->Draw(scene, full ? 1 : 0);
}

void CKV4Doc::GetModelSize(double& x, double& y, double& z) const {
    CVector size;
    if (m_project)
        m_project->GetModelSize(size);
    x = size.x;
    y = size.y;
    z = size.z;
}

// --- refresh steps ----------------------------------------------------------------

void CKV4Doc::Bar() {
    // Noted even without a frame. DeleteContents compares it with the project to decide whether
    // the bar has to be told.
    m_barProject = m_project.get();
    if (m_frame)
        m_frame->SetControllerProject(m_project.get());
}

void CKV4Doc::Materials() {
    if (m_frame)
        m_frame->RefreshControllerMaterials();
}

void CKV4Doc::View(int full) {
    if (m_frame)
        m_frame->RefreshView(full);
}

// Carries out the steps whose bits are set, in a fixed order whatever the caller's: the bar first,
// then the scene, then the default view on the rebuilt scene, and the modified flag last.
void CKV4Doc::Refresh(unsigned steps) {
    if (steps & kBar)
        Bar();
    if (steps & kView0)
        View(0);
    if (steps & kView1)
        View(1);
    if (m_frame && (steps & kDefaultView)) {
        m_frame->DefaultView();
        m_frame->UpdateAllViews(4);
    }
    if (steps & kModified)
        SetModifiedFlag();
}

// --- commands ---------------------------------------------------------------------

int CKV4Doc::IsCommandEnabled(unsigned id) const {
    // The result is -1 for an id that is not in the map, so the caller can tell "not ours" from
    // "disabled", which is 0.
    const tagDOCCOMMAND* entry = FindDocCommand(id);
    if (!entry)
        return -1;
    return entry->isEnabled ? entry->isEnabled(*this) : 1;
}

// Returns 1 for each id in the map, even if its rule forbids it now or it has no handler. Only an
// unknown id gives 0.
int CKV4Doc::OnCommand(unsigned id) {
    const tagDOCCOMMAND* entry = FindDocCommand(id);
    if (!entry)
        return 0;
    // An accelerator reaches a command whatever its menu item shows.
    if (entry->isEnabled && !entry->isEnabled(*this))
        return 1;
    if (entry->handler)
        (this->*entry->handler)();
    return 1;
}

// Runs an operation of the project and refreshes if it changed something. Normally only a result
// of 1 counts; with anyChange any non-zero result does. A result of 2, for example, refreshes
// after EditModel but not after EditTool.
void CKV4Doc::ProjectCommand(int (CProject::*op)(), unsigned steps, int anyChange) {
    if (!m_project)
        return;
    const int result = (m_project.get()->*op)();
    if (anyChange ? result != 0 : result == 1)
        Refresh(steps);
}

// Runs a library dialog, which works without a project too. If it reports a change, the material
// list is refilled; the project is then asked through followUp whether the change affects it, and
// only a 1 marks it modified.
void CKV4Doc::LibraryCommand(int (CMachineInfo::*run)(), int (CProject::*followUp)()) {
    CMachineInfo* info = MachineInfo();
    if (!info || !(info->*run)())
        return;
    Materials();
    if (m_project && followUp && (m_project.get()->*followUp)() == 1)
        Refresh(kBar | kView0 | kModified);
}

void CKV4Doc::OnReimportModel() {
    if (!m_project || m_handOver)
        return;
    CModel* model = m_project->GetModel();
    CAppSettings* settings = Settings();
    std::string path = model->m_sourcePath;
    // The user is asked only if the recorded source file is gone or was never recorded. Cancelling
    // the prompt leaves everything as it was.
    if (!FileExists(path)) {
        tagFILEPROMPT prompt;
        prompt.open = 1;
        prompt.folder = GetFolderPart(model->m_sourcePath);
        if (prompt.folder.empty() && settings)
            prompt.folder = settings->FileOpen;
        prompt.defaultExt = std::string(kProjectExtension).substr(1);
        prompt.filter = m_app ? m_app->GetOpenFilter(1) : std::string();
        prompt.title = LoadString(IDS_DOC_OPEN);
        prompt.fileName = GetFileNamePart(model->m_sourcePath);
        prompt.mustExist = 1;
        // The filter lacks the project entry that the remembered index counts.
        prompt.filterIndex = model->m_filterIndex - 1;
        if (PromptForFile(prompt) != IDOK || prompt.path.empty())
            return;
        path = prompt.path;
        // Recorded before the import, so the newly chosen file stays the source even if reading it
        // fails.
        model->m_sourcePath = path;
        model->m_filterIndex = prompt.filterIndex + 1;
        if (settings) {
            settings->FilterIndex = prompt.filterIndex + 1;
            const size_t slash = path.rfind('/');
            // A file directly in the root folder has its slash at 0 and leaves the remembered
            // folder unchanged.
            if (slash != std::string::npos && slash > 0)
                settings->FileOpen = path.substr(0, slash);
        }
    }
    // View and bar are refreshed whatever the result, so the screen shows either the new geometry
    // or the restored one.
    ReimportModelFile(path);
    View(1);
    Bar();
}

void CKV4Doc::OnFileCut() {
    if (!m_project)
        return;
    const CAppContext* context = Context();
    tagOUTPUTREQUEST request;
    request.appName = context ? context->GetAppTitle() : std::string();
    request.docTitle = m_title;
    request.destination = 0;
    const std::string driver = context ? context->Settings().Driver : std::string();
    // Checked before the project is asked to cut: without a driver there is nowhere to send the
    // job.
    if (driver.empty()) {
        ShowMessage(IDS_DOC_NO_DRIVER);
        return;
    }
    request.printerName = driver;
    m_project->Cut(request);
    // Redrawn whether or not the cut went through, and not marked modified.
    View(0);
}

void CKV4Doc::OnFilePreviewCutting() {
    if (!m_project)
        return;
    const std::string simulator = m_app ? m_app->GetSimulatorPath() : std::string();
    if (simulator.empty()) {
        ShowMessage(IDS_DOC_PREVIEW_FAILED);
        return;
    }
    // The cutting data goes to a fresh temporary file, which the request names as its output and
    // the simulator then opens.
    const std::string file = MakeSimulatorTempFile();
    if (file.empty()) {
        ShowMessage(IDS_DOC_PREVIEW_FAILED);
        return;
    }
    const CAppContext* context = Context();
    tagOUTPUTREQUEST request;
    request.appName = context ? context->GetAppTitle() : std::string();
    request.docTitle = m_title;
    request.destination = 2;
    request.outputName = file;
    // On failure only the new file goes; the previous preview's file stays until the next preview
    // or the destructor.
    if (!m_project->Cut(request)) {
        RemoveSimulatorTempFile(file);
        return;
    }
    // The simulator has read the previous preview's file by now.
    RemoveSimulatorTempFile(m_previewFile);
    m_previewFile = file;
    // A result of 1 means started. The value -ENOMEM selects the low-memory message, and anything
    // else the general one; in both cases the file has no reader and is removed.
    const int started = LaunchSimulator(simulator, file);
    if (started != 1) {
        ShowMessage(started == -ENOMEM ? IDS_DOC_LOW_MEMORY : IDS_DOC_PREVIEW_FAILED);
        RemoveSimulatorTempFile(m_previewFile);
        m_previewFile.clear();
    }
    View(0);
}

void CKV4Doc::OnSelectMachine() {
    CMachineInfo* info = MachineInfo();
    if (!info)
        return;
    // The machine selection warns before a change of rotary equipment that
    // would delete the processes.
    info->SetProcessesExist(m_project && m_project->IsSideEmpty() != 1 ? 1 : 0);
    if (!info->SelectMachine())
        return;
    // The material list follows the chosen machine even without a project or if the project takes
    // over nothing.
    Materials();
    if (m_project && m_project->TakeMachineSettings() == 1)
        Refresh(kBar | kModified | kView1);
}

void CKV4Doc::OnDuplicateProcess() {
    ProjectCommand(&CProject::DuplicateProcess, kBar | kView0 | kModified);
}

void CKV4Doc::OnDeleteProcess() {
    // The last argument makes any non-zero result refresh, not just 1.
    ProjectCommand(&CProject::DeleteProcess, kBar | kView0 | kModified, 1);
}

void CKV4Doc::OnEditModel() {
    // A changed model needs kView1, which builds the scene anew and takes the initial view again.
    ProjectCommand(&CProject::EditModel, kBar | kView1 | kModified, 1);
}

void CKV4Doc::OnEditModelingForm() {
    ProjectCommand(&CProject::EditModelingForm, kBar | kView0 | kModified, 1);
}

void CKV4Doc::OnNewProcess() {
    // The only command here that also returns to the default view.
    ProjectCommand(&CProject::NewProcess, kBar | kView0 | kDefaultView | kModified);
}

void CKV4Doc::OnEditCutSide() {
    ProjectCommand(&CProject::EditCutSide, kBar | kView0 | kModified);
}

void CKV4Doc::OnEditCutArea() {
    ProjectCommand(&CProject::EditCutArea, kBar | kView0 | kModified);
}

void CKV4Doc::OnEditTool() {
    ProjectCommand(&CProject::EditTool, kBar | kView0 | kModified);
}

void CKV4Doc::OnEditPathType() {
    ProjectCommand(&CProject::EditPathType, kBar | kView0 | kModified);
}

void CKV4Doc::OnEditCutParam() {
    ProjectCommand(&CProject::EditCutParam, kBar | kView0 | kModified);
}

void CKV4Doc::OnCreateToolPath() {
    if (!m_project)
        return;
    // Marked modified whatever the result: some paths may have been made
    // before a failure.
    m_project->CreateToolPath();
    Refresh(kView0 | kModified);
}

void CKV4Doc::OnEditCutPosition() {
    // Needs saving, but neither the bar nor the scene is refreshed for it.
    ProjectCommand(&CProject::EditCutPosition, kModified);
}

void CKV4Doc::OnAddRemoveMaterial() {
    LibraryCommand(&CMachineInfo::AddRemoveMaterial, &CProject::OnMaterialLibraryChanged);
}

void CKV4Doc::OnAddRemoveTool() {
    LibraryCommand(&CMachineInfo::AddRemoveTool, &CProject::OnToolLibraryChanged);
}

void CKV4Doc::OnRegisterCutParams() {
    LibraryCommand(&CMachineInfo::RegisterCutParams, &CProject::OnCutParamLibraryChanged);
}

void CKV4Doc::OnSetupMagazine() {
    // Works on the machine's data alone, so the project is neither refreshed nor marked modified.
    if (CMachineInfo* info = MachineInfo())
        info->SetupMagazine();
}

void CKV4Doc::OnToggleProcessOutput() {
    ProjectCommand(&CProject::ToggleProcessOutput, kBar | kModified);
}

void CKV4Doc::OnMoveProcessUp() {
    // The argument gives the direction: 1 moves up, 0 down. Only a result of 1, a real move,
    // refreshes the bar and marks the project modified.
    if (m_project && m_project->MoveProcess(1) == 1)
        Refresh(kBar | kModified);
}

void CKV4Doc::OnMoveProcessDown() {
    if (m_project && m_project->MoveProcess(0) == 1)
        Refresh(kBar | kModified);
}

// --- Controller-bar notifications -------------------------------------------------

int CKV4Doc::OnSelectPart(int index) {
    if (!m_project)
        return 0;
    // Another part is a view of the same project: not a change to save.
    if (m_project->SelectPart(index) == 1)
        Refresh(kBar | kView1);
    return 1;
}

int CKV4Doc::OnSetSurfaceCount(int count) {
    if (!m_project)
        return 0;
    // The method's own result says only that a project was there to take the count; whether the
    // count changed decides the refresh.
    if (m_project->SetSurfaceCount(count) == 1)
        Refresh(kBar | kView0 | kModified);
    return 1;
}

int CKV4Doc::OnSetMaterial(const std::string& name) {
    if (!m_project)
        return 0;
    if (m_project->SetMaterial(name) == 1)
        Refresh(kBar | kView0 | kModified);
    return 1;
}

int CKV4Doc::OnSelectProcess(CCutProc* process) {
    if (!m_project)
        return 0;
    // Choosing another process redraws the scene but is no change to save.
    if (m_project->SelectProcess(process) == 1)
        Refresh(kView0);
    return 1;
}

void CKV4Doc::OnSetCurrentSide(int side) {
    if (!m_project)
        return;
    // Gives no result to test, so bar and view are refreshed each time. The side shown is not a
    // change to save.
    m_project->SetCurrentSide(side);
    Refresh(kBar | kView0);
}
