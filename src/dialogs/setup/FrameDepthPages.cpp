// The flat and rotary "Depth" pages of the "Modeling Form" sheet.

#include "dialogs/setup/FrameDepthPages.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiDefs.h"
#include "dialogs/setup/ModelFrameIds.h"
#include "dialogs/setup/ModelFrameSheet.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "geometry/Tolerance.h"
#include "platform/StringTable.h"
#include "view/preview/PreviewVariants.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolIconWidth = 18;
constexpr uint32_t kToolMask = 0xFF00FF;
constexpr int kMarkWidth = 9;
constexpr uint32_t kMarkMask = 0x808080;
constexpr int kRedMark = 1, kBlueMark = 0;
constexpr int kLineReach = 5;    // pixels above and below a line that grab it
constexpr int kLineInset = 5;    // the line band stays this far inside the preview
constexpr int kCursorReach = 8;  // the circle offers the drag this close to the cursor

// Mouse tools: the button, the page's tool number and the preview's mouse mode.
const struct {
    // The page and the preview number the tools differently: the move tool is 3 here but mode 0 in
    // the preview, so both numbers have to be set together.
    int id, tool, mode;
} kTools[] = {{IDC_FRAME_TOOL_MOVE, 3, 0},
              {IDC_FRAME_TOOL_ROTATE, 0, 1},
              {IDC_FRAME_TOOL_PAN, 1, 2},
              {IDC_FRAME_TOOL_ZOOM, 2, 3}};
constexpr int kMoveTool = 3;

int Inside(const RECT& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

double Mandrel(const CModelFrameSheet* sheet) {
    return sheet ? sheet->GetRules().mandrel : 0.0;
}

}  // namespace

// --- shared by both pages ---------------------------------------------------

void CFrameDepthPageBase::InvalidatePreview() {
    ::InvalidatePreview(*this, PREVIEW_INSET);
}

void CFrameDepthPageBase::Refresh() {
    UpdateData(0);
    ReformatEdits();
    InvalidatePreview();
}

void CFrameDepthPageBase::SetToolIcons(int withRotate) {
    IControlHost* host = GetHost();
    if (!host)
        return;
    const int ids[] = {IDC_FRAME_TOOL_MOVE, IDC_FRAME_TOOL_ROTATE, IDC_FRAME_TOOL_PAN, IDC_FRAME_TOOL_ZOOM,
                       IDC_FRAME_FIT};
    for (int cell = 0; cell < 5; ++cell) {
        // Without the rotate tool its cell is skipped, not closed up, as the cell number is the
        // position in ids.
        if (ids[cell] != IDC_FRAME_TOOL_ROTATE || withRotate)
            host->SetPictureCell(ids[cell], IDB_MODEL_MOUSE_TOOLS, cell, kToolIconWidth, kToolMask);
    }
    m_mouseTool = kMoveTool;
    if (CViewScreen* preview = Preview())
        preview->m_mouseMode = 0;
    CheckDlgButton(IDC_FRAME_TOOL_MOVE, 1);
}

void CFrameDepthPageBase::OnMouseTool(int id) {
    UpdateData(1);  // a bad field stays: the tool changes anyway
    for (const auto& tool : kTools) {
        CheckDlgButton(tool.id, 0);
        if (tool.id == id) {
            m_mouseTool = tool.tool;
            if (CViewScreen* preview = Preview())
                preview->m_mouseMode = tool.mode;
        }
    }
    CheckDlgButton(id, 1);
    Refresh();
}

void CFrameDepthPageBase::OnFitView() {
    UpdateData(1);
    if (CViewScreen* preview = Preview())
        preview->FitView();
    Refresh();
}

void CFrameDepthPageBase::OnDepthKillFocus() {
    // A cancelling sheet skips the exchange, so a half-typed depth can't hold up a user who is
    // leaving. After a good exchange the limits come before the redraw, because on the flat page
    // they and the overlap are computed from both depths.
    if (SheetCancelling() == 1 || !UpdateData(1))
        return;
    UpdateRanges();
    Refresh();
}

int CFrameDepthPageBase::HasCapture() const {
    const IControlHost* host = GetHost();
    return host && host->GetCapture() == IDC_PREVIEW_FRAME ? 1 : 0;
}

// A drag lives from a press that sets the capture to the release that ends it, and m_last holds
// the previous point in between. Presses that start nothing leave the capture alone, so later
// moves and releases have no drag to act on.
void CFrameDepthPageBase::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    CViewScreen* preview = Preview();
    IControlHost* host = GetHost();
    if (!preview || !host)
        return;
    POINT p;
    p.x = x;
    p.y = y;
    switch (action) {
        case MouseAction::LButtonDown:
            if (!UpdateData(1) || !preview->LButtonDown(p, flags))
                return;
            if (m_mouseTool == kMoveTool && !GrabLine(p))
                return;
            m_last = p;
            host->SetCapture(id);
            break;
        case MouseAction::RButtonDown:
            if (!UpdateData(1))
                return;
            if (preview->RButtonDown(p, flags)) {
                m_last = p;
                host->SetCapture(id);
            }
            break;
        case MouseAction::MouseMove:
            if (preview->SetModeCursor(p, flags) && m_mouseTool == kMoveTool)
                host->SetControlCursor(IDC_PREVIEW_FRAME, IsOverLine(p) ? IDC_SIZENS : IDC_ARROW);
            if (!HasCapture())
                return;
            // DragLine needs the step from the previous point, so m_last moves on only after it
            // has been used.
            if (m_mouseTool == kMoveTool)
                DragLine(m_last, p);
            preview->MouseMove(p, flags);
            m_last = p;
            Refresh();
            break;
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp: {
            if (!HasCapture())
                return;
            host->ReleaseCapture();
            const int changed = action == MouseAction::LButtonUp ? preview->LButtonUp(p, flags)
                                                                 : preview->RButtonUp(p, flags);
            if (changed)
                Refresh();
            break;
        }
        default:
            break;
    }
}

void CFrameDepthPageBase::OnDestroy() {
    if (HasCapture())
        GetHost()->ReleaseCapture();
    CFrameSheetPage::OnDestroy();
}

// --- the flat page ----------------------------------------------------------

CFrameDepthPage::CFrameDepthPage() : CFrameDepthPageBase(IDD_FRAME_DEPTH, 0) {
    RegisterModelFrameTemplates();
    try {
        m_preview = std::make_unique<CFrameDepthViewScreen>(this);
    } catch (const std::bad_alloc&) {
        // The page then fails to open.
    }
    MapCommand(IDC_FRAME_CENTER, BN_CLICKED, [this] { OnCenter(); });
    MapCommand(IDC_FRAME_FIT, BN_CLICKED, [this] { OnFitView(); });
    for (int id : {IDC_FRAME_D1, IDC_FRAME_D2})
        MapCommand(id, EN_KILLFOCUS, [this] { OnDepthKillFocus(); });
    for (int id : {IDC_FRAME_TOP_BOTTOM, IDC_FRAME_FRONT_BACK})
        MapCommand(id, BN_CLICKED, [this] { OnPair(); });
    for (const auto& tool : kTools) {
        const int id = tool.id;
        MapCommand(id, BN_CLICKED, [this, id] { OnMouseTool(id); });
    }
}

CFrameDepthPage::~CFrameDepthPage() = default;

CViewScreen* CFrameDepthPage::Preview() const {
    return m_preview.get();
}

// Height is measured on the display box: z from -12 to 18 gives 30. Without a valid box it is 0,
// which the range and centring code then receives.
double CFrameDepthPage::PartHeight() const {
    if (!m_geometry || !m_geometry->displayBox.valid)
        return 0.0;
    return m_geometry->displayBox.max.z - m_geometry->displayBox.min.z;
}

// Has to run after a change of a depth, the pair or the geometry, since the limits and the overlap
// depend on them.
void CFrameDepthPage::UpdateRanges() {
    const CModelFrameSheet* sheet = Sheet();
    const int surfaces = sheet ? sheet->GetSurfaceCount() : 1;
    const int rotary = sheet ? sheet->m_rotary : 0;
    m_ranges = FlatDepthRanges(PartHeight(), surfaces, rotary, m_radius, Mandrel(sheet), m_d1, m_d2);
    m_overlap = m_ranges.overlap;
}

void CFrameDepthPage::ReformatEdits() {
    ReformatFields(m_edits, 2);
}

// Refills the same object, so m_geometry and the pointer given to the preview stay good when the
// pair changes. The sheet is asked for side 1 for top and bottom, 3 for front and back.
void CFrameDepthPage::FillGeometry() {
    const CModelFrameSheet* sheet = Sheet();
    if (m_sharedGeometry || !m_ownGeometry || !sheet)
        return;  // the part's own model is never emptied
    m_ownGeometry->Reset();
    sheet->GetSideGeometry(m_pair ? 1 : 3, m_ownGeometry.get());
}

void CFrameDepthPage::StoreDepths() {
    if (CModelFrameSheet* sheet = Sheet()) {
        // The second depth goes in the next slot, so bottom must follow top and back must follow
        // front in the sheet's depth numbering.
        const int first = m_pair ? FRAME_TOP : FRAME_FRONT;
        sheet->m_depths[first] = m_d1;
        sheet->m_depths[first + 1] = m_d2;
    }
}

void CFrameDepthPage::LoadDepths() {
    if (const CModelFrameSheet* sheet = Sheet()) {
        const int first = m_pair ? FRAME_TOP : FRAME_FRONT;
        m_d1 = sheet->m_depths[first];
        m_d2 = sheet->m_depths[first + 1];
    }
}

// Geometry and stored depths come first, since the limits are computed from them; then the preview
// is set up. The result is 0 when memory or the preview is lacking.
int CFrameDepthPage::OnInitDialog() {
    CFrameDepthPageBase::OnInitDialog();
    const CModelFrameSheet* sheet = Sheet();
    const int surfaces = sheet ? sheet->GetSurfaceCount() : 1;
    if (IControlHost* host = GetHost())
        host->SetPicture(IDC_FRAME_DEPTH_PICTURE, IDB_FRAME_DEPTH);
    for (int i = 0; i < 2; ++i) {
        // The ids of the two edits must be consecutive, because the second is reached as
        // IDC_FRAME_D1 + 1.
        m_edits[i].SubclassDlgItem(IDC_FRAME_D1 + i, this);
        m_edits[i].SetDecimals(LengthDecimals());
    }
    SetUnitLabels({IDC_FRAME_D1_UNIT, IDC_FRAME_OVERLAP_UNIT, IDC_FRAME_D2_UNIT});
    // With a rotary axis the page shows the part's geometry held by the sheet; otherwise it makes
    // a model of its own and refills it for the chosen pair.
    m_sharedGeometry = sheet ? sheet->m_rotary : 0;
    if (surfaces != 4)
        EnableDlgItem(IDC_FRAME_FRONT_BACK, 0);
    if (surfaces == 1) {
        for (int id : {IDC_FRAME_OVERLAP_LABEL, IDC_FRAME_OVERLAP, IDC_FRAME_OVERLAP_UNIT, IDC_FRAME_D2_LABEL,
                       IDC_FRAME_D2, IDC_FRAME_D2_UNIT, IDC_FRAME_D2_MARK})
            EnableDlgItem(id, 0);
    }
    if (m_sharedGeometry) {
        m_geometry = sheet ? sheet->GetPartGeometry() : nullptr;
        m_radius = m_geometry ? MaxRadiusAboutX(*m_geometry) : 0.0;
        EnableDlgItem(IDC_FRAME_CENTER, 0);
    } else {
        try {
            m_ownGeometry = std::make_unique<CGeometry>();
        } catch (const std::bad_alloc&) {
            return 0;
        }
        m_geometry = m_ownGeometry.get();
        FillGeometry();
    }
    LoadDepths();
    UpdateRanges();
    if (!m_preview || !m_preview->InitScreen(IDC_PREVIEW_FRAME))
        return 0;
    m_preview->SetViewDirection(2);
    if (m_geometry)
        m_preview->AddDrawObject(m_geometry, kOutline, kSecond);
    m_preview->FitView();
    SetToolIcons(1);
    if (IControlHost* host = GetHost()) {
        host->SetPictureCell(IDC_FRAME_D1_MARK, IDB_FRAME_LINE_MARKS, kRedMark, kMarkWidth, kMarkMask);
        host->SetPictureCell(IDC_FRAME_D2_MARK, IDB_FRAME_LINE_MARKS, kBlueMark, kMarkWidth, kMarkMask);
    }
    Refresh();
    return 1;
}

void CFrameDepthPage::DoDataExchange(CDataExchange* pDX) {
    CFrameDepthPageBase::DoDataExchange(pDX);
    DDX_Length(pDX, IDC_FRAME_D1, m_d1);
    DDV_LengthRange(pDX, m_d1, m_ranges.min1, m_ranges.max1);
    DDX_Length(pDX, IDC_FRAME_D2, m_d2);
    DDV_LengthRange(pDX, m_d2, m_ranges.min2, m_ranges.max2);
    if (pDX->m_bSaveAndValidate)
        return;
    CheckDlgButton(IDC_FRAME_TOP_BOTTOM, m_pair == 1);
    CheckDlgButton(IDC_FRAME_FRONT_BACK, m_pair != 1);
    SetDlgItemText(IDC_FRAME_D1_LABEL, LoadString(m_pair ? IDS_FRAME_TOP_DEPTH : IDS_FRAME_FRONT_DEPTH));
    SetDlgItemText(IDC_FRAME_D2_LABEL, LoadString(m_pair ? IDS_FRAME_BOTTOM_DEPTH : IDS_FRAME_BACK_DEPTH));
    SetDlgItemLength(IDC_FRAME_OVERLAP, m_overlap);
}

int CFrameDepthPage::OnSetActive() {
    if (!CFrameDepthPageBase::OnSetActive())
        return 0;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

int CFrameDepthPage::OnKillActive() {
    // If the base class refuses to leave, the sheet keeps the depths it had; otherwise the edited
    // ones are stored.
    if (!CFrameDepthPageBase::OnKillActive())
        return 0;
    StoreDepths();
    return 1;
}

// StoreDepths must come before m_pair changes, as it picks the slots by m_pair; otherwise top and
// bottom depths would land in front and back. The new pair then needs its geometry and depths
// loaded before the limits are computed. A click on the pair already shown does nothing.
void CFrameDepthPage::OnPair() {
    const int pair = IsDlgButtonChecked(IDC_FRAME_TOP_BOTTOM);
    if (pair == m_pair)
        return;
    StoreDepths();
    m_pair = pair;
    FillGeometry();
    LoadDepths();
    UpdateRanges();
    if (m_preview)
        m_preview->FitView();
    Refresh();
}

void CFrameDepthPage::OnCenter() {
    const CModelFrameSheet* sheet = Sheet();
    CenterDepths(PartHeight(), sheet ? sheet->GetSurfaceCount() : 1, m_d1, m_d2);
    UpdateRanges();
    Refresh();
}

// D1 is measured down from the top and D2 up from the bottom: for a box from z -10 to 20, a D1 of
// 5 puts the first line at z 15 and a D2 of 8 the second at z -2. Painting and hit testing both
// use the result, so the grab bands match the lines on screen.
void CFrameDepthPage::PlaceLines() {
    if (!m_preview || !m_geometry)
        return;
    const TBox<double>& b = m_geometry->displayBox;
    const RECT& r = m_preview->GetScreenRect();
    const auto band = [&](const CVector& at) {
        // The preview's top is added so that the band can be compared with mouse points. A line at
        // y 100 is grabbed from 95 up to, but not including, 105.
        const int y = m_preview->WorldToScreen(at).y + r.top;
        RECT hit;
        hit.left = r.left + kLineInset;
        hit.top = y - kLineReach;
        hit.right = r.right - kLineInset;
        hit.bottom = y + kLineReach;
        return hit;
    };
    // On a rotary part D1 starts from the largest radius about the X axis, not from the box top.
    const double top = Sheet() && Sheet()->m_rotary ? m_radius : b.max.z;
    m_preview->m_pointA = CVector(b.max.x, b.max.y, top - m_d1);
    m_hit[0] = band(m_preview->m_pointA);
    const int surfaces = Sheet() ? Sheet()->GetSurfaceCount() : 1;
    // With one surface m_hit[1] keeps its old contents, so hit tests look at m_showSecond first.
    m_preview->m_showSecond = surfaces != 1;
    if (surfaces != 1) {
        m_preview->m_pointB = CVector(b.min.x, b.min.y, b.min.z + m_d2);
        m_hit[1] = band(m_preview->m_pointB);
    }
}

void CFrameDepthPage::OnPaint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    PlaceLines();
    m_preview->PaintScreen();
}

// The bands are rebuilt because pan, zoom or a new depth may have moved the lines. The preview
// must exist; OnMouse has checked that.
int CFrameDepthPage::IsOverLine(const POINT& p) {
    PlaceLines();
    return Inside(m_hit[0], p) || (m_preview->m_showSecond && Inside(m_hit[1], p));
}

int CFrameDepthPage::GrabLine(const POINT& p) {
    if (!IsOverLine(p))
        return 0;
    // Where the two bands overlap the first line wins, and DragLine follows this choice for the
    // rest of the drag.
    m_draggingD1 = Inside(m_hit[0], p);
    return 1;
}

// An upward move makes D1 smaller and D2 larger: with both at 10, a step of 2 up gives 8 for D1 or
// 12 for D2, held within the limits. The minimum must not exceed the maximum, as std::clamp
// requires.
void CFrameDepthPage::DragLine(const POINT& last, const POINT& p) {
    const tagTVECTOR<float> v = m_preview->ScreenToWorldDelta(last, p);
    if (m_draggingD1)
        m_d1 = std::clamp(m_d1 - v.z, m_ranges.min1, m_ranges.max1);
    else
        m_d2 = std::clamp(m_d2 + v.z, m_ranges.min2, m_ranges.max2);
    UpdateRanges();  // the overlap follows the line
}

// --- the rotary page --------------------------------------------------------

CFrameDepthCylPage::CFrameDepthCylPage() : CFrameDepthPageBase(IDD_FRAME_DEPTH_CYL, 0) {
    RegisterModelFrameTemplates();
    try {
        m_preview = std::make_unique<CCylFrameDepthViewScreen>(this);
    } catch (const std::bad_alloc&) {
        // The page then fails to open.
    }
    MapCommand(IDC_FRAME_FIT, BN_CLICKED, [this] { OnFitView(); });
    MapCommand(IDC_FRAME_CYL_MAXIMUM, BN_CLICKED, [this] { OnMaximum(); });
    MapCommand(IDC_FRAME_CYL_DEPTH, EN_KILLFOCUS, [this] { OnDepthKillFocus(); });
    for (const auto& tool : kTools) {
        const int id = tool.id;
        // The rotate button gets no handler on this page, just as SetToolIcons(0) gives it no
        // picture.
        if (id != IDC_FRAME_TOOL_ROTATE)
            MapCommand(id, BN_CLICKED, [this, id] { OnMouseTool(id); });
    }
}

CFrameDepthCylPage::~CFrameDepthCylPage() = default;

CViewScreen* CFrameDepthCylPage::Preview() const {
    return m_preview.get();
}

// The depth lives in the sheet when the setup is rotary, so edits and drags change the sheet at
// once and no store step is needed on leaving. Otherwise the page's own value is used and the
// sheet stays untouched.
double& CFrameDepthCylPage::Depth() {
    CModelFrameSheet* sheet = Sheet();
    return sheet && sheet->m_rotary ? sheet->m_depths[FRAME_TOP] : m_ownDepth;
}

// A depth at the maximum within tolerance, or above it, is set to exactly the maximum: with a
// maximum of 20, 25 becomes 20. Depths below m_min are left for the field check and DragLine.
void CFrameDepthCylPage::UpdateRanges() {
    const CModelFrameSheet* sheet = Sheet();
    if (!sheet || !sheet->m_rotary)
        return;
    m_max = CylDepthMaximum(m_radius, Mandrel(sheet));
    double& depth = Depth();
    if (IsGreaterTol(depth, m_max) || IsEqualTol(depth, m_max))
        depth = m_max;
    m_min = 0.01;
}

void CFrameDepthCylPage::ReformatEdits() {
    ReformatFields(&m_edit, 1);
}

int CFrameDepthCylPage::OnInitDialog() {
    CFrameDepthPageBase::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_FRAME_CYL_DEPTH, this);
    m_edit.SetDecimals(LengthDecimals());
    SetUnitLabels({IDC_FRAME_CYL_UNIT});
    const CModelFrameSheet* sheet = Sheet();
    m_geometry = sheet ? sheet->GetPartGeometry() : nullptr;
    m_radius = m_geometry ? MaxRadiusAboutX(*m_geometry) : 0.0;
    UpdateRanges();
    if (!m_preview || !m_preview->InitScreen(IDC_PREVIEW_FRAME))
        return 0;
    m_preview->m_radius = m_radius;
    m_preview->SetViewDirection(3);
    if (m_geometry)
        m_preview->AddDrawObject(m_geometry, kOutline, kSecond);
    m_preview->FitView();
    SetToolIcons(0);
    if (IControlHost* host = GetHost())
        host->SetPictureCell(IDC_FRAME_CYL_MARK, IDB_FRAME_LINE_MARKS, kRedMark, kMarkWidth, kMarkMask);
    Refresh();
    return 1;
}

void CFrameDepthCylPage::DoDataExchange(CDataExchange* pDX) {
    CFrameDepthPageBase::DoDataExchange(pDX);
    DDX_Length(pDX, IDC_FRAME_CYL_DEPTH, Depth());
    DDV_LengthRange(pDX, Depth(), m_min, m_max);
}

int CFrameDepthCylPage::OnSetActive() {
    if (!CFrameDepthPageBase::OnSetActive())
        return 0;
    UpdateData(0);
    ReformatEdits();
    return 1;
}

void CFrameDepthCylPage::OnMaximum() {
    UpdateData(1);
    Depth() = m_max;
    Refresh();
}

void CFrameDepthCylPage::OnPaint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    m_preview->m_radius = m_radius;
    m_preview->m_depth = Depth();
    m_preview->PaintScreen();
}

// Converts two opposite corners of a square around the pointer to world points and measures how
// far each lies from the X axis, in y and z. The results are ordered so that a isn't above b,
// whichever corner is nearer the axis.
void CFrameDepthCylPage::AxisDistances(const POINT& p, int reach, double& a, double& b) const {
    POINT p0 = p, p1 = p;
    p0.x -= reach;
    p0.y -= reach;
    p1.x += reach;
    p1.y += reach;
    const tagTVECTOR<float> w0 = m_preview->ScreenToWorld(p0);
    const tagTVECTOR<float> w1 = m_preview->ScreenToWorld(p1);
    a = std::hypot(static_cast<double>(w0.y), static_cast<double>(w0.z));
    b = std::hypot(static_cast<double>(w1.y), static_cast<double>(w1.z));
    if (a > b)
        std::swap(a, b);
}

int CFrameDepthCylPage::IsOverLine(const POINT& p) {
    double a = 0.0, b = 0.0;
    AxisDistances(p, kCursorReach, a, b);
    // The depth circle has the radius left after cutting: 25 less 5 is 20, and corners at
    // distances 19 and 21 enclose it.
    const double circle = m_radius - Depth();
    return a < circle && circle < b;
}

int CFrameDepthCylPage::GrabLine(const POINT& p) {
    double a = 0.0, b = 0.0;
    AxisDistances(p, kLineReach, a, b);
    const double circle = m_radius - Depth();
    return a <= circle && circle <= b;
}

// Works from the pointer's distance to the axis, not from a step, so the previous point is
// ignored. With a radius of 25, a pointer at y 12 and z 16 is 20 from the axis and gives a depth
// of 5. Beyond the radius the result would be negative and becomes m_min; on a rotary setup
// UpdateRanges cuts back a value that is too deep.
void CFrameDepthCylPage::DragLine(const POINT&, const POINT& p) {
    const tagTVECTOR<float> w = m_preview->ScreenToWorld(p);
    Depth() = std::max(m_radius - std::hypot(static_cast<double>(w.y), static_cast<double>(w.z)), m_min);
    UpdateRanges();
}
