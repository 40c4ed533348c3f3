#pragma once
// What the software and the OpenGL engine share: the viewport, the
// alpha-blend flag, the raster mode, the projection of a point into a
// screen and the selection drawn through a 2-D drawer; and the 2-D
// drawers' common part (the engine they draw through and the text style).

#include "view/GLViewDraw.h"

class IGLViewVertexBuffer;

class CGLViewBaseDrawEngine : public IGLViewDrawEngine {
public:
    void Attach(IGLViewHost* target) override { m_target = target; }
    int GetAlphaBlend() const override { return m_alphaBlend; }
    void SetAlphaBlend(int on) override { m_alphaBlend = on; }
    IGLViewHost* GetDC() override { return m_target; }
    const RECT* GetViewportRect() const override { return &m_viewport; }
    // Keeps the rectangle (right and bottom inclusive), its origin as
    // (0, 0) and its width and height (right - left, bottom - top).
    void SetViewportRect(const RECT* rect) override;
    void ProjectPoint(const tagTVECTOR<float>& p, const tagTMATRIX& matrix, IGLViewScreen* screen,
                      POINT* out) override;
    int GetRasterMode() const override { return m_rasterMode; }
    int SetRasterMode(int mode) override;

    // Renders the request into the panes; nonzero when it was called off.
    // Runs on the draw worker for threaded requests. (Each engine paints
    // its own background: the software one into the image of the draw.)
    virtual int Render(CDrawThreadCtrl* ctrl) = 0;
    // The buffer's selected vertices as points, and with a screen not
    // drawn as points the edges whose two ends are selected, in the style's
    // colour and raster mode (restored afterwards).
    virtual void DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                               const tagGLVIEW_SELECT_STYLE* style, IGLViewDrawEngine2D* drawer);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

protected:
    IGLViewHost* m_target = nullptr;
    RECT m_viewport;
    int m_originX = 0;
    int m_originY = 0;
    int m_width = 0;
    int m_height = 0;
    int m_alphaBlend = 1;
    int m_rasterMode = GLVIEW_ROP_COPY;
};

class CGLViewBaseDrawEngine2D : public IGLViewDrawEngine2D {
public:
    explicit CGLViewBaseDrawEngine2D(IGLViewDrawEngine* engine) : m_engine(engine) {}

    int GetRasterMode() const override { return m_engine->GetRasterMode(); }
    void DrawPoint(const POINT* p, COLORREF color, int size) override {
        DrawPointXY(p->x, p->y, color, size);
    }
    void DrawLine(const POINT* from, const POINT* to) override { DrawLineXY(from->x, from->y, to->x, to->y); }
    int CreateFont(IGLViewHost* target, const tagGLVIEW_FONT_DESC* desc, tagGLVIEW_FONT_INFO* out) override {
        return m_engine->CreateFont(target, desc, out);
    }
    void DeleteFont(tagGLVIEW_FONT_INFO* font) override { m_engine->DeleteFont(font); }
    void GetTextStyle(tagGLVIEW_TEXT_STYLE* out) const override { *out = m_style; }

    IGLViewDrawEngine* GetEngine() const { return m_engine; }

protected:
    IGLViewDrawEngine* m_engine;
    tagGLVIEW_TEXT_STYLE m_style;
};
