/*
 * Runs one pane of a 3-D view as a thin layer over an owned transform, which holds the camera,
 * offsets, rotation and matrices. The pan, zoom, rotate and matrix calls forward to that
 * transform, so it must exist first: Init makes it, and CreateTransform can later swap its kind
 * while carrying the state over. Direct edits of the camera are followed by a rebuild of the
 * matrices. FitView reads the scene's bounds through the transform and sets both the perspective
 * field of view and the orthographic window, while the decorations are 2-D text and lines placed
 * from projected points.
 */
#include "view/GLViewScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "geometry/Tolerance.h"
#include "platform/ProgressMath.h"
#include "view/GLViewHost.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

using V3 = tagTVECTOR<float>;

// Length of the triad's axes and the inset of its origin from the corner,
// in millimetres, so that the triad keeps its size on screens of any
// density.
constexpr int TRIAD_AXIS_MM = 5;
constexpr int TRIAD_INSET_MM = 8;
constexpr int TENTHS_MM_PER_INCH = 254;
// How far along each axis the triad's direction is sampled, world units.
constexpr float TRIAD_AXIS_PROBE = 200.0f;

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// The window of an orthographic camera widened about its centre to aspect a
// (width / height); a window without height takes its height from its width.
void WidenWindow(float& left, float& right, float& top, float& bottom, float a) {
    // Only one side pair moves, and only outwards. A window 4 wide and 2 high asked for aspect 1
    // becomes 4 by 4; asked for aspect 4 it becomes 8 by 2. The aspect must be positive, since the
    // first branch divides by it.
    const float w = right - left, h = top - bottom;
    if (IsZeroTol(h) || w / h > a) {
        const float cy = (top + bottom) / 2.0f, nh = w / a;
        top = cy + nh / 2.0f;
        bottom = cy - nh / 2.0f;
    } else {
        const float cx = (left + right) / 2.0f, nw = h * a;
        left = cx - nw / 2.0f;
        right = cx + nw / 2.0f;
    }
}

V3 ToView(const tagTMATRIX& view, const V3& p) {
    V3 out;
    view.TransformPoint(out, p);
    return out;
}

// The vertical field of view that holds the four extreme vertices (view
// coordinates: least x, greatest x, least y, greatest y) as seen from eye.
float FieldOfView(const V3& eye, const V3 v[4], float aspect) {
    // The angle is twice the half-angle to a point, in radians. A point 10 above the eye's axis
    // and 10 in front of it needs 90 degrees. Sideways offsets are divided by the aspect first,
    // which turns them into the vertical offset that would need the same field.
    const auto angle = [&eye](float off, const V3& p) { return 2.0f * std::atan2(off, eye.z - p.z); };
    float fov = angle(std::fabs(v[2].y - eye.y), v[2]);
    fov = std::max(fov, angle(v[3].y - eye.y, v[3]));
    fov = std::max(fov, angle(std::fabs(v[0].x - eye.x) / aspect, v[0]));
    fov = std::max(fov, angle((v[1].x - eye.x) / aspect, v[1]));
    return fov;
}

// The corner point that leaves a margin of mx, my pixels inside the
// viewport r while keeping the content's aspect.
POINT MarginCorner(const RECT& r, float viewAspect, float contentAspect, int mx, int my) {
    // Both offsets stand in the ratio viewAspect, whichever margin drives them. With an aspect of
    // 2, a driving my of 10 gives an offset of (20, 10), and a driving mx of 10 gives (10, 5).
    if (viewAspect > contentAspect)
        return POINT{static_cast<int>(static_cast<float>(r.left) + viewAspect * static_cast<float>(my)),
                     r.top + my};
    return POINT{r.left + mx,
                 static_cast<int>(static_cast<float>(r.top) + static_cast<float>(mx) / viewAspect)};
}

float Aspect(float w, float h) {
    // Flat content yields 0, so MarginCorner takes its vertical-margin branch for a viewport of
    // positive aspect.
    return IsZeroTol(h) ? 0.0f : w / h;
}

}  // namespace

tagGLVIEW_SCREEN_FONTS DefaultScreenFonts() {
    tagGLVIEW_SCREEN_FONTS f;
    // A COLORREF holds red in its low byte, so X is red, Y green and Z blue.
    f.xColor = 0x0000FF;
    f.yColor = 0x00FF00;
    f.zColor = 0xFF0000;
    f.textStyle1 = tagGLVIEW_TEXT_STYLE{0x0000FF, 0x0000FF, 14, 1};
    f.textStyle2 = tagGLVIEW_TEXT_STYLE{0, 0x00FFFF, 0, 0};
    f.activeText = 0;
    f.activeBack = 0x00FFFF;
    f.activeTransparent = 0;
    f.inactiveText = 0;
    f.inactiveBack = 0xC0C0C0;
    f.inactiveTransparent = 0;
    return f;
}

int IsScreenDrawable(IGLViewScreen* screen) {
    if (!screen->IsVisible())
        return 0;
    const RECT* r = screen->GetRect();
    return Width(*r) > 0 && Height(*r) > 0 ? 1 : 0;
}

CGLViewScreen::~CGLViewScreen() = default;

// The visible flag is left as it was; the other display settings return to their defaults.
void CGLViewScreen::Init(int viewType, int engineType) {
    m_viewType = viewType;
    m_active = 0;
    m_drawStyle = GLVIEW_STYLE_WIRE;
    m_decor = tagGLVIEW_SCREEN_DECOR();
    CreateTransform(engineType);
}

void CGLViewScreen::CreateTransform(int engineType) {
    std::unique_ptr<C3DTransform> t;
    if (engineType == GLVIEW_ENGINE_OPENGL)
        t = std::make_unique<C3DOpenGLTransform>();
    else
        t = std::make_unique<C3DSoftTransform>();
    // Carries the view over when the engine changes. The new transform is complete before the old
    // one is destroyed, and pointers handed out earlier by GetTransform, GetRect or GetPanOffset
    // are dead after the move.
    if (m_transform)
        t->CopyStateFrom(*m_transform);
    m_transform = std::move(t);
}

void CGLViewScreen::SetCamera(const tagGLVIEW_CAMERA* camera, float rx, float ry, float rz) {
    tagGLVIEW_CAMERA c = *camera;
    // Counts both edge pixels, so a rectangle of 0, 0, 199, 99 gives 200 / 100 = 2, and one of
    // zero height still has a divisor of 1.
    const float a = static_cast<float>(c.rect.right - c.rect.left + 1) /
                    static_cast<float>(c.rect.bottom - c.rect.top + 1);
    WidenWindow(c.left, c.right, c.top, c.bottom, a);
    m_transform->SetCamera(c, rx, ry, rz);
}

void CGLViewScreen::ScreenToWorldDelta(const POINT* from, const POINT* to, V3* out) {
    m_transform->ScreenToWorldDelta(*from, *to, *out);
}
void CGLViewScreen::MoveTarget(const POINT* from, const POINT* to) {
    m_transform->MoveTarget(*from, *to);
}
const V3* CGLViewScreen::GetPanOffset() const {
    return &m_transform->GetPanOffset();
}
void CGLViewScreen::SetPanOffset(const V3* offset) {
    m_transform->SetPanOffset(*offset);
}
void CGLViewScreen::Pan(const POINT* from, const POINT* to) {
    m_transform->Pan(*from, *to);
}

void CGLViewScreen::GetRotation(float* xyz) const {
    const V3& r = m_transform->GetRotation();
    xyz[0] = r.x;
    xyz[1] = r.y;
    xyz[2] = r.z;
}

void CGLViewScreen::SetRotation(const float* xyz) {
    m_transform->SetRotation(V3(xyz[0], xyz[1], xyz[2]));
    m_transform->Update();
}

void CGLViewScreen::AddRotation(int axis, float degrees) {
    // The index must be 0 to 2 for X, Y and Z. Going through SetRotation brings the update with
    // it, and the angle is not wrapped here.
    float r[3];
    GetRotation(r);
    r[axis] += degrees;
    SetRotation(r);
}
void CGLViewScreen::RotateX(float degrees) {
    AddRotation(0, degrees);
}
void CGLViewScreen::RotateY(float degrees) {
    AddRotation(1, degrees);
}
void CGLViewScreen::RotateZ(float degrees) {
    AddRotation(2, degrees);
}

void CGLViewScreen::Zoom(const POINT* from, const POINT* to) {
    m_transform->Zoom(*from, *to);
}

void CGLViewScreen::ZoomToRect(const RECT* rect, const int* margin) {
    if (!margin) {
        m_transform->ZoomToRect(*rect, nullptr);
        return;
    }
    // This RECT carries four side distances, not a position: mx for left and right, my for top and
    // bottom.
    const RECT m{margin[0], margin[1], margin[0], margin[1]};
    m_transform->ZoomToRect(*rect, &m);
}

int CGLViewScreen::GetProjection() const {
    return m_transform->GetCamera().projection;
}

void CGLViewScreen::SetProjection(int projection) {
    Camera().projection = projection;
    m_transform->RebuildMatrices();
}

void CGLViewScreen::GetViewMatrix(float* out16) const {
    // The buffer must have room for 16 floats, in the same element order as the transform's own
    // matrix.
    std::memcpy(out16, m_transform->GetViewMatrix().m, sizeof(float) * 16);
}
void CGLViewScreen::SetViewMatrix(const float* in16) {
    tagTMATRIX m;
    std::memcpy(m.m, in16, sizeof m.m);
    m_transform->SetViewMatrix(m);
}
void CGLViewScreen::GetProjectionMatrix(float* out16) const {
    std::memcpy(out16, m_transform->GetProjectionMatrix().m, sizeof(float) * 16);
}
void CGLViewScreen::SetProjectionMatrix(const float* in16) {
    tagTMATRIX m;
    std::memcpy(m.m, in16, sizeof m.m);
    m_transform->SetProjectionMatrix(m);
}
void CGLViewScreen::GetViewState(tagGLVIEW_VIEW_STATE* out) const {
    m_transform->GetViewState(*out);
}
void CGLViewScreen::SetViewState(const tagGLVIEW_VIEW_STATE* in) {
    m_transform->SetViewState(*in);
}

const RECT* CGLViewScreen::GetRect() const {
    return &m_transform->GetCamera().rect;
}

void CGLViewScreen::SetRect(const RECT* rect) {
    // The camera still holds the old rectangle here. The size comparisons below depend on that, so
    // SetViewportRect has to come last.
    tagGLVIEW_CAMERA& c = Camera();
    const int w = Width(*rect), h = Height(*rect);
    // A rectangle without width or height leaves aspect and window alone:
    // an aspect of 0 would make every later projection infinite.
    if (w > 0 && h > 0) {
        const float a = static_cast<float>(w) / static_cast<float>(h);
        c.aspect = a;
        // A changed width keeps the window's height (and so the scale); a
        // change of the height alone keeps its width.
        if (w != Width(c.rect)) {
            const float cx = (c.left + c.right) / 2.0f, nw = (c.top - c.bottom) * a;
            c.left = cx - nw / 2.0f;
            c.right = cx + nw / 2.0f;
        }
        // When both sizes change, this step gives back the height the window had. An 8 by 4 window
        // in a 200 x 100 pane that becomes 300 x 200 first gets width 4 * 1.5 = 6, then height 6 /
        // 1.5 = 4.
        if (h != Height(c.rect)) {
            const float cy = (c.top + c.bottom) / 2.0f, nh = (c.right - c.left) / a;
            c.top = cy + nh / 2.0f;
            c.bottom = cy - nh / 2.0f;
        }
        m_transform->RebuildMatrices();
    }
    // Runs for an empty rectangle too, so that IsScreenDrawable sees the pane as collapsed.
    m_transform->SetViewportRect(*rect);
}

void CGLViewScreen::ClipEngine2D(IGLViewDrawEngine2D* drawer, int on) {
    drawer->SetClipRect(on ? GetRect() : nullptr);
}

void CGLViewScreen::DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host,
                                    const tagGLVIEW_SCREEN_FONTS* fonts) {
    DrawName(drawer, fonts);
    DrawAxisTriad(drawer, host, fonts);
}

void CGLViewScreen::DrawName(IGLViewDrawEngine2D* drawer, const tagGLVIEW_SCREEN_FONTS* fonts) {
    if (m_decor.name[0] == 0)
        return;
    // The font stays selected after the call; only the text style is put back.
    drawer->SelectFont(&fonts->nameFont);
    tagGLVIEW_TEXT_STYLE style;
    drawer->GetTextStyle(&style);
    style.textColor = m_active ? fonts->activeText : fonts->inactiveText;
    style.backColor = m_active ? fonts->activeBack : fonts->inactiveBack;
    const int transparent = m_active ? fonts->activeTransparent : fonts->inactiveTransparent;
    style.backMode = transparent == 1 ? 1 : 2;
    tagGLVIEW_TEXT_STYLE previous;
    drawer->SetTextStyle(&style, &previous);
    // The name is measured with a bound because a name that fills the array has no terminator. The
    // blanks widen the coloured background on both sides.
    const std::string text =
        " " + std::string(m_decor.name, strnlen(m_decor.name, sizeof m_decor.name)) + " ";
    const RECT* r = GetRect();
    drawer->DrawText(r->left, r->top, text.c_str());
    drawer->SetTextStyle(&previous, nullptr);
}

void CGLViewScreen::DrawAxisTriad(IGLViewDrawEngine2D* drawer, IGLViewHost* host,
                                  const tagGLVIEW_SCREEN_FONTS* fonts) {
    if (m_decor.triadMode == 0)
        return;
    // Works in tenths of a millimetre to stay in whole numbers: at 96 pixels per inch the inset is
    // 8 * 960 / 254, about 30 pixels.
    const int ppi10 = host->GetPixelsPerInch() * 10;
    const int inset = MulDiv(TRIAD_INSET_MM, ppi10, TENTHS_MM_PER_INCH);
    const int length = MulDiv(TRIAD_AXIS_MM, ppi10, TENTHS_MM_PER_INCH);
    const V3 origin = m_decor.triadMode == 1
                          ? V3(0, 0, 0)
                          : V3(m_decor.triadPoint[0], m_decor.triadPoint[1], m_decor.triadPoint[2]);
    const auto pixel = [this](const V3& p) {
        V3 n;
        m_transform->WorldToNdc(p, n, nullptr);
        POINT s;
        m_transform->NdcToScreen(n, s);
        return s;
    };
    const POINT p0raw = pixel(origin);
    POINT shift{0, 0};
    const RECT* r = GetRect();
    // Mode 1 projects the world origin and then slides the result to the lower-left corner. The
    // tips get the same shift, so the directions are those of the real projection.
    if (m_decor.triadMode == 1)
        shift = POINT{r->left + inset - p0raw.x, r->bottom - inset - p0raw.y};
    const POINT p0{p0raw.x + shift.x, p0raw.y + shift.y};
    drawer->SelectFont(&fonts->labelFont);
    const COLORREF colors[3] = {fonts->xColor, fonts->yColor, fonts->zColor};
    static const char* const labels[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        V3 tip = origin;
        (axis == 0 ? tip.x : axis == 1 ? tip.y : tip.z) += TRIAD_AXIS_PROBE;
        POINT a = pixel(tip);
        a.x += shift.x;
        a.y += shift.y;
        const double dx = a.x - p0.x, dy = a.y - p0.y;
        const double d = std::hypot(dx, dy);
        // An axis pointing at the viewer has no direction on the screen.
        if (IsZeroTol(d))
            continue;
        // The probe distance cancels out here and only the direction remains. With dx 30, dy -40
        // and a length of 19, d is 50 and the end lies at (11, -15) from the origin, cut towards
        // zero.
        const POINT e{p0.x + static_cast<int>(dx * length / d), p0.y + static_cast<int>(dy * length / d)};
        tagGLVIEW_TEXT_STYLE style, previous;
        drawer->GetTextStyle(&style);
        style.textColor = colors[axis];
        drawer->SetTextStyle(&style, &previous);
        drawer->DrawText(e.x, e.y, labels[axis]);
        drawer->SetTextStyle(&previous, nullptr);
        tagGLVIEW_PEN pen, oldPen;
        // Without a pen the axis keeps its letter and loses its line. The old pen is selected
        // again before ours is deleted.
        if (drawer->CreatePen(1, colors[axis], &pen)) {
            drawer->SelectPen(&pen, &oldPen);
            drawer->DrawLineXY(p0.x, p0.y, e.x, e.y);
            drawer->SelectPen(&oldPen, nullptr);
            drawer->DeletePen(&pen);
        }
    }
}

void CGLViewScreen::FitView(IGLViewVertexBufferCtrl* scene, const int* margin) {
    const int mx = margin ? margin[0] : 0, my = margin ? margin[1] : 0;
    if (!IsScreenDrawable(this))
        return;
    C3DTransform& t = *m_transform;
    // Fitting starts from a view without offsets. The early returns further down leave these
    // resets in place, even when the scene has nothing to fit.
    t.SetPanOffset(V3());
    t.SetTargetOffset(V3());
    t.Update();
    const RECT rect = *GetRect();
    const int viewType = m_viewType;

    // In perspective the target moves first, so that the middle of the scene's screen bounds lands
    // in the middle of the pane. Bounds that are flat in either direction end the fit.
    if (GetProjection() == 1) {
        POINT lo, hi;
        if (!scene->GetScreenBounds(&t, viewType, lo, hi))
            return;
        if (lo.x == hi.x || lo.y == hi.y)
            return;
        const POINT from{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
        const POINT to{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        t.MoveTarget(from, to);
    }

    V3 pmin, pmax, ext[4];
    if (!scene->GetProjectedBounds(&t, viewType, pmin, pmax, &ext[0], &ext[1], &ext[2], &ext[3]))
        return;
    // Taken after MoveTarget, so that the eye and the extreme vertices are measured in the view as
    // it now stands.
    const tagTMATRIX& view = t.GetViewMatrix();
    const V3 eye = ToView(view, t.GetCamera().eye);
    V3 v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = ToView(view, ext[i]);
    tagGLVIEW_CAMERA& c = Camera();
    float fov = FieldOfView(eye, v, c.aspect);

    V3 vmin, vmax;
    if (!scene->GetViewBounds(&t, vmin, vmax))
        return;
    const float viewW = static_cast<float>(Width(rect)), viewH = static_cast<float>(Height(rect));
    const float viewAspect = viewW / viewH;
    float left = vmin.x, right = vmax.x, top = vmax.y, bottom = vmin.y;
    WidenWindow(left, right, top, bottom, viewAspect);
    // Field of view and window are both written whichever projection is on, so a later switch of
    // projection finds a fitted camera. The rebuild must precede ScreenToEyeDelta, which is to
    // measure pixels in this first fit.
    c.fov = fov;
    c.left = left;
    c.right = right;
    c.top = top;
    c.bottom = bottom;
    t.RebuildMatrices();

    // The margin, as a distance at the target's depth, pushes the extreme
    // vertices outwards before the field of view is taken again.
    const float contentAspect = Aspect(v[1].x - v[0].x, v[3].y - v[2].y);
    const POINT topLeft{rect.left, rect.top};
    V3 d;
    t.ScreenToEyeDelta(MarginCorner(rect, viewAspect, contentAspect, mx, my), topLeft, d);
    v[0].x -= std::fabs(d.x);
    v[1].x += std::fabs(d.x);
    v[2].y -= std::fabs(d.y);
    v[3].y += std::fabs(d.y);
    fov = FieldOfView(eye, v, c.aspect);

    // The window gets its own margin, measured from the inner rectangle. For a 200 x 100 pane with
    // margins of 10 the inner aspect is 180 / 80 = 2.25 against a window aspect of 2, so the
    // corner lies (22, 10) pixels from the inner one.
    const RECT inner{rect.left + mx, rect.top + my, rect.right - mx, rect.bottom - my};
    const float innerAspect = Aspect(static_cast<float>(Width(inner)), static_cast<float>(Height(inner)));
    const float windowAspect = Aspect(c.right - c.left, c.top - c.bottom);
    t.ScreenToEyeDelta(MarginCorner(inner, innerAspect, windowAspect, mx, my), POINT{inner.left, inner.top},
                       d);
    // Stored only now, because both margin distances are measured with the camera of the first
    // fit.
    c.fov = fov;
    c.left -= std::fabs(d.x);
    c.right += std::fabs(d.x);
    c.top += std::fabs(d.y);
    c.bottom -= std::fabs(d.y);
    t.RebuildMatrices();
}
