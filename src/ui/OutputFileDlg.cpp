/*
 * Lets the user type or browse to an output path, and passes OK on to the base dialog only when
 * the file name is acceptable, the folder exists or was created, and any overwrite is agreed to.
 * Both handlers first pull the field into m_path with UpdateData(1) and stop if that fails;
 * browsing writes its result back with UpdateData(0). Paths are split at the last '/'.
 */
#include "ui/OutputFileDlg.h"

#include <sys/stat.h>

#include "core/FileUtil.h"
#include "ui/BrowseFolder.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

enum : unsigned {
    IDS_PATH_INVALID = 3009,
    IDS_FILE_EXISTS = 3028,
    IDS_CREATE_FOLDER = 3037,
    IDS_INVALID_FILENAME = 61696,
    IDS_BROWSE_OUTPUT_FOLDER = 204,
};

int IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? 1 : 0;
}

}  // namespace

void RegisterOutputFileTemplate() {
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_OUTPUTFILEDLG;
    t.caption = "Output to File";
    t.cx = 260;
    t.cy = 60;
    t.controls = {
        {IDC_STATIC, ControlKind::Static, 0, "&File name:", 7, 9, 45, 8, 0},
        {IDC_OUTPUTFILE_PATH, ControlKind::Edit, 0, "", 55, 7, 140, 12, 0},
        {IDC_OUTPUTFILE_BROWSE, ControlKind::Button, 0, "&Browse...", 200, 6, 53, 14, 0},
        {IDOK, ControlKind::DefButton, 0, "OK", 145, 40, 50, 14, 0},
        {IDCANCEL, ControlKind::Button, 0, "Cancel", 203, 40, 50, 14, 0},
    };
    RegisterDialogTemplate(t);
}

COutputFileDlg::COutputFileDlg(CWnd* parent) : CDialog(IDD_OUTPUTFILEDLG, parent) {
    RegisterOutputFileTemplate();
    MapCommand(IDC_OUTPUTFILE_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
}

COutputFileDlg::~COutputFileDlg() = default;

int COutputFileDlg::IsValidFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return 0;
    return name.find_first_of("\\/:*?\"<>|") == std::string::npos ? 1 : 0;
}

void COutputFileDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_OUTPUTFILE_PATH, m_path);
}

void COutputFileDlg::OnOK() {
    if (!UpdateData(1))
        return;
    size_t slash = m_path.rfind('/');
    // A bare "a.prn" has no slash and "/out/" has nothing after it, so both are refused before
    // substr looks at the name.
    if (slash == std::string::npos || slash + 1 == m_path.size() ||
        !IsValidFileName(m_path.substr(slash + 1))) {
        ShowMessage(IDS_INVALID_FILENAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The slash stays on the folder, so "/a.prn" gives "/" and not an empty path.
    std::string folder = m_path.substr(0, slash + 1);
    if (!IsFolder(folder)) {
        if (ShowMessage(IDS_CREATE_FOLDER, MB_YESNO | MB_ICONQUESTION, {folder}) != IDYES)
            return;
        if (!CreateFolderPath(m_path)) {
            ShowMessage(IDS_PATH_INVALID, MB_OK | MB_ICONEXCLAMATION, {folder});
            return;
        }
    }
    // The question is asked only if something already has this path, a folder included; any answer
    // but Yes leaves the dialog open.
    if (Exists(m_path) && ShowMessage(IDS_FILE_EXISTS, MB_YESNO | MB_ICONQUESTION, {m_path}) != IDYES)
        return;
    CDialog::OnOK();
}

void COutputFileDlg::OnBrowse() {
    if (!UpdateData(1))
        return;
    // The file's title survives a change of folder; a name without a dot
    // is taken for a folder and gives no title.
    std::string title;
    const size_t slash = m_path.rfind('/');
    if (m_path.find('.') != std::string::npos) {
        title = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
        // Only the last extension goes: "a.b.nc" keeps the title "a.b".
        const size_t dot = title.rfind('.');
        if (dot != std::string::npos)
            title.erase(dot);
    }
    // With a title, browsing starts in the file's folder: "/out/part.nc" starts at "/out", and
    // picking "/jobs" gives "/jobs/part.prn". Without one the whole text is the starting folder.
    std::string folder = m_path;
    if (!title.empty() && slash != std::string::npos)
        folder = m_path.substr(0, slash);
    if (!CBrowseFolder::Browse(folder, this, LoadString(IDS_BROWSE_OUTPUT_FOLDER).c_str()))
        return;
    if (folder.back() != '/')
        folder += '/';
    // Without a title the path ends in '/', which OnOK refuses until a name is added.
    m_path = title.empty() ? folder : folder + title + ".prn";
    UpdateData(0);
}
