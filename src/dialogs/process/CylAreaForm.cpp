/*
 * Runs the editing of a cylinder-shell area: two corners owned by the window hold X, angle and
 * height, and fields, radios and edge drags all change those same corners. SetSource must come
 * first, then Init builds the preview and the limits; after that most handlers change a value or
 * mode and end in Refresh, which brings fields and preview back in step. Exchange moves values
 * between corners and fields and checks them, while Layout passes the corners to the preview and
 * places the bands where an edge can be grabbed. The window's kind decides whether angles exist
 * and which limits apply.
 */
#include "dialogs/process/CylAreaForm.h"

#include <iterator>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "ui/UiStrings.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/Tolerance.h"
#include "libraries/MachineInfo.h"
#include "libraries/MachineLib.h"
#include "platform/StringTable.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolCellWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kIconCellWidth = 9;
constexpr uint32_t kIconMask = 0x808080;
// Bounds of the X fields of surfacing, mm.
constexpr double kSurfMaxX = 9999.9;
// Bounds of the angle fields, degrees; shown and judged with 2 decimals.
constexpr double kMaxAngle = 720.0;
constexpr int kAngleDecimals = 2;

// These positions index kFieldIds and m_edits alike, so a changed order here must be matched in
// kFieldIds.
enum : int { kXLeft, kXRight, kStartAngle, kEndAngle, kStartHeight, kEndHeight, kFieldCount };
const int kFieldIds[kFieldCount] = {IDC_CYL_X_LEFT,    IDC_CYL_X_RIGHT,      IDC_CYL_START_ANGLE,
                                    IDC_CYL_END_ANGLE, IDC_CYL_START_HEIGHT, IDC_CYL_END_HEIGHT};
const int kLengthUnitIds[4] = {IDC_CYL_START_HEIGHT_UNIT, IDC_CYL_END_HEIGHT_UNIT, IDC_CYL_X_RIGHT_UNIT,
                               IDC_CYL_X_LEFT_UNIT};
// Icon cells of the tool and view buttons in the strip.
const struct {
    int id;
    int cell;
} kButtonCells[] = {{IDC_AREA_TOOL_EDIT, 0}, {IDC_AREA_TOOL_PAN, 2},  {IDC_AREA_TOOL_ZOOM, 3},
                    {IDC_AREA_FIT, 4},       {IDC_AREA_VIEW_PLAN, 7}, {IDC_AREA_VIEW_FRONT, 8}};

tagAREAPOLICY CylPolicy() {
    tagAREAPOLICY p;
    p.initialMode = AREA_TOOL_PAN;
    return p;
}

}  // namespace

CCylAreaForm::CCylAreaForm(CPropertyPageDlg& owner, const tagCYLAREAVALUES& values,
                           const tagCYLAREAWINDOW& window)
    : m_engine(CylPolicy()), m_owner(owner), m_values(values), m_window(window), m_mouse(owner) {
    // With any tool but edit the press is accepted at once. With edit it is accepted when it lands
    // on an edge band, and Layout runs first so that the bands match the present corners and view.
    m_mouse.m_press = [this](const POINT& p) {
        if (m_engine.GetToolMode() != AREA_TOOL_EDIT)
            return 1;
        // Only the X edges move, in the front view of a partial area.
        Layout();
        m_dragTarget = CYL_DRAG_NONE;
        if (m_window.dragXEdges && m_frontView && Editable()) {
            // The left edge is tested first, so it wins where the bands of a narrow area overlap.
            if (PtInHitRect(m_leftEdgeBand, p))
                m_dragTarget = CYL_DRAG_LEFT;
            else if (PtInHitRect(m_rightEdgeBand, p))
                m_dragTarget = CYL_DRAG_RIGHT;
        }
        return m_dragTarget == CYL_DRAG_NONE ? 0 : 1;
    };
    m_mouse.m_drag = [this](const POINT& last, const POINT& p) {
        if (m_engine.GetToolMode() != AREA_TOOL_EDIT || m_dragTarget == CYL_DRAG_NONE)
            return;
        // Each move adds just the step since the last point, turned into model units, so the edge
        // need not jump to the cursor when it is grabbed off centre.
        const tagTVECTOR<float> d = m_preview->ScreenToWorldDelta(last, p);
        DragSpanEnd(m_dragTarget == CYL_DRAG_RIGHT, d.x, m_limits.minX, m_limits.maxX, m_values.corner1->x,
                    m_values.corner2->x);
    };
    m_mouse.m_moved = [this] { Refresh(); };
    m_mouse.m_released = [this](int) {
        m_dragTarget = CYL_DRAG_NONE;
        Refresh();
    };
    MapAreaToolButtons(
        owner, m_engine.Policy(), [this](int mode) { OnToolButton(mode); }, [this] { OnFit(); });
    // The plan button selects the front view (1) and the front button the side view (0); Exchange
    // checks the two buttons by the same pairing.
    owner.MapCommand(IDC_AREA_VIEW_PLAN, BN_CLICKED, [this] { OnView(1); });
    owner.MapCommand(IDC_AREA_VIEW_FRONT, BN_CLICKED, [this] { OnView(0); });
    const int first = HasAngles() ? int(IDC_CYL_ALL) : int(IDC_SURF_AREA_FORM);
    const int second = HasAngles() ? int(IDC_CYL_PARTIAL) : int(IDC_SURF_AREA_SPECIFIED);
    owner.MapCommand(first, BN_CLICKED, [this] { OnAreaKind(0); });
    owner.MapCommand(second, BN_CLICKED, [this] { OnAreaKind(1); });
    // Surfacing alone has the radius button, as it has no angle fields.
    if (!HasAngles())
        owner.MapCommand(IDC_CYL_RADIUS, BN_CLICKED, [this] { OnRadius(); });
    for (int i = 0; i < kFieldCount; ++i) {
        if (!HasAngles() && (i == kStartAngle || i == kEndAngle))
            continue;
        // Along the axis the front view shows the area, about it the side view.
        const int front = i == kXLeft || i == kXRight ? 1 : 0;
        // Entering a field turns the preview to the view that shows its value: X fields to the
        // front view, angles and heights to the side view.
        owner.MapCommand(kFieldIds[i], EN_SETFOCUS, [this, front] { OnView(front); });
        owner.MapCommand(kFieldIds[i], EN_KILLFOCUS, [this] { OnKillFocus(); });
    }
}

CCylAreaForm::~CCylAreaForm() = default;

// The outline is copied, so later work does not read the caller's form geometry. The model is kept
// as a pointer and must outlive its use by the preview. The radius is worked out once here, so a
// new model needs another call.
void CCylAreaForm::SetSource(const tagCYLAREASOURCE& source) {
    m_source = source;
    m_formOutline.Reset();
    if (source.formGeometry) {
        m_formOutline.CopyState(source.formGeometry);
        m_formOutline.Copy(source.formGeometry);
        m_formOutline.UpdateBox();
    }
    m_radius = source.model ? MaxRadiusAboutX(*source.model) : 0.0;
}

// Corner 1 takes the lower height and corner 2 the upper one. For a form from X 10 to 60 and a
// radius of 25, roughing and finishing get (10, 0, 0) and (60, 360, 25); surfacing gets 25 as both
// heights, with X taken from the slope rectangle.
void CCylAreaForm::SetFullArea() {
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    if (m_window.kind == CYL_AREA_SURFACING) {
        // Once round the part at the model's radius, over the form grown by its slope.
        c1 = CVector(m_source.slopeRect.x0, 0.0, m_radius);
        c2 = CVector(m_source.slopeRect.x1, 360.0, m_radius);
    } else {
        // Once round the part over the form, from the radius down to the axis.
        c1 = CVector(m_source.formRect.x0, 0.0, 0.0);
        c2 = CVector(m_source.formRect.x1, 360.0, m_radius);
    }
}

// Roughing and finishing may not leave the form along X, whereas surfacing has a fixed wide range.
// Angles may run from -720 to 720, so an area can start before 0 or pass 360. Without a current
// machine the height limit is 0.
void CCylAreaForm::SetLimits() {
    if (m_window.kind == CYL_AREA_SURFACING) {
        m_limits.minX = -kSurfMaxX;
        m_limits.maxX = kSurfMaxX;
    } else {
        m_limits.minX = m_source.formRect.x0;
        m_limits.maxX = m_source.formRect.x1;
    }
    m_limits.minAngle = -kMaxAngle;
    m_limits.maxAngle = kMaxAngle;
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    m_limits.minHeight = 0.0;
    m_limits.maxHeight = machine ? machine->m_workZ : 0.0;
}

void CCylAreaForm::AddDrawObjects() {
    m_preview->RemoveAllDrawObjects();
    if (m_source.model)
        m_preview->AddDrawObject(m_source.model, kOutline, kSecond);
    if (m_formOutline.HasApproximation())
        m_preview->AddDrawObject(&m_formOutline, kOutline, kSecond);
}

int CCylAreaForm::Init() {
    IControlHost* host = m_owner.GetHost();
    if (host)
        for (const auto& b : kButtonCells)
            if (host->HasControl(b.id))
                host->SetPictureCell(b.id, IDB_AREA_TOOLS, b.cell, kToolCellWidth, kToolMask);
    // Area edit is reached through the area kind only.
    m_owner.ShowDlgItem(IDC_AREA_TOOL_EDIT, 0);
    m_preview = std::make_unique<CCylCutAreaViewScreen>(&m_owner);
    // On failure the preview is dropped, and the handlers that can run without it test for null.
    // The fields are not yet attached and the limits not yet set at this point.
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        m_preview.reset();
        return 0;
    }
    m_preview->SetViewDirection(2);
    m_preview->m_radius = m_radius;
    m_preview->m_partialRange = HasAngles();
    AddDrawObjects();
    // The fit follows the view direction and the draw objects, since both determine what has to be
    // framed.
    m_preview->FitView();
    m_preview->m_enableRotate = 0;  // no rotate tool: the views stay square to the axis
    // The tool mode is held twice, in the engine for the buttons and in the preview for the mouse;
    // both must be set together, as in OnToolButton and OnAreaKind.
    m_engine.SetToolMode(AREA_TOOL_PAN);
    SetMouseMode(AREA_TOOL_PAN);
    if (host) {
        host->SetPicture(IDC_AREA_PICTURE, IDB_CYL_AREA_HEADING);
        host->SetPicture(IDC_DEPTH_PICTURE, IDB_CYL_DEPTH_HEADING);
        if (HasAngles())
            host->SetPicture(IDC_CYL_ANGLE_PICTURE, IDB_CYL_ANGLE_HEADING);
    }
    for (int i = 0; i < kFieldCount; ++i) {
        const int angle = i == kStartAngle || i == kEndAngle;
        if (angle && !HasAngles())
            continue;
        m_edits[i].SubclassDlgItem(kFieldIds[i], &m_owner);
        // Angles are degrees whatever unit lengths are shown in.
        m_edits[i].SetDecimals(angle ? kAngleDecimals : m_owner.LengthDecimals());
    }
    for (int id : kLengthUnitIds)
        m_owner.SetDlgItemText(id, LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    // A page starts from the full area and overwrites the corners, while a dialog keeps the ones
    // its caller filled in.
    if (m_window.page) {
        SetFullArea();
        SetLimits();
    } else {
        SetLimits();
    }
    if (host) {
        const struct {
            int id;
            unsigned strip;
            int cell;
        } icons[] = {{IDC_CYL_START_HEIGHT_ICON, IDB_CYL_HEIGHT_ICONS, 0},
                     {IDC_CYL_END_HEIGHT_ICON, IDB_CYL_HEIGHT_ICONS, 1},
                     {IDC_CYL_X_LEFT_ICON, IDB_CYL_FIELD_ICONS, 0},
                     {IDC_CYL_X_RIGHT_ICON, IDB_CYL_FIELD_ICONS, 1},
                     {IDC_CYL_START_ANGLE_ICON, IDB_CYL_FIELD_ICONS, 2},
                     {IDC_CYL_END_ANGLE_ICON, IDB_CYL_FIELD_ICONS, 3}};
        for (const auto& icon : icons)
            if (host->HasControl(icon.id))
                host->SetPictureCell(icon.id, icon.strip, icon.cell, kIconCellWidth, kIconMask);
    }
    Refresh();
    return 1;
}

// Saving takes two passes. The first reads every field against fixed limits, the second compares
// each pair once both new values are in. Changing X from 10..60 to 80..100 shows why: a single
// pass would test the new left edge 80 against the old right edge 60 and refuse it.
void CCylAreaForm::Exchange(CDataExchange* pDX) {
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    const tagCYLAREALIMITS& l = m_limits;
    const int angles = HasAngles();
    const int saving = pDX->m_bSaveAndValidate;
    IControlHost* host = m_owner.GetHost();
    auto length = [&](int id, double& value, double low, double high) {
        m_owner.DDX_Length(pDX, id, value);
        m_owner.DDV_LengthRange(pDX, value, low, high);
    };
    // Degrees with 2 decimals; a read-only field is checked but not read back.
    auto angle = [&](int id, double& value, double low, double high) {
        // A read-only angle keeps its stored value at full precision instead of taking the rounded
        // text; the field is still made current so that a failed check refers to it.
        if (saving && host && host->IsReadOnly(id))
            pDX->PrepareEditCtrl(id);
        else
            m_owner.DDX_Real(pDX, id, value, kAngleDecimals);
        // The check uses the rounded value, so a stored 720.004 counts as 720.00 and passes the
        // limit of 720.
        double shown = CPropertyPageDlg::RoundToDecimals(value, kAngleDecimals);
        m_owner.DDV_RealRange(pDX, shown, low, high, kAngleDecimals);
    };

    // Each field against its own limits, then against the others.
    length(IDC_CYL_X_LEFT, c1.x, l.minX, l.maxX);
    length(IDC_CYL_X_RIGHT, c2.x, l.minX, l.maxX);
    if (angles) {
        angle(IDC_CYL_START_ANGLE, c1.y, l.minAngle, l.maxAngle);
        angle(IDC_CYL_END_ANGLE, c2.y, l.minAngle, l.maxAngle);
    }
    // Start height lives in corner 2 and end height in corner 1, because the start is the outer
    // one; the second pass keeps end at or below start.
    length(IDC_CYL_START_HEIGHT, c2.z, l.minHeight, l.maxHeight);
    length(IDC_CYL_END_HEIGHT, c1.z, l.minHeight, l.maxHeight);
    if (saving) {
        length(IDC_CYL_X_LEFT, c1.x, l.minX, c2.x);
        length(IDC_CYL_X_RIGHT, c2.x, c1.x, l.maxX);
        if (angles) {
            angle(IDC_CYL_START_ANGLE, c1.y, l.minAngle, c2.y);
            angle(IDC_CYL_END_ANGLE, c2.y, c1.y, l.maxAngle);
        }
        length(IDC_CYL_START_HEIGHT, c2.z, c1.z, l.maxHeight);
        length(IDC_CYL_END_HEIGHT, c1.z, l.minHeight, c2.z);
        return;
    }

    const int editable = Editable();
    const int first = angles ? int(IDC_CYL_ALL) : int(IDC_SURF_AREA_FORM);
    const int second = angles ? int(IDC_CYL_PARTIAL) : int(IDC_SURF_AREA_SPECIFIED);
    m_owner.CheckRadioButton(first, second, editable ? second : first);
    if (host)
        for (int i = 0; i < kFieldCount; ++i) {
            const int height = i == kStartHeight || i == kEndHeight;
            if (!angles && (i == kStartAngle || i == kEndAngle))
                continue;
            // Surfacing's heights stay editable with either kind.
            host->SetReadOnly(kFieldIds[i], !editable && (angles || !height));
        }
    m_engine.ShowButtons(m_owner, editable);
    m_owner.CheckDlgButton(IDC_AREA_VIEW_PLAN, m_frontView);
    m_owner.CheckDlgButton(IDC_AREA_VIEW_FRONT, !m_frontView);
}

void CCylAreaForm::ReformatEdits() {
    ReformatAreaEdits(m_edits, static_cast<int>(std::size(m_edits)));
}

void CCylAreaForm::Refresh() {
    // Layout uses the preview without a test, so an empty function is passed when there is none.
    RefreshAreaForm(m_owner, m_edits, static_cast<int>(std::size(m_edits)),
                    m_preview ? std::function<void()>([this] { Layout(); }) : std::function<void()>());
}

int CCylAreaForm::Validate() {
    return ValidateAreaFields(m_owner, m_edits, static_cast<int>(std::size(m_edits)));
}

void CCylAreaForm::SetMouseMode(int mode) {
    // The preview gets 0 for the edit tool; pan and zoom keep their own numbers.
    if (m_preview)
        m_preview->m_mouseMode = mode == AREA_TOOL_EDIT ? 0 : mode;
}

void CCylAreaForm::OnToolButton(int mode) {
    m_engine.SetToolMode(mode);
    SetMouseMode(mode);
    Refresh();
}

void CCylAreaForm::OnFit() {
    if (m_preview)
        m_preview->FitView();
    Refresh();
}

void CCylAreaForm::OnView(int front) {
    // Moving between fields of the same view, such as start and end angle, stops here and causes
    // no needless refresh.
    if (m_frontView == front)
        return;
    m_frontView = front;
    if (m_preview)
        m_preview->SetViewDirection(front ? 2 : 3);
    Refresh();
}

// Kind 0 replaces the corners by the full area, so values typed for a partial area are lost. Kind
// 1 leaves the corners as they are, which makes the current area the starting point for editing.
void CCylAreaForm::OnAreaKind(int kind) {
    int& areaKind = *m_values.areaKind;
    if (kind == 0) {
        areaKind = 0;
        // No edge can be dragged in a full area, so the edit tool gives way to pan.
        if (m_engine.GetToolMode() == AREA_TOOL_EDIT) {
            m_engine.SetToolMode(AREA_TOOL_PAN);
            SetMouseMode(AREA_TOOL_PAN);
        }
        if (m_window.relimitOnAll)
            SetLimits();
        SetFullArea();
    } else {
        areaKind = 1;
        // A page stays in pan; a dialog edits the area with the mouse.
        const int mode = m_window.page ? AREA_TOOL_PAN : AREA_TOOL_EDIT;
        m_engine.SetToolMode(mode);
        SetMouseMode(mode);
    }
    Refresh();
}

// Sets the end height to the model's radius and raises the start height when it would fall below.
// With a radius of 25, start 20 and end 5 become 25 and 25, while a start of 30 stays.
void CCylAreaForm::OnRadius() {
    m_owner.UpdateData(1);  // a failing field shows its message; the radius goes on
    CVector& c1 = *m_values.corner1;
    CVector& c2 = *m_values.corner2;
    c1.z = m_radius;
    if (IsGreaterTol(m_radius, c2.z))
        c2.z = m_radius;
    m_owner.UpdateData(0);
    ReformatEdits();
    InvalidatePreview(m_owner, PREVIEW_INSET);
}

void CCylAreaForm::OnKillFocus() {
    if (AreaFieldLeft(m_owner, m_cancelling))
        Refresh();
}

// Needs an existing preview; callers test for it or run from its mouse handling. The corners are
// handed over anew at each call, so the drawing follows any change made since.
void CCylAreaForm::Layout() {
    m_preview->m_pointA = *m_values.corner1;
    m_preview->m_pointB = *m_values.corner2;
    m_preview->m_angleMode = m_frontView ? 0 : 1;
    // Clearing the bands before the early return keeps an old band from being hit after a change
    // of view or area kind.
    m_leftEdgeBand = tagHITRECT{};
    m_rightEdgeBand = tagHITRECT{};
    if (!m_window.dragXEdges || !m_frontView || !Editable())
        return;
    const RECT& r = m_preview->GetScreenRect();
    // The bands span the model's full height: plus radius gives the upper screen edge and minus
    // radius the lower, as screen y grows downwards.
    const POINT top = m_preview->WorldToScreen(CVector(0.0, 0.0, m_radius));
    const POINT bottom = m_preview->WorldToScreen(CVector(0.0, 0.0, -m_radius));
    const POINT left = m_preview->WorldToScreen(CVector(m_values.corner1->x, 0.0, 0.0));
    const POINT right = m_preview->WorldToScreen(CVector(m_values.corner2->x, 0.0, 0.0));
    const int y0 = r.top + top.y - AREA_HIT_REACH;
    const int y1 = r.top + bottom.y + AREA_HIT_REACH;
    // Screen points count from the preview's corner, so its position is added. With r.left 100 and
    // left.x 40 the band is centred on 140 and reaches AREA_HIT_REACH to either side.
    m_leftEdgeBand = tagHITRECT{r.left + left.x - AREA_HIT_REACH, y0, r.left + left.x + AREA_HIT_REACH, y1};
    m_rightEdgeBand =
        tagHITRECT{r.left + right.x - AREA_HIT_REACH, y0, r.left + right.x + AREA_HIT_REACH, y1};
}

void CCylAreaForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_preview)
        m_mouse.Route(*m_preview, action, id, POINT{x, y}, flags);
}

void CCylAreaForm::Paint(int id) {
    // Paint requests for other controls are ignored, as is one that arrives without a bound
    // preview.
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    Layout();
    m_preview->PaintScreen();
}

void CCylAreaForm::Destroy() {
    m_mouse.Destroy();
}
