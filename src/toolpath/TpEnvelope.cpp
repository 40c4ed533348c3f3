#include "toolpath/TpEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "toolpath/ToolShape.h"

namespace {

// A section line narrower than this in u is ignored; an overlap end closer
// than this to a piece end is moved onto it, and so is a crossing near an
// overlap end.
constexpr double kMinWidth = 0.0001;
// A new line's end closer than this to a piece end is moved onto it; a line
// shorter than this after the move is ignored. The height clean-up treats
// heights this close as one.
constexpr double kSnap = 0.001;
// Clean-up of steps: pieces narrower than this, heights closer than this.
constexpr double kStepWidth = 0.005;
// A drop of more than this many widths into a narrow piece makes it a step.
constexpr double kStepSlope = 5.0;
// Small features are at most this wide (or the tolerance, when smaller).
constexpr double kFeatureWidth = 0.1;
// Pits and spikes are deeper than this many widths.
constexpr double kFeatureDepth = 2.0;
// Neighbouring pieces within this angle whose joint lies within this
// distance of the joined line become one piece.
constexpr double kCollinearDegrees = 1.0;
constexpr double kCollinearDistance = 0.0025;

bool AtLeast(double a, double b) {
    return IsGreaterTol(a, b) || IsEqualTol(a, b);
}

// Relative slack of the height bounds below: far above the few rounding
// errors of one interpolation, far below any height that matters.
constexpr double kBoundSlack = 1e-9;

// A height no interpolation of a line at least kSnap wide in u can exceed
// at a u within twice kMinWidth of its range, rounding included: the higher
// end, plus the rise over that distance, plus the slack.
double LineTop(double z0, double z1) {
    const double rise = std::fabs(z1 - z0);
    const double over = rise * (2.0 * kMinWidth / kSnap);
    return std::max(z0, z1) + over + kBoundSlack * (1.0 + std::fabs(z0) + std::fabs(z1) + rise + over);
}

// A height every interpolation of the piece within its own u range reaches,
// rounding included.
double PieceBottom(double z0, double z1) {
    return std::min(z0, z1) - kBoundSlack * (1.0 + std::fabs(z0) + std::fabs(z1));
}

// One part of a merge result in plane coordinates; ofPiece marks a part
// that runs along the old piece's own line.
struct Part {
    double u0;
    double z0;
    double u1;
    double z1;
    bool ofPiece;
};

// The same double, bit for bit (a zero's sign included).
bool SameBits(double a, double b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

bool SameBits(const CVector& a, const CVector& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

}  // namespace

void CTpPieceList::Clear() {
    m_block.clear();
    m_gapStart = 0;
    m_gapEnd = 0;
}

void CTpPieceList::MoveGap(size_t index) {
    const size_t gap = m_gapEnd - m_gapStart;
    if (gap == 0) {
        m_gapStart = index;
        m_gapEnd = index;
        return;
    }
    CTpPiece* block = m_block.data();
    if (index < m_gapStart)
        std::memmove(block + index + gap, block + index, (m_gapStart - index) * sizeof(CTpPiece));
    else if (index > m_gapStart)
        std::memmove(block + m_gapStart, block + m_gapEnd, (index - m_gapStart) * sizeof(CTpPiece));
    m_gapStart = index;
    m_gapEnd = index + gap;
}

int CTpPieceList::Insert(size_t index, const CTpPiece& piece) {
    if (m_gapStart == m_gapEnd) {
        // Full: a block twice the size, its gap at index. Without a gap the
        // records lie in their own order.
        const size_t n = Size();
        const size_t grown = std::max<size_t>(16, 2 * n);
        std::vector<CTpPiece> block;
        try {
            if (AllocationShouldFail())
                throw std::bad_alloc();
            block.resize(grown);
        } catch (const std::bad_alloc&) {
            ReportMemoryException();
            return 0;
        }
        const auto cut = m_block.begin() + static_cast<std::ptrdiff_t>(index);
        std::copy(m_block.begin(), cut, block.begin());
        std::copy(cut, m_block.end(), block.end() - static_cast<std::ptrdiff_t>(n - index));
        m_block.swap(block);
        m_gapStart = index;
        m_gapEnd = grown - (n - index);
    } else {
        MoveGap(index);
    }
    m_block[m_gapStart++] = piece;
    return 1;
}

void CTpPieceList::Erase(size_t index) {
    // The gap then starts at the record, which joins it.
    MoveGap(index);
    ++m_gapEnd;
}

CTpEnvelope::CTpEnvelope() {
    plane.kind = GEO_PLANE_Y;
    plane.limits.MakeEmpty();
    // Section lines are read by their ends only, here and by the cutters'
    // duplicate tests.
    m_lines.copyEndsOnly = 1;
}

CTpEnvelope::~CTpEnvelope() = default;

void CTpEnvelope::SetDirection(int alongX) {
    plane.kind = alongX == 1 ? GEO_PLANE_Y : GEO_PLANE_X;
}

void CTpEnvelope::SetU(CVector& p, double u) const {
    if (plane.kind == GEO_PLANE_X)
        p.y = u;
    else
        p.x = u;
}

int CTpEnvelope::Init() {
    if (!SyncProfile())
        return 0;
    const TBox<double>& b = plane.limits;
    const CGeoLine floorPiece(CVector(b.min.x, b.min.y, b.min.z), CVector(b.max.x, b.max.y, b.min.z));
    return profile.AddLine(&floorPiece, 1);
}

CVector CTpEnvelope::PointAt(double u, double z) const {
    CVector p;
    plane.FromPlane(p, CVector(u, z, 0.0));
    return p;
}

void CTpEnvelope::MakeLine(CGeoLine& out, const CTpPiece& piece) const {
    out.start = PointAt(piece.u0, piece.z0);
    out.end = PointAt(piece.u1, piece.z1);
}

bool CTpEnvelope::PiecesMatchProfile() const {
    const int n = profile.GetCount();
    if (static_cast<size_t>(n) != m_pieces.Size())
        return false;
    for (int i = 0; i < n; ++i) {
        const CTpPiece& piece = m_pieces[static_cast<size_t>(i)];
        const CGeoLine* line = profile.GetLine(i);
        if (!SameBits(PointAt(piece.u0, piece.z0), line->start) ||
            !SameBits(PointAt(piece.u1, piece.z1), line->end))
            return false;
    }
    return true;
}

int CTpEnvelope::TakeUpProfile() {
    if (m_piecesAhead)
        return 1;
    if (m_piecesValid && PiecesMatchProfile())
        return 1;
    m_pieces.Clear();
    m_memoValid = false;
    m_piecesValid = false;
    for (int i = 0; i < profile.GetCount(); ++i) {
        const CGeoLine* line = profile.GetLine(i);
        if (!m_pieces.Append({GetU(line->start), line->start.z, GetU(line->end), line->end.z, 0}))
            return 0;
    }
    m_piecesValid = true;
    return 1;
}

int CTpEnvelope::SyncProfile() {
    if (!m_piecesAhead)
        return 1;
    profile.RecycleLines();
    CGeoLine& made = m_made;
    for (size_t i = 0; i < m_pieces.Size(); ++i) {
        MakeLine(made, m_pieces[i]);
        if (!profile.InsertLineAt(&made, -1))
            return 0;
    }
    m_piecesAhead = false;
    m_piecesValid = true;
    return 1;
}

double CTpEnvelope::GetZAt(double u, const CGeoLine& piece) const {
    return GetZAt(u, CTpPiece{GetU(piece.start), piece.start.z, GetU(piece.end), piece.end.z, 0});
}

double CTpEnvelope::GetZAt(double u, const CTpPiece& piece) {
    const double u0 = piece.u0;
    const double u1 = piece.u1;
    const double z0 = piece.z0;
    const double z1 = piece.z1;
    return z0 + (z1 - z0) * (u - u0) / (u1 - u0);
}

int CTpEnvelope::AddFacet(CToolShape* tool) {
    return AddSection(&CToolShape::SectionFacet, tool);
}

int CTpEnvelope::AddEdge(CToolShape* tool) {
    return AddSection(&CToolShape::SectionEdge, tool);
}

int CTpEnvelope::AddVertex(CToolShape* tool) {
    if (tool == nullptr)
        return 0;
    // A ball below the profile all along makes no section: lines that raise
    // nothing change nothing (but the search start, which is speed only).
    TSectionBound bound;
    if (fastSearch && m_memoValid && m_piecesAhead && tool->GetVertexSectionBound(plane, bound) &&
        !CanRaise(bound))
        return 1;
    return AddSection(&CToolShape::SectionVertex, tool);
}

namespace {

// Highest height of a line within bound at any u of [u0, u1], rounding of
// the lines' computed ends included (a point outside the circle by a
// rounding error, in u or z).
double BoundTopOver(const TSectionBound& bound, double u0, double u1) {
    double t = bound.top;
    if (bound.round) {
        const double c = bound.centreU;
        const double r = bound.radius;
        double d = c >= u0 && c <= u1 ? 0.0 : std::min(std::fabs(u0 - c), std::fabs(u1 - c));
        d = std::max(0.0, d - kBoundSlack * (1.0 + std::fabs(c) + r));
        const double rise = d >= r ? 0.0 : std::sqrt(r * r - d * d);
        t = std::min(t, bound.centreZ + rise);
    }
    return t + kBoundSlack * (1.0 + std::fabs(t) + std::fabs(bound.centreZ) + bound.radius);
}

}  // namespace

bool CTpEnvelope::CanRaise(const TSectionBound& bound) {
    if (!fastSearch || !m_memoValid || !m_piecesAhead)
        return true;
    const int n = static_cast<int>(m_pieces.Size());
    if (n == 0)
        return false;  // RaiseTo has no profile to raise
    // How far from a line's own ends RaiseTo may read it: its ends snap up
    // to kSnap outwards (and by the search's tolerance inwards), and
    // MergeAt's overlap ends move up to kMinWidth beyond them onto a piece's
    // end, where the line is extended along its own slope.
    const double reach = kSnap + kMinWidth + 8.0 * GEO_TOLERANCE;
    const double lo = bound.uLo - reach;
    const double hi = bound.uHi + reach;
    // The extension by kMinWidth: a trimmed line is at least kSnap wide and
    // lost at most four tolerances of its width, so it is at most a tenth
    // steeper than the line.
    const double extended = 1.1 * bound.slope * kMinWidth;
    for (int i = FindFirstPiece(lo, m_lastPiece); i < n; ++i) {
        const CTpPiece piece = m_pieces[static_cast<size_t>(i)];
        if (!(piece.u0 < hi))
            break;
        const double a = std::max(piece.u0, lo);
        const double b = std::min(piece.u1, hi);
        // The piece over [a, b] is no lower than its lower end there; the
        // line there no higher than the bound within reach of it. AtLeast
        // takes heights up to twice the tolerance below as equal: half of
        // that is left for rounding. The top alone settles most pieces.
        const double z0 = a == piece.u0 ? piece.z0 : GetZAt(a, piece);
        const double z1 = b == piece.u1 ? piece.z1 : GetZAt(b, piece);
        const double pieceLow =
            std::min(z0, z1) - kBoundSlack * (1.0 + std::fabs(piece.z0) + std::fabs(piece.z1));
        if (!(pieceLow - (bound.top + extended) >
              kBoundSlack * (1.0 + std::fabs(bound.top) + std::fabs(bound.centreZ) + bound.radius) - GEO_TOLERANCE)) {
            if (!bound.round)
                return true;
            const double lineHigh = BoundTopOver(bound, a - reach, b + reach) + extended;
            if (!(pieceLow - lineHigh > -GEO_TOLERANCE))
                return true;
        }
        if (i + 1 < n && piece.u1 < hi && !piece.apartFromNext) {
            // Not known yet: the join would test them. Apart, they would be
            // remembered so; on one line, a line over them joins them.
            CTpPiece& pair = m_pieces[static_cast<size_t>(i)];
            if (OnOneLine(pair, m_pieces[static_cast<size_t>(i) + 1]))
                return true;
            pair.apartFromNext = 1;
        }
    }
    return false;
}

int CTpEnvelope::AddSection(int (CToolShape::*section)(const CGeoPlane*, CGeoPolySeg*), CToolShape* tool) {
    if (tool == nullptr)
        return 0;
    m_lines.RecycleLines();
    int result = (tool->*section)(&plane, &m_lines);
    // The working pieces take the lines; `profile` follows when asked.
    if (result && m_lines.GetCount() > 0 && !m_piecesAhead) {
        result = TakeUpProfile();
        if (result)
            m_piecesAhead = true;
    }
    // Lines in the order the cutter made them: the profile depends on it.
    // Only their ends are read, so the lines' boxes are left as made.
    for (int i = 0; result && i < m_lines.GetCount(); ++i)
        result = RaiseTo(*m_lines.GetLine(i));
    m_lines.RecycleLines();
    return result ? 1 : 0;
}

namespace {

// Steps of one piece that FindBoundary takes before it doubles them.
constexpr int kUnitSteps = 4;

// The first index in [0, n) at which pred holds (n when none), for a pred
// that is false up to some index and true from there on: the answer of a
// binary search over all indices, found by steps from hint (a few of one
// piece, then doubling) and then bisecting. Lines arrive near each other,
// so the walk stays short.
template <class Pred>
int FindBoundary(int n, int hint, Pred pred) {
    if (n <= 0)
        return 0;
    hint = std::min(std::max(hint, 0), n - 1);
    // pred is false below lo and true at hi (or hi is n).
    int lo;
    int hi;
    if (pred(hint)) {
        hi = hint;
        for (int k = 0, step = 1;; ++k, step = k < kUnitSteps ? 1 : step * 2) {
            const int probe = hi - step;
            if (probe < 0) {
                lo = 0;
                break;
            }
            if (!pred(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
        }
    } else {
        lo = hint + 1;
        for (int k = 0, step = 1;; ++k, step = k < kUnitSteps ? 1 : step * 2) {
            const int probe = lo + step - 1;
            if (probe >= n) {
                hi = n;
                break;
            }
            if (pred(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
    }
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

int CTpEnvelope::FindFirstPiece(double g, int hint) const {
    const int n = static_cast<int>(m_pieces.Size());
    const CTpPieceList& pieces = m_pieces;
    if (fastSearch) {
        const int lo =
            FindBoundary(n, hint, [&](int i) { return IsGreaterTol(pieces[static_cast<size_t>(i)].u1, g); });
        return lo < n ? lo : n - 1;
    }
    for (int i = 0; i < n; ++i)
        if (IsGreaterTol(pieces[static_cast<size_t>(i)].u1, g))
            return i;
    return n - 1;
}

int CTpEnvelope::FindLastPiece(double m, int hint) const {
    const int n = static_cast<int>(m_pieces.Size());
    const CTpPieceList& pieces = m_pieces;
    if (fastSearch) {
        // The first piece whose start does not lie before m, minus one.
        const int lo =
            FindBoundary(n, hint, [&](int i) { return !IsLessTol(pieces[static_cast<size_t>(i)].u0, m); });
        return lo > 0 ? lo - 1 : 0;
    }
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (IsLessTol(pieces[static_cast<size_t>(i)].u0, m))
            found = i;
    return found;
}

int CTpEnvelope::AddLine(const CGeoLine& line) {
    if (!TakeUpProfile())
        return 0;
    const int result = RaiseTo(line);
    m_piecesAhead = true;
    if (!SyncProfile())
        return 0;
    return result;
}

int CTpEnvelope::RaiseTo(const CGeoLine& line) {
    if (m_pieces.Size() == 0)
        return 1;  // not initialised: there is no profile to raise
    const double lo = GetLo();
    const double hi = GetHi();
    const double floor = plane.limits.min.z;
    // The line's box, from its two ends.
    const double nlo = std::min(GetU(line.start), GetU(line.end));
    const double nhi = std::max(GetU(line.start), GetU(line.end));
    const double ntop = std::max(line.start.z, line.end.z);
    // Touching the segment's ends or the floor does not count.
    if (!(IsGreaterTol(nhi, lo) && IsLessTol(nlo, hi) && IsGreaterTol(ntop, floor) && nhi - nlo >= kMinWidth))
        return 1;

    CVector a = line.start;
    CVector e = line.end;
    if (GetU(a) > GetU(e))
        std::swap(a, e);
    double g = GetU(a);
    double m = GetU(e);

    const int p = FindFirstPiece(g, m_lastPiece);
    const int r = FindLastPiece(m, p);
    m_lastPiece = p;
    const double pStart = m_pieces[static_cast<size_t>(p)].u0;
    const double rEnd = m_pieces[static_cast<size_t>(r)].u1;
    if (std::fabs(g - pStart) < kSnap) {
        g = pStart;
        SetU(a, g);
    }
    if (std::fabs(m - rEnd) < kSnap) {
        m = rEnd;
        SetU(e, m);
    }
    if (std::fabs(m - g) < kSnap)
        return 1;

    const CTpPiece trimmed{g, a.z, m, e.z, 0};
    // The line is at least kSnap wide.
    const double top = LineTop(a.z, e.z);
    // Pieces made by a merge are not visited again: the walk goes on at the
    // old piece's successor.
    for (int i = p;;) {
        const CTpPiece& piece = m_pieces[static_cast<size_t>(i)];
        const double s0 = piece.u0;
        const double e0 = piece.u1;
        int inserted = 0;
        // A piece that lies above the line at both ends of any overlap for
        // sure is one MergeAt leaves alone, found here without its four
        // interpolations: most pieces lie above the line.
        if (!(PieceBottom(piece.z0, piece.z1) > top) && !MergeAt(i, trimmed, inserted))
            return 0;
        if (IsLessTol(s0, m) && AtLeast(e0, m))
            break;
        i += inserted + 1;
        if (static_cast<size_t>(i) >= m_pieces.Size())
            break;
    }

    // Neighbours that now lie on one line become one piece. A pair found
    // apart before and unchanged since is apart still. The distances are
    // those of the pieces' 3-D ends.
    const bool memo = MemoReady();
    int j = p;
    while (static_cast<size_t>(j) + 1 < m_pieces.Size()) {
        CTpPiece& piece = m_pieces[static_cast<size_t>(j)];
        if (AtLeast(piece.u1, m))
            break;
        if (memo && piece.apartFromNext) {
            ++j;
            continue;
        }
        const CTpPiece& next = m_pieces[static_cast<size_t>(j) + 1];
        if (OnOneLine(piece, next)) {
            piece.u1 = next.u1;
            piece.z1 = next.z1;
            // Removing moves records: piece is not used after it.
            m_pieces.Erase(static_cast<size_t>(j) + 1);
            if (memo)
                Touched(j);
        } else {
            if (memo)
                piece.apartFromNext = 1;
            ++j;
        }
    }
    // The piece that holds the line's end: the next line of a section
    // usually starts there.
    m_lastPiece = j;
    return 1;
}

bool CTpEnvelope::OnOneLine(const CTpPiece& piece, const CTpPiece& next) const {
    const CVector pieceStart = PointAt(piece.u0, piece.z0);
    const CVector pieceEnd = PointAt(piece.u1, piece.z1);
    const CVector nextStart = PointAt(next.u0, next.z0);
    const CVector nextEnd = PointAt(next.u1, next.z1);
    return PointToSegmentDistance(pieceStart, nextEnd, pieceEnd, 0) < GEO_TOLERANCE &&
           PointToSegmentDistance(pieceStart, nextEnd, nextStart, 0) < GEO_TOLERANCE;
}

bool CTpEnvelope::MemoReady() {
    if (!fastSearch) {
        // Pieces change unrecorded from here on.
        m_memoValid = false;
        return false;
    }
    if (!m_memoValid) {
        for (size_t i = 0; i < m_pieces.Size(); ++i)
            m_pieces[i].apartFromNext = 0;
        m_memoValid = true;
    }
    return true;
}

void CTpEnvelope::Touched(int index) {
    m_pieces[static_cast<size_t>(index)].apartFromNext = 0;
    if (index > 0)
        m_pieces[static_cast<size_t>(index) - 1].apartFromNext = 0;
}

int CTpEnvelope::MergePiece(CGeoLine* piece, const CGeoLine& line) {
    if (!SyncProfile())
        return 0;
    const int index = profile.IndexOfLine(piece);
    if (index < 0)
        return 0;
    if (!TakeUpProfile())
        return 0;
    const CTpPiece record{GetU(line.start), line.start.z, GetU(line.end), line.end.z, 0};
    int inserted = 0;
    const int result = MergeAt(index, record, inserted);
    m_piecesAhead = true;
    if (!SyncProfile())
        return 0;
    return result;
}

int CTpEnvelope::InsertPiece(const CGeoLine* piece, const CGeoLine* before) {
    if (!SyncProfile())
        return 0;
    return profile.InsertLine(piece, before);
}

int CTpEnvelope::MergeAt(int index, const CTpPiece& line, int& inserted) {
    inserted = 0;
    // A copy: inserts below move the records.
    const CTpPiece piece = m_pieces[static_cast<size_t>(index)];
    const double pS = piece.u0;
    const double zPs = piece.z0;
    const double pE = piece.u1;
    const double zPe = piece.z1;
    const double nS = line.u0;
    const double nE = line.u1;

    double u0 = std::max(nS, pS);
    double u1 = std::min(nE, pE);
    bool before = true;
    bool after = true;
    if (!(u0 - pS > kMinWidth)) {
        u0 = pS;
        before = false;
    }
    if (!(pE - u1 > kMinWidth)) {
        u1 = pE;
        after = false;
    }
    // No common range: a piece beyond the line's end within the tolerance of
    // the walk. A part of zero width would break the rising piece ends.
    if (!(u1 > u0))
        return 1;

    const double zP0 = GetZAt(u0, piece);
    const double zP1 = GetZAt(u1, piece);
    const double zN0 = GetZAt(u0, line);
    const double zN1 = GetZAt(u1, line);
    if (AtLeast(zP0, zN0) && AtLeast(zP1, zN1))
        return 1;

    Part middle[2];
    int middleCount = 0;
    if (IsGreaterTol(zP0, zN0) || IsGreaterTol(zP1, zN1)) {
        // The two cross: each is higher at one end of the overlap.
        // The crossing of the two 3-D lines, as the plane sees them.
        MakeLine(m_crossA, piece);
        MakeLine(m_crossB, line);
        CVector x;
        if (!m_crossA.IntersectInPlane(plane, m_crossB, x))
            return 1;
        const double ux = GetU(x);
        const double zx = x.z;
        const bool pieceHigherAt0 = IsGreaterTol(zP0, zN0);
        const double zHigh0 = pieceHigherAt0 ? zP0 : zN0;
        const double zHigh1 = pieceHigherAt0 ? zN1 : zP1;
        const bool atU0 = ux <= u0 + kMinWidth;
        const bool atU1 = ux >= u1 - kMinWidth;
        if (!atU0 && !atU1) {
            middle[0] = {u0, zHigh0, ux, zx, pieceHigherAt0};
            middle[1] = {ux, zx, u1, zHigh1, !pieceHigherAt0};
            middleCount = 2;
        } else {
            if (!pieceHigherAt0 && atU0 && (before || after))
                return 1;
            middle[0] = {u0, zHigh0, u1, zHigh1, false};
            middleCount = 1;
        }
    } else {
        // The line is at least as high at both ends: it replaces the piece
        // there, with vertical steps at u0 and u1.
        middle[0] = {u0, zN0, u1, zN1, false};
        middleCount = 1;
    }

    Part parts[4];
    int count = 0;
    int first = 0;
    int last = middleCount - 1;
    if (before) {
        // The old piece runs on through a following part along its line.
        if (middle[0].ofPiece) {
            parts[count++] = {pS, zPs, middle[0].u1, middle[0].z1, true};
            first = 1;
        } else {
            parts[count++] = {pS, zPs, u0, zP0, true};
        }
    }
    Part tail{};
    bool hasTail = false;
    if (after) {
        if (last >= first && middle[last].ofPiece) {
            tail = {middle[last].u0, middle[last].z0, pE, zPe, true};
            --last;
        } else {
            tail = {u1, zP1, pE, zPe, true};
        }
        hasTail = true;
    }
    for (int k = first; k <= last; ++k)
        parts[count++] = middle[k];
    if (hasTail)
        parts[count++] = tail;

    const bool memo = MemoReady();
    if (memo)
        Touched(index);
    for (int k = 0; k < count; ++k) {
        const CTpPiece made{parts[k].u0, parts[k].z0, parts[k].u1, parts[k].z1, 0};
        if (k == 0) {
            m_pieces[static_cast<size_t>(index)] = made;
        } else {
            if (!m_pieces.Insert(static_cast<size_t>(index + k), made))
                return 0;
            ++inserted;
        }
    }
    return 1;
}

int CTpEnvelope::RemoveSteps() {
    if (!SyncProfile())
        return 0;
    for (int i = 1; i < profile.GetCount() - 1;) {
        const CGeoLine* prev = profile.GetLine(i - 1);
        const CGeoLine* s = profile.GetLine(i);
        CGeoLine* next = profile.GetLine(i + 1);
        const double wS = std::fabs(GetU(s->end) - GetU(s->start));
        const double wN = std::fabs(GetU(next->end) - GetU(next->start));
        const bool narrow = wS < kStepWidth && wN < kStepWidth;
        const bool steep =
            prev->end.z - s->start.z > kStepSlope * wS || next->start.z - next->end.z > kStepSlope * wN;
        const bool level = std::fabs(s->start.z - next->end.z) < kStepWidth &&
                           std::fabs(next->start.z - s->end.z) < kStepWidth &&
                           std::fabs(next->end.z - next->start.z) < kStepWidth;
        if (narrow && steep && level) {
            next->start = s->start;
            profile.RemoveLine(i);
        } else {
            ++i;
        }
    }
    return 1;
}

int CTpEnvelope::RemoveSmallFeatures() {
    if (!SyncProfile())
        return 0;
    const double c = std::min(tolerance, kFeatureWidth);
    for (int i = 1; i < profile.GetCount() - 1;) {
        const CGeoLine* prev = profile.GetLine(i - 1);
        const CGeoLine* s = profile.GetLine(i);
        const CGeoLine* next = profile.GetLine(i + 1);
        const double w = std::fabs(GetU(s->end) - GetU(s->start));
        if (w > c) {
            ++i;
            continue;
        }
        double pE = prev->end.z;
        const double pS0 = prev->start.z;
        const double sS = s->start.z;
        const double sE = s->end.z;
        double nS = next->start.z;
        const double nE = next->end.z;

        bool remove = false;
        if (pE - kFeatureDepth * w > sS && sE < nS - kFeatureDepth * w) {
            remove = true;  // a pit
        } else if (sS > pE + kFeatureDepth * w && sE > nS + kFeatureDepth * w) {
            remove = true;  // a spike
        } else {
            if (std::fabs(sS - pE) < kSnap)
                pE = sS;
            if (std::fabs(nS - sE) < kSnap)
                nS = sE;
            const bool rising = nE > pS0 && sE >= sS && nS >= sE;
            const bool falling = nE < pS0 && sE <= sS && nS <= sE;
            if (rising || falling)
                remove = false;
            else if (IsEqualTol(sE, nS) && std::fabs(sS - pE) > c)
                remove = true;  // hangs off a step towards prev
            else if (IsEqualTol(sS, pE) && std::fabs(nS - sE) > c)
                remove = true;  // a step towards next
        }
        if (remove)
            profile.RemoveLine(i);
        else
            ++i;
    }
    return 1;
}

int CTpEnvelope::MergeCollinear() {
    if (!SyncProfile())
        return 0;
    // A merged piece replaces the joints of every piece it swallowed, not
    // only the last one: testing just the newest joint lets the error add up
    // along a gently curving profile until the path cuts into the model. So
    // a run keeps the points it replaced and merges on only while the merged
    // piece stays within the distance of all of them.
    //
    // The distance of a point P from the ray out of the run's start S is
    // below d exactly when the ray's angle lies within asin(d / |P - S|) of
    // P's direction, so the replaced points leave an interval of angles
    // (lo, hi) open to the ray. The segment ends at E before the ray does: a
    // point whose foot lies beyond E keeps its distance to E, and that can
    // only be a point closer to E in u than d |dz| / |E - S| (the search
    // below takes d |dz| / du, which is no less); those few are measured
    // directly. A point behind S is measured right by the ray.
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    std::vector<CVector> replaced;
    double lo = -kOpen;
    double hi = kOpen;
    auto restart = [&] {
        replaced.clear();
        lo = -kOpen;
        hi = kOpen;
    };
    auto narrow = [&](const CVector& s, const CVector& p) {
        const double du = GetU(p) - GetU(s);
        const double dz = p.z - s.z;
        const double r = std::hypot(du, dz);
        if (!(r >= kCollinearDistance))
            return;  // nearer to the start than the distance: any ray will do
        const double angle = std::atan2(dz, du);
        const double half = std::asin(kCollinearDistance / r);
        lo = std::max(lo, angle - half);
        hi = std::min(hi, angle + half);
    };
    auto fits = [&](const CVector& s, const CVector& e, const CVector& aEnd, const CVector& bStart) {
        const CGeoLine joined(s, e);
        if (!(joined.DistanceToPoint(aEnd, 0) < kCollinearDistance &&
              joined.DistanceToPoint(bStart, 0) < kCollinearDistance))
            return false;
        if (replaced.empty())
            return true;
        const double du = GetU(e) - GetU(s);
        const double dz = e.z - s.z;
        const double angle = std::atan2(dz, du);
        if (!(angle > lo && angle < hi))
            return false;
        const double window = kCollinearDistance * std::fabs(dz);
        const double eu = GetU(e);
        for (auto it = replaced.rbegin(); it != replaced.rend() && (eu - GetU(*it)) * du <= window; ++it)
            if (!(joined.DistanceToPoint(*it, 0) < kCollinearDistance))
                return false;
        return true;
    };

    for (int i = 0; i + 1 < profile.GetCount();) {
        CGeoLine* a = profile.GetLine(i);
        const CGeoLine* b = profile.GetLine(i + 1);
        const CVector da = a->end - a->start;
        const CVector db = b->end - b->start;
        const double lengths = da.Length() * db.Length();
        const double c = IsZeroTol(lengths) ? 1.0 : da.Dot(db) / lengths;
        bool candidate = AtLeast(c, 1.0);
        if (!candidate && !IsZeroTol(c) && !IsLessTol(c, -1.0) && !IsEqualTol(c, -1.0))
            candidate = std::acos(c) * 180.0 / GEO_PI <= kCollinearDegrees;
        if (candidate && fits(a->start, b->end, a->end, b->start)) {
            const CVector aEnd = a->end;
            const CVector bStart = b->start;
            narrow(a->start, aEnd);
            narrow(a->start, bStart);
            replaced.push_back(aEnd);
            replaced.push_back(bStart);
            a->end = b->end;
            profile.RemoveLine(i + 1);
            continue;
        }
        restart();
        ++i;
    }
    return 1;
}

int CTpEnvelope::MakePolyline(CGeoPolyline* out) {
    if (out == nullptr)
        return 0;
    if (!SyncProfile())
        return 0;
    // The clean-up below edits the profile without the join memory; forget
    // it so that no later line is judged by it.
    m_memoValid = false;
    RemoveSteps();
    RemoveSmallFeatures();
    MergeCollinear();

    CGeoPolyline points;
    const int n = profile.GetCount();
    for (int k = 0; k < n; ++k) {
        const CGeoLine* piece = profile.GetLine(reverse ? n - 1 - k : k);
        const CVector& first = reverse ? piece->end : piece->start;
        const CVector& second = reverse ? piece->start : piece->end;
        if (!points.AddPoint(first) || !points.AddPoint(second))
            return 0;
    }
    return JoinPoints(points, out);
}

int CTpEnvelope::JoinPoints(const CGeoPolyline& line, CGeoPolyline* out) {
    const int count = line.points.GetSize();
    if (count == 0)
        return 1;
    const int outCount = out->points.GetSize();
    if (outCount > 0 && out->points[outCount - 1].IsEqual(line.points[0])) {
        CGeoPolyline rest;
        if (!rest.points.SetSize(count - 1))
            return 0;
        for (int k = 1; k < count; ++k)
            rest.points[k - 1] = line.points[k];
        return out->AppendPoints(rest);
    }
    return out->AppendPoints(line);
}
