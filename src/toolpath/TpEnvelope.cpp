#include "toolpath/TpEnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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

// One part of a merge result in plane coordinates; ofPiece marks a part
// that runs along the old piece's own line.
struct Part {
    double u0;
    double z0;
    double u1;
    double z1;
    bool ofPiece;
};

}  // namespace

CTpEnvelope::CTpEnvelope() {
    plane.kind = GEO_PLANE_Y;
    plane.limits.MakeEmpty();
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
    const TBox<double>& b = plane.limits;
    const CGeoLine floorPiece(CVector(b.min.x, b.min.y, b.min.z), CVector(b.max.x, b.max.y, b.min.z));
    return profile.AddLine(&floorPiece, 1);
}

double CTpEnvelope::GetZAt(double u, const CGeoLine& piece) const {
    const double u0 = GetU(piece.start);
    const double u1 = GetU(piece.end);
    const double z0 = piece.start.z;
    const double z1 = piece.end.z;
    return z0 + (z1 - z0) * (u - u0) / (u1 - u0);
}

int CTpEnvelope::AddFacet(CToolShape* tool) {
    return AddSection(&CToolShape::SectionFacet, tool);
}

int CTpEnvelope::AddEdge(CToolShape* tool) {
    return AddSection(&CToolShape::SectionEdge, tool);
}

int CTpEnvelope::AddVertex(CToolShape* tool) {
    return AddSection(&CToolShape::SectionVertex, tool);
}

int CTpEnvelope::AddSection(int (CToolShape::*section)(const CGeoPlane*, CGeoPolySeg*), CToolShape* tool) {
    if (tool == nullptr)
        return 0;
    m_lines.RecycleLines();
    int result = (tool->*section)(&plane, &m_lines);
    // Lines in the order the cutter made them: the profile depends on it.
    // AddLine reads only the ends, so the lines' boxes are left as made.
    for (int i = 0; result && i < m_lines.GetCount(); ++i)
        result = AddLine(*m_lines.GetLine(i));
    m_lines.RecycleLines();
    return result ? 1 : 0;
}

namespace {

// The first index in [0, n) at which pred holds (n when none), for a pred
// that is false up to some index and true from there on: the answer of a
// binary search over all indices, found by doubling steps from hint and
// then bisecting. Lines arrive near each other, so the walk stays short.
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
        for (int step = 1;; step *= 2) {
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
        for (int step = 1;; step *= 2) {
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
    const int n = profile.GetCount();
    if (fastSearch) {
        const int lo =
            FindBoundary(n, hint, [&](int i) { return IsGreaterTol(GetU(profile.GetLine(i)->end), g); });
        return lo < n ? lo : n - 1;
    }
    for (int i = 0; i < n; ++i)
        if (IsGreaterTol(GetU(profile.GetLine(i)->end), g))
            return i;
    return n - 1;
}

int CTpEnvelope::FindLastPiece(double m, int hint) const {
    const int n = profile.GetCount();
    if (fastSearch) {
        // The first piece whose start does not lie before m, minus one.
        const int lo =
            FindBoundary(n, hint, [&](int i) { return !IsLessTol(GetU(profile.GetLine(i)->start), m); });
        return lo > 0 ? lo - 1 : 0;
    }
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (IsLessTol(GetU(profile.GetLine(i)->start), m))
            found = i;
    return found;
}

int CTpEnvelope::AddLine(const CGeoLine& line) {
    if (profile.GetCount() == 0)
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
    const double pStart = GetU(profile.GetLine(p)->start);
    const double rEnd = GetU(profile.GetLine(r)->end);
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

    // One line object for the pass: an entity costs a construction and a
    // destruction, and this runs for every section line.
    CGeoLine& trimmed = m_trimmed;
    trimmed.start = a;
    trimmed.end = e;
    // Pieces made by a merge are not visited again: the walk goes on at the
    // old piece's successor.
    for (int i = p;;) {
        const CGeoLine* piece = profile.GetLine(i);
        const double s0 = GetU(piece->start);
        const double e0 = GetU(piece->end);
        int inserted = 0;
        if (!MergeAt(i, trimmed, inserted))
            return 0;
        if (IsLessTol(s0, m) && AtLeast(e0, m))
            break;
        i += inserted + 1;
        if (i >= profile.GetCount())
            break;
    }

    // Neighbours that now lie on one line become one piece. A pair found
    // apart before and unchanged since is apart still.
    const bool memo = MemoReady();
    for (int j = p; j + 1 < profile.GetCount();) {
        CGeoLine* piece = profile.GetLine(j);
        if (AtLeast(GetU(piece->end), m))
            break;
        if (memo && m_apart[static_cast<size_t>(j)]) {
            ++j;
            continue;
        }
        const CGeoLine* next = profile.GetLine(j + 1);
        if (PointToSegmentDistance(piece->start, next->end, piece->end, 0) < GEO_TOLERANCE &&
            PointToSegmentDistance(piece->start, next->end, next->start, 0) < GEO_TOLERANCE) {
            piece->end = next->end;
            profile.RemoveLine(j + 1);
            if (memo) {
                m_apart.erase(m_apart.begin() + (j + 1));
                Touched(j);
            }
        } else {
            if (memo)
                m_apart[static_cast<size_t>(j)] = 1;
            ++j;
        }
    }
    return 1;
}

bool CTpEnvelope::MemoReady() {
    if (!fastSearch)
        return false;
    const size_t n = static_cast<size_t>(profile.GetCount());
    if (m_apart.size() != n)
        m_apart.assign(n, 0);
    return true;
}

void CTpEnvelope::Touched(int index) {
    m_apart[static_cast<size_t>(index)] = 0;
    if (index > 0)
        m_apart[static_cast<size_t>(index - 1)] = 0;
}

int CTpEnvelope::MergePiece(CGeoLine* piece, const CGeoLine& line) {
    const int index = profile.IndexOfLine(piece);
    if (index < 0)
        return 0;
    int inserted = 0;
    return MergeAt(index, line, inserted);
}

int CTpEnvelope::InsertPiece(const CGeoLine* piece, const CGeoLine* before) {
    return profile.InsertLine(piece, before);
}

int CTpEnvelope::MergeAt(int index, const CGeoLine& line, int& inserted) {
    inserted = 0;
    CGeoLine* piece = profile.GetLine(index);
    const double pS = GetU(piece->start);
    const double zPs = piece->start.z;
    const double pE = GetU(piece->end);
    const double zPe = piece->end.z;
    const double nS = GetU(line.start);
    const double nE = GetU(line.end);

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

    const double zP0 = GetZAt(u0, *piece);
    const double zP1 = GetZAt(u1, *piece);
    const double zN0 = GetZAt(u0, line);
    const double zN1 = GetZAt(u1, line);
    if (AtLeast(zP0, zN0) && AtLeast(zP1, zN1))
        return 1;

    Part middle[2];
    int middleCount = 0;
    if (IsGreaterTol(zP0, zN0) || IsGreaterTol(zP1, zN1)) {
        // The two cross: each is higher at one end of the overlap.
        CVector x;
        if (!piece->IntersectInPlane(plane, line, x))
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
    CGeoLine& made = m_made;
    for (int k = 0; k < count; ++k) {
        plane.FromPlane(made.start, CVector(parts[k].u0, parts[k].z0, 0.0));
        plane.FromPlane(made.end, CVector(parts[k].u1, parts[k].z1, 0.0));
        if (k == 0) {
            if (!piece->CopyLine(made))
                return 0;
        } else {
            if (!profile.InsertLineAt(&made, index + k))
                return 0;
            if (memo)
                m_apart.insert(m_apart.begin() + (index + k), 0);
            ++inserted;
        }
    }
    return 1;
}

int CTpEnvelope::RemoveSteps() {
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
    // The clean-up below edits the profile without the join memory; forget
    // it so that no later line is judged by it.
    m_apart.clear();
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
    const int count = points.points.GetSize();
    if (count == 0)
        return 1;
    const int outCount = out->points.GetSize();
    if (outCount > 0 && out->points[outCount - 1].IsEqual(points.points[0])) {
        CGeoPolyline rest;
        if (!rest.points.SetSize(count - 1))
            return 0;
        for (int k = 1; k < count; ++k)
            rest.points[k - 1] = points.points[k];
        return out->AppendPoints(rest);
    }
    return out->AppendPoints(points);
}
