#include "view/GLViewSoftDrawers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "geometry/Tolerance.h"
#include "view/3DTransform.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexArray.h"

void DrawPointMarker(Raster2D& dc, int x, int y, COLORREF color, int size) {
    if (size <= 1) {
        dc.SetPixel(x, y, color);
        return;
    }
    const int half = size / 2, odd = size % 2;
    DrawInColor(dc, color, [&] { dc.Ellipse(x - half, y - half, x + half + odd, y + half + odd); });
}

// ---------------------------------------------------------------- base

int CGLViewBaseSoftDrawer::DrawBuffers(Raster2D& dc, CGLViewVertexBufferPtrArray& list,
                                       const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    for (int highlighted = 0; highlighted < 2; ++highlighted)
        for (IGLViewVertexBuffer* buffer : list)
            if ((buffer->IsHighlighted() != 0) == (highlighted != 0) &&
                !DrawBuffer(dc, buffer, pane, background))
                return 0;
    return 1;
}

COLORREF CGLViewBaseSoftDrawer::BufferColor(const IGLViewVertexBuffer* buffer, COLORREF background) {
    const float* c = buffer->GetMaterialData()->color;
    const float alpha = c[3];
    COLORREF out = 0;
    for (int ch = 0; ch < 3; ++ch) {
        const float bg = static_cast<float>((background >> (8 * ch)) & 0xFFu);
        const float v = ((1.0f - alpha) * bg / 255.0f + alpha * c[ch]) * 255.0f;
        // Clamped as a float: a colour outside 0..1 must not reach an
        // out-of-range conversion.
        const int byte = v >= 255.0f ? 255 : (v > 0.0f ? static_cast<int>(v) : 0);
        out |= static_cast<COLORREF>(byte) << (8 * ch);
    }
    return out;
}

POINT CGLViewBaseSoftDrawer::PixelOf(CGLViewVertex* v, const IGLViewVertexBuffer* buffer,
                                     const tagGLVIEW_SOFT_PANE& pane) const {
    return IsInteractive() ? ProjectedPixel(v, buffer, pane) : *v->GetScreenPoint(pane.viewType);
}

POINT CGLViewBaseSoftDrawer::ProjectedPixel(CGLViewVertex* v, const IGLViewVertexBuffer* buffer,
                                            const tagGLVIEW_SOFT_PANE& pane) {
    if (pane.transform) {
        v->ToWorld(*buffer->GetMatrixData());
        v->ToNdc(pane.transform, pane.viewType);
        v->ToScreen(pane.transform, pane.viewType);
    }
    return *v->GetScreenPoint(pane.viewType);
}

void CGLViewBaseSoftDrawer::SelectLinePen(Raster2D& dc, const IGLViewVertexBuffer* buffer, COLORREF color) {
    int width = 1, pointSize = 1;
    buffer->GetLineStyle(&width, &pointSize);
    tagRASTER_PEN pen;
    pen.width = width;
    pen.color = color;
    dc.SelectPen(pen);
}

// ---------------------------------------------------------------- points

int CGLViewSoftPGDrawer::DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer,
                                    const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    const int n = vertices ? vertices->GetCount() : 0;
    const COLORREF color = BufferColor(buffer, background);
    int width = 1, pointSize = 1;
    buffer->GetLineStyle(&width, &pointSize);
    const int step = IsInteractive() ? SampleStep(n) : 1;
    for (int i = 0; i < n; i += step) {
        if (IsAborted())
            return 0;
        const POINT p = PixelOf(vertices->GetAt(i), buffer, pane);
        DrawPointMarker(dc, p.x, p.y, color, pointSize);
    }
    return 1;
}

// ---------------------------------------------------------------- lines

int CGLViewSoftLinesDrawer::DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer,
                                       const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    const int n = vertices ? vertices->GetCount() : 0;
    const COLORREF color = BufferColor(buffer, background);
    SelectLinePen(dc, buffer, color);
    const int step = IsInteractive() ? 2 * SampleStep(n) : 2;
    // A pair is visited only while its second vertex exists: an odd last
    // vertex, or a sample that lands on it, has no partner.
    for (int i = 0; i + 1 < n; i += step) {
        if (IsAborted())
            return 0;
        DrawSegment(dc, vertices->GetAt(i), vertices->GetAt(i + 1), buffer, pane, color, IsInteractive());
    }
    return 1;
}

void CGLViewSoftLinesDrawer::DrawSegment(Raster2D& dc, CGLViewVertex* a, CGLViewVertex* b,
                                         const IGLViewVertexBuffer* buffer, const tagGLVIEW_SOFT_PANE& pane,
                                         COLORREF color, int project) const {
    const POINT pa = project ? ProjectedPixel(a, buffer, pane) : *a->GetScreenPoint(pane.viewType);
    const POINT pb = project ? ProjectedPixel(b, buffer, pane) : *b->GetScreenPoint(pane.viewType);
    if (pa.x == pb.x && pa.y == pb.y) {
        dc.SetPixel(pa.x, pa.y, color);
        return;
    }
    dc.MoveTo(pa.x, pa.y);
    dc.LineTo(pb.x, pb.y);
}

// ---------------------------------------------------------------- polylines

template <class VertexAt>
int CGLViewSoftPolylinesDrawer::DrawStrip(Raster2D& dc, int count, int closed, VertexAt vertex,
                                          const IGLViewVertexBuffer* buffer,
                                          const tagGLVIEW_SOFT_PANE& pane) {
    if (count <= 0)
        return 1;
    const POINT first = PixelOf(vertex(0), buffer, pane);
    dc.MoveTo(first.x, first.y);
    // Interactive: vertices 1, 1 + s, 1 + 2s ... and never closed.
    const int step = IsInteractive() ? SampleStep(count) : 1;
    for (int i = 1; i < count; i += step) {
        if (IsAborted())
            return 0;
        const POINT p = PixelOf(vertex(i), buffer, pane);
        dc.LineTo(p.x, p.y);
    }
    if (closed && !IsInteractive())
        dc.LineTo(first.x, first.y);
    return 1;
}

int CGLViewSoftPolylinesDrawer::DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer,
                                           const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    SelectLinePen(dc, buffer, BufferColor(buffer, background));
    CGLViewIndexArray* prims = buffer->GetIndexArray();
    if (prims && prims->GetCount() > 0) {
        for (int k = 0, n = prims->GetCount(); k < n; ++k) {
            if (IsAborted())
                return 0;
            CGLViewIndex* prim = prims->GetAt(k);
            if (!DrawStrip(
                    dc, prim->GetCount(), prim->IsClosed(), [prim](int i) { return prim->GetAt(i); }, buffer,
                    pane))
                return 0;
        }
        return 1;
    }
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    if (IsAborted())
        return 0;
    return DrawStrip(
        dc, vertices ? vertices->GetCount() : 0, 0, [vertices](int i) { return vertices->GetAt(i); }, buffer,
        pane);
}

// ---------------------------------------------------------------- wire frames

namespace {

// Whether the polygon's normal in normalized device coordinates points
// towards the viewer (z > 0). For a triangle whose edges and angles are
// well clear of the tolerance, the normal's direction is that of the cross
// product of two edges, so the sign of its z decides without the unit
// vectors; a triangle near the tolerance, nearly edge-on, or any other
// polygon takes the full normal. This test runs for every sampled polygon
// of an interactive redraw.
bool FacesViewer(const CGLViewIndex* prim, int viewType) {
    if (prim->GetCount() == 3) {
        auto* a = prim->GetAt(0)->GetNdc(viewType);
        auto* b = prim->GetAt(1)->GetNdc(viewType);
        auto* c = prim->GetAt(2)->GetNdc(viewType);
        const double e1[3] = {double(b->x) - a->x, double(b->y) - a->y, double(b->z) - a->z};
        const double e2[3] = {double(c->x) - a->x, double(c->y) - a->y, double(c->z) - a->z};
        const double e3[3] = {double(c->x) - b->x, double(c->y) - b->y, double(c->z) - b->z};
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        const double l1 = e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2];
        const double l2 = e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2];
        const double l3 = e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2];
        const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
        // Clear of the tolerance by a wide margin: every edge (a unit edge
        // is not made of one within the tolerance), the sine of every angle
        // (|n| = |ei| |ej| sin; a cross product within the tolerance is left
        // out of the normal) and the normal's z.
        const double edge = 10.0 * GEO_TOLERANCE, sine = 100.0 * GEO_TOLERANCE;
        const double e2min = edge * edge, s2 = sine * sine;
        if (std::isfinite(nn) && l1 > e2min && l2 > e2min && l3 > e2min && nn > s2 * l1 * l2 &&
            nn > s2 * l1 * l3 && nn > s2 * l2 * l3 && n[2] * n[2] > s2 * nn)
            return n[2] > 0.0;
    }
    tagTVECTOR<float> normal;
    return prim->ComputeNdcNormal(normal, viewType) && normal.z > 0.0f;
}

}  // namespace

int CGLViewSoftWirePolygonsDrawer::DrawBuffer(Raster2D& dc, IGLViewVertexBuffer* buffer,
                                              const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    SelectLinePen(dc, buffer, BufferColor(buffer, background));
    const tagRASTER_BRUSH oldBrush = dc.SelectBrush(tagRASTER_BRUSH());
    CGLViewIndexArray* prims = buffer->GetIndexArray();
    const int n = prims ? prims->GetCount() : 0;
    const int step = IsInteractive() ? SampleStep(n) : 1;
    int result = 1;
    for (int k = 0; k < n; k += step) {
        if (IsAborted()) {
            result = 0;
            break;
        }
        CGLViewIndex* prim = prims->GetAt(k);
        const int count = prim->GetCount();
        // A polygon needs three corners (and a normal to be culled by).
        if (count < 3)
            continue;
        m_points.clear();
        for (int i = 0; i < count; ++i)
            m_points.push_back(PixelOf(prim->GetAt(i), buffer, pane));
        if ((m_hideLines || IsInteractive()) && !FacesViewer(prim, pane.viewType))
            continue;
        dc.Polygon(m_points.data(), count);
    }
    dc.SelectBrush(oldBrush);
    return result;
}

// ---------------------------------------------------------------- rendered polygons

COLORREF CZBuffer::Resolve(int blend) {
    if (!blend) {
        // The nearest entry, the row's last among equal depths: the last of
        // the far-first order without sorting.
        int nearest = 0;
        for (int i = 1; i < used; ++i)
            if (entries[i].z <= entries[nearest].z)
                nearest = i;
        return entries[nearest].color;
    }
    // Far first (depth grows away from the eye), keeping the row's order
    // among equal depths. A pixel behind many layers (a dense model seen
    // edge-on) is not sorted by insertion.
    const auto farFirst = [](const tagZVAL& a, const tagZVAL& b) { return a.z > b.z; };
    if (used > 16) {
        std::stable_sort(entries.begin(), entries.begin() + used, farFirst);
    } else {
        for (int i = 1; i < used; ++i) {
            const tagZVAL e = entries[i];
            int j = i;
            for (; j > 0 && farFirst(e, entries[j - 1]); --j)
                entries[j] = entries[j - 1];
            entries[j] = e;
        }
    }
    COLORREF cur = PixelToColor(color);
    for (int i = 0; i < used; ++i) {
        const tagZVAL& e = entries[i];
        if (e.color == GLVIEW_SHADE_CULLED)
            continue;
        if (IsEqualTol(e.alpha, 1.0)) {
            cur = e.color;
            continue;
        }
        const float a = e.alpha >= 0.0f ? std::min(e.alpha, 1.0f) : 0.0f;
        COLORREF mixed = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const float c = static_cast<float>((cur >> (8 * ch)) & 0xFFu);
            const float f = static_cast<float>((e.color >> (8 * ch)) & 0xFFu);
            mixed |= static_cast<COLORREF>(static_cast<int>((1.0f - a) * c + a * f)) << (8 * ch);
        }
        cur = mixed;
    }
    return cur;
}

namespace {

bool IsFinite(const tagTVECTOR<float>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A double clamped into [lo, hi] before it becomes an int.
int ClampToInt(double v, int lo, int hi) {
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    return static_cast<int>(v);
}

// Where edge (p, q) crosses the row y: ends ordered so that an edge shared
// by two polygons gives both the same bits; the lower end is not part of
// the edge, so a row through a shared vertex or horizontal edge belongs to
// one polygon only. An edge flat within the tolerance never crosses.
bool EdgeCrossing(const tagTVECTOR<float>* p, const tagTVECTOR<float>* q, double y, double& x, double& z) {
    if (p->y > q->y || (p->y == q->y && p->x > q->x))
        std::swap(p, q);
    if (IsEqualTol(p->y, q->y) || !(y > p->y && y <= q->y))
        return false;
    const double t = (y - p->y) / (static_cast<double>(q->y) - p->y);
    x = p->x + t * (static_cast<double>(q->x) - p->x);
    z = p->z + t * (static_cast<double>(q->z) - p->z);
    return true;
}

// The span of the polygon at y from its scan ring (n + 1 corners, at(k)
// the normalized coordinates of corner k): the first crossing walking
// forward from the top vertex and the first walking backward.
template <class At>
void ComputeSpan(CScanLine& line, double y, int n, At at) {
    line.valid = 0;
    double x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    int k1 = -1, k2 = -1;
    for (int k = 0; k < n; ++k)
        if (EdgeCrossing(at(k), at(k + 1), y, x1, z1)) {
            k1 = k;
            break;
        }
    if (k1 < 0)
        return;
    for (int k = n; k > 0; --k)
        if (EdgeCrossing(at(k), at(k - 1), y, x2, z2)) {
            k2 = k;
            break;
        }
    if (k2 < 0 || k2 - 1 == k1) {
        x2 = x1;
        z2 = z1;
    }
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(z1, z2);
    }
    line.valid = 1;
    line.xl = static_cast<float>(x1);
    line.zl = static_cast<float>(z1);
    line.xr = static_cast<float>(x2);
    line.zr = static_cast<float>(z2);
    line.yl = line.yr = static_cast<float>(y);
}

// A polygon in the order of the row walk: its box in the pane and its
// place in the list of polygons.
struct WalkEntry {
    float top, bottom, left, right;
    uint32_t place;
};

// The scan ring's corners in this pane, copied while the polygon is
// prepared (in list order, where its vertices are at hand) into one cache
// line, so that joining the row walk, which takes polygons in a scattered
// order, reads one line instead of chasing the ring's pointers.
struct alignas(64) RingCopy {
    int n;  // ring edges; -1: too many corners, read the polygon's ring
    float xyz[3 * (GLVIEW_MAX_POLYGON_VERTICES + 1)];

    void From(const CGLViewIndex* poly, int viewType) {
        const TGrowArray<CGLViewVertex*>* r = poly->GetScanRing();
        const int count = r ? r->GetCount() : 0;
        if (count > GLVIEW_MAX_POLYGON_VERTICES + 1) {
            n = -1;
            return;
        }
        n = count > 0 ? count - 1 : 0;
        for (int k = 0; k < count; ++k) {
            const tagTVECTOR<float>* p = r->GetAt(k)->GetNdc(viewType);
            xyz[3 * k] = p->x;
            xyz[3 * k + 1] = p->y;
            xyz[3 * k + 2] = p->z;
        }
    }
};

// An active scan line with what every row reads of its polygon copied in:
// the box bottom, shade, alpha and the ring.
struct ActiveLine {
    CScanLine line;
    float bottom = 0;
    COLORREF shade = 0;
    float alpha = 1;
    int n = 0;
    tagTVECTOR<float> ring[GLVIEW_MAX_POLYGON_VERTICES + 1];

    ActiveLine(CGLViewIndex* poly, float boxBottom, const RingCopy& copy)
        : bottom(boxBottom), shade(poly->GetShade()), alpha(poly->GetAlpha()), n(copy.n) {
        line.polygon = poly;
        for (int k = 0; k <= n; ++k)
            ring[k] = tagTVECTOR<float>(copy.xyz[3 * k], copy.xyz[3 * k + 1], copy.xyz[3 * k + 2]);
    }
    void Span(double y, int viewType) {
        if (n >= 0) {
            ComputeSpan(line, y, n, [this](int k) { return &ring[k]; });
            return;
        }
        const TGrowArray<CGLViewVertex*>* r = line.polygon->GetScanRing();
        ComputeSpan(line, y, r->GetCount() - 1,
                    [r, viewType](int k) { return r->GetAt(k)->GetNdc(viewType); });
    }
};

// The walk entries by box top, highest first, equal tops in list order: a
// stable radix sort on the top's bits, turned so that unsigned order is
// descending float order (the tops are finite; -0 counts as 0). Asks for an
// abort every kAbortStride entries; 0 when called off.
template <class Aborted>
int SortByTopDescending(std::vector<WalkEntry>& walk, int stride, Aborted aborted) {
    const size_t n = walk.size();
    std::vector<uint32_t> keys(n);
    for (size_t i = 0; i < n; ++i) {
        const float top = walk[i].top == 0.0f ? 0.0f : walk[i].top;
        uint32_t bits;
        std::memcpy(&bits, &top, sizeof bits);
        // Ascending unsigned order of ascending floats, then turned over.
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        keys[i] = ~bits;
    }
    std::vector<WalkEntry> other(n);
    std::vector<uint32_t> otherKeys(n);
    for (int shift = 0; shift < 32; shift += 8) {
        size_t count[257] = {};
        for (size_t i = 0; i < n; ++i)
            ++count[((keys[i] >> shift) & 0xFFu) + 1];
        for (int b = 0; b < 256; ++b)
            count[b + 1] += count[b];
        for (size_t i = 0; i < n; ++i) {
            if ((i & static_cast<size_t>(stride - 1)) == 0 && aborted())
                return 0;
            const size_t to = count[(keys[i] >> shift) & 0xFFu]++;
            other[to] = walk[i];
            otherKeys[to] = keys[i];
        }
        walk.swap(other);
        keys.swap(otherKeys);
    }
    return 1;
}

}  // namespace

int CGLViewSoftRenderPolygonsDrawer::DrawBuffers(Raster2D& dc, CGLViewVertexBufferPtrArray& list,
                                                 const tagGLVIEW_SOFT_PANE& pane, COLORREF background) {
    if (IsInteractive()) {
        CGLViewSoftWirePolygonsDrawer wire(m_request, 0);
        return wire.DrawBuffers(dc, list, pane, background);
    }
    try {
        return Render(dc, list, pane);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CGLViewSoftRenderPolygonsDrawer::Render(Raster2D& dc, CGLViewVertexBufferPtrArray& list,
                                            const tagGLVIEW_SOFT_PANE& pane) {
    m_scanLinesMade = 0;
    if (!pane.transform)
        return 1;
    const int viewType = pane.viewType;
    // 1. The polygons of every buffer; fewer than three corners draw no area.
    // Every stage over all polygons asks for an abort at least every
    // kAbortStride items, so a new request never waits for a whole stage.
    std::vector<CGLViewIndex*> polygons;
    size_t total = 0;
    for (IGLViewVertexBuffer* buffer : list) {
        CGLViewIndexArray* prims = buffer->GetIndexArray();
        total += prims ? static_cast<size_t>(prims->GetCount()) : 0;
    }
    polygons.reserve(total);
    for (IGLViewVertexBuffer* buffer : list) {
        if (IsAborted())
            return 0;
        CGLViewIndexArray* prims = buffer->GetIndexArray();
        for (int k = 0, n = prims ? prims->GetCount() : 0; k < n; ++k) {
            if ((k & (kAbortStride - 1)) == kAbortStride - 1 && IsAborted())
                return 0;
            if (prims->GetAt(k)->GetCount() >= 3)
                polygons.push_back(prims->GetAt(k));
        }
    }
    if (polygons.empty())
        return 1;
    // 2. Bounds and rings in this pane; a polygon with a corner that did not
    // project to a finite point is left out.
    std::vector<WalkEntry> walk;
    walk.reserve(polygons.size());
    // Left uninitialised until each is copied: the pane writes every one.
    std::unique_ptr<RingCopy[]> rings(new RingCopy[polygons.size()]);
    for (size_t i = 0; i < polygons.size(); ++i) {
        if ((i & (kAbortStride - 1)) == 0 && IsAborted())
            return 0;
        CGLViewIndex* poly = polygons[i];
        if (m_request.normalsReady) {
            poly->ComputeNdcBounds(viewType);
            poly->BuildScanRing(viewType);
        } else {
            poly->PrepareScan(viewType);
        }
        rings[i].From(poly, viewType);
        const tagTVECTOR<float>& lo = *poly->GetNdcMin();
        const tagTVECTOR<float>& hi = *poly->GetNdcMax();
        if (IsFinite(lo) && IsFinite(hi))
            walk.push_back(WalkEntry{hi.y, lo.y, lo.x, hi.x, static_cast<uint32_t>(i)});
    }
    if (walk.empty())
        return 1;
    // Highest box top first. The exact order (not one within the
    // tolerance) lets the row walk stop at the first polygon below the row;
    // equal tops keep the list's order.
    if (!SortByTopDescending(walk, kAbortStride, [this] { return IsAborted(); }))
        return 0;
    if (IsAborted())
        return 0;
    // 3. Shades and alphas.
    const tagGLVIEW_CAMERA& camera = pane.transform->GetCamera();
    tagTVECTOR<float> viewDir = camera.target;
    viewDir -= camera.eye;
    viewDir.Normalize();
    if (!list.ShadeAll(m_request.lighting != nullptr, viewDir, m_request.lighting, pane.drawStyle,
                       m_request.abort))
        return 0;

    // 4. Rows and columns of the pane by integer pixel, each sampled at its
    // centre in normalized device coordinates.
    const RECT& rect = camera.rect;
    const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
    if (width <= 0 || height <= 0)
        return 1;
    RasterSurface* surface = dc.GetSurface();
    RECT clip;
    dc.GetClipBox(&clip);
    // 5. One depth list per column; the pane's last column never gets one
    // and keeps the background.
    std::vector<CZBuffer> columns(static_cast<size_t>(width - 1));
    for (int c = 0; c < width - 1; ++c)
        columns[c].x = rect.left + c;
    std::vector<ActiveLine> active;
    active.reserve(64);
    size_t next = 0;
    const double topY = walk.front().top;
    const int firstRow = ClampToInt(std::ceil(((1.0 - topY) * height - 1.0) / 2.0), 0, height);
    for (int r = firstRow; r < height; ++r) {
        // 6a.
        if (IsAborted())
            return 0;
        if (next >= walk.size() && active.empty())
            break;
        const double y = 1.0 - (2.0 * r + 1.0) / height;
        const int py = rect.top + r;
        const bool rowInside = py >= 0 && py < surface->GetHeight();
        // 6b. Background read straight from the surface.
        for (CZBuffer& z : columns) {
            z.used = 0;
            z.color = (rowInside && z.x >= 0 && z.x < surface->GetWidth()) ? surface->Row(py)[z.x] : 0u;
        }
        // 6c. Scan lines whose polygon ends above the row leave (compacted).
        size_t keep = 0;
        for (size_t i = 0; i < active.size(); ++i)
            if (active[i].bottom < y) {
                if (keep != i)
                    active[keep] = active[i];
                ++keep;
            }
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(keep), active.end());
        // 6d. Polygons that reach this row join.
        for (; next < walk.size(); ++next) {
            const WalkEntry& e = walk[next];
            if (e.top < y)
                break;
            if (e.bottom >= y || e.right < -1.0f || e.left > 1.0f)
                continue;
            active.emplace_back(polygons[e.place], e.bottom, rings[e.place]);
            ++m_scanLinesMade;
        }
        // 6e, f. Spans into the columns whose centres they cover, left end
        // in, right end out: neighbours sharing an edge meet without gap or
        // overlap, and a polygon gives a pixel one entry at most.
        for (ActiveLine& a : active) {
            a.Span(y, viewType);
            const CScanLine& line = a.line;
            if (!line.valid)
                continue;
            const int c0 = ClampToInt(std::ceil((line.xl + 1.0) * width / 2.0 - 0.5), 0, width - 1);
            const int c1 = ClampToInt(std::ceil((line.xr + 1.0) * width / 2.0 - 0.5), 0, width - 1);
            const double dx = static_cast<double>(line.xr) - line.xl;
            const COLORREF shade = a.shade;
            const float alpha = a.alpha;
            for (int c = c0; c < c1; ++c) {
                const double x = (2.0 * c + 1.0) / width - 1.0;
                const double z = dx > 0.0
                                     ? line.zl + (line.zr - static_cast<double>(line.zl)) * (x - line.xl) / dx
                                     : line.zl;
                CZBuffer& zb = columns[c];
                if (zb.used == static_cast<int>(zb.entries.size()))
                    zb.entries.emplace_back();
                tagZVAL& e = zb.entries[zb.used++];
                e.z = static_cast<float>(z);
                e.color = shade;
                e.alpha = alpha;
            }
        }
        // 6g. The row: runs of one colour, each pixel written once.
        if (IsAborted())
            return 0;
        if (!rowInside || py < clip.top || py >= clip.bottom)
            continue;
        int runStart = -1;
        COLORREF runColor = 0;
        for (int c = 0; c <= width - 1; ++c) {
            COLORREF color = GLVIEW_SHADE_CULLED;
            bool has = c < width - 1 && columns[c].used > 0;
            if (has)
                color = columns[c].Resolve(m_request.alphaBlend);
            if (runStart >= 0 && (!has || color != runColor)) {
                if (IsAborted())
                    return 0;
                if (runColor != GLVIEW_SHADE_CULLED)
                    dc.FillRow(py, rect.left + runStart, rect.left + c, runColor);
                runStart = -1;
            }
            if (has && runStart < 0) {
                runStart = c;
                runColor = color;
            }
        }
    }
    return 1;
}
