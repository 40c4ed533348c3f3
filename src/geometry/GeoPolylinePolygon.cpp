// Polygon predicates of CGeoPolyline: turning angles, convexity and
// orientation, start normalisation, spike removal, the boundary test and
// point in polygon. The point list is an implicitly closed polygon in XY; z
// only enters through the 3-D equality and box tests.

#include <cfloat>
#include <cmath>

#include "geometry/Box.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMath.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Tolerance.h"

namespace {

int Prev(int i, int n) {
    return i <= 0 ? n - 1 : i - 1;
}

int Next(int i, int n) {
    return i >= n - 1 ? 0 : i + 1;
}

// A vertex off the ray's line y = p.y, by the tolerance.
bool OffLine(const CVector& v, const CVector& p) {
    return !IsEqualTol(v.y, p.y);
}

}  // namespace

double CGeoPolyline::TurnAngle(int i) const {
    const int n = points.GetSize();
    if (n < 3)
        return 0.0;
    const CVector& prev = points[Prev(i, n)];
    const CVector& cur = points[i];
    const CVector& next = points[Next(i, n)];
    const double angle = (cur - prev).Angle(next - cur);
    // Collinear reversals have no orientation and count as left turns (+180).
    return Orient2D(prev, cur, next) < 0.0 ? -angle : angle;
}

int CGeoPolyline::IsConvexVertex(int i) const {
    if (points.GetSize() > 2 && IsLessTol(TurnAngle(i), 0.0))
        return 0;
    return 1;
}

int CGeoPolyline::IsConvex() const {
    const int n = points.GetSize();
    for (int i = 0; i < n; ++i)
        if (!IsConvexVertex(i))
            return 0;
    return 1;
}

int CGeoPolyline::IsCounterClockwise() const {
    const int n = points.GetSize();
    if (n == 0)
        return 1;
    int k = 0;
    for (int i = 1; i < n; ++i) {
        const CVector& p = points[i];
        if (p.x < points[k].x || (IsEqualTol(p.x, points[k].x) && p.y > points[k].y))
            k = i;
    }
    const CVector leftmost = points[k];
    // Neighbours collinear with the leftmost vertex decide nothing; the
    // window widens until they do.
    int prev = k, next = k;
    for (int tries = 0; tries < n / 2; ++tries) {
        prev = Prev(prev, n);
        next = Next(next, n);
        const double o = Orient2D(points[prev], leftmost, points[next]);
        if (IsZeroTol(o))
            continue;
        return o > 0.0 ? 1 : 0;
    }
    return 1;
}

void CGeoPolyline::StartAtLowest() {
    const int n = points.GetSize();
    int chosen = -1;
    double refX = DBL_MAX, refY = DBL_MAX;
    for (int i = 0; i < n; ++i) {
        const CVector& p = points[i];
        if (IsGreaterTol(refX, p.x)) {
            chosen = i;
            refX = p.x;
            refY = p.y;
        } else if (IsEqualTol(p.x, refX) && IsGreaterTol(refY, p.y)) {
            chosen = i;
            refY = p.y;
        }
    }
    if (chosen <= 0)
        return;
    TVArray copy;
    if (!copy.Copy(points))
        return;
    for (int i = 0; i < n; ++i)
        points[i] = copy[(chosen + i) % n];
}

void CGeoPolyline::RemoveSpikes() {
    constexpr double kReversal = 179.0;  // degrees: the path doubles back
    int i = 0;
    while (i < points.GetSize()) {
        if (std::fabs(TurnAngle(i)) > kReversal)
            points.RemoveAt(i);  // the neighbours meet and are tested anew
        else
            ++i;
    }
}

int CGeoPolyline::OnBoundary(const CVector& p) const {
    const int n = points.GetSize();
    if (n == 0)
        return 0;
    CGeoLine edge;
    for (int i = 0; i < n; ++i) {
        if (points[i].IsEqual(p))
            return 1;
        edge.start = points[i];
        edge.end = points[Next(i, n)];
        edge.UpdateBox();
        if (edge.ContainsPoint(p))
            return 1;
    }
    return 0;
}

int CGeoPolyline::PointInPolygon(const CVector& p) const {
    if (GetBoxOutcode(p, box) != 0)
        return 0;
    if (rectangle == 1)
        return 1;
    if (OnBoundary(p))
        return 1;
    const int n = points.GetSize();
    CGeoLine edge;
    if (convex == 1) {
        for (int j = 0; j < n; ++j) {
            edge.start = points[j];
            edge.end = points[Next(j, n)];
            edge.UpdateBox();
            if (edge.SideOfPoint(p) == -1)
                return 0;
        }
        return 1;
    }

    int crossings = 0;

    // Vertices on the ray's line: each run of consecutive on-line vertices
    // is one unit, counted once when the boundary passes through the line
    // there rather than touching it. The scan starts just after an off-line
    // vertex so that a run running over the end of the list back to point 0
    // is met once, not once from each side of the end.
    int first = -1;
    for (int i = 0; i < n; ++i)
        if (OffLine(points[Prev(i, n)], p)) {
            first = i;
            break;
        }
    if (first >= 0) {
        int k = 0;
        while (k < n) {
            const int v = (first + k) % n;
            const CVector& V = points[v];
            if (OffLine(V, p) || IsLessTol(V.x, p.x)) {
                ++k;
                continue;
            }
            int back = Prev(v, n);
            for (int steps = 1; steps < n - 1 && !OffLine(points[back], p); ++steps)
                back = Prev(back, n);
            int ahead = Next(v, n);
            int walked = 1;
            for (; walked < n && !OffLine(points[ahead], p); ++walked)
                ahead = Next(ahead, n);
            const double py = points[back].y, ny = points[ahead].y;
            if ((py >= V.y && ny < V.y) || (py < V.y && ny > V.y))
                ++crossings;
            k += walked;
        }
    }

    // Edges wholly off the line, against a ray from p to beyond the largest x.
    double xmax = DBL_MIN;
    for (int i = 0; i < n; ++i)
        if (points[i].x > xmax)
            xmax = points[i].x;
    CGeoLine ray(p, CVector(xmax + 1.0, p.y, p.z));
    ray.UpdateBox();
    for (int j = 0; j < n; ++j) {
        const CVector& a = points[j];
        const CVector& b = points[Next(j, n)];
        if (!OffLine(a, p) || !OffLine(b, p))
            continue;
        edge.start = a;
        edge.end = b;
        edge.UpdateBox();
        if (ray.Crosses(edge))
            ++crossings;
    }
    return crossings % 2 == 1 ? 1 : 0;
}
