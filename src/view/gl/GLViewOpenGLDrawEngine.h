#pragma once
// The hardware draw engine: draws the scene with OpenGL 1.1 into the
// rendering context of its target (a GLContextHost), line, polyline and
// polygon buffers replayed from display lists, points and line pairs from
// the vertex arrays, lights from the device's lighting block, each pane with
// its own viewport, scissor box and matrices. Always synchronous, on the
// user-interface thread.
//
// The engine owns every GL object it makes: the buffers' display lists, the
// fonts' character lists and the lights list. Detached from its context or
// destroyed, it deletes them with that context current and resets the ids
// the buffers and font records keep: the scene it last compiled and the
// font records it made must outlive it (the device deletes the engine
// before the scene).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "view/GLViewBaseDrawEngine.h"
#include "view/GLViewSoftDrawEngine.h"  // GLVIEW_FONT_SOURCE
#include "view/GlyphProvider.h"

class GLContextHost;
class IGLViewVertexBuffer;

class CGLViewOpenGLDrawEngine : public CGLViewBaseDrawEngine {
public:
    CGLViewOpenGLDrawEngine();
    CGLViewOpenGLDrawEngine(const CGLViewOpenGLDrawEngine&) = delete;
    CGLViewOpenGLDrawEngine& operator=(const CGLViewOpenGLDrawEngine&) = delete;
    ~CGLViewOpenGLDrawEngine() override;

    // Where the glyphs of the character lists come from (by default the
    // built-in bitmap font for every description).
    void SetFontSource(GLVIEW_FONT_SOURCE source) { m_fontSource = std::move(source); }

    // IGLViewDrawEngine.
    void Attach(IGLViewHost* target) override;
    void SetAlphaBlend(int on) override;
    void SetClipRect(const RECT* rect) override;
    void CompileBuffers(IGLViewVertexBufferCtrl* scene) override;
    int Draw(CDrawThreadCtrl* request) override;
    int Present(IGLViewHost* target, C3DGLView* view, IGLViewVertexBufferCtrl* scene,
                IGLViewScreenCtrl* screens, const tagGLVIEW_LIGHT_INFO* lights, const RECT* rect) override;
    int CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc, tagGLVIEW_FONT_INFO* out) override;
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override;
    int Capture(IGLViewHost* target, std::vector<uint8_t>* out) override;

    // The frame is drawn by Present on the user-interface thread: nothing
    // to render, never called off.
    int Render(CDrawThreadCtrl* ctrl) override;
    // Equal colours clear; otherwise a vertical gradient from top to bottom.
    void DrawBackground(const RECT* rect, COLORREF top, COLORREF bottom);

    // The context of the target, made current; null when there is none.
    GLContextHost* MakeCurrent();
    // Deletes every GL object the engine made and resets the ids kept in
    // the buffers (-1) and font records (1281). Fonts keep their glyphs.
    void ReleaseGLObjects();
    // Display lists the engine holds for buffers now.
    int GetBufferListCount() const { return static_cast<int>(m_bufferLists.size()); }

protected:
    // Draws the scene into one pane whose viewport, scissor box, matrices
    // and lights are set.
    virtual void DrawScreen(IGLViewScreen* screen, IGLViewVertexBufferCtrl* scene, int lightsList);

private:
    // What the view said for this present: selections drawn in a style.
    struct Selections {
        int draw = 1;
        tagGLVIEW_SELECT_STYLE style;
    };
    void CompileBuffer(IGLViewVertexBuffer* buffer);
    void DrawBuffer(IGLViewVertexBuffer* buffer, IGLViewScreen* screen, int style);
    int CompileLights(const tagGLVIEW_LIGHT_INFO* lights);
    void ApplyClip(const RECT* rect);

    void* m_swapHint = nullptr;  // no swap-hint extension is looked up
    GLVIEW_FONT_SOURCE m_fontSource;
    Selections m_selections;

    // GL objects of this engine.
    GLContextHost* m_context = nullptr;          // the context they live in
    IGLViewVertexBufferCtrl* m_scene = nullptr;  // the scene last compiled
    std::set<int> m_bufferLists;
    std::map<tagGLVIEW_FONT_INFO*, std::unique_ptr<IGlyphProvider>> m_fonts;
};

// The 2-D overlay drawer of the OpenGL engine: a pixel projection over the
// engine's viewport (y downwards, integer coordinates on pixel centres).
// Made on the stack for one pass; its destruction restores the viewport and
// both matrices of the 3-D pass.
class CGLViewOpenGLDrawEngine2D : public CGLViewBaseDrawEngine2D {
public:
    explicit CGLViewOpenGLDrawEngine2D(CGLViewOpenGLDrawEngine* engine);
    CGLViewOpenGLDrawEngine2D(const CGLViewOpenGLDrawEngine2D&) = delete;
    CGLViewOpenGLDrawEngine2D& operator=(const CGLViewOpenGLDrawEngine2D&) = delete;
    ~CGLViewOpenGLDrawEngine2D() override;

    int SetRasterMode(int mode) override;
    void SetClipRect(const RECT* rect) override { m_engine->SetClipRect(rect); }
    void DrawPointXY(int x, int y, COLORREF color, int size) override;
    int CreatePen(int width, COLORREF color, tagGLVIEW_PEN* out) override;
    void DeletePen(tagGLVIEW_PEN*) override {}
    void SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* previous) override;
    int CreateBrush(int solid, COLORREF color, tagGLVIEW_BRUSH* out) override;
    void DeleteBrush(tagGLVIEW_BRUSH*) override {}
    void SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* previous) override;
    void DrawLineXY(int x1, int y1, int x2, int y2) override;
    void DrawRectangle(const RECT* rect) override;
    void DrawEllipse(const RECT* rect) override;
    void DrawPolygon(const POINT* points, int count) override;
    void SelectFont(const tagGLVIEW_FONT_INFO* font) override;
    void SetTextStyle(const tagGLVIEW_TEXT_STYLE* style, tagGLVIEW_TEXT_STYLE* previous) override;
    void DrawText(int x, int y, const char* text) override;

    // The pen and brush drawn with now.
    struct Pen {
        float width = 1.0f;
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    struct Brush {
        int solid = 0;
        float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    };
    const Pen& GetCurrentPen() const { return m_pen; }
    const Brush& GetCurrentBrush() const { return m_brush; }

private:
    Pen* NewPen(const Pen& pen);
    Brush* NewBrush(const Brush& brush);
    void FlatState();
    void Outline(const float (*xy)[2], int count);

    Pen m_pen;
    Brush m_brush;
    // Records handed out by Create* and Select*: they live as long as the
    // pass (pens and brushes are values here, not driver objects).
    std::deque<Pen> m_pens;
    std::deque<Brush> m_brushes;
    tagGLVIEW_FONT_INFO m_font;
    IGlyphProvider* m_glyphs = nullptr;
    double m_savedModelView[16];
    double m_savedProjection[16];
    int m_savedViewport[4];
};
