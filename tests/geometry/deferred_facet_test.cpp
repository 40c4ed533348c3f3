// A polyhedron's facets defer their one-face meshes. Every member that can
// see or change a facet's approximation must behave as with the mesh kept:
// each operation below runs on a polyhedron tessellated both ways and the
// stored bytes and boxes must match bit for bit.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "geometry/GeoFacet.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyhedron.h"
#include "geometry/StoredBytes.h"
#include "geometry/TMatrix.h"

namespace {

CGeoFacet* AddFacet(CGeoPolyhedron& poly, std::vector<CVector> corners) {
    auto f = std::make_unique<CGeoFacet>();
    f->count = static_cast<int>(corners.size());
    for (size_t i = 0; i < corners.size(); ++i)
        f->vertex[i] = corners[i];
    f->vertex[3] = corners.size() < 4 ? CVector(9, 9, 9) : f->vertex[3];
    CGeoFacet* held = f.get();
    EXPECT_EQ(poly.members.Add(std::move(f)), 1);
    return held;
}

std::unique_ptr<TMatrix<double>> Shift(double dx, double dy, double dz) {
    auto m = std::make_unique<TMatrix<double>>(MATRIX_TRANSFORM);
    m->SetAt(0, 3, dx);
    m->SetAt(1, 3, dy);
    m->SetAt(2, 3, dz);
    return m;
}

// Triangles and quadrilaterals sharing corners; -0.0 and +0.0 corners; a
// quadrilateral with a repeated corner; a facet whose corners coincide (box
// empty, face dropped by the merge); one with a matrix and colours of its
// own; one holding a plain mesh and one holding a stored mesh with fields
// of its own (resolution 5), which keeps its mesh.
void MakeModel(CGeoPolyhedron& poly) {
    AddFacet(poly, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    AddFacet(poly, {{1, 0, 0}, {1, 1, 0.5}, {0.25, 1, 0.75}, {0, 1, 0}});
    AddFacet(poly, {{-0.0, 0, 1}, {0.0, 2, 1}, {1, -0.0, -0.0}});
    AddFacet(poly, {{2, 2, 2}, {3, 2, 2}, {3, 2, 2}, {2, 3, 2}});
    AddFacet(poly, {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}});
    CGeoFacet* moved = AddFacet(poly, {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}});
    moved->SetMatrix(Shift(0.1, -0.2, 0.3));
    moved->colour1 = 0x00123456;
    moved->alpha = 0.5f;
    CGeoFacet* plain = AddFacet(poly, {{5, 5, 5}, {6, 5, 5}, {5, 6, 6}});
    EXPECT_EQ(plain->Tessellate(nullptr, 1), 1);
    CGeoFacet* stored = AddFacet(poly, {{7, 5, 5}, {8, 5, 5}, {7, 6, 6}});
    EXPECT_EQ(stored->Tessellate(nullptr, 1), 1);
    stored->GetApproximation()->resolution = 5.0;
}

struct Pair {
    CGeoPolyhedron kept;
    CGeoPolyhedron deferred;

    Pair() {
        MakeModel(kept);
        MakeModel(deferred);
        CGeoPolyhedron::keepFacetApproximations = true;
        EXPECT_EQ(kept.Tessellate(nullptr, 1), 1);
        CGeoPolyhedron::keepFacetApproximations = false;
        EXPECT_EQ(deferred.Tessellate(nullptr, 1), 1);
    }
    CGeoFacet& Kept(int i) { return *dynamic_cast<CGeoFacet*>(kept.members.GetAt(i)); }
    CGeoFacet& Deferred(int i) { return *dynamic_cast<CGeoFacet*>(deferred.members.GetAt(i)); }
    int Count() const { return kept.members.GetSize(); }
};

bool SameBox(const CGeoEntity& a, const CGeoEntity& b) {
    return std::memcmp(&a.box.min, &b.box.min, sizeof(CVector)) == 0 &&
           std::memcmp(&a.box.max, &b.box.max, sizeof(CVector)) == 0 && a.box.valid == b.box.valid;
}

// The stored bytes, the box, and then what GetApproximation hands out.
void ExpectSame(Pair& p, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_TRUE(SameBytes(StoreEntity(p.deferred), StoreEntity(p.kept)));
    for (int i = 0; i < p.Count(); ++i) {
        EXPECT_TRUE(SameBox(p.Deferred(i), p.Kept(i))) << "facet " << i;
        CGeoEntity* a = p.Deferred(i).GetApproximation();
        CGeoEntity* b = p.Kept(i).GetApproximation();
        ASSERT_EQ(a == nullptr, b == nullptr) << "facet " << i;
        if (a != nullptr) {
            EXPECT_TRUE(SameBox(*a, *b)) << "facet " << i;
            EXPECT_TRUE(SameBytes(StoreEntity(*a), StoreEntity(*b))) << "facet " << i;
        }
    }
}

}  // namespace

TEST(DeferredFacet, PolyhedronKeepsNoFacetMeshButStoresTheSame) {
    Pair p;
    // Only the facet whose mesh has fields of its own keeps it.
    for (int i = 0; i < p.Count(); ++i)
        EXPECT_EQ(p.Deferred(i).IsApproximationDeferred(), i == 7 ? 0 : 1) << i;
    // The box of the facet whose corners coincide stays empty.
    EXPECT_EQ(p.Deferred(4).box.valid, 0);
    EXPECT_TRUE(SameBytes(StoreEntity(p.deferred), StoreEntity(p.kept)));
    for (int i = 0; i < p.Count(); ++i) {
        EXPECT_TRUE(SameBytes(StoreEntity(p.Deferred(i)), StoreEntity(p.Kept(i)))) << i;
        p.Deferred(i).UpdateBox();
        p.Kept(i).UpdateBox();
        EXPECT_TRUE(SameBox(p.Deferred(i), p.Kept(i))) << i;
    }
    // Stored and read back, the facets hold their meshes again.
    CGeoPolyhedron back;
    ASSERT_EQ(LoadEntity(back, StoreEntity(p.deferred)), 1);
    EXPECT_EQ(back.members.GetAt(0)->IsApproximationDeferred(), 0);
    EXPECT_TRUE(SameBytes(StoreEntity(back), StoreEntity(p.kept)));
    ExpectSame(p, "as tessellated");
}

TEST(DeferredFacet, EveryOperationSeesTheMeshAsKept) {
    struct Op {
        const char* what;
        std::function<void(CGeoFacet&)> run;
    } ops[] = {
        {"Translate", [](CGeoFacet& f) { f.Translate(CVector(1, 2, 3)); }},
        {"RotateX", [](CGeoFacet& f) { f.RotateX(0.3); }},
        {"SetMatrix", [](CGeoFacet& f) { f.SetMatrix(Shift(1, 1, 1)); }},
        {"TranslateApproximation", [](CGeoFacet& f) { f.TranslateApproximation(CVector(0, 0, 1)); }},
        {"RotateApproximationX", [](CGeoFacet& f) { f.RotateApproximationX(0.2); }},
        {"ScaleApproximation", [](CGeoFacet& f) { f.ScaleApproximation(CVector(2, 2, 2)); }},
        {"PrepareApproximation 19", [](CGeoFacet& f) { f.PrepareApproximation(GEO_TYPE_POLYMESH); }},
        {"PrepareApproximation 3", [](CGeoFacet& f) { f.PrepareApproximation(GEO_TYPE_POLYLINE); }},
        {"DeleteApproximation", [](CGeoFacet& f) { f.DeleteApproximation(); }},
        {"Init", [](CGeoFacet& f) { f.Init(); }},
        {"Tessellate", [](CGeoFacet& f) { f.Tessellate(nullptr, 1); }},
        {"SyncApproximation", [](CGeoFacet& f) { f.SyncApproximation(); }},
        {"colours changed, then synced",
         [](CGeoFacet& f) {
             f.colour2 = 0x00ABCDEF;
             f.SyncApproximation();
         }},
        {"copied out and back",
         [](CGeoFacet& f) {
             CGeoFacet copy;
             copy.Translate(CVector(5, 5, 5));
             ASSERT_EQ(copy.CopyFrom(&f), 1);
             EXPECT_EQ(copy.IsApproximationDeferred(), f.IsApproximationDeferred());
             f.Init();
             ASSERT_EQ(f.CopyFrom(&copy), 1);
         }},
        {"copied onto a facet holding a mesh",
         [](CGeoFacet& f) {
             CGeoFacet other;
             other.count = 3;
             other.vertex[1] = CVector(1, 0, 0);
             other.vertex[2] = CVector(0, 0, 1);
             ASSERT_EQ(other.Tessellate(nullptr, 1), 1);
             other.GetApproximation()->resolution = 3.0;
             ASSERT_EQ(other.CopyFrom(&f), 1);
             ASSERT_EQ(f.CopyFrom(&other), 1);
         }},
        {"stored into a facet", [](CGeoFacet& f) { ASSERT_EQ(LoadEntity(f, StoreEntity(f)), 1); }},
    };
    for (const Op& op : ops) {
        Pair p;
        for (int i = 0; i < p.Count(); ++i) {
            op.run(p.Kept(i));
            op.run(p.Deferred(i));
        }
        ExpectSame(p, op.what);
    }
}

TEST(DeferredFacet, RetessellatingAndCopyingThePolyhedron) {
    Pair p;
    // Meshes built on demand are dropped again by the next tessellation.
    for (int i = 0; i < p.Count(); ++i)
        ASSERT_NE(p.Deferred(i).GetApproximation(), nullptr);
    CGeoPolyhedron::keepFacetApproximations = true;
    ASSERT_EQ(p.kept.Tessellate(nullptr, 1), 1);
    CGeoPolyhedron::keepFacetApproximations = false;
    ASSERT_EQ(p.deferred.Tessellate(nullptr, 1), 1);
    EXPECT_EQ(p.Deferred(0).IsApproximationDeferred(), 1);
    EXPECT_TRUE(SameBytes(StoreEntity(p.deferred), StoreEntity(p.kept)));

    // A copy defers as its source does.
    CGeoPolyhedron copy;
    ASSERT_EQ(copy.CopyFrom(&p.deferred), 1);
    EXPECT_EQ(copy.members.GetAt(0)->IsApproximationDeferred(), 1);
    CGeoPolyhedron keptCopy;
    ASSERT_EQ(keptCopy.CopyFrom(&p.kept), 1);
    EXPECT_TRUE(SameBytes(StoreEntity(copy), StoreEntity(keptCopy)));
    ExpectSame(p, "after re-tessellation");
}

TEST(DeferredFacet, ThreadsAskingAtOnceGetOneMesh) {
    Pair p;
    constexpr int kThreads = 8;
    std::vector<std::vector<CGeoEntity*>> seen(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int i = 0; i < p.Count(); ++i)
                seen[t].push_back(p.Deferred(i).GetApproximation());
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    ExpectSame(p, "built by threads");
}
