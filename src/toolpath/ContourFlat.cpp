// Flat-area finishing of the contour-line path: the flat facets grouped into
// zones, and in each zone the flat stretches of the X raster linked into
// zig-zags at the pitch.

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "toolpath/ContourConst.h"
#include "toolpath/ContourPath.h"
#include "toolpath/CpRun.h"
#include "toolpath/ToolShape.h"

namespace {

// Flat zones this close on every axis are one zone.
constexpr double kZoneGap = 0.1;
// A flat piece's Z band reaches this far beyond its zone's.
constexpr double kBandMargin = 0.01;
// Raster point pairs shorter than this along X are passed over.
constexpr double kMinPairX = 0.025;
// Clipped pairs shorter than this along X change nothing.
constexpr double kMinClippedX = 0.01;
// A piece of the next line continues a zig-zag when its end is this many
// fine steps from the current one.
constexpr double kLinkReach = 2.0;

// A box that is flat in one direction still has size; only one shrunk to a point on X, Y and Z has
// none.
bool HasNoSize(const TBox<double>& b) {
    return IsZeroTol(b.max.x - b.min.x) && IsZeroTol(b.max.y - b.min.y) && IsZeroTol(b.max.z - b.min.z);
}

// The ranges are closed: 0 to 5 and 5 to 9 share an end and so touch.
bool TouchesOn(double aMin, double aMax, double bMin, double bMax) {
    return !IsGreaterTol(aMin, bMax) && !IsGreaterTol(bMin, aMax);
}

// Null means the allocation failed and has been reported, so callers need only return 0.
std::unique_ptr<CGeoPolyline> NewPiece() {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        return std::make_unique<CGeoPolyline>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

// The point of a-b at height h.
CVector AtHeight(const CVector& a, const CVector& b, double h) {
    // The ends must differ in Z, or this divides by zero; CollectFlatPieces calls it only when one
    // end lies beyond a band limit and the other does not. For a.z 2, b.z 0 and h 0.5, t is -1.5 /
    // -2 = 0.75.
    const double t = (h - a.z) / (b.z - a.z);
    return CVector(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, h);
}

}  // namespace

TBox<double>* CCpFlatZoneArray::NewZone() {
    return AddNew();
}

// The box joins the first zone it touches or becomes a new one. A grown zone may then reach
// others, and a box whose left side just meets a zone's right side stays apart here; MergeNear
// joins such zones afterwards.
int CCpFlatZoneArray::AddOrMerge(const TBox<double>& box) {
    for (int i = 0; i < GetSize(); ++i) {
        TBox<double>& q = *GetAt(i);
        if (IsLessTol(box.min.x, q.max.x) && !IsGreaterTol(q.min.x, box.max.x) &&
            TouchesOn(box.min.y, box.max.y, q.min.y, q.max.y) &&
            TouchesOn(box.min.z, box.max.z, q.min.z, q.max.z)) {
            // A box without size adds no extent, yet counts as handled so that no zone is made for
            // it.
            if (!box.valid || HasNoSize(box))
                return 1;
            q.valid = 1;
            q.Extend(box.min);
            q.Extend(box.max);
            return 1;
        }
    }
    TBox<double>* zone = NewZone();
    if (zone == nullptr)
        return 0;
    zone->min = box.min;
    zone->max = box.max;
    zone->valid = 1;
    return 1;
}

// Each zone absorbs later ones within kZoneGap on all three axes: X ranges 0 to 10 and 10.05 to 20
// pass the X test, since 10.05 is below 10.1.
int CCpFlatZoneArray::MergeNear() {
    for (int i = 0; i < GetSize(); ++i) {
        TBox<double>& p = *GetAt(i);
        bool absorbed = true;
        // Growing p can bring a zone already passed over within the gap, so the scan repeats until
        // a whole pass absorbs nothing.
        while (absorbed) {
            absorbed = false;
            for (int j = i + 1; j < GetSize();) {
                const TBox<double>& q = *GetAt(j);
                const bool near = q.min.x <= p.max.x + kZoneGap && p.min.x <= q.max.x + kZoneGap &&
                                  q.min.y <= p.max.y + kZoneGap && p.min.y <= q.max.y + kZoneGap &&
                                  q.min.z <= p.max.z + kZoneGap && p.min.z <= q.max.z + kZoneGap;
                if (!near) {
                    ++j;
                    continue;
                }
                if (q.valid && !HasNoSize(q)) {
                    p.Extend(q.min);
                    p.Extend(q.max);
                }
                RemoveAt(j);
                absorbed = true;
            }
        }
    }
    return 1;
}

// Needs the X raster from MakeRaster. Index j names the same raster line in flatPieces and
// xRaster. The sets are reused from zone to zone, which works because OutputFlatZone empties them
// before the next zone is collected.
int CContourPath::FinishFlatAreas() {
    flatPieces.RemoveAll();
    for (int j = 0; j < xRaster.GetCount(); ++j)
        if (flatPieces.AddNew() == nullptr)
            return 0;
    if (!FindFlatZones())
        return 0;
    for (int z = 0; z < flatZones.GetSize(); ++z)
        if (!CollectFlatPieces(z) || !OutputFlatZone())
            return 0;
    return 1;
}

int CContourPath::FindFlatZones() {
    const double r = tool->GetRadius();
    flatZones.RemoveAll();
    const TBox<double>& area = clippedArea;
    const CVector up(0.0, 0.0, 1.0);
    CGeoFacet facet;
    for (int mi = 0; mi < GetMeshCount(); ++mi) {
        const CGeoPolyMesh* mesh = GetMesh(mi);
        if (mesh == nullptr)
            continue;
        for (int f = 0; f < mesh->faces.GetSize(); ++f) {
            if (!mesh->GetFacet(f, facet) || facet.count <= 0)
                continue;
            CVector n;
            facet.GetNormal(n);
            // Turning the normal upwards makes the facet's winding irrelevant; only its
            // inclination counts.
            if (IsLessTol(n.z, 0.0))
                n = CVector(-n.x, -n.y, -n.z);
            if (IsGreaterTol(n.Angle(up), param.flatSlopeLimit))
                continue;
            facet.UpdateBox();
            TBox<double> box = facet.box;
            // The tool centre can stand up to a radius outside a facet and still touch it: X 10 to
            // 20 with r 3 gives 7 to 23.
            box.min.x -= r;
            box.min.y -= r;
            box.max.x += r;
            box.max.y += r;
            // This test has to precede the clipping, which would turn a box outside the area into
            // one with min above max.
            if (!IsGreaterTol(box.max.x, area.min.x) || IsGreaterTol(box.min.x, area.max.x) ||
                IsLessTol(box.max.y, area.min.y) || IsGreaterTol(box.min.y, area.max.y) ||
                IsLessTol(box.max.z, area.min.z) || IsGreaterTol(box.min.z, area.max.z))
                continue;
            if (box.min.x < area.min.x)
                box.min.x = area.min.x;
            if (box.min.y < area.min.y)
                box.min.y = area.min.y;
            if (box.min.z < area.min.z)
                box.min.z = area.min.z;
            if (box.max.x > area.max.x)
                box.max.x = area.max.x;
            if (box.max.y > area.max.y)
                box.max.y = area.max.y;
            if (box.max.z > area.max.z)
                box.max.z = area.max.z;
            if (!flatZones.AddOrMerge(box))
                return 0;
        }
    }
    if (!flatZones.MergeNear())
        return 0;
    // MakeFinishPath has already cleared the lowest level in this mode, so zones lying wholly at
    // that height are left out; one that rises from it stays.
    if (param.bottomClearing == 1) {
        for (int i = 0; i < flatZones.GetSize();) {
            const TBox<double>& zone = *flatZones.GetAt(i);
            if (IsEqualTol(zone.min.z, area.min.z) && IsEqualTol(zone.max.z, area.min.z))
                flatZones.RemoveAt(i);
            else
                ++i;
        }
    }
    return 1;
}

// Fewer than two points make no cut, so such a piece is dropped with success. The move leaves the
// caller's pointer null, which makes the next flat pair start a fresh piece.
int CContourPath::AddFlatPiece(int line, std::unique_ptr<CGeoPolyline> piece) {
    if (!piece || piece->points.GetSize() <= 1)
        return 1;
    return flatPieces.GetAt(line)->members.Add(std::move(piece));
}

// Cuts out of each raster line within the zone's Y range the stretches that stay in its Z band and
// are flat enough. Leaving the band or getting too steep ends a piece; pairs passed over as too
// short do not. The X limits select pairs without cutting them, so a piece can reach past the zone
// by part of a pair.
int CContourPath::CollectFlatPieces(int zoneIndex) {
    const TBox<double>& zone = *flatZones.GetAt(zoneIndex);
    const double lo = zone.min.z - kBandMargin;
    const double hi = zone.max.z + kBandMargin;
    for (int j = 0; j < xRaster.GetCount() && j < flatPieces.GetSize(); ++j) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(xRaster.GetAt(j));
        if (line == nullptr || line->points.GetSize() < 2)
            continue;
        const double y = line->points[0].y;
        if (IsLessTol(y, zone.min.y) || IsGreaterTol(y, zone.max.y))
            continue;
        std::unique_ptr<CGeoPolyline> piece;
        for (int k = 0; k + 1 < line->points.GetSize(); ++k) {
            CVector a = line->points[k];
            CVector b = line->points[k + 1];
            if (b.x - a.x < kMinPairX)
                continue;
            if ((IsLessTol(a.z, lo) && IsLessTol(b.z, lo)) ||
                (IsGreaterTol(a.z, hi) && IsGreaterTol(b.z, hi))) {
                if (!AddFlatPiece(j, std::move(piece)))
                    return 0;
                continue;
            }
            if (IsLessTol(std::max(a.x, b.x), zone.min.x) || IsGreaterTol(std::min(a.x, b.x), zone.max.x))
                continue;
            // Both cuts use the uncut ends, since a may have moved by the time b is cut. With a
            // band of 4.99 to 5.01, a pair from X 0, Z 5.03 to X 4, Z 4.97 is cut to X 1.33 and
            // 2.67.
            const CVector ea = a, eb = b;
            if (IsGreaterTol(ea.z, hi))
                a = AtHeight(ea, eb, hi);
            else if (IsLessTol(ea.z, lo))
                a = AtHeight(ea, eb, lo);
            if (IsGreaterTol(eb.z, hi))
                b = AtHeight(ea, eb, hi);
            else if (IsLessTol(eb.z, lo))
                b = AtHeight(ea, eb, lo);
            if (IsLessTol(std::fabs(b.x - a.x), kMinClippedX))
                continue;
            const CVector d = b - a;
            // The inclination in degrees, measured against the pair's level projection; without a
            // projection it stays at 90. A rise of 1 over 10 gives about 5.7.
            double beta = 90.0;
            if (!(IsZeroTol(d.x) && IsZeroTol(d.y)))
                beta = d.Angle(CVector(d.x, d.y, 0.0));
            if (IsGreaterTol(beta, param.flatSlopeLimit)) {
                if (!AddFlatPiece(j, std::move(piece)))
                    return 0;
                continue;
            }
            if (!piece && !(piece = NewPiece()))
                return 0;
            if (!piece->AddPoint(a) || !piece->AddPoint(b))
                return 0;
        }
        // A piece still open at the end of the line is stored here, or it would be lost.
        if (!AddFlatPiece(j, std::move(piece)))
            return 0;
    }
    return 1;
}

int CContourPath::OutputFlatZone() {
    for (int i = 0; i < flatPieces.GetSize(); ++i) {
        CGeoPolyPolyline& set = *flatPieces.GetAt(i);
        if (set.GetCount() == 0)
            continue;
        if (i % subCount != 0) {
            set.Clear();
            continue;
        }
        while (set.GetCount() > 0) {
            if (!JoinNearPieces(set))
                return 0;
            if (set.GetCount() == 0)
                break;
            if (!LinkFlatPieces(i, set.GetMember(0)))
                return 0;
            set.members.RemoveAt(0);
        }
    }
    return 1;
}

// A later piece is appended when it starts less than a fine step from the end of an earlier one.
int CContourPath::JoinNearPieces(CGeoPolyPolyline& set) {
    set.RemoveDegenerate();
    for (int i = 0; i < set.GetCount(); ++i) {
        CGeoPolyline& p = *set.GetMember(i);
        const CVector e = p.points[p.points.GetSize() - 1];
        for (int j = i + 1; j < set.GetCount();) {
            const CGeoPolyline& q = *set.GetMember(j);
            if ((q.points[0] - e).Length() < fineStep) {
                if (!p.AppendPoints(q))
                    return 0;
                set.members.RemoveAt(j);
            } else {
                ++j;
            }
        }
    }
    return 1;
}

// d tells at which end of the last piece the chain stands: 0 right, 1 left. Line by line it takes
// a piece that overlaps the current span and whose end on that side has shifted by no more than
// the reach. Pieces on pitch lines are cut whole in alternating directions; those between give
// only a side point to the link.
int CContourPath::LinkFlatPieces(int line, CGeoPolyline* first) {
    if (first == nullptr || first->points.GetSize() == 0)
        return 1;
    double xs = first->points[0].x;
    double xe = first->points[first->points.GetSize() - 1].x;
    std::unique_ptr<CGeoPolyline> chain = NewPiece();
    std::unique_ptr<CGeoPolyline> link = NewPiece();
    if (!chain || !link || !chain->AppendPoints(*first))
        return 0;
    int d = 0;
    const double reach = kLinkReach * fineStep;
    for (int l = line + 1; l < flatPieces.GetSize(); ++l) {
        CGeoPolyPolyline& set = *flatPieces.GetAt(l);
        if (set.GetCount() == 0)
            break;
        int taken = -1;
        for (int n = 0; n < set.GetCount();) {
            const int k = d == 0 ? set.GetCount() - 1 - n : n;
            const CGeoPolyline& m = *set.GetMember(k);
            if (m.points.GetSize() == 0) {
                set.members.RemoveAt(k);
                continue;  // d 0: the next index from the end is the same n
            }
            const double mf = m.points[0].x;
            const double ml = m.points[m.points.GetSize() - 1].x;
            const bool overlaps = !IsGreaterTol(mf, xe) && !IsGreaterTol(xs, ml);
            const bool close = d == 0 ? std::fabs(ml - xe) <= reach : std::fabs(mf - xs) <= reach;
            if (overlaps && close) {
                taken = k;
                break;
            }
            ++n;
        }
        if (taken < 0)
            break;
        CGeoPolyline& m = *set.GetMember(taken);
        // The span follows the taken piece on fine lines too, so a slanted border may shift by the
        // reach on each line, 0.2 for a fineStep of 0.1.
        xs = m.points[0].x;
        xe = m.points[m.points.GetSize() - 1].x;
        if (l % subCount == 0) {
            // The link joins the chain only when a pitch line is reached, so one that leads
            // nowhere is not output.
            if (!chain->AppendPoints(*link))
                return 0;
            link->Clear();
            if (d == 0) {
                TVArray& pts = m.points;
                std::reverse(pts.GetData(), pts.GetData() + pts.GetSize());
            }
            if (!chain->AppendPoints(m))
                return 0;
            d = 1 - d;
        } else {
            const CVector p = d == 0 ? m.points[m.points.GetSize() - 1] : m.points[0];
            if (!AddPointSmoothed(*link, p))
                return 0;
        }
        // Removal keeps later chains from cutting the piece again. It comes last because m still
        // refers to it above.
        set.members.RemoveAt(taken);
    }
    if (chain->points.GetSize() < 2 || chain->GetLength() < fineStep)
        return 1;
    if (!out->Add(chain.get()))
        return 0;
    chain.release();
    return 1;
}
