#pragma once
// The view engine's borrowing pointer list: destroying it frees only the
// pointer storage; whoever made the elements deletes them.

#include <cstddef>
#include <vector>

template <class T>
class TGLPtrArray {
public:
    TGLPtrArray() = default;
    virtual ~TGLPtrArray() = default;
    TGLPtrArray(const TGLPtrArray&) = default;
    TGLPtrArray& operator=(const TGLPtrArray&) = default;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // New slots are null.
    void SetSize(int n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n), nullptr); }
    T* GetAt(int i) const { return m_items[i]; }
    void SetAt(int i, T* p) { m_items[i] = p; }
    int Add(T* p) {
        m_items.push_back(p);
        return GetSize() - 1;
    }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    void InsertAt(int i, T* p) { m_items.insert(m_items.begin() + i, p); }
    void RemoveAll() { m_items.clear(); }
    // First slot of the storage (null when empty) and one past the last.
    T** GetData() { return m_items.data(); }
    T** GetEnd() { return m_items.data() + m_items.size(); }

    // For QuickSortByKey and range loops.
    size_t size() const { return m_items.size(); }
    T*& operator[](size_t i) { return m_items[i]; }
    T* const& operator[](size_t i) const { return m_items[i]; }
    typename std::vector<T*>::iterator begin() { return m_items.begin(); }
    typename std::vector<T*>::iterator end() { return m_items.end(); }

private:
    std::vector<T*> m_items;
};
