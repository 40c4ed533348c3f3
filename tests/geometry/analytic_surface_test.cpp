// Blocks, cylinders, cones, spheres and corner-radius solids: step counts,
// meshes checked for closedness and volume against the polygonal solids'
// formulas, placement, evaluation, copies and the sweep profile.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "geometry/GeoBlockSurf.h"
#include "geometry/GeoCircCylSurf.h"
#include "geometry/GeoConicSurf.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRadiusSurf.h"
#include "geometry/GeoSphereSurf.h"
#include "geometry/MeshOracle.h"
#include "geometry/StoredBytes.h"

TEST(AnalyticSurface, AngleSteps) {
    struct Case {
        const char* what;
        double resolution;
        double radius;
        int cylinder;  // divisions of the turn, also cone and radius surface
        int sphere;
    };
    const Case cases[] = {
        {"radius 10", 10.0, 10.0, 29, 4},  // sphere: ceil(2.85) raised to 4
        {"radius 4", 10.0, 4.0, 19,
         5},  // 2 pi / 0.349... is 18 and a hair: 19   {"radius 0.25", 10.0, 0.25, 5, 19},
        {"radius 0.1", 10.0, 0.1, 4, 29},
        {"finer resolution", 1.0, 10.0, 285, 29},
    };
    for (const Case& c : cases) {
        CGeoCircCylSurf cyl;
        CGeoConicSurf cone;
        CGeoSphereSurf sphere;
        CGeoRadiusSurf corner;
        cyl.resolution = cone.resolution = sphere.resolution = corner.resolution = c.resolution;
        cyl.radius = cone.radius = sphere.radius = corner.radius = c.radius;
        EXPECT_EQ(cyl.AngleStep(), GEO_TWO_PI / c.cylinder) << c.what;
        EXPECT_EQ(cone.AngleStep(), GEO_TWO_PI / c.cylinder) << c.what;
        EXPECT_EQ(corner.AngleStep(), GEO_TWO_PI / c.cylinder) << c.what;
        EXPECT_EQ(sphere.AngleStep(), GEO_TWO_PI / c.sphere) << c.what;
    }
    CGeoRadiusSurf corner;  // corner radius 5: ceil(5.03) quarter-circle steps
    EXPECT_EQ(corner.CornerStep(), GEO_HALF_PI / 6);
    corner.cornerRadius = 0.01;  // at least three
    EXPECT_EQ(corner.CornerStep(), GEO_HALF_PI / 3);

    // Nothing positive to work from: 30 degrees.
    CGeoCircCylSurf flat;
    flat.resolution = 0.0;
    EXPECT_EQ(flat.AngleStep(), 30 * GEO_DEG_TO_RAD);
    CGeoSphereSurf point;
    point.radius = 0.00001;
    EXPECT_EQ(point.AngleStep(), 30 * GEO_DEG_TO_RAD);
}

TEST(AnalyticSurface, BlockMesh) {
    CGeoBlockSurf block;
    ASSERT_EQ(block.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = MeshOf(block);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.GetSize(), 8);
    EXPECT_EQ(mesh->faces.GetSize(), 6);
    EXPECT_TRUE(IsClosedSurface(*mesh));
    EXPECT_NEAR(MeshVolume(*mesh), 1000.0, 1e-9);  // faces point outwards
    EXPECT_EQ(block.box.max.IsEqual(CVector(10, 10, 10)), 1);

    block.sizeZ = 0.0;
    EXPECT_EQ(block.Tessellate(nullptr, 1), 0);
    EXPECT_EQ(MeshOf(block), mesh);  // the previous mesh stays
    EXPECT_EQ(mesh->faces.GetSize(), 6);
}

TEST(AnalyticSurface, CylinderMeshes) {
    const int n = 29;  // radius 10, resolution 10
    struct Case {
        const char* what;
        int kind;
        CVector base, top;
        double height;
        int bottomOpen, topOpen;
        int vertices, faces;
        double volume;  // 0: an open or flat mesh, not checked
    };
    const Case cases[] = {
        {"kind 1", 1, {1, 2, 3}, {0, 0, 0}, 10, 0, 0, 2 + 2 * n, 3 * n, PolygonArea(10, n) * 10},
        {"open top", 1, {0, 0, 0}, {0, 0, 0}, 10, 0, 1, 1 + 2 * n, 2 * n, 0},
        {"open bottom", 1, {0, 0, 0}, {0, 0, 0}, 10, 1, 0, 1 + 2 * n, 2 * n, 0},
        {"height 0: a disc", 1, {0, 0, 0}, {0, 0, 0}, 0, 0, 0, 1 + n, n, 0},
        {"kind 2 upward", 2, {0, 0, 0}, {0, 0, 12}, 99, 0, 0, 2 + 2 * n, 3 * n, PolygonArea(10, n) * 12},
        {"kind 2 oblique", 2, {1, 2, 3}, {4, 6, 15}, 99, 0, 0, 2 + 2 * n, 3 * n, PolygonArea(10, n) * 13},
        {"kind 3 sheared", 3, {0, 0, 10}, {5, -2, 0}, 99, 0, 0, 2 + 2 * n, 3 * n, PolygonArea(10, n) * 10},
    };
    for (const Case& c : cases) {
        CGeoCircCylSurf cyl;
        cyl.kind = c.kind;
        cyl.base = c.base;
        cyl.top = c.top;
        cyl.height = c.height;
        cyl.bottomOpen = c.bottomOpen;
        cyl.topOpen = c.topOpen;
        ASSERT_EQ(cyl.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = MeshOf(cyl);
        ASSERT_NE(mesh, nullptr) << c.what;
        EXPECT_EQ(mesh->vertices.GetSize(), c.vertices) << c.what;
        EXPECT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        if (c.volume > 0) {
            EXPECT_TRUE(IsClosedSurface(*mesh)) << c.what;
            EXPECT_NEAR(std::fabs(MeshVolume(*mesh)), c.volume, 1e-9 * c.volume) << c.what;
        }
    }

    // Open top: no face lies wholly in the top plane.
    CGeoCircCylSurf open;
    open.topOpen = 1;
    ASSERT_EQ(open.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = MeshOf(open);
    for (int f = 0; f < mesh->faces.GetSize(); ++f) {
        const CGeoIndexFace* face = mesh->faces.GetAt(f);
        bool allTop = true;
        for (int k = 0; k < face->count; ++k)
            allTop = allTop && IsEqualTol(mesh->vertices[face->index[k]].z, 10.0);
        EXPECT_FALSE(allTop) << "face " << f;
    }
}

TEST(AnalyticSurface, CylinderPlacement) {
    // Kind 2 from above to below is built from the lower point upwards: the
    // same vertices as kind 1 standing on it.
    CGeoCircCylSurf down, up;
    down.kind = 2;
    down.base = CVector(0, 0, 10);
    down.top = CVector(0, 0, 0);
    up.height = 10;
    ASSERT_EQ(down.Tessellate(nullptr, 1), 1);
    ASSERT_EQ(up.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* a = MeshOf(down);
    const CGeoPolyMesh* b = MeshOf(up);
    ASSERT_EQ(a->vertices.GetSize(), b->vertices.GetSize());
    for (int i = 0; i < a->vertices.GetSize(); ++i)
        EXPECT_EQ(a->vertices[i].IsEqual(b->vertices[i]), 1) << i;

    // Kind 2 in any direction: every vertex on the axis or at the radius,
    // between the two ends.
    CGeoCircCylSurf oblique;
    oblique.kind = 2;
    oblique.base = CVector(4, 6, 15);
    oblique.top = CVector(1, 2, 3);  // swapped: starts at the lower point
    oblique.radius = 2.5;
    ASSERT_EQ(oblique.Tessellate(nullptr, 1), 1);
    const CVector p1(1, 2, 3), axis = CVector(3, 4, 12) * (1.0 / 13);
    const CGeoPolyMesh* m = MeshOf(oblique);
    for (int i = 0; i < m->vertices.GetSize(); ++i) {
        const CVector rel = m->vertices[i] - p1;
        const double t = rel.Dot(axis);
        const double dist = (rel - axis * t).Length();
        EXPECT_TRUE(std::fabs(t) < 1e-9 || std::fabs(t - 13) < 1e-9) << i;
        EXPECT_TRUE(dist < 1e-9 || std::fabs(dist - 2.5) < 1e-9) << i;
    }

    // Kind 3: the top circle moved sideways by the points' offset.
    CGeoCircCylSurf sheared;
    sheared.kind = 3;
    sheared.base = CVector(1, 1, 0);
    sheared.top = CVector(6, -1, 8);
    ASSERT_EQ(sheared.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* s = MeshOf(sheared);
    for (int i = 0; i < s->vertices.GetSize(); ++i) {
        const CVector& v = s->vertices[i];
        const CVector centre = v.z > 4 ? CVector(6, -1, 8) : CVector(1, 1, 0);
        const double r = std::hypot(v.x - centre.x, v.y - centre.y);
        EXPECT_TRUE(r < 1e-9 || std::fabs(r - 10) < 1e-9) << i;
    }

    CGeoCircCylSurf bad;
    bad.radius = 0.00001;
    EXPECT_EQ(bad.Tessellate(nullptr, 1), 0);
    EXPECT_EQ(MeshOf(bad), nullptr);
}

TEST(AnalyticSurface, ConeMeshes) {
    const int n = 21;  // radius 5
    struct Case {
        const char* what;
        int kind;
        double topRadius, height, angleDegrees;
        int bottomOpen;
        int result;
        double top;     // highest z
        double volume;  // 0: not a closed solid
    };
    const double a5 = PolygonArea(5, n), a1 = PolygonArea(1, n);
    const double h45 = 4 / std::tan(45 * GEO_DEG_TO_RAD);
    const Case cases[] = {
        {"kind 1", 1, 2, 6, 30, 0, 1, 6, a5 * 6 / 3},
        {"kind 2 at 45 degrees", 2, 1, 99, 45, 0, 1, h45, h45 / 3 * (a5 + a1 + std::sqrt(a5 * a1))},
        {"kind 2 to a point", 2, 0, 99, 45, 0, 1, 5 / std::tan(45 * GEO_DEG_TO_RAD), 0},
        {"kind 2 at 90 degrees: a flat disc", 2, 1, 99, 90, 0, 1, 0, 0},
        {"kind 2 at half a degree", 2, 1, 99, 0.5, 0, 0, 0, 0},
        {"kind 2 with a negative top", 2, -1, 99, 45, 0, 0, 0, 0},
        {"kind 2 with a top above the base", 2, 6, 99, 45, 0, 0, 0, 0},
        {"any other kind is kind 1", 7, 2, 6, 30, 0, 1, 6, a5 * 6 / 3},
    };
    for (const Case& c : cases) {
        CGeoConicSurf cone;
        cone.kind = c.kind;
        cone.radius = 5;
        cone.topRadius = c.topRadius;
        cone.height = c.height;
        cone.angle = c.angleDegrees * GEO_DEG_TO_RAD;
        cone.bottomOpen = c.bottomOpen;
        ASSERT_EQ(cone.Tessellate(nullptr, 1), c.result) << c.what;
        const CGeoPolyMesh* mesh = MeshOf(cone);
        ASSERT_NE(mesh, nullptr) << c.what;  // emptied even when refused
        if (c.result == 0) {
            EXPECT_EQ(mesh->vertices.GetSize(), 0) << c.what;
            continue;
        }
        double top = -1;
        for (int i = 0; i < mesh->vertices.GetSize(); ++i)
            top = std::max(top, mesh->vertices[i].z);
        EXPECT_NEAR(top, c.top, 1e-9) << c.what;
        if (c.volume > 0) {
            EXPECT_TRUE(IsClosedSurface(*mesh)) << c.what;
            EXPECT_NEAR(std::fabs(MeshVolume(*mesh)), c.volume, 1e-9 * c.volume) << c.what;
        }
    }
    CGeoConicSurf openCone;  // open base: no vertex at the base's centre
    openCone.bottomOpen = 1;
    openCone.base = CVector(1, 1, 1);
    ASSERT_EQ(openCone.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(MeshOf(openCone)->vertices.GetSize(), 1 + 29);
    EXPECT_EQ(MeshOf(openCone)->faces.GetSize(), 29);
}

TEST(AnalyticSurface, SphereMeshes) {
    struct Case {
        const char* what;
        double radius;
        int kind, bottomOpen;
        int vertices, faces;
        double volume;
    };
    const double r = 10, r3 = r * r * r;
    const Case cases[] = {
        // Four divisions: the profile is pole, equator, pole - an octahedron.
        {"sphere of radius 10", r, 0, 0, 6, 8, 4 * r3 / 3},
        // Closed by its flat face: a square pyramid over the equator.
        {"hemisphere", r, 1, 0, 6, 8, 2 * r3 / 3},
        {"open hemisphere", r, 1, 1, 5, 4, 0},
        // Five divisions: rings at -18 and 54 degrees between the poles.
        {"sphere of radius 4", 4, 0, 0, 12, 15, 0},
    };
    for (const Case& c : cases) {
        CGeoSphereSurf sphere;
        sphere.radius = c.radius;
        sphere.kind = c.kind;
        sphere.bottomOpen = c.bottomOpen;
        sphere.centre = CVector(1, -2, 3);
        ASSERT_EQ(sphere.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = MeshOf(sphere);
        EXPECT_EQ(mesh->vertices.GetSize(), c.vertices) << c.what;
        EXPECT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        for (int i = 0; i < mesh->vertices.GetSize(); ++i) {
            const double d = (mesh->vertices[i] - sphere.centre).Length();
            EXPECT_TRUE(std::fabs(d - c.radius) < 1e-6 || (c.kind == 1 && d < 1e-9))
                << c.what << " vertex " << i;
        }
        if (c.kind == 1) {
            EXPECT_NEAR(sphere.box.min.z, 3.0, 1e-9) << c.what;  // flat face at the centre
        }
        if (c.volume > 0) {
            EXPECT_TRUE(IsClosedSurface(*mesh)) << c.what;
            EXPECT_NEAR(std::fabs(MeshVolume(*mesh)), c.volume, 1e-6) << c.what;
        }
    }
}

TEST(AnalyticSurface, RadiusSurfaceMesh) {
    CGeoRadiusSurf surf;  // radius 10, corner 5: 29 divisions, 6 corner steps
    surf.centre = CVector(0, 0, 2);
    ASSERT_EQ(surf.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = MeshOf(surf);
    // Profile: centre, the quarter circle at 0..75 degrees, its end, the top centre.
    EXPECT_EQ(mesh->vertices.GetSize(), 2 + 7 * 29);
    EXPECT_EQ(mesh->faces.GetSize(), 8 * 29);
    EXPECT_TRUE(IsClosedSurface(*mesh));
    for (int i = 0; i < mesh->vertices.GetSize(); ++i) {
        const CVector& v = mesh->vertices[i];
        const double rho = std::hypot(v.x, v.y), z = v.z - 2;
        const bool onAxis = rho < 1e-9 && (std::fabs(z) < 1e-9 || std::fabs(z - 5) < 1e-9);
        const bool onArc = std::fabs(std::hypot(rho - 5, z) - 5) < 1e-9;
        EXPECT_TRUE(onAxis || onArc) << i;
    }
    EXPECT_NEAR(surf.box.max.z, 7.0, 1e-9);

    struct Bad {
        double radius, corner;
    };
    for (const Bad& b : {Bad{5, 6}, Bad{5, 0}, Bad{0, 0}}) {
        CGeoRadiusSurf refused;
        refused.radius = b.radius;
        refused.cornerRadius = b.corner;
        EXPECT_EQ(refused.Tessellate(nullptr, 1), 0) << b.radius << " " << b.corner;
    }
    CGeoRadiusSurf ball;  // corner radius equal to the radius: a hemisphere
    ball.cornerRadius = 10;
    ASSERT_EQ(ball.Tessellate(nullptr, 1), 1);
    EXPECT_TRUE(IsClosedSurface(*MeshOf(ball)));
}

TEST(AnalyticSurface, SweepProfile) {
    CGeoRadiusSurf surf;
    surf.radius = 6;
    surf.cornerRadius = 2;  // a = 4
    CGeoPolyline side;
    side.points.Add(CVector(9, 9, 9));  // emptied first
    ASSERT_EQ(surf.MakeSweepProfile(side, 0.0, GEO_HALF_PI / 4, 0.01), 1);
    ASSERT_EQ(side.GetCount(), 10);
    EXPECT_EQ(side.points[0].IsEqual(CVector(0, -6, 0)), 1);
    EXPECT_EQ(side.points[4].IsEqual(CVector(0, -4, 2)), 1);
    EXPECT_EQ(side.points[5].IsEqual(CVector(0, 4, 2)), 1);
    EXPECT_EQ(side.points[9].IsEqual(CVector(0, 6, 0)), 1);

    // Inclined: each point lies on the solid's rim or corner, the first and
    // last at the rim, the middle one at the viewing inclination.
    const double slope = 0.3;
    CGeoPolyline silhouette;
    ASSERT_EQ(surf.MakeSweepProfile(silhouette, slope, GEO_PI / 8, 0.001), 1);
    ASSERT_EQ(silhouette.GetCount(), 9);
    EXPECT_EQ(silhouette.points[0].IsEqual(CVector(0, -6, 0)), 1);
    EXPECT_EQ(silhouette.points[8].IsEqual(CVector(0, 6, 0)), 1);
    const double beta = GEO_HALF_PI - slope;
    EXPECT_EQ(silhouette.points[4].IsEqual(CVector(4 + 2 * std::cos(beta), 0, 2 * std::sin(beta))), 1);
    for (int i = 1; i < 8; ++i) {
        const CVector& p = silhouette.points[i];
        const double rho = std::hypot(p.x, p.y);
        EXPECT_NEAR(std::hypot(rho - 4, p.z), 2.0, 1e-9) << i;
        EXPECT_GE(p.z, 0.0) << i;
        EXPECT_GT(p.x, 0.0) << i;
    }
    EXPECT_EQ(surf.MakeSweepProfile(side, 0.0, 0.0, 0.01), 0);  // would never finish
}

// The silhouette search done once and picked from per slope: the bisection
// over rising inclinations lands on the sample a walk over all of them
// keeps (the last of equal errors), whatever the slope.
TEST(AnalyticSurface, SweepSilhouettesPickAsAFullWalk) {
    for (double corner : {0.3, 1.2, 3.2}) {
        CGeoRadiusSurf surf;
        surf.radius = 3.2;
        surf.cornerRadius = corner;
        tagSWEEPSILHOUETTES table;
        ASSERT_EQ(1, surf.MakeSweepSilhouettes(table, 0.08726646259722223, 0.008726646259722222));
        tagSWEEPSILHOUETTES walked = table;
        int rising = 0;
        for (auto& row : walked.rows) {
            rising += row.rising;
            row.rising = false;
        }
        EXPECT_GT(rising, 30);
        for (int k = 0; k <= 2000; ++k) {
            // Slopes from level to vertical, and slopes at the samples' own
            // inclinations, where the errors tie.
            double slope = 1.5707963267948966 * k / 2000;
            if (k % 2 == 1 && !table.rows.empty()) {
                const auto& row = table.rows[static_cast<size_t>(k) % table.rows.size()];
                if (!row.inclinations.empty())
                    slope = GEO_HALF_PI - row.inclinations[static_cast<size_t>(k) % row.inclinations.size()];
            }
            if (!IsGreaterTol(slope, 0.0))
                continue;
            CGeoPolyline fast, full;
            ASSERT_EQ(1, CGeoRadiusSurf::PickSweepProfile(table, fast, slope));
            ASSERT_EQ(1, CGeoRadiusSurf::PickSweepProfile(walked, full, slope));
            ASSERT_EQ(full.GetCount(), fast.GetCount()) << slope;
            for (int i = 0; i < full.GetCount(); ++i)
                ASSERT_EQ(0, std::memcmp(&full.points[i], &fast.points[i], sizeof(CVector)))
                    << slope << " " << i;
        }
    }
}

TEST(AnalyticSurface, Evaluation) {
    CGeoCircCylSurf cyl;
    cyl.base = CVector(1, 2, 3);
    cyl.radius = 2;
    cyl.height = 4;
    EXPECT_EQ(cyl.EvalSurface(0, 0.5).IsEqual(CVector(3, 2, 5)), 1);
    EXPECT_EQ(cyl.EvalSurface(GEO_HALF_PI, 7).IsEqual(CVector(1, 4, 7)), 1);  // v clamped
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    m->SetAt(0, 3, 10.0);
    cyl.SetMatrix(std::move(m));
    EXPECT_EQ(cyl.EvalSurface(0, 0).IsEqual(CVector(13, 2, 3)), 1);
    cyl.height = -1;
    EXPECT_EQ(cyl.EvalSurface(0, 0).IsZero(), 1);

    CGeoConicSurf cone;  // radius 10, height 10
    EXPECT_EQ(cone.EvalSurface(0, 1).IsEqual(CVector(0, 0, 10)), 1);
    EXPECT_EQ(cone.EvalSurface(GEO_PI, 0.5).IsEqual(CVector(-5, 0, 5)), 1);
    cone.height = 0;
    EXPECT_EQ(cone.EvalSurface(0, 0).IsZero(), 1);

    CGeoSphereSurf sphere;
    sphere.centre = CVector(0, 0, 20);
    EXPECT_EQ(sphere.EvalSurface(0, GEO_HALF_PI).IsEqual(CVector(0, 0, 10)), 1);  // lowest point
    EXPECT_EQ(sphere.EvalSurface(GEO_HALF_PI, 0).IsEqual(CVector(0, 10, 20)), 1);

    CGeoBlockSurf block;  // no parametrisation of its own
    EXPECT_EQ(block.EvalSurface(1, 1).IsZero(), 1);
}

TEST(AnalyticSurface, FactoryCopiesAndStorage) {
    struct Made {
        int type, flags;
    };
    for (const Made& m : {Made{20, 2}, Made{21, 0x1A}, Made{22, 0x1A}, Made{24, 0x1A}}) {
        std::unique_ptr<CGeoEntity> e(CreateGeoEntity(m.type));
        ASSERT_NE(e, nullptr) << m.type;
        EXPECT_EQ(e->GetType(), m.type);
        EXPECT_EQ(e->flags, m.flags);
    }
    EXPECT_EQ(std::unique_ptr<CGeoEntity>(CreateGeoEntity(GEO_TYPE_RADIUSSURF)), nullptr);
    EXPECT_EQ(CGeoRadiusSurf().flags, 0x12);

    // A copy in memory keeps the definition, so it tessellates alike.
    CGeoConicSurf cone;
    cone.kind = 2;
    cone.base = CVector(1, 2, 3);
    cone.radius = 5;
    cone.topRadius = 1;
    cone.angle = 45 * GEO_DEG_TO_RAD;
    cone.bottomOpen = 1;
    ASSERT_EQ(cone.Tessellate(nullptr, 1), 1);
    CGeoConicSurf copy;
    ASSERT_EQ(copy.CopyFrom(&cone), 1);
    EXPECT_EQ(copy.kind, 2);
    EXPECT_EQ(copy.base.IsEqual(cone.base), 1);
    EXPECT_EQ(copy.topRadius, 1);
    EXPECT_EQ(copy.angle, cone.angle);
    EXPECT_EQ(copy.bottomOpen, 1);
    EXPECT_EQ(MeshOf(copy)->vertices.GetSize(), MeshOf(cone)->vertices.GetSize());
    CGeoSphereSurf sphere;
    EXPECT_EQ(copy.CopyFrom(&sphere), 0);

    // The stored block is the base block with the mesh and nothing more; a
    // reloaded surface has its defaults and the exact mesh.
    const std::vector<uint8_t> bytes = StoreEntity(cone);
    CGeoConicSurf back;
    uint64_t left = 1;
    ASSERT_EQ(LoadEntity(back, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.radius, 10.0);
    EXPECT_EQ(MeshOf(back)->vertices.GetSize(), MeshOf(cone)->vertices.GetSize());
    CGeoEntity base;
    base.type = GEO_TYPE_CONICSURF;
    EXPECT_EQ(LoadEntity(base, bytes, &left), 1);
    EXPECT_EQ(left, 0u);
}
