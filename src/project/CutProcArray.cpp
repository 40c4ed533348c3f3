/*
 * Holds a part's processes as raw pointers, edits that list, and stores or loads it through an
 * archive. Removing a slot and deleting its process are separate operations, so one class serves
 * both the owning list and borrowed ones. Storing writes the count, then a version and a record
 * per process. Loading reads version and kind first, because the kind decides which class is
 * created to read the rest. Standard exceptions from either direction end in Serialize, which
 * reports them and returns 0.
 */
#include "project/CutProcArray.h"

#include <new>
#include <utility>

#include "platform/Archive.h"
#include "platform/IProgress.h"
#include "project/DrillProc.h"
#include "project/FinishProc.h"
#include "project/ProjectErrors.h"
#include "project/RoughProc.h"
#include "project/SurfProc.h"

namespace {

// Smallest stored process: version, kind, empty name, the fixed fields of
// the oldest record and the shortest tail (4 bytes).
constexpr uint64_t kMinStoredProcess = 4 + 4 + 1 + 4 + 4 + 48 + 4 + 4 + 1 + 8 + 4 + 4 + 4 + 56 + 32 + 4;

// The progress bar covers the process list in its upper half.
constexpr int kProgressStart = 50;
constexpr int kProgressSpan = 50;

}  // namespace

int CCutProcArray::Add(CCutProc* proc) {
    m_items.push_back(proc);
    return GetSize() - 1;
}

void CCutProcArray::InsertAt(int index, CCutProc* proc) {
    // An index outside the list appends instead of failing.
    if (index < 0 || index > GetSize())
        index = GetSize();
    m_items.insert(m_items.begin() + index, proc);
}

void CCutProcArray::RemoveAt(int index, int count) {
    if (index < 0 || count <= 0 || index >= GetSize())
        return;
    // Clamps the range to the list: with 5 slots, index 3 and count 10, slots 3 and 4 go.
    const int end = index + count > GetSize() ? GetSize() : index + count;
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
}

void CCutProcArray::SetSize(int size) {
    // Shrinking drops pointers without deleting their processes.
    m_items.resize(size > 0 ? static_cast<size_t>(size) : 0u, nullptr);
}

void CCutProcArray::DeleteAt(int index) {
    if (index < 0 || index >= GetSize())
        return;
    std::unique_ptr<CCutProc> doomed(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
}

void CCutProcArray::DeleteAll() {
    for (CCutProc* proc : m_items)
        std::unique_ptr<CCutProc> doomed(proc);
    m_items.clear();
}

void CCutProcArray::Swap(int i, int j) {
    if (i < 0 || j < 0 || i >= GetSize() || j >= GetSize())
        return;
    std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
}

std::unique_ptr<CCutProc> CCutProcArray::CreateProcess(int kind) {
    switch (kind) {
        case PROC_SURFACING:
            return std::make_unique<CSurfProc>();
        case PROC_ROUGHING:
            return std::make_unique<CRoughProc>();
        case PROC_FINISHING:
            return std::make_unique<CFinishProc>();
        case PROC_DRILLING:
            return std::make_unique<CDrillProc>();
        default:
            return nullptr;
    }
}

int CCutProcArray::Serialize(CArchive& ar, const char* folder, IProgress* progress) {
    try {
        if (ar.IsLoading())
            return Load(ar, folder, progress);
        const int count = GetSize();
        // Whole-number division: 7 processes step by 7 and end at 99, and more than 50 give step
        // 0, so the bar stays at 50.
        const int step = count > 0 ? kProgressSpan / count : 0;
        int position = kProgressStart;
        ar << static_cast<int32_t>(count);
        for (CCutProc* proc : m_items) {
            ar << CCutProc::kVersion;
            if (!proc->Serialize(ar, nullptr, progress))
                return 0;
            position += step;
            if (progress)
                progress->SetPos(position);
        }
        return 1;
    } catch (const std::exception& e) {
        ReportProjectException(e);
        return 0;
    }
}

int CCutProcArray::Load(CArchive& ar, const char* folder, IProgress* progress) {
    int32_t count = 0;
    ar >> count;
    // The count comes from the file, so it is checked before SetSize allocates slots for it.
    ar.CheckCount(count, kMinStoredProcess);
    SetSize(count);
    const int step = count > 0 ? kProgressSpan / count : 0;
    int position = kProgressStart;
    for (int i = 0; i < count; ++i) {
        int32_t version = 0;
        int32_t kind = 0;
        ar >> version >> kind;
        std::unique_ptr<CCutProc> proc = CreateProcess(kind);
        if (!proc) {
            SetSize(i);
            ReportBadProjectFormat();
            return 0;
        }
        // The record is read under its stored version; after success the process takes the current
        // one, which is also what storing writes.
        proc->m_version = version;
        int read = 0;
        try {
            read = proc->Serialize(ar, folder, progress);
        } catch (...) {
            // Slots from i on are still null, so they are cut off before the exception goes on to
            // Serialize; proc deletes the half-read process.
            SetSize(i);
            throw;
        }
        if (!read) {
            SetSize(i);
            return 0;
        }
        proc->m_version = CCutProc::kVersion;
        // Ownership passes to the list once the record has been read completely.
        m_items[static_cast<size_t>(i)] = proc.release();
        position += step;
        if (progress)
            progress->SetPos(position);
    }
    return 1;
}
