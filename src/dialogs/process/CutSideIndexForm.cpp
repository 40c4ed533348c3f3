/*
 * Lets the user set an index angle and a height, by typing or by pointing in a side view along X.
 * The angle turns the preview and determines the apex, the highest point of the turned model, and
 * the height is kept from falling below it. Init changes the caller's height from relative to
 * absolute by adding the largest radius, and MakeRelative has to be called to take it off again.
 * Handlers read the fields first, give up in most cases if a value is refused, then change the
 * values and show them.
 */
#include "dialogs/process/CutSideIndexForm.h"

#include <cmath>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/NewProcIds.h"
#include "dialogs/process/SurfAreaForm.h"
#include "geometry/Geometry.h"
#include "geometry/Tolerance.h"
#include "platform/StringTable.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolCellWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kAngleDecimals = 2;
constexpr double kAngleMax = 360.0;
// The side view looks along the X axis; its axis arrows sit a little
// closer to the edge than in the other previews.
constexpr int kSideView = 3;
constexpr int kArrowInset = 4;  // mm

// Icon cells of strip 331 and the buttons that show them.
const struct {
    int id;
    int cell;
} kButtonCells[] = {
    {IDC_AREA_TOOL_EDIT, 0}, {IDC_AREA_TOOL_PAN, 2}, {IDC_AREA_TOOL_ZOOM, 3}, {IDC_AREA_FIT, 4}};

const struct {
    int id;
    int mode;
} kToolButtons[] = {{IDC_AREA_TOOL_EDIT, INDEX_MOUSE_ANGLE},
                    {IDC_AREA_TOOL_PAN, INDEX_MOUSE_PAN},
                    {IDC_AREA_TOOL_ZOOM, INDEX_MOUSE_ZOOM}};

}  // namespace

// Counts from the positive Z axis towards negative Y: (y, z) of (0, 1) gives 0, (-1, 0) gives 90,
// (0, -1) gives 180 and (1, 0) gives 270. The result is at least 0 and below 360, unless the point
// lies on the axis and the previous angle is returned as it came.
double IndexAngleFromPoint(double y, double z, double previous) {
    // Within the tolerance of the axis the point gives no direction.
    if (IsZeroTol(y) && IsZeroTol(z))
        return previous;
    // A z of exactly 0 needs no case of its own: the division gives an infinity and the arctangent
    // 90 or -90. The arctangent covers half a turn, and the tests below supply the other half:
    // (-1, -1) gives -45, and adding 180 makes 135.
    double angle = std::atan(-y / z) * GEO_RAD_TO_DEG;
    if (IsGreaterTol(0.0, z))
        angle += 180.0;
    else if (IsGreaterTol(y, 0.0))
        angle += 360.0;
    // Inside the tolerance bands around the axes the quadrant tests above
    // can pick the wrong half turn (a point just below the Y axis, or just
    // beside the Z axis): there the direction itself decides.
    if (!(angle >= 0.0 && angle < 360.0)) {
        // For y = -1 and a z just below 0 but inside the tolerance, the first formula leaves about
        // -90; this one gives about 90.
        angle = std::atan2(-y, z) * GEO_RAD_TO_DEG;
        if (angle < 0.0)
            angle += 360.0;
        // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
        if (angle >= 360.0)
            angle -= 360.0;
    }
    return angle + 0.0;  // never -0: it would show as "-0.00"
}

CCutSideIndexForm::CCutSideIndexForm(CPropertyPageDlg& owner, const tagINDEXVALUES& values)
    : m_owner(owner), m_values(values), m_mouse(owner) {
    for (const auto& b : kToolButtons) {
        // Copied so that the handler holds its own value after the loop has moved on.
        const int mode = b.mode;
        owner.MapCommand(b.id, BN_CLICKED, [this, mode] { OnToolButton(mode); });
    }
    owner.MapCommand(IDC_AREA_FIT, BN_CLICKED, [this] { OnFit(); });
    owner.MapCommand(IDC_INDEX_MODEL_APEX, BN_CLICKED, [this] { OnModelApex(); });
    // The angle field has two handlers: each change turns the picture, and leaving the field
    // settles the height.
    owner.MapCommand(IDC_INDEX_ANGLE, EN_CHANGE, [this] { OnChangeAngle(); });
    owner.MapCommand(IDC_INDEX_ANGLE, EN_KILLFOCUS, [this] { OnKillFocusAngle(); });
    owner.MapCommand(IDC_INDEX_HEIGHT, EN_KILLFOCUS, [this] { OnKillFocusHeight(); });
}

CCutSideIndexForm::~CCutSideIndexForm() = default;

int CCutSideIndexForm::Init(CGeometry* model) {
    IControlHost* host = m_owner.GetHost();
    if (host)
        for (const auto& b : kButtonCells)
            host->SetPictureCell(b.id, IDB_AREA_TOOLS, b.cell, kToolCellWidth, kToolMask);
    m_angleEdit.SubclassDlgItem(IDC_INDEX_ANGLE, &m_owner);
    m_angleEdit.SetDecimals(kAngleDecimals);
    m_heightEdit.SubclassDlgItem(IDC_INDEX_HEIGHT, &m_owner);
    m_heightEdit.SetDecimals(m_owner.LengthDecimals());
    m_owner.SetDlgItemText(IDC_INDEX_HEIGHT_UNIT, LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));

    m_model = model;
    // The largest radius does not depend on the angle, so it is computed once; the apex does, and
    // UpdateApex computes it again. The model pointer is kept for that and must stay valid as long
    // as the form is used.
    m_largestRadius = model ? MaxRadiusAboutX(*model) : 0.0;
    m_apexHeight = model ? RotatedMaxExtent(*model, *m_values.angle) : 0.0;
    double& height = *m_values.height;
    // With a largest radius of 40, an apex of 35 and an incoming height of -10, the sum is 30,
    // which is lifted to 35. MakeRelative would then hand back -5.
    height += m_largestRadius;
    // Set before the preview can fail, so that MakeRelative also works after Init has returned 0.
    m_absolute = 1;
    if (!IsGreaterTol(height, m_apexHeight))
        height = m_apexHeight;

    m_preview = std::make_unique<CCylAngleViewScreen>(&m_owner);
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        m_preview.reset();
        return 0;
    }
    m_preview->SetViewDirection(kSideView);
    m_preview->m_arrowInset = kArrowInset;
    if (model)
        m_preview->AddDrawObject(model, kOutline, kSecond);
    // The turn comes before FitView, so the fit follows the angle.
    m_preview->SetRotationX(*m_values.angle);
    m_preview->m_radius = m_largestRadius;
    m_preview->FitView();
    ShowValues();
    InvalidatePreview(m_owner, PREVIEW_INSET);
    return 1;
}

// The flag makes a second call harmless: the radius is subtracted once for each Init.
void CCutSideIndexForm::MakeRelative() {
    if (!m_absolute)
        return;
    *m_values.height -= m_largestRadius;
    m_absolute = 0;
}

void CCutSideIndexForm::Exchange(CDataExchange* pDX) {
    m_owner.DDX_Real(pDX, IDC_INDEX_ANGLE, *m_values.angle, kAngleDecimals);
    m_owner.DDV_RealRange(pDX, *m_values.angle, 0.0, kAngleMax, kAngleDecimals);
    m_owner.DDX_Length(pDX, IDC_INDEX_HEIGHT, *m_values.height);
    // The lower bound is the apex last computed, not one for the angle read just above;
    // OnKillFocusAngle brings it up to date afterwards.
    m_owner.DDV_LengthRange(pDX, *m_values.height, m_apexHeight, INDEX_HEIGHT_LIMIT);
    if (pDX->m_bSaveAndValidate)
        return;
    // No button is checked before the user picks a tool.
    for (const auto& b : kToolButtons)
        m_owner.CheckDlgButton(b.id, m_mouseMode == b.mode);
}

void CCutSideIndexForm::ReformatEdits() {
    // A field without a control id is not attached yet and is skipped.
    for (CMathEdit* edit : {&m_angleEdit, &m_heightEdit})
        if (edit->GetDlgCtrlID())
            edit->ReformatNumber();
}

// The height is raised but not lowered: a height of 50 stays when the apex is 35 and becomes 52
// when the apex is 52. The result is also 1 when the two were already equal.
int CCutSideIndexForm::UpdateApex() {
    m_apexHeight = m_model ? RotatedMaxExtent(*m_model, *m_values.angle) : 0.0;
    double& height = *m_values.height;
    if (IsGreaterTol(height, m_apexHeight))
        return 0;
    height = m_apexHeight;
    return 1;
}

void CCutSideIndexForm::OnToolButton(int mode) {
    // Typed values are read before the fields are written again below, which would otherwise
    // overwrite them. The tool changes even if a value is refused.
    m_owner.UpdateData(1);
    m_mouseMode = mode;
    // The mode is kept twice: the form's copy decides about taking angles and which button is
    // checked, the preview's copy serves its own mouse handling.
    if (m_preview)
        m_preview->m_mouseMode = mode;
    m_owner.UpdateData(0);
    InvalidatePreview(m_owner, PREVIEW_INSET);
}

void CCutSideIndexForm::OnFit() {
    if (m_preview)
        m_preview->FitView();
    m_owner.UpdateData(0);
    InvalidatePreview(m_owner, PREVIEW_INSET);
}

void CCutSideIndexForm::OnModelApex() {
    // Exactly the apex: the field shows it rounded, the member keeps it.
    *m_values.height = m_apexHeight;
    m_owner.UpdateData(0);
}

void CCutSideIndexForm::ShowValues() {
    m_owner.UpdateData(0);
    ReformatEdits();
}

void CCutSideIndexForm::OnChangeAngle() {
    // The exchange's own writes into the field are no edits of the user's:
    // a nested exchange is refused and nothing follows. Nor is the field's
    // own re-formatting while the user is leaving.
    if (m_cancelling && m_cancelling())
        return;
    if (!m_owner.UpdateData(1))
        return;
    // Just the picture follows the typing. The height waits until the field is left, so the 9
    // typed on the way to 90 cannot lift it.
    if (m_preview)
        m_preview->SetRotationX(*m_values.angle);
    InvalidatePreview(m_owner, PREVIEW_INSET);
}

void CCutSideIndexForm::OnKillFocusAngle() {
    if (m_cancelling && m_cancelling())
        return;  // the user is leaving: no range message
    if (!m_owner.UpdateData(1))
        return;
    // Computed before the values are shown, so that a height lifted by the new angle appears at
    // once.
    UpdateApex();
    m_owner.UpdateData(0);
    ReformatEdits();
}

void CCutSideIndexForm::OnKillFocusHeight() {
    if (m_cancelling && m_cancelling())
        return;
    // A height below the apex is refused by the range check in Exchange, not raised silently.
    if (!m_owner.UpdateData(1))
        return;
    m_owner.UpdateData(0);
    ReformatEdits();
}

// Needs a preview; Mouse tests for one before coming here. The present angle is passed along so
// that a point on the axis leaves it unchanged.
void CCutSideIndexForm::TakeAngleAt(const POINT& p) {
    const tagTVECTOR<float> w = m_preview->ScreenToWorld(p);
    *m_values.angle = IndexAngleFromPoint(w.y, w.z, *m_values.angle);
    m_preview->SetRotationX(*m_values.angle);
}

void CCutSideIndexForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (!m_preview)
        return;
    IControlHost* host = m_owner.GetHost();
    const POINT p{x, y};
    switch (action) {
        case MouseAction::LButtonDown:
            // A refused field value stops the drag before it starts, with no capture taken.
            if (!m_owner.UpdateData(1) || !m_preview->LButtonDown(p, flags))
                return;
            if (m_mouseMode == INDEX_MOUSE_ANGLE)
                TakeAngleAt(p);
            if (host)
                host->SetCapture(id);
            InvalidatePreview(m_owner, PREVIEW_INSET);
            return;
        case MouseAction::RButtonDown:
            if (!m_owner.UpdateData(1) || !m_preview->RButtonDown(p, flags))
                return;
            if (host)
                host->SetCapture(id);
            return;
        case MouseAction::MouseMove:
            // Done before the capture test so that the cursor also follows the tool while no
            // button is held.
            m_preview->SetModeCursor(p, flags);
            if (!m_mouse.HasCapture())
                return;
            if (m_mouseMode == INDEX_MOUSE_ANGLE)
                TakeAngleAt(p);
            // Before a tool is chosen the preview's own mode is none: the
            // view stays as it is.
            m_preview->MouseMove(p, flags);
            ShowValues();
            InvalidatePreview(m_owner, PREVIEW_INSET);
            return;
        case MouseAction::LButtonUp: {
            if (!m_mouse.HasCapture())
                return;
            if (host)
                host->ReleaseCapture();
            if (m_mouseMode == INDEX_MOUSE_ANGLE) {
                // The drag changed the angle alone; the apex for it is computed here, once, rather
                // than on every move.
                if (UpdateApex())
                    ShowValues();
                m_owner.UpdateData(1);
            }
            if (m_preview->LButtonUp(p, flags)) {
                ShowValues();
                InvalidatePreview(m_owner, PREVIEW_INSET);
            }
            return;
        }
        case MouseAction::RButtonUp:
            // Has to be tested before the capture is released below.
            if (!m_mouse.HasCapture())
                return;
            if (host)
                host->ReleaseCapture();
            if (m_preview->RButtonUp(p, flags)) {
                m_owner.UpdateData(0);
                InvalidatePreview(m_owner, PREVIEW_INSET);
            }
            return;
        default:
            return;
    }
}

void CCutSideIndexForm::Paint(int id) {
    if (id == IDC_PREVIEW_FRAME && m_preview)
        m_preview->PaintScreen();
}

// Leaves the height as it is; taking the radius off is left to MakeRelative.
void CCutSideIndexForm::Destroy() {
    m_mouse.Destroy();
}
