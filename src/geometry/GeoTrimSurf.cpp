/*
 * Trims the base surface's parameter mesh against the boundary loops and writes the remaining
 * faces into this entity's own mesh. Tessellate first meshes the base and the boundaries, because
 * BuildTrimmedMesh reads just their finished approximations. Each base face becomes one or more
 * rectangles, against which ProcessCell clips the loops: an uncrossed rectangle is kept or dropped
 * whole, a crossed one is traced into closed loops for AddLoopFaces. Both paths end in MapVertex,
 * which undoes the scaling and lets neighbouring cells share vertices.
 */
#include "geometry/GeoTrimSurf.h"

#include <algorithm>
#include <new>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMembers.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/PointIndex.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"

namespace {

// The inverse of GEO_TRIM_SCALE; the two must change together, or the mapped points leave the
// base's parameter range.
constexpr double kInvTrimScale = 0.001;
// Split lines and loop points closer than these (scaled units) are one.
constexpr double kSplitSpacing = 10.0;
// In unscaled parameters the split spacing of 10 is 0.01, and this one is 0.00001.
constexpr double kLoopPointSpacing = 0.01;
constexpr double kLoopMinTurn = 1.0;  // degrees

// Turns a failed allocation into a reported null, so that callers can return 0 instead of letting
// an exception through. AllocationShouldFail takes the same path as a real failure.
template <class T>
std::unique_ptr<T> NewTrimObject() {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

// A boundary's parameter-plane polyline as a scaled, cleaned,
// counter-clockwise loop starting at its lowest point.
std::unique_ptr<CGeoPolyline> MakeLoop(const CGeoEntity& boundary) {
    // The boundary must have been tessellated already; without a polyline approximation there is
    // no loop, and the caller fails.
    const auto* approx = dynamic_cast<const CGeoPolyline*>(boundary.GetApproximation());
    if (approx == nullptr)
        return nullptr;
    auto loop = NewTrimObject<CGeoPolyline>();
    if (!loop || !loop->CopyPolyline(*approx))
        return nullptr;
    // Scaling comes first, so that the clean-up below already works in the scaled units of the
    // trimming.
    loop->points.Scale(GEO_TRIM_SCALE);
    loop->RemoveSpikes();
    loop->points.Simplify();
    loop->points.DropClosingPoint();
    // Holes are turned counter-clockwise here as well; ClipLoops asks for their reversal when it
    // clips them.
    if (loop->IsCounterClockwise() != 1)
        std::reverse(loop->points.GetData(), loop->points.GetData() + loop->points.GetSize());
    // The box is taken after the last change to the coordinates; SplitValues relies on it to find
    // loops that lie inside one cell.
    loop->UpdateBox();
    loop->convex = loop->IsConvex();
    loop->StartAtLowest();
    return loop;
}

// Refuses anything that is not a curve. The caller's resolution overwrites the boundary's own and
// stays there afterwards.
int TessellateBoundary(CGeoEntity& boundary, const CGeoEntity* base, double resolution) {
    if (!(boundary.flags & GEO_FLAG_CURVE))
        return 0;
    boundary.resolution = resolution;
    return boundary.Tessellate(base, 0);
}

}  // namespace

// ---------------------------------------------------------------- auxiliaries

void CGeoTrimEdge::Init() {
    point = CVector();
    curve = nullptr;
    side = nullptr;
}

void CGeoTrimCurve::Init() {
    piece = nullptr;
    startEdge = nullptr;
    endEdge = nullptr;
    visited = 0;
}

void CGeoTrimSide::Init() {
    start = CVector();
    end = CVector();
}

// Records which piece ends lie on this side. Just the first and last point of a piece are tested,
// and a piece of fewer than two points is passed over. An end inside the cell matches no side and
// leaves the curve's edge pointer null, which TraceLoop takes as the end of its walk.
int CGeoTrimSide::CollectEdges(const TPArray<CGeoTrimCurve>& curves) {
    CGeoLine line;
    line.start = start;
    line.end = end;
    line.UpdateBox();
    for (int i = 0; i < curves.GetSize(); ++i) {
        CGeoTrimCurve* curve = curves.GetAt(i);
        const int count = curve->piece ? curve->piece->GetCount() : 0;
        if (count <= 1)
            continue;
        for (int index : {0, count - 1})
            if (line.ContainsPoint(curve->piece->points[index]) && !AddEdge(curve, index))
                return 0;
    }
    return 1;
}

// Keeps edges in ascending distance from start, the order in which TraceLoop walks the side. A new
// end goes before the first one that is farther or equally far: with distances 2, 5 and 9, a new 5
// is inserted at position 1.
int CGeoTrimSide::AddEdge(CGeoTrimCurve* curve, int index) {
    const CVector p = curve->piece->points[index];
    // A corner belongs to the side that starts there.
    if (p.IsEqual(end))
        return 1;
    auto edge = NewTrimObject<CGeoTrimEdge>();
    if (!edge)
        return 0;
    edge->point = p;
    edge->curve = curve;
    edge->side = this;
    const double d = (p - start).Length();
    int at = edges.GetSize();
    for (int i = 0; i < edges.GetSize(); ++i) {
        const double e = (edges[i]->point - start).Length();
        if (IsGreaterTol(e, d) || IsEqualTol(e, d)) {
            at = i;
            break;
        }
    }
    CGeoTrimEdge* raw = edge.get();
    // The unique_ptr lets go only after the array has taken the pointer, so a failed insertion
    // still frees the edge.
    if (!edges.InsertAt(at, raw))
        return 0;
    edge.release();
    // The link back from the curve lets TraceLoop get from a piece to its place on the rectangle,
    // and tell a piece's start from its end.
    if (index == 0)
        curve->startEdge = raw;
    else
        curve->endEdge = raw;
    return 1;
}

int CGeoTrimSide::FindEdge(const CGeoTrimEdge* edge) const {
    for (int i = 0; i < edges.GetSize(); ++i)
        if (edges[i] == edge)
            return i;
    return -1;
}

// ---------------------------------------------------------------- entity

CGeoTrimSurf::~CGeoTrimSurf() {
    base.reset();
    outer.reset();
    inner.RemoveAll();
}

int CGeoTrimSurf::IsFreeForm() const {
    if (!base)
        return 0;
    if (base->IsFreeForm() == 1 || (outer && outer->IsFreeForm() == 1))
        return 1;
    for (int i = 0; i < inner.GetSize(); ++i)
        if (inner.GetAt(i)->IsFreeForm() == 1)
            return 1;
    return 0;
}

void CGeoTrimSurf::Init() {
    CGeoEntity::Init();
    type = GEO_TYPE_TRIMSURF;
    flags = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    base.reset();
    outer.reset();
}

int CGeoTrimSurf::Serialize(CArchive& ar) {
    if (!CGeoEntity::Serialize(ar))
        return 0;
    if (!SerializeMember(ar, base) || !SerializeMember(ar, outer))
        return 0;
    // Holes held before a load are dropped ahead of reading the stored list.
    if (ar.IsLoading())
        inner.RemoveAll();
    inner.Serialize(ar, nullptr);
    return 1;
}

int CGeoTrimSurf::Tessellate(const CGeoEntity* surface, int mode) {
    if (!IsGreaterTol(resolution, 0.0) || !PrepareApproximation(GEO_TYPE_POLYMESH))
        return 0;
    // Both flags are required together; a base with just one of them is refused.
    const int both = GEO_FLAG_SURFACE | GEO_FLAG_PARAMETRIC;
    if (!base || (base->flags & both) != both)
        return 0;
    // The base's own mesh is left in the parameter plane: the cells to walk.
    base->resolution = resolution;
    if (!base->Tessellate(nullptr, 0))
        return 0;
    // The boundaries are tessellated against the base and keep the result as their approximation,
    // which MakeLoop picks up later. A missing outer boundary is allowed: the region is then
    // limited by the holes alone.
    if (outer && !TessellateBoundary(*outer, base.get(), resolution))
        return 0;
    for (int i = 0; i < inner.GetSize(); ++i)
        if (!TessellateBoundary(*inner.GetAt(i), base.get(), resolution))
            return 0;
    if (!BuildTrimmedMesh())
        return 0;
    // The base placed its points through its own matrix; this one places
    // the trimmed whole.
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (GetMatrix() != nullptr && (mesh == nullptr || !mesh->Transform(GetMatrix())))
        return 0;
    return CGeoEntity::Tessellate(surface, mode);
}

int CGeoTrimSurf::BuildTrimmedMesh() {
    auto* target = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    const auto* params = base ? dynamic_cast<const CGeoPolyMesh*>(base->GetApproximation()) : nullptr;
    if (target == nullptr || params == nullptr)
        return 0;
    std::unique_ptr<CGeoPolyline> outerLoop;
    std::unique_ptr<CGeoPolyPolyline> holeLoops;
    if (!MakeParamBoundaries(outerLoop, holeLoops))
        return 0;
    // Release is declared after the index and so is destroyed before it: on every return
    // m_vertexIndex becomes null while the index still exists, and no later MapVertex call can
    // reach a dead one.
    CPointIndex index(target->vertices);
    m_vertexIndex = &index;
    struct Release {
        CPointIndex*& held;
        ~Release() { held = nullptr; }
    } release{m_vertexIndex};
    CGeoPolyline cell, rect;
    CGeoPolyPolyline loops;
    TArray<double, double> us, vs;
    for (int i = 0; i < params->faces.GetSize(); ++i) {
        if (!cell.SetFromMeshFace(*params, i))
            return 0;
        // The copy of the face is scaled, not the base's mesh. From here on just its bounding box
        // is used, so the face counts as an axis-parallel rectangle.
        cell.points.Scale(GEO_TRIM_SCALE);
        cell.UpdateBox();
        cell.rectangle = 1;
        if (!SplitValues(cell, us, vs, outerLoop.get(), holeLoops.get()))
            return 0;
        // Neighbouring split values bound the sub-rectangles: three values in u and three in v
        // give four of them. Without a split there are two each, and the cell is processed whole.
        for (int j = 0; j + 1 < vs.GetSize(); ++j) {
            for (int k = 0; k + 1 < us.GetSize(); ++k) {
                if (!MakeRect(us[k], us[k + 1], vs[j], vs[j + 1], rect) ||
                    !ProcessCell(rect, loops, outerLoop.get(), holeLoops.get()))
                    return 0;
                // No loops means that ProcessCell has already added the quad or dropped the
                // rectangle.
                if (loops.GetCount() > 0 && !AddLoopFaces(loops))
                    return 0;
            }
        }
    }
    return 1;
}

// Success with both results null means that there is nothing to trim by, and the whole base is
// kept. On failure both are reset, so a caller never sees a partial set of boundaries.
int CGeoTrimSurf::MakeParamBoundaries(std::unique_ptr<CGeoPolyline>& outerLoop,
                                      std::unique_ptr<CGeoPolyPolyline>& holeLoops) const {
    outerLoop.reset();
    holeLoops.reset();
    if (outer && !(outerLoop = MakeLoop(*outer)))
        return 0;
    if (inner.GetSize() == 0)
        return 1;
    if (!(holeLoops = NewTrimObject<CGeoPolyPolyline>())) {
        outerLoop.reset();
        return 0;
    }
    for (int i = 0; i < inner.GetSize(); ++i) {
        std::unique_ptr<CGeoPolyline> hole = MakeLoop(*inner.GetAt(i));
        if (!hole || !holeLoops->members.Add(std::move(hole))) {
            outerLoop.reset();
            holeLoops.reset();
            return 0;
        }
    }
    return 1;
}

// Starts from the cell's own bounds and adds lines through the box centre of each loop that lies
// inside it. For a cell from 0 to 1000 both ways and a loop box from (200, 300) to (400, 500), us
// becomes 0, 300, 1000 and vs becomes 0, 400, 1000.
int CGeoTrimSurf::SplitValues(const CGeoPolyline& cell, TArray<double, double>& us,
                              TArray<double, double>& vs, const CGeoPolyline* outerLoop,
                              const CGeoPolyPolyline* holeLoops) {
    us.RemoveAll();
    vs.RemoveAll();
    if (!us.Add(cell.box.min.x) || !us.Add(cell.box.max.x) || !vs.Add(cell.box.min.y) ||
        !vs.Add(cell.box.max.y))
        return 0;
    // A loop wholly inside one cell would touch none of its sides; the split
    // lines through its centre make it cross the sub-cells' sides.
    auto split = [&](const CGeoPolyline& loop) {
        if (!BoxInside(loop.box, cell.box))
            return 1;
        const CVector c = (loop.box.min + loop.box.max) * 0.5;
        return InsertSplitValue(us, c.x) && InsertSplitValue(vs, c.y) ? 1 : 0;
    };
    if (outerLoop && !split(*outerLoop))
        return 0;
    for (int i = 0; holeLoops && i < holeLoops->GetCount(); ++i)
        if (!split(*holeLoops->GetMember(i)))
            return 0;
    return 1;
}

// The comparison is inclusive within the tolerance: a box that touches the cell's side from within
// still counts as inside.
int CGeoTrimSurf::BoxInside(const TBox<double>& a, const TBox<double>& b) {
    return !IsLessTol(a.min.x, b.min.x) && !IsLessTol(a.min.y, b.min.y) && !IsGreaterTol(a.max.x, b.max.x) &&
                   !IsGreaterTol(a.max.y, b.max.y)
               ? 1
               : 0;
}

// Keeps the list ascending, which BuildTrimmedMesh needs to form its intervals. With 0 and 1000 in
// the list, 300 is inserted between them, while 995 is less than 10 from 1000 and changes nothing,
// yet still returns 1.
int CGeoTrimSurf::InsertSplitValue(TArray<double, double>& list, double x) {
    for (int i = 0; i < list.GetSize(); ++i) {
        if (std::fabs(x - list[i]) < kSplitSpacing)
            return 1;
        if (IsGreaterTol(list[i], x))
            return list.InsertAt(i, x);
    }
    return list.Add(x);
}

int CGeoTrimSurf::MakeRect(double uLow, double uHigh, double vLow, double vHigh, CGeoPolyline& out) {
    if (out.points.GetSize() != 4 && !out.points.SetSize(4))
        return 0;
    // Corners run counter-clockwise from the lower left. BuildSides takes its sides in this order
    // and TraceLoop walks them with the region on the left, so another order would close the loops
    // the wrong way round.
    out.points[0] = CVector(uLow, vLow, 0.0);
    out.points[1] = CVector(uHigh, vLow, 0.0);
    out.points[2] = CVector(uHigh, vHigh, 0.0);
    out.points[3] = CVector(uLow, vHigh, 0.0);
    out.UpdateBox();
    out.rectangle = 1;
    return 1;
}

int CGeoTrimSurf::ProcessCell(const CGeoPolyline& rect, CGeoPolyPolyline& loops,
                              const CGeoPolyline* outerLoop, const CGeoPolyPolyline* holeLoops) {
    // Cleared before anything can return, since the caller reuses loops and would otherwise add
    // the previous rectangle's faces again.
    loops.members.RemoveAll();
    CGeoPolyPolyline pieces;
    if (!ClipLoops(rect, pieces, outerLoop, holeLoops))
        return 0;
    if (pieces.GetCount() == 0) {
        // Wholly inside or wholly outside the region.
        if (CellInside(rect, outerLoop, holeLoops) && !AddCellQuad(rect))
            return 0;
        return 1;
    }
    // The curves point into pieces without owning them, so pieces has to outlive the tracing.
    CGeoTrimSideArray sides;
    TPArray<CGeoTrimCurve> curves;
    if (!BuildSides(rect, pieces, sides, curves))
        return 0;
    return TraceLoops(curves, sides, loops);
}

int CGeoTrimSurf::ClipLoops(const CGeoPolyline& rect, CGeoPolyPolyline& pieces, const CGeoPolyline* outerLoop,
                            const CGeoPolyPolyline* holeLoops) {
    // Holes are clipped reversed, so that the region lies to the left of
    // every piece.
    if (outerLoop && !outerLoop->ClipToPolygon(rect, pieces, 0))
        return 0;
    for (int i = 0; holeLoops && i < holeLoops->GetCount(); ++i)
        if (!holeLoops->GetMember(i)->ClipToPolygon(rect, pieces, 1))
            return 0;
    // ProcessCell counts the pieces after this clean-up, so a rectangle whose pieces all fall away
    // is handled as uncrossed.
    if (!pieces.RemoveDuplicatePoints())
        return 0;
    pieces.RemoveDegenerate();
    pieces.JoinPieces();
    return 1;
}

// Used for a rectangle that no piece crosses, so one clear corner settles it; corners on a
// boundary have no say. With two corners on the outer loop and two inside it, the rectangle is
// kept. One that exactly fills a hole has all four corners on the boundary, and its centre, lying
// in the hole, rejects it.
int CGeoTrimSurf::CellInside(const CGeoPolyline& rect, const CGeoPolyline* outerLoop,
                             const CGeoPolyPolyline* holeLoops) {
    enum { kUndecided, kOutside, kInside };
    int anyOutside = 0, anyInside = 0;
    for (int c = 0; c < rect.GetCount(); ++c) {
        const CVector& p = rect.points[c];
        int state = kInside;
        // The boundary test precedes the inside test, so that a corner on the loop itself is left
        // undecided rather than put on one side by rounding.
        if (outerLoop && outerLoop->OnBoundary(p)) {
            state = kUndecided;
        } else if (outerLoop && !outerLoop->PointInPolygon(p)) {
            state = kOutside;
        } else {
            for (int h = 0; holeLoops && h < holeLoops->GetCount(); ++h) {
                const CGeoPolyline* hole = holeLoops->GetMember(h);
                if (hole->OnBoundary(p)) {
                    state = kUndecided;
                    break;
                }
                if (hole->PointInPolygon(p)) {
                    state = kOutside;
                    break;
                }
            }
        }
        anyOutside |= state == kOutside;
        anyInside |= state == kInside;
    }
    if (anyOutside)
        return 0;
    if (anyInside)
        return 1;
    // Every corner on a boundary: the centre decides.
    const CVector centre = (rect.box.min + rect.box.max) * 0.5;
    if (outerLoop && !outerLoop->PointInPolygon(centre))
        return 0;
    for (int h = 0; holeLoops && h < holeLoops->GetCount(); ++h)
        if (holeLoops->GetMember(h)->PointInPolygon(centre))
            return 0;
    return 1;
}

int CGeoTrimSurf::MapVertex(CGeoPolyMesh& target, const CVector& scaled) {
    CVector uv = scaled;
    uv.x *= kInvTrimScale;
    uv.y *= kInvTrimScale;
    uv.z *= kInvTrimScale;
    const CVector p = base->EvalUV(uv);
    // The index serves only the vertex array it was built over; otherwise the array looks for an
    // equal point itself. Points are compared after evaluation, on the surface, so different
    // parameters that meet at a seam or pole share one vertex.
    if (m_vertexIndex != nullptr && &m_vertexIndex->Points() == &target.vertices)
        return m_vertexIndex->AddPoint(p);
    return target.vertices.AddPoint(p, 1);
}

// The corner order of the rectangle is kept, so the quad runs counter-clockwise in the parameter
// plane.
int CGeoTrimSurf::AddCellQuad(const CGeoPolyline& rect) {
    auto* target = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (rect.GetCount() != 4 || target == nullptr || !base)
        return 0;
    int idx[4];
    for (int c = 0; c < 4; ++c)
        if ((idx[c] = MapVertex(*target, rect.points[c])) < 0)
            return 0;
    return target->faces.AddFace(CGeoIndexFace(4, idx));
}

int CGeoTrimSurf::BuildSides(const CGeoPolyline& rect, const CGeoPolyPolyline& pieces,
                             CGeoTrimSideArray& sides, TPArray<CGeoTrimCurve>& curves) {
    sides.RemoveAll();
    curves.RemoveAll();
    const int n = rect.GetCount();
    for (int k = 0; k < n; ++k) {
        CGeoTrimSide* side = sides.AddNew();
        if (side == nullptr)
            return 0;
        side->start = rect.points[k];
        // The modulo closes the rectangle: with four corners, side 3 runs from corner 3 back to
        // corner 0.
        side->end = rect.points[(k + 1) % n];
    }
    for (int k = 0; k < pieces.GetCount(); ++k) {
        CGeoTrimCurve* curve = curves.AddNew();
        if (curve == nullptr)
            return 0;
        curve->piece = pieces.GetMember(k);
    }
    // Ends are collected after all sides and curves exist, as each side is tested against the
    // whole list of curves.
    for (int k = 0; k < n; ++k)
        if (!sides[k]->CollectEdges(curves))
            return 0;
    return 1;
}

// Each unvisited piece starts a loop. Pieces that TraceLoop takes in on the way are marked too, so
// two pieces joined into one loop do not yield it twice.
int CGeoTrimSurf::TraceLoops(TPArray<CGeoTrimCurve>& curves, CGeoTrimSideArray& sides,
                             CGeoPolyPolyline& out) {
    for (int i = 0; i < curves.GetSize(); ++i) {
        CGeoTrimCurve* curve = curves[i];
        if (curve->visited)
            continue;
        curve->visited = 1;
        if (!TraceLoop(curve, sides, out))
            return 0;
    }
    return 1;
}

// Follows a piece to its end, then the rectangle counter-clockwise to the next piece end, until
// that is not the start of an unvisited piece. In a rectangle from (0, 0) to (100, 100), a piece
// from (40, 0) up to (40, 100) gains the corners (0, 100) and (0, 0), then meets its own start:
// the loop encloses the part left of it.
int CGeoTrimSurf::TraceLoop(CGeoTrimCurve* curve, CGeoTrimSideArray& sides, CGeoPolyPolyline& out) {
    auto loop = NewTrimObject<CGeoPolyline>();
    if (!loop)
        return 0;
    const int n = sides.GetSize();
    CGeoTrimCurve* current = curve;
    while (current != nullptr) {
        if (!loop->AppendPoints(*current->piece) || current->endEdge == nullptr ||
            current->endEdge->side == nullptr)
            break;
        CGeoTrimSide* side = current->endEdge->side;
        const int pos = side->FindEdge(current->endEdge);
        if (pos < 0)
            break;
        CGeoTrimEdge* next = nullptr;
        // Another end farther along the same side is reached without passing a corner, so no point
        // is added between them.
        if (pos + 1 < side->edges.GetSize()) {
            next = side->edges[pos + 1];
        } else {
            // Around the rectangle, corner by corner, to the next piece end.
            int s = 0;
            while (s < n && sides[s] != side)
                ++s;
            // Up to n steps lead back to the side it began on. A piece that starts at 20 and ends
            // at 60 on the bottom side needs all four: each corner is added before the walk meets
            // its start again.
            for (int step = 0; step < n && s < n; ++step) {
                if (!loop->AddPoint(side->end))
                    break;
                s = (s + 1) % n;
                side = sides[s];
                if (side->edges.GetSize() > 0) {
                    next = side->edges[0];
                    break;
                }
            }
        }
        current = nullptr;
        // Only the start of an unvisited piece continues the loop. Reaching a visited piece,
        // usually the first, or another piece's end stops it; the visited marks also guarantee
        // that the walk ends.
        if (next != nullptr && next->curve != nullptr && !next->curve->visited &&
            next->curve->startEdge == next) {
            current = next->curve;
            current->visited = 1;
        }
    }

    // Clean-up, the loop taken as closed.
    TVArray& pts = loop->points;
    int i = 0;
    // Nothing is removed once four points are left, so a plain quadrilateral passes unchanged.
    while (i < pts.GetSize() && pts.GetSize() > 4) {
        const CVector prev = pts.GetPrev(i);
        const CVector p = pts[i];
        // Distance is tested before the angle, so that the turn is not measured from an incoming
        // vector of almost no length. After a removal i stays, as the next point has moved into
        // its place.
        if (p.IsEqual(prev) || (p - prev).Length() < kLoopPointSpacing) {
            pts.RemoveAt(i);
        } else if ((p - prev).Angle(pts.GetNext(i) - p) >= kLoopMinTurn) {
            ++i;
        } else {
            pts.RemoveAt(i);
            // Removing a nearly straight point changes the turn at the one before it, so that one
            // is checked again.
            i = std::max(i - 1, 0);
        }
    }
    // A loop of fewer than two points is dropped without counting as a failure.
    if (pts.GetSize() < 2)
        return 1;
    return out.members.Add(std::move(loop));
}

int CGeoTrimSurf::AddLoopFaces(const CGeoPolyPolyline& loops) {
    auto* target = dynamic_cast<CGeoPolyMesh*>(GetApproximation());
    if (target == nullptr || !base)
        return 0;
    // All loops are split before the first vertex is mapped, so a failed triangulation adds
    // nothing to the mesh from this rectangle. Loops of two points enclose no area and are passed
    // over.
    CGeoPolyPolyline polygons;
    for (int i = 0; i < loops.GetCount(); ++i) {
        const CGeoPolyline* loop = loops.GetMember(i);
        if (loop->GetCount() > 2 && !loop->Triangulate(polygons, 1))
            return 0;
    }
    for (int i = 0; i < polygons.GetCount(); ++i) {
        const CGeoPolyline* polygon = polygons.GetMember(i);
        const int count = polygon->GetCount();
        // A mesh face here takes three or four corners, the size of idx; other polygons are left
        // out. For a triangle the fourth entry stays 0.
        if (count != 3 && count != 4)
            continue;
        int idx[4] = {0, 0, 0, 0};
        for (int c = 0; c < count; ++c)
            if ((idx[c] = MapVertex(*target, polygon->points[c])) < 0)
                return 0;
        target->faces.AddFace(CGeoIndexFace(count, idx));
    }
    return 1;
}
