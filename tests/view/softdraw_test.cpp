// The software drawers on 64 x 64 panes: coverage of the scan-line renderer
// against pixel centres inside the polygons (computed here from the
// mathematics), depth and blending, sampling of interactive draws, abort,
// and robustness against degenerate and non-finite triangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "view/3DTransform.h"
#include "view/GLViewSoftDrawers.h"
#include "view/GLViewVertexBuffer.h"

namespace softdraw_test {

namespace {

using V3 = tagTVECTOR<float>;
// Both sides of the pane in pixels; CentreX, CentreY, InsideMask and the expected counts all
// derive from it. Literal columns such as 16, 32 and 48 in the tests hold for 64 alone.
constexpr int kSize = 64;
// A COLORREF keeps red in its low byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// An orthographic camera whose window is the NDC square: world x and y are
// the pane's normalized coordinates, and a greater world z lies nearer.
struct Pane {
    // The pane keeps a pointer to this member and dc is built on the address of surface, so a Pane
    // has to stay where it was constructed: a copy would still refer to the members of the
    // original.
    C3DSoftTransform transform;
    tagGLVIEW_SOFT_PANE pane;
    RasterSurface surface;
    Raster2D dc{nullptr};
    Pane() {
        tagGLVIEW_CAMERA cam;
        // The camera stands at z = 10 looking down the z axis, so the near and far distances 1 and
        // 20 admit world z from 9 down to -10. The layers at z = 1 and z = -1 used below lie well
        // within that.
        cam.eye = V3(0, 0, 10);
        cam.target = V3(0, 0, 0);
        cam.up = V3(0, 1, 0);
        cam.zNear = 1;
        cam.zFar = 20;
        // Right and bottom are inclusive, so 0 to 63 gives 64 columns and 64 rows.
        cam.rect = RECT{0, 0, kSize - 1, kSize - 1};
        cam.projection = 0;
        cam.aspect = 1;
        cam.left = -1;
        cam.right = 1;
        cam.bottom = -1;
        cam.top = 1;
        transform.SetCamera(cam, 0, 0, 0);
        pane.transform = &transform;
        surface.Create(nullptr, &cam.rect);
        // The drawer is bound after Create, once the surface has its pixels; until then dc holds a
        // null surface.
        dc = Raster2D(&surface);
    }
    COLORREF At(int x, int y) const { return surface.GetPixel(x, y); }
    // Counts exact matches over the whole pane, so a blended or half-covered shade of c is not
    // counted. The comparison adds 0 or 1 for each pixel.
    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                n += surface.GetPixel(x, y) == c;
        return n;
    }
};

// A buffer of the given type; polygons (or strips) list their corners.
std::unique_ptr<CGLViewVertexBuffer> MakeBuffer(int type, const std::vector<std::vector<V3>>& prims,
                                                COLORREF color, float alpha = 1.0f, int closed = 1) {
    auto b = std::make_unique<CGLViewVertexBuffer>();
    // Init takes the totals up front, so the corners of all primitives are added up before any
    // vertex is set.
    int nv = 0;
    for (const auto& p : prims)
        nv += static_cast<int>(p.size());
    b->Init(type, nv, static_cast<int>(prims.size()));
    // Vertex numbers run on across the primitives and corners are not shared: {a, b, c} and {a, c,
    // d} become vertices 0, 1, 2 and 3, 4, 5, with a and c stored twice.
    int v = 0;
    for (int k = 0; k < static_cast<int>(prims.size()); ++k) {
        std::vector<int> idx;
        for (const V3& p : prims[k]) {
            b->SetVertex(v, p.x, p.y, p.z, 0);
            idx.push_back(v++);
        }
        b->SetPrimitive(k, idx.data(), static_cast<int>(idx.size()), closed, 0);
    }
    b->BuildDefaultPrimitives();
    b->SetColor(color, alpha);
    tagGLVIEW_MATERIAL m;
    // The material is read back first so that the diffuse alpha alone changes and its other values
    // stay as the buffer had them. The same alpha has already gone in with the colour, so the two
    // agree.
    b->GetMaterial(m);
    m.diffuse[3] = alpha;
    b->SetMaterial(m);
    b->SetHighlighted(0);
    return b;
}

// Vertices only (lines and points buffers draw from the vertex array).
std::unique_ptr<CGLViewVertexBuffer> MakeVertices(int type, const std::vector<V3>& points, COLORREF color) {
    auto b = std::make_unique<CGLViewVertexBuffer>();
    // No primitives are declared here, so a polylines buffer made this way has to be drawn from
    // its plain vertex sequence.
    b->Init(type, static_cast<int>(points.size()), 0);
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        b->SetVertex(i, points[i].x, points[i].y, points[i].z, 0);
    b->SetColor(color, 1.0f);
    b->SetLineStyle(1, 1);
    return b;
}

// Each buffer applies its own matrix before projecting, since projection works on the resulting
// positions. The screen points belong to this pane's transform, so a buffer reused in another Pane
// has to be projected again.
void Project(Pane& p, CGLViewVertexBufferPtrArray& list) {
    for (IGLViewVertexBuffer* b : list) {
        b->ApplyMatrix();
        b->Project(&p.transform, 0, 1);
    }
}

// Runs one drawer over the list and returns what DrawBuffers returns: 1 for a finished draw, 0 for
// one called off. Full draws need the vertices projected beforehand. An interactive request skips
// that step, yet the tests still expect pixels from it, so such a draw has to find its screen
// points itself.
template <class Drawer>
int Draw(Pane& p, CGLViewVertexBufferPtrArray& list, tagGLVIEW_SOFT_REQUEST request = {}) {
    if (!request.interactive)
        Project(p, list);
    Drawer drawer(request);
    return drawer.DrawBuffers(p.dc, list, p.pane, 0);
}

// NDC of the centre of pixel column c and row r.
double CentreX(int c) {
    // Column 0 gives 1/64 - 1 = -0.984375 and column 63 gives 0.984375; the centres lie 2/64 =
    // 0.03125 apart.
    return (2.0 * c + 1.0) / kSize - 1.0;
}
double CentreY(int r) {
    // Rows count downwards while y grows upwards, so row 0 has the greatest y, 0.984375.
    return 1.0 - (2.0 * r + 1.0) / kSize;
}

// Which side of the edge a-b (x, y) lies on, by sign.
double Side(const V3& a, const V3& b, double x, double y) {
    // The cross product of b - a with the point relative to a: positive when the point lies left
    // of the direction a to b with y up. For a = (0, 0), b = (1, 0) and the point (0, 1) it is 1 *
    // 1 - 0 * 0 = 1.
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Pixel centres strictly inside the convex polygon (either winding), and
// the least distance of any centre from its edges.
std::vector<std::vector<int>> InsideMask(const std::vector<V3>& poly, double* margin) {
    std::vector<std::vector<int>> in(kSize, std::vector<int>(kSize, 0));
    double least = 1e9;
    const int n = static_cast<int>(poly.size());
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            // A centre is inside a convex polygon when it lies on the same side of all n edges;
            // accepting all positive or all negative makes the winding irrelevant. A concave
            // outline would give wrong answers here.
            int pos = 0, neg = 0;
            for (int i = 0; i < n; ++i) {
                const V3& a = poly[i];
                const V3& b = poly[(i + 1) % n];
                const double x = CentreX(c), y = CentreY(r);
                const double s = Side(a, b, x, y);
                // Distance from the edge as a segment.
                const double dx = b.x - a.x, dy = b.y - a.y;
                // The parameter of the nearest point on the edge, held to 0..1 so that beyond a
                // corner the distance is taken to the corner itself. The divisor is the squared
                // edge length, so neighbouring corners have to differ.
                const double t =
                    std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                least = std::min(least, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
                (s > 0 ? pos : neg)++;
            }
            // A centre exactly on an edge has s == 0 and is tallied as negative, which would make
            // the answer depend on the winding. Callers therefore assert that the margin is above
            // zero before they trust the mask.
            in[r][c] = pos == n || neg == n;
        }
    if (margin)
        *margin = least;
    return in;
}

struct AbortAfter : IDrawAbort {
    int allowed;
    int polls = 0;
    explicit AbortAfter(int k) : allowed(k) {}
    // The first `allowed` polls answer no and each later one answers yes. With k = 3 the fourth
    // poll calls the draw off, so a drawer that stops at once leaves polls at 4, which is k + 1.
    int IsAborted() override { return ++polls > allowed; }
};

}  // namespace

TEST(SoftRenderer, TriangleCoversThePixelCentresInsideItOnEveryRow) {
    // Uneven coordinates give three slanted edges, none of them through a pixel centre, and a
    // middle corner that makes the right side change slope partway down.
    const std::vector<V3> tri = {V3(-0.71f, 0.83f, 0), V3(-0.13f, -0.77f, 0), V3(0.62f, 0.21f, 0)};
    double margin = 0;
    const auto inside = InsideMask(tri, &margin);
    ASSERT_GT(margin, 1e-5);  // no centre on an edge: float projection cannot change the answer
    Pane p;
    auto b = MakeBuffer(GLVIEW_TYPE_POLYGONS, {tri}, kRed);
    CGLViewVertexBufferPtrArray list;
    list.Add(b.get());
    ASSERT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list));
    int expected = 0;
    for (int r = 0; r < kSize; ++r) {
        int row = 0;
        for (int c = 0; c < kSize; ++c) {
            // Comparing each pixel with the mask catches both a missing pixel and one painted
            // outside the triangle.
            EXPECT_EQ(inside[r][c] ? kRed : 0u, p.At(c, r)) << c << "," << r;
            row += inside[r][c];
        }
        expected += row;
        // Checks the mask itself, so that an empty one cannot pass unnoticed. One pixel below the
        // top corner the triangle is about 0.056 wide and one pixel above the bottom corner about
        // 0.035. Both exceed the centre spacing of 0.03125, so each row in between must hold a
        // centre.
        if (CentreY(r) < 0.83 - 2.0 / kSize && CentreY(r) > -0.77 + 2.0 / kSize) {
            EXPECT_GT(row, 0) << "row " << r;
        }
    }
    EXPECT_EQ(expected, p.Count(kRed));
}

TEST(SoftRenderer, NearerOpaquePolygonWinsAndHalfAlphaBlendsHalfway) {
    auto square = [](float z) {
        return std::vector<V3>{V3(-0.5f, -0.5f, z), V3(0.5f, -0.5f, z), V3(0.5f, 0.5f, z),
                               V3(-0.5f, 0.5f, z)};
    };
    // Both list orders and both blending settings must give the same picture, because the front
    // square is opaque: depth has to decide, not the order in the list.
    for (int order = 0; order < 2; ++order)
        for (int blend = 0; blend < 2; ++blend) {
            Pane p;
            auto nearer = MakeBuffer(GLVIEW_TYPE_POLYGONS, {square(1.0f)}, kBlue);
            auto farther = MakeBuffer(GLVIEW_TYPE_POLYGONS, {square(-1.0f)}, kRed);
            CGLViewVertexBufferPtrArray list;
            list.Add(order ? nearer.get() : farther.get());
            list.Add(order ? farther.get() : nearer.get());
            tagGLVIEW_SOFT_REQUEST req;
            req.alphaBlend = blend;
            ASSERT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list, req));
            // Centres between -0.5 and 0.5 satisfy 32 < 2c + 1 < 96, so columns 16 to 47 are
            // covered, 32 of them, and likewise 32 rows. 2c + 1 is odd, so no centre falls on an
            // edge.
            EXPECT_EQ(32 * 32, p.Count(kBlue)) << order << blend;
            EXPECT_EQ(0, p.Count(kRed));
        }
    Pane p;
    auto front = MakeBuffer(GLVIEW_TYPE_POLYGONS, {square(1.0f)}, 0xFFFFFF, 0.5f);
    auto back = MakeBuffer(GLVIEW_TYPE_POLYGONS, {square(-1.0f)}, kRed);
    CGLViewVertexBufferPtrArray list;
    // The transparent front square is listed before the opaque one behind it, so the blend comes
    // out right only if the layers are sorted by depth.
    list.Add(front.get());
    list.Add(back.get());
    ASSERT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list));
    // Half white over red keeps red at 255 and lifts green and blue from 0 to 127.5. The tolerance
    // of 1 accepts rounding either way.
    const COLORREF c = p.At(32, 32);
    EXPECT_EQ(255u, c & 0xFF);
    EXPECT_NEAR(127.5, (c >> 8) & 0xFF, 1.0);
    EXPECT_NEAR(127.5, (c >> 16) & 0xFF, 1.0);
}

TEST(SoftRenderer, TrianglesSharingAnEdgeCoverItOnceWithoutCracks) {
    const V3 a(-0.61f, -0.47f, 0), b(0.57f, -0.43f, 0), c(0.52f, 0.63f, 0), d(-0.44f, 0.51f, 0);
    double margin = 0;
    // The mask is built from the outer quadrilateral, so the margin says nothing about the
    // diagonal a-c. A centre on that diagonal still has to be painted by exactly one of the two
    // triangles.
    const auto inside = InsideMask({a, b, c, d}, &margin);
    ASSERT_GT(margin, 1e-5);
    // Both halves half transparent white on black: a pixel covered twice
    // would come out brighter than one covered once.
    Pane p;
    auto quad = MakeBuffer(GLVIEW_TYPE_POLYGONS, {{a, b, c}, {a, c, d}}, 0xFFFFFF, 0.5f);
    CGLViewVertexBufferPtrArray list;
    list.Add(quad.get());
    ASSERT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list));
    for (int r = 0; r < kSize; ++r)
        for (int col = 0; col < kSize; ++col)
            EXPECT_EQ(inside[r][col] ? 0x7F7F7Fu : 0u, p.At(col, r)) << col << "," << r;
}

TEST(SoftRenderer, PolygonsBesideThePaneAddNoScanLineAndTheLastColumnKeepsTheBackground) {
    Pane p;
    // The first polygon covers the whole pane. The second lies entirely left of x = -1 and the
    // third entirely right of x = 1, both at heights the pane does show, so they must be dropped
    // for their x range.
    auto b = MakeBuffer(GLVIEW_TYPE_POLYGONS,
                        {{V3(-3, -3, 0), V3(3, -3, 0), V3(3, 3, 0), V3(-3, 3, 0)},
                         {V3(-3, 0, 0), V3(-1.5f, 0, 0), V3(-2, 0.5f, 0)},
                         {V3(1.5f, 0, 0), V3(3, 0, 0), V3(2, 0.5f, 0)}},
                        kRed);
    CGLViewVertexBufferPtrArray list;
    list.Add(b.get());
    Project(p, list);
    // The drawer is a local here, and Project is called by hand, because the Draw helper discards
    // its drawer and the counter is read from it afterwards.
    CGLViewSoftRenderPolygonsDrawer drawer{tagGLVIEW_SOFT_REQUEST()};
    ASSERT_EQ(1, drawer.DrawBuffers(p.dc, list, p.pane, 0));
    // The full-size polygon spans all 64 rows and still counts as 1, so the counter goes up per
    // polygon kept, not per row.
    EXPECT_EQ(1, drawer.GetScanLinesMade());
    for (int r = 0; r < kSize; ++r) {
        // Column 62 is painted and column 63 stays black in each row, although the polygon reaches
        // far past the right border.
        EXPECT_EQ(kRed, p.At(kSize - 2, r));
        EXPECT_EQ(0u, p.At(kSize - 1, r));
    }
}

TEST(SoftDrawers, LinesOddCountPolylineClosingAndWireFrameBackFaces) {
    // Seven line vertices: three horizontal segments, the seventh unpaired.
    {
        std::vector<V3> pts;
        for (int i = 0; i < 3; ++i) {
            // The segments lie at y = 0.6, 0.2 and -0.2, far enough apart to fall on different
            // rows and not hide one another.
            const float y = 0.6f - 0.4f * i;
            pts.push_back(V3(-0.5f, y, 0));
            pts.push_back(V3(0.5f, y, 0));
        }
        // A vertex without a partner must leave no mark; a pixel for it would push the red count
        // beyond 64.
        pts.push_back(V3(0.8f, -0.8f, 0));
        Pane p;
        auto b = MakeVertices(GLVIEW_TYPE_LINES, pts, kRed);
        // A highlighted buffer over the first segment, listed first, is
        // still drawn after the others and so lies on top.
        auto top = MakeVertices(GLVIEW_TYPE_LINES, {V3(-0.5f, 0.6f, 0), V3(0.5f, 0.6f, 0)}, kBlue);
        top->SetHighlighted(1);
        b->SetHighlighted(0);
        // Through the engine's list of lists: the list makes its own drawer.
        TGLViewVtBufPtrArray<CGLViewSoftLinesDrawer> lines;
        lines.Add(top.get());
        lines.Add(b.get());
        Project(p, lines);
        // Drawing goes through the base class, so the call works without naming the drawer, which
        // the derived list fixes by its template argument.
        CGLViewSoftDrawList& any = lines;
        ASSERT_EQ(1, any.DrawBuffers(p.dc, tagGLVIEW_SOFT_REQUEST(), p.pane, 0));
        // Each segment runs from column 16 to column 48 and leaves out its end pixel, which makes
        // 32. The blue line covers the first red one completely, so two red segments remain.
        EXPECT_EQ(2 * 32, p.Count(kRed));
        EXPECT_EQ(32, p.Count(kBlue));
    }
    // A closed square strip: closed in a full draw, open interactively.
    const std::vector<V3> square = {V3(-0.5f, -0.5f, 0), V3(0.5f, -0.5f, 0), V3(0.5f, 0.5f, 0),
                                    V3(-0.5f, 0.5f, 0)};
    for (int interactive = 0; interactive < 2; ++interactive) {
        Pane p;
        auto b = MakeBuffer(GLVIEW_TYPE_POLYLINES, {square}, kRed, 1.0f, 1);
        CGLViewVertexBufferPtrArray list;
        list.Add(b.get());
        tagGLVIEW_SOFT_REQUEST req;
        req.interactive = interactive;
        ASSERT_EQ(1, Draw<CGLViewSoftPolylinesDrawer>(p, list, req));
        // The closing edge runs down the left side at x = 16.
        EXPECT_EQ(interactive ? 0u : kRed, p.At(16, 32)) << interactive;
        // The right side is an ordinary edge of the strip and shows in both modes, which proves
        // that the missing left side is not just an empty draw.
        EXPECT_EQ(kRed, p.At(48, 32)) << interactive;
    }
    // A triangle facing away (clockwise as seen) and one facing the viewer.
    const std::vector<V3> back = {V3(-0.8f, 0.1f, 0), V3(-0.5f, 0.7f, 0), V3(-0.2f, 0.1f, 0)};
    const std::vector<V3> front = {V3(0.2f, 0.1f, 0), V3(0.8f, 0.1f, 0), V3(0.5f, 0.7f, 0)};
    struct Case {
        bool hidden;
        int interactive;
        bool backShown;
    };
    // A full wire-frame draw shows both triangles, while the interactive one drops the back face.
    // The hidden-line drawer drops it in both modes.
    const Case cases[] = {{false, 0, true}, {false, 1, false}, {true, 0, false}, {true, 1, false}};
    for (const Case& k : cases) {
        Pane p;
        auto b = MakeBuffer(GLVIEW_TYPE_POLYGONS, {back, front}, kRed);
        CGLViewVertexBufferPtrArray list;
        list.Add(b.get());
        tagGLVIEW_SOFT_REQUEST req;
        req.interactive = k.interactive;
        const int r = k.hidden ? Draw<CGLViewSoftHideLinePolygonsDrawer>(p, list, req)
                               : Draw<CGLViewSoftWirePolygonsDrawer>(p, list, req);
        ASSERT_EQ(1, r);
        int left = 0, right = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (p.At(x, y) == kRed)
                    (x < 32 ? left : right)++;
        EXPECT_EQ(k.backShown, left > 0) << k.hidden << k.interactive;
        EXPECT_GT(right, 0) << k.hidden << k.interactive;
    }
}

TEST(SoftDrawers, InteractiveLinesVisitOnlyWholePairs) {
    // 101 vertices: pairs (0, 1) .. (98, 99); vertex 100 has no partner.
    std::vector<V3> pts;
    for (int i = 0; i < 101; ++i)
        pts.push_back(V3(-0.9f + 0.017f * i, i % 2 ? 0.5f : -0.5f, 0));
    Pane p;
    auto b = MakeVertices(GLVIEW_TYPE_LINES, pts, kRed);
    CGLViewVertexBufferPtrArray list;
    list.Add(b.get());
    // The limit is far above the number of polls, so nothing is called off and the object serves
    // as a counter.
    AbortAfter counter(1000000);
    tagGLVIEW_SOFT_REQUEST req;
    req.interactive = 1;
    req.abort = &counter;
    ASSERT_EQ(1, Draw<CGLViewSoftLinesDrawer>(p, list, req));
    // One poll for each pair visited: 101 / 2 = 50 in whole numbers. A visit to the lone vertex
    // would make it 51.
    EXPECT_EQ(50, counter.polls);
}

TEST(SoftDrawers, ADrawerStopsAtThePollAfterTheAbort) {
    std::vector<std::vector<V3>> tris;
    std::vector<V3> pts;
    // 40 triangles and 80 vertices give each drawer more items than the 18 polls that the largest
    // k needs, so no draw can finish before it is called off.
    for (int i = 0; i < 40; ++i) {
        const float x = -0.9f + 0.045f * i;
        tris.push_back(
            {V3(x, -0.9f + 0.04f * i, 0), V3(x + 0.04f, -0.9f + 0.04f * i, 0), V3(x, -0.8f + 0.04f * i, 0)});
        pts.push_back(V3(x, 0.5f, 0));
        pts.push_back(V3(x, 0.7f, 0));
    }
    for (int kind = 0; kind < 6; ++kind)
        for (int k : {0, 3, 17}) {
            Pane p;
            auto polys = MakeBuffer(GLVIEW_TYPE_POLYGONS, tris, kRed);
            auto verts = MakeVertices(kind == 0 ? GLVIEW_TYPE_POINTS : GLVIEW_TYPE_LINES, pts, kRed);
            auto strip = MakeVertices(GLVIEW_TYPE_POLYLINES, pts, kRed);
            CGLViewVertexBufferPtrArray list;
            // Points and lines share the vertex buffer, whose type was chosen by kind above. Kind
            // 2 takes the strip, which has no primitives, so its drawer has to poll while walking
            // the vertices. The three polygon drawers take the triangles.
            list.Add(kind <= 1 ? verts.get() : kind == 2 ? strip.get() : polys.get());
            AbortAfter abort(k);
            tagGLVIEW_SOFT_REQUEST req;
            req.abort = &abort;
            int r = -1;
            switch (kind) {
                case 0:
                    r = Draw<CGLViewSoftPGDrawer>(p, list, req);
                    break;
                case 1:
                    r = Draw<CGLViewSoftLinesDrawer>(p, list, req);
                    break;
                case 2:
                    r = Draw<CGLViewSoftPolylinesDrawer>(p, list, req);
                    break;
                case 3:
                    r = Draw<CGLViewSoftWirePolygonsDrawer>(p, list, req);
                    break;
                case 4:
                    r = Draw<CGLViewSoftHideLinePolygonsDrawer>(p, list, req);
                    break;
                default:
                    r = Draw<CGLViewSoftRenderPolygonsDrawer>(p, list, req);
                    break;
            }
            EXPECT_EQ(0, r) << kind << " after " << k;
            // Exactly k + 1 means the drawer asked often enough to notice and did not ask again
            // after the yes.
            EXPECT_EQ(k + 1, abort.polls) << kind << " after " << k;
        }
}

TEST(SoftRenderer, RandomTrianglesWithDegenerateHugeAndNonFiniteCornersEnd) {
    // The seed is fixed so that repeated runs of one build draw the same triangles.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<float> unit(-1.5f, 1.5f);
    std::uniform_int_distribution<int> pick(0, 19);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto coord = [&]() {
        // Five of the twenty outcomes are special, so about a quarter of the coordinates are
        // non-finite or huge. The rest stay within -1.5 to 1.5 and often cross the pane's border.
        switch (pick(rng)) {
            case 0:
                return nan;
            case 1:
                return inf;
            case 2:
                return -inf;
            case 3:
                return 1e30f * unit(rng);
            case 4:
                return 3e5f * unit(rng);
            default:
                return unit(rng);
        }
    };
    std::vector<std::unique_ptr<CGLViewVertexBuffer>> buffers;
    CGLViewVertexBufferPtrArray list;
    for (int b = 0; b < 20; ++b) {
        std::vector<std::vector<V3>> tris;
        for (int t = 0; t < 500; ++t) {
            // The order in which constructor arguments are evaluated is unspecified, so the
            // corners may differ between compilers. The test checks completion alone and does not
            // depend on particular shapes.
            V3 a(coord(), coord(), coord()), c(coord(), coord(), coord());
            V3 m = a;
            // A quarter of the triangles have two equal corners, a quarter have the midpoint as
            // third corner and half are free. Infinities of opposite sign make the midpoint NaN,
            // which is one more case to get through.
            switch (pick(rng) % 4) {
                case 0:
                    m = a;
                    break;  // two corners equal
                case 1:
                    m = V3((a.x + c.x) / 2, (a.y + c.y) / 2, (a.z + c.z) / 2);
                    break;  // collinear
                default:
                    m = V3(coord(), coord(), coord());
                    break;
            }
            tris.push_back({a, m, c});
        }
        tris.push_back({V3(0, 0, 0), V3(0.5f, 0.5f, 0)});  // too few corners for an area
        buffers.push_back(MakeBuffer(GLVIEW_TYPE_POLYGONS, tris, 0x00FF00, b % 2 ? 0.5f : 1.0f));
        // The list holds plain pointers while `buffers` owns the objects. Growth of that vector
        // moves the unique_ptrs, not the buffers they point to, so the pointers stay valid.
        list.Add(buffers.back().get());
    }
    for (int blend = 0; blend < 2; ++blend) {
        Pane p;
        tagGLVIEW_SOFT_REQUEST req;
        req.alphaBlend = blend;
        // A result of 1 says that the drawer came to its end; the pixels are not examined, so one
        // pane can serve all five draws.
        EXPECT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list, req));
        EXPECT_EQ(1, Draw<CGLViewSoftWirePolygonsDrawer>(p, list, req));
        EXPECT_EQ(1, Draw<CGLViewSoftHideLinePolygonsDrawer>(p, list, req));
        EXPECT_EQ(1, Draw<CGLViewSoftPGDrawer>(p, list, req));
        // Set last, because the Draw helper does not project for interactive requests.
        req.interactive = 1;
        EXPECT_EQ(1, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list, req));
    }
}

TEST(SoftRenderer, ALargeListStopsAtThePollAfterTheAbortInEveryStage) {
    // 10,000 triangles in one buffer: collection, preparation, sorting and
    // shading each ask every few thousand items before the first row.
    std::vector<std::vector<V3>> tris;
    for (int i = 0; i < 10000; ++i) {
        // Small steps spread the triangles diagonally, from (-0.9, -0.9) to about (0.8, 0.6), so
        // they overlap heavily and all lie inside the pane.
        const float x = -0.9f + 0.00017f * i, y = -0.9f + 0.00015f * i;
        tris.push_back({V3(x, y, 0), V3(x + 0.05f, y, 0), V3(x, y + 0.05f, 0)});
    }
    auto polys = MakeBuffer(GLVIEW_TYPE_POLYGONS, tris, kRed);
    tagGLVIEW_LIGHT_INFO lights;
    // One enabled light gives the shading stage work to do, so that its polls are among those
    // tested.
    lights.lights.resize(1);
    lights.lights[0].enabled = 1;
    lights.lights[0].direction[2] = -1;
    // Calls the draw off at each of the first 41 polls in turn, so a stage that ignored the answer
    // and went on asking would show as a count above k + 1.
    for (int k = 0; k <= 40; ++k) {
        Pane p;
        CGLViewVertexBufferPtrArray list;
        list.Add(polys.get());
        AbortAfter abort(k);
        tagGLVIEW_SOFT_REQUEST req;
        req.abort = &abort;
        req.lighting = &lights;
        EXPECT_EQ(0, Draw<CGLViewSoftRenderPolygonsDrawer>(p, list, req)) << k;
        EXPECT_EQ(k + 1, abort.polls) << k;
        // The stages before the rows ask at least ten times: no pixel yet.
        if (k < 10) {
            EXPECT_EQ(p.Count(0), kSize * kSize) << k;
        }
    }
}

TEST(SoftDrawers, HiddenLineTestDrawsExactlyTheCounterClockwiseTriangles) {
    // In this pane world x and y are the normalized coordinates (y up): a
    // triangle faces the viewer when its corners turn counter-clockwise.
    std::mt19937 rng(38);
    std::uniform_real_distribution<float> u(-0.9f, 0.9f);
    int front = 0, back = 0;
    for (int i = 0; i < 300; ++i) {
        const V3 a(u(rng), u(rng), u(rng) * 0.5f), b(u(rng), u(rng), u(rng) * 0.5f), c(u(rng), u(rng), 0);
        const double area =
            (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        // Clear of the pixel grid's rounding and of degenerate shapes.
        if (std::fabs(area) < 0.05)
            continue;
        Pane p;
        auto buffer = MakeBuffer(GLVIEW_TYPE_POLYGONS, {{a, b, c}}, kRed);
        CGLViewVertexBufferPtrArray list;
        list.Add(buffer.get());
        ASSERT_EQ(1, Draw<CGLViewSoftHideLinePolygonsDrawer>(p, list));
        const bool drawn = p.Count(kRed) > 0;
        // Tests both directions at once: a front face that is missing and a back face that is
        // drawn each break the equality.
        EXPECT_EQ(drawn, area > 0) << i;
        (area > 0 ? front : back)++;
    }
    // Without these counts the loop could pass with nearly all triangles skipped or all facing one
    // way.
    EXPECT_GT(front, 50);
    EXPECT_GT(back, 50);
}

TEST(SoftRenderer, PixelBehindManyLayersResolvesFarToNear) {
    // 40 layers in a scrambled depth order, some at equal depth: without
    // blending the nearest wins (the later one of equal depths); with
    // blending each layer is laid over the ones behind it.
    CZBuffer zb;
    zb.color = ColorToPixel(0x000000);
    std::vector<tagZVAL> layers;
    for (int i = 0; i < 40; ++i) {
        tagZVAL e;
        // 17 and 23 share no factor, so i = 0 to 22 run through all 23 depths in mixed order and i
        // = 23 to 39 repeat the depths of i = 0 to 16. That gives 17 pairs of equal depth.
        e.z = static_cast<float>((i * 17) % 23) / 23.0f;
        // Red rises from 0 to 195 while blue falls from 255 to 60, so each layer has its own
        // colour and the result shows which one won.
        e.color = static_cast<COLORREF>(i * 5) | (static_cast<COLORREF>(255 - i * 5) << 16);
        e.alpha = (i % 3 == 0) ? 1.0f : 0.5f;
        layers.push_back(e);
    }
    // The oracle: a stable order far to near, composited one by one.
    std::vector<int> order(layers.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A greater z lies farther away and so comes first. Stability keeps equal depths in insertion
    // order, which puts the later one on top: layers 0 and 23 share z = 0, and 23 ends the order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return layers[a].z > layers[b].z; });
    COLORREF blended = 0;
    for (int i : order) {
        const tagZVAL& e = layers[static_cast<size_t>(i)];
        // An opaque layer hides whatever has been composited behind it, so the colour is replaced,
        // not mixed.
        if (e.alpha == 1.0f) {
            blended = e.color;
            continue;
        }
        COLORREF mixed = 0;
        for (int ch = 0; ch < 24; ch += 8) {
            const float c = static_cast<float>((blended >> ch) & 0xFF),
                        f = static_cast<float>((e.color >> ch) & 0xFF);
            // The sum is cut to a whole number after each layer, and these cuts add up, so the
            // renderer has to round in the same way to match exactly.
            mixed |= static_cast<COLORREF>(static_cast<int>(0.5f * c + 0.5f * f)) << ch;
        }
        blended = mixed;
    }
    for (int blend = 0; blend < 2; ++blend) {
        // Entries are loaded afresh for each pass, so the second does not depend on the state
        // Resolve left them in; `used` carries the number of valid entries separately.
        zb.entries = layers;
        zb.used = static_cast<int>(layers.size());
        // Without blending, layer 23 wins with red 115 and blue 140, which is 0x8C0073. With
        // blending it lies half transparent over opaque layer 0: red 57.5 and blue 197.5 are cut
        // to 57 and 197, which is 0xC50039.
        const COLORREF expected = blend ? blended : layers[static_cast<size_t>(order.back())].color;
        EXPECT_EQ(zb.Resolve(blend), expected) << "blend " << blend;
    }
}

}  // namespace softdraw_test
