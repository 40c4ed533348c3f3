// The corners of a facet: the fourth is held apart only once written (or
// loaded) with anything but a plain zero, and whether held or not the facet
// stores, loads and copies the very bytes of four corners in place.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/StoredBytes.h"

namespace {

bool SameBits(const CVector& a, const CVector& b) {
    return std::memcmp(&a.x, &b.x, 8) == 0 && std::memcmp(&a.y, &b.y, 8) == 0 &&
           std::memcmp(&a.z, &b.z, 8) == 0;
}

Bytes FacetBytes(int count, const CVector& fourth) {
    Bytes b = Bytes().DefaultBase(16, 2);
    b.I32(count).Vec(0, 0, 0).Vec(1, 0, 0).Vec(0, 1, 0).Vec(fourth.x, fourth.y, fourth.z);
    return b;
}

// The stored count and corners, the last 100 bytes of a facet (a copy may
// differ from its source in the base block: it takes a fresh box).
std::vector<uint8_t> StoredCorners(CGeoFacet& f) {
    const std::vector<uint8_t> all = StoreEntity(f);
    return std::vector<uint8_t>(all.end() - 100, all.end());
}

}  // namespace

TEST(FacetCorners, FourthCornerStoresLoadsAndCopiesAsFourInPlace) {
    struct Case {
        const char* what;
        int count;
        CVector fourth;
        int held;  // after loading
    } cases[] = {
        {"triangle, zero slot", 3, CVector(), 0},
        {"triangle, -0.0 in the slot", 3, CVector(-0.0, 0.0, 0.0), 1},
        {"triangle, stray slot", 3, CVector(9, 9, 9), 1},
        {"quad", 4, CVector(1, 1, 0), 1},
        {"quad with its fourth corner at the origin", 4, CVector(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes stored = FacetBytes(c.count, c.fourth);
        const std::vector<uint8_t> corners(stored.data.end() - 100, stored.data.end());

        CGeoFacet loaded;
        uint64_t left = 1;
        ASSERT_EQ(LoadEntity(loaded, stored.data, &left), 1);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(loaded.vertex.HoldsFourth(), c.held);
        const CGeoFacet& constLoaded = loaded;
        EXPECT_TRUE(SameBits(constLoaded.vertex[3], c.fourth));
        EXPECT_TRUE(SameBytes(StoreEntity(loaded), stored.data));

        // A facet that held another fourth corner takes this one, zero or not.
        CGeoFacet copy;
        copy.vertex[3] = CVector(5, 5, 5);
        ASSERT_EQ(copy.CopyFrom(&loaded), 1);
        EXPECT_TRUE(SameBytes(StoredCorners(copy), corners));
        CGeoFacet fresh;
        ASSERT_EQ(fresh.CopyFrom(&loaded), 1);
        EXPECT_EQ(fresh.vertex.HoldsFourth(), c.held);
        EXPECT_TRUE(SameBytes(StoredCorners(fresh), corners));

        // Copies stay independent of their source.
        loaded.vertex[3] = CVector(7, 7, 7);
        loaded.vertex[0] = CVector(7, 7, 7);
        EXPECT_TRUE(SameBytes(StoredCorners(copy), corners));
        EXPECT_TRUE(SameBytes(StoredCorners(fresh), corners));
    }
}

TEST(FacetCorners, FourthCornerIsMadeOnceWhenThreadsWriteAtOnce) {
    for (int round = 0; round < 20; ++round) {
        CGeoFacet facet;
        facet.count = 4;
        std::vector<CVector*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&facet, &seen, t] { seen[t] = &facet.vertex[3]; });
        for (std::thread& t : threads)
            t.join();
        for (CVector* p : seen)
            EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(facet.vertex.HoldsFourth(), 1);
        EXPECT_TRUE(SameBits(*seen[0], CVector()));
    }
}
