// Float vector and matrix operations of the view, and the quicksort by key.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/Vector.h"
#include "view/QuickSortByKey.h"
#include "view/TGLPtrArray.h"
#include "view/TGrowArray.h"
#include "view/ViewMath.h"

using V3 = tagTVECTOR<float>;

TEST(ViewMatrix, LayoutIsColumnMajorWithTranslationIn12To14) {
    tagTMATRIX m;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], (i == 0 || i == 5 || i == 10 || i == 15) ? 1.0f : 0.0f) << i;
    struct Case {
        int r, c, index;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 4}, {2, 3, 14}, {3, 2, 11}, {0, 3, 12}, {3, 3, 15}};
    for (const Case& k : cases) {
        tagTMATRIX t;
        t.At(k.r, k.c) = 7.0f;
        EXPECT_EQ(t.m[k.index], 7.0f) << k.r << "," << k.c;
    }
    tagTMATRIX move;
    move.At(0, 3) = 1.0f;
    move.At(1, 3) = 2.0f;
    move.At(2, 3) = 3.0f;
    move.At(0, 1) = 2.0f;  // x' = x + 2 y + 1
    V3 out;
    move.TransformPoint(out, V3(1, 1, 1));
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.y, 3.0f);
    EXPECT_EQ(out.z, 4.0f);
}

// Rodrigues' formula in double precision: v cos a + (u x v) sin a + u (u.v)(1 - cos a).
static V3 Rodrigues(V3 u, V3 v, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double d = double(u.x) * v.x + double(u.y) * v.y + double(u.z) * v.z;
    const double cx = double(u.y) * v.z - double(u.z) * v.y;
    const double cy = double(u.z) * v.x - double(u.x) * v.z;
    const double cz = double(u.x) * v.y - double(u.y) * v.x;
    return V3(float(v.x * c + cx * s + u.x * d * (1 - c)), float(v.y * c + cy * s + u.y * d * (1 - c)),
              float(v.z * c + cz * s + u.z * d * (1 - c)));
}

TEST(ViewMatrix, RotationsTurnRightHanded) {
    const float quarter = float(M_PI / 2);
    struct Case {
        V3 axis;
        float angle;
        V3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 1}, quarter, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, quarter, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, quarter, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, quarter, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& k : cases) {
        tagTMATRIX m;
        m.SetRotationAxis(k.axis, k.angle);
        V3 out;
        m.TransformPoint(out, k.in);
        EXPECT_NEAR(out.x, k.expected.x, 1e-6);
        EXPECT_NEAR(out.y, k.expected.y, 1e-6);
        EXPECT_NEAR(out.z, k.expected.z, 1e-6);
    }
    tagTMATRIX z;
    z.SetRotationZ(quarter);
    V3 out;
    z.TransformPoint(out, V3(1, 0, 5));
    EXPECT_NEAR(out.x, 0.0f, 1e-6);
    EXPECT_NEAR(out.y, 1.0f, 1e-6);
    EXPECT_EQ(out.z, 5.0f);

    // A general axis against Rodrigues.
    V3 axis(1, 2, -2);
    axis.Normalize();
    tagTMATRIX g;
    g.SetRotationAxis(axis, 0.7f);
    g.TransformPoint(out, V3(3, -1, 0.5f));
    const V3 ref = Rodrigues(axis, V3(3, -1, 0.5f), 0.7f);
    EXPECT_NEAR(out.x, ref.x, 1e-5);
    EXPECT_NEAR(out.y, ref.y, 1e-5);
    EXPECT_NEAR(out.z, ref.z, 1e-5);

    // An axis of no length leaves cos(angle) times the identity.
    tagTMATRIX zero;
    zero.SetRotationAxis(V3(0, 0, 0), 1.0f);
    for (int i = 0; i < 16; ++i) {
        const float expected = (i == 15) ? 1.0f : (i % 5 == 0 ? std::cos(1.0f) : 0.0f);
        EXPECT_EQ(zero.m[i], expected) << i;
    }
}

TEST(ViewVector, AngleSnapsToExactValues) {
    struct Case {
        V3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 0}, {2, 0, 0}, 0.0f},  {{1, 0, 0}, {1, 0.000005f, 0}, 0.0f},  // cosine within the margin of 1
        {{1, 0, 0}, {0, 3, 0}, 90.0f}, {{1, 0, 0}, {0.00001f, 1, 0}, 90.0f}, {{1, 0, 0}, {-4, 0, 0}, 180.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f},  // a zero vector
        {{0, 0, 0}, {0, 0, 0}, 0.0f},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.a.AngleTo(k.b), k.degrees) << k.b.x << " " << k.b.y;
    EXPECT_NEAR(V3(1, 0, 0).AngleTo(V3(1, 1, 0)), 45.0f, 1e-4);
    EXPECT_NEAR(V3(1, 0, 0).AngleTo(V3(-1, 1, 0)), 135.0f, 1e-4);

    EXPECT_EQ(V3(3, 4, 12).Length(), 13.0f);
    EXPECT_EQ(V3(1, 2, 3).Dot(V3(4, -5, 6)), 12.0f);
    V3 c;
    V3(1, 0, 0).CrossTo(V3(0, 1, 0), c);
    EXPECT_EQ(c.z, 1.0f);  // this x v, unlike Cross(out, v)'s argument order
    EXPECT_EQ(V3(1, 2, 3).Equals(V3(1.000015f, 2, 3)), 1);
    EXPECT_EQ(V3(1, 2, 3).Equals(V3(1.0001f, 2, 3)), 0);
}

TEST(ViewMatrix, InverseOfSingularMatrixIsRefused) {
    tagTMATRIX m, out;
    out.m[3] = 42.0f;
    for (int i = 0; i < 4; ++i)
        m.m[12 + i] = 0.0f;  // last row all zero
    EXPECT_EQ(InvertMatrix(m, out), 0);
    EXPECT_EQ(out.m[3], 42.0f);

    tagTMATRIX dependent;  // row 1 = 2 x row 0
    dependent.m[4] = 2.0f;
    dependent.m[5] = 0.0f;
    dependent.m[0] = 1.0f;
    dependent.m[1] = 0.0f;
    EXPECT_EQ(InvertMatrix(dependent, out), 0);
}

TEST(InPolygon, InsideEdgeCornerAndDepth) {
    // A square in the plane z = x / 2.
    const V3 sq[4] = {{0, 0, 0}, {2, 0, 1}, {2, 2, 1}, {0, 2, 0}};
    struct Case {
        V3 p;
        int result;
    };
    const Case cases[] = {
        {{1, 1, 5}, 1},    {{3, 1, 0}, 0}, {{-1, 1, 0}, 0}, {{2, 2, 9}, 7}, {{0, 1, 0}, 1},  // on an edge
        {{1, 0, 0.5f}, 1}, {{1, 3, 0}, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(InPolygon(k.p, sq, 4, nullptr), k.result) << k.p.x << "," << k.p.y;
    float depth = -1;
    ASSERT_EQ(InPolygon(V3(1, 1, 5), sq, 4, &depth), 1);
    EXPECT_NEAR(depth, 0.5f, 1e-6);
    // A point level with a horizontal edge that lies right of it.
    const V3 tri[3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    EXPECT_EQ(InPolygon(V3(3, 1, 0), tri, 3, nullptr), 1);
    EXPECT_EQ(InPolygon(V3(1, 3, 0), tri, 3, nullptr), 0);
}

TEST(TGrowArray, ChainsNodesOfFourSlots) {
    TGrowArray<int*> a;
    EXPECT_EQ(a.GetNodeCount(), 1);
    int v[6] = {};
    for (int i = 0; i < 4; ++i)
        a.Add(&v[i]);
    EXPECT_EQ(a.GetNodeCount(), 1);  // a quad needs no node
    a.Add(&v[4]);
    ASSERT_EQ(a.GetNodeCount(), 2);
    EXPECT_EQ(a.GetNodeSlots(1)[0], &v[4]);  // element 4: second node, slot 0
    EXPECT_EQ(a.GetAt(4), &v[4]);
    EXPECT_EQ(a.At(4), &a.GetNodeSlots(1)[0]);
    EXPECT_EQ(a.GetNodeSlots(1)[1], nullptr);  // a new node's slots are clear

    a.SetCount(2);
    a.SetCount(9);  // slots brought back by the count read null
    EXPECT_EQ(a.GetCount(), 9);
    EXPECT_EQ(a.GetAt(2), nullptr);
    EXPECT_EQ(a.GetAt(4), nullptr);
    EXPECT_EQ(a.GetNodeCount(), 3);
    a.Clear();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetNodeCount(), 1);
    a.SetCount(4);  // however a quad is made, it needs no node
    EXPECT_EQ(a.GetNodeCount(), 1);
    a.Fill(4, [&v](int i) { return &v[i]; });
    EXPECT_EQ(a.GetNodeCount(), 1);
    a.Fill(6, [&v](int i) { return &v[i]; });
    EXPECT_EQ(a.GetNodeCount(), 2);
    EXPECT_EQ(a.GetAt(5), &v[5]);

    // A long chain is freed without recursion.
    TGrowArray<int*> big;
    big.SetCount(4 * 200000);
}

TEST(TGLPtrArray, BorrowsItsElements) {
    int a = 1, b = 2;
    TGLPtrArray<int> list;
    list.Add(&a);
    list.Add(&b);
    list.SetSize(3);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(*list.GetData()[1], 2);
    EXPECT_EQ(list.GetEnd() - list.GetData(), 3);
}

namespace {
float KeyOf(const std::vector<float>& a, int i) {
    return a[i];
}
}  // namespace

TEST(QuickSortByKey, OrdersByKeyWithinRange) {
    struct Case {
        std::vector<float> in;
        int ascending, first, last;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{3, 1, 2}, 1, 0, 2, {1, 2, 3}},
        {{3, 1, 2}, 0, 0, 2, {3, 2, 1}},
        {{5, 5, 5, 5, 5}, 1, 0, 4, {5, 5, 5, 5, 5}},
        {{2, 1, 2, 1, 2, 1}, 1, 0, 5, {1, 1, 1, 2, 2, 2}},
        {{9, 3, 7, 1}, 1, 2, 2, {9, 3, 7, 1}},        // first = last
        {{9, 3, 7, 1}, 1, 3, 1, {9, 3, 7, 1}},        // first > last
        {{9, 3, 7, 1, 0}, 1, 1, 3, {9, 1, 3, 7, 0}},  // a sub-range only
        {{4}, 1, 0, 0, {4}},
        {{1, 2, 3, 4, 5, 6, 7}, 0, 0, 6, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& k : cases) {
        std::vector<float> a = k.in;
        QuickSortByKey(a, k.ascending, k.first, k.last, KeyOf);
        EXPECT_EQ(a, k.expected);
    }
}

TEST(QuickSortByKey, HundredThousandRandomKeysMatchReferenceOrder) {
    std::mt19937 rng(7);
    // Whole-number keys: distinct ones differ far beyond the tolerance, so
    // the reference order is exact; many repeat.
    std::uniform_int_distribution<int> dist(-30000, 30000);
    std::vector<float> keys(100000);
    for (float& k : keys)
        k = float(dist(rng));
    for (int ascending : {1, 0}) {
        std::vector<float> a = keys;
        QuickSortByKey(a, ascending, 0, int(a.size()) - 1, KeyOf);
        std::vector<float> ref = keys;
        if (ascending)
            std::sort(ref.begin(), ref.end());
        else
            std::sort(ref.begin(), ref.end(), [](float x, float y) { return x > y; });
        EXPECT_EQ(a, ref);
    }
    // Sorting pointers by the key they point at, as the renderer sorts its lists.
    std::vector<float> depth = {0.5f, -1.0f, 0.25f};
    TGLPtrArray<float> list;
    for (float& d : depth)
        list.Add(&d);
    QuickSortByKey(list, 1, 0, 2, [](const TGLPtrArray<float>& l, int i) { return *l.GetAt(i); });
    EXPECT_EQ(*list.GetAt(0), -1.0f);
    EXPECT_EQ(*list.GetAt(2), 0.5f);
}
