// The device with both real engines on an off-screen context: switching
// OpenGL -> software -> OpenGL keeps every font record, the OpenGL engine
// makes its character lists again, and the scene's display lists follow
// the engine.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "view/GLViewDevice.h"
#include "view/GLViewScreen.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/gl/GLViewEngines.h"
#include "view/gl/osmesa/OSMesaHost.h"

TEST(GLDevice, EngineSwitchRemakesFontsAndLists) {
    COSMesaHost host;
    ASSERT_EQ(host.Create(64, 64), 1);
    CGLViewMultiDevice device(CreateStandardDrawEngine);
    ASSERT_EQ(device.Init(nullptr, &host), 1);
    ASSERT_EQ(device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, &host), 1);
    IGLViewVertexBufferCtrl* scene = device.GetVertexBufferCtrl();
    IGLViewVertexBuffer* strip = scene->CreateBuffer(GLVIEW_TYPE_POLYLINES, 2, 0);
    strip->SetVertex(1, 1, 1, 1, 0);
    scene->AddBuffer(strip, nullptr);
    device.CompileBuffers();
    const RECT client{0, 0, 63, 63};
    ASSERT_EQ(device.Resize(&client), 1);
    tagGLVIEW_FONT_DESC big;
    big.pointSize = 180;
    tagGLVIEW_FONT_INFO* a = device.CreateFont(nullptr);
    tagGLVIEW_FONT_INFO* b = device.CreateFont(&big);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->listBase, GLVIEW_NO_FONT_LISTS);
    ASSERT_TRUE(glIsList(static_cast<GLuint>(b->listBase)));
    ASSERT_NE(strip->GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);

    ASSERT_EQ(device.SelectDrawEngine(GLVIEW_ENGINE_SOFT, &host), 1);
    host.MakeCurrent();
    EXPECT_EQ(device.GetDrawEngineType(), GLVIEW_ENGINE_SOFT);
    EXPECT_EQ(strip->GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);  // the OpenGL engine took its lists along
    ASSERT_EQ(device.GetFontCount(), 2);
    EXPECT_EQ(device.GetFont(0), a);
    EXPECT_EQ(device.GetFont(1), b);
    EXPECT_NE(a->handle, nullptr);  // the software engine's glyphs
    EXPECT_EQ(a->listBase, GLVIEW_NO_FONT_LISTS);
    EXPECT_EQ(b->desc.pointSize, 180);

    ASSERT_EQ(device.SelectDrawEngine(GLVIEW_ENGINE_OPENGL, &host), 1);
    EXPECT_NE(strip->GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);
    for (tagGLVIEW_FONT_INFO* f : {a, b}) {
        EXPECT_NE(f->listBase, GLVIEW_NO_FONT_LISTS);
        EXPECT_TRUE(glIsList(static_cast<GLuint>(f->listBase + 'Z')));
    }
    EXPECT_EQ(b->desc.pointSize, 180);
    EXPECT_EQ(device.GetViewportRect()->right, 63);
}
