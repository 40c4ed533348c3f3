/*
 * Holds the runs of the raster lines, the links between them, and the output of points during
 * tracing. The link methods of CCpRun share AddRef, Before and After, whose left-to-right lists
 * let the walk take the front or back entry as the outermost neighbour. AddCrossings finds the Y
 * lines between two run ends through the index made by IndexLines and passes its points to
 * AddPointSmoothed, which thins them as they arrive. Links point to runs owned by the run arrays,
 * so they are valid only until those are refilled.
 */
#include "toolpath/CpRun.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "geometry/GeoLine.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"
#include "toolpath/ContourConst.h"

namespace {

bool AtOrRight(double a, double b) {
    return !IsLessTol(a, b);
}

bool WithinTol(double v, double lo, double hi) {
    return !IsLessTol(v, lo) && !IsGreaterTol(v, hi);
}

// Keeps the list sorted and free of duplicates: run goes before the first entry that starts at or
// right of its end. Adding 4..6 to 0..2, 8..9 puts it between them, since 8 is right of 6. Adding
// a run already listed succeeds without change.
int AddRef(CCpRunRefList& list, CCpRun* run) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == run)
            return 1;
        if (AtOrRight(list[i]->x1, run->x2)) {
            try {
                if (AllocationShouldFail())
                    throw std::bad_alloc();
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), run);
            } catch (const std::bad_alloc&) {
                ReportMemoryException();
                return 0;
            }
            return 1;
        }
    }
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        list.push_back(run);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

// Null means either that run is the first entry or that it is not in the list; After does the same
// for the last entry.
CCpRun* Before(const CCpRunRefList& list, const CCpRun* run) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == run)
            return i > 0 ? list[i - 1] : nullptr;
    return nullptr;
}

CCpRun* After(const CCpRunRefList& list, const CCpRun* run) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == run)
            return i + 1 < list.size() ? list[i + 1] : nullptr;
    return nullptr;
}

// The new run is owned by the unique_ptr until the list takes it over. A failed allocation is
// reported and returned as 0.
template <class Run, class... Args>
int AppendNew(TPArray<Run>& list, Args... args) {
    std::unique_ptr<Run> run;
    try {
        if (AllocationShouldFail())
            throw std::bad_alloc();
        run = std::make_unique<Run>(args...);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return list.Add(std::move(run));
}

}  // namespace

int CCpRun::AddUpper(CCpRun* run) {
    return AddRef(upper, run);
}
int CCpRun::AddLower(CCpRun* run) {
    return AddRef(lower, run);
}
CCpRun* CCpRun::UpperBefore(const CCpRun* run) const {
    return Before(upper, run);
}
CCpRun* CCpRun::UpperAfter(const CCpRun* run) const {
    return After(upper, run);
}
CCpRun* CCpRun::LowerBefore(const CCpRun* run) const {
    return Before(lower, run);
}
CCpRun* CCpRun::LowerAfter(const CCpRun* run) const {
    return After(lower, run);
}

int CCpRun::Overlaps(const CCpRun& other) const {
    // Runs that merely touch within the tolerance also overlap, so 0..2 and 2..5 get linked.
    return AtOrRight(other.x2, x1) && AtOrRight(x2, other.x1) ? 1 : 0;
}

int CCpRunArray::AddRun(double x1, double x2, double y) {
    return AppendNew(*this, x1, x2, y);
}

int CCpRunYArray::AddRun(double y1, double y2, double x) {
    return AppendNew(*this, y1, y2, x);
}

const CCpRunY* CCpRunYArray::FindEnd(double a, double b, int atStart) const {
    // a and b may come in either order. The window widens the range on both sides, so an end lying
    // slightly beyond the two lines is still found; the first match in list order wins.
    const double lo = std::min(a, b) - CP_CROSSING_WINDOW;
    const double hi = std::max(a, b) + CP_CROSSING_WINDOW;
    for (int i = 0; i < GetSize(); ++i) {
        const CCpRunY* run = GetAt(i);
        if (WithinTol(atStart ? run->y1 : run->y2, lo, hi))
            return run;
    }
    return nullptr;
}

void CCpPolyRunYArray::IndexLines() {
    indexX.clear();
    indexLine.clear();
    increasing = true;
    try {
        for (int i = 0; i < GetSize(); ++i) {
            const CCpRunYArray* line = GetAt(i);
            if (line == nullptr || line->GetSize() == 0)
                continue;
            const double x = line->GetAt(0)->x;
            // Written as a negation so that a comparison with a value that is not a number also
            // turns the binary search off.
            if (!indexX.empty() && !(x >= indexX.back()))
                increasing = false;
            indexX.push_back(x);
            indexLine.push_back(i);
        }
    } catch (const std::bad_alloc&) {
        // Without the index every line is walked; the result is the same.
        indexX.clear();
        indexLine.clear();
        increasing = false;
    }
    // Set after a failure too, so AddCrossings does not try to build the index again on every
    // call.
    indexedCount = GetSize();
}

int CCpPolyRunYArray::AddCrossings(CGeoPolyline& polyline, double ax, double ay, double bx, double by,
                                   double z, int atStart) {
    const double lo = ax < bx ? ax : bx;
    const double hi = ax < bx ? bx : ax;
    // Points must follow the direction of travel from ax to bx, so a step to the left visits the
    // lines from right to left.
    const bool descending = ax > bx;
    auto visit = [&](const CCpRunYArray& line) {
        const double x = line.GetAt(0)->x;
        if (!WithinTol(x, lo, hi))
            return 1;
        const CCpRunY* run = line.FindEnd(ay, by, atStart);
        // A line without a matching end adds no point and is not an error; only a failed append
        // stops the visit.
        if (run == nullptr)
            return 1;
        return AddPointSmoothed(polyline, CVector(x, atStart ? run->y1 : run->y2, z));
    };

    if (indexedCount != GetSize())
        IndexLines();
    if (!increasing) {
        const int n = GetSize();
        for (int k = 0; k < n; ++k) {
            const CCpRunYArray* line = GetAt(descending ? n - 1 - k : k);
            if (line != nullptr && line->GetSize() > 0 && !visit(*line))
                return 0;
        }
        return 1;
    }
    // The lines inside [lo, hi] form one stretch of the index, since the
    // tolerance tests are monotone in x.
    const auto first =
        std::partition_point(indexX.begin(), indexX.end(), [&](double x) { return IsLessTol(x, lo); });
    const auto last =
        std::partition_point(first, indexX.end(), [&](double x) { return !IsGreaterTol(x, hi); });
    const std::ptrdiff_t begin = first - indexX.begin();
    const std::ptrdiff_t end = last - indexX.begin();
    for (std::ptrdiff_t k = 0; k < end - begin; ++k) {
        const std::ptrdiff_t at = descending ? end - 1 - k : begin + k;
        // The index leaves out lines without runs, so a position in it has to be translated back
        // to the line's own number.
        const CCpRunYArray* line = GetAt(indexLine[static_cast<size_t>(at)]);
        if (line->GetSize() > 0 && !visit(*line))
            return 0;
    }
    return 1;
}

int AddPointSmoothed(CGeoPolyline& polyline, const CVector& p) {
    const int n = polyline.points.GetSize();
    if (n >= 2) {
        const CVector q = polyline.points[n - 2];
        const CVector r = polyline.points[n - 1];
        const CVector u = r - q;
        const CVector v = p - r;
        const double lengths = u.Length() * v.Length();
        // Cosine of the turn at r. A zero-length step has no direction and counts as straight,
        // which also avoids dividing by zero.
        const double c = IsZeroTol(lengths) ? 1.0 : (u.x * v.x + u.y * v.y + u.z * v.z) / lengths;
        // Rounding can push c slightly above 1, where acos has no value; this test accepts that
        // case without it.
        const bool straight = IsGreaterTol(c, 1.0) || IsEqualTol(c, 1.0);
        const bool slightTurn = !IsEqualTol(c, 0.0) && !IsEqualTol(c, -1.0) && !IsLessTol(c, -1.0) &&
                                std::acos(c) * GEO_RAD_TO_DEG < CP_SMOOTH_ANGLE;
        if ((straight || slightTurn) && PointToSegmentDistance(q, p, r, 0) < CP_SMOOTH_DISTANCE) {
            // The last point is overwritten instead of a new one being added: (0,0), (1,0)
            // followed by (2,0) becomes (0,0), (2,0). The first point of a polyline is never
            // replaced, since two must exist already.
            polyline.points[n - 1] = p;
            return 1;
        }
    }
    return polyline.AddPoint(p);
}
