#pragma once
// CPointIndex: the vertex merging of the mesh builders ("the first point
// equal within the tolerance, else append") without a linear search.
//
// The index hashes the points of a TVArray into cubic cells a little larger
// than the effective tolerance and looks a point up only in the cells that
// an equal point can lie in. The answer is exactly that of the linear
// search of TVArray::AddPoint (p, 1): the lowest index whose point equals p
// within the tolerance on every component, at every magnitude (far-away and
// infinite coordinates get cells too). Points with a NaN component, which
// compares as equal to anything, are kept in a side list that every look-up
// also checks, and a query of such a point falls back to the linear search,
// so no case differs.
//
// The index follows the array: points appended to it by other means are
// indexed on the next call, and an array that shrank is re-indexed. Points
// changed in place are not noticed: call Rebuild after such a change.

#include <cstdint>
#include <vector>

#include "geometry/TArray.h"
#include "geometry/Vector.h"

class CPointIndex {
public:
    // Indexes the points that the array already holds; the array must
    // outlive the index.
    explicit CPointIndex(TVArray& points);
    CPointIndex(const CPointIndex&) = delete;
    CPointIndex& operator=(const CPointIndex&) = delete;

    // Index of the first point equal to p within the tolerance, -1 when none.
    int FindPoint(const CVector& p);
    // As TVArray::AddPoint (p, 1): the first equal point's index, else p is
    // appended and its index returned; -1 when the append fails.
    int AddPoint(const CVector& p);
    // Forgets everything and indexes the array again.
    void Rebuild();
    // The array indexed.
    const TVArray& Points() const { return m_points; }

private:
    struct Cell {
        int64_t ix, iy, iz;
        int head;  // first point of the cell (-1: free slot)
        int tail;  // last point of the cell
    };

    void Sync();  // may throw std::bad_alloc
    bool TrySync();
    void Reset();
    void Insert(int i);
    static bool CellOf(const CVector& p, int64_t& ix, int64_t& iy, int64_t& iz);
    static uint64_t Hash(int64_t ix, int64_t iy, int64_t iz);
    Cell* FindCell(int64_t ix, int64_t iy, int64_t iz, uint64_t hash);
    bool MaybeOccupied(uint64_t hash) const;
    void Mark(uint64_t hash);
    void Grow();
    int LinearFind(const CVector& p) const;

    TVArray& m_points;
    int m_indexed = 0;          // points 0 .. m_indexed - 1 are in the index
    std::vector<Cell> m_cells;  // open addressing, power-of-two size
    // One bit per hash value (modulo its size) of every occupied cell, eight
    // bits per cell slot: most cells a look-up visits are empty, and this
    // small array answers that without touching the large table.
    std::vector<uint64_t> m_filter;
    size_t m_used = 0;        // occupied cells
    std::vector<int> m_next;  // next point of the same cell, ascending
    std::vector<int> m_wild;  // points with a NaN component, ascending
};
