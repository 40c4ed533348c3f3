// Trimmed and composite surfaces: the cell-walking trimming against hand-made
// cases and against areas worked out from the geometry, and the composite's
// merge and evaluation rules.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "geometry/GeoCircle.h"
#include "geometry/GeoBoundSurf.h"
#include "geometry/GeoCompSurf.h"
#include "geometry/GeoEntArray.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoOfsSurf.h"
#include "geometry/GeoPlane.h"
#include "geometry/GeoNurbsSurf.h"
#include "geometry/GeoPSplineSurf.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyPolyline.h"
#include "geometry/GeoPolyline.h"
#include "geometry/GeoTrimSurf.h"
#include "MeshOracle.h"
#include "geometry/Tolerance.h"
#include "platform/Archive.h"
#include "platform/File.h"

namespace trimmed_surface_test {

namespace {

// The result reflects the entity's last Tessellate call: after mode 0 the vertices are (u, v, 0)
// parameters, after mode 1 they are model points.
const CGeoPolyMesh* Mesh(const CGeoEntity& e) {
    return dynamic_cast<const CGeoPolyMesh*>(e.GetApproximation());
}

bool HasVertex(const CGeoPolyMesh& m, const CVector& p) {
    for (int i = 0; i < m.vertices.GetSize(); ++i)
        if ((m.vertices[i] - p).Length() < 1e-6)
            return true;
    return false;
}

// The plain mean of the corners, not the area centroid. For a convex face it lies inside, which is
// enough to tell on which side of a hole the face is. The face needs at least one corner, as the
// count is a divisor.
CVector FaceCentroid(const CGeoPolyMesh& m, int f) {
    const CGeoIndexFace* face = m.faces.GetAt(f);
    CVector c;
    for (int k = 0; k < face->count; ++k)
        c += m.vertices[face->index[k]];
    return c * (1.0 / face->count);
}

// A flat NURBS patch: (u, v) in [0, u1] x [0, v1] maps to (w u / u1, h v / v1, 0).
std::unique_ptr<CGeoNurbsSurf> Plate(double w, double h, double u1 = 1.0, double v1 = 1.0) {
    // Degree 1 with two control points per direction and equal weights makes the map linear, so
    // areas in the parameter plane scale by one constant factor.
    auto s = std::make_unique<CGeoNurbsSurf>();
    s->degreeU = s->degreeV = 1;
    s->controlPoints.SetDimension(2, 2);
    s->weights.SetDimension(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            s->controlPoints.SetAt(i, j, CVector(i * w, j * h, 0.0));
            s->weights.SetAt(i, j, 1.0);
        }
    // Each direction needs 2 + 1 + 1 = 4 knots, with the end values doubled so that the patch
    // reaches its corner points. Scaling them by u1 and v1 stretches the parameter range without
    // moving the plate, and uMax and vMax have to agree with the last knots.
    for (double k : {0.0, 0.0, 1.0, 1.0}) {
        s->knotsU.Add(k * u1);
        s->knotsV.Add(k * v1);
    }
    s->uMax = u1;
    s->vMax = v1;
    return s;
}

// A closed polyline through the corners of [u0, u1] x [v0, v1] in the
// parameter plane, counter-clockwise unless reversed.
std::unique_ptr<CGeoPolyline> ParamRect(double u0, double v0, double u1, double v1, bool reversed = false) {
    auto p = std::make_unique<CGeoPolyline>();
    const CVector c[4] = {CVector(u0, v0, 0), CVector(u1, v0, 0), CVector(u1, v1, 0), CVector(u0, v1, 0)};
    // Five points are added so that the first is repeated as the last. The indices run 0, 1, 2, 3,
    // 0, or 0, 3, 2, 1, 0 when reversed; both start at (u0, v0).
    for (int k = 0; k < 5; ++k)
        p->points.Add(c[reversed ? (4 - k) % 4 : k % 4]);
    return p;
}

// Unlike ParamRect, this does not repeat the first point; the outlines below are given open and
// are read as closed. The box is updated here because those tests use the loop directly, without
// tessellating it first.
std::unique_ptr<CGeoPolyline> Loop(std::initializer_list<CVector> pts) {
    auto p = std::make_unique<CGeoPolyline>();
    for (const CVector& v : pts)
        p->points.Add(v);
    p->UpdateBox();
    return p;
}

}  // namespace

TEST(GeoTrimSurf, HoleInsideOneCellSplitsItAtTheHoleCentre) {
    CGeoTrimSurf t;
    t.base = Plate(100, 100);
    t.resolution = 60.0;  // a coarse grid: the hole sits inside one cell
    ASSERT_EQ(t.base->Tessellate(nullptr, 0), 1);
    const CGeoPolyMesh* params = Mesh(*t.base);
    ASSERT_GT(params->faces.GetSize(), 0);
    // The parameters run from 0 to 1, so starting at the top lets the scan find the lowest v.
    // Multiplied by 100 it becomes a height on the plate.
    double cellMinV = 1.0;  // the lower edge of the first cell row
    for (int i = 0; i < params->vertices.GetSize(); ++i)
        cellMinV = std::min(cellMinV, params->vertices[i].y);
    // This hole runs clockwise, while the slot in the cylinder test runs counter-clockwise. Both
    // are cut out, so the direction of an inner boundary does not matter.
    ASSERT_TRUE(t.inner.Add(ParamRect(0.26, 0.23, 0.34, 0.31, true)));
    ASSERT_EQ(t.Tessellate(nullptr, 1), 1);
    const CGeoPolyMesh* mesh = Mesh(t);
    // The hole measures 0.08 x 100 = 8 on each side, which leaves 9936. Plate and hole have only
    // straight edges, so there is no chord error and the tolerance can be tight.
    EXPECT_NEAR(MeshArea(*mesh), 10000.0 - 8.0 * 8.0, 1e-6);
    // The area alone does not show where the material is missing, so each face is also checked to
    // have its centre outside the hole.
    for (int f = 0; f < mesh->faces.GetSize(); ++f) {
        const CVector c = FaceCentroid(*mesh, f);
        EXPECT_FALSE(c.x > 26.0 && c.x < 34.0 && c.y > 23.0 && c.y < 31.0) << "face " << f << " in the hole";
    }
    // The split lines through the hole's centre (30, 27) reach the cell's sides.
    EXPECT_TRUE(HasVertex(*mesh, CVector(30.0, 100.0 * cellMinV, 0.0)));
}

TEST(GeoTrimSurf, SplitValuesCloserThanTheSpacingMerge) {
    struct Case {
        double x;
        int inserted;
    } cases[] = {{500.0, 1}, {505.0, 0}, {509.99, 0}, {510.0, 1}, {5.0, 0}, {995.0, 0}, {-20.0, 1}};
    // The list starts with the two ends and is shared by all cases, so their order matters: 505
    // and 509.99 are judged against the 500 inserted before them.
    TArray<double, double> list;
    list.Add(0.0);
    list.Add(1000.0);
    for (const Case& c : cases) {
        const int before = list.GetSize();
        // The call returns 1 even when the value is dropped. The limit is a distance of 10 that
        // itself still counts as far enough: 509.99 is dropped and 510 goes in. The rule holds at
        // the ends too, while -20 becomes a new first entry.
        EXPECT_EQ(CGeoTrimSurf::InsertSplitValue(list, c.x), 1);
        EXPECT_EQ(list.GetSize() - before, c.inserted) << c.x;
    }
    for (int i = 1; i < list.GetSize(); ++i)
        EXPECT_LT(list[i - 1], list[i]);
}

TEST(GeoTrimSurf, CellWithAllCornersOnTheBoundaryIsDecidedByItsCentre) {
    // A "C" open to the right: the notch's rectangle has its corners on the
    // outline and its centre outside; the bottom bar's corners too, centre inside.
    auto outer =
        Loop({CVector(0, 0, 0), CVector(3000, 0, 0), CVector(3000, 1000, 0), CVector(1000, 1000, 0),
              CVector(1000, 2000, 0), CVector(3000, 2000, 0), CVector(3000, 3000, 0), CVector(0, 3000, 0)});
    CGeoPolyline rect;
    // MakeRect takes both x limits first and then both y limits, unlike ParamRect, which takes
    // corner points. This is the notch, x from 1000 to 3000 and y from 1000 to 2000, with its
    // centre at (2000, 1500) outside the outline.
    CGeoTrimSurf::MakeRect(1000, 3000, 1000, 2000, rect);
    EXPECT_EQ(CGeoTrimSurf::CellInside(rect, outer.get(), nullptr), 0);
    CGeoTrimSurf::MakeRect(0, 3000, 0, 1000, rect);
    // The centre (1500, 500) lies in the bottom bar. A null hole list means there is nothing to
    // subtract, just as a null outline below means there is no outer limit.
    EXPECT_EQ(CGeoTrimSurf::CellInside(rect, outer.get(), nullptr), 1);

    // A hole with the same corners: its centre lies in the hole.
    CGeoPolyPolyline holes;
    ASSERT_TRUE(holes.members.Add(
        Loop({CVector(0, 0, 0), CVector(3000, 0, 0), CVector(3000, 1000, 0), CVector(0, 1000, 0)})));
    EXPECT_EQ(CGeoTrimSurf::CellInside(rect, nullptr, &holes), 0);
    // A corner plainly inside decides before the centre does.
    CGeoTrimSurf::MakeRect(0, 500, 1000, 1500, rect);
    // The corners at x = 0 lie on the outline and (500, 1000) lies on the hole's upper edge, so
    // these leave the matter open. The corner (500, 1500) is inside the outline and clear of the
    // hole, and settles it.
    EXPECT_EQ(CGeoTrimSurf::CellInside(rect, outer.get(), &holes), 1);
}

TEST(GeoTrimSurf, PieceEndAtACornerBelongsToTheSideStartingThere) {
    CGeoPolyline rect, piece;
    CGeoTrimSurf::MakeRect(0, 1000, 0, 1000, rect);
    // The piece enters at the corner shared by the bottom and right sides and leaves through the
    // left side. Each side owns its starting corner but not its final one, so an end at a corner
    // is recorded once.
    piece.points.Add(CVector(1000, 0, 0));
    piece.points.Add(CVector(500, 500, 0));
    piece.points.Add(CVector(0, 600, 0));
    CGeoPolyPolyline pieces;
    ASSERT_TRUE(pieces.AddCopy(piece));
    CGeoTrimSideArray sides;
    TPArray<CGeoTrimCurve> curves;
    ASSERT_EQ(CGeoTrimSurf::BuildSides(rect, pieces, sides, curves), 1);
    ASSERT_EQ(sides.GetSize(), 4);
    EXPECT_EQ(sides[0]->edges.GetSize(), 0);  // bottom ends at (1000, 0)
    ASSERT_EQ(sides[1]->edges.GetSize(), 1);  // right starts there
    // Curve and side have to refer to the same edge object, not to equal copies, so that a walk
    // around the cell can pass from a side to the curve leaving it and back.
    EXPECT_EQ(curves[0]->startEdge, sides[1]->edges[0]);
    ASSERT_EQ(sides[3]->edges.GetSize(), 1);  // left, from (0, 1000) down
    EXPECT_EQ(curves[0]->endEdge, sides[3]->edges[0]);
}

// Trimming needs a base, a base flagged as parametric, boundaries that are curves and a resolution
// above zero. Each block breaks one of these, and Tessellate has to answer 0.
TEST(GeoTrimSurf, RefusesWhatItCannotTrim) {
    CGeoTrimSurf none;
    EXPECT_EQ(none.Tessellate(nullptr, 1), 0);
    EXPECT_EQ(none.IsFreeForm(), 0);

    CGeoTrimSurf flat;
    flat.base = Plate(10, 10);
    flat.base->flags &= ~GEO_FLAG_PARAMETRIC;
    EXPECT_EQ(flat.Tessellate(nullptr, 1), 0);

    CGeoTrimSurf badBoundary;
    badBoundary.base = Plate(10, 10);
    badBoundary.outer = Plate(1, 1);  // a surface, not a curve
    EXPECT_EQ(badBoundary.Tessellate(nullptr, 1), 0);

    CGeoTrimSurf noResolution;
    noResolution.base = Plate(10, 10);
    noResolution.resolution = 0.0;
    EXPECT_EQ(noResolution.Tessellate(nullptr, 1), 0);
}

// Area oracles: the exact areas come from the geometry, not from the code.
TEST(GeoTrimSurf, PlateWithCircularHoleHasTheExactArea) {
    CGeoTrimSurf t;
    t.base = Plate(100, 60, 100, 60);  // parameters are millimetres
    // This boundary follows the plate's own edge and removes nothing, so the expected area is the
    // full plate less the circle.
    t.outer = ParamRect(0, 0, 100, 60);
    auto hole = std::make_unique<CGeoCircle>();
    hole->centre = CVector(40, 30, 0);
    hole->radius = 15;
    hole->startAngle = 0;
    hole->endAngle = 2 * M_PI;
    ASSERT_TRUE(t.inner.Add(std::move(hole)));
    t.resolution = 2.0;
    ASSERT_EQ(t.Tessellate(nullptr, 1), 1);
    const double exact = 100.0 * 60.0 - M_PI * 15.0 * 15.0;
    // The exact area is 6000 - 706.9 = 5293.1, and half a percent allows about 26 for a hole cut
    // as a polygon instead of a circle.
    EXPECT_NEAR(MeshArea(*Mesh(t)), exact, 0.005 * exact);
    for (int f = 0; f < Mesh(t)->faces.GetSize(); ++f) {
        const CVector c = FaceCentroid(*Mesh(t), f);
        // The limit is 14 and not 15 because the chords of the hole run inside the circle, so
        // faces beside them may reach slightly inwards.
        EXPECT_GT(std::hypot(c.x - 40, c.y - 30), 14.0) << "face " << f;
    }
}

namespace {

// A quarter cylinder of radius r along Z over length len as a rational
// quadratic in u and linear in v; theta(u) is the angle of the exact circle
// point that the rational Bezier form gives for u.
constexpr double kR = 50.0, kLen = 80.0;
// The common denominator of x and y cancels in atan2, so the weighted numerators are enough. At u
// = 0.5 both are equal and the angle is pi / 4, but in general the angle is not proportional to u.
double Theta(double u) {
    const double w = std::sqrt(0.5);
    const double b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * w, b2 = u * u;
    return std::atan2((b1 + b2) * kR, (b0 + b1) * kR);
}

std::unique_ptr<CGeoNurbsSurf> QuarterCylinder() {
    auto s = std::make_unique<CGeoNurbsSurf>();
    s->degreeU = 2;
    s->degreeV = 1;
    s->controlPoints.SetDimension(3, 2);
    s->weights.SetDimension(3, 2);
    // The middle point is where the end tangents meet. Together with its weight of sqrt(0.5) it
    // makes the arc an exact circle, so vertices can be held to the radius with a tight tolerance.
    const CVector ring[3] = {CVector(kR, 0, 0), CVector(kR, kR, 0), CVector(0, kR, 0)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            s->controlPoints.SetAt(i, j, ring[i] + CVector(0, 0, j * kLen));
            s->weights.SetAt(i, j, i == 1 ? std::sqrt(0.5) : 1.0);
        }
    for (double k : {0, 0, 0, 1, 1, 1})
        s->knotsU.Add(k);
    for (double k : {0, 0, 1, 1})
        s->knotsV.Add(k);
    s->uMax = s->vMax = 1.0;
    return s;
}

}  // namespace

TEST(GeoTrimSurf, WithoutBoundariesEveryBaseFaceBecomesOneQuad) {
    CGeoTrimSurf t;
    t.base = QuarterCylinder();
    t.resolution = 5.0;
    ASSERT_EQ(t.Tessellate(nullptr, 1), 1);
    // Tessellating the trimmed surface leaves the base holding its parameter mesh, whose faces are
    // the cells that were walked.
    const CGeoPolyMesh* params = Mesh(*t.base);
    const CGeoPolyMesh* mesh = Mesh(t);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(params->faces.GetSize(), 1);
    ASSERT_EQ(mesh->faces.GetSize(), params->faces.GetSize());
    for (int f = 0; f < mesh->faces.GetSize(); ++f)
        EXPECT_EQ(mesh->faces.GetAt(f)->count, 4);
    // The same faces as the base's own model-space mesh.
    ASSERT_EQ(t.base->Tessellate(nullptr, 1), 1);
    // The base mesh is fetched again because the base has just been tessellated in model space;
    // params belongs to the earlier result and is not read any more. The trimmed surface keeps its
    // own mesh throughout.
    EXPECT_NEAR(MeshArea(*mesh), MeshArea(*Mesh(*t.base)), 1e-9);
    EXPECT_NEAR(t.box.max.z, kLen, 1e-9);
}

TEST(GeoTrimSurf, CylinderPatchWithSlotHasTheExactArea) {
    CGeoTrimSurf t;
    t.base = QuarterCylinder();
    ASSERT_TRUE(t.inner.Add(ParamRect(0.25, 0.3, 0.75, 0.7)));
    t.resolution = 2.0;
    ASSERT_EQ(t.Tessellate(nullptr, 1), 1);
    const double whole = kR * M_PI / 2 * kLen;
    // Between u = 0.25 and 0.75 the arc covers about 0.817 radians, not half of the quarter turn
    // (0.785). Times the radius 50 and the length 0.4 x 80 = 32, that is about 1307 out of 6283.
    const double slot = kR * (Theta(0.75) - Theta(0.25)) * 0.4 * kLen;
    const double exact = whole - slot;
    EXPECT_NEAR(MeshArea(*Mesh(t)), exact, 0.005 * exact);
    // Vertices on the slot's edge have to be evaluated on the surface itself; one placed on a
    // chord between two others would fall short of the radius.
    for (int i = 0; i < Mesh(t)->vertices.GetSize(); ++i)
        EXPECT_NEAR(std::hypot(Mesh(t)->vertices[i].x, Mesh(t)->vertices[i].y), kR, 1e-6);
}

TEST(GeoCompSurf, MergesMembersAndFailsWithAFailingMember) {
    CGeoCompSurf empty;
    // A composite without members succeeds but has no approximation, so callers have to check for
    // null even after a return of 1.
    EXPECT_EQ(empty.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(empty.GetApproximation(), nullptr);

    CGeoCompSurf comp;
    ASSERT_TRUE(comp.members.Add(Plate(10, 10)));
    auto shifted = Plate(10, 10);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            shifted->controlPoints.SetAt(i, j, shifted->controlPoints.GetAt(i, j) + CVector(10, 0, 0));
    ASSERT_TRUE(comp.members.Add(std::move(shifted)));
    comp.resolution = 5.0;
    ASSERT_EQ(comp.Tessellate(nullptr, 1), 1);
    // The second plate is shifted by its own width, so the two lie side by side: 2 x 100 in area,
    // reaching to x = 20.
    EXPECT_NEAR(MeshArea(*Mesh(comp)), 200.0, 1e-9);
    EXPECT_NEAR(comp.box.max.x, 20.0, 1e-9);

    // The composite's own matrix places the merged mesh.
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    m->SetAt(2, 3, 7.0);
    // Entry (2, 3) is the Z translation in the last column. The composite takes over the matrix,
    // and the mesh and box follow it at the next tessellation.
    comp.SetMatrix(std::move(m));
    ASSERT_EQ(comp.Tessellate(nullptr, 1), 1);
    EXPECT_NEAR(comp.box.min.z, 7.0, 1e-9);

    auto broken = Plate(10, 10);
    // An empty u range makes this member fail. The composite then fails as a whole, although the
    // two plates before it are still good.
    broken->uMax = broken->uMin;
    ASSERT_TRUE(comp.members.Add(std::move(broken)));
    EXPECT_EQ(comp.Tessellate(nullptr, 1), 0);
}

TEST(GeoCompSurf, EvaluatesThroughLeadingSplinePatchesOnly) {
    auto patch = std::make_unique<CGeoPSplineSurf>();
    patch->degreeU = patch->degreeV = 1;
    // These are polynomial coefficients, not points on the patch: a constant (0, 0, 5) plus terms
    // that add 10 in x and 10 in y per unit of local parameter.
    patch->coefficients.SetDimension(2, 2);
    patch->coefficients.SetAt(0, 0, CVector(0, 0, 5));
    patch->coefficients.SetAt(1, 0, CVector(10, 0, 0));
    patch->coefficients.SetAt(0, 1, CVector(0, 10, 0));
    patch->coefficients.SetAt(1, 1, CVector());
    patch->uMax = patch->vMax = 1.0;
    patch->uOffset = 2.0;

    CGeoCompSurf led;
    ASSERT_TRUE(led.members.Add(std::move(patch)));
    // The offset 2 is subtracted first, so u = 2.5 becomes 0.5 and the point is (5, 5, 5). Without
    // that step, one coordinate would come out as 25.
    const CVector p = led.EvalSurface(2.5, 0.5);
    EXPECT_NEAR(p.x, 5.0, 1e-9);
    EXPECT_NEAR(p.y, 5.0, 1e-9);
    EXPECT_NEAR(p.z, 5.0, 1e-9);

    // The first member is not a spline patch, so the one behind it is not used. The result is the
    // plain zero vector, hence the exact comparisons.
    CGeoCompSurf notLed;
    ASSERT_TRUE(notLed.members.Add(Plate(10, 10)));
    ASSERT_TRUE(notLed.members.Add(std::make_unique<CGeoPSplineSurf>()));
    const CVector z = notLed.EvalSurface(0.5, 0.5);
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 0.0);
    EXPECT_EQ(z.z, 0.0);
}

TEST(GeoTrimSurf, StoredListsReloadTrimmedCompositeAndImportOnlyClasses) {
    CGeoEntArray list;
    auto trim = std::make_unique<CGeoTrimSurf>();
    trim->base = QuarterCylinder();
    trim->inner.Add(ParamRect(0.25, 0.3, 0.75, 0.7));
    trim->resolution = 5.0;
    ASSERT_EQ(trim->Tessellate(nullptr, 1), 1);
    // Taken now because the list takes over the surface on the next line and leaves trim null.
    const double trimArea = MeshArea(*Mesh(*trim));
    ASSERT_TRUE(list.Add(std::move(trim)));
    auto comp = std::make_unique<CGeoCompSurf>();
    comp->members.Add(Plate(10, 10));
    comp->members.Add(std::make_unique<CGeoBoundSurf>());  // stored inside the member list
    ASSERT_TRUE(list.Add(std::move(comp)));
    // Classes that imports make and the factory does not.
    ASSERT_TRUE(list.Add(std::make_unique<CGeoPlane>()));
    ASSERT_TRUE(list.Add(std::make_unique<CGeoOfsSurf>()));

    CMemFile file;
    {
        // The archive is closed, and its scope left, before the file's bytes are handed to the
        // reading side, so that everything written has reached the file.
        CArchive ar(&file, CArchive::store);
        list.Serialize(ar);
        ar.Close();
    }
    CGeoEntArray loaded;
    CMemFile in(file.Data());
    CArchive ar(&in, CArchive::load);
    ASSERT_NO_THROW(loaded.Serialize(ar));
    ASSERT_EQ(loaded.GetSize(), 4);
    const int types[] = {GEO_TYPE_TRIMSURF, GEO_TYPE_COMPSURF, GEO_TYPE_PLANE, GEO_TYPE_OFSSURF};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(loaded[i]->GetType(), types[i]);
    const auto* t = dynamic_cast<const CGeoTrimSurf*>(loaded[0]);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->base, nullptr);
    EXPECT_EQ(t->base->GetType(), GEO_TYPE_NURBSSURF);
    // No outer boundary was set, so it has to come back as null and not as an empty curve.
    EXPECT_EQ(t->outer, nullptr);
    EXPECT_EQ(t->inner.GetSize(), 1);
    // The loaded surface has its mesh although this test never calls Tessellate on it.
    ASSERT_NE(Mesh(*t), nullptr);
    EXPECT_NEAR(MeshArea(*Mesh(*t)), trimArea, 1e-9);
    EXPECT_EQ(dynamic_cast<const CGeoCompSurf*>(loaded[1])->members.GetSize(), 2);
    // The factory itself still makes only its own classes.
    std::unique_ptr<CGeoEntity> none(CreateGeoEntity(GEO_TYPE_PLANE));
    // The list has just restored a plane even though this call yields null for the same type, so
    // loading cannot depend on CreateGeoEntity alone for such classes.
    EXPECT_EQ(none, nullptr);
}

}  // namespace trimmed_surface_test
