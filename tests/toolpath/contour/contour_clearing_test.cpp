// Pocket clearing between contours on hand-made rasters: chains of zig-zag
// passes along the pattern lines, climbing along the pockets' sides.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourPath.h"
#include "toolpath/contour/ContourRaster.h"

namespace {

// The generator with its rasters given directly (no mesh, no cutter).
class DirectPath : public CContourPath {
public:
    DirectPath(int columns, int rows, double step, int sub, int corner,
               const std::function<double(int, int)>& h) {
        BuildContourRaster(raster, 0.0, 0.0, columns, rows, step, h);
        out = &output;
        fineStep = step;
        subCount = sub;
        param.startCorner = corner;
        param.pathType = 31;
        clippedArea.min = CVector(raster.minX, raster.minY, 0.0);
        clippedArea.max = CVector(raster.maxX, raster.maxY, 1.0);
        clippedArea.valid = 1;
        level.SetRaster(&raster.xLines, &raster.yLines, raster.minX, raster.minY, raster.maxX, raster.maxY,
                        step);
    }
    // Runs and links of level z, then the clearing.
    int Clear(double z) {
        return level.ExtractRuns(z) && level.LinkRuns() && BuildClearSegments() && OutputClearing(z) ? 1 : 0;
    }
    const CGeoPolyline& Chain(int i) const { return *static_cast<const CGeoPolyline*>(output.GetAt(i)); }

    CContourTestRaster raster;
    CGeometry output;
};

// The Y values of the horizontal passes of a chain, in order.
std::vector<double> PassRows(const CGeoPolyline& chain) {
    std::vector<double> rows;
    for (int i = 0; i + 1 < chain.points.GetSize(); ++i) {
        const CVector& a = chain.points[i];
        const CVector& b = chain.points[i + 1];
        if (a.y == b.y && std::fabs(a.x - b.x) > 0.75)
            rows.push_back(a.y);
    }
    return rows;
}

}  // namespace

// No runs: one chain zig-zags over the whole area, climbing along the
// borders; the last line is a pattern line when the extent is a multiple of
// the pitch, and it is cleared once.
TEST(ContourClearing, EmptyLevelIsOneChainForEveryCorner) {
    struct Case {
        int corner;
        int rows;  // X lines of 0.5: 11 (extent 5, a multiple of the pitch 1) or 10 (4.5)
        std::vector<double> passes;
        CVector first;
    };
    const Case cases[] = {
        {1, 11, {0, 1, 2, 3, 4, 5}, {0, 0, 0.5}},      {1, 10, {0, 1, 2, 3, 4, 4.5}, {0, 0, 0.5}},
        {2, 11, {0, 1, 2, 3, 4, 5}, {10, 0, 0.5}},     {3, 11, {5, 4, 3, 2, 1, 0}, {0, 5, 0.5}},
        {4, 10, {4.5, 4, 3, 2, 1, 0}, {10, 4.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("corner " + std::to_string(c.corner) + ", " + std::to_string(c.rows) + " lines");
        DirectPath path(21, c.rows, 0.5, 2, c.corner, [](int, int) { return 0.0; });
        ASSERT_EQ(path.Clear(0.5), 1);
        ASSERT_EQ(path.output.GetCount(), 1);
        const CGeoPolyline& chain = path.Chain(0);
        EXPECT_TRUE(chain.points[0].IsEqual(c.first));
        EXPECT_EQ(PassRows(chain), c.passes);
        // The first pass goes away from the start corner's side.
        const bool rightward = c.corner == 1 || c.corner == 3;
        EXPECT_EQ(chain.points[1].x > chain.points[0].x, rightward);
        // Climbs run along the borders.
        for (int i = 0; i < chain.points.GetSize(); ++i)
            EXPECT_TRUE(chain.points[i].x == 0.0 || chain.points[i].x == 10.0) << i;
    }
}

// An island: the first chain covers the pocket on its left and goes on
// round it; the pocket on its right gets a chain of its own. No clearing
// point lies in the island.
TEST(ContourClearing, IslandSplitsTheChains) {
    DirectPath path(21, 11, 0.5, 2, 1,
                    [](int i, int j) { return i >= 8 && i <= 12 && j >= 4 && j <= 6 ? 1.0 : 0.0; });
    ASSERT_EQ(path.Clear(0.5), 1);
    ASSERT_EQ(path.output.GetCount(), 2);
    EXPECT_EQ(PassRows(path.Chain(0)), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(PassRows(path.Chain(1)), (std::vector<double>{2, 3}));
    for (int c = 0; c < 2; ++c) {
        const CGeoPolyline& chain = path.Chain(c);
        for (int i = 0; i < chain.points.GetSize(); ++i) {
            const CVector& p = chain.points[i];
            EXPECT_FALSE(p.x > 3.76 && p.x < 6.24 && p.y > 1.76 && p.y < 3.24)
                << "chain " << c << " point " << i;
        }
        // Each pass ends on the island's edge or the area's.
        for (double x : {chain.points[0].x, chain.points[1].x})
            EXPECT_TRUE(x == 0.0 || x == 10.0 || std::fabs(x - 3.75) < 1e-9 || std::fabs(x - 6.25) < 1e-9)
                << x;
    }
}

// A pocket open to the bottom border that narrows to nothing between the
// rows at 2 and 3: its chain ends with the pass at 2.
TEST(ContourClearing, NarrowingPocketEndsItsChain) {
    DirectPath path(21, 11, 0.5, 2, 1, [](int i, int j) {
        const double x = i * 0.5, y = j * 0.5;
        return std::fabs(x - 5.0) < 3.0 - y ? 0.0 : 1.0;
    });
    ASSERT_EQ(path.Clear(0.5), 1);
    ASSERT_GE(path.output.GetCount(), 1);
    const CGeoPolyline& chain = path.Chain(0);
    EXPECT_EQ(PassRows(chain), (std::vector<double>{0, 1, 2}));
    for (int i = 0; i < chain.points.GetSize(); ++i) {
        const CVector& p = chain.points[i];
        EXPECT_LE(std::fabs(p.x - 5.0), 3.0 - p.y + 0.26) << "point " << i << " outside the pocket";
    }
}
