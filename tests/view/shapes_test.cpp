// Shapes a buffer builds for itself: arcs, revolved spheres and arrows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "view/GLViewVertexBuffer.h"
#include "view/GLViewVertexBufferCtrl.h"

using V3 = tagTVECTOR<float>;

namespace {

V3 Pos(IGLViewVertexBuffer& b, int i) {
    return *b.GetVertexArray()->GetAt(i)->GetPosition();
}

float Dist(const V3& a, const V3& b) {
    return V3(a.x - b.x, a.y - b.y, a.z - b.z).Length();
}

int Index(IGLViewVertexBuffer& b, const CGLViewVertex* v) {
    for (int i = 0; i < b.GetVertexArray()->GetCount(); ++i)
        if (b.GetVertexArray()->GetAt(i) == v)
            return i;
    return -1;
}

// The W points of the sphere's profile for a profile step.
int ProfilePoints(float step) {
    tagGLVIEW_ARC half;
    half.start = V3(0, 0, 1);
    half.normal = V3(1, 0, 0);
    half.sweep = 180;
    half.step = step;
    std::vector<V3> points;
    BuildArcPoints(half, points);
    return int(points.size());
}

}  // namespace

TEST(Arc, PointsRunCounterClockwiseToTheSweep) {
    const float d2r = float(M_PI / 180);
    struct Case {
        V3 center, start, normal;
        float sweep, step;
        int points;
        V3 last;
    };
    const V3 c(1, 2, 3);
    const Case cases[] = {
        // A sweep of no whole number of steps ends exactly at the sweep.
        {c, {2, 2, 3}, {0, 0, 1}, 100, 30, 5, {1 + std::cos(100 * d2r), 2 + std::sin(100 * d2r), 3}},
        {c, {2, 2, 3}, {0, 0, 1}, -90, -45, 3, {1, 3, 3}},  // signs ignored
        {c, {1, 3, 3}, {1, 0, 0}, 90, 45, 3, {1, 2, 4}},    // about +X: +Y turns to +Z
        {c, {1, 2, 5}, {0, 2, 0}, 90, 30, 4, {3, 2, 3}},    // about +Y: +Z turns to +X, radius 2
        {c, {2, 2, 3}, {0, 0, -1}, 90, 45, 3, {1, 3, 3}},   // along -Z: still counter-clockwise about +Z
        {c, {2, 2, 3}, {0, 0, 1}, 0, 10, 1, {2, 2, 3}},     // no sweep: the start point alone
    };
    for (const Case& k : cases) {
        tagGLVIEW_ARC arc{k.center, k.start, k.normal, k.sweep, k.step};
        CGLViewVertexBuffer b;
        b.Init(GLVIEW_TYPE_POLYLINES, 0, 0);
        ASSERT_EQ(b.SetArc(&arc), 1);
        ASSERT_EQ(b.GetVertexArray()->GetCount(), k.points) << k.sweep;
        EXPECT_EQ(b.GetType(), GLVIEW_TYPE_POLYLINES);
        const float r = Dist(k.center, k.start);
        EXPECT_LT(Dist(Pos(b, 0), k.start), 1e-5f);
        for (int i = 0; i < k.points; ++i) {
            const V3 p = Pos(b, i);
            EXPECT_NEAR(Dist(p, k.center), r, 1e-5f);
            V3 n = k.normal;
            n.Normalize();
            EXPECT_NEAR(n.Dot(V3(p.x - c.x, p.y - c.y, p.z - c.z)), 0.0f, 1e-5f);  // in the plane
        }
        EXPECT_LT(Dist(Pos(b, k.points - 1), k.last), 1e-5f) << k.sweep;
    }
}

TEST(Arc, StepsThatCannotEndAreRefused) {
    CGLViewVertexBuffer b;
    b.Init(GLVIEW_TYPE_POLYLINES, 2, 0);
    for (float step : {0.0f, NAN, INFINITY, 1e-20f}) {
        tagGLVIEW_ARC arc{V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1), 90, step};
        EXPECT_EQ(b.SetArc(&arc), 0) << step;
        EXPECT_EQ(b.GetVertexArray()->GetCount(), 2);
    }
    tagGLVIEW_ARC endless{V3(0, 0, 0), V3(1, 0, 0), V3(0, 0, 1), INFINITY, 10};
    EXPECT_EQ(b.SetArc(&endless), 0);
    for (auto [ring, profile] : {std::pair{0.0f, 5.0f},
                                 {-10.0f, 5.0f},
                                 {10.0f, 0.0f},
                                 {10.0f, -5.0f},
                                 {NAN, 5.0f},
                                 {10.0f, INFINITY}}) {
        tagGLVIEW_REVOLVE rev{V3(0, 0, 0), 1, V3(0, 0, 1), ring, profile};
        EXPECT_EQ(b.SetRevolvedArc(&rev), 0) << ring << " " << profile;
        EXPECT_EQ(b.GetType(), GLVIEW_TYPE_POLYLINES);
        EXPECT_EQ(b.GetVertexArray()->GetCount(), 2);
    }
}

TEST(RevolvedArc, RingsFacesAndTheUnusedLastRing) {
    struct Case {
        float ringStep;
        int rings, facedRings;  // rings made; rings joined in pairs (V - 1)
    };
    const Case cases[] = {{10, 36, 36}, {7, 52, 51}, {90, 4, 4}, {100, 4, 3}};
    const V3 c(1, -2, 0.5f);
    const float r = 2.0f;
    for (const Case& k : cases) {
        CGLViewVertexBuffer b;
        b.Init(GLVIEW_TYPE_POLYLINES_ALT, 0, 0);  // any type: the sphere makes itself type 5
        tagGLVIEW_REVOLVE rev{c, r, V3(1.5f, 0.5f, 1), k.ringStep, 5};
        ASSERT_EQ(b.SetRevolvedArc(&rev), 1);
        EXPECT_EQ(b.GetType(), GLVIEW_TYPE_SHAPE);
        EXPECT_EQ(b.GetDepthTest(), 1);
        const int w = ProfilePoints(5);
        ASSERT_EQ(b.GetVertexArray()->GetCount(), k.rings * w) << k.ringStep;
        ASSERT_EQ(b.GetIndexArray()->GetCount(), k.facedRings * (w - 1));
        // Every point on the sphere; the first pole along the axis.
        for (int i = 0; i < b.GetVertexArray()->GetCount(); ++i)
            ASSERT_NEAR(Dist(Pos(b, i), c), r, 2e-5f);
        V3 axis(1.5f, 0.5f, 1);
        axis.Normalize();
        EXPECT_LT(Dist(Pos(b, 0), V3(c.x + r * axis.x, c.y + r * axis.y, c.z + r * axis.z)), 2e-5f);
        // The faces of the last ring pair close onto ring 0; with a ring
        // step that does not divide 360 the last ring is joined to none.
        std::set<int> ringsUsed;
        for (int p = 0; p < b.GetIndexArray()->GetCount(); ++p) {
            const CGLViewIndex* prim = b.GetIndexArray()->GetAt(p);
            EXPECT_EQ(prim->IsClosed(), 1);
            for (int i = 0; i < prim->GetCount(); ++i)
                ringsUsed.insert(Index(b, prim->GetAt(i)) / w);
        }
        EXPECT_EQ(int(ringsUsed.size()), k.facedRings);
        EXPECT_EQ(ringsUsed.count(k.rings - 1), k.rings == k.facedRings ? 1u : 0u);
        const CGLViewIndex* lastTop = b.GetIndexArray()->GetAt((k.facedRings - 1) * (w - 1));
        EXPECT_EQ(Index(b, lastTop->GetAt(2)), 1);  // the last pair's top triangle reaches ring 0
    }
}

TEST(Segments, ArrowWingsOfATwoRecordBlock) {
    struct Block {
        int size;
        tagGLVIEW_SEGMENT records[2];
    };
    static_assert(sizeof(Block) == 4 + 2 * 48, "packed block");
    Block block{};
    block.size = sizeof(Block);
    tagGLVIEW_SEGMENT& a = block.records[0];
    a.flags = GLVIEW_ARROW_AT_START | GLVIEW_ARROW_AT_END;
    a.end[0] = 10;
    a.wingAxis[2] = 1;
    a.angle = 60;
    a.length = 2;
    tagGLVIEW_SEGMENT& plain = block.records[1];
    plain.start[1] = 5;
    plain.end[1] = 6;

    CGLViewVertexBufferCtrl scene;
    IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_LINES, 0, 0);
    ASSERT_EQ(b->SetSegments(reinterpret_cast<const tagGLVIEW_SEGMENTS*>(&block)), 1);
    scene.AddBuffer(b, nullptr);
    const float c30 = std::cos(float(M_PI / 6)) * 2, s30 = std::sin(float(M_PI / 6)) * 2;
    const std::vector<V3> expected = {
        {0, 0, 0},  {10, 0, 0},                                           // the segment
        {0, 0, 0},  {c30, s30, 0},       {0, 0, 0},  {c30, -s30, 0},      // wings at the start
        {10, 0, 0}, {10 - c30, -s30, 0}, {10, 0, 0}, {10 - c30, s30, 0},  // wings at the end
        {0, 5, 0},  {0, 6, 0},                                            // the plain record
    };
    ASSERT_EQ(b->GetVertexArray()->GetCount(), int(expected.size()));
    for (int i = 0; i < int(expected.size()); ++i)
        EXPECT_LT(Dist(Pos(*b, i), expected[i]), 1e-5f) << i;
    EXPECT_EQ(b->GetIndexArray()->GetCount(), 6);  // consecutive pairs are segments

    // A segment of no length: the wing is its other end.
    const V3 p(1, 1, 1);
    EXPECT_EQ(Dist(MakeArrowWing(p, V3(1, 1, 1.000001f), V3(0, 0, 1), 30, 5), V3(1, 1, 1.000001f)), 0.0f);
    Block empty{};
    empty.size = 4;
    ASSERT_EQ(b->SetSegments(reinterpret_cast<const tagGLVIEW_SEGMENTS*>(&empty)), 1);
    EXPECT_EQ(b->GetVertexArray()->GetCount(), 0);
}
