#pragma once
// A screen: one pane of the 3-D view with its own camera (an owned
// C3DTransform), view type, draw style, active and visible flags, and the
// decorations drawn over the finished image (a name label and an axis
// triad).

#include <memory>

#include "view/3DTransform.h"
#include "view/GLViewDraw.h"

class IGLViewHost;
class IGLViewVertexBufferCtrl;

// View types (which pane's projected copy of a vertex a screen reads).
enum : int {
    GLVIEW_VIEW_PERSPECTIVE = 0,
    GLVIEW_VIEW_TOP = 1,
    GLVIEW_VIEW_FRONT = 2,
    GLVIEW_VIEW_SIDE = 3,
};

// Draw styles.
enum : int {
    GLVIEW_STYLE_POINTS = 0,
    GLVIEW_STYLE_WIRE = 1,
    GLVIEW_STYLE_HIDDEN = 2,
    GLVIEW_STYLE_RENDER = 3,
    GLVIEW_STYLE_RENDER_CULL = 4,
};

// Engine types.
enum : int {
    GLVIEW_ENGINE_SOFT = 0,
    GLVIEW_ENGINE_OPENGL = 1,
};

struct tagGLVIEW_SCREEN_DECOR {
    int triadMode = 1;  // 0 none, 1 lower-left corner, other: at triadPoint
    float triadPoint[3] = {0.0f, 0.0f, 0.0f};
    char name[32] = {};  // empty: no label
};

// The decoration settings the controller keeps for all its screens. The
// field order is fixed: callers fill it field by field.
struct tagGLVIEW_SCREEN_FONTS {
    COLORREF xColor = 0;
    COLORREF yColor = 0;
    COLORREF zColor = 0;
    tagGLVIEW_FONT_DESC nameFontDesc;
    tagGLVIEW_FONT_INFO nameFont;
    tagGLVIEW_TEXT_STYLE textStyle1;  // kept and copied, not read by the screens
    tagGLVIEW_FONT_DESC labelFontDesc;
    tagGLVIEW_FONT_INFO labelFont;
    tagGLVIEW_TEXT_STYLE textStyle2;  // kept and copied, not read by the screens
    COLORREF activeText = 0;
    COLORREF activeBack = 0;
    int activeTransparent = 0;
    COLORREF inactiveText = 0;
    COLORREF inactiveBack = 0;
    int inactiveTransparent = 0;
};

// The defaults of the settings (fonts not made).
tagGLVIEW_SCREEN_FONTS DefaultScreenFonts();

class IGLViewScreen {
public:
    virtual ~IGLViewScreen() = default;
    virtual void Init(int viewType, int engineType) = 0;
    virtual void SetCamera(const tagGLVIEW_CAMERA* camera, float rx, float ry, float rz) = 0;
    virtual void CreateTransform(int engineType) = 0;
    virtual C3DTransform* GetTransform() = 0;
    virtual int GetType() const = 0;
    virtual int IsActive() const = 0;
    virtual void SetActive(int on) = 0;
    virtual int IsVisible() const = 0;
    virtual void SetVisible(int on) = 0;
    virtual void GetDecoration(tagGLVIEW_SCREEN_DECOR* out) const = 0;
    virtual void SetDecoration(const tagGLVIEW_SCREEN_DECOR* decor) = 0;
    virtual int GetDrawStyle() const = 0;
    virtual void SetDrawStyle(int style) = 0;
    virtual void ScreenToWorldDelta(const POINT* from, const POINT* to, tagTVECTOR<float>* out) = 0;
    virtual void MoveTarget(const POINT* from, const POINT* to) = 0;
    virtual const tagTVECTOR<float>* GetPanOffset() const = 0;
    virtual void SetPanOffset(const tagTVECTOR<float>* offset) = 0;
    virtual void Pan(const POINT* from, const POINT* to) = 0;
    virtual void GetRotation(float* xyz) const = 0;
    virtual void SetRotation(const float* xyz) = 0;
    virtual void RotateX(float degrees) = 0;
    virtual void RotateY(float degrees) = 0;
    virtual void RotateZ(float degrees) = 0;
    virtual void Zoom(const POINT* from, const POINT* to) = 0;
    virtual void ZoomToRect(const RECT* rect, const int* margin) = 0;
    virtual int GetProjection() const = 0;
    virtual void SetProjection(int projection) = 0;
    virtual void GetViewMatrix(float* out16) const = 0;
    virtual void SetViewMatrix(const float* in16) = 0;
    virtual void GetProjectionMatrix(float* out16) const = 0;
    virtual void SetProjectionMatrix(const float* in16) = 0;
    virtual void GetViewState(tagGLVIEW_VIEW_STATE* out) const = 0;
    virtual void SetViewState(const tagGLVIEW_VIEW_STATE* in) = 0;
    virtual const RECT* GetRect() const = 0;
    virtual void SetRect(const RECT* rect) = 0;
    virtual void ClipEngine2D(IGLViewDrawEngine2D* drawer, int on) = 0;
    virtual void DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host,
                                 const tagGLVIEW_SCREEN_FONTS* fonts) = 0;
    // margin: mx, my in pixels, or null for none.
    virtual void FitView(IGLViewVertexBufferCtrl* scene, const int* margin) = 0;
    virtual void ScreenNotify(int code) = 0;
};

// Whether a screen takes part in projecting, drawing and fitting: visible
// and with a viewport of some width and height. A pane squeezed to nothing
// by the splitter would give an aspect of 0 or NaN and an infinite
// projection.
int IsScreenDrawable(IGLViewScreen* screen);

class CGLViewScreen : public IGLViewScreen {
public:
    CGLViewScreen() = default;
    CGLViewScreen(const CGLViewScreen&) = delete;
    CGLViewScreen& operator=(const CGLViewScreen&) = delete;
    ~CGLViewScreen() override;

    void Init(int viewType, int engineType) override;
    void SetCamera(const tagGLVIEW_CAMERA* camera, float rx, float ry, float rz) override;
    void CreateTransform(int engineType) override;
    C3DTransform* GetTransform() override { return m_transform.get(); }
    int GetType() const override { return m_viewType; }
    int IsActive() const override { return m_active; }
    void SetActive(int on) override { m_active = on; }
    int IsVisible() const override { return m_visible; }
    void SetVisible(int on) override { m_visible = on; }
    void GetDecoration(tagGLVIEW_SCREEN_DECOR* out) const override { *out = m_decor; }
    void SetDecoration(const tagGLVIEW_SCREEN_DECOR* decor) override { m_decor = *decor; }
    int GetDrawStyle() const override { return m_drawStyle; }
    void SetDrawStyle(int style) override { m_drawStyle = style; }
    void ScreenToWorldDelta(const POINT* from, const POINT* to, tagTVECTOR<float>* out) override;
    void MoveTarget(const POINT* from, const POINT* to) override;
    const tagTVECTOR<float>* GetPanOffset() const override;
    void SetPanOffset(const tagTVECTOR<float>* offset) override;
    void Pan(const POINT* from, const POINT* to) override;
    void GetRotation(float* xyz) const override;
    void SetRotation(const float* xyz) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    void Zoom(const POINT* from, const POINT* to) override;
    void ZoomToRect(const RECT* rect, const int* margin) override;
    int GetProjection() const override;
    void SetProjection(int projection) override;
    void GetViewMatrix(float* out16) const override;
    void SetViewMatrix(const float* in16) override;
    void GetProjectionMatrix(float* out16) const override;
    void SetProjectionMatrix(const float* in16) override;
    void GetViewState(tagGLVIEW_VIEW_STATE* out) const override;
    void SetViewState(const tagGLVIEW_VIEW_STATE* in) override;
    const RECT* GetRect() const override;
    void SetRect(const RECT* rect) override;
    void ClipEngine2D(IGLViewDrawEngine2D* drawer, int on) override;
    void DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host,
                         const tagGLVIEW_SCREEN_FONTS* fonts) override;
    void FitView(IGLViewVertexBufferCtrl* scene, const int* margin) override;
    void ScreenNotify(int) override {}

    void DrawName(IGLViewDrawEngine2D* drawer, const tagGLVIEW_SCREEN_FONTS* fonts);
    void DrawAxisTriad(IGLViewDrawEngine2D* drawer, IGLViewHost* host, const tagGLVIEW_SCREEN_FONTS* fonts);

private:
    void AddRotation(int axis, float degrees);
    tagGLVIEW_CAMERA& Camera() { return m_transform->EditCamera(); }

    int m_viewType = 0;
    std::unique_ptr<C3DTransform> m_transform;
    int m_active = 0;
    int m_visible = 1;
    int m_drawStyle = GLVIEW_STYLE_WIRE;
    tagGLVIEW_SCREEN_DECOR m_decor;
};
