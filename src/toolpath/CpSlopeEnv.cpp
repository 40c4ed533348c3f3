/*
 * Builds a top-down stack of Z bands from mesh facets and turns it into finishing levels.
 * AnalyseSlopes starts the stack with one slope-0 band over the area's height and passes a band
 * per facet near the area to Insert, which finds the bands it spans, has ApplyZone cut the steeper
 * ones and joins equal neighbours. MakeLevels then reads the finished stack without changing it.
 * The searches and walks rely on the bands staying contiguous and ordered from the top.
 */
#include "toolpath/CpSlopeEnv.h"

#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoFacet.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Tolerance.h"
#include "toolpath/ContourConst.h"

namespace {

// A copy of zone; null (reported) when memory fails.
std::unique_ptr<CCpSlopeZone> MakeCopy(const CCpSlopeZone& zone) {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        return std::make_unique<CCpSlopeZone>(zone);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

bool AtOrAbove(double a, double b) {
    return IsGreaterTol(a, b) || IsEqualTol(a, b);
}

// Inserting a level facet at height 6 into a steeper band from 10 to 0 leaves a band from 6 to 6,
// which strict comparisons with its top and bottom would pass over.
bool IsZeroHeight(const CCpSlopeZone& zone) {
    return IsEqualTol(zone.top, zone.bottom);
}

}  // namespace

CCpSlopeZone* CCpSlopeEnv::GetNext(int index) const {
    return index + 1 < GetSize() && index + 1 >= 0 ? GetAt(index + 1) : nullptr;
}

int CCpSlopeEnv::AddCopy(const CCpSlopeZone& zone) {
    std::unique_ptr<CCpSlopeZone> copy = MakeCopy(zone);
    return copy && Add(std::move(copy)) ? 1 : 0;
}

int CCpSlopeEnv::InsertCopyBefore(const CCpSlopeZone& zone, CCpSlopeZone* before) {
    std::unique_ptr<CCpSlopeZone> copy = MakeCopy(zone);
    if (!copy)
        return 0;
    if (before == nullptr)
        return Add(std::move(copy));
    const int index = Find(before);
    if (index < 0)
        return 0;
    if (!InsertAt(index, copy.get()))
        return 0;
    // The list holds the pointer only once InsertAt has succeeded; until then copy still owns the
    // zone and frees it on the early returns.
    copy.release();
    return 1;
}

int CCpSlopeEnv::Reset(const CCpSlopeZone& zone) {
    RemoveAll();
    return AddCopy(zone);
}

int CCpSlopeEnv::ApplyZone(CCpSlopeZone* cur, const CCpSlopeZone& zone) {
    // A larger slope value is flatter, so a band at least as flat as zone stays uncut, which
    // counts as success.
    if (!IsLessTol(cur->slope, zone.slope))
        return 1;
    const int index = Find(cur);
    if (index < 0)
        return 0;
    // Ends closer than the margin to cur's own do not cut it, which avoids sliver bands. With cur
    // from 10 to 0 at slope 0 and zone from 6 to 4 at slope 45, the pieces are 10 to 6 at 0, 6 to
    // 4 at 45 and 4 to 0 at 0.
    const bool upper = cur->top - CP_ZONE_MARGIN > zone.top;
    const bool lower = cur->bottom + CP_ZONE_MARGIN < zone.bottom;
    CCpSlopeZone pieces[3];
    int count = 0;
    if (upper)
        pieces[count++] = CCpSlopeZone(cur->slope, cur->top, zone.top);
    pieces[count++] =
        CCpSlopeZone(zone.slope, upper ? zone.top : cur->top, lower ? zone.bottom : cur->bottom);
    if (lower)
        pieces[count++] = CCpSlopeZone(cur->slope, zone.bottom, cur->bottom);
    // The remaining pieces all go in before this same zone, so they keep their top-down order;
    // null at the end of the list makes them append.
    CCpSlopeZone* following = GetNext(index);
    *cur = pieces[0];
    for (int i = 1; i < count; ++i)
        if (!InsertCopyBefore(pieces[i], following))
            return 0;
    return 1;
}

int CCpSlopeEnv::Insert(const CCpSlopeZone& zone) {
    const int count = GetSize();
    if (count == 0)
        return 1;
    double top = zone.top;
    double bottom = zone.bottom;

    int first = count - 1;
    for (int i = 0; i < count; ++i) {
        const CCpSlopeZone& z = *GetAt(i);
        if (IsLessTol(z.bottom, top) || (IsZeroHeight(z) && IsEqualTol(z.bottom, top))) {
            first = i;
            break;
        }
    }
    int last = 0;
    for (int i = count - 1; i >= 0; --i) {
        const CCpSlopeZone& z = *GetAt(i);
        if (IsGreaterTol(z.top, bottom) || (IsZeroHeight(z) && IsEqualTol(z.top, bottom))) {
            last = i;
            break;
        }
    }
    // Ends that nearly match a boundary take its value, so ApplyZone and the end test of the walk
    // work with the same number.
    if (std::fabs(top - GetAt(first)->top) < CP_ZONE_MARGIN)
        top = GetAt(first)->top;
    if (std::fabs(bottom - GetAt(last)->bottom) < CP_ZONE_MARGIN)
        bottom = GetAt(last)->bottom;
    const CCpSlopeZone snapped(zone.slope, top, bottom);

    CCpSlopeZone* cur = GetAt(first);
    for (;;) {
        // Taken before cur is cut, so the pieces cut off are not visited again.
        CCpSlopeZone* next = GetNext(Find(cur));
        // The walk ends in the zone that held the bottom before the cut: cur
        // keeps only its upper piece, and a walk judged by that piece would
        // go on into zones wholly below the new one and cut them upside down.
        const double curTop = cur->top;
        const double curBottom = cur->bottom;
        if (!ApplyZone(cur, snapped))
            return 0;
        if (next == nullptr)
            break;
        if (AtOrAbove(bottom, curBottom) && AtOrAbove(curTop, bottom))
            break;
        cur = next;
    }

    for (int i = first; i + 1 < GetSize();) {
        CCpSlopeZone* a = GetAt(i);
        const CCpSlopeZone* b = GetAt(i + 1);
        // After a merge i stays put, so three or more equal neighbours collapse into one; a takes
        // over b's bottom first to leave no gap.
        if (IsEqualTol(a->slope, b->slope)) {
            a->bottom = b->bottom;
            RemoveAt(i + 1);
        } else {
            ++i;
        }
    }
    return 1;
}

int CCpSlopeEnv::MakeLevels(double stepDown, double maxZ, std::vector<double>& levels) const {
    levels.clear();
    double minStep = stepDown * CP_MIN_STEP_FACTOR;
    if (minStep < CP_MIN_LEVEL_STEP)
        minStep = CP_MIN_LEVEL_STEP;
    // Lies above the first zone's top, so that top becomes a level; for later zones it equals
    // their top and k starts at 1.
    double previousBottom = maxZ + stepDown;
    try {
        for (int i = 0; i < GetSize(); ++i) {
            const CCpSlopeZone& zone = *GetAt(i);
            const double d = stepDown * std::cos(zone.slope * GEO_DEG_TO_RAD);
            double step = minStep;
            // With stepDown 1 and slope 60, d is 0.5 and a zone 1.2 high gets 3 steps of 0.4. Near
            // slope 90 d approaches 0, so minStep is used and the division by d is avoided.
            if (IsLessTol(minStep, d)) {
                int n = static_cast<int>(std::ceil((zone.top - zone.bottom) / d));
                if (n == 0)
                    n = 1;
                step = (zone.top - zone.bottom) / n;
                if (!IsGreaterTol(step, minStep))
                    step = minStep;
            }
            const int k0 = IsGreaterTol(previousBottom, zone.top) ? 0 : 1;
            for (int k = k0;; ++k) {
                const double z = zone.top - k * step;
                if (!IsGreaterTol(z, zone.bottom)) {
                    levels.push_back(zone.bottom);
                    break;
                }
                levels.push_back(z);
            }
            previousBottom = zone.bottom;
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

int AnalyseSlopes(CCpSlopeEnv& env, const std::vector<const CGeoPolyMesh*>& meshes, const TBox<double>& area,
                  double radius, double dropFactor) {
    if (!env.Reset(CCpSlopeZone(0.0, area.max.z, area.min.z)))
        return 0;
    const CVector up(0.0, 0.0, 1.0);
    CGeoFacet facet;
    for (const CGeoPolyMesh* mesh : meshes) {
        if (mesh == nullptr)
            continue;
        const int faceCount = mesh->faces.GetSize();
        for (int f = 0; f < faceCount; ++f) {
            // An empty slot has no facet to judge: it is skipped rather than
            // examined with the vertices of the face before it.
            if (!mesh->GetFacet(f, facet) || facet.count <= 0)
                continue;
            facet.UpdateBox();
            TBox<double> box = facet.box;
            box.min.x -= radius;
            box.min.y -= radius;
            box.max.x += radius;
            box.max.y += radius;
            if (!IsGreaterTol(box.max.x, area.min.x) || IsGreaterTol(box.min.x, area.max.x) ||
                IsLessTol(box.max.y, area.min.y) || IsGreaterTol(box.min.y, area.max.y) ||
                IsLessTol(box.max.z, area.min.z) || IsGreaterTol(box.min.z, area.max.z))
                continue;
            CVector n;
            facet.GetNormal(n);
            // A facet facing down is judged by its inclination alone; the flip keeps alpha within
            // 0 to 90.
            if (IsLessTol(n.z, 0.0))
                n = CVector(-n.x, -n.y, -n.z);
            const double alpha = n.Angle(up);
            const double a = std::floor(alpha * (1.0 / CP_SLOPE_QUANTUM)) * CP_SLOPE_QUANTUM;
            if (dropFactor != 0.0)
                box.min.z -= (1.0 - std::cos(a * GEO_DEG_TO_RAD)) * dropFactor;
            // The band needs no clipping to the area's height, since ApplyZone keeps cur's own
            // ends where the band reaches past them.
            if (!env.Insert(CCpSlopeZone(90.0 - a, box.max.z, box.min.z)))
                return 0;
        }
    }
    return 1;
}
