/*
 * Turns mouse events over a cutting-area preview into changes of two corner points, and keeps
 * fields, overlay and buttons in step. CPreviewMouse::Route receives the events and calls the
 * hooks that BindAreaEdit fills. A press is hit-tested and sets the drag kind, captured moves go
 * to CAreaPreview::Drag, and the release clears the kind. Hit testing relies on the rectangles of
 * the last Layout call, so Layout must run again after the corners or the view change.
 */
#include "dialogs/process/AreaPreview.h"

#include <cmath>

#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/IControlHost.h"
#include "ui/MathEdit.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "ui/UiDefs.h"
#include "geometry/Tolerance.h"

namespace {

// Pairs each tool button with its mode; ShowButtons checks the one whose mode is current.
const struct {
    int id;
    int mode;
} kToolButtons[] = {
    {IDC_AREA_TOOL_EDIT, AREA_TOOL_EDIT},
    {IDC_AREA_TOOL_ROTATE, AREA_TOOL_ROTATE},
    {IDC_AREA_TOOL_PAN, AREA_TOOL_PAN},
    {IDC_AREA_TOOL_ZOOM, AREA_TOOL_ZOOM},
};

// The edges count as inside, so a reach of 5 gives a square of 11 pixels: a point at (100, 50)
// covers 95 to 105 across and 45 to 55 down.
tagHITRECT Around(const POINT& p) {
    return tagHITRECT{p.x - AREA_HIT_REACH, p.y - AREA_HIT_REACH, p.x + AREA_HIT_REACH, p.y + AREA_HIT_REACH};
}

// One corner coordinate dragged: stops at the lower bound or at the other
// corner, whichever it crosses.
void ClampLow(double& v, double lowest, double other) {
    if (IsGreaterTol(lowest, v))
        v = lowest;
    else if (IsGreaterTol(v, other))
        v = other;
}

void ClampHigh(double& v, double other, double highest) {
    if (IsGreaterTol(other, v))
        v = other;
    else if (IsGreaterTol(v, highest))
        v = highest;
}

// Both ends shifted together: the near end stops on the limit and the far
// end follows, so the span keeps its size.
void ClampShift(double& lo, double& hi, double lowest, double highest) {
    if (IsGreaterTol(lowest, lo)) {
        // The far end is moved first because the step needs the old near end. With a lowest value
        // of 0, a span of -3 to 7 becomes 0 to 10. Just one end is corrected, so the span has to
        // fit between the limits.
        hi += lowest - lo;
        lo = lowest;
    } else if (IsGreaterTol(hi, highest)) {
        lo -= hi - highest;
        hi = highest;
    }
}

}  // namespace

void DragSpanEnd(int upper, double d, double lowest, double highest, double& lo, double& hi) {
    // A NaN would pass every comparison in the clamps and stay in the span, so such a step is
    // dropped before anything is added.
    if (!std::isfinite(d))
        return;
    if (upper) {
        hi += d;
        // The other end acts as a stop and is not pushed along: with a span of 10 to 20, dragging
        // the upper end by -15 gives 5, which is set back to 10 and leaves a span of zero length.
        ClampHigh(hi, lo, highest);
    } else {
        lo += d;
        ClampLow(lo, lowest, hi);
    }
}

int PtInHitRect(const tagHITRECT& r, const POINT& p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom ? 1 : 0;
}

// The mode is kept even without a screen, but a screen attached later learns of it only at the
// next call.
void CAreaPreview::SetToolMode(int mode) {
    m_toolMode = mode;
    if (m_screen)
        m_screen->m_mouseMode = mode == AREA_TOOL_EDIT ? 0 : mode;
}

int CAreaPreview::SetOrientation(int orientation) {
    // A window without a front view refuses that orientation, and choosing the current one again
    // reports no change.
    if (orientation == m_orientation || (orientation == AREA_VIEW_FRONT && !m_policy.frontView))
        return 0;
    m_orientation = orientation;
    if (m_screen)
        m_screen->SetViewDirection(orientation == AREA_VIEW_FRONT ? 2 : 1);
    // Rotation belongs to the front view, and ShowButtons disables its button in plan. Without
    // this switch the plan view would be left in a mode whose button is disabled.
    if (orientation == AREA_VIEW_PLAN && m_toolMode == AREA_TOOL_ROTATE)
        SetToolMode(AREA_TOOL_PAN);
    return 1;
}

void CAreaPreview::ShowButtons(CDialog& dialog, int editable) const {
    for (const auto& b : kToolButtons)
        dialog.CheckDlgButton(b.id, m_toolMode == b.mode);
    dialog.EnableDlgItem(IDC_AREA_TOOL_EDIT, editable);
    const int front = m_orientation == AREA_VIEW_FRONT;
    if (m_policy.frontView) {
        dialog.CheckDlgButton(IDC_AREA_VIEW_PLAN, !front);
        dialog.CheckDlgButton(IDC_AREA_VIEW_FRONT, front);
    }
    // Windows without the rotate tool have no such button to enable. The screen's own rotate flag
    // below follows the orientation regardless.
    if (m_policy.rotateTool)
        dialog.EnableDlgItem(IDC_AREA_TOOL_ROTATE, front);
    if (m_screen)
        m_screen->m_enableRotate = front;
}

// Works out the overlay and every hit rectangle from the two corners. Corner 1 is the lower left
// and holds the end height in z; corner 2 is the upper right and holds the start height.
void CAreaPreview::Layout(const CVector& corner1, const CVector& corner2, int editable) {
    m_editable = editable;
    if (!m_screen)
        return;
    m_screen->m_pointA = corner1;
    m_screen->m_pointB = corner2;
    const RECT& r = m_screen->GetScreenRect();
    POINT p1 = m_screen->WorldToScreen(corner1);
    POINT p2 = m_screen->WorldToScreen(corner2);
    // WorldToScreen results are shifted by the preview's position, so the rectangles can be
    // compared directly with mouse points of the dialog.
    p1.x += r.left;
    p1.y += r.top;
    p2.x += r.left;
    p2.y += r.top;
    const int front = m_orientation == AREA_VIEW_FRONT;
    m_screen->m_heightsMode = front;
    m_screen->m_cornerMarkers = !front && editable;
    // Pixel y grows downwards, so the upper corner gives the top edge. With p1 at (40, 220) and p2
    // at (140, 120) the rectangle runs from 40 to 140 across and from 120 to 220 down.
    m_areaRect = tagHITRECT{p1.x, p2.y, p2.x, p1.y};
    m_lowerLeftHandle = Around(p1);
    m_upperRightHandle = Around(p2);
    const int left = r.left + AREA_HIT_REACH;
    const int right = r.right - AREA_HIT_REACH;
    // The height bands span the preview's width less the reach on each side, so a height line can
    // be gripped anywhere along it, not just between the corners.
    m_startHeightBand = tagHITRECT{left, p2.y - AREA_HIT_REACH, right, p2.y + AREA_HIT_REACH};
    m_endHeightBand = tagHITRECT{left, p1.y - AREA_HIT_REACH, right, p1.y + AREA_HIT_REACH};
}

int CAreaPreview::HitTest(const POINT& p) const {
    if (m_orientation == AREA_VIEW_FRONT) {
        // Where the bands overlap the end height is taken: it can always go down.
        if (PtInHitRect(m_endHeightBand, p))
            return AREA_DRAG_END_HEIGHT;
        if (PtInHitRect(m_startHeightBand, p))
            return AREA_DRAG_START_HEIGHT;
        return AREA_DRAG_NONE;
    }
    // Only the plan targets depend on m_editable; the height bands above are found without it.
    if (!m_editable)
        return AREA_DRAG_NONE;
    // The handles reach into the area rectangle, so they are tested first. Otherwise a press on
    // the inner part of a handle would move the whole area.
    if (PtInHitRect(m_lowerLeftHandle, p))
        return AREA_DRAG_LOWER_LEFT;
    if (PtInHitRect(m_upperRightHandle, p))
        return AREA_DRAG_UPPER_RIGHT;
    if (PtInHitRect(m_areaRect, p))
        return AREA_DRAG_WHOLE;
    return AREA_DRAG_NONE;
}

// Applies one step to the part chosen by BeginDrag. The corners change in place, so each step
// builds on the clamped result of the one before.
void CAreaPreview::Drag(const tagTVECTOR<float>& d, const tagAREALIMITS& limits, CVector& corner1,
                        CVector& corner2, int startLocked) const {
    // A mapping without size gives no usable vector: nothing moves.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z))
        return;
    switch (m_dragKind) {
        case AREA_DRAG_LOWER_LEFT:
            corner1.x += d.x;
            corner1.y += d.y;
            // With a lowest x of 0, a corner at 5 dragged by -8 lands on -3 and is set back to 0.
            // Dragged to the right, it stops at corner 2.
            ClampLow(corner1.x, limits.minX, corner2.x);
            ClampLow(corner1.y, limits.minY, corner2.y);
            break;
        case AREA_DRAG_UPPER_RIGHT:
            corner2.x += d.x;
            corner2.y += d.y;
            ClampHigh(corner2.x, corner1.x, limits.maxX);
            ClampHigh(corner2.y, corner1.y, limits.maxY);
            break;
        case AREA_DRAG_WHOLE:
            corner1.x += d.x;
            corner2.x += d.x;
            corner1.y += d.y;
            corner2.y += d.y;
            ClampShift(corner1.x, corner2.x, limits.minX, limits.maxX);
            ClampShift(corner1.y, corner2.y, limits.minY, limits.maxY);
            break;
        // The end height is the lower one, so its range runs from the lowest height up to the
        // start height.
        case AREA_DRAG_END_HEIGHT:
            corner1.z += d.z;
            ClampLow(corner1.z, limits.minHeight, corner2.z);
            break;
        case AREA_DRAG_START_HEIGHT:
            if (startLocked)
                break;
            corner2.z += d.z;
            ClampHigh(corner2.z, corner1.z, limits.maxHeight);
            break;
        default:
            break;
    }
}

unsigned CAreaPreview::CursorAt(const POINT& p, int startLocked) const {
    switch (HitTest(p)) {
        case AREA_DRAG_LOWER_LEFT:
        case AREA_DRAG_UPPER_RIGHT:
            // Both handles lie on the same diagonal, so one cursor serves the two.
            return IDC_SIZENESW;
        case AREA_DRAG_WHOLE:
            return IDC_AREA_MOVE_CURSOR;
        case AREA_DRAG_END_HEIGHT:
            return IDC_SIZENS;
        case AREA_DRAG_START_HEIGHT:
            // A locked start height shows the plain arrow, matching Drag, which ignores the step.
            return startLocked ? 0u : IDC_SIZENS;
        default:
            return 0u;
    }
}

int CAreaPreview::PressAt(const POINT& p, int editable) {
    // Returning 1 lets Route capture the mouse for the preview's own pan, zoom or rotate; no area
    // drag is begun.
    if (m_toolMode != AREA_TOOL_EDIT)
        return 1;
    const int kind = editable ? HitTest(p) : AREA_DRAG_NONE;
    if (kind == AREA_DRAG_NONE)
        return 0;
    BeginDrag(kind);
    return 1;
}

// Returns 0 without touching cursor in the other modes. In area edit it returns 1 even where
// cursor becomes 0, so the arrow is set outside the targets.
int CAreaPreview::EditCursor(const POINT& p, unsigned& cursor, int startLocked) const {
    if (m_toolMode != AREA_TOOL_EDIT)
        return 0;
    cursor = CursorAt(p, startLocked);
    return 1;
}

int CPreviewMouse::HasCapture() const {
    const IControlHost* host = m_owner.GetHost();
    // Compares with the frame's id, so a capture held by another control does not count.
    return host && host->GetCapture() == IDC_PREVIEW_FRAME ? 1 : 0;
}

void CPreviewMouse::Destroy() {
    if (HasCapture())
        m_owner.GetHost()->ReleaseCapture();
}

// A press starts a capture, and moves and releases act only while it lasts. HasCapture looks for
// the preview frame, so id has to be IDC_PREVIEW_FRAME for the rest of the drag to be followed.
void CPreviewMouse::Route(CViewScreen& preview, MouseAction action, int id, const POINT& p, unsigned flags) {
    IControlHost* host = m_owner.GetHost();
    switch (action) {
        case MouseAction::LButtonDown:
        case MouseAction::RButtonDown: {
            // Typed values are taken into the members before a drag alters them. If a field is
            // refused, the press ends here without a capture.
            if (!m_owner.UpdateData(1))
                return;
            if (action == MouseAction::LButtonDown) {
                // The preview decides first, and m_press is asked only about a left press it
                // accepted. A 0 from either leaves the mouse free.
                if (!preview.LButtonDown(p, flags) || (m_press && !m_press(p)))
                    return;
            } else if (!preview.RButtonDown(p, flags)) {
                return;
            }
            m_last = p;
            if (host)
                host->SetCapture(id);
            if (m_pressed)
                m_pressed();
            return;
        }
        case MouseAction::MouseMove: {
            unsigned cursor = 0;
            // The cursor is handled before the capture test, so it also changes while the mouse
            // merely hovers.
            if (preview.SetModeCursor(p, flags) && m_cursor && m_cursor(p, cursor) && host)
                host->SetControlCursor(IDC_PREVIEW_FRAME, cursor);
            if (!HasCapture())
                return;
            // The hook needs the previous point, so m_last is updated only afterwards; each call
            // covers just the step since the last move.
            if (m_drag)
                m_drag(m_last, p);
            m_last = p;
            preview.MouseMove(p, flags);
            if (m_moved)
                m_moved();
            return;
        }
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp: {
            if (!HasCapture())
                return;
            // The capture is dropped before the preview and the hook run, so HasCapture no longer
            // counts this drag while they do.
            if (host)
                host->ReleaseCapture();
            const int changed =
                action == MouseAction::LButtonUp ? preview.LButtonUp(p, flags) : preview.RButtonUp(p, flags);
            if (m_released)
                m_released(changed);
            return;
        }
        default:
            return;
    }
}

int AreaFieldLeft(CDialog& owner, const std::function<int()>& cancelling) {
    // Asked before the fields are read, since reading them could raise a message about a value the
    // user is abandoning.
    if (cancelling && cancelling())
        return 0;  // the user is leaving: no range message
    return owner.UpdateData(1) ? 1 : 0;
}

// An edit whose control id is 0 is attached to nothing and is skipped, so the array may hold edits
// that a window does not use.
void ReformatAreaEdits(CMathEdit* edits, int count) {
    for (int i = 0; i < count; ++i)
        if (edits[i].GetDlgCtrlID())
            edits[i].ReformatNumber();
}

int ValidateAreaFields(CDialog& owner, CMathEdit* edits, int count) {
    const int ok = owner.UpdateData(1);
    if (!ok)
        owner.UpdateData(0);
    // Comes last because showing the members again rewrites the fields' text.
    ReformatAreaEdits(edits, count);
    return ok;
}

void MapAreaToolButtons(CDialog& owner, const tagAREAPOLICY& policy, const std::function<void(int mode)>& onTool,
                        const std::function<void()>& onFit) {
    const struct {
        int id;
        int mode;
    } tools[] = {{IDC_AREA_TOOL_EDIT, AREA_TOOL_EDIT},
                 {IDC_AREA_TOOL_ROTATE, AREA_TOOL_ROTATE},
                 {IDC_AREA_TOOL_PAN, AREA_TOOL_PAN},
                 {IDC_AREA_TOOL_ZOOM, AREA_TOOL_ZOOM}};
    for (const auto& t : tools) {
        if (t.mode == AREA_TOOL_ROTATE && !policy.rotateTool)
            continue;
        const int mode = t.mode;
        // The handler keeps its own copies of onTool and the mode, as it runs long after this
        // function and its table are gone.
        owner.MapCommand(t.id, BN_CLICKED, [onTool, mode] { onTool(mode); });
    }
    owner.MapCommand(IDC_AREA_FIT, BN_CLICKED, onFit);
}

// The order matters: the numbers are formatted after the fields are filled, and the layout
// precedes the redraw so that the preview paints the new corners.
void RefreshAreaForm(CDialog& owner, CMathEdit* edits, int count, const std::function<void()>& layout) {
    owner.UpdateData(0);
    ReformatAreaEdits(edits, count);
    if (layout)
        layout();
    InvalidatePreview(owner, PREVIEW_INSET);
}

// The hooks keep pointers to the engine, limits and corners, which must outlive them; in return,
// later changes to the limits take effect at the next step. The three functions are copied and
// called without a test, so none may be empty.
void BindAreaEdit(CPreviewMouse& mouse, CAreaPreview& engine, const tagAREALIMITS& limits, CVector& corner1,
                  CVector& corner2, const std::function<int()>& editable, const std::function<int()>& startLocked,
                  const std::function<void()>& refresh) {
    CAreaPreview* e = &engine;
    const tagAREALIMITS* l = &limits;
    CVector* c1 = &corner1;
    CVector* c2 = &corner2;
    mouse.m_press = [e, editable](const POINT& p) { return e->PressAt(p, editable()); };
    mouse.m_cursor = [e, startLocked](const POINT& p, unsigned& cursor) {
        return e->EditCursor(p, cursor, startLocked());
    };
    // In pan, zoom or rotate the capture belongs to the preview and the corners stay put. In area
    // edit the engine's screen must be set, as it converts the pixel step to world units.
    mouse.m_drag = [e, l, c1, c2, startLocked](const POINT& last, const POINT& p) {
        if (e->GetToolMode() == AREA_TOOL_EDIT)
            e->Drag(e->m_screen->ScreenToWorldDelta(last, p), *l, *c1, *c2, startLocked());
    };
    mouse.m_moved = refresh;
    // The drag kind is cleared on release, so a later right-button capture in area edit finds
    // nothing to move.
    mouse.m_released = [e, refresh](int) {
        e->EndDrag();
        refresh();
    };
}

void ExchangeAreaCorners(CPropertyPageDlg& owner, CDataExchange* pDX, const int* ids, int count,
                         const tagAREALIMITS& l, CVector& c1, CVector& c2) {
    // All tables share the field order x1, y1, x2, y2, start height, end height, so count may be
    // at most 6; with 4 the height entries go unused.
    double* values[6] = {&c1.x, &c1.y, &c2.x, &c2.y, &c2.z, &c1.z};
    const double lows[6] = {l.minX, l.minY, l.minX, l.minY, l.minHeight, l.minHeight};
    const double highs[6] = {l.maxX, l.maxY, l.maxX, l.maxY, l.maxHeight, l.maxHeight};
    for (int i = 0; i < count; ++i) {
        owner.DDX_Length(pDX, ids[i], *values[i]);
        owner.DDV_LengthRange(pDX, *values[i], lows[i], highs[i]);
    }
    // Filling the fields ends here; the order of the corners is checked only on saving.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Built after the first pass because the bounds use the corner values just read. With limits
    // of 0 to 100, x1 = 50 and x2 = 30 both pass the first check, but here x1 may be at most 30.
    const double orderLows[6] = {l.minX, l.minY, c1.x, c1.y, c1.z, l.minHeight};
    const double orderHighs[6] = {c2.x, c2.y, l.maxX, l.maxY, l.maxHeight, c2.z};
    for (int i = 0; i < count; ++i) {
        owner.DDX_Length(pDX, ids[i], *values[i]);
        owner.DDV_LengthRange(pDX, *values[i], orderLows[i], orderHighs[i]);
    }
}
