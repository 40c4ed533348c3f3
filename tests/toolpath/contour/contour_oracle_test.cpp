// Contours traced from rasters sampled at 0.1 from height functions whose
// level sets are known circles, checked both ways against the exact curves;
// and a region of 2,000 by 2,000 lines whose runs form one long chain.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/CpContourLevel.h"
#include "toolpath/contour/ContourRaster.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Circle {
    double cx, cy, r;
    bool hole;  // the region lies outside it
};

struct Shape {
    const char* name;
    std::function<double(double, double)> height;
    double z;
    std::vector<Circle> levelSet;
};

double Radius(double x, double y, double cx, double cy) {
    return std::hypot(x - cx, y - cy);
}

double Dome(double x, double y, double cx, double cy, double r) {
    const double d = Radius(x, y, cx, cy);
    return d < r ? std::sqrt(r * r - d * d) : 0.0;
}

double SegmentDistance(const CVector& a, const CVector& b, double x, double y) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

double SignedArea(const CGeoPolyline& p) {
    double a = 0;
    for (int i = 0; i + 1 < p.points.GetSize(); ++i)
        a += p.points[i].x * p.points[i + 1].y - p.points[i + 1].x * p.points[i].y;
    return a / 2;
}

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    auto cone = [](double x, double y) { return std::max(0.0, 4.0 - Radius(x, y, 5, 5)); };
    for (double z : {0.55, 1.3, 2.05, 3.2})
        shapes.push_back({"cone", cone, z, {{5, 5, 4.0 - z, false}}});
    auto hemisphere = [](double x, double y) { return Dome(x, y, 5, 5, 4); };
    for (double z : {0.5, 2.0, 3.5, 3.93})
        shapes.push_back({"hemisphere", hemisphere, z, {{5, 5, std::sqrt(16 - z * z), false}}});
    auto domes = [](double x, double y) { return std::max(Dome(x, y, 2.8, 5, 2), Dome(x, y, 7.3, 4.6, 2)); };
    for (double z : {0.6, 1.0, 1.8}) {
        const double r = std::sqrt(4 - z * z);
        shapes.push_back({"two domes", domes, z, {{2.8, 5, r, false}, {7.3, 4.6, r, false}}});
    }
    auto ring = [](double x, double y) { return std::max(0.0, 2.0 - std::fabs(Radius(x, y, 5, 5) - 3.0)); };
    for (double z : {0.45, 1.0, 1.7})
        shapes.push_back({"ring", ring, z, {{5, 5, 3.0 + (2.0 - z), false}, {5, 5, 3.0 - (2.0 - z), true}}});
    return shapes;
}

}  // namespace

TEST(ContourOracle, TracedContoursFollowTheExactLevelSets) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(std::string(s.name) + " at z " + std::to_string(s.z));
        CContourTestRaster raster;
        BuildContourRaster(raster, 0.0, 0.0, 101, 101, 0.1,
                           [&](int i, int j) { return s.height(i * 0.1, j * 0.1); });
        CCpContourLevel level;
        level.SetRaster(&raster.xLines, &raster.yLines, raster.minX, raster.minY, raster.maxX, raster.maxY,
                        raster.step);
        ASSERT_EQ(level.TraceLevel(s.z, 0), 1);
        CGeometry out;
        ASSERT_EQ(level.OutputContours(s.z, &out), 1);
        ASSERT_EQ(out.GetCount(), static_cast<int>(s.levelSet.size()));

        std::vector<int> matched(s.levelSet.size(), 0);
        for (int e = 0; e < out.GetCount(); ++e) {
            const auto& p = *static_cast<const CGeoPolyline*>(out.GetAt(e));
            ASSERT_TRUE(p.IsClosed()) << "contour " << e;
            // Every point near the level set; the whole contour on one circle.
            int on = -1;
            for (size_t c = 0; c < s.levelSet.size(); ++c) {
                const Circle& k = s.levelSet[c];
                if (std::fabs(Radius(p.points[0].x, p.points[0].y, k.cx, k.cy) - k.r) <= 0.1)
                    on = static_cast<int>(c);
            }
            ASSERT_GE(on, 0) << "contour " << e << " starts off the level set";
            const Circle& k = s.levelSet[static_cast<size_t>(on)];
            ++matched[static_cast<size_t>(on)];
            for (int i = 0; i < p.points.GetSize(); ++i) {
                EXPECT_LE(std::fabs(Radius(p.points[i].x, p.points[i].y, k.cx, k.cy) - k.r), 0.1)
                    << "contour " << e << " point " << i;
                EXPECT_DOUBLE_EQ(p.points[i].z, s.z);
            }
            // The region on the left: round a hole clockwise.
            const double area = SignedArea(p);
            const double exact = 0.5 * kTwoPi * k.r * k.r;
            EXPECT_NEAR(k.hole ? -area : area, exact, 0.1 * kTwoPi * k.r) << "contour " << e;
        }
        for (size_t c = 0; c < s.levelSet.size(); ++c) {
            EXPECT_EQ(matched[c], 1) << "circle " << c;
            // Every point of the level set near a contour.
            const Circle& k = s.levelSet[c];
            for (int a = 0; a < 720; ++a) {
                const double x = k.cx + k.r * std::cos(kTwoPi * a / 720);
                const double y = k.cy + k.r * std::sin(kTwoPi * a / 720);
                double best = 1e9;
                for (int e = 0; e < out.GetCount(); ++e) {
                    const auto& p = *static_cast<const CGeoPolyline*>(out.GetAt(e));
                    for (int i = 0; i + 1 < p.points.GetSize(); ++i)
                        best = std::min(best, SegmentDistance(p.points[i], p.points[i + 1], x, y));
                }
                EXPECT_LE(best, 0.1) << "circle " << c << " angle step " << a;
            }
        }
    }
}

// A snake of 198 strips, 0.5 wide and nearly 200 long, joined alternately at
// the top and the bottom, on 2,000 X and 2,000 Y lines: its runs form one
// chain of about 390,000 runs, which a recursive link walk could not follow
// on a thread's stack.
TEST(ContourOracle, LongSnakeTracesWithoutRecursion) {
    constexpr int kLines = 2000;
    auto inside = [](int i, int j) {
        if (i < 10 || i > 1984 || j < 10 || j > 1989)
            return false;
        const int strip = (i - 10) / 10;
        const int col = (i - 10) % 10;
        if (col < 5)
            return true;
        // The gap after strip s is bridged at the top for even s, at the
        // bottom for odd s (not after the last strip).
        if (strip >= 197)
            return false;
        return strip % 2 == 0 ? j >= 1985 : j <= 14;
    };
    CContourTestRaster raster;
    BuildContourRaster(
        raster, 0.0, 0.0, kLines, kLines, 0.1, [&](int i, int j) { return inside(i, j) ? 1.0 : 0.0; }, true);
    CCpContourLevel level;
    level.SetRaster(&raster.xLines, &raster.yLines, raster.minX, raster.minY, raster.maxX, raster.maxY,
                    raster.step);
    ASSERT_EQ(level.TraceLevel(0.5, 1), 1);
    long long runs = 0;
    for (int j = 0; j < level.xRuns.GetSize(); ++j)
        runs += level.xRuns.GetAt(j)->GetSize();
    EXPECT_GT(runs, 380000);
    CGeometry out;
    ASSERT_EQ(level.OutputContours(0.5, &out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    const auto& p = *static_cast<const CGeoPolyline*>(out.GetAt(0));
    EXPECT_TRUE(p.IsClosed());
    // The boundary runs half-way between samples in and out (z is half the
    // step of height), cut diagonally at each corner: its area is that of
    // the cells of the snake within the corners' small triangles.
    long long cells = 0;
    for (int i = 0; i < kLines; ++i)
        for (int j = 0; j < kLines; ++j)
            cells += inside(i, j) ? 1 : 0;
    EXPECT_NEAR(SignedArea(p), cells * 0.01, 0.002 * cells * 0.01);
}
