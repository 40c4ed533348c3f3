// The drop-cutter passes of the scan-line and one-way generators, run end
// to end through tagPATHPARAM::CreatePath: heights against closed forms of
// the offset surfaces, the pass's own rules (refusals, grouping, progress,
// cancel) and the equality of the plain and the accelerated pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "libraries/ToolLib.h"
#include "platform/NumText.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedProgress.h"
#include "toolpath/FailingWorkersPass.h"
#include "toolpath/DropCutter.h"
#include "toolpath/PathParam.h"
#include "toolpath/SphereDrops.h"
#include "toolpath/path_values.h"
#include "toolpath/ToolShape.h"

namespace drop_cutter_test {

namespace {

// Sets the pass options for one scope and restores the previous ones.
class ScopedOptions {
public:
    ScopedOptions(int accelerated, int threads) : m_saved(GetDropCutterOptions()) {
        tagDROPCUTTEROPTIONS o;
        o.accelerated = accelerated;
        o.threads = threads;
        SetDropCutterOptions(o);
    }
    ~ScopedOptions() { SetDropCutterOptions(m_saved); }

private:
    tagDROPCUTTEROPTIONS m_saved;
};

std::unique_ptr<CToolShape> MakeCutter(int type, double diameter, double allowance = 0.0, double runout = 0.0,
                                       double ballRunout = 0.0) {
    std::unique_ptr<CToolShape> t = CreateToolShape(type);
    EXPECT_TRUE(t != nullptr);
    if (!t)
        return t;
    t->toolBlock.toolType = type;
    t->toolBlock.diameter = diameter;
    t->allowance = allowance;
    t->runoutOffset = runout;
    t->ballRunoutOffset = ballRunout;
    t->angleStep = 5.0;
    EXPECT_EQ(1, t->Setup());
    return t;
}

TBox<double> Box(double x0, double y0, double z0, double x1, double y1, double z1) {
    TBox<double> b;
    b.min = CVector(x0, y0, z0);
    b.max = CVector(x1, y1, z1);
    b.valid = 1;
    return b;
}

tagPATHPARAM Param(int pathType, int passKind, const TBox<double>& area, double pitch) {
    tagPATHPARAM p;
    p.pathType = pathType;
    p.passKind = passKind;
    p.area = area;
    p.pitch = pitch;
    p.offsetMode = AREA_AS_GIVEN;
    p.stepDown = 1.0;
    return p;
}

CGeoPolyMesh* NewMesh(CGeometry& g) {
    auto mesh = std::make_unique<CGeoPolyMesh>();
    CGeoPolyMesh* raw = mesh.get();
    EXPECT_EQ(1, g.Add(mesh.get()));
    mesh.release();
    return raw;
}

void Finish(CGeometry& g, CGeoPolyMesh* mesh) {
    ASSERT_EQ(1, mesh->BuildRidges());
    mesh->UpdateBox();
    g.UpdateBox();
}

void AddTriangle(CGeoPolyMesh* m, int a, int b, int c) {
    ASSERT_EQ(1, m->faces.AddFace(CGeoIndexFace(3, a, b, c, 0)));
}

// z = f(x, y) over a grid of nx x ny cells, two triangles per cell.
void AddHeightField(CGeometry& g, double x0, double y0, double x1, double y1, int nx, int ny,
                    const std::function<double(double, double)>& f) {
    CGeoPolyMesh* m = NewMesh(g);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = x0 + (x1 - x0) * i / nx;
            const double y = y0 + (y1 - y0) * j / ny;
            ASSERT_EQ(1, m->vertices.Add(CVector(x, y, f(x, y))));
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            AddTriangle(m, a, a + 1, a + nx + 2);
            AddTriangle(m, a, a + nx + 2, a + nx + 1);
        }
    Finish(g, m);
}

// The upper half of a sphere of radius r around (cx, cy, 0), its vertices
// on the sphere every stepDegrees of latitude and longitude.
void AddHemisphere(CGeometry& g, double cx, double cy, double r, double stepDegrees) {
    CGeoPolyMesh* m = NewMesh(g);
    const int rings = static_cast<int>(std::lround(90.0 / stepDegrees));
    const int around = static_cast<int>(std::lround(360.0 / stepDegrees));
    for (int j = 0; j < rings; ++j) {
        const double lat = j * stepDegrees * M_PI / 180.0;
        for (int i = 0; i < around; ++i) {
            const double lon = i * stepDegrees * M_PI / 180.0;
            ASSERT_EQ(1, m->vertices.Add(CVector(cx + r * std::cos(lat) * std::cos(lon),
                                                 cy + r * std::cos(lat) * std::sin(lon), r * std::sin(lat))));
        }
    }
    ASSERT_EQ(1, m->vertices.Add(CVector(cx, cy, r)));
    const int pole = rings * around;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < around; ++i) {
            const int a = j * around + i;
            const int b = j * around + (i + 1) % around;
            if (j + 1 < rings) {
                AddTriangle(m, a, b, b + around);
                AddTriangle(m, a, b + around, a + around);
            } else {
                AddTriangle(m, a, b, pole);
            }
        }
    Finish(g, m);
}

// A closed box of quadrilaterals.
void AddBlock(CGeometry& g, const TBox<double>& b) {
    CGeoPolyMesh* m = NewMesh(g);
    for (int k = 0; k < 8; ++k)
        ASSERT_EQ(1, m->vertices.Add(CVector(k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y,
                                             k & 4 ? b.max.z : b.min.z)));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        ASSERT_EQ(1, m->faces.AddFace(CGeoIndexFace(4, q[0], q[1], q[2], q[3])));
    Finish(g, m);
}

// Height of the path over u on the pattern line at `at` (y of an X line, x
// of a Y line), between neighbouring points that both lie on the line; NaN
// where no such pair covers u.
double PathZ(const CGeometry& out, int alongX, double at, double u) {
    for (int e = 0; e < out.GetCount(); ++e) {
        const auto* line = dynamic_cast<const CGeoPolyline*>(out.GetAt(e));
        if (line == nullptr)
            continue;
        for (int i = 0; i + 1 < line->points.GetSize(); ++i) {
            const CVector& a = line->points[i];
            const CVector& b = line->points[i + 1];
            const double la = alongX ? a.y : a.x;
            const double lb = alongX ? b.y : b.x;
            if (std::fabs(la - at) > 1e-9 || std::fabs(lb - at) > 1e-9)
                continue;
            const double ua = alongX ? a.x : a.y;
            const double ub = alongX ? b.x : b.y;
            if (ua == ub || u < std::min(ua, ub) || u > std::max(ua, ub))
                continue;
            return a.z + (b.z - a.z) * (u - ua) / (ub - ua);
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

int PointCount(const CGeometry& out) {
    int n = 0;
    for (int e = 0; e < out.GetCount(); ++e)
        n += static_cast<const CGeoPolyline*>(out.GetAt(e))->points.GetSize();
    return n;
}

// --- Heights against the offset surfaces ---------------------------------

// A ball of radius R on a plane inclined at a: its centre rides R / cos(a)
// above the plane, its tip R below the centre.
TEST(DropCutterPass, BallOverInclinedPlaneFollowsTheOffsetPlane) {
    const double R = 3.0;
    for (double degrees : {10.0, 30.0, 45.0}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        const double t = std::tan(degrees * M_PI / 180.0);
        CGeometry model;
        AddHeightField(model, -60, -60, 60, 60, 1, 1, [t](double x, double) { return x * t; });
        for (int pathType : {PATH_SCAN_X, PATH_SCAN_Y}) {
            auto cutter = MakeCutter(TOOL_BALL, 2 * R);
            tagPATHPARAM p = Param(pathType, PASS_FINISH, Box(-20, -20, -40, 20, 20, 0), 2.0);
            CGeometry out;
            ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
            const int alongX = pathType == PATH_SCAN_X;
            int checked = 0;
            for (double at : {-10.0, 0.0, 12.0})
                for (double u = -15.0; u <= 15.0; u += 1.25) {
                    const double x = alongX ? u : at;
                    const double z = PathZ(out, alongX, at, u);
                    ASSERT_FALSE(std::isnan(z)) << at << " " << u;
                    EXPECT_NEAR(x * t + R / std::cos(degrees * M_PI / 180.0) - R, z, 0.01) << at << " " << u;
                    ++checked;
                }
            EXPECT_EQ(75, checked);
        }
    }
}

// A ball over a hemisphere of radius S standing on the area's bottom: the
// centre lies on the sphere of radius S + R, the tip never below the bottom.
TEST(DropCutterPass, BallOverHemisphereFollowsTheOffsetSphere) {
    const double R = 3.0;
    const double S = 5.0;
    CGeometry model;
    // Facets 3 degrees apart lie at most about 0.0035 inside the sphere.
    AddHemisphere(model, 0, 0, S, 3.0);
    const double kink = std::sqrt((S + R) * (S + R) - R * R);  // where the offset sphere meets the floor
    for (int pathType : {PATH_SCAN_X, PATH_ONEWAY_Y_UPPER}) {
        SCOPED_TRACE(pathType);
        auto cutter = MakeCutter(TOOL_BALL, 2 * R);
        tagPATHPARAM p = Param(pathType, PASS_FINISH, Box(-10, -10, 0, 10, 10, 0), 1.0);
        p.startCorner = pathType == PATH_ONEWAY_Y_UPPER ? CORNER_UPPER_RIGHT : CORNER_LOWER_LEFT;
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        const int alongX = pathType == PATH_SCAN_X;
        int checked = 0;
        for (double at : {-10.0, -6.0, -3.0, 0.0, 2.0, 7.0})
            for (double u = -9.5; u <= 9.5; u += 0.25) {
                const double x = alongX ? u : at;
                const double y = alongX ? at : u;
                const double d = std::hypot(x, y);
                if (std::fabs(d - kink) < 0.3)
                    continue;  // the kink where the ball leaves the sphere
                const double centre = d < S + R ? std::sqrt((S + R) * (S + R) - d * d) : 0.0;
                const double expected = std::max(centre - R, 0.0);
                const double z = PathZ(out, alongX, at, u);
                ASSERT_FALSE(std::isnan(z)) << at << " " << u;
                EXPECT_NEAR(expected, z, 0.01) << "at " << at << " u " << u;
                ++checked;
            }
        EXPECT_GT(checked, 300);
    }
}

// A corner-radius (type 3) or conical (type 21) cutter: tip is the corner
// radius or the tip diameter, angle the cone's half angle in degrees.
std::unique_ptr<CToolShape> MakeShapedCutter(int type, double diameter, double tip, double angle = 24.2,
                                             double allowance = 0.0) {
    std::unique_ptr<CToolShape> t = CreateToolShape(type);
    EXPECT_TRUE(t != nullptr);
    if (!t)
        return t;
    t->toolBlock.toolType = type;
    t->toolBlock.diameter = diameter;
    t->toolBlock.tipRadius = tip;
    t->toolBlock.tipDiameter = tip;
    t->toolBlock.tipAngle = angle;
    t->allowance = allowance;
    t->angleStep = 5.0;
    EXPECT_EQ(1, t->Setup());
    return t;
}

// The tip height of a cutter resting on the plane z = x tan(a) at plan
// point x, from the cutter's profile alone:
// - corner radius R, r: the tube of radius r around the corner's centre
//   circle touches the plane uphill, R - r from the axis, its centre r
//   along the normal above the plane: (x + R - r) tan a + r (1 / cos a - 1);
// - truncated cone (tip radius r, rim R at height H): the cone is convex,
//   so the plane is highest under one of its two rims: the tip's at x + r
//   or the rim's at x + R, H above the tip.
double CornerOnPlane(double R, double r, double a, double x) {
    return (x + R - r) * std::tan(a) + r * (1.0 / std::cos(a) - 1.0);
}

double ConeOnPlane(double R, double r, double H, double a, double x) {
    return std::max((x + r) * std::tan(a), (x + R) * std::tan(a) - H);
}

TEST(DropCutterPass, CornerRadiusAndConeOverInclinedPlanesFollowTheExactDrop) {
    struct Case {
        const char* name;
        int type;
        double tip;
        double angle;  // cone half angle
        double allowance;
    };
    const Case cases[] = {
        {"corner radius 1", TOOL_RADIUS, 1.0, 0.0, 0.0},
        {"corner radius 1.5 with allowance 0.2", TOOL_RADIUS, 1.5, 0.0, 0.2},
        // The tip touches below 65.8 degrees of slope, the rim above.
        {"cone 24.2 degrees", TOOL_CONICAL, 0.32, 24.2, 0.0},
        {"cone 40 degrees", TOOL_CONICAL, 1.0, 40.0, 0.0},
        {"cone 40 degrees with allowance 0.2", TOOL_CONICAL, 1.0, 40.0, 0.2},
    };
    const double D = 6.0;
    for (const Case& c : cases) {
        for (double degrees : {10.0, 30.0, 45.0, 60.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << degrees << " degrees");
            const double a = degrees * M_PI / 180.0;
            const double t = std::tan(a);
            CGeometry model;
            AddHeightField(model, -60, -60, 60, 60, 1, 1, [t](double x, double) { return x * t; });
            // The enlarged cutter rests on the plane; the path lies the
            // allowance above its tip.
            const double R = D / 2 + c.allowance;
            const double r = (c.type == TOOL_RADIUS ? c.tip : c.tip / 2) + c.allowance;
            const double H = (R - r) / std::tan(c.angle * M_PI / 180.0);
            for (int pathType : {PATH_SCAN_X, PATH_SCAN_Y}) {
                auto cutter = MakeShapedCutter(c.type, D, c.tip, c.angle, c.allowance);
                tagPATHPARAM p = Param(pathType, PASS_FINISH, Box(-20, -20, -60, 20, 20, 0), 2.0);
                CGeometry out;
                ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
                const int alongX = pathType == PATH_SCAN_X;
                int checked = 0;
                for (double at : {-10.0, 0.0, 12.0})
                    for (double u = -15.0; u <= 15.0; u += 1.25) {
                        const double x = alongX ? u : at;
                        const double tip =
                            c.type == TOOL_RADIUS ? CornerOnPlane(R, r, a, x) : ConeOnPlane(R, r, H, a, x);
                        const double z = PathZ(out, alongX, at, u);
                        ASSERT_FALSE(std::isnan(z)) << at << " " << u;
                        EXPECT_NEAR(tip + c.allowance, z, 0.01) << at << " " << u;
                        ++checked;
                    }
                EXPECT_EQ(75, checked);
            }
        }
    }
}

TEST(DropCutterPass, CornerRadiusAndConeOverHemisphereFollowTheExactDrop) {
    const double S = 5.0;
    CGeometry model;
    // Facets 3 degrees apart lie at most about 0.0035 inside the sphere.
    AddHemisphere(model, 0, 0, S, 3.0);
    struct Case {
        const char* name;
        int type;
        double tip;
        double angle;
        std::function<double(double)> exact;  // tip height at axis distance rho
    };
    const double R = 3.0;
    // On the flanks a height error is the gap between the tessellated
    // corner solid and the torus (up to about 0.0075 with its steps of
    // about 5.7 degrees) divided by the cosine of the slope: where the torus
    // holds the tool the path is held to it along the normal.
    const auto steep = [&](double r, double rho, double z) { return CornerTorusOffset(S, R, r, rho, z); };
    const auto cone = [&](double r, double angle) {
        const double H = (R - r) / std::tan(angle * M_PI / 180.0);
        return [=](double rho) { return ConeOnSphere(S, R, r, H, rho); };
    };
    const Case cases[] = {
        {"corner radius 1", TOOL_RADIUS, 1.0, 0.0,
         [&](double rho) { return CornerOnSphere(S, R, 1.0, rho); }},
        {"corner radius 0.5", TOOL_RADIUS, 0.5, 0.0,
         [&](double rho) { return CornerOnSphere(S, R, 0.5, rho); }},
        // A corner as large as the radius is a ball.
        {"corner radius = radius", TOOL_RADIUS, 3.0, 0.0,
         [&](double rho) { return BallOnSphere(S, R, rho); }},
        {"cone 24.2 degrees", TOOL_CONICAL, 0.32, 24.2, cone(0.16, 24.2)},
        {"cone 45 degrees, tip 1", TOOL_CONICAL, 2.0, 45.0, cone(1.0, 45.0)},
    };
    for (const Case& c : cases) {
        for (int pathType : {PATH_SCAN_X, PATH_ONEWAY_Y_UPPER}) {
            SCOPED_TRACE(testing::Message() << c.name << ", path type " << pathType);
            auto cutter = MakeShapedCutter(c.type, 2 * R, c.tip, c.angle);
            tagPATHPARAM p = Param(pathType, PASS_FINISH, Box(-10, -10, 0, 10, 10, 0), 1.0);
            p.startCorner = pathType == PATH_ONEWAY_Y_UPPER ? CORNER_UPPER_RIGHT : CORNER_LOWER_LEFT;
            CGeometry out;
            ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
            const int alongX = pathType == PATH_SCAN_X;
            // The floor holds the tool where the sphere does not.
            const auto expected = [&](double rho) { return std::max(c.exact(rho), 0.0); };
            int checked = 0;
            int flanks = 0;
            for (double at : {-10.0, -6.0, -3.0, 0.0, 2.0, 7.0})
                for (double u = -9.5; u <= 9.5; u += 0.25) {
                    const double x = alongX ? u : at;
                    const double y = alongX ? at : u;
                    const double rho = std::hypot(x, y);
                    // Away from the kink where the tool leaves the sphere
                    // for the floor.
                    if ((c.exact(rho - 0.3) > 0.0) != (c.exact(rho + 0.3) > 0.0))
                        continue;
                    const double z = PathZ(out, alongX, at, u);
                    ASSERT_FALSE(std::isnan(z)) << at << " " << u;
                    const double off = c.type == TOOL_RADIUS ? steep(c.tip, rho, z) : std::nan("");
                    if (std::isnan(off)) {
                        EXPECT_NEAR(expected(rho), z, 0.01) << "at " << at << " u " << u;
                    } else {
                        EXPECT_NEAR(0.0, off, 0.01) << "flank at " << at << " u " << u;
                        ++flanks;
                    }
                    ++checked;
                }
            EXPECT_GT(checked, 300);
            if (c.type == TOOL_RADIUS) {
                EXPECT_GT(flanks, 20);
            }
        }
    }
}

// A flat end mill over a block: its tip stands on the top wherever the disc
// of radius R overlaps it, else on the bottom; the allowance lifts it.
TEST(DropCutterPass, FlatMillOverBlockStepsOntoTheTop) {
    const double R = 3.0;
    CGeometry model;
    AddBlock(model, Box(10, -50, 0, 20, 50, 5));
    for (double allowance : {0.0, 0.4}) {
        SCOPED_TRACE(allowance);
        auto cutter = MakeCutter(TOOL_SQUARE, 2 * R, allowance);
        tagPATHPARAM p = Param(PATH_SCAN_X, PASS_FINISH, Box(0, -10, 0, 30, 10, 0), 2.0);
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        const double reach = R + allowance;
        for (double at : {-10.0, 0.0, 6.0})
            for (double x = 0.0; x <= 30.0; x += 0.25) {
                if (std::fabs(x - (10 - reach)) < 0.3 || std::fabs(x - (20 + reach)) < 0.3)
                    continue;
                const double expected = (x > 10 - reach && x < 20 + reach ? 5.0 : 0.0) + allowance;
                EXPECT_NEAR(expected, PathZ(out, 1, at, x), 0.01) << at << " " << x;
            }
    }
}

// --- The pass's rules -----------------------------------------------------

// Without a model every envelope stays at its floor: after the final shift
// the path lies at the bottom plus the allowance minus the ball runout.
TEST(DropCutterPass, EmptyModelFollowsThePatternAtTheBottom) {
    struct Case {
        const char* name;
        int pathType;
        int passKind;
        int startCorner;
        int polylines;
        int points;
    };
    const std::vector<Case> cases = {
        {"scan X finishing", PATH_SCAN_X, PASS_FINISH, CORNER_LOWER_LEFT, 1, 10},
        {"scan X roughing keeps the links", PATH_SCAN_X, PASS_ROUGH, CORNER_LOWER_LEFT, 1, 10},
        {"scan X then Y", PATH_SCAN_XY, PASS_FINISH, CORNER_LOWER_LEFT, 2, 20},
        {"one-way along X, five lines", PATH_ONEWAY_X_LEFT, PASS_FINISH, CORNER_LOWER_LEFT, 5, 10},
        {"one-way from the right corner", PATH_ONEWAY_X_RIGHT, PASS_ROUGH, CORNER_LOWER_RIGHT, 5, 10},
        {"one-way along Y from the top", PATH_ONEWAY_Y_UPPER, PASS_FINISH, CORNER_UPPER_LEFT, 5, 10},
    };
    const double bottom = -5.0;
    const double allowance = 0.2;
    const double ballRunout = 0.05;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeometry model;
        auto cutter = MakeCutter(TOOL_BALL, 6.0, allowance, 0.1, ballRunout);
        tagPATHPARAM p = Param(c.pathType, c.passKind, Box(0, 0, bottom, 8, 8, 0), 2.0);
        p.startCorner = c.startCorner;
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        ASSERT_EQ(c.polylines, out.GetCount());
        EXPECT_EQ(c.points, PointCount(out));
        for (int e = 0; e < out.GetCount(); ++e) {
            const auto* line = static_cast<const CGeoPolyline*>(out.GetAt(e));
            for (int i = 0; i < line->points.GetSize(); ++i)
                EXPECT_NEAR(bottom + allowance - ballRunout, line->points[i].z, 1e-9);
            // Every polyline starts on the start corner's side.
            const CVector& first = line->points[0];
            const CVector& second = line->points[1];
            const bool left = c.startCorner == CORNER_LOWER_LEFT || c.startCorner == CORNER_UPPER_LEFT;
            const bool lower = c.startCorner == CORNER_LOWER_LEFT || c.startCorner == CORNER_LOWER_RIGHT;
            if (c.pathType == PATH_ONEWAY_Y_UPPER) {
                EXPECT_DOUBLE_EQ(2.0 * e, first.x);
                EXPECT_DOUBLE_EQ(lower ? 0.0 : 8.0, first.y);
                EXPECT_DOUBLE_EQ(lower ? 8.0 : 0.0, second.y);
            } else if (c.pathType == PATH_ONEWAY_X_LEFT || c.pathType == PATH_ONEWAY_X_RIGHT) {
                EXPECT_DOUBLE_EQ(left ? 0.0 : 8.0, first.x);
                EXPECT_DOUBLE_EQ(left ? 8.0 : 0.0, second.x);
                EXPECT_DOUBLE_EQ(2.0 * e, first.y);
            } else {
                // Both families of X-then-Y lines start at the start corner;
                // the second polyline begins with the first Y line.
                EXPECT_DOUBLE_EQ(0.0, first.x);
                EXPECT_DOUBLE_EQ(0.0, first.y);
                EXPECT_DOUBLE_EQ(e == 0 ? 8.0 : 0.0, second.x);
                EXPECT_DOUBLE_EQ(e == 0 ? 0.0 : 8.0, second.y);
            }
        }
    }
}

TEST(DropCutterPass, RefusalsAndEmptyPatterns) {
    struct Case {
        const char* name;
        int passKind;
        double stepDown;
        TBox<double> area;
        int result;
        int polylines;
    };
    const TBox<double> area = Box(0, 0, -5, 8, 8, 0);
    const std::vector<Case> cases = {
        {"roughing with step-down 0", PASS_ROUGH, 0.0, area, 0, 0},
        {"roughing with step-down within the tolerance", PASS_ROUGH, 0.000015, area, 0, 0},
        {"roughing with a negative step-down", PASS_ROUGH, -1.0, area, 0, 0},
        {"finishing with step-down 0", PASS_FINISH, 0.0, area, 1, 1},
        // Every segment at most one pitch long: no envelope, nothing written.
        {"finishing over a narrow area", PASS_FINISH, 1.0, Box(0, 0, -5, 2, 1, 0), 1, 0},
        {"roughing over a narrow area keeps its segments", PASS_ROUGH, 1.0, Box(0, 0, -5, 2, 1, 0), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeometry model;
        AddBlock(model, Box(1, 1, -4, 3, 3, -2));
        auto cutter = MakeCutter(TOOL_BALL, 6.0);
        tagPATHPARAM p = Param(PATH_SCAN_X, c.passKind, c.area, 2.0);
        p.stepDown = c.stepDown;
        CGeometry out;
        EXPECT_EQ(c.result, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        EXPECT_EQ(c.polylines, out.GetCount());
    }
}

// N = 2500 primitives: the bar has 1000 positions and moves every third
// primitive in the plain pass; the accelerated pass reports at least as
// often and ends at the same position. A cancel ends either with 0.
TEST(DropCutterPass, ProgressAndCancel) {
    CGeometry model;
    CGeoPolyMesh* m = NewMesh(model);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(1, m->vertices.Add(CVector(i % 50 * 0.2, i / 50 * 0.2, -1.0)));
    m->UpdateBox();
    model.UpdateBox();

    for (int accelerated : {0, 1}) {
        SCOPED_TRACE(accelerated ? "accelerated" : "plain");
        ScopedOptions options(accelerated, 4);
        auto cutter = MakeCutter(TOOL_BALL, 2.0);
        tagPATHPARAM p = Param(PATH_SCAN_X, PASS_FINISH, Box(0, 0, -2, 10, 10, 0), 2.0);
        ScriptedProgress progress;
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), &progress, nullptr));
        EXPECT_EQ(1000, progress.Upper());
        // The positions after the pass set its range.
        std::vector<int> positions;
        bool inPass = false;
        for (const ScriptedProgress::Call& call : progress.Calls()) {
            if (call.op == "SetRange")
                inPass = call.b == 1000;
            else if (call.op == "SetPos" && inPass)
                positions.push_back(call.a);
        }
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(833, positions.back());
        // The workers never touch the progress object.
        for (const ScriptedProgress::Call& call : progress.Calls())
            ASSERT_EQ(std::this_thread::get_id(), call.thread) << call.op;
        for (size_t i = 1; i < positions.size(); ++i)
            ASSERT_LE(positions[i - 1], positions[i]);
        if (accelerated) {
            EXPECT_GE(static_cast<int>(positions.size()), 833);
        } else {
            ASSERT_EQ(833u, positions.size());
            for (size_t i = 0; i < positions.size(); ++i)
                ASSERT_EQ(static_cast<int>(i) + 1, positions[i]);
        }

        ScriptedProgress cancelling(10);
        CGeometry cancelled;
        EXPECT_EQ(0, p.CreatePath(&model, &cancelled, cutter.get(), &cancelling, nullptr));
        EXPECT_EQ(1, cancelling.WasCancelled());
        EXPECT_EQ(0, cancelled.GetCount());
    }
}

// Every worker runs out of memory: the user hears of it once, from the
// calling thread, and the failed pass leaves no path.
TEST(DropCutterPass, WorkersOutOfMemoryReachTheUserOnceFromTheCallingThread) {
    RecordingMessageSink sink;
    const FailingWorkersResult run = RunPassWithFailingWorkers();
    EXPECT_EQ(0, run.result);
    EXPECT_EQ(0, run.polylines);
    ASSERT_EQ(1u, sink.Count());
    const RecordingMessageSink::Shown& shown = sink.Messages()[0];
    EXPECT_EQ(IDS_GEO_OUT_OF_MEMORY, shown.request.id);
    EXPECT_EQ("Out of memory.", shown.request.text);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONERROR), shown.request.type);
    EXPECT_EQ(std::this_thread::get_id(), shown.thread);
}

// --- Plain and accelerated passes give the same path bit for bit ------------

void BuildEqualityModel(CGeometry& model) {
    AddHeightField(model, -12, -12, 12, 12, 36, 30,
                   [](double x, double y) { return 2.0 * std::sin(x / 3.0) * std::cos(y / 4.0); });
    AddHemisphere(model, 4.0, -3.0, 5.0, 10.0);
    // Corners, edges and faces exactly on envelope planes: the lines of
    // pitch 0.5 start on the clipped area's edges (x -9 or 6.5, y -12 or 7)
    // and pass y = -4 and 4.5, x = 2 and 6.
    AddBlock(model, Box(2, -4, -1, 6, 4.5, 3.5));
}

TEST(DropCutterPass, AcceleratedPassEqualsPlainPassBitForBit) {
    CGeometry model;
    BuildEqualityModel(model);
    struct Case {
        int pathType;
        int startCorner;
        int passKind;
        int toolType;
    };
    const Case cases[] = {
        {PATH_SCAN_X, CORNER_LOWER_LEFT, PASS_ROUGH, TOOL_BALL},
        {PATH_SCAN_X, CORNER_LOWER_LEFT, PASS_FINISH, TOOL_SQUARE},
        {PATH_SCAN_XY, CORNER_UPPER_RIGHT, PASS_FINISH, TOOL_BALL},
        {PATH_SCAN_XY, CORNER_UPPER_RIGHT, PASS_ROUGH, TOOL_SQUARE},
        {PATH_ONEWAY_X_RIGHT, CORNER_LOWER_RIGHT, PASS_ROUGH, TOOL_BALL},
        {PATH_ONEWAY_X_RIGHT, CORNER_LOWER_RIGHT, PASS_FINISH, TOOL_SQUARE},
        {PATH_ONEWAY_Y_UPPER, CORNER_UPPER_LEFT, PASS_FINISH, TOOL_BALL},
        {PATH_ONEWAY_Y_UPPER, CORNER_UPPER_LEFT, PASS_ROUGH, TOOL_SQUARE},
        {PATH_SCAN_XY, CORNER_LOWER_LEFT, PASS_FINISH, TOOL_RADIUS},
        {PATH_ONEWAY_X_RIGHT, CORNER_LOWER_RIGHT, PASS_ROUGH, TOOL_RADIUS},
        {PATH_SCAN_XY, CORNER_UPPER_RIGHT, PASS_FINISH, TOOL_CONICAL},
        {PATH_ONEWAY_Y_UPPER, CORNER_UPPER_LEFT, PASS_ROUGH, TOOL_CONICAL},
    };
    int compared = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.pathType << " pass " << c.passKind << " tool " << c.toolType);
        tagPATHPARAM p = Param(c.pathType, c.passKind, Box(-10, -10, -3, 10, 10, 1), 0.5);
        p.startCorner = c.startCorner;
        p.offsetMode = AREA_GROW_BY_RADIUS;
        // The stock clips the area on two sides.
        p.limitRect = tagRECT2D(-11, -30, 8.5, 9);
        std::vector<double> reference;
        for (int mode = 0; mode < 3; ++mode) {
            ScopedOptions options(mode == 0 ? 0 : 1, mode == 1 ? 1 : 4);
            // The corner and cone keep the default tip: corner radius 1,
            // tip diameter 0.32 at 24.2 degrees.
            auto cutter = MakeCutter(c.toolType, 4.0, 0.3, 0.1, 0.05);
            CGeometry out;
            ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
            const std::vector<double> values = PathValues(out);
            if (mode == 0) {
                reference = values;
                // Not a floor-only path: the model lifted it.
                double top = -1e9;
                for (int e = 0; e < out.GetCount(); ++e) {
                    const auto* line = static_cast<const CGeoPolyline*>(out.GetAt(e));
                    for (int i = 0; i < line->points.GetSize(); ++i)
                        top = std::max(top, line->points[i].z);
                }
                EXPECT_GT(top, 3.5);
                continue;
            }
            SCOPED_TRACE(mode == 1 ? "one worker" : "four workers");
            ASSERT_EQ(reference.size(), values.size());
            EXPECT_EQ(0, std::memcmp(reference.data(), values.data(), values.size() * sizeof(double)));
            ++compared;
        }
    }
    EXPECT_EQ(24, compared);
}

// The bands follow the estimated work, so their count and borders change
// with the number of workers (more bands than planes included); every
// envelope still gets its primitives in pass order, over three meshes.
TEST(DropCutterPass, AcceleratedPassIsTheSameForAnyWorkerCount) {
    CGeometry model;
    BuildEqualityModel(model);
    for (int pathType : {PATH_SCAN_XY, PATH_ONEWAY_Y_UPPER}) {
        SCOPED_TRACE(testing::Message() << "type " << pathType);
        tagPATHPARAM p = Param(pathType, PASS_FINISH, Box(-10, -10, -3, 10, 10, 1), 0.5);
        p.offsetMode = AREA_GROW_BY_RADIUS;
        std::vector<double> reference;
        for (int workers : {0, 1, 2, 3, 8, 13, 64}) {
            SCOPED_TRACE(testing::Message() << workers << " workers");
            ScopedOptions options(workers == 0 ? 0 : 1, workers);
            auto cutter = MakeCutter(TOOL_BALL, 3.0, 0.2);
            CGeometry out;
            ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
            const std::vector<double> values = PathValues(out);
            if (workers == 0) {
                reference = values;
                continue;
            }
            ASSERT_EQ(reference.size(), values.size());
            EXPECT_EQ(0, std::memcmp(reference.data(), values.data(), values.size() * sizeof(double)));
        }
    }
}

// --- Paths as they stand, bit for bit ---------------------------------------

// Slivers whose edges are a few tolerances long, about as long as the
// cutter's chord steps, and far longer: edges in every range a cutter's
// edge primitive treats apart, tilted in all directions.
void AddSlivers(CGeometry& g) {
    CGeoPolyMesh* m = NewMesh(g);
    const double lengths[] = {0.00003, 0.0004, 0.0015, 0.05, 0.35, 0.5236, 1.9, 4.0};
    int k = 0;
    for (double len : lengths)
        for (int turn = 0; turn < 6; ++turn, ++k) {
            const double a = turn * 1.0471975511965976 + 0.1 * k;
            const double x = -8.0 + (k % 8) * 2.2;
            const double y = -8.0 + (k / 8) * 2.7;
            const double z = 0.5 + 0.25 * (k % 5);
            const int base = m->vertices.GetSize();
            ASSERT_EQ(1, m->vertices.Add(CVector(x, y, z)));
            ASSERT_EQ(1, m->vertices.Add(CVector(x + len * std::cos(a), y + len * std::sin(a),
                                                 z + len * 0.3 * (turn - 2))));
            ASSERT_EQ(1, m->vertices.Add(CVector(x - 0.4 * std::sin(a), y + 0.4 * std::cos(a), z + 0.2)));
            AddTriangle(m, base, base + 1, base + 2);
        }
    Finish(g, m);
}

// FNV-1a over the bits of every coordinate of one polyline.
std::string Digest(const CGeoPolyline& line) {
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < line.points.GetSize(); ++i)
        for (double v : {line.points[i].x, line.points[i].y, line.points[i].z}) {
            unsigned char bytes[sizeof v];
            std::memcpy(bytes, &v, sizeof v);
            for (unsigned char b : bytes)
                h = (h ^ b) * 1099511628211ull;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

// Every point of a few passes with every drop cutter over a height field, a
// hemisphere, a block and slivers, as a digest of the bits of the doubles
// per polyline with its point count and end points: faster ways
// to the same passes must leave this file as it is. The golden file is
// rewritten only on purpose (KV4_UPDATE_GOLDEN=1).
TEST(DropCutterPass, PathsOverMeshesMatchTheirGoldenFile) {
    CGeometry model;
    BuildEqualityModel(model);
    AddSlivers(model);
    struct Case {
        int pathType;
        int passKind;
        int toolType;
        double pitch;
    };
    const Case cases[] = {
        {PATH_SCAN_XY, PASS_FINISH, TOOL_BALL, 0.35},
        {PATH_SCAN_XY, PASS_FINISH, TOOL_SQUARE, 0.35},
        {PATH_SCAN_X, PASS_ROUGH, TOOL_BALL, 0.7},
        {PATH_SCAN_Y, PASS_ROUGH, TOOL_SQUARE, 0.7},
        {PATH_SPIRAL_UP, PASS_FINISH, TOOL_BALL, 0.9},
        {PATH_ONEWAY_Y_LOWER, PASS_FINISH, TOOL_SQUARE, 0.45},
        // Appended after the first six: the corner radius and the cone with
        // the default tips.
        {PATH_SCAN_XY, PASS_FINISH, TOOL_RADIUS, 0.35},
        {PATH_SCAN_XY, PASS_FINISH, TOOL_CONICAL, 0.35},
        {PATH_SCAN_X, PASS_ROUGH, TOOL_RADIUS, 0.7},
        {PATH_SPIRAL_UP, PASS_FINISH, TOOL_CONICAL, 0.9},
    };
    std::ostringstream text;
    for (const Case& c : cases) {
        tagPATHPARAM p = Param(c.pathType, c.passKind, Box(-11, -11, -3, 11, 11, 1), c.pitch);
        auto cutter = MakeCutter(c.toolType, 3.0, 0.2, 0.05);
        CGeometry out;
        ASSERT_EQ(1, p.CreatePath(&model, &out, cutter.get(), nullptr, nullptr));
        text << "case " << c.pathType << ' ' << c.passKind << ' ' << c.toolType << '\n';
        for (int e = 0; e < out.GetCount(); ++e) {
            const auto* line = static_cast<const CGeoPolyline*>(out.GetAt(e));
            const int n = line->points.GetSize();
            std::string ends;
            if (n > 0)
                ends = FormatC(" (%.4f %.4f %.4f) (%.4f %.4f %.4f)", line->points[0].x, line->points[0].y,
                               line->points[0].z, line->points[n - 1].x, line->points[n - 1].y,
                               line->points[n - 1].z);
            text << n << ' ' << Digest(*line) << ends << '\n';
        }
    }
    const std::string path = std::string(KV4_TEST_DATA_DIR) + "/toolpath/drop_cutter_paths.txt";
    const char* update = std::getenv("KV4_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text.str();
        ASSERT_TRUE(static_cast<bool>(file)) << "cannot write " << path;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(static_cast<bool>(file))
        << "missing golden file " << path << " (KV4_UPDATE_GOLDEN=1 creates it)";
    std::ostringstream stored;
    stored << file.rdbuf();
    EXPECT_TRUE(stored.str() == text.str()) << "the paths differ from " << path;
}

}  // namespace

}  // namespace drop_cutter_test
