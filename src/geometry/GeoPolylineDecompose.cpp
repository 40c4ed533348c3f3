// Planar polygon algorithms of CGeoPolyline: convex decomposition, fan
// splitting and triangulation, and clipping a closed polyline to a polygonal
// region. The trimming of surfaces builds its meshes and outlines on them.

#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "geometry/GeoLine.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"

namespace {

// Degrees. A neighbour turning more than this makes the quadrilateral around
// a sharp vertex worth trying; a fan ends once its turns add up past the
// right angle, and vertices turning past it are the sharp ones.
constexpr double kQuadTurn = 45.0;
constexpr double kFanTurn = 90.0;

int Wrap(int i, int n) {
    return ((i % n) + n) % n;
}

std::unique_ptr<CGeoPolyline> NewPolyline() {
    try {
        return std::make_unique<CGeoPolyline>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

// The region's edges as lines with current boxes, the last closing to point 0.
std::unique_ptr<CGeoLine[]> EdgeLines(const CGeoPolyline& region) {
    const int n = region.GetCount();
    std::unique_ptr<CGeoLine[]> lines;
    try {
        lines.reset(new CGeoLine[static_cast<size_t>(n > 0 ? n : 1)]);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
    for (int j = 0; j < n; ++j) {
        lines[j].start = region.points[j];
        lines[j].end = region.points[j + 1 < n ? j + 1 : 0];
        lines[j].UpdateBox();
    }
    return lines;
}

// Hands a finished run over to out; an empty one is simply dropped.
int HandOver(std::unique_ptr<CGeoPolyline>& run, CGeoPolyPolyline& out) {
    if (run->GetCount() == 0) {
        run.reset();
        return 1;
    }
    return out.members.Add(std::move(run));
}

// Ear clipping of what the convex decomposition could not cut: a robust
// fallback, so that the remainder is still covered. Triangles keep the
// winding of the outline; vertices without area (collinear or reversing)
// are dropped without a triangle; an outline with no ear at all (it touches
// or crosses itself) still loses its most convex vertex so the loop ends.
int EarClip(const TVArray& pts, CGeoPolyPolyline& pieces) {
    const int n = pts.GetSize();
    if (n < 3)
        return 1;
    double area2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const CVector& a = pts[i];
        const CVector& b = pts[i + 1 < n ? i + 1 : 0];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (IsZeroTol(area2))
        return 1;
    const double sign = area2 > 0.0 ? 1.0 : -1.0;

    std::vector<int> ring;
    try {
        ring.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            ring.push_back(i);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    auto emit = [&](int a, int b, int c) {
        std::unique_ptr<CGeoPolyline> tri = NewPolyline();
        if (!tri || !tri->points.SetSize(3))
            return 0;
        tri->points[0] = pts[a];
        tri->points[1] = pts[b];
        tri->points[2] = pts[c];
        return pieces.members.Add(std::move(tri));
    };

    while (ring.size() >= 3) {
        const int m = static_cast<int>(ring.size());
        int ear = -1, flat = -1, mostConvex = -1;
        double mostCross = 0.0;
        for (int t = 0; t < m && ear < 0; ++t) {
            const CVector& a = pts[ring[static_cast<size_t>(Wrap(t - 1, m))]];
            const CVector& b = pts[ring[static_cast<size_t>(t)]];
            const CVector& c = pts[ring[static_cast<size_t>(Wrap(t + 1, m))]];
            const double cross = Orient2D(a, b, c) * sign;
            if (IsZeroTol(cross)) {
                if (flat < 0)
                    flat = t;
                continue;
            }
            if (cross < 0.0)
                continue;
            if (mostConvex < 0 || cross > mostCross) {
                mostConvex = t;
                mostCross = cross;
            }
            bool empty = true;
            for (int u = 0; u < m && empty; ++u) {
                if (u == t || u == Wrap(t - 1, m) || u == Wrap(t + 1, m))
                    continue;
                const CVector& q = pts[ring[static_cast<size_t>(u)]];
                if (q.IsEqual(a) || q.IsEqual(b) || q.IsEqual(c))
                    continue;
                // On the ear's border counts as inside: cutting there would
                // pinch the rest of the outline.
                if (Orient2D(a, b, q) * sign >= 0.0 && Orient2D(b, c, q) * sign >= 0.0 &&
                    Orient2D(c, a, q) * sign >= 0.0)
                    empty = false;
            }
            if (empty)
                ear = t;
        }
        if (ear < 0 && flat >= 0) {
            ring.erase(ring.begin() + flat);
            continue;
        }
        if (ear < 0)
            ear = mostConvex >= 0 ? mostConvex : 0;
        if (!emit(ring[static_cast<size_t>(Wrap(ear - 1, m))], ring[static_cast<size_t>(ear)],
                  ring[static_cast<size_t>(Wrap(ear + 1, m))]))
            return 0;
        ring.erase(ring.begin() + ear);
    }
    return 1;
}

}  // namespace

int CGeoPolyline::NoPointInside(const CGeoPolyline& piece, const TArray<int, int>& indices) const {
    const int n = points.GetSize();
    for (int k = 0; k < indices.GetSize(); ++k) {
        const int i = indices[k];
        if (i < 0 || i >= n)
            continue;
        const CVector& p = points[i];
        if (!piece.HasVertex(p) && piece.PointInPolygon(p))
            return 0;
    }
    return 1;
}

namespace {

// The chain of count points from start cut off this polygon into a new
// piece appended to pieces.
int CutChain(CGeoPolyline& poly, int start, int count, CGeoPolyPolyline& pieces) {
    std::unique_ptr<CGeoPolyline> piece = NewPolyline();
    if (!piece || !poly.Extract(start, count, piece.get()))
        return 0;
    return pieces.members.Add(std::move(piece));
}

// A fresh candidate copy of the chain, with its box, for the inside tests.
bool Candidate(const CGeoPolyline& poly, int start, int count, CGeoPolyline& out) {
    if (!poly.CopyRange(start, count, &out))
        return false;
    out.UpdateBox();
    return true;
}

}  // namespace

int CGeoPolyline::CutTriangle(int start, CGeoPolyPolyline& pieces) {
    return CutChain(*this, start, 3, pieces);
}

int CGeoPolyline::CutAtSharpVertex(int s, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces) {
    const int n = points.GetSize();
    if (n < 3)
        return 0;
    const int b = Wrap(s - 1, n);
    const int c = Wrap(s - 2, n);
    // A quadrilateral takes the sharp vertex and a steep neighbour off in
    // one piece; when neither fits, the triangle around the vertex is tried.
    if (TurnAngle(Wrap(s + 1, n)) > kQuadTurn) {
        CGeoPolyline candidate;
        if (!Candidate(*this, b, 4, candidate))
            return 0;
        if (candidate.IsConvex() && NoPointInside(candidate, reflex))
            return CutChain(*this, b, 4, pieces);
    }
    if (TurnAngle(b) > kQuadTurn) {
        CGeoPolyline candidate;
        if (!Candidate(*this, c, 4, candidate))
            return 0;
        if (candidate.IsConvex() && NoPointInside(candidate, reflex))
            return CutChain(*this, c, 4, pieces);
    }
    CGeoPolyline triangle;
    if (!Candidate(*this, b, 3, triangle))
        return 0;
    if (NoPointInside(triangle, reflex))
        return CutChain(*this, b, 3, pieces);
    return 0;
}

int CGeoPolyline::CutFanForward(int k, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces) {
    const int n = points.GetSize();
    const int nr = reflex.GetSize();
    if (n < 3 || k < 0 || k >= nr)
        return 0;
    const int a = reflex[k];
    const int stop = reflex[k + 1 < nr ? k + 1 : 0];
    int count = 2;
    double sum = 0.0;
    int j = a;
    for (int steps = 0; steps < n; ++steps) {
        j = Wrap(j + 1, n);
        if (j == stop)
            break;
        sum += TurnAngle(j);
        if (sum > kFanTurn)
            break;
        ++count;
    }
    if (!(sum > kFanTurn) || count <= 2 || count >= n)
        return 0;
    CGeoPolyline candidate;
    if (!Candidate(*this, a, count, candidate))
        return 0;
    if (!candidate.IsConvex() || !NoPointInside(candidate, reflex))
        return 0;
    return CutChain(*this, a, count, pieces);
}

int CGeoPolyline::CutFanBackward(int k, const TArray<int, int>& reflex, CGeoPolyPolyline& pieces) {
    const int n = points.GetSize();
    const int nr = reflex.GetSize();
    if (n < 3 || k < 0 || k >= nr)
        return 0;
    const int a = reflex[k];
    const int stop = reflex[k > 0 ? k - 1 : nr - 1];
    int count = 2;
    double sum = 0.0;
    int j = a;
    for (int steps = 0; steps < n; ++steps) {
        j = Wrap(j - 1, n);
        if (j == stop)
            break;
        sum += TurnAngle(j);
        if (sum > kFanTurn)
            break;
        ++count;
    }
    if (!(sum > kFanTurn) || count <= 2 || count >= n)
        return 0;
    CGeoPolyline candidate;
    if (!Candidate(*this, j, count, candidate))
        return 0;
    if (!candidate.IsConvex() || !NoPointInside(candidate, reflex))
        return 0;
    return CutChain(*this, j, count, pieces);
}

int CGeoPolyline::ConvexDecompose(CGeoPolyPolyline& pieces) {
    int previous = points.GetSize() + 1;
    TArray<int, int> reflex, sharp;
    for (;;) {
        const int n = points.GetSize();
        reflex.RemoveAll();
        sharp.RemoveAll();
        for (int i = 0; i < n; ++i) {
            const double angle = TurnAngle(i);
            if (IsLessTol(angle, 0.0) && !reflex.Add(i))
                return 0;
            if (angle > kFanTurn && !sharp.Add(i))
                return 0;
        }
        if (reflex.GetSize() == 0 || n >= previous)
            break;
        previous = n;
        if (reflex.GetSize() == 1) {
            // With a single reflex vertex r, the triangle r, r + 1, r + 2 is
            // an ear: no other vertex can lie inside it.
            CutTriangle(reflex[0], pieces);
            continue;
        }
        bool cut = false;
        for (int i = 0; i < sharp.GetSize() && !cut; ++i)
            cut = CutAtSharpVertex(sharp[i], reflex, pieces) == 1;
        for (int k = 0; k < reflex.GetSize() && !cut; ++k)
            cut = CutFanForward(k, reflex, pieces) == 1 || CutFanBackward(k, reflex, pieces) == 1;
        if (!cut)
            break;
    }
    points.Simplify();
    if (points.GetSize() == 0)
        return 1;
    if (IsConvex())
        return pieces.AddCopy(*this);
    // No cut was found for what is left: it still has to be covered, or the
    // trimmed surface gets a hole that display and tool paths never see.
    return EarClip(points, pieces);
}

int CGeoPolyline::FanSplit(CGeoPolyPolyline& out, int mode) {
    const int n = points.GetSize();
    if (n == 0)
        return 1;
    // The apex: the vertex whose two edges are longest together, so that the
    // fan's triangles are as little like slivers as the outline allows.
    int apex = 0;
    double best = 0.0;
    for (int i = 0; i < n; ++i) {
        const CVector& v = points[i];
        const double sum = (v - points[Wrap(i - 1, n)]).Length() + (points[Wrap(i + 1, n)] - v).Length();
        if (i == 0 || sum > best) {
            apex = i;
            best = sum;
        }
    }
    const CVector apexPoint = points[apex];
    const int chain = mode == 1 ? 4 : 3;
    while (points.GetSize() > 0) {
        const int k = FindVertex(apexPoint);
        if (k < 0)
            return 0;
        CGeoPolyline piece;
        if (!Extract(k, chain, &piece) || !out.AddCopy(piece))
            return 0;
    }
    return 1;
}

int CGeoPolyline::Triangulate(CGeoPolyPolyline& out, int mode) const {
    if (points.GetSize() == 0)
        return 1;
    CGeoPolyline work;
    if (!work.CopyPolyline(*this))
        return 0;
    work.points.Simplify();
    work.points.DropClosingPoint();
    if (work.GetCount() < 3)
        return 1;
    CGeoPolyPolyline pieces;
    if (work.IsConvex()) {
        if (!pieces.AddCopy(work))
            return 0;
    } else if (!work.ConvexDecompose(pieces)) {
        return 0;
    }
    const int limit = mode == 1 ? 4 : 3;
    for (int i = 0; i < pieces.GetCount(); ++i) {
        CGeoPolyline* piece = pieces.GetMember(i);
        const int count = piece->GetCount();
        if (count <= 2)
            continue;
        if (count > limit) {
            if (!piece->FanSplit(out, mode))
                return 0;
        } else if (!out.AddCopy(*piece)) {
            return 0;
        }
    }
    return 1;
}

int CGeoPolyline::ClipToPolygon(const CGeoPolyline& region, CGeoPolyPolyline& out, int mode) const {
    const int n = points.GetSize();
    if (n == 0)
        return 1;
    const int rn = region.GetCount();
    if (rn == 0)
        return out.AddCopy(*this);
    const TBox<double>& t = box;
    const TBox<double>& o = region.box;
    // The box test of two segments: touching on the region's left side
    // counts as apart, on the other five sides it does not.
    if (IsGreaterTol(o.min.x, t.max.x) || IsEqualTol(o.min.x, t.max.x))
        return 1;
    if (IsGreaterTol(t.min.x, o.max.x) || IsGreaterTol(o.min.y, t.max.y) || IsGreaterTol(t.min.y, o.max.y) ||
        IsGreaterTol(o.min.z, t.max.z) || IsGreaterTol(t.min.z, o.max.z))
        return 1;

    std::unique_ptr<CGeoLine[]> edges = EdgeLines(region);
    if (!edges)
        return 0;
    CGeoPolyPolyline pieces;
    CGeoPolyline* current = nullptr;
    TVArray splits;
    CGeoLine edge;
    for (int i = 0; i < n; ++i) {
        const CVector& p = points[i];
        const CVector& q = points[i + 1 < n ? i + 1 : 0];
        if (region.PointInPolygon(p)) {
            if (current == nullptr && (current = pieces.members.AddNew()) == nullptr)
                return 0;
            if (!current->AddPoint(p))
                return 0;
        } else {
            current = nullptr;
        }

        edge.start = p;
        edge.end = q;
        edge.UpdateBox();
        splits.RemoveAll();
        for (int j = 0; j < rn; ++j) {
            CVector x;
            if (!edge.Crosses(edges[j]) || !edge.Intersect2D(edges[j], x))
                continue;
            if (x.IsEqual(p) || x.IsEqual(q))
                continue;
            // Ordered by distance from p; a point already listed is not
            // listed twice (an edge crossed at a region vertex).
            const double d = (x - p).Length();
            int at = splits.GetSize();
            bool duplicate = false;
            for (int k = 0; k < splits.GetSize(); ++k) {
                if (splits[k].IsEqual(x)) {
                    duplicate = true;
                    break;
                }
                if ((splits[k] - p).Length() > d) {
                    at = k;
                    break;
                }
            }
            if (!duplicate && !splits.InsertAt(at, x))
                return 0;
        }
        // Each crossing leaves the region when inside, enters it otherwise.
        for (int k = 0; k < splits.GetSize(); ++k) {
            if (current != nullptr) {
                if (!current->AddPoint(splits[k]))
                    return 0;
                current = nullptr;
            } else {
                if ((current = pieces.members.AddNew()) == nullptr || !current->AddPoint(splits[k]))
                    return 0;
            }
        }
    }
    if (current != nullptr && region.PointInPolygon(points[0]) && !current->AddPoint(points[0]))
        return 0;

    pieces.JoinPieces();
    if (mode == 1)
        pieces.ReverseAll();
    CGeoPolyPolyline kept;
    if (!pieces.RemoveOnBoundary(region, kept))
        return 0;
    return out.AddCopies(kept);
}

int CGeoPolyPolyline::RemoveOnBoundary(const CGeoPolyline& region, CGeoPolyPolyline& out) const {
    const int rn = region.GetCount();
    std::unique_ptr<CGeoLine[]> edges = EdgeLines(region);
    if (!edges)
        return 0;
    for (int m = 0; m < members.GetSize(); ++m) {
        const TVArray& pts = members.GetAt(m)->points;
        const int count = pts.GetSize();
        if (count < 2)
            continue;
        std::unique_ptr<CGeoPolyline> run;
        for (int idx = 0; idx + 1 < count; ++idx) {
            const CVector& a = pts[idx];
            const CVector& b = pts[idx + 1];
            bool onBoundary = false;
            for (int j = 0; j < rn && !onBoundary; ++j)
                onBoundary = edges[j].ContainsPoint(a) && edges[j].ContainsPoint(b);
            if (onBoundary) {
                if (run && !HandOver(run, out))
                    return 0;
                continue;
            }
            if (!run) {
                if (!(run = NewPolyline()) || !run->AddPoint(a) || !run->AddPoint(b))
                    return 0;
            } else if (!run->AddPoint(b)) {
                return 0;
            }
        }
        if (run && !HandOver(run, out))
            return 0;
    }
    return 1;
}
