/*
 * Keeps a camera as an unrotated base eye and up vector, three angles, a target offset and a pan,
 * and derives the view and projection matrices and their inverses from them. SetCamera sets the
 * base; Update works out the rotated eye from it, and RebuildMatrices calls the builders of the
 * derived class. Dragging and zooming carry pixels back through the inverses to eye or world
 * space, so they need matrices from an earlier successful rebuild. Points are row vectors
 * multiplied by the matrix, which puts the translation in elements 12 to 14.
 */
#include "view/3DTransform.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"
#include "view/ViewMath.h"

namespace {

// p rotated by Rx(rx) Ry(ry) Rz(rz) in the row-vector reading: about X
// first, then Y, then Z. Angles in degrees.
tagTVECTOR<float> RotateXYZ(const tagTVECTOR<float>& p, const tagTVECTOR<float>& angles) {
    // As a check of the direction, (0, 1, 0) turned by 90 degrees about X alone becomes (0, 0, 1).
    const float ax = angles.x * GLVIEW_DEG_TO_RAD, ay = angles.y * GLVIEW_DEG_TO_RAD,
                az = angles.z * GLVIEW_DEG_TO_RAD;
    tagTVECTOR<float> v = p;
    // Rx rows (1, 0, 0), (0, c, s), (0, -s, c).
    float c = std::cos(ax), s = std::sin(ax);
    v = tagTVECTOR<float>(v.x, v.y * c - v.z * s, v.y * s + v.z * c);
    // Ry rows (c, 0, -s), (0, 1, 0), (s, 0, c).
    c = std::cos(ay);
    s = std::sin(ay);
    v = tagTVECTOR<float>(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
    // Rz rows (c, s, 0), (-s, c, 0), (0, 0, 1).
    c = std::cos(az);
    s = std::sin(az);
    v = tagTVECTOR<float>(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
    return v;
}

tagTVECTOR<float> Sub(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    return tagTVECTOR<float>(a.x - b.x, a.y - b.y, a.z - b.z);
}
tagTVECTOR<float> Add(const tagTVECTOR<float>& a, const tagTVECTOR<float>& b) {
    return tagTVECTOR<float>(a.x + b.x, a.y + b.y, a.z + b.z);
}
tagTVECTOR<float> Scaled(const tagTVECTOR<float>& a, float s) {
    return tagTVECTOR<float>(a.x * s, a.y * s, a.z * s);
}

bool Finite(float v) {
    return std::isfinite(v);
}

float ClampFov(float fov) {
    if (!(fov >= GLVIEW_MIN_FOV))  // also NaN
        return GLVIEW_MIN_FOV;
    if (fov > GLVIEW_MAX_FOV)
        return GLVIEW_MAX_FOV;
    return fov;
}

// Pixel coordinates beyond this are no pixel of any pane; the bound keeps the
// conversion to int defined for far-off, infinite and NaN coordinates.
constexpr float kPixelLimit = 1.0e9f;
int ToPixel(float v) {
    // NaN fails every comparison, so the negated test sends it to the lower limit before it can
    // reach the cast. The cast itself cuts towards zero: 12.9 gives 12.
    if (!(v > -kPixelLimit))
        return static_cast<int>(-kPixelLimit);
    if (v > kPixelLimit)
        return static_cast<int>(kPixelLimit);
    return static_cast<int>(v);
}

}  // namespace

int BuildLookAtMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& camera, const tagTVECTOR<float>& pan) {
    tagTVECTOR<float> f = Sub(camera.eye, camera.target);
    // With the eye on the target there is no view direction. The failure leaves out untouched, as
    // it is written only at the end.
    if (IsZeroTol(f.Length()))
        return 0;
    f.Normalize();
    // Up made perpendicular to the view direction; when it is parallel,
    // world +Y and then +Z stand in.
    const tagTVECTOR<float> candidates[3] = {camera.up, tagTVECTOR<float>(0, 1, 0),
                                             tagTVECTOR<float>(0, 0, 1)};
    tagTVECTOR<float> u;
    bool found = false;
    for (const tagTVECTOR<float>& c : candidates) {
        // Takes away the part of c along f; a candidate parallel to f leaves nothing and the next
        // one is tried. Looking straight down with up along +Y, the first two fail and +Z is used.
        u = Sub(c, Scaled(f, c.Dot(f)));
        if (!IsZeroTol(u.Length())) {
            found = true;
            break;
        }
    }
    if (!found)
        return 0;
    u.Normalize();
    tagTVECTOR<float> s;
    u.CrossTo(f, s);
    tagTMATRIX m;
    // The side, up and backward axes form the columns, so multiplying a row vector by the matrix
    // takes its dot product with each. An eye at (0, 0, 5) looking at the origin puts the origin
    // at z = -5, in front of the viewer.
    m.m[0] = s.x;
    m.m[1] = u.x;
    m.m[2] = f.x;
    m.m[3] = 0.0f;
    m.m[4] = s.y;
    m.m[5] = u.y;
    m.m[6] = f.y;
    m.m[7] = 0.0f;
    m.m[8] = s.z;
    m.m[9] = u.z;
    m.m[10] = f.z;
    m.m[11] = 0.0f;
    // The pan translation follows the look-at in eye coordinates.
    m.m[12] = -s.Dot(camera.eye) + pan.x;
    m.m[13] = -u.Dot(camera.eye) + pan.y;
    m.m[14] = -f.Dot(camera.eye) + pan.z;
    m.m[15] = 1.0f;
    out = m;
    return 1;
}

int BuildPerspectiveMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& c) {
    // Equal planes would make the divisor in elements 10 and 14 zero.
    if (IsEqualTol(c.zNear, c.zFar))
        return 0;
    // A zero or non-finite aspect (a pane of no height) would fill the
    // matrix with inf and NaN that no inverse survives.
    if (!Finite(c.aspect) || IsZeroTol(c.aspect))
        return 0;
    // The field of view is in radians and spans the pane's height; 90 degrees give d = 1. The test
    // below refuses an angle whose tangent is zero.
    const float d = 1.0f / std::tan(c.fov / 2.0f);
    if (!Finite(d))
        return 0;
    // Elements not assigned here keep the initial values of tagTMATRIX, in the orthographic matrix
    // too.
    tagTMATRIX m;
    m.m[0] = d / c.aspect;
    m.m[5] = d;
    // Maps the near plane to depth -1 and the far plane to 1. With planes 1 and 3, the elements
    // are -2 and -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 = 1.
    m.m[10] = (c.zFar + c.zNear) / (c.zNear - c.zFar);
    m.m[11] = -1.0f;
    m.m[14] = 2.0f * c.zFar * c.zNear / (c.zNear - c.zFar);
    m.m[15] = 0.0f;
    out = m;
    return 1;
}

int BuildOrthoMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA& c) {
    // Only equal edges are refused; a window whose edges are swapped still gives a valid, mirrored
    // matrix.
    if (IsEqualTol(c.left, c.right) || IsEqualTol(c.top, c.bottom) || IsEqualTol(c.zNear, c.zFar))
        return 0;
    if (!Finite(c.left) || !Finite(c.right) || !Finite(c.top) || !Finite(c.bottom))
        return 0;
    tagTMATRIX m;
    // A window from -2 to 6 gives scale 0.25 and shift -0.5, so its edges land on -1 and 1.
    m.m[0] = 2.0f / (c.right - c.left);
    m.m[5] = 2.0f / (c.top - c.bottom);
    m.m[10] = -2.0f / (c.zFar - c.zNear);
    m.m[12] = -(c.right + c.left) / (c.right - c.left);
    m.m[13] = -(c.top + c.bottom) / (c.top - c.bottom);
    m.m[14] = -(c.zFar + c.zNear) / (c.zFar - c.zNear);
    out = m;
    return 1;
}

C3DTransform::C3DTransform() {
    m_camera.rect = RECT{0, 0, 640, 480};
    // Projection 1 selects the perspective builder in RebuildMatrices. No matrix is built here,
    // because the builders belong to a derived class that does not exist yet during this
    // constructor.
    m_camera.projection = 1;
    m_camera.fov = GLVIEW_DEFAULT_FOV;
}

void C3DTransform::SetCamera(const tagGLVIEW_CAMERA& camera, float rx, float ry, float rz) {
    m_camera = camera;
    m_viewCenter = camera.target;
    // The base vectors are stored as given, before rotation; Update depends on that when it
    // applies the angles again.
    m_baseEye = camera.eye;
    m_baseUp = camera.up;
    m_rotation = tagTVECTOR<float>(rx, ry, rz);
    m_targetOffset = tagTVECTOR<float>();
    m_panOffset = tagTVECTOR<float>();
    m_camera.eye = Add(camera.target, RotateXYZ(Sub(camera.eye, camera.target), m_rotation));
    m_camera.up = RotateXYZ(camera.up, m_rotation);
    // RebuildMatrices does nothing until this is set, so the flag comes before the call.
    m_setUp = 1;
    RebuildMatrices();
}

void C3DTransform::GetViewState(tagGLVIEW_VIEW_STATE& out) const {
    out.viewCenter = m_viewCenter;
    out.baseEye = m_baseEye;
    out.baseUp = m_baseUp;
    out.rotation = m_rotation;
    out.targetOffset = m_targetOffset;
    out.panOffset = m_panOffset;
    out.camera = m_camera;
}

void C3DTransform::SetViewState(const tagGLVIEW_VIEW_STATE& in) {
    // The pane belongs to this transform and not to the stored state, so its rectangle and aspect
    // are saved over the assignment of the camera below.
    const RECT rect = m_camera.rect;
    const float aspect = m_camera.aspect;
    m_viewCenter = in.viewCenter;
    m_baseEye = in.baseEye;
    m_baseUp = in.baseUp;
    m_rotation = in.rotation;
    m_targetOffset = in.targetOffset;
    m_panOffset = in.panOffset;
    m_camera = in.camera;
    m_camera.rect = rect;
    m_camera.aspect = aspect;
    // The window keeps its height and centre and takes the pane's shape.
    const float height = m_camera.top - m_camera.bottom;
    const float cx = (m_camera.left + m_camera.right) / 2.0f;
    // In a pane twice as wide as high, a window of height 10 becomes 20 wide around its old
    // centre.
    const float width = height * static_cast<float>(PaneWidth()) / static_cast<float>(PaneHeight());
    m_camera.left = cx - width / 2.0f;
    m_camera.right = cx + width / 2.0f;
    RebuildMatrices();
}

void C3DTransform::Update() {
    // Each call starts from the unrotated base, so the angles are applied once and do not pile up.
    // The eye gets the same offset that MoveTarget gave the target, which keeps the distance
    // between them.
    m_camera.eye = Add(m_baseEye, m_targetOffset);
    m_camera.up = m_baseUp;
    const tagTVECTOR<float> t = m_camera.target;
    m_camera.eye = Add(t, RotateXYZ(Sub(m_camera.eye, t), m_rotation));
    m_camera.up = RotateXYZ(m_camera.up, m_rotation);
    RebuildMatrices();
}

void C3DTransform::RebuildMatrices() {
    if (!m_setUp)
        return;
    // Both matrices are built in locals, so a camera that allows no view or projection leaves the
    // earlier pair in use. m_viewChanged is raised only when the inverses were found as well.
    tagTMATRIX view, projection;
    if (!BuildViewMatrix(view, &m_camera))
        return;
    if (!(m_camera.projection == 1 ? BuildPerspective(projection, &m_camera)
                                   : BuildOrtho(projection, &m_camera)))
        return;
    m_view = view;
    m_projection = projection;
    if (!InvertMatrix(m_view, m_viewInverse))
        return;
    if (!InvertMatrix(m_projection, m_projectionInverse))
        return;
    m_viewChanged = 1;
}

void C3DTransform::WorldToNdc(const tagTVECTOR<float>& p, tagTVECTOR<float>& out, float* w) const {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float e[4];
    TransformRow4(in, m_view, e);
    float c[4];
    TransformRow4(e, m_projection, c);
    out = tagTVECTOR<float>(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
    // The division cannot be undone without w, so it is handed out for NdcToEye and NdcToWorld. In
    // perspective it is the depth in front of the eye, and a point in the eye's plane has w = 0.
    if (w)
        *w = c[3];
}

void C3DTransform::EyeToNdc(const tagTVECTOR<float>& e, tagTVECTOR<float>& out, float* w) const {
    const float in[4] = {e.x, e.y, e.z, 1.0f};
    float c[4];
    TransformRow4(in, m_projection, c);
    out = tagTVECTOR<float>(c[0] / c[3], c[1] / c[3], c[2] / c[3]);
    if (w)
        *w = c[3];
}

void C3DTransform::NdcToEye(const tagTVECTOR<float>& n, float w, tagTVECTOR<float>& out) const {
    // Multiplying by w restores the coordinates from before the division. The w has to come from a
    // forward transform at the same depth, or the point lands at the wrong distance.
    const float in[4] = {n.x * w, n.y * w, n.z * w, w};
    float e[4];
    TransformRow4(in, m_projectionInverse, e);
    out = tagTVECTOR<float>(e[0], e[1], e[2]);
}

void C3DTransform::NdcToWorld(const tagTVECTOR<float>& n, float w, tagTVECTOR<float>& out) const {
    const float in[4] = {n.x * w, n.y * w, n.z * w, w};
    float e[4];
    TransformRow4(in, m_projectionInverse, e);
    float p[4];
    TransformRow4(e, m_viewInverse, p);
    out = tagTVECTOR<float>(p[0], p[1], p[2]);
}

void C3DTransform::NdcToScreen(const tagTVECTOR<float>& n, POINT& out) const {
    const RECT& r = m_camera.rect;
    // Pixel rows run downwards while y runs upwards, hence 1 - n.y below. In a pane of 640 by 480
    // at the origin, (0, 0) lands on pixel (320, 240) and (-1, 1) on (0, 0).
    out.x = ToPixel(static_cast<float>(PaneWidth()) * (n.x + 1.0f) * 0.5f + static_cast<float>(r.left));
    out.y = ToPixel((1.0f - n.y) * static_cast<float>(PaneHeight()) * 0.5f + static_cast<float>(r.top));
}

void C3DTransform::ScreenToNdc(const POINT& pixel, float depth, tagTVECTOR<float>& out) const {
    const RECT& r = m_camera.rect;
    // Reverses NdcToScreen. A pixel carries no depth, so the caller supplies one.
    out.x = static_cast<float>(pixel.x - r.left) * 2.0f / static_cast<float>(PaneWidth()) - 1.0f;
    out.y = -(static_cast<float>(pixel.y - r.top) * 2.0f / static_cast<float>(PaneHeight()) - 1.0f);
    out.z = depth;
}

void C3DTransform::PixelToNdcDelta(int dx, int dy, tagTVECTOR<float>& out) const {
    // A difference needs only the scale, not the pane's origin: 64 pixels in a pane 640 wide are
    // 0.2.
    out.x = 2.0f * static_cast<float>(dx) / static_cast<float>(PaneWidth());
    out.y = -2.0f * static_cast<float>(dy) / static_cast<float>(PaneHeight());
    out.z = 0.0f;
}

void C3DTransform::ScreenDeltaAtTarget(const POINT& p1, const POINT& p2, bool world,
                                       tagTVECTOR<float>& out) const {
    tagTVECTOR<float> t;
    float w = 1.0f;
    // Both pixels get the depth and w of the target, so the result is the movement in the plane
    // through the target. Something at that depth then follows the mouse exactly in perspective
    // too.
    WorldToNdc(m_camera.target, t, &w);
    tagTVECTOR<float> n1, n2, a, b;
    ScreenToNdc(p1, t.z, n1);
    ScreenToNdc(p2, t.z, n2);
    if (world) {
        NdcToWorld(n1, w, a);
        NdcToWorld(n2, w, b);
    } else {
        NdcToEye(n1, w, a);
        NdcToEye(n2, w, b);
    }
    out = Sub(b, a);
}

void C3DTransform::ScreenToWorldDelta(const POINT& p1, const POINT& p2, tagTVECTOR<float>& out) const {
    ScreenDeltaAtTarget(p1, p2, true, out);
}

void C3DTransform::ScreenToEyeDelta(const POINT& p1, const POINT& p2, tagTVECTOR<float>& out) const {
    ScreenDeltaAtTarget(p1, p2, false, out);
}

void C3DTransform::MoveTarget(const POINT& p1, const POINT& p2) {
    tagTVECTOR<float> d;
    ScreenToWorldDelta(p1, p2, d);
    // The camera moves against the drag, so the scene appears to move with the mouse. The target
    // is set from m_viewCenter before Update, which rotates the eye around it.
    m_targetOffset -= d;
    m_camera.target = Add(m_viewCenter, m_targetOffset);
    Update();
}

void C3DTransform::Pan(const POINT& p1, const POINT& p2) {
    tagTVECTOR<float> d;
    ScreenToEyeDelta(p1, p2, d);
    // The pan is a shift in eye space, added after the look-at. Eye, target and angles stay as
    // they are, so the matrices are rebuilt without Update.
    m_panOffset += d;
    RebuildMatrices();
}

void C3DTransform::SetPanOffset(const tagTVECTOR<float>& v) {
    m_panOffset = v;
    RebuildMatrices();
}

float C3DTransform::TargetEyeDistance() const {
    const float in[4] = {m_camera.target.x, m_camera.target.y, m_camera.target.z, 1.0f};
    float e[4];
    TransformRow4(in, m_view, e);
    // This is the depth along the view axis, not the straight distance, and it includes the pan's
    // z. It reads m_view, so that matrix must be current.
    return std::fabs(e[2]);
}

void C3DTransform::ScaleOrthoWindow(float height) {
    const float oldHeight = m_camera.top - m_camera.bottom;
    const float oldWidth = m_camera.right - m_camera.left;
    // Keeps the window's proportions: one of 20 by 10 scaled to height 5 becomes 10 wide. A window
    // without height has no proportions and becomes square.
    const float width = IsZeroTol(oldHeight) ? height : height * oldWidth / oldHeight;
    const float cx = (m_camera.left + m_camera.right) / 2.0f;
    const float cy = (m_camera.top + m_camera.bottom) / 2.0f;
    // Keeps a window with top below bottom the same way round. The callers rebuild the matrices
    // afterwards.
    const float sign = oldHeight < 0.0f ? -1.0f : 1.0f;
    m_camera.left = cx - width / 2.0f;
    m_camera.right = cx + width / 2.0f;
    m_camera.top = cy + sign * height / 2.0f;
    m_camera.bottom = cy - sign * height / 2.0f;
}

void C3DTransform::ZoomBy(float factor) {
    // A factor that is not positive would turn the window inside out or
    // divide by zero.
    if (!(factor > 0.0f) || !Finite(factor))
        return;
    const float d = TargetEyeDistance();
    // Divides the half height seen at the target by the factor. At 90 degrees a factor of 2 halves
    // the tangent from 1 to 0.5, giving about 53 degrees. The orthographic window is scaled below
    // as well, so either projection shows the zoom.
    m_camera.fov = ClampFov(2.0f * std::atan2(d * std::tan(m_camera.fov / 2.0f) / factor, d));
    RebuildMatrices();
    ScaleOrthoWindow(std::fabs(m_camera.top - m_camera.bottom) / factor);
    RebuildMatrices();
}

void C3DTransform::Zoom(const POINT& p1, const POINT& p2) {
    tagTVECTOR<float> delta;
    ScreenToEyeDelta(p1, p2, delta);
    const float d = TargetEyeDistance();
    // An upward drag gives a positive delta.y and narrows the view. A drag beyond the half height
    // makes the angle negative, which ClampFov turns into the least field of view.
    m_camera.fov = ClampFov(2.0f * std::atan2(d * std::tan(m_camera.fov / 2.0f) - delta.y, d));
    RebuildMatrices();
    // The window shrinks by the drag, but never below the height the least
    // field of view shows at the target: a long drag would otherwise pass
    // through zero and mirror the pane.
    float minHeight = 2.0f * d * std::tan(GLVIEW_MIN_FOV / 2.0f);
    // A target in the eye's plane gives 0, and NaN fails the test as well; the tolerance then
    // keeps the height positive.
    if (!(minHeight > 0.0f))
        minHeight = static_cast<float>(GEO_TOLERANCE);
    const float height = std::max(std::fabs(m_camera.top - m_camera.bottom) - delta.y, minHeight);
    ScaleOrthoWindow(height);
    RebuildMatrices();
}

void C3DTransform::ZoomToRect(const RECT& rectIn, const RECT* margin) {
    RECT rect = rectIn;
    // The rectangle may have been drawn from any corner, so its edges are put in order first. One
    // without width or height is ignored, since it would be a zero divisor below.
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
    if (rw == 0 || rh == 0)
        return;
    const RECT m = margin ? *margin : RECT{};
    RECT pane = m_camera.rect;
    pane.left += m.left;
    pane.top += m.top;
    pane.right -= m.right;
    pane.bottom -= m.bottom;
    POINT rc{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const POINT vc{(pane.left + pane.right) / 2, (pane.top + pane.bottom) / 2};
    // The rectangle was drawn on the panned image: take the pan's shift in
    // pixels back off its centre before the pan is dropped.
    const float in[4] = {m_camera.target.x, m_camera.target.y, m_camera.target.z, 1.0f};
    float e4[4];
    TransformRow4(in, m_view, e4);
    const tagTVECTOR<float> e(e4[0], e4[1], e4[2]);
    tagTVECTOR<float> n0, n1;
    // Taking the pan off the target's eye position gives the pixel where it would show unpanned;
    // s1 - s0 is then the pan in pixels.
    EyeToNdc(Sub(e, m_panOffset), n0, nullptr);
    EyeToNdc(e, n1, nullptr);
    POINT s0, s1;
    NdcToScreen(n0, s0);
    NdcToScreen(n1, s1);
    rc.x -= s1.x - s0.x;
    rc.y -= s1.y - s0.y;
    // The pan is dropped first, which rebuilds the matrices, so MoveTarget measures the way from
    // the rectangle's centre to the pane's centre in the unpanned view.
    SetPanOffset(tagTVECTOR<float>());
    MoveTarget(rc, vc);
    const float pw = static_cast<float>(pane.right - pane.left + 1);
    const float ph = static_cast<float>(pane.bottom - pane.top + 1);
    // The smaller ratio makes the whole rectangle fit: a pane of 640 by 480 and a rectangle of 160
    // by 240 give 4 and 2, so the zoom is 2. The added 1 above counts the pane's inclusive edges.
    ZoomBy(std::min(pw / static_cast<float>(rw), ph / static_cast<float>(rh)));
}

void C3DTransform::SetViewportRect(const RECT& rect) {
    const RECT& r = m_camera.rect;
    if (r.left == rect.left && r.top == rect.top && r.right == rect.right && r.bottom == rect.bottom)
        return;
    // Only the rectangle changes here. The aspect, the orthographic window and the matrices keep
    // their values until a later call sets or rebuilds them.
    m_camera.rect = rect;
    m_viewportChanged = 1;
}

int C3DSoftTransform::BuildViewMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    // Passing the pan here places it in the view matrix, so the inverse that takes pixels back to
    // world space accounts for it too.
    return BuildLookAtMatrix(out, *camera, PanOffset());
}
int C3DSoftTransform::BuildPerspective(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    return BuildPerspectiveMatrix(out, *camera);
}
int C3DSoftTransform::BuildOrtho(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    return BuildOrthoMatrix(out, *camera);
}

int C3DOpenGLTransform::BuildViewMatrix(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    // Uses the same builders as the software transform, so equal cameras give equal matrices in
    // both. The layout, with the translation in elements 12 to 14, is also the order in which
    // OpenGL reads a matrix.
    return BuildLookAtMatrix(out, *camera, PanOffset());
}
int C3DOpenGLTransform::BuildPerspective(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    return BuildPerspectiveMatrix(out, *camera);
}
int C3DOpenGLTransform::BuildOrtho(tagTMATRIX& out, const tagGLVIEW_CAMERA* camera) {
    return BuildOrthoMatrix(out, *camera);
}
