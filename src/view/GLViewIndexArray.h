#pragma once
// The primitives of a buffer, stored by value, and the borrowing list of
// pointers to them.

#include <vector>

#include "view/GLViewIndex.h"
#include "view/TGLPtrArray.h"

class CGLViewIndexArray {
public:
    virtual ~CGLViewIndexArray() = default;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // New primitives empty; n below the count destroys the rest.
    void SetSize(int n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // Primitive i (no range check).
    CGLViewIndex* GetAt(int i) { return &m_items[i]; }
    const CGLViewIndex* GetAt(int i) const { return &m_items[i]; }

    void SetShadeAll(COLORREF shade);
    void SetAlphaAll(float alpha);
    void ComputeShadeAll(const tagTVECTOR<float>& viewDir, const tagGLVIEW_MATERIAL* material,
                         const tagGLVIEW_LIGHT_INFO* lights, int drawStyle);

private:
    std::vector<CGLViewIndex> m_items;
};

class CGLViewIndexPtrArray {
public:
    virtual ~CGLViewIndexPtrArray() = default;
    int GetCount() const { return m_list.GetSize(); }
    void SetSize(int n) { m_list.SetSize(n); }
    CGLViewIndex* GetAt(int i) const { return m_list.GetAt(i); }
    void SetAt(int i, CGLViewIndex* p) { m_list.SetAt(i, p); }
    int Add(CGLViewIndex* p) { return m_list.Add(p); }
    // Removes the first occurrence and returns where it was, or -1.
    int Remove(const CGLViewIndex* p);
    void RemoveAll() { m_list.RemoveAll(); }

private:
    TGLPtrArray<CGLViewIndex> m_list;
};
