/*
 * Edits a list of holes by two routes that meet in the current hole: the four fields, which
 * Exchange checks and writes back, and the mouse, which picks and drags holes in the preview.
 * SelectHole copies a list entry into the editing copy, and Refresh carries that copy to the
 * fields and repaints, so a change to the list is followed by both. The list belongs to the caller
 * and is changed in place. Init needs the open window, because it binds the preview and the
 * fields; geometry may be set before it, since it hands the stored copies to the new preview.
 */
#include "dialogs/process/DrillForm.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "ui/DataExchange.h"
#include "ui/IControlHost.h"
#include "ui/PreviewFrame.h"
#include "ui/PropertyPageDlg.h"
#include "dialogs/process/AreaDlgDefs.h"
#include "dialogs/process/AreaPreview.h"
#include "dialogs/process/NewProcIds.h"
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
constexpr int kTopView = 1;
// Bounds of a hole's X and Y, mm; X reaches further than Y.
constexpr double kLowestXY = -9999.9;
constexpr double kHighestX = 99999.9;
constexpr double kHighestY = 9999.9;

// Init uses one index for kFieldIds, kUnitIds and m_edits, so the order X, Y, Z, depth must be the
// same in all three.
const int kFieldIds[4] = {IDC_DRILL_X, IDC_DRILL_Y, IDC_DRILL_Z, IDC_DRILL_DEPTH};
const int kUnitIds[4] = {IDC_DRILL_X_UNIT, IDC_DRILL_Y_UNIT, IDC_DRILL_Z_UNIT, IDC_DRILL_DEPTH_UNIT};

const struct {
    int id;
    int cell;
} kButtonCells[] = {
    {IDC_AREA_TOOL_EDIT, 0}, {IDC_AREA_TOOL_PAN, 2}, {IDC_AREA_TOOL_ZOOM, 3}, {IDC_AREA_FIT, 4}};

const struct {
    int id;
    int mode;
} kToolButtons[] = {{IDC_AREA_TOOL_EDIT, DRILL_MOUSE_HOLE},
                    {IDC_AREA_TOOL_PAN, DRILL_MOUSE_PAN},
                    {IDC_AREA_TOOL_ZOOM, DRILL_MOUSE_ZOOM}};

// The comparisons use the tolerance, so a value that passes a bound by less than that is left as
// it is. With the X bounds, 100500 becomes 99999.9.
void Clamp(double& v, double lowest, double highest) {
    if (IsGreaterTol(lowest, v))
        v = lowest;
    else if (IsGreaterTol(v, highest))
        v = highest;
}

}  // namespace

CDrillForm::CDrillForm(CPropertyPageDlg& owner, CHoleArray& holes, int page)
    : m_owner(owner), m_holes(holes), m_page(page), m_mouse(owner) {
    // Answers 0 for a press in hole edit that misses the holes, and 1 for a hit or for another
    // mode. The hit hole becomes current before the answer, so the drag that follows moves that
    // hole.
    m_mouse.m_press = [this](const POINT& p) {
        if (m_mouseMode != DRILL_MOUSE_HOLE)
            return 1;
        const int hit = HoleAt(p, HOLE_PICK_HIGH);
        if (hit < 0)
            return 0;
        SelectHole(hit);
        return 1;
    };
    m_mouse.m_pressed = [this] { Refresh(); };
    m_mouse.m_cursor = [this](const POINT& p, unsigned& cursor) {
        if (m_mouseMode != DRILL_MOUSE_HOLE)
            return 0;
        cursor = HoleAt(p, HOLE_CURSOR_HIGH) >= 0 ? IDC_HOLE_CURSOR : 0u;
        return 1;
    };
    // m_preview needs no test here, because Mouse routes events only while it exists.
    m_mouse.m_drag = [this](const POINT& last, const POINT& p) {
        if (m_mouseMode == DRILL_MOUSE_HOLE)
            DragHole(m_preview->ScreenToWorldDelta(last, p));
    };
    m_mouse.m_moved = [this] { Refresh(); };
    m_mouse.m_released = [this](int changed) {
        if (changed)
            Refresh();
    };
    for (const auto& b : kToolButtons) {
        // The handler runs long after the loop has ended, so it holds its own copy of the mode.
        const int mode = b.mode;
        owner.MapCommand(b.id, BN_CLICKED, [this, mode] { OnToolButton(mode); });
    }
    owner.MapCommand(IDC_AREA_FIT, BN_CLICKED, [this] { OnFit(); });
    owner.MapCommand(IDC_DRILL_NEW, BN_CLICKED, [this] { OnNew(); });
    owner.MapCommand(IDC_DRILL_DELETE, BN_CLICKED, [this] { OnDelete(); });
    for (int id : kFieldIds)
        owner.MapCommand(id, EN_KILLFOCUS, [this] { OnKillFocus(); });
}

CDrillForm::~CDrillForm() = default;

// A null argument leaves that geometry empty. Before Init there is no preview, and the copies wait
// until Init passes them on through AddDrawObjects.
void CDrillForm::SetGeometry(const CGeometry* side, const CGeometry* form) {
    m_sideGeometry.Reset();
    if (side) {
        m_sideGeometry.CopyState(side);
        m_sideGeometry.Copy(side);
        m_sideGeometry.UpdateBox();
    }
    m_formGeometry.Reset();
    if (form) {
        m_formGeometry.CopyState(form);
        m_formGeometry.Copy(form);
        m_formGeometry.UpdateBox();
    }
    if (m_preview)
        AddDrawObjects();
}

// The preview gets the addresses of the two member geometries. The rotation is read before the old
// objects go and set again once the new ones are in, so a new part keeps the angle; the view is
// fitted last, to the turned part.
void CDrillForm::AddDrawObjects() {
    const double rotation = m_preview->m_rotationX;
    m_preview->RemoveAllDrawObjects();
    m_preview->AddDrawObject(&m_sideGeometry, kOutline, kSecond);
    if (m_formGeometry.HasApproximation())
        m_preview->AddDrawObject(&m_formGeometry, kOutline, kSecond);
    m_preview->SetRotationX(rotation);
    m_preview->FitView();
}

// Without a preview the angle is dropped, not stored for later, so a call counts only after Init
// has succeeded.
void CDrillForm::SetRotation(double degrees) {
    if (!m_preview)
        return;
    m_preview->SetRotationX(degrees);
    m_preview->FitView();
}

int CDrillForm::Init() {
    IControlHost* host = m_owner.GetHost();
    if (host) {
        host->SetPicture(IDC_DRILL_POSITION_PICTURE, IDB_DRILL_POSITION);
        host->SetPicture(IDC_DRILL_DEPTH_PICTURE, IDB_DRILL_DEPTH);
        for (const auto& b : kButtonCells)
            host->SetPictureCell(b.id, IDB_AREA_TOOLS, b.cell, kToolCellWidth, kToolMask);
    }
    m_preview = std::make_unique<CHoleViewScreen>(&m_owner);
    if (!m_preview->InitScreen(IDC_PREVIEW_FRAME)) {
        // The other methods take a null m_preview as "nothing to draw or pick", so a preview that
        // could not be bound must not be left behind.
        m_preview.reset();
        return 0;
    }
    m_preview->SetViewDirection(kTopView);
    m_preview->m_enableRotate = 0;
    AddDrawObjects();
    // Passes on a mode that was chosen before the preview existed.
    SetMouseMode(m_mouseMode);
    for (int i = 0; i < 4; ++i) {
        m_edits[i].SubclassDlgItem(kFieldIds[i], &m_owner);
        m_edits[i].SetDecimals(m_owner.LengthDecimals());
        m_owner.SetDlgItemText(kUnitIds[i], LoadString(m_owner.IsInch() ? IDS_UNIT_INCH : IDS_UNIT_MM));
    }
    const CMachineInfo* info = ContextMachineInfo();
    const CMachineLib* machine = info ? info->GetCurrentMachine() : nullptr;
    // Without a current machine the work area is zero, which leaves 0 as the one value inside the
    // Z and depth ranges. A work height of 100 gives Z from -100 to 100.
    m_workArea = machine ? CVector(machine->m_workX, machine->m_workY, machine->m_workZ) : CVector();
    m_lower = CVector(kLowestXY, kLowestXY, -m_workArea.z);
    m_upper = CVector(kHighestX, kHighestY, m_workArea.z);
    Refresh();
    return 1;
}

// Runs in both directions. Z has to be exchanged before the depth, because the depth limit is
// worked out from the Z just taken.
void CDrillForm::Exchange(CDataExchange* pDX) {
    m_owner.DDX_Length(pDX, IDC_DRILL_X, m_position.x);
    m_owner.DDV_LengthRange(pDX, m_position.x, m_lower.x, m_upper.x);
    m_owner.DDX_Length(pDX, IDC_DRILL_Y, m_position.y);
    m_owner.DDV_LengthRange(pDX, m_position.y, m_lower.y, m_upper.y);
    m_owner.DDX_Length(pDX, IDC_DRILL_Z, m_position.z);
    m_owner.DDV_LengthRange(pDX, m_position.z, m_lower.z, m_upper.z);
    // A hole that starts below zero can go only as deep as the work area
    // has left under it.
    const double deepest =
        IsGreaterTol(0.0, m_position.z) ? m_workArea.z - std::fabs(m_position.z) : m_workArea.z;
    // With a work height of 100, a hole at Z -30 may be 70 deep; at Z 0 or above the limit is the
    // full 100.
    m_owner.DDX_Length(pDX, IDC_DRILL_DEPTH, m_depth);
    m_owner.DDV_LengthRange(pDX, m_depth, 0.0, deepest);
    const int current = m_currentHole >= 0 && m_currentHole < m_holes.GetSize();
    if (pDX->m_bSaveAndValidate) {
        // Without a valid current hole the values stay in the editing copy and the list is not
        // touched.
        if (current)
            m_holes[m_currentHole] = tagHOLEPROPERTY{m_position, m_depth};
        return;
    }
    for (int id : kFieldIds)
        m_owner.EnableDlgItem(id, current);
    // The dialog always keeps one hole.
    m_owner.EnableDlgItem(IDC_DRILL_DELETE, m_page ? current : m_holes.GetSize() > 1);
    for (const auto& b : kToolButtons)
        m_owner.CheckDlgButton(b.id, m_mouseMode == b.mode);
}

void CDrillForm::ReformatEdits() {
    ReformatAreaEdits(m_edits, static_cast<int>(std::size(m_edits)));
}

// Rewrites the field text from the editing copy, so text not yet taken is lost; OnToolButton and
// OnFit call UpdateData(1) first for that reason. Reformatting follows the new text.
void CDrillForm::Refresh() {
    m_owner.UpdateData(0);
    ReformatEdits();
    InvalidatePreview(m_owner, PREVIEW_INSET);
}

void CDrillForm::SetMouseMode(int mode) {
    m_mouseMode = mode;
    if (m_preview)
        m_preview->m_mouseMode = mode;
}

// Fills the editing copy but does not show it: the caller runs Refresh afterwards. An index
// outside the list means no hole.
void CDrillForm::SelectHole(int index) {
    if (index < 0 || index >= m_holes.GetSize()) {
        m_currentHole = -1;
        m_position = CVector();
        m_depth = 0.0;
        return;
    }
    m_currentHole = index;
    m_position = m_holes[index].position;
    m_depth = m_holes[index].depth;
}

void CDrillForm::ClearHoles() {
    m_holes.RemoveAll();
    SelectHole(-1);
    SetMouseMode(DRILL_MOUSE_PAN);
}

void CDrillForm::OnNew() {
    m_holes.Add(tagHOLEPROPERTY{});
    // The new hole was added at the end, so the upper bound is its index. Hole edit is switched on
    // so that it can be dragged at once.
    SelectHole(m_holes.GetUpperBound());
    SetMouseMode(DRILL_MOUSE_HOLE);
    Refresh();
}

void CDrillForm::OnDelete() {
    const int at = m_currentHole;
    if (at >= 0 && at < m_holes.GetSize()) {
        m_holes.RemoveAt(at);
        // The next hole has moved into the freed index and becomes current. Deleting index 0 of
        // three selects 0 again, deleting index 2 selects 1; in an emptied list no index is valid
        // and SelectHole selects none.
        SelectHole(at < m_holes.GetSize() ? at : m_holes.GetUpperBound());
    }
    Refresh();
}

void CDrillForm::OnToolButton(int mode) {
    m_owner.UpdateData(1);
    SetMouseMode(mode);
    Refresh();
}

void CDrillForm::OnFit() {
    m_owner.UpdateData(1);
    if (m_preview)
        m_preview->FitView();
    Refresh();
}

void CDrillForm::OnKillFocus() {
    if (AreaFieldLeft(m_owner, m_cancelling))
        Refresh();
}

// The projection is relative to the preview, so its corner is added to reach dialog coordinates:
// (40, 30) in a preview at (10, 12) gives (50, 42). A bad index gives (0, 0), which looks like a
// real point, so check the index first.
POINT CDrillForm::HolePoint(int index) const {
    if (!m_preview || index < 0 || index >= m_holes.GetSize())
        return POINT{};
    POINT p = m_preview->WorldToScreen(m_holes[index].position);
    const RECT& r = m_preview->GetScreenRect();
    p.x += r.left;
    p.y += r.top;
    return p;
}

// Where squares overlap, the lowest index wins. For a centre at x 100, picking takes 96 to 104 and
// the cursor 96 to 103.
int CDrillForm::HoleAt(const POINT& p, int high) const {
    for (int i = 0; i < m_holes.GetSize(); ++i) {
        const POINT c = HolePoint(i);
        if (p.x >= c.x - HOLE_PICK_LOW && p.x < c.x + high && p.y >= c.y - HOLE_PICK_LOW && p.y < c.y + high)
            return i;
    }
    return -1;
}

void CDrillForm::DragHole(const tagTVECTOR<float>& d) {
    if (m_currentHole < 0 || m_currentHole >= m_holes.GetSize())
        return;
    // Clamp works by comparing, which cannot be relied on to catch a NaN, so such a step is
    // refused before it reaches the list.
    if (!std::isfinite(d.x) || !std::isfinite(d.y))
        return;
    // A dragged hole stays where the fields accept it: dropped beyond a
    // limit it could not be confirmed.
    CVector& at = m_holes[m_currentHole].position;
    at.x += d.x;
    at.y += d.y;
    Clamp(at.x, m_lower.x, m_upper.x);
    Clamp(at.y, m_lower.y, m_upper.y);
    // Reloads the editing copy from the moved hole. Without this, the next exchange would write
    // the old position back over the dragged one.
    SelectHole(m_currentHole);
}

void CDrillForm::Mouse(MouseAction action, int id, int x, int y, unsigned flags) {
    if (m_preview)
        m_mouse.Route(*m_preview, action, id, POINT{x, y}, flags);
}

void CDrillForm::Paint(int id) {
    if (id != IDC_PREVIEW_FRAME || !m_preview)
        return;
    // The preview borrows the positions for this paint only.
    std::vector<CVector> points;
    points.reserve(static_cast<size_t>(m_holes.GetSize()));
    for (int i = 0; i < m_holes.GetSize(); ++i)
        points.push_back(m_holes[i].position);
    m_preview->m_holeCount = m_holes.GetSize();
    m_preview->m_currentHole = m_currentHole;
    m_preview->m_holePoints = points.data();
    m_preview->PaintScreen();
    // points ends with this method, so the preview must not keep its address or a count that goes
    // with it.
    m_preview->m_holePoints = nullptr;
    m_preview->m_holeCount = 0;
}

void CDrillForm::Destroy() {
    m_mouse.Destroy();
}
