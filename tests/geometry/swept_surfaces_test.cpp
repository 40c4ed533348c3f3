// Ruled, revolved, tabulated-cylinder, ridge, bounded and offset surfaces:
// meshes against the geometry they sweep, the turn rule of revolved
// surfaces, facet reuse and sections of the ridge strip.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "geometry/GeoBoundSurf.h"
#include "geometry/GeoCircle.h"
#include "geometry/GeoCylSurf.h"
#include "geometry/GeoLine.h"
#include "geometry/GeoOfsSurf.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolySeg.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoRevSurf.h"
#include "geometry/GeoRidgeSurf.h"
#include "geometry/GeoRuledSurf.h"

namespace swept_surfaces_test {

namespace {

// Ten decimals leave an error of about 9e-11, so even 2 * kPi stays within the 1e-9 tolerances
// used with it.
constexpr double kPi = 3.1415926535;

// The tolerance applies to each component separately, not to the distance between the points. A
// NaN component makes its comparison false, so it never counts as near.
bool Near(const CVector& a, const CVector& b, double eps = 1e-9) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Gives null both when there is no approximation and when it is of another kind. The callers
// therefore assert that Tessellate succeeded before they use the result.
const CGeoPolyMesh* Mesh(const CGeoEntity& e) {
    return dynamic_cast<const CGeoPolyMesh*>(e.GetApproximation());
}

std::unique_ptr<CGeoPolyline> MakePolyline(std::initializer_list<CVector> points) {
    auto p = std::make_unique<CGeoPolyline>();
    for (const CVector& v : points)
        p->points.Add(v);
    return p;
}

// Right-handed rotation of p by theta about the line through o along unit d
// (Rodrigues' formula).
CVector Rotate(const CVector& p, const CVector& o, const CVector& d, double theta) {
    // The formula needs the offset from a point on the axis and a unit d, since a longer d would
    // scale the last term by its squared length. A point on the axis has v parallel to d: the
    // cross product vanishes, the other terms add up to v, and the point stays put.
    const CVector v = p - o;
    const double c = std::cos(theta), s = std::sin(theta);
    return o + v * c + d.Cross(v) * s + d * (d.Dot(v) * (1 - c));
}

// The surface takes over the profile. The line runs from a to b, and that direction fixes which
// way a positive angle turns. The start and end angles keep their defaults unless the caller sets
// them afterwards.
void MakeRev(CGeoRevSurf& rev, const CVector& a, const CVector& b, std::unique_ptr<CGeoEntity> profile) {
    rev.axis = std::make_unique<CGeoLine>(a, b);
    rev.profile = std::move(profile);
}

}  // namespace

TEST(GeoRevSurf, TurnsRightHandedAboutAnyAxis) {
    CGeoRevSurf rev;
    const CVector o(1, 2, 3);
    CVector d(1, 1, 1);
    // Rotate needs a unit direction, while the axis line handed to the surface is 4 long. A
    // surface that forgot to normalize its axis, or to subtract a point on it, would not match
    // here.
    d.Normalize();
    MakeRev(rev, o, o + d * 4.0, std::make_unique<CGeoLine>(CVector(5, 0, 0), CVector(5, 1, 7)));
    for (double t : {0.0, 0.4, 1.0})
        for (double theta : {0.0, 0.3, kPi / 2, 2.5, 5.0}) {
            // The expected point starts from the same profile point the surface uses, so only the
            // turn itself is compared. At theta = 0 the surface has to return p unchanged.
            const CVector p = rev.profile->EvalCurve(t);
            EXPECT_TRUE(Near(rev.EvalSurface(t, theta), Rotate(p, o, d, theta), 1e-9)) << t << " " << theta;
        }
}

TEST(GeoRevSurf, TurnRuleAndMeshes) {
    struct Case {
        const char* what;
        CVector p0, p1;  // the profile line
        // For radius 5 the step is at most 10 x 4 / 2.236 = 17.9 degrees, and 360 / 17.9 = 20.1
        // rounds up to 21.
        int segments;    // around the full turn
        int rings;       // distinct vertices per profile point off the axis
    };
    // Radius 5: n = ceil(360 / (10 x 4 / sqrt 5)) = 21.
    const Case cases[] = {
        {"cylinder of radius 5", {5, 0, 0}, {5, 0, 10}, 21, 2},
        {"cone with its apex on the axis", {0, 0, 0}, {5, 0, 5}, 21, 1},
        {"close to the axis: at least 4 segments", {0.001, 0, 0}, {0.001, 0, 1}, 4, 2},
        {"on the axis: 30-degree steps", {0, 0, 0}, {0, 0, 1}, 12, 0},
    };
    for (const Case& c : cases) {
        CGeoRevSurf rev;
        MakeRev(rev, {0, 0, 0}, {0, 0, 1}, std::make_unique<CGeoLine>(c.p0, c.p1));
        // The step is asked for before any tessellation, so it has to follow from the axis and the
        // profile alone.
        EXPECT_NEAR(rev.AngleStep(), 2 * kPi / c.segments, 1e-9) << c.what;
        ASSERT_EQ(rev.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = Mesh(rev);
        // The ring at 2 pi merges with the ring at 0.
        const int axisPoints = 2 - c.rings;
        // The cylinder gives 21 x 2 + 0 = 42 vertices and the cone 21 x 1 + 1 = 22, its apex being
        // shared by the whole turn. The profile on the axis leaves just its two end points.
        EXPECT_EQ(mesh->vertices.GetSize(), c.segments * c.rings + axisPoints) << c.what;
        // A profile lying on the axis sweeps no area. Tessellation still succeeds, but the mesh
        // has vertices and no faces, so the face and radius checks are skipped.
        if (c.rings == 0) {
            EXPECT_EQ(mesh->faces.GetSize(), 0) << c.what;
            continue;
        }
        // The profile line has two points and so gives a single band, one face per segment. An end
        // on the axis collapses one side of each quad and leaves a triangle.
        EXPECT_EQ(mesh->faces.GetSize(), c.segments) << c.what;
        for (int i = 0; i < mesh->faces.GetSize(); ++i)
            EXPECT_EQ(mesh->faces.GetAt(i)->count, c.rings == 1 ? 3 : 4) << c.what;
        for (int i = 0; i < mesh->vertices.GetSize(); ++i) {
            const CVector& p = mesh->vertices[i];
            const double r = std::hypot(p.x, p.y);
            // The axis is Z and the profile lies in the xz plane, so the radius at height z is the
            // profile's x interpolated there. On the cone, z = 5 gives radius 5. The division
            // requires profile ends at different heights.
            const double expected = c.p0.x + (c.p1.x - c.p0.x) * (p.z - c.p0.z) / (c.p1.z - c.p0.z);
            EXPECT_NEAR(r, expected, 1e-9) << c.what;
        }
    }
}

TEST(GeoRevSurf, PartialTurnsParameterMeshAndFailures) {
    CGeoRevSurf rev;
    MakeRev(rev, {0, 0, 0}, {0, 0, 1}, std::make_unique<CGeoLine>(CVector(5, 0, 0), CVector(5, 0, 10)));
    rev.startAngle = kPi / 2;
    rev.endAngle = 0.0;  // runs on through a whole turn: three quarters
    // Mode 0 yields the mesh in parameter space: x is the profile parameter from 0 to 1 and y the
    // angle. The end 0 lies below the start, so it counts as 2 pi, and y runs from pi / 2 to 2 pi.
    ASSERT_EQ(rev.Tessellate(nullptr, 0), 1);
    EXPECT_TRUE(Near(rev.box.min, CVector(0, kPi / 2, 0)));
    EXPECT_TRUE(Near(rev.box.max, CVector(1, 2 * kPi, 0), 1e-9));

    // The axis has to be a line, so a circle in its place is refused just as a missing profile is.
    // EvalSurface has no status to return and answers with the zero vector, which callers cannot
    // tell from a real point at the origin.
    CGeoRevSurf noAxis;
    noAxis.axis = std::make_unique<CGeoCircle>();
    noAxis.profile = std::make_unique<CGeoLine>(CVector(5, 0, 0), CVector(5, 0, 10));
    EXPECT_EQ(noAxis.Tessellate(nullptr, 1), 0);
    EXPECT_TRUE(Near(noAxis.EvalSurface(0.5, 1.0), CVector()));
    CGeoRevSurf noProfile;
    noProfile.axis = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(0, 0, 1));
    EXPECT_EQ(noProfile.Tessellate(nullptr, 1), 0);
    EXPECT_TRUE(Near(noProfile.EvalSurface(0.5, 1.0), CVector()));
}

// The angle turned depends on the difference of the angles alone, however
// far from zero they lie: the mesh of a cylinder of radius 5 and height 10
// has the area of the part of the cylinder that angle covers (the chords
// fall short by far less than 1 %).
TEST(GeoRevSurf, FarAnglesTurnAsNearOnes) {
    const double turn = 2 * M_PI;
    // A positive difference is kept up to a full turn and capped beyond it; zero or a negative one
    // is raised by whole turns until positive, so -2.5 pi becomes 1.5 pi and -16 becomes 6 pi -
    // 16, about 2.85. Doubles near 1e16 lie 2 apart and near 1e17 lie 16 apart, so these offsets
    // are exact.
    const struct Case {
        const char* what;
        double start, end;
        double angle;  // turned
    } cases[] = {
        {"equal angles", 0.0, 0.0, turn},
        {"equal far angles", 1e16, 1e16, turn},
        {"far angles 100 apart", 1e16, 1e16 + 100, turn},
        {"angles of opposite overflowing sign", -1e300, 1e300, turn},
        {"far angles 2 apart", 1e16, 1e16 + 2, 2.0},
        {"an end below the start", 2.5 * M_PI, 0.0, 1.5 * M_PI},
        {"a far end 16 below the start", 1e17, 1e17 - 16, 6 * M_PI - 16},
    };
    for (const Case& c : cases) {
        CGeoRevSurf rev;
        MakeRev(rev, {0, 0, 0}, {0, 0, 1}, std::make_unique<CGeoLine>(CVector(5, 0, 0), CVector(5, 0, 10)));
        rev.startAngle = c.start;
        rev.endAngle = c.end;
        ASSERT_EQ(rev.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = Mesh(rev);
        double area = 0.0;
        for (int i = 0; i < mesh->faces.GetSize(); ++i) {
            const CGeoIndexFace* f = mesh->faces.GetAt(i);
            CVector n;
            // Summing the cross products of consecutive corners gives a vector twice as long as
            // the area of a flat polygon, wherever the origin lies. The modulo closes the loop
            // from the last corner to the first.
            for (int k = 0; k < f->count; ++k)
                n += mesh->vertices[f->index[k]].Cross(mesh->vertices[f->index[(k + 1) % f->count]]);
            area += 0.5 * n.Length();
        }
        // Lateral area is radius times height times angle, so the case of 2 radians expects 100
        // and accepts an error of 1.
        const double exact = 5 * 10 * c.angle;
        EXPECT_NEAR(area, exact, 0.01 * exact) << c.what;
    }
}

TEST(GeoCylSurf, TwoVerticesPerDirectrixPoint) {
    struct Case {
        const char* what;
        CVector direction;
        int vertices, faces;
    };
    const Case cases[] = {
        {"upright", {0, 0, 10}, 8, 3},
        {"direction of zero length: coincident ends merge", {0, 0, 0}, 4, 3},
    };
    for (const Case& c : cases) {
        CGeoCylSurf cyl;
        cyl.curve = MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}});
        cyl.direction = c.direction;
        // A zero direction is still a success: the four pairs of coincident vertices merge into 4,
        // while the three faces are kept.
        ASSERT_EQ(cyl.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = Mesh(cyl);
        EXPECT_EQ(mesh->vertices.GetSize(), c.vertices) << c.what;
        ASSERT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        // Face 1 spans directrix points 1 and 2. Corner 0 is on the directrix and corner 2
        // diagonally opposite, on the shifted copy, which pins down the corner order as well as
        // the positions.
        const CGeoIndexFace* f = mesh->faces.GetAt(1);
        EXPECT_TRUE(Near(mesh->vertices[f->index[0]], CVector(1, 0, 0))) << c.what;
        EXPECT_TRUE(Near(mesh->vertices[f->index[2]], CVector(1, 1, 0) + c.direction)) << c.what;
    }

    // Parameter mode: (t, 0, 0) and (t, 1, 0) over the directrix parameters
    // (a polyline's are its point indices).
    CGeoCylSurf cyl;
    cyl.curve = MakePolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    ASSERT_EQ(cyl.Tessellate(nullptr, 0), 1);
    const CGeoPolyMesh* mesh = Mesh(cyl);
    ASSERT_EQ(mesh->vertices.GetSize(), 6);
    // Vertices come in pairs, one pair per directrix point, so point 2 owns entries 4 and 5.
    EXPECT_TRUE(Near(mesh->vertices[4], CVector(2, 0, 0)));
    EXPECT_TRUE(Near(mesh->vertices[5], CVector(2, 1, 0)));

    // S(u, v) = C(u) + v direction, v clamped to [0, 1].
    CGeoCylSurf line;
    // No direction is set here, so the expected heights rest on the default of 10 along Z: v = 0.5
    // gives z = 5, and v = 3 is clamped to 1 and gives 10.
    line.curve = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(4, 0, 0));
    EXPECT_TRUE(Near(line.EvalSurface(0.25, 0.5), CVector(1, 0, 5)));
    EXPECT_TRUE(Near(line.EvalSurface(0.25, 3.0), CVector(1, 0, 10)));
    line.direction = CVector();
    // Evaluation treats a zero direction as a failure and returns the zero vector, not the
    // directrix point (1, 0, 0), although tessellation accepts the same direction.
    EXPECT_TRUE(Near(line.EvalSurface(0.25, 0.5), CVector()));
    EXPECT_EQ(CGeoCylSurf().Tessellate(nullptr, 1), 0);
}

TEST(GeoRidgeSurf, ReusesFacetsAndCutsThem) {
    CGeoRidgeSurf ridge;
    ridge.curve = MakePolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}});
    ridge.direction = CVector(0, 5, 0);
    ASSERT_EQ(ridge.Tessellate(nullptr, 1), 1);
    ASSERT_EQ(ridge.facets.GetSize(), 2);
    EXPECT_EQ(Mesh(ridge)->faces.GetSize(), 2);
    EXPECT_TRUE(Near(ridge.box.min, CVector(0, 0, 0)));
    EXPECT_TRUE(Near(ridge.box.max, CVector(2, 5, 1)));
    // Kept to compare object identity after the next tessellation. It is not read once the point
    // count changes, because the facets are replaced then.
    const CGeoFacet* first = ridge.facets.GetAt(0);

    // Same point count: the facet objects stay, their corners move.
    auto* poly = static_cast<CGeoPolyline*>(ridge.curve.get());
    for (int i = 0; i < 3; ++i)
        poly->points[i] += CVector(10, 0, 0);
    ASSERT_EQ(ridge.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(ridge.facets.GetAt(0), first);
    // Corner 2 is the far end of the first strip: the second curve point, now at x = 11, plus the
    // direction (0, 5, 0).
    EXPECT_TRUE(Near(first->vertex[2], CVector(11, 5, 0)));
    EXPECT_TRUE(Near(ridge.box.min, CVector(10, 0, 0)));

    // Sections go to the facets: a plane x = 11.5 crosses the second one.
    CGeoPlane plane;
    plane.kind = GEO_PLANE_X;
    plane.SetAxisValue(11.5);
    plane.limits.min = CVector(-100, -100, -100);
    plane.limits.max = CVector(100, 100, 100);
    plane.limits.valid = 1;
    CGeoPolySeg out;
    ASSERT_EQ(ridge.Section(&plane, &out, 0), 1);
    ASSERT_EQ(out.GetCount(), 1);
    // The second facet climbs from z = 0 at x = 11 to z = 1 at x = 12, so the cut at 11.5 lies at
    // 0.5. The height is constant along Y, so either end of the line would do.
    EXPECT_NEAR(out.GetLine(0)->start.z, 0.5, 1e-9);
    // A plane beside the box adds nothing.
    plane.SetAxisValue(50.0);
    // The return value reports success, not whether something was cut. The output is not cleared
    // between calls, so the one line from the earlier section is still there.
    ASSERT_EQ(ridge.Section(&plane, &out, 0), 1);
    EXPECT_EQ(out.GetCount(), 1);

    // Another point count replaces the facets.
    poly->points.Add(CVector(13, 0, 1));
    ASSERT_EQ(ridge.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(ridge.facets.GetSize(), 3);
    poly->points.RemoveAll();
    ASSERT_EQ(ridge.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(ridge.facets.GetSize(), 0);
}

TEST(GeoRuledSurf, MeshesBetweenTheTwoCurves) {
    struct Case {
        const char* what;
        int reversed;
        CVector firstPartner;  // the vertex joined to curve 1's start
        int vertices, faces, triangles;
    };
    const Case cases[] = {
        {"start joined to start", 0, {0, 0, 5}, 6, 2, 0},
        {"reversed: start joined to end", 1, {4, 0, 5}, 6, 2, 0},
    };
    for (const Case& c : cases) {
        // Three points on curve 1, two on curve 2: curve 2 is resampled at
        // curve 1's relative arc lengths (0, 1/4, 1).
        CGeoRuledSurf ruled;
        ruled.curve1 = MakePolyline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
        ruled.curve2 = std::make_unique<CGeoLine>(CVector(0, 0, 5), CVector(4, 0, 5));
        ruled.reversed = c.reversed;
        ASSERT_EQ(ruled.Tessellate(nullptr, 1), 1) << c.what;
        const CGeoPolyMesh* mesh = Mesh(ruled);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertices.GetSize(), c.vertices) << c.what;
        ASSERT_EQ(mesh->faces.GetSize(), c.faces) << c.what;
        const CGeoIndexFace* f = mesh->faces.GetAt(0);
        EXPECT_TRUE(Near(mesh->vertices[f->index[0]], CVector(0, 0, 0))) << c.what;
        EXPECT_TRUE(Near(mesh->vertices[f->index[3]], c.firstPartner)) << c.what;
        // Curve 2 is 4 long, so the relative length 1/4 falls at x = 1 from its start, or at x = 3
        // when it is walked from its end.
        EXPECT_TRUE(Near(mesh->vertices[f->index[2]], CVector(c.reversed ? 3 : 1, 0, 5))) << c.what;
        EXPECT_EQ(ruled.box.valid, 1);
    }

    // A cone: the second curve shrunk to a point gives triangles.
    CGeoRuledSurf cone;
    auto circle = std::make_unique<CGeoCircle>();
    circle->radius = 5;
    cone.curve1 = std::move(circle);
    cone.curve2 = std::make_unique<CGeoLine>(CVector(0, 0, 8), CVector(0, 0, 8));
    ASSERT_EQ(cone.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = Mesh(cone);
    // The rim count includes the closing point, which repeats the first. That leaves rim - 1
    // distinct points and as many segments, each joined to the apex by one triangle. The cast
    // relies on the circle being approximated by a polyline, left behind by the cone's
    // tessellation.
    const int rim = static_cast<CGeoPolyline*>(cone.curve1->GetApproximation())->GetCount();
    EXPECT_EQ(mesh->vertices.GetSize(), rim);  // the closing rim point merges, plus the apex
    EXPECT_EQ(mesh->faces.GetSize(), rim - 1);
    for (int i = 0; i < mesh->faces.GetSize(); ++i)
        EXPECT_EQ(mesh->faces.GetAt(i)->count, 3);

    CGeoRuledSurf missing;
    missing.curve1 = std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0));
    EXPECT_EQ(missing.Tessellate(nullptr, 1), 0);
}

TEST(GeoSweptSurfaces, BoundedAndOffsetSurfacesMakeNoApproximation) {
    CGeoBoundSurf bound;
    bound.members.Add(std::make_unique<CGeoLine>(CVector(0, 0, 0), CVector(1, 0, 0)));
    CGeoOfsSurf ofs;
    // This base has no directrix and would itself fail to tessellate, yet the offset surface
    // reports success. A return of 1 from these two classes therefore does not promise a mesh or a
    // valid box.
    ofs.baseSurface = std::make_unique<CGeoCylSurf>();
    ofs.offsetDistance = 2;
    for (CGeoEntity* e : {static_cast<CGeoEntity*>(&bound), static_cast<CGeoEntity*>(&ofs)}) {
        EXPECT_EQ(e->Tessellate(nullptr, 1), 1);
        EXPECT_EQ(e->GetApproximation(), nullptr);
        EXPECT_EQ(e->box.valid, 0);
    }
}

}  // namespace swept_surfaces_test
