/*
 * Renders a wireframe preview into a software surface, hands its pixels to a dialog control and
 * turns mouse drags into camera moves. InitScreen has to come first, since it creates the object
 * list and the camera that the other steps test for. Adding an object or changing the view
 * direction runs ResetCamera for a rough camera and then FitView to tighten it around the vertices
 * as drawn. PaintScreen then layers background, axis arrows, objects, overlay and zoom rectangle.
 * Mouse points arrive in dialog pixels and pass through ToPreview before they reach the camera.
 */
#include "view/preview/ViewScreen.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/AppContext.h"
#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "geometry/GeoFactory.h"
#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "platform/Messages.h"
#include "platform/ProgressMath.h"
#include "view/Raster2D.h"
#include "view/RasterSurface.h"
#include "view/ViewMath.h"
#include "view/preview/PreviewStrings.h"

namespace {

// An entity's mesh approximation wins over the entity itself. Null means there is nothing to draw,
// and the callers skip such entities.
const CGeoPolyMesh* MeshOfEntity(const CGeoEntity* e) {
    if (!e)
        return nullptr;
    const CGeoEntity* a = e->GetApproximation();
    if (a && a->GetType() == GEO_TYPE_POLYMESH)
        return static_cast<const CGeoPolyMesh*>(a);
    if (e->GetType() == GEO_TYPE_POLYMESH)
        return static_cast<const CGeoPolyMesh*>(e);
    return nullptr;
}

// Values within the tolerance become exactly 0, so rounding noise from the rotation does not reach
// the projection.
float Flush(double v) {
    return IsZeroTol(v) ? 0.0f : static_cast<float>(v);
}

// The point is a row vector with w = 1. The view matrix only turns and moves it, so w can be
// dropped from the result.
tagTVECTOR<float> ToEye(const C3DTransform& camera, const tagTVECTOR<float>& p) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float e[4];
    TransformRow4(in, camera.GetViewMatrix(), e);
    return tagTVECTOR<float>(e[0], e[1], e[2]);
}

// Goes through normalized device coordinates. The w value is not asked for here; only the way back
// in ScreenToWorld needs it.
POINT Project(const C3DTransform& camera, const tagTVECTOR<float>& p) {
    tagTVECTOR<float> n;
    camera.WorldToNdc(p, n, nullptr);
    POINT s;
    camera.NdcToScreen(n, s);
    return s;
}

// Left and top belong to the rectangle, right and bottom do not, so {0, 0, w, h} holds the pixels
// 0 to w - 1.
int InRect(const RECT& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom ? 1 : 0;
}

// Widens the window [l, r] x [b, t] about its centre to the shape aspect
// (width / height): the relatively smaller side grows. 1 when the height grew.
int WidenToAspect(float& l, float& r, float& t, float& b, float aspect) {
    const float w = r - l, h = t - b;
    const float cx = (l + r) / 2.0f, cy = (t + b) / 2.0f;
    // With aspect 2, a window of 100 x 20 grows to 100 x 50 and returns 1, while 30 x 20 grows to
    // 40 x 20 and returns 0. The signs of w and h are kept, so a flipped window stays flipped.
    if (std::fabs(w) >= std::fabs(h) * aspect) {
        const float nh = std::fabs(w) / aspect * (h < 0.0f ? -1.0f : 1.0f);
        t = cy + nh / 2.0f;
        b = cy - nh / 2.0f;
        return 1;
    }
    const float nw = std::fabs(h) * aspect * (w < 0.0f ? -1.0f : 1.0f);
    l = cx - nw / 2.0f;
    r = cx + nw / 2.0f;
    return 0;
}

// The box of map(p) over every vertex as drawn; 0 when there is none.
template <class Buffer, class Map>
int BoxOf(const Buffer& buffer, Map map, tagTVECTOR<float>& min, tagTVECTOR<float>& max) {
    int any = 0;
    buffer.ForEachVertex([&](const tagTVECTOR<float>& p) {
        const tagTVECTOR<float> e = map(p);
        // The first vertex seeds both corners, so without vertices min and max keep what the
        // caller put there.
        if (!any) {
            min = max = e;
            any = 1;
            return;
        }
        min = tagTVECTOR<float>(std::min(min.x, e.x), std::min(min.y, e.y), std::min(min.z, e.z));
        max = tagTVECTOR<float>(std::max(max.x, e.x), std::max(max.y, e.y), std::max(max.z, e.z));
    });
    return any;
}

}  // namespace

// --- CDrawObject ------------------------------------------------------------

tagTVECTOR<float> CDrawObject::Place(const CVector& v) const {
    // Rotation comes before scaling, so the factors act along the fixed axes and not along the
    // turned model's. A rotation of 90 degrees takes (0, 0, 10) to (0, -10, 0), and a scaleY of 2
    // then gives y = -20.
    CVector p = v;
    if (!IsZeroTol(rotationX)) {
        const double a = rotationX * GEO_DEG_TO_RAD;
        const double c = std::cos(a), s = std::sin(a);
        p = CVector(p.x, p.y * c - p.z * s, p.y * s + p.z * c);
    }
    // Only the value 1 switches scaling on.
    if (applyScale == 1)
        p = CVector(p.x * scaleX, p.y * scaleY, p.z * scaleZ);
    return tagTVECTOR<float>(Flush(p.x), Flush(p.y), Flush(p.z));
}

// Passes on the vertices after Place, so extents computed from them match what Draw puts on the
// screen. Vertices that no face uses are visited too.
template <class Visit>
void CDrawObject::ForEachVertex(Visit visit) const {
    if (!geometry)
        return;
    for (int i = 0; i < geometry->GetCount(); ++i) {
        const CGeoPolyMesh* mesh = MeshOfEntity(geometry->GetAt(i));
        if (!mesh)
            continue;
        for (int k = 0; k < mesh->vertices.GetSize(); ++k)
            visit(Place(mesh->vertices[k]));
    }
}

void CDrawObject::Draw(Raster2D& dc, const C3DTransform& camera) const {
    if (!geometry)
        return;
    tagRASTER_PEN pen;
    pen.color = outline;
    const tagRASTER_PEN oldPen = dc.SelectPen(pen);
    const tagGLVIEW_CAMERA& cam = camera.GetCamera();
    // One viewing direction, from eye to target, serves all faces in the back-face test below.
    CVector view(cam.target.x - cam.eye.x, cam.target.y - cam.eye.y, cam.target.z - cam.eye.z);
    view.Normalize();
    for (int i = 0; i < geometry->GetCount(); ++i) {
        const CGeoPolyMesh* mesh = MeshOfEntity(geometry->GetAt(i));
        if (!mesh)
            continue;
        const int nv = mesh->vertices.GetSize();
        for (int f = 0; f < mesh->faces.GetSize(); ++f) {
            const CGeoIndexFace* face = mesh->faces[f];
            // The upper limit protects the fixed arrays v and s; fewer than two corners make no
            // line.
            if (!face || face->count < 2 || face->count > GEO_MAX_FACE_VERTICES)
                continue;
            tagTVECTOR<float> v[GEO_MAX_FACE_VERTICES];
            bool bad = false;
            for (int k = 0; k < face->count; ++k) {
                // A single index outside the vertex list drops the whole face, before that index
                // is used.
                if (face->index[k] < 0 || face->index[k] >= nv) {
                    bad = true;
                    break;
                }
                v[k] = Place(mesh->vertices[face->index[k]]);
            }
            if (bad)
                continue;
            if (faceMode == 2) {
                // Both edges leave the vertex, so a face wound
                // counter-clockwise as seen by the viewer sums to a normal
                // along the viewing direction.
                CVector normal;
                // Summing over all corners lets a concave corner be outvoted. For a square
                // counter-clockwise to a viewer looking down -z, the corner (0, 0) has e1 = (0, 1)
                // and e2 = (1, 0), whose cross product has z = -1, away from the viewer.
                for (int k = 0; k < face->count; ++k) {
                    const tagTVECTOR<float>& a = v[(k + face->count - 1) % face->count];
                    const tagTVECTOR<float>& b = v[k];
                    const tagTVECTOR<float>& c = v[(k + 1) % face->count];
                    CVector e1(a.x - b.x, a.y - b.y, a.z - b.z), e2(c.x - b.x, c.y - b.y, c.z - b.z);
                    e1.Normalize();
                    e2.Normalize();
                    const CVector n = e1.Cross(e2);
                    // Corners on a straight line have no normal of their own and add nothing.
                    if (!n.IsZero())
                        normal += n;
                }
                normal.Normalize();
                // More than 90 degrees from the viewing direction means the face is turned away.
                // Faces seen edge-on, at exactly 90, are still drawn.
                if (IsGreaterTol(normal.Angle(view), 90.0))
                    continue;
            }
            POINT s[GEO_MAX_FACE_VERTICES];
            int inside = 0;
            for (int k = 0; k < face->count; ++k) {
                s[k] = Project(camera, v[k]);
                // One corner inside the clip rectangle is enough for the whole outline to be
                // drawn.
                inside |= InRect(clip, s[k]);
            }
            if (!inside)
                continue;
            dc.MoveTo(s[0].x, s[0].y);
            for (int k = 1; k < face->count; ++k)
                dc.LineTo(s[k].x, s[k].y);
            dc.LineTo(s[0].x, s[0].y);
        }
    }
    // The caller goes on painting with the same dc, so its pen is put back.
    dc.SelectPen(oldPen);
}

// --- CDrawObjectBuffer ------------------------------------------------------

int CDrawObjectBuffer::Add(std::unique_ptr<CDrawObject> object) {
    // Returns the new object's index. If the list cannot grow it stays unchanged, and the object
    // is freed with the parameter.
    try {
        m_objects.push_back(std::move(object));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetCount() - 1;
}

int CDrawObjectBuffer::GetModelExtents(tagTVECTOR<float>& min, tagTVECTOR<float>& max) const {
    const int any = BoxOf(
        *this, [](const tagTVECTOR<float>& p) { return p; }, min, max);
    // An empty list still yields a cube of 1000 units about the origin, which gives ResetCamera
    // something to frame; the 0 returned tells the caller that it is not a real box.
    if (!any) {
        min = tagTVECTOR<float>(-500.0f, -500.0f, -500.0f);
        max = tagTVECTOR<float>(500.0f, 500.0f, 500.0f);
    }
    return any;
}

// The box is in whole pixels with y downwards, so min is the upper left corner. Both points stay
// untouched when there are no vertices.
int CDrawObjectBuffer::GetScreenExtents(const C3DTransform& camera, POINT& min, POINT& max) const {
    int any = 0;
    ForEachVertex([&](const tagTVECTOR<float>& p) {
        const POINT s = Project(camera, p);
        if (!any) {
            min = max = s;
            any = 1;
            return;
        }
        min = POINT{std::min(min.x, s.x), std::min(min.y, s.y)};
        max = POINT{std::max(max.x, s.x), std::max(max.y, s.y)};
    });
    return any;
}

// The box is measured in eye space, where x and y lie across the view, so FitView can use its
// sides directly as the camera window.
int CDrawObjectBuffer::GetViewExtents(const C3DTransform& camera, tagTVECTOR<float>& min,
                                      tagTVECTOR<float>& max) const {
    return BoxOf(
        *this, [&](const tagTVECTOR<float>& p) { return ToEye(camera, p); }, min, max);
}

// Joins the boxes stored with the geometries. Unlike the extents above, it leaves out the rotation
// and scale of the objects; those without a valid box are skipped.
int CDrawObjectBuffer::GetGeometryBox(CVector& min, CVector& max) const {
    int any = 0;
    for (const auto& o : m_objects) {
        if (!o->geometry || !o->geometry->geometryBox.valid)
            continue;
        const TBox<double>& b = o->geometry->geometryBox;
        if (!any) {
            min = b.min;
            max = b.max;
            any = 1;
            continue;
        }
        min = CVector(std::min(min.x, b.min.x), std::min(min.y, b.min.y), std::min(min.z, b.min.z));
        max = CVector(std::max(max.x, b.max.x), std::max(max.y, b.max.y), std::max(max.z, b.max.z));
    }
    return any;
}

// --- CViewScreen ------------------------------------------------------------

CViewScreen::CViewScreen(CDialog* owner) : m_owner(owner) {}

CViewScreen::~CViewScreen() = default;

int CViewScreen::InitScreen(int controlId) {
    IControlHost* host = m_owner ? m_owner->GetHost() : nullptr;
    RECT r;
    // Without an owner, a host or the control, nothing has been changed yet when this returns.
    if (!host || !host->GetControlRect(controlId, &r.left, &r.top, &r.right, &r.bottom))
        return 0;
    // The id is kept for PaintScreen and SetModeCursor, which address the control by it.
    m_controlId = controlId;
    SetPixelsPerInch(host->GetPixelsPerInch());
    return InitScreen(r);
}

int CViewScreen::InitScreen(const RECT& rect) {
    m_rect = rect;
    try {
        // A repeated call replaces the list and the camera, so objects added earlier are gone.
        m_objects = std::make_unique<CDrawObjectBuffer>();
        m_camera = std::make_unique<C3DSoftTransform>();
    } catch (const std::bad_alloc&) {
        ShowMessage(IDS_PREVIEW_NO_MEMORY, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    ResetCamera();
    return 1;
}

int CViewScreen::AddDrawObject(CGeometry* geometry, COLORREF outline, COLORREF second) {
    if (!m_objects)
        return -1;
    int index = -1;
    try {
        auto o = std::make_unique<CDrawObject>();
        o->geometry = geometry;
        o->outline = outline;
        o->second = second;
        // Add reports its own failure as -1, while the catch covers the allocation of the object;
        // both end in the one message below.
        index = m_objects->Add(std::move(o));
    } catch (const std::bad_alloc&) {
        index = -1;
    }
    if (index < 0) {
        ShowMessage(IDS_PREVIEW_NO_MEMORY, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    // Every added object reframes the whole model, which discards the user's pan and zoom. FitView
    // is virtual, so a cylindrical preview applies its own fit here.
    ResetCamera();
    FitView();
    return index;
}

// The camera is left alone and still frames the removed objects until the next reset.
void CViewScreen::RemoveAllDrawObjects() {
    if (m_objects)
        m_objects->RemoveAll();
}

// The codes 1 to 3 are the axis views of ResetCamera; other values give the oblique one. Any pan
// or zoom is lost.
void CViewScreen::SetViewDirection(int orientation) {
    m_viewDirection = orientation;
    ResetCamera();
    FitView();
}

// Returns how many objects were reached. Before InitScreen that is 0, yet the setting is kept and
// PaintScreen applies it later.
int CViewScreen::EnableScale(int enable) {
    m_applyScale = enable;
    const int n = m_objects ? m_objects->GetCount() : 0;
    for (int i = 0; i < n; ++i)
        m_objects->GetAt(i)->applyScale = enable;
    return n;
}

// The factors have no effect until EnableScale(1). The camera is not refitted to the new size.
int CViewScreen::SetScale(double x, double y, double z) {
    m_scaleX = x;
    m_scaleY = y;
    m_scaleZ = z;
    const int n = m_objects ? m_objects->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        CDrawObject* o = m_objects->GetAt(i);
        o->scaleX = x;
        o->scaleY = y;
        o->scaleZ = z;
    }
    return n;
}

// The model turns under an unchanged camera, so the framing stays steady while an angle is edited.
void CViewScreen::SetRotationX(double degrees) {
    m_rotationX = degrees;
    const int n = m_objects ? m_objects->GetCount() : 0;
    for (int i = 0; i < n; ++i)
        m_objects->GetAt(i)->rotationX = degrees;
}

void CViewScreen::ResetCamera() {
    // A hidden or unsized control would give an aspect of 0 or NaN: the
    // camera keeps what it has until the preview has a size.
    if (!m_camera || !m_objects || !HasSize())
        return;
    tagTVECTOR<float> min, max;
    m_objects->GetModelExtents(min, max);
    const tagTVECTOR<float> c((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f);
    const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    // The box diagonal bounds the model's size in every direction, so distances based on it hold
    // however the view is turned.
    float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A single point has no size: frame it as if it were a 1 mm box, so the
    // eye does not sit on the target.
    if (!(d > static_cast<float>(GEO_TOLERANCE))) {
        d = 1.0f;
        min = tagTVECTOR<float>(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f);
        max = tagTVECTOR<float>(c.x + 0.5f, c.y + 0.5f, c.z + 0.5f);
    }
    tagGLVIEW_CAMERA cam;
    cam.target = c;
    // The eye stands five diagonals above the centre. For d = 100 that is 500, with the near plane
    // at 100 and the far one at 1000, while the model lies between 450 and 550 in any rotation.
    cam.eye = tagTVECTOR<float>(c.x, c.y, c.z + 5.0f * d);
    cam.up = tagTVECTOR<float>(0.0f, 1.0f, 0.0f);
    cam.zFar = 2.0f * 5.0f * d;
    cam.zNear = 0.1f * cam.zFar;
    // The full vertical angle that half the model's height spans at the eye's distance; FitView
    // replaces it by a tighter one.
    cam.fov = 2.0f * std::atan2(std::fabs(max.y - c.y), 5.0f * d);
    cam.rect = RECT{0, 0, GetWidth() - 1, GetHeight() - 1};
    cam.aspect = static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
    cam.left = min.x;
    cam.right = max.x;
    cam.top = max.y;
    cam.bottom = min.y;
    WidenToAspect(cam.left, cam.right, cam.top, cam.bottom, cam.aspect);
    // These angles give the oblique view. The cases below turn the camera to look along Z for 1, Y
    // for 2 and X for 3.
    float rx = 60.0f, rz = 30.0f;
    cam.projection = 0;
    switch (m_viewDirection) {
        case 1:
            rx = 0.0f;
            rz = 0.0f;
            break;
        case 2:
            rx = 90.0f;
            rz = 0.0f;
            break;
        case 3:
            rx = 90.0f;
            rz = 90.0f;
            break;
        default:
            cam.projection = 1;
            break;
    }
    m_camera->SetCamera(cam, rx, 0.0f, rz);
}

int CViewScreen::FitView() {
    if (!m_camera || !m_objects || !HasSize())
        return 0;
    tagGLVIEW_VIEW_STATE state;
    m_camera->GetViewState(state);
    // The fit starts from an unpanned view aimed at the view centre, and Update has to run before
    // anything is measured with the camera.
    state.panOffset = tagTVECTOR<float>();
    state.targetOffset = tagTVECTOR<float>();
    state.camera.target = state.viewCenter;
    m_camera->SetViewState(state);
    m_camera->Update();

    const POINT centre = PreviewCentre();
    // An oblique view rarely shows the model's box centred on the target, so the middle of its
    // screen box is moved to the middle of the preview.
    if (m_camera->GetCamera().projection == 1) {
        POINT smin, smax;
        if (!m_objects->GetScreenExtents(*m_camera, smin, smax))
            return 0;
        m_camera->MoveTarget(POINT{(smin.x + smax.x) / 2, (smin.y + smax.y) / 2}, centre);
    }

    // This is measured after the move above, because moving the target changes the eye
    // coordinates.
    tagTVECTOR<float> emin, emax;
    if (!m_objects->GetViewExtents(*m_camera, emin, emax))
        return 0;
    tagGLVIEW_CAMERA cam = m_camera->GetCamera();
    cam.aspect = static_cast<float>(GetWidth()) / static_cast<float>(GetHeight());
    // The smallest field of view that holds every vertex seen from the eye.
    float half = 0.0f;
    m_objects->ForEachVertex([&](const tagTVECTOR<float>& p) {
        const tagTVECTOR<float> e = ToEye(*m_camera, p);
        const float depth = std::fabs(e.z);
        // Both angles are vertical half angles, so x is divided by the aspect first. With aspect
        // 2, depth 100, x = 10 and y = 4, the sideways 5 beats the 4 and decides.
        half = std::max(half, std::atan2(std::fabs(e.y), depth));
        half = std::max(half, std::atan2(std::fabs(e.x) / cam.aspect, depth));
    });
    cam.fov = 2.0f * half;
    cam.left = emin.x;
    cam.right = emax.x;
    cam.top = emax.y;
    cam.bottom = emin.y;
    const int heightGrew = WidenToAspect(cam.left, cam.right, cam.top, cam.bottom, cam.aspect);
    // The state is read afresh so that the moved target survives; only its camera is replaced.
    m_camera->GetViewState(state);
    state.camera = cam;
    m_camera->SetViewState(state);

    // Keep 30 pixels free around the model: the distance they cover at the
    // target's depth is added to the window on every side and to the
    // half-height the field of view spans there.
    const POINT corner{0, 0};
    // The margin is measured along the side that fits tightly: across if the height was widened,
    // otherwise downwards.
    const POINT inside = heightGrew ? POINT{30, 0} : POINT{0, 30};
    tagTVECTOR<float> delta;
    m_camera->ScreenToEyeDelta(corner, inside, delta);
    // Those 30 pixels are measured before the window grows; scaled by
    // n / (n - 60) they are 30 pixels again once it has grown by them.
    const int n = heightGrew ? GetWidth() : GetHeight();
    // With n = 360 and 0.5 units per pixel the window is 180 and 30 pixels are 15 units. The
    // factor 1.2 makes that 18, the window becomes 216 or 0.6 per pixel, and 18 units are 30
    // pixels again. Up to 60 pixels there is no room for margins, and the factor stays 1.
    const float grow = n > 60 ? static_cast<float>(n) / static_cast<float>(n - 60) : 1.0f;
    const float m = grow * (heightGrew ? std::fabs(delta.x) : std::fabs(delta.y));
    const float depth = std::fabs(ToEye(*m_camera, m_camera->GetCamera().target).z);
    cam = m_camera->GetCamera();
    // The bound side gets the margin; the other follows the pane's shape.
    const float mv = heightGrew ? m / cam.aspect : m;
    // The half-height seen at the target is depth * tan(fov / 2). At depth 100 with a tangent of
    // 0.2 it is 20; a margin of 5 makes it 25, and the new half angle is atan(0.25), capped by the
    // maximum.
    if (depth > 0.0f)
        cam.fov = std::min(GLVIEW_MAX_FOV, 2.0f * std::atan2(depth * std::tan(cam.fov / 2.0f) + mv, depth));
    // If top lies below bottom, the margin changes sign so that the window still grows outwards.
    const float sign = cam.top >= cam.bottom ? 1.0f : -1.0f;
    if (heightGrew) {
        cam.left -= m;
        cam.right += m;
    } else {
        cam.top += sign * m;
        cam.bottom -= sign * m;
    }
    // The same margin on one pair of sides changes the proportions, so the shape is restored once
    // more.
    WidenToAspect(cam.left, cam.right, cam.top, cam.bottom, cam.aspect);
    m_camera->GetViewState(state);
    state.camera = cam;
    m_camera->SetViewState(state);
    return 0;
}

POINT CViewScreen::WorldToScreen(const tagTVECTOR<float>& p) const {
    if (!m_camera)
        return POINT{};
    return Project(*m_camera, p);
}

POINT CViewScreen::WorldToScreen(const CVector& p) const {
    // Small values are flushed as in Place, so marks and vertices at the same position land on the
    // same pixel. The objects' rotation and scale are not applied to p.
    return WorldToScreen(tagTVECTOR<float>(Flush(p.x), Flush(p.y), Flush(p.z)));
}

tagTVECTOR<float> CViewScreen::ScreenToWorld(const POINT& dialogPoint) const {
    if (!m_camera)
        return tagTVECTOR<float>();
    tagTVECTOR<float> t, n, out;
    float w = 1.0f;
    // A screen point has no depth of its own, so it borrows z and w from the camera target. The
    // result lies at the target's depth, not on the model's surface.
    m_camera->WorldToNdc(m_camera->GetCamera().target, t, &w);
    m_camera->ScreenToNdc(ToPreview(dialogPoint), t.z, n);
    m_camera->NdcToWorld(n, w, out);
    return out;
}

tagTVECTOR<float> CViewScreen::ScreenToWorldDelta(const POINT& p1, const POINT& p2) const {
    tagTVECTOR<float> out;
    if (m_camera)
        m_camera->ScreenToWorldDelta(ToPreview(p1), ToPreview(p2), out);
    return out;
}

int CViewScreen::GetArrowPixels(int millimetres) const {
    // An inch is 25.4 mm, written as 254 / 10 to stay in integers: 10 mm at 96 pixels per inch is
    // 9600 / 254, which MulDiv rounds to 38.
    return MulDiv(millimetres, m_ppi * 10, 254);
}

int CViewScreen::PaintScreen(RasterSurface& out) {
    if (!m_camera || !m_objects || !HasSize())
        return 0;
    const int w = GetWidth(), h = GetHeight();
    // r names the last pixel, while the clip rectangle further down ends one past it, as InRect
    // expects.
    const RECT r{0, 0, w - 1, h - 1};
    if (!out.Create(nullptr, &r))
        return 0;
    Raster2D dc(&out);
    tagRASTER_PEN black;
    tagRASTER_BRUSH background{1, m_bkColor};
    dc.SelectPen(black);
    dc.SelectBrush(background);
    dc.Rectangle(0, 0, w, h);
    // The background brush is dropped again so that later shapes do not inherit it.
    dc.SelectBrush(tagRASTER_BRUSH{});

    // The arrows come before the objects, so the model is drawn over them where they meet.
    if (m_showArrows)
        DrawAxisArrows(dc);

    const RECT clip{0, 0, w, h};
    for (int i = 0; i < m_objects->GetCount(); ++i) {
        CDrawObject* o = m_objects->GetAt(i);
        o->clip = clip;
        // The screen's settings are copied again at every paint, which also reaches objects added
        // after the setters ran.
        o->rotationX = m_rotationX;
        o->applyScale = m_applyScale;
        o->scaleX = m_scaleX;
        o->scaleY = m_scaleY;
        o->scaleZ = m_scaleZ;
        o->Draw(dc, *m_camera);
    }

    // The marks of the derived previews come after the objects, so the model's lines cannot hide
    // them.
    DrawOverlay(dc);

    if (m_zoomRect) {
        tagRASTER_PEN white;
        white.color = 0xFFFFFF;
        dc.SelectPen(white);
        dc.SelectBrush(tagRASTER_BRUSH{});
        // White with XOR inverts what lies below, so the frame shows on light and dark pixels
        // alike. The normal mode is set again afterwards.
        dc.SetRop2(R2_XORPEN);
        const POINT a = ToPreview(m_dragStart), b = ToPreview(m_lastPoint);
        // A drag may run in any direction, so the corners are sorted first.
        dc.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        dc.SetRop2(R2_COPYPEN);
    }
    return 1;
}

int CViewScreen::PaintScreen() {
    IControlHost* host = m_owner ? m_owner->GetHost() : nullptr;
    // The id is 0 when only the rectangle form of InitScreen was used; such a preview can be
    // painted into a surface but has no control to show it.
    if (!host || !m_controlId)
        return 0;
    RasterSurface image;
    if (!PaintScreen(image))
        return 0;
    host->SetControlImage(m_controlId, image.GetWidth(), image.GetHeight(), image.GetBits());
    return 1;
}

void CViewScreen::DrawAxisArrows(Raster2D& dc) {
    const int inset = GetArrowPixels(m_arrowInset);
    const int length = GetArrowPixels(m_arrowLength);
    // The arrows share a foot near the lower left corner, at the same inset from both edges.
    const POINT origin{inset, GetHeight() - inset};
    BitmapFont builtIn;
    IGlyphProvider* font = m_font ? m_font : &builtIn;
    IGlyphProvider* oldFont = dc.SelectFont(font);
    dc.SetBkMode(BK_TRANSPARENT);
    const int charWidth = dc.GetTextWidth("x");
    const int charHeight = font->GetAscent() + font->GetDescent();
    static const COLORREF colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    static const char* letters[3] = {"x", "y", "z"};
    // Only the direction of each projected axis is used, so zooming does not change the arrows. A
    // projected step of (30, -40) has length 50; for an arrow of 38 pixels the tip lies at (23,
    // -30) from the foot.
    const POINT o = WorldToScreen(tagTVECTOR<float>());
    for (int axis = 0; axis < 3; ++axis) {
        tagTVECTOR<float> end;
        (axis == 0 ? end.x : axis == 1 ? end.y : end.z) = 200.0f;
        const POINT e = WorldToScreen(end);
        const double dx = e.x - o.x, dy = e.y - o.y;
        const double len = std::sqrt(dx * dx + dy * dy);
        // An axis pointing at the viewer shrinks to a point; it gets no arrow, and the division
        // below is avoided.
        if (IsZeroTol(len))
            continue;
        const POINT tip{origin.x + static_cast<int>(std::lround(dx / len * length)),
                        origin.y + static_cast<int>(std::lround(dy / len * length))};
        tagRASTER_PEN pen;
        pen.width = 0;
        pen.color = colours[axis];
        dc.SelectPen(pen);
        dc.MoveTo(origin.x, origin.y);
        dc.LineTo(tip.x, tip.y);
        dc.SetTextColor(colours[axis]);
        // The letter stands centred above the tip.
        dc.TextOut(tip.x - charWidth / 2, tip.y - charHeight, letters[axis]);
    }
    // The dc outlives builtIn, so the previous font must be selected again before this returns.
    dc.SelectFont(oldFont);
}

// The plain preview has no marks; derived classes override this hook, which PaintScreen calls.
void CViewScreen::DrawOverlay(Raster2D&) {}

void CViewScreen::DrawLevelLine(Raster2D& dc, const CVector& p, COLORREF color) const {
    // Only the height of p on the screen counts. The line crosses the preview up to 5 pixels from
    // either edge, whatever the x of p is.
    const POINT s = WorldToScreen(p);
    tagRASTER_PEN pen;
    pen.width = 2;
    pen.color = color;
    const tagRASTER_PEN old = dc.SelectPen(pen);
    dc.MoveTo(5, s.y);
    dc.LineTo(GetWidth() - 5, s.y);
    dc.SelectPen(old);
}

void CViewScreen::CenterOn(const CVector& p) {
    if (m_camera)
        m_camera->Pan(WorldToScreen(p), PreviewCentre());
}

int CViewScreen::IsPtInScreen(const POINT& p) const {
    // The rectangle is in dialog coordinates, so p has to be tested before ToPreview is applied.
    return InRect(m_rect, p);
}

int CViewScreen::GetMouseMode(unsigned flags) const {
    // Mode 0 switches the mouse off altogether, and modifier keys cannot bring it back.
    if (m_mouseMode == 0)
        return 0;
    const bool shift = (flags & MK_SHIFT) != 0, ctrl = (flags & MK_CONTROL) != 0;
    if (!shift && !ctrl)
        return m_mouseMode;
    // Shift counts as 0, Ctrl as 1 and both as 2, to be compared with the user's settings. If Move
    // is set to 1, dragging with Ctrl pans even while the preview is in zoom window mode.
    const int code = shift && ctrl ? 2 : ctrl ? 1 : 0;
    const CAppContext* context = GetAppContext();
    const CAppSettings defaults;
    const CAppSettings& s = context ? context->Settings() : defaults;
    // The first matching setting wins. Where turning is disabled, its key combination falls back
    // to the preview's own mode.
    if (code == s.Rotate)
        return m_enableRotate ? 1 : m_mouseMode;
    if (code == s.Move)
        return 2;
    if (code == s.Zoom)
        return 4;
    return m_mouseMode;
}

int CViewScreen::LButtonDown(const POINT& p, unsigned flags) {
    if (!m_camera || !IsPtInScreen(p))
        return 0;
    // Both points start equal, so the zoom rectangle begins empty and grows with MouseMove.
    m_dragStart = m_lastPoint = p;
    m_buttonDown = 1;
    if (GetMouseMode(flags) == 3)
        m_zoomRect = 1;
    return 1;
}

int CViewScreen::RButtonDown(const POINT& p, unsigned) {
    if (!m_camera || !IsPtInScreen(p))
        return 0;
    m_dragStart = m_lastPoint = p;
    // The right button starts no zoom rectangle; what it does is decided on release.
    m_buttonDown = 1;
    return 1;
}

void CViewScreen::TurnAboutZ(float degrees) {
    tagGLVIEW_VIEW_STATE state;
    m_camera->GetViewState(state);
    state.rotation.z += degrees;
    m_camera->SetViewState(state);
    m_camera->Update();
}

int CViewScreen::MouseMove(const POINT& p, unsigned flags) {
    // Without a button held since a press inside the preview, moving over
    // it changes nothing.
    if (!m_camera || !m_buttonDown)
        return 1;
    switch (GetMouseMode(flags)) {
        case 1:
            // Two pixels sideways make one degree: 20 pixels to the right turn by -10.
            TurnAboutZ(-static_cast<float>((p.x - m_lastPoint.x) / 2));
            break;
        case 2:
            m_camera->Pan(ToPreview(m_lastPoint), ToPreview(p));
            break;
        case 4:
            m_camera->Zoom(ToPreview(m_lastPoint), ToPreview(p));
            break;
        default:
            break;
    }
    // Pan, zoom and rotation work in steps from the previous point, so it has to advance with each
    // move. In mode 3 this is the only effect, and PaintScreen uses the point as the moving corner
    // of the rectangle.
    m_lastPoint = p;
    return 1;
}

void CViewScreen::ZoomAtPoint(const POINT& q, int zoomIn) {
    const int d = zoomIn ? 50 : -50;
    const int w = GetWidth(), h = GetHeight();
    // A rectangle of the preview's size around q, made smaller or larger by 50 pixels on each
    // side. With w = 400 and q.x = 200 it runs from 50 to 350, which enlarges by 4/3; zooming out
    // takes -50 to 450.
    const RECT r{q.x - w / 2 + d, q.y - h / 2 + d, q.x - w / 2 + w - d, q.y - h / 2 + h - d};
    m_camera->ZoomToRect(r, nullptr);
    // The zoom brings q to the middle; the pan puts it back under the mouse.
    m_camera->Pan(PreviewCentre(), q);
}

int CViewScreen::LButtonUp(const POINT& p, unsigned flags) {
    // The flag is cleared before any test so that the drag ends in every mode. The saved value
    // rejects a release whose press was outside the preview.
    const int wasDown = m_buttonDown;
    m_buttonDown = 0;
    m_lastPoint = p;
    if (!m_camera || GetMouseMode(flags) != 3 || !wasDown)
        return 1;
    m_zoomRect = 0;
    const POINT a = ToPreview(m_dragStart), b = ToPreview(p);
    // Both sides must exceed 15 pixels to count as a window. A drag of 40 x 10 is taken as a click
    // and zooms in around the release point.
    if (std::abs(b.x - a.x) > 15 && std::abs(b.y - a.y) > 15)
        m_camera->ZoomToRect(RECT{a.x, a.y, b.x, b.y}, nullptr);
    else
        ZoomAtPoint(b, 1);
    return 1;
}

int CViewScreen::RButtonUp(const POINT& p, unsigned flags) {
    const int wasDown = m_buttonDown;
    m_buttonDown = 0;
    if (!m_camera || GetMouseMode(flags) != 3 || !wasDown)
        return 1;
    m_zoomRect = 0;
    const POINT a = ToPreview(m_dragStart), b = ToPreview(p);
    // The counterpart of the left button: a click zooms out, while a drag longer than 15 pixels
    // both ways changes nothing.
    if (std::abs(b.x - a.x) <= 15 || std::abs(b.y - a.y) <= 15)
        ZoomAtPoint(b, 0);
    return 1;
}

unsigned CViewScreen::GetModeCursor(unsigned flags) const {
    // The mode is asked with the current flags, so the cursor changes as soon as Shift or Ctrl
    // takes over.
    switch (GetMouseMode(flags)) {
        case 1:
            return IDC_PREVIEW_ROTATE;
        case 2:
            return IDC_PREVIEW_PAN;
        case 3:
            return IDC_PREVIEW_ZOOMWIN;
        case 4:
            return IDC_PREVIEW_ZOOM;
        default:
            return 0;
    }
}

int CViewScreen::SetModeCursor(const POINT& p, unsigned flags) {
    IControlHost* host = m_owner ? m_owner->GetHost() : nullptr;
    // Returns 0 outside the preview or without a host, leaving the cursor untouched.
    if (!IsPtInScreen(p) || !host)
        return 0;
    host->SetControlCursor(m_controlId, GetModeCursor(flags));
    return 1;
}
