// The device with both real engines on an off-screen context: switching
// OpenGL -> software -> OpenGL keeps every font record, the OpenGL engine
// makes its character lists again, and the scene's display lists follow
// the engine.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <vector>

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

// The off-screen host's read-back: bottom-up BGR rows padded to 4 bytes,
// and an error an earlier GL call left does not make a good read fail.
TEST(GLDevice, ReadBackIgnoresAnEarlierError) {
    COSMesaHost host;
    ASSERT_EQ(host.Create(8, 4), 1);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(0x7FFF);  // no such capability: GL_INVALID_ENUM stays pending
    std::vector<uint8_t> bgr;
    ASSERT_EQ(host.ReadPixels(0, 0, 3, 2, &bgr), 1);
    ASSERT_EQ(bgr.size(), 24u);  // 3 pixels of 3 bytes padded to 12, 2 rows
    for (size_t rowStart : {size_t{0}, size_t{12}}) {
        for (size_t i = 0; i < 9; i += 3) {
            EXPECT_EQ(bgr[rowStart + i], 0);
            EXPECT_EQ(bgr[rowStart + i + 1], 0);
            EXPECT_EQ(bgr[rowStart + i + 2], 255);
        }
        for (size_t pad = 9; pad < 12; ++pad)
            EXPECT_EQ(bgr[rowStart + pad], 0);
    }
    EXPECT_EQ(host.ReadPixels(0, 0, 0, 2, &bgr), 0);
}
