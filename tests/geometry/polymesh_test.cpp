// Polygon meshes: face and ridge records, merging, ridges, sections of a
// closed box, tessellation and the point grid mesh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoMesh.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"

namespace polymesh_test {

namespace {

void AddVertices(CGeoPolyMesh& mesh, std::initializer_list<CVector> points) {
    for (const CVector& p : points)
        mesh.vertices.Add(p);
}

std::vector<int> FaceOf(const CGeoPolyMesh& mesh, int i) {
    const CGeoIndexFace* f = mesh.faces[i];
    return std::vector<int>(f->index, f->index + f->count);
}

// The closed box [0,2] x [0,3] x [0,4] as six outward quads, or as twelve
// triangles split along one diagonal of each quad.
void MakeBox(CGeoPolyMesh& mesh, bool triangles) {
    AddVertices(mesh, {{0, 0, 0},
                       {2, 0, 0},
                       {2, 3, 0},
                       {0, 3, 0},  //
                       {0, 0, 4},
                       {2, 0, 4},
                       {2, 3, 4},
                       {0, 3, 4}});  //
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& q : quads) {
        if (triangles) {
            mesh.faces.AddFace(CGeoIndexFace(3, q[0], q[1], q[2], 0));
            mesh.faces.AddFace(CGeoIndexFace(3, q[0], q[2], q[3], 0));
        } else {
            mesh.faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3]));
        }
    }
    mesh.UpdateBox();
}

void SetZPlane(CGeoPlane& plane, double z) {
    plane.kind = 3;
    plane.SetAxisValue(z);
    plane.limits.min = CVector(-10, -10, -10);
    plane.limits.max = CVector(10, 10, 10);
    plane.limits.valid = 1;
}

// 1 when the point lies on the boundary of the rectangle [0,2] x [0,3].
bool OnRectangle(const CVector& p) {
    const double e = 1e-12;
    const bool inX = p.x >= -e && p.x <= 2 + e, inY = p.y >= -e && p.y <= 3 + e;
    return inX && inY &&
           (std::fabs(p.x) <= e || std::fabs(p.x - 2) <= e || std::fabs(p.y) <= e || std::fabs(p.y - 3) <= e);
}

}  // namespace

TEST(GeoIndexFace, AddFaceDropsDuplicateIndices) {
    struct Case {
        const char* what;
        CGeoIndexFace face;
        int result;
        std::vector<int> stored;  // empty: nothing stored
    } cases[] = {
        {"triangle", CGeoIndexFace(3, 1, 2, 3, 0), 1, {1, 2, 3}},
        {"quad", CGeoIndexFace(4, 1, 2, 3, 4), 1, {1, 2, 3, 4}},
        {"repeated index", CGeoIndexFace(4, 7, 7, 8, 9), 1, {7, 8, 9}},
        {"repeated at the ends", CGeoIndexFace(4, 7, 8, 9, 7), 1, {7, 8, 9}},
        {"two distinct indices", CGeoIndexFace(4, 7, 8, 7, 8), 1, {}},
        {"segment", CGeoIndexFace(2, 1, 2, 0, 0), 1, {}},
        {"empty", CGeoIndexFace(), 1, {}},
        {"count out of range", CGeoIndexFace(5, 1, 2, 3, 4), 0, {}},
        {"negative count", CGeoIndexFace(-1, 1, 2, 3, 4), 0, {}},
    };
    for (const Case& c : cases) {
        CGeoIndexFaceArray faces;
        EXPECT_EQ(faces.AddFace(c.face), c.result) << c.what;
        if (c.stored.empty()) {
            EXPECT_EQ(faces.GetSize(), 0) << c.what;
        } else {
            ASSERT_EQ(faces.GetSize(), 1) << c.what;
            EXPECT_EQ(std::vector<int>(faces[0]->index, faces[0]->index + faces[0]->count), c.stored)
                << c.what;
        }
    }

    CGeoIndexFace face(4, 1, 2, 3, 4);
    EXPECT_EQ(face.Copy(CGeoIndexFace(5, 9, 9, 9, 9)), 0);
    EXPECT_EQ(face.count, 4);  // unchanged
    const int indices[3] = {5, 6, 7};
    EXPECT_EQ(face.Copy(CGeoIndexFace(3, indices)), 1);
    EXPECT_EQ(face.count, 3);
    EXPECT_EQ(face.index[2], 7);
}

TEST(GeoIndexFace, ArraysCopyAndReset) {
    CGeoIndexFaceArray faces;
    faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    faces.AddFace(CGeoIndexFace(4, 0, 1, 2, 3));
    CGeoIndexFaceArray copy;
    copy.AddFace(CGeoIndexFace(3, 9, 8, 7, 0));
    ASSERT_EQ(copy.CopyFrom(faces), 1);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy[1]->count, 4);
    EXPECT_EQ(copy.SetFace(0, CGeoIndexFace(3, 4, 5, 6, 0)), 1);
    EXPECT_EQ(copy[0]->index[0], 4);
    EXPECT_EQ(faces[0]->index[0], 0);  // deep copy

    ASSERT_EQ(copy.ResetEmpty(3), 1);
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy[2]->count, 0);

    CGeoIndexRidgeArray ridges;
    EXPECT_EQ(ridges.AddRidge(2, 5, 1), 1);
    EXPECT_EQ(ridges.AddRidge(5, 2, 1), 1);  // the same ridge
    EXPECT_EQ(ridges.GetSize(), 1);
    EXPECT_EQ(ridges.AddRidge(5, 2, 0), 1);  // not asked to be unique
    EXPECT_EQ(ridges.GetSize(), 2);
    CGeoIndexRidge* empty = ridges.AddEmpty();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->a, 0);
    EXPECT_EQ(empty->b, 0);
    CGeoIndexRidgeArray ridgeCopy;
    ASSERT_EQ(ridgeCopy.CopyFrom(ridges), 1);
    ASSERT_EQ(ridgeCopy.GetSize(), 3);
    EXPECT_EQ(ridgeCopy[1]->a, 5);
    EXPECT_EQ(ridgeCopy.SetRidge(2, CGeoIndexRidge(1, 3)), 1);
    EXPECT_EQ(ridgeCopy[2]->IsSame(CGeoIndexRidge(3, 1)), 1);
}

// Faces and ridges live in blocks: an element's address outlasts the
// appends that open new blocks, and every index finds its own element
// across the block borders (1, 3, 7, 15, ...).
TEST(GeoIndexFace, ElementsKeepTheirPlaceWhileTheArrayGrows) {
    CGeoIndexRidgeArray ridges;
    std::vector<const CGeoIndexRidge*> seen;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(ridges.AddRidge(i, i + 1, 0), 1);
        seen.push_back(ridges.GetAt(i));
    }
    ASSERT_EQ(ridges.GetSize(), 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(ridges.GetAt(i), seen[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(ridges[i]->a, i) << i;
        ASSERT_EQ(ridges[i]->b, i + 1) << i;
    }
    ridges.RemoveAll();
    EXPECT_EQ(ridges.GetSize(), 0);
    ASSERT_EQ(ridges.AddRidge(7, 8, 1), 1);
    EXPECT_EQ(ridges[0]->a, 7);
}

TEST(GeoPolyMesh, AppendMergesVertices) {
    // Two triangles sharing an edge, given as six separate vertices.
    CGeoPolyMesh src;
    AddVertices(src, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    src.faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    src.faces.AddFace(CGeoIndexFace(3, 3, 4, 5, 0));
    src.ridges.AddRidge(0, 1, 1);

    CGeoPolyMesh mesh;
    ASSERT_EQ(mesh.Append(src), 1);
    EXPECT_EQ(mesh.vertices.GetSize(), 4);
    ASSERT_EQ(mesh.faces.GetSize(), 2);
    EXPECT_EQ(FaceOf(mesh, 1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(mesh.ridges.GetSize(), 0);  // ridges are not taken over

    // Appending again adds no vertex; a face whose corners merge is dropped.
    CGeoPolyMesh sliver;
    AddVertices(sliver, {{0, 0, 0}, {1.000015, 0, 0}, {1, 0.00001, 0}, {5, 5, 5}});
    sliver.faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    sliver.faces.AddFace(CGeoIndexFace(3, 0, 1, 3, 0));
    ASSERT_EQ(mesh.Append(sliver), 1);
    EXPECT_EQ(mesh.vertices.GetSize(), 5);
    ASSERT_EQ(mesh.faces.GetSize(), 3);
    EXPECT_EQ(FaceOf(mesh, 2), (std::vector<int>{0, 1, 4}));

    // A mesh appended to itself duplicates its faces, not its vertices.
    ASSERT_EQ(mesh.Append(mesh), 1);
    EXPECT_EQ(mesh.vertices.GetSize(), 5);
    EXPECT_EQ(mesh.faces.GetSize(), 6);
}

TEST(GeoPolyMesh, BuildRidgesOncePerEdge) {
    CGeoPolyMesh mesh;
    AddVertices(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    mesh.faces.AddFace(CGeoIndexFace(3, 1, 3, 2, 0));
    mesh.ridges.AddRidge(0, 3, 0);  // replaced
    ASSERT_EQ(mesh.BuildRidges(), 1);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 2}};
    ASSERT_EQ(mesh.ridges.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mesh.ridges[i]->a, expected[static_cast<size_t>(i)].first) << i;
        EXPECT_EQ(mesh.ridges[i]->b, expected[static_cast<size_t>(i)].second) << i;
    }

    // A closed box of quads has 12 edges, of triangles 18.
    for (bool triangles : {false, true}) {
        CGeoPolyMesh box;
        MakeBox(box, triangles);
        ASSERT_EQ(box.BuildRidges(), 1);
        EXPECT_EQ(box.ridges.GetSize(), triangles ? 18 : 12);
    }
}

TEST(GeoPolyMesh, FacetAndRidgeAccess) {
    CGeoPolyMesh mesh;
    MakeBox(mesh, false);
    mesh.BuildRidges();
    CGeoFacet facet;
    ASSERT_EQ(mesh.GetFacet(1, facet), 1);
    EXPECT_EQ(facet.count, 4);
    EXPECT_EQ(facet.vertex[2].x, 2);
    EXPECT_EQ(facet.vertex[2].z, 4);
    EXPECT_EQ(mesh.GetFacet(6, facet), 0);
    CGeoLine line;
    ASSERT_EQ(mesh.GetRidge(0, line), 1);
    EXPECT_EQ(line.end.y, 3);
    EXPECT_EQ(mesh.GetRidge(-1, line), 0);

    // A face that names a vertex the mesh does not have is refused.
    mesh.faces.AddFace(CGeoIndexFace(3, 0, 1, 99, 0));
    EXPECT_EQ(mesh.GetFacet(6, facet), 0);

    // A polyline from a face is not closed.
    CGeoPolyline outline;
    ASSERT_EQ(outline.SetFromMeshFace(mesh, 0), 1);
    EXPECT_EQ(outline.points.GetSize(), 4);
}

TEST(GeoPolyMesh, SectionOfAClosedBox) {
    // At mid-height the section of the box is its 2 x 3 rectangle: four
    // edges from quads; from triangles each side is split where the
    // diagonal of its wall meets the plane.
    for (bool triangles : {false, true}) {
        CGeoPolyMesh mesh;
        MakeBox(mesh, triangles);
        CGeoPlane plane;
        SetZPlane(plane, 2.0);
        CGeoPolySeg out;
        ASSERT_EQ(mesh.Section(&plane, &out, 0), 1);
        ASSERT_EQ(out.GetCount(), triangles ? 8 : 4);
        double length = 0;
        for (int i = 0; i < out.GetCount(); ++i) {
            const CGeoLine* s = out.GetLine(i);
            EXPECT_EQ(s->start.z, 2.0);
            EXPECT_EQ(s->end.z, 2.0);
            EXPECT_TRUE(OnRectangle(s->start)) << i;
            EXPECT_TRUE(OnRectangle(s->end)) << i;
            // Each segment runs along one side: x or y is constant.
            EXPECT_TRUE(std::fabs(s->start.x - s->end.x) < 1e-12 || std::fabs(s->start.y - s->end.y) < 1e-12);
            length += (s->end - s->start).Length();
        }
        EXPECT_NEAR(length, 10.0, 1e-12);  // the perimeter, once
        if (!triangles) {
            // In face order: the walls y = 0, x = 2, y = 3, x = 0.
            EXPECT_EQ(out.GetLine(0)->start.y, 0);
            EXPECT_EQ(out.GetLine(1)->start.x, 2);
            EXPECT_EQ(out.GetLine(2)->start.y, 3);
            EXPECT_EQ(out.GetLine(3)->start.x, 0);
        }

        // Mode 1 cuts only the faces looking up: the walls are vertical.
        CGeoPolySeg up;
        ASSERT_EQ(mesh.Section(&plane, &up, 1), 1);
        EXPECT_EQ(up.GetCount(), 0);

        // A plane beside the box adds nothing.
        SetZPlane(plane, 4.1);
        CGeoPolySeg none;
        ASSERT_EQ(mesh.Section(&plane, &none, 0), 1);
        EXPECT_EQ(none.GetCount(), 0);
    }
}

TEST(GeoPolyMesh, TessellateCleansACopy) {
    CGeoPolyMesh mesh;
    AddVertices(mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0.000015, 0}, {1, 1, 0}});
    mesh.faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
    mesh.faces.AddFace(CGeoIndexFace(3, 3, 4, 2, 0));
    mesh.faces.AddFace(CGeoIndexFace(3, 0, 1, 3, 0));  // collapses once 3 merges onto 1
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    m->SetAt(0, 3, 10.0);
    mesh.SetMatrix(std::move(m));

    ASSERT_EQ(mesh.Tessellate(nullptr, 1), 1);
    auto* approx = dynamic_cast<CGeoPolyMesh*>(mesh.GetApproximation());
    ASSERT_NE(approx, nullptr);
    EXPECT_EQ(approx->vertices.GetSize(), 4);
    EXPECT_EQ(approx->faces.GetSize(), 2);
    EXPECT_EQ(approx->ridges.GetSize(), 5);
    EXPECT_EQ(approx->vertices[1].x, 11.0);  // through the matrix
    EXPECT_EQ(mesh.vertices.GetSize(), 5);   // the mesh itself is untouched
    EXPECT_EQ(mesh.vertices[1].x, 1.0);
    EXPECT_EQ(mesh.box.valid, 1);
    EXPECT_EQ(mesh.box.min.x, 10.0);

    // A second tessellation rebuilds rather than adds.
    ASSERT_EQ(mesh.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(dynamic_cast<CGeoPolyMesh*>(mesh.GetApproximation())->faces.GetSize(), 2);
}

TEST(GeoPolyMesh, CopyAndPointListOperations) {
    CGeoPolyMesh src;
    MakeBox(src, true);
    src.BuildRidges();
    std::unique_ptr<CGeoEntity> copy(CreateGeoEntity(19));
    ASSERT_EQ(copy->CopyFrom(&src), 1);
    auto* mesh = dynamic_cast<CGeoPolyMesh*>(copy.get());
    EXPECT_EQ(mesh->vertices.GetSize(), 8);
    EXPECT_EQ(mesh->faces.GetSize(), 12);
    EXPECT_EQ(mesh->ridges.GetSize(), 18);
    CGeoFacet facet;
    EXPECT_EQ(mesh->CopyFrom(&facet), 0);

    // Moves touch the vertices and the box only.
    ASSERT_EQ(mesh->Translate(CVector(1, 0, 0)), 1);
    EXPECT_EQ(mesh->vertices[0].x, 1.0);
    EXPECT_EQ(mesh->box.min.x, 1.0);
    EXPECT_EQ(src.vertices[0].x, 0.0);
    TMatrix<double> shift(MATRIX_TRANSFORM);
    shift.SetAt(1, 3, 5.0);
    const TBox<double> before = mesh->box;
    ASSERT_EQ(mesh->Transform(&shift), 1);
    EXPECT_EQ(mesh->vertices[0].y, 5.0);
    EXPECT_EQ(mesh->box.min.y, before.min.y);  // not rebuilt

    mesh->Clear();
    EXPECT_EQ(mesh->vertices.GetSize(), 0);
    EXPECT_EQ(mesh->faces.GetSize(), 0);
    EXPECT_EQ(mesh->ridges.GetSize(), 0);
    ASSERT_EQ(mesh->Translate(CVector(1, 0, 0)), 1);
    EXPECT_EQ(mesh->box.valid, 0);
}

TEST(GeoMesh, GridTessellation) {
    CGeoMesh mesh;
    EXPECT_EQ(mesh.GetType(), 18);
    EXPECT_EQ(mesh.grid.rows, 10);
    EXPECT_EQ(mesh.grid.cols, 10);
    EXPECT_EQ(mesh.grid.elements.GetSize(), 100);

    mesh.Clear();
    EXPECT_EQ(mesh.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(mesh.GetApproximation(), nullptr);

    ASSERT_EQ(mesh.grid.SetDimension(1, 5), 1);
    EXPECT_EQ(mesh.Tessellate(nullptr, 1), 0);

    ASSERT_EQ(mesh.grid.SetDimension(3, 4), 1);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            mesh.grid.SetAt(r, c, CVector(c, r, 0.1 * r * c));
    ASSERT_EQ(mesh.Tessellate(nullptr, 1), 1);
    auto* approx = dynamic_cast<CGeoPolyMesh*>(mesh.GetApproximation());
    ASSERT_NE(approx, nullptr);
    EXPECT_EQ(approx->vertices.GetSize(), 12);
    EXPECT_EQ(approx->faces.GetSize(), 6);

    // A copy carries the grid.
    CGeoMesh copy;
    ASSERT_EQ(copy.CopyFrom(&mesh), 1);
    EXPECT_EQ(copy.grid.rows, 3);
    EXPECT_EQ(copy.grid.cols, 4);
    EXPECT_EQ(copy.grid.GetAt(2, 3).z, mesh.grid.GetAt(2, 3).z);
}

}  // namespace polymesh_test
