// Power-form patches and NURBS surfaces: evaluation against closed forms,
// the grid that the step rule gives, parameter-space meshes and clamping.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyMesh.h"

namespace spline_surfaces_test {

namespace {

// The tolerance applies to each component separately, and a NaN component fails the check.
bool Near(const CVector& a, const CVector& b, double eps = 1e-9) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// Null unless the entity's approximation is a polygon mesh; the mesh still belongs to the entity.
const CGeoPolyMesh* Mesh(const CGeoEntity& e) {
    return dynamic_cast<const CGeoPolyMesh*>(e.GetApproximation());
}

// Patch S(u, v) = (10 u, 10 v, 1 + h (u^2 + v^2)), degree 2 in both.
void MakePatch(CGeoPSplineSurf& s, double h) {
    // The first index of the net is the power of u, the second the power of v. The nine
    // coefficients are zeroed first, so the mixed terms vanish and just the five set below count.
    // With h = 30 the corner (1, 1) has z = 1 + 30 * 2 = 61.
    s.degreeU = s.degreeV = 2;
    s.coefficients.SetDimension(3, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            s.coefficients.SetAt(j, i, CVector());
    s.coefficients.SetAt(0, 0, CVector(0, 0, 1));
    s.coefficients.SetAt(1, 0, CVector(10, 0, 0));
    s.coefficients.SetAt(0, 1, CVector(0, 10, 0));
    s.coefficients.SetAt(2, 0, CVector(0, 0, h));
    s.coefficients.SetAt(0, 2, CVector(0, 0, h));
    s.uMin = s.vMin = 0;
    s.uMax = s.vMax = 1;
}

// The three values add up to 1 for a given t; at t = 0.5 they are 0.25, 0.5 and 0.25. An index
// other than 0 or 1 gets the last form.
double Bernstein2(int i, double t) {
    return i == 0 ? (1 - t) * (1 - t) : i == 1 ? 2 * t * (1 - t) : t * t;
}

// A biquadratic NURBS over clamped knots without interior knots: a rational
// Bezier patch, whose points the Bernstein form gives independently.
void MakeBiquadratic(CGeoNurbsSurf& s, const double w[3][3]) {
    s.degreeU = s.degreeV = 2;
    s.controlPoints.SetDimension(3, 3);
    s.weights.SetDimension(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // With z = i * j throughout and unit weights the patch would be the plain bilinear z =
            // 4 u v. Raising the centre point from 1 to 8 gives it a real bulge.
            s.controlPoints.SetAt(i, j, CVector(i * 5.0, j * 5.0, (i == 1 && j == 1) ? 8.0 : i * j));
            s.weights.SetAt(i, j, w[i][j]);
        }
    // Six knots per direction: three control points + degree 2 + 1. The ranges uMin to vMax are
    // left as the surface initialises them.
    for (double k : {0, 0, 0, 1, 1, 1}) {
        s.knotsU.Add(k);
        s.knotsV.Add(k);
    }
}

CVector RationalBezier(const CGeoNurbsSurf& s, const double w[3][3], double u, double v) {
    CVector sum;
    double wsum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double b = w[i][j] * Bernstein2(i, u) * Bernstein2(j, v);
            sum += s.controlPoints.GetAt(i, j) * b;
            wsum += b;
        }
    return sum * (1.0 / wsum);
}

}  // namespace

TEST(GeoPSplineSurf, FlatPatchIsOneQuadAndCurvedPatchIsRefined) {
    // The degree is 2 in both directions, yet the quadratic coefficients are zero. One quad shows
    // that the step follows from the shape and not from the degree.
    CGeoPSplineSurf flat;
    MakePatch(flat, 0.0);
    ASSERT_EQ(flat.Tessellate(nullptr, 1), 1);
    ASSERT_EQ(Mesh(flat)->vertices.GetSize(), 4);
    EXPECT_EQ(Mesh(flat)->faces.GetSize(), 1);
    EXPECT_TRUE(Near(flat.box.max, CVector(10, 10, 1)));

    CGeoPSplineSurf bowl;
    MakePatch(bowl, 30.0);
    ASSERT_EQ(bowl.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = Mesh(bowl);
    // For n steps each way there are (n + 1)^2 vertices and n^2 faces, which is the vertex count
    // minus twice its root plus 1: 25 vertices give 25 - 10 + 1 = 16 quads.
    const int nv = mesh->vertices.GetSize();
    EXPECT_GT(nv, 4);
    // A grid: (nu + 1) (nv + 1) vertices and nu nv quads, each vertex on the patch.
    EXPECT_EQ(mesh->faces.GetSize(), nv - static_cast<int>(std::lround(2 * std::sqrt(nv))) + 1)
        << "square grid expected for a symmetric patch";
    // x / 10 and y / 10 give back u and v, so z can be checked without knowing the grid's order.
    for (int i = 0; i < nv; ++i) {
        const CVector& p = mesh->vertices[i];
        EXPECT_NEAR(p.z, 1 + 30 * ((p.x / 10) * (p.x / 10) + (p.y / 10) * (p.y / 10)), 1e-9);
    }
}

TEST(GeoPSplineSurf, RangesOffsetsAndClamping) {
    CGeoPSplineSurf fresh;
    EXPECT_EQ(fresh.Tessellate(nullptr, 1), 0);  // u range empty until set

    CGeoPSplineSurf patch;
    MakePatch(patch, 30.0);
    // The offsets shift the parameter mesh, so the unit square appears at (2, 3) to (3, 4) with z
    // = 0.
    patch.uOffset = 2;
    patch.vOffset = 3;
    ASSERT_EQ(patch.Tessellate(nullptr, 0), 1);
    EXPECT_TRUE(Near(patch.box.min, CVector(2, 3, 0)));
    EXPECT_TRUE(Near(patch.box.max, CVector(3, 4, 0)));

    // EvalSurface takes parameters without the offsets and clamps them: (-1, 2) becomes (0, 1).
    // ContainsUV and EvalShifted take shifted ones, so (2.5, 3.5) means (0.5, 0.5) and z = 1 + 30
    // * 0.5 = 16, while u = 3.1 means 1.1 and lies outside.
    EXPECT_TRUE(Near(patch.EvalSurface(-1, 2), patch.EvalSurface(0, 1)));
    EXPECT_EQ(patch.ContainsUV(2.5, 3.99999), 1);
    EXPECT_EQ(patch.ContainsUV(3.1, 3.5), 0);
    EXPECT_TRUE(Near(patch.EvalShifted(2.5, 3.5), CVector(5, 5, 1 + 30 * 0.5)));

    patch.coefficients.SetDimension(2, 3);  // no longer degree + 1 rows
    EXPECT_TRUE(Near(patch.EvalSurface(0.5, 0.5), CVector()));
}

TEST(GeoNurbsSurf, MatchesTheRationalBezierForm) {
    const double unit[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    const double mixed[3][3] = {{1, 0.5, 1}, {2, 0.7, 1}, {1, 3, 1}};
    // The list holds pointers to the first rows, so both arrays run through the same checks.
    // Unequal weights are needed to notice a missing division by the weight sum.
    for (const auto* w : {unit, mixed}) {
        CGeoNurbsSurf s;
        MakeBiquadratic(s, w);
        for (double u : {0.0, 0.3, 0.5, 1.0})
            for (double v : {0.0, 0.25, 0.8, 1.0})
                EXPECT_TRUE(Near(s.EvalSurface(u, v), RationalBezier(s, w, u, v), 1e-12)) << u << " " << v;
        // Clamped knots: the corners are the corner control points.
        EXPECT_TRUE(Near(s.EvalSurface(0, 0), s.controlPoints.GetAt(0, 0)));
        EXPECT_TRUE(Near(s.EvalSurface(1, 1), s.controlPoints.GetAt(2, 2)));
        // The corners (1, 0) and (0, 1) lie at (10, 0, 0) and (0, 10, 0), so exchanged directions
        // show up here; the two diagonal corners would not reveal them. The weights cancel at a
        // corner because a single basis product is left.
        EXPECT_TRUE(Near(s.EvalSurface(1, 0), s.controlPoints.GetAt(2, 0)));
        // Outside the rectangle: the boundary point.
        EXPECT_TRUE(Near(s.EvalSurface(-0.5, 1.5), s.EvalSurface(0, 1)));

        ASSERT_EQ(s.Tessellate(nullptr, 1), 1);
        const CGeoPolyMesh* mesh = Mesh(s);
        EXPECT_GT(mesh->faces.GetSize(), 1);
        EXPECT_TRUE(Near(s.box.min, CVector(0, 0, 0), 1e-9));
        // z is compared with itself, which limits this check to x and y; how high the bulge
        // reaches depends on the weights.
        EXPECT_TRUE(Near(s.box.max, CVector(10, 10, s.box.max.z), 1e-9));
    }
}

TEST(GeoNurbsSurf, ParameterMeshAndInconsistentNets) {
    const double unit[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    CGeoNurbsSurf s;
    MakeBiquadratic(s, unit);
    // The other two bounds keep their initial 0 and 1, so the parameter mesh spans 0.25 to 1 in u
    // and 0 to 0.5 in v.
    s.uMin = 0.25;
    s.vMax = 0.5;
    ASSERT_EQ(s.Tessellate(nullptr, 0), 1);
    EXPECT_TRUE(Near(s.box.min, CVector(0.25, 0, 0)));
    EXPECT_TRUE(Near(s.box.max, CVector(1, 0.5, 0)));

    // Weights of another shape: nothing evaluates, the mesh collapses.
    s.weights.SetDimension(2, 3);
    EXPECT_TRUE(Near(s.EvalSurface(0.5, 0.5), CVector()));
    // Still a success: the grid points all evaluate to the origin and merge into one vertex, which
    // leaves no face. An empty v range, below, is refused with 0 instead.
    ASSERT_EQ(s.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(Mesh(s)->vertices.GetSize(), 1);
    EXPECT_EQ(Mesh(s)->faces.GetSize(), 0);

    s.vMax = s.vMin;
    EXPECT_EQ(s.Tessellate(nullptr, 1), 0);
}

}  // namespace spline_surfaces_test
