// The "X and Y Directions" page: places the model on the machine table and
// drives the real head (Move, a double-click on the tool position, the
// arrows, the corner picker), then fits the model under the head.

#include <cstdlib>
#include <new>

#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/CutPositionIds.h"
#include "dialogs/setup/HeadMove.h"
#include "dialogs/setup/ManualCutPositionSheet.h"
#include "dialogs/setup/MoveUnitTable.h"
#include "geometry/Tolerance.h"
#include "output/CursorKey.h"
#include "platform/Messages.h"
#include "view/preview/CutPositionViewScreen.h"

namespace {

constexpr unsigned IDS_OUTPUT_FAILED = 3004;  // "Output failed."
constexpr int kToolReach = 8;                 // pixels around the tool position that grab it
constexpr uint32_t kIconMask = 0xFF00FF;
constexpr int kStateIconWidth = 79;
constexpr uint32_t kStateMask = 0xC0C0C0;
constexpr uint32_t kTealMask = 0x008080;  // 0x00808000 as a COLORREF

// Arrows in the order they are tested: axis (0 X, 1 Y) and direction.
const struct {
    int id, axis, sign;
} kArrows[] = {{IDC_CUTPOS_ARROW_YPLUS, 1, 1},
               {IDC_CUTPOS_ARROW_YMINUS, 1, -1},
               {IDC_CUTPOS_ARROW_XPLUS, 0, 1},
               {IDC_CUTPOS_ARROW_XMINUS, 0, -1}};

// Returns a reference, so callers can both read and change the coordinate; an axis other than 0
// means Y.
double& Axis(CVector& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A value above the upper limit by more than the tolerance becomes the
// upper limit, one below the lower limit the lower limit.
double Clamp(double v, double lower, double upper) {
    // With limits of -200 and 200, 205 becomes 200 and -205 becomes -200. The tolerance applies to
    // the upper limit only.
    if (IsGreaterTol(v, upper))
        return upper;
    if (v < lower)
        return lower;
    return v;
}

CXYCutPositionPage::CornerPicker& Picker() {
    // One picker serves all pages. As a local static it is built on first use, so it can be set at
    // any point of start-up.
    static CXYCutPositionPage::CornerPicker picker;
    return picker;
}

// 1 when the client point lies on the control's rectangle.
int OnControl(const IControlHost& host, int id, int x, int y) {
    int l = 0, t = 0, r = 0, b = 0;
    // The right and bottom edges are excluded, so two controls that touch cannot both claim a
    // point. A control without a rectangle is never hit.
    return host.GetControlRect(id, &l, &t, &r, &b) && x >= l && x < r && y >= t && y < b ? 1 : 0;
}

CVector ZeroSmall(const CVector& v) {
    return CVector(IsZeroTol(v.x) ? 0.0 : v.x, IsZeroTol(v.y) ? 0.0 : v.y, IsZeroTol(v.z) ? 0.0 : v.z);
}

}  // namespace

CXYCutPositionPage::CornerPicker CXYCutPositionPage::SetCornerPicker(CornerPicker picker) {
    // The former picker is handed back so that the caller can restore it later.
    CornerPicker previous = Picker();
    Picker() = std::move(picker);
    return previous;
}

// Mouse tools: the button, the page's mouse mode and the preview's.
CXYCutPositionPage::CXYCutPositionPage()
    : CCutPositionPage(IDD_XY_CUT_POSITION, {{IDC_CUTPOS_TOOL_EDIT, 2, 0, 0},
                                             {IDC_CUTPOS_TOOL_PAN, 0, 2, 2},
                                             {IDC_CUTPOS_TOOL_ZOOM, 1, 3, 3}}) {
    // Mode 2 is the edit tool's mode in the table above: in it, mouse drags move the tool position
    // or the model instead of the view.
    m_mouseMode = 2;
    try {
        m_ownedUnits = std::make_unique<CMoveUnitTable>();
        m_ownedPreview = std::make_unique<CXYCutPositionViewScreen>(this);
    } catch (const std::bad_alloc&) {
        // The page then opens without a preview.
    }
    // These plain pointers borrow the objects owned above and stay null when an allocation failed,
    // which is why the methods below test them before use.
    m_moveUnitTable = m_ownedUnits.get();
    m_preview = m_ownedPreview.get();
    MapCommand(IDC_CUTPOS_MOVE, BN_CLICKED, [this] { OnMove(); });
    MapCommand(IDC_CUTPOS_FIT, BN_CLICKED, [this] { OnFit(); });
    MapCommand(IDC_CUTPOS_PICK_POSITION, BN_CLICKED, [this] { OnPickPosition(); });
    MapCommand(IDC_CUTPOS_MOVE_UNIT, CBN_SELCHANGE, [this] { OnMoveUnit(); });
    for (int id : {IDC_CUTPOS_RAISE_TOOL, IDC_CUTPOS_SPINDLE})
        MapCommand(id, BN_CLICKED, [this] { OnFlag(); });
    // The four fields share one handler because UpdateData reads the whole page, not the single
    // field that lost the focus.
    for (int id : {IDC_CUTPOS_MODEL_X, IDC_CUTPOS_MODEL_Y, IDC_CUTPOS_TOOL_X, IDC_CUTPOS_TOOL_Y})
        MapCommand(id, EN_KILLFOCUS, [this] { OnEditKillFocus(); });
}

CXYCutPositionPage::~CXYCutPositionPage() = default;

CXYCutPositionViewScreen* CXYCutPositionPage::Preview() const {
    return m_preview;
}

int CXYCutPositionPage::ValidResolution() const {
    return IsUsableResolution(m_resolution);
}

void CXYCutPositionPage::ReformatEdits() {
    for (CMathEdit* edit : {&m_toolXEdit, &m_toolYEdit, &m_modelXEdit, &m_modelYEdit}) {
        // An edit has no control id until OnInitDialog has subclassed it, so an earlier call skips
        // it.
        if (edit->GetDlgCtrlID())
            edit->ReformatNumber();
    }
}

// State 1 means the head was driven to m_toolPosition and that position has not changed since; it
// is what lets the arrows work. This method changes the picture only. The movement-unit controls
// follow at the next UpdateData(0).
void CXYCutPositionPage::SetMovedState(int state) {
    if (state == m_moved)
        return;
    m_moved = state;
    if (IControlHost* host = GetHost())
        host->SetPictureCell(IDC_CUTPOS_MOVED_STATE, IDB_CUTPOS_MOVED_STATE, state == 1 ? 1 : 0,
                             kStateIconWidth, kStateMask);
}

void CXYCutPositionPage::UpdatePreviewShapes() {
    CCutPositionPage::UpdatePreviewShapes();
    // The preview keeps its own tool position, so a change on the page is not drawn until this
    // copy is made.
    if (m_preview)
        m_preview->m_toolPosition = m_toolPosition;
}

int CXYCutPositionPage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    SetToolPictures();
    SetLegendPictures({{IDC_CUTPOS_LEGEND_MODEL, 0},
                       {IDC_CUTPOS_LEGEND_MARGIN, 1},
                       {IDC_CUTPOS_LEGEND_SLOPE, 2},
                       {IDC_CUTPOS_MARK_TOOL_POSITION, 4},
                       {IDC_CUTPOS_LEGEND_TOOL_POSITION, 4},
                       {IDC_CUTPOS_LEGEND_MACHINE_ORIGIN, 7},
                       {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, 5},
                       {IDC_CUTPOS_LEGEND_CUT_AREA, 3}});
    if (IControlHost* host = GetHost()) {
        host->SetPictureCell(IDC_CUTPOS_FIT, IDB_CUTPOS_FIT, 0, 25, kIconMask);
        host->SetPictureCell(IDC_CUTPOS_PICK_POSITION, IDB_CUTPOS_PICKER, 0, 24, kIconMask);
        host->SetPictureCell(IDC_CUTPOS_HEAD_PICTURE, IDB_CUTPOS_HEAD, 0, 28, kTealMask);
        host->SetPictureCell(IDC_CUTPOS_MOVE_UNIT_POINTER, IDB_CUTPOS_POINTER, 0, 7, kIconMask);
        host->SetPictureCell(IDC_CUTPOS_PICK_POINTER, IDB_CUTPOS_POINTER, 0, 7, kIconMask);
        host->SetPictureCell(IDC_CUTPOS_PICK_PICTURE, IDB_CUTPOS_PICK_POINTS, 0, 47, kTealMask);
    }
    const struct {
        CMathEdit* edit;
        int id;
    } edits[] = {{&m_toolXEdit, IDC_CUTPOS_TOOL_X},
                 {&m_toolYEdit, IDC_CUTPOS_TOOL_Y},
                 {&m_modelXEdit, IDC_CUTPOS_MODEL_X},
                 {&m_modelYEdit, IDC_CUTPOS_MODEL_Y}};
    // The edits must be attached and given their decimals before the first values are written to
    // them at the end of this method.
    for (const auto& e : edits) {
        e.edit->SubclassDlgItem(e.id, this);
        e.edit->SetDecimals(LengthDecimals());
    }
    SetUnitTexts({IDC_CUTPOS_UNIT_TOOL_X, IDC_CUTPOS_UNIT_TOOL_Y, IDC_CUTPOS_UNIT_MODEL_X,
                  IDC_CUTPOS_UNIT_MODEL_Y, IDC_CUTPOS_MOVE_UNIT_UNIT});

    if (!InitPreview(1))
        return 0;

    // The list below is built from the table, so a series the table does not accept ends the
    // set-up here.
    if (!m_moveUnitTable || !m_moveUnitTable->SetSeries(m_machineSeries))
        return 0;
    if (IControlHost* host = GetHost()) {
        host->ResetContent(IDC_CUTPOS_MOVE_UNIT);
        int selected = 0;
        // Entries are added in table order, because OnMoveUnit uses the selected index directly as
        // the table index. Only the text is converted: 0.1 mm reads 0.0039 in inches, while the
        // table stays in millimetres.
        for (int i = 0; i < m_moveUnitTable->GetCount(); ++i) {
            const double mm = m_moveUnitTable->GetAt(i);
            host->AddString(IDC_CUTPOS_MOVE_UNIT,
                            FormatTrimmed(IsInch() ? mm * INCH_PER_MM : mm, IsInch() ? 4 : 3));
            if (selected == 0 && IsEqualTol(mm, m_movementUnit))
                selected = i;
        }
        host->SetCurSel(IDC_CUTPOS_MOVE_UNIT, selected);
    }
    // The limits lie symmetrically about zero: a work area 200 wide allows X from -200 to 200.
    // Field checks, arrow steps and drags all use them.
    m_lowerLimits = CVector(-m_workArea.x, -m_workArea.y, -m_workArea.z);
    m_upperLimits = m_workArea;
    // -1 equals neither real state, so the call below gets past the equality test in SetMovedState
    // and draws the first picture.
    m_moved = -1;
    SetMovedState(0);
    // A machine whose steps cannot be computed is never driven.
    if (!ValidResolution())
        EnableDlgItem(IDC_CUTPOS_MOVE, 0);
    Refresh();
    return 1;
}

void CXYCutPositionPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CUTPOS_RAISE_TOOL, m_raiseTool);
    DDX_Check(pDX, IDC_CUTPOS_SPINDLE, m_spindleRotation);
    if (!pDX->m_bSaveAndValidate) {
        DDX_Length(pDX, IDC_CUTPOS_TOOL_X, m_toolPosition.x);
        DDX_Length(pDX, IDC_CUTPOS_TOOL_Y, m_toolPosition.y);
        DDX_Length(pDX, IDC_CUTPOS_MODEL_X, m_modelPosition.x);
        DDX_Length(pDX, IDC_CUTPOS_MODEL_Y, m_modelPosition.y);
        // The movement unit matters only to the arrows, which work in state 1 alone, so its
        // controls are enabled with them.
        for (int id : {IDC_CUTPOS_MOVE_UNIT, IDC_CUTPOS_MOVE_UNIT_LABEL, IDC_CUTPOS_MOVE_UNIT_UNIT})
            EnableDlgItem(id, m_moved == 1 ? 1 : 0);
        return;
    }
    // Each coordinate is checked and snapped to the machine's grid; a
    // failing one stops the exchange with the earlier ones stored.
    const struct {
        int id, axis, tool;
    } fields[] = {{IDC_CUTPOS_MODEL_X, 0, 0},
                  {IDC_CUTPOS_MODEL_Y, 1, 0},
                  {IDC_CUTPOS_TOOL_X, 0, 1},
                  {IDC_CUTPOS_TOOL_Y, 1, 1}};
    for (const auto& f : fields) {
        CVector& target = f.tool ? m_toolPosition : m_modelPosition;
        // Starts from the stored coordinate; it is written back only after the value has been
        // read, checked and snapped.
        double value = Axis(target, f.axis);
        DDX_Length(pDX, f.id, value);
        DDV_LengthRange(pDX, value, Axis(m_lowerLimits, f.axis), Axis(m_upperLimits, f.axis));
        value = SnapToResolution(value, m_resolution);
        // A model coordinate is stored without touching the moved state, since placing the model
        // does not move the head. A tool coordinate counts as changed only beyond the tolerance,
        // so reading an unchanged field again leaves the arrows working.
        if (!f.tool) {
            Axis(target, f.axis) = value;
        } else if (!IsEqualTol(value, Axis(target, f.axis))) {
            Axis(target, f.axis) = value;
            SetMovedState(0);
        }
    }
}

// Sends one move and returns 1 when it succeeded. It does not set the moved state; each caller
// decides what success or failure means for it.
int CXYCutPositionPage::MoveTool(const CVector& target, int lift, int spindle) {
    CCursorKey key;
    // Without a usable machine nothing is sent: a move to a wrongly scaled
    // target or in a language the machine does not speak could be reported
    // as done.
    int moved = ValidResolution() && GetHeadMoveSettings(key.settings, m_workCoordinate) ? 1 : 0;
    if (moved) {
        key.raiseTool = lift;
        key.spindleOn = spindle;
        // The result replaces the earlier check, so the single message below covers both unusable
        // settings and a move that failed.
        moved = RunHeadMove(key, target);
    }
    if (!moved)
        ShowMessage(IDS_OUTPUT_FAILED, MB_OK);
    return moved;
}

void CXYCutPositionPage::OnMove() {
    // A field that fails keeps its message, and the head stays where it is.
    if (!UpdateData(1))
        return;
    if (MoveTool(m_toolPosition, m_raiseTool, m_spindleRotation))
        SetMovedState(1);
    // Shows the snapped coordinates and, after a successful move, enables the movement-unit
    // controls.
    UpdateData(0);
    ReformatEdits();
}

void CXYCutPositionPage::OnFit() {
    // Puts the model's origin under the tool position in X and Y. Z is left alone, and so is the
    // moved state, because the head stays where it is.
    m_modelPosition.x = m_toolPosition.x;
    m_modelPosition.y = m_toolPosition.y;
    Refresh();
}

void CXYCutPositionPage::OnPickPosition() {
    RECT anchor{0, 0, 0, 0};
    if (IControlHost* host = GetHost()) {
        int l = 0, t = 0, r = 0, b = 0, sx = 0, sy = 0;
        host->GetControlRect(IDC_CUTPOS_PICK_POSITION, &l, &t, &r, &b);
        host->GetWindowOrigin(&sx, &sy);
        // The control's rectangle is relative to the window, so the window's origin is added to
        // get screen coordinates: a left edge of 300 in a window at 100 gives 400. Without a host
        // the anchor stays all zero.
        anchor = RECT{l + sx, t + sy, r + sx, b + sy};
    }
    int cell = -1;
    // Without a picker, on cancel or with a cell outside 0 to 4, the tool position stays as it is.
    if (Picker() && Picker()(anchor, cell) == IDOK && cell >= 0 && cell <= 4) {
        const CVector& p = m_modelPosition;
        const TBox<double>& b = m_modelBox;
        // Cells 0 and 1 are the corners at maximum Y, 2 and 3 those at minimum Y, left before
        // right, and 4 is the centre. For a box from (0, 0) to (100, 50) with the model at (10,
        // 20), cell 1 gives (110, 70) and cell 4 gives (60, 45).
        const double xs[5] = {b.min.x, b.max.x, b.min.x, b.max.x, (b.max.x + b.min.x) * 0.5};
        const double ys[5] = {b.max.y, b.max.y, b.min.y, b.min.y, (b.max.y + b.min.y) * 0.5};
        const double x = p.x + xs[cell];
        const double y = p.y + ys[cell];
        // Picking the point where the tool position already is keeps the moved state, and with it
        // the arrows.
        if (!IsEqualTol(x, m_toolPosition.x) || !IsEqualTol(y, m_toolPosition.y)) {
            m_toolPosition = CVector(x, y, 0.0);
            SetMovedState(0);
        }
    }
    Refresh();
}

void CXYCutPositionPage::OnMoveUnit() {
    if (!m_moveUnitTable)
        return;
    const IControlHost* host = GetHost();
    const int index = host ? host->GetCurSel(IDC_CUTPOS_MOVE_UNIT) : -1;
    // Sets the step for later arrow clicks and drives nothing itself. Without a selection the
    // index is -1 and the former unit remains.
    if (index >= 0 && index < m_moveUnitTable->GetCount())
        m_movementUnit = m_moveUnitTable->GetAt(index);
}

void CXYCutPositionPage::OnFlag() {
    // A check box click reads the whole page, so pending coordinates are checked and snapped too.
    // The fields are then rewritten from the stored values, whether or not the reading succeeded.
    UpdateData(1);
    UpdateData(0);
    ReformatEdits();
}

void CXYCutPositionPage::OnEditKillFocus() {
    CManualCutPositionSheet* sheet = Sheet();
    if ((sheet && (sheet->m_cancel == 1 || sheet->IsEnded())) || m_cancel == 1)
        return;  // the user is leaving (or has left): no message, nothing read back
    // Redraws only when all fields were accepted; otherwise the text stays as typed for the user
    // to correct.
    if (UpdateData(1))
        Refresh();
}

int CXYCutPositionPage::ArrowClick(int x, int y) {
    const IControlHost* host = GetHost();
    // An arrow steps from where the head stands, which is known only in state 1.
    if (m_moved != 1 || !host)
        return 0;
    int hit = 0;
    for (const auto& arrow : kArrows) {
        if (!OnControl(*host, arrow.id, x, y))
            continue;
        // Set before the move is tried, so a click on an arrow counts as handled even when the
        // move fails, and OnMouse does not go on to start a drag.
        hit = 1;
        // v refers into m_toolPosition, so the step is stored before the head is driven to it. At
        // X 195 with a unit of 10 and a limit of 200, the target becomes 200. Arrow moves pass 0
        // for lift and spindle, whatever the check boxes say.
        double& v = Axis(m_toolPosition, arrow.axis);
        v = Clamp(v + arrow.sign * m_movementUnit, Axis(m_lowerLimits, arrow.axis),
                  Axis(m_upperLimits, arrow.axis));
        // A head that did not follow is no longer known to stand at the
        // tool position.
        if (!MoveTool(m_toolPosition, 0, 0))
            SetMovedState(0);
        if (arrow.id == IDC_CUTPOS_ARROW_XMINUS)
            break;
    }
    if (hit)
        Refresh();
    return hit;
}

int CXYCutPositionPage::NearTool(int x, int y) const {
    if (!m_preview)
        return 0;
    // WorldToScreen counts from the preview's corner while the mouse point counts from the
    // window's, so the preview's left and top are added before comparing.
    const POINT t = m_preview->WorldToScreen(ZeroSmall(m_toolPosition));
    const RECT& r = m_preview->GetScreenRect();
    // The grab area is a square: a tool position drawn at (120, 80) is hit from 112 to 128 across
    // and from 72 to 88 down.
    return std::abs(t.x + r.left - x) <= kToolReach && std::abs(t.y + r.top - y) <= kToolReach ? 1 : 0;
}

int CXYCutPositionPage::InModel(int x, int y) const {
    if (!m_preview)
        return 0;
    // The box is relative to the model's origin, so the model position is added to both corners
    // before they are projected.
    const POINT a = m_preview->WorldToScreen(ZeroSmall(m_modelBox.min + m_modelPosition));
    const POINT b = m_preview->WorldToScreen(ZeroSmall(m_modelBox.max + m_modelPosition));
    const RECT& r = m_preview->GetScreenRect();
    // World and screen axes may run in opposite directions, so the projected corners are sorted
    // before the point is compared with them.
    const int x0 = std::min(a.x, b.x) + r.left, x1 = std::max(a.x, b.x) + r.left;
    const int y0 = std::min(a.y, b.y) + r.top, y1 = std::max(a.y, b.y) + r.top;
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 ? 1 : 0;
}

void CXYCutPositionPage::DoubleClick(int x, int y) {
    // UpdateData comes first, so a typed tool position is stored before NearTool measures the
    // distance to it.
    if (!UpdateData(1) || m_mouseMode != 2 || !NearTool(x, y))
        return;
    if (MoveTool(m_toolPosition, m_raiseTool, m_spindleRotation))
        SetMovedState(1);
    UpdateData(0);
    ReformatEdits();
}

unsigned CXYCutPositionPage::CursorAt(int x, int y) {
    POINT p{x, y};
    // Outside the preview only the arrows have a cursor of their own, and only while they work.
    // They are hidden controls, so they are found by their rectangles.
    if (!m_preview || !m_preview->IsPtInScreen(p)) {
        if (m_moved == 1) {
            if (const IControlHost* host = GetHost()) {
                for (const auto& arrow : kArrows) {
                    if (OnControl(*host, arrow.id, x, y))
                        return IDC_CURSOR_MOVE_HEAD;
                }
            }
        }
        return 0;
    }
    if (m_mouseMode != 2)
        return m_preview->GetModeCursor(0);
    // The tool is tested before the model because it may lie over it. LButtonDown tests in the
    // same order, so the cursor shows what a drag would move.
    if (NearTool(x, y))
        return IDC_CURSOR_MOVE_HEAD;
    return InModel(x, y) ? IDC_CURSOR_MOVE_MODEL : 0u;
}

void CXYCutPositionPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    (void)id;
    IControlHost* host = GetHost();
    if (!m_preview || !host)
        return;
    const POINT p{x, y};
    // Capture on the preview frame marks a drag in progress; LButtonDown sets it once the drag has
    // something to act on.
    const int captured = host->GetCapture() == IDC_PREVIEW_FRAME;
    switch (action) {
        case MouseAction::LButtonDblClk:
            DoubleClick(x, y);
            break;
        case MouseAction::LButtonDown:
            // Arrows come first: they lie outside the preview, and their click is complete once
            // the head has been driven.
            if (ArrowClick(x, y))
                return;
            // Pending edits are stored before a drag starts, since the drag goes on from the
            // stored positions. A field that fails prevents the drag.
            if (!UpdateData(1) || !m_preview->LButtonDown(p, flags))
                return;
            // In edit mode a press on neither the tool nor the model returns before the capture,
            // so the moves that follow drag nothing.
            if (m_mouseMode == 2) {
                if (NearTool(x, y))
                    m_dragTarget = 1;
                else if (InModel(x, y))
                    m_dragTarget = 0;
                else
                    return;
            }
            m_lastMouse = p;
            host->SetCapture(IDC_PREVIEW_FRAME);
            break;
        case MouseAction::MouseMove:
            // Set before the capture test so that the cursor also follows the mouse when no button
            // is held.
            host->SetControlCursor(IDC_PREVIEW_FRAME, CursorAt(x, y));
            if (!captured)
                return;
            if (m_mouseMode == 2) {
                const tagTVECTOR<float> d = m_preview->ScreenToWorldDelta(m_lastMouse, p);
                CVector& target = m_dragTarget == 1 ? m_toolPosition : m_modelPosition;
                // Each axis is limited on its own, so a drag that has reached the X limit can
                // still slide along Y.
                target.x = Clamp(target.x + d.x, m_lowerLimits.x, m_upperLimits.x);
                target.y = Clamp(target.y + d.y, m_lowerLimits.y, m_upperLimits.y);
                // Dragging the tool position parts it from the real head, which has not moved, so
                // the arrows stop working until the next successful move. Dragging the model has
                // no such effect.
                if (m_dragTarget == 1)
                    SetMovedState(0);
            }
            // Each event adds only the distance since the last one. With the start point kept
            // instead, steps of 3 and then 2 pixels would add 3 and then 5.
            m_lastMouse = p;
            m_preview->MouseMove(p, flags);
            Refresh();
            break;
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp:
            PreviewButtonUp(action, p, flags);
            break;
        case MouseAction::RButtonDown:
            PreviewButtonDown(action, p, flags);
            break;
    }
}

void RegisterXYCutPositionTemplate() {
    // Registers the template once, however often this is called.
    static bool done = false;
    if (done)
        return;
    done = true;
    CDialogTemplate t;
    t.id = IDD_XY_CUT_POSITION;
    t.caption = "X and Y Directions";
    // The page is a child that sits inside the sheet, not a window of its own.
    t.style = DS_CHILD;
    t.cx = 330;
    t.cy = 240;
    // The moved-state picture covers 210 to 263 across and 104 to 157 down, and the four arrow
    // rectangles lie along its edges: X+ starts at 246, is 17 wide and ends at 263. ArrowClick and
    // CursorAt test these rectangles, so they must move together with the picture.
    t.controls = {
        {IDC_PREVIEW_FRAME, ControlKind::Frame, 0, "", 7, 7, 190, 156, 0},
        {IDC_CUTPOS_TOOL_EDIT, ControlKind::CheckBox, 0, "", 7, 166, 20, 18, CS_PUSHLIKE},
        {IDC_CUTPOS_TOOL_PAN, ControlKind::CheckBox, 0, "", 29, 166, 20, 18, CS_PUSHLIKE},
        {IDC_CUTPOS_TOOL_ZOOM, ControlKind::CheckBox, 0, "", 51, 166, 20, 18, CS_PUSHLIKE},
        {IDC_CUTPOS_TOOL_RESET, ControlKind::Button, 0, "", 73, 166, 20, 18, 0},
        {IDC_STATIC, ControlKind::Static, 0, "View Cutting &Area:", 7, 190, 70, 8, 0},
        {IDC_CUTPOS_PROCESS, ControlKind::ComboBox, 0, "", 80, 188, 117, 60, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Tool Position", 203, 7, 120, 91, 0},
        {IDC_CUTPOS_MARK_TOOL_POSITION, ControlKind::Picture, 0, "", 308, 17, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, "X:", 210, 21, 10, 8, 0},
        {IDC_CUTPOS_TOOL_X, ControlKind::Edit, 0, "", 222, 19, 60, 12, 0},
        {IDC_CUTPOS_UNIT_TOOL_X, ControlKind::Static, 0, "mm", 286, 21, 20, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Y:", 210, 36, 10, 8, 0},
        {IDC_CUTPOS_TOOL_Y, ControlKind::Edit, 0, "", 222, 34, 60, 12, 0},
        {IDC_CUTPOS_UNIT_TOOL_Y, ControlKind::Static, 0, "mm", 286, 36, 30, 8, 0},
        {IDC_CUTPOS_RAISE_TOOL, ControlKind::CheckBox, 0, "&Raise Tool", 210, 50, 60, 10, 0},
        {IDC_CUTPOS_SPINDLE, ControlKind::CheckBox, 0, "&Spindle Rotation", 210, 62, 80, 10, 0},
        {IDC_CUTPOS_HEAD_PICTURE, ControlKind::Picture, 0, "", 296, 46, 20, 16, 0},
        {IDC_CUTPOS_MOVE, ControlKind::Button, 0, "&Move", 210, 78, 40, 14, 0},
        {IDC_CUTPOS_PICK_POSITION, ControlKind::Button, 0, "", 254, 77, 22, 18, 0},
        {IDC_CUTPOS_PICK_POINTER, ControlKind::Picture, 0, "", 278, 82, 5, 8, 0},
        {IDC_CUTPOS_PICK_PICTURE, ControlKind::Picture, 0, "", 285, 77, 33, 18, 0},
        {IDC_CUTPOS_MOVED_STATE, ControlKind::Picture, 0, "", 210, 104, 53, 53, 0},
        // The arrows' hit rectangles over the picture; never shown.
        {IDC_CUTPOS_ARROW_YPLUS, ControlKind::Button, 0, "Y+", 228, 104, 17, 17, CS_HIDDEN},
        {IDC_CUTPOS_ARROW_YMINUS, ControlKind::Button, 0, "Y-", 228, 140, 17, 17, CS_HIDDEN},
        {IDC_CUTPOS_ARROW_XPLUS, ControlKind::Button, 0, "X+", 246, 122, 17, 17, CS_HIDDEN},
        {IDC_CUTPOS_ARROW_XMINUS, ControlKind::Button, 0, "X-", 210, 122, 17, 17, CS_HIDDEN},
        {IDC_CUTPOS_MOVE_UNIT_POINTER, ControlKind::Picture, 0, "", 266, 104, 5, 8, 0},
        {IDC_CUTPOS_MOVE_UNIT_LABEL, ControlKind::Static, 0, "&Movement Unit", 272, 104, 51, 8, 0},
        {IDC_CUTPOS_MOVE_UNIT, ControlKind::ComboBox, 0, "", 268, 114, 35, 60, 0},
        {IDC_CUTPOS_MOVE_UNIT_UNIT, ControlKind::Static, 0, "mm", 305, 116, 20, 8, 0},
        {IDC_STATIC, ControlKind::GroupBox, 0, "Model Position", 203, 160, 120, 52, 0},
        {IDC_STATIC, ControlKind::Static, 0, "X:", 210, 174, 10, 8, 0},
        {IDC_CUTPOS_MODEL_X, ControlKind::Edit, 0, "", 222, 172, 55, 12, 0},
        {IDC_CUTPOS_UNIT_MODEL_X, ControlKind::Static, 0, "mm", 280, 174, 16, 8, 0},
        {IDC_STATIC, ControlKind::Static, 0, "Y:", 210, 190, 10, 8, 0},
        {IDC_CUTPOS_MODEL_Y, ControlKind::Edit, 0, "", 222, 188, 55, 12, 0},
        {IDC_CUTPOS_UNIT_MODEL_Y, ControlKind::Static, 0, "mm", 280, 190, 16, 8, 0},
        {IDC_CUTPOS_FIT, ControlKind::Button, 0, "Fit", 298, 176, 22, 20, 0},
        {IDC_CUTPOS_LEGEND_MODEL, ControlKind::Picture, 0, "", 7, 213, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model", 20, 214, 40, 8, 0},
        {IDC_CUTPOS_LEGEND_MARGIN, ControlKind::Picture, 0, "", 62, 213, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Margin", 75, 214, 40, 8, 0},
        {IDC_CUTPOS_LEGEND_SLOPE, ControlKind::Picture, 0, "", 117, 213, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Slope", 130, 214, 40, 8, 0},
        {IDC_CUTPOS_LEGEND_MODEL_ORIGIN, ControlKind::Picture, 0, "", 172, 213, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Model Origin", 185, 214, 60, 8, 0},
        {IDC_CUTPOS_LEGEND_MACHINE_ORIGIN, ControlKind::Picture, 0, "", 7, 226, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Machine Origin", 20, 227, 62, 8, 0},
        {IDC_CUTPOS_LEGEND_TOOL_POSITION, ControlKind::Picture, 0, "", 87, 226, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Tool Position", 100, 227, 60, 8, 0},
        {IDC_CUTPOS_LEGEND_CUT_AREA, ControlKind::Picture, 0, "", 172, 226, 12, 10, 0},
        {IDC_STATIC, ControlKind::Static, 0, ": Cutting Area", 185, 227, 60, 8, 0},
    };
    RegisterDialogTemplate(t);
}
