// Picking the nearest vertex, edge and polygon under a pixel, and the
// lasso selection. Vertex and edge picks read only the pixel points of the
// last projection, so most cases set those pixels directly.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "view/GLViewScreen.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/ViewMath.h"

namespace {

using V3 = tagTVECTOR<float>;

// A top screen of 100 x 100 pixels over the world square +-50: world (x, y)
// lies near pixel (50 + x, 50 - y); nearer the eye is greater z.
struct TopScreen {
    CGLViewScreen screen;
    TopScreen() {
        screen.Init(GLVIEW_VIEW_TOP, GLVIEW_ENGINE_SOFT);
        tagGLVIEW_CAMERA c;
        c.eye = V3(0, 0, 50);
        c.up = V3(0, 1, 0);
        c.zNear = 1;
        c.zFar = 100;
        c.rect = RECT{0, 0, 99, 99};
        c.aspect = 1;
        c.left = c.bottom = -50;
        c.right = c.top = 50;
        screen.SetCamera(&c, 0, 0, 0);
    }
};

// A buffer whose vertices stand at the given pixels of the screen, with
// one primitive over all of them when closed is 0 or 1.
IGLViewVertexBuffer* AddAtPixels(CGLViewVertexBufferCtrl& scene, IGLViewScreen* screen, int type,
                                 const std::vector<POINT>& pixels, int closed) {
    const int n = int(pixels.size());
    IGLViewVertexBuffer* b = scene.CreateBuffer(type, n, closed >= 0 ? 1 : 0);
    std::vector<int> all;
    for (int i = 0; i < n; ++i) {
        b->SetVertex(i, float(i), 0, 0, 0);
        all.push_back(i);
    }
    if (closed >= 0)
        b->SetPrimitive(0, all.data(), n, closed, 0);
    scene.AddBuffer(b, nullptr);
    for (int i = 0; i < n; ++i)
        *b->GetVertexArray()->GetAt(i)->GetScreenPoint(screen->GetType()) = pixels[i];
    return b;
}

IGLViewVertexBuffer* AddQuad(CGLViewVertexBufferCtrl& scene, int type, float lo, float hi, float z) {
    IGLViewVertexBuffer* b = scene.CreateBuffer(type, 4, 1);
    b->SetVertex(0, lo, lo, z, 0);
    b->SetVertex(1, hi, lo, z, 0);
    b->SetVertex(2, hi, hi, z, 0);
    b->SetVertex(3, lo, hi, z, 0);
    const int quad[4] = {0, 1, 2, 3};
    b->SetPrimitive(0, quad, 4, 1, 0);
    scene.AddBuffer(b, nullptr);
    return b;
}

}  // namespace

TEST(Pick, NearestVertexAndEdge) {
    TopScreen top;
    IGLViewScreen* s = &top.screen;
    CGLViewVertexBufferCtrl scene;
    // An open polyline round three sides of a square, a closed triangle,
    // and two loose points (the first on the polyline's first vertex).
    IGLViewVertexBuffer* open =
        AddAtPixels(scene, s, GLVIEW_TYPE_POLYLINES, {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, 0);
    IGLViewVertexBuffer* tri =
        AddAtPixels(scene, s, GLVIEW_TYPE_POLYLINES, {{100, 10}, {140, 10}, {140, 50}}, 1);
    IGLViewVertexBuffer* pts = AddAtPixels(scene, s, GLVIEW_TYPE_POINTS, {{10, 10}, {70, 30}}, -1);

    struct Case {
        POINT at;
        IGLViewVertexBuffer* vBuffer;
        int vertex;
        int vDistance;
        IGLViewVertexBuffer* eBuffer;  // null: no edge
        int a, b;
        int eDistance;
    };
    const Case cases[] = {
        // Same distance to two buffers' vertices: the earlier buffer.
        {{12, 10}, open, 0, 2, open, 0, 1, 0},
        // Same distance to two vertices of a buffer: the earlier vertex.
        {{30, 12}, open, 0, 20, open, 0, 1, 2},
        {{70, 33}, pts, 1, 3, nullptr, 0, 0, 0},
        // Next to where the open polyline would close: it has no such edge.
        {{11, 30}, open, 0, 20, nullptr, 0, 0, 0},
        // The closed triangle's closing edge (2, 0), 14.1 pixels away.
        {{101, 31}, tri, 0, 21, tri, 2, 0, 14},
        // On a vertex: both of its edges see it at 0 degrees.
        {{50, 10}, open, 1, 0, nullptr, 0, 0, 0},
        // Beyond a segment's end, outside the circle on it.
        {{60, 10}, open, 1, 10, nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        int d = -1;
        IGLViewVertexBuffer* buffer = nullptr;
        CGLViewVertex* v = scene.PickNearestVertex(s, &c.at, &d, &buffer, 0);
        EXPECT_EQ(buffer, c.vBuffer);
        EXPECT_EQ(v, c.vBuffer->GetVertexArray()->GetAt(c.vertex));
        EXPECT_EQ(d, c.vDistance);

        CGLViewVertex *a = nullptr, *b = nullptr;
        const int found = scene.PickNearestPrimitive(s, &c.at, &a, &b, &d, &buffer, 0);
        EXPECT_EQ(found, c.eBuffer ? 1 : 0);
        EXPECT_EQ(buffer, c.eBuffer);
        if (c.eBuffer) {
            EXPECT_EQ(a, c.eBuffer->GetVertexArray()->GetAt(c.a));
            EXPECT_EQ(b, c.eBuffer->GetVertexArray()->GetAt(c.b));
            EXPECT_EQ(d, c.eDistance);
        } else {
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(d, INT_MAX);
        }
    }

    // Only the highlighted buffers when asked; a hidden buffer never.
    open->SetHighlighted(0);
    tri->SetHighlighted(0);
    int d = 0;
    IGLViewVertexBuffer* buffer = nullptr;
    const POINT at{12, 10};
    scene.PickNearestVertex(s, &at, &d, &buffer, 1);
    EXPECT_EQ(buffer, pts);
    pts->SetVisible(0);
    EXPECT_EQ(scene.PickNearestVertex(s, &at, &d, &buffer, 1), nullptr);
    EXPECT_EQ(d, INT_MAX);
}

TEST(Pick, FrontMostPolygon) {
    TopScreen top;
    IGLViewScreen* s = &top.screen;
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* low = AddQuad(scene, GLVIEW_TYPE_POLYGONS, -20, 20, 0);
    IGLViewVertexBuffer* high = AddQuad(scene, GLVIEW_TYPE_POLYGONS, 0, 30, 10);
    // A shape above both: never picked, and it does not drop what the
    // buffers before it found.
    AddQuad(scene, GLVIEW_TYPE_SHAPE, -40, 40, 20);
    scene.ApplyMatrices();
    scene.ProjectAll(s->GetTransform(), s->GetType(), 1);

    struct Case {
        POINT at;
        IGLViewVertexBuffer* buffer;  // null: nothing
    } cases[] = {
        {{40, 60}, low}, {{60, 40}, high}, {{75, 30}, high}, {{85, 50}, nullptr}, {{5, 5}, nullptr},
    };
    for (const Case& c : cases) {
        IGLViewVertexBuffer* buffer = nullptr;
        CGLViewIndex* poly = scene.PickPolygon(s, &c.at, &buffer, 0);
        EXPECT_EQ(buffer, c.buffer) << c.at.x << "," << c.at.y;
        EXPECT_EQ(poly, c.buffer ? c.buffer->GetIndexArray()->GetAt(0) : nullptr);
    }
}

TEST(Pick, LassoSelection) {
    TopScreen top;
    IGLViewScreen* s = &top.screen;
    const POINT lasso[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // Inside, on a lasso corner, outside.
    const std::vector<POINT> pixels = {{30, 30}, {10, 10}, {60, 30}, {5, 45}};
    struct Case {
        int value, outsideToo, highlightedOnly;
        int before;          // every vertex's flag before
        int inA[4], inB[4];  // flags after, in the highlighted buffer A and the other B
    } cases[] = {
        {1, 0, 0, 0, {1, 1, 0, 0}, {1, 1, 0, 0}}, {1, 1, 0, 1, {1, 1, 0, 0}, {1, 1, 0, 0}},
        {1, 0, 0, 1, {1, 1, 1, 1}, {1, 1, 1, 1}}, {0, 1, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {1, 1, 1, 0, {1, 1, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CGLViewVertexBufferCtrl scene;
        IGLViewVertexBuffer* a = AddAtPixels(scene, s, GLVIEW_TYPE_POINTS, pixels, -1);
        IGLViewVertexBuffer* b = AddAtPixels(scene, s, GLVIEW_TYPE_POINTS, pixels, -1);
        b->SetHighlighted(0);
        for (IGLViewVertexBuffer* buf : {a, b})
            for (int i = 0; i < 4; ++i)
                buf->GetVertexArray()->GetAt(i)->SetSelected(c.before);
        scene.SelectInPolygon(s, lasso, 4, c.value, c.outsideToo, c.highlightedOnly);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a->GetVertexArray()->GetAt(i)->IsSelected() != 0, c.inA[i] != 0) << i;
            EXPECT_EQ(b->GetVertexArray()->GetAt(i)->IsSelected() != 0, c.inB[i] != 0) << i;
        }
    }
}

TEST(Pick, EdgeOnPolygonHasNoDepth) {
    // The plane of this triangle contains the viewing direction (z): it
    // shows as a line, and a point on one of its edges is inside.
    const V3 tri[3] = {V3(0, 0, 0), V3(4, 0, 0), V3(0, 0, 4)};
    float depth = 0.0f;
    ASSERT_EQ(InPolygon(V3(2, 0, 2), tri, 3, &depth), 1);
    EXPECT_TRUE(std::isinf(depth) && depth > 0);
}
