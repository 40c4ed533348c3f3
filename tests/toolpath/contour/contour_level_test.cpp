// Runs, links and tracing of one contour level on small hand-made rasters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/RecordingMessageSink.h"
#include "geometry/GeoMemory.h"
#include "geometry/GeoPolyline.h"
#include "geometry/Geometry.h"
#include "toolpath/ContourConst.h"
#include "toolpath/CpContourLevel.h"
#include "toolpath/PathParam.h"
#include "toolpath/contour/ContourRaster.h"

namespace {

using Grid = std::vector<std::vector<double>>;

Grid Filled(int columns, int rows, double h) {
    return Grid(static_cast<size_t>(rows), std::vector<double>(columns, h));
}

void Attach(CCpContourLevel& level, const CContourTestRaster& r) {
    level.SetRaster(&r.xLines, &r.yLines, r.minX, r.minY, r.maxX, r.maxY, r.step);
}

std::vector<CVector> Points(const CGeoPolyline& line) {
    std::vector<CVector> pts;
    for (int i = 0; i < line.points.GetSize(); ++i)
        pts.push_back(line.points[i]);
    return pts;
}

void ExpectPoints(const std::vector<CVector>& actual, const std::vector<CVector>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-9) << "point " << i;
    }
}

int RunCount(const CCpContourLevel& level) {
    int n = 0;
    for (int j = 0; j < level.xRuns.GetSize(); ++j)
        n += level.xRuns.GetAt(j)->GetSize();
    return n;
}

}  // namespace

// One raster line at level 1: which heights make which runs.
TEST(ContourRuns, OneLineTable) {
    struct Case {
        const char* what;
        std::vector<double> heights;  // at x = 0, 0.1, 0.2, ...
        std::vector<std::pair<double, double>> runs;
    };
    const Case cases[] = {
        {"everything below", {0, 0, 0, 0, 0}, {}},
        {"everything above", {2, 2, 2, 2, 2}, {{0.0, 0.4}}},
        {"touching from below", {0, 0, 1, 0, 0}, {}},
        {"touching from above", {2, 2, 1, 2, 2}, {{0.0, 0.2}, {0.2, 0.4}}},
        {"within the snap window", {0, 1.0009, 0, 0.9991, 0}, {}},
        {"just outside it",
         {0, 1.0011, 0, 0, 0},
         {{0.1 - 0.1 / 1.0011 * 0.0011, 0.1 + 0.1 / 1.0011 * 0.0011}}},
        {"crossing up and down", {0, 2, 2, 0, 0}, {{0.05, 0.25}}},
        {"rising from the level", {1, 3, 3, 3, 3}, {{0.0, 0.4}}},
        {"falling onto the level", {3, 3, 1, 1, 1}, {{0.0, 0.2}}},
        {"level stretch on z between", {2, 1, 1, 1, 2}, {{0.0, 0.1}, {0.3, 0.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g(3, c.heights);
        CContourTestRaster raster;
        BuildContourRaster(raster, 0.0, 0.0, 0.1, g);
        CCpContourLevel level;
        Attach(level, raster);
        ASSERT_EQ(level.ExtractRuns(1.0), 1);
        const CCpRunArray& line = *level.xRuns.GetAt(1);
        ASSERT_EQ(line.GetSize(), static_cast<int>(c.runs.size()));
        for (int k = 0; k < line.GetSize(); ++k) {
            EXPECT_NEAR(line.GetAt(k)->x1, c.runs[k].first, 1e-9);
            EXPECT_NEAR(line.GetAt(k)->x2, c.runs[k].second, 1e-9);
            EXPECT_DOUBLE_EQ(line.GetAt(k)->y, 0.1);
        }
    }
}

// Whole areas: above or below everything.
TEST(ContourLevel, LevelAboveOrBelowEverything) {
    CContourTestRaster raster;
    BuildContourRaster(raster, 2.0, 3.0, 0.5, Filled(9, 7, 1.0));
    for (int roughing = 0; roughing <= 1; ++roughing) {
        CCpContourLevel level;
        Attach(level, raster);
        CGeometry out;
        ASSERT_EQ(level.TraceLevel(1.5, roughing), 1);
        EXPECT_EQ(RunCount(level), 0);
        EXPECT_EQ(level.levelContours.GetCount(), 0);
        ASSERT_EQ(level.OutputContours(1.5, &out), 1);
        EXPECT_EQ(out.GetCount(), 0);

        ASSERT_EQ(level.TraceLevel(0.5, roughing), 1);
        ASSERT_EQ(level.xRuns.GetSize(), 7);
        for (int j = 0; j < 7; ++j) {
            ASSERT_EQ(level.xRuns.GetAt(j)->GetSize(), 1);
            EXPECT_DOUBLE_EQ(level.xRuns.GetAt(j)->GetAt(0)->x1, 2.0);
            EXPECT_DOUBLE_EQ(level.xRuns.GetAt(j)->GetAt(0)->x2, 6.0);
        }
        EXPECT_EQ(level.levelContours.GetCount(), 0) << "no contour and no border piece";
        ASSERT_EQ(level.OutputContours(0.5, &out), 1);
        EXPECT_EQ(out.GetCount(), 0);
    }
}

// One run on one line inside the area: a closed contour from the run's start
// round its underside and top, with the Y crossings between.
TEST(ContourLevel, OneRunRegionIsClosedWithItsCrossings) {
    Grid g = Filled(5, 5, 0.0);
    g[2][2] = 1.0;
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 0.1, g);
    for (int pathType : {PATH_CONTOUR_UP, PATH_CONTOUR_DOWN}) {
        CCpContourLevel level;
        level.pathType = pathType;
        Attach(level, raster);
        ASSERT_EQ(level.TraceLevel(0.5, 0), 1);
        ASSERT_EQ(level.levelContours.GetCount(), 1);
        std::vector<CVector> expected = {
            {0.15, 0.2, 0.5}, {0.2, 0.15, 0.5}, {0.25, 0.2, 0.5}, {0.2, 0.25, 0.5}, {0.15, 0.2, 0.5}};
        ExpectPoints(Points(*level.levelContours.GetMember(0)), expected);
        CGeometry out;
        ASSERT_EQ(level.OutputContours(0.5, &out), 1);
        ASSERT_EQ(out.GetCount(), 1) << "0.1 wide: kept";
        if (pathType == PATH_CONTOUR_DOWN)
            std::reverse(expected.begin(), expected.end());
        ExpectPoints(Points(*static_cast<const CGeoPolyline*>(out.GetAt(0))), expected);
    }
}

// An island under 0.1 in X and in Y is traced and then dropped; one that
// reaches 0.1 in one direction stays.
TEST(ContourLevel, SmallIslandsAreDropped) {
    struct Case {
        double z;
        double stretchY;  // the neighbours above and below the peak
        int kept;
    };
    const Case cases[] = {
        {0.6, 0.0, 0},  // 0.08 x 0.08
        {0.4, 0.0, 1},  // 0.12 x 0.12
        {0.6, 0.9, 1},  // 0.08 wide, about 0.26 deep
    };
    for (const Case& c : cases) {
        Grid g = Filled(7, 7, 0.0);
        g[3][3] = 1.0;
        g[2][3] = g[4][3] = c.stretchY;
        CContourTestRaster raster;
        BuildContourRaster(raster, 0.0, 0.0, 0.1, g);
        CCpContourLevel level;
        Attach(level, raster);
        ASSERT_EQ(level.TraceLevel(c.z, 0), 1);
        EXPECT_EQ(level.levelContours.GetCount(), 1);
        CGeometry out;
        ASSERT_EQ(level.OutputContours(c.z, &out), 1);
        EXPECT_EQ(out.GetCount(), c.kept) << "z " << c.z << " stretch " << c.stretchY;
    }
}

// A ramp rising along X cut at x = 5.25: the region (x above) reaches the
// right border and the first and last lines; its boundary runs down from the
// last line to the first, every point on the cut.
TEST(ContourLevel, RampMeetsTheFirstAndLastLine) {
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 21, 11, 0.5, [](int i, int) { return i * 0.5; });
    for (int roughing = 0; roughing <= 1; ++roughing) {
        CCpContourLevel level;
        Attach(level, raster);
        ASSERT_EQ(level.TraceLevel(5.25, roughing), 1);
        CGeometry out;
        ASSERT_EQ(level.OutputContours(5.25, &out), 1);
        ASSERT_EQ(out.GetCount(), 1);
        const auto& line = *static_cast<const CGeoPolyline*>(out.GetAt(0));
        ASSERT_GE(line.points.GetSize(), 2);
        for (int i = 0; i < line.points.GetSize(); ++i)
            EXPECT_NEAR(line.points[i].x, 5.25, 1e-9);
        EXPECT_DOUBLE_EQ(line.points[0].y, 5.0);
        EXPECT_DOUBLE_EQ(line.points[line.points.GetSize() - 1].y, 0.0);
    }
}

// A region round four pockets, one on each border: the border pieces run
// clockwise; those of the first and last line close their pockets.
TEST(ContourLevel, CloseAtBorderRunsClockwise) {
    Grid g = Filled(11, 11, 1.0);
    for (int j = 4; j <= 6; ++j)
        for (int i : {0, 1, 9, 10})
            g[j][i] = 0.0;
    for (int i = 4; i <= 6; ++i)
        for (int j : {0, 1, 9, 10})
            g[j][i] = 0.0;
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 1.0, g);
    CCpContourLevel level;
    Attach(level, raster);
    ASSERT_EQ(level.TraceLevel(0.5, 0), 1);
    const int traced = level.levelContours.GetCount();
    for (int i = 0; i < traced; ++i)
        EXPECT_FALSE(level.levelContours.GetMember(i)->IsClosed());
    ASSERT_EQ(level.CloseAtBorder(0.5), 1);

    auto findSegment = [&](const CVector& a, const CVector& b, int& member) {
        for (int m = 0; m < level.levelContours.GetCount(); ++m) {
            const CGeoPolyline& p = *level.levelContours.GetMember(m);
            for (int k = 0; k + 1 < p.points.GetSize(); ++k)
                if (p.points[k].IsEqual(a) && p.points[k + 1].IsEqual(b)) {
                    member = m;
                    return true;
                }
        }
        return false;
    };
    int m = -1;
    EXPECT_TRUE(findSegment({0, 3, 0.5}, {0, 7, 0.5}, m)) << "left border, upward";
    EXPECT_TRUE(findSegment({10, 7, 0.5}, {10, 3, 0.5}, m)) << "right border, downward";
    ASSERT_TRUE(findSegment({3.5, 10, 0.5}, {6.5, 10, 0.5}, m)) << "top border, rightward";
    EXPECT_TRUE(level.levelContours.GetMember(m)->IsClosed());
    ASSERT_TRUE(findSegment({6.5, 0, 0.5}, {3.5, 0, 0.5}, m)) << "bottom border, leftward";
    EXPECT_TRUE(level.levelContours.GetMember(m)->IsClosed());
}

// Links that describe no region: the walk from the first run falls into a
// loop of other run ends. It fails the level instead of running forever.
TEST(ContourLevel, InconsistentLinksFailTheWalk) {
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 0.5, Filled(21, 4, 0.0));
    CCpContourLevel level;
    Attach(level, raster);
    ASSERT_EQ(level.ExtractRuns(1.0), 1);
    CCpRunArray& line1 = *level.xRuns.GetAt(1);
    CCpRunArray& line2 = *level.xRuns.GetAt(2);
    ASSERT_EQ(line1.AddRun(2.0, 3.0, 0.5), 1);
    ASSERT_EQ(line1.AddRun(5.0, 6.0, 0.5), 1);
    ASSERT_EQ(line2.AddRun(2.0, 4.0, 1.0), 1);
    ASSERT_EQ(line2.AddRun(5.0, 6.0, 1.0), 1);
    CCpRun* r = line1.GetAt(0);
    CCpRun* s = line1.GetAt(1);
    CCpRun* u = line2.GetAt(0);
    CCpRun* t = line2.GetAt(1);
    // r's upper neighbour u claims s below it as well; s and t link only
    // each other, so r's end leads to s, and s, t go round without r.
    r->upper = {u};
    u->lower = {r, s};
    s->upper = {t};
    t->lower = {s};
    EXPECT_EQ(level.TraceContours(1.0), 0);
    // The walk got into the loop: the ends of t were reached.
    EXPECT_EQ(t->flags & (CP_RUN_START_TRACED | CP_RUN_END_TRACED), CP_RUN_START_TRACED | CP_RUN_END_TRACED);
}

namespace {

int g_allocationsLeft = -1;
int CountDownToFailure() {
    return g_allocationsLeft >= 0 && g_allocationsLeft-- == 0 ? 1 : 0;
}

}  // namespace

// Memory running out anywhere in a level is reported once and fails the
// level; the next level starts afresh.
TEST(ContourLevel, AllocationFailureFailsTheLevel) {
    Grid g = Filled(41, 41, 0.0);
    for (int j = 0; j < 41; ++j)
        for (int i = 0; i < 41; ++i) {
            const double r = std::hypot(i - 20.0, j - 20.0);
            g[j][i] = r > 6 && r < 14 ? 1.0 : 0.0;  // a ring: a contour and a hole
        }
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 0.1, g);
    CCpContourLevel level;
    Attach(level, raster);

    // The number of allocations of one level.
    int calls = 0;
    static int* counter;
    counter = &calls;
    SetAllocationFailureHook([]() {
        ++*counter;
        return 0;
    });
    CGeometry reference;
    ASSERT_EQ(level.TraceLevel(0.5, 1), 1);
    ASSERT_EQ(level.OutputContours(0.5, &reference), 1);
    SetAllocationFailureHook(nullptr);
    ASSERT_EQ(reference.GetCount(), 2);
    ASSERT_GT(calls, 10);

    for (int fail = 0; fail < calls; fail += std::max(1, calls / 97)) {
        RecordingMessageSink sink;
        g_allocationsLeft = fail;
        SetAllocationFailureHook(&CountDownToFailure);
        CGeometry out;
        const int traced = level.TraceLevel(0.5, 1);
        const int result = traced ? level.OutputContours(0.5, &out) : 0;
        SetAllocationFailureHook(nullptr);
        EXPECT_EQ(result, 0) << "failing allocation " << fail << " of " << calls;
        EXPECT_EQ(sink.Ids(), std::vector<unsigned>{IDS_GEO_OUT_OF_MEMORY}) << "failing allocation " << fail;

        CGeometry again;
        ASSERT_EQ(level.TraceLevel(0.5, 1), 1);
        ASSERT_EQ(level.OutputContours(0.5, &again), 1);
        EXPECT_EQ(again.GetCount(), 2);
    }
}

// The links are exactly the overlapping pairs of neighbouring X lines, both
// ways, each list ordered by X (checked pair by pair on a field of bumps).
TEST(ContourLevel, LinksAreTheOverlapsInOrder) {
    CContourTestRaster raster;
    BuildContourRaster(raster, 0.0, 0.0, 81, 61, 0.1, [](int i, int j) {
        return std::sin(i * 0.37) * std::cos(j * 0.23) + 0.5 * std::sin((i + 2 * j) * 0.11);
    });
    CCpContourLevel level;
    Attach(level, raster);
    ASSERT_EQ(level.ExtractRuns(0.3), 1);
    ASSERT_EQ(level.LinkRuns(), 1);
    int links = 0;
    for (int j = 0; j < level.xRuns.GetSize(); ++j) {
        const CCpRunArray& line = *level.xRuns.GetAt(j);
        for (int k = 0; k < line.GetSize(); ++k) {
            const CCpRun* run = line.GetAt(k);
            EXPECT_TRUE(run->flags & CP_RUN_LINKED);
            for (int side = 0; side < 2; ++side) {
                const int other = side == 0 ? j - 1 : j + 1;
                const CCpRunRefList& list = side == 0 ? run->lower : run->upper;
                std::vector<const CCpRun*> expected;
                if (other >= 0 && other < level.xRuns.GetSize())
                    for (int m = 0; m < level.xRuns.GetAt(other)->GetSize(); ++m) {
                        const CCpRun* p = level.xRuns.GetAt(other)->GetAt(m);
                        if (p->x2 >= run->x1 && run->x2 >= p->x1)
                            expected.push_back(p);
                    }
                ASSERT_EQ(std::vector<const CCpRun*>(list.begin(), list.end()), expected)
                    << "line " << j << " run " << k;
                for (const CCpRun* p : list) {
                    const CCpRunRefList& back = side == 0 ? p->upper : p->lower;
                    EXPECT_NE(std::find(back.begin(), back.end(), run), back.end());
                }
                links += static_cast<int>(list.size());
            }
        }
    }
    EXPECT_GT(links, 100);
}
