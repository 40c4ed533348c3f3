#include "view/GLViewDevice.h"

#include <cassert>
#include <climits>
#include <cmath>
#include <new>

#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"
#include "view/3DGLView.h"
#include "view/DrawThreadCtrl.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewSoftDrawEngine.h"
#include "view/GLViewVertex.h"
#include "view/GLViewVertexArray.h"
#include "view/GLViewVertexBufferCtrl.h"

namespace {

using V3 = tagTVECTOR<float>;

// The box of an empty scene, and how far a flat axis is widened.
constexpr float kEmptyHalf = 500.0f;

tagGLVIEW_LIGHT DefaultLight(const V3& position, const V3& direction) {
    tagGLVIEW_LIGHT l;
    l.enabled = 1;
    l.kind = 2;
    for (int i = 0; i < 4; ++i) {
        l.diffuse[i] = 1.0f;
        l.specular[i] = 1.0f;
        l.ambient[i] = i < 3 ? 0.1f : 1.0f;
    }
    l.position[0] = position.x;
    l.position[1] = position.y;
    l.position[2] = position.z;
    l.direction[0] = direction.x;
    l.direction[1] = direction.y;
    l.direction[2] = direction.z;
    return l;
}

const RECT kNoViewport;

}  // namespace

CGLViewBaseDevice::~CGLViewBaseDevice() {
    // The controller may already be gone; the view stopped it anyway.
    m_drawCtrl = nullptr;
    DeleteFont(nullptr);
    // Members go in reverse order: screens, engine, scene, so the screens
    // release their fonts through a live engine and the engine resets the
    // list ids of live buffers.
}

void CGLViewBaseDevice::CheckNoDraw() const {
    // Every mutator runs after the view stopped the draw worker.
    assert(!m_drawCtrl || !m_drawCtrl->HasWorker());
}

std::unique_ptr<IGLViewDrawEngine> CGLViewBaseDevice::CreateDrawEngine(int type, IGLViewHost* target) {
    if (type != GLVIEW_ENGINE_SOFT && type != GLVIEW_ENGINE_OPENGL)
        return nullptr;
    std::unique_ptr<IGLViewDrawEngine> engine;
    if (m_factory)
        engine = m_factory(type);
    else if (type == GLVIEW_ENGINE_SOFT)
        engine = std::make_unique<CGLViewSoftDrawEngine>();
    if (engine)
        engine->Attach(target);
    return engine;
}

int CGLViewBaseDevice::Init(C3DGLView* view, IGLViewHost* target) {
    CheckNoDraw();
    ReleaseFonts();
    m_screens.reset();
    m_engine.reset();
    m_scene.reset();
    m_view = view;
    m_target = target;
    m_engine = CreateDrawEngine(m_engineType, target);
    m_scene = CreateVertexBufferCtrl();
    m_screens = CreateScreenCtrl();
    // The screens exist even without an engine: a later switch attaches one.
    const int screens = m_screens->Init(target, m_engineType, m_engine.get());
    if (!m_engine)
        return 0;
    RecreateFonts(target);
    return screens ? 1 : 0;
}

int CGLViewBaseDevice::Resize(const RECT* rect) {
    CheckNoDraw();
    if (!m_screens || !m_scene)
        return 0;
    if (m_engine)
        m_engine->SetViewportRect(rect);
    V3 min(-kEmptyHalf, -kEmptyHalf, -kEmptyHalf), max(kEmptyHalf, kEmptyHalf, kEmptyHalf);
    V3 lo, hi;
    if (m_scene->GetBounds(lo, hi)) {
        min = lo;
        max = hi;
    }
    // A flat scene still gets depth for its camera and lights.
    float* mins[3] = {&min.x, &min.y, &min.z};
    float* maxs[3] = {&max.x, &max.y, &max.z};
    for (int axis = 0; axis < 3; ++axis)
        if (IsZeroTol(*maxs[axis] - *mins[axis])) {
            *mins[axis] -= kEmptyHalf;
            *maxs[axis] += kEmptyHalf;
        }
    SetDefaultLights(min, max);
    const RECT client{0, 0, rect->right - rect->left, rect->bottom - rect->top};
    m_screens->Layout(&client, min, max);
    return 1;
}

int CGLViewBaseDevice::SelectDrawEngine(int type, IGLViewHost* target) {
    CheckNoDraw();
    // Only two engines exist; the new one is made before the old one goes,
    // so a failure leaves the device drawing as before.
    type = type <= GLVIEW_ENGINE_SOFT ? GLVIEW_ENGINE_SOFT : GLVIEW_ENGINE_OPENGL;
    std::unique_ptr<IGLViewDrawEngine> engine = CreateDrawEngine(type, target);
    if (!engine)
        return 0;
    RECT viewport = *GetViewportRect();
    ReleaseFonts();
    if (m_screens)
        m_screens->AttachEngine(target, type, nullptr);
    m_engine = std::move(engine);
    m_engineType = type;
    m_target = target;
    m_engine->SetViewportRect(&viewport);
    if (m_screens)
        m_screens->AttachEngine(target, type, m_engine.get());
    RecreateFonts(target);
    try {
        CompileBuffers();
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    return 1;
}

int CGLViewBaseDevice::GetAlphaBlend() const {
    return m_engine ? m_engine->GetAlphaBlend() : 0;
}

void CGLViewBaseDevice::SetAlphaBlend(int on) {
    CheckNoDraw();
    if (m_engine)
        m_engine->SetAlphaBlend(on);
}

const RECT* CGLViewBaseDevice::GetViewportRect() const {
    return m_engine ? m_engine->GetViewportRect() : &kNoViewport;
}

void CGLViewBaseDevice::SetViewportRect(const RECT* rect) {
    CheckNoDraw();
    if (m_engine)
        m_engine->SetViewportRect(rect);
    if (m_screens) {
        const RECT client{0, 0, rect->right - rect->left, rect->bottom - rect->top};
        m_screens->SetRect(&client);
    }
}

void CGLViewBaseDevice::SetLighting(const tagGLVIEW_LIGHT_INFO* lights) {
    CheckNoDraw();
    if (!lights) {
        m_lighting.reset();
        return;
    }
    if (!m_lighting)
        m_lighting = std::make_unique<tagGLVIEW_LIGHT_INFO>();
    *m_lighting = *lights;
}

void CGLViewBaseDevice::SetDefaultLights(const V3& min, const V3& max) {
    V3 d = max;
    d -= min;
    const float l = d.Length();
    const V3 c((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f);
    const float s6 = std::sqrt(6.0f);
    tagGLVIEW_LIGHT_INFO lights;
    lights.lights.push_back(
        DefaultLight(V3(c.x - l, c.y - l, c.z + 2.0f * l), V3(1.0f / s6, 1.0f / s6, -2.0f / s6)));
    lights.lights.push_back(
        DefaultLight(V3(c.x + l, c.y + l, c.z - 2.0f * l), V3(-1.0f / s6, -1.0f / s6, 2.0f / s6)));
    SetLighting(&lights);
}

void CGLViewBaseDevice::CompileBuffers() {
    CheckNoDraw();
    m_sceneChanged = 1;
    if (m_engine && m_scene)
        m_engine->CompileBuffers(m_scene.get());
}

int CGLViewBaseDevice::Draw(CDrawThreadCtrl* ctrl) {
    if (!m_engine || !m_scene || !m_screens || !ctrl)
        return 0;
    // A full frame brings every vertex into every pane first; an
    // interactive one leaves it to the drawers, which project what they
    // draw. New buffers, and matrices a fit of the active pane applied
    // already, are projected in every pane only when forced.
    if (ctrl->GetUpdateHint() == 0) {
        const int matrices = m_scene->ApplyMatrices();
        m_screens->ProjectBuffers(m_scene.get(), matrices || m_sceneChanged ? 1 : 0);
        m_sceneChanged = 0;
    }
    m_drawCtrl = ctrl;
    return m_engine->Draw(ctrl);
}

int CGLViewBaseDevice::Present(IGLViewHost* target, C3DGLView* view, const RECT* rect) {
    if (!m_engine)
        return 0;
    return m_engine->Present(target, view, m_scene.get(), m_screens.get(), m_lighting.get(), rect);
}

int CGLViewBaseDevice::Capture(IGLViewHost* target, std::vector<uint8_t>* out) {
    return m_engine ? m_engine->Capture(target, out) : 0;
}

int CGLViewBaseDevice::FitView(IGLViewScreen* screen) {
    CheckNoDraw();
    if (!m_screens || !m_scene)
        return 0;
    int margin[2] = {10, 10};
    if (m_view)
        m_view->GetFitMargin(margin);
    if (screen)
        screen->FitView(m_scene.get(), margin);
    else
        m_screens->FitView(m_scene.get(), margin);
    return 1;
}

CGLViewVertex* CGLViewBaseDevice::PickVertex(const POINT* p, int* distance, IGLViewVertexBuffer** buffer,
                                             int highlightedOnly) {
    IGLViewScreen* screen = m_screens ? m_screens->ScreenFromPoint(p) : nullptr;
    return screen ? m_scene->PickNearestVertex(screen, p, distance, buffer, highlightedOnly) : nullptr;
}

int CGLViewBaseDevice::PickPrimitive(const POINT* p, CGLViewVertex** first, CGLViewVertex** second,
                                     int* distance, IGLViewVertexBuffer** buffer, int highlightedOnly) {
    IGLViewScreen* screen = m_screens ? m_screens->ScreenFromPoint(p) : nullptr;
    return screen ? m_scene->PickNearestPrimitive(screen, p, first, second, distance, buffer, highlightedOnly)
                  : 0;
}

CGLViewIndex* CGLViewBaseDevice::PickPolygon(const POINT* p, IGLViewVertexBuffer** buffer) {
    IGLViewScreen* screen = m_screens ? m_screens->ScreenFromPoint(p) : nullptr;
    return screen ? m_scene->PickPolygon(screen, p, buffer, 0) : nullptr;
}

int CGLViewBaseDevice::SelectInPolygon(const POINT* points, int count, int value, int outsideToo,
                                       int highlightedOnly) {
    CheckNoDraw();
    IGLViewScreen* screen = m_screens && count > 0 ? m_screens->ScreenFromPoint(points) : nullptr;
    if (!screen)
        return 0;
    m_scene->SelectInPolygon(screen, points, count, value, outsideToo, highlightedOnly);
    return 1;
}

IGLViewVertexBuffer* CGLViewBaseDevice::BufferFromPoint(const POINT* p) {
    IGLViewScreen* screen = m_screens ? m_screens->ScreenFromPoint(p) : nullptr;
    if (!screen)
        return nullptr;
    CGLViewVertex *first = nullptr, *second = nullptr;
    int primitiveDistance = INT_MAX;
    IGLViewVertexBuffer* primitiveBuffer = nullptr;
    const int primitive =
        m_scene->PickNearestPrimitive(screen, p, &first, &second, &primitiveDistance, &primitiveBuffer, 0);
    int vertexDistance = INT_MAX;
    IGLViewVertexBuffer* vertexBuffer = nullptr;
    CGLViewVertex* vertex = m_scene->PickNearestVertex(screen, p, &vertexDistance, &vertexBuffer, 0);
    // A tie goes to the primitive.
    if (vertex && (!primitive || vertexDistance < primitiveDistance))
        return vertexBuffer;
    return primitive ? primitiveBuffer : nullptr;
}

IGLViewVertexBuffer* CGLViewBaseDevice::SelectBufferAt(const POINT* p, int select, int exclusive) {
    CheckNoDraw();
    IGLViewVertexBuffer* hit = BufferFromPoint(p);
    if (!hit)
        return nullptr;
    hit->SetHighlighted(select);
    if (exclusive)
        for (IGLViewVertexBuffer** b = m_scene->Begin(); b != m_scene->End(); ++b)
            if (*b != hit && (*b)->IsVisible() && (*b)->IsEnabled())
                (*b)->SetHighlighted(!select);
    return hit;
}

void CGLViewBaseDevice::ReprojectVertex(CGLViewVertex* vertex) {
    for (int i = 0; i < m_screens->GetScreenCount(); ++i) {
        IGLViewScreen* screen = m_screens->GetScreen(i);
        vertex->ToNdc(screen->GetTransform(), screen->GetType());
        vertex->ToScreen(screen->GetTransform(), screen->GetType());
    }
}

int CGLViewBaseDevice::MoveVertexTo(CGLViewVertex* vertex, const V3& world) {
    CheckNoDraw();
    vertex->MoveTo(world);
    if (m_screens)
        ReprojectVertex(vertex);
    return 0;
}

int CGLViewBaseDevice::MoveVertexBy(CGLViewVertex* vertex, const V3& offset) {
    CheckNoDraw();
    vertex->MoveBy(offset);
    if (m_screens)
        ReprojectVertex(vertex);
    return 0;
}

void CGLViewBaseDevice::MoveSelectedVertices(const V3& offset) {
    if (!m_scene)
        return;
    for (IGLViewVertexBuffer** b = m_scene->Begin(); b != m_scene->End(); ++b) {
        IGLViewVertexArray* vertices = (*b)->GetVertexArray();
        for (int i = 0, n = vertices ? vertices->GetCount() : 0; i < n; ++i)
            if (vertices->GetAt(i)->IsSelected())
                MoveVertexBy(vertices->GetAt(i), offset);
    }
}

tagGLVIEW_FONT_INFO* CGLViewBaseDevice::CreateFont(const tagGLVIEW_FONT_DESC* desc) {
    CheckNoDraw();
    if (!m_engine)
        return nullptr;
    auto font = std::make_unique<tagGLVIEW_FONT_INFO>();
    if (!m_engine->CreateFont(m_target, desc, font.get()))
        return nullptr;
    m_fonts.Add(font.get());
    return font.release();
}

void CGLViewBaseDevice::DeleteFont(tagGLVIEW_FONT_INFO* font) {
    CheckNoDraw();
    for (int i = m_fonts.GetSize() - 1; i >= 0; --i) {
        tagGLVIEW_FONT_INFO* f = m_fonts.GetAt(i);
        if (font && f != font)
            continue;
        if (m_engine)
            m_engine->DeleteFont(f);
        m_fonts.RemoveAt(i);
        delete f;
    }
}

void CGLViewBaseDevice::ReleaseFonts() {
    if (!m_engine)
        return;
    for (int i = 0; i < m_fonts.GetSize(); ++i)
        m_engine->DeleteFont(m_fonts.GetAt(i));
}

void CGLViewBaseDevice::RecreateFonts(IGLViewHost* target) {
    // In place, from the record's own description: callers keep their
    // record pointers across an engine switch.
    for (int i = 0; i < m_fonts.GetSize(); ++i) {
        tagGLVIEW_FONT_INFO* f = m_fonts.GetAt(i);
        const tagGLVIEW_FONT_DESC desc = f->desc;
        m_engine->CreateFont(target, &desc, f);
    }
}

std::unique_ptr<IGLViewScreenCtrl> CGLViewDevice::CreateScreenCtrl() {
    return std::make_unique<CGLViewScreenCtrl>();
}

std::unique_ptr<IGLViewVertexBufferCtrl> CGLViewDevice::CreateVertexBufferCtrl() {
    return std::make_unique<CGLViewVertexBufferCtrl>();
}

std::unique_ptr<IGLViewScreenCtrl> CGLViewMultiDevice::CreateScreenCtrl() {
    return std::make_unique<CGLViewMultiScreenCtrl>();
}

std::unique_ptr<IGLViewVertexBufferCtrl> CGLViewMultiDevice::CreateVertexBufferCtrl() {
    return std::make_unique<CGLViewMultiVertexBufferCtrl>();
}
