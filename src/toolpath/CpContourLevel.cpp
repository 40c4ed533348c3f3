/*
 * Turns raster lines of heights into boundary polylines of the regions above a level z.
 * ExtractRuns cuts the lines into intervals above z, LinkRuns joins overlapping X runs of
 * neighbouring lines into a graph, and TraceContours walks that graph from run end to run end,
 * taking the points between the ends from the Y runs. CloseAtBorder adds border pieces, and
 * OutputContours hands copies to the caller. The stages pass their results on through xRuns, yRuns
 * and levelContours, so SetRaster comes first and the order is fixed. A stage that fails returns 0
 * and leaves its partial results behind.
 */
#include "toolpath/CpContourLevel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "toolpath/ContourConst.h"
#include "toolpath/PathParam.h"

namespace {

// Within the tolerance a height equal to z is not Above, yet it is both AtOrBelow and AtOrAbove.
// ExtractLine relies on this to catch segments that only touch the level.
bool Above(double h, double z) {
    return IsGreaterTol(h, z);
}
bool AtOrBelow(double h, double z) {
    return !IsGreaterTol(h, z);
}
bool AtOrAbove(double h, double z) {
    return !IsLessTol(h, z);
}

// The runs of one raster line above z into runs. along(p) is the coordinate
// along the line, lineValue the line's own coordinate, lineStart the area's
// edge where the line begins.
template <class RunArray, class Along>
int ExtractLine(const TVArray& points, double z, double lineStart, double lineValue, Along along,
                RunArray& runs) {
    const int n = points.GetSize();
    // Snapping sends a point that nearly lies on the level through the on-level branches below, so
    // the run ends exactly at that point instead of at an interpolated spot beside it.
    auto height = [&](int k) {
        const double h = points[k].z;
        return std::fabs(h - z) < CP_LEVEL_SNAP ? z : h;
    };
    // start holds where the currently open run began. It has meaning only while the heights are
    // above z; each rise through the level overwrites it.
    double start = lineStart;
    if (Above(height(0), z))
        start = along(points[0]);
    for (int k = 0; k + 1 < n; ++k) {
        const double ha = height(k);
        const double hb = height(k + 1);
        // A flat segment cannot cross the level, and skipping it keeps hb - ha away from zero in
        // the division below.
        if (IsEqualTol(ha, hb))
            continue;
        if (!((AtOrBelow(ha, z) && AtOrAbove(hb, z)) || (AtOrBelow(hb, z) && AtOrAbove(ha, z))))
            continue;
        const double ua = along(points[k]);
        const double ub = along(points[k + 1]);
        const bool aOn = IsEqualTol(ha, z);
        const bool bOn = IsEqualTol(hb, z);
        if (!aOn && !bOn) {
            // Linear interpolation: with z = 5, heights 4 and 6 at 0 and 1 give 0 + 1 * (5 - 4) /
            // (6 - 4) = 0.5. A following height of 4 at 2 gives 1.5, so the run is 0.5 to 1.5.
            const double crossing = ub == ua ? ua : ua + (ub - ua) * (z - ha) / (hb - ha);
            if (hb < ha) {
                if (!runs.AddRun(start, crossing, lineValue))
                    return 0;
            } else {
                start = crossing;
            }
        } else if (bOn && Above(ha, z)) {
            // The run ends on the point itself. Heights 7, 5, 7 at z = 5 therefore give two runs
            // that share the middle coordinate, not one run across the dip.
            if (!runs.AddRun(start, ub, lineValue))
                return 0;
        } else if (aOn && Above(hb, z)) {
            start = ua;
        }
    }
    // No falling segment has closed this run, so it ends at the last point of the line.
    if (Above(height(n - 1), z) && !runs.AddRun(start, along(points[n - 1]), lineValue))
        return 0;
    return 1;
}

// One new empty run array per entity of raster.
template <class PolyArray>
int MakeLines(PolyArray& lines, const CGeometry* raster) {
    // Line j of the raster and array j of the runs must keep the same index, so arrays are made
    // even for lines that will yield no run.
    lines.RemoveAll();
    const int count = raster != nullptr ? raster->GetCount() : 0;
    for (int j = 0; j < count; ++j)
        if (lines.AddNew() == nullptr)
            return 0;
    return 1;
}

// The caller gets null after the memory failure has been reported, so it only has to return 0.
std::unique_ptr<CGeoPolyline> NewPolyline() {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        return std::make_unique<CGeoPolyline>();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return nullptr;
    }
}

}  // namespace

void CCpContourLevel::SetRaster(const CGeometry* xLines, const CGeometry* yLines, double areaMinX,
                                double areaMinY, double areaMaxX, double areaMaxY, double step) {
    xRaster = xLines;
    yRaster = yLines;
    minX = areaMinX;
    minY = areaMinY;
    maxX = areaMaxX;
    maxY = areaMaxY;
    fineStep = step;
}

int CCpContourLevel::TraceLevel(double z, int closeAtBorder) {
    if (!ExtractRuns(z) || !LinkRuns() || !TraceContours(z))
        return 0;
    return closeAtBorder ? CloseAtBorder(z) : 1;
}

int CCpContourLevel::ExtractRuns(double z) {
    // Zero marks the bound of the previous level as stale; a walk started before TraceContours
    // then counts the run ends itself.
    stepBound = 0;
    if (!MakeLines(xRuns, xRaster) || !MakeLines(yRuns, yRaster))
        return 0;
    // Each raster line gives the runs of its own array; origin is where the
    // line's own coordinate starts, across names the line's fixed one.
    auto extract = [&](auto& runs, const auto* raster, double origin, auto across, auto along) {
        for (int j = 0; j < runs.GetSize(); ++j) {
            const auto* line = dynamic_cast<const CGeoPolyline*>(raster->GetAt(j));
            if (line == nullptr)
                return false;
            // Such a line keeps its empty array, so the indices of the lines after it do not
            // shift.
            if (line->points.GetSize() < 2)
                continue;
            if (!ExtractLine(line->points, z, origin, across(line->points[0]), along, *runs.GetAt(j)))
                return false;
        }
        return true;
    };
    auto x = [](const CVector& p) { return p.x; };
    auto y = [](const CVector& p) { return p.y; };
    if (!extract(xRuns, xRaster, minX, y, x) || !extract(yRuns, yRaster, minY, x, y))
        return 0;
    // This must follow the filling of yRuns. AddCrossings rebuilds the index only when the number
    // of lines changes, and a new level normally has the same number with different runs.
    yRuns.IndexLines();
    return 1;
}

int CCpContourLevel::LinkRuns() {
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        ordered.assign(static_cast<size_t>(xRuns.GetSize()), 1);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    for (int i = 0; i < xRuns.GetSize(); ++i) {
        const CCpRunArray& line = *xRuns.GetAt(i);
        // Both ends have to be non-decreasing: LinkRun searches by x2 and stops by x1. A line that
        // breaks either order is scanned in full instead.
        for (int k = 1; k < line.GetSize(); ++k)
            if (line.GetAt(k)->x1 < line.GetAt(k - 1)->x1 || line.GetAt(k)->x2 < line.GetAt(k - 1)->x2)
                ordered[static_cast<size_t>(i)] = 0;
    }
    for (int i = 0; i < xRuns.GetSize(); ++i) {
        const CCpRunArray& line = *xRuns.GetAt(i);
        for (int k = 0; k < line.GetSize(); ++k)
            if (!(line.GetAt(k)->flags & CP_RUN_LINKED) && !LinkRun(line.GetAt(k), i))
                return 0;
    }
    return 1;
}

// A depth-first walk over the overlap graph: each run links the overlapping
// runs of the line below, then of the line above, descending into a run the
// moment it is first met. The walk keeps its own stack, since one region can
// hold more runs than the thread's stack has frames.
int CCpContourLevel::LinkRun(CCpRun* run, int line) {
    struct Frame {
        CCpRun* run;
        int line;
        int phase;  // 0: the line below, 1: the line above, 2: done
        int next;   // next run of that line to look at, -1 before the stretch is found
        int end;
    };
    const int lineCount = xRuns.GetSize();
    std::vector<Frame> stack;
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        run->flags |= CP_RUN_LINKED;
        stack.push_back(Frame{run, line, 0, -1, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.phase > 1) {
                stack.pop_back();
                continue;
            }
            const int other = f.line + (f.phase == 0 ? -1 : 1);
            if (other < 0 || other >= lineCount) {
                ++f.phase;
                continue;
            }
            const CCpRunArray& runs = *xRuns.GetAt(other);
            const bool inOrder = ordered[static_cast<size_t>(other)] != 0;
            if (f.next < 0 && !inOrder) {
                f.next = 0;
                f.end = runs.GetSize();
            } else if (f.next < 0) {
                // The runs of the line are ordered, so those overlapping f.run
                // form one stretch: from the first that ends at or right of
                // its start to the last that starts at or left of its end.
                int lo = 0;
                // Finds the first run whose end is not left of f.run's start. For f.run 4..6 and
                // runs 0..2, 3..5, 5.5..8, 9..10 this is index 1; the walk then stops at index 3,
                // since 9 lies right of 6.
                int hi = runs.GetSize();
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (IsLessTol(runs.GetAt(mid)->x2, f.run->x1))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                f.next = lo;
                f.end = runs.GetSize();
            }
            // Resetting next to -1 makes the next phase look for its own stretch on the other
            // line.
            if (f.next >= f.end || (inOrder && IsLessTol(f.run->x2, runs.GetAt(f.next)->x1))) {
                ++f.phase;
                f.next = -1;
                continue;
            }
            // next moves on before a possible descent, so this frame resumes with the following
            // run when the walk comes back to it.
            CCpRun* p = runs.GetAt(f.next++);
            if (!p->Overlaps(*f.run))
                continue;
            CCpRun* cur = f.run;
            const int ok =
                f.phase == 0 ? p->AddUpper(cur) && cur->AddLower(p) : p->AddLower(cur) && cur->AddUpper(p);
            if (!ok)
                return 0;
            if (!(p->flags & CP_RUN_LINKED)) {
                // Marking before the push keeps a run that is reachable by several ways from
                // getting a second frame.
                p->flags |= CP_RUN_LINKED;
                stack.push_back(Frame{p, other, 0, -1, 0});  // f is not used after this
            }
        }
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

long long CCpContourLevel::CountRunEnds() const {
    long long ends = 0;
    for (int i = 0; i < xRuns.GetSize(); ++i)
        ends += 2LL * xRuns.GetAt(i)->GetSize();
    return ends;
}

int CCpContourLevel::TraceContours(double z) {
    levelContours.Clear();
    // Counted once per level, since every walk below uses the same bound.
    stepBound = CountRunEnds();
    for (int i = 0; i < xRuns.GetSize(); ++i) {
        const CCpRunArray& line = *xRuns.GetAt(i);
        for (int k = 0; k < line.GetSize(); ++k) {
            CCpRun* run = line.GetAt(k);
            // Walks mark the ends they pass, so an end still unmarked lies on a boundary not yet
            // followed. A region with a hole thus gets one walk for its outer boundary and another
            // for the hole.
            if (!(run->flags & CP_RUN_START_TRACED) && !TraceFromEnd(run, 1, z))
                return 0;
            if (!(run->flags & CP_RUN_END_TRACED) && !TraceFromEnd(run, 0, z))
                return 0;
        }
    }
    return 1;
}

// Each step picks the next run end from the links, adds the Y crossings between the two ends, then
// the new end. From a start (side 1) the walk heads down, from an end (side 0) up, which keeps the
// region on the left. Where the boundary reaches the area's border the current piece is stored,
// and a new one begins when the walk is inside again, so one walk can yield several pieces.
int CCpContourLevel::TraceFromEnd(CCpRun* run, int side, double z) {
    auto onSide = [&](double x) { return IsEqualTol(x, minX) || IsEqualTol(x, maxX); };
    auto onEdgeLine = [&](double y) { return IsEqualTol(y, minY) || IsEqualTol(y, maxY); };
    // Stores the piece and leaves the pointer null, which the walk reads as having no open piece.
    // A piece without points is dropped.
    auto keep = [&](std::unique_ptr<CGeoPolyline>& piece) {
        if (piece->points.GetSize() > 0 && !levelContours.members.Add(std::move(piece)))
            return 0;
        piece.reset();
        return 1;
    };

    const CVector start(side ? run->x1 : run->x2, run->y, z);
    run->flags |= side ? CP_RUN_START_TRACED : CP_RUN_END_TRACED;
    std::unique_ptr<CGeoPolyline> current;
    bool hasPending = false;
    CVector pending;
    if (!onSide(start.x)) {
        if (!run->lower.empty() && !run->upper.empty()) {
            if (!(current = NewPolyline()) || !current->AddPoint(start))
                return 0;
        } else if (onEdgeLine(start.y)) {
            // A point on the first or last line is held back: it becomes the first point of a
            // piece only if the walk goes inside from there.
            pending = start;
            hasPending = true;
        } else {
            if (!(current = NewPolyline()) || !current->AddPoint(start))
                return 0;
        }
    }

    // Every step reaches another run end, and a walk that describes a region
    // meets each end at most once; more steps mean the links are not those
    // of regions, and the walk would never come back.
    const long long bound = stepBound > 0 ? stepBound : CountRunEnds();
    CCpRun* r = run;
    int s = side;
    for (long long steps = 0;; ++steps) {
        if (steps >= bound)
            return 0;
        double ax, ay, bx, by;
        bool open = false;
        int kind;
        CCpRun* next;
        int nextSide;
        if (s == 1) {
            // Nothing lies below, so the walk passes under the run to its other end. The window
            // reaches one fineStep down, where the Y runs crossing this run begin (kind 1).
            if (r->lower.empty()) {
                ax = r->x1, ay = r->y, bx = r->x2, by = r->y - fineStep;
                open = true, kind = 1, next = r, nextSide = 0;
            } else {
                CCpRun* l = r->lower.front();
                // r is the leftmost run above l, so the left side continues to l's start. Going
                // right, the Y lines in between enter the region here and give their starts; going
                // left, they leave it and give their ends.
                if (!l->upper.empty() && l->upper.front() == r) {
                    ax = r->x1, ay = r->y, bx = l->x1, by = l->y;
                    kind = l->x1 >= r->x1 ? 1 : 0, next = l, nextSide = 1;
                } else {
                    // Another run above l lies left of r, so the boundary turns in the notch
                    // between them and climbs to that run's end. The Y runs below the notch stop
                    // there, hence kind 0.
                    CCpRun* left = l->UpperBefore(r);
                    if (left == nullptr)
                        return 0;
                    ax = r->x1, ay = r->y - fineStep, bx = left->x2, by = left->y;
                    kind = 0, next = left, nextSide = 0;
                }
            }
        } else {
            // The mirror of side 1: nothing lies above, so the walk passes over the run from its
            // end to its start, collecting the ends of the Y runs up to one fineStep higher.
            if (r->upper.empty()) {
                ax = r->x2, ay = r->y, bx = r->x1, by = r->y + fineStep;
                open = true, kind = 0, next = r, nextSide = 1;
            } else {
                CCpRun* u = r->upper.back();
                if (!u->lower.empty() && u->lower.back() == r) {
                    ax = r->x2, ay = r->y, bx = u->x2, by = u->y;
                    kind = u->x2 >= r->x2 ? 1 : 0, next = u, nextSide = 0;
                } else {
                    // u spans r and a further run to its right, so the gap between them opens
                    // downward. The walk goes to the start of that run, and the Y runs begin above
                    // the gap, hence kind 1.
                    CCpRun* right = u->LowerAfter(r);
                    if (right == nullptr)
                        return 0;
                    ax = r->x2, ay = r->y, bx = right->x1, by = right->y + fineStep;
                    kind = 1, next = right, nextSide = 1;
                }
            }
        }
        const CVector q(nextSide ? next->x1 : next->x2, next->y, z);
        next->flags |= nextSide ? CP_RUN_START_TRACED : CP_RUN_END_TRACED;

        if (onSide(q.x)) {
            if (current) {
                // q itself is not added at a side border; the last point of the piece is the last
                // Y crossing found.
                if (!yRuns.AddCrossings(*current, ax, ay, bx, by, z, kind) || !keep(current))
                    return 0;
            } else if (open && IsZeroTol(std::fabs(std::fabs(ax - bx) - std::fabs(minX - maxX))) &&
                       !onEdgeLine(q.y)) {
                // The step runs from one side border to the other, so no piece is open to take its
                // crossings. They form a piece of their own.
                std::unique_ptr<CGeoPolyline> across = NewPolyline();
                if (!across || !yRuns.AddCrossings(*across, ax, ay, bx, by, z, kind) || !keep(across))
                    return 0;
            }
            hasPending = false;
        } else if (onEdgeLine(q.y)) {
            if (current) {
                if (!AddPointSmoothed(*current, q) || !keep(current))
                    return 0;
                hasPending = false;
            } else {
                // While the walk moves along the first or last line each new point replaces the
                // held one, so only the place where it leaves the line is kept.
                pending = q;
                hasPending = true;
            }
        } else {
            if (!current) {
                if (!(current = NewPolyline()))
                    return 0;
                if (hasPending && !current->AddPoint(pending))
                    return 0;
                hasPending = false;
            }
            if (!yRuns.AddCrossings(*current, ax, ay, bx, by, z, kind) || !AddPointSmoothed(*current, q))
                return 0;
        }

        // Back at the starting end. If the walk began in the middle of an open boundary, its first
        // and last pieces meet at start and are left for JoinPieces.
        if (q.IsEqual(start))
            return current ? keep(current) : 1;
        r = next;
        s = nextSide;
    }
}

int CCpContourLevel::CloseAtBorder(double z) {
    bool allClosed = true;
    for (int i = 0; i < levelContours.GetCount() && allClosed; ++i)
        allClosed = levelContours.GetMember(i)->IsClosed() != 0;
    if (allClosed)
        return 1;

    auto addPiece = [&](double x1, double y1, double x2, double y2) {
        std::unique_ptr<CGeoPolyline> piece = NewPolyline();
        return piece && piece->AddPoint(CVector(x1, y1, z)) && piece->AddPoint(CVector(x2, y2, z)) &&
                       levelContours.members.Add(std::move(piece))
                   ? 1
                   : 0;
    };
    const int lines = xRuns.GetSize();
    // Left border, upward: between two lines that reach it, across the lines
    // that do not.
    int touching = -1;
    bool gap = false;
    for (int j = 0; j < lines; ++j) {
        const CCpRunArray& line = *xRuns.GetAt(j);
        if (line.GetSize() > 0 && IsEqualTol(line.GetAt(0)->x1, minX)) {
            if (touching >= 0 && gap &&
                !addPiece(minX, xRuns.GetAt(touching)->GetAt(0)->y, minX, line.GetAt(0)->y))
                return 0;
            touching = j;
            gap = false;
        } else {
            gap = true;
        }
    }
    // Top border, rightward: between the runs of the last line.
    if (lines > 0) {
        const CCpRunArray& top = *xRuns.GetAt(lines - 1);
        for (int k = 0; k + 1 < top.GetSize(); ++k)
            if (!addPiece(top.GetAt(k)->x2, maxY, top.GetAt(k + 1)->x1, maxY))
                return 0;
    }
    // Right border, downward.
    touching = -1;
    gap = false;
    for (int j = lines - 1; j >= 0; --j) {
        const CCpRunArray& line = *xRuns.GetAt(j);
        if (line.GetSize() > 0 && IsEqualTol(line.GetAt(line.GetSize() - 1)->x2, maxX)) {
            // The runs of a line share one y, so its first run serves for the height although the
            // last run is the one that touches maxX.
            if (touching >= 0 && gap &&
                !addPiece(maxX, xRuns.GetAt(touching)->GetAt(0)->y, maxX, line.GetAt(0)->y))
                return 0;
            touching = j;
            gap = false;
        } else {
            gap = true;
        }
    }
    // Bottom border, leftward: between the runs of the first line, from the right.
    if (lines > 0) {
        const CCpRunArray& bottom = *xRuns.GetAt(0);
        for (int k = bottom.GetSize() - 1; k >= 1; --k)
            if (!addPiece(bottom.GetAt(k)->x1, minY, bottom.GetAt(k - 1)->x2, minY))
                return 0;
    }
    return levelContours.JoinPieces() && levelContours.RemoveDuplicatePoints() ? 1 : 0;
}

int CCpContourLevel::OutputContours(double /*z*/, CGeometry* out) {
    // Finishing does not pass through CloseAtBorder, so its pieces are first joined here.
    if (!levelContours.JoinPieces())
        return 0;
    for (int i = 0; i < levelContours.GetCount(); ++i) {
        CGeoPolyline* member = levelContours.GetMember(i);
        if (member->points.GetSize() < 2)
            continue;
        member->UpdateBox();
        const bool valid = member->box.valid != 0;
        const double width = valid ? member->box.max.x - member->box.min.x : 0.0;
        const double depth = valid ? member->box.max.y - member->box.min.y : 0.0;
        // Both extents must be small for a contour to be dropped; a long, thin one stays. A box
        // that is not valid counts as zero size.
        if (IsLessTol(width, CP_MIN_CONTOUR_EXTENT) && IsLessTol(depth, CP_MIN_CONTOUR_EXTENT))
            continue;
        if (pathType == PATH_CONTOUR_DOWN) {
            TVArray& pts = member->points;
            // The reversal is done in levelContours itself, so the members remain reversed after
            // this call.
            std::reverse(pts.GetData(), pts.GetData() + pts.GetSize());
        }
        std::unique_ptr<CGeoPolyline> copy = NewPolyline();
        if (!copy || !copy->CopyPolyline(*member) || out == nullptr || !out->Add(copy.get()))
            return 0;
        // copy owns the polyline until Add has succeeded; after that it belongs to out.
        copy.release();
    }
    return 1;
}
