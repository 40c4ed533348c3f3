#pragma once
// The kernel's containers.
//
// TArray<T, ARG>: a value array (element block, size, capacity, grow-by)
//   whose operations report success as 1 and failure (no memory) as 0; the
//   failure is reported through the message sink and the array keeps its
//   previous contents. Growth: an array without storage allocates exactly
//   what is asked; otherwise max(n, capacity + g) with g the grow-by or, for
//   a grow-by of 0, size / 8 clamped to 4..1024, so point lists that grow one
//   point at a time do not reallocate on every append.
// TVArray: the point list of polylines, meshes and control polygons, with
//   helpers that treat it as a closed outline.
// TVectorArray: a plain point list (drill positions, reader vertex lists).
// TPArray<T>: an owning pointer array; clearing or destroying it deletes the
//   elements (through their virtual destructor where they have one).

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "geometry/GeoMemory.h"
#include "geometry/Vector.h"
#include "platform/Archive.h"

template <class T, class ARG = const T&>
class TArray {
public:
    TArray() = default;
    // A copy that cannot be had leaves the new array empty (reported).
    TArray(const TArray& src) { Copy(src); }
    TArray& operator=(const TArray& src) {
        Copy(src);
        return *this;
    }
    TArray(TArray&& src) noexcept { Swap(src); }
    TArray& operator=(TArray&& src) noexcept {
        Swap(src);
        return *this;
    }
    ~TArray() = default;

    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    int IsEmpty() const { return m_size == 0 ? 1 : 0; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowBy() const { return m_growBy; }

    // Element access does no bounds checking (innermost loops).
    const T& GetAt(int i) const { return m_data[i]; }
    T& ElementAt(int i) { return m_data[i]; }
    void SetAt(int i, ARG v) { m_data[i] = v; }
    const T& operator[](int i) const { return m_data[i]; }
    T& operator[](int i) { return m_data[i]; }
    const T* GetData() const { return m_data.get(); }
    T* GetData() { return m_data.get(); }

    // growBy other than -1 becomes the grow-by. n = 0 frees the storage.
    // New elements are value-initialised (zero).
    int SetSize(int n, int growBy = -1) {
        if (growBy != -1)
            m_growBy = growBy;
        if (n < 0)
            return 0;
        if (n == 0) {
            m_data.reset();
            m_size = 0;
            m_capacity = 0;
            return 1;
        }
        if (n <= m_capacity) {
            for (int i = m_size; i < n; ++i)
                m_data[i] = T();
            m_size = n;
            return 1;
        }
        int64_t capacity = n;
        if (m_data) {
            int64_t g = m_growBy;
            if (g <= 0)
                g = std::min<int64_t>(std::max<int64_t>(m_size / 8, 4), 1024);
            capacity = std::max<int64_t>(n, m_capacity + g);
            if (capacity > INT_MAX)
                capacity = n;
        }
        if (AllocationShouldFail()) {
            ReportMemoryException();
            return 0;
        }
        if constexpr (kReallocates) {
            // Plain elements move with realloc: large blocks are remapped,
            // not copied, so lists of millions of points that grow by the
            // capped step stay linear in time.
            if (static_cast<uint64_t>(capacity) > SIZE_MAX / sizeof(T)) {
                ReportMemoryException();
                return 0;
            }
            void* block = std::realloc(m_data.get(), static_cast<size_t>(capacity) * sizeof(T));
            if (block == nullptr) {
                ReportMemoryException();
                return 0;  // the old block is still ours and unchanged
            }
            (void)m_data.release();
            m_data.reset(static_cast<T*>(block));
            for (int i = m_size; i < n; ++i)
                new (&m_data[i]) T();
        } else {
            try {
                std::unique_ptr<T[], Release> block(new T[static_cast<size_t>(capacity)]());
                for (int i = 0; i < m_size; ++i)
                    block[i] = std::move(m_data[i]);
                m_data = std::move(block);
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return 0;
            }
        }
        m_capacity = static_cast<int>(capacity);
        m_size = n;
        return 1;
    }

    int Add(ARG v) {
        T value = v;  // v may refer into this array's block
        if (m_size == INT_MAX || !SetSize(m_size + 1))
            return 0;
        m_data[m_size - 1] = std::move(value);
        return 1;
    }

    // this := src.
    int Copy(const TArray& src) {
        if (&src == this)
            return 1;
        if (!SetSize(src.m_size))
            return 0;
        for (int i = 0; i < src.m_size; ++i)
            m_data[i] = src.m_data[i];
        return 1;
    }

    // count copies of v inserted at index; an index at or past the end
    // extends the array.
    int InsertAt(int index, ARG v, int count = 1) {
        if (index < 0 || count < 0)
            return 0;
        if (count == 0)
            return 1;
        T value = v;
        const int oldSize = m_size;
        if (index >= oldSize) {
            if (static_cast<int64_t>(index) + count > INT_MAX || !SetSize(index + count))
                return 0;
        } else {
            if (static_cast<int64_t>(oldSize) + count > INT_MAX || !SetSize(oldSize + count))
                return 0;
            for (int i = oldSize - 1; i >= index; --i)
                m_data[i + count] = std::move(m_data[i]);
        }
        for (int i = 0; i < count; ++i)
            m_data[index + i] = value;
        return 1;
    }

    // src's elements inserted at index; 1 at once when src is empty.
    int InsertAt(int index, const TArray* src) {
        if (src == nullptr || src->m_size == 0)
            return 1;
        if (src == this) {
            TArray copy;
            if (!copy.Copy(*this))
                return 0;
            return InsertAt(index, &copy);
        }
        if (!InsertAt(index, src->m_data[0], src->m_size))
            return 0;
        for (int i = 1; i < src->m_size; ++i)
            m_data[index + i] = src->m_data[i];
        return 1;
    }

    // src appended; the index of the first appended element, or -1.
    int Append(const TArray& src) {
        const int oldSize = m_size;
        const int count = src.m_size;
        if (static_cast<int64_t>(oldSize) + count > INT_MAX || !SetSize(oldSize + count))
            return -1;
        for (int i = 0; i < count; ++i)
            m_data[oldSize + i] = src.m_data[i];
        return oldSize;
    }

    void RemoveAt(int index, int count = 1) {
        if (index < 0 || count <= 0 || index >= m_size)
            return;
        count = std::min(count, m_size - index);
        for (int i = index + count; i < m_size; ++i)
            m_data[i - count] = std::move(m_data[i]);
        for (int i = m_size - count; i < m_size; ++i)
            m_data[i] = T();
        m_size -= count;
    }

    void RemoveAll() { SetSize(0); }

    // The storage cut down to the size (for a list that is done growing);
    // nothing changes when memory fails.
    void FreeExtra() {
        if (m_size == m_capacity)
            return;
        if (m_size == 0) {
            SetSize(0);
            return;
        }
        if constexpr (kReallocates) {
            void* block = std::realloc(m_data.get(), static_cast<size_t>(m_size) * sizeof(T));
            if (block == nullptr)
                return;
            (void)m_data.release();
            m_data.reset(static_cast<T*>(block));
        } else {
            std::unique_ptr<T[], Release> block(new (std::nothrow) T[static_cast<size_t>(m_size)]());
            if (!block)
                return;
            for (int i = 0; i < m_size; ++i)
                block[i] = std::move(m_data[i]);
            m_data = std::move(block);
        }
        m_capacity = m_size;
    }

    void Swap(TArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_growBy, other.m_growBy);
    }

private:
    static constexpr bool kReallocates =
        std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;
    struct Release {
        void operator()(T* p) const {
            if constexpr (kReallocates)
                std::free(p);
            else
                delete[] p;
        }
    };
    std::unique_ptr<T[], Release> m_data;
    int m_size = 0;
    int m_capacity = 0;
    int m_growBy = 0;
};

// The point list of the geometry. Outline helpers treat it as closed: the
// last point's successor is the first.
class TVArray : public TArray<CVector, CVector> {
public:
    // With unique = 1, the index of the first point equal to p within the
    // tolerance, if any (a linear search: the first match wins, which the
    // mesh builders rely on for their vertex numbering). Otherwise p is
    // appended and its index returned; -1 when the append fails.
    int AddPoint(const CVector& p, int unique);
    // Point i + 1, or point 0 when i is the last index.
    CVector GetNext(int i) const { return i >= GetSize() - 1 ? GetAt(0) : GetAt(i + 1); }
    // Point i - 1, or the last point when i <= 0.
    CVector GetPrev(int i) const { return i <= 0 ? GetAt(GetSize() - 1) : GetAt(i - 1); }
    void Scale(double s);
    // Drops a repeated first point at the end (lists of 3 points or more).
    void DropClosingPoint();
    // Removes near-duplicate and collinear points of a closed outline; never
    // below 4 points.
    void Simplify();
};

// A plain point list with the array's members only.
class TVectorArray : public TArray<CVector, CVector> {};

template <class T>
class TPArray {
public:
    TPArray() = default;
    TPArray(const TPArray&) = delete;
    TPArray& operator=(const TPArray&) = delete;
    virtual ~TPArray() = default;  // the owned elements go with the list

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    int IsEmpty() const { return m_items.empty() ? 1 : 0; }

    T* GetAt(int i) const { return m_items[static_cast<size_t>(i)].get(); }
    T* operator[](int i) const { return GetAt(i); }

    // Appends p; the list owns it from then on. 0 when the append fails, and
    // the caller then still owns p.
    int Add(T* p) {
        try {
            if (AllocationShouldFail())
                throw std::bad_alloc();
            m_items.emplace_back();
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        m_items.back().reset(p);
        return 1;
    }
    // Appends p; on failure p is deleted.
    template <class U>
    int Add(std::unique_ptr<U> p) {
        if (!Add(p.get()))
            return 0;
        p.release();
        return 1;
    }

    // A new default element appended and returned; null when it cannot be
    // made or appended.
    T* AddNew() {
        std::unique_ptr<T> p;
        try {
            if (AllocationShouldFail())
                throw std::bad_alloc();
            p.reset(new T());
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return nullptr;
        }
        T* raw = p.get();
        return Add(std::move(p)) ? raw : nullptr;
    }

    // Inserts p at index (appends for an index at or past the end); the list
    // owns it on success, the caller keeps it on failure.
    int InsertAt(int index, T* p) {
        if (index < 0 || index > GetSize())
            index = GetSize();
        try {
            if (AllocationShouldFail())
                throw std::bad_alloc();
            m_items.emplace(m_items.begin() + index);
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        m_items[static_cast<size_t>(index)].reset(p);
        return 1;
    }

    // Replaces element i, deleting the one it held.
    void SetAt(int i, T* p) { m_items[static_cast<size_t>(i)].reset(p); }

    // Grows with null slots or shrinks, deleting the elements dropped.
    int SetSize(int n, int growBy = -1) {
        (void)growBy;
        if (n < 0)
            return 0;
        try {
            if (static_cast<size_t>(n) > m_items.size() && AllocationShouldFail())
                throw std::bad_alloc();
            m_items.resize(static_cast<size_t>(n));
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        return 1;
    }

    // Removes and deletes element index.
    void RemoveAt(int index) {
        if (index < 0 || index >= GetSize())
            return;
        m_items.erase(m_items.begin() + index);
    }
    // Takes element index out of the list without deleting it.
    std::unique_ptr<T> Detach(int index) {
        if (index < 0 || index >= GetSize())
            return nullptr;
        std::unique_ptr<T> p = std::move(m_items[static_cast<size_t>(index)]);
        m_items.erase(m_items.begin() + index);
        return p;
    }
    // Every element deleted, then the list emptied.
    void RemoveAll() {
        m_items.clear();
        m_items.shrink_to_fit();
    }

    // Position of that very pointer, -1 when absent.
    int Find(const T* p) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == p)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

// The stored list of doubles: int32 count, then count doubles. The count is
// checked against the bytes left; when the list cannot be sized the doubles
// are skipped, so the stream stays aligned and nothing is written past the
// array's storage.
CArchive& ReadDoubleArray(CArchive& ar, TArray<double, double>& a);
CArchive& WriteDoubleArray(CArchive& ar, const TArray<double, double>& a);
