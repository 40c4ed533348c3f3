// The mesh builders of the surface tessellations, checked against vertex
// positions computed directly from the construction.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/GeoFactory.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"

namespace {

// Any entity can host the builders once it holds a mesh approximation.
struct Host {
    Host() { EXPECT_EQ(entity.PrepareApproximation(GEO_TYPE_POLYMESH), 1); }
    CGeoPolyMesh& Mesh() { return *static_cast<CGeoPolyMesh*>(entity.GetApproximation()); }
    CGeoLine entity;
};

std::vector<int> FaceOf(const CGeoPolyMesh& mesh, int i) {
    const CGeoIndexFace* f = mesh.faces.GetAt(i);
    return std::vector<int>(f->index, f->index + f->count);
}

}  // namespace

TEST(MeshBuilders, GridColumnByColumn) {
    TMatrix<CVector> grid;
    ASSERT_EQ(grid.SetDimension(3, 4), 1);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            grid.SetAt(i, j, CVector(j, i, i * j));
    Host h;
    ASSERT_EQ(h.entity.BuildGridMesh(grid), 1);
    const CGeoPolyMesh& mesh = h.Mesh();
    ASSERT_EQ(mesh.vertices.GetSize(), 12);
    ASSERT_EQ(mesh.faces.GetSize(), 6);
    EXPECT_EQ(mesh.vertices[2 * 3 + 1].IsEqual(CVector(2, 1, 2)), 1);  // vertex j*rows+i = (i, j)
    EXPECT_EQ(FaceOf(mesh, 0), (std::vector<int>{0, 1, 4, 3}));
    EXPECT_EQ(FaceOf(mesh, 5), (std::vector<int>{7, 8, 11, 10}));
}

TEST(MeshBuilders, BoxFacesAndOpenTube) {
    TVArray corners;
    for (double z : {0.0, 1.0}) {
        corners.Add(CVector(0, 0, z));
        corners.Add(CVector(1, 0, z));
        corners.Add(CVector(1, 1, z));
        corners.Add(CVector(0, 1, z));
    }
    struct Case {
        int noTop, noBottom, faces;
    };
    for (const Case& c : {Case{0, 0, 6}, Case{1, 0, 5}, Case{1, 1, 4}}) {
        Host h;
        ASSERT_EQ(h.entity.BuildBoxMesh(corners, c.noTop, c.noBottom), 1);
        EXPECT_EQ(h.Mesh().faces.GetSize(), c.faces);
        EXPECT_EQ(FaceOf(h.Mesh(), 0), (std::vector<int>{0, 1, 5, 4}));
    }
    Host full;
    full.entity.BuildBoxMesh(corners, 0, 0);
    EXPECT_EQ(FaceOf(full.Mesh(), 4), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(FaceOf(full.Mesh(), 5), (std::vector<int>{1, 0, 3, 2}));

    TVArray few;
    few.Add(CVector(0, 0, 0));
    Host h;
    EXPECT_EQ(h.entity.BuildBoxMesh(few, 0, 0), 0);
}

TEST(MeshBuilders, RowsShareCoincidentPoints) {
    // A cone: the first row is the apex repeated, the second a ring.
    TPArray<TVArray> rows;
    TVArray* apex = rows.AddNew();
    TVArray* ring = rows.AddNew();
    for (int k = 0; k < 3; ++k) {
        apex->Add(CVector(0, 0, 1));
        ring->Add(CVector(k, 1, 0));
    }
    Host h;
    ASSERT_EQ(h.entity.BuildRowsMesh(rows), 1);
    EXPECT_EQ(h.Mesh().vertices.GetSize(), 4);
    ASSERT_EQ(h.Mesh().faces.GetSize(), 2);
    EXPECT_EQ(FaceOf(h.Mesh(), 0), (std::vector<int>{0, 2, 1}));  // collapsed to a triangle
    EXPECT_EQ(FaceOf(h.Mesh(), 1), (std::vector<int>{0, 3, 2}));

    ring->Add(CVector(9, 9, 9));  // rows of unequal length are refused
    Host bad;
    EXPECT_EQ(bad.entity.BuildRowsMesh(rows), 0);
}

TEST(MeshBuilders, RevolveQuarterTurns) {
    // Profile: a point on the axis, two off it, a point on the axis.
    TVArray profile;
    profile.Add(CVector(0, 0, 0));
    profile.Add(CVector(1, 0, 0));
    profile.Add(CVector(1, 0, 1));
    profile.Add(CVector(0, 0, 1));
    const CVector base(10, 0, 0);
    Host h;
    ASSERT_EQ(h.entity.BuildRevolveMesh(profile, base, GEO_HALF_PI), 1);
    const CGeoPolyMesh& mesh = h.Mesh();
    // Rings at 0, 90, 180 and 270 degrees; each axis point is one vertex for
    // all rings: 2 + 4 x 2.
    ASSERT_EQ(mesh.vertices.GetSize(), 10);
    // Four bands of three cells; the cells at the axis become triangles, and
    // the fourth band closes onto the first ring.
    ASSERT_EQ(mesh.faces.GetSize(), 12);
    int triangles = 0;
    for (int i = 0; i < 12; ++i)
        triangles += mesh.faces.GetAt(i)->count == 3;
    EXPECT_EQ(triangles, 8);
    for (int c = 0; c < 4; ++c) {
        const double a = c * M_PI / 2;
        const CVector expected(10 + std::cos(a), std::sin(a), 0);
        bool found = false;
        for (int v = 0; v < mesh.vertices.GetSize(); ++v)
            if ((mesh.vertices[v] - expected).Length() < 1e-9)
                found = true;
        EXPECT_TRUE(found) << "ring " << c;
    }
    const std::vector<int> last = FaceOf(mesh, 10);  // the middle cell of the closing band
    const std::vector<int> first = FaceOf(mesh, 1);
    EXPECT_EQ(last[1], first[0]);  // the closing ring is the first ring
    EXPECT_EQ(last[2], first[3]);

    Host stuck;
    EXPECT_EQ(stuck.entity.BuildRevolveMesh(profile, base, 0.0), 0);
}
