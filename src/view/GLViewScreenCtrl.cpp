/*
 * Manages the screens of a view: a base that owns them together with the shared label fonts, a
 * variant with one perspective screen, and one with four panes divided by a movable splitter. Init
 * creates the screens and attaches the drawing engine, after which Layout stores the client
 * rectangle and sets each camera from the scene's box; SetRect later resizes without resetting
 * cameras. Projecting, decorating and fitting loop over the screens and pass over those that are
 * not drawable. A splitter drag runs from MouseDown through MouseMove to MouseUp, and the panes
 * are resized only on release. AlignOrthoViews keeps the orthographic panes at matching scales and
 * offsets.
 */
#include "view/GLViewScreenCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "geometry/GeoMemory.h"
#include "geometry/Tolerance.h"
#include "platform/StringTable.h"
#include "view/GLViewHost.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/Utf8Text.h"
#include "view/ViewStrings.h"

// Indexed by view type, like PANE_ROWS below. The four-pane controller also uses the view type as
// the screen's index, so all these orders must change together.
const unsigned GLVIEW_PANE_NAME_IDS[4] = {IDS_VIEW_PANE_PERSPECTIVE, IDS_VIEW_PANE_TOP, IDS_VIEW_PANE_FRONT,
                                          IDS_VIEW_PANE_SIDE};

namespace {

using V3 = tagTVECTOR<float>;

// The panes' projections and turns (degrees about X, Y, Z), by view type.
struct PaneRow {
    int projection;
    float rx, ry, rz;
};
// With these turns the top pane shows X across and Y up, the front pane X across and Z up, and the
// side pane Y across and Z up. AlignOrthoViews relies on which axes the panes share.
constexpr PaneRow PANE_ROWS[4] = {
    {1, 60.0f, 0.0f, -30.0f},
    {0, 0.0f, 0.0f, 0.0f},
    {0, 90.0f, 0.0f, 0.0f},
    {0, 90.0f, 0.0f, 90.0f},
};

// The smallest client a layout sets cameras in, pixels each way.
constexpr int MIN_LAYOUT_CLIENT = 2;

int Clamp(int v, int lo, int hi) {
    // The lower bound wins if the bounds are crossed.
    return std::max(lo, std::min(v, hi));
}

int Contains(const RECT& r, const POINT& p) {
    // The right and bottom edges are outside, so a point on an edge shared by two rectangles
    // belongs to one of them only.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

// ---- base ----

CGLViewBaseScreenCtrl::~CGLViewBaseScreenCtrl() {
    // The font handles are deleted through the engine, so it must still exist here unless it was
    // detached before by AttachEngine with null.
    ReleaseFonts(m_engine, &m_fonts);
}

int CGLViewBaseScreenCtrl::Init(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) {
    // Must come before the defaults overwrite m_fonts, which would lose the handles, and before
    // the engine pointer is dropped, since it is needed to delete them.
    ReleaseFonts(m_engine, &m_fonts);
    m_engine = nullptr;
    try {
        CreateScreens(engineType);
    } catch (const std::bad_alloc&) {
        ReportMemoryException();
        return 0;
    }
    m_fonts = DefaultScreenFonts();
    // A null engine is accepted: the screens then exist without fonts until an engine is attached.
    AttachEngine(host, engineType, engine);
    return 1;
}

IGLViewScreen* CGLViewBaseScreenCtrl::AddScreen(std::unique_ptr<IGLViewScreen> screen) {
    // The controller owns the screen from here on. The returned pointer is only borrowed, and the
    // order of adding decides the index that GetScreen takes.
    m_screens.push_back(std::move(screen));
    return m_screens.back().get();
}

int CGLViewBaseScreenCtrl::KeepLayoutRect(const RECT* client) {
    // A client under 2 pixels either way is refused and the previous rectangle stays. This also
    // keeps the height that MakeCamera divides by above zero.
    if (client->right - client->left < MIN_LAYOUT_CLIENT || client->bottom - client->top < MIN_LAYOUT_CLIENT)
        return 0;
    m_client = *client;
    return 1;
}

void CGLViewBaseScreenCtrl::Layout(const RECT* client, const V3&, const V3&) {
    KeepLayoutRect(client);
}

void CGLViewBaseScreenCtrl::SetTextSettings(IGLViewHost* host, const tagGLVIEW_SCREEN_FONTS* in) {
    // Our own fonts go first: the block coming in may carry handles of its
    // own or none at all.
    ReleaseFonts(m_engine, &m_fonts);
    m_fonts = *in;
    // Handles copied from the caller are not ours. CreateFonts begins by releasing what it finds,
    // so leaving them in would delete the caller's fonts.
    m_fonts.nameFont.handle = nullptr;
    m_fonts.labelFont.handle = nullptr;
    if (m_engine)
        CreateFonts(host, m_engine, &m_fonts);
}

void CGLViewBaseScreenCtrl::AttachEngine(IGLViewHost* host, int engineType, IGLViewDrawEngine* engine) {
    // Null means detach: the fonts are deleted while the old engine is still known. Handles still
    // held when an engine is passed are deleted through that new engine, so moving to a different
    // one needs a call with null first.
    if (!engine) {
        ReleaseFonts(m_engine, &m_fonts);
        m_engine = nullptr;
        return;
    }
    m_engine = engine;
    CreateFonts(host, engine, &m_fonts);
    CGLViewScreenIterator it(this);
    // Each screen gets a transform of the kind that suits the engine, and its camera state is
    // carried over.
    while (it.HasNext())
        it.Next()->CreateTransform(engineType);
}

void CGLViewBaseScreenCtrl::CreateFonts(IGLViewHost* host, IGLViewDrawEngine* engine,
                                        tagGLVIEW_SCREEN_FONTS* fonts) {
    // Makes a repeated call replace the fonts instead of leaking the earlier ones.
    ReleaseFonts(engine, fonts);
    engine->CreateFont(host, &fonts->nameFontDesc, &fonts->nameFont);
    engine->CreateFont(host, &fonts->labelFontDesc, &fonts->labelFont);
}

void CGLViewBaseScreenCtrl::ReleaseFonts(IGLViewDrawEngine* engine, tagGLVIEW_SCREEN_FONTS* fonts) {
    if (!engine)
        return;
    for (tagGLVIEW_FONT_INFO* f : {&fonts->nameFont, &fonts->labelFont}) {
        if (f->handle) {
            engine->DeleteFont(f);
            // Clearing the handle makes a second release do nothing.
            f->handle = nullptr;
        }
    }
}

int CGLViewBaseScreenCtrl::SetActiveScreen(IGLViewScreen* screen) {
    int found = 0;
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        // Flags are rewritten on all screens, so at most one is active. A pointer that is not in
        // the list clears them all but leaves m_active as it was.
        s->SetActive(s == screen);
        found |= s == screen;
    }
    if (found)
        m_active = screen;
    return 0;
}

IGLViewScreen* CGLViewBaseScreenCtrl::ScreenFromPoint(const POINT* p) {
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        if (s->IsVisible() && Contains(*s->GetRect(), *p))
            return s;
    }
    // Reached for points on the splitter line as well, because the panes leave that pixel free.
    return nullptr;
}

void CGLViewBaseScreenCtrl::ProjectBuffers(IGLViewVertexBufferCtrl* scene, int force) {
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        if (!IsScreenDrawable(s))
            continue;
        scene->ProjectAll(s->GetTransform(), s->GetType(), force);
        // Cleared only after the projection has used it. A screen skipped above keeps its changed
        // state and is brought up to date once it is drawable again.
        s->GetTransform()->ClearChanged();
    }
}

void CGLViewBaseScreenCtrl::DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host) {
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        if (!IsScreenDrawable(s))
            continue;
        // Clipping keeps a long label inside its own pane, and switching it off again lets later
        // drawing cross the pane borders.
        s->ClipEngine2D(drawer, 1);
        s->DrawDecorations(drawer, host, &m_fonts);
        s->ClipEngine2D(drawer, 0);
    }
}

void CGLViewBaseScreenCtrl::FitView(IGLViewVertexBufferCtrl* scene, const int* margin) {
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        if (IsScreenDrawable(s))
            s->FitView(scene, margin);
    }
}

void CGLViewBaseScreenCtrl::NotifyScreens(int code) {
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        // Visibility alone counts here, so a pane squeezed to no size still gets the notification.
        if (s->IsVisible())
            s->ScreenNotify(code);
    }
}

tagGLVIEW_CAMERA CGLViewBaseScreenCtrl::MakeCamera(const RECT& r, const V3& min, const V3& max) {
    tagGLVIEW_CAMERA c;
    const V3 center((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f, (min.z + max.z) / 2.0f);
    const V3 diagonal(max.x - min.x, max.y - min.y, max.z - min.z);
    // All depths scale with the box's diagonal. A box of 3 by 4 by 0 has d = 5: the eye stands 25
    // in front of the centre, zFar is 50 and zNear 5. However the box is turned about its centre,
    // it stays between 22.5 and 27.5 from the eye.
    const float d = diagonal.Length();
    c.target = center;
    c.eye = V3(center.x, center.y, center.z + 5.0f * d);
    c.up = V3(0, 1, 0);
    const float e = 5.0f * d;
    c.zFar = 2.0f * e;
    c.zNear = 0.1f * c.zFar;
    // In radians, and just high enough for the box's Y extent at the depth of the centre. The
    // viewport rectangle is not filled in here; the layouts do that.
    c.fov = 2.0f * std::atan2(std::fabs(max.y - center.y), std::fabs(c.eye.z - center.z));
    c.aspect = static_cast<float>(r.right - r.left) / static_cast<float>(r.bottom - r.top);
    c.left = min.x;
    c.right = max.x;
    c.top = max.y;
    c.bottom = min.y;
    c.projection = 1;
    return c;
}

// ---- one screen ----

std::unique_ptr<IGLViewScreen> CGLViewScreenCtrl::CreateScreen() {
    return std::make_unique<CGLViewScreen>();
}

void CGLViewScreenCtrl::CreateScreens(int engineType) {
    std::unique_ptr<IGLViewScreen> s = CreateScreen();
    s->Init(GLVIEW_VIEW_PERSPECTIVE, engineType);
    s->SetProjection(1);
    SetActiveScreen(AddScreen(std::move(s)));
}

void CGLViewScreenCtrl::Layout(const RECT* client, const V3& min, const V3& max) {
    if (!KeepLayoutRect(client) || GetScreenCount() == 0)
        return;
    tagGLVIEW_CAMERA c = MakeCamera(*client, min, max);
    c.rect = *client;
    c.projection = 1;
    const PaneRow& row = PANE_ROWS[GLVIEW_VIEW_PERSPECTIVE];
    GetScreen(0)->SetCamera(&c, row.rx, row.ry, row.rz);
}

void CGLViewScreenCtrl::SetRect(const RECT* client) {
    CGLViewBaseScreenCtrl::SetRect(client);
    if (GetScreenCount() > 0)
        GetScreen(0)->SetRect(client);
}

// ---- four panes ----

std::unique_ptr<IGLViewScreen> CGLViewMultiScreenCtrl::CreateScreen() {
    return std::make_unique<CGLViewScreen>();
}

void CGLViewMultiScreenCtrl::CreateScreens(int engineType) {
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<IGLViewScreen> s = CreateScreen();
        s->Init(i, engineType);
        tagGLVIEW_SCREEN_DECOR decor;
        // Starts from the current decoration so that the triad settings survive when only the name
        // is replaced.
        s->GetDecoration(&decor);
        // A name too long for the record loses whole characters only.
        const std::string name = CutUtf8Text(LoadString(GLVIEW_PANE_NAME_IDS[i]), sizeof decor.name - 1);
        // The cut above left one byte free, so the copied terminator fits.
        std::memcpy(decor.name, name.c_str(), name.size() + 1);
        s->SetDecoration(&decor);
        s->SetProjection(PANE_ROWS[i].projection);
        AddScreen(std::move(s));
    }
    SetActiveScreen(GetScreen(0));
}

IGLViewScreen* CGLViewMultiScreenCtrl::Pane(int viewType) {
    return viewType < GetScreenCount() ? GetScreen(viewType) : nullptr;
}

void CGLViewMultiScreenCtrl::Layout(const RECT* client, const V3& min, const V3& max) {
    if (!KeepLayoutRect(client) || GetScreenCount() < 4)
        return;
    const tagGLVIEW_CAMERA base = MakeCamera(*client, min, max);
    // Has to run before the cameras are set: it places the panes in the new client, and the loop
    // below reads their rectangles. With a maximized pane, the hidden ones keep their earlier
    // rectangles.
    SetMaximizedPane(m_maximized);
    for (int i = 0; i < 4; ++i) {
        IGLViewScreen* s = GetScreen(i);
        tagGLVIEW_CAMERA c = base;
        c.rect = *s->GetRect();
        c.projection = PANE_ROWS[i].projection;
        s->SetCamera(&c, PANE_ROWS[i].rx, PANE_ROWS[i].ry, PANE_ROWS[i].rz);
    }
}

void CGLViewMultiScreenCtrl::SplitRect(RECT out[4]) const {
    const RECT& r = GetClientRect();
    // A 200 x 100 client with both ratios at 0.5 splits at (100, 50). The top pane covers x 0 to
    // 99, and the perspective pane starts at 101 after the step below, leaving column 100 to the
    // line. A pane only one pixel wide or high is not shifted, as that would empty it.
    const int sx = r.left + static_cast<int>(static_cast<float>(r.right - r.left) * m_ratioX);
    const int sy = r.top + static_cast<int>(static_cast<float>(r.bottom - r.top) * m_ratioY);
    RECT& persp = out[GLVIEW_VIEW_PERSPECTIVE];
    RECT& top = out[GLVIEW_VIEW_TOP];
    RECT& front = out[GLVIEW_VIEW_FRONT];
    RECT& side = out[GLVIEW_VIEW_SIDE];
    top = RECT{r.left, r.top, sx, sy};
    persp = RECT{sx, r.top, r.right, sy};
    front = RECT{r.left, sy, sx, r.bottom};
    side = RECT{sx, sy, r.right, r.bottom};
    // The right and lower panes start one pixel past the splitter line.
    for (RECT* p : {&persp, &side})
        if (p->left + 1 < p->right)
            ++p->left;
    for (RECT* p : {&front, &side})
        if (p->top + 1 < p->bottom)
            ++p->top;
}

void CGLViewMultiScreenCtrl::SetRect(const RECT* client) {
    CGLViewBaseScreenCtrl::SetRect(client);
    if (GetScreenCount() < 4)
        return;
    if (m_maximized == -1) {
        RECT rects[4];
        SplitRect(rects);
        for (int i = 0; i < 4; ++i)
            GetScreen(i)->SetRect(&rects[i]);
        return;
    }
    // With a maximized pane only the visible screen follows the client. The others get new
    // rectangles when SetMaximizedPane restores the split.
    CGLViewScreenIterator it(this);
    while (it.HasNext()) {
        IGLViewScreen* s = it.Next();
        if (s->IsVisible()) {
            s->SetRect(client);
            return;
        }
    }
}

void CGLViewMultiScreenCtrl::SetMaximizedPane(int pane) {
    // Stored even when the screens do not exist yet; Layout applies it later. The value -1 stands
    // for the four-pane split.
    m_maximized = pane;
    if (GetScreenCount() < 4)
        return;
    if (pane == -1) {
        RECT rects[4];
        SplitRect(rects);
        for (int i = 0; i < 4; ++i) {
            GetScreen(i)->SetVisible(1);
            GetScreen(i)->SetRect(&rects[i]);
        }
    } else if (pane >= 0 && pane < 4) {
        // Hiding the others takes them out of projecting, drawing and hit testing. The maximized
        // pane also becomes the active one, while going back to the split leaves the active screen
        // alone.
        for (int i = 0; i < 4; ++i)
            GetScreen(i)->SetVisible(i == pane);
        GetScreen(pane)->SetRect(&GetClientRect());
        SetActiveScreen(GetScreen(pane));
    }
}

void CGLViewMultiScreenCtrl::GetSplitterRatio(float* x, float* y) const {
    *x = m_ratioX;
    *y = m_ratioY;
}

void CGLViewMultiScreenCtrl::SetSplitterRatio(const float* x, const float* y) {
    // The ratios are taken as given, without clamping, so the caller must keep them within 0 to 1.
    m_ratioX = *x;
    m_ratioY = *y;
    m_splitterMoved = 1;
    const RECT r = GetClientRect();
    SetRect(&r);
}

POINT CGLViewMultiScreenCtrl::GetSplitterPoint() const {
    const RECT& r = GetClientRect();
    // The half pixel rounds to the nearest position. A ratio made from a pixel position can come
    // back as 66.9999, and plain truncation would then move the line by one.
    return POINT{r.left + static_cast<int>(static_cast<float>(r.right - r.left) * m_ratioX + 0.5f),
                 r.top + static_cast<int>(static_cast<float>(r.bottom - r.top) * m_ratioY + 0.5f)};
}

int CGLViewMultiScreenCtrl::SplitterHitTest(const POINT& p) const {
    if (m_maximized != -1)
        return GLVIEW_SPLIT_NONE;
    const POINT s = GetSplitterPoint();
    const bool nearX = std::abs(p.x - s.x) <= GLVIEW_SPLITTER_GRIP;
    const bool nearY = std::abs(p.y - s.y) <= GLVIEW_SPLITTER_GRIP;
    // The crossing is tested first because it also satisfies both single tests. A vertical hit
    // means the vertical line, which is dragged sideways.
    if (nearX && nearY)
        return GLVIEW_SPLIT_BOTH;
    if (nearX)
        return GLVIEW_SPLIT_VERTICAL;
    if (nearY)
        return GLVIEW_SPLIT_HORIZONTAL;
    return GLVIEW_SPLIT_NONE;
}

int CGLViewMultiScreenCtrl::SetCursor(IGLViewHost* host, const POINT* p) {
    if (m_maximized != -1)
        return 0;
    // The drag mode counts as well as the position, so the cursor keeps its shape when the pointer
    // runs ahead of the line during a drag.
    const int h = SplitterHitTest(*p), m = m_dragMode;
    int cursor = 0;
    if (h == GLVIEW_SPLIT_BOTH || m == GLVIEW_SPLIT_BOTH)
        cursor = GLVIEW_CURSOR_SIZEALL;
    else if (h == GLVIEW_SPLIT_VERTICAL || m == GLVIEW_SPLIT_VERTICAL)
        cursor = GLVIEW_CURSOR_SIZEWE;
    else if (h == GLVIEW_SPLIT_HORIZONTAL || m == GLVIEW_SPLIT_HORIZONTAL)
        cursor = GLVIEW_CURSOR_SIZENS;
    if (!cursor)
        return 0;
    host->SetStockCursor(cursor);
    return 1;
}

void CGLViewMultiScreenCtrl::MouseDown(int x, int y, IGLViewHost* host) {
    const POINT p{x, y};
    m_down = p;
    m_last = std::make_unique<POINT>(p);
    // A press on the splitter line finds no pane and leaves the active one unchanged.
    if (IGLViewScreen* s = ScreenFromPoint(&p))
        SetActiveScreen(s);
    m_dragMode = SplitterHitTest(p);
    // The capture is taken only for a drag and is given back in MouseUp.
    if (m_dragMode != GLVIEW_SPLIT_NONE)
        host->CaptureMouse();
    m_splitterMoved = 0;
    m_overlay = tagGLVIEW_SPLITTER_OVERLAY();
}

tagGLVIEW_SPLITTER_LINES CGLViewMultiScreenCtrl::DragLines(const POINT& p) const {
    const RECT& r = GetClientRect();
    const POINT s = GetSplitterPoint();
    // The line moves by the pointer's travel since the press and does not jump to the pointer.
    // With the splitter at 100, a press at 102 and the pointer at 130, it is drawn at 128. The
    // ratios stay fixed during the drag, so the starting point holds.
    const int hy = Clamp(s.y + (p.y - m_down.y), r.top, r.bottom);
    const int vx = Clamp(s.x + (p.x - m_down.x), r.left, r.right);
    tagGLVIEW_SPLITTER_LINES out;
    const auto add = [&out](int x1, int y1, int x2, int y2) {
        out.from[out.count] = POINT{x1, y1};
        out.to[out.count] = POINT{x2, y2};
        ++out.count;
    };
    switch (m_dragMode) {
        // The second end point is treated as exclusive, hence the extra pixel at the far side.
        // Dragging the crossing produces four segments, which the output record must be able to
        // hold.
        case GLVIEW_SPLIT_HORIZONTAL:
            add(r.left, hy, r.right + 1, hy);
            break;
        case GLVIEW_SPLIT_VERTICAL:
            add(vx, r.top, vx, r.bottom + 1);
            break;
        case GLVIEW_SPLIT_BOTH:
            // The crossing pixel is left out of both lines so that it is not
            // inverted twice.
            add(r.left, hy, vx, hy);
            add(vx + 1, hy, r.right + 1, hy);
            add(vx, r.top, vx, hy);
            add(vx, hy + 1, vx, r.bottom + 1);
            break;
        default:
            break;
    }
    return out;
}

int CGLViewMultiScreenCtrl::MouseMove(int x, int y, IGLViewHost* host) {
    if (m_dragMode == GLVIEW_SPLIT_NONE)
        return 1;
    const POINT p{x, y};
    m_overlay.active = 1;
    // The previous lines are those of the last pointer position, which lets the drawing side
    // invert them away before it draws the current ones. m_last may therefore be replaced only
    // after this.
    m_overlay.previous = DragLines(m_last ? *m_last : m_down);
    m_overlay.current = DragLines(p);
    m_last = std::make_unique<POINT>(p);
    host->RequestRepaint();
    return 0;
}

int CGLViewMultiScreenCtrl::MouseUp(int x, int y, IGLViewHost* host) {
    const POINT p{x, y};
    int changed = 0;
    if (m_dragMode != GLVIEW_SPLIT_NONE) {
        const RECT r = GetClientRect();
        POINT s = GetSplitterPoint();
        // Only the dragged line moves; a drag of the crossing passes both tests. In a client of 0,
        // 0, 200, 100 split at x = 100, a press at 102 and a release at 132 give 130 and a ratio
        // of 0.65.
        if (m_dragMode != GLVIEW_SPLIT_HORIZONTAL)
            s.x += x - m_down.x;
        if (m_dragMode != GLVIEW_SPLIT_VERTICAL)
            s.y += y - m_down.y;
        s.x = Clamp(s.x, r.left, r.right);
        s.y = Clamp(s.y, r.top, r.bottom);
        // A zero edge cannot serve as divisor, so the old ratio is kept.
        if (r.right > 0)
            m_ratioX = static_cast<float>(s.x) / static_cast<float>(r.right);
        if (r.bottom > 0)
            m_ratioY = static_cast<float>(s.y) / static_cast<float>(r.bottom);
        m_splitterMoved = 1;
        SetRect(&r);
        m_dragMode = GLVIEW_SPLIT_NONE;
        m_overlay = tagGLVIEW_SPLITTER_OVERLAY();
        host->ReleaseMouse();
        changed = 1;
    }
    m_last = std::make_unique<POINT>(p);
    return changed;
}

void CGLViewMultiScreenCtrl::DrawDecorations(IGLViewDrawEngine2D* drawer, IGLViewHost* host) {
    CGLViewBaseScreenCtrl::DrawDecorations(drawer, host);
    if (m_maximized != -1)
        return;
    const RECT& r = GetClientRect();
    const POINT s = GetSplitterPoint();
    // Inverting makes the pen's colour irrelevant and the line visible on any mid-free background
    // such as black or white.
    const int previousMode = drawer->SetRasterMode(GLVIEW_ROP_NOT);
    tagGLVIEW_PEN pen, oldPen;
    if (drawer->CreatePen(1, 0, &pen)) {
        drawer->SelectPen(&pen, &oldPen);
        drawer->DrawLineXY(s.x, r.top, s.x, r.bottom + 1);
        // The horizontal line is drawn in two parts around the vertical one, since inverting the
        // crossing pixel twice would restore it.
        drawer->DrawLineXY(r.left, s.y, s.x, s.y);
        drawer->DrawLineXY(s.x + 1, s.y, r.right, s.y);
        drawer->SelectPen(&oldPen, nullptr);
        drawer->DeletePen(&pen);
    }
    drawer->SetRasterMode(previousMode);
}

// ---- aligning the orthographic panes ----

namespace {

float PaneAspect(IGLViewScreen* s) {
    const RECT* r = s->GetRect();
    const int h = r->bottom - r->top;
    // A pane without height counts as square, which avoids a division by zero.
    return h > 0 ? static_cast<float>(r->right - r->left) / static_cast<float>(h) : 1.0f;
}

float WindowWidth(IGLViewScreen* s) {
    const tagGLVIEW_CAMERA& c = s->GetTransform()->GetCamera();
    return c.right - c.left;
}

float WindowHeight(IGLViewScreen* s) {
    const tagGLVIEW_CAMERA& c = s->GetTransform()->GetCamera();
    return c.top - c.bottom;
}

// Sets the window's width (the height following from the pane's aspect) or
// its height (the width following), about its centre.
void SetWindowWidth(IGLViewScreen* s, float w) {
    tagGLVIEW_CAMERA& c = s->GetTransform()->EditCamera();
    // The centre stays put and only the scale changes. In a 200 x 100 pane a width of 12 brings a
    // height of 6, and asking for a height of 6 leads to the same window.
    const float h = w / PaneAspect(s);
    const float cx = (c.left + c.right) / 2.0f, cy = (c.top + c.bottom) / 2.0f;
    c.left = cx - w / 2.0f;
    c.right = cx + w / 2.0f;
    c.top = cy + h / 2.0f;
    c.bottom = cy - h / 2.0f;
    s->GetTransform()->RebuildMatrices();
}

void SetWindowHeight(IGLViewScreen* s, float h) {
    SetWindowWidth(s, h * PaneAspect(s));
}

// Copies one component of the source's target offset and one of its pan
// offset into the pane (the components named by index 0 = x, 1 = y, 2 = z).
void CopyOffsets(IGLViewScreen* to, IGLViewScreen* from, int targetAxis, int panTo, int panFrom) {
    C3DTransform* t = to->GetTransform();
    const V3& src = from->GetTransform()->GetTargetOffset();
    // Working on a copy keeps the two components that are not shared with the source pane.
    V3 offset = t->GetTargetOffset();
    (targetAxis == 0   ? offset.x
     : targetAxis == 1 ? offset.y
                       : offset.z) = targetAxis == 0   ? src.x
                                     : targetAxis == 1 ? src.y
                                                       : src.z;
    t->SetTargetOffset(offset);
    t->Update();
    const V3& srcPan = from->GetTransform()->GetPanOffset();
    // The pan axes can differ: the side pane shows Y across while the top pane shows it upwards,
    // so the pan x of one corresponds to the pan y of the other.
    V3 pan = t->GetPanOffset();
    (panTo == 0 ? pan.x : pan.y) = panFrom == 0 ? srcPan.x : srcPan.y;
    t->SetPanOffset(pan);
}

}  // namespace

void CGLViewMultiScreenCtrl::AlignOrthoViews(IGLViewScreen* changed) {
    IGLViewScreen* top = Pane(GLVIEW_VIEW_TOP);
    IGLViewScreen* front = Pane(GLVIEW_VIEW_FRONT);
    IGLViewScreen* side = Pane(GLVIEW_VIEW_SIDE);
    if (!top || !front || !side)
        return;
    // Without a leading pane the smaller window grows to the larger, so nothing in sight is lost.
    // Widths come first, because setting the front's width also changes the height that is
    // compared next.
    if (!changed) {
        if (IsGreaterTol(WindowWidth(top), WindowWidth(front)))
            SetWindowWidth(front, WindowWidth(top));
        else if (IsGreaterTol(WindowWidth(front), WindowWidth(top)))
            SetWindowWidth(top, WindowWidth(front));
        if (IsGreaterTol(WindowHeight(front), WindowHeight(side))) {
            SetWindowHeight(side, WindowHeight(front));
        } else if (IsGreaterTol(WindowHeight(side), WindowHeight(front))) {
            SetWindowHeight(front, WindowHeight(side));
            // Growing the front's height has widened it too, so the top no longer matches. A front
            // window of 8 by 4 raised to height 6 becomes 12 by 6, and this call passes the 12 on
            // to the top. It recurses once, as the argument is not null.
            AlignOrthoViews(front);
        }
        return;
    }
    switch (changed->GetType()) {
        case GLVIEW_VIEW_TOP:
            // The order matters, because the front is the link between the other two. A top window
            // 10 wide gives a front pane of aspect 2 a height of 5, and only then can the side
            // take that 5.
            SetWindowWidth(front, WindowWidth(top));
            CopyOffsets(front, top, 0, 0, 0);
            SetWindowHeight(side, WindowHeight(front));
            CopyOffsets(side, top, 1, 0, 1);
            break;
        case GLVIEW_VIEW_FRONT:
            SetWindowHeight(side, WindowHeight(front));
            CopyOffsets(side, front, 2, 1, 1);
            SetWindowWidth(top, WindowWidth(front));
            CopyOffsets(top, front, 0, 0, 0);
            break;
        case GLVIEW_VIEW_SIDE:
            SetWindowHeight(front, WindowHeight(side));
            CopyOffsets(front, side, 2, 1, 1);
            // Uses the front's width as it results from the height set just above, so the scale
            // passes from side to front to top.
            SetWindowWidth(top, WindowWidth(front));
            CopyOffsets(top, side, 1, 1, 0);
            break;
        // A change in the perspective pane leaves the orthographic ones alone.
        default:
            break;
    }
}
