// The project record of the project file, and opening and saving whole files.

#include "project/ProjectFile.h"

#include <cstring>
#include <exception>

#include "core/AppContext.h"
#include "ui/MyProgDlg.h"
#include "ui/Wnd.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "libraries/ToolLib.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "project/DivPart.h"
#include "project/ModelIds.h"
#include "project/Project.h"
#include "project/ProjectErrors.h"
#include "project/ProjectFileIds.h"

namespace {

CMachineInfo* MachineInfo() {
    CAppContext* context = GetAppContext();
    return context ? context->GetMachineInfo() : nullptr;
}

// An empty stocker: what an entry becomes whose tool is not in the library.
tagSTOCKER EmptyStocker() {
    tagSTOCKER stocker;
    stocker.toolId = 0;
    stocker.lenOffset = 1;
    return stocker;
}

// A damaged file is reported once. Inner readers that report a failure and
// return 0 can make an outer one report the same damage again on the way
// out; while a file is read only its first notice reaches the user.
// Questions pass through untouched.
class COnceMessageSink : public IMessageSink {
public:
    COnceMessageSink() : m_outer(CurrentMessageSink()), m_previous(SetMessageSink(this)) {}
    ~COnceMessageSink() override { SetMessageSink(m_previous); }
    COnceMessageSink(const COnceMessageSink&) = delete;
    COnceMessageSink& operator=(const COnceMessageSink&) = delete;

    int Show(const MessageRequest& request) override {
        if ((request.type & MB_TYPEMASK) != MB_OK)
            return m_outer.Show(request);
        if (m_shown)
            return IDOK;
        m_shown = true;
        return m_outer.Show(request);
    }

private:
    IMessageSink& m_outer;
    IMessageSink* m_previous;
    bool m_shown = false;
};

}  // namespace

int CProject::Serialize(CArchive& ar) {
    CMyProgDlg progress(IDS_MODEL_PROCESSING);
    // Without a window (no main window, headless runs) the object still keeps
    // the values and answers the cancel queries, which is all the readers need.
    progress.Create(GetMainWnd(), 1);
    progress.SetText(LoadString(ar.IsLoading() ? IDS_PROJECTFILE_IMPORTING : IDS_PROJECTFILE_SAVING).c_str());
    progress.SetRange(0, 100);
    progress.SetPos(0);
    if (ar.IsLoading())
        return Load(ar, progress);
    Store(ar, progress);
    if (!m_model || !m_model->Serialize(ar, &progress))
        return 0;
    progress.SetPos(100);
    // A save the user cancelled is not a saved project, whatever was written.
    return progress.WasCancelled() ? 0 : 1;
}

void CProject::Store(CArchive& ar, IProgress&) {
    ar << kVersion;
    char header[kHeaderSize] = {};
    std::memcpy(header, kHeaderText, std::strlen(kHeaderText));
    std::memset(header + kHeaderTextSize, 'I', kHeaderSize - kHeaderTextSize);
    ar.Write(header, sizeof header);
    ar << m_title;
    ar << m_machineId;
    ar << m_driverName;
    ar << m_commandMode << m_spindleId << m_rotaryId << m_atcId;

    // The count is written with the table it announces: a reader sizes the
    // magazine by it and reads that many entries.
    const CMagazine* magazine = MachineInfo() ? MachineInfo()->GetMagazine() : nullptr;
    const CStockerArray* stockers = magazine ? magazine->GetStockers() : nullptr;
    if (m_atcId == 0) {
        ar << m_stockerCount;
        return;
    }
    int32_t count = 0;
    if (stockers) {
        count = magazine->GetStockerCount();
        if (count > stockers->GetSize())
            count = stockers->GetSize();
    }
    ar << count;
    for (int n = 1; n <= count; ++n) {
        ar << static_cast<int32_t>(stockers->GetTool(n));
        ar << stockers->GetToolName(n);
        ar << static_cast<int32_t>(stockers->GetToolLenOffset(n));
    }
}

int CProject::Load(CArchive& ar, IProgress& progress) {
    int32_t version = 0;
    ar >> version;
    if (version < kOldestVersion || version > kVersion) {
        ReportBadProjectFormat();
        return 0;
    }
    if (version >= kHeaderVersion) {
        char header[kHeaderSize] = {};
        if (ar.Read(header, sizeof header) != sizeof header) {
            ReportBadProjectFormat();
            return 0;
        }
        // The text is compared up to its terminator but never past its own
        // field: a header without a zero there is foreign.
        const size_t length = strnlen(header, kHeaderTextSize);
        if (length == kHeaderTextSize || std::strcmp(header, kHeaderText) != 0) {
            ReportBadProjectFormat();
            return 0;
        }
    }
    ar >> m_title;
    ar >> m_machineId;
    ar >> m_driverName;
    ar >> m_commandMode >> m_spindleId >> m_rotaryId >> m_atcId >> m_stockerCount;
    m_version = version;
    m_pendingStockers.clear();
    m_pendingLenOffsetCount = 0;
    if (m_atcId != 0 && !ReadStockers(ar))
        return 0;

    if (!m_model)
        return 0;
    // Projects up to version 100 have no model version field.
    if (version <= kHeaderVersion)
        m_model->m_version = 100;
    if (!m_model->Serialize(ar, &progress))
        return 0;
    progress.SetPos(100);
    m_version = kVersion;
    CommitLoad();
    return 1;
}

int CProject::ReadStockers(CArchive& ar) {
    const bool named = m_version > kHeaderVersion;
    // Smallest entry: tool id, an empty name (one length byte) and the offset.
    const uint64_t entrySize = named ? 9 : 8;
    if (m_stockerCount < 0 || m_stockerCount > kMaxStockers ||
        static_cast<uint64_t>(m_stockerCount) * entrySize > ar.BytesLeft()) {
        ReportBadProjectFormat();
        return 0;
    }
    // A project whose machine or tool changer is no longer in the library
    // still opens: its stockers come up empty, like unknown tools.
    CMachineInfo* info = MachineInfo();
    const CMachineLib* machine = info ? info->FindMachine(m_machineId) : nullptr;
    const tagATCSPEC* atc = machine ? machine->FindAtc(m_atcId) : nullptr;
    m_pendingLenOffsetCount = atc ? atc->lenOffsetCount : 0;

    m_pendingStockers.reserve(static_cast<size_t>(m_stockerCount));
    for (int32_t n = 0; n < m_stockerCount; ++n) {
        int32_t toolId = 0;
        std::string toolName;
        int32_t lenOffset = 0;
        ar >> toolId;
        if (named)
            ar >> toolName;
        ar >> lenOffset;

        const CToolLib* tool = nullptr;
        if (atc) {
            if (named)
                tool = info->FindTool(toolName);
            else
                tool = info->GetTools().FindById(toolId);
        }
        tagSTOCKER stocker = EmptyStocker();
        if (tool) {
            stocker.toolId = tool->m_toolId;
            stocker.toolName = tool->GetName();
            stocker.lenOffset = lenOffset;
        }
        m_pendingStockers.push_back(stocker);
    }
    return 1;
}

void CProject::CommitLoad() {
    CAppContext* context = GetAppContext();
    if (context && m_model) {
        context->Settings().Type = m_model->m_materialId;
        context->Settings().Name = m_model->m_materialName;
    }
    CMachineInfo* info = MachineInfo();
    CMagazine* magazine = info ? info->GetMagazine() : nullptr;
    if (m_atcId != 0 && magazine) {
        magazine->Resize(m_stockerCount);
        if (m_pendingLenOffsetCount > 0)
            magazine->m_lenOffsetCount = m_pendingLenOffsetCount;
        if (CStockerArray* stockers = magazine->GetStockers()) {
            const int count = static_cast<int>(m_pendingStockers.size());
            for (int n = 1; n <= count && n <= stockers->GetSize(); ++n) {
                const tagSTOCKER& entry = m_pendingStockers[static_cast<size_t>(n - 1)];
                stockers->SetTool(n, entry.toolId);
                stockers->SetToolName(n, entry.toolName);
                stockers->SetToolLenOffset(n, entry.lenOffset);
            }
        }
    }
    m_pendingStockers.clear();
    m_pendingStockers.shrink_to_fit();
}

std::unique_ptr<CProject> OpenProjectFile(const std::string& path) {
    COnceMessageSink once;
    try {
        auto project = std::make_unique<CProject>();
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        if (!project->Serialize(ar))
            return nullptr;
        return project;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return nullptr;
    }
}

int SaveProjectFile(CProject& project, const std::string& path) {
    try {
        CAtomicFile file;
        CFileException error(CFileException::none, path);
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error))
            throw error;
        CArchive ar(&file, CArchive::store);
        if (!project.Serialize(ar)) {
            // The temporary file goes with the CAtomicFile; the old file stays.
            ar.Abort();
            return 0;
        }
        ar.Close();
        if (!file.Commit(&error))
            throw error;
        return 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}
