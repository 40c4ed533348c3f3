#include "import/RhinoBridge.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "import/ImportReport.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "platform/StringTable.h"
#include "platform/TempFiles.h"

namespace {

constexpr unsigned IDS_RHINO_MODELS = 124;        // "Rhino 3D Models (*.3dm)|*.3dm|"
constexpr unsigned IDS_NOT_3D_SHAPE = 3011;       // "Can't open file.\nModel is not a 3D shape."
constexpr unsigned IDS_DISCARD_RHINO_DOC = 3050;  // "OK to discard Rhino document?"
constexpr unsigned IDS_FAILED_TO_OPEN = 61697;    // "Failed to open document."
constexpr unsigned IDS_FAILED_TO_SAVE = 61698;    // "Failed to save document."
constexpr unsigned IDS_FILE_NOT_FOUND = 61858;    // "%1 was not found."
constexpr unsigned IDS_RHINO_MISSING = 21000;     // "Rhino 3.0 is not available on this computer."
constexpr unsigned IDS_RHINO_NO_ANSWER = 21001;   // "Rhino 3.0 did not answer."

constexpr const char* kRhinoKey = "SOFTWARE\\McNeel\\Rhinoceros\\3.0";
constexpr const char* kMachinePrefix = "\\\\HKEY_LOCAL_MACHINE\\";
constexpr uint32_t kImportPlugIn = 4;
// Fields of a file type hold at most this many characters.
constexpr size_t kFileTypeField = 259;

// Rhino gets a second to settle after handing out its script object and
// before a file is opened.
constexpr int kSettleMs = 1000;
constexpr int kPollMs = 100;

std::string Field(const std::string& text) {
    return text.size() > kFileTypeField ? text.substr(0, kFileTypeField) : text;
}

void RemoveAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
}

// "3ds;obj" -> "*.3ds;*.obj".
std::string Patterns(const std::string& data) {
    std::string out = "*.";
    for (char c : data) {
        out += c;
        if (c == ';')
            out += "*.";
    }
    return out;
}

// Rhino takes the path inside a command line: a quote would end it early
// and a control character would end or change the command.
bool IsCommandSafe(const std::string& path) {
    for (unsigned char c : path)
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string LowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string ext = path.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The private folder Rhino exports into; removed with whatever is left in it.
class CExportFolder {
public:
    CExportFolder() : m_path(MakePrivateTempDir(std::string(), "Rhi")) {}
    ~CExportFolder() {
        if (m_path.empty())
            return;
        std::remove(File().c_str());
        ::rmdir(m_path.c_str());
    }
    CExportFolder(const CExportFolder&) = delete;
    CExportFolder& operator=(const CExportFolder&) = delete;

    int IsValid() const { return m_path.empty() ? 0 : 1; }
    std::string File() const { return m_path + "/Rhi.dxf"; }

private:
    std::string m_path;
};

// Releases the connection however the conversion ends.
class CConnection {
public:
    explicit CConnection(IRhinoAutomation& automation) : m_automation(automation) {}
    ~CConnection() {
        try {
            m_automation.Release();
        } catch (...) {
            // The server is gone; nothing is left to release.
        }
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

private:
    IRhinoAutomation& m_automation;
};

void Pause(tagRHINOCONVERT& convert, int ms) {
    if (convert.pause)
        convert.pause(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Steps 2 onward of a conversion, once the script object is held. The
// caller marks Rhino's document saved afterwards.
int RunConversion(const std::string& source, std::string& out, tagRHINOCONVERT& convert) {
    IRhinoAutomation& rhino = *convert.automation;
    rhino.BringWindowToTop(rhino.GetWindowHandle());

    const std::string ext = LowerExtension(source);
    std::string command = "! _-Open " + QuoteRhinoPath(source);
    if (ext == ".pix")
        command += " _Option=_PolygonMesh";
    else if (ext == ".ai" || ext == ".eps")
        command += " _PreserveUnits=_Yes _AIScale=1 _Unit=_mm _RhinoScale=1 _Enter";
    Pause(convert, kSettleMs);
    if (!rhino.RunCommand(command, 0)) {
        ShowMessage(IDS_FAILED_TO_OPEN, MB_OK | MB_ICONERROR);
        return 0;
    }
    rhino.ApplyDocumentSetting(2, 1);

    CExportFolder folder;
    if (!folder.IsValid()) {
        ShowMessage(IDS_FAILED_TO_SAVE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    rhino.RunCommand("_SelSrf", 0);
    rhino.RunCommand("_SelPolysrf", 0);
    if (rhino.GetSelection()) {
        double tolerance = convert.tolerance;
        double angle = convert.angle;
        if (!convert.approximationPage || convert.approximationPage(tolerance, angle) != IDOK) {
            convert.importCancelled = 1;
            return 0;
        }
        convert.tolerance = tolerance;
        convert.angle = angle;
        convert.approximationConfirmed = 1;
        rhino.RunCommand(FormatC("_-Mesh _DetailedOptions _AdvancedOptions _Angle=%g _AspectRatio=3.0 "
                                 "_Distance=%g _Grid=0 _MaxEdgeLength=0.0 _MinEdgeLength=0.0 _Enter "
                                 "_JaggedSeams=_No _Refine=_Yes _SimplePlane=_No _Weld=_Yes _Enter",
                                 angle, tolerance),
                         0);
        rhino.RunCommand("_SelNone", 0);
        rhino.RunCommand("_SelMesh", 0);
    } else {
        rhino.RunCommand("_SelMesh", 0);
    }
    if (!rhino.GetSelection()) {
        ShowMessage(IDS_NOT_3D_SHAPE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    const std::string exported = folder.File();
    if (!rhino.RunCommand("! _-Export " + QuoteRhinoPath(exported) +
                              " _WriteMeshesAs=_3DFace _WriteFacesAs=_Meshes _FileType=_DXF "
                              "_AutoCADVersion=_R12 _Enter _Enter",
                          0)) {
        ShowMessage(IDS_FAILED_TO_SAVE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The export leaves the private folder as a private file of its own,
    // so that the caller has one file to import and delete. Rhino wrote it
    // with its own permissions: it becomes private before it leaves.
    const std::string target = MakePrivateTempFile(std::string(), "Rhi", ".dxf");
    if (target.empty() || ::chmod(exported.c_str(), 0600) != 0 ||
        std::rename(exported.c_str(), target.c_str()) != 0) {
        if (!target.empty())
            std::remove(target.c_str());
        ShowMessage(IDS_FAILED_TO_SAVE, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    out = target;
    return 1;
}

}  // namespace

int ScanRhinoFileTypes(std::vector<tagFILE_TYPE>& list, IRhinoRegistry* registry) {
    list.clear();
    std::string mostRecent;
    if (!registry || !registry->ReadString(kRhinoKey, "MostRecent", mostRecent))
        return 0;

    const std::string own = LoadString(IDS_RHINO_MODELS);
    const size_t bar = own.find('|');
    if (bar != std::string::npos) {
        const size_t end = own.find('|', bar + 1);
        tagFILE_TYPE type;
        type.description = Field(own.substr(0, bar));
        type.pattern =
            Field(own.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1));
        list.push_back(type);
    }

    const std::string plugIns = std::string(kRhinoKey) + "\\" + mostRecent + "\\Plug-ins";
    std::vector<std::string> subkeys;
    if (!registry->EnumSubkeys(plugIns, subkeys))
        return 0;
    for (const std::string& name : subkeys) {
        const std::string key = plugIns + "\\" + name;
        uint32_t type = 0;
        std::string regPath;
        if (!registry->ReadNumber(key, "Type", type) || type != kImportPlugIn ||
            !registry->ReadString(key, "RegPath", regPath))
            continue;
        RemoveAll(regPath, kMachinePrefix);
        std::vector<std::pair<std::string, std::string>> values;
        if (!registry->EnumValues(regPath + "\\FileTypes", values))
            continue;
        for (const auto& value : values) {
            tagFILE_TYPE entry;
            entry.description = Field(value.first);
            entry.pattern = Field(Patterns(value.second));
            list.push_back(entry);
        }
    }
    return 1;
}

std::string QuoteRhinoPath(const std::string& path) {
    return "\"" + path + "\"";
}

int ConvertThroughRhino(const std::string& source, std::string& out, tagRHINOCONVERT& convert) {
    out.clear();
    struct stat st {};
    if (!IsCommandSafe(source) || ::stat(source.c_str(), &st) != 0) {
        ShowMessage(IDS_FILE_NOT_FOUND, MB_OK | MB_ICONERROR, {source});
        return 0;
    }
    if (!convert.automation) {
        ShowMessage(IDS_RHINO_MISSING, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    IRhinoAutomation& rhino = *convert.automation;
    CConnection connection(rhino);
    int result = 0;
    try {
        if (!rhino.Start()) {
            ShowMessage(IDS_RHINO_MISSING, MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
        // Rhino hands out its script object once it is ready; a Rhino that
        // never gets there must not hold the program forever.
        int waited = 0;
        while (!rhino.GetScriptObject()) {
            if (waited >= kRhinoReadyTimeoutMs) {
                ShowMessage(IDS_RHINO_NO_ANSWER, MB_OK | MB_ICONEXCLAMATION);
                return 0;
            }
            Pause(convert, kPollMs);
            waited += kPollMs;
        }
        Pause(convert, kSettleMs);

        if (rhino.IsModified()) {
            if (ShowMessage(IDS_DISCARD_RHINO_DOC, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 0;
            rhino.SetModified(0);
        }
        result = RunConversion(source, out, convert);
        // Rhino's document is left marked as saved, so that it closes
        // without a question.
        rhino.SetModified(0);
    } catch (const std::exception& e) {
        ReportImportException(e);
        if (!out.empty())
            std::remove(out.c_str());
        out.clear();
        result = 0;
    }
    return result;
}
