#include "geometry/PointIndex.h"

#include <climits>
#include <cmath>
#include <new>

#include "geometry/Tolerance.h"

namespace {

// Two points are equal when no component differs by more than about twice
// the tolerance (the comparison subtracts the tolerance, then compares with
// it). Cells are a little larger than that margin...
constexpr double kCellSize = 3.0 * GEO_TOLERANCE;
// ...and a look-up covers every cell within this reach of the point. The
// reach exceeds the equality margin by far more than the rounding of
// coordinate minus reach can take away (below kMaxCoordinate), and the cell
// of a coordinate is monotone in it, so no equal point can sit in a cell
// that is not searched.
constexpr double kReach = 2.5 * GEO_TOLERANCE;
// Beyond this (and for infinities and NaN) a coordinate gets no cell: such
// points are checked one by one.
constexpr double kMaxCoordinate = 1.0e9;

constexpr size_t kInitialCells = 64;
// From this size on the index grows the point list geometrically.
constexpr int kReserveFrom = 4096;
// Filter bits per table slot.
constexpr size_t kFilterBitsPerSlot = 8;

bool Cellable(double v) {
    return std::fabs(v) <= kMaxCoordinate;
}  // false for NaN

int64_t CellCoord(double v) {
    return static_cast<int64_t>(std::floor(v / kCellSize));
}

}  // namespace

CPointIndex::CPointIndex(TVArray& points) : m_points(points) {}

bool CPointIndex::CellOf(const CVector& p, int64_t& ix, int64_t& iy, int64_t& iz) {
    if (!Cellable(p.x) || !Cellable(p.y) || !Cellable(p.z))
        return false;
    ix = CellCoord(p.x);
    iy = CellCoord(p.y);
    iz = CellCoord(p.z);
    return true;
}

uint64_t CPointIndex::Hash(int64_t ix, int64_t iy, int64_t iz) {
    uint64_t h = static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(iy) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(iz) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return h;
}

// The low bits of the hash pick the table slot, the high bits the filter bit.
bool CPointIndex::MaybeOccupied(uint64_t hash) const {
    if (m_filter.empty())
        return false;
    const uint64_t bit = (hash >> 32) & (m_filter.size() * 64 - 1);
    return ((m_filter[static_cast<size_t>(bit >> 6)] >> (bit & 63)) & 1u) != 0;
}

void CPointIndex::Mark(uint64_t hash) {
    const uint64_t bit = (hash >> 32) & (m_filter.size() * 64 - 1);
    m_filter[static_cast<size_t>(bit >> 6)] |= uint64_t(1) << (bit & 63);
}

CPointIndex::Cell* CPointIndex::FindCell(int64_t ix, int64_t iy, int64_t iz, uint64_t hash) {
    if (m_cells.empty())
        return nullptr;
    const size_t mask = m_cells.size() - 1;
    for (size_t s = static_cast<size_t>(hash) & mask;; s = (s + 1) & mask) {
        Cell& c = m_cells[s];
        if (c.head < 0)
            return nullptr;
        if (c.ix == ix && c.iy == iy && c.iz == iz)
            return &c;
    }
}

void CPointIndex::Grow() {
    std::vector<Cell> cells(m_cells.empty() ? kInitialCells : m_cells.size() * 2, Cell{0, 0, 0, -1, -1});
    std::vector<uint64_t> filter(cells.size() * kFilterBitsPerSlot / 64, 0);
    m_filter.swap(filter);
    m_cells.swap(cells);
    const size_t mask = m_cells.size() - 1;
    for (const Cell& c : cells) {  // the old table
        if (c.head < 0)
            continue;
        const uint64_t h = Hash(c.ix, c.iy, c.iz);
        size_t s = static_cast<size_t>(h) & mask;
        while (m_cells[s].head >= 0)
            s = (s + 1) & mask;
        m_cells[s] = c;
        Mark(h);
    }
}

void CPointIndex::Insert(int i) {
    m_next.push_back(-1);
    int64_t ix, iy, iz;
    if (!CellOf(m_points[i], ix, iy, iz)) {
        m_wild.push_back(i);
        return;
    }
    const uint64_t h = Hash(ix, iy, iz);
    if (MaybeOccupied(h)) {
        if (Cell* c = FindCell(ix, iy, iz, h)) {
            m_next[static_cast<size_t>(c->tail)] = i;
            c->tail = i;
            return;
        }
    }
    if ((m_used + 1) * 2 > m_cells.size())
        Grow();
    const size_t mask = m_cells.size() - 1;
    size_t s = static_cast<size_t>(h) & mask;
    while (m_cells[s].head >= 0)
        s = (s + 1) & mask;
    m_cells[s] = Cell{ix, iy, iz, i, i};
    Mark(h);
    ++m_used;
}

void CPointIndex::Sync() {
    const int n = m_points.GetSize();
    if (n < m_indexed)
        Reset();
    while (m_indexed < n) {
        Insert(m_indexed);
        ++m_indexed;
    }
}

void CPointIndex::Reset() {
    m_cells.clear();
    m_filter.clear();
    m_used = 0;
    m_next.clear();
    m_wild.clear();
    m_indexed = 0;
}

bool CPointIndex::TrySync() {
    try {
        Sync();
        return true;
    } catch (const std::bad_alloc&) {
        // A half-inserted point would leave the chains inconsistent: start
        // again from nothing on the next call. The plain search still gives
        // the answer meanwhile.
        Reset();
        return false;
    }
}

void CPointIndex::Rebuild() {
    Reset();
    TrySync();
}

int CPointIndex::LinearFind(const CVector& p) const {
    const int n = m_points.GetSize();
    for (int i = 0; i < n; ++i)
        if (m_points[i].IsEqual(p))
            return i;
    return -1;
}

int CPointIndex::FindPoint(const CVector& p) {
    if (!TrySync())
        return LinearFind(p);
    if (!Cellable(p.x) || !Cellable(p.y) || !Cellable(p.z))
        return LinearFind(p);

    int best = INT_MAX;
    const int64_t x0 = CellCoord(p.x - kReach), x1 = CellCoord(p.x + kReach);
    const int64_t y0 = CellCoord(p.y - kReach), y1 = CellCoord(p.y + kReach);
    const int64_t z0 = CellCoord(p.z - kReach), z1 = CellCoord(p.z + kReach);
    for (int64_t ix = x0; ix <= x1; ++ix)
        for (int64_t iy = y0; iy <= y1; ++iy)
            for (int64_t iz = z0; iz <= z1; ++iz) {
                const uint64_t h = Hash(ix, iy, iz);
                if (!MaybeOccupied(h))
                    continue;
                const Cell* c = FindCell(ix, iy, iz, h);
                if (c == nullptr)
                    continue;
                // A cell's chain runs in ascending index order: its first
                // match is its lowest.
                for (int j = c->head; j >= 0 && j < best; j = m_next[static_cast<size_t>(j)])
                    if (m_points[j].IsEqual(p)) {
                        best = j;
                        break;
                    }
            }
    // A NaN component compares as equal to anything, and a far point can
    // still be within the margin of a near one: the side list is always
    // checked.
    for (int j : m_wild) {
        if (j >= best)
            break;
        if (m_points[j].IsEqual(p)) {
            best = j;
            break;
        }
    }
    return best == INT_MAX ? -1 : best;
}

int CPointIndex::AddPoint(const CVector& p) {
    const int found = FindPoint(p);
    if (found >= 0)
        return found;
    // The array's own growth adds at most 1024 points per reallocation,
    // which copies a list of a million points a thousand times over; grow
    // it by half its size instead (the contents are the same either way).
    const int n = m_points.GetSize();
    if (n >= kReserveFrom && n == m_points.GetCapacity() && n < INT_MAX / 2) {
        if (m_points.SetSize(n + n / 2))
            m_points.SetSize(n);
    }
    if (!m_points.Add(p))
        return -1;  // reported by the array
    TrySync();      // on failure the new point is indexed on a later call
    return m_points.GetSize() - 1;
}
