// Finishing paths against an exact drop of the cutter, computed here from
// the triangles alone by brute force: for a ball, the highest centre over
// the offset plane of every facet, the cylinder around every edge and the
// sphere around every vertex; for a flat end mill, the highest point of
// every triangle under the disc. The meshes reach the pass by the two
// routes of the program: as imported (facet groups tessellated into meshes
// of their own) and as the part model (those meshes copied and tessellated
// again).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "libraries/ToolLib.h"
#include "toolpath/BallEndMill.h"
#include "toolpath/path_values.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

namespace drop_cutter_exact_test {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

struct Triangle {
    CVector p[3];
};

using Triangles = std::vector<Triangle>;

// An exact tip height and how far below it the cutter's own polygons may
// lie there: the cutter replaces its arcs by chords, and the chords of the
// contact that holds the tool up set the sag.
struct Drop {
    double z = kNone;
    double sag = 0.0;
};

void Raise(Drop& best, double z, double sag) {
    if (z > best.z) {
        best.z = z;
        best.sag = sag;
    }
}

// The same, with a sag that is dear to compute: only a contact that lifts
// the tool higher than every one before it pays for its sag.
template <class SagOf>
void RaiseBy(Drop& best, double z, SagOf sag) {
    if (z > best.z) {
        best.z = z;
        best.sag = sag();
    }
}

// Largest height gap, at angle a above the horizontal on a circle of radius
// r, between the circle and a chord of angle s over a: the chord may lie
// anywhere around a, so every placement is tried.
double ChordGap(double r, double s, double a) {
    const double u = std::cos(a);
    double worst = 0.0;
    const int placements = 64;
    for (int k = 1; k < placements; ++k) {
        const double a1 = a - s + s * k / placements;
        const double a2 = a1 + s;
        const double c1 = std::cos(a1);
        const double c2 = std::cos(a2);
        const double chord = std::sin(a1) + (std::sin(a2) - std::sin(a1)) * (u - c1) / (c2 - c1);
        worst = std::max(worst, r * (std::sin(a) - chord));
    }
    return worst;
}

double Cross2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// Whether plan point (x, y) lies in the triangle's plan (edges included).
bool InPlan(const Triangle& t, double x, double y) {
    double s[3];
    for (int k = 0; k < 3; ++k) {
        const CVector& a = t.p[k];
        const CVector& b = t.p[(k + 1) % 3];
        s[k] = Cross2(b.x - a.x, b.y - a.y, x - a.x, y - a.y);
    }
    const double eps = 1e-12;
    return (s[0] >= -eps && s[1] >= -eps && s[2] >= -eps) || (s[0] <= eps && s[1] <= eps && s[2] <= eps);
}

CVector UpNormal(const Triangle& t) {
    CVector n = (t.p[1] - t.p[0]).Cross(t.p[2] - t.p[0]);
    const double l = n.Length();
    if (l == 0.0)
        return CVector();
    n = n * (1.0 / l);
    return n.z < 0.0 ? n * -1.0 : n;
}

// The ball of radius R (its polygons at angle step `step`) over plan point
// (x, y) on a pattern line along X (alongX) or Y. Heights are of the tip.
struct Ball {
    double R;
    double step;
    const CBallEndMill* cutter;  // for the step of its vertex sections
    int alongX;

    // The facet moved R along its upward normal, where the touching point
    // lies inside the facet: exact, no sag.
    void Facet(Drop& d, const Triangle& t, double x, double y) const {
        const CVector n = UpNormal(t);
        if (n.z < 1e-9 || !InPlan(t, x - R * n.x, y - R * n.y))
            return;
        const CVector o = t.p[0] + n * R;
        Raise(d, o.z - (n.x * (x - o.x) + n.y * (y - o.y)) / n.z - R, 0.0);
    }

    // The cylinder around a-b: the larger root of
    // |c - a|^2 - ((c - a).d)^2 / |d|^2 = R^2 in the centre's height, where
    // its foot lies on the segment. Its chords lie across the edge, so
    // their gap is measured in that cross-section and stretched to the
    // vertical as the edge tilts.
    void Edge(Drop& d, const CVector& a, const CVector& b, double x, double y) const {
        const CVector e = b - a;
        const double l2 = e.Dot(e);
        const double h2 = e.x * e.x + e.y * e.y;
        if (l2 == 0.0 || h2 < 1e-12 * l2)
            return;  // a vertical edge holds the ball by its ends
        const double wx = x - a.x;
        const double wy = y - a.y;
        const double h = wx * e.x + wy * e.y;
        const double A = h2 / l2;
        const double B = -2.0 * e.z * h / l2;
        const double C = wx * wx + wy * wy - h * h / l2 - R * R;
        const double disc = B * B - 4.0 * A * C;
        if (disc < 0.0)
            return;
        const double wz = (-B + std::sqrt(disc)) / (2.0 * A);
        const double t = (h + wz * e.z) / l2;
        if (t < 0.0 || t > 1.0)
            return;
        const CVector centre(x, y, a.z + wz);
        const CVector n = (centre - (a + e * t)) * (1.0 / R);
        const double along = e.z / std::sqrt(l2);
        const double upLength = std::sqrt(1.0 - along * along);
        // The cross-section's up direction is the vertical without its part
        // along the edge; n, square to the edge, meets it at n.z.
        const double sinA = std::min(1.0, n.z / upLength);
        RaiseBy(d, centre.z - R, [&] { return ChordGap(R, step, std::asin(std::max(1e-9, sinA))) / upLength; });
    }

    // The sphere around v, cut by the pattern line's plane in a circle of
    // radius r that the cutter walks in steps of its own.
    void Vertex(Drop& d, const CVector& v, double x, double y) const {
        const double q = R * R - (x - v.x) * (x - v.x) - (y - v.y) * (y - v.y);
        if (q < 0.0)
            return;
        const double across = alongX ? y - v.y : x - v.x;
        const double r = std::sqrt(R * R - across * across);
        const double rise = std::sqrt(q);
        RaiseBy(d, v.z + rise - R, [&] {
            const double a = std::asin(std::max(1e-9, std::min(1.0, rise / r)));
            return ChordGap(r, cutter->GetSectionStep(r), a);
        });
    }

    Drop operator()(const Triangles& mesh, double x, double y) const {
        Drop d;
        for (const Triangle& t : mesh) {
            double lo[2] = {t.p[0].x, t.p[0].y};
            double hi[2] = {t.p[0].x, t.p[0].y};
            for (int k = 1; k < 3; ++k) {
                lo[0] = std::min(lo[0], t.p[k].x);
                lo[1] = std::min(lo[1], t.p[k].y);
                hi[0] = std::max(hi[0], t.p[k].x);
                hi[1] = std::max(hi[1], t.p[k].y);
            }
            if (x < lo[0] - R || x > hi[0] + R || y < lo[1] - R || y > hi[1] + R)
                continue;  // out of reach of every contact below
            Facet(d, t, x, y);
            for (int k = 0; k < 3; ++k) {
                Edge(d, t.p[k], t.p[(k + 1) % 3], x, y);
                Vertex(d, t.p[k], x, y);
            }
        }
        return d;
    }
};

// The flat end mill of radius R: the highest point of each triangle under
// the disc around (x, y). A plane over the convex region disc-and-triangle
// peaks at a corner of the triangle inside the disc, where an edge leaves
// the disc, or at the rim uphill from the centre. Only where an edge leaves
// the disc does the cutter use a polygon (the rim at its angle step): the
// rim drawn in by the sag moves the touching point along the edge, the
// more the more the edge runs along the rim.
struct Flat {
    double R;
    double step;

    void OnTriangle(Drop& d, const Triangle& t, double x, double y) const {
        const double rimSag = R * (1.0 - std::cos(step / 2.0));
        for (int k = 0; k < 3; ++k) {
            const CVector& a = t.p[k];
            const CVector& b = t.p[(k + 1) % 3];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double wx = a.x - x;
            const double wy = a.y - y;
            const double qa = dx * dx + dy * dy;
            const double qc = wx * wx + wy * wy - R * R;
            if (qc <= 0.0)
                Raise(d, a.z, 0.0);
            if (qa == 0.0)
                continue;
            const double qb = 2.0 * (wx * dx + wy * dy);
            const double disc = qb * qb - 4.0 * qa * qc;
            if (disc < 0.0)
                continue;
            const double plan = std::sqrt(qa);
            const double slope = std::fabs(b.z - a.z) / plan;
            for (double root : {(-qb - std::sqrt(disc)) / (2.0 * qa), (-qb + std::sqrt(disc)) / (2.0 * qa)}) {
                if (root <= 0.0 || root >= 1.0)
                    continue;
                // How squarely the edge leaves the rim there.
                const double px = wx + dx * root;
                const double py = wy + dy * root;
                const double square = std::fabs(px * dx + py * dy) / (R * plan);
                const double shift = std::min(rimSag / std::max(square, 1e-9), std::sqrt(2.0 * R * rimSag));
                Raise(d, a.z + (b.z - a.z) * root, shift * slope);
            }
        }
        const CVector n = UpNormal(t);
        if (n.z < 1e-9)
            return;
        const double g = std::hypot(n.x, n.y);
        // Uphill is against the normal's plan part.
        const double px = g > 0.0 ? x - R * n.x / g : x;
        const double py = g > 0.0 ? y - R * n.y / g : y;
        if (InPlan(t, px, py))
            Raise(d, t.p[0].z - (n.x * (px - t.p[0].x) + n.y * (py - t.p[0].y)) / n.z, 0.0);
    }

    Drop operator()(const Triangles& mesh, double x, double y) const {
        Drop d;
        for (const Triangle& t : mesh)
            OnTriangle(d, t, x, y);
        return d;
    }
};

// --- The meshes ------------------------------------------------------------

void AddQuad(Triangles& out, const CVector& a, const CVector& b, const CVector& c, const CVector& d) {
    out.push_back({{a, b, c}});
    out.push_back({{a, c, d}});
}

// z = f(x, y) over n x n cells of the square [x0, x1]^2.
Triangles HeightField(double x0, double x1, int n, const std::function<double(double, double)>& f) {
    Triangles out;
    auto at = [&](int i, int j) {
        const double x = x0 + (x1 - x0) * i / n;
        const double y = x0 + (x1 - x0) * j / n;
        return CVector(x, y, f(x, y));
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            AddQuad(out, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return out;
}

// Gently rolling ground, 0.44 mm cells: long profiles that curve a little
// from facet to facet.
Triangles Terrain() {
    return HeightField(-10.0, 10.0, 45, [](double x, double y) {
        return 4.0 * std::sin(x / 7.0) * std::cos(y / 9.0) + 2.0 * std::sin((x + y) / 13.0);
    });
}

// A roof of two planes rising at 50 degrees to a ridge that runs askew to
// both scan directions.
Triangles Ridge() {
    const double rise = std::tan(50.0 * M_PI / 180.0);
    const double c = std::cos(0.4);
    const double s = std::sin(0.4);
    return HeightField(-10.0, 10.0, 8, [=](double x, double y) {
        const double across = c * x + s * y;
        return 6.0 - rise * std::fabs(across);
    });
}

// A square pyramid on a base plate.
Triangles Pyramid() {
    Triangles out;
    const CVector apex(0.5, -0.3, 7.0);
    const CVector b[4] = {CVector(-6, -6, 0), CVector(6, -6, 0), CVector(6, 6, 0), CVector(-6, 6, 0)};
    for (int k = 0; k < 4; ++k)
        out.push_back({{b[k], b[(k + 1) % 4], apex}});
    AddQuad(out, CVector(-10, -10, 0), CVector(10, -10, 0), CVector(10, 10, 0), CVector(-10, 10, 0));
    return out;
}

// As the import hands them over: facet groups of at most 256, each
// tessellated into a mesh of its own.
void ImportRoute(const Triangles& mesh, CGeometry& model) {
    std::unique_ptr<CGeoPolyhedron> group;
    for (size_t i = 0; i < mesh.size(); ++i) {
        if (!group)
            group = std::make_unique<CGeoPolyhedron>();
        auto facet = std::make_unique<CGeoFacet>();
        facet->count = 3;
        for (int k = 0; k < 3; ++k)
            facet->vertex[k] = mesh[i].p[k];
        facet->UpdateBox();
        ASSERT_EQ(1, group->members.Add(std::move(facet)));
        if (group->members.GetSize() == 256 || i + 1 == mesh.size()) {
            ASSERT_EQ(1, model.Add(group.get()));
            group.release();
        }
    }
    ASSERT_EQ(1, model.Tessellate(0));
    model.UpdateBox();
}

// As the part model holds them: the imported meshes copied and tessellated.
void PartRoute(const Triangles& mesh, CGeometry& model) {
    CGeometry imported;
    ImportRoute(mesh, imported);
    ASSERT_EQ(1, imported.CopyMeshesTo(&model, nullptr, 0));
    ASSERT_EQ(1, model.Tessellate(0));
    model.UpdateBox();
}

std::unique_ptr<CToolShape> MakeCutter(int type, double diameter) {
    std::unique_ptr<CToolShape> t = CreateToolShape(type);
    t->toolBlock.toolType = type;
    t->toolBlock.diameter = diameter;
    t->angleStep = 5.0;
    EXPECT_EQ(1, t->Setup());
    return t;
}

struct Deviation {
    double below = 0.0;  // deepest cut beyond the allowance, under the exact height
    double above = 0.0;  // highest lift over it where the exact profile is smooth
    int samples = 0;
    CVector where;
};

// Walks every point and every segment of the path that lies on a pattern
// line, sampled at most every 0.1 mm, and keeps in `below` the worst
// excess (0 when none) of a sample's depth under the exact height over
// what the pass may lose there:
// - the sag of the chords of the contact that holds the tool up;
// - the distance of 0.0025 within which neighbouring pieces are merged,
//   measured square to the segment, so more in height on a slope;
// - and, as the envelope snaps line ends onto piece ends up to 0.001 away,
//   the exact height counts as the lowest within 0.001 along the line.
// Above, only a sample more than 0.01 high asks whether the exact profile
// is smooth there, bending little within 0.05 mm.
Deviation Measure(const CGeometry& out, const std::function<Drop(double, double, int)>& exact) {
    Deviation d;
    const double spacing = 0.1;
    const double h = 0.05;
    const double snap = 0.001;
    const double merge = 0.0025;
    for (int e = 0; e < out.GetCount(); ++e) {
        const auto* line = static_cast<const CGeoPolyline*>(out.GetAt(e));
        if (line->points.GetSize() < 2)
            continue;
        for (int i = 0; i + 1 < line->points.GetSize(); ++i) {
            const CVector& a = line->points[i];
            const CVector& b = line->points[i + 1];
            // Segments along X keep their y; the links between lines run
            // across them.
            const int alongX = a.y == b.y;
            const double ux = alongX ? 1.0 : 0.0;
            const double uy = alongX ? 0.0 : 1.0;
            // A vertical step lies above its lower end, which the
            // neighbouring segment checks.
            const double plan = std::hypot(b.x - a.x, b.y - a.y);
            if (plan == 0.0)
                continue;
            const double slack = merge * (b - a).Length() / plan + 1e-6;
            const int steps = std::max(1, static_cast<int>(std::ceil(plan / spacing)));
            for (int k = 0; k <= steps; ++k) {
                const CVector p = a + (b - a) * (static_cast<double>(k) / steps);
                ++d.samples;
                const Drop z = exact(p.x, p.y, alongX);
                double excess = z.z - p.z - z.sag - slack;
                for (int s = -2; excess > 0.0 && s <= 2; ++s) {
                    const Drop near = exact(p.x + ux * snap * s / 2.0, p.y + uy * snap * s / 2.0, alongX);
                    excess = std::min(excess, near.z - p.z - near.sag - slack);
                }
                if (excess > d.below) {
                    d.below = excess;
                    d.where = p;
                }
                if (p.z - z.z > d.above) {
                    const double bend = exact(p.x - ux * h, p.y - uy * h, alongX).z - 2.0 * z.z +
                                        exact(p.x + ux * h, p.y + uy * h, alongX).z;
                    if (std::fabs(bend) < 0.002)
                        d.above = p.z - z.z;
                }
            }
        }
    }
    return d;
}

tagPATHPARAM Finishing(int pathType, double pitch) {
    tagPATHPARAM p;
    p.pathType = pathType;
    p.passKind = PASS_FINISH;
    p.offsetMode = AREA_AS_GIVEN;
    p.pitch = pitch;
    p.area.min = CVector(-9.0, -9.0, -1.0);
    p.area.max = CVector(9.0, 9.0, 0.0);
    p.area.valid = 1;
    return p;
}

// Whatever route a mesh took, the finishing path lies no deeper under the
// exact drop than the chords of the contact, the merge distance and the
// snapping allow (Measure), and where the surface is smooth at most 0.01
// above it. Over the top of a ball's circle the chords' sag is R (1 -
// cos(step / 2)); the ball cuts its vertex spheres in circles of radius r
// with steps that grow as r shrinks, and lower on a circle a chord's sag
// grows in height.
TEST(DropCutterExact, FinishingPathsStayOnTheExactDrop) {
    struct Case {
        const char* name;
        Triangles (*mesh)();
        int part;  // 0: import route, 1: part route
        int toolType;
        int pathType;
        double pitch;
    };
    const Case cases[] = {
        {"terrain, imported, ball", Terrain, 0, TOOL_BALL, PATH_SCAN_XY, 0.7},
        {"terrain, part, ball", Terrain, 1, TOOL_BALL, PATH_SCAN_XY, 0.7},
        {"terrain, part, flat", Terrain, 1, TOOL_SQUARE, PATH_SCAN_X, 0.7},
        {"ridge, imported, ball", Ridge, 0, TOOL_BALL, PATH_SCAN_XY, 0.5},
        {"ridge, part, ball", Ridge, 1, TOOL_BALL, PATH_SCAN_XY, 0.5},
        {"ridge, imported, flat", Ridge, 0, TOOL_SQUARE, PATH_SCAN_XY, 0.5},
        {"pyramid, imported, ball", Pyramid, 0, TOOL_BALL, PATH_SCAN_XY, 0.5},
        {"pyramid, part, ball", Pyramid, 1, TOOL_BALL, PATH_SCAN_XY, 0.5},
        {"pyramid, part, flat", Pyramid, 1, TOOL_SQUARE, PATH_SCAN_XY, 0.5},
    };
    const double R = 3.0;
    const double step = 5.0 * M_PI / 180.0;  // the finishing angle step
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangles mesh = c.mesh();
        CGeometry model;
        if (c.part)
            PartRoute(mesh, model);
        else
            ImportRoute(mesh, model);
        auto cutter = MakeCutter(c.toolType, 2.0 * R);
        tagPATHPARAM p = Finishing(c.pathType, c.pitch);
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        // The area's bottom holds the tool where the mesh does not.
        const double floor = p.area.min.z;
        const auto* ballCutter = dynamic_cast<const CBallEndMill*>(cutter.get());
        const Deviation d = Measure(out, [&](double x, double y, int alongX) {
            Drop z = ballCutter ? Ball{R, step, ballCutter, alongX}(mesh, x, y) : Flat{R, step}(mesh, x, y);
            if (z.z < floor)
                z = Drop{floor, 0.0};
            return z;
        });
        EXPECT_GT(d.samples, 1000);
        EXPECT_LE(d.below, 0.0) << "at " << d.where.x << " " << d.where.y << " " << d.where.z;
        EXPECT_LE(d.above, 0.01);
    }
}

// The imported meshes come without ridges; the pass makes them as the part
// model's tessellation does, so both routes cut alike, bit for bit, and
// the caller's meshes keep their empty ridge lists.
TEST(DropCutterExact, ImportedMeshesCutAsTheirPartModel) {
    const Triangles mesh = Terrain();
    CGeometry imported;
    ImportRoute(mesh, imported);
    CGeometry part;
    PartRoute(mesh, part);
    int importedRidges = 0;
    int partRidges = 0;
    for (int i = 0; i < imported.GetCount(); ++i)
        importedRidges +=
            static_cast<const CGeoPolyMesh*>(imported.GetAt(i)->GetApproximation())->ridges.GetSize();
    for (int i = 0; i < part.GetCount(); ++i)
        partRidges += static_cast<const CGeoPolyMesh*>(part.GetAt(i)->GetApproximation())->ridges.GetSize();
    ASSERT_EQ(0, importedRidges);
    ASSERT_GT(partRidges, 0);
    for (int toolType : {TOOL_BALL, TOOL_SQUARE}) {
        SCOPED_TRACE(toolType);
        tagPATHPARAM p = Finishing(PATH_SCAN_XY, 1.5);
        std::vector<double> paths[2];
        for (int route = 0; route < 2; ++route) {
            auto cutter = MakeCutter(toolType, 6.0);
            CGeometry out;
            ASSERT_EQ(1, p.CreatePath(route ? &part : &imported, &out, cutter.get(), nullptr, nullptr));
            paths[route] = PathValues(out);
        }
        ASSERT_EQ(paths[0].size(), paths[1].size());
        EXPECT_EQ(0, std::memcmp(paths[0].data(), paths[1].data(), paths[0].size() * sizeof(double)));
    }
    for (int i = 0; i < imported.GetCount(); ++i)
        EXPECT_EQ(0,
                  static_cast<const CGeoPolyMesh*>(imported.GetAt(i)->GetApproximation())->ridges.GetSize());
}

}  // namespace

}  // namespace drop_cutter_exact_test
