/*
 * Lets the user place the rotary axis and the X origin by typing, by radio button or by dragging a
 * marker in a preview. m_offsets and m_originCode hold the state: handlers change them,
 * UpdateData(0) copies them to the controls, and Refresh asks for a repaint in which OnPaint hands
 * the offsets to the preview. A drag lasts as long as the preview control holds the mouse capture.
 * Model and scale come from the sheet's size page, so the scale is read again whenever this page
 * becomes active.
 */
#include "dialogs/setup/ModelOrgCylPage.h"

#include <cstdlib>
#include <new>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/UiStrings.h"
#include "dialogs/setup/ModelSheet.h"
#include "dialogs/setup/SetupDialogIds.h"
#include "platform/StringTable.h"
#include "view/preview/PreviewVariants.h"

namespace {

constexpr COLORREF kOutline = 0x000000;
constexpr COLORREF kSecond = 0x00FF00;
constexpr int kToolIconWidth = 18;
constexpr uint32_t kIconMask = 0xFF00FF;
constexpr int kMarkerReach = 4;  // pixels around the marker that grab it

// Mouse tools: the button, the tool number and the preview's mouse mode.
const struct {
    // Tool numbers and preview modes are separate numberings: moving the marker is tool 2 but mode
    // 0. OnMouseTool sets both together.
    int id, tool, mode;
} kTools[] = {{IDC_MODEL_TOOL_PAN, 0, 2}, {IDC_MODEL_TOOL_ZOOM, 1, 3}, {IDC_MODEL_TOOL_MOVE, 2, 0}};

// The X-origin radios and their origin codes.
const struct {
    // The codes are not consecutive, so radios are matched through this table and never by id
    // arithmetic.
    int id, code;
} kXOrigins[] = {{IDC_MODEL_X_LEFT, 0}, {IDC_MODEL_X_RIGHT, 1}, {IDC_MODEL_X_CENTER, 4}};

}  // namespace

CModelOrgCylPage::CModelOrgCylPage() : CPropertyPageDlg(IDD_MODEL_ORG_CYL, 0) {
    RegisterModelDialogTemplates();
    try {
        m_preview = std::make_unique<CCylCenterViewScreen>(this);
    } catch (const std::bad_alloc&) {
        // The page then fails to open.
    }
    MapCommand(IDC_MODEL_FIT, BN_CLICKED, [this] { OnFitView(); });
    for (int id : {IDC_MODEL_OFFSET_Y, IDC_MODEL_OFFSET_Z})
        MapCommand(id, EN_KILLFOCUS, [this] { OnOffsetKillFocus(); });
    for (const auto& tool : kTools) {
        // The id is copied into the lambda because the handler runs long after the loop has ended.
        const int id = tool.id;
        MapCommand(id, BN_CLICKED, [this, id] { OnMouseTool(id); });
    }
    for (int id : {IDC_MODEL_VIEW_FRONT, IDC_MODEL_VIEW_SIDE})
        MapCommand(id, BN_CLICKED, [this, id] { OnViewDirection(id); });
    for (const auto& origin : kXOrigins) {
        const int id = origin.id;
        MapCommand(id, BN_CLICKED, [this, id] { OnXOrigin(id); });
    }
}

CModelOrgCylPage::~CModelOrgCylPage() = default;

// Gives null when the page is not in a CModelSheet; callers test for that.
CModelSheet* CModelOrgCylPage::Sheet() const {
    return dynamic_cast<CModelSheet*>(GetSheet());
}

void CModelOrgCylPage::ReformatEdits() {
    for (CMathEdit* edit : {&m_offsetYEdit, &m_offsetZEdit}) {
        // A control id of 0 means the edit is not attached to its field yet, so there is no text
        // to reformat.
        if (edit->GetDlgCtrlID())
            edit->ReformatNumber();
    }
}

void CModelOrgCylPage::Refresh() {
    InvalidatePreview(*this, PREVIEW_INSET);
}

int CModelOrgCylPage::OnInitDialog() {
    CPropertyPageDlg::OnInitDialog();
    if (IControlHost* host = GetHost()) {
        const struct {
            int id, cell;
        } icons[] = {{IDC_MODEL_TOOL_MOVE, 0}, {IDC_MODEL_TOOL_PAN, 2},   {IDC_MODEL_TOOL_ZOOM, 3},
                     {IDC_MODEL_FIT, 4},       {IDC_MODEL_VIEW_FRONT, 9}, {IDC_MODEL_VIEW_SIDE, 10}};
        for (const auto& icon : icons)
            host->SetPictureCell(icon.id, IDB_MODEL_MOUSE_TOOLS, icon.cell, kToolIconWidth, kIconMask);
        host->SetPicture(IDC_MODEL_CENTER_PICTURE, IDB_MODEL_CENTER_LEGEND);
        host->SetPicture(IDC_MODEL_XORIGIN_PICTURE, IDB_MODEL_XORIGIN_LEGEND);
    }
    // The edits are attached and given their decimals before the UpdateData(0) at the end writes
    // the first values into them.
    m_offsetYEdit.SubclassDlgItem(IDC_MODEL_OFFSET_Y, this);
    m_offsetZEdit.SubclassDlgItem(IDC_MODEL_OFFSET_Z, this);
    m_offsetYEdit.SetDecimals(LengthDecimals());
    m_offsetZEdit.SetDecimals(LengthDecimals());
    const std::string unit = LoadString(IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM);
    SetDlgItemText(IDC_MODEL_OFFSET_Y_UNIT, unit);
    SetDlgItemText(IDC_MODEL_OFFSET_Z_UNIT, unit);

    if (!m_preview || !m_preview->InitScreen(IDC_MODEL_PREVIEW))
        return 0;
    // Direction 3 is the side view and 2 the front view. The matching button is checked by hand
    // here, since no click handler has run.
    m_preview->SetViewDirection(3);
    CheckDlgButton(IDC_MODEL_VIEW_SIDE, 1);
    m_preview->m_arrowInset = 4;
    const CModelSheet* sheet = Sheet();
    CGeometry* geometry = sheet ? sheet->m_sizePage.m_previewGeometry.get() : nullptr;
    if (geometry) {
        m_preview->AddDrawObject(geometry, kOutline, kSecond);
        // OnXOrigin takes its edges from this box. Without a geometry the box keeps its initial
        // value.
        m_modelBox = geometry->displayBox;
    }
    m_preview->EnableScale(1);
    m_preview->FitView();
    m_preview->SetCenter(m_offsets);
    Refresh();
    UpdateData(0);
    return 1;
}

void CModelOrgCylPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPageDlg::DoDataExchange(pDX);
    DDX_Length(pDX, IDC_MODEL_OFFSET_Y, m_offsets.y);
    DDX_Length(pDX, IDC_MODEL_OFFSET_Z, m_offsets.z);
    // Only the y and z offsets are read back from fields. The tool, the origin code and the x
    // offset are set by the button handlers, so saving ends here and loading goes on to show them.
    if (pDX->m_bSaveAndValidate)
        return;
    for (const auto& tool : kTools)
        CheckDlgButton(tool.id, tool.tool == m_mouseTool ? 1 : 0);
    for (const auto& origin : kXOrigins)
        CheckDlgButton(origin.id, origin.code == m_originCode ? 1 : 0);
}

int CModelOrgCylPage::OnSetActive() {
    const CModelSheet* sheet = Sheet();
    if (m_preview && sheet) {
        // A size entered on the first page shows here.
        const CVector& scale = sheet->m_sizePage.m_previewScale;
        // The view is fitted after scaling because a changed size can leave the model too large or
        // too small for the old view.
        m_preview->SetScale(scale.x, scale.y, scale.z);
        m_preview->FitView();
    }
    return CPropertyPageDlg::OnSetActive();
}

void CModelOrgCylPage::OnOffsetKillFocus() {
    if (m_cancel == 1)
        return;  // the user is leaving: no message
    // Rejected input stops here, leaving the preview undrawn. Accepted input is written back, so a
    // typed expression ends up as its number.
    if (!UpdateData(1))
        return;
    UpdateData(0);
    ReformatEdits();
    Refresh();
}

void CModelOrgCylPage::OnMouseTool(int id) {
    // Typed offsets are read first, because the UpdateData(0) below overwrites the fields from the
    // members.
    UpdateData(1);
    for (const auto& tool : kTools) {
        if (tool.id == id) {
            m_mouseTool = tool.tool;
            if (m_preview)
                m_preview->m_mouseMode = tool.mode;
        }
    }
    UpdateData(0);
    ReformatEdits();
    Refresh();
}

void CModelOrgCylPage::OnFitView() {
    if (m_preview)
        m_preview->FitView();
    UpdateData(0);
    ReformatEdits();
    Refresh();
}

void CModelOrgCylPage::OnViewDirection(int id) {
    if (m_preview)
        m_preview->SetViewDirection(id == IDC_MODEL_VIEW_FRONT ? 2 : 3);
    // The two view buttons exclude each other only through this code: the other one is cleared,
    // then the clicked one is set.
    CheckDlgButton(id == IDC_MODEL_VIEW_FRONT ? IDC_MODEL_VIEW_SIDE : IDC_MODEL_VIEW_FRONT, 0);
    CheckDlgButton(id, 1);
    UpdateData(0);
    Refresh();
}

// Switches to the front view, then takes x from the model box. With a box from -20 to 60 the left
// edge gives -20 and code 0, the centre 20 and code 4, the right edge 60 and code 1.
void CModelOrgCylPage::OnXOrigin(int id) {
    if (m_preview)
        m_preview->SetViewDirection(2);
    CheckDlgButton(IDC_MODEL_VIEW_SIDE, 0);
    CheckDlgButton(IDC_MODEL_VIEW_FRONT, 1);
    switch (id) {
        case IDC_MODEL_X_LEFT:
            m_offsets.x = m_modelBox.min.x;
            m_originCode = 0;
            break;
        case IDC_MODEL_X_CENTER:
            m_offsets.x = (m_modelBox.min.x + m_modelBox.max.x) / 2.0;
            m_originCode = 4;
            break;
        default:
            m_offsets.x = m_modelBox.max.x;
            m_originCode = 1;
            break;
    }
    UpdateData(0);
    Refresh();
}

// Capture on the preview control is the sign that a drag is running; no separate flag is kept.
int CModelOrgCylPage::HasCapture() const {
    const IControlHost* host = GetHost();
    return host && host->GetCapture() == IDC_MODEL_PREVIEW ? 1 : 0;
}

// Tests m_preview once for all the mouse handlers below, which use it unchecked. The cursor
// follows every move, but moves and button releases reach the drag code only under capture, so a
// release without a press accepted here does nothing.
void CModelOrgCylPage::OnMouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (!m_preview)
        return;
    POINT p;
    p.x = x;
    p.y = y;
    switch (action) {
        case MouseAction::LButtonDown:
            OnLButtonDown(id, p, flags);
            break;
        case MouseAction::MouseMove:
            UpdateCursor(p, flags);
            if (HasCapture())
                OnMouseMove(p, flags);
            break;
        case MouseAction::LButtonUp:
        case MouseAction::RButtonUp:
            if (HasCapture())
                OnButtonUp(action, p, flags);
            break;
        case MouseAction::RButtonDown:
            OnRButtonDown(id, p, flags);
            break;
        default:
            break;
    }
}

void CModelOrgCylPage::OnLButtonDown(int id, const POINT& p, unsigned flags) {
    // The fields are validated before the preview sees the press: with invalid text no drag
    // starts, as dragging would overwrite that text.
    if (!UpdateData(1) || !m_preview->LButtonDown(p, flags))
        return;
    // The marker jumps to the clicked point at once; x is left alone because the X origin buttons
    // own it.
    if (m_mouseTool == 2) {
        const tagTVECTOR<float> at = m_preview->ScreenToWorld(p);
        m_offsets.y = at.y;
        m_offsets.z = at.z;
    }
    m_lastX = p.x;
    m_lastY = p.y;
    if (IControlHost* host = GetHost())
        host->SetCapture(id);
    UpdateData(0);
    ReformatEdits();
    Refresh();
}

void CModelOrgCylPage::OnMouseMove(const POINT& p, unsigned flags) {
    // Each move adds only the distance since the previous point, so the last point must be updated
    // every time. From 100 to 103 to 105 the steps are 3 and 2, 5 pixels in all; with a stale
    // start the second step would add 5 again.
    if (m_mouseTool == 2) {
        POINT last;
        last.x = m_lastX;
        last.y = m_lastY;
        const tagTVECTOR<float> d = m_preview->ScreenToWorldDelta(last, p);
        m_offsets.y += d.y;
        m_offsets.z += d.z;
    }
    m_lastX = p.x;
    m_lastY = p.y;
    m_preview->MouseMove(p, flags);
    UpdateData(0);
    ReformatEdits();
    Refresh();
}

void CModelOrgCylPage::OnButtonUp(MouseAction action, const POINT& p, unsigned flags) {
    // Releasing either button ends the capture, even when the preview then reports no change and
    // nothing is redrawn.
    if (IControlHost* host = GetHost())
        host->ReleaseCapture();
    const int changed =
        action == MouseAction::LButtonUp ? m_preview->LButtonUp(p, flags) : m_preview->RButtonUp(p, flags);
    if (changed) {
        UpdateData(0);
        ReformatEdits();
        Refresh();
    }
}

void CModelOrgCylPage::OnRButtonDown(int id, const POINT& p, unsigned flags) {
    if (!UpdateData(1))
        return;
    if (m_preview->RButtonDown(p, flags)) {
        if (IControlHost* host = GetHost())
            host->SetCapture(id);
    }
}

void CModelOrgCylPage::UpdateCursor(const POINT& p, unsigned flags) {
    // The preview chooses the cursor for its mode first; the marker test follows only if that
    // succeeds and the marker tool is active.
    if (!m_preview->SetModeCursor(p, flags) || m_mouseTool != 2)
        return;
    // Over the marker the cursor offers to drag it.
    const POINT at = m_preview->WorldToScreen(m_offsets);
    const RECT& r = m_preview->GetScreenRect();
    // WorldToScreen counts from the preview's corner while p counts from the page, hence the added
    // r.left and r.top. A marker at 50 in a preview starting at 7 lies at 57, so p.x from 53 to 61
    // is near enough.
    const int near =
        std::abs(at.x + r.left - p.x) <= kMarkerReach && std::abs(at.y + r.top - p.y) <= kMarkerReach;
    if (IControlHost* host = GetHost())
        host->SetControlCursor(IDC_MODEL_PREVIEW, near ? IDC_MODEL_MARKER_CURSOR : 0u);
}

void CModelOrgCylPage::OnPaint(int id) {
    if (id != IDC_MODEL_PREVIEW || !m_preview)
        return;
    // The marker position is handed over at each paint, so a handler needs only to change
    // m_offsets and call Refresh.
    m_preview->SetCenter(m_offsets);
    m_preview->PaintScreen();
}

void CModelOrgCylPage::OnDestroy() {
    // The capture is given up while the host is still there; HasCapture has already shown that
    // GetHost() is not null.
    if (HasCapture())
        GetHost()->ReleaseCapture();
    CPropertyPageDlg::OnDestroy();
}
