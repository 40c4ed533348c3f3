// The hashed vertex index must answer exactly as the linear search: the
// lowest index whose point equals the query within the tolerance.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/PointIndex.h"
#include "geometry/TArray.h"
#include "geometry/Tolerance.h"

namespace {

// Feeds the same points to the index and to TVArray::AddPoint and compares
// every answer and the final lists.
void ExpectSameAsLinear(const std::vector<CVector>& points) {
    TVArray hashed, linear;
    CPointIndex index(hashed);
    for (size_t i = 0; i < points.size(); ++i) {
        const int expected = linear.AddPoint(points[i], 1);
        const int actual = index.AddPoint(points[i]);
        ASSERT_EQ(actual, expected) << "point " << i << " (" << points[i].x << ", " << points[i].y << ", "
                                    << points[i].z << ")";
    }
    ASSERT_EQ(hashed.GetSize(), linear.GetSize());
    for (int i = 0; i < hashed.GetSize(); ++i) {
        // Bitwise equal (NaN included): the same points were appended.
        EXPECT_EQ(std::memcmp(&hashed[i], &linear[i], sizeof(CVector)), 0) << i;
    }
}

// Small deterministic generator (the standard distributions differ between
// libraries).
class Random {
public:
    explicit Random(uint64_t seed) : m_engine(seed) {}
    double Unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    size_t Pick(size_t n) { return static_cast<size_t>(m_engine() % n); }

private:
    std::mt19937_64 m_engine;
};

}  // namespace

TEST(PointIndex, RandomPointsAndClusters) {
    Random rnd(20261217);
    std::vector<CVector> points;
    // Scattered points in a small block, many of them repeated with noise
    // up to 3e-5 (around the equality margin of about 2e-5), so merges,
    // near misses and chains of close points all occur.
    for (int i = 0; i < 4000; ++i) {
        if (!points.empty() && rnd.Unit() < 0.6) {
            const CVector& base = points[rnd.Pick(points.size())];
            points.push_back(CVector(base.x + (rnd.Unit() - 0.5) * 6e-5, base.y + (rnd.Unit() - 0.5) * 6e-5,
                                     base.z + (rnd.Unit() - 0.5) * 6e-5));
        } else {
            points.push_back(CVector(rnd.Unit() * 0.01, rnd.Unit() * 0.01, rnd.Unit() * 0.01));
        }
    }
    ExpectSameAsLinear(points);

    // Tight clusters: every point within 2e-5 of a centre, so which earlier
    // point is the first match depends on the order of insertion.
    std::vector<CVector> clusters;
    for (int c = 0; c < 50; ++c) {
        const CVector centre(rnd.Unit() * 100 - 50, rnd.Unit() * 100 - 50, rnd.Unit() * 100 - 50);
        for (int k = 0; k < 40; ++k)
            clusters.push_back(CVector(centre.x + (rnd.Unit() - 0.5) * 4e-5,
                                       centre.y + (rnd.Unit() - 0.5) * 4e-5,
                                       centre.z + (rnd.Unit() - 0.5) * 4e-5));
    }
    ExpectSameAsLinear(clusters);
}

TEST(PointIndex, DegenerateCoordinates) {
    // Bases on and near cell borders (multiples of the cell size, 3e-5) and
    // at large and extreme magnitudes; offsets at and around the equality
    // margin (2e-5 is equal, 2.1e-5 is not).
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> bases = {0.0,    -0.0,   3e-5,   -3e-5, 6e-5,    9e-5, 1.0,   -1.0,
                                       1e6,    -1e6,   1e9,    -1e9,  1e9 + 1, 1e12, -1e15, 1.5e-5,
                                       4.5e-5, 2.5e-5, 1e-300, inf,   -inf,    nan};
    const std::vector<double> offsets = {0.0,    1e-5,    -1e-5, 1.5e-5, -1.5e-5, 2e-5, -2e-5, 2.0e-5 + 1e-12,
                                         2.1e-5, -2.1e-5, 3e-5,  -3e-5,  2.99e-5, 1e-20};
    std::vector<CVector> grid;
    for (double b : {0.0, 3e-5, 1e9})
        for (double d : offsets)
            grid.push_back(CVector(b + d, b - d, b));
    ExpectSameAsLinear(grid);

    Random rnd(7);
    std::vector<CVector> mixed;
    for (int i = 0; i < 6000; ++i) {
        auto coord = [&]() { return bases[rnd.Pick(bases.size())] + offsets[rnd.Pick(offsets.size())]; };
        mixed.push_back(CVector(coord(), coord(), coord()));
    }
    ExpectSameAsLinear(mixed);

    // A stored NaN component compares as equal to anything on that axis.
    TVArray points;
    CPointIndex index(points);
    EXPECT_EQ(index.AddPoint(CVector(nan, 5, 5)), 0);
    EXPECT_EQ(index.AddPoint(CVector(1, 5, 5.00001)), 0);
    EXPECT_EQ(index.AddPoint(CVector(1, 6, 5)), 1);
    EXPECT_EQ(index.FindPoint(CVector(nan, 6, 5)), 1);
}

TEST(PointIndex, FollowsTheArray) {
    TVArray points;
    points.Add(CVector(1, 1, 1));
    CPointIndex index(points);
    EXPECT_EQ(index.FindPoint(CVector(1.00001, 1, 1)), 0);  // existing points are indexed
    EXPECT_EQ(index.AddPoint(CVector(2, 2, 2)), 1);

    points.Add(CVector(3, 3, 3));  // appended behind the index's back
    EXPECT_EQ(index.FindPoint(CVector(3, 3, 3)), 2);
    EXPECT_EQ(index.AddPoint(CVector(3, 3, 3.000015)), 2);

    points.SetSize(1);  // shrunk: indexed again
    EXPECT_EQ(index.FindPoint(CVector(2, 2, 2)), -1);
    EXPECT_EQ(index.AddPoint(CVector(2, 2, 2)), 1);

    points[1] = CVector(8, 8, 8);  // changed in place: needs a rebuild
    index.Rebuild();
    EXPECT_EQ(index.FindPoint(CVector(8, 8, 8)), 1);
    EXPECT_EQ(index.FindPoint(CVector(2, 2, 2)), -1);
}

TEST(PointIndex, FarAwayPointsAtEveryMagnitude) {
    // Far points are hashed too: around every power of two where the spacing
    // of doubles passes the equality margin (2^36 .. 2^39) and where cell
    // numbers give way to bit patterns (2^47), neighbours one or two units
    // in the last place apart must merge exactly as the linear search does.
    std::vector<CVector> points;
    Random rnd(93);
    const std::vector<double> bases = {1e9, 1e10, 0x1.0p36, 0x1.0p37, 0x1.0p38, 0x1.0p39, 1e12,
                                       0x1.0p47, 1e15, 1e128, -0x1.0p37, -0x1.0p47, -1e300};
    for (int i = 0; i < 6000; ++i) {
        auto coord = [&]() {
            double v = bases[rnd.Pick(bases.size())];
            const int steps = static_cast<int>(rnd.Pick(7)) - 3;
            for (int k = 0; k < std::abs(steps); ++k)
                v = std::nextafter(v, steps < 0 ? -std::numeric_limits<double>::infinity()
                                                : std::numeric_limits<double>::infinity());
            return v + (rnd.Unit() < 0.3 ? (rnd.Unit() - 0.5) * 6e-5 : 0.0);
        };
        points.push_back(CVector(coord(), coord(), rnd.Unit() < 0.5 ? coord() : 0.0));
    }
    ExpectSameAsLinear(points);
}
