// Vertices, their storage and markers; primitives with their normals, scan
// rings, shades and depth order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/3DTransform.h"
#include "TopView.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBuffer.h"

using V3 = tagTVECTOR<float>;

// A vertex keeps its position either itself or in a slot of a shared array, and GetPosition hides
// which. The test takes one vertex through both states in turn, so each step depends on the ones
// before it.
TEST(Vertex, OwnAndAttachedPositions) {
    CGLViewVertex v;
    EXPECT_EQ(v.GetPosition()->x, 0.0f);  // never set: the origin
    v.SetPosition(V3(1, 2, 3), 5);
    EXPECT_EQ(v.GetPosition()->y, 2.0f);
    EXPECT_EQ(v.GetValue(), 5);
    TGLPositionArray slots(2, V3(7, 8, 9));
    v.AttachPosition(&slots, 1, 0);  // frees the own position
    // Comparing addresses rather than coordinates proves that the vertex hands out the slot itself
    // and not a copy of it.
    EXPECT_EQ(v.GetPosition(), &slots[1]);
    // The 5 set with the own position does not survive the attachment; the value is now 0, the
    // last argument of AttachPosition.
    EXPECT_EQ(v.GetValue(), 0);
    // Once attached, SetPosition writes through to the slot, so other users of the array see the
    // new coordinates at once.
    v.SetPosition(V3(4, 4, 4), 1);
    EXPECT_EQ(slots[1].x, 4.0f);
    slots.resize(1000);  // the storage moves; the vertex follows by index
    // The address of slots[1] is taken again after the resize. A vertex that had cached the old
    // address would fail here and would read freed storage.
    EXPECT_EQ(v.GetPosition(), &slots[1]);

    v.SetSelected(1);
    v.SetTagged(1);
    v.SetSelected(0);
    EXPECT_EQ(v.IsSelected(), 0);
    // The two marks are independent: clearing the selection leaves the tag in place. IsTagged
    // answers 2 and not 1, so callers have to test for non-zero instead of comparing with 1.
    EXPECT_EQ(v.IsTagged(), 2);
}

TEST(VertexArray, SizingClearsPositionsAndAttachesSlots) {
    TGLViewVertexArray<CGLViewVertex> a;
    a.SetSize(3);
    a.SetPosition(1, V3(1, 2, 3));
    a.GetAt(1)->SetIndex(9);
    // Growing from 3 to 4 resets every coordinate, not just those of the added slot. The (1, 2, 3)
    // stored in vertex 1 is therefore gone, and all 4 * 3 = 12 floats read zero below.
    a.SetSize(4);
    int count = 0;
    const float* p = a.GetPositions(&count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p[i], 0.0f);
    EXPECT_EQ(a.GetAt(1)->GetIndex(), 9);  // the vertex object itself stays
    EXPECT_EQ(a.GetAt(3)->GetPosition()->x, 0.0f);
    a.SetPosition(3, V3(5, 6, 7));
    // Vertex i starts at float 3 * i, so index 9 is the x of vertex 3. Passing null for the count
    // is allowed.
    EXPECT_EQ(a.GetPositions(nullptr)[9], 5.0f);  // contiguous x, y, z
    EXPECT_EQ(a.GetAt(3)->GetPosition()->z, 7.0f);
    a.SetSize(0);
    EXPECT_EQ(a.GetCount(), 0);
    // An empty array gives a null pointer, so callers must check the pointer or the count before
    // reading coordinates.
    EXPECT_EQ(a.GetPositions(&count), nullptr);
}

TEST(VertexArray, PlainVerticesShareOneProjectionMultiPaneKeepFour) {
    C3DSoftTransform t = TopView(10);
    C3DSoftTransform side = TopView(20);

    TGLViewVertexArray<CGLViewVertex> plain;
    TGLViewVertexArray<CGLViewMultiVertex> multi;
    // The two template instances are different types, so the casts to the common interface are
    // what allows one loop to run the same steps on both.
    for (IGLViewVertexArray* a :
         {static_cast<IGLViewVertexArray*>(&plain), static_cast<IGLViewVertexArray*>(&multi)}) {
        a->SetSize(1);
        a->SetPosition(0, V3(5, 5, 0));
        // The order follows the data: model position to world, world to normalized coordinates,
        // then to pixels. The default matrix is the identity, so the world x stays 5.
        a->TransformAll(tagTMATRIX());
        a->ProjectAllToNdc(&t, 0);
        a->ProjectAllToScreen(&t, 0);
        a->ProjectAllToNdc(&side, 2);
        a->ProjectAllToScreen(&side, 2);
    }
    EXPECT_EQ(plain.GetAt(0)->GetPaneCount(), 1);
    EXPECT_EQ(multi.GetAt(0)->GetPaneCount(), 4);
    // Pane 2 overwrote the plain vertex's only copy.
    EXPECT_EQ(plain.GetAt(0)->GetNdc(0), plain.GetAt(0)->GetNdc(2));
    // A model x of 5 gives 5 / 10 = 0.5 in the first view and 5 / 20 = 0.25 in the second. The
    // plain vertex shows 0.25 even when asked for pane 0, because pane 2 was projected last.
    EXPECT_FLOAT_EQ(plain.GetAt(0)->GetNdc(0)->x, 0.25f);
    EXPECT_FLOAT_EQ(multi.GetAt(0)->GetNdc(0)->x, 0.5f);
    EXPECT_FLOAT_EQ(multi.GetAt(0)->GetNdc(2)->x, 0.25f);
    EXPECT_EQ(multi.GetAt(0)->GetScreenPoint(0)->x, 75);
    // The pixel values fit 50 + 50 * x: 0.5 gives 75, and 0.25 gives 62.5, which is expected as
    // 62.
    EXPECT_EQ(multi.GetAt(0)->GetScreenPoint(2)->x, 62);
}

TEST(Vertex, MoveToAndMoveByThroughTheOwnersInverse) {
    CGLViewVertexBuffer owner;  // doubles x and moves by (10, 0, 0)
    owner.Init(GLVIEW_TYPE_POINTS, 1, 0);
    tagTMATRIX m;
    m.m[0] = 2.0f;
    // Element 12 holds the x translation, so world x = 2 * x + 10 and the inverse is (x - 10) / 2.
    m.m[12] = 10.0f;
    owner.SetMatrix(m);
    CGLViewVertex* v = owner.SetVertex(0, 1, 1, 1, 3);
    // MoveTo takes a world position and stores the model position that leads to it: (14 - 10) / 2
    // = 2. The world position is brought up to date in the same call, and the value 3 is left
    // alone.
    v->MoveTo(V3(14, 2, 0));
    EXPECT_EQ(v->GetPosition()->x, 2.0f);
    EXPECT_EQ(v->GetWorld()->x, 14.0f);
    EXPECT_EQ(v->GetValue(), 3);
    // The offset passes the whole inverse (x / 2 - 5), translation included.
    v->MoveBy(V3(4, 1, 0));
    EXPECT_EQ(v->GetPosition()->x, 2.0f + (0.5f * 4 - 5));
    EXPECT_EQ(v->GetPosition()->y, 3.0f);
}

namespace {

// Records what a marker draws.
class RecordingDrawer : public IGLViewDrawEngine, public IGLViewDrawEngine2D {
public:
    // Each projection ends at this pixel whatever is passed in, so the expected marker coordinates
    // depend only on the marker's kind and size.
    POINT at{100, 50};
    // Non-zero makes CreatePen report failure.
    int failPen = 0;
    std::vector<std::string> calls;

    void ProjectPoint(const V3&, const tagTMATRIX&, IGLViewScreen*, POINT* out) override { *out = at; }
    int CreatePen(int width, COLORREF color, tagGLVIEW_PEN*) override {
        // The call is logged before the result is decided, so a failed attempt still shows up in
        // the list.
        calls.push_back("pen " + std::to_string(width) + " " + std::to_string(color));
        return !failPen;
    }
    void DeletePen(tagGLVIEW_PEN*) override { calls.push_back("delete pen"); }
    void SelectPen(const tagGLVIEW_PEN*, tagGLVIEW_PEN*) override { calls.push_back("select pen"); }
    int CreateBrush(int solid, COLORREF, tagGLVIEW_BRUSH*) override {
        calls.push_back("brush " + std::to_string(solid));
        return 1;
    }
    void DeleteBrush(tagGLVIEW_BRUSH*) override { calls.push_back("delete brush"); }
    void SelectBrush(const tagGLVIEW_BRUSH*, tagGLVIEW_BRUSH*) override { calls.push_back("select brush"); }
    void DrawLineXY(int x1, int y1, int x2, int y2) override {
        calls.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) +
                        "," + std::to_string(y2));
    }
    void DrawRectangle(const RECT* r) override {
        calls.push_back("rect " + std::to_string(r->left) + "," + std::to_string(r->top) + " " +
                        std::to_string(r->right) + "," + std::to_string(r->bottom));
    }
    void DrawPolygon(const POINT*, int count) override {
        calls.push_back("polygon " + std::to_string(count));
    }
    void SelectFont(const tagGLVIEW_FONT_INFO*) override { calls.push_back("font"); }
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* s, tagGLVIEW_TEXT_STYLE* previous) override {
        calls.push_back("style " + std::to_string(s->textColor));
        // Hands back a recognisable old colour. When the marker restores the style it was given,
        // the log shows "style 1", which proves that the restore took place.
        if (previous)
            previous->textColor = 1;
    }
    void DrawText(int x, int y, const char* text) override {
        calls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    }
};

}  // namespace

TEST(Vertex, MarkersDrawAtTheProjectedPixel) {
    struct Case {
        int kind, size;
        std::vector<std::string> calls;
    };
    // Half the size in whole pixels is taken off and added around (100, 50): both 7 / 2 and 6 / 2
    // give 3, hence 97..103 and 47..53. The call lists also fix the order: tools are created,
    // selected, used, deselected and only then deleted. An unknown kind, here 9, draws nothing.
    const Case cases[] = {
        {GLVIEW_MARKER_CROSS,
         7,
         {"pen 1 255", "select pen", "line 97,47 103,53", "line 103,47 97,53", "select pen", "delete pen"}},
        {GLVIEW_MARKER_SQUARE,
         6,
         {"pen 1 255", "brush 0", "select pen", "select brush", "rect 97,47 103,53", "select brush",
          "select pen", "delete brush", "delete pen"}},
        {GLVIEW_MARKER_TEXT, 0, {"font", "style 255", "text 100,50 P1", "style 1"}},
        {9, 5, {}},
    };
    for (const Case& k : cases) {
        tagGLVIEW_MARKER m;
        m.kind = k.kind;
        m.size = k.size;
        // The cross and the square take their pen colour from the text style too, which is why 255
        // appears in their "pen" entries.
        m.style.textColor = 255;
        std::snprintf(m.text, sizeof m.text, "P1");
        CGLViewVertex v;
        v.SetMarker(&m);
        RecordingDrawer d;
        v.DrawMarker(&d, &d, tagTMATRIX(), nullptr);
        EXPECT_EQ(d.calls, k.calls) << k.kind;
    }
    CGLViewVertex none;
    RecordingDrawer d;
    none.DrawMarker(&d, &d, tagTMATRIX(), nullptr);
    EXPECT_TRUE(d.calls.empty());
    // A pen that cannot be made: nothing drawn.
    tagGLVIEW_MARKER m;
    m.kind = GLVIEW_MARKER_SQUARE;
    none.SetMarker(&m);
    d.failPen = 1;
    none.DrawMarker(&d, &d, tagTMATRIX(), nullptr);
    // The log stops after the failed creation: no brush is made, nothing is selected, and the pen
    // that never existed is not deleted.
    EXPECT_EQ(d.calls, std::vector<std::string>{"pen 1 0"});
}

namespace {

// A vertex array and a primitive over its vertices, positions given as
// model, world and projected positions at once.
struct Poly {
    TGLViewVertexArray<CGLViewVertex> vertices;
    CGLViewIndex prim;
    explicit Poly(std::vector<V3> pts) {
        // The array is sized before any pointer is taken, because the primitive stores pointers to
        // these vertices. Resizing the array afterwards could leave the primitive with stale ones.
        vertices.SetSize(int(pts.size()));
        for (int i = 0; i < int(pts.size()); ++i) {
            // Filling all three positions by hand skips the transform and projection steps. Only
            // pane 0 is filled, so the tests built on this struct ask for pane 0.
            vertices.SetPosition(i, pts[i]);
            *vertices.GetAt(i)->GetWorld() = pts[i];
            *vertices.GetAt(i)->GetNdc(0) = pts[i];
            prim.Add(vertices.GetAt(i));
        }
    }
};

}  // namespace

TEST(Primitive, NormalsFaceTheCounterClockwiseSide) {
    struct Case {
        std::vector<V3> pts;
        int result;
        V3 normal;
    };
    // The direction is the cross product of the edges, scaled to length 1: edges along +x and then
    // +y give +z, and the reverse order gives -z. A result of 1 means only that there were enough
    // vertices; collinear ones also return 1, with a zero vector, so callers must handle that.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 1, {0, 0, 1}},
        {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, 1, {0, 0, -1}},
        {{{0, 0, 0}, {0, 2, 0}, {0, 2, 2}, {0, 0, 2}}, 1, {1, 0, 0}},
        // Above four: the first four decide (the fifth would turn it over).
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, -50}}, 1, {0, 0, 1}},
        {{{0, 0, 0}, {1, 0, 0}}, 0, {7, 7, 7}},             // too few: untouched
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1, {0, 0, 0}},  // collinear: no direction
    };
    for (const Case& k : cases) {
        Poly p(k.pts);
        for (int kind = 0; kind < 3; ++kind) {
            // The sevens make an untouched output visible, since no computed unit normal could
            // contain them.
            V3 n(7, 7, 7);
            const int r = kind == 0   ? p.prim.ComputeModelNormal(n)
                          : kind == 1 ? p.prim.ComputeWorldNormal(n)
                                      : p.prim.ComputeNdcNormal(n, 0);
            EXPECT_EQ(r, k.result);
            EXPECT_NEAR(n.x, k.normal.x, 1e-6);
            EXPECT_NEAR(n.y, k.normal.y, 1e-6);
            EXPECT_NEAR(n.z, k.normal.z, 1e-6);
        }
    }
    Poly p({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    V3 n;
    p.prim.ComputeWorldNormal(n);
    EXPECT_EQ(p.prim.GetNormal()->z, 1.0f);  // the world normal is kept
}

TEST(Primitive, ScanRingStartsAtTheTopVertex) {
    struct Case {
        std::vector<V3> pts;
        std::vector<int> ring;
    };
    // The start is the vertex with the largest projected y. The others follow in their stored
    // order and the start is repeated to close the ring, so n vertices give n + 1 entries. In the
    // first row vertex 1 has y = 2, giving 1, 2, 0, 1.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {1, 2, 0, 1}},
        {{{0, 1, 0}, {1, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {0, 1, 2, 3, 0}},  // ties: the first
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 3, 0}}, {3, 0, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        Poly p(k.pts);
        p.prim.BuildScanRing(0);
        p.prim.BuildScanRing(0);  // built again: emptied first
        const auto* ring = p.prim.GetScanRing();
        ASSERT_NE(ring, nullptr);
        ASSERT_EQ(ring->GetCount(), int(k.ring.size()));
        for (int i = 0; i < ring->GetCount(); ++i)
            EXPECT_EQ(ring->GetAt(i), p.vertices.GetAt(k.ring[i])) << i;
    }
}

TEST(Primitive, BoundsAndPrepare) {
    Poly p({{0, 2, -0.5f}, {1, -1, 0.25f}, {-3, 0, 0}});
    // Bounds do not exist until they are computed, so a null pointer here is the normal state of a
    // fresh primitive.
    EXPECT_EQ(p.prim.GetNdcMin(), nullptr);
    // One call fills the bounds, the scan ring and the normal. Each limit is taken per axis, so
    // the minimum mixes vertices: x comes from the third one and z from the first.
    p.prim.PrepareScan(0);
    ASSERT_NE(p.prim.GetBounds(), nullptr);
    EXPECT_EQ(p.prim.GetBounds()->valid, 1);
    EXPECT_EQ(p.prim.GetNdcMin()->x, -3.0f);
    EXPECT_EQ(p.prim.GetNdcMin()->z, -0.5f);
    EXPECT_EQ(p.prim.GetNdcMax()->y, 2.0f);
    EXPECT_NE(p.prim.GetScanRing(), nullptr);
    // In x-y the first two edges are (1, -3) and (-3, -2), whose cross product is 1 * -2 - (-3 *
    // -3) = -11, so z cannot be zero.
    EXPECT_NE(p.prim.GetNormal()->z, 0.0f);
}

TEST(Primitive, ShadeFromLightsClampedAndCulled) {
    Poly p({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});  // normal +Z
    V3 n;
    // ComputeShade takes no normal as an argument. This call is made for the normal it stores in
    // the primitive, and n itself is not used again.
    p.prim.ComputeWorldNormal(n);
    tagGLVIEW_MATERIAL mat;
    mat.diffuse[0] = 1.0f;
    mat.diffuse[1] = 0.5f;
    mat.diffuse[2] = 0.0f;
    mat.specular[0] = mat.specular[1] = mat.specular[2] = 0.0f;
    tagGLVIEW_LIGHT light;
    light.enabled = 1;
    light.direction[2] = -1.0f;  // shining down onto the face
    light.diffuse[0] = light.diffuse[1] = light.diffuse[2] = 0.8f;
    light.ambient[0] = light.ambient[1] = light.ambient[2] = 0.1f;
    tagGLVIEW_LIGHT off = light;
    off.enabled = 0;
    tagGLVIEW_LIGHT_INFO lights;
    lights.lights = {light, off};
    const V3 lookingDown(0, 0, -1);  // the view direction onto a face turned up
    // 255 (0.1 + 0.8 d) rounded: 229.5 -> 230, 127.5 -> 128, 25.5 -> 26.
    struct Case {
        int lightsOn, style;
        COLORREF expected;
    };
    // Red is in the lowest byte. The ambient share does not pass through the diffuse colour: blue
    // has diffuse 0 and still gets 26. Each light is rounded before it is added, so two lights
    // give blue 26 + 26 = 52, not the 51 of a late rounding, while green reaches 128 + 128 = 256
    // and is held at 255.
    const Case cases[] = {
        {1, 3, 230u | (128u << 8) | (26u << 16)},
        {2, 3, 255u | (255u << 8) | (52u << 16)},  // two lights, each channel clamped
        {1, 4, 230u | (128u << 8) | (26u << 16)},  // facing the viewer: not culled
    };
    for (const Case& k : cases) {
        tagGLVIEW_LIGHT_INFO l;
        for (int i = 0; i < k.lightsOn; ++i)
            l.lights.push_back(light);
        // A disabled light closes each list. If it were counted, the one-light rows would come out
        // like the two-light row.
        l.lights.push_back(off);
        EXPECT_EQ(p.prim.ComputeShade(lookingDown, &mat, &l, k.style), k.expected);
        EXPECT_EQ(p.prim.GetShade(), k.expected);
    }
    // Seen from below in the culling style: culled; other styles still lit.
    EXPECT_EQ(p.prim.ComputeShade(V3(0, 0, 1), &mat, &lights, 4), GLVIEW_SHADE_CULLED);
    // The culled mark is stored like an ordinary shade, so code that reads GetShade must test for
    // it before using the value as a colour.
    EXPECT_EQ(p.prim.GetShade(), GLVIEW_SHADE_CULLED);
    EXPECT_NE(p.prim.ComputeShade(V3(0, 0, 1), &mat, &lights, 3), GLVIEW_SHADE_CULLED);

    // A specular highlight: the light straight down the view, reflection
    // term 2 (L.N)(N.V) - L.V = 2 - 1 = 1.
    tagGLVIEW_MATERIAL shiny = mat;
    // With diffuse and ambient at zero, only the specular term can reach the result, and only in
    // red.
    shiny.diffuse[0] = shiny.diffuse[1] = shiny.diffuse[2] = 0.0f;
    shiny.specular[0] = 1.0f;
    tagGLVIEW_LIGHT spot = light;
    spot.ambient[0] = spot.ambient[1] = spot.ambient[2] = 0.0f;
    spot.specular[0] = 0.5f;
    tagGLVIEW_LIGHT_INFO one;
    one.lights = {spot};
    EXPECT_EQ(p.prim.ComputeShade(lookingDown, &shiny, &one, 3), 128u);       // 127.5 rounded
    // With the view tilted, N.V and L.V are both 0.8, so the reflection term is 2 * 0.8 - 0.8 =
    // 0.8. Raised to the 50th power it is about 0.00001, which rounds to black.
    EXPECT_EQ(p.prim.ComputeShade(V3(0, 0.6f, -0.8f), &shiny, &one, 3), 0u);  // 0.8^50: nothing
}

TEST(Primitive, ContainsPointAndDepthOrder) {
    Poly a({{0, 0, 0.5f}, {2, 0, 0.5f}, {2, 2, 0.5f}, {0, 2, 0.5f}});
    float depth = 0;
    // Only x and y of the point count. The depth written back is that of the polygon at that
    // place, 0.5, not the z of 0 passed in.
    EXPECT_EQ(a.prim.ContainsPoint(V3(1, 1, 0), &depth, 0), 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    // A hit on a corner returns a different non-zero code from a hit inside, so callers must not
    // compare with 1 to detect a hit.
    EXPECT_EQ(a.prim.ContainsPoint(V3(2, 2, 0), &depth, 0), 7);
    EXPECT_EQ(a.prim.ContainsPoint(V3(3, 1, 0), &depth, 0), 0);

    struct Case {
        const char* what;
        std::vector<V3> a, b;
        int expected;
    };
    // Smaller z is nearer. The first two rows are settled by depth ranges that do not overlap; the
    // others overlap in depth, so the x-y geometry has to decide. In the "boxes apart" rows the
    // plane of A is z - y = 0: B gives 0.2 at all three vertices, then 0.3 - 1 = -0.7 at the moved
    // one, which splits B and yields 0.
    const Case cases[] = {
        {"B wholly in front",
         {{0, 0, 0.5f}, {2, 0, 0.5f}, {0, 2, 0.5f}},
         {{0, 0, 0.1f}, {2, 0, 0.1f}, {0, 2, 0.1f}},
         1},
        {"B wholly behind",
         {{0, 0, 0.1f}, {2, 0, 0.1f}, {0, 2, 0.1f}},
         {{0, 0, 0.5f}, {2, 0, 0.5f}, {0, 2, 0.5f}},
         -1},
        // Depth ranges overlap: a corner of A lies inside B, behind B's plane.
        {"corner of A behind B",
         {{0.5f, 0.5f, 0.6f}, {5, 0.5f, 0.0f}, {0.5f, 5, 0.0f}},
         {{0, 0, 0.3f}, {2, 0, 0.3f}, {2, 2, 0.3f}, {0, 2, 0.3f}},
         1},
        {"corner of A before B",
         {{0.5f, 0.5f, 0.1f}, {5, 0.5f, 0.6f}, {0.5f, 5, 0.6f}},
         {{0, 0, 0.3f}, {2, 0, 0.3f}, {2, 2, 0.3f}, {0, 2, 0.3f}},
         -1},
        // x-y boxes apart: the plane of A alone decides. A's normal is
        // (0, -1, 1) / sqrt 2; B lies wholly on its positive side, then
        // (one corner moved) on both sides.
        {"boxes apart",
         {{0, 0, 0.0f}, {1, 0, 0.0f}, {0, 1, 1.0f}},
         {{5, 0, 0.2f}, {6, 0, 0.2f}, {5, 0.1f, 0.3f}},
         1},
        {"boxes apart, B across A's plane",
         {{0, 0, 0.0f}, {1, 0, 0.0f}, {0, 1, 1.0f}},
         {{5, 0, 0.2f}, {6, 0, 0.2f}, {5, 1, 0.3f}},
         0},
        // A seen edge-on (collinear projected vertices): no plane, no order.
        {"A edge-on",
         {{0, 0, 0.2f}, {1, 1, 0.3f}, {2, 2, 0.4f}},
         {{5, 0, 0.25f}, {6, 0, 0.25f}, {5, 1, 0.35f}},
         0},
    };
    for (const Case& k : cases) {
        Poly pa(k.a), pb(k.b);
        // Neither primitive is prepared first, so CompareDepth has to work without an earlier
        // PrepareScan.
        EXPECT_EQ(pa.prim.CompareDepth(&pb.prim, 0), k.expected) << k.what;
    }
}

TEST(Primitive, CrossingEdgesDecideWhenNoCornerIsInside) {
    // Two thin strips crossing like a plus sign, no corner of either inside
    // the other: the horizontal one (A) lies deeper where they cross.
    Poly a({{-2, -0.1f, 0.6f}, {2, -0.1f, 0.6f}, {2, 0.1f, 0.6f}, {-2, 0.1f, 0.6f}});
    // The depth of B climbs from 0.55 to 0.65, a range that includes the 0.6 of A, so the ranges
    // alone cannot decide. At A's lower edge, y = -0.1, B is at 0.55 + 0.1 * 1.9 / 4 = 0.5975,
    // just nearer than A. At the upper edge it is 0.6025, so the expected sign belongs to the
    // lower crossing.
    Poly b({{-0.1f, -2, 0.55f}, {0.1f, -2, 0.55f}, {0.1f, 2, 0.65f}, {-0.1f, 2, 0.65f}});
    EXPECT_EQ(a.prim.CompareDepth(&b.prim, 0), 1);
    // Swapping the two primitives must flip the sign, or a sort using this comparison would
    // contradict itself.
    EXPECT_EQ(b.prim.CompareDepth(&a.prim, 0), -1);
}

TEST(PrimitiveArrays, SizingShadingAndPointerList) {
    CGLViewIndexArray prims;
    prims.SetSize(3);
    EXPECT_EQ(prims.GetCount(), 3);
    EXPECT_EQ(prims.GetAt(2)->GetCount(), 0);
    prims.SetShadeAll(0x123456);
    prims.SetAlphaAll(0.25f);
    EXPECT_EQ(prims.GetAt(1)->GetShade(), 0x123456u);
    EXPECT_EQ(prims.GetAt(2)->GetAlpha(), 0.25f);

    CGLViewIndexPtrArray list;
    list.Add(prims.GetAt(0));
    list.Add(prims.GetAt(1));
    // The list holds bare pointers and accepts the same one twice, which sets up the removal
    // below.
    list.Add(prims.GetAt(0));
    CGLViewIndex stranger;
    EXPECT_EQ(list.Remove(&stranger), -1);
    EXPECT_EQ(list.GetCount(), 3);
    // Remove returns the index it took out, or -1 when the pointer is not in the list. One
    // occurrence goes per call, so p0, p1, p0 becomes p1, p0.
    EXPECT_EQ(list.Remove(prims.GetAt(0)), 0);  // the first occurrence
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(1), prims.GetAt(0));

    CGLViewIndex p;
    CGLViewVertex v[6];
    for (CGLViewVertex& x : v)
        p.Add(&x);
    // Shrinking and growing again must not bring the old pointers back: slots 2 to 5 come back
    // empty, so code that grows a primitive has to fill them before use.
    p.SetCount(2);
    p.SetCount(6);  // slots past the old count come back null
    EXPECT_EQ(p.GetAt(1), &v[1]);
    EXPECT_EQ(p.GetAt(2), nullptr);
    EXPECT_EQ(p.GetAt(5), nullptr);
}
