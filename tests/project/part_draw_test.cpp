// The drawing of a part into the view's buffers: placement of the part
// model by origin code and side, the process's form and tool path, the
// model buffers kept between draws, and the cylindrical path shown in
// space.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <memory>

#include "geometry/GeoPolyMesh.h"
#include "geometry/GeoPolyline.h"
#include "view/3DViewMgr.h"
#include "view/GLViewIndexArray.h"
#include "view/GLViewVertexArray.h"
#include "project/CutProcArray.h"
#include "project/DivPart.h"
#include "project/FinishProc.h"
#include "project/Model.h"
#include "project/ModelTestSupport.h"
#include "project/PartDrawing.h"
#include "project/SurfProc.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/IGLViewVertexBuffer.h"

namespace part_draw_test {

namespace {

const CVector kLo(0.0, 0.0, 0.0);
const CVector kHi(100.0, 50.0, 20.0);

CVector Apply(const tagTMATRIX& m, const CVector& p) {
    tagTVECTOR<float> v(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    m.TransformPoint(v, v);
    return CVector(v.x, v.y, v.z);
}

// The box of the eight corners of lo..hi mapped by m.
TBox<double> MappedBox(const tagTMATRIX& m, const CVector& lo, const CVector& hi) {
    TBox<double> out;
    out.min = CVector(1e30, 1e30, 1e30);
    out.max = CVector(-1e30, -1e30, -1e30);
    for (int i = 0; i < 8; ++i) {
        const CVector c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const CVector p = Apply(m, c);
        out.min = CVector(std::min(out.min.x, p.x), std::min(out.min.y, p.y), std::min(out.min.z, p.z));
        out.max = CVector(std::max(out.max.x, p.x), std::max(out.max.y, p.y), std::max(out.max.z, p.z));
    }
    out.valid = 1;
    return out;
}

::testing::AssertionResult BoxNearF(const TBox<double>& a, const TBox<double>& e) {
    const double tol = 1e-3;  // float matrices
    const double d[6] = {a.min.x - e.min.x, a.min.y - e.min.y, a.min.z - e.min.z,
                         a.max.x - e.max.x, a.max.y - e.max.y, a.max.z - e.max.z};
    for (double v : d)
        if (std::fabs(v) > tol)
            return ::testing::AssertionFailure()
                   << "(" << a.min.x << "," << a.min.y << "," << a.min.z << ")-(" << a.max.x << "," << a.max.y
                   << "," << a.max.z << ")";
    return ::testing::AssertionSuccess();
}

// The side-1 geometry of the 100 x 50 x 20 box as the part draws it: the
// origin point of the code at zero.
TBox<double> SideOneBox(int origin) {
    const CVector lo[10] = {{0, 0, -20}, {-100, 0, -20}, {-100, -50, -20}, {0, -50, -20}, {-50, -25, -20},
                            {0, 0, 0},   {-100, 0, 0},   {-100, -50, 0},   {0, -50, 0},   {-50, -25, 0}};
    return MakeBox(lo[origin], lo[origin] + CVector(100, 50, 20));
}

TEST(PartDraw, PlacementTurnsTheSideUpAroundTheOrigin) {
    // Where the box lands, worked out by hand: the side looked at faces +Z
    // and the origin point of the code stays at zero (front and back: the
    // model lies on its side, Y and Z extents trade places).
    struct Case {
        int origin, side;
        CVector lo, hi;
    } cases[] = {
        {0, 1, {0, 0, -20}, {100, 50, 0}},
        {4, 1, {-50, -25, -20}, {50, 25, 0}},
        {9, 7, {-50, -25, 0}, {50, 25, 20}},
        {0, 2, {0, 0, -20}, {100, 50, 0}},
        {7, 2, {-100, -50, 0}, {0, 0, 20}},
        {0, 3, {0, 0, -50}, {100, 20, 0}},
        {2, 3, {-100, -20, -50}, {0, 0, 0}},
        {0, 4, {0, 0, -50}, {100, 20, 0}},
        {4, 4, {-50, -10, -50}, {50, 10, 0}},
        {5, 3, {0, 0, 0}, {100, 20, 50}},
        {9, 4, {-50, -10, 0}, {50, 10, 50}},
        // Left and right: only the model's centre comes to the origin.
        {0, 5, {-50, -25, -10}, {50, 25, 10}},
        {6, 6, {-50, -25, -10}, {50, 25, 10}},
    };
    const CVector size(100, 50, 20);
    for (const Case& c : cases) {
        const TBox<double> side1 = SideOneBox(c.origin);
        const tagTMATRIX m = PartPlacement(size, c.origin, c.side, 0, 0.0);
        EXPECT_TRUE(BoxNearF(MappedBox(m, side1.min, side1.max), MakeBox(c.lo, c.hi)))
            << "origin " << c.origin << ", side " << c.side;
    }
    // An unknown origin code neither moves nor turns the top.
    const tagTMATRIX none = PartPlacement(size, 12, 1, 0, 0.0);
    EXPECT_TRUE(BoxNearF(MappedBox(none, kLo, kHi), MakeBox(kLo, kHi)));
    // Rotary work turns by the index angle about the axis only.
    const tagTMATRIX turned = PartPlacement(size, 2, 3, 1, 90.0);
    const CVector p = Apply(turned, CVector(7, 0, 10));
    EXPECT_NEAR(p.x, 7.0, 1e-5);
    EXPECT_NEAR(p.y, -10.0, 1e-4);
    EXPECT_NEAR(p.z, 0.0, 1e-4);
}

struct DrawWorld {
    ModelWorld world;
    CModel* model = nullptr;
    CDivPart* part = nullptr;
    CGLViewVertexBufferCtrl scene;

    DrawWorld() {
        model = &world.ImportBox(kLo, kHi);
        part = model->GetCurrentPart();
    }
    // A selected process on side with one polyline of path.
    CCutProc* AddProcess(std::unique_ptr<CCutProc> proc, int side, std::initializer_list<CVector> points) {
        proc->m_cutSide = side;
        proc->m_toolPath = std::make_unique<CGeometry>();
        auto line = std::make_unique<CGeoPolyline>();
        for (const CVector& p : points)
            line->points.Add(p);
        line->UpdateBox();
        proc->m_toolPath->Add(line.release());
        CCutProc* raw = proc.get();
        part->GetProcesses()->Add(proc.release());
        part->m_currentProcess = part->GetProcesses()->GetSize() - 1;
        return raw;
    }
    TBox<double> SceneBox(int from, int to) {
        scene.ApplyMatrices();
        TBox<double> out;
        out.valid = 0;
        tagTVECTOR<float> lo, hi;
        for (int i = from; i < to; ++i) {
            IGLViewVertexBuffer* b = scene.GetBuffers()[i];
            tagTVECTOR<float> bl, bh;
            if (!b->GetBounds(bl, bh, 1))
                continue;
            if (!out.valid) {
                lo = bl;
                hi = bh;
                out.valid = 1;
            }
            lo = tagTVECTOR<float>(std::min(lo.x, bl.x), std::min(lo.y, bl.y), std::min(lo.z, bl.z));
            hi = tagTVECTOR<float>(std::max(hi.x, bh.x), std::max(hi.y, bh.y), std::max(hi.z, bh.z));
        }
        out.min = CVector(lo.x, lo.y, lo.z);
        out.max = CVector(hi.x, hi.y, hi.z);
        return out;
    }
};

TEST(PartDraw, WithoutProcessOnlyTheModelIsShownPlacedForTheSide) {
    DrawWorld w;
    w.part->m_originCode = 0;
    w.part->m_currentSide = 3;
    w.part->m_modelColor1 = 0xFF0000;
    w.model->Draw(&w.scene, 1);
    ASSERT_GT(w.part->m_modelBufferCount, 0);
    EXPECT_EQ(w.scene.GetCount(), w.part->m_modelBufferCount);
    EXPECT_TRUE(
        BoxNearF(w.SceneBox(0, w.scene.GetCount()), MakeBox(CVector(0, 0, -50), CVector(100, 20, 0))));
    // The model takes the part's colours.
    tagGLVIEW_MATERIAL material;
    w.scene.GetBuffers()[0]->GetMaterial(material);
    EXPECT_NEAR(material.color[2], 1.0f, 1e-6);  // blue
}

// What the model buffers hold, position bits and vertex numbers of each
// primitive, to compare two scenes exactly.
::testing::AssertionResult SameBuffers(CGLViewVertexBufferCtrl& a, CGLViewVertexBufferCtrl& b, int count) {
    for (int i = 0; i < count; ++i) {
        IGLViewVertexBuffer* x = a.GetBuffers()[i];
        IGLViewVertexBuffer* y = b.GetBuffers()[i];
        int nx = 0, ny = 0;
        const float* px = x->GetVertexArray()->GetPositions(&nx);
        const float* py = y->GetVertexArray()->GetPositions(&ny);
        if (nx != ny || (nx > 0 && std::memcmp(px, py, sizeof(float) * 3 * static_cast<size_t>(nx)) != 0))
            return ::testing::AssertionFailure() << "positions of buffer " << i;
        CGLViewIndexArray* ix = x->GetIndexArray();
        CGLViewIndexArray* iy = y->GetIndexArray();
        if (ix->GetCount() != iy->GetCount())
            return ::testing::AssertionFailure() << "primitive count of buffer " << i;
        CGLViewVertex* bx = x->GetVertexArray()->GetAt(0);
        CGLViewVertex* by = y->GetVertexArray()->GetAt(0);
        for (int k = 0; k < ix->GetCount(); ++k) {
            const CGLViewIndex* fx = ix->GetAt(k);
            const CGLViewIndex* fy = iy->GetAt(k);
            if (fx->GetCount() != fy->GetCount())
                return ::testing::AssertionFailure() << "primitive " << k << " of buffer " << i;
            for (int v = 0; v < fx->GetCount(); ++v)
                if (fx->GetAt(v) - bx != fy->GetAt(v) - by)
                    return ::testing::AssertionFailure() << "primitive " << k << " of buffer " << i;
        }
        tagGLVIEW_MATERIAL mx, my;
        x->GetMaterial(mx);
        y->GetMaterial(my);
        if (std::memcmp(mx.color, my.color, sizeof mx.color) != 0 ||
            std::memcmp(mx.diffuse, my.diffuse, sizeof mx.diffuse) != 0)
            return ::testing::AssertionFailure() << "material of buffer " << i;
    }
    return ::testing::AssertionSuccess();
}

TEST(PartDraw, TheDrawnModelIsTheSideGeometryBitForBit) {
    // Two triangles on their own copies of the shared edge's corners: the
    // drawn mesh is the merged one, placed for each origin code.
    for (int origin : {0, 4, 7, 9}) {
        DrawWorld w;
        CGeometry* model = w.part->GetPartModelGeometry();
        model->Reset();
        auto mesh = std::make_unique<CGeoPolyMesh>();
        const CVector corners[6] = {{0.1, 0.2, -3.3}, {40.7, 0.3, 1.9}, {40.1, 25.9, 7.7},
                                    {0.1, 0.2, -3.3}, {40.1, 25.9, 7.7}, {-0.3, 26.1, 2.2}};
        for (const CVector& c : corners)
            mesh->vertices.Add(c);
        mesh->faces.AddFace(CGeoIndexFace(3, 0, 1, 2, 0));
        mesh->faces.AddFace(CGeoIndexFace(3, 3, 4, 5, 0));
        mesh->UpdateBox();
        model->Add(mesh.release());
        model->UpdateBox();
        w.part->m_originCode = origin;
        w.part->m_modelColor1 = 0x123456;
        w.part->m_modelColor2 = 0x654321;
        w.model->Draw(&w.scene, 1);

        CGeometry expected;
        ASSERT_TRUE(w.part->GetSideGeometry(1, expected));
        expected.colour1 = 0x123456;
        expected.colour2 = 0x654321;
        expected.SyncAttributes();
        CGLViewVertexBufferCtrl reference;
        C3DViewMgr().AddGeometry(&expected, &reference);
        ASSERT_EQ(w.part->m_modelBufferCount, reference.GetCount());
        ASSERT_EQ(reference.GetCount(), 1);
        int vertices = 0;
        reference.GetBuffers()[0]->GetVertexArray()->GetPositions(&vertices);
        EXPECT_EQ(vertices, 4) << "origin " << origin;
        EXPECT_TRUE(SameBuffers(w.scene, reference, reference.GetCount())) << "origin " << origin;
        // The part's own model is left as it was.
        EXPECT_EQ(model->GetAt(0)->GetApproximation(), nullptr);
    }
}

TEST(PartDraw, ADrawWithoutRebuildKeepsTheModelAndRenewsFormAndPath) {
    DrawWorld w;
    CCutProc* proc = w.AddProcess(std::make_unique<CFinishProc>("finish"), 1,
                                  {CVector(0, 0, 5), CVector(100, 0, 5), CVector(100, 50, 5)});
    proc->m_pathColor = 0x0000FF;
    w.part->Draw(&w.scene, 1);
    const int models = w.part->m_modelBufferCount;
    const int all = w.scene.GetCount();
    ASSERT_GT(all, models + 1);  // form and path after the model
    std::vector<IGLViewVertexBuffer*> kept(w.scene.GetBuffers(), w.scene.GetBuffers() + models);
    // The path keeps its colour for good.
    EXPECT_EQ(proc->GetToolPath()->colour1, 0x0000FFu);
    EXPECT_EQ(proc->GetToolPath()->GetAt(0)->colour1, 0x0000FFu);
    tagGLVIEW_MATERIAL last;
    w.scene.GetBuffers()[all - 1]->GetMaterial(last);
    EXPECT_NEAR(last.color[0], 1.0f, 1e-6);

    // Seen from the back now: the model is placed again, not made again.
    w.part->m_currentProcess = -1;
    w.part->m_currentSide = 4;
    w.part->Draw(&w.scene, 0);
    ASSERT_EQ(w.scene.GetCount(), models);
    for (int i = 0; i < models; ++i)
        EXPECT_EQ(w.scene.GetBuffers()[i], kept[static_cast<size_t>(i)]);
    EXPECT_TRUE(BoxNearF(w.SceneBox(0, models), MakeBox(CVector(0, 0, -50), CVector(100, 20, 0))));
    w.part->m_currentProcess = 0;
    w.part->Draw(&w.scene, 0);
    EXPECT_EQ(w.scene.GetCount(), all);
}

TEST(PartDraw, ASurfacingPathIsRaisedByTheAreaHeightWhenTheAreaIsSet) {
    for (int areaSet : {0, 1}) {
        DrawWorld w;
        CCutProc* proc =
            w.AddProcess(std::make_unique<CSurfProc>("surface"), 1, {CVector(0, 0, -2), CVector(100, 0, -2)});
        proc->m_corner1 = CVector(0, 0, -4);
        proc->m_corner2 = CVector(100, 50, 3);
        proc->m_areaSet = areaSet;
        w.part->Draw(&w.scene, 1);
        const TBox<double> path = w.SceneBox(w.scene.GetCount() - 1, w.scene.GetCount());
        EXPECT_NEAR(path.max.z, areaSet ? 5.0 : -2.0, 1e-5);
        // The process's own path stays where it was computed.
        EXPECT_NEAR(dynamic_cast<CGeoPolyline*>(proc->GetToolPath()->GetAt(0))->points[0].z, -2.0, 0.0);
    }
}

TEST(PartDraw, CylindricalPathPointsLieOnTheirRadius) {
    // (x, angle, radius) -> (x, r sin a, r cos a).
    struct Case {
        CVector in, out;
    } cases[] = {
        {{5, 0, 10}, {5, 0, 10}},
        {{5, 90, 10}, {5, 10, 0}},
        {{-3, 180, 4}, {-3, 0, -4}},
        {{0, 270, 2}, {0, -2, 0}},
    };
    for (const Case& c : cases) {
        const CVector p = CylindricalToSpace(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-6);
        EXPECT_NEAR(p.y, c.out.y, 1e-6);
        EXPECT_NEAR(p.z, c.out.z, 1e-6);
    }
}

TEST(PartDraw, CylindricalSurfacingSegmentsAreSubdividedByMeanRadius) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        CVector p, q;
        int surfacing;
        int points;
    } cases[] = {
        // 3 mm over radius 10 at 33.3 points per unit of arc: 10 steps.
        {"subdivided", {0, 0, 10}, {3, 0, 10}, 1, 11},     {"coincident", {1, 30, 10}, {1, 30, 10}, 1, 1},
        {"zero radius", {0, 0, 5}, {3, 0, -5}, 1, 1},      {"infinite radius", {0, 0, inf}, {3, 0, 10}, 1, 1},
        {"too many points", {0, 0, 1}, {1e6, 0, 1}, 1, 1}, {"not surfacing", {0, 0, 10}, {3, 0, 10}, 0, 2},
    };
    for (const Case& c : cases) {
        CGeoPolyline path, out;
        path.points.Add(c.p);
        path.points.Add(c.q);
        AddCylindricalPoints(path, c.surfacing, out);
        ASSERT_EQ(out.GetCount(), c.points) << c.name;
        if (c.points > 0 && std::isfinite(c.p.z)) {
            const CVector first = CylindricalToSpace(c.p);
            EXPECT_NEAR(out.points[0].x, first.x, 1e-9) << c.name;
            EXPECT_NEAR(out.points[0].z, first.z, 1e-9) << c.name;
        }
    }
    // Each segment adds its own ends: the inner point twice.
    CGeoPolyline path, out;
    path.points.Add(CVector(0, 0, 10));
    path.points.Add(CVector(0.3, 0, 10));
    path.points.Add(CVector(0.6, 0, 10));
    AddCylindricalPoints(path, 1, out);
    ASSERT_EQ(out.GetCount(), 4);
    EXPECT_NEAR(out.points[1].x, 0.3, 1e-12);
    EXPECT_NEAR(out.points[2].x, 0.3, 1e-12);
    // The subdivided points follow the arc: every one at radius 10.
    CGeoPolyline arc, shown;
    arc.points.Add(CVector(0, 0, 10));
    arc.points.Add(CVector(0, 90, 10));
    AddCylindricalPoints(arc, 1, shown);
    ASSERT_GT(shown.GetCount(), 100);
    for (int i = 0; i < shown.GetCount(); ++i)
        EXPECT_NEAR(std::hypot(shown.points[i].y, shown.points[i].z), 10.0, 1e-9);
}

TEST(PartDraw, RotaryCylindricalProcessShowsItsPathAroundTheAxis) {
    DrawWorld w;
    w.world.AddRotary(20.0, 1);
    w.model->SetRotaryMode(1);
    CCutProc* proc =
        w.AddProcess(std::make_unique<CSurfProc>("cyl"), 1, {CVector(0, 0, 12), CVector(0, 180, 12)});
    proc->m_cylindrical = 1;
    // Without a path first: the buffers after those are the path's.
    std::unique_ptr<CGeometry> path0 = std::move(proc->m_toolPath);
    proc->m_toolPath = std::make_unique<CGeometry>();
    w.model->Draw(&w.scene, 1);
    const int before = w.scene.GetCount();
    proc->m_toolPath = std::move(path0);
    w.model->Draw(&w.scene, 0);
    EXPECT_EQ(w.part->m_rotaryMode, 1);
    ASSERT_GT(w.scene.GetCount(), before);
    const TBox<double> path = w.SceneBox(before, w.scene.GetCount());
    // Half a turn at radius 12: from +Z over +Y down to -Z.
    EXPECT_NEAR(path.max.z, 12.0, 1e-4);
    EXPECT_NEAR(path.min.z, -12.0, 1e-4);
    EXPECT_NEAR(path.max.y, 12.0, 1e-3);
}

}  // namespace

}  // namespace part_draw_test
