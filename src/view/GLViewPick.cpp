// Picking and lasso selection over the pixels and projected positions of
// the last projection: nothing here projects.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "geometry/Tolerance.h"
#include "view/GLViewScreen.h"
#include "view/GLViewVertexBuffer.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

// Degrees per radian, as the edge test has always computed its angle.
constexpr double EDGE_DEGREES_PER_RADIAN = 57.29577951471995;

// The angle at p, in degrees, between the directions to a and to c; exactly
// 0, 90 or 180 near those values.
double AngleAt(const POINT& p, const POINT& a, const POINT& c) {
    // With p (5,1), a (0,0) and c (10,0) the directions are (-5,-1) and (5,-1), the cosine is -24
    // / 26 and the angle about 157 degrees.
    double ux = a.x - p.x, uy = a.y - p.y, vx = c.x - p.x, vy = c.y - p.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    // Stays 1, an angle of 0, when p lies on a or c, where a direction has no length to divide by.
    double cosine = 1.0;
    if (lu > 0.0 && lv > 0.0)
        cosine = (ux * vx + uy * vy) / (lu * lv);
    // The tolerance tests also catch a cosine that rounding pushed just past 1 or -1, for which
    // acos would give NaN.
    if (IsEqualTol(cosine, 1.0))
        return 0.0;
    if (IsZeroTol(cosine))
        return 90.0;
    if (IsEqualTol(cosine, -1.0))
        return 180.0;
    return std::acos(cosine) * EDGE_DEGREES_PER_RADIAN;
}

// Distance from p to the line through a and c (a != c).
double DistanceToLine(const POINT& p, const POINT& a, const POINT& c) {
    const double dx = c.x - a.x, dy = c.y - a.y;
    // Position of the foot of the perpendicular along a to c: 0 at a, 1 at c. For p (5,1), a
    // (0,0), c (10,0) it is 50 / 100 = 0.5, the foot is (5,0) and the distance 1.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Works for either order of a and b. It is false when they are equal, so a horizontal lasso edge
// never reaches the division by its height in InLasso.
bool StrictlyBetween(int v, int a, int b) {
    return (a < v && v < b) || (b < v && v < a);
}

// The lasso test of one pixel, in integers: on a lasso corner or an odd
// count of crossings to the left.
bool InLasso(const POINT& v, const POINT* lasso, int n) {
    for (int i = 0; i < n; ++i)
        if (lasso[i].x == v.x && lasso[i].y == v.y)
            return true;
    int crossings = 0;
    for (int i = 0; i < n; ++i) {
        const POINT& s = lasso[i == 0 ? n - 1 : i - 1];
        const POINT& q = lasso[i];
        if (StrictlyBetween(v.y, s.y, q.y)) {
            // The 64-bit product keeps large coordinates from overflowing, and the division drops
            // the fraction. Only crossings with x greater than v.x count: s (0,0), q (10,10), v
            // (3,5) gives x = 5, which counts.
            const int64_t x = s.x + int64_t(v.y - s.y) * (q.x - s.x) / (q.y - s.y);
            if (v.x < x)
                ++crossings;
        } else if (q.y == v.y && q.x > v.x && StrictlyBetween(v.y, lasso[(i + 1) % n].y, s.y)) {
            // The row passes exactly through corner q, which the strict test above leaves out for
            // both edges that meet there. It counts once if the lasso goes on to the other side of
            // the row, and not at all if it turns back.
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}

// Visits the buffers a pick may touch, in scene order: enabled, visible and, when highlightedOnly
// is set, highlighted. The scene methods below all go through it, so they agree on what can be
// picked.
template <class F>
void OverPickable(IGLViewVertexBufferCtrl* scene, int highlightedOnly, F visit) {
    for (IGLViewVertexBuffer** it = scene->Begin(); it != scene->End(); ++it) {
        IGLViewVertexBuffer* b = *it;
        if (b->IsEnabled() && b->IsVisible() && (!highlightedOnly || b->IsHighlighted()))
            visit(b);
    }
}

}  // namespace

// ---- buffer ----

CGLViewVertex* CGLViewVertexBuffer::PickNearestVertex(IGLViewScreen* screen, const POINT* p, int* distance) {
    CGLViewVertex* best = nullptr;
    *distance = INT_MAX;
    const int type = screen->GetType();
    for (int i = 0; i < VertexCount(); ++i) {
        CGLViewVertex* v = m_vertices->GetAt(i);
        const POINT* q = v->GetScreenPoint(type);
        // The fraction is dropped before comparing, so distances of 3.9 and 3.2 are both 3 and the
        // earlier vertex stays.
        const int d = static_cast<int>(std::hypot(double(q->x - p->x), double(q->y - p->y)));
        if (d < *distance) {
            *distance = d;
            best = v;
        }
    }
    return best;
}

int CGLViewVertexBuffer::PickNearestPrimitive(IGLViewScreen* screen, const POINT* p, CGLViewVertex** first,
                                              CGLViewVertex** second, int* distance) {
    *first = *second = nullptr;
    *distance = INT_MAX;
    if (!m_primitives)
        return 0;
    const int type = screen->GetType();
    // Compared in full precision within the buffer; only the distance handed back is cut to whole
    // pixels.
    double best = DBL_MAX;
    for (int k = 0; k < m_primitives->GetCount(); ++k) {
        const CGLViewIndex* prim = m_primitives->GetAt(k);
        const int n = prim->GetCount();
        // A closed primitive has one more edge, from the last vertex back to the first. An empty
        // one gives 0 or -1 edges, so the remainder by n below is never taken with n = 0.
        const int edges = prim->IsClosed() ? n : n - 1;
        for (int i = 0; i < edges; ++i) {
            CGLViewVertex* a = prim->GetAt(i);
            CGLViewVertex* c = prim->GetAt((i + 1) % n);
            const POINT& pa = *a->GetScreenPoint(type);
            const POINT& pc = *c->GetScreenPoint(type);
            // Only a point inside the circle on the edge as diameter sees it
            // at more than a right angle: beyond the ends the edge is no
            // candidate.
            if (!IsGreaterTol(AngleAt(*p, pa, pc), 90.0))
                continue;
            // The angle test has already dropped edges whose two ends share a pixel, since their
            // angle is 0, so the line is well defined. It also puts the foot between the ends,
            // which makes this the distance to the edge itself.
            const double d = DistanceToLine(*p, pa, pc);
            if (d < best) {
                best = d;
                *first = a;
                *second = c;
            }
        }
    }
    if (!*first)
        return 0;
    *distance = static_cast<int>(best);
    return 1;
}

// best is the front polygon found so far, perhaps in another buffer, or null. It comes back
// unchanged when no polygon under the point lies in front of it, but a buffer without polygons
// returns null.
CGLViewIndex* CGLViewVertexBuffer::PickPolygon(IGLViewScreen* screen, const POINT* p, CGLViewIndex* best) {
    if (m_type != GLVIEW_TYPE_POLYGONS || !m_primitives || m_primitives->GetCount() == 0)
        return nullptr;
    const int type = screen->GetType();
    tagTVECTOR<float> ndc;
    screen->GetTransform()->ScreenToNdc(*p, 0.0f, ndc);
    for (int k = 0; k < m_primitives->GetCount(); ++k) {
        CGLViewIndex* prim = m_primitives->GetAt(k);
        if (prim->ContainsPoint(ndc, nullptr, type) == 0)
            continue;
        // CompareDepth gives 1 when prim lies in front of best. An undecided 0 keeps best, so the
        // earlier polygon wins.
        if (!best || best->CompareDepth(prim, type) == 1)
            best = prim;
    }
    return best;
}

int CGLViewVertexBuffer::SelectInPolygon(IGLViewScreen* screen, const POINT* lasso, int count, int value,
                                         int outsideToo) {
    // Leaves before any vertex is touched, so an empty lasso changes no selection even with
    // outsideToo.
    if (count <= 0)
        return 0;
    const int type = screen->GetType();
    int inside = 0;
    for (int i = 0; i < VertexCount(); ++i) {
        CGLViewVertex* v = m_vertices->GetAt(i);
        if (InLasso(*v->GetScreenPoint(type), lasso, count)) {
            v->SetSelected(value);
            ++inside;
        } else if (outsideToo) {
            // Vertices outside get the opposite state: value 1 selects the inside and deselects
            // the rest, value 0 does the reverse.
            v->SetSelected(!value);
        }
    }
    return inside;
}

// ---- scene ----

CGLViewVertex* CGLViewVertexBufferCtrl::PickNearestVertex(IGLViewScreen* screen, const POINT* p,
                                                          int* distance, IGLViewVertexBuffer** buffer,
                                                          int highlightedOnly) {
    CGLViewVertex* best = nullptr;
    *distance = INT_MAX;
    if (buffer)
        *buffer = nullptr;
    OverPickable(this, highlightedOnly, [&](IGLViewVertexBuffer* b) {
        // Each buffer gets its own distance because the buffer's method resets it to INT_MAX
        // first; handing it the shared one would lose the best so far.
        int d = INT_MAX;
        CGLViewVertex* v = b->PickNearestVertex(screen, p, &d);
        // A tie keeps the vertex of the earlier buffer.
        if (v && d < *distance) {
            *distance = d;
            best = v;
            if (buffer)
                *buffer = b;
        }
    });
    return best;
}

int CGLViewVertexBufferCtrl::PickNearestPrimitive(IGLViewScreen* screen, const POINT* p,
                                                  CGLViewVertex** first, CGLViewVertex** second,
                                                  int* distance, IGLViewVertexBuffer** buffer,
                                                  int highlightedOnly) {
    *first = *second = nullptr;
    *distance = INT_MAX;
    if (buffer)
        *buffer = nullptr;
    OverPickable(this, highlightedOnly, [&](IGLViewVertexBuffer* b) {
        CGLViewVertex *a = nullptr, *c = nullptr;
        int d = INT_MAX;
        // Whole-pixel distances are compared between buffers, so an edge at 3.9 in an earlier
        // buffer is not replaced by one at 3.2 in a later one.
        if (b->PickNearestPrimitive(screen, p, &a, &c, &d) && d < *distance) {
            *distance = d;
            *first = a;
            *second = c;
            if (buffer)
                *buffer = b;
        }
    });
    return *first && *second ? 1 : 0;
}

CGLViewIndex* CGLViewVertexBufferCtrl::PickPolygon(IGLViewScreen* screen, const POINT* p,
                                                   IGLViewVertexBuffer** buffer, int highlightedOnly) {
    CGLViewIndex* best = nullptr;
    if (buffer)
        *buffer = nullptr;
    OverPickable(this, highlightedOnly, [&](IGLViewVertexBuffer* b) {
        // A buffer without picked polygons answers null: that must not
        // drop the polygon found in an earlier buffer.
        CGLViewIndex* r = b->PickPolygon(screen, p, best);
        // Getting best back means this buffer had nothing nearer, so *buffer must go on naming the
        // one that holds best.
        if (r && r != best) {
            best = r;
            if (buffer)
                *buffer = b;
        }
    });
    return best;
}

void CGLViewVertexBufferCtrl::SelectInPolygon(IGLViewScreen* screen, const POINT* lasso, int count, int value,
                                              int outsideToo, int highlightedOnly) {
    // The selection runs over each pickable buffer on its own and the counts of vertices inside
    // are dropped. Buffers that are skipped keep their selection, also with outsideToo.
    OverPickable(this, highlightedOnly, [&](IGLViewVertexBuffer* b) {
        b->SelectInPolygon(screen, lasso, count, value, outsideToo);
    });
}
