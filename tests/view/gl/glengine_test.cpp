// The OpenGL engine on an off-screen context: lights, draw styles, the
// 2-D drawer's pens and text, per-pane viewports and scissor boxes, the GL
// objects it owns and the capture. Pixels are compared loosely (counts and
// extents), never exactly across Mesa versions.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "GLFixture.h"
#include "view/GLViewVertexArray.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;

// The square -0.6..0.6 as one quad, counter-clockwise seen from +Z.
const std::vector<float> kQuad = {-0.6f, -0.6f, 0, 0.6f, -0.6f, 0, 0.6f, 0.6f, 0, -0.6f, 0.6f, 0};

// Columns and rows of pixels that are not the background: [min, max].
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
};
Ink InkOf(const GLScene& s, COLORREF background = kGLBackground) {
    Ink ink;
    for (int y = 0; y < kGLSize; ++y)
        for (int x = 0; x < kGLSize; ++x)
            if (s.At(x, y) != background) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
    return ink;
}

tagGLVIEW_LIGHT WhiteLight(int enabled) {
    tagGLVIEW_LIGHT l;
    l.enabled = enabled;
    l.kind = 2;
    std::fill(l.diffuse, l.diffuse + 4, 1.0f);
    std::fill(l.specular, l.specular + 4, 1.0f);
    l.position[2] = 10;
    l.direction[2] = -1;
    return l;
}

// The ink of one text drawn in the built-in font over the flat background.
Ink TextInk(const tagGLVIEW_TEXT_STYLE& style, int x, int y, const char* text) {
    GLScene s;
    tagGLVIEW_FONT_INFO font;
    EXPECT_EQ(s.engine.CreateFont(&s.host, nullptr, &font), 1);
    s.engine.DrawBackground(s.engine.GetViewportRect(), kGLBackground, kGLBackground);
    {
        CGLViewOpenGLDrawEngine2D d(&s.engine);
        d.SelectFont(&font);
        d.SetTextStyle(&style, nullptr);
        d.DrawText(x, y, text);
    }
    glFinish();
    s.engine.DeleteFont(&font);
    return InkOf(s);
}

}  // namespace

TEST(GLEngine, DisabledLightIsSwitchedOff) {
    GLScene s;
    tagGLVIEW_LIGHT_INFO lights;
    lights.lights = {WhiteLight(1), WhiteLight(0)};
    glEnable(GL_LIGHT1);  // left on by an earlier frame
    ASSERT_EQ(s.Present(&lights), 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    float diffuse[4];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
}

TEST(GLEngine, DrawStylesOfAPolygonBuffer) {
    // Style 0 draws a polygon buffer's vertices as points from its array:
    // four dots of the point size, not the list's outline or faces.
    struct Case {
        int style;
        int minInk, maxInk;
    };
    const Case cases[] = {
        {GLVIEW_STYLE_POINTS, 4 * 4, 4 * 9},      // four dots of 3 x 3 (corners may lose a few pixels)
        {GLVIEW_STYLE_WIRE, 4 * 55, 4 * 65},      // the outline of a 60-pixel square
        {GLVIEW_STYLE_RENDER, 58 * 58, 62 * 62},  // the filled square
    };
    for (const Case& c : cases) {
        GLScene s;
        s.Add(GLVIEW_TYPE_POLYGONS, kQuad, 4, kRed);
        s.Screen()->SetDrawStyle(c.style);
        ASSERT_EQ(s.Present(), 1);
        const Ink ink = InkOf(s);
        EXPECT_GE(ink.count, c.minInk) << c.style;
        EXPECT_LE(ink.count, c.maxInk) << c.style;
        EXPECT_NEAR(ink.minX, 20, 2) << c.style;
        EXPECT_NEAR(ink.maxX, 80, 2) << c.style;
    }
}

TEST(GLEngine, ShapeBuffersAreLitWithFaceNormals) {
    // A built shape carries no normals; lit without them it would take the
    // last normal GL had and shade wrongly. Facing the light head-on its
    // face must be as bright as the same face of a polygon buffer.
    tagGLVIEW_LIGHT_INFO lights;
    lights.lights = {WhiteLight(1)};
    COLORREF shades[2];
    const int types[2] = {GLVIEW_TYPE_POLYGONS, GLVIEW_TYPE_SHAPE};
    for (int i = 0; i < 2; ++i) {
        GLScene s;
        s.Add(types[i], kQuad, 4, kRed);
        s.Screen()->SetDrawStyle(GLVIEW_STYLE_RENDER);
        glNormal3f(0, 0, -1);  // what a missing normal would draw with
        ASSERT_EQ(s.Present(&lights), 1);
        shades[i] = s.At(50, 50);
    }
    EXPECT_EQ(shades[0], shades[1]);
    EXPECT_NE(shades[1], 0u);
}

TEST(GLEngine2D, NewPenLeavesTheDefaultWhitePenCurrent) {
    GLScene s;
    s.engine.DrawBackground(s.engine.GetViewportRect(), kGLBackground, kGLBackground);
    {
        CGLViewOpenGLDrawEngine2D d(&s.engine);
        tagGLVIEW_PEN red, previous;
        ASSERT_EQ(d.CreatePen(1, kRed, &red), 1);
        d.DrawLineXY(10, 20, 90, 20);  // not selected yet: the white pen
        d.SelectPen(&red, &previous);
        d.DrawLineXY(10, 40, 90, 40);
        d.SelectPen(&previous, nullptr);
        d.DrawLineXY(10, 60, 90, 60);
    }
    glFinish();
    EXPECT_EQ(s.At(50, 20), kWhite);
    EXPECT_EQ(s.At(50, 40), kRed);
    EXPECT_EQ(s.At(50, 60), kWhite);
}

TEST(GLEngine2D, TextAlignment) {
    // Horizontal alignment by the alignment flags: left starts at x, right
    // ends just before x, centre straddles it.
    struct Case {
        int align;
        const char* what;
    };
    const Case cases[] = {{0, "left"}, {2, "right"}, {6, "centre"}};
    for (const Case& c : cases) {
        tagGLVIEW_TEXT_STYLE style;
        style.textColor = kWhite;
        style.align = c.align;
        const Ink ink = TextInk(style, 50, 40, "HHHH");  // 4 cells of 6, ink 5 wide each
        ASSERT_GT(ink.count, 0) << c.what;
        if (c.align == 0) {
            EXPECT_EQ(ink.minX, 50) << c.what;
            EXPECT_EQ(ink.maxX, 50 + 3 * 6 + 4) << c.what;
        } else if (c.align == 2) {
            EXPECT_EQ(ink.minX, 50 - 24) << c.what;
            EXPECT_EQ(ink.maxX, 50 - 2) << c.what;  // the last cell's blank column ends at x
        } else {
            EXPECT_EQ(ink.minX, 50 - 12) << c.what;
            EXPECT_EQ(ink.maxX, 50 + 10) << c.what;
        }
        // Top alignment: the cell's first row is y.
        EXPECT_EQ(ink.minY, 40) << c.what;
        EXPECT_EQ(ink.maxY, 46) << c.what;
    }
}

TEST(GLEngine2D, OpaqueTextBoxFollowsTheAlignment) {
    tagGLVIEW_TEXT_STYLE style;
    style.textColor = kWhite;
    style.backColor = kRed;
    style.backMode = 2;
    style.align = 2;
    const Ink ink = TextInk(style, 60, 30, "AB");
    EXPECT_EQ(ink.minX, 48);
    EXPECT_EQ(ink.maxX, 59);
    EXPECT_EQ(ink.minY, 30);
    EXPECT_EQ(ink.maxY, 38);  // the 9-row cell
    EXPECT_EQ(ink.count, 12 * 9);
}

namespace {

// Records the viewport and scissor box each pane is drawn with.
class CPaneRecordingEngine : public CGLViewOpenGLDrawEngine {
public:
    struct Pane {
        int viewport[4];
        int scissor[4];
        bool scissorOn;
    };
    std::vector<Pane> panes;

protected:
    void DrawScreen(IGLViewScreen* screen, IGLViewVertexBufferCtrl* scene, int lights) override {
        Pane p;
        glGetIntegerv(GL_VIEWPORT, p.viewport);
        glGetIntegerv(GL_SCISSOR_BOX, p.scissor);
        p.scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        panes.push_back(p);
        CGLViewOpenGLDrawEngine::DrawScreen(screen, scene, lights);
    }
};

}  // namespace

TEST(GLEngine, EachPaneGetsItsViewportAndScissorBox) {
    COSMesaHost host;
    ASSERT_EQ(host.Create(200, 100), 1);
    CPaneRecordingEngine engine;
    engine.Attach(&host);
    const RECT client{0, 0, 199, 99};
    engine.SetViewportRect(&client);
    CGLViewVertexBufferCtrl scene;
    CGLViewMultiScreenCtrl screens;
    screens.Init(&host, GLVIEW_ENGINE_OPENGL, &engine);
    screens.Layout(&client, tagTVECTOR<float>(-1, -1, -1), tagTVECTOR<float>(1, 1, 1));
    ASSERT_EQ(engine.Present(&host, nullptr, &scene, &screens, nullptr, nullptr), 1);
    ASSERT_EQ(engine.panes.size(), 4u);
    // Pane rectangles (top-down pixels): perspective 100,0-199,49, top
    // 0,0-99,49, front 0,50-99,99, side 100,50-199,99. GL counts rows
    // from the bottom.
    const int expected[4][4] = {{100, 50, 100, 50}, {0, 50, 100, 50}, {0, 0, 100, 50}, {100, 0, 100, 50}};
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(engine.panes[i].viewport[k], expected[i][k]) << i << " " << k;
            EXPECT_EQ(engine.panes[i].scissor[k], expected[i][k]) << i << " " << k;
        }
        EXPECT_TRUE(engine.panes[i].scissorOn) << i;
    }
    // After the frame the scissor test is off again.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST(GLEngine, OwnsItsListsAndReleasesThemWithItsContext) {
    COSMesaHost host;
    ASSERT_EQ(host.Create(32, 32), 1);
    CGLViewVertexBufferCtrl scene;
    const std::vector<float> line = {0, 0, 0, 1, 1, 0};
    IGLViewVertexBuffer* strip = scene.CreateBuffer(GLVIEW_TYPE_POLYLINES, 2, 0);
    strip->SetVertex(0, 0, 0, 0, 0);
    strip->SetVertex(1, 1, 1, 0, 0);
    scene.AddBuffer(strip, nullptr);
    IGLViewVertexBuffer* points = scene.CreateBuffer(GLVIEW_TYPE_POINTS, 1, 0);
    scene.AddBuffer(points, nullptr);
    tagGLVIEW_FONT_INFO font;
    int stripList = 0, fontBase = 0;
    {
        CGLViewOpenGLDrawEngine engine;
        engine.Attach(&host);
        engine.CompileBuffers(&scene);
        stripList = strip->GetDisplayList();
        ASSERT_NE(stripList, GLVIEW_NO_DISPLAY_LIST);
        EXPECT_EQ(points->GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);
        EXPECT_TRUE(glIsList(static_cast<GLuint>(stripList)));
        // Compiling again replaces the list rather than adding one.
        engine.CompileBuffers(&scene);
        EXPECT_EQ(engine.GetBufferListCount(), 1);
        EXPECT_FALSE(glIsList(static_cast<GLuint>(stripList)));
        stripList = strip->GetDisplayList();
        ASSERT_EQ(engine.CreateFont(&host, nullptr, &font), 1);
        fontBase = font.listBase;
        EXPECT_NE(fontBase, GLVIEW_NO_FONT_LISTS);
        EXPECT_TRUE(glIsList(static_cast<GLuint>(fontBase + 'A')));
    }
    host.MakeCurrent();
    EXPECT_EQ(strip->GetDisplayList(), GLVIEW_NO_DISPLAY_LIST);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(stripList)));
    EXPECT_EQ(font.listBase, GLVIEW_NO_FONT_LISTS);
    EXPECT_EQ(font.handle, nullptr);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(fontBase + 'A')));
}

TEST(GLEngine, ListsOfDeletedBuffersAreFreedAtTheNextCompile) {
    COSMesaHost host;
    ASSERT_EQ(host.Create(32, 32), 1);
    CGLViewVertexBufferCtrl scene;
    CGLViewOpenGLDrawEngine engine;
    engine.Attach(&host);
    for (int i = 0; i < 3; ++i) {
        IGLViewVertexBuffer* b = scene.CreateBuffer(GLVIEW_TYPE_POLYLINES, 2, 0);
        scene.AddBuffer(b, nullptr);
    }
    engine.CompileBuffers(&scene);
    EXPECT_EQ(engine.GetBufferListCount(), 3);
    const int gone = scene.GetBuffers()[1]->GetDisplayList();
    scene.DeleteBuffer(scene.GetBuffers()[1]);
    engine.CompileBuffers(&scene);
    EXPECT_EQ(engine.GetBufferListCount(), 2);
    EXPECT_FALSE(glIsList(static_cast<GLuint>(gone)) && gone != scene.GetBuffers()[0]->GetDisplayList() &&
                 gone != scene.GetBuffers()[1]->GetDisplayList());
}

TEST(GLEngine, CaptureIsA24BitBitmapOfTheFinishedFrame) {
    GLScene s;
    s.Add(GLVIEW_TYPE_POLYGONS, kQuad, 4, kRed);
    s.Screen()->SetDrawStyle(GLVIEW_STYLE_RENDER);
    ASSERT_EQ(s.Present(), 1);  // swapped: the capture still reads this frame
    std::vector<uint8_t> bmp;
    const int size = s.engine.Capture(&s.host, &bmp);
    const int w = kGLSize - 1, h = kGLSize - 1;  // the viewport's right - left and bottom - top
    const int row = (w * 3 + 3) & ~3;
    ASSERT_EQ(size, 54 + row * h);
    ASSERT_EQ(bmp.size(), static_cast<size_t>(size));
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(bmp[10], 54);
    EXPECT_EQ(bmp[18] | bmp[19] << 8, w);
    EXPECT_EQ(bmp[22] | bmp[23] << 8, h);
    EXPECT_EQ(bmp[28], 24);
    // Bottom-up rows: GL row 50 is picture row 49 from the top; its middle
    // pixel is the lit face (blue, green, red bytes).
    const uint8_t* px = &bmp[54 + static_cast<size_t>(50) * row + 50 * 3];
    const COLORREF face = s.At(50, 49);
    EXPECT_NE(face, kGLBackground);
    EXPECT_EQ(px[0], (face >> 16) & 0xFF);
    EXPECT_EQ(px[1], (face >> 8) & 0xFF);
    EXPECT_EQ(px[2], face & 0xFF);
    // The corner is background.
    EXPECT_EQ(bmp[54], 0x20);
}

TEST(GLEngine2D, TextStartingLeftOfTheViewportStillDraws) {
    // A raster position outside the viewport is invalid in GL and would
    // drop the whole string; the part inside must show.
    tagGLVIEW_TEXT_STYLE style;
    style.textColor = kWhite;
    // The first cell off the left edge; a character beyond the font's list
    // block ("\xC3\x89", which the built-in font shows as '?') drawn in
    // its place between the others.
    const Ink ink = TextInk(style, -6, 40, "HH\xC3\x89H");
    EXPECT_EQ(ink.minX, 0);
    EXPECT_EQ(ink.maxX, 12 + 4);  // three cells visible
    EXPECT_EQ(ink.minY, 40);
}

namespace {

// The built-in font, but with the space blank as screen fonts give it: no
// mask at all, only an advance.
class BlankSpaceFont : public BitmapFont {
public:
    int GetGlyph(unsigned ch, tagGLYPH* out) override {
        if (ch != ' ')
            return BitmapFont::GetGlyph(ch, out);
        *out = tagGLYPH();
        out->advance = kAdvance;
        return 1;
    }
};

}  // namespace

TEST(GLEngine2D, BlankGlyphsCompileAndStillAdvance) {
    GLScene s;
    s.engine.SetFontSource([](const tagGLVIEW_FONT_DESC&, int) { return std::make_unique<BlankSpaceFont>(); });
    while (glGetError() != GL_NO_ERROR) {
    }
    tagGLVIEW_FONT_INFO font;
    ASSERT_EQ(s.engine.CreateFont(&s.host, nullptr, &font), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    s.engine.DrawBackground(s.engine.GetViewportRect(), kGLBackground, kGLBackground);
    tagGLVIEW_TEXT_STYLE style;
    style.textColor = kWhite;
    {
        CGLViewOpenGLDrawEngine2D d(&s.engine);
        d.SelectFont(&font);
        d.SetTextStyle(&style, nullptr);
        d.DrawText(20, 40, "H H");
    }
    glFinish();
    s.engine.DeleteFont(&font);
    const Ink ink = InkOf(s);
    EXPECT_EQ(ink.minX, 20);
    EXPECT_EQ(ink.maxX, 20 + 2 * BitmapFont::kAdvance + 4);  // the second H two cells on
}
