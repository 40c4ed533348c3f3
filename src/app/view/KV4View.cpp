/*
 * Turns commands, mouse input and print requests into changes of the 3-D view's panes and scene.
 * OnMouse records the flags and the last point; OnDrag and the button-up cases then act in the
 * mode that GetMouseMode works out from modifier keys, preferences and the chosen tool. FillScene
 * has the document draw the project and then adds an origin marker and axes scaled by the model
 * size it has just read. Commands and drags change a pane under a CDrawStopGuard whose scope ends
 * before Redraw asks for the new image. Printing renders the view into a page image and passes
 * that to the printer system.
 */
#include "app/view/KV4View.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <exception>
#include <new>
#include <utility>

#include "core/AppContext.h"
#include "core/AppSettings.h"
#include "app/doc/KV4Doc.h"
#include "app/shell/ViewOptionDlg.h"
#include "ui/Dialog.h"
#include "geometry/GeoMemory.h"
#include "platform/Messages.h"
#include "platform/NumText.h"
#include "project/Model.h"
#include "project/Project.h"
#include "view/3DTransform.h"
#include "view/GLViewScreen.h"
#include "view/GLViewScreenCtrl.h"
#include "view/GLViewShapes.h"
#include "view/GLViewVertexBufferCtrl.h"
#include "view/IGLViewVertexBuffer.h"
#include "view/RasterSurface.h"

namespace {

// A drag of 180 pixels turns the view by 90 degrees.
constexpr float kDragDegreesPerPixel = 0.5f;
constexpr int kModifierKeys = GLVIEW_MK_SHIFT | GLVIEW_MK_CONTROL;
// The origin marker's radius and the axes' length as parts of the model's
// smallest size.
constexpr double kMarkerDivisor = 70.0;
constexpr double kAxisPart = 0.25;
constexpr float kMarkerRingStep = 10.0f;
constexpr float kMarkerProfileStep = 5.0f;

// Orders the corners so that a drag in any direction gives a proper rectangle: (50, 80) and (10,
// 20) become left 10, top 20, right 50, bottom 80.
RECT Normalised(const POINT& a, const POINT& b) {
    RECT r{a.x, a.y, b.x, b.y};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

// Finds the operation for the held modifier keys. If two operations share a setting, rotate wins
// over move and move over zoom. With rotateKeys 1 and moveKeys 0, Shift gives setting 0 and so the
// move mode. Without a modifier, or when no operation uses the held one, the tool's own mode
// applies.
int KV4ViewMouseMode(int keys, int rotateKeys, int moveKeys, int zoomKeys, int toolMode) {
    int setting = -1;
    // The mask drops the mouse button bits, which arrive in the same flags and would keep the
    // cases from matching.
    switch (keys & kModifierKeys) {
        case GLVIEW_MK_SHIFT:
            setting = 0;
            break;
        case GLVIEW_MK_CONTROL:
            setting = 1;
            break;
        case kModifierKeys:
            setting = 2;
            break;
        default:
            return toolMode;
    }
    if (rotateKeys == setting)
        return KV4VIEW_MODE_ROTATE;
    if (moveKeys == setting)
        return KV4VIEW_MODE_MOVE;
    if (zoomKeys == setting)
        return KV4VIEW_MODE_ZOOM;
    return toolMode;
}

// Gives the rectangle to zoom to for one step in or out. It has the pane's size, is centred on the
// point and is moved by the step on each side, so a width w becomes w - 2s when zooming in and w +
// 2s when zooming out. On a result of 0, out is not written.
int KV4ViewZoomRect(const RECT& pane, const POINT& point, int zoomIn, RECT* out) {
    const int width = pane.right - pane.left;
    const int height = pane.bottom - pane.top;
    const int step = zoomIn ? -kKV4ViewZoomStep : kKV4ViewZoomStep;
    // A pane of 200 pixels or less would leave an empty rectangle.
    if (width + 2 * step < kKV4ViewClickSize || height + 2 * step < kKV4ViewClickSize)
        return 0;
    const int left = point.x - width / 2;
    const int top = point.y - height / 2;
    *out = RECT{left - step, top - step, left + width + step, top + height + step};
    return 1;
}

std::string KV4ViewModelSizeText(double x, double y, double z, int unit) {
    if (unit == 1) {
        constexpr double kMmPerInch = 25.4;
        return FormatC(" %.4f x %.4f x %.4f [inch]", x / kMmPerInch, y / kMmPerInch, z / kMmPerInch);
    }
    return FormatC(" %.2f x %.2f x %.2f [mm]", x, y, z);
}

CKV4View::CKV4View(CAppSettings& settings, CKV4Doc& doc) : m_settings(settings), m_doc(doc) {}

CKV4View::~CKV4View() = default;

// --- hooks ----------------------------------------------------------------------

std::unique_ptr<IGLViewDevice> CKV4View::CreateDevice() {
    return std::make_unique<CGLViewMultiDevice>();
}

void CKV4View::GetDrawEngineType(int* type) {
    // Without a context only the software engine can draw (the base checks
    // the same; the hook says it itself).
    *type = IsGLReady() ? m_settings.GL : GLVIEW_ENGINE_SOFT;
}

void CKV4View::GetBackgroundColors(COLORREF* top, COLORREF* bottom) {
    *top = m_settings.BackColor1;
    *bottom = m_settings.BackColor2;
}

void CKV4View::BuildVertexBuffers(IGLViewVertexBufferCtrl* scene) {
    FillScene(scene, 1);
}

// Refills the buffers the device already has, under a guard. It does not redraw; Refresh does that
// afterwards.
void CKV4View::RebuildCurrentBuffers() {
    if (!GetDevice())
        return;
    CDrawStopGuard guard(GetDrawCtrl());
    FillScene(GetDevice()->GetVertexBufferCtrl(), 0);
}

// Fills the scene from the project and reports failures in a message instead of letting them out.
// If drawing the project fails, the marker and axes are left out and m_modelSize keeps its former
// values.
void CKV4View::FillScene(IGLViewVertexBufferCtrl* scene, int full) {
    if (!scene || !m_doc.GetProject())
        return;
    if (m_window)
        m_window->BeginWaitCursor();
    // Its destructor ends the wait cursor on each way out, including the returns in the catch
    // blocks.
    struct WaitEnd {
        I3DGLViewWindow* window;
        ~WaitEnd() {
            if (window)
                window->EndWaitCursor();
        }
    } waitEnd{m_window};
    // The document gets the colours before DrawProject, so that this drawing already uses them.
    m_doc.SetModelColors(static_cast<int>(m_settings.WireColor), static_cast<int>(m_settings.FaceColor));
    m_doc.SetFrameColor(static_cast<int>(m_settings.FrameColor));
    // A null pointer stands for lack of memory, which has a report of its own.
    const auto report = [](const std::exception* e) {
        if (e)
            ShowMessageText(e->what(), MB_OK | MB_ICONERROR);
        else
            ReportMemoryException();
    };
    // bad_alloc derives from std::exception and must be caught first, or the general handler would
    // take it.
    try {
        m_doc.DrawProject(scene, full);
    } catch (const std::bad_alloc&) {
        report(nullptr);
        return;
    } catch (const std::exception& e) {
        report(&e);
        return;
    }
    // Read after the drawing and before AddOriginAndAxes, which scales by these values;
    // GetModelSizeText shows them too.
    m_doc.GetModelSize(m_modelSize[0], m_modelSize[1], m_modelSize[2]);
    // A separate try, so that a failure here leaves the model that has been drawn in place.
    try {
        AddOriginAndAxes(scene);
    } catch (const std::bad_alloc&) {
        report(nullptr);
    } catch (const std::exception& e) {
        report(&e);
    }
}

void CKV4View::AddOriginAndAxes(IGLViewVertexBufferCtrl* scene) {
    // s becomes the smallest of the three extents. The later test is written as !(s > 0.0) so that
    // it also stops a NaN in s.
    double s = m_modelSize[0];
    if (m_modelSize[1] < s)
        s = m_modelSize[1];
    if (m_modelSize[2] < s)
        s = m_modelSize[2];
    // A model without extent in some direction has no size to scale them by.
    if (!(s > 0.0))
        return;

    if (IGLViewVertexBuffer* sphere = scene->CreateBuffer(GLVIEW_TYPE_POLYLINES_ALT, 0, 0)) {
        tagGLVIEW_REVOLVE revolve;
        revolve.center = tagTVECTOR<float>(0.0f, 0.0f, 0.0f);
        // With a smallest size of 70 mm the marker's radius is 1 mm and the axes are 17.5 mm long.
        revolve.radius = static_cast<float>(s / kMarkerDivisor);
        revolve.axis = tagTVECTOR<float>(0.0f, 0.0f, 1.0f);
        revolve.ringStep = kMarkerRingStep;
        revolve.profileStep = kMarkerProfileStep;
        sphere->SetRevolvedArc(&revolve);
        tagGLVIEW_MATERIAL material;
        // The material is read first so that the fields not set here keep their values.
        sphere->GetMaterial(material);
        material.diffuse[0] = 1.0f;
        material.diffuse[1] = 0.0f;
        material.diffuse[2] = 0.0f;
        // The fourth component is the opacity; it is set to full in all five colours of the
        // material.
        for (float* rgba : {material.color, material.diffuse, material.specular, material.ambient, material.emission})
            rgba[3] = 1.0f;
        sphere->SetMaterial(material);
        scene->AddBuffer(sphere, nullptr);
    }

    // The axis colours are COLORREFs with red in the low byte: X is red, Y a dark green and Z
    // blue.
    const float length = static_cast<float>(s * kAxisPart);
    const struct {
        float x, y, z;
        COLORREF colour;
    } axes[3] = {{length, 0.0f, 0.0f, 0x0000FF}, {0.0f, length, 0.0f, 0x008000}, {0.0f, 0.0f, length, 0xFF0000}};
    for (const auto& axis : axes) {
        IGLViewVertexBuffer* line = scene->CreateBuffer(GLVIEW_TYPE_LINES, 2, 0);
        // An axis whose buffer cannot be made is skipped; the others are still added.
        if (!line)
            continue;
        line->SetVertex(0, 0.0f, 0.0f, 0.0f, 0);
        line->SetVertex(1, axis.x, axis.y, axis.z, 0);
        line->SetColor(axis.colour, 1.0f);
        scene->AddBuffer(line, nullptr);
    }
}

// Sets up the panes of a new view: text fonts, the axis triad, the fit and the layout. At the end
// it keeps each pane's rotation, to which DefaultView returns.
void CKV4View::OnInitialView() {
    IGLViewDevice* device = GetDevice();
    if (!device)
        return;
    IGLViewScreenCtrl* screens = device->GetScreenCtrl();
    tagGLVIEW_SCREEN_FONTS fonts;
    // Fetched before the changes, so that settings not named below stay as they are.
    screens->GetTextSettings(&fonts);
    // "Tahoma" where it is installed; the glyph source falls back to the
    // default sans-serif face elsewhere.
    for (tagGLVIEW_FONT_DESC* desc : {&fonts.nameFontDesc, &fonts.labelFontDesc}) {
        std::snprintf(desc->face, sizeof desc->face, "%s", "Tahoma");
        desc->pointSize = 100;
    }
    fonts.nameFontDesc.bold = 1;
    fonts.labelFontDesc.bold = 0;
    fonts.activeText = 0x00FFFF;
    fonts.activeBack = 0xFF00FF;
    fonts.activeTransparent = 0;
    fonts.inactiveText = 0x404040;
    fonts.inactiveTransparent = 1;
    screens->SetTextSettings(m_host, &fonts);

    CGLViewScreenIterator panes(screens);
    while (panes.HasNext()) {
        IGLViewScreen* pane = panes.Next();
        tagGLVIEW_SCREEN_DECOR decor;
        pane->GetDecoration(&decor);
        decor.triadMode = 1;
        decor.triadPoint[0] = decor.triadPoint[1] = decor.triadPoint[2] = 0.0f;
        pane->SetDecoration(&decor);
    }
    if (CGLViewMultiScreenCtrl* multi = MultiScreens()) {
        // The fit runs with no pane maximised, which is the split layout, and only then is the
        // stored layout applied.
        multi->SetMaximizedPane(-1);
        device->FitView(nullptr);
        multi->SetMaximizedPane(m_layout);
    } else {
        device->FitView(nullptr);
    }
    panes.Reset();
    while (panes.HasNext()) {
        IGLViewScreen* pane = panes.Next();
        // The mask keeps the index within 0 to 3. DefaultView must index the same way to find a
        // pane's rotation again.
        pane->GetRotation(m_defaultRotation[pane->GetType() & 3]);
    }
}

// --- refreshes ------------------------------------------------------------------

void CKV4View::Redraw(int hint) {
    // With a window the hint goes to all its views; without one this view handles it directly.
    if (m_window)
        m_window->UpdateAllViews(hint);
    else
        OnUpdate(hint);
}

// A full refresh only sends the hint and refills nothing here. A partial one refills the current
// buffers first, since its hint asks for them to be compiled.
void CKV4View::Refresh(int full) {
    if (full) {
        Redraw(GLVIEW_HINT_NEW_SCENE);
        return;
    }
    RebuildCurrentBuffers();
    Redraw(GLVIEW_HINT_COMPILE);
}

// Returns the view's own state to its start values. The layout is only stored here; OnInitialView
// or SetLayout passes one to the panes.
void CKV4View::ResetViewState() {
    m_modelSize[0] = m_modelSize[1] = m_modelSize[2] = 0.0;
    m_layout = 0;
    m_mouseMode = KV4VIEW_MODE_ROTATE;
    // Software is stored only where OpenGL failed, never while the window
    // may still make its context.
    if (!IsGLReady() && !IsGLPending())
        m_settings.GL = 0;
    if (CGLViewMultiScreenCtrl* multi = MultiScreens()) {
        CDrawStopGuard guard(GetDrawCtrl());
        // Puts both splitters in the middle, which gives the panes equal shares.
        const float half = 0.5f;
        multi->SetSplitterRatio(&half, &half);
    }
}

// --- state ----------------------------------------------------------------------

int CKV4View::KeyState() const {
    // Without a key callback the flags of the last mouse event serve instead, so a key pressed
    // since then goes unnoticed until the mouse reports again.
    return m_keyState ? m_keyState() : m_lastFlags;
}

int CKV4View::GetMouseMode() const {
    // A held modifier overrides the tool only for the moment. m_mouseMode is not changed, so
    // releasing the key brings the tool back.
    return KV4ViewMouseMode(KeyState(), m_settings.Rotate, m_settings.Move, m_settings.Zoom, m_mouseMode);
}

CGLViewMultiScreenCtrl* CKV4View::MultiScreens() const {
    IGLViewDevice* device = GetDevice();
    // The cast gives null for a screen control of another kind, so callers must test the result
    // even when there is a device.
    return device ? dynamic_cast<CGLViewMultiScreenCtrl*>(device->GetScreenCtrl()) : nullptr;
}

IGLViewScreen* CKV4View::ActiveScreen() const {
    IGLViewDevice* device = GetDevice();
    return device ? device->GetScreenCtrl()->GetActiveScreen() : nullptr;
}

// A scene counts as present once it has at least one buffer. The style, tool, fit and default view
// commands are enabled by this.
int CKV4View::HasScene() const {
    IGLViewDevice* device = GetDevice();
    return device && device->GetVertexBufferCtrl()->GetCount() > 0 ? 1 : 0;
}

std::string CKV4View::GetModelSizeText() const {
    // Nothing to size until a model is read: a project whose open failed
    // exists, empty, while its message is shown.
    const CProject* project = m_doc.GetProject();
    if (!project || !project->GetModel() || project->GetModel()->GetPartCount() == 0)
        return std::string();
    return KV4ViewModelSizeText(m_modelSize[0], m_modelSize[1], m_modelSize[2], m_settings.Unit);
}

// The rectangle is written only while the band is shown; otherwise out keeps what it held.
int CKV4View::GetRubberBand(RECT* out) const {
    if (m_bandShown && out)
        *out = m_band;
    return m_bandShown;
}

// --- commands -------------------------------------------------------------------

void CKV4View::Fit() {
    IGLViewDevice* device = GetDevice();
    if (!device)
        return;
    CDrawStopGuard guard(GetDrawCtrl());
    // Ctrl passes null in place of the active pane, the same call OnInitialView uses to fit the
    // whole device. Nothing is redrawn here; the caller must do that.
    device->FitView((KeyState() & GLVIEW_MK_CONTROL) ? nullptr : ActiveScreen());
}

void CKV4View::DefaultView() {
    IGLViewDevice* device = GetDevice();
    if (!device)
        return;
    {
        // The inner block ends this guard before Fit sets its own. The rotation comes first
        // because the extent to be fitted depends on it.
        CDrawStopGuard guard(GetDrawCtrl());
        if (KeyState() & GLVIEW_MK_CONTROL) {
            CGLViewScreenIterator panes(device->GetScreenCtrl());
            while (panes.HasNext()) {
                IGLViewScreen* pane = panes.Next();
                pane->SetRotation(m_defaultRotation[pane->GetType() & 3]);
            }
        } else if (IGLViewScreen* pane = ActiveScreen()) {
            pane->SetRotation(m_defaultRotation[pane->GetType() & 3]);
        }
    }
    Fit();
}

void CKV4View::SetStyle(int style) {
    IGLViewScreen* pane = ActiveScreen();
    // Choosing the style already in use costs no redraw.
    if (!pane || pane->GetDrawStyle() == style)
        return;
    {
        CDrawStopGuard guard(GetDrawCtrl());
        pane->SetDrawStyle(style);
    }
    Redraw(GLVIEW_HINT_REDRAW);
}

void CKV4View::SetLayout(int layout) {
    CGLViewMultiScreenCtrl* multi = MultiScreens();
    if (!multi)
        return;
    // Kept even though the panes are changed at once, because OnInitialView applies it again. The
    // value -1 means split, 0 to 3 the maximised pane.
    m_layout = layout;
    {
        CDrawStopGuard guard(GetDrawCtrl());
        multi->SetMaximizedPane(layout);
    }
    Redraw(GLVIEW_HINT_REDRAW);
}

void CKV4View::EditViewOptions() {
    // The leading :: is needed, as the member of the same name hides the free function. The view
    // is redrawn only after OK, since other results leave the settings unchanged.
    if (::EditViewOptions(m_settings, IsGLReady(), m_dialogParent) == IDOK)
        Redraw(GLVIEW_HINT_GEOMETRY);
}

// Returns 0 for an id this view does not know and 1 for its own, even when the command is disabled
// and nothing is done. The test is OnUpdateCommand itself, so a command cannot run where its menu
// item would be grey.
int CKV4View::OnCommand(int id) {
    int enabled = 0, checked = 0;
    if (!OnUpdateCommand(id, &enabled, &checked))
        return 0;
    if (!enabled)
        return 1;
    switch (id) {
        case ID_VIEW_OPTIONS:
            EditViewOptions();
            break;
        case ID_VIEW_WIREFRAME:
        case ID_VIEW_HIDELINES:
        case ID_VIEW_RENDERING:
            // The arithmetic needs the three command ids to be consecutive and in the order of the
            // styles.
            SetStyle(GLVIEW_STYLE_WIRE + (id - ID_VIEW_WIREFRAME));
            break;
        case ID_VIEW_ROTATE:
        case ID_VIEW_MOVE:
        case ID_VIEW_FITAREA:
            // These ids must follow the order of the modes as well. The zoom mode has no tool
            // command; it is reached through its modifier keys.
            m_mouseMode = KV4VIEW_MODE_ROTATE + (id - ID_VIEW_ROTATE);
            break;
        case ID_VIEW_PERSPECTIVE:
        case ID_VIEW_TOP:
        case ID_VIEW_FRONT:
        case ID_VIEW_SIDE:
            SetLayout(id - ID_VIEW_PERSPECTIVE);
            break;
        case ID_VIEW_SPLIT:
            SetLayout(-1);
            break;
        case ID_VIEW_FIT:
            Fit();
            // Fit and DefaultView change the panes without drawing, so the redraw is asked for
            // here.
            Redraw(GLVIEW_HINT_REDRAW);
            break;
        case ID_VIEW_DEFAULT:
            DefaultView();
            Redraw(GLVIEW_HINT_REDRAW);
            break;
        case ID_VIEW_FILE_PRINT:
            PrintWithDialog();
            break;
        case ID_VIEW_FILE_PRINT_DIRECT:
            PrintView();
            break;
        case ID_VIEW_FILE_PRINT_PREVIEW:
            // An empty callback cannot get this far, because OnUpdateCommand enables the preview
            // only when one is set.
            m_preview();
            break;
        default:
            break;
    }
    return 1;
}

// Both outputs start at 0, so the cases set only what differs. The result tells whether the id
// belongs to this view.
int CKV4View::OnUpdateCommand(int id, int* enabled, int* checked) const {
    *enabled = 0;
    *checked = 0;
    const int scene = HasScene();
    switch (id) {
        case ID_VIEW_OPTIONS:
            *enabled = 1;
            return 1;
        case ID_VIEW_WIREFRAME:
        case ID_VIEW_HIDELINES:
        case ID_VIEW_RENDERING: {
            *enabled = scene;
            const IGLViewScreen* pane = scene ? ActiveScreen() : nullptr;
            *checked = pane && pane->GetDrawStyle() == GLVIEW_STYLE_WIRE + (id - ID_VIEW_WIREFRAME) ? 1 : 0;
            return 1;
        }
        // The check mark follows the effective mode, so holding a modifier moves it away from the
        // chosen tool until the key is released.
        case ID_VIEW_ROTATE:
        case ID_VIEW_MOVE:
        case ID_VIEW_FITAREA:
            *enabled = scene;
            *checked = scene && GetMouseMode() == KV4VIEW_MODE_ROTATE + (id - ID_VIEW_ROTATE) ? 1 : 0;
            return 1;
        case ID_VIEW_PERSPECTIVE:
        case ID_VIEW_TOP:
        case ID_VIEW_FRONT:
        case ID_VIEW_SIDE:
        case ID_VIEW_SPLIT: {
            const CGLViewMultiScreenCtrl* multi = MultiScreens();
            *enabled = multi ? 1 : 0;
            // The mark compares with the pane that is really maximised, not with the stored
            // m_layout.
            const int layout = id == ID_VIEW_SPLIT ? -1 : id - ID_VIEW_PERSPECTIVE;
            *checked = multi && multi->GetMaximizedPane() == layout ? 1 : 0;
            return 1;
        }
        case ID_VIEW_FIT:
        case ID_VIEW_DEFAULT:
            *enabled = scene;
            return 1;
        case ID_VIEW_FILE_PRINT:
        case ID_VIEW_FILE_PRINT_DIRECT:
            *enabled = GetDevice() ? 1 : 0;
            return 1;
        case ID_VIEW_FILE_PRINT_PREVIEW:
            *enabled = GetDevice() && m_preview ? 1 : 0;
            return 1;
        case ID_VIEW_INDICATOR_MODEL_SIZE:
            *enabled = 1;
            return 1;
        default:
            return 0;
    }
}

// --- mouse ----------------------------------------------------------------------

void CKV4View::ZoomAtPoint(int zoomIn, const POINT& point) {
    IGLViewScreen* pane = ActiveScreen();
    if (!pane)
        return;
    const RECT paneRect = *pane->GetRect();
    RECT target;
    // A pane too small for another step in is left as it is.
    if (!KV4ViewZoomRect(paneRect, point, zoomIn, &target))
        return;
    CDrawStopGuard guard(GetDrawCtrl());
    // The target is centred on the point, so zooming brings that spot to the pane's middle and the
    // pan takes it back. In a pane of 400 x 300 at the origin with the cursor at (100, 80), the
    // pan goes from (200, 150) to (100, 80).
    const POINT centre{(paneRect.left + paneRect.right) / 2, (paneRect.top + paneRect.bottom) / 2};
    pane->ZoomToRect(&target, nullptr);
    // The point under the cursor stays where it was.
    if (C3DTransform* transform = pane->GetTransform())
        transform->Pan(centre, point);
}

// Ends a drag from either button: gives the mouse back if it was captured and removes the band
// with a repaint. Callers read m_capture beforehand, as it is 0 afterwards.
void CKV4View::EndCapture() {
    if (m_capture && m_host)
        m_host->ReleaseMouse();
    m_capture = 0;
    if (m_bandShown) {
        m_bandShown = 0;
        if (m_host)
            m_host->RequestRepaint();
    }
}

void CKV4View::OnDrag(const tagGLVIEW_MOUSE& mouse) {
    IGLViewScreen* pane = ActiveScreen();
    if (!pane)
        return;
    const POINT point{mouse.x, mouse.y};
    // The movement is counted from the previous event, so each call adds a small step to what the
    // drag has done so far.
    const int dx = point.x - m_lastPoint.x;
    const int dy = point.y - m_lastPoint.y;
    const int left = (mouse.flags & GLVIEW_MK_LBUTTON) ? 1 : 0;
    switch (GetMouseMode()) {
        case KV4VIEW_MODE_ROTATE: {
            {
                CDrawStopGuard guard(GetDrawCtrl());
                const int type = pane->GetType();
                // With the left button the perspective pane turns about X and Z together, or about
                // Y while the middle button is held too. For dx 40 and dy 10 that is -20 degrees
                // about Z and -5 about X. A right drag in that pane falls to the last branch and
                // turns about Z only, as in the panes other than the top one.
                if (type == GLVIEW_VIEW_PERSPECTIVE && left) {
                    if (mouse.flags & GLVIEW_MK_MBUTTON) {
                        pane->RotateY(-dx * kDragDegreesPerPixel);
                    } else {
                        pane->RotateX(-dy * kDragDegreesPerPixel);
                        pane->RotateZ(-dx * kDragDegreesPerPixel);
                    }
                } else if (type == GLVIEW_VIEW_TOP) {
                    pane->RotateX(-dy * kDragDegreesPerPixel);
                } else {
                    pane->RotateZ(-dx * kDragDegreesPerPixel);
                }
            }
            // Drawn with the interactive hint while the mouse moves; the button-up follows with a
            // full redraw.
            Redraw(GLVIEW_HINT_INTERACTIVE);
            break;
        }
        case KV4VIEW_MODE_MOVE:
            if (!left)
                break;
            {
                CDrawStopGuard guard(GetDrawCtrl());
                pane->Pan(&m_lastPoint, &point);
            }
            Redraw(GLVIEW_HINT_INTERACTIVE);
            break;
        // The band runs from the button-down point, not from the last one, so it is built anew on
        // each move. The pane itself changes only when the button goes up.
        case KV4VIEW_MODE_FITAREA:
            if (!left)
                break;
            // Drawn over the last image on its repaint (DrawOverlay).
            m_band = Normalised(GetLastDownPoint() ? *GetLastDownPoint() : point, point);
            m_bandShown = 1;
            if (m_host)
                m_host->RequestRepaint();
            break;
        case KV4VIEW_MODE_ZOOM:
            if (!left)
                break;
            {
                CDrawStopGuard guard(GetDrawCtrl());
                pane->Zoom(&m_lastPoint, &point);
            }
            Redraw(GLVIEW_HINT_INTERACTIVE);
            break;
        default:
            break;
    }
    // Updated even when the mode did nothing, or the next step would jump by the distance missed.
    m_lastPoint = point;
}

void CKV4View::OnMouse(const tagGLVIEW_MOUSE& mouse) {
    // Stored first, because KeyState may answer from it in everything below.
    m_lastFlags = mouse.flags;
    const POINT point{mouse.x, mouse.y};
    switch (mouse.action) {
        case GLVIEW_MOUSE_LDOWN:
        case GLVIEW_MOUSE_RDOWN:
            OnLButtonDown(point.x, point.y);
            // A second button pressed during a drag does not capture again. m_capture is a flag
            // and not a count, so the first button to go up ends the drag.
            if (m_host && !m_capture)
                m_host->CaptureMouse();
            m_capture = 1;
            m_lastPoint = point;
            break;
        case GLVIEW_MOUSE_MOVE:
            OnMouseMove(point.x, point.y);
            // The base sees each move first; a drag follows only while the mouse is captured, the
            // base reports it as handled and a device exists.
            if (!m_capture || !IsMouseHandled() || !GetDevice())
                break;
            OnDrag(mouse);
            break;
        case GLVIEW_MOUSE_LUP: {
            // Capture, mode and down point are taken before EndCapture and OnLButtonUp, which may
            // change the state they come from.
            const int had = m_capture;
            const int mode = GetMouseMode();
            const POINT down = GetLastDownPoint() ? *GetLastDownPoint() : point;
            EndCapture();
            OnLButtonUp(point.x, point.y);
            CGLViewMultiScreenCtrl* multi = MultiScreens();
            // A drag that moved the splitter must not also zoom the pane beneath it.
            if (had && GetDevice() && !(multi && multi->IsSplitterMoved())) {
                if (mode == KV4VIEW_MODE_FITAREA) {
                    const RECT r = Normalised(down, point);
                    // The band must reach the click size in both directions to count as an area.
                    // Anything smaller is taken as a click and zooms in one step at the cursor.
                    if (r.right - r.left >= kKV4ViewClickSize && r.bottom - r.top >= kKV4ViewClickSize) {
                        if (IGLViewScreen* pane = ActiveScreen()) {
                            CDrawStopGuard guard(GetDrawCtrl());
                            pane->ZoomToRect(&r, nullptr);
                        }
                    } else {
                        ZoomAtPoint(1, point);
                    }
                }
                if (mode >= KV4VIEW_MODE_ROTATE && mode <= KV4VIEW_MODE_ZOOM)
                    Redraw(GLVIEW_HINT_REDRAW);
            }
            m_lastPoint = point;
            break;
        }
        case GLVIEW_MOUSE_RUP: {
            const int had = m_capture;
            const int mode = GetMouseMode();
            const POINT down = GetLastDownPoint() ? *GetLastDownPoint() : point;
            EndCapture();
            if (had && GetDevice() && mode == KV4VIEW_MODE_FITAREA) {
                const RECT r = Normalised(down, point);
                // A right click zooms out one step. A larger right drag leaves the pane's zoom
                // alone and is only followed by the redraw that clears up after it.
                if (r.right - r.left < kKV4ViewClickSize || r.bottom - r.top < kKV4ViewClickSize)
                    ZoomAtPoint(0, point);
                Redraw(GLVIEW_HINT_REDRAW);
            }
            OnLButtonUp(point.x, point.y);
            m_lastPoint = point;
            break;
        }
        case GLVIEW_MOUSE_WHEEL:
            // Without Ctrl the wheel does nothing here. Only the sign of the turn counts, so each
            // event is one step whatever its amount.
            if ((mouse.flags & GLVIEW_MK_CONTROL) && GetDevice()) {
                ZoomAtPoint(mouse.wheel > 0 ? 1 : 0, point);
                // A wheel turn has no button-up to end a fast drawing: each
                // notch is drawn in the pane's drawing method, as the
                // button-up after a drag is.
                Redraw(GLVIEW_HINT_REDRAW);
            }
            break;
        case GLVIEW_MOUSE_LEAVE:
            OnMouseLeave();
            break;
        case GLVIEW_MOUSE_CAPTURE_LOST:
            // The system ended the drag: nothing more follows from it.
            m_capture = 0;
            // The band is dropped without zooming, and ReleaseMouse is not called because the
            // capture is already gone.
            if (m_bandShown) {
                m_bandShown = 0;
                if (m_host)
                    m_host->RequestRepaint();
            }
            break;
        default:
            break;
    }
}

void CKV4View::DrawOverlay(IGLViewDrawEngine2D* drawer) {
    C3DGLView::DrawOverlay(drawer);
    if (!m_bandShown || !drawer)
        return;
    tagGLVIEW_PEN pen, previous;
    if (!drawer->CreatePen(1, 0xFFFFFF, &pen))
        return;
    // The former pen is kept and selected again before this one is deleted, so that the drawer is
    // never left with a deleted pen.
    drawer->SelectPen(&pen, &previous);
    // The first corner is repeated at the end, so four lines between neighbours close the
    // rectangle.
    const POINT corners[5] = {{m_band.left, m_band.top},
                              {m_band.right, m_band.top},
                              {m_band.right, m_band.bottom},
                              {m_band.left, m_band.bottom},
                              {m_band.left, m_band.top}};
    for (int i = 0; i < 4; ++i)
        drawer->DrawLine(&corners[i], &corners[i + 1]);
    drawer->SelectPen(&previous, nullptr);
    drawer->DeletePen(&pen);
}

int CKV4View::OnSetCursor(int x, int y) {
    // The base decides first; a mode cursor is set only where it leaves the default.
    const int base = C3DGLView::OnSetCursor(x, y);
    if (base != GLVIEW_SETCURSOR_DEFAULT)
        return base;
    if (!m_doc.GetProject() || !m_host)
        return GLVIEW_SETCURSOR_DEFAULT;
    int cursor = 0;
    switch (GetMouseMode()) {
        case KV4VIEW_MODE_ROTATE:
            cursor = IDC_KV4VIEW_ROTATE;
            break;
        case KV4VIEW_MODE_MOVE:
            cursor = IDC_KV4VIEW_MOVE;
            break;
        case KV4VIEW_MODE_FITAREA:
            cursor = IDC_KV4VIEW_FITAREA;
            break;
        case KV4VIEW_MODE_ZOOM:
            cursor = IDC_KV4VIEW_ZOOM;
            break;
        default:
            return GLVIEW_SETCURSOR_DEFAULT;
    }
    m_host->SetStockCursor(cursor);
    return GLVIEW_SETCURSOR_HANDLED;
}

// --- printing -------------------------------------------------------------------

namespace {

// A printer page for the view: the software engine presents into its image.
class CViewPrintPage : public I3DGLViewPrintTarget {
public:
    // The page starts white, so whatever the view does not draw stays blank paper. A failed Create
    // is noticed later, when RenderPage asks IsCreated.
    explicit CViewPrintPage(const PrinterPageMetrics& page) : m_page(page), m_surface(RasterSurface::kPrint) {
        const RECT r{0, 0, page.width - 1, page.height - 1};
        m_surface.Create(nullptr, &r);
        m_surface.Fill(0xFFFFFF);
    }
    // A page has no mouse, cursor or repaint, so these calls of the interface do nothing.
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void SetStockCursor(int) override {}
    void RequestRepaint() override {}
    int GetPixelsPerInch() const override { return m_page.dpiX; }
    RasterSurface* GetPresentSurface() override { return &m_surface; }
    int GetPageWidth() const override { return m_page.width; }
    int GetPageHeight() const override { return m_page.height; }
    int GetPixelsPerInchY() const override { return m_page.dpiY; }
    const RasterSurface& Surface() const { return m_surface; }

private:
    PrinterPageMetrics m_page;
    RasterSurface m_surface;
};

}  // namespace

// Draws the view into out at the printer's size and resolution. It returns 0 without touching out
// when there is no device, a measure is not positive or the page surface could not be made.
int CKV4View::RenderPage(const PrinterPageMetrics& page, PrinterPageImage* out) {
    if (!GetDevice() || !out || page.width <= 0 || page.height <= 0 || page.dpiX <= 0 || page.dpiY <= 0)
        return 0;
    OnCreate(page.width, page.height, page.dpiX, page.dpiY);
    // A view without a window is sized to the page instead of to a client area.
    const RECT client = m_window ? m_window->GetClientRect() : RECT{0, 0, page.width, page.height};
    OnSize(client.right - client.left, client.bottom - client.top, 0);
    CViewPrintPage target(page);
    PrintPage(&target);
    const RasterSurface& surface = target.Surface();
    if (!surface.IsCreated())
        return 0;
    out->width = surface.GetWidth();
    out->height = surface.GetHeight();
    out->dpiX = page.dpiX;
    out->dpiY = page.dpiY;
    // The factors are widened before multiplying, as a page at high resolution may have more
    // pixels than an int product should carry.
    out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    // Copied row by row, keeping the low 24 bits of each pixel so that the top byte is 0 in the
    // image.
    for (int y = 0; y < out->height; ++y) {
        const uint32_t* row = surface.Row(y);
        for (int x = 0; x < out->width; ++x)
            out->pixels[static_cast<size_t>(y) * static_cast<size_t>(out->width) + static_cast<size_t>(x)] =
                row[x] & 0xFFFFFF;
    }
    return 1;
}

// Gives the default printer, or an empty name both when there is none and when it is the machine's
// queue. In the second case machineQueue receives the name, which lets the caller tell the two
// apart; otherwise it is not written.
std::string CKV4View::GetPrinterName(std::string* machineQueue) const {
    std::string name = PrinterSystem().GetDefaultPrinter();
    const CAppContext* context = GetAppContext();
    const std::string machine = context ? context->Printer().GetDevice() : std::string();
    // The machine's queue takes cutting data raw: a picture sent there
    // would reach the machine as commands.
    if (!name.empty() && !machine.empty() && strcasecmp(name.c_str(), machine.c_str()) == 0) {
        if (machineQueue)
            *machineQueue = name;
        return std::string();
    }
    return name;
}

int CKV4View::PrintView() {
    std::string machine;
    const std::string printer = GetPrinterName(&machine);
    if (printer.empty()) {
        // A name in machine means that a default printer exists but was refused, which deserves a
        // different message from having none.
        if (!machine.empty())
            ShowMessage(IDS_KV4VIEW_MACHINE_PRINTER, MB_OK | MB_ICONEXCLAMATION, {machine});
        else
            ShowMessage(IDS_KV4VIEW_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return PrintOn(printer, 1);
}

int CKV4View::PrintWithDialog() {
    if (!m_printDialog)
        return PrintView();
    // The machine's queue takes cutting data raw: it is never offered.
    const CAppContext* context = GetAppContext();
    const std::string machine = context ? context->Printer().GetDevice() : std::string();
    tagKV4VIEW_PRINT_CHOICE choice;
    // May be empty if the default is the machine's queue; the first printer of the list then takes
    // its place below.
    choice.printer = GetPrinterName(nullptr);
    for (const PrinterInfo& info : PrinterSystem().EnumPrinters())
        if (machine.empty() || strcasecmp(info.name.c_str(), machine.c_str()) != 0)
            choice.printers.push_back(info.name);
    if (choice.printers.empty()) {
        ShowMessage(IDS_KV4VIEW_NO_PRINTER, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The preselected printer must be one of those listed, so a default that is not among them
    // gives way to the first. The list is known not to be empty here.
    if (std::find(choice.printers.begin(), choice.printers.end(), choice.printer) == choice.printers.end())
        choice.printer = choice.printers.front();
    // A dialog that returns 0 ends the command quietly, without a message.
    if (!m_printDialog(&choice))
        return 0;
    // The dialog offers only these; anything else is not printed on.
    if (std::find(choice.printers.begin(), choice.printers.end(), choice.printer) == choice.printers.end() ||
        choice.copies < 1 || choice.copies > kKV4ViewMaxCopies) {
        ShowMessage(IDS_KV4VIEW_PRINT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return PrintOn(choice.printer, choice.copies);
}

int CKV4View::PrintOn(const std::string& printer, int copies) {
    PrinterPageMetrics page;
    PrinterPageImage image;
    // The steps run in order and stop at the first failure, so nothing is sent to the printer
    // unless its metrics were read and the page was rendered. All three failures share one
    // message.
    if (!PrinterSystem().GetPageMetrics(printer, page) || !RenderPage(page, &image) ||
        !PrinterSystem().PrintPageImage(printer, m_doc.GetTitle(), image, copies)) {
        ShowMessage(IDS_KV4VIEW_PRINT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}
