// The device over engines that record what they are asked: the box and the
// default lights it lays out with, engine switches (fonts kept and made
// again, a failed switch keeping the old engine), the buffer under a
// point, and a buffer added after a fit of one pane projected into all.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FakeDrawEngine.h"
#include "view/3DTransform.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

using V3 = tagTVECTOR<float>;

// An engine that says which type it was made for.
class CTypedEngine : public CNullDrawEngine {
public:
    explicit CTypedEngine(int t) : type(t) {}
    void Attach(IGLViewHost* host) override { target = host; }
    int type;
    IGLViewHost* target = nullptr;
};

// Makes engines of the types allowed; counts what it made.
struct EngineFactory {
    bool soft = true;
    bool gl = true;
    int made = 0;
    GLViewEngineFactory Make() {
        return [this](int type) -> std::unique_ptr<IGLViewDrawEngine> {
            if ((type == GLVIEW_ENGINE_SOFT && !soft) || (type == GLVIEW_ENGINE_OPENGL && !gl))
                return nullptr;
            ++made;
            return std::make_unique<CTypedEngine>(type);
        };
    }
};

int TypeOf(CGLViewBaseDevice& d) {
    return static_cast<CTypedEngine*>(d.GetDrawEngine())->type;
}

struct Device {
    EngineFactory factory;
    CFakeViewHost host;
    CGLViewDevice device;
    const RECT client{0, 0, 100, 100};
    Device() {
        device.SetEngineFactory(factory.Make());
        EXPECT_EQ(device.Init(nullptr, &host), 1);
    }
    IGLViewVertexBufferCtrl* Scene() { return device.GetVertexBufferCtrl(); }
    void AddPoints(const std::vector<V3>& points, int type = GLVIEW_TYPE_POINTS) {
        IGLViewVertexBuffer* b = Scene()->CreateBuffer(type, static_cast<int>(points.size()), 0);
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
            b->SetVertex(i, points[i].x, points[i].y, points[i].z, 0);
        Scene()->AddBuffer(b, nullptr);
    }
};

// The lights the device must make for a box, from the box alone.
void ExpectDefaultLights(const tagGLVIEW_LIGHT_INFO* lights, const V3& min, const V3& max) {
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->lights.size(), 2u);
    const double dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cx = (min.x + max.x) / 2, cy = (min.y + max.y) / 2, cz = (min.z + max.z) / 2;
    const double s = 1.0 / std::sqrt(6.0);
    const double position[2][3] = {{cx - l, cy - l, cz + 2 * l}, {cx + l, cy + l, cz - 2 * l}};
    const double direction[2][3] = {{s, s, -2 * s}, {-s, -s, 2 * s}};
    for (int i = 0; i < 2; ++i) {
        const tagGLVIEW_LIGHT& light = lights->lights[static_cast<size_t>(i)];
        EXPECT_EQ(light.enabled, 1);
        EXPECT_EQ(light.kind, 2);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(light.diffuse[k], 1.0f);
            EXPECT_FLOAT_EQ(light.specular[k], 1.0f);
            EXPECT_FLOAT_EQ(light.ambient[k], k < 3 ? 0.1f : 1.0f);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(light.position[k], position[i][k], 1e-3 * l) << i << " " << k;
            EXPECT_NEAR(light.direction[k], direction[i][k], 1e-6) << i << " " << k;
        }
    }
}

}  // namespace

TEST(ViewDevice, LaysOutAndLightsTheSceneBox) {
    struct Case {
        const char* what;
        std::vector<V3> points;
        V3 min, max;
    };
    const Case cases[] = {
        {"empty scene", {}, V3(-500, -500, -500), V3(500, 500, 500)},
        {"flat model at z 7", {V3(0, 0, 7), V3(10, 20, 7)}, V3(0, 0, -493), V3(10, 20, 507)},
        {"a solid box", {V3(-1, -2, -3), V3(4, 5, 6)}, V3(-1, -2, -3), V3(4, 5, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device d;
        EXPECT_EQ(d.device.GetLighting(), nullptr);  // until the first resize
        if (!c.points.empty())
            d.AddPoints(c.points);
        ASSERT_EQ(d.device.Resize(&d.client), 1);
        ExpectDefaultLights(d.device.GetLighting(), c.min, c.max);
        EXPECT_EQ(d.device.GetViewportRect()->right, 100);
    }
}

TEST(ViewDevice, EngineSwitchKeepsAndRemakesEveryFontRecord) {
    Device d;
    d.device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, &d.host);
    tagGLVIEW_FONT_DESC bold;
    bold.bold = 1;
    bold.pointSize = 140;
    tagGLVIEW_FONT_INFO* a = d.device.CreateFont(nullptr);
    tagGLVIEW_FONT_INFO* b = d.device.CreateFont(&bold);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const RECT viewport{0, 0, 63, 47};
    d.device.SetViewportRect(&viewport);
    for (int type : {GLVIEW_ENGINE_SOFT, GLVIEW_ENGINE_OPENGL}) {
        ASSERT_EQ(d.device.SelectDrawEngine(type, &d.host), 1);
        EXPECT_EQ(d.device.GetDrawEngineType(), type);
        EXPECT_EQ(TypeOf(d.device), type);
        ASSERT_EQ(d.device.GetFontCount(), 2);
        EXPECT_EQ(d.device.GetFont(0), a);
        EXPECT_EQ(d.device.GetFont(1), b);
        // Made again by the new engine from their own descriptions.
        EXPECT_EQ(a->handle, d.device.GetDrawEngine());
        EXPECT_EQ(b->handle, d.device.GetDrawEngine());
        EXPECT_STREQ(a->desc.face, "System");
        EXPECT_EQ(a->desc.pointSize, 100);
        EXPECT_EQ(b->desc.bold, 1);
        EXPECT_EQ(b->desc.pointSize, 140);
        // The new engine takes over the viewport.
        EXPECT_EQ(d.device.GetViewportRect()->right, 63);
        EXPECT_EQ(d.device.GetViewportRect()->bottom, 47);
    }
    d.device.DeleteFont(a);
    EXPECT_EQ(d.device.GetFontCount(), 1);
    d.device.DeleteFont(nullptr);
    EXPECT_EQ(d.device.GetFontCount(), 0);
}

TEST(ViewDevice, FailedEngineSwitchKeepsTheOldEngine) {
    // The new engine is made before the old one goes: without one the
    // device keeps drawing with the old engine and its type.
    Device d;
    IGLViewDrawEngine* before = d.device.GetDrawEngine();
    tagGLVIEW_FONT_INFO* font = d.device.CreateFont(nullptr);
    ASSERT_NE(font, nullptr);
    d.factory.gl = false;
    EXPECT_EQ(d.device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, &d.host), 0);
    EXPECT_EQ(d.device.GetDrawEngine(), before);
    EXPECT_EQ(d.device.GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
    EXPECT_EQ(font->handle, before);
    // Types beyond the two engines are taken as the nearer one.
    d.factory.gl = true;
    EXPECT_EQ(d.device.SelectDrawEngine(7, &d.host), 1);
    EXPECT_EQ(d.device.GetDrawEngineType(), GLVIEW_ENGINE_OPENGL);
    EXPECT_EQ(d.device.SelectDrawEngine(-3, &d.host), 1);
    EXPECT_EQ(d.device.GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
}

TEST(ViewDevice, InitWithoutAnEngineFails) {
    EngineFactory factory;
    factory.soft = false;
    CFakeViewHost host;
    CGLViewMultiDevice device(factory.Make());
    EXPECT_EQ(device.Init(nullptr, &host), 0);
    EXPECT_EQ(device.GetDrawEngine(), nullptr);
    EXPECT_EQ(device.CreateFont(nullptr), nullptr);
    ASSERT_NE(device.GetScreenCtrl(), nullptr);
    EXPECT_EQ(device.GetScreenCtrl()->GetScreenCount(), 4);
}

TEST(ViewDevice, BufferFromPointPrefersThePrimitiveOnATie) {
    Device d;
    ASSERT_EQ(d.device.Resize(&d.client), 1);
    // World x and y are pixels (column x, row 100 - y) in the 101-pixel pane.
    tagGLVIEW_CAMERA c;
    c.eye = V3(50, 50, 10);
    c.target = V3(50, 50, 0);
    c.up = V3(0, 1, 0);
    c.zNear = 1;
    c.zFar = 20;
    c.rect = d.client;
    c.aspect = 1;
    c.left = c.bottom = -50.5f;
    c.right = c.top = 50.5f;
    d.device.GetScreenCtrl()->GetScreen(0)->SetCamera(&c, 0, 0, 0);
    d.AddPoints({V3(50, 60, 0)});                                    // a vertex 5 pixels above the point
    d.AddPoints({V3(0, 50, 0), V3(100, 50, 0)}, GLVIEW_TYPE_LINES);  // a segment 5 pixels below it
    CDrawThreadCtrl ctrl;
    ASSERT_EQ(d.device.Draw(&ctrl), 1);  // projects the scene
    IGLViewVertexBuffer* points = d.Scene()->GetBuffers()[0];
    IGLViewVertexBuffer* lines = d.Scene()->GetBuffers()[1];
    struct Case {
        POINT p;
        IGLViewVertexBuffer* expected;
    };
    const Case cases[] = {
        {POINT{50, 45}, lines},   // 5 from each: the primitive wins
        {POINT{50, 44}, points},  // nearer the vertex
        {POINT{50, 47}, lines},   // nearer the segment
    };
    for (const Case& k : cases)
        EXPECT_EQ(d.device.BufferFromPoint(&k.p), k.expected) << k.p.y;
    // Selecting exclusively highlights the hit and clears the others.
    const POINT p{50, 44};
    EXPECT_EQ(d.device.SelectBufferAt(&p, 1, 1), points);
    EXPECT_TRUE(points->IsHighlighted());
    EXPECT_FALSE(lines->IsHighlighted());
}

// A buffer added after the last full frame shows in every pane of the next
// one, also when a fit of one pane (the document's default view) already
// applied the scene's matrices and projected that pane alone: each pane's
// pixel point of its vertex is where the pane's own transform puts it.
TEST(ViewDevice, ANewBufferIsProjectedIntoEveryPaneAfterAFitOfOne) {
    EngineFactory factory;
    CFakeViewHost host;
    CGLViewMultiDevice device(factory.Make());
    ASSERT_EQ(device.Init(nullptr, &host), 1);
    IGLViewVertexBufferCtrl* scene = device.GetVertexBufferCtrl();
    const auto add = [scene](const V3& p) {
        IGLViewVertexBuffer* b = scene->CreateBuffer(GLVIEW_TYPE_POINTS, 1, 0);
        b->SetVertex(0, p.x, p.y, p.z, 0);
        scene->AddBuffer(b, nullptr);
        return b;
    };
    add(V3(0, 0, 0));
    add(V3(40, 30, 10));
    const RECT client{0, 0, 400, 300};
    ASSERT_EQ(device.Resize(&client), 1);
    device.CompileBuffers();
    device.FitView(nullptr);
    CDrawThreadCtrl ctrl;
    ASSERT_EQ(device.Draw(&ctrl), 1);

    IGLViewVertexBuffer* added = add(V3(25, 10, 5));
    device.CompileBuffers();
    IGLViewScreenCtrl* screens = device.GetScreenCtrl();
    ASSERT_EQ(device.FitView(screens->GetScreen(0)), 1);
    ASSERT_EQ(device.Draw(&ctrl), 1);
    CGLViewVertex* vertex = added->GetVertexArray()->GetAt(0);
    for (int i = 0; i < screens->GetScreenCount(); ++i) {
        IGLViewScreen* pane = screens->GetScreen(i);
        ASSERT_TRUE(IsScreenDrawable(pane)) << i;
        V3 ndc;
        float w = 1.0f;
        pane->GetTransform()->WorldToNdc(V3(25, 10, 5), ndc, &w);
        POINT want{};
        pane->GetTransform()->NdcToScreen(ndc, want);
        const POINT got = *vertex->GetScreenPoint(pane->GetType());
        EXPECT_EQ(want.x, got.x) << "pane " << i;
        EXPECT_EQ(want.y, got.y) << "pane " << i;
    }
}
