// The slope envelope from facets whose heights and inclinations are known,
// and the finishing levels it gives.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/GeoPolyMesh.h"
#include "toolpath/CpSlopeEnv.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Tri {
    CVector a, b, c;
};

// A facet inclined by deg degrees, rising along X from z0 at x0 to x1,
// spanning y0..y1.
Tri Incline(double deg, double x0, double x1, double y0, double y1, double z0) {
    const double z1 = z0 + (x1 - x0) * std::tan(deg * kDeg);
    return {CVector(x0, y0, z0), CVector(x1, y0, z1), CVector(x0, y1, z0)};
}

Tri Level(double h, double x0, double x1) {
    return {CVector(x0, 2, h), CVector(x1, 2, h), CVector(x0, 5, h)};
}

double Top(const Tri& t) {
    return std::max({t.a.z, t.b.z, t.c.z});
}

void FillMesh(CGeoPolyMesh& mesh, const std::vector<Tri>& tris) {
    for (const Tri& t : tris) {
        const int n = mesh.vertices.GetSize();
        mesh.vertices.Add(t.a);
        mesh.vertices.Add(t.b);
        mesh.vertices.Add(t.c);
        mesh.faces.AddFace(CGeoIndexFace(3, n, n + 1, n + 2, 0));
    }
}

TBox<double> Area() {
    TBox<double> area;
    area.min = CVector(0, 0, 0);
    area.max = CVector(10, 10, 10);
    area.valid = 1;
    return area;
}

void ExpectZones(const CCpSlopeEnv& env, const std::vector<CCpSlopeZone>& expected) {
    ASSERT_EQ(env.GetSize(), static_cast<int>(expected.size()));
    for (int i = 0; i < env.GetSize(); ++i) {
        EXPECT_DOUBLE_EQ(env.GetAt(i)->slope, expected[i].slope) << "zone " << i;
        // The system's pi has ten decimals: cosines differ from the exact ones near 1e-10.
        EXPECT_NEAR(env.GetAt(i)->top, expected[i].top, 1e-9) << "zone " << i;
        EXPECT_NEAR(env.GetAt(i)->bottom, expected[i].bottom, 1e-9) << "zone " << i;
    }
}

}  // namespace

TEST(SlopeEnvelope, ZonesFromFacets) {
    const Tri steep47 = Incline(47.0, 2.0, 4.0, 2.0, 5.0, 2.0);
    const Tri wall = Incline(89.9, 5.0, 5.004, 2.0, 5.0, 3.0);
    const Tri mild20 = Incline(20.0, 1.0, 9.0, 6.0, 8.0, 4.0);
    const Tri over = Incline(47.0, -2.0, 13.0, 1.0, 3.0, -3.0);  // z -3 .. 13.1
    struct Case {
        const char* what;
        std::vector<Tri> facets;
        double dropFactor;
        std::vector<CCpSlopeZone> zones;
    };
    const std::vector<Case> cases = {
        {"no facet in the area",
         {Level(4.0, 20.0, 30.0), Level(4.0, -3.0, -1.0), Level(12.0, 2.0, 4.0)},
         0.0,
         {{0, 10, 0}}},
        {"level facet", {Level(4.0, 2.0, 4.0)}, 0.0, {{0, 10, 4}, {90, 4, 4}, {0, 4, 0}}},
        {"47 degrees", {steep47}, 0.0, {{0, 10, Top(steep47)}, {45, Top(steep47), 2.0}, {0, 2.0, 0}}},
        {"89.9 degrees", {wall}, 0.0, {{0, 10, Top(wall)}, {5, Top(wall), 3.0}, {0, 3.0, 0}}},
        {"overlap takes the flatter",
         {steep47, mild20},
         0.0,
         {{0, 10, Top(mild20)}, {70, Top(mild20), 4.0}, {45, 4.0, 2.0}, {0, 2.0, 0}}},
        {"the same, other order",
         {mild20, steep47},
         0.0,
         {{0, 10, Top(mild20)}, {70, Top(mild20), 4.0}, {45, 4.0, 2.0}, {0, 2.0, 0}}},
        {"beyond the area only the inside", {over}, 0.0, {{45, 10, 0}}},
        {"the same zone twice",
         {steep47, steep47},
         0.0,
         {{0, 10, Top(steep47)}, {45, Top(steep47), 2.0}, {0, 2.0, 0}}},
        {"ball drop lowers the band",
         {steep47},
         3.0,
         {{0, 10, Top(steep47)},
          {45, Top(steep47), 2.0 - (1.0 - std::cos(45.0 * kDeg)) * 3.0},
          {0, 2.0 - (1.0 - std::cos(45.0 * kDeg)) * 3.0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeoPolyMesh mesh;
        FillMesh(mesh, c.facets);
        ASSERT_EQ(mesh.faces.GetSize(), static_cast<int>(c.facets.size()));
        // An empty slot among the faces changes nothing.
        mesh.faces.AddEmpty();
        CCpSlopeEnv env;
        ASSERT_EQ(AnalyseSlopes(env, {&mesh, nullptr}, Area(), 1.0, c.dropFactor), 1);
        ExpectZones(env, c.zones);
    }
}

// Zones cut and merged directly, including a zone that touches an edge.
TEST(SlopeEnvelope, InsertCutsAndMerges) {
    CCpSlopeEnv env;
    ASSERT_EQ(env.Reset(CCpSlopeZone(0, 10, 0)), 1);
    ASSERT_EQ(env.Insert(CCpSlopeZone(30, 10.0005, 6)), 1);  // snaps to the top
    ExpectZones(env, {{30, 10, 6}, {0, 6, 0}});
    // The same slope below: the merge starts at the first zone the new one
    // reaches, so the zone above stays apart for now.
    ASSERT_EQ(env.Insert(CCpSlopeZone(30, 6, 3)), 1);
    ExpectZones(env, {{30, 10, 6}, {30, 6, 3}, {0, 3, 0}});
    // Steeper: only the part below 3 changes; the merge from the top joins
    // the two zones of slope 30.
    ASSERT_EQ(env.Insert(CCpSlopeZone(20, 8, 1)), 1);
    ExpectZones(env, {{30, 10, 3}, {20, 3, 1}, {0, 1, 0}});
    ASSERT_EQ(env.Insert(CCpSlopeZone(90, 1, 1)), 1);  // level at a zone edge
    ExpectZones(env, {{30, 10, 3}, {20, 3, 1}, {90, 1, 1}, {0, 1, 0}});
    CCpSlopeZone* missing = nullptr;
    {
        CCpSlopeZone other;
        missing = &other;
        EXPECT_EQ(env.InsertCopyBefore(CCpSlopeZone(1, 1, 1), missing), 0);
    }
    EXPECT_EQ(env.GetSize(), 4);
    EXPECT_EQ(env.GetNext(3), nullptr);
    EXPECT_EQ(env.GetNext(2), env.GetAt(3));
}

// Levels per zone: one step-down apart where steep, closer where flatter,
// the height of a level facet cut twice, touching zones sharing a level.
TEST(SlopeEnvelope, FinishingLevels) {
    struct Case {
        const char* what;
        std::vector<CCpSlopeZone> zones;
        double stepDown;
        std::vector<double> levels;
    };
    const std::vector<Case> cases = {
        {"one steep zone", {{0, 10, 0}}, 2.0, {10, 8, 6, 4, 2, 0}},
        {"not a multiple", {{0, 10, 5}}, 2.0, {10, 25.0 / 3.0, 20.0 / 3.0, 5}},
        {"level facet at 4", {{0, 10, 4}, {90, 4, 4}, {0, 4, 0}}, 2.0, {10, 8, 6, 4, 4, 2, 0}},
        {"60 degrees: half the step", {{60, 10, 8}, {0, 8, 4}}, 2.0, {10, 9, 8, 6, 4}},
        {"nearly level: a tenth of the step", {{85, 10, 9}}, 2.0, {10, 9.8, 9.6, 9.4, 9.2, 9}},
        {"tiny step-down: never below 0.01", {{90, 0.05, 0}}, 0.05, {0.05, 0.04, 0.03, 0.02, 0.01, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCpSlopeEnv env;
        for (const CCpSlopeZone& z : c.zones)
            ASSERT_EQ(env.AddCopy(z), 1);
        std::vector<double> levels;
        ASSERT_EQ(env.MakeLevels(c.stepDown, c.zones.front().top, levels), 1);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], c.levels[i], 1e-9) << "level " << i;
    }
}

// A rolling terrain of many small facets of every inclination: after all
// of them the envelope still partitions the area's height from the top down.
TEST(SlopeEnvelope, TerrainKeepsThePartition) {
    CGeoPolyMesh mesh;
    auto h = [](int i, int j) {
        const double v = 0.5 + 0.45 * std::sin(i / 4.0) * std::cos(j / 5.0) + 0.25 * std::sin((i + j) / 7.0);
        return 6.0 * std::min(1.0, std::max(0.0, v)) - 6.0;
    };
    std::vector<Tri> tris;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            const CVector a(i, j, h(i, j)), b(i + 1, j, h(i + 1, j)), c(i + 1, j + 1, h(i + 1, j + 1)),
                d(i, j + 1, h(i, j + 1));
            tris.push_back({a, b, c});
            tris.push_back({a, c, d});
        }
    FillMesh(mesh, tris);
    TBox<double> area;
    area.min = CVector(-0.5, -0.5, -6);
    area.max = CVector(20.5, 20.5, 0);
    area.valid = 1;
    CCpSlopeEnv env;
    ASSERT_EQ(AnalyseSlopes(env, {&mesh, nullptr}, area, 3.0, 3.0), 1);
    ASSERT_GT(env.GetSize(), 0);
    EXPECT_EQ(env.GetAt(0)->top, 0.0);
    EXPECT_EQ(env.GetAt(env.GetSize() - 1)->bottom, -6.0);
    for (int i = 0; i < env.GetSize(); ++i) {
        const CCpSlopeZone& z = *env.GetAt(i);
        EXPECT_LE(z.bottom, z.top) << "zone " << i;
        if (i + 1 < env.GetSize()) {
            EXPECT_EQ(z.bottom, env.GetAt(i + 1)->top) << "zone " << i;
        }
    }
}
