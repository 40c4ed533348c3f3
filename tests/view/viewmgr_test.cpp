// Geometry into vertex buffers, and the generated scenes built on it.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPoint.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "support/TempDir.h"
#include "support/view/SceneGenerators.h"
#include "view/3DViewMgr.h"
#include "view/GLViewVertexBuffer.h"
#include "view/GLViewVertexBufferCtrl.h"

using V3 = tagTVECTOR<float>;

namespace {

// Each point's x is its own index: point 127 lies at (127, 63.5, 1). A test can therefore tell
// from a vertex alone which point it came from.
std::unique_ptr<CGeoPolyline> Polyline(int n) {
    auto p = std::make_unique<CGeoPolyline>();
    for (int i = 0; i < n; ++i)
        p->points.Add(CVector(i, 0.5 * i, 1));
    return p;
}

IGLViewVertexBuffer* Buffer(CGLViewVertexBufferCtrl& scene, int i) {
    return scene.Begin()[i];
}
int Vertices(IGLViewVertexBuffer* b) {
    return b->GetVertexArray()->GetCount();
}
int Primitives(IGLViewVertexBuffer* b) {
    return b->GetIndexArray()->GetCount();
}
V3 Pos(IGLViewVertexBuffer* b, int i) {
    return *b->GetVertexArray()->GetAt(i)->GetPosition();
}

}  // namespace

// The first buffer takes up to 128 points. Each later one repeats its predecessor's last point and
// adds up to 128 more, so it may hold 129 vertices; without the repeat the line would break
// between buffers.
TEST(ViewMgr, LongPolylinesShareTheirJoints) {
    struct Case {
        int points;
        std::vector<int> vertices;
    };
    // For 300 points the buffers cover points 0 to 127, 127 to 255 and 255 to 299, which is 128,
    // 129 and 45 vertices. A single point still makes a buffer.
    const Case cases[] = {{1, {1}}, {128, {128}}, {129, {128, 2}}, {256, {128, 129}}, {300, {128, 129, 45}}};
    for (const Case& k : cases) {
        CGeometry g;
        g.Add(Polyline(k.points).release());
        CGLViewVertexBufferCtrl scene;
        C3DViewMgr mgr;
        EXPECT_EQ(mgr.AddGeometry(&g, &scene), 1);
        // This has to stop the test on a mismatch, because the loop below indexes the expected
        // counts by buffer number.
        ASSERT_EQ(scene.GetCount(), int(k.vertices.size())) << k.points;
        EXPECT_EQ(mgr.GetFirstBuffer(), 0);
        EXPECT_EQ(mgr.GetBufferCount(), scene.GetCount());
        int next = 0;  // point index of the next buffer's first vertex
        for (int i = 0; i < scene.GetCount(); ++i) {
            IGLViewVertexBuffer* b = Buffer(scene, i);
            EXPECT_EQ(b->GetType(), GLVIEW_TYPE_POLYLINES);
            ASSERT_EQ(Vertices(b), k.vertices[i]);
            EXPECT_EQ(Pos(b, 0).x, float(next));  // starts on the previous buffer's last point
            ASSERT_EQ(Primitives(b), 1);          // one strip over all of them
            EXPECT_EQ(b->GetIndexArray()->GetAt(0)->GetCount(), k.vertices[i]);
            // The last vertex comes again in the next buffer, hence the minus one. With 300 points
            // next runs 0, 127, 255, 299 and ends on the last point's index.
            next += k.vertices[i] - 1;
        }
        EXPECT_EQ(next, k.points - 1);
    }
}

TEST(ViewMgr, PolylinePointsSnapToZeroAndTakeTheEntityColour) {
    CGeometry g;
    auto p = std::make_unique<CGeoPolyline>();
    p->points.Add(CVector(1e-6, 5, -1e-6));
    p->points.Add(CVector(0.5, 1e-4, 2));
    p->colour1 = 0x00336699;
    p->alpha = 0.25f;
    g.Add(p.release());
    CGLViewVertexBufferCtrl scene;
    // The manager is a temporary and gone after this statement; the checks read only what it left
    // in the scene.
    C3DViewMgr().AddGeometry(&g, &scene);
    ASSERT_EQ(scene.GetCount(), 1);
    IGLViewVertexBuffer* b = Buffer(scene, 0);
    EXPECT_EQ(Pos(b, 0).x, 0.0f);
    EXPECT_EQ(Pos(b, 0).y, 5.0f);
    EXPECT_EQ(Pos(b, 0).z, 0.0f);
    // Negative zero compares equal to 0.0f, so the check above would pass for it; only the sign
    // bit tells them apart.
    EXPECT_FALSE(std::signbit(Pos(b, 0).z));
    EXPECT_EQ(Pos(b, 1).y, 1e-4f);  // beyond the tolerance: kept
    COLORREF c = 0;
    float alpha = 0;
    b->GetColor(&c, &alpha);
    EXPECT_EQ(c, 0x00336699u);
    EXPECT_EQ(alpha, 0.25f);
    const tagGLVIEW_MATERIAL defaults;
    EXPECT_EQ(b->GetMaterialData()->diffuse[1], defaults.diffuse[1]);  // the rest as it was
}

// Faces go into buffers in mesh order, 512 at most in each. The table covers an exact fit (32 x 16
// = 512), one face too many (27 x 19 = 513) and a longer split (40 x 26 = 1040 = 512 + 512 + 16).
TEST(ViewMgr, MeshesOfUpTo512FacesMakeOneBuffer) {
    struct Case {
        int nx, ny;
        std::vector<int> faces;
    };
    const Case cases[] = {{32, 16, {512}}, {27, 19, {512, 1}}, {40, 26, {512, 512, 16}}};
    for (const Case& k : cases) {
        CGeometry g;
        auto mesh = MakeGridMesh(k.nx, k.ny, 1.0, false);
        const int meshVertices = mesh->vertices.GetSize();
        // A COLORREF keeps red in its low byte, so colour1 is red and colour2 green. The material
        // checks below expect colour1 in color and colour2 in diffuse, with the alpha in
        // diffuse[3] while color[3] stays 1.
        mesh->colour1 = 0x000000FF;
        mesh->colour2 = 0x0000FF00;
        mesh->alpha = 0.5f;
        g.Add(mesh.release());
        CGLViewVertexBufferCtrl scene;
        C3DViewMgr mgr;
        mgr.AddGeometry(&g, &scene);
        ASSERT_EQ(scene.GetCount(), int(k.faces.size()));
        // Runs on across the buffers, so the corner checks also show that the split neither skips,
        // repeats nor reorders faces.
        int face = 0;
        for (int i = 0; i < scene.GetCount(); ++i) {
            IGLViewVertexBuffer* b = Buffer(scene, i);
            EXPECT_EQ(b->GetType(), GLVIEW_TYPE_POLYGONS);
            ASSERT_EQ(Primitives(b), k.faces[i]);
            // Only the vertices its faces use, each once, and every one used.
            std::set<const CGLViewVertex*> used;
            for (int p = 0; p < Primitives(b); ++p, ++face) {
                const CGLViewIndex* prim = b->GetIndexArray()->GetAt(p);
                ASSERT_EQ(prim->GetCount(), 4);
                EXPECT_EQ(prim->IsClosed(), 1);
                // Grid cell `face`: its first corner is (face % nx, face / nx).
                const V3 corner = *prim->GetAt(0)->GetPosition();
                EXPECT_EQ(corner.x, float(face % k.nx));
                EXPECT_EQ(corner.y, float(face / k.nx));
                EXPECT_EQ(prim->GetNormal()->z, 1.0f);
                for (int v = 0; v < 4; ++v)
                    used.insert(prim->GetAt(v));
            }
            // A mesh that fits one buffer hands over its whole vertex list; a split one gives each
            // buffer just the vertices it refers to. The set holds vertex addresses, so a corner
            // shared by several faces counts once.
            if (k.faces.size() == 1)
                EXPECT_EQ(Vertices(b), meshVertices);  // all mesh vertices, in mesh order
            else
                EXPECT_EQ(Vertices(b), int(used.size()));
            const tagGLVIEW_MATERIAL& m = *b->GetMaterialData();
            EXPECT_EQ(m.color[0], 1.0f);
            EXPECT_EQ(m.color[3], 1.0f);
            EXPECT_EQ(m.diffuse[1], 1.0f);
            EXPECT_EQ(m.diffuse[0], 0.0f);
            EXPECT_EQ(m.diffuse[3], 0.5f);
        }
        EXPECT_EQ(face, k.nx * k.ny);
    }
    // The second buffer of 513 faces holds one face and its four vertices.
    CGeometry g;
    g.Add(MakeGridMesh(27, 19, 1.0, false).release());
    CGLViewVertexBufferCtrl scene;
    C3DViewMgr().AddGeometry(&g, &scene);
    EXPECT_EQ(Vertices(Buffer(scene, 1)), 4);
    EXPECT_EQ(Pos(Buffer(scene, 1), 0).x, 26.0f);  // cell 512 = (26, 18): its first corner first
    EXPECT_EQ(Pos(Buffer(scene, 1), 0).y, 18.0f);
    EXPECT_EQ(Pos(Buffer(scene, 1), 2).x, 27.0f);
    EXPECT_EQ(Pos(Buffer(scene, 1), 2).y, 19.0f);
}

TEST(ViewMgr, UndrawableFacesAndOtherEntitiesAddNothing) {
    CGeometry g;
    auto mesh = MakeGridMesh(1, 1, 1.0, false);
    mesh->faces.AddEmpty();                              // a face of no vertices
    mesh->faces.Append(CGeoIndexFace(2, 0, 1, 0, 0));   // a segment
    mesh->faces.Append(CGeoIndexFace(3, 0, 1, 99, 0));  // outside the vertices
    g.Add(mesh.release());
    // No face of this mesh is drawable, so it has to add no buffer at all rather than an empty
    // one.
    auto shortOnly = std::make_unique<CGeoPolyMesh>();
    shortOnly->vertices.Add(CVector(0, 0, 0));
    shortOnly->faces.Append(CGeoIndexFace(1, 0, 0, 0, 0));
    g.Add(shortOnly.release());
    g.Add(new CGeoPoint());
    g.Add(new CGeoLine(CVector(0, 0, 0), CVector(1, 0, 0)));
    CGLViewVertexBufferCtrl scene;
    C3DViewMgr().AddGeometry(&g, &scene);
    ASSERT_EQ(scene.GetCount(), 1);
    EXPECT_EQ(Primitives(Buffer(scene, 0)), 1);
}

// An entity with an approximation is drawn through it, and a polyline list draws its members one
// after another, each with its own split into buffers.
TEST(ViewMgr, ApproximationsAndPolylineLists) {
    CGeometry g;
    // A line whose approximation is a polyline of three points.
    auto line = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(2, 0, 0));
    ASSERT_EQ(line->PrepareApproximation(GEO_TYPE_POLYLINE), 1);
    auto* approx = static_cast<CGeoPolyline*>(line->GetApproximation());
    for (int i = 0; i < 3; ++i)
        approx->points.Add(CVector(i, 0, 0));
    g.Add(line.release());
    auto list = std::make_unique<CGeoPolyPolyline>();
    list->members.Add(Polyline(4).release());
    list->members.Add(Polyline(130).release());
    g.Add(list.release());

    CGLViewVertexBufferCtrl scene;
    // A buffer already in the scene makes the manager's first index differ from zero, so
    // GetFirstBuffer() is tested as an offset into the scene and GetBufferCount() as the manager's
    // own share.
    IGLViewVertexBuffer* before = scene.CreateBuffer(GLVIEW_TYPE_LINES, 2, 0);
    scene.AddBuffer(before, nullptr);
    C3DViewMgr mgr;
    mgr.AddGeometry(&g, &scene);
    EXPECT_EQ(mgr.GetFirstBuffer(), 1);
    ASSERT_EQ(mgr.GetBufferCount(), 5);  // 1 + 1 + (1 + 2)
    EXPECT_EQ(Vertices(Buffer(scene, 1)), 3);
    EXPECT_EQ(Vertices(Buffer(scene, 2)), 4);
    EXPECT_EQ(Vertices(Buffer(scene, 3)), 128);
    // Points 127, 128 and 129: the joint and the two left over from 130.
    EXPECT_EQ(Vertices(Buffer(scene, 4)), 3);
}

// Each mesh surrounds c, so a normal faces outwards when its dot product with the direction from c
// to the face's centre is positive. A normal pointing inwards would give a negative value.
TEST(SceneGenerators, MeshesFaceOutwards) {
    struct Case {
        const char* what;
        std::unique_ptr<CGeoPolyMesh> mesh;
        int faces;
    };
    const CVector c(1, 2, 3);
    Case cases[] = {
        {"cube", MakeCubeMesh(c, 4.0), 6},
        {"sphere", MakeUvSphereMesh(c, 2.0, 12, 6, false), 12 * 6},
        {"polyhedron", MakePolyhedron256(c, 2.0), 256},
    };
    for (Case& k : cases) {
        CGeometry g;
        g.Add(k.mesh.release());
        CGLViewVertexBufferCtrl scene;
        C3DViewMgr().AddGeometry(&g, &scene);
        int faces = 0;
        for (IGLViewVertexBuffer** b = scene.Begin(); b != scene.End(); ++b)
            for (int p = 0; p < Primitives(*b); ++p, ++faces) {
                const CGLViewIndex* prim = (*b)->GetIndexArray()->GetAt(p);
                V3 centre;
                for (int i = 0; i < prim->GetCount(); ++i)
                    centre += *prim->GetAt(i)->GetPosition();
                const float n = float(prim->GetCount());
                const V3 out(centre.x / n - 1, centre.y / n - 2, centre.z / n - 3);
                EXPECT_GT(prim->GetNormal()->Dot(out), 0.0f) << k.what << " face " << faces;
            }
        EXPECT_EQ(faces, k.faces) << k.what;
    }
}

TEST(SceneGenerators, TriangleFixtureComesThroughTheImport) {
    TempDir dir;
    CGeometry g;
    ASSERT_EQ(LoadTriangleFixture(2001, dir.Path(), g), 1);
    CGLViewVertexBufferCtrl scene;
    C3DViewMgr().AddGeometry(&g, &scene);
    // Each group of facets keeps its own buffer, although two groups of 256 would fit into one of
    // 512; merged, the 2001 faces would need only four.
    ASSERT_EQ(scene.GetCount(), 8);  // the import groups facets by 256: 7 x 256 + 209
    int faces = 0;
    for (IGLViewVertexBuffer** b = scene.Begin(); b != scene.End(); ++b) {
        EXPECT_LE(Primitives(*b), 512);
        faces += Primitives(*b);
    }
    EXPECT_EQ(faces, 2001);
}

// The two buffers fix opposite ends of the scene's bounds in x: the axes reach the maximum of 10,
// and the marker around the origin is alone in going below zero.
TEST(MainViewScene, OriginMarkerAndAxes) {
    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* axes = scene.CreateBuffer(GLVIEW_TYPE_LINES, 6, 0);
    // Axis a runs from vertex 2a at the origin to vertex 2a + 1 ten units along it; for a = 1
    // those are vertices 2 and 3, ending at (0, 10, 0).
    for (int a = 0; a < 3; ++a) {
        axes->SetVertex(2 * a, 0, 0, 0, 0);
        axes->SetVertex(2 * a + 1, a == 0 ? 10.0f : 0.0f, a == 1 ? 10.0f : 0.0f, a == 2 ? 10.0f : 0.0f, 0);
    }
    axes->SetColor(0x000000FF, 1.0f);
    scene.AddBuffer(axes, nullptr);
    // Created with no vertices or indices: SetRevolvedArc() fills the buffer and turns its type
    // into GLVIEW_TYPE_SHAPE, as checked below.
    IGLViewVertexBuffer* marker = scene.CreateBuffer(GLVIEW_TYPE_POLYLINES_ALT, 0, 0);
    tagGLVIEW_REVOLVE rev{V3(0, 0, 0), 0.5f, V3(1.5f, 0.5f, 1), 10, 5};
    ASSERT_EQ(marker->SetRevolvedArc(&rev), 1);
    tagGLVIEW_MATERIAL m;
    marker->GetMaterial(m);
    m.diffuse[0] = 1.0f;
    m.diffuse[1] = m.diffuse[2] = 0.0f;
    marker->SetMaterial(m);
    scene.AddBuffer(marker, nullptr);
    ASSERT_EQ(scene.GetCount(), 2);
    EXPECT_EQ(Primitives(axes), 3);
    EXPECT_EQ(marker->GetType(), GLVIEW_TYPE_SHAPE);
    EXPECT_GT(Primitives(marker), 0);
    V3 min, max;
    ASSERT_EQ(scene.GetBounds(min, max), 1);
    EXPECT_EQ(max.x, 10.0f);
    EXPECT_GE(min.x, -0.5f - 1e-5f);  // sampled sphere of radius 0.5
    // Sampled points need not hit -0.5 exactly, so the minimum may lie anywhere from there to just
    // under -0.49.
    EXPECT_LT(min.x, -0.49f);
}
