// Vertex buffers and the scene that holds them.

#include <gtest/gtest.h>

#include <memory>

#include "view/3DTransform.h"
#include "view/GLViewVertexBuffer.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "TopView.h"

using V3 = tagTVECTOR<float>;

namespace {

// A buffer of the given type with vertices at (i, 2i, -i).
IGLViewVertexBuffer* MakeBuffer(CGLViewVertexBufferCtrl& scene, int type, int vertices, int primitives = 0) {
    // A created buffer is not yet part of the scene and belongs to the caller until AddBuffer
    // takes it over.
    IGLViewVertexBuffer* b = scene.CreateBuffer(type, vertices, primitives);
    for (int i = 0; i < vertices; ++i)
        b->SetVertex(i, float(i), float(2 * i), float(-i), 0);
    return b;
}

}  // namespace

TEST(VertexBuffer, DefaultsAndInit) {
    CGLViewVertexBuffer fresh;
    EXPECT_EQ(fresh.GetType(), GLVIEW_TYPE_POLYGONS);
    EXPECT_EQ(fresh.GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);
    EXPECT_NE(fresh.IsHighlighted(), 0);  // a new buffer starts highlighted
    EXPECT_NE(fresh.IsEnabled(), 0);
    EXPECT_NE(fresh.IsVisible(), 0);
    EXPECT_EQ(fresh.HasVertexMarkers(), 0);
    EXPECT_EQ(fresh.GetDepthTest(), 0);
    EXPECT_EQ(fresh.GetVertexArray(), nullptr);
    int width = 0, point = 0;
    fresh.GetLineStyle(&width, &point);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(point, 3);
    const tagGLVIEW_MATERIAL& m = *fresh.GetMaterialData();
    EXPECT_EQ(m.color[3], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[1], 128.0f / 255.0f);
    EXPECT_EQ(m.diffuse[2], 1.0f);
    EXPECT_EQ(m.specular[0], 0.8f);
    EXPECT_EQ(m.shininess, 50.0f);

    struct Case {
        int type, depthTest;
    };
    // Of the seven types just 3 and 5, polygons and shapes, come out of Init with the depth test
    // on.
    const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}};
    for (const Case& k : cases) {
        CGLViewVertexBuffer b;
        // Values other than the defaults are set first, to tell what Init resets from what it
        // keeps: the line style 4 and 9 returns to 1 and 3.
        b.SetHighlighted(0);
        b.SetLineStyle(4, 9);
        b.SetDisplayList(12);
        b.Init(k.type, 5, 2);
        EXPECT_EQ(b.GetType(), k.type);
        EXPECT_EQ(b.GetDepthTest(), k.depthTest) << k.type;
        EXPECT_EQ(b.GetVertexArray()->GetCount(), 5);
        EXPECT_EQ(b.GetIndexArray()->GetCount(), 2);
        b.GetLineStyle(&width, &point);
        EXPECT_EQ(width, 1);
        EXPECT_EQ(point, 3);
        EXPECT_EQ(b.IsHighlighted(), 0);  // flags and display list stay
        EXPECT_EQ(b.GetDisplayList(), 12);
    }
}

TEST(VertexBuffer, DefaultPrimitivesByType) {
    struct Case {
        int type, vertices, primitives, firstCount;
    };
    // AddBuffer gives a buffer without primitives a default set. Lines pair their vertices, so 5
    // vertices make 5 / 2 = 2 segments of two; a polyline becomes one primitive through its
    // vertices, or none when it has no vertex; points, polygons and shapes get none.
    const Case cases[] = {
        {GLVIEW_TYPE_POINTS, 5, 0, 0},        {GLVIEW_TYPE_LINES, 5, 2, 2},
        {GLVIEW_TYPE_LINES_ALT, 4, 2, 2},     {GLVIEW_TYPE_POLYLINES, 5, 1, 5},
        {GLVIEW_TYPE_POLYLINES_ALT, 3, 1, 3}, {GLVIEW_TYPE_POLYGONS, 5, 0, 0},
        {GLVIEW_TYPE_SHAPE, 5, 0, 0},         {GLVIEW_TYPE_POLYLINES, 0, 0, 0},
    };
    for (const Case& k : cases) {
        CGLViewVertexBufferCtrl scene;
        IGLViewVertexBuffer* b = MakeBuffer(scene, k.type, k.vertices);
        scene.AddBuffer(b, nullptr);
        // ASSERT stops here on a wrong count, since the GetAt calls below rely on it. The
        // primitive list and the index array must hold the same objects, not equal copies.
        ASSERT_EQ(b->GetIndexArray()->GetCount(), k.primitives) << k.type;
        const auto* list = static_cast<CGLViewVertexBuffer*>(b)->GetPrimitiveList();
        ASSERT_EQ(list->GetCount(), k.primitives);
        if (k.primitives > 0) {
            EXPECT_EQ(list->GetAt(0), b->GetIndexArray()->GetAt(0));
            EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetCount(), k.firstCount);
        }
        for (int i = 0; i < k.vertices; ++i)
            EXPECT_EQ(b->GetVertexArray()->GetAt(i)->GetIndex(), i);
    }
    // Five line vertices: segments (0, 1) and (2, 3); the fifth in none.
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* lines = MakeBuffer(scene, GLVIEW_TYPE_LINES, 5);
    scene.AddBuffer(lines, nullptr);
    // Pointers are compared: a primitive refers to the buffer's own vertices, so a later change of
    // a vertex reaches it.
    EXPECT_EQ(lines->GetIndexArray()->GetAt(1)->GetAt(0), lines->GetVertexArray()->GetAt(2));
    EXPECT_EQ(lines->GetIndexArray()->GetAt(1)->GetAt(1), lines->GetVertexArray()->GetAt(3));
}

TEST(VertexBuffer, AddingABufferWithPrimitivesKeepsThem) {
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POLYGONS, 4, 1);
    b->SetVertex(0, 0, 0, 0, 0);
    b->SetVertex(1, 1, 0, 0, 0);
    b->SetVertex(2, 1, 1, 0, 0);
    b->SetVertex(3, 0, 1, 0, 0);
    const int quad[4] = {0, 1, 2, 3};
    // The arguments are the slot, the vertex indexes, their number, the closed flag and the value.
    // A buffer that has primitives when added gets no default set.
    ASSERT_NE(b->SetPrimitive(0, quad, 4, 1, 0), nullptr);
    scene.AddBuffer(b, nullptr);
    ASSERT_EQ(b->GetIndexArray()->GetCount(), 1);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetCount(), 4);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->IsClosed(), 1);
    EXPECT_EQ(b->GetVertexArray()->GetAt(3)->GetIndex(), 3);
    // The corners run counter-clockwise seen from +z, so the normal points along +z: (1, 0, 0) x
    // (0, 1, 0) = (0, 0, 1).
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetNormal()->z, 1.0f);  // model normal of a type 3 buffer
    EXPECT_EQ(b->GetVertexArray()->GetAt(2)->GetOwner(), b);

    // The same for type 5: no normals there.
    IGLViewVertexBuffer* shape = scene.CreateBuffer(GLVIEW_TYPE_SHAPE, 3, 1);
    shape->SetVertex(1, 1, 0, 0, 0);
    shape->SetVertex(2, 0, 1, 0, 0);
    shape->SetPrimitive(0, quad, 3, 1, 0);
    scene.AddBuffer(shape, nullptr);
    EXPECT_EQ(shape->GetIndexArray()->GetAt(0)->GetNormal()->z, 0.0f);
}

TEST(VertexBuffer, IndexesOutsideTheArraysAreRefused) {
    CGLViewVertexBufferCtrl scene;
    // This buffer is never added to the scene, so the test has to delete it.
    std::unique_ptr<IGLViewVertexBuffer> b(scene.CreateBuffer(GLVIEW_TYPE_POLYGONS, 3, 1));
    EXPECT_EQ(b->SetVertex(3, 1, 1, 1, 0), nullptr);
    EXPECT_EQ(b->SetVertex(-1, 1, 1, 1, 0), nullptr);
    EXPECT_NE(b->SetVertex(2, 1, 1, 1, 5), nullptr);
    EXPECT_EQ(b->GetVertexArray()->GetAt(2)->GetValue(), 5);
    tagGLVIEW_MARKER m;
    m.kind = GLVIEW_MARKER_CROSS;
    EXPECT_EQ(b->SetVertexMarker(3, &m), nullptr);
    ASSERT_NE(b->SetVertexMarker(1, &m), nullptr);
    EXPECT_EQ(b->GetVertexArray()->GetAt(1)->GetMarker()->kind, GLVIEW_MARKER_CROSS);

    const int good[3] = {0, 1, 2}, bad[3] = {0, 3, 1}, negative[3] = {0, -1, 1};
    EXPECT_EQ(b->SetPrimitive(1, good, 3, 1, 0), nullptr);  // no primitive 1
    EXPECT_EQ(b->SetPrimitive(0, bad, 3, 1, 0), nullptr);
    EXPECT_EQ(b->SetPrimitive(0, negative, 3, 1, 0), nullptr);
    // The bad lists begin with a valid 0, yet the primitive stays empty: a refused list stores no
    // part of itself.
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetCount(), 0);  // unchanged
    EXPECT_NE(b->SetPrimitive(0, good, 3, 1, 7), nullptr);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetValue(), 7);
    EXPECT_EQ(scene.CreateBuffer(GLVIEW_TYPE_LINES, -1, 0), nullptr);
}

TEST(VertexBuffer, ColourAndMaterial) {
    CGLViewVertexBuffer b;
    // A copy is needed, as GetMaterialData points into the buffer and would show the new colour.
    const tagGLVIEW_MATERIAL before = *b.GetMaterialData();
    // Red is the low byte: 0x00FF8040 splits into red 0x40 = 64, green 0x80 = 128 and blue 0xFF =
    // 255. GetColor has to bring back the same bytes from the floats.
    b.SetColor(0x00FF8040, 0.5f);
    const tagGLVIEW_MATERIAL& m = *b.GetMaterialData();
    EXPECT_FLOAT_EQ(m.color[0], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.color[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m.color[2], 1.0f);
    EXPECT_EQ(m.color[3], 0.5f);
    for (int i = 0; i < 4; ++i)  // lit polygons keep their diffuse colour
        EXPECT_EQ(m.diffuse[i], before.diffuse[i]);
    COLORREF c = 0;
    float alpha = 0;
    b.GetColor(&c, &alpha);
    EXPECT_EQ(c, 0x00FF8040u);
    EXPECT_EQ(alpha, 0.5f);
}

TEST(VertexBuffer, MatrixAndInverse) {
    CGLViewVertexBuffer b;
    b.Init(GLVIEW_TYPE_POINTS, 1, 0);
    b.SetVertex(0, 1, 2, 3, 0);
    tagTMATRIX singular;
    // Element 12 is the move along x. A matrix without an inverse is still stored; the inverse
    // alone keeps its old value.
    singular.m[0] = 0.0f;  // first column zero: no inverse
    singular.m[12] = 5.0f;
    b.SetMatrix(singular);
    EXPECT_EQ(b.IsMatrixChanged(), 1);
    const tagTMATRIX identity;
    for (int i = 0; i < 16; ++i)  // a fresh buffer keeps the identity as inverse
        EXPECT_EQ(b.GetInverseMatrixData()->m[i], identity.m[i]);

    tagTMATRIX move;
    move.m[12] = 10.0f;
    move.m[5] = 2.0f;
    b.SetMatrix(move);
    EXPECT_EQ(b.GetInverseMatrixData()->m[12], -10.0f);
    EXPECT_EQ(b.GetInverseMatrixData()->m[5], 0.5f);
    // From here the matrix and the inverse do not belong together, so code that uses the inverse
    // can't assume it matches the current matrix.
    b.SetMatrix(singular);
    EXPECT_EQ(b.GetInverseMatrixData()->m[12], -10.0f);  // the previous inverse stays
    EXPECT_EQ(b.GetMatrixData()->m[12], 5.0f);
}

TEST(VertexBuffer, ApplyAndProjectFollowTheFlags) {
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* b = MakeBuffer(scene, GLVIEW_TYPE_POINTS, 2);
    scene.AddBuffer(b, nullptr);
    tagTMATRIX move;
    move.m[12] = 1.0f;
    b->SetMatrix(move);

    // Disabled: neither transformed nor projected; the flag stays for later.
    b->SetEnabled(0);
    EXPECT_EQ(scene.ApplyMatrices(), 0);
    EXPECT_EQ(b->IsMatrixChanged(), 1);
    // Vertex 1 has model x 1; its world position still holds the initial 0 because applying was
    // skipped. Once enabled it becomes 1 + 1 = 2.
    EXPECT_EQ(b->GetVertexArray()->GetAt(1)->GetWorld()->x, 0.0f);
    b->SetEnabled(1);
    EXPECT_EQ(scene.ApplyMatrices(), 1);
    EXPECT_EQ(b->IsMatrixChanged(), 0);
    EXPECT_EQ(b->GetVertexArray()->GetAt(1)->GetWorld()->x, 2.0f);
    EXPECT_EQ(scene.ApplyMatrices(), 0);  // nothing changed since

    C3DSoftTransform t = TopView(10);
    CGLViewVertex* v = b->GetVertexArray()->GetAt(1);
    struct Case {
        bool viewChanged, viewportChanged;
        int force;
        bool ndc, pixel;
    };
    // A changed view moves both the normalised and the pixel position. A changed viewport alone
    // touches the pixels, since normalised positions do not depend on its size. force recomputes
    // both with no change flagged.
    const Case cases[] = {
        {false, false, 0, false, false},
        {true, false, 0, true, true},
        {false, true, 0, false, true},
        {false, false, 1, true, true},
    };
    // The marks 9 and -1 are values this projection does not give, so a mark that is gone shows a
    // recomputed position.
    for (const Case& k : cases) {
        *v->GetNdc(0) = V3(9, 9, 9);
        *v->GetScreenPoint(0) = POINT{-1, -1};
        t.ClearChanged();
        if (k.viewChanged)
            t.RebuildMatrices();
        if (k.viewportChanged) {
            // Setting another size and then the old one flags a change while the final mapping
            // stays at 100 x 100 pixels.
            t.SetViewportRect(RECT{0, 0, 10, 10});
            t.SetViewportRect(RECT{0, 0, 99, 99});
        }
        scene.ProjectAll(&t, 0, k.force);
        EXPECT_EQ(v->GetNdc(0)->x != 9.0f, k.ndc);
        EXPECT_EQ(v->GetScreenPoint(0)->x != -1, k.pixel);
    }
    EXPECT_FLOAT_EQ(v->GetNdc(0)->x, 0.2f);  // world x 2 in a window of +-10
    EXPECT_EQ(v->GetScreenPoint(0)->x, 60);
}

TEST(VertexBuffer, BoundsFirstFlagVisibilityAndTies) {
    CGLViewVertexBufferCtrl scene;
    // Vertices with two equal least x: the earlier is reported.
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POINTS, 4, 0);
    b->SetVertex(0, 1, 0, 0, 0);
    b->SetVertex(1, -2, 3, 0, 0);
    b->SetVertex(2, -2, -4, 0, 0);
    b->SetVertex(3, 5, 3, 1, 0);
    scene.AddBuffer(b, nullptr);
    C3DSoftTransform t = TopView(10);

    V3 min(100, 100, 100), max(-100, -100, -100), lx, gx, ly, gy;
    // The last argument 1 starts the bounds afresh. min and max are normalised, -2 / 10 = -0.2,
    // while the four vectors return the positions, before projection, of the vertices that reach
    // the least and greatest x and y.
    ASSERT_EQ(b->GetProjectedBounds(&t, 0, min, max, &lx, &gx, &ly, &gy, 1), 1);
    EXPECT_FLOAT_EQ(min.x, -0.2f);
    EXPECT_FLOAT_EQ(max.y, 0.3f);
    EXPECT_EQ(lx.y, 3.0f);  // vertex 1, not its tie vertex 2
    EXPECT_EQ(gx.x, 5.0f);
    EXPECT_EQ(ly.y, -4.0f);
    EXPECT_EQ(gy.x, -2.0f);  // vertex 1 reaches y 3 before vertex 3
    ASSERT_EQ(b->GetProjectedBounds(&t, 0, min, max, nullptr, nullptr, nullptr, nullptr, 0), 1);

    // First clear: the outputs are extended, not restarted.
    min = V3(-50, 0, 0);
    max = V3(0, 0, 0);
    // -50 already lies below the least x of -2 and stays, while max x grows from 0 to 5. With 1 as
    // the last argument the -50 is dropped.
    ASSERT_EQ(b->GetModelBounds(min, max, 0), 1);
    EXPECT_EQ(min.x, -50.0f);
    EXPECT_EQ(max.x, 5.0f);
    ASSERT_EQ(b->GetModelBounds(min, max, 1), 1);
    EXPECT_EQ(min.x, -2.0f);
    EXPECT_EQ(min.y, -4.0f);
    EXPECT_EQ(max.z, 1.0f);

    POINT pmin, pmax;
    ASSERT_EQ(scene.GetScreenBounds(&t, 0, pmin, pmax), 1);
    // x -2 gives 50 - 10 = 40 and x 5 gives 50 + 25 = 75.
    EXPECT_EQ(pmin.x, 40);
    EXPECT_EQ(pmax.x, 75);

    // A second buffer far off, moved by its matrix: the world bounds see it.
    IGLViewVertexBuffer* far = MakeBuffer(scene, GLVIEW_TYPE_POINTS, 1);
    tagTMATRIX move;
    move.m[14] = -30.0f;
    far->SetMatrix(move);
    scene.AddBuffer(far, nullptr);
    // The bounds include the matrix though the test makes no ApplyMatrices call.
    ASSERT_EQ(scene.GetBounds(min, max), 1);
    EXPECT_EQ(min.z, -30.0f);
    ASSERT_EQ(scene.GetViewBounds(&t, min, max), 1);
    EXPECT_EQ(min.z, -80.0f);  // eye at z 50 looking down

    // Invisible: projected still, but not bounded.
    far->SetVisible(0);
    *far->GetVertexArray()->GetAt(0)->GetNdc(0) = V3(7, 7, 7);
    scene.ProjectAll(&t, 0, 1);
    EXPECT_NE(far->GetVertexArray()->GetAt(0)->GetNdc(0)->x, 7.0f);
    ASSERT_EQ(scene.GetBounds(min, max), 1);
    EXPECT_EQ(min.z, 0.0f);

    // Nothing enabled and visible: 0 and the outputs untouched.
    b->SetEnabled(0);
    min = V3(42, 42, 42);
    // One buffer is disabled and the other invisible, so neither counts. A caller has to test the
    // result before using the bounds.
    EXPECT_EQ(scene.GetModelBounds(min, max), 0);
    EXPECT_EQ(min.x, 42.0f);
}

TEST(VertexBufferCtrl, AddAtSlotDeleteAndMultiPane) {
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* a = MakeBuffer(scene, GLVIEW_TYPE_POINTS, 1);
    IGLViewVertexBuffer* b = MakeBuffer(scene, GLVIEW_TYPE_POINTS, 1);
    IGLViewVertexBuffer* c = MakeBuffer(scene, GLVIEW_TYPE_POINTS, 1);
    scene.AddBuffer(a, nullptr);
    scene.AddBuffer(b, nullptr);
    // The second argument is the slot to insert before; null appends.
    scene.AddBuffer(c, scene.Begin());  // in front
    ASSERT_EQ(scene.GetCount(), 3);
    EXPECT_EQ(scene.Begin()[0], c);
    EXPECT_EQ(scene.Begin()[1], a);
    EXPECT_EQ(scene.End() - scene.Begin(), 3);

    // A buffer that isn't in the scene is left alone; this one lives on the stack and must not be
    // deleted.
    CGLViewVertexBuffer stranger;
    scene.DeleteBuffer(&stranger);
    EXPECT_EQ(scene.GetCount(), 3);
    // Do not use a after this call. The others close up, leaving c and b in order. Null, further
    // down, empties the whole scene.
    scene.DeleteBuffer(a);
    EXPECT_EQ(scene.GetCount(), 2);
    EXPECT_EQ(scene.GetBuffers()[1], b);
    scene.DeleteBuffer(nullptr);
    EXPECT_EQ(scene.GetCount(), 0);

    CGLViewMultiVertexBufferCtrl panes;
    IGLViewVertexBuffer* m = panes.CreateBuffer(GLVIEW_TYPE_POINTS, 1, 0);
    EXPECT_EQ(m->GetVertexArray()->GetAt(0)->GetPaneCount(), GLVIEW_PANE_COUNT);
    panes.AddBuffer(m, nullptr);
}

TEST(VertexBufferCtrl, ShadeAllLitAndUnlit) {
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POLYGONS, 3, 1);
    b->SetVertex(1, 1, 0, 0, 0);
    b->SetVertex(2, 0, 1, 0, 0);
    const int tri[3] = {0, 1, 2};
    b->SetPrimitive(0, tri, 3, 1, 0);
    b->SetColor(0x00010203, 1.0f);
    tagGLVIEW_MATERIAL m;
    b->GetMaterial(m);
    // The diffuse alpha is made different from the colour's alpha of 1.0 to show which of them the
    // primitive takes. SetColor comes first, so the material read back already holds the colour.
    m.diffuse[3] = 0.75f;
    b->SetMaterial(m);
    scene.AddBuffer(b, nullptr);
    IGLViewVertexBuffer* off = scene.CreateBuffer(GLVIEW_TYPE_POLYGONS, 3, 1);
    off->SetPrimitive(0, tri, 3, 1, 0);
    off->SetEnabled(0);
    scene.AddBuffer(off, nullptr);

    // Unlit shading needs no lights, so null is passed; the shade is the buffer's plain colour.
    scene.GetList().ShadeAll(0, V3(0, 0, -1), nullptr, 3);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetShade(), 0x00010203u);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetAlpha(), 0.75f);
    EXPECT_EQ(off->GetIndexArray()->GetAt(0)->GetAlpha(), 0.0f);  // disabled: left alone

    tagGLVIEW_LIGHT_INFO lights;
    tagGLVIEW_LIGHT ambient;
    ambient.enabled = 1;
    ambient.ambient[0] = ambient.ambient[1] = ambient.ambient[2] = 0.2f;
    lights.lights = {ambient};
    // The ambient light alone gives 0.2 * 255 = 51 in each channel, and the colour 0x00010203 no
    // longer shows.
    scene.GetList().ShadeAll(1, V3(0, 0, -1), &lights, 3);
    EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetShade(), 51u | (51u << 8) | (51u << 16));
}
