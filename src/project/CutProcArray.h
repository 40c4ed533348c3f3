#pragma once
// CCutProcArray: a part's processes in machining order. The array never
// deletes what it holds when it goes: the owning part deletes its processes
// with DeleteAll first, and temporary lists (the processes of one side)
// borrow the same pointers.
//
// Stored list: count int32, then per process its version int32 and its record.

#include <memory>
#include <vector>

#include "project/CutProc.h"

class CArchive;
class IProgress;

class CCutProcArray {
public:
    CCutProcArray() = default;
    virtual ~CCutProcArray() = default;
    CCutProcArray(const CCutProcArray&) = delete;
    CCutProcArray& operator=(const CCutProcArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    CCutProc* GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
    CCutProc* operator[](int i) const { return GetAt(i); }
    void SetAt(int i, CCutProc* proc) { m_items[static_cast<size_t>(i)] = proc; }
    // Appends (the list does not take ownership); the index.
    int Add(CCutProc* proc);
    void InsertAt(int index, CCutProc* proc);
    // Removes slots without deleting their processes.
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_items.clear(); }
    // New slots are null.
    void SetSize(int size);

    // Stores or loads the list; with a folder, older records read their
    // paths from files there. Progress (50 at the start) grows by
    // 50 / count after each process. 0 after a reported failure; on a
    // failed load the list holds the processes read before it.
    int Serialize(CArchive& ar, const char* folder, IProgress* progress);
    // Deletes the process at index and removes its slot; nothing past the end.
    void DeleteAt(int index);
    // Deletes every process (null slots skipped) and empties the list.
    void DeleteAll();
    void Swap(int i, int j);

    // A new process of the kind (1..4), null for any other kind.
    static std::unique_ptr<CCutProc> CreateProcess(int kind);

private:
    int Load(CArchive& ar, const char* folder, IProgress* progress);
    std::vector<CCutProc*> m_items;
};
