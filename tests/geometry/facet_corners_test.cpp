// The memory of facets. The corners: the fourth is held apart only once
// written (or loaded) with anything but a plain zero, and whether held or
// not the facet stores, loads and copies the very bytes of four corners in
// place. Facets on the heap share large blocks of slots: every facet keeps
// its own slot however facets are made and deleted, also by several
// threads at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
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

namespace {

// Facet i carries i in its corners, so that two facets sharing memory show.
std::unique_ptr<CGeoFacet> NumberedFacet(int i) {
    auto f = std::make_unique<CGeoFacet>();
    f->count = 3 + (i % 2);
    for (int k = 0; k < f->count; ++k)
        f->vertex[k] = CVector(i, k, -i);
    return f;
}

bool HasNumber(const CGeoFacet& f, int i) {
    if (f.count != 3 + (i % 2))
        return false;
    for (int k = 0; k < f.count; ++k)
        if (f.vertex[k].x != i || f.vertex[k].y != k || f.vertex[k].z != -i)
            return false;
    return true;
}

}  // namespace

TEST(FacetStore, FacetsKeepTheirOwnSlotsThroughDeletesAndThreads) {
    // More facets than one block holds, half deleted in a shuffled order and
    // made again, so that freed slots of full and partly full blocks are
    // taken again and emptied blocks go.
    const int n = 12000;
    std::vector<std::unique_ptr<CGeoFacet>> facets;
    for (int i = 0; i < n; ++i)
        facets.push_back(NumberedFacet(i));
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int k = 0; k < n / 2; ++k)
        facets[order[k]].reset();
    for (int k = 0; k < n / 2; ++k)
        facets[order[k]] = NumberedFacet(order[k]);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(HasNumber(*facets[i], i)) << i;
    facets.clear();

    // Eight threads make and delete facets at once, each checking its own.
    std::vector<int> bad(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &bad] {
            std::vector<std::unique_ptr<CGeoFacet>> own;
            for (int round = 0; round < 4; ++round) {
                for (int i = 0; i < 3000; ++i)
                    own.push_back(NumberedFacet(t * 100000 + i));
                for (size_t i = 0; i < own.size(); ++i)
                    bad[t] += HasNumber(*own[i], t * 100000 + static_cast<int>(i)) ? 0 : 1;
                own.clear();
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(bad[t], 0) << t;
}

TEST(FacetCorners, FacetIsItsBaseCountAndCornersWithTheCornersAligned) {
    // The fourth corner's number fills the gap after the count: no padding
    // is left, and the corners a tool path reads stay 8-aligned.
    EXPECT_EQ(sizeof(CGeoFacet), sizeof(CGeoEntity) + 8 + 3 * sizeof(CVector));
    CGeoFacet onStack;
    auto onHeap = std::make_unique<CGeoFacet>();
    for (const CGeoFacet* f : {static_cast<const CGeoFacet*>(&onStack), static_cast<const CGeoFacet*>(onHeap.get())})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(&f->vertex[k]) % alignof(CVector), 0u) << k;
}

TEST(FacetCorners, FourthCornersStayApartThroughReuseAndAnEmptyTable) {
    // Far more quads than the table's first chunk; every other one deleted
    // and made again, so that freed entries are handed out again: a reused
    // entry reads zero until written, whatever it held before.
    const int n = 5000;
    auto quad = [](int i) {
        auto f = std::make_unique<CGeoFacet>();
        f->count = 4;
        f->vertex[3] = CVector(i, 0.5 * i, -i);
        return f;
    };
    std::vector<std::unique_ptr<CGeoFacet>> quads;
    for (int i = 0; i < n; ++i)
        quads.push_back(quad(i));
    for (int i = 0; i < n; i += 2)
        quads[i].reset();
    for (int i = 0; i < n; i += 2) {
        quads[i] = std::make_unique<CGeoFacet>();
        quads[i]->count = 4;
        ASSERT_TRUE(SameBits(quads[i]->vertex[3], CVector())) << i;
        ASSERT_EQ(quads[i]->vertex.HoldsFourth(), 1);
        quads[i]->vertex[3] = CVector(i, 0.5 * i, -i);
    }
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SameBits(quads[i]->vertex[3], CVector(i, 0.5 * i, -i))) << i;

    // With the last quad gone the table empties; it fills again from scratch.
    quads.clear();
    for (int i = 0; i < n; ++i) {
        auto f = std::make_unique<CGeoFacet>();
        ASSERT_TRUE(SameBits(f->vertex[3], CVector())) << i;
        quads.push_back(std::move(f));
    }
    for (int i = 0; i < n; ++i)
        quads[i]->vertex[3] = CVector(-i, i, 2.0 * i);
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(SameBits(quads[i]->vertex[3], CVector(-i, i, 2.0 * i))) << i;
}
