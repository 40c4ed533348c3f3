// Paths around the rotary axis from a height table: the sizes a run
// chooses, the rasterising of single facets, the tip heights over shapes
// whose offsets are known in closed form, and the order in which the
// table is written out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

#include <thread>

#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "support/ScriptedProgress.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"
#include "toolpath/ZMapPath.h"
#include "toolpath/SphereDrops.h"
#include "toolpath/ToolShapeTestUtil.h"

namespace zmap_path_test {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The using-declarations make inherited members public, so a test can fill in the state by hand
// and call a single step such as MakeZigZagPath or RasterizeFacet without a whole Execute run.
class ZMap : public CZMapPath {
public:
    using CToolPath::out;
    using CToolPath::tool;
    using CToolPath::work;
};

using Quad = std::vector<CVector>;

// A geometry holding one mesh of the given faces (three or four points).
void AddMesh(CGeometry& model, const std::vector<Quad>& faces) {
    // The ASSERT macros return from this function only, so a failed step leaves the model without
    // the mesh while the calling test goes on. Until the model has accepted the mesh, the
    // unique_ptr frees it on such an early return.
    auto mesh = std::make_unique<CGeoPolyMesh>();
    for (const Quad& q : faces) {
        int idx[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < q.size(); ++k) {
            // The size before Add is the index the new vertex will get. Vertices are not shared:
            // two faces that meet along an edge each bring their own copy of its end points.
            idx[k] = mesh->vertices.GetSize();
            ASSERT_EQ(1, mesh->vertices.Add(q[k]));
        }
        // For a triangle idx[3] stays 0 and is not a corner, because the count passed along is 3.
        // A face of more than four points would write past idx.
        ASSERT_EQ(1, mesh->faces.AddFace(CGeoIndexFace(static_cast<int>(q.size()), idx)));
    }
    mesh->UpdateBox();
    ASSERT_EQ(1, model.Add(mesh.get()));
    // Ownership passes only here, after Add has returned 1. Releasing earlier would leak the mesh
    // on failure, and not releasing would free it twice.
    mesh.release();
    model.UpdateBox();
}

// A cylinder of radius r about X from x0 to x1, n segments round.
std::vector<Quad> Cylinder(double r, double x0, double x1, int n) {
    std::vector<Quad> out;
    for (int i = 0; i < n; ++i) {
        // The last segment ends at the full turn, so the seam closes to within rounding. The flat
        // facets lie inside the true circle by at most r(1 - cos(pi / n)), which is about 0.0004
        // for r = 10 and n = 360, well under the 0.02 the height tests allow.
        const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
        out.push_back(
            {CVector(x0, r * std::cos(a), r * std::sin(a)), CVector(x1, r * std::cos(a), r * std::sin(a)),
             CVector(x1, r * std::cos(b), r * std::sin(b)), CVector(x0, r * std::cos(b), r * std::sin(b))});
    }
    return out;
}

// A sphere of radius r about the origin, n segments round and n / 2 high.
std::vector<Quad> Sphere(double r, int n) {
    // The poles lie on the X axis, so the shape looks the same from every rotary angle. Longitude
    // runs around X and latitude along it.
    auto at = [r](double lon, double lat) {
        return CVector(r * std::sin(lat), r * std::cos(lat) * std::cos(lon),
                       r * std::cos(lat) * std::sin(lon));
    };
    std::vector<Quad> out;
    const int m = n / 2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const double a = 2 * kPi * i / n, b = 2 * kPi * (i + 1) / n;
            // The first and last bands end at a pole, where the cosine of the latitude is
            // practically zero. Those quads have two corners that nearly coincide, so they are
            // triangles in all but name.
            const double c = -kPi / 2 + kPi * j / m, d = -kPi / 2 + kPi * (j + 1) / m;
            out.push_back({at(a, c), at(b, c), at(b, d), at(a, d)});
        }
    return out;
}

// A square prism of half side s along X from x0 to x1 (no end caps).
std::vector<Quad> Prism(double s, double x0, double x1) {
    const double c[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    std::vector<Quad> out;
    for (int i = 0; i < 4; ++i) {
        const double* p = c[i];
        // The modulo joins the fourth corner back to the first, which closes the section. The
        // corners go round in the (y, z) plane.
        const double* q = c[(i + 1) % 4];
        out.push_back({CVector(x0, p[0], p[1]), CVector(x1, p[0], p[1]), CVector(x1, q[0], q[1]),
                       CVector(x0, q[0], q[1])});
    }
    return out;
}

// The cutter is declared before the path, so it is destroyed after the path that was handed a raw
// pointer to it. It also stays available to tests that need its centre height after the run.
struct ZRun {
    std::unique_ptr<CToolShape> tool;
    ZMap path;
    CGeometry out;
    int result = 0;
};

// One run over model with a cutter of diameter 6 and allowance 0.2.
void RunZMap(ZRun& run, CGeometry* model, int toolType, int pathType, int passKind, double pitch, double x0,
             double x1, double y0, double y1, double top = 0.0, double tipRadius = 1.0) {
    // If no cutter comes back, the ASSERT leaves this function with result still 0 and Execute
    // never called.
    run.tool = tooltest::MakeCutter(toolType, 6.0, 0.2, 0.0, tipRadius);
    ASSERT_TRUE(run.tool);
    tagPATHPARAM& p = run.path.param;
    p.zmap = 1;
    p.rotaryPart = 1;
    p.pathType = pathType;
    p.passKind = passKind;
    p.pitch = pitch;
    p.allowance = 0.2;
    // In this area x is a length along the axis, y is the rotary angle in degrees, and max.z is
    // the top. The top turns a pitch of arc into an angle step when there is no model to run over.
    p.area.min = CVector(x0, y0, 0.0);
    p.area.max = CVector(x1, y1, top);
    p.area.valid = 1;
    run.result = run.path.Execute(model, &run.out, run.tool.get(), nullptr, nullptr);
}

// Polylines are strung together in output order and the borders between them are lost, so this
// suits checks on single points, not on passes. Objects that are not polylines are skipped.
std::vector<CVector> AllPoints(const CGeometry& g) {
    std::vector<CVector> pts;
    for (int i = 0; i < g.GetCount(); ++i) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(g.GetAt(i));
        if (line != nullptr)
            for (int k = 0; k < line->GetCount(); ++k)
                pts.push_back(line->points.GetAt(k));
    }
    return pts;
}

TEST(ZMapPath, RunSizesFollowPitchCutterAndTop) {
    // The cutter with its allowance has radius 3.2, which is 64 cells of 0.05, so the stamp has 2
    // x 64 + 1 = 129 rows. At a cell of 0.02 it is 160 cells and 321 rows. Type 1 angles step 0.05
    // of arc at the top: 0.05 / (30 x rad) is 0.0955 degrees, and 10 / 0.0955 rounds up to 105.
    // The fine pitch does not shrink that step: 1 degree still gives 11 angles, where an arc of
    // 0.02 would give 27.
    const struct {
        const char* name;
        int pathType;
        double pitch;
        double y1;
        double cell;
        int stamp;
        int bandRows;
        int angles;
    } rows[] = {
        {"pitch 1, ball 6 + 0.2", 1, 1.0, 10.0, 0.05, 129, 121, 105},
        {"pitch 0.02", 1, 0.02, 1.0, 0.02, 321, 301, 11},
        {"type 1 over a full turn at top 30", 1, 1.0, 360.0, 0.05, 129, 121, 3770},
        {"type 11, pitch 2", 11, 2.0, 360.0, 0.05, 129, 121, 95},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZRun run;
        // No model is given: the sizes come from the parameters and the cutter alone, and a run
        // over nothing still counts as done.
        RunZMap(run, nullptr, 2, row.pathType, PASS_FINISH, row.pitch, 0.0, 0.5, 0.0, row.y1, 30.0);
        EXPECT_EQ(1, run.result);
        EXPECT_EQ(row.cell, run.path.cellX);
        EXPECT_EQ(row.cell, run.path.cellY);
        EXPECT_EQ(row.stamp, run.path.toolStamp.rows);
        EXPECT_EQ(row.stamp, run.path.toolStamp.cols);
        EXPECT_EQ(row.bandRows, run.path.heightGrid.rows);
        EXPECT_EQ(row.angles, run.path.angleCount);
        EXPECT_EQ(row.angles + 1, run.path.heightTable.rows);
    }
    // Type 11 writes one pass per angle; the last step is the short one.
    ZRun run;
    // The step is 2 / (30 x rad) = 3.82 degrees, so 94 full steps reach 359.05 and a 95th of about
    // 0.95 ends the turn. With the pass at angle 0 that makes 96 polylines.
    RunZMap(run, nullptr, 2, 11, PASS_FINISH, 2.0, 0.0, 0.5, 0.0, 360.0, 30.0);
    ASSERT_EQ(96, run.out.GetCount());
    auto angleOf = [&](int i) { return dynamic_cast<CGeoPolyline*>(run.out.GetAt(i))->points.GetAt(0).y; };
    const double a = 2.0 / (30.0 * GEO_DEG_TO_RAD);
    EXPECT_NEAR(a, angleOf(1) - angleOf(0), 1e-9);
    // Exact equality is meant: the last angle must be the end of the area itself, not a sum of
    // steps that carries rounding.
    EXPECT_EQ(360.0, angleOf(95));
    EXPECT_NEAR(360.0 - 94 * a, angleOf(95) - angleOf(94), 1e-9);
    EXPECT_LT(angleOf(95) - angleOf(94), a);
}

TEST(ZMapPath, RunsThatCannotBeMadeGiveNothing) {
    // The first three rows use a cutter that works elsewhere, and the last two use a top that is
    // well off the axis, so each row has one reason to fail. The runs over a mesh further down
    // also leave the top at 0, yet they succeed; here there is no model.
    const struct {
        const char* name;
        int toolType;
        int passKind;
        double top;
    } rows[] = {
        // The angle step divides by the top's radius.
        {"top on the axis, finishing", 2, PASS_FINISH, 0.0},
        {"top on the axis, surfacing", 2, PASS_SURFACE, 0.0},
        {"top within the tolerance", 2, PASS_ROUGH, 0.00001},
        {"oval cutter", 4, PASS_FINISH, 10.0},
        {"drill", 31, PASS_FINISH, 10.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZRun run;
        RunZMap(run, nullptr, row.toolType, 1, row.passKind, 1.0, 0.0, 1.0, 0.0, 10.0, row.top);
        EXPECT_EQ(0, run.result);
        EXPECT_EQ(0, run.out.GetCount());
    }
}

// A band of 5 rows (y -0.1 .. 0.1) by 21 columns (x 0 .. 1) at 0.05.
void SmallBand(ZMap& path) {
    // Row r lies at y = -0.1 + 0.05 r and column c at x = 0.05 c. The floor of -100 has to be set
    // before the reset, because WrittenCells takes any other value as written. The huge upper z
    // keeps the box from limiting the facets in height.
    path.cellX = path.cellY = 0.05;
    path.param.area.min.z = -100.0;
    ASSERT_EQ(1, path.heightGrid.SetSize(5, 21));
    path.heightBox.min = CVector(0.0, -0.1, 0.0);
    path.heightBox.max = CVector(1.0, 0.1, 1e300);
    path.heightBox.valid = 1;
    path.ResetHeightGrid();
}

// The comparison is exact, so a facet lying precisely at -100 would not be counted; the facets
// here all stay far above it.
int WrittenCells(const ZMap& path) {
    int n = 0;
    for (int i = 0; i < path.heightGrid.cells.GetSize(); ++i)
        n += path.heightGrid.cells.GetAt(i) != -100.0;
    return n;
}

TEST(ZMapPath, RasterizeWritesTheTopOfEachFacetOverItsCells) {
    ZMap path;
    SmallBand(path);
    // A wall of the turned model.
    EXPECT_EQ(1,
              path.RasterizeFacet(*tooltest::Facet({CVector(0, 0, 0), CVector(1, 0, 0), CVector(1, 0, 5)})));
    // Seen from above the wall is a line without area, so it writes no cell, yet the call still
    // reports success.
    EXPECT_EQ(0, WrittenCells(path));
    // Touching the top row at one vertex only.
    EXPECT_EQ(1, path.RasterizeFacet(
                     *tooltest::Facet({CVector(0.5, 0.1, 3), CVector(0.2, 0.5, 1), CVector(0.8, 0.5, 1)})));
    EXPECT_EQ(1, WrittenCells(path));
    // The vertex (0.5, 0.1) falls on row (0.1 + 0.1) / 0.05 = 4 and column 0.5 / 0.05 = 10. Cells
    // exactly on the border of a facet therefore belong to it.
    EXPECT_EQ(3.0, path.heightGrid.At(4, 10));
    // A sloped plane over the whole band: z = 2x + y, and the higher of two
    // facets stays.
    SmallBand(path);
    // The facet reaches well past the band on all sides, so this also covers clipping to the grid.
    path.RasterizeFacet(
        *tooltest::Facet({CVector(-1, -1, -3), CVector(2, -1, 3), CVector(2, 1, 5), CVector(-1, 1, -1)}));
    path.RasterizeFacet(
        *tooltest::Facet({CVector(-1, -1, 1), CVector(2, -1, 1), CVector(2, 1, 1), CVector(-1, 1, 1)}));
    // The flat facet at 1 comes second and must win only where the slope is lower. On the middle
    // row y is 0: column 4 gives 0.4 and becomes 1, while column 15 keeps its 1.5.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 21; ++c)
            EXPECT_NEAR(std::max(2 * (c * 0.05) + (r - 2) * 0.05, 1.0), path.heightGrid.At(r, c), 1e-12);
}

TEST(ZMapPath, TipsOverACylinderLieAtItsRadiusPlusTheAllowance) {
    CGeometry model;
    AddMesh(model, Cylinder(10.0, -20.0, 20.0, 360));
    // The flat cutter follows the highest point under its footprint widened by
    // the allowance, without the allowance above it.
    const struct {
        int toolType;
        double tip;
    } cutters[] = {{1, 10.0}, {2, 10.2}, {3, 10.2}, {21, 10.2}};
    for (const auto& cutter : cutters) {
        const int toolType = cutter.toolType;
        SCOPED_TRACE(toolType);
        ZRun run;
        RunZMap(run, &model, toolType, 1, PASS_FINISH, 1.0, -2.0, 2.0, 0.0, 90.0);
        ASSERT_EQ(1, run.result);
        const std::vector<CVector> pts = AllPoints(run.out);
        // Without a minimum count an empty output would pass the loop below unseen.
        ASSERT_GT(pts.size(), 20u);
        for (const CVector& p : pts)
            ASSERT_NEAR(cutter.tip, p.z, 0.02) << p.x << " " << p.y;
        // Every cell of the table, not only the points the output keeps.
        const ZMap& path = run.path;
        // The table does not hold tip heights. Adding the allowance and taking off the cutter's
        // centre height turns an entry into the tip height that the output would carry.
        const double shift = run.tool->allowance - run.tool->GetCenterHeight();
        for (int i = 0; i <= path.angleCount; ++i)
            for (int c = path.firstColumn; c <= path.lastColumn; ++c)
                ASSERT_NEAR(cutter.tip, path.heightTable.At(i, c) + shift, 0.02) << i << " " << c;
    }
}

TEST(ZMapPath, TipsOverASphereOnTheAxisFollowItsOffset) {
    CGeometry model;
    AddMesh(model, Sphere(10.0, 360));
    for (int toolType : {2, 3}) {
        SCOPED_TRACE(toolType);
        ZRun run;
        RunZMap(run, &model, toolType, 11, PASS_FINISH, 1.0, -8.0, 8.0, 0.0, 60.0);
        ASSERT_EQ(1, run.result);
        const std::vector<CVector> pts = AllPoints(run.out);
        ASSERT_GT(pts.size(), 100u);
        for (const CVector& p : pts) {
            // Only x matters for the distance from the sphere's centre, since turning a sphere
            // about an axis through its centre changes nothing.
            const double rho = std::fabs(p.x);
            const double exact =
                toolType == 2 ? BallOnSphere(10.0, 3.2, rho) : CornerOnSphere(10.0, 3.2, 1.2, rho);
            // The closed forms are given the cutter widened by the allowance, radius 3.2 and
            // corner 1.2. The path lifts the tip by that allowance again, hence the added 0.2.
            ASSERT_NEAR(exact + 0.2, p.z, 0.02) << p.x << " " << p.y;
        }
    }
}

// The ball centre over a convex section turned by theta degrees, from
// densely sampled boundary points; also whether the highest contact lies
// near a corner.
double BallOverSquare(double s, double R, double theta, bool& nearCorner) {
    const double t = theta * kPi / 180.0;
    const double c[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    // For each boundary point under the ball, h is the height at which a ball centred over y = 0
    // would just touch it, and the largest h is where the ball rests. For s = 8, R = 3.2 and no
    // turn, the point (0, 8) gives 8 + 3.2 = 11.2, a tip at 8.2 once the radius is taken off and
    // the allowance added.
    double best = -1e9;
    double bestY = 0, bestZ = 0;
    const int steps = 40000;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k <= steps; ++k) {
            const double f = double(k) / steps;
            const double y = c[i][0] + f * (c[(i + 1) % 4][0] - c[i][0]);
            const double z = c[i][1] + f * (c[(i + 1) % 4][1] - c[i][1]);
            const double ry = y * std::cos(t) - z * std::sin(t);
            const double rz = y * std::sin(t) + z * std::cos(t);
            // Such a point lies beside the ball and cannot touch it; the square root below would
            // also be of a negative number.
            if (std::fabs(ry) > R)
                continue;
            const double h = rz + std::sqrt(R * R - ry * ry);
            if (h > best)
                best = h, bestY = y, bestZ = z;
        }
    // The contact is kept in the unturned frame, so one comparison with s finds all four corners
    // at any angle. Both coordinates must be near s, as one alone holds all along a side.
    nearCorner = std::fabs(std::fabs(bestY) - s) < 0.2 && std::fabs(std::fabs(bestZ) - s) < 0.2;
    return best;
}

TEST(ZMapPath, TipsOverASquarePrismFollowTheRoundedSquare) {
    CGeometry model;
    AddMesh(model, Prism(8.0, -20.0, 20.0));
    ZRun run;
    RunZMap(run, &model, 2, 11, PASS_FINISH, 0.5, -1.0, 1.0, 0.0, 90.0);
    ASSERT_EQ(1, run.result);
    int checked = 0;
    for (const CVector& p : AllPoints(run.out)) {
        bool nearCorner = false;
        // The section is the same all along X, so the angle p.y alone determines the expected
        // height.
        const double centre = BallOverSquare(8.0, 3.2, p.y, nearCorner);
        if (nearCorner)
            continue;
        ++checked;
        ASSERT_NEAR(centre - 3.2 + 0.2, p.z, 0.02) << p.y;
    }
    // Guards against the corner rule skipping so many points that the comparison proves little.
    EXPECT_GT(checked, 30);
}

}  // namespace

namespace {

// A table of 11 angle rows (1 degree apart, 0 .. 10) over output columns
// 1 .. lastColumn at 0.25 mm; heights alternate so that no point merges.
void TableFixture(ZMap& path, CGeometry& out, int pathType, int corner, int lastColumn) {
    // Only the state read by the functions that write the table is set, with no model or cutter.
    // The path keeps a raw pointer to out, so the caller must keep that geometry alive while it
    // calls them.
    path.out = &out;
    path.param.pathType = pathType;
    path.param.startCorner = corner;
    path.param.pitch = 1.0;
    path.param.area.min = CVector(0.0, 0.0, 0.0);
    path.param.area.max = CVector(10.0, 10.0, 10.0);
    path.cellX = path.cellY = 0.25;
    path.angleCount = 10;
    path.angleStep = 1.0;
    path.firstColumn = 1;
    path.lastColumn = lastColumn;
    path.dilatedBox.min = CVector(0.0, 0.0, 0.0);
    // Two more columns than lastColumn give a margin at columns 0 and lastColumn + 1. A margin
    // column showing up in an expected list would mean the pass ran too far.
    ASSERT_EQ(1, path.heightTable.SetSize(11, lastColumn + 2));
    for (int i = 0; i <= 10; ++i)
        for (int c = 0; c < lastColumn + 2; ++c)
            path.heightTable.At(i, c) = ((i + c) % 2) * 10.0;
}

// The (column, row) of every point of polyline index.
std::vector<std::pair<int, int>> Cells(const CGeometry& out, int index) {
    std::vector<std::pair<int, int>> cells;
    const auto* line = dynamic_cast<const CGeoPolyline*>(out.GetAt(index));
    for (int k = 0; line != nullptr && k < line->GetCount(); ++k) {
        const CVector p = line->points.GetAt(k);
        const int c = static_cast<int>(std::lround(p.x / 0.25));
        const int i = static_cast<int>(std::lround(p.y));
        // This ties the height to the position: a point at x = 0.5 and y = 1 is column 2, row 1,
        // and must have z = 10. A height taken from a direct neighbour would show up at once.
        EXPECT_EQ(((i + c) % 2) * 10.0, p.z);
        cells.emplace_back(c, i);
    }
    return cells;
}

using CellList = std::vector<std::pair<int, int>>;

// Both ends are included and the direction follows from their order, so Row(4, 5, 1) runs from
// column 5 down to column 1. Equal ends give one cell.
CellList Row(int i, int from, int to) {
    CellList r;
    for (int c = from; from <= to ? c <= to : c >= to; c += from <= to ? 1 : -1)
        r.emplace_back(c, i);
    return r;
}

CellList Column(int c, int from, int to) {
    CellList r;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
        r.emplace_back(c, i);
    return r;
}

// Nothing is merged at the joints. The links in the expected lists must therefore leave out the
// end cells of the passes they connect, such as Column(5, 1, 3) between rows 0 and 4.
CellList Join(std::initializer_list<CellList> parts) {
    CellList all;
    for (const CellList& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ZMapPath, ZigZagAlongXClimbsAlongTheEdgeBetweenPasses) {
    ZMap path;
    CGeometry out;
    // Eleven rows do not divide by four, so the last pass is pulled in to row 10 and the link
    // before it has the single cell of row 9.
    TableFixture(path, out, 1, 1, 5);
    ASSERT_EQ(1, path.MakeZigZagPath());
    ASSERT_EQ(1, out.GetCount());
    // Passes at rows 0, 4, 8 and 10, four rows apart (pitch / cell).
    EXPECT_EQ(Join({Row(0, 1, 5), Column(5, 1, 3), Row(4, 5, 1), Column(1, 5, 7), Row(8, 1, 5),
                    Column(5, 9, 9), Row(10, 5, 1)}),
              Cells(out, 0));
}

TEST(ZMapPath, ZigZagAroundTheAxisFromTheUpperRightCorner) {
    ZMap path;
    CGeometry out;
    TableFixture(path, out, 2, 4, 9);
    ASSERT_EQ(1, path.MakeZigZagPath());
    ASSERT_EQ(1, out.GetCount());
    // From the last column turning down, k = 4 columns toward min.x turning
    // up, the links running along the angle end where the pass stopped.
    EXPECT_EQ(Join({Column(9, 10, 0), Row(0, 8, 6), Column(5, 0, 10), Row(10, 4, 2), Column(1, 10, 0)}),
              Cells(out, 0));
}

TEST(ZMapPath, BothDirectionsGiveTwoPolylinesAlongXFirst) {
    ZMap path;
    CGeometry out;
    TableFixture(path, out, 3, 1, 5);
    ASSERT_EQ(1, path.MakeZigZagPath());
    ASSERT_EQ(2, out.GetCount());
    const CellList alongX = Cells(out, 0);
    const CellList around = Cells(out, 1);
    ASSERT_GE(alongX.size(), 5u);
    ASSERT_GE(around.size(), 11u);
    // Only the first pass of each polyline is compared, enough to show which direction comes first
    // and that both begin at the same corner.
    EXPECT_EQ(Row(0, 1, 5), CellList(alongX.begin(), alongX.begin() + 5));
    EXPECT_EQ(Column(1, 0, 10), CellList(around.begin(), around.begin() + 11));
}

TEST(ZMapPath, OneWayPassesTakeTheirDirectionsFromTheCornerOnly) {
    for (int type : {11, 12}) {
        SCOPED_TRACE(type);
        ZMap path;
        CGeometry out;
        TableFixture(path, out, type, 1, 5);
        ASSERT_EQ(1, path.MakeOneWayPath());
        // Each table row becomes its own polyline here, although the pitch is four cells: for
        // these types the rows themselves are already the passes.
        ASSERT_EQ(11, out.GetCount());
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(Row(i, 1, 5), Cells(out, i));
    }
    ZMap path;
    CGeometry out;
    TableFixture(path, out, 13, 1, 11);  // m = 10 columns, k = 4
    ASSERT_EQ(1, path.MakeOneWayPath());
    ASSERT_EQ(4, out.GetCount());
    // Steps of four columns reach 8, and the last pass is put on the far edge at 10, only two
    // columns on.
    const int offsets[] = {0, 4, 8, 10};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Column(1 + offsets[p], 0, 10), Cells(out, p));
    // Corner 4: from the last column toward min.x, every pass turning down.
    ZMap back;
    CGeometry backOut;
    TableFixture(back, backOut, 14, 4, 11);
    ASSERT_EQ(1, back.MakeOneWayPath());
    ASSERT_EQ(4, backOut.GetCount());
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Column(11 - offsets[p], 10, 0), Cells(backOut, p));
}

std::vector<CVector> Appended(const std::vector<CVector>& pts, int limitAngle) {
    CGeoPolyline line;
    // AppendPoint must report success whether it adds a point or merges it into the segment
    // before.
    for (const CVector& p : pts)
        EXPECT_EQ(1, CZMapPath::AppendPoint(&line, p, limitAngle));
    std::vector<CVector> kept;
    for (int k = 0; k < line.GetCount(); ++k)
        kept.push_back(line.points.GetAt(k));
    return kept;
}

void ExpectPoints(const std::vector<CVector>& expected, const std::vector<CVector>& got) {
    ASSERT_EQ(expected.size(), got.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(expected[k].x, got[k].x);
        EXPECT_EQ(expected[k].y, got[k].y);
        EXPECT_EQ(expected[k].z, got[k].z);
    }
}

TEST(ZMapPath, AppendPointMergesStraightRunsButLimitsTheAngleSpan) {
    ExpectPoints({CVector(0, 0, 0), CVector(2, 0, 0)},
                 Appended({CVector(0, 0, 0), CVector(1, 0, 0), CVector(2, 0, 0)}, 0));
    // With the limit on, the first segment ends at 1.5 and not at 1, so it may run past one degree
    // before a new one starts.
    ExpectPoints({CVector(0, 0, 0), CVector(0, 1.5, 0), CVector(0, 2, 0)},
                 Appended({CVector(0, 0, 0), CVector(0, 0.5, 0), CVector(0, 1, 0), CVector(0, 1.5, 0),
                           CVector(0, 2, 0)},
                          1));
    // Without the limit the same points make one segment.
    ExpectPoints({CVector(0, 0, 0), CVector(0, 2, 0)},
                 Appended({CVector(0, 0, 0), CVector(0, 0.5, 0), CVector(0, 1, 0), CVector(0, 1.5, 0),
                           CVector(0, 2, 0)},
                          0));
    // A turn of 2 degrees, a point 0.003 off the line and a reversal stay.
    const double t = std::tan(2.0 * kPi / 180.0);
    ExpectPoints({CVector(0, 0, 0), CVector(1, 0, 0), CVector(2, 0, t)},
                 Appended({CVector(0, 0, 0), CVector(1, 0, 0), CVector(2, 0, t)}, 0));
    // The turn at the middle point is only about 0.07 degrees, but dropping the point would lower
    // the path there by 0.006.
    ExpectPoints({CVector(0, 0, 0), CVector(10, 0, 0.006), CVector(20, 0, 0)},
                 Appended({CVector(0, 0, 0), CVector(10, 0, 0.006), CVector(20, 0, 0)}, 0));
    // All three points lie on one line, so a test of distance alone would drop the middle one and
    // lose the stretch out to x = 2.
    ExpectPoints({CVector(0, 0, 0), CVector(2, 0, 0), CVector(1, 0, 0)},
                 Appended({CVector(0, 0, 0), CVector(2, 0, 0), CVector(1, 0, 0)}, 0));
}

TEST(ZMapPath, SurfacingPatternLinesAreAPitchOfArcApart) {
    ZMap path;
    CGeometry work;
    path.work = &work;
    path.param.pathType = 1;
    path.param.startCorner = 1;
    path.param.area.min = CVector(0.0, 0.0, 0.0);
    path.param.area.max = CVector(5.0, 90.0, 10.0);
    path.clippedArea = path.param.area;
    // a = pitch / (top x rad) = 25 degrees.
    path.param.pitch = 25.0 * 10.0 * GEO_DEG_TO_RAD;
    ASSERT_EQ(1, path.MakePattern());
    ASSERT_EQ(1, work.GetCount());
    const auto* line = dynamic_cast<const CGeoPolyline*>(work.GetAt(0));
    ASSERT_EQ(10, line->GetCount());
    const double angles[] = {0, 25, 50, 75, 90};
    for (int f = 0; f < 5; ++f) {
        const CVector a = line->points.GetAt(2 * f), b = line->points.GetAt(2 * f + 1);
        EXPECT_NEAR(angles[f], a.y, 1e-9);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(f % 2 == 0 ? 0.0 : 5.0, a.x);
        EXPECT_EQ(f % 2 == 0 ? 5.0 : 0.0, b.x);
    }
    EXPECT_EQ(90.0, line->points.GetAt(8).y);
    // Along the angle and both: one polyline per direction.
    path.param.pathType = 3;
    path.param.pitch = 2.0;
    ASSERT_EQ(1, path.MakePattern());
    // The count is 2 and not 3, so the second call replaces the pattern of the first instead of
    // adding to it.
    ASSERT_EQ(2, work.GetCount());
    const auto* around = dynamic_cast<const CGeoPolyline*>(work.GetAt(1));
    ASSERT_EQ(8, around->GetCount());  // x = 0, 2, 4, 5
    EXPECT_EQ(5.0, around->points.GetAt(6).x);
    // The lines alternate in direction, so the fourth, whose first point is number 6, starts at
    // the far angle.
    EXPECT_EQ(90.0, around->points.GetAt(6).y);
}

}  // namespace

namespace {

// A deterministic scatter of values in [0, 1).
struct Lcg {
    unsigned long long s = 12345;
    double Next() {
        // The product is meant to wrap, which is defined for unsigned types. Next keeps the upper
        // 53 bits and divides by 2 to the 53rd, so each value fits a double exactly and stays
        // below 1. The fixed seed gives the same mesh on each run.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }
};

// A cylinder of radius 10 about X with ribs along it, as triangles.
std::vector<Quad> RibbedCylinder(int round, int along) {
    auto at = [&](int i, int j) {
        const double a = 2 * kPi * i / round;
        // Twelve waves round the turn take the radius from 9.2 to 10.8.
        const double r = 10.0 + 0.8 * std::sin(12 * a);
        return CVector(-6.0 + 12.0 * j / along, r * std::cos(a), r * std::sin(a));
    };
    std::vector<Quad> out;
    for (int i = 0; i < round; ++i)
        for (int j = 0; j < along; ++j) {
            out.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            out.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return out;
}

// A sphere beside the axis, in quads.
std::vector<Quad> OffAxisSphere(int n) {
    std::vector<Quad> out = Sphere(6.0, n);
    for (Quad& q : out)
        for (CVector& p : q)
            p = p + CVector(0.5, 4.0, 3.0);
    // The centre ends up 5 from the axis, less than the radius of 6. The axis thus runs inside the
    // sphere, whose surface is 11 away on one side and 1 on the other.
    return out;
}

// A bumpy tube whose triangles are scattered in size and direction, with a
// flat plate through the axis.
std::vector<Quad> BumpyTube(int round, int along) {
    Lcg rng;
    std::vector<std::vector<CVector>> grid(round + 1, std::vector<CVector>(along + 1));
    for (int i = 0; i <= round; ++i)
        for (int j = 0; j <= along; ++j) {
            const double a = 2 * kPi * (i % round) / round;
            const double r = 8.0 + 2.0 * rng.Next();
            grid[i][j] =
                CVector(-7.0 + 14.0 * j / along + 0.02 * rng.Next(), r * std::cos(a), r * std::sin(a));
        }
    for (int j = 0; j <= along; ++j)
        grid[round][j] = grid[0][j];
    std::vector<Quad> out;
    for (int i = 0; i < round; ++i)
        for (int j = 0; j < along; ++j) {
            out.push_back({grid[i][j], grid[i][j + 1], grid[i + 1][j + 1]});
            out.push_back({grid[i][j], grid[i + 1][j + 1], grid[i + 1][j]});
        }
    out.push_back({CVector(-7, -9, 0), CVector(7, -9, 0), CVector(7, 9, 0), CVector(-7, 9, 0)});
    return out;
}

TEST(ZMapPath, AcceleratedTableEqualsThePlainOneBitForBit) {
    const struct {
        const char* name;
        std::vector<Quad> (*mesh)();
    } meshes[] = {
        {"ribbed cylinder", [] { return RibbedCylinder(400, 25); }},
        {"sphere beside the axis", [] { return OffAxisSphere(200); }},
        {"bumpy tube", [] { return BumpyTube(250, 40); }},
    };
    for (const auto& m : meshes) {
        CGeometry model;
        const std::vector<Quad> faces = m.mesh();
        // The meshes have 20000, 20000 and 20001 faces, so this fails if one of them is thinned
        // out.
        ASSERT_GT(faces.size(), 19000u);
        AddMesh(model, faces);
        for (int toolType : {1, 2, 3, 21})
            for (int pathType : {1, 11}) {
                SCOPED_TRACE(std::string(m.name) + " tool " + std::to_string(toolType) + " type " +
                             std::to_string(pathType));
                // Type 1 takes far finer angle steps than type 11, so it covers 15 degrees while
                // type 11 makes the full turn.
                const double y0 = pathType == 1 ? 100.0 : 0.0, y1 = pathType == 1 ? 115.0 : 360.0;
                ZRun plain;
                plain.path.accelerated = 0;
                RunZMap(plain, &model, toolType, pathType, PASS_FINISH, 1.0, -2.0, 2.0, y0, y1);
                ASSERT_EQ(1, plain.result);
                for (int workers : {1, 4}) {
                    ZRun fast;
                    fast.path.threads = workers;
                    RunZMap(fast, &model, toolType, pathType, PASS_FINISH, 1.0, -2.0, 2.0, y0, y1);
                    ASSERT_EQ(1, fast.result);
                    const auto& a = plain.path.heightTable.cells;
                    const auto& b = fast.path.heightTable.cells;
                    ASSERT_EQ(a.GetSize(), b.GetSize());
                    // Comparing bytes is stricter than comparing values, since even 0.0 and -0.0
                    // differ. Neither the shortcut nor the number of workers may change the order
                    // of the arithmetic in a way that shows in the result.
                    ASSERT_EQ(0, std::memcmp(&a.GetAt(0), &b.GetAt(0), sizeof(double) * a.GetSize()))
                        << workers;
                    const std::vector<CVector> pa = AllPoints(plain.out), pb = AllPoints(fast.out);
                    ASSERT_EQ(pa.size(), pb.size());
                    ASSERT_EQ(0, std::memcmp(pa.data(), pb.data(), sizeof(CVector) * pa.size()));
                }
            }
    }
}

}  // namespace

namespace {

// Cancel during the angles: the run fails at once with nothing written,
// and only the calling thread ever talks to the progress object.
TEST(ZMapPath, CancelEndsTheRunWithoutAPath) {
    CGeometry model;
    AddMesh(model, Cylinder(10.0, -20.0, 20.0, 360));
    const struct {
        const char* name;
        int accelerated;
        int threads;
        int cancelAt;
    } ways[] = {
        {"plain", 0, 1, 3},
        {"accelerated, 1 worker", 1, 1, 3},
        // The workers may finish before a later query comes.
        {"accelerated, 4 workers", 1, 4, 1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedProgress progress(way.cancelAt);
        ZRun run;
        // The run is set up by hand because RunZMap passes no progress object to Execute.
        run.tool = tooltest::MakeCutter(2, 6.0, 0.2);
        run.path.accelerated = way.accelerated;
        run.path.threads = way.threads;
        tagPATHPARAM& p = run.path.param;
        p.zmap = 1;
        p.pathType = 11;
        p.passKind = PASS_FINISH;
        p.pitch = 1.0;
        p.allowance = 0.2;
        p.area.min = CVector(-2, 0, 0);
        p.area.max = CVector(2, 360, 0);
        p.area.valid = 1;
        EXPECT_EQ(0, run.path.Execute(&model, &run.out, run.tool.get(), &progress, nullptr));
        EXPECT_EQ(0, run.out.GetCount());
        // Shows that the run ended because of the cancel; a result of 0 alone could also come from
        // a rejected setup.
        EXPECT_EQ(1, progress.WasCancelled());
        for (const auto& call : progress.Calls())
            EXPECT_EQ(std::this_thread::get_id(), call.thread) << call.op;
    }
}

}  // namespace

}  // namespace zmap_path_test
