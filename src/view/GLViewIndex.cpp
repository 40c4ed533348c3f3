/*
 * Gives a primitive its normals, bounds, shade and depth order for software drawing and picking,
 * and draws it as a 2-D polygon. Data runs one way: the vertices are first taken to world, NDC or
 * screen positions, and the later steps read those positions for the same view type. PrepareScan
 * derives the bounds, the scan ring and the world normal together, and ComputeShade then lights
 * that stored normal. Containment and depth order work on copies of the projected corners and
 * leave the primitive as it was.
 */
#include "view/GLViewIndex.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Tolerance.h"
#include "view/3DTransform.h"
#include "view/ViewMath.h"

namespace {

tagTVECTOR<float> Diff(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    tagTVECTOR<float> d = a;
    d -= b;
    return d;
}

tagTVECTOR<float> UnitDiff(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    tagTVECTOR<float> d = Diff(a, b);
    d.Normalize();
    return d;
}

// Normal of the polygon p[0 .. n-1] (n of 3 or 4): the normalised sum of the
// unit cross products of consecutive unit edges, noise-sized ones left out.
// A polygon listed counter-clockwise as seen from a side faces that side.
tagTVECTOR<float> PolygonNormal(const tagTVECTOR<float>* p, int n) {
    // Starting from the closing edge gives one cross product per corner. The square (0,0), (1,0),
    // (1,1), (0,1) yields (0,0,1) four times, and the sum (0,0,4) normalises to (0,0,1). In a dart
    // the reflex corner points the other way, but 3 - 1 = 2 keeps the direction.
    tagTVECTOR<float> sum;
    tagTVECTOR<float> prev = UnitDiff(p[n - 1], p[n - 2]);
    for (int i = 0; i < n; ++i) {
        const tagTVECTOR<float> e = UnitDiff(p[i], p[i == 0 ? n - 1 : i - 1]);
        tagTVECTOR<float> c;
        prev.Cross(c, e);
        c.Normalize();
        if (!IsZeroTol(c.x) || !IsZeroTol(c.y) || !IsZeroTol(c.z))
            sum += c;
        prev = e;
    }
    sum.Normalize();
    return sum;
}

// The first (up to) four positions chosen by get; their number.
template <class Get>
int PolygonPositions(const CGLViewIndex& prim, tagTVECTOR<float>* out, Get get) {
    // The cap keeps the writes inside the callers' four-element arrays. Callers use the returned
    // number to refuse fewer than three corners.
    const int n = std::min(prim.GetCount(), GLVIEW_MAX_POLYGON_VERTICES);
    for (int i = 0; i < n; ++i)
        out[i] = get(prim.GetAt(i));
    return n;
}

// A polygon's projected corners, copied in order, and the box around them. The box means nothing
// while p is empty, so CompareDepth tests for that first.
struct ProjectedPolygon {
    std::vector<tagTVECTOR<float>> p;
    tagTVECTOR<float> least, greatest;
};

ProjectedPolygon Projected(const CGLViewIndex& prim, int viewType) {
    ProjectedPolygon r;
    const int n = prim.GetCount();
    r.p.reserve(n);
    for (int i = 0; i < n; ++i)
        r.p.push_back(*prim.GetAt(i)->GetNdc(viewType));
    if (n > 0) {
        // Both start at a real corner: starting at zero would stretch the box of a polygon that
        // lies wholly to one side of it.
        r.least = r.greatest = r.p[0];
        for (const auto& q : r.p) {
            r.least = tagTVECTOR<float>(std::min(r.least.x, q.x), std::min(r.least.y, q.y),
                                        std::min(r.least.z, q.z));
            r.greatest = tagTVECTOR<float>(std::max(r.greatest.x, q.x), std::max(r.greatest.y, q.y),
                                           std::max(r.greatest.z, q.z));
        }
    }
    return r;
}

// Twice the signed area of the triangle a, b, p in x and y; zero when p is on the line. For a
// (0,0), b (2,0), p (1,3) it is 2 * 3 - 0 * 1 = 6, and p mirrored to (1,-3) gives -6.
float SignedArea(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b, const tagTVECTOR<float>& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Depth order where an edge of A crosses an edge of B in x and y: 1 when A
// lies deeper there, -1 when B does, 0 when no crossing decides. Each
// polygon's closing edge comes first.
int EdgeCrossingOrder(const std::vector<tagTVECTOR<float>>& a, const std::vector<tagTVECTOR<float>>& b) {
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    for (int i = 0; i < n; ++i) {
        const tagTVECTOR<float>& a0 = a[i == 0 ? n - 1 : i - 1];
        const tagTVECTOR<float>& a1 = a[i];
        for (int j = 0; j < m; ++j) {
            const tagTVECTOR<float>& b0 = b[j == 0 ? m - 1 : j - 1];
            const tagTVECTOR<float>& b1 = b[j];
            const float sb0 = SignedArea(a0, a1, b0), sb1 = SignedArea(a0, a1, b1);
            const float sa0 = SignedArea(b0, b1, a0), sa1 = SignedArea(b0, b1, a1);
            // An end on the other edge's line is a touch and not a crossing, so it decides
            // nothing.
            if (IsZeroTol(sb0) || IsZeroTol(sb1) || IsZeroTol(sa0) || IsZeroTol(sa1))
                continue;
            // In a true crossing the ends of each edge lie on opposite sides of the other. That
            // also keeps the two differences below from being zero.
            if ((sb0 > 0) == (sb1 > 0) || (sa0 > 0) == (sa1 > 0))
                continue;
            // The areas give the share of the edge up to the crossing: sa0 = 3 and sa1 = -1 give 3
            // / 4, so z running from 0.2 to 0.6 is 0.5 there.
            const float za = a0.z + sa0 / (sa0 - sa1) * (a1.z - a0.z);
            const float zb = b0.z + sb0 / (sb0 - sb1) * (b1.z - b0.z);
            // Equal depths mean the edges meet in space, so the search goes on to a crossing that
            // can decide.
            if (!IsEqualTol(za, zb))
                return za >= zb ? 1 : -1;
        }
    }
    return 0;
}

// The side of A's plane on which B lies: 1 all beyond the tolerance on the
// positive side, -1 all on the negative, 0 both or none.
int PlaneSideOf(const std::vector<tagTVECTOR<float>>& a, const std::vector<tagTVECTOR<float>>& b) {
    if (a.size() < 3)
        return 0;
    tagTVECTOR<float> nrm;
    // The first three corners alone set the plane, and their winding sets its positive side.
    UnitDiff(a[1], a[0]).Cross(nrm, UnitDiff(a[2], a[1]));
    nrm.Normalize();
    bool pos = false, neg = false;
    for (const auto& q : b) {
        const float d = nrm.Dot(Diff(q, a[0]));
        if (IsZeroTol(d))
            continue;
        (d > 0 ? pos : neg) = true;
    }
    // Equal flags cover both cases without an answer: corners on both sides, and no corner off the
    // plane.
    if (pos == neg)
        return 0;
    return pos ? 1 : -1;
}

}  // namespace

int CGLViewIndex::ComputeModelNormal(tagTVECTOR<float>& out) const {
    tagTVECTOR<float> p[GLVIEW_MAX_POLYGON_VERTICES];
    const int n = PolygonPositions(*this, p, [](const CGLViewVertex* v) { return *v->GetPosition(); });
    if (n < 3)
        return 0;
    out = PolygonNormal(p, n);
    return 1;
}

int CGLViewIndex::ComputeWorldNormal(tagTVECTOR<float>& out) {
    tagTVECTOR<float> p[GLVIEW_MAX_POLYGON_VERTICES];
    const int n = PolygonPositions(*this, p, [](const CGLViewVertex* v) { return *v->GetWorld(); });
    if (n < 3)
        return 0;
    // Kept for ComputeShade. With fewer than three vertices the return above leaves the previous
    // normal in place.
    m_normal = PolygonNormal(p, n);
    out = m_normal;
    return 1;
}

int CGLViewIndex::ComputeNdcNormal(tagTVECTOR<float>& out, int viewType) const {
    tagTVECTOR<float> p[GLVIEW_MAX_POLYGON_VERTICES];
    const int n = PolygonPositions(*this, p, [viewType](const CGLViewVertex* v) {
        return *const_cast<CGLViewVertex*>(v)->GetNdc(viewType);
    });
    if (n < 3)
        return 0;
    out = PolygonNormal(p, n);
    return 1;
}

void CGLViewIndex::ComputeNdcBounds(int viewType) {
    // Allocated once and refilled later, so the pointers from GetNdcMin and GetNdcMax see their
    // values change with the next view type.
    if (!m_bounds)
        m_bounds = std::make_unique<tagGLVIEW_BOUNDS>();
    // Straight from the vertices: this runs for every polygon of every pane
    // of every frame, so it makes no copy of the corners.
    const int n = GetCount();
    tagTVECTOR<float> least, greatest;
    if (n > 0)
        least = greatest = *GetAt(0)->GetNdc(viewType);
    for (int i = 1; i < n; ++i) {
        const tagTVECTOR<float>& q = *GetAt(i)->GetNdc(viewType);
        least = tagTVECTOR<float>(std::min(least.x, q.x), std::min(least.y, q.y), std::min(least.z, q.z));
        greatest = tagTVECTOR<float>(std::max(greatest.x, q.x), std::max(greatest.y, q.y),
                                     std::max(greatest.z, q.z));
    }
    m_bounds->least = least;
    m_bounds->greatest = greatest;
    m_bounds->valid = 1;
}

void CGLViewIndex::BuildScanRing(int viewType) {
    if (!m_scanRing)
        m_scanRing = std::make_unique<TGrowArray<CGLViewVertex*>>();
    else
        m_scanRing->Clear();
    const int n = GetCount();
    if (n == 0)
        return;
    int top = 0;
    float topY = GetAt(0)->GetNdc(viewType)->y;
    for (int i = 1; i < n; ++i) {
        const float y = GetAt(i)->GetNdc(viewType)->y;
        if (y > topY) {
            topY = y;
            top = i;
        }
    }
    // Running to k = n repeats the top vertex, so neighbours in the ring are the polygon's edges,
    // closing edge included. Four vertices with top 2 give 2, 3, 0, 1, 2.
    for (int k = 0; k <= n; ++k)
        m_scanRing->Add(GetAt((top + k) % n));
}

// Needs current world positions as well as NDC positions for viewType. The normal is the same for
// each view type; the local n is dropped because ComputeWorldNormal also stores it.
void CGLViewIndex::PrepareScan(int viewType) {
    ComputeNdcBounds(viewType);
    BuildScanRing(viewType);
    tagTVECTOR<float> n;
    ComputeWorldNormal(n);
}

// Reads the stored normal, so PrepareScan, ComputeWorldNormal or SetNormal must come first.
// Without lights or a material the shade is 0, black.
COLORREF CGLViewIndex::ComputeShade(const tagTVECTOR<float>& viewDir, const tagGLVIEW_MATERIAL* material,
                                    const tagGLVIEW_LIGHT_INFO* lights, int drawStyle) {
    const tagTVECTOR<float>& nrm = m_normal;
    if (drawStyle == GLVIEW_STYLE_CULL_BACK && viewDir.Dot(nrm) > 0.0f) {
        m_shade = GLVIEW_SHADE_CULLED;
        return m_shade;
    }
    int sum[3] = {0, 0, 0};
    if (lights && material) {
        for (const tagGLVIEW_LIGHT& light : lights->lights) {
            if (!light.enabled)
                continue;
            const tagTVECTOR<float> l(light.direction[0], light.direction[1], light.direction[2]);
            const float ln = l.Dot(nrm);
            // The light's direction runs from the light to the scene, hence the minus: direction
            // (0,0,-1) on normal (0,0,1) gives ln = -1 and diffuse 1.
            const float diffuse = std::max(0.0f, -ln);
            // Compares the mirrored light ray with the way back to the viewer. With the same light
            // and viewDir (0,0,-1) it is 2 * -1 * -1 - 1 = 1, the full highlight.
            const float reflect = std::max(0.0f, 2.0f * ln * nrm.Dot(viewDir) - l.Dot(viewDir));
            const float specular = std::pow(reflect, material->shininess);
            for (int ch = 0; ch < 3; ++ch) {
                // Ambient light is not scaled by the material. Ambient 0.2, light diffuse 0.5,
                // material diffuse 0.8 and a diffuse factor of 1 without highlight give 255 * 0.6
                // = 153.
                const float v =
                    255.0f * (light.ambient[ch] + light.diffuse[ch] * material->diffuse[ch] * diffuse +
                              specular * light.specular[ch] * material->specular[ch]);
                const float rounded = v + 0.5f;
                // Clamped as a float first: the conversion of a value beyond
                // int is undefined.
                const int c = rounded >= 255.0f ? 255 : (rounded > 0.0f ? static_cast<int>(rounded) : 0);
                sum[ch] = std::min(255, sum[ch] + c);
            }
        }
    }
    // COLORREF holds red in the lowest byte: sums 255, 128, 0 become 0x0080FF.
    m_shade = static_cast<COLORREF>(sum[0]) | (static_cast<COLORREF>(sum[1]) << 8) |
              (static_cast<COLORREF>(sum[2]) << 16);
    return m_shade;
}

// The vertices belong to the buffer, so moving one here moves it for every primitive that points
// to it.
void CGLViewIndex::TransformAll(const tagTMATRIX& matrix) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        GetAt(i)->ToWorld(matrix);
}

void CGLViewIndex::ProjectAllToNdc(const C3DTransform* transform, int viewType) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        GetAt(i)->ToNdc(transform, viewType);
}

void CGLViewIndex::ProjectAllToScreen(const C3DTransform* transform, int viewType) {
    for (int i = 0, n = GetCount(); i < n; ++i)
        GetAt(i)->ToScreen(transform, viewType);
}

int CGLViewIndex::ContainsPoint(const tagTVECTOR<float>& p, float* depth, int viewType) const {
    const ProjectedPolygon pp = Projected(*this, viewType);
    return InPolygon(p, pp.p.data(), static_cast<int>(pp.p.size()), depth);
}

int CGLViewIndex::CompareDepth(const CGLViewIndex* other, int viewType) const {
    const ProjectedPolygon a = Projected(*this, viewType);
    const ProjectedPolygon b = Projected(*other, viewType);
    if (a.p.empty() || b.p.empty())
        return 0;
    if (b.greatest.z < a.least.z)
        return 1;
    if (a.greatest.z < b.least.z)
        return -1;
    const bool overlap = a.least.x <= b.greatest.x && b.least.x <= a.greatest.x &&
                         a.least.y <= b.greatest.y && b.least.y <= a.greatest.y;
    if (overlap) {
        for (const auto& q : a.p) {
            float depth = 0.0f;
            // Only result 1 comes with a plane depth to compare. A shared vertex (7) or an equal
            // depth passes the question to the next corner.
            if (InPolygon(q, b.p.data(), static_cast<int>(b.p.size()), &depth) == 1 &&
                !IsEqualTol(q.z, depth))
                return q.z > depth ? 1 : -1;
        }
        const int r = EdgeCrossingOrder(a.p, b.p);
        if (r != 0)
            return r;
    }
    return PlaneSideOf(a.p, b.p);
}

// Uses the stored screen points, so ProjectAllToScreen must have run for viewType. Corners after
// the fourth are left out.
void CGLViewIndex::Draw2D(IGLViewDrawEngine2D* drawer, int viewType) const {
    const int n = std::min(GetCount(), GLVIEW_MAX_POLYGON_VERTICES);
    std::vector<POINT> pts(n);
    for (int i = 0; i < n; ++i)
        pts[i] = *GetAt(i)->GetScreenPoint(viewType);
    drawer->DrawPolygon(pts.data(), n);
}
