#pragma once
// An OpenGL engine on an off-screen context of 100 x 100 pixels with one
// screen whose orthographic camera looks down -Z at the square -1..1: world
// x and y map onto the pane as pixel 50 + 50 x (column) and 50 - 50 y (row).

#include <gtest/gtest.h>

#include "view/3DGLView.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/gl/GLViewOpenGLDrawEngine.h"
#include "view/gl/osmesa/OSMesaHost.h"

constexpr int kGLSize = 100;
constexpr COLORREF kGLBackground = 0x202020;

inline tagGLVIEW_CAMERA UnitSquareCamera(const RECT& pane) {
    tagGLVIEW_CAMERA c;
    c.eye = tagTVECTOR<float>(0, 0, 10);
    c.up = tagTVECTOR<float>(0, 1, 0);
    c.zNear = 1;
    c.zFar = 20;
    c.rect = pane;
    c.projection = 0;
    c.aspect = 1;
    c.left = c.bottom = -1;
    c.right = c.top = 1;
    return c;
}

// A view with a flat dark background.
class CFlatView : public C3DGLView {
public:
    void GetBackgroundColors(COLORREF* top, COLORREF* bottom) override { *top = *bottom = kGLBackground; }
};

struct GLScene {
    CFlatView view;
    COSMesaHost host;
    CGLViewVertexBufferCtrl scene;  // outlives the engine, which resets its list ids
    CGLViewOpenGLDrawEngine engine;
    CGLViewScreenCtrl screens;

    GLScene() {
        EXPECT_EQ(host.Create(kGLSize, kGLSize), 1);
        engine.Attach(&host);
        const RECT client{0, 0, kGLSize - 1, kGLSize - 1};
        engine.SetViewportRect(&client);
        screens.Init(&host, GLVIEW_ENGINE_OPENGL, &engine);
        screens.Layout(&client, tagTVECTOR<float>(-1, -1, -1), tagTVECTOR<float>(1, 1, 1));
        const tagGLVIEW_CAMERA camera = UnitSquareCamera(client);
        Screen()->SetCamera(&camera, 0, 0, 0);
        tagGLVIEW_SCREEN_DECOR none;
        none.triadMode = 0;
        Screen()->SetDecoration(&none);
    }
    IGLViewScreen* Screen() { return screens.GetScreen(0); }

    // A buffer of the type with the vertices (x, y, z per vertex), one
    // primitive per polygon of `corners` vertices (0: the default
    // primitives), coloured.
    IGLViewVertexBuffer* Add(int type, const std::vector<float>& xyz, int corners, COLORREF color) {
        const int n = static_cast<int>(xyz.size() / 3);
        const int prims = corners > 0 ? n / corners : 0;
        IGLViewVertexBuffer* b = scene.CreateBuffer(type, n, prims);
        for (int i = 0; i < n; ++i)
            b->SetVertex(i, xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2], 0);
        for (int p = 0; p < prims; ++p) {
            std::vector<int> idx;
            for (int k = 0; k < corners; ++k)
                idx.push_back(p * corners + k);
            b->SetPrimitive(p, idx.data(), corners, 1, 0);
        }
        b->SetColor(color, 1.0f);
        scene.AddBuffer(b, nullptr);
        return b;
    }

    int Present(const tagGLVIEW_LIGHT_INFO* lights = nullptr) {
        engine.CompileBuffers(&scene);
        return engine.Present(&host, &view, &scene, &screens, lights, nullptr);
    }

    int Count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < kGLSize; ++y)
            for (int x = 0; x < kGLSize; ++x)
                n += host.GetPixel(x, y) == c;
        return n;
    }
    COLORREF At(int x, int y) const { return host.GetPixel(x, y); }
};
