// The contour-line generator over meshes with real cutters: contours against
// plane sections of the body grown by the tool, written from the geometry;
// level heights, refusals, cancel and memory failure; roughing order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "toolpath/ContourPath.h"
#include "toolpath/PathParam.h"
#include "toolpath/ToolShape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void AddMesh(CGeometry& model, std::unique_ptr<CGeoPolyMesh> mesh) {
    mesh->UpdateBox();
    model.Add(mesh.release());
    model.UpdateBox();
}

// A hemisphere of radius r on z = 0, centred on the origin; rings every
// 3.75 degrees, so the chord error stays under 0.003 for r = 5.
void AddHemisphere(CGeometry& model, double r) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    const int rings = 24, around = 96;
    mesh->vertices.Add(CVector(0, 0, r));
    for (int k = 1; k <= rings; ++k)
        for (int i = 0; i < around; ++i) {
            const double polar = 0.5 * kPi * k / rings, a = 2 * kPi * i / around;
            mesh->vertices.Add(CVector(r * std::sin(polar) * std::cos(a), r * std::sin(polar) * std::sin(a),
                                       r * std::cos(polar)));
        }
    auto at = [&](int k, int i) { return 1 + (k - 1) * around + (i % around); };
    for (int i = 0; i < around; ++i)
        mesh->faces.AddFace(CGeoIndexFace(3, 0, at(1, i), at(1, i + 1), 0));
    for (int k = 1; k < rings; ++k)
        for (int i = 0; i < around; ++i) {
            mesh->faces.AddFace(CGeoIndexFace(3, at(k, i), at(k + 1, i), at(k + 1, i + 1), 0));
            mesh->faces.AddFace(CGeoIndexFace(3, at(k, i), at(k + 1, i + 1), at(k, i + 1), 0));
        }
    AddMesh(model, std::move(mesh));
}

// An axis-aligned box [x0, x1] x [y0, y1] x [z0, z1] (its five upper faces).
void AddBox(CGeometry& model, double x0, double y0, double x1, double y1, double z0, double z1) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    const double xs[2] = {x0, x1}, ys[2] = {y0, y1}, zs[2] = {z0, z1};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                mesh->vertices.Add(CVector(xs[i], ys[j], zs[k]));
    auto v = [](int i, int j, int k) { return i + 2 * j + 4 * k; };
    mesh->faces.AddFace(CGeoIndexFace(4, v(0, 0, 1), v(1, 0, 1), v(1, 1, 1), v(0, 1, 1)));
    mesh->faces.AddFace(CGeoIndexFace(4, v(0, 0, 0), v(1, 0, 0), v(1, 0, 1), v(0, 0, 1)));
    mesh->faces.AddFace(CGeoIndexFace(4, v(1, 0, 0), v(1, 1, 0), v(1, 1, 1), v(1, 0, 1)));
    mesh->faces.AddFace(CGeoIndexFace(4, v(1, 1, 0), v(0, 1, 0), v(0, 1, 1), v(1, 1, 1)));
    mesh->faces.AddFace(CGeoIndexFace(4, v(0, 1, 0), v(0, 0, 0), v(0, 0, 1), v(0, 1, 1)));
    AddMesh(model, std::move(mesh));
}

std::unique_ptr<CToolShape> Cutter(int type, double diameter, double allowance = 0.0, double corner = 1.0) {
    std::unique_ptr<CToolShape> tool = CreateToolShape(type);
    tool->toolBlock.toolType = type;
    tool->toolBlock.diameter = diameter;
    tool->toolBlock.tipRadius = corner;
    tool->allowance = allowance;
    tool->angleStep = 5.0;
    tool->Setup();
    return tool;
}

tagPATHPARAM Param(int passKind, double half, double z0, double z1, double pitch, double stepDown) {
    tagPATHPARAM p;
    p.pathType = PATH_CONTOUR_UP;
    p.passKind = passKind;
    p.offsetMode = AREA_AS_GIVEN;
    p.pitch = pitch;
    p.stepDown = stepDown;
    p.allowance = 0.0;
    p.slopeAdaptive = 0;
    p.contoursOnly = 1;
    p.bottomClearing = 0;
    p.area.min = CVector(-half, -half, z0);
    p.area.max = CVector(half, half, z1);
    p.area.valid = 1;
    return p;
}

const CGeoPolyline& Line(const CGeometry& g, int i) {
    return *static_cast<const CGeoPolyline*>(g.GetAt(i));
}

double SegmentDistance(const CVector& a, const CVector& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// Distance from (x, y) to the square [-3, 3]^2.
double RectDistance(double x, double y) {
    return std::hypot(std::max(0.0, std::fabs(x) - 3.0), std::max(0.0, std::fabs(y) - 3.0));
}

// Points of the square [-3, 3]^2 grown by 3: its four sides moved out by
// 3 and four quarter circles of radius 3 round its corners.
std::vector<CVector> GrownSquare() {
    std::vector<CVector> pts;
    for (int i = 0; i <= 60; ++i) {
        const double t = -3.0 + 6.0 * i / 60;
        pts.push_back(CVector(t, -6, 0));
        pts.push_back(CVector(t, 6, 0));
        pts.push_back(CVector(-6, t, 0));
        pts.push_back(CVector(6, t, 0));
    }
    const double cx[4] = {3, -3, -3, 3}, cy[4] = {3, 3, -3, -3};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 30; ++i) {
            const double a = 0.5 * kPi * (k + i / 30.0);
            pts.push_back(CVector(cx[k] + 3.0 * std::cos(a), cy[k] + 3.0 * std::sin(a), 0));
        }
    return pts;
}

}  // namespace

// Finishing contours round a hemisphere (radius 5) at the tool-tip levels
// 4 .. 0: the centre of a ball of radius b touching the sphere lies on the
// sphere of radius 5 + b, so at tip height z the contour is the circle of
// radius sqrt((5 + b)^2 - (z + b)^2); a flat end mill of radius f touches
// with its rim: radius f + sqrt(25 - z^2); a corner-radius end mill of
// radius f and corner c touches with its corner, whose centre circle
// (radius f - c, c above the tip) rests on the sphere of radius 5 + c:
// radius f - c + sqrt((5 + c)^2 - (z + c)^2). Both ways within fineStep + 0.01.
TEST(ContourPath, FinishingContoursFollowTheGrownSphere) {
    CGeometry model;
    AddHemisphere(model, 5.0);
    struct Case {
        int type;
        double radius;
        double corner;
    };
    for (const Case c : {Case{2, 3.0, 3.0}, Case{1, 3.0, 0.0}, Case{3, 3.0, 1.0}}) {
        SCOPED_TRACE("tool type " + std::to_string(c.type));
        std::unique_ptr<CToolShape> tool = Cutter(c.type, 2 * c.radius, 0.0, c.corner);
        tagPATHPARAM p = Param(PASS_FINISH, 8.5, 0.0, 4.0, 0.1, 1.0);
        CGeometry out;
        ASSERT_EQ(p.CreatePath(&model, &out, tool.get(), nullptr, nullptr), 1);
        for (double z : {4.0, 3.0, 2.0, 1.0, 0.0}) {
            SCOPED_TRACE("level " + std::to_string(z));
            const double k = c.corner;
            const double rho = c.radius - k + std::sqrt((5 + k) * (5 + k) - (z + k) * (z + k));
            std::vector<int> at;
            for (int e = 0; e < out.GetCount(); ++e)
                if (Line(out, e).points.GetSize() > 0 && Line(out, e).points[0].z == z)
                    at.push_back(e);
            ASSERT_EQ(at.size(), 1u);
            const CGeoPolyline& contour = Line(out, at[0]);
            EXPECT_TRUE(contour.IsClosed());
            for (int i = 0; i < contour.points.GetSize(); ++i)
                EXPECT_LE(std::fabs(std::hypot(contour.points[i].x, contour.points[i].y) - rho), 0.11) << i;
            for (int a = 0; a < 360; ++a) {
                const double x = rho * std::cos(2 * kPi * a / 360), y = rho * std::sin(2 * kPi * a / 360);
                double best = 1e9;
                for (int i = 0; i + 1 < contour.points.GetSize(); ++i)
                    best = std::min(best, SegmentDistance(contour.points[i], contour.points[i + 1], x, y));
                EXPECT_LE(best, 0.11) << "angle " << a;
            }
        }
    }
}

// A cone frustum (radius 5 at z = 0, 2 at z = 3, a 45-degree side, flat
// top) finished at the tip levels 2, 1, 0: a flat end mill of radius f
// touches the side with its rim at the tip's height: radius f + 5 - z; a
// ball of radius b rests on the side with its centre b from it: radius
// 5 - (z + b) + b sqrt(2), while its contact lies on the side.
TEST(ContourPath, FinishingContoursFollowTheGrownFrustum) {
    CGeometry model;
    {
        auto mesh = std::make_unique<CGeoPolyMesh>();
        const int around = 192;
        for (int i = 0; i < around; ++i) {
            const double a = 2 * kPi * i / around;
            mesh->vertices.Add(CVector(5 * std::cos(a), 5 * std::sin(a), 0));
            mesh->vertices.Add(CVector(2 * std::cos(a), 2 * std::sin(a), 3));
        }
        mesh->vertices.Add(CVector(0, 0, 3));
        for (int i = 0; i < around; ++i) {
            const int a = 2 * i, b = 2 * ((i + 1) % around);
            mesh->faces.AddFace(CGeoIndexFace(3, a, b, b + 1, 0));
            mesh->faces.AddFace(CGeoIndexFace(3, a, b + 1, a + 1, 0));
            mesh->faces.AddFace(CGeoIndexFace(3, a + 1, b + 1, 2 * around, 0));
        }
        AddMesh(model, std::move(mesh));
    }
    for (int type : {1, 2}) {
        SCOPED_TRACE(type == 1 ? "flat 6" : "ball 6");
        std::unique_ptr<CToolShape> tool = Cutter(type, 6.0);
        tagPATHPARAM p = Param(PASS_FINISH, 9.0, 0.0, 2.0, 0.1, 1.0);
        CGeometry out;
        ASSERT_EQ(p.CreatePath(&model, &out, tool.get(), nullptr, nullptr), 1);
        for (double z : {2.0, 1.0, 0.0}) {
            SCOPED_TRACE("level " + std::to_string(z));
            const double rho = type == 1 ? 3.0 + 5.0 - z : 5.0 - (z + 3.0) + 3.0 * std::sqrt(2.0);
            int found = 0;
            for (int e = 0; e < out.GetCount(); ++e) {
                const CGeoPolyline& contour = Line(out, e);
                if (contour.points.GetSize() == 0 || contour.points[0].z != z)
                    continue;
                ++found;
                EXPECT_TRUE(contour.IsClosed());
                for (int i = 0; i < contour.points.GetSize(); ++i)
                    EXPECT_LE(std::fabs(std::hypot(contour.points[i].x, contour.points[i].y) - rho), 0.11)
                        << i;
                for (int a = 0; a < 360; ++a) {
                    const double x = rho * std::cos(2 * kPi * a / 360), y = rho * std::sin(2 * kPi * a / 360);
                    double best = 1e9;
                    for (int i = 0; i + 1 < contour.points.GetSize(); ++i)
                        best =
                            std::min(best, SegmentDistance(contour.points[i], contour.points[i + 1], x, y));
                    EXPECT_LE(best, 0.11) << "angle " << a;
                }
            }
            EXPECT_EQ(found, 1);
        }
    }
}

// Level heights as the generator cuts them.
TEST(ContourPath, LevelHeights) {
    CGeometry plate;
    AddBox(plate, -20, -20, 20, 20, -1, 0);
    CGeometry step;  // a level face at 2 over part of the area
    AddBox(step, -20, -20, 20, 20, -1, 0);
    AddBox(step, -2, -2, 2, 2, 0, 2);
    struct Case {
        const char* what;
        CGeometry* model;
        int passKind;
        double z0, z1, allowance, stepDown;
        int slopeAdaptive;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {"roughing, a multiple: the bottom once",
         &plate,
         PASS_ROUGH,
         0,
         4,
         0.5,
         1,
         0,
         {4.5, 3.5, 2.5, 1.5, 0.5}},
        {"roughing, not a multiple", &plate, PASS_ROUGH, 0, 4.2, 0, 1, 0, {4.2, 3.2, 2.2, 1.2, 0.2, 0}},
        {"roughing, minZ = maxZ", &plate, PASS_ROUGH, 1, 1, 0.25, 1, 0, {1.25}},
        {"finishing, fixed", &plate, PASS_FINISH, 0, 3, 0, 1, 0, {3, 2, 1, 0}},
        // The plate's top at 0 is a level face too.
        {"finishing by slope, level faces cut twice",
         &step,
         PASS_FINISH,
         0,
         4,
         0,
         1,
         1,
         {4, 3, 2, 2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CToolShape> tool = Cutter(2, 2.0);
        CContourPath path;
        path.param.CopyParams(Param(c.passKind, 5, c.z0, c.z1, 1.0, c.stepDown));
        path.param.allowance = c.allowance;
        path.param.slopeAdaptive = c.slopeAdaptive;
        std::vector<double> levels;
        path.onLevel = [&](double z) { levels.push_back(z); };
        CGeometry out;
        ASSERT_EQ(path.Execute(c.model, &out, tool.get(), nullptr, nullptr), 1);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], c.levels[i], 1e-9) << i;
    }
}

// The fine raster for a pitch: one line per pitch up to 0.1, else pitch x 10
// lines, truncated.
TEST(ContourPath, FineStepForThePitch) {
    const struct {
        double pitch;
        int subCount;
        double fineStep;
    } rows[] = {{0.05, 1, 0.05},  {0.1, 1, 0.1},   {0.100015, 1, 0.100015}, {0.15, 1, 0.15},
                {0.25, 2, 0.125}, {0.33, 3, 0.11}, {2.0, 20, 0.1}};
    for (const auto& r : rows) {
        CContourPath path;
        path.param.pitch = r.pitch;
        path.ChooseFineStep();
        EXPECT_EQ(path.subCount, r.subCount) << r.pitch;
        EXPECT_NEAR(path.fineStep, r.fineStep, 1e-12) << r.pitch;
    }
}

// Refused runs give 0 and no path.
TEST(ContourPath, Refusals) {
    CGeometry plate;
    AddBox(plate, -20, -20, 20, 20, -1, 0);
    struct Case {
        const char* what;
        int passKind;
        double allowance, pitch, stepDown;
    };
    const Case cases[] = {
        {"roughing, negative allowance", PASS_ROUGH, -0.1, 1, 1},
        {"roughing, pitch 0", PASS_ROUGH, 0, 0, 1},
        {"roughing, step-down 0", PASS_ROUGH, 0, 1, 0},
        {"roughing, step-down -1", PASS_ROUGH, 0, 1, -1},
        {"finishing, pitch -1", PASS_FINISH, 0, -1, 1},
        {"finishing, step-down 0", PASS_FINISH, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CToolShape> tool = Cutter(1, 2.0);
        tagPATHPARAM p = Param(c.passKind, 5, 0, 2, c.pitch, c.stepDown);
        p.allowance = c.allowance;
        CGeometry out;
        EXPECT_EQ(p.CreatePath(&plate, &out, tool.get(), nullptr, nullptr), 0);
        EXPECT_EQ(out.GetCount(), 0);
    }
}

// A cancel between levels ends the run with 0 and keeps the levels cut so
// far; memory running out while the raster is made fails the run once,
// with an empty path.
TEST(ContourPath, CancelAndMemoryFailure) {
    CGeometry model;
    AddBox(model, -20, -20, 20, 20, -1, 0);
    AddBox(model, -2, -2, 2, 2, 0, 3);
    std::unique_ptr<CToolShape> tool = Cutter(1, 2.0);
    const tagPATHPARAM p = Param(PASS_FINISH, 5, 0, 3, 0.5, 1.0);

    ScriptedProgress counting;
    CGeometry full;
    ASSERT_EQ(p.CreatePath(&model, &full, tool.get(), &counting, nullptr), 1);
    int queries = 0;
    for (const auto& call : counting.Calls())
        queries += call.op == "IsCancelled" ? 1 : 0;
    ASSERT_GT(full.GetCount(), 2);

    // The last two cancel queries are the steps before levels 2 and 3 (of 0 .. 3).
    ScriptedProgress cancelling(queries - 1);
    CGeometry partial;
    EXPECT_EQ(p.CreatePath(&model, &partial, tool.get(), &cancelling, nullptr), 0);
    EXPECT_GT(partial.GetCount(), 0);
    EXPECT_LT(partial.GetCount(), full.GetCount());

    static int left;
    left = 50;
    RecordingMessageSink sink;
    SetAllocationFailureHook([]() { return left-- == 0 ? 1 : 0; });
    CGeometry failed;
    const int result = p.CreatePath(&model, &failed, tool.get(), nullptr, nullptr);
    SetAllocationFailureHook(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(failed.GetCount(), 0);
    EXPECT_EQ(sink.Ids(), std::vector<unsigned>{IDS_GEO_OUT_OF_MEMORY});
}

// Roughing a box on a plate with a flat end mill of 6: at every level the
// clearing chains come before the contours, and no clearing point below the
// box's top lies within the box grown by the tool radius.
TEST(ContourPath, RoughingClearsAroundTheBox) {
    CGeometry model;
    AddBox(model, -20, -20, 20, 20, -1, 0);
    AddBox(model, -3, -3, 3, 3, 0, 4.5);
    std::unique_ptr<CToolShape> tool = Cutter(1, 6.0);
    tagPATHPARAM p = Param(PASS_ROUGH, 12, 0, 5, 1.0, 1.0);
    CGeometry out;
    ASSERT_EQ(p.CreatePath(&model, &out, tool.get(), nullptr, nullptr), 1);
    double levelZ = 1e9;
    bool contourSeen = false;
    int contours = 0, chains = 0;
    for (int e = 0; e < out.GetCount(); ++e) {
        const CGeoPolyline& line = Line(out, e);
        ASSERT_GT(line.points.GetSize(), 0);
        const double z = line.points[0].z;
        if (z != levelZ) {
            EXPECT_LT(z, levelZ) << "levels from the top down";
            levelZ = z;
            contourSeen = false;
        }
        const bool contour = line.IsClosed() && z < 4.5;
        if (contour) {
            contourSeen = true;
            ++contours;
            // The section of the box grown by the flat end mill: the square
            // grown by 3 with round corners, both ways within fineStep + 0.01.
            for (int i = 0; i < line.points.GetSize(); ++i)
                EXPECT_NEAR(RectDistance(line.points[i].x, line.points[i].y), 3.0, 0.11)
                    << "contour at " << z;
            for (const CVector& q : GrownSquare()) {
                double best = 1e9;
                for (int i = 0; i + 1 < line.points.GetSize(); ++i)
                    best = std::min(best, SegmentDistance(line.points[i], line.points[i + 1], q.x, q.y));
                EXPECT_LE(best, 0.11) << "contour at " << z << ", oracle point " << q.x << " " << q.y;
            }
            continue;
        }
        EXPECT_FALSE(contourSeen) << "a clearing chain after a contour at z " << z;
        ++chains;
        if (z > 4.5 - 0.001)
            continue;
        for (int i = 0; i < line.points.GetSize(); ++i) {
            const CVector& q = line.points[i];
            const double dx = std::max(0.0, std::fabs(q.x) - 3.0), dy = std::max(0.0, std::fabs(q.y) - 3.0);
            EXPECT_GE(std::hypot(dx, dy), 3.0 - 0.01) << "entity " << e << " point " << i;
        }
    }
    EXPECT_EQ(contours, 5) << "levels 4 .. 0 each round the box";
    EXPECT_GE(chains, 6);
}
