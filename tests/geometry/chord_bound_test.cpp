// The facets of a surface keep within the chord bound of the surface, also
// where the iso-lines are straight but the surface is not flat. Checked
// against the exact surfaces: points sampled from each surface's own
// formula, their distance to the nearest facet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "geometry/GeoLine.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoRuledSurf.h"
#include "geometry/GeoSampling.h"
#include "MeshOracle.h"

namespace {

// The largest distance of the exact surface from the mesh over an n x n
// sample of its parameter square [0, 1]^2.
double WorstDistance(const CGeoPolyMesh& m, const std::function<CVector(double, double)>& exact, int n = 40) {
    double worst = 0.0;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            worst = std::max(worst,
                             MeshDistance(m, exact(static_cast<double>(i) / n, static_cast<double>(j) / n)));
    return worst;
}

// A degree (1, 1) NURBS patch over [0, 1]^2 with the four corners given.
std::unique_ptr<CGeoEntity> BilinearNurbs(const CVector c[4]) {
    auto s = std::make_unique<CGeoNurbsSurf>();
    s->degreeU = s->degreeV = 1;
    s->controlPoints.SetDimension(2, 2);
    s->weights.SetDimension(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            s->controlPoints.SetAt(i, j, c[2 * j + i]);
            s->weights.SetAt(i, j, 1.0);
        }
    for (double k : {0, 0, 1, 1}) {
        s->knotsU.Add(k);
        s->knotsV.Add(k);
    }
    return s;
}

// The bilinear patch 100 x 100 with the corner (100, 100) raised by 50 as a
// power-form patch: S = (100 u, 100 v, 50 u v).
std::unique_ptr<CGeoEntity> TwistedPowerPatch() {
    auto s = std::make_unique<CGeoPSplineSurf>();
    s->degreeU = s->degreeV = 1;
    s->coefficients.SetDimension(2, 2);
    s->coefficients.SetAt(0, 0, CVector());
    s->coefficients.SetAt(1, 0, CVector(100, 0, 0));
    s->coefficients.SetAt(0, 1, CVector(0, 100, 0));
    s->coefficients.SetAt(1, 1, CVector(0, 0, 50));
    s->uMin = s->vMin = 0;
    s->uMax = s->vMax = 1;
    return s;
}

// A quarter of the cylinder of radius r about the Y axis (x, z >= 0), 100
// long: the rational quadratic quarter circle in u, a line in v.
std::unique_ptr<CGeoEntity> QuarterCylinder(double r) {
    auto s = std::make_unique<CGeoNurbsSurf>();
    s->degreeU = 2;
    s->degreeV = 1;
    s->controlPoints.SetDimension(3, 2);
    s->weights.SetDimension(3, 2);
    const double px[3] = {r, r, 0}, pz[3] = {0, r, r}, pw[3] = {1, std::sqrt(0.5), 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            s->controlPoints.SetAt(i, j, CVector(px[i], 100.0 * j, pz[i]));
            s->weights.SetAt(i, j, pw[i]);
        }
    for (double k : {0, 0, 0, 1, 1, 1})
        s->knotsU.Add(k);
    for (double k : {0, 0, 1, 1})
        s->knotsV.Add(k);
    return s;
}

// The same cylinder from the formula of the rational quadratic arc.
CVector QuarterCylinderPoint(double r, double u, double v) {
    const double h = std::sqrt(0.5);
    const double b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * h, b2 = u * u;
    const double w = b0 + b1 + b2;
    return CVector((b0 * r + b1 * r) / w, 100.0 * v, (b1 * r + b2 * r) / w);
}

// The segments of one direction of a surface over [0, 1]^2 by the turning
// of its trial iso-lines: eleven lines across the direction, each sampled
// eleven times; the line of the largest mean turning angle (degrees) gives
// e = res / sqrt(mean angle x mean chord), the step a twentieth of the
// range times e within [0.1, 10], its count rounded up.
int TurningSegments(double res, const std::function<CVector(double along, double across)>& eval) {
    double maxA = 0.0, maxL = 0.0;
    for (int k = 0; k <= 10; ++k) {
        CVector p[11];
        for (int i = 0; i <= 10; ++i)
            p[i] = eval(i * 0.1, k * 0.1);
        double length = 0.0, angle = 0.0;
        for (int i = 1; i <= 10; ++i)
            length += (p[i] - p[i - 1]).Length();
        for (int i = 2; i <= 10; ++i) {
            const CVector a = p[i - 1] - p[i - 2], b = p[i] - p[i - 1];
            const double c = (a.x * b.x + a.y * b.y + a.z * b.z) / (a.Length() * b.Length());
            angle += std::acos(std::max(-1.0, std::min(1.0, c))) * 180.0 / M_PI;
        }
        if (angle / 10 > maxA) {
            maxA = angle / 10;
            maxL = length / 10;
        }
    }
    if (maxA < 2e-5 || maxL < 2e-5)
        return 1;
    const double e = res / std::sqrt(maxA * maxL);
    const double sp = 1.0 * 0.1;
    const double d = e < 0.1 ? sp * 0.5 * 0.1 : sp * 0.5 * std::min(e, 10.0);
    return std::max(1, static_cast<int>(std::ceil(1.0 / d)));
}

std::unique_ptr<CGeoEntity> Ruled(const CVector& a0, const CVector& a1, const CVector& b0,
                                  const CVector& b1) {
    auto s = std::make_unique<CGeoRuledSurf>();
    s->curve1 = std::make_unique<CGeoLine>(a0, a1);
    s->curve2 = std::make_unique<CGeoLine>(b0, b1);
    return s;
}

}  // namespace

TEST(SurfaceChordBound, FacetsStayNearTheExactSurface) {
    const CVector twisted[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 50}};
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CGeoEntity>()> make;
        // The exact surface over [0, 1]^2, from its own definition.
        std::function<CVector(double, double)> exact;
        int moreThanOneFace;
    } cases[] = {
        {"twisted NURBS patch", [&] { return BilinearNurbs(twisted); },
         [](double u, double v) { return CVector(100 * u, 100 * v, 50 * u * v); }, 1},
        {"twisted power-form patch", [] { return TwistedPowerPatch(); },
         [](double u, double v) { return CVector(100 * u, 100 * v, 50 * u * v); }, 1},
        // Skew lines: (0,0,0)-(100,0,0) and (0,100,50)-(100,100,0).
        {"ruled surface between skew lines",
         [] {
             return Ruled(CVector(0, 0, 0), CVector(100, 0, 0), CVector(0, 100, 50), CVector(100, 100, 0));
         },
         [](double s, double t) {
             const CVector a(100 * s, 0, 0), b(100 * s, 100, 50 * (1 - s));
             return a + (b - a) * t;
         },
         1},
        // Flat, with straight iso-lines: nothing to refine.
        {"flat patch",
         [] {
             const CVector flat[4] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
             return BilinearNurbs(flat);
         },
         [](double u, double v) { return CVector(100 * u, 100 * v, 0); }, 0},
    };
    for (double resolution : {GEO_DEFAULT_RESOLUTION, 5.0}) {
        const double bound = SurfaceChordBound(resolution);
        for (const Case& c : cases) {
            std::unique_ptr<CGeoEntity> e = c.make();
            e->resolution = resolution;
            ASSERT_EQ(e->Tessellate(nullptr, 1), 1) << c.what;
            const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(e->GetApproximation());
            ASSERT_NE(mesh, nullptr) << c.what;
            if (c.moreThanOneFace) {
                EXPECT_GT(mesh->faces.GetSize(), 1) << c.what;
            } else {
                EXPECT_EQ(mesh->faces.GetSize(), 1) << c.what;
            }
            EXPECT_LE(WorstDistance(*mesh, c.exact), bound)
                << c.what << " at resolution " << resolution << ", " << mesh->faces.GetSize() << " faces";
        }
    }
}

TEST(SurfaceChordBound, GrowsWithTheSquareOfTheResolution) {
    EXPECT_DOUBLE_EQ(SurfaceChordBound(GEO_DEFAULT_RESOLUTION), 0.1);
    // A model in metres, tessellated at 10 / sqrt(1000), keeps 0.1 mm.
    EXPECT_NEAR(SurfaceChordBound(GEO_DEFAULT_RESOLUTION / std::sqrt(1000.0)) * 1000.0, 0.1, 1e-12);
    EXPECT_EQ(SurfaceChordBound(0.0), 0.0);
}

TEST(SurfaceChordBound, TrialLinesSetTheGridOfCurvedSurfaces) {
    // A surface whose bending the trial iso-lines see keeps the grid they
    // give, 1 to 200 segments a direction: its cells are flat, so the chord
    // bound has nothing to add, also where the limit leaves the chords of a
    // 100 m radius longer than the bound.
    for (double resolution : {GEO_DEFAULT_RESOLUTION, 5.0}) {
        for (double r : {50.0, 1.0e5}) {
            std::unique_ptr<CGeoEntity> e = QuarterCylinder(r);
            e->resolution = resolution;
            ASSERT_EQ(e->Tessellate(nullptr, 1), 1) << r;
            const auto* mesh = dynamic_cast<const CGeoPolyMesh*>(e->GetApproximation());
            ASSERT_NE(mesh, nullptr);
            const int around = TurningSegments(
                resolution, [&](double u, double v) { return QuarterCylinderPoint(r, u, v); });
            const int along = TurningSegments(
                resolution, [&](double v, double u) { return QuarterCylinderPoint(r, u, v); });
            EXPECT_EQ(along, 1);
            EXPECT_LE(around, 200);
            EXPECT_EQ(mesh->faces.GetSize(), around * along)
                << "radius " << r << " at resolution " << resolution;
        }
    }
}
