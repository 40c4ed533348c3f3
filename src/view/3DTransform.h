#pragma once
// The camera of one pane: eye, target and up, the projection and the pane's
// pixel rectangle; the view and projection matrices with their inverses;
// conversions between world, eye and normalized device coordinates and
// pixels; and the interactive operations (rotate, move the target, pan,
// zoom, zoom to a rectangle).
//
// Matrices are applied to row vectors: p' = p M with the translation in the
// last row (p'.x = p.x m[0] + p.y m[4] + p.z m[8] + m[12]), the layout a GL
// matrix load takes as it is. Normalized device coordinates run -1 to 1, x
// to the right, y upwards, depth -1 at the near and +1 at the far plane.

#include "view/ViewTypes.h"

struct tagGLVIEW_CAMERA {
    tagTVECTOR<float> eye;
    tagTVECTOR<float> target;
    tagTVECTOR<float> up;
    float zNear = 0.0f;
    float zFar = 0.0f;
    RECT rect;            // the pane, right and bottom inclusive
    int projection = 0;   // 1 perspective, 0 orthographic
    float fov = 0.0f;     // vertical, radians
    float aspect = 0.0f;  // width / height
    float left = 0.0f;    // orthographic window, eye coordinates
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

struct tagGLVIEW_VIEW_STATE {
    tagTVECTOR<float> viewCenter;
    tagTVECTOR<float> baseEye;
    tagTVECTOR<float> baseUp;
    tagTVECTOR<float> rotation;
    tagTVECTOR<float> targetOffset;
    tagTVECTOR<float> panOffset;
    tagGLVIEW_CAMERA camera;
};

// Field-of-view limits of the zooms: 0.1 and 179 degrees.
constexpr float GLVIEW_MIN_FOV = 0.0017453294f;
constexpr float GLVIEW_MAX_FOV = 3.1241395f;
// The default field of view, 95 degrees.
constexpr float GLVIEW_DEFAULT_FOV = 1.6580628f;
// Degrees to radians in the view's single precision.
constexpr float GLVIEW_DEG_TO_RAD = 0.017453292f;

// The matrix formulas both transform kinds compute with. Each returns 0 and
// leaves out alone for a degenerate camera.
// Look-at of eye, target, up, then a translation by pan in eye coordinates.
int BuildLookAtMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& camera, const tagTVECTOR<float>& pan);
int BuildPerspectiveMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& camera);
int BuildOrthoMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& camera);

class C3DTransform {
public:
    C3DTransform();
    virtual ~C3DTransform() = default;

    // Set-up.
    void SetCamera(const tagGLVIEW_CAMERA& camera, float rx, float ry, float rz);
    void GetViewState(tagGLVIEW_VIEW_STATE& out) const;
    void SetViewState(const tagGLVIEW_VIEW_STATE& in);
    // Turns the base eye and up by the (absolute) rotation angles about the
    // current target and rebuilds.
    virtual void Update();
    void RebuildMatrices();

    virtual int BuildViewMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) = 0;
    virtual int BuildPerspective(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) = 0;
    virtual int BuildOrtho(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) = 0;

    // Conversions.
    void WorldToNdc(const tagTVECTOR<float>& p, tagTVECTOR<float>& out, float* w) const;
    void EyeToNdc(const tagTVECTOR<float>& e, tagTVECTOR<float>& out, float* w) const;
    void NdcToWorld(const tagTVECTOR<float>& n, float w, tagTVECTOR<float>& out) const;
    void NdcToEye(const tagTVECTOR<float>& n, float w, tagTVECTOR<float>& out) const;
    void NdcToScreen(const tagTVECTOR<float>& n, POINT& out) const;
    void ScreenToNdc(const POINT& pixel, float depth, tagTVECTOR<float>& out) const;
    void PixelToNdcDelta(int dx, int dy, tagTVECTOR<float>& out) const;
    void ScreenToWorldDelta(const POINT& p1, const POINT& p2, tagTVECTOR<float>& out) const;
    void ScreenToEyeDelta(const POINT& p1, const POINT& p2, tagTVECTOR<float>& out) const;

    // Interaction.
    void MoveTarget(const POINT& p1, const POINT& p2);
    void Pan(const POINT& p1, const POINT& p2);
    void SetPanOffset(const tagTVECTOR<float>& v);
    void ZoomBy(float factor);
    void Zoom(const POINT& p1, const POINT& p2);
    // margin: insets of the pane on each side, or null.
    void ZoomToRect(const RECT& rect, const RECT* margin);

    // State.
    const tagGLVIEW_CAMERA& GetCamera() const { return m_camera; }
    void SetViewportRect(const RECT& rect);
    const tagTMATRIX& GetViewMatrix() const { return m_view; }
    const tagTMATRIX& GetProjectionMatrix() const { return m_projection; }
    const tagTMATRIX& GetInverseViewMatrix() const { return m_viewInverse; }
    const tagTMATRIX& GetInverseProjectionMatrix() const { return m_projectionInverse; }
    const tagTVECTOR<float>& GetRotation() const { return m_rotation; }
    const tagTVECTOR<float>& GetPanOffset() const { return m_panOffset; }
    const tagTVECTOR<float>& GetTargetOffset() const { return m_targetOffset; }
    int IsSetUp() const { return m_setUp; }
    int IsViewChanged() const { return m_viewChanged; }
    int IsViewportChanged() const { return m_viewportChanged; }
    // The screen clears both after projecting its scene.
    void ClearChanged() { m_viewChanged = m_viewportChanged = 0; }

protected:
    const tagTVECTOR<float>& PanOffset() const { return m_panOffset; }

private:
    int PaneWidth() const { return m_camera.rect.right - m_camera.rect.left + 1; }
    int PaneHeight() const { return m_camera.rect.bottom - m_camera.rect.top + 1; }
    float TargetEyeDistance() const;
    // p2 - p1 at the target's depth, in world or eye coordinates.
    void ScreenDeltaAtTarget(const POINT& p1, const POINT& p2, bool world, tagTVECTOR<float>& out) const;
    void ScaleOrthoWindow(float height);

    tagGLVIEW_CAMERA m_camera;
    tagTMATRIX m_view;
    tagTMATRIX m_projection;
    tagTMATRIX m_viewInverse;
    tagTMATRIX m_projectionInverse;
    tagTVECTOR<float> m_viewCenter;
    tagTVECTOR<float> m_baseEye;
    tagTVECTOR<float> m_baseUp;
    tagTVECTOR<float> m_rotation;
    tagTVECTOR<float> m_targetOffset;
    tagTVECTOR<float> m_panOffset;
    int m_setUp = 0;
    int m_viewChanged = 1;
    int m_viewportChanged = 1;
};

// The camera of the software engine and the dialog previews.
class C3DSoftTransform : public C3DTransform {
public:
    int BuildViewMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
    int BuildPerspective(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
    int BuildOrtho(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
};

// The camera of the OpenGL engine. It computes with the same formulas as the
// software kind rather than through GL: camera operations run before a pane
// has a current context (a canvas has none until it is shown), and both
// kinds must give the same matrices anyway.
class C3DOpenGLTransform : public C3DTransform {
public:
    int BuildViewMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
    int BuildPerspective(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
    int BuildOrtho(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) override;
};
