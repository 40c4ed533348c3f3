#include "geometry/PointIndex.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/Tolerance.h"

namespace {

// Two points are equal when no component differs by more than about twice
// the tolerance (the comparison subtracts the tolerance, then compares with
// it). Cells are a little larger than that margin...
constexpr double kCellSize = 3.0 * GEO_TOLERANCE;
// ...and a look-up covers every cell within this reach of the point, plus
// two units in the last place of the coordinate: the reach exceeds the
// equality margin, and the rounding of coordinate minus reach cannot take
// more than half a unit of it away. The cell of a coordinate is monotone in
// it, so no equal point can sit in a cell that is not searched.
constexpr double kReach = 2.5 * GEO_TOLERANCE;
// From here on the spacing of doubles (2^-15 and more) exceeds the equality
// margin: two coordinates are equal only when they are the same number, and
// a look-up needs the point's own cell on that axis alone. Far-away points
// (a curve whose radius is a million kilometres, a damaged number) are
// therefore hashed like any other, not searched one by one.
constexpr double kExactFrom = 0x1.0p38;
// Below this the cell number of a coordinate fits in 63 bits; above it a
// coordinate's cell is its bit pattern, negated for negative numbers, which
// lies beyond every cell number below (infinities included).
constexpr double kCellLimit = 0x1.0p47;

constexpr size_t kInitialCells = 64;
// From this size on the index grows the point list geometrically.
constexpr int kReserveFrom = 4096;
// Filter bits per table slot.
constexpr size_t kFilterBitsPerSlot = 8;

bool Cellable(double v) {
    return !std::isnan(v);
}

int64_t CellCoord(double v) {
    if (std::fabs(v) < kCellLimit)
        return static_cast<int64_t>(std::floor(v / kCellSize));
    const double magnitude = std::fabs(v);
    int64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    return v < 0 ? -bits : bits;
}

// The cells a coordinate equal to v within the tolerance can lie in.
void CellRange(double v, int64_t& first, int64_t& last) {
    if (std::fabs(v) >= kExactFrom) {
        first = last = CellCoord(v);
        return;
    }
    const double reach = kReach + 2.0 * std::fabs(v) * 0x1.0p-52;
    first = CellCoord(v - reach);
    last = CellCoord(v + reach);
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
    int64_t x0, x1, y0, y1, z0, z1;
    CellRange(p.x, x0, x1);
    CellRange(p.y, y0, y1);
    CellRange(p.z, z0, z1);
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
    // A NaN component compares as equal to anything: the side list is
    // always checked.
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
